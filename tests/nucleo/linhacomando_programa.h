// The command line's tests that run the real executable: the program copied
// into a folder of its own, with a book of receipts beside it.
#pragma once

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "livro/livro.h"
#include "recibo/recibo.h"

// The bytes of a file, as a digest; empty when it cannot be read.
inline QByteArray Resumo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

struct Resultado {
  int codigo = -1;
  QString saida;
  QString erros;
};

class LinhaDeComando : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFile::copy(QStringLiteral(RECIBO_PROGRAMA), Programa()));
  }
  QString Programa() const { return dir_.filePath("quarvel-recibo"); }
  QString Livro() const { return dir_.filePath("recibos.db"); }
  QString Arquivo(const char* nome) const { return fora_.filePath(QString::fromUtf8(nome)); }
  // The program with `argumentos`, as the tests' user or as `usuario`.
  Resultado Rodar(const QStringList& argumentos, const QString& usuario = {}) const {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("DISPLAY"));  // no display is needed
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!plataforma_.isEmpty()) ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), plataforma_);
    ambiente.insert(QStringLiteral("HOME"), fora_.path());
    p.setProcessEnvironment(ambiente);
    if (usuario.isEmpty()) {
      p.start(Programa(), argumentos);
    } else {
      p.start(QStringLiteral("runuser"), QStringList{"-u", usuario, "--", Programa()} + argumentos);
    }
    Resultado r;
    if (!p.waitForFinished(60000)) return r;
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
  }
  // Receipts of two tenants over two years, one with items.
  void Preencher() {
    livro::TLivroRecibos livro(Livro());
    auto registrar = [&livro](const char* pagador, const char* data, std::int64_t centavos) {
      livro::Recibo r;
      r.pagador = pagador;
      r.data = data;
      r.valorCentavos = centavos;
      r.referente = std::string("ALUGUEL ") + data;
      r.emitente = "MARIA PROPRIETÁRIA";
      r.cpfCnpj = "111.444.777-35";
      return livro.Registrar(r);
    };
    registrar("ANA SOUZA", "2025-12-05", 140000);
    registrar("ANA SOUZA", "2026-01-05", 150000);
    registrar("BRUNO LIMA", "2026-01-06", 90000);
    registrar("ANA SOUZA", "2026-02-05", 150000);
    livro::Recibo comItens;
    comItens.pagador = "ANA SOUZA";
    comItens.data = "2026-03-05";
    comItens.itens = {{"ALUGUEL", 150000}, {"CONDOMÍNIO", 45000}, {"IPTU", 12000}};
    comItens.valorCentavos = recibo::SomaItens(comItens.itens);
    comItens.emitente = "MARIA PROPRIETÁRIA";
    comItens.cpfCnpj = "111.444.777-35";
    livro.Registrar(comItens);
  }
  static QString TextoDoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral(RECIBO_PDFTOTEXT), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  QString Configuracao() const { return dir_.filePath("recibo.ini"); }
  void EscreverConfiguracao() const {
    QFile f(Configuracao());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Config]\nLocal=SÃO PAULO\n");
  }
  struct SaidaProtegida {
    QStringList argumentos;
    QString protegido;  // the program's file the message names
  };
  // Each job refused with exit 1 and a message naming the output and the
  // program's file, the book, the settings and the book's folder as they were.
  void ConferirSaidasDoProprioPrograma(const std::vector<SaidaProtegida>& casos) const {
    const QByteArray livroAntes = Resumo(Livro());
    const QByteArray iniAntes = Resumo(Configuracao());
    const QStringList arquivosAntes = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    for (const auto& c : casos) {
      SCOPED_TRACE(c.argumentos.join(' ').toStdString());
      const Resultado r = Rodar(c.argumentos);
      EXPECT_EQ(r.codigo, 1);
      EXPECT_TRUE(r.erros.contains("\"" + c.argumentos.back() + "\"")) << r.erros.toStdString();
      EXPECT_TRUE(r.erros.contains("é o arquivo \"" + c.protegido + "\" do próprio programa"))
          << r.erros.toStdString();
      EXPECT_EQ(Resumo(Livro()), livroAntes);
      EXPECT_EQ(Resumo(Configuracao()), iniAntes);
      EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), arquivosAntes);
    }
  }

  QTemporaryDir dir_;
  QTemporaryDir fora_;
  QString plataforma_;  // the GUI platform the program is given; none by default
};

// The year's statement written on a worker thread: GIVEN a book of many
// payers, WHEN the statement of every payer is written with its progress
// dialog, THEN the window's event loop runs meanwhile (a timer of the
// window's thread fires while the job is under way and sees its progress),
// and Cancelar stops it leaving no file, not even the temporary one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <string>

#include "i18n/mensagens.h"
#include "livro/livro.h"
#include "nucleo/nucleo.h"
#include "suporte/sql.h"
#include "ui/informetrabalho.h"

namespace {

class InformeNoFio : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(saida_.isValid());
    { livro::TLivroRecibos criar(Livro()); }
    // A page a payer: enough pages that the job outlasts a turn of the loop.
    // In one statement: a durable booking each would take minutes under Wine.
    suporte::ConexaoCrua bd(false, Livro());
    ASSERT_TRUE(bd.Aberta());
    ASSERT_TRUE(bd.Exec(QStringLiteral(
        "INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
        " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao)"
        " WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1)"
        " SELECT i + 1, '2026-04-10T12:00:00Z', 100000 + i, 'SÃO PAULO', '2026-04-10', 'PAGADOR ' || i, '',"
        " 'MIL REAIS', 'ALUGUEL ABRIL', 'MARIA', '111.444.777-35', '', 'PDF', 'emitido' FROM n")
                            .arg(kPagadores)));
    bd.Fechar();
    ASSERT_EQ(livro::TLivroRecibos(Livro()).Quantidade(), kPagadores);
  }
  QString Livro() const { return dir_.filePath(QStringLiteral("recibos.db")); }
  ui::TPedidoInforme Pedido(const QString& caminho) const {
    return {QString(), Livro(), 2026, std::nullopt, caminho, {Livro()}};
  }
  static QProgressDialog* Progresso() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == "dlgProgressoInforme" && w->isVisible()) return static_cast<QProgressDialog*>(w);
    }
    return nullptr;
  }
  static constexpr int kPagadores = 300;
  QTemporaryDir dir_, saida_;
};

TEST_F(InformeNoFio, AJanelaSegueEnquantoOInformeEGravado) {
  const QString pdf = saida_.filePath(QStringLiteral("informe.pdf"));
  int vezesDuranteOTrabalho = 0, maiorProgresso = 0, maximo = 0;
  QTimer relogio;
  QObject::connect(&relogio, &QTimer::timeout, [&] {
    QProgressDialog* progresso = Progresso();
    if (progresso == nullptr || QFile::exists(pdf)) return;
    ++vezesDuranteOTrabalho;
    maiorProgresso = std::max(maiorProgresso, progresso->value());
    maximo = progresso->maximum();
  });
  relogio.start(1);
  const bool gravado = ui::GravarInformeComProgresso(nullptr, Pedido(pdf));
  relogio.stop();
  EXPECT_TRUE(gravado);
  EXPECT_GT(vezesDuranteOTrabalho, 1);
  EXPECT_GT(maiorProgresso, 0);  // the payers done, handed over while it ran
  EXPECT_EQ(maximo, kPagadores);
  EXPECT_EQ(Progresso(), nullptr);  // gone with the job
  EXPECT_TRUE(QFile::exists(pdf));
}

// What the worker wrote is the statement of every payer.
TEST_F(InformeNoFio, OArquivoDoFioEOInformeDeTodos) {
  const QString pdf = saida_.filePath(QStringLiteral("informe.pdf"));
  ASSERT_TRUE(ui::GravarInformeComProgresso(nullptr, Pedido(pdf)));
  QProcess pdftotext;
  pdftotext.start(QStringLiteral(RECIBO_PDFTOTEXT), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(60000));
  const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
  EXPECT_TRUE(texto.contains("Totais de todos os pagadores - 2026"));
  EXPECT_TRUE(texto.contains("Pagador: PAGADOR 299"));
}

TEST_F(InformeNoFio, CancelarNaoDeixaArquivo) {
  const QString pdf = saida_.filePath(QStringLiteral("informe.pdf"));
  bool clicado = false;
  QTimer relogio;
  QObject::connect(&relogio, &QTimer::timeout, [&] {
    QProgressDialog* progresso = Progresso();
    if (clicado || progresso == nullptr) return;
    auto* cancelar = progresso->findChild<QPushButton*>();
    ASSERT_NE(cancelar, nullptr);
    clicado = true;
    cancelar->click();
  });
  relogio.start(1);
  const bool gravado = ui::GravarInformeComProgresso(nullptr, Pedido(pdf));
  relogio.stop();
  EXPECT_TRUE(clicado);
  EXPECT_FALSE(gravado);
  EXPECT_EQ(QDir(saida_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
  // An older file of that name stays as it was.
  QFile antigo(pdf);
  ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
  antigo.write("antigo");
  antigo.close();
  clicado = false;
  relogio.start(1);
  EXPECT_FALSE(ui::GravarInformeComProgresso(nullptr, Pedido(pdf)));
  relogio.stop();
  ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
  EXPECT_EQ(antigo.readAll(), "antigo");
  EXPECT_EQ(QDir(saida_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("informe.pdf")});
}

// A failure on the worker reaches the window's thread as the user's message.
TEST_F(InformeNoFio, UmPagadorQueNaoHaEDito) {
  ui::TPedidoInforme pedido = Pedido(saida_.filePath(QStringLiteral("x.pdf")));
  pedido.pagador = "PAGADOR 9999";
  try {
    (void)ui::GravarInformeComProgresso(nullptr, pedido);
    ADD_FAILURE() << "no error";
  } catch (const nucleo::ErroExecucao& e) {
    const std::string desconhecido =
        i18n::Formatar(i18n::mensagens::spagadordesconhecido.Texto(), {"PAGADOR 9999"});
    // The nearest named: two edits away, alphabetical among themselves.
    EXPECT_EQ(e.what(), desconhecido + i18n::Formatar(i18n::mensagens::spagadoresproximos.Texto(),
                                                      {"PAGADOR 199, PAGADOR 299, PAGADOR 99"}));
  }
  EXPECT_FALSE(QFile::exists(saida_.filePath(QStringLiteral("x.pdf"))));
}

}  // namespace

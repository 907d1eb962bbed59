// A window whose settings name a server while the server's module is not
// installed: saving the receipt asks, with the reason in the user's words,
// whether to save it without booking, and does so; nothing crashes. A window
// without the printing module: "Imprimir" says why it cannot print, books
// nothing and keeps the form; "Salvar PDF" saves and books the receipt.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>

#include "i18n/mensagens.h"
#include "livro/livro.h"
#include "suporte/arquivos.h"
#include "suporte/dialogos.h"
#include "suporte/janela.h"

namespace {

// The save dialog's answer: `arquivo` typed as the name and Enter pressed.
std::function<bool(QFileDialog&)> SalvarComo(const QString& arquivo) {
  return [arquivo](QFileDialog& d) {
    auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
    if (nome == nullptr) return false;
    nome->setText(arquivo);
    QTest::keyClick(nome, Qt::Key_Return);
    return false;
  };
}

TEST(ModuloServidorNaJanela, SemModuloSalvaSemRegistrarDizendoPorQue) {
  QTemporaryDir semModulo;
  ASSERT_TRUE(semModulo.isValid());
  qputenv("RECIBO_PASTA_MODULOS", QDir::toNativeSeparators(semModulo.path()).toUtf8());
  suporte::JanelaDeTeste janela(true);
  ASSERT_TRUE(suporte::Escrever(janela.Ini(), "[Config]\nLivro=postgresql://recibos@127.0.0.1:1/recibos\n"));
  ASSERT_TRUE(janela.Abrir());
  janela.Campo("edtDestinatario")->setText("JOSÉ DA SILVA");
  janela.Campo("edtValor")->setText("2500,10");

  const QString arquivo = janela.Casa(QStringLiteral("sem-modulo.pdf"));
  QString mensagem;
  suporte::RespostaDialogo<QFileDialog> dialogo(SalvarComo(arquivo));
  suporte::RespostaDialogo<QMessageBox> pergunta([&](QMessageBox& m) {
    mensagem = m.text();
    if (auto* sem = m.findChild<QPushButton*>("btnSemRegistro")) sem->click();
    return false;
  });
  ASSERT_TRUE(janela.Ativar());
  QTest::keyClick(janela.Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(pergunta.visto);
  const std::string modelo(i18n::mensagens::smodulopgausente.Texto());
  EXPECT_NE(mensagem.toStdString().find(modelo.substr(0, modelo.find("%s")) + RECIBO_ARQUIVO_MODULO_PG), std::string::npos)
      << mensagem.toStdString();
  EXPECT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
  // Nothing was made beside the settings: the book is the server's.
  EXPECT_FALSE(QFile::exists(janela.Livro()));
}

TEST(ModuloImpressoraNaJanela, SemModuloImprimirDizPorQueESalvarPdfEmite) {
  QTemporaryDir semModulo;
  ASSERT_TRUE(semModulo.isValid());
  qputenv("RECIBO_PASTA_MODULOS", QDir::toNativeSeparators(semModulo.path()).toUtf8());
  suporte::JanelaDeTeste janela(true);
  ASSERT_TRUE(janela.Abrir());
  janela.Campo("edtDestinatario")->setText("JOSÉ DA SILVA");
  janela.Campo("edtValor")->setText("2500,10");

  QString mensagem;
  suporte::RespostaDialogo<QMessageBox> aviso([&](QMessageBox& m) {
    mensagem = m.text();
    return false;
  });
  janela.Clicar("btnImprimir");
  ASSERT_TRUE(aviso.visto);
  const std::string modelo(i18n::mensagens::smoduloimpressoraausente.Texto());
  EXPECT_NE(mensagem.toStdString().find(modelo.substr(0, modelo.find("%s")) + RECIBO_ARQUIVO_MODULO_IMPRESSORA),
            std::string::npos)
      << mensagem.toStdString();
  EXPECT_FALSE(QFile::exists(janela.Livro())) << "nothing booked";
  EXPECT_EQ(janela.Campo("edtDestinatario")->text(), QString::fromUtf8("JOSÉ DA SILVA"));

  const QString arquivo = janela.Casa(QStringLiteral("sem-impressora.pdf"));
  suporte::RespostaDialogo<QFileDialog> dialogo(SalvarComo(arquivo));
  ASSERT_TRUE(janela.Ativar());
  QTest::keyClick(janela.Campo("edtDestinatario"), Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(dialogo.visto);
  EXPECT_TRUE(QFile::exists(arquivo)) << arquivo.toStdString();
  livro::TLivroRecibos livro(janela.Livro());
  ASSERT_TRUE(livro.Ler(1).has_value());
  EXPECT_EQ(livro.Ler(1)->situacao, livro::Situacao::Emitido);
}

}  // namespace

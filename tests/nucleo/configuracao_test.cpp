// The settings object over the settings file: read once, each setting
// through its accessor under its key as the file has it, written with one
// policy; and where the book lives beside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "nucleo/arquivoini.h"
#include "nucleo/configuracao.h"
#include "nucleo/localconfiguracao.h"
#include "suporte/arquivos.h"

namespace {

// The settings object: read once, so that a change on disk after the start
// is not taken in; an option that cannot be written at once is kept and
// written with the rest, beside whatever else the file holds.
TEST(ObjetoConfiguracao, LidoUmaVezOpcaoQueNaoGravaFicaParaAProximaGravacao) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("recibo.ini");
  ASSERT_TRUE(suporte::Escrever(arquivo, "[Outra]\nX=1\n[Config]\nLocal=RIO\nDuasVias=1\n"));
  nucleo::TConfiguracao configuracao(nucleo::LocalConfiguracaoNoArquivo(arquivo));
  configuracao.Ler();
  ASSERT_TRUE(suporte::Escrever(arquivo, "[Config]\nLocal=OUTRO\n"));
  EXPECT_EQ(configuracao.Local(), "RIO");
  EXPECT_TRUE(configuracao.DuasVias());
  EXPECT_EQ(configuracao.PastaPdf(), "");  // read, and missing
  // Never read: the option's own default.
  EXPECT_FALSE(nucleo::TConfiguracao(nucleo::LocalConfiguracaoNoArquivo(arquivo)).DuasVias());

  // A folder where the file should be: nothing can be written, and nothing
  // is said yet.
  ASSERT_TRUE(QFile::remove(arquivo));
  ASSERT_TRUE(QDir(dir.path()).mkdir("recibo.ini"));
  configuracao.DefinirDuasVias(false);
  configuracao.GravarSePossivel();
  EXPECT_FALSE(configuracao.DuasVias());
  EXPECT_THROW(configuracao.Gravar(), nucleo::TErroArquivo);

  // Once it can be written, the option goes with the next writing, after
  // what the file holds by then.
  ASSERT_TRUE(QDir(dir.path()).rmdir("recibo.ini"));
  ASSERT_TRUE(suporte::Escrever(arquivo, "[Config]\nLocal=OUTRO\n"));
  configuracao.DefinirLocal("SANTOS");
  configuracao.Gravar();
  EXPECT_EQ(suporte::Conteudo(arquivo), "[Config]\nLocal=SANTOS\nDuasVias=0\n");
}

// Every accessor reads and writes its own key, spelled as the file has it
// ("CPF/CNPJ", "Endereço" byte for byte), and nothing else.
TEST(ObjetoConfiguracao, CadaOpcaoNaSuaChave) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath("recibo.ini");
  ASSERT_TRUE(suporte::Escrever(arquivo,
                              "[Config]\nLocal=RIO\nEmitente=EU\nCPF/CNPJ=111.444.777-35\nEndereço=RUA A\n"
                              "DuasVias=1\nPastaPDF=/tmp\nFormaPagamentoPadrao=PIX\nLivro=  service=recibos  \n"));
  nucleo::TConfiguracao lida(nucleo::LocalConfiguracaoNoArquivo(arquivo));
  lida.Ler();
  EXPECT_EQ(lida.Local(), "RIO");
  EXPECT_EQ(lida.Emitente(), "EU");
  EXPECT_EQ(lida.CpfCnpj(), "111.444.777-35");
  EXPECT_EQ(lida.EnderecoEmitente(), "RUA A");
  EXPECT_TRUE(lida.DuasVias());
  EXPECT_EQ(lida.PastaPdf(), "/tmp");
  EXPECT_EQ(lida.FormaPagamentoPadrao(), "PIX");
  EXPECT_EQ(lida.ConexaoLivro(), "service=recibos");  // blanks at the ends dropped

  ASSERT_TRUE(QFile::remove(arquivo));
  nucleo::TConfiguracao nova(nucleo::LocalConfiguracaoNoArquivo(arquivo));
  nova.Ler();
  nova.DefinirLocal("SANTOS");
  nova.DefinirEmitente("ELA");
  nova.DefinirCpfCnpj("246.813.579-28");
  nova.DefinirEnderecoEmitente("RUA B");
  nova.DefinirDuasVias(false);
  nova.DefinirPastaPdf("/var");
  nova.DefinirFormaPagamentoPadrao("DINHEIRO");
  nova.DefinirConexaoLivro("postgresql://a@b/c");
  nova.Gravar();
  EXPECT_EQ(suporte::Conteudo(arquivo),
            "[Config]\nLocal=SANTOS\nEmitente=ELA\nCPF/CNPJ=246.813.579-28\nEndereço=RUA B\nDuasVias=0\n"
            "PastaPDF=/var\nFormaPagamentoPadrao=DINHEIRO\nLivro=postgresql://a@b/c\n");
}

// The book is decided with the settings: beside the file in use, also when
// the settings are the user's and the defaults are installed elsewhere.
TEST(LocalConfiguracao, LivroAoLadoDoArquivoDeConfiguracao) {
  QTemporaryDir dir;
  const QString programa = dir.filePath("programa");
  const QString usuario = dir.filePath("usuario");
  ASSERT_TRUE(QDir().mkpath(programa));
  EXPECT_EQ(nucleo::LocalConfiguracao(programa, usuario).ArquivoLivro(), QDir(programa).filePath("recibos.db"));
  EXPECT_EQ(nucleo::LocalConfiguracaoNoArquivo(dir.filePath("outra/x.ini")).ArquivoLivro(),
            dir.filePath("outra/recibos.db"));
  const nucleo::TLocalConfiguracao instalada{usuario, QDir(usuario).filePath("recibo.ini"),
                                             QDir(programa).filePath("recibo.ini")};
  EXPECT_EQ(instalada.ArquivoLivro(), QDir(usuario).filePath("recibos.db"));
  nucleo::TConfiguracao configuracao(instalada);
  EXPECT_EQ(configuracao.ArquivoLivro(), instalada.ArquivoLivro());
}

}  // namespace

// The settings file reader and writer, on fixture files and on files made
// in a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

#include "i18n/mensagens.h"
#include "ui/arquivoini.h"

namespace {

std::string Fixture(const char* nome) { return std::string(RECIBO_DADOS_UI) + "/" + nome; }

std::string Conteudo(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return "<sem arquivo>";
  return f.readAll().toStdString();
}

// A writable copy of a fixture, as "recibo.ini" in the given folder.
QString CopiaDe(const QTemporaryDir& dir, const char* fixture) {
  const QString caminho = dir.filePath("recibo.ini");
  QFile::copy(QString::fromStdString(Fixture(fixture)), caminho);
  QFile(caminho).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  return caminho;
}

void Escrever(const QString& caminho, const std::string& dados) {
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(dados.data(), static_cast<qint64>(dados.size()));
}

struct CasoLeitura {
  const char* arquivo;
  const char* chave;
  const char* esperado;
};

TEST(ArquivoIni, LeituraSegueAsRegrasDeArquivosEditadosAMao) {
  const CasoLeitura casos[] = {
      {"so_emitente.ini", "Emitente", "X"},
      {"so_emitente.ini", "Local", "<padrão>"},
      {"chave_minuscula.ini", "Emitente", "X"},             // section and key in another case
      {"endereco_latin1.ini", "Endereço", "<padrão>"},      // ç in one byte is another key
      {"endereco_latin1.ini", "Local", "CIDADE"},
      {"outras_secoes.ini", "Local", "são paulo"},
      {"outras_secoes.ini", "Chave", "<padrão>"},           // belongs to another section
      {"bom_aspas.ini", "Emitente", "EMPRESA LTDA"},        // BOM skipped, blanks and quotes dropped
      {"bom_aspas.ini", "Local", "CIDADE"},                 // single quotes too
      {"bom_aspas.ini", "CPF/CNPJ", "246.813.579-28"},      // tabs and CR around the value
      {"nao_existe.ini", "Emitente", "<padrão>"},
  };
  for (const auto& c : casos) {
    const ui::TArquivoIni ini(Fixture(c.arquivo));
    EXPECT_EQ(ini.LerTexto("Config", c.chave, "<padrão>"), c.esperado)
        << c.arquivo << " / " << c.chave;
  }
}

TEST(ArquivoIni, AspasDesiguaisOuSozinhasFicam) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath("recibo.ini");
  Escrever(caminho, "[Config]\nA=\"X'\nB=\"\nC=\"\"\nD=x\"y\"\n");
  const ui::TArquivoIni ini(caminho.toStdString());
  EXPECT_EQ(ini.LerTexto("Config", "A", "?"), "\"X'");
  EXPECT_EQ(ini.LerTexto("Config", "B", "?"), "\"");
  EXPECT_EQ(ini.LerTexto("Config", "C", "?"), "");
  EXPECT_EQ(ini.LerTexto("Config", "D", "?"), "x\"y\"");
}

TEST(ArquivoIni, ArquivoNovoTemASecaoEAsChavesNaOrdemDeEscrita) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath("recibo.ini");
  ui::TArquivoIni ini(caminho.toStdString());
  ini.EscreverTexto("Config", "Local", "CIDADE");
  ini.EscreverTexto("Config", "Emitente", "");
  ini.EscreverTexto("Config", "CPF/CNPJ", "246.813.579-28");
  ini.EscreverTexto("Config", "Endereço", "RUA");
  ini.Gravar();
  EXPECT_EQ(Conteudo(caminho),
            "[Config]\nLocal=CIDADE\nEmitente=\nCPF/CNPJ=246.813.579-28\nEndere\xC3\xA7o=RUA\n");
}

TEST(ArquivoIni, ReescritaGuardaOQueNaoEDoPrograma) {
  QTemporaryDir dir;
  const QString caminho = CopiaDe(dir, "outras_secoes.ini");
  {
    ui::TArquivoIni ini(caminho.toStdString());
    ini.EscreverTexto("Config", "Local", "SÃO PAULO");  // in place
    ini.EscreverTexto("Config", "Emitente", "E");       // at the end of its section
    ini.Gravar();
  }
  EXPECT_EQ(Conteudo(caminho),
            "; feito a mão\n[Outra]\nChave=valor\n\n[Config]\n# comentário\nLocal=SÃO PAULO\n"
            "Emitente=E\n\n[Depois]\nX=1\n");
}

TEST(ArquivoIni, ChaveEmOutraCodificacaoFicaEAChaveUTF8EntraAoLado) {
  QTemporaryDir dir;
  const QString caminho = CopiaDe(dir, "endereco_latin1.ini");
  ui::TArquivoIni ini(caminho.toStdString());
  ini.EscreverTexto("Config", "Endereço", "RUA NOVA");
  ini.Gravar();
  EXPECT_EQ(Conteudo(caminho),
            "[Config]\nEndere\xE7o=RUA LATINA\nLocal=CIDADE\nEndere\xC3\xA7o=RUA NOVA\n");
}

TEST(ArquivoIni, BOMVoltaNaReescritaEChaveGuardaSuaGrafia) {
  QTemporaryDir dir;
  const QString caminho = CopiaDe(dir, "bom_aspas.ini");
  ui::TArquivoIni ini(caminho.toStdString());
  ini.EscreverTexto("config", "EMITENTE", "OUTRA");
  ini.Gravar();
  EXPECT_EQ(Conteudo(caminho),
            "\xEF\xBB\xBF[Config]\nEmitente=OUTRA\nLocal='CIDADE'\nCPF/CNPJ=\t246.813.579-28\t\n");
}

TEST(ArquivoIni, ArquivoQueNaoAbreDaErroComOCaminho) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath("recibo.ini");
  ASSERT_TRUE(QDir().mkdir(caminho));  // a folder where the file should be: fails even as root
  try {
    ui::TArquivoIni ini(caminho.toStdString());
    FAIL() << "no error";
  } catch (const i18n::ErroExecucao& e) {
    EXPECT_NE(std::string(e.what()).find(caminho.toStdString()), std::string::npos) << e.what();
  }
}

TEST(ArquivoIni, GravacaoQueFalhaDeixaOArquivoComoEstava) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath("recibo.ini");
  const std::string antigo = "[Config]\nLocal=ANTIGO\n";
  Escrever(caminho, antigo);
  ui::TArquivoIni ini(caminho.toStdString());
  ini.EscreverTexto("Config", "Local", std::string(4096, 'N'));
  // A disk that fills up half-way through the write, even for root: a file
  // size limit below the new content.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit antes{};
  getrlimit(RLIMIT_FSIZE, &antes);
  rlimit limite = antes;
  limite.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  EXPECT_THROW(ini.Gravar(), i18n::ErroExecucao);
  setrlimit(RLIMIT_FSIZE, &antes);
  EXPECT_EQ(Conteudo(caminho), antigo);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"recibo.ini"});  // no leftovers
}

}  // namespace

// Loading a folder of catalogs: which names are taken, in which order they
// are joined, and what the resource strings read afterwards.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "i18n/traducoes.h"

namespace {

using i18n::TabelaRecursos;

const QString kNomes = QStringLiteral(RECIBO_DADOS_I18N "/nomes");

// The loading is run on the named files as a folder and as a resource
// folder (the program's case); a folder named like a catalog is skipped.
class NasDuasPastas : public ::testing::TestWithParam<QString> {};
// The resource folder must hold the same files as the one on disk, since the tests expect the same
// names and bytes from both.
INSTANTIATE_TEST_SUITE_P(Pastas, NasDuasPastas,
                         ::testing::Values(kNomes, QStringLiteral(":/teste/nomes")));

TEST(NomeDeCatalogo, TomaSoOPrefixoExTranslation) {
  struct Caso {
    std::string_view nome;
    bool tomado;
  };
  const Caso casos[] = {
      {"EXTRANSLATION_LCLSTRCONSTS", true},
      {"ExTranslation_Extra", true},      // the prefix ignores case
      {"EXTRANSLATION", true},            // no "_": the whole name is the prefix
      {"extranslation_", true},
      {"EXTRANSLATION_A_B", true},        // only the first "_" counts
      {"BTN_ABORT", false},
      {"DIALOG_ERROR", false},
      {"TPRINTDIALOG_150", false},
      {"SORTASC", false},
      {"TFORMPRINCIPAL", false},
      {"EXTRANSLATIONS_X", false},
      {"EXTRANSLATIO_X", false},
      {"EXTRANSLAT\xC4\xB1ON_X", true},  // dotless i: upper case "I" by the Unicode rule
      {"\xC3\x89XTRANSLATION_X", false},
      {"_EXTRANSLATION", false},
      {"", false},
  };
  // The part before the first "_" is compared whole, ignoring case, so "EXTRANSLATIONS_X" is
  // refused although it begins with the right letters. The message prints the name because the
  // rows have no other label.
  for (const auto& c : casos) EXPECT_EQ(i18n::NomeDeCatalogo(c.nome), c.tomado) << c.nome;
}

TEST_P(NasDuasPastas, ListaOsNomesTomadosEmOrdemCrescente) {
  // The order ignores case: "ExTranslation_Extra" comes before "EXTRANSLATION_LCLSTRCONSTS"
  // because E precedes L. By plain bytes its lower-case "x" would put it last.
  const std::vector<std::string> esperados = {
      "EXTRANSLATION", "ExTranslation_Extra", "EXTRANSLATION_LCLSTRCONSTS",
      "EXTRANSLATION_SSLSOCKETS",  // "SSL" before "SSO"
      "EXTRANSLATION_SSOCKETS",
  };
  EXPECT_EQ(i18n::ListarCatalogos(GetParam()), esperados);
  // A missing folder gives an empty list, not an error.
  EXPECT_TRUE(i18n::ListarCatalogos(GetParam() + QStringLiteral("/nao/existe")).empty());
}

TEST_P(NasDuasPastas, JuntaOsBytesUmAposOOutroNaOrdemDaLista) {
  // Deliberately out of sorted order, to show that the joining follows the list it is given and
  // does not sort again.
  const std::vector<std::string> nomes = {"EXTRANSLATION_SSOCKETS", "EXTRANSLATION",
                                          "EXTRANSLATION_SSLSOCKETS"};
  std::string esperado;
  for (const auto& n : nomes) {
    std::ifstream f(std::string(RECIBO_DADOS_I18N "/nomes/") + n, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    // A file that is empty or could not be read would add nothing to the expected text, and the
    // comparison would no longer prove that it was joined.
    ASSERT_FALSE(s.str().empty()) << n;
    esperado += s.str();
  }
  EXPECT_EQ(i18n::JuntarCatalogos(GetParam(), nomes), esperado);
}

TEST_P(NasDuasPastas, UmCatalogoQueNaoAbreEErro) {
  // Caught by hand because the message is examined too. Its two ends are checked separately, as
  // the path between them changes with the parameter.
  try {
    (void)i18n::JuntarCatalogos(GetParam(), {"EXTRANSLATION", "EXTRANSLATION_SUMIU"});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Unable to open file \""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("EXTRANSLATION_SUMIU\""), std::string::npos) << e.what();
  }
}

class TabelaDeTeste : public ::testing::Test {
 protected:
  // Must stay declared before the references: members are initialized in declaration order, and
  // each reference is bound to an entry that this table returns.
  TabelaRecursos tabela;
  i18n::EntradaRecurso& sim = tabela.Registrar("lclstrconsts.rsmbyes", "&Yes");
  i18n::EntradaRecurso& cancelar = tabela.Registrar("lclstrconsts.rsmbcancel", "Cancel");
  i18n::EntradaRecurso& ordem = tabela.Registrar("teste.ordem", "order");
  i18n::EntradaRecurso& pulado = tabela.Registrar("teste.pulado", "skipped");
  i18n::EntradaRecurso& pagina = tabela.Registrar("uformprincipal.shomepage", "http://x.example/");
  i18n::EntradaRecurso& crlf = tabela.Registrar("teste.crlf", "Two lines\r\n");
};

// TabelaDeTeste is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CarregarPasta : public TabelaDeTeste, public ::testing::WithParamInterface<QString> {};
INSTANTIATE_TEST_SUITE_P(Pastas, CarregarPasta,
                         ::testing::Values(kNomes, QStringLiteral(":/teste/nomes")));

TEST_P(CarregarPasta, TodoCatalogoTomadoContaEValeOUltimoJuntado) {
  i18n::CarregarTraducoes(GetParam(), tabela);
  EXPECT_EQ(sim.atual, "&Sim");
  EXPECT_EQ(cancelar.atual, "Cancelar");
  // The value names the catalog it came from. EXTRANSLATION_SSOCKETS is last in the sorted list,
  // so its text replaces the earlier ones.
  EXPECT_EQ(ordem.atual, "EXTRANSLATION_SSOCKETS");
  EXPECT_EQ(pulado.atual, "skipped");
  EXPECT_EQ(pagina.atual, "http://x.example/");
  // The loading also drops the final line break of a text, here the "\r\n" of the default.
  EXPECT_EQ(crlf.atual, "Two lines");
}

TEST_P(CarregarPasta, CadaCatalogoTomadoDaSuasEntradas) {
  std::vector<i18n::EntradaRecurso*> proprias;
  for (const char* nome : {"extranslation", "extranslation_extra", "extranslation_lclstrconsts",
                           "extranslation_sslsockets", "extranslation_ssockets"}) {
    // Each catalog is expected to set the key that carries its own name in lower case. The "?"
    // stays visible if a catalog was left out.
    proprias.push_back(&tabela.Registrar(std::string("teste.") + nome, "?"));
  }
  i18n::CarregarTraducoes(GetParam(), tabela);
  for (auto* e : proprias) EXPECT_EQ(e->atual, "lido") << e->chave;
}

TEST_F(TabelaDeTeste, SemCatalogosFicamOsPadroesSemAQuebraFinal) {
  i18n::CarregarTraducoes(QStringLiteral(":/nao/existe"), tabela);
  EXPECT_EQ(crlf.atual, "Two lines");
  QTemporaryDir vazia;
  ASSERT_TRUE(vazia.isValid());
  QFile outro(vazia.filePath(QStringLiteral("BTN_ABORT")));
  ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
  // A well-formed translation of a registered key: if the name BTN_ABORT were taken as a catalog,
  // sim would read "&Sim".
  outro.write("#: lclstrconsts.rsmbyes\nmsgid \"&Yes\"\nmsgstr \"&Sim\"\n");
  // Closing flushes the text to disk before the folder is loaded.
  outro.close();
  i18n::CarregarTraducoes(vazia.path(), tabela);
  EXPECT_EQ(sim.atual, "&Yes");
  EXPECT_EQ(crlf.atual, "Two lines");
  // Only the current text loses its line break; the default keeps it.
  EXPECT_EQ(crlf.padrao, "Two lines\r\n");
}

TEST(TabelaRecursos, ChavesIgnoramCaixaEEntradasNaoMudamDeLugar) {
  TabelaRecursos tabela;
  auto& a = tabela.Registrar("Modulo.SChave", "Default");
  EXPECT_EQ(a.chave, "modulo.schave");
  EXPECT_EQ(&tabela.Registrar("MODULO.schave", "other"), &a);  // the first registration stays
  EXPECT_EQ(a.padrao, "Default");
  // Enough entries to make the storage grow many times, so that an entry that moved would no
  // longer be at &a. The total of 5001 below also shows that the repeated key added nothing.
  for (int i = 0; i < 5000; ++i) tabela.Registrar("m.k" + std::to_string(i), "x");
  EXPECT_EQ(tabela.Procurar("modulo.SCHAVE"), &a);
  EXPECT_EQ(tabela.Procurar("modulo.outra"), nullptr);
  EXPECT_EQ(tabela.Quantidade(), 5001u);
  a.atual = "Mudado";
  tabela.RestaurarPadroes();
  EXPECT_EQ(a.atual, "Default");
}

// Registered texts are copied; fixed ones (Qt's generated table) are kept as
// views, unless a key has capitals to lower. Kept copies never move.
TEST(TabelaRecursos, CopiaTextosRegistradosEMantemOsFixosNoLugar) {
  static constexpr std::string_view kChave = "modulo.sfixo";
  static constexpr std::string_view kPadrao = "Fixed";
  TabelaRecursos tabela;
  std::string temporaria = "modulo.scopia";
  auto& copia = tabela.Registrar(temporaria, temporaria);
  // Overwrites the caller's characters with the length unchanged: a table that had kept views of
  // them would now read "#" signs.
  temporaria.assign(temporaria.size(), '#');
  EXPECT_EQ(copia.chave, "modulo.scopia");
  EXPECT_EQ(copia.atual, "modulo.scopia");

  auto& fixo = tabela.RegistrarFixo(kChave, kPadrao);
  // Pointers are compared, not texts, because a copy would have equal text. The table therefore
  // needs fixed texts that outlive it, like these static ones.
  EXPECT_EQ(fixo.chave.data(), kChave.data());
  EXPECT_EQ(fixo.padrao.data(), kPadrao.data());
  EXPECT_EQ(fixo.atual.data(), kPadrao.data());
  EXPECT_EQ(&tabela.Registrar("MODULO.SFIXO", "other"), &fixo);

  auto& maiusculas = tabela.RegistrarFixo("Modulo.SMaiusculas", kPadrao);
  EXPECT_EQ(maiusculas.chave, "modulo.smaiusculas");
  EXPECT_EQ(maiusculas.padrao.data(), kPadrao.data());

  // The views are checked only after all 3000 texts are stored, so one that was moved by later
  // growth would show.
  std::vector<std::string_view> guardados;
  for (int i = 0; i < 3000; ++i) guardados.push_back(tabela.Guardar("texto " + std::to_string(i)));
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(guardados[i], "texto " + std::to_string(i));
}

// Qt's texts go in once, as views of the generated table; a key the table
// had already keeps its entry, and registering again adds nothing.
TEST(RegistrarTextosQt, RegistraCadaTextoUmaVez) {
  TabelaRecursos completa;
  i18n::RegistrarTextosQt(completa);
  const std::size_t todas = completa.Quantidade();
  EXPECT_GT(todas, 1700u);
  i18n::RegistrarTextosQt(completa);
  EXPECT_EQ(completa.Quantidade(), todas);

  TabelaRecursos tabela;
  auto& sim = tabela.Registrar("QPlatformTheme.sYes", "Yes of ours");
  i18n::RegistrarTextosQt(tabela);
  // The key was registered beforehand with other capitals, yet the total is the same as for a
  // table filled by Qt's texts alone: it took the place of one entry instead of adding another.
  EXPECT_EQ(tabela.Quantidade(), todas);
  EXPECT_EQ(tabela.Procurar("qplatformtheme.syes"), &sim);
  EXPECT_EQ(sim.padrao, "Yes of ours");
  const auto* cancelar = tabela.Procurar("qplatformtheme.scancel");
  ASSERT_NE(cancelar, nullptr);
  EXPECT_EQ(cancelar->padrao, "Cancel");
}

TEST(Formatar, TrocaCadaPercentSEmOrdem) {
  EXPECT_EQ(i18n::Formatar("Unable to open file \"%s\"", {"/tmp/a b"}), "Unable to open file \"/tmp/a b\"");
  EXPECT_EQ(i18n::Formatar("%s e %s, 100%%", {"a", "b"}), "a e b, 100%");
  // A "%s" without an argument becomes empty text, and below a lone "%" at the end is kept as it
  // is.
  EXPECT_EQ(i18n::Formatar("%s %s", {"so um"}), "so um ");
  EXPECT_EQ(i18n::Formatar("fim %", {}), "fim %");
}

}  // namespace

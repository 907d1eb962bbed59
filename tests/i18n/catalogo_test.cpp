// The catalogs' rules: which entries are used and how a resource string is
// answered, each checked on both roads, the start-up's pass over a table
// (i18n::TraduzirRecursos) and the reference catalogue it is held to; then
// the pass against the reference on texts cut anywhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogoreferencia.h"
#include "i18n/catalogo.h"
#include "i18n/tabelarecursos.h"

namespace {

using i18n::CatalogoReferencia;
using i18n::TabelaRecursos;

std::string Entrada(std::string_view chave, std::string_view id, std::string_view str,
                    std::string_view marcas = {}) {
  std::string r;
  if (!marcas.empty()) r += "#, " + std::string(marcas) + "\r\n";
  r += "#: " + std::string(chave) + "\r\nmsgid \"" + std::string(id) + "\"\r\nmsgstr \"" +
       std::string(str) + "\"\r\n\r\n";
  return r;
}

std::string Cabecalho(std::string_view idioma) {
  return "msgid \"\"\r\nmsgstr \"\"\r\n\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n"
         "\"Language: " + std::string(idioma) + "\\n\"\r\n\r\n";
}

const CatalogoReferencia::Opcoes kSoPorChave{.indiceIngles = false};

// The start-up's answer for one resource string: its current text after the
// pass over a table that holds it alone.
std::string PelaCarga(std::string_view po, std::string_view chave, std::string_view padrao) {
  TabelaRecursos tabela;
  const auto& e = tabela.Registrar(chave, padrao);
  const std::string_view textos[] = {po};
  i18n::TraduzirRecursos(textos, false, tabela);
  return std::string(e.atual);
}

// A PO text answered both ways (the reference by key only, as the start-up);
// the answer, or both when they differ.
class Respostas {
 public:
  explicit Respostas(std::string po) : po_(std::move(po)), cat_(po_, kSoPorChave) {}

  std::string operator()(std::string_view chave, std::string_view padrao) const {
    const std::string referencia(cat_.Traduzir(chave, padrao));
    const std::string carga = PelaCarga(po_, chave, padrao);
    if (referencia == carga) return referencia;
    return "reference \"" + referencia + "\", start-up \"" + carga + "\"";
  }

  [[nodiscard]] const CatalogoReferencia& Catalogo() const { return cat_; }

 private:
  std::string po_;
  CatalogoReferencia cat_;
};

TEST(MesmosMarcadores, SegueARegraDosMarcadores) {
  struct Caso {
    std::string_view ingles, traducao;
    bool iguais;
  };
  const Caso casos[] = {
      {"no placeholders", "sem marcadores", true},
      {"File %s", "Arquivo %s", true},
      {"File %s", "Arquivo % s", false},         // "% s" is no placeholder
      {"File %s", "Arquivo", false},
      {"Done", "Feito %s", false},
      {"%d of %s", "%s de %d", false},           // same types, other arguments
      {"%0:d of %1:s", "%1:s de %0:d", true},    // reordered with indexes
      {"%d of %s", "%1:s de %0:d", true},
      {"%5.2f%%", "%-8.3F %%", true},            // width, precision, case
      {"100%%", "100%", true},
      {"%*d", "%d", true},
      {"Qt %1 and %2", "Qt %2 e %1", true},      // Qt's %1 is not checked
      {"%n file(s)", "%n arquivo(s)", true},
      {"%n file(s)", "arquivo(s)", false},
      {"%x", "%u", false},
      {"%m %p %e %g", "%M %P %E %G", true},
      {"%s%", "%s%", true},                       // a lone % at the end
  };
  for (const auto& c : casos) {
    EXPECT_EQ(i18n::MesmosMarcadores(c.ingles, c.traducao), c.iguais)
        << '"' << c.ingles << "\" vs \"" << c.traducao << '"';
  }
}

TEST(Catalogo, NaoUsaEntradasDifusasNemDeFormatoErrado) {
  const Respostas r(Cabecalho("pt_BR") + Entrada("m.difuso", "Open", "Abrir", "fuzzy") +
                    Entrada("m.outras", "Save", "Salvar", "c-format, fuzzy , no-wrap") +
                    Entrada("m.formato", "File %s", "Arquivo % s") +
                    Entrada("m.bom", "File %s", "Arquivo %s") +
                    Entrada("m.marcas", "Close", "Fechar", "c-format"));
  EXPECT_EQ(r("m.difuso", "Open"), "Open");
  EXPECT_EQ(r("m.outras", "Save"), "Save");
  EXPECT_EQ(r("m.formato", "File %s"), "File %s");
  EXPECT_EQ(r("m.bom", "File %s"), "Arquivo %s");
  EXPECT_EQ(r("m.marcas", "Close"), "Fechar");

  CatalogoReferencia::Visao v;
  ASSERT_TRUE(r.Catalogo().Procurar("m.formato", v));
  EXPECT_TRUE(v.badformat);
  EXPECT_TRUE(v.fuzzy);
  ASSERT_TRUE(r.Catalogo().Procurar("m.difuso", v));
  EXPECT_TRUE(v.fuzzy);
  EXPECT_FALSE(v.badformat);
}

TEST(Catalogo, DeDuasEntradasDeUmaChaveValeAUltima) {
  const Respostas r(Entrada("m.k", "Yes", "Primeiro") + Entrada("outro.k", "Yes", "Outro") +
                    Entrada("M.K", "Yes", "Segundo"));  // keys ignore case
  EXPECT_EQ(r("m.k", "Yes"), "Segundo");
  EXPECT_EQ(r("m.K", "Yes"), "Segundo");
  EXPECT_EQ(r.Catalogo().Quantidade(), 3u);
}

// Even when the later entry is not usable, the earlier one is not used.
TEST(Catalogo, UmaEntradaDifusaPosteriorEscondeAAnterior) {
  const Respostas r(Entrada("m.k", "Yes", "Sim") + Entrada("m.k", "Yes", "Talvez", "fuzzy"));
  EXPECT_EQ(r("m.k", "Yes"), "Yes");
}

TEST(CatalogoReferencia, UsaOPrimeiroCabecalho) {
  const CatalogoReferencia cat(Cabecalho("pt_BR") + Entrada("a.x", "X", "Xis") + Cabecalho("pt_br") +
                               Cabecalho("de"));
  EXPECT_EQ(cat.Cabecalho(), "Content-Type: text/plain; charset=UTF-8\nLanguage: pt_BR\n");
  EXPECT_EQ(cat.Quantidade(), 1u);  // headers are not entries
  EXPECT_EQ(CatalogoReferencia("").Cabecalho(), "");
}

TEST(Catalogo, DescartaEntradasSemTraducao) {
  const Respostas r(Entrada("m.vazia", "Help", "") + Entrada("m.cheia", "Help", "Ajuda"));
  EXPECT_EQ(r.Catalogo().Quantidade(), 1u);
  CatalogoReferencia::Visao v;
  EXPECT_FALSE(r.Catalogo().Procurar("m.vazia", v));
  EXPECT_EQ(r("m.vazia", "Help"), "Help");
}

// The key is the reference; an entry with no reference is known by its
// msgctxt; one with neither only by its English text.
TEST(Catalogo, AchaEntradasPelaReferenciaDepoisPeloContexto) {
  const std::string po =
      "#: m.ref\nmsgctxt \"m.ctx1\"\nmsgid \"A\"\nmsgstr \"a1\"\n\n"
      "msgctxt \"m.ctx2\"\nmsgid \"A\"\nmsgstr \"a2\"\n\n"
      "msgid \"Lonely\"\nmsgstr \"Sozinho\"\n";
  const Respostas porChave(po);
  EXPECT_EQ(porChave("m.ref", "A"), "a1");
  EXPECT_EQ(porChave("m.ctx1", "A"), "A");
  EXPECT_EQ(porChave("m.ctx2", "A"), "a2");
  EXPECT_EQ(porChave("m.outra", "Lonely"), "Lonely");

  // With the reference's index by English text, an unknown key falls back on it.
  const CatalogoReferencia porTexto(po);
  EXPECT_EQ(porTexto.Traduzir("m.outra", "Lonely"), "Sozinho");
  EXPECT_EQ(porTexto.Traduzir("m.ref", "Lonely"), "a1");
}

TEST(Catalogo, RespondeFormasPluraisPorChavesComIndice) {
  const Respostas r(
      "#: m.arquivos\nmsgid \"%n file\"\nmsgid_plural \"%n files\"\n"
      "msgstr[0] \"%n arquivo\"\nmsgstr[1] \"%n arquivos\"\n\n"
      "#: m.meio\nmsgid \"%n x\"\nmsgid_plural \"%n xs\"\nmsgstr[0] \"\"\nmsgstr[1] \"%n xis\"\n\n"
      "#: m.ruim\nmsgid \"%n y\"\nmsgid_plural \"%n ys\"\nmsgstr[0] \"%n ipsilon\"\nmsgstr[1] \"ipsilons\"\n");
  EXPECT_EQ(r("m.arquivos", "%n file"), "%n arquivo");
  EXPECT_EQ(r("m.arquivos[1]", "%n files"), "%n arquivos");
  EXPECT_EQ(r("m.arquivos[2]", "%n files"), "%n files");
  EXPECT_EQ(r("m.meio", "%n x"), "%n x");  // an empty form is no answer
  EXPECT_EQ(r("m.meio[1]", "%n xs"), "%n xis");
  // A bad form makes the whole entry unusable.
  EXPECT_EQ(r("m.ruim", "%n y"), "%n y");
}

TEST(Catalogo, TiraUmaQuebraDeLinhaFinalDaResposta) {
  struct Caso {
    const char* nome;
    std::string_view resposta, esperada;
  };
  const Caso casos[] = {
      {"CR LF", "Linha\r\n", "Linha"},
      {"only one CR LF goes", "Linha\r\n\r\n", "Linha\r\n"},
      {"exactly CR LF stays", "\r\n", "\r\n"},
      {"three with CR LF", "a\r\n", "a"},
      {"LF", "Linha\n", "Linha"},
      {"CR", "Linha\r", "Linha"},
      {"two LF", "\n\n", "\n"},
      {"LF CR", "a\n\r", "a\n"},
      {"one LF stays", "\n", "\n"},
      {"one CR stays", "\r", "\r"},
      {"one character", "x", "x"},
      {"inner break stays", "a\nb", "a\nb"},
      {"accented before LF", "\xC3\xA9\n", "\xC3\xA9"},
  };
  const Respostas vazio(std::string{});
  for (const auto& c : casos) {
    // As a default text (no entry) ...
    EXPECT_EQ(vazio("m.nenhuma", c.resposta), c.esperada) << c.nome;
    // ... and as a translation.
    std::string po = "#: m.k\nmsgid \"x\"\nmsgstr \"";
    for (char ch : c.resposta) po += ch == '\n' ? std::string("\\n") : ch == '\r' ? std::string("\\r") : std::string(1, ch);
    po += "\"\n";
    EXPECT_EQ(Respostas(po)("m.k", "x"), c.esperada) << c.nome;
  }
}

// The whole table at once: a key without an entry, an empty default, the
// same English text under another key.
TEST(Catalogo, TraduzATabelaSoOndeTemResposta) {
  const std::string po = Cabecalho("pt_BR") + Entrada("LCLStrConsts.rsMbYes", "&Yes", "&Sim") +
                         Entrada("m.difuso", "Open", "Abrir", "fuzzy") + Entrada("m.vazio", "x", "Algo");
  for (const bool referencia : {true, false}) {
    TabelaRecursos tabela;
    auto& sim = tabela.Registrar("lclstrconsts.rsmbyes", "&Yes");
    auto& difuso = tabela.Registrar("m.difuso", "Open");
    auto& ausente = tabela.Registrar("m.ausente", "Line\r\n");
    auto& vazio = tabela.Registrar("m.vazio", "");
    auto& outra = tabela.Registrar("m.outra", "&Yes");  // same English, other key
    if (referencia) {
      CatalogoReferencia(po, kSoPorChave).TraduzirRecursos(tabela);
    } else {
      const std::string_view textos[] = {po};
      i18n::TraduzirRecursos(textos, false, tabela);
    }
    SCOPED_TRACE(referencia ? "reference" : "start-up");
    EXPECT_EQ(sim.atual, "&Sim");
    EXPECT_EQ(difuso.atual, "Open");
    EXPECT_EQ(ausente.atual, "Line");   // no entry: the default less its CR LF
    EXPECT_EQ(vazio.atual, "Algo");
    EXPECT_EQ(outra.atual, "&Yes");     // only through its own key
    EXPECT_EQ(sim.padrao, "&Yes");
  }
}

// An empty key (a catalog entry with an empty msgctxt and no reference has
// one) is a key like any other; found by fuzzing, where comparing two empty
// keys handed memcmp a null pointer.
TEST(TabelaRecursos, AchaDeNovoUmaChaveVazia) {
  TabelaRecursos tabela;
  auto& vazia = tabela.Registrar("", "um");
  EXPECT_EQ(&tabela.Registrar(std::string_view(), "dois"), &vazia);
  EXPECT_EQ(tabela.Procurar(""), &vazia);
  EXPECT_EQ(vazia.padrao, "um");
}

// Each catalog is a complete PO text; joined, their entries all count, with
// nothing between one and the next.
TEST(Catalogo, LeCatalogosJuntosUmAposOOutro) {
  std::string um = Cabecalho("pt_BR") + Entrada("a.um", "One", "Um");
  std::string dois = Cabecalho("pt_BR") + "#: b.dois\r\nmsgid \"Two\"\r\nmsgstr \"Dois\"\r\n";
  const Respostas r(um + dois + um);
  EXPECT_EQ(r("a.um", "One"), "Um");
  EXPECT_EQ(r("b.dois", "Two"), "Dois");
  EXPECT_EQ(r.Catalogo().ErrosDeLeitura(), 0u);
}

// The start-up's pass over the catalogs, which builds no catalogue, against
// the catalogue of the joined texts: every resource string must come out the
// same, whatever runs across the catalogs' boundaries.
TEST(TraduzirRecursos, RespondeComoOCatalogoDosTextosJuntos) {
  const std::string cab = Cabecalho("pt_BR");
  struct Caso {
    const char* nome;
    std::vector<std::string> textos;
  };
  const Caso casos[] = {
      {"later entry of a key wins",
       {cab + Entrada("a.um", "One", "Um"), cab + Entrada("A.UM", "One", "Um de novo")}},
      {"later fuzzy entry hides the earlier",
       {cab + Entrada("a.um", "One", "Um"), cab + Entrada("a.um", "One", "Uno", "fuzzy")}},
      {"later entry with bad placeholders hides the earlier",
       {cab + Entrada("a.fmt", "File %s", "Arquivo %s"), cab + Entrada("a.fmt", "File %s", "Arquivo % s")}},
      {"an untranslated entry hides nothing",
       {cab + Entrada("a.um", "One", "Um"), cab + Entrada("a.um", "One", "")}},
      {"unusable entry of an empty default keeps the text before",
       {cab + Entrada("a.vazio", "x", "Algo"), cab + Entrada("a.vazio", "x", "Nada", "fuzzy")}},
      {"key by context, none without either",
       {cab + "msgctxt \"a.dois\"\r\nmsgid \"Two\"\r\nmsgstr \"Dois\"\r\n\r\n"
              "msgid \"One\"\r\nmsgstr \"Um\"\r\n"}},
      {"plural forms under their keys",
       {cab + "#: a.arq\nmsgid \"%n file\"\nmsgid_plural \"%n files\"\n"
              "msgstr[0] \"%n arquivo\"\nmsgstr[1] \"%n arquivos\"\n",
        cab + "#: a.meio\nmsgid \"%n x\"\nmsgid_plural \"%n xs\"\nmsgstr[0] \"\"\nmsgstr[1] \"%n xis\"\n"}},
      {"escapes and trailing line breaks",
       {cab + Entrada("a.um", "One", "Linha\\nOutra\\r\\n") + Entrada("a.dois", "Two", "Dois\\n") +
        Entrada("a.tres", "Three", "\\r\\n")}},
      {"a msgstr goes on in the next catalog",
       {cab + "#: a.um\r\nmsgid \"One\"\r\nmsgstr \"U\"\r\n", "\"m\"\r\n" + Entrada("a.dois", "Two", "Dois")}},
      {"a plural form in the next catalog",
       {cab + "#: a.arq\nmsgid \"%n file\"\nmsgid_plural \"%n files\"\nmsgstr[0] \"%n arquivo\"\n",
        "msgstr[1] \"%n arquivos\"\n"}},
      {"comments at the end of a catalog belong to the next's first entry",
       {cab + Entrada("a.um", "One", "Um") + "#: a.dois\r\n", "msgid \"Two\"\r\nmsgstr \"Dois\"\r\n"}},
      {"a catalog without its last line break",
       {cab + "#: a.um\r\nmsgid \"One\"\r\nmsgstr \"U", "m\"\r\n" + Entrada("a.dois", "Two", "Dois")}},
      {"a line that a backslash carries into the next catalog",
       {cab + "#: a.um\nmsgid \"One\"\nmsgstr \"U\\\n", "m\"\n" + Entrada("a.dois", "Two", "Dois")}},
      {"empty and blank catalogs",
       {"", cab + Entrada("a.um", "One", "Um"), "\r\n", "", Entrada("a.dois", "Two", "Dois")}},
  };
  const std::pair<const char*, const char*> chaves[] = {
      {"a.um", "One"},   {"a.dois", "Two\r\n"}, {"a.tres", "Three"}, {"a.fmt", "File %s"},
      {"a.vazio", ""},   {"a.arq", "%n file"},  {"a.arq[1]", "%n files"},
      {"a.meio", "%n x"}, {"a.meio[1]", "%n xs"}, {"a.ausente", "Line\n"},
  };
  for (const auto& c : casos) {
    for (const bool permanentes : {false, true}) {
      TabelaRecursos esperada, obtida;
      std::string juntos;
      std::vector<std::string_view> textos;
      for (const auto& t : c.textos) {
        juntos += t;
        textos.push_back(t);
      }
      for (const auto& [chave, padrao] : chaves) {
        esperada.Registrar(chave, padrao).atual = "antes";
        obtida.Registrar(chave, padrao).atual = "antes";
      }
      CatalogoReferencia(juntos, kSoPorChave).TraduzirRecursos(esperada);
      i18n::TraduzirRecursos(textos, permanentes, obtida);
      for (const auto& [chave, padrao] : chaves) {
        const auto* e = esperada.Procurar(chave);
        const auto* o = obtida.Procurar(chave);
        EXPECT_EQ(o->atual, e->atual) << c.nome << ": " << chave << (permanentes ? " (permanent)" : "");
        // A text that is not permanent is never pointed into.
        for (const auto& t : c.textos) {
          if (permanentes || o->atual.empty()) continue;
          EXPECT_FALSE(o->atual.data() >= t.data() && o->atual.data() < t.data() + t.size())
              << c.nome << ": " << chave;
        }
      }
    }
  }
}

// With permanent texts a translation is taken where it stands; one that had
// to be unescaped is the table's own copy.
TEST(TraduzirRecursos, GuardaVistasSoDeTextosPermanentes) {
  const std::string texto = Cabecalho("pt_BR") + Entrada("a.um", "One", "Um") +
                            Entrada("a.dois", "Two", "Do\\tis");
  const std::string_view textos[] = {texto};
  TabelaRecursos tabela;
  auto& um = tabela.Registrar("a.um", "One");
  auto& dois = tabela.Registrar("a.dois", "Two");
  i18n::TraduzirRecursos(textos, true, tabela);
  EXPECT_EQ(um.atual, "Um");
  EXPECT_EQ(um.atual.data(), texto.data() + texto.find("\"Um\"") + 1);
  EXPECT_EQ(dois.atual, "Do\tis");
  EXPECT_EQ(texto.find(dois.atual), std::string::npos);
}

// Loading the same catalogs again keeps the copies made the first time (the
// program's table would otherwise grow at every load); a key that the
// catalogs no longer hold goes back to its default.
TEST(TraduzirRecursos, CarregarDeNovoNaoCopiaDeNovo) {
  TabelaRecursos tabela;
  auto& um = tabela.Registrar("a.um", "One");
  auto& dois = tabela.Registrar("a.dois", "Two");
  const std::string texto = Cabecalho("pt_BR") + Entrada("a.um", "One", "Um") +
                            Entrada("a.dois", "Two", "Do\\tis");
  std::string copia = texto;
  const std::string_view primeiro[] = {copia};
  i18n::TraduzirRecursos(primeiro, false, tabela);
  const std::string_view umAntes = um.atual, doisAntes = dois.atual;
  copia.assign(copia.size(), '#');  // the first texts are gone

  const std::string_view segundo[] = {texto};
  i18n::TraduzirRecursos(segundo, false, tabela);
  EXPECT_EQ(um.atual.data(), umAntes.data());
  EXPECT_EQ(dois.atual.data(), doisAntes.data());
  EXPECT_EQ(um.atual, "Um");
  EXPECT_EQ(dois.atual, "Do\tis");

  const std::string semDois = Cabecalho("pt_BR") + Entrada("a.um", "One", "Um");
  const std::string_view terceiro[] = {semDois};
  i18n::TraduzirRecursos(terceiro, false, tabela);
  EXPECT_EQ(um.atual, "Um");
  EXPECT_EQ(dois.atual, "Two");
}

// A catalog loaded after the others changes only the entries under its keys:
// the others keep what the first load gave them, where the whole pass would
// give them their defaults back. Its own entries follow the pass's rules.
TEST(AcrescentarTraducoes, SoMudaAsEntradasDoCatalogo) {
  TabelaRecursos tabela;
  auto& proprio = tabela.Registrar("programa.sabrir", "Open");
  auto& sim = tabela.Registrar("qdialogo.ssim", "&Yes");
  auto& nao = tabela.Registrar("qdialogo.snao", "&No");
  auto& fora = tabela.Registrar("outro.ssair", "Quit");
  const std::string primeiro = Cabecalho("pt_BR") + Entrada("programa.sabrir", "Open", "Abrir");
  const std::string_view primeiros[] = {primeiro};
  i18n::TraduzirRecursos(primeiros, false, tabela);
  ASSERT_EQ(proprio.atual, "Abrir");

  const std::string qt = Cabecalho("pt_BR") + Entrada("qdialogo.ssim", "&Yes", "&Sim") +
                         Entrada("qdialogo.snao", "&No", "&N%sao", "fuzzy");
  const std::string_view segundos[] = {qt};
  i18n::AcrescentarTraducoes(segundos, true, tabela);
  EXPECT_EQ(proprio.atual, "Abrir");
  EXPECT_EQ(sim.atual, "&Sim");
  EXPECT_EQ(sim.atual.data(), qt.data() + qt.find("\"&Sim\"") + 1);  // a view, as the pass's
  EXPECT_EQ(nao.atual, "&No");  // unusable: its default
  EXPECT_EQ(fora.atual, "Quit");

  // The same text through the whole pass: the first load's answer is gone.
  i18n::TraduzirRecursos(segundos, true, tabela);
  EXPECT_EQ(proprio.atual, "Open");
  EXPECT_EQ(sim.atual, "&Sim");
}

}  // namespace

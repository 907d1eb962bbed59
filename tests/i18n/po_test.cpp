// The PO reader: the syntax it must understand, the views it hands out, and
// input it must survive.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "i18n/po.h"

namespace {

using i18n::EntradaPO;
using i18n::LeitorPO;

// A copy of what an entry held, to outlive the reader's next call.
struct Lida {
  std::vector<std::string> referencias, marcas, traducoes;
  bool temContexto = false;
  std::string contexto, id;
  bool temPlural = false;
  std::string idPlural;
  std::size_t linha = 0;

  bool operator==(const Lida&) const = default;
};

std::vector<Lida> LerTudo(LeitorPO& leitor, std::size_t* erros = nullptr) {
  EntradaPO e;
  std::vector<Lida> r;
  while (leitor.Proxima(e)) {
    Lida l;
    l.referencias.assign(e.referencias.begin(), e.referencias.end());
    l.marcas.assign(e.marcas.begin(), e.marcas.end());
    l.traducoes.assign(e.traducoes.begin(), e.traducoes.end());
    l.temContexto = e.temContexto;
    l.contexto = e.contexto;
    l.id = e.id;
    l.temPlural = e.temPlural;
    l.idPlural = e.idPlural;
    l.linha = e.linha;
    r.push_back(std::move(l));
  }
  if (erros != nullptr) *erros = leitor.Erros();
  return r;
}

std::vector<Lida> LerTudo(std::string_view texto, std::size_t* erros = nullptr) {
  LeitorPO leitor(texto);
  return LerTudo(leitor, erros);
}

std::string ComCRLF(std::string_view lf) {
  std::string r;
  for (char c : lf) {
    if (c == '\n') r += '\r';
    r += c;
  }
  return r;
}

// Every kind of line of the format, in one text.
constexpr std::string_view kCompleto =
    "# translator's comment\n"
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Language: pt_BR\\n\"\n"
    "\n"
    "#. extracted comment\n"
    "#: a.b arquivo.c:12\n"
    "#: c.d\n"
    "#, fuzzy, c-format\n"
    "#| msgid \"old\"\n"
    "msgctxt \"ctx\"\n"
    "msgid \"one\"\n"
    "msgstr \"um\"\n"
    "\n"
    "#~ msgid \"gone\"\n"
    "#~ msgstr \"foi\"\n"
    "\n"
    "msgid \"%d file\"\n"
    "msgid_plural \"%d files\"\n"
    "msgstr[0] \"%d arquivo\"\n"
    "msgstr[1] \"%d arquivos\"\n"
    "\n"
    "msgid \"\"\n"
    "\"long \"\n"
    "\"text\\n\"\n"
    "msgstr \"texto \" \"longo\\n\"\n";

void ConfereCompleto(const std::vector<Lida>& r) {
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].id, "");
  EXPECT_FALSE(r[0].temContexto);
  EXPECT_EQ(r[0].traducoes, (std::vector<std::string>{
                                "Content-Type: text/plain; charset=UTF-8\nLanguage: pt_BR\n"}));
  EXPECT_EQ(r[0].linha, 1u);

  EXPECT_EQ(r[1].referencias, (std::vector<std::string>{"a.b", "arquivo.c:12", "c.d"}));
  EXPECT_EQ(r[1].marcas, (std::vector<std::string>{"fuzzy", "c-format"}));
  EXPECT_TRUE(r[1].temContexto);
  EXPECT_EQ(r[1].contexto, "ctx");
  EXPECT_EQ(r[1].id, "one");
  EXPECT_EQ(r[1].traducoes, std::vector<std::string>{"um"});
  EXPECT_EQ(r[1].linha, 7u);

  // The obsolete entry is skipped, its comments with it.
  EXPECT_TRUE(r[2].referencias.empty());
  EXPECT_TRUE(r[2].marcas.empty());
  EXPECT_TRUE(r[2].temPlural);
  EXPECT_EQ(r[2].id, "%d file");
  EXPECT_EQ(r[2].idPlural, "%d files");
  EXPECT_EQ(r[2].traducoes, (std::vector<std::string>{"%d arquivo", "%d arquivos"}));
  EXPECT_EQ(r[2].linha, 19u);

  EXPECT_EQ(r[3].id, "long text\n");
  EXPECT_EQ(r[3].traducoes, std::vector<std::string>{"texto longo\n"});
}

TEST(LeitorPO, LeTodoTipoDeLinha) { ConfereCompleto(LerTudo(kCompleto)); }

TEST(LeitorPO, LeCRLFComoLF) {
  std::size_t erros = 1;
  const auto r = LerTudo(ComCRLF(kCompleto), &erros);
  ConfereCompleto(r);
  EXPECT_EQ(erros, 0u);
}

TEST(LeitorPO, ResolveEscapes) {
  struct Caso {
    std::string_view escrito, lido;
  };
  const Caso casos[] = {
      {R"(a\nb)", "a\nb"},
      {R"(a\tb)", "a\tb"},
      {R"(a\rb)", "a\rb"},
      {R"(\"q\")", "\"q\""},
      {R"(c:\\dir)", "c:\\dir"},
      {R"(\a\b\f\v)", "\a\b\f\v"},
      {R"(\?\')", "?'"},
      {R"(\101\60x)", "A0x"},     // octal: at most three digits
      {R"(\1012)", "A2"},
      {R"(\x41\x4a)", "AJ"},      // hex
      {R"(\xZ)", "\\xZ"},         // "\x" without a digit stays
      {R"(\q)", "\\q"},           // unknown escape: both bytes kept
      {R"(\303\251)", "\xC3\xA9"}, // bytes of UTF-8
  };
  for (const auto& c : casos) {
    const std::string po = "msgid \"x\"\nmsgstr \"" + std::string(c.escrito) + "\"\n";
    const auto r = LerTudo(po);
    ASSERT_EQ(r.size(), 1u) << c.escrito;
    EXPECT_EQ(r[0].traducoes.at(0), c.lido) << "written: " << c.escrito;
  }
}

TEST(LeitorPO, EntregaVistasDaEntradaOndeNadaSeDesescapa) {
  const std::string po = "#: k.a\nmsgid \"plain\"\nmsgstr \"\" \"\" \"simples\" \"\"\n\n"
                         "msgid \"a\\nb\"\nmsgstr \"x\" \"y\"\n";
  LeitorPO leitor(po);
  EntradaPO e;
  auto dentro = [&po](std::string_view v) {
    return v.data() >= po.data() && v.data() + v.size() <= po.data() + po.size();
  };
  ASSERT_TRUE(leitor.Proxima(e));
  EXPECT_TRUE(dentro(e.id));
  EXPECT_TRUE(dentro(e.traducoes[0]));  // empty pieces do not force a copy
  EXPECT_TRUE(dentro(e.referencias[0]));
  EXPECT_EQ(e.traducoes[0], "simples");
  ASSERT_TRUE(leitor.Proxima(e));
  EXPECT_FALSE(dentro(e.id));  // unescaped
  EXPECT_EQ(e.id, "a\nb");
  EXPECT_EQ(e.traducoes[0], "xy");  // two pieces joined
  EXPECT_FALSE(leitor.Proxima(e));
}

TEST(LeitorPO, DispensaLinhaEmBrancoOuEspacoEntreEntradas) {
  const auto r = LerTudo("msgid\"a\"msgstr\"b\"\n#: k\nmsgid \"c\"\nmsgstr \"d\"\nmsgid \"e\" msgstr \"f\"");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].traducoes[0], "b");
  EXPECT_EQ(r[1].referencias, std::vector<std::string>{"k"});
  EXPECT_EQ(r[2].id, "e");
  EXPECT_EQ(r[2].traducoes[0], "f");
}

TEST(LeitorPO, AparaMarcasEPulaAsVazias) {
  const auto r = LerTudo("#,fuzzy ,  c-format,,no-wrap \r\n#, range: 0..10\nmsgid \"a\"\nmsgstr \"b\"\n");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].marcas, (std::vector<std::string>{"fuzzy", "c-format", "no-wrap", "range: 0..10"}));
}

// What is malformed is counted and skipped; what follows is still read.
TEST(LeitorPO, PulaOQueNaoConsegueLerESegue) {
  struct Caso {
    const char* nome;
    std::string_view texto;
    std::vector<std::string> ids;  // entries still read
  };
  const Caso casos[] = {
      {"string without keyword", "\"stray\"\nmsgid \"a\"\nmsgstr \"b\"\n", {"a"}},
      {"unknown keyword", "msgfoo \"x\"\nmsgid \"a\"\nmsgstr \"b\"\n", {"a"}},
      {"msgid without msgstr", "msgid \"lost\"\nmsgid \"a\"\nmsgstr \"b\"\n", {"a"}},
      {"msgstr without msgid", "msgstr \"x\"\nmsgid \"a\"\nmsgstr \"b\"\n", {"a"}},
      {"unterminated string", "msgid \"a\nmsgstr \"b\"\n", {"a"}},
      {"bad plural index", "msgid \"a\"\nmsgstr[x] \"b\"\nmsgid \"c\"\nmsgstr \"d\"\n", {"c"}},
      {"huge plural index", "msgid \"a\"\nmsgstr[99999999999999999999] \"b\"\nmsgid \"c\"\nmsgstr \"d\"\n", {"c"}},
      {"stray byte", "\x01\xff msgid\nmsgid \"a\"\nmsgstr \"b\"\n", {"a"}},
      {"truncated at the end", "msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\"\nmsgstr", {"a"}},
      {"msgid at the end", "msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\"", {"a"}},
  };
  for (const auto& c : casos) {
    std::size_t erros = 0;
    const auto r = LerTudo(c.texto, &erros);
    std::vector<std::string> ids;
    for (const auto& e : r) ids.push_back(e.id);
    EXPECT_EQ(ids, c.ids) << c.nome;
    EXPECT_GT(erros, 0u) << c.nome;
  }
}

TEST(LeitorPO, TextoVazioOuEmBrancoNaoTemEntradas) {
  for (std::string_view t : {"", "\n\r\n  \t", "# only a comment\n#: k\n"}) {
    std::size_t erros = 9;
    EXPECT_TRUE(LerTudo(t, &erros).empty()) << t;
    EXPECT_EQ(erros, 0u) << t;
  }
}

// Random damage to a valid text: the reader must end, never read out of
// bounds (run under the sanitizers too), and never hand out more entries
// than there are "msgstr" words.
TEST(LeitorPO, SobreviveATextoDanificado) {
  const std::string base = ComCRLF(kCompleto);
  std::mt19937 aleatorio(20240611);
  for (int volta = 0; volta < 3000; ++volta) {
    std::string t = base;
    const int danos = 1 + static_cast<int>(aleatorio() % 8);
    for (int i = 0; i < danos; ++i) {
      const std::size_t p = aleatorio() % t.size();
      switch (aleatorio() % 3) {
        case 0: t[p] = static_cast<char>(aleatorio() % 256); break;
        case 1: t.erase(p, 1 + aleatorio() % 5); break;
        default: t.insert(p, 1, "\"\\\n#[]"[aleatorio() % 6]);
      }
      if (t.empty()) t.push_back('x');
    }
    t.resize(aleatorio() % (t.size() + 1));
    std::size_t msgstrs = 0;
    for (std::size_t p = t.find("msgstr"); p != std::string::npos; p = t.find("msgstr", p + 1)) ++msgstrs;
    const auto r = LerTudo(t);
    EXPECT_LE(r.size(), msgstrs) << "round " << volta;
  }
}

TEST(SeguePorOutro, QuerUmaQuebraDeLinhaQueNenhumaBarraEscapa) {
  struct Caso {
    std::string_view texto;
    bool segue;
  };
  const Caso casos[] = {
      {"msgstr \"a\"\n", true},
      {"msgstr \"a\"\r\n", true},
      {"\n", true},
      {"msgstr \"a\\\r\n", true},  // the backslash takes the CR; the LF still ends the line
      {"msgstr \"a\"", false},
      {"msgstr \"a\\\n", false},    // the line goes on into the next text
      {"msgstr \"a\"\r", false},
      {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(i18n::SeguePorOutro(c.texto), c.segue) << c.texto;
}

// Texts read one after the other give what their join gives, whatever the
// entries that run across them (a msgstr's further lines, plural forms,
// comments, damage): the same entries, lines and count of errors.
TEST(LeitorPO, LeVariosTextosComoSeEstivessemJuntos) {
  const std::string base = ComCRLF(kCompleto) + "msgid \"a\"\n" + std::string(kCompleto);
  std::mt19937 aleatorio(20240612);
  for (int volta = 0; volta < 2000; ++volta) {
    std::string t = base;
    for (int i = volta % 4; i > 0; --i) {  // some rounds damaged, some not
      const std::size_t p = aleatorio() % t.size();
      if (aleatorio() % 2 == 0) {
        t[p] = "\"\\\n#[]x "[aleatorio() % 8];
      } else {
        t.erase(p, 1 + aleatorio() % 4);
      }
    }
    // Cut after line breaks that texts may end on, into up to five texts.
    std::vector<std::size_t> cortes;
    for (std::size_t p = t.find('\n'); p != std::string::npos; p = t.find('\n', p + 1)) {
      if (i18n::SeguePorOutro(std::string_view(t).substr(0, p + 1)) && aleatorio() % 8 == 0) {
        cortes.push_back(p + 1);
      }
    }
    while (cortes.size() > 4) cortes.erase(cortes.begin() + static_cast<long>(aleatorio() % cortes.size()));
    std::vector<std::string_view> textos;
    std::size_t inicio = 0;
    for (std::size_t c : cortes) {
      textos.push_back(std::string_view(t).substr(inicio, c - inicio));
      textos.push_back({});  // an empty text between changes nothing
      inicio = c;
    }
    textos.push_back(std::string_view(t).substr(inicio));

    std::size_t errosJuntos = 0, errosSeparados = 0;
    const auto juntos = LerTudo(t, &errosJuntos);
    LeitorPO leitor(textos);
    const auto separados = LerTudo(leitor, &errosSeparados);
    ASSERT_EQ(separados.size(), juntos.size()) << "round " << volta;
    for (std::size_t i = 0; i < juntos.size(); ++i) {
      EXPECT_TRUE(separados[i] == juntos[i]) << "round " << volta << ", entry " << i << ": " << juntos[i].id;
    }
    EXPECT_EQ(errosSeparados, errosJuntos) << "round " << volta;
  }
}

}  // namespace

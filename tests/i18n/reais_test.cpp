// The program's own catalogs, loaded at start-up (see principal_qt.cpp).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/catalogo.h"
#include "i18n/mensagens.h"
#include "i18n/po.h"
#include "i18n/tabelarecursos.h"
#include "i18n/traducoes.h"

namespace {

// Registered during static initialisation, as the window module does; no
// catalog holds these keys. Keys of the test's own: the window module, linked
// here, registers its home page under its key first or last as the linker
// orders the static initialisers (last on Linux, first on Windows).
const i18n::RecursoTexto shomepage{"teste.shomepage", "http://www.quarvel.example/?campanha=recibo"};
// The CR LF at the end of this default is what the test of Texto() below relies on: it must come
// back without it.
const i18n::RecursoTexto sComQuebra{"teste.squebra", "Two lines\r\n"};

// The current text of a key in the global table, as a copy. An unknown key gives a marker text
// instead of a null dereference, so a failed comparison shows which lookup found nothing.
std::string Atual(std::string_view chave) {
  const auto* e = i18n::TabelaRecursos::Global().Procurar(chave);
  return e == nullptr ? std::string("<no such key>") : std::string(e->atual);
}

TEST(CatalogosReais, OsCatalogosEmbutidosSaoAchadosEmOrdemCrescente) {
  const auto nomes = i18n::ListarCatalogos(QString::fromLatin1(i18n::kPastaCatalogos));
  const auto qt = QDir(QStringLiteral(RECIBO_PASTA_CATALOGOS_QT)).entryList(QDir::Files);
  EXPECT_GT(qt.size(), 100);
  // The directory holds the generated catalogs alone, so the embedded list must be longer by one:
  // 120 files there would mean 121 names here. ASSERT, since the checks below mean little on a
  // wrong list.
  ASSERT_EQ(nomes.size(), static_cast<std::size_t>(qt.size()) + 1);  // and the messages'
  EXPECT_TRUE(std::is_sorted(nomes.begin(), nomes.end()));
  EXPECT_NE(std::find(nomes.begin(), nomes.end(), "EXTRANSLATION_MENSAGENS"), nomes.end());
  EXPECT_NE(std::find(nomes.begin(), nomes.end(), "EXTRANSLATION_QPLATFORMTHEME"), nomes.end());
}

TEST(CatalogosReais, OsBotoesDoQtFalamPortugues) {
  EXPECT_EQ(Atual("qplatformtheme.syes"), "&Sim");
  EXPECT_EQ(Atual("qplatformtheme.scancel"), "Cancelar");
  EXPECT_EQ(Atual("qplatformtheme.sno"), "&Não");
  EXPECT_EQ(Atual("qlineedit.sundo"), "&Desfazer");
}

TEST(CatalogosReais, OsTextosDaJanelaFicamComSeusPadroes) {
  EXPECT_EQ(shomepage.Texto(), "http://www.quarvel.example/?campanha=recibo");
  // The window's own home page: no catalog replaces it either.
  const auto* pagina = i18n::TabelaRecursos::Global().Procurar("uformprincipal.shomepage");
  ASSERT_NE(pagina, nullptr);
  EXPECT_EQ(pagina->atual, pagina->padrao);
  EXPECT_TRUE(pagina->atual.ends_with("?campanha=recibo")) << pagina->atual;
  EXPECT_EQ(sComQuebra.Texto(), "Two lines");  // less its final CR LF
}

TEST(CatalogosReais, AsMensagensDeExecucaoSaoEmPortugues) {
  EXPECT_EQ(i18n::mensagens::sinvalidop.Texto(), "Operação de ponto flutuante inválido");
  EXPECT_EQ(i18n::mensagens::soutofmemory.Texto(), "Memória insuficiente");
  EXPECT_EQ(i18n::Formatar(i18n::mensagens::sfopenerror.Texto(), {"/tmp/recibo.ini"}),
            "Não foi possível abrir o arquivo \"/tmp/recibo.ini\"");
  EXPECT_EQ(i18n::Formatar(i18n::mensagens::sfcreateerror.Texto(), {"/tmp/recibo.ini"}),
            "Não foi possível criar o arquivo \"/tmp/recibo.ini\"");
  // The causes under a file's message, and the choices when saving fails.
  EXPECT_EQ(i18n::MensagemErroSistema(EACCES), "Permissão negada");
  EXPECT_EQ(i18n::MensagemErroSistema(ENOSPC), "Não há espaço livre no disco");
  EXPECT_EQ(i18n::MensagemErroSistema(ENAMETOOLONG), "Nome de arquivo muito longo");
  EXPECT_EQ(i18n::MensagemErroSistema(ENOTSUP), "Erro do sistema " + std::to_string(ENOTSUP));
  EXPECT_EQ(i18n::mensagens::stryagain.Texto(), "Tentar novamente");
  EXPECT_EQ(i18n::mensagens::sclosewithoutsaving.Texto(), "Fechar sem salvar");
}

// The texts that name libpq's password file: on Windows the same words, in
// English and in Portuguese, with the file's place there; the one the
// program shows is the system's it runs on.
TEST(CatalogosReais, OArquivoDeSenhasEODoSistema) {
  namespace msg = i18n::mensagens;
  const std::string posix = "~/.pgpass";
  const std::string windows = "%APPDATA%\\postgresql\\pgpass.conf";
  auto trocado = [&](std::string_view texto) {
    std::string r(texto);
    const std::size_t onde = r.find(posix);
    return onde == std::string::npos ? "<no " + posix + " in " + r + ">" : r.replace(onde, posix.size(), windows);
  };
#ifdef _WIN32
  const std::string doSistema = windows;
#else
  const std::string doSistema = posix;
#endif
  const struct {
    const i18n::RecursoTexto& posix;
    const i18n::RecursoTexto& windows;
  } pares[] = {{msg::scausasenha, msg::scausasenhawindows},
               {msg::slivrosenha, msg::slivrosenhawindows},
               {msg::sopcaosenha, msg::sopcaosenhawindows}};
  for (const auto& par : pares) {
    EXPECT_EQ(par.windows.Padrao(), trocado(par.posix.Padrao())) << par.windows.Chave();
    EXPECT_EQ(par.windows.Texto(), trocado(par.posix.Texto())) << par.windows.Chave();
    EXPECT_NE(par.windows.Texto(), par.windows.Padrao()) << par.windows.Chave() << " has no Portuguese";
    const std::string_view mostrado = msg::DoSistema(par.posix, par.windows).Texto();
    EXPECT_NE(mostrado.find(doSistema), std::string_view::npos) << mostrado;
  }
}

// Every usable entry of every embedded catalog reached its resource string:
// the generated table of Qt's texts and the catalogs agree on every key.
TEST(CatalogosReais, TodaEntradaDeTodoCatalogoEstaNaTabela) {
  const QString pasta = QString::fromLatin1(i18n::kPastaCatalogos);
  // Kept in a named string because the reader hands out views into the text it was given; it must
  // outlive the reader and the entries.
  const std::string juntos = i18n::JuntarCatalogos(pasta, i18n::ListarCatalogos(pasta));
  i18n::LeitorPO leitor(juntos);
  i18n::EntradaPO e;
  std::size_t entradas = 0;
  while (leitor.Proxima(e)) {
    // The joined text carries a header for each catalog that has one, so headers turn up in the
    // middle too, not just at the start.
    if (e.Cabecalho()) continue;
    ++entradas;
    // Must stop the test when it fails: the key is read from referencias[0] below, which does not
    // exist in an entry without references.
    ASSERT_EQ(e.referencias.size(), 1u) << "line " << e.linha;
    for (std::size_t k = 0; k < e.traducoes.size(); ++k) {
      std::string chave(e.referencias[0]);
      // The first form answers to the bare key and later ones to the key with their index: an
      // entry "a.b" with two forms is looked up as "a.b" and "a.b[1]".
      if (k > 0) {
        chave += '[';
        chave += std::to_string(k);
        chave += ']';
      }
      // The table keeps its texts without their final line break, so the catalog's text has to
      // lose it before the two are compared.
      EXPECT_EQ(Atual(chave), i18n::SemQuebraFinal(e.traducoes[k])) << chave;
    }
  }
  EXPECT_EQ(leitor.Erros(), 0u);
  // A floor on the count, so that the test cannot pass by reading few entries or none.
  EXPECT_GT(entradas, 1700u);
}

TEST(TradutorQt, RespondeAoQtPorContextoEFonte) {
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sim"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
  // The same source has a different accelerator in each context ("C&olar", "Co&lar"), so a lookup
  // that ignored the context would fail one of these two.
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("C&olar"));
  EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Paste"), QStringLiteral("Co&lar"));
  // Another context's text, an unknown text.
  EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "&Yes"), QStringLiteral("&Yes"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Maybe"), QStringLiteral("&Maybe"));
  // A disambiguation we do not have is tried without, as Qt's own does; one
  // we have is used.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes", "other"), QStringLiteral("&Sim"));
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
            QStringLiteral("Pasta"));
  // The fallback works in one direction only: a text that is stored with a disambiguation is not
  // found when asked for without one, and the source comes back.
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Folder"));
}

// Every text of every generated catalog, asked for as Qt asks (context,
// source, disambiguation), comes back translated: the translator's table of
// Qt's texts finds each of them.
void ConferirTodoTextoDosCatalogosGerados() {
  const QDir pasta(QStringLiteral(RECIBO_PASTA_CATALOGOS_QT));
  std::size_t textos = 0;
  for (const QString& nome : pasta.entryList(QDir::Files)) {
    QFile arquivo(pasta.filePath(nome));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << nome.toStdString();
    const QByteArray bytes = arquivo.readAll();
    const std::string_view texto(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::vector<std::string_view> linhas;  // 1-based, as the reader counts
    linhas.push_back({});
    for (std::size_t i = 0; i <= texto.size();) {
      const std::size_t fim = std::min(texto.find('\n', i), texto.size());
      linhas.push_back(texto.substr(i, fim - i));
      i = fim + 1;
    }
    std::string contexto;
    i18n::LeitorPO leitor(texto);
    i18n::EntradaPO e;
    while (leitor.Proxima(e)) {
      if (e.Cabecalho()) {
        const std::string_view cabecalho = e.traducoes.at(0);
        const auto inicio = cabecalho.find("X-Qt-Context: ");
        ASSERT_NE(inicio, std::string_view::npos) << nome.toStdString();
        contexto = cabecalho.substr(inicio + 14, cabecalho.find('\n', inicio) - inicio - 14);
        continue;
      }
      // Qt's disambiguation is in the "#. Qt: " line that begins the entry.
      std::string desambiguacao;
      if (std::string_view l = linhas.at(e.linha); l.starts_with("#. Qt: ")) {
        if (l.ends_with('\r')) l.remove_suffix(1);
        desambiguacao = l.substr(7);
      }
      const std::string fonte(e.id);
      const QString esperada = QString::fromUtf8(i18n::SemQuebraFinal(e.traducoes.at(0)));
      EXPECT_EQ(QCoreApplication::translate(contexto.c_str(), fonte.c_str(),
                                            desambiguacao.empty() ? nullptr : desambiguacao.c_str()),
                esperada)
          << contexto << " / " << fonte << " / " << desambiguacao;
      ++textos;
    }
  }
  EXPECT_GT(textos, 1700u);
}

TEST(TradutorQt, AchaTodoTextoDosCatalogosGerados) { ConferirTodoTextoDosCatalogosGerados(); }

std::string Padrao(std::string_view chave) {
  const auto* e = i18n::TabelaRecursos::Global().Procurar(chave);
  return e == nullptr ? std::string("<no such key>") : std::string(e->padrao);
}

// The program's start loads its own catalogs; each of Qt's comes in at the
// first text Qt asks of its context, and no more of them.
class CargaNaPartida : public ::testing::Test {
 protected:
  void SetUp() override { i18n::CarregarTraducoesDoPrograma(); }
  void TearDown() override { i18n::CarregarTraducoes(); }
};

TEST_F(CargaNaPartida, CadaCatalogoDoQtChegaAoPrimeiroTextoPedido) {
  // GIVEN the start: the program's messages in Portuguese, Qt's texts in English.
  EXPECT_EQ(i18n::mensagens::sinvalidop.Texto(), "Operação de ponto flutuante inválido");
  for (const char* chave : {"qplatformtheme.syes", "qplatformtheme.scancel", "qlineedit.sundo"}) {
    EXPECT_EQ(Atual(chave), Padrao(chave)) << chave;
  }
  // WHEN Qt asks for one text of a context
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sim"));
  // THEN that context's catalog is in whole, another context's not yet, and
  // the program's own translations stay.
  EXPECT_EQ(Atual("qplatformtheme.scancel"), "Cancelar");
  EXPECT_EQ(Atual("qlineedit.sundo"), Padrao("qlineedit.sundo"));
  EXPECT_EQ(i18n::mensagens::sinvalidop.Texto(), "Operação de ponto flutuante inválido");
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Desfazer"));
  EXPECT_EQ(Atual("qlineedit.sundo"), "&Desfazer");
  EXPECT_EQ(Atual("qplatformtheme.syes"), "&Sim");
}

// Loaded context by context, Qt's texts come out as the whole load gives them.
TEST_F(CargaNaPartida, TodoTextoDosCatalogosGeradosChegaTraduzido) { ConferirTodoTextoDosCatalogosGerados(); }

// The program's own catalogs are read at the start, none of Qt's: a text of
// Qt that no context was asked for is still its default, the messages not.
TEST_F(CargaNaPartida, LeSoOsCatalogosDoPrograma) {
  const QString pasta = QString::fromLatin1(i18n::kPastaCatalogos);
  const std::string juntos = i18n::JuntarCatalogos(pasta, i18n::ListarCatalogos(pasta));
  i18n::LeitorPO leitor(juntos);
  i18n::EntradaPO e;
  std::size_t proprias = 0, doQt = 0;
  while (leitor.Proxima(e)) {
    if (e.Cabecalho() || e.referencias.empty() || e.traducoes.empty() || e.traducoes[0].empty()) continue;
    const std::string chave(e.referencias[0]);
    if (chave.starts_with("mensagens.")) {
      ++proprias;
      EXPECT_EQ(Atual(chave), i18n::SemQuebraFinal(e.traducoes[0])) << chave;
    } else {
      ++doQt;
      EXPECT_EQ(Atual(chave), Padrao(chave)) << chave;
    }
  }
  EXPECT_GT(proprias, 100u);
  EXPECT_GT(doQt, 1700u);
}

TEST(TradutorQt, TomaAFormaPluralDeDoisEmDiante) {
  // 0 and 1 take the singular form, 2 the plural. translate() puts the number in place of %n but
  // leaves %1 for the caller to fill, so %1 is still there in the expected texts.
  const char* fonte = "announced %n section(s), each %1 byte(s), exceed file size";
  EXPECT_EQ(QCoreApplication::translate("QLibrary", fonte, nullptr, 1),
            QStringLiteral("anunciada 1 sessão, a cada %1 bytes, excede o tamanho do arquivo"));
  EXPECT_EQ(QCoreApplication::translate("QLibrary", fonte, nullptr, 0),
            QStringLiteral("anunciada 0 sessão, a cada %1 bytes, excede o tamanho do arquivo"));
  EXPECT_EQ(QCoreApplication::translate("QLibrary", fonte, nullptr, 2),
            QStringLiteral("anunciadas 2 sessões, a cada %1 bytes, excede o tamanho do arquivo"));
}

}  // namespace

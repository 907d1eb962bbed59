// Start-up translation: the catalogs embedded in the program (Qt resources
// named EXTRANSLATION_<MODULE> under ":/catalogos") are read as their join,
// parsed once, and give the current text of every resource string they hold
// a usable entry for. Qt's own texts are resource strings too (module = Qt
// context in lower case); a QTranslator of ours hands them to Qt.
//
// Order in main():
//   i18n::CarregarTraducoesDoPrograma(); // before QApplication
//   QApplication app(argc, argv);
//   i18n::InstalarTradutorQt(app);       // right after
#pragma once

#include <string>
#include <string_view>
#include <vector>

class QCoreApplication;
class QString;

namespace i18n {

class TabelaRecursos;
class TradutorQt;

// The resource folder that holds the program's catalogs.
inline constexpr char kPastaCatalogos[] = ":/catalogos";

// Registers Qt's texts, then loads every catalog of kPastaCatalogos into the
// global resource-string table, all at once (the command-line jobs, the
// tests). Called from main(), not from a static initialiser: the order of
// static initialisation across libraries is not defined, and every module's
// resource strings must be registered first. Throws when a listed catalog
// cannot be read.
void CarregarTraducoes();

// The program's start: registers Qt's texts and loads the program's own
// catalogs of kPastaCatalogos; each of Qt's catalogs (one per Qt context) is
// loaded when Qt first asks for a text of it (CarregarCatalogoQt, from the
// translator). Loads the table as CarregarTraducoes() does, in parts: no key
// is in two catalogs. Throws when one of the program's catalogs cannot be read.
void CarregarTraducoesDoPrograma();

// Loads the catalog of Qt's module `modulo` (the part of its keys before the
// dot) into the global table, unless it is there already since the last
// load. Safe from any thread; a catalog that cannot be read is written to
// the warning output and leaves its texts in English.
void CarregarCatalogoQt(std::string_view modulo);

// True for a catalog's name: the part before the first "_" (the whole name
// when it has none) equals "ExTranslation" without regard to case.
[[nodiscard]] bool NomeDeCatalogo(std::string_view nome);

// The names of the files of a folder (a resource folder or a real one) in
// ascending order of their ASCII upper-case form, as a resource directory
// keeps them, less those that are not catalogs.
[[nodiscard]] std::vector<std::string> ListarCatalogos(const QString& pasta);

// The listed catalogs' bytes, one after the other with nothing between.
// Throws std::runtime_error when one cannot be opened or read.
[[nodiscard]] std::string JuntarCatalogos(const QString& pasta,
                                          const std::vector<std::string>& nomes);

// The whole load on a given folder and table: list, read, and translate
// every entry of the table by its key alone (TraduzirRecursos, never through
// an English text), with every catalog read before any is parsed. A
// resource folder's catalogs are read where they are, in the program's own
// bytes (current texts may stay views of them); a real folder's into memory
// (current texts are copies). JuntarCatalogos reads the same way.
void CarregarTraducoes(const QString& pasta, TabelaRecursos& tabela);

// Registers Qt's texts known to the program's catalogs in the table (their
// English defaults); registering again changes nothing.
void RegistrarTextosQt(TabelaRecursos& tabela);

// Installs on the application a translator that answers Qt from the global
// table's current texts, turns off the desktop's native dialogs (they would
// speak the system's language) and makes Brazilian Portuguese the widgets'
// default locale (QLocale(); QLocale::system() is left alone). Call right
// after the application object exists. The translator belongs to the
// application.
TradutorQt* InstalarTradutorQt(QCoreApplication& aplicacao);

}  // namespace i18n

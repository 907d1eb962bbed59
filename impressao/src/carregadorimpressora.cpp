// The way to the printer: the engine linked into the program, or its module
// (recibo-impressora) loaded the first time the user prints or previews and
// kept for the rest of the run (the printer it made holds its code). Where
// the module is missing or cannot be loaded, printing says so in the user's
// language; a PDF is drawn here, without it.
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPageLayout>
#include <QStringList>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "moduloimpressora.h"
#include "plataforma/plataforma.h"

namespace impressao {

const interno::TModuloImpressora* interno::moduloImpressoraLigado = nullptr;

namespace {

using i18n::Formatar;
namespace msg = i18n::mensagens;
using interno::TModuloImpressora;

std::string Utf8(const QString& texto) { return texto.toStdString(); }

// Where the module may be: the folder a build's tests name, the program's
// own folder (a Windows copy, a build tree), and the folder an installed
// copy keeps its modules in, relative to the program's.
QStringList PastasDoModulo() {
  QStringList pastas;
  const QString daVariavel = qEnvironmentVariable("RECIBO_PASTA_MODULOS");
  if (!daVariavel.isEmpty()) pastas << QDir::cleanPath(daVariavel);
  const QString programa = QFileInfo(QString::fromStdString(plataforma::CaminhoPrograma())).absolutePath();
  for (const QString& pasta : {programa, QDir::cleanPath(programa + QStringLiteral("/" RECIBO_MODULOS_INSTALADOS))}) {
    if (!pastas.contains(pasta)) pastas << pasta;
  }
  return pastas;
}

[[noreturn]] void Falhou(const QString& caminho, const std::string& motivo) {
  throw std::runtime_error(Formatar(msg::smoduloimpressorafalhou.Texto(), {Utf8(QDir::toNativeSeparators(caminho)), motivo}));
}

// The module's table from the file at `caminho`, its texts made the program's.
const TModuloImpressora& Carregar(const QString& caminho) {
  // Never unloaded, and kept where the process can still reach it at its end.
  static auto* const carregadas = new std::vector<QLibrary*>;
  auto* biblioteca = new QLibrary(caminho);
  using Entrada = const TModuloImpressora* (*)();
  const auto entrada = reinterpret_cast<Entrada>(biblioteca->resolve(RECIBO_ENTRADA_MODULO_IMPRESSORA));
  const TModuloImpressora* modulo = entrada != nullptr ? entrada() : nullptr;
  if (modulo == nullptr) {
    const std::string motivo = Utf8(biblioteca->errorString());
    delete biblioteca;
    Falhou(caminho, motivo);
  }
  carregadas->push_back(biblioteca);
  if (modulo->versao != interno::kVersaoModuloImpressora || modulo->versaoPrograma == nullptr ||
      std::strcmp(modulo->versaoPrograma, RECIBO_VERSAO_MODULO) != 0) {
    // Left loaded: its code may already have run.
    Falhou(caminho, Formatar(msg::smodulopgoutraversao.Texto(),
                             {modulo->versaoPrograma != nullptr ? modulo->versaoPrograma : "?"}));
  }
  return *modulo;
}

std::mutex guarda;
const TModuloImpressora* carregado = nullptr;

// The table, loading the module if `carregar`; null when not loaded yet.
const TModuloImpressora* Tabela(bool carregar) {
  if (interno::moduloImpressoraLigado != nullptr) return interno::moduloImpressoraLigado;
  const std::lock_guard<std::mutex> trava(guarda);
  if (carregado != nullptr || !carregar) return carregado;
  const QString arquivo = QStringLiteral(RECIBO_ARQUIVO_MODULO_IMPRESSORA);
  const QStringList pastas = PastasDoModulo();
  for (const QString& pasta : pastas) {
    const QString caminho = pasta + QLatin1Char('/') + arquivo;
    if (!QFileInfo(caminho).isFile()) continue;
    carregado = &Carregar(caminho);
    return carregado;
  }
  QStringList mostradas;
  for (const QString& pasta : pastas) mostradas << QDir::toNativeSeparators(pasta);
  throw std::runtime_error(
      Formatar(msg::smoduloimpressoraausente.Texto(), {Utf8(arquivo), Utf8(mostradas.join(QStringLiteral(", ")))}));
}

// The module's texts are made the program's at each use: a catalog applied
// while the program runs changes what the dialogs show (a walk of the table,
// nothing beside a dialog).
const TModuloImpressora& Modulo() {
  const TModuloImpressora& modulo = *Tabela(true);
  modulo.adotarTextos(i18n::TabelaRecursos::Global());
  return modulo;
}

}  // namespace

QPrinter& Impressora() { return Modulo().impressora(); }

QPagedPaintDevice& DispositivoImpressora() { return Modulo().dispositivo(); }

QString NomeImpressora() { return Modulo().nome(); }

bool EscolherImpressora(QWidget* pai, bool& duasVias) { return Modulo().escolher(pai, duasVias); }

QString SaidaDaImpressora() {
  const TModuloImpressora& modulo = Modulo();
  const QString arquivo = modulo.arquivo();
  return arquivo.isEmpty() ? modulo.nome() : arquivo;
}

QString ArquivoDaImpressora() { return Modulo().arquivo(); }

void ImprimirPagina(const std::function<void(Canvas&, double alturaMm)>& desenhar) {
  Modulo().imprimirPagina(desenhar);
}

void ImprimirNaImpressora(const recibo::TRecibo& recibo, bool duasVias) {
  ImprimirPagina([&](Canvas& canvas, double alturaMm) { ImprimirFolha(canvas, recibo, duasVias, alturaMm); });
}

EscolhaPrevia Visualizar(QWidget* pai, const recibo::TRecibo& recibo, bool duasVias) {
  return Modulo().visualizar(pai, recibo, duasVias);
}

QPageLayout PaginaPdf() {
  // No paper was chosen before the module's first use: A4, without loading it.
  QPageLayout pagina = PaginaA4();
  if (const TModuloImpressora* modulo = Tabela(false)) modulo->papelEscolhido(pagina);
  return pagina;
}

void GravarPdf(QIODevice& destino, const recibo::TRecibo& recibo, bool duasVias) {
  GravarPdf(destino, recibo, duasVias, PaginaPdf());
}

std::vector<TTrabalho> TrabalhosNaFila(const std::string& fila, const std::string& titulo) {
  try {
    return Modulo().trabalhos(fila, titulo);
  } catch (const std::runtime_error&) {
    return {};  // without the module there is no server to ask
  }
}

}  // namespace impressao

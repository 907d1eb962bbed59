// The way to the printer: the engine linked into the program, or its module
// (recibo-impressora) loaded the first time the user prints or previews and
// kept for the rest of the run (the printer it made holds its code). Where
// the module is missing or cannot be loaded, printing says so in the user's
// language; a PDF is drawn here, without it.
#include <QPageLayout>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "impressao/timbre.h"
#include "moduloimpressora.h"

namespace impressao {

const interno::TModuloImpressora* interno::moduloImpressoraLigado = nullptr;

namespace {

namespace msg = i18n::mensagens;
using interno::TModuloImpressora;

std::mutex guarda;
const TModuloImpressora* carregado = nullptr;

// The table, loading the module if `carregar`; null when not loaded yet.
const TModuloImpressora* Tabela(bool carregar) {
  if (interno::moduloImpressoraLigado != nullptr) return interno::moduloImpressoraLigado;
  const std::lock_guard<std::mutex> trava(guarda);
  if (carregado != nullptr || !carregar) return carregado;
  const modulos::TCarga carga = modulos::Carregar(
      QStringLiteral(RECIBO_ARQUIVO_MODULO_IMPRESSORA), QStringLiteral(RECIBO_MODULOS_INSTALADOS),
      RECIBO_ENTRADA_MODULO_IMPRESSORA, interno::kVersaoModuloImpressora, RECIBO_VERSAO_MODULO,
      {msg::smoduloimpressoraausente, msg::smoduloimpressorafalhou});
  if (carga.tabela == nullptr) throw std::runtime_error(carga.erro);
  // The header is the table's first member.
  carregado = reinterpret_cast<const TModuloImpressora*>(carga.tabela);
  return carregado;
}

// The module's texts are made the program's at each use: a catalog applied
// while the program runs changes what the dialogs show (a walk of the table,
// nothing beside a dialog).
const TModuloImpressora& Modulo() {
  const TModuloImpressora& modulo = *Tabela(true);
  modulo.cabecalho.adotarTextos(i18n::TabelaRecursos::Global());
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

// The sheets are drawn here, on the program's side: the module has its own
// copies of the libraries, whose formats and letterhead the program never sets.
void ImprimirNaImpressora(const recibo::TRecibo& recibo, bool duasVias) {
  const std::shared_ptr<const TTimbre> timbre = TimbreEmUso();
  ImprimirPagina([&](Canvas& canvas, double alturaMm) {
    ImprimirFolha(canvas, recibo, duasVias, alturaMm, timbre.get());
  });
}

EscolhaPrevia Visualizar(QWidget* pai, const recibo::TRecibo& recibo, bool duasVias) {
  recibo::TRecibo previa = recibo;
  previa.numero = kNumeroAEmitir;
  const std::shared_ptr<const TTimbre> timbre = TimbreEmUso();
  return Modulo().visualizar(pai, [&](Canvas& canvas, double alturaMm) {
    ImprimirFolha(canvas, previa, duasVias, alturaMm, timbre.get());
  });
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

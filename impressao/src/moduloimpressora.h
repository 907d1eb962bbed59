// Printing lives in a module of its own (recibo-impressora), loaded the
// first time the user prints or previews: a window that only fills in a
// receipt or saves its PDF never maps Qt Print Support, nor the print
// server's library with its TLS and Kerberos stack. The module gives one
// table of entry points; the functions of impressao/comando.h and
// impressao/trabalhos.h go through it.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "impressao/comando.h"
#include "impressao/trabalhos.h"
#include "modulos/modulos.h"

class QPagedPaintDevice;

namespace impressao::interno {

// Bumped whenever the table below changes: a module of another build is
// refused rather than called through a table of another shape.
inline constexpr int kVersaoModuloImpressora = 1;

struct TModuloImpressora {
  // Checked by the loader; the texts are adopted at each use (a catalog
  // applied while the program runs changes what the dialogs show).
  modulos::TCabecalho cabecalho;
  QPrinter& (*impressora)() = nullptr;
  // The printer as a device for drawing, its job title set.
  QPagedPaintDevice& (*dispositivo)() = nullptr;
  QString (*nome)() = nullptr;     // the queue's name
  QString (*arquivo)() = nullptr;  // its output file, else empty
  bool (*escolher)(QWidget* pai, bool& duasVias) = nullptr;
  void (*imprimirPagina)(const std::function<void(Canvas&, double alturaMm)>& desenhar) = nullptr;
  // The preview of the sheet `desenhar` draws (the program's own drawing).
  EscolhaPrevia (*visualizar)(QWidget* pai, const std::function<void(Canvas&, double alturaMm)>& desenhar) = nullptr;
  // The paper a print dialog chose into `pagina`; false before any dialog.
  bool (*papelEscolhido)(QPageLayout& pagina) = nullptr;
  std::vector<TTrabalho> (*trabalhos)(const std::string& fila, const std::string& titulo) = nullptr;
};

// The print server's own list (trabalhos_cups.cpp; none on Windows).
[[nodiscard]] std::vector<TTrabalho> TrabalhosDoServidor(const std::string& fila, const std::string& titulo);

// The engine's own table (the library impressao_impressora_motor).
[[nodiscard]] const TModuloImpressora& TabelaImpressora();

// The engine's table where the engine is linked into the program whole (set
// during static initialisation by the engine itself), null otherwise.
extern const TModuloImpressora* moduloImpressoraLigado;

}  // namespace impressao::interno

// The module's one exported function, by this name.
#define RECIBO_ENTRADA_MODULO_IMPRESSORA "recibo_impressora"

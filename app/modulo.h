// The table the program's launcher finds in each of its two modules, the
// window (recibo-janela) and the command-line jobs (recibo-trabalhos): the
// loader's header, then the one call that runs the program from there.
#pragma once

#include "modulos/modulos.h"

namespace lancador {

// The shape of TModuloPrograma; another shape is refused by the loader.
inline constexpr int kVersaoModuloPrograma = 1;

struct TModuloPrograma {
  modulos::TCabecalho cabecalho;  // first: the loader reads it alone
  // Runs the program with main()'s arguments and gives its exit status;
  // `sairAoMostrar` (the start-up benchmark's copy) leaves once the window
  // has been shown.
  int (*executar)(int argc, char* argv[], bool sairAoMostrar) = nullptr;
};

}  // namespace lancador

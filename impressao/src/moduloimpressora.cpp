// The printing module (recibo-impressora): the engine behind its one
// exported entry point, which the loader looks up by name.
#include <QtGlobal>

#include "moduloimpressora.h"

extern "C" Q_DECL_EXPORT const modulos::TCabecalho* recibo_impressora() {
  return &impressao::interno::TabelaImpressora().cabecalho;
}

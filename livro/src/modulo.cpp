// The server's module (recibo-livropg): the engine of livropg behind its one
// exported entry point, which the library's loader looks up by name.
#include <QtGlobal>

#include "modulopg.h"

extern "C" Q_DECL_EXPORT const modulos::TCabecalho* recibo_livropg() { return &livro::interno::TabelaPg().cabecalho; }

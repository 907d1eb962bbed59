// A module of another version of the program: the launcher's table shape,
// another program version, under both of the launcher's entry points. Were
// it run, its exit status would tell.
#include <QtGlobal>

#include "modulo.h"

namespace {

int Executar(int, char*[], bool) { return 99; }

const lancador::TModuloPrograma kTabela{{lancador::kVersaoModuloPrograma, "0.0.0.9", nullptr}, &Executar};

}  // namespace

extern "C" Q_DECL_EXPORT const modulos::TCabecalho* recibo_janela() { return &kTabela.cabecalho; }
extern "C" Q_DECL_EXPORT const modulos::TCabecalho* recibo_trabalhos() { return &kTabela.cabecalho; }

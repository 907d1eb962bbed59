// The command-line jobs' module (recibo-trabalhos): the core without
// widgets, loaded by the launcher for a job it cannot answer itself. The
// jobs that draw nothing run on a QCoreApplication, the statement on a
// QGuiApplication without a display (nucleo::RodarLinhaDeComando).
#include <QtGlobal>

#include "i18n/traducoes.h"
#include "impressao/canvasqpainter.h"
#include "modulo.h"
#include "nucleo/linhacomando.h"

namespace {

int RodarTrabalho(int argc, char* argv[], bool /*sairAoMostrar*/) {
  // Every catalog, as the window's module applies them: the jobs' messages
  // and the statement's texts are the program's translated ones.
  i18n::CarregarTraducoes();
  impressao::GuardarGlifosGrandes();
  return nucleo::RodarLinhaDeComando(argc, argv);
}

const lancador::TModuloPrograma kTabela{
    {lancador::kVersaoModuloPrograma, RECIBO_VERSAO_MODULO, &modulos::AdotarTextos}, &RodarTrabalho};

}  // namespace

extern "C" Q_DECL_EXPORT const modulos::TCabecalho* recibo_trabalhos() { return &kTabela.cabecalho; }

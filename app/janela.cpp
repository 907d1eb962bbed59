// The window's module (recibo-janela): the whole program with its window,
// Qt Widgets and everything the window maps, loaded by the launcher when the
// arguments ask for no command-line job.
#include <QTimer>
#include <QtGlobal>

#include "i18n/traducoes.h"
#include "impressao/canvasqpainter.h"
#include "modulo.h"
#include "nucleo/formatosistema.h"
#include "recibo_nome.h"
#include "recursos/imagens.h"
#include "ui/aplicacao.h"
#include "ui/formprincipal.h"

namespace {

int AbrirJanela(int argc, char* argv[], bool sairAoMostrar) {
  // The catalogs are applied first, before any window or message exists.
  // Done here rather than from a static initialiser: the order of static
  // initialisation across libraries is not defined, and every module's
  // resource strings must be registered before they are translated.
  i18n::CarregarTraducoesDoPrograma();
  impressao::GuardarGlifosGrandes();

  ui::TAplicacao aplicacao(argc, argv);
  i18n::InstalarTradutorQt(aplicacao);
  aplicacao.setWindowIcon(recursos::IconeAplicacao());
  aplicacao.setApplicationName(QStringLiteral(RECIBO_NOME));
  aplicacao.setDesktopFileName(QStringLiteral(RECIBO_APP_ID));
  nucleo::CarregarFormatoDoSistema();

  ui::TformPrincipal janela;
  janela.show();
  // Start-up benchmark's copy: leave once the first window has been shown.
  if (sairAoMostrar) QTimer::singleShot(0, &aplicacao, &QCoreApplication::quit);
  return aplicacao.exec();
}

const lancador::TModuloPrograma kTabela{
    {lancador::kVersaoModuloPrograma, RECIBO_VERSAO_MODULO, &modulos::AdotarTextos}, &AbrirJanela};

}  // namespace

extern "C" Q_DECL_EXPORT const modulos::TCabecalho* recibo_janela() { return &kTabela.cabecalho; }

// Quarvel Recibo: fills in and prints a payment receipt.
#include <QIcon>
#include <QStringList>
#include <string>
#include <vector>
#include <QTimer>

#include "i18n/traducoes.h"
#include "impressao/canvasqpainter.h"
#include "nucleo/formatosistema.h"
#include "nucleo/linhacomando.h"
#include "plataforma/plataforma.h"
#include "recibo_nome.h"
#include "recursos/imagens.h"
#include "ui/aplicacao.h"
#include "ui/formprincipal.h"

int main(int argc, char* argv[]) {
  // The catalogs are applied first, before any window or message exists.
  // Done here rather than from a static initialiser: the order of static
  // initialisation across libraries is not defined, and every module's
  // resource strings must be registered before they are translated.
  i18n::CarregarTraducoesDoPrograma();
  impressao::GuardarGlifosGrandes();

  // The arguments in Unicode (Windows hands argv over in its ANSI code page).
  QStringList argumentos;
  const std::vector<std::string> utf8 = plataforma::ArgumentosUTF8(argc, argv);
  for (std::size_t i = 1; i < utf8.size(); ++i) argumentos << QString::fromStdString(utf8[i]);
  // A job of the command line runs in the core, without a window.
  if (nucleo::PedeLinhaDeComando(argumentos)) return nucleo::RodarLinhaDeComando(argc, argv);

  ui::TAplicacao aplicacao(argc, argv);
  i18n::InstalarTradutorQt(aplicacao);
  aplicacao.setWindowIcon(recursos::IconeAplicacao());
  aplicacao.setApplicationName(QStringLiteral(RECIBO_NOME));
  aplicacao.setDesktopFileName(QStringLiteral(RECIBO_APP_ID));
  nucleo::CarregarFormatoDoSistema();

  ui::TformPrincipal janela;
  janela.show();
#ifdef RECIBO_SAIR_AO_MOSTRAR
  // Start-up benchmark build: leave once the first window has been shown.
  QTimer::singleShot(0, &aplicacao, &QCoreApplication::quit);
#endif
  return aplicacao.exec();
}

// Quarvel Recibo: fills in and prints a payment receipt.
#include <QGuiApplication>
#include <QIcon>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>
#include <QTimer>

#include "copialivro.h"
#include "i18n/traducoes.h"
#include "plataforma/plataforma.h"
#include "recibo_nome.h"
#include "recursos/imagens.h"
#include "ui/aplicacao.h"
#include "ui/formatosistema.h"
#include "ui/formprincipal.h"
#include "ui/linhacomando.h"

int main(int argc, char* argv[]) {
  // The catalogs are applied first, before any window or message exists.
  // Done here rather than from a static initialiser: the order of static
  // initialisation across libraries is not defined, and every module's
  // resource strings must be registered before they are translated.
  i18n::CarregarTraducoes();
  // The arguments in Unicode (Windows hands argv over in its ANSI code page).
  const std::vector<std::string> utf8 = plataforma::ArgumentosUTF8(argc, argv);
  if (const auto codigo = CopiarLivroDaLinhaDeComando(utf8, argc, argv)) return *codigo;

  QStringList argumentos;
  for (std::size_t i = 1; i < utf8.size(); ++i) argumentos << QString::fromStdString(utf8[i]);
  if (ui::PedeLinhaDeComando(argumentos)) {
    plataforma::LigarConsoleDoPai();
    // A job of the command line: no window, so no display either (the PDF
    // is drawn with fonts only).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries the program's own messages, in Portuguese;
    // the toolkit's notes in English stay out of it.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
      if (tipo == QtCriticalMsg || tipo == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(texto));
    });
    int argcQt = 1;
    QGuiApplication aplicacao(argcQt, argv);
    aplicacao.setApplicationName(QStringLiteral(RECIBO_NOME));
    ui::CarregarFormatoDoSistema();
    QString conexao;
    try {
      conexao = ui::ConexaoLivroDoPrograma();
    } catch (const std::exception& erro) {
      std::fprintf(stderr, "%s\n", erro.what());
      return 1;
    }
    return ui::ExecutarLinhaDeComando(argumentos, ui::ArquivoLivroDoPrograma(), stdout, stderr, conexao);
  }

  ui::TAplicacao aplicacao(argc, argv);
  i18n::InstalarTradutorQt(aplicacao);
  aplicacao.setWindowIcon(recursos::IconeAplicacao());
  aplicacao.setApplicationName(QStringLiteral(RECIBO_NOME));
  aplicacao.setDesktopFileName(QStringLiteral(RECIBO_APP_ID));
  ui::CarregarFormatoDoSistema();

  ui::TformPrincipal janela;
  janela.show();
#ifdef RECIBO_SAIR_AO_MOSTRAR
  // Start-up benchmark build: leave once the first window has been shown.
  QTimer::singleShot(0, &aplicacao, &QCoreApplication::quit);
#endif
  return aplicacao.exec();
}

// The window as the program starts it, and what its process has mapped of
// the printing: shows the window in a settings folder of its own (the first
// argument), lets its event loop run, then writes after "MAPA antes: " each
// line of /proc/self/maps that names Qt Print Support, libcups or the
// printing module. Then it asks for the printer (the module's first use)
// and writes "MAPA depois: " lines likewise, or "ERRO: " and the message
// where the module cannot be loaded; last "PDF: " and the first bytes of a
// receipt's PDF drawn in memory, which needs no module.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <stdexcept>

#include "impressao/comando.h"
#include "suporte/programa.h"
#include "ui/formprincipal.h"

using suporte::Dizer;

namespace {

void Mapas(const QString& quando) {
  QFile mapas(QStringLiteral("/proc/self/maps"));
  if (!mapas.open(QIODevice::ReadOnly)) return;
  for (const QByteArray& linha : mapas.readAll().split('\n')) {
    if (linha.contains("libQt6PrintSupport") || linha.contains("libcups") || linha.contains("recibo-impressora"))
      Dizer(QStringLiteral("MAPA %1: %2").arg(quando, QString::fromUtf8(linha)));
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  suporte::AplicacaoDoPrograma aplicacao(argc, argv);
  if (argc < 2) return 1;
  ui::TformPrincipal janela(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("recibo.ini")));
  janela.show();
  // What the window does just after it is shown runs too.
  if (!QTest::qWaitForWindowExposed(&janela)) return 1;
  QTest::qWait(50);
  Mapas(QStringLiteral("antes"));
  try {
    Dizer(QStringLiteral("IMPRESSORA: ") + impressao::NomeImpressora());
    Mapas(QStringLiteral("depois"));
  } catch (const std::runtime_error& erro) {
    Dizer(QStringLiteral("ERRO: ") + QString::fromUtf8(erro.what()));
  }
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  impressao::GravarPdf(pdf, recibo::TRecibo{}, false);
  Dizer(QStringLiteral("PDF: ") + QString::fromLatin1(pdf.data().left(5)));
  return 0;
}

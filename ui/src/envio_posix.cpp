// Sending on Linux: the desktop's mail program through xdg-email, the file
// shown by the desktop's file manager.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "ui/envio.h"

namespace ui {

namespace {

// xdg-email's exit code when it finds no program to hand the message to.
constexpr int kSemFerramenta = 3;
// A mail program started by xdg-email itself (not one already running)
// keeps it waiting as long as the program runs.
constexpr int kEsperaMs = 5000;
constexpr int kEsperaDBusMs = 5000;

}  // namespace

TAberturaEmail AbrirProgramaEmail(const TEmail& email, QWidget* /*pai*/) {
  const QString programa = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (programa.isEmpty()) return TAberturaEmail::SemPrograma;
  // Not a child of any window: a mail program still running when the window
  // goes is left running; the process object goes when the program ends.
  auto* processo = new QProcess;
  processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  processo->setStandardOutputFile(QProcess::nullDevice());
  QObject::connect(processo, &QProcess::finished, processo, &QObject::deleteLater);
  processo->start(programa, ArgumentosXdgEmail(email));
  if (!processo->waitForStarted()) {
    processo->deleteLater();
    return TAberturaEmail::SemPrograma;
  }
  // Waits with the window painted but no input to it, for a few seconds at most.
  QEventLoop espera;
  QTimer limite;
  limite.setSingleShot(true);
  QObject::connect(&limite, &QTimer::timeout, &espera, &QEventLoop::quit);
  QObject::connect(processo, &QProcess::finished, &espera, &QEventLoop::quit);
  limite.start(kEsperaMs);
  if (processo->state() != QProcess::NotRunning) espera.exec(QEventLoop::ExcludeUserInputEvents);
  if (processo->state() != QProcess::NotRunning) return TAberturaEmail::Aberta;
  if (processo->exitStatus() != QProcess::NormalExit) return TAberturaEmail::Falhou;
  switch (processo->exitCode()) {
    case 0: return TAberturaEmail::Aberta;
    case kSemFerramenta: return TAberturaEmail::SemPrograma;
    default: return TAberturaEmail::Falhou;
  }
}

void MostrarNaPasta(const QString& arquivo) {
  const QFileInfo info(arquivo);
  QDBusConnection sessao = QDBusConnection::sessionBus();
  if (sessao.isConnected()) {
    QDBusMessage pedido = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    pedido << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    const QDBusMessage resposta = sessao.call(pedido, QDBus::Block, kEsperaDBusMs);
    if (resposta.type() == QDBusMessage::ReplyMessage) return;
  }
  // No file manager on the bus that selects files: the folder alone, as the
  // desktop opens it; xdg-open itself where Qt's platform opens no files
  // (offscreen, some minimal ones).
  const QUrl pasta = QUrl::fromLocalFile(info.absolutePath());
  if (QDesktopServices::openUrl(pasta)) return;
  const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (!xdgOpen.isEmpty()) QProcess::startDetached(xdgOpen, {pasta.toString()});
}

}  // namespace ui

// The window as a screen reader meets it, for the accessibility test: starts
// as the program does (catalogs, application, Qt's texts in Portuguese) on a
// settings file and a book in a folder of its own (the first argument), with
// one receipt in the book, an issuer whose CPF/CNPJ fails its check and the
// amount 987.654.321,99 typed, so that every field has something to say.
// Says "pronto" on stdout once the window is shown and active, then takes
// commands on stdin, one a line, each answered by "ok <command>":
//   historico   "Recibos emitidos", as Ctrl+H opens it
//   imprimir    "Imprimir", as Enter presses it (the CPF/CNPJ is refused)
//   ativar      the main window active again
//   foco        answers "foco <object name>" of the widget with the focus
//               (the main window's own focus when no window is active)
//   ativa       answers "ativa sim" when the main window is active, or
//               "ativa nao"
// The program ends when stdin closes.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "livro/livro.h"
#include "ui/formprincipal.h"
#include "suporte/programa.h"

using suporte::Dizer;

namespace {

// The settings file and the book of the folder: an issuer whose CPF/CNPJ
// fails its check, one receipt. False when the folder takes no file.
bool PrepararPasta(const QDir& pasta) {
  {
    QFile ini(pasta.filePath(QStringLiteral("recibo.ini")));
    if (!ini.open(QIODevice::WriteOnly)) return false;
    ini.write("[Config]\nLocal=SÃO PAULO\nEmitente=MARIA DAS DORES\nCPF/CNPJ=123.456.789-00\n"
              "Endereço=RUA DAS ACÁCIAS, 120\n");
  }
  livro::TLivroRecibos livro(pasta.filePath(QStringLiteral("recibos.db")));
  livro::Recibo r;
  r.pagador = "JOÃO DA SILVA";
  r.valorCentavos = 150000;
  r.data = "2026-12-16";
  r.referente = "ALUGUEL";
  livro.Registrar(r);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  suporte::AplicacaoDoPrograma aplicacao(argc, argv);
  if (aplicacao.arguments().size() < 2) {
    std::fprintf(stderr, "usage: ui_janela_acessivel FOLDER\n");
    return 2;
  }
  const QDir pasta(aplicacao.arguments().at(1));
  if (!PrepararPasta(pasta)) return 1;

  ui::TformPrincipal janela(pasta.filePath(QStringLiteral("recibo.ini")));
  janela.show();
  janela.activateWindow();
  janela.findChild<QLineEdit*>(QStringLiteral("edtValor"))->setText(QStringLiteral("987654321,99"));
  janela.findChild<QLineEdit*>(QStringLiteral("edtLocal"))->setFocus(Qt::OtherFocusReason);

  QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
  std::string pendente;
  QObject::connect(&entrada, &QSocketNotifier::activated, [&] {
    char bloco[256];
    const ssize_t n = ::read(STDIN_FILENO, bloco, sizeof bloco);
    if (n <= 0) {
      entrada.setEnabled(false);
      QApplication::exit(0);
      return;
    }
    pendente.append(bloco, static_cast<std::size_t>(n));
    for (std::size_t fim; (fim = pendente.find('\n')) != std::string::npos;) {
      const QString comando = QString::fromStdString(pendente.substr(0, fim)).trimmed();
      pendente.erase(0, fim + 1);
      // Answered first: "imprimir" opens a modal box that waits for the test.
      if (comando == QStringLiteral("foco")) {
        // Without a window manager nothing gives the activation back to
        // the window once a box has closed: then the widget that has the
        // focus within the window, the one that gets it when it is active.
        const QWidget* foco = QApplication::focusWidget();
        if (foco == nullptr) foco = janela.focusWidget();
        Dizer(QStringLiteral("foco ") + (foco != nullptr ? foco->objectName() : QString()));
        continue;
      }
      if (comando == QStringLiteral("ativa")) {
        // Whether the window has the keyboard, so that a key sent now is its.
        Dizer(QStringLiteral("ativa ") + (janela.isActiveWindow() ? QStringLiteral("sim") : QStringLiteral("nao")));
        continue;
      }
      Dizer(QStringLiteral("ok ") + comando);
      if (comando == QStringLiteral("historico")) {
        janela.btnRecibosClick();
      } else if (comando == QStringLiteral("imprimir")) {
        QTimer::singleShot(0, &janela, [&janela] { janela.btnImprimirClick(); });
      } else if (comando == QStringLiteral("ativar")) {
        janela.activateWindow();
      }
    }
  });
  QTimer::singleShot(0, [] { Dizer(QStringLiteral("pronto")); });
  return aplicacao.exec();
}

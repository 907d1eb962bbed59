// The window as a user meets it, for tests that must run it as another user
// or from another folder: starts as the program does (catalogs, application,
// the settings where the program keeps them), sets the fields it is given,
// presses "Sair" until the window closes, and reports on stdout:
//   campo <name>=<text>    each issuer field as the window opened
//   caixa <text>           each message box, line breaks as " | "
//   janela aberta|fechada  after each press of "Sair"
// Usage: ui_janela_usuario [--responder=tentar,fechar,cancelar,...] [field=text ...]
// The answers go, in order, to the boxes that offer them; once they run out
// every such box is answered "Fechar sem salvar", so the run always ends.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "ui/formprincipal.h"
#include "suporte/programa.h"

using suporte::Dizer;

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  suporte::AplicacaoDoPrograma aplicacao(argc, argv);

  QStringList respostas;
  QStringList campos;
  for (const QString& arg : aplicacao.arguments().mid(1)) {
    if (arg.startsWith(QStringLiteral("--responder=")))
      respostas = arg.mid(12).split(QLatin1Char(','), Qt::SkipEmptyParts);
    else
      campos << arg;
  }

  QTimer vigia;
  vigia.setInterval(5);
  QObject::connect(&vigia, &QTimer::timeout, [&respostas] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* caixa = qobject_cast<QMessageBox*>(w);
      if (caixa == nullptr || !caixa->isVisible()) continue;
      Dizer(QStringLiteral("caixa ") + caixa->text().replace(QLatin1Char('\n'), QStringLiteral(" | ")));
      if (caixa->findChild<QPushButton*>(QStringLiteral("btnFecharSemSalvar")) == nullptr) {
        caixa->done(QMessageBox::Ok);
        continue;
      }
      const QString resposta = respostas.isEmpty() ? QStringLiteral("fechar") : respostas.takeFirst();
      const char* botao = resposta == QStringLiteral("tentar")     ? "btnTentarNovamente"
                          : resposta == QStringLiteral("cancelar") ? "btnCancelar"
                                                                   : "btnFecharSemSalvar";
      caixa->findChild<QPushButton*>(QString::fromLatin1(botao))->click();
    }
  });
  vigia.start();

  ui::TformPrincipal janela;
  janela.show();
  for (const char* nome : {"edtLocal", "edtEmitente", "edtCPF", "edtEnderecoEmitente"}) {
    Dizer(QStringLiteral("campo %1=%2")
              .arg(QString::fromLatin1(nome), janela.findChild<QLineEdit*>(nome)->text()));
  }
  for (const QString& campo : campos) {
    const auto igual = campo.indexOf(QLatin1Char('='));
    if (auto* edit = janela.findChild<QLineEdit*>(campo.left(igual))) edit->setText(campo.mid(igual + 1));
  }
  auto* sair = janela.findChild<QPushButton*>(QStringLiteral("btnSair"));
  for (int vez = 0; vez < 4 && janela.isVisible(); ++vez) {
    sair->click();
    Dizer(janela.isVisible() ? QStringLiteral("janela aberta") : QStringLiteral("janela fechada"));
  }
  return 0;
}

// Helpers of the window tests.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

namespace teste {

// Runs `acao`, closing with OK every message box that opens meanwhile, and
// returns their texts in order.
inline QStringList FecharCaixas(const std::function<void()>& acao) {
  QStringList textos;
  QTimer relogio;
  relogio.setInterval(5);
  QObject::connect(&relogio, &QTimer::timeout, [&textos] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* caixa = qobject_cast<QMessageBox*>(w);
      if (caixa != nullptr && caixa->isVisible()) {
        textos << caixa->text();
        caixa->done(QMessageBox::Ok);
      }
    }
  });
  relogio.start();
  acao();
  relogio.stop();
  return textos;
}

}  // namespace teste

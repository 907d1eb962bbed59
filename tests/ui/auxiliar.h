// Helpers of the window tests.
#pragma once

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <string_view>

#include "../nucleo/auxiliar.h"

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

// Runs `acao`, answering every message box that opens meanwhile with the
// button whose object name `escolha` gives (its count from 0 and the box),
// or with OK where it gives none or the box has no such button. Returns the
// boxes' texts in order.
inline QStringList ResponderCaixas(const std::function<void()>& acao,
                                   const std::function<QString(int, QMessageBox&)>& escolha) {
  QStringList textos;
  QTimer relogio;
  relogio.setInterval(5);
  QObject::connect(&relogio, &QTimer::timeout, [&textos, &escolha] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* caixa = qobject_cast<QMessageBox*>(w);
      if (caixa == nullptr || !caixa->isVisible()) continue;
      const int n = static_cast<int>(textos.size());
      textos << caixa->text();
      const QString nome = escolha(n, *caixa);
      if (auto* botao = nome.isEmpty() ? nullptr : caixa->findChild<QPushButton*>(nome)) {
        botao->click();
      } else {
        caixa->done(QMessageBox::Ok);
      }
    }
  });
  relogio.start();
  acao();
  relogio.stop();
  return textos;
}

// The same, the boxes answered in turn from a list.
inline QStringList ResponderCaixas(const std::function<void()>& acao, QStringList botoes) {
  return ResponderCaixas(acao, [&botoes](int, QMessageBox&) {
    return botoes.isEmpty() ? QString() : botoes.takeFirst();
  });
}

}  // namespace teste

// Answering the dialogs and message boxes that a command opens: the test
// starts a watcher, runs the command, and the watcher answers the modal
// dialog when it shows, as a user would.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <utility>

namespace suporte {

// Answers the next modal dialog of type D that opens: accepts or rejects it
// (after `antes`, given the dialog, if any). `visto` tells whether one came.
template <typename D>
class RespostaDialogo {
 public:
  RespostaDialogo(bool aceitar, std::function<void(D&)> antes = {})
      : aceitar_(aceitar), antes_(std::move(antes)) {
    QObject::connect(&relogio_, &QTimer::timeout, [this] {
      auto* dialogo = qobject_cast<D*>(QApplication::activeModalWidget());
      if (dialogo == nullptr || !dialogo->isVisible()) return;
      relogio_.stop();
      visto = true;
      if (antes_) antes_(*dialogo);
      // Through QDialog: some dialogs keep accept() protected. One that the
      // answer has closed already keeps its result.
      QDialog* d = dialogo;
      if (!d->isVisible()) return;
      if (aceitar_) d->accept(); else d->reject();
    });
    relogio_.start(20);
  }
  bool visto = false;

 private:
  bool aceitar_;
  std::function<void(D&)> antes_;
  QTimer relogio_;
};

// Runs `acao`, closing with OK every message box that opens meanwhile, and
// returns their texts in order.
QStringList FecharCaixas(const std::function<void()>& acao);

// Runs `acao`, answering every message box that opens meanwhile with the
// button whose object name `escolha` gives (its count from 0 and the box),
// or with OK where it gives none or the box has no such button. Returns the
// boxes' texts in order.
QStringList ResponderCaixas(const std::function<void()>& acao,
                            const std::function<QString(int, QMessageBox&)>& escolha);

// The same, the boxes answered in turn from a list.
QStringList ResponderCaixas(const std::function<void()>& acao, QStringList botoes);

}  // namespace suporte

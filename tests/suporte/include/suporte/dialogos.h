// Answering the dialogs and message boxes that a command opens: the test
// starts a watcher, runs the command, and the watcher answers the modal
// dialog when it shows, as a user would.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <concepts>
#include <functional>
#include <utility>

namespace suporte {

// Runs `acao` once on the next modal dialog of type D that shows (and, when
// `nome` is given, has that object name); nothing here closes it, so `acao`
// answers it as the user would, by its keys or buttons. `visto` tells
// whether one came.
template <typename D>
class AoAbrirDialogo {
 public:
  explicit AoAbrirDialogo(std::function<void(D&)> acao, QString nome = {})
      : acao_(std::move(acao)), nome_(std::move(nome)) {
    QObject::connect(&relogio_, &QTimer::timeout, [this] {
      auto* dialogo = qobject_cast<D*>(QApplication::activeModalWidget());
      if (dialogo == nullptr || !dialogo->isVisible()) return;
      if (!nome_.isEmpty() && dialogo->objectName() != nome_) return;
      relogio_.stop();
      visto = true;
      acao_(*dialogo);
    });
    relogio_.start(20);
  }
  bool visto = false;

 private:
  std::function<void(D&)> acao_;
  QString nome_;
  QTimer relogio_;
};

// Answers the next modal dialog of type D that opens: accepts or rejects it,
// after `antes` has seen it. One that `antes` has closed already (Enter in
// its name field, a button clicked) keeps its own result.
template <typename D>
class RespostaDialogo : public AoAbrirDialogo<D> {
 public:
  // Accepts it when `aceitar`; `antes`, if given, sees it first. (Only a
  // bool here: a lambda goes to the constructor below.)
  explicit RespostaDialogo(std::same_as<bool> auto aceitar, std::function<void(D&)> antes = {})
      : RespostaDialogo([aceitar, antes = std::move(antes)](D& d) {
          if (antes) antes(d);
          return aceitar;
        }) {}
  // `decidir` sees it (and may fill it in) and says whether to accept it;
  // with `nome`, only the dialog of that object name is answered.
  explicit RespostaDialogo(std::function<bool(D&)> decidir, QString nome = {})
      : AoAbrirDialogo<D>(
            [decidir = std::move(decidir)](D& d) {
              const bool aceitar = decidir(d);
              // Through QDialog: some dialogs keep accept() protected.
              QDialog* dialogo = &d;
              if (!dialogo->isVisible()) return;
              if (aceitar) dialogo->accept(); else dialogo->reject();
            },
            std::move(nome)) {}
};

// Runs once what the last command left pending in the event loop (queued
// calls, zero timers, deferred deletions), without waiting for time: what a
// key posted has happened when this returns.
void AtenderPendentes();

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

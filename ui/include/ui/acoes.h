// The commands of the windows: each one QAction that holds its text, keys,
// tooltip, enabled state and handler. A button only shows its action, and a
// key reaches the handler through the action's shortcut; nothing else knows
// a command's key.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace i18n {
class RecursoTexto;
}

namespace ui {

// What a command is, apart from what it does.
struct TComando {
  const char* nome;  // the action's object name
  QString texto;
  QList<QKeySequence> teclas = {};
  QString dica = {};  // tooltip; none when empty
  // Where its keys work: the whole window, or only while the widget the
  // action is added to has the focus.
  Qt::ShortcutContext contexto = Qt::WindowShortcut;
};

// The action of `comando`, a child of `dono` and added to it (its keys work
// from there); triggering it runs `manipulador` under the program's error
// handler.
QAction* CriarAcao(QWidget& dono, const TComando& comando, std::function<void()> manipulador);

// `botao` shows `acao`: its enabled state and tooltip (and its text, unless
// `comTexto` is false, for a glyph-only button) follow the action's, and a
// click triggers it.
void MostrarAcao(QPushButton& botao, QAction& acao, bool comTexto = true);

// True when `tecla` is one of the keys of an action of `acoes` (the keypad
// modifier aside).
[[nodiscard]] bool TeclaDeAcao(const QList<QAction*>& acoes, const QKeyEvent& tecla);

// `modelo` with its "%s" replaced by the first of `teclas` as written on
// any platform ("Ctrl+H"), so that a tooltip names the key the action has.
[[nodiscard]] QString ComTecla(const i18n::RecursoTexto& modelo, const QList<QKeySequence>& teclas);

// An icon made by `fazer` the first time it is painted or asked for a
// picture, not before: the glyphs drawn or loaded for the commands cost the
// window's first sight nothing. Never null, whatever `fazer` gives.
[[nodiscard]] QIcon IconeAdiado(std::function<QIcon()> fazer);

// The standard key of a program's preferences: the platform's, or Ctrl+,
// where it has none (the X11 platforms define none).
[[nodiscard]] QList<QKeySequence> TeclasPreferencias();

}  // namespace ui

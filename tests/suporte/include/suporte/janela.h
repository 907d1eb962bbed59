// The receipt window as the user meets it, for the tests that drive it: its
// settings file in a folder of the test's own, shown and active; HOME, when
// asked, in a folder of its own too (where the PDFs are suggested).
#pragma once

#include <QByteArray>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace ui {
class TformPrincipal;
class TformRecibos;
}

namespace suporte {

class JanelaDeTeste {
 public:
  explicit JanelaDeTeste(bool casaPropria = false);
  ~JanelaDeTeste();
  JanelaDeTeste(const JanelaDeTeste&) = delete;
  JanelaDeTeste& operator=(const JanelaDeTeste&) = delete;

  // Makes the window, shows it and waits until it is active; false when it
  // did not become active.
  bool Abrir();
  // Hides and destroys it.
  void Fechar();
  // The window active again, as after a dialog the user has closed (the
  // headless platform does not give the activation back by itself).
  bool Ativar();

  [[nodiscard]] ui::TformPrincipal* get() const { return janela_.get(); }
  ui::TformPrincipal* operator->() const { return janela_.get(); }

  // A child by its object name; a test failure when there is none.
  template <typename T = QLineEdit>
  T* Campo(const char* nome) const {
    T* c = Filho<T>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
  }
  // A mouse click on the button of that name.
  void Clicar(const char* nome) const;

  // The settings file's folder, or a file in it.
  [[nodiscard]] QString Pasta(const QString& nome = {}) const;
  [[nodiscard]] QString Ini() const { return pasta_.filePath(QStringLiteral("recibo.ini")); }
  // The book beside the settings file.
  [[nodiscard]] QString Livro() const { return pasta_.filePath(QStringLiteral("recibos.db")); }
  // HOME while the window lives (with casaPropria), or the test's folder.
  [[nodiscard]] QString Casa(const QString& nome = {}) const;

 private:
  template <typename T>
  T* Filho(const char* nome) const;

  QTemporaryDir pasta_;
  QTemporaryDir casa_;
  bool casaPropria_;
  QByteArray casaAntiga_;
  std::unique_ptr<ui::TformPrincipal> janela_;
};

// The history window of `janela` once it shows (Ctrl+H, the button) with
// its list read, within two seconds; null when it does not.
[[nodiscard]] ui::TformRecibos* HistoricoMostrado(const QWidget& janela);
// Waits until the list and the footer of `recibos` hold what the book said
// (they are read on workers), within five seconds; false when they do not.
[[nodiscard]] bool ListaLida(const ui::TformRecibos& recibos);

}  // namespace suporte

#include "ui/formprincipal.h"

template <typename T>
T* suporte::JanelaDeTeste::Filho(const char* nome) const {
  return janela_ ? janela_->findChild<T*>(QString::fromLatin1(nome)) : nullptr;
}

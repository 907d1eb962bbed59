// "Configurações": the program's options that belong to no single receipt,
// in a small dialog both platforms show alike. For now "Duas vias por
// folha", the same option as the tab of the Linux print dialog.
#pragma once

#include <QDialog>

class QCheckBox;

namespace ui {

// The options the dialog shows and gives back.
struct TOpcoes {
  bool duasVias = false;
  friend bool operator==(const TOpcoes&, const TOpcoes&) = default;
};

class TformConfiguracoes : public QDialog {
  Q_OBJECT
 public:
  explicit TformConfiguracoes(const TOpcoes& opcoes, QWidget* pai = nullptr);

  // As the user left them; valid once accepted.
  [[nodiscard]] TOpcoes Opcoes() const;

 private:
  QCheckBox* chkDuasVias_;
};

}  // namespace ui

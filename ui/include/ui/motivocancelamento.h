// The reason a booked receipt is cancelled: one line, required (the button
// that cancels stays off while it is blank).
#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;

namespace ui {

class TformMotivoCancelamento : public QDialog {
  Q_OBJECT
 public:
  // For receipt number `numero`.
  explicit TformMotivoCancelamento(std::int64_t numero, QWidget* pai = nullptr);

  // The reason typed, trimmed.
  [[nodiscard]] QString Motivo() const;

 private:
  QLineEdit* edtMotivo_;
};

}  // namespace ui

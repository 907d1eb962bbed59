// The window's kinds of controls on top of Qt's.
#pragma once

#include <QDateEdit>
#include <QProxyStyle>
#include <QLabel>
#include <QLineEdit>

namespace ui {

// An edit field that keeps its text in upper case: typed and assigned text
// alike goes through brtext::MaiusculasUTF8, the cursor staying where the
// user was typing. The upper-cased text is the field's one change
// (textChanged fires once, with it).
class TEditMaiusculas : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEditMaiusculas(QWidget* pai = nullptr);
};

// The date picker: a date only, calendar drop-down, day and month with
// leading zeros in the order of the locale's short date, a year typed with
// two digits falling in 1941-2040. Tab leaves it in one press.
class TDataEdit : public QDateEdit {
  Q_OBJECT
 public:
  explicit TDataEdit(QWidget* pai = nullptr);

  // Two-digit year into the hundred years 1941-2040.
  [[nodiscard]] static int AnoDeDoisDigitos(int ano);

 protected:
  bool focusNextPrevChild(bool proximo) override;
  void focusOutEvent(QFocusEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void CompletarAno();
};

// A label that reports clicks and the mouse entering and leaving it.
class TLabelClicavel : public QLabel {
  Q_OBJECT
 public:
  explicit TLabelClicavel(QWidget* pai = nullptr);

 signals:
  void clicado();
  void mouseEntrou();
  void mouseSaiu();

 protected:
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void enterEvent(QEnterEvent* evento) override;
  void leaveEvent(QEvent* evento) override;
};

// The window's buttons keep 10 pixels between their glyph and their caption
// (Qt's styles put a fixed 4); the rest is the application's style.
class TEstiloBotao : public QProxyStyle {
  Q_OBJECT
 public:
  static constexpr int kEspacoGlifo = 10;
  using QProxyStyle::QProxyStyle;
  void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                   const QWidget* widget = nullptr) const override;
};

}  // namespace ui

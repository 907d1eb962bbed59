// The window's kinds of controls on top of Qt's.
#pragma once

#include <QClipboard>
#include <QColor>
#include <QDateEdit>
#include <QProxyStyle>
#include <QLabel>
#include <QLineEdit>

namespace ui {

// An edit field that keeps its text on one line and in upper case: in typed,
// pasted, dropped and assigned text alike each line break (CR LF, CR or LF)
// becomes one blank, and the text goes through brtext::MaiusculasUTF8, the
// cursor staying where the user was typing. The upper-cased text is the
// field's one change (textChanged fires once, with it), and typed and pasted
// text is upper-cased before it goes in, so that undo and redo work on it as
// in any edit field.
//
// maxLength() is the limit for typing and pasting. A text assigned with
// AtribuirInteiro is kept whole however long; typing adds to it only once
// it is back under the limit. Typed, pasted or dropped text cut at the
// limit is said: a short message at the field, and its tooltip until the
// next edit that is not cut.
class TEditMaiusculas : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEditMaiusculas(QWidget* pai = nullptr);

  // The text as the field keeps it.
  [[nodiscard]] static QString Ajustado(const QString& texto);

  // Sets the text without cutting it to the typing limit.
  void AtribuirInteiro(const QString& texto);

  // The most characters typing and pasting may bring the text to.
  [[nodiscard]] int LimiteDigitacao() const { return limite_ >= 0 ? limite_ : maxLength(); }

  // Qt's paste, with the text adjusted and cut to the room left: one step
  // for undo, as Qt's own.
  void Colar(QClipboard::Mode modo = QClipboard::Clipboard);

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void inputMethodEvent(QInputMethodEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void dropEvent(QDropEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;

 private:
  // `texto` adjusted and cut to what fits once `substituidos` characters go.
  [[nodiscard]] QString ParaInserir(const QString& texto, qsizetype substituidos) const;
  void FecharPassoDesfazer();
  // Says that the last insertion was cut at the limit, if it was.
  void AvisarSeCortou();

  int limite_ = -1;  // the typing limit while maxLength() is raised for a longer text
  // Set while text adjusted by ParaInserir goes into the (adjusted) text:
  // the validator then has nothing to do. Each typed key is adjusted once.
  bool entradaAjustada_ = false;
  mutable bool cortado_ = false;  // ParaInserir cut what was to go in
  bool avisandoCorte_ = false;
  QString dicaAntesDoCorte_;
};

// The date picker: a date only, calendar drop-down, day and month with
// leading zeros in the order of the locale's short date, a year typed with
// two digits falling in 1941-2040. Tab leaves it in one press. The date is
// typed as it is written: entering the field by any way starts at its first
// section (the day), and a separator typed after a section that filled up
// and moved on by itself is absorbed ("01/12/2026", "01122026" and "1/12/26"
// give the same date). Home and End select the first and the last section.
// A date more than a year away from today is kept, but the field says so in
// its tooltip and colour.
class TDataEdit : public QDateEdit {
  Q_OBJECT
 public:
  explicit TDataEdit(QWidget* pai = nullptr);

  // Two-digit year into the hundred years 1941-2040.
  [[nodiscard]] static int AnoDeDoisDigitos(int ano);

  // Whether `data` is more than a year before or after `hoje`.
  [[nodiscard]] static bool DataDistante(const QDate& data, const QDate& hoje);
  // The background of the field while its date is that far.
  static inline const QColor kCorDataDistante{255, 226, 160};

 protected:
  bool focusNextPrevChild(bool proximo) override;
  void focusInEvent(QFocusEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void CompletarAno();
  void IrParaOInicio();
  void AvisarDataDistante();
  [[nodiscard]] bool Separador(const QKeyEvent& evento) const;

  QChar separador_;
  // The last digit typed filled its section and the field moved on by itself.
  bool secaoAvancou_ = false;
  // The field took the focus from a click: the click's release moves to the start.
  bool entrouPeloMouse_ = false;
  bool avisando_ = false;
  QPalette paletaNormal_;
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

// The user's documents folder, or the home folder where there is none.
[[nodiscard]] QString PastaDocumentos();

// Qt's own save dialog (in Portuguese like every dialog of the program),
// opened in `pasta` with `nome` filled in, adding `sufixo` to a name typed
// without it. The chosen file's path, or empty when the user cancels. With
// `duasVias` the dialog shows "Duas vias por folha" ticked as it says, and
// gives back the user's choice there.
[[nodiscard]] QString PerguntarArquivoParaSalvar(QWidget* pai, const QString& nomeObjeto,
                                                 const QString& titulo, const QString& filtro,
                                                 const QString& sufixo, const QString& pasta,
                                                 const QString& nome, bool* duasVias = nullptr);

}  // namespace ui

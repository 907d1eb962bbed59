// The payer's CPF/CNPJ and e-mail ("Dados do pagador"), asked in a small
// dialog from inside "Recebi(emos) de". Neither is required; what is given
// is checked before the dialog closes.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QSize>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;

namespace i18n {
class RecursoTexto;
}

namespace ui {

class TEditMaiusculas;

// Why a CPF/CNPJ that fails its check is refused: check digits that do not
// match the 11 digits of a CPF, the 14 of a CNPJ or the 14 digits and
// capitals of an alphanumeric CNPJ; otherwise a count that is none of these.
// The issuer's field and the payer's say the same.
[[nodiscard]] const i18n::RecursoTexto& MotivoCPFInvalido(std::string_view texto);

// Whether `email` looks like an address mail can go to: one "@" with a
// name before it and a domain of two or more labels after it (letters,
// digits, hyphens; none empty or at a hyphen's end), no blanks or control
// characters, at most 254 bytes. Whether the mailbox exists is not known here.
[[nodiscard]] bool EmailPlausivel(std::string_view email);

// The action's glyph: "CPF", faint while nothing is stated, strong once it is.
[[nodiscard]] QIcon IconeDadosPagador(bool preenchido);

class TformDadosPagador : public QDialog {
  Q_OBJECT
 public:
  TformDadosPagador(const std::string& cpfCnpj, const std::string& email, QWidget* pai = nullptr);

  // Valid once accepted: the CPF/CNPJ masked as the issuer's ("" for none),
  // the e-mail trimmed.
  [[nodiscard]] std::string CpfCnpj() const;
  [[nodiscard]] std::string Email() const;

  // A CPF/CNPJ that fails its check or an e-mail that is no address is said
  // in the dialog, the field in question given the focus, and the dialog stays.
  void accept() override;

 private:
  void Recusar(QLineEdit& campo, const QString& motivo);
  // The user edits the field refused: its reason no longer stands.
  void Corrigindo();

  TEditMaiusculas* edtCPFPagador_;
  QLineEdit* edtEmailPagador_;
  QLabel* lblErro_;
  QLineEdit* recusado_ = nullptr;  // the field whose reason is shown
  QSize tamanhoSemMotivo_;         // before a reason took room
};

}  // namespace ui

// The tab "Imposto de renda" of "Configurações": the issuer's kind of
// income for the Carnê-Leão file (aluguel, trabalho não assalariado with its
// occupation's code, Receita Saúde with the professional registration, or
// outros), as recibo.ini keeps it (NaturezaRendimento=, Ocupacao=,
// RegistroProfissional=).
#pragma once

#include <QWidget>
#include <string>

class QButtonGroup;
class QLineEdit;

namespace ui {

// The issuer's kind of income as the settings hold it: "aluguel",
// "trabalho", "saude", "outros" or "" (never chosen).
struct TImpostoRenda {
  std::string natureza;
  std::string ocupacao;
  std::string registro;
  friend bool operator==(const TImpostoRenda&, const TImpostoRenda&) = default;
};

class TAbaImpostoRenda : public QWidget {
  Q_OBJECT
 public:
  explicit TAbaImpostoRenda(const TImpostoRenda& valores, QWidget* pai = nullptr);

  // As the user left it; the code and registration only where the kind
  // chosen asks for them, each as read when left untouched.
  [[nodiscard]] TImpostoRenda Valores() const;

 private:
  // The code and the registration open only for the kinds that use them.
  void AtualizarCampos();

  TImpostoRenda lidos_;
  QButtonGroup* naturezas_;
  QLineEdit* edtOcupacao_;
  QLineEdit* edtRegistro_;
};

}  // namespace ui

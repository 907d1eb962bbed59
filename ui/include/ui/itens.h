// The items of an itemised receipt ("Discriminar"): a small dialog of
// lines, each a description (the common ones offered) and an amount typed
// as in "Valor", a leading "-" for a discount. The receipt's amount is
// then their sum.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "recibo/recibo.h"
#include "ui/textosjanelas.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace ui {

// The descriptions offered in each line.
inline constexpr const i18n::RecursoTexto* kDescricoesComuns[] = {
    &textos::sitemaluguel, &textos::sitemcondominio, &textos::sitemiptu,  &textos::sitemagua,
    &textos::sitemluz,     &textos::sitemmulta,      &textos::sitemjuros, &textos::sitemdesconto};
// An item's description holds at most this many characters, so that it
// prints whole in the table of items.
inline constexpr int kMaximoDescricaoItem = 26;
// And its amount at most this, either way.
inline constexpr std::int64_t kMaximoCentavosItem = 99'999'999'999;

// The centavos of an item's amount as typed: as "Valor" reads it, negative
// with a leading "-"; empty for a text without a digit, an amount that
// cannot be counted or one beyond kMaximoCentavosItem.
[[nodiscard]] std::optional<std::int64_t> CentavosDoItem(const QString& texto);

class TformItens : public QDialog {
  Q_OBJECT
 public:
  // Shows `itens` in its first lines; the other lines are empty. With
  // `pagoPeloLocador` each line has its tick "Pago pelo locador" (a rent's
  // charge the landlord pays on); without it the marks are kept unseen.
  explicit TformItens(const std::vector<recibo::TItem>& itens, QWidget* pai = nullptr, bool pagoPeloLocador = false);

  // The lines filled in, in order (descriptions in capitals); an empty line
  // is left out. Valid once the dialog is accepted.
  [[nodiscard]] const std::vector<recibo::TItem>& Itens() const { return itens_; }

  void accept() override;

 private:
  // Reads the lines; the message of the first line that is wrong.
  std::optional<QString> LerLinhas(std::vector<recibo::TItem>& itens) const;
  void AtualizarTotal();
  // "Remover itens": every line emptied once the user confirms it.
  void RemoverItens();
  // Line `i` (from 0): its description and amount, `item` in them if any.
  void CriarLinha(QGridLayout& grade, int i, const recibo::TItem* item, bool pagoPeloLocador);

  std::vector<QComboBox*> descricoes_;
  std::vector<QLineEdit*> valores_;
  std::vector<QCheckBox*> pagos_;
  QLabel* lblTotal_;
  QLabel* lblErro_;
  std::vector<recibo::TItem> itens_;
};

}  // namespace ui

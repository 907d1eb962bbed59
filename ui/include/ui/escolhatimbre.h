// The letterhead's row of the settings: the file's path, "Escolher…" (the
// Qt file dialog, PNG, JPEG or SVG), "Remover" and a small preview of the
// picture as the paper will have it.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace impressao {
class TTimbre;
}

namespace ui {

class TEscolhaTimbre : public QWidget {
  Q_OBJECT
 public:
  // Shows `arquivo` (the setting Timbre=, "" for none) and its preview.
  explicit TEscolhaTimbre(const QString& arquivo, QWidget* pai = nullptr);
  ~TEscolhaTimbre() override;

  // The file chosen, "" for none.
  [[nodiscard]] QString Arquivo() const { return arquivo_; }

  // "Escolher…": a file that cannot be read is said and not taken.
  void btnEscolherTimbreClick();
  void btnRemoverTimbreClick();
  // Takes `arquivo` as chosen when it can be read; says why not otherwise.
  bool Escolher(const QString& arquivo);

 private:
  void Mostrar(std::shared_ptr<const impressao::TTimbre> timbre);

  QString arquivo_;
  QLineEdit* edtTimbre_;
  QPushButton* btnEscolher_;
  QPushButton* btnRemover_;
  QLabel* lblPrevia_;
};

}  // namespace ui

// "Configurações": the program's options that belong to no single receipt,
// in one dialog both platforms show alike, a section (tab) for each subject:
// where the receipt book is (this computer, or a PostgreSQL server shared by
// an office's desks) and the printing ("Duas vias por folha", the same
// option as the tab of the Linux print dialog; the issuer's letterhead).
#pragma once

#include <QDialog>
#include <QString>

#include "livro/conexao.h"
#include "ui/abaimpostorenda.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace ui {

class TEscolhaTimbre;

// The options the dialog shows and gives back.
struct TOpcoes {
  bool duasVias = false;
  // The setting Livro=: empty for the book on this computer, else the
  // server's libpq URI or "service=..." (livro::ConexaoDoServidor).
  QString conexaoLivro;
  // The issuer's kind of income, for the Carnê-Leão file.
  TImpostoRenda impostoRenda;
  // The setting Timbre=: the letterhead's file, "" for none.
  QString timbre;
  friend bool operator==(const TOpcoes&, const TOpcoes&) = default;
};

class TformConfiguracoes : public QDialog {
  Q_OBJECT
 public:
  // `arquivoLivro`: the book on this computer, as its choice names it.
  explicit TformConfiguracoes(const TOpcoes& opcoes, QWidget* pai = nullptr, const QString& arquivoLivro = {});

  // As the user left them; valid once accepted. A server whose parts were
  // left as they were keeps its setting as it was written.
  [[nodiscard]] TOpcoes Opcoes() const;
  // The server as its fields stand now.
  [[nodiscard]] livro::TServidorLivro Servidor() const;

  // "Testar conexão": the server of the fields asked what it holds; the
  // answer, or why it cannot be reached, in the dialog.
  void btnTestarConexaoClick();

 private:
  QWidget* CriarAbaLivro(const QString& arquivoLivro);
  void CriarCamposServidor(QWidget& aba);
  void MostrarServidor(const livro::TServidorLivro& servidor);
  // The server's fields usable only with the server chosen; OK only with
  // something that names a server.
  void AtualizarEstado();

  QString conexaoLida_;
  livro::TServidorLivro servidorLido_;
  QTabWidget* abas_;
  TAbaImpostoRenda* abaImpostoRenda_;
  QCheckBox* chkDuasVias_;
  TEscolhaTimbre* timbre_;
  QRadioButton* rdbLivroLocal_;
  QRadioButton* rdbLivroServidor_;
  QWidget* pnlServidor_;
  QLineEdit* edtHost_;
  QLineEdit* edtPorta_;
  QLineEdit* edtBanco_;
  QLineEdit* edtUsuario_;
  QComboBox* cmbSslMode_;
  QLineEdit* edtServico_;
  QPushButton* btnTestarConexao_;
  QLabel* lblTesteConexao_;
  QPushButton* btnOk_;
};

// The receipt window's small button of `acao` ("Configurações"), a glyph
// in the free left end of the button panel `painel`.
QPushButton* CriarBotaoConfiguracoes(QWidget& painel, QAction& acao);

// The receipt window's caption for the book of the setting `conexao`:
// `titulo` as it is for the book on this computer, with "- Livro: servidor
// HOST/DB" for a book on a server.
[[nodiscard]] QString TituloComLivro(const QString& titulo, const QString& conexao);

}  // namespace ui

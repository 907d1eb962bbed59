// The receipt window.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "i18n/tabelarecursos.h"
#include "impressao/recibo.h"
#include "ui/localconfiguracao.h"

class QCompleter;
class QLineEdit;
class QPushButton;
class QStringListModel;

namespace livro {
class TLivro;
struct Recibo;
}

namespace impressao {
class Canvas;
}

namespace ui {

class TDataEdit;
class TEditMaiusculas;
class TEstiloBotao;
class TLabelClicavel;
class TformRecibos;
struct TDefinicaoControle;

// The window module's own resource strings.
extern const i18n::RecursoTexto shomepage;       // "http://<host>?campanha=recibo"
extern const i18n::RecursoTexto smoedasingular;  // "Real"
extern const i18n::RecursoTexto smoedaplural;    // "Reais"

class TformPrincipal : public QWidget {
  Q_OBJECT
 public:
  // `arquivoConfiguracao` is the settings file; empty means where the
  // running program keeps it (LocalConfiguracaoDoPrograma).
  explicit TformPrincipal(QString arquivoConfiguracao = {}, QWidget* pai = nullptr);
  explicit TformPrincipal(TLocalConfiguracao local, QWidget* pai = nullptr);
  ~TformPrincipal() override;

  void LerConfiguracao();
  void GravarConfiguracao();
  // Draws the receipt of the window's present fields.
  void ImprimirRecibo(impressao::Canvas& canvas);
  [[nodiscard]] impressao::DadosRecibo DadosDoFormulario() const;
  [[nodiscard]] const QString& ArquivoConfiguracao() const { return arquivoConfiguracao_; }

  // Handlers.
  void FormCreate();
  void edtValorChange();
  void edtValorExit();
  void edtCPFExit();
  void btnImprimirClick();
  void btnSairClick();
  void lblPropagandaClick();
  void lblPropagandaMouseEnter();
  void lblPropagandaMouseLeave();
  void Image1Click();
  // The receipt book.
  void btnSalvarPdfClick();
  void btnRecibosClick();
  void edtDestinatarioEdit();

  // "recibos.db" in the folder of the settings file.
  [[nodiscard]] QString ArquivoLivro() const;
  // The window's book, opened on first use; with `criar` false a book that
  // does not exist yet (or cannot be opened) gives null.
  livro::TLivro* Livro(bool criar);
  // Prints a booked receipt again with its number, marked as a reprint, and
  // records it against that number. False when the dialog was cancelled.
  bool Reimprimir(std::int64_t numero, QWidget* pai);
  // The user's "Duas vias por folha", kept in the settings file.
  [[nodiscard]] bool DuasVias() const;
  void GravarOpcao(const char* chave, const QString& valor);

 signals:
  // This copy has booked a receipt or settled how one went out.
  void LivroAlterado();

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // The controls of kControlesJanela, in its order, and the window's own
  // wiring of them.
  void CriarControles();
  QWidget* CriarControle(const TDefinicaoControle& definicao, TEstiloBotao*& estiloBotoes);
  enum class TEscolhaGravacao { TentarNovamente, FecharSemSalvar, Cancelar };
  TEscolhaGravacao PerguntarAoFalharGravacao(const std::exception& erro);

  QString arquivoConfiguracao_;
  QString arquivoPadroes_;  // read while arquivoConfiguracao_ does not exist
  void CriarControlesLivro();
  bool CPFAceito();
  // The window's fields as a row of the book, `saida` where it went.
  [[nodiscard]] livro::Recibo ReciboDoFormulario(const std::string& saida) const;
  // Books the receipt; when the book cannot take it, asks whether to go on
  // without it (`pergunta`). Number 0: go on unbooked; nothing: stop.
  // `saidaDoNumero` as in livro::TLivro::Registrar.
  std::optional<std::int64_t> RegistrarNoLivro(const std::string& saida,
                                               const i18n::RecursoTexto& pergunta,
                                               const std::function<std::string(std::int64_t)>& saidaDoNumero = {});
  // Receipts left "emitindo" by a copy that ended: settled as the window opens.
  void RecuperarLivro();
  void ConcluirNoLivro(std::int64_t numero, bool ok);

  std::unique_ptr<livro::TLivro> livro_;
  QStringListModel* pagadores_ = nullptr;
  QCompleter* completarPagador_ = nullptr;
  std::vector<std::pair<QString, QString>> enderecosPagadores_;
  QPointer<TformRecibos> formRecibos_;

  // The controls the window works with; all of them are its children by
  // the names of kControlesJanela.
  TEditMaiusculas* edtLocal;
  TEditMaiusculas* edtDestinatario;
  TEditMaiusculas* edtEndDestinatario;
  TEditMaiusculas* edtValorExtenso;
  TEditMaiusculas* edtReferente;
  TEditMaiusculas* edtEmitente;
  TEditMaiusculas* edtCPF;
  TEditMaiusculas* edtValor;
  TEditMaiusculas* edtEnderecoEmitente;
  TLabelClicavel* lblPropaganda;
  QWidget* pnlBotoes;
  TDataEdit* dtpData;
  TLabelClicavel* Image1;
  QPushButton* btnImprimir;
  QPushButton* btnSair;
  QPushButton* btnSalvarPdf;
  QPushButton* btnRecibos;
};

// The one instance of the window, while it exists.
extern TformPrincipal* formPrincipal;

// A booked receipt as the layout draws it.
[[nodiscard]] impressao::DadosRecibo DadosDoRecibo(const livro::Recibo& recibo);

}  // namespace ui

// The receipt window.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "i18n/tabelarecursos.h"
#include "recibo/recibo.h"
#include "nucleo/localconfiguracao.h"

class QAction;
class QCompleter;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;

namespace nucleo {
class TConfiguracao;
}

namespace livro {
struct Pagador;
}

namespace ui {

class TDataEdit;
class TEditMaiusculas;
class TEmissor;
class TEstiloBotao;
class TLabelClicavel;
class TformRecibos;
struct TComando;
struct TDefinicaoControle;

// The window module's own resource strings.
extern const i18n::RecursoTexto shomepage;       // "http://<host>?campanha=recibo"
extern const i18n::RecursoTexto smoedasingular;  // "Real"
extern const i18n::RecursoTexto smoedaplural;    // "Reais"
// The receipt's words for a positive amount, in capitals, in the currency
// above: what the window's "A importância de" shows.
[[nodiscard]] std::string ValorPorExtensoDoRecibo(std::int64_t centavos);

// What the window holds of its receipt beyond what its fields show: the
// payment form and its reference, the items, the number a correction
// replaces, and the payer's CPF/CNPJ and e-mail. With the fields it makes the receipt of ReciboDoFormulario.
struct TRascunho {
  std::string formaPagamento;
  std::string referenciaPagamento;
  std::vector<recibo::TItem> itens;
  std::int64_t substitui = 0;  // 0: a receipt of its own
  std::string cpfCnpjPagador;  // masked; "" for none
  std::string emailPagador;
};

class TformPrincipal : public QWidget {
  Q_OBJECT
 public:
  // `arquivoConfiguracao` is the settings file; empty means where the
  // running program keeps it (LocalConfiguracaoDoPrograma).
  explicit TformPrincipal(QString arquivoConfiguracao = {}, QWidget* pai = nullptr);
  explicit TformPrincipal(nucleo::TLocalConfiguracao local, QWidget* pai = nullptr);
  ~TformPrincipal() override;

  void LerConfiguracao();
  // The letterhead of the settings put in use; one that cannot be read is
  // said once.
  void UsarTimbre();
  void GravarConfiguracao();
  // The window's place and issuer into the settings held in memory (the
  // file is written by GravarConfiguracao).
  void AcertarConfiguracao();
  // The receipt of the window's present fields and of its TRascunho, not
  // booked: the amount in centavos read once from edtValor, the words as
  // edtValorExtenso shows them, place and date from the program's main
  // window. Every command that issues or shows the receipt takes it from here.
  [[nodiscard]] recibo::TRecibo ReciboDoFormulario() const;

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
  // The list `campo` offers as it is typed, with `completar` made on the
  // first call; choosing an offer calls `escolhido`.
  QStringListModel* ListaCompletar(QLineEdit& campo, QCompleter*& completar,
                                   void (TformPrincipal::*escolhido)(const QString&));
  // "Novo recibo" (Ctrl+N): clears the payer, the address, the amount and
  // "Referente a", keeps place, date and issuer, and puts the focus in the
  // payer.
  void btnNovoReciboClick();
  // "Visualizar" (Ctrl+P): the receipt as it would print, numbered "(a
  // emitir)"; printing or saving from there issues it as Imprimir and
  // Salvar PDF do.
  void btnVisualizarClick();
  // The payment form and its reference (the action inside edtValor, Ctrl+G).
  void acaoPagamentoClick();
  // "Dados do pagador" (the action inside edtDestinatario, Ctrl+R): the
  // payer's CPF/CNPJ and e-mail in their dialog.
  void acaoDadosPagadorClick();
  // A booked receipt's texts, to be issued with a new number in its place.
  void CarregarCorrecao(const recibo::TRecibo& recibo);
  void edtEmitenteEdit();
  // "Discriminar" (in "Referente a", Ctrl+D): the items of the receipt in
  // their dialog. With items, "Valor" shows their sum and cannot be typed
  // in, and "Referente a" shows them as one text; without, both are typed.
  void acaoDiscriminarClick();
  void AplicarItens(std::vector<recibo::TItem> itens);
  [[nodiscard]] const std::vector<recibo::TItem>& Itens() const { return rascunho_.itens; }
  // "Emitir de novo": a receipt of the book in the window as next month's,
  // its items included, the months and years of "Referente a" and of the
  // items one month on, dated today. Nothing is issued.
  void EmitirDeNovo(const recibo::TRecibo& recibo);
  // "Configurações" (the Preferences key, or from the history window): the
  // program's options in their dialog over `sobre` (this window when null),
  // kept at once. "Duas vias por folha" is the print dialog's option too.
  void acaoConfiguracoesClick(QWidget* sobre = nullptr);
  // The caption: the program and its version, and the book's server when
  // the book is on one (TituloComLivro).
  void AtualizarTitulo();


 protected:
  void closeEvent(QCloseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // The controls of kControlesJanela, in its order, and the window's own
  // wiring of them.
  void CriarControles();
  QWidget* CriarControle(const TDefinicaoControle& definicao, TEstiloBotao*& estiloBotoes);
  QWidget* CriarRotulo(const TDefinicaoControle& definicao);
  QWidget* CriarBotao(const TDefinicaoControle& definicao, TEstiloBotao*& estiloBotoes);
  void BuscarControles();
  // Every command of the window as an action (text, keys, tooltip,
  // handler), in this one place; its button shows it.
  void CriarAcoes();
  QAction* Acao(QWidget& dono, const TComando& comando, void (TformPrincipal::*manipulador)());
  enum class TEscolhaGravacao { TentarNovamente, FecharSemSalvar, Cancelar };
  TEscolhaGravacao PerguntarAoFalharGravacao(const std::exception& erro);
  // What a screen reader says of each field: its label (kRotulosDosCampos),
  // and a name of its own where the label alone is not enough.
  void NomearControles();

  // Read once at start (LerConfiguracao), written on closing.
  std::unique_ptr<nucleo::TConfiguracao> configuracao_;
  void CriarControlesLivro();
  bool CPFAceito();
  // A command taken while the amount field has the focus applies the field's
  // leaving rule first: what the window shows is what is issued. An amount
  // too large to count stops the command with the error of the field.
  void AplicarSaidaDoValor();
  // A reading of the amount that leaves out digits or a minus sign of what
  // was typed ("1,2345" read as 1,23) turns the field amber, its tooltip
  // saying how it was read, until a text read whole is there.
  void MostrarLeituraDoValor(const QString& digitado, std::int64_t centavos);
  bool valorAvisado_ = false;
  // The window's receipt to the printer or to a PDF, once the questions
  // that keep a number from being taken by mistake are answered: the same
  // receipt as the last one issued (reprint it, a new number, or nothing),
  // a receipt without payer or amount (issue it all the same?).
  enum class TDestino { Impressora, Pdf };
  void Emitir(TDestino destino);
  enum class TEscolhaRepetido { Reimprimir, NovoNumero, Cancelar };
  TEscolhaRepetido PerguntarRepetido(std::int64_t numero);
  bool ConfirmarReciboVazio();
  void MostrarUltimoEmitido(std::int64_t numero);
  // The payer's name and address a completion put in the fields, until the
  // payer is changed to another name.
  void edtDestinatarioChange();
  void CompletarEndereco(const QString& nome);

  // The payment form, its reference and a correction's original number.
  void CriarControlesPagamento();
  void AtualizarAcaoPagamento();
  // A new receipt's form: the default one, with no reference.
  void IniciarFormaPagamento();
  // The payer changed after a receipt went out: a new payer's receipt
  // starts from the default form, never from the last receipt's.
  void AtualizarFormaDoPagador();
  std::string formaPadrao_;  // "" for "Não informada"
  std::optional<QString> pagadorDaForma_;  // set once a receipt went out with the form
  TLabelClicavel* lblFormaPagamento_ = nullptr;
  void CompletarEmitente(const QString& nome);
  // The fields a booked receipt shares with the next one: payer, issuer,
  // their addresses and the CPF/CNPJ.
  void MostrarPartes(const recibo::TRecibo& recibo);
  TRascunho rascunho_;
  // The window's commands; their keys come first in the fields (eventFilter).
  QList<QAction*> comandos_;
  QAction* acaoImprimir_ = nullptr;
  QAction* acaoPagamento_ = nullptr;
  QCompleter* completarEmitente_ = nullptr;  // made at the field's first edit
  std::vector<std::array<QString, 3>> dadosEmitentes_;

  std::unique_ptr<TEmissor> emissor_;
  QCompleter* completarPagador_ = nullptr;  // made at the field's first edit
  QString pagadorCompletado_;
  QString enderecoCompletado_;
  QPointer<TformRecibos> formRecibos_;
  QAction* acaoDiscriminar_ = nullptr;
  // The payer's CPF/CNPJ and e-mail: the action's glyph, tooltip and the
  // field's accessible name say them; a completion's, until another payer.
  QAction* acaoDadosPagador_ = nullptr;
  void AplicarDadosPagador(std::string cpfCnpj, std::string email);
  std::pair<std::string, std::string> dadosCompletados_;
  std::vector<livro::Pagador> pagadoresCompletados_;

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
  QPushButton* btnNovoRecibo;
  QPushButton* btnVisualizar;
  QLabel* lblUltimoRecibo;
};

// The one instance of the window, while it exists.
extern TformPrincipal* formPrincipal;

}  // namespace ui

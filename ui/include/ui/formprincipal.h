// The receipt window.
#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>
#include <exception>
#include <string>

#include "i18n/recursos.h"
#include "impressao/recibo.h"
#include "ui/localconfiguracao.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brtext {
struct ConfiguracaoFormato;
}
namespace impressao {
class Canvas;
}

namespace ui {

class TDataEdit;
class TEditMaiusculas;
class TLabelClicavel;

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

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void CriarControles();
  enum class TEscolhaGravacao { TentarNovamente, FecharSemSalvar, Cancelar };
  TEscolhaGravacao PerguntarAoFalharGravacao(const std::exception& erro);

  QString arquivoConfiguracao_;
  QString arquivoPadroes_;  // read while arquivoConfiguracao_ does not exist

  TEditMaiusculas* edtLocal;
  TEditMaiusculas* edtDestinatario;
  TEditMaiusculas* edtEndDestinatario;
  TEditMaiusculas* edtValorExtenso;
  TEditMaiusculas* edtReferente;
  TEditMaiusculas* edtEmitente;
  TEditMaiusculas* edtCPF;
  TEditMaiusculas* edtValor;
  TEditMaiusculas* edtEnderecoEmitente;
  QLabel* lblLocal;
  QLabel* lblValor;
  QLabel* lblDestinatario;
  QLabel* lblDestEndereco;
  QLabel* lblValorExtenso;
  QLabel* lblReferente;
  QLabel* lblEmitente;
  QLabel* lblCPF;
  QLabel* lblEmitEndereco;
  QLabel* lblData;
  TLabelClicavel* lblPropaganda;
  QFrame* bvlPropaganda;
  QWidget* pnlBotoes;
  TDataEdit* dtpData;
  TLabelClicavel* Image1;
  QFrame* bvlFormulario;
  QFrame* bvlBotoes;
  QPushButton* btnImprimir;
  QPushButton* btnSair;
};

// The one instance of the window, while it exists.
extern TformPrincipal* formPrincipal;

// The locale the program formats numbers and dates under: the system's when
// it is Portuguese, Brazilian Portuguese otherwise (C, English, German...: a
// receipt in reais never takes a dot decimal or an English date).
[[nodiscard]] QLocale LocaleDosFormatos(const QLocale& sistema);

// Format settings read from a locale as it stands.
[[nodiscard]] brtext::ConfiguracaoFormato FormatoDoLocale(const QLocale& local);

// Fills brtext::FormatoPadrao() from LocaleDosFormatos(sistema) and makes that
// locale Qt's default (once, at start, before the window exists).
void CarregarFormatoDoSistema(const QLocale& sistema = QLocale::system());

}  // namespace ui

// Every text a person reads in the windows goes through the resource-string
// table. GIVEN the program's start (its catalogs loaded, Qt answered from the
// table), WHEN a catalog gives a text of ours another wording, THEN the
// window, the dialog, the message or the file name shows the new wording; and
// a walk over the widgets of both windows and of every dialog finds no text
// that is not the current text of a resource string (object names, numbers
// and the user's own data left out).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "i18n/catalogo.h"
#include "i18n/tabelarecursos.h"
#include "i18n/traducoes.h"
#include "impressao/comando.h"
#include "impressao/pagina.h"
#include "nucleo/arquivos.h"
#include "recibo_nome.h"
#include "ui/campos.h"
#include "ui/configuracoes.h"
#include "ui/dadospagador.h"
#include "ui/formapagamento.h"
#include "ui/formprincipal.h"
#include "ui/historico.h"
#include "ui/informeanual.h"
#include "ui/exportarcarneleao.h"
#include "ui/itens.h"
#include "ui/motivocancelamento.h"
#include "suporte/dialogos.h"
#include "suporte/janela.h"

namespace {

// A PO text with one entry: the key, the default text as its English and the
// new wording.
std::string Catalogo(const std::string& chave, const std::string& padrao, const std::string& novo) {
  auto citar = [](std::string texto) {
    std::string r = "\"";
    for (char c : texto) r += c == '"' ? std::string("\\\"") : std::string(1, c);
    return r + "\"";
  };
  return "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n#: " + chave + "\nmsgid " +
         citar(padrao) + "\nmsgstr " + citar(novo) + "\n";
}

class Textos : public ::testing::Test {
 protected:
  Textos() : janela_(true) {}
  // Back to the texts of the program's start.
  void TearDown() override { i18n::CarregarTraducoes(); }

 public:
  // The receipt window on a settings file of the test's own, made anew
  // (after a catalog has changed the texts).
  ui::TformPrincipal* Janela() {
    EXPECT_TRUE(janela_.Abrir());
    return janela_.get();
  }

 private:
  suporte::JanelaDeTeste janela_;
};

// What a place of the program shows of one text.
struct TCaso {
  const char* chave;
  std::string padrao;
  std::string novo;
  QString esperado;  // what shows with the new wording
  std::function<QString(Textos&)> mostrado;
};

QString TextoDe(QWidget& raiz, const char* nome) {
  if (auto* l = raiz.findChild<QLabel*>(nome)) return l->text();
  if (auto* b = raiz.findChild<QAbstractButton*>(nome)) return b->text();
  return QStringLiteral("<sem %1>").arg(QString::fromLatin1(nome));
}

QString ErroDaImpressao() {
  // A PDF in a folder that does not exist: the page cannot start.
  QPdfWriter pdf(QStringLiteral("/nao/existe/recibo.pdf"));
  try {
    impressao::ImprimirPagina(pdf, QStringLiteral("FILA"), [](impressao::Canvas&, double) {});
  } catch (const std::runtime_error& erro) {
    return QString::fromUtf8(erro.what());
  }
  return QStringLiteral("<sem erro>");
}

QString AbaDoDialogo() {
  QString aba;
  suporte::RespostaDialogo<QPrintDialog> dialogo(
      false, [&aba](QPrintDialog& d) {
        QWidget* pagina = d.findChild<QWidget*>("abaRecibo");
        auto* abas = d.findChild<QTabWidget*>();
        for (auto* t : d.findChildren<QTabWidget*>()) {
          if (pagina != nullptr && t->indexOf(pagina) >= 0) abas = t;
        }
        if (pagina == nullptr || abas == nullptr) return;
        aba = abas->tabText(abas->indexOf(pagina)) + QLatin1Char('|') +
              pagina->findChild<QCheckBox*>("chkDuasVias")->text();
      });
  bool duasVias = false;
  impressao::EscolherImpressora(nullptr, duasVias);
  return dialogo.visto ? aba : QStringLiteral("<sem diálogo>");
}

QString Previa() {
  QString texto;
  suporte::RespostaDialogo<QPrintPreviewDialog> previa(
      false, [&texto](QPrintPreviewDialog& d) {
        const QAction* pdf = d.findChild<QAction*>("acaoSalvarPdf");
        texto = d.windowTitle() + QLatin1Char('|') + (pdf != nullptr ? pdf->toolTip() : QString());
      });
  impressao::Visualizar(nullptr, recibo::TRecibo{}, false);
  return previa.visto ? texto : QStringLiteral("<sem prévia>");
}

TEST_F(Textos, UmCatalogoMudaOQueCadaLugarMostra) {
  const std::vector<TCaso> casos = {
      // The window's definition: a label, a button (through its action), the promotional line.
      {"uformprincipal.slbllocal", "Local", "Lugar", "Lugar",
       [](Textos& t) { return TextoDe(*t.Janela(), "lblLocal"); }},
      {"uformprincipal.sbtnimprimir", "Imprimir", "Imprimir já", "Imprimir já",
       [](Textos& t) { return TextoDe(*t.Janela(), "btnImprimir"); }},
      {"uformprincipal.slblpropaganda", "Quarvel Merkato - Controle de estoque GRÁTIS", "Estoque GRÁTIS", "Estoque GRÁTIS",
       [](Textos& t) { return TextoDe(*t.Janela(), "lblPropaganda"); }},
      // A field's warning, the items offered and the payment forms of their dialogs.
      {"janelas.sdatadistante", "Data a mais de um ano de hoje: confira o ano", "Confira o ano", "Confira o ano",
       [](Textos&) {
         ui::TDataEdit data;
         data.setDate(QDate::currentDate().addYears(3));
         return data.toolTip();
       }},
      {"janelas.sitemagua", "Água", "Água e esgoto", "Água e esgoto",
       [](Textos&) {
         ui::TformItens itens({});
         return itens.findChild<QComboBox*>("cmbDescricao1")->itemText(3);
       }},
      {"janelas.sformapix", "PIX", "Pix", "Pix",
       [](Textos&) {
         ui::TformFormaPagamento forma("PIX", "", nullptr);
         return forma.findChild<QComboBox*>("cmbFormaPagamento")->currentText();
       }},
      // The print dialog's tab, the preview, a printer's failure.
      {"impressao.sabarecibo", "Recibo", "Via", "Via", [](Textos&) { return AbaDoDialogo().section('|', 0, 0); }},
      {"impressao.sduasviasfolha", "Duas vias por folha", "Duas cópias", "Duas cópias",
       [](Textos&) { return AbaDoDialogo().section('|', 1); }},
      {"impressao.svisualizarrecibo", "Visualizar recibo", "Prévia", "Prévia", [](Textos&) { return Previa().section('|', 0, 0); }},
      {"impressao.sdicasalvarpdfprevia", "Salvar PDF (emite o recibo com o próximo número)", "Salvar e numerar", "Salvar e numerar",
       [](Textos&) { return Previa().section('|', 1); }},
      {"impressao.siniciarimpressao", "Não foi possível iniciar a impressão em \"%s\"", "Sem impressão em %s", "Sem impressão em FILA",
       [](Textos&) { return ErroDaImpressao(); }},
      // The PDF's name, suggested and then numbered.
      {"nucleo.snomepdfpagador", "Recibo - %s", "Comprovante de %s", "Comprovante de MARIA.pdf|/p/Recibo 000007 - MARIA.pdf",
       [](Textos&) {
         const QString sugerido = nucleo::NomeSugeridoPdf(QStringLiteral("MARIA"));
         return sugerido + QLatin1Char('|') + nucleo::CaminhoComNumero(QStringLiteral("/p/") + sugerido, sugerido, 7);
       }},
  };
  for (const TCaso& c : casos) {
    const i18n::EntradaRecurso* entrada = i18n::TabelaRecursos::Global().Procurar(c.chave);
    ASSERT_NE(entrada, nullptr) << c.chave;
    EXPECT_EQ(entrada->padrao, c.padrao) << c.chave;  // the wording as it always was
    const std::string po = Catalogo(c.chave, c.padrao, c.novo);
    const std::string_view texto = po;
    i18n::TraduzirRecursos({&texto, 1}, false, i18n::TabelaRecursos::Global());
    EXPECT_EQ(c.mostrado(*this), c.esperado) << c.chave;
    i18n::CarregarTraducoes();
  }
}

// The walk ------------------------------------------------------------------

// The current texts of the table: as they stand, and those with "%s" as
// patterns ("%s" any text).
class TTextosDaTabela {
 public:
  TTextosDaTabela() {
    i18n::TabelaRecursos::Global().ParaCada([this](i18n::EntradaRecurso& e) {
      const QString t = QString::fromUtf8(e.atual.data(), static_cast<qsizetype>(e.atual.size()));
      if (!t.contains(QStringLiteral("%s"))) {
        exatos_.insert(t);
        return;
      }
      QStringList partes = t.split(QStringLiteral("%s"));
      for (QString& p : partes) p = QRegularExpression::escape(p.replace(QStringLiteral("%%"), QStringLiteral("%")));
      const QString padrao = partes.join(QStringLiteral(".*"));
      modelos_.emplace_back(QRegularExpression::anchoredPattern(padrao),
                            QRegularExpression::DotMatchesEverythingOption);
    });
  }
  [[nodiscard]] bool Tem(const QString& texto) const {
    if (exatos_.contains(texto)) return true;
    for (const QRegularExpression& m : modelos_) {
      if (m.match(texto).hasMatch()) return true;
    }
    return false;
  }

 private:
  QSet<QString> exatos_;
  std::vector<QRegularExpression> modelos_;
};

bool Mostravel(const QString& texto) {
  // Numbers, dates and amounts are no words of ours; the product's name
  // (with its version, in the caption) is a name.
  static const QRegularExpression numeros(QStringLiteral("^[\\d\\s.,/:()+-]*$"));
  if (numeros.match(texto).hasMatch()) return false;
  return !texto.startsWith(QStringLiteral(RECIBO_NOME));
}

bool DentroDeCalendario(const QObject* o) {
  for (; o != nullptr; o = o->parent()) {
    if (qobject_cast<const QCalendarWidget*>(o) != nullptr) return true;
  }
  return false;
}

void TextosDoWidget(const QWidget& w, QStringList& textos) {
  textos << w.toolTip() << w.accessibleName() << w.accessibleDescription() << w.whatsThis() << w.statusTip();
  if (w.isWindow()) textos << w.windowTitle();
  if (auto* l = qobject_cast<const QLabel*>(&w)) textos << l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(&w)) textos << b->text();
  // What is typed is the user's; what the field says while empty is ours.
  if (auto* e = qobject_cast<const QLineEdit*>(&w)) textos << e->placeholderText();
  if (auto* c = qobject_cast<const QComboBox*>(&w)) {
    for (int i = 0; i < c->count(); ++i) textos << c->itemText(i);
  }
  if (auto* abas = qobject_cast<const QTabWidget*>(&w)) {
    for (int i = 0; i < abas->count(); ++i) textos << abas->tabText(i);
  }
  if (auto* t = qobject_cast<const QTableView*>(&w); t != nullptr && t->model() != nullptr) {
    for (int i = 0; i < t->model()->columnCount(); ++i) textos << t->model()->headerData(i, Qt::Horizontal).toString();
  }
  for (const QAction* a : w.actions()) {
    textos << a->text();
    // QAction makes a tooltip of its text when it was given none.
    if (QString(a->text()).remove(QLatin1Char('&')) != a->toolTip()) textos << a->toolTip();
  }
}

// The texts of `raiz` and its widgets that are no current text of the table.
QStringList TextosDeFora(const QWidget& raiz) {
  const TTextosDaTabela tabela;
  QList<const QWidget*> widgets{&raiz};
  for (const QWidget* w : raiz.findChildren<QWidget*>()) widgets << w;
  QStringList fora;
  for (const QWidget* w : widgets) {
    if (DentroDeCalendario(w)) continue;  // the locale's month and day names
    QStringList textos;
    TextosDoWidget(*w, textos);
    for (const QString& t : textos) {
      if (!t.isEmpty() && Mostravel(t) && !tabela.Tem(t)) fora << w->objectName() + QStringLiteral(": ") + t;
    }
  }
  return fora;
}

TEST_F(Textos, NenhumTextoDasJanelasFicaForaDaTabela) {
  auto janela = Janela();
  EXPECT_EQ(TextosDeFora(*janela).join('\n').toStdString(), "") << "formPrincipal";
  janela->findChild<QPushButton*>("btnRecibos")->click();
  auto* recibos = janela->findChild<ui::TformRecibos*>("formRecibos");
  ASSERT_NE(recibos, nullptr);
  EXPECT_EQ(TextosDeFora(*recibos).join('\n').toStdString(), "") << "formRecibos";
}

TEST_F(Textos, NenhumTextoDosDialogosFicaForaDaTabela) {
  // Each dialog with what it shows in its states: the payment form empty, as
  // PIX and as a cheque; the items with a line filled in.
  std::vector<std::unique_ptr<QWidget>> dialogos;
  dialogos.push_back(std::make_unique<ui::TformFormaPagamento>("", "", nullptr));
  dialogos.push_back(std::make_unique<ui::TformFormaPagamento>("PIX", "", nullptr));
  dialogos.push_back(std::make_unique<ui::TformFormaPagamento>("Cheque", "123", nullptr));
  dialogos.push_back(std::make_unique<ui::TformItens>(std::vector<recibo::TItem>{{"ALUGUEL", 150000}}));
  dialogos.push_back(std::make_unique<ui::TformMotivoCancelamento>(7));
  // The payer's data empty, and filled with an e-mail it refuses (its reason shown).
  dialogos.push_back(std::make_unique<ui::TformDadosPagador>("", ""));
  auto recusado = std::make_unique<ui::TformDadosPagador>("123.456.789-09", "maria@");
  recusado->accept();
  dialogos.push_back(std::move(recusado));
  dialogos.push_back(std::make_unique<ui::TformInformeAnual>(QStringLiteral("MARIA")));
  dialogos.push_back(std::make_unique<ui::TformCarneLeao>(2026));
  dialogos.push_back(std::make_unique<ui::TformConfiguracoes>(ui::TOpcoes{true, {}, {}, {}}, nullptr, "recibos.db"));
  // The settings with the book on a server, its fields in use.
  dialogos.push_back(std::make_unique<ui::TformConfiguracoes>(
      ui::TOpcoes{false, "postgresql://recibos@escritorio/recibos?sslmode=require", {}, {}}));
  for (const auto& d : dialogos) {
    d->show();
    EXPECT_EQ(TextosDeFora(*d).join('\n').toStdString(), "") << d->objectName().toStdString();
  }
}

TEST_F(Textos, AVerificacaoAchaUmTextoForaDaTabela) {
  // The walk itself: a label with a wording of no resource string is found.
  ui::TformConfiguracoes dialogo(ui::TOpcoes{false, {}, {}, {}});
  auto* solto = new QLabel(QStringLiteral("Texto solto"), &dialogo);
  solto->setObjectName(QStringLiteral("lblSolto"));
  EXPECT_EQ(TextosDeFora(dialogo).join('\n').toStdString(), "lblSolto: Texto solto");
}

}  // namespace

// Qt's own dialogs and menus, and the program's message boxes and fields
// over them, as the user meets them, headless: every text in Portuguese. Besides the texts on screen, a recording translator notes every
// text Qt asks for while a test runs; each must be one our catalogs hold.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <array>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "i18n/tradutorqt.h"
#include "ui/campos.h"
#include "ui/erros.h"
#include "ui/formprincipal.h"

namespace {

// Installed after ours, it is asked first; it notes the question and answers
// nothing, so Qt goes on to ours.
class Gravador : public QTranslator {
 public:
  // A QTranslator with nothing loaded reports itself empty, and installTranslator() then sends no
  // LanguageChange event; answering false makes the recorder count as a full translator.
  bool isEmpty() const override { return false; }
  QString translate(const char* contexto, const char* fonte, const char* desambiguacao,
                    int) const override {
    // The three strings are copied, since Qt's pointers need not outlive the call. A null
    // disambiguation becomes a null QByteArray, whose constData() is "", so TearDown hands
    // Conhece() an empty string and not a null pointer.
    pedidos.push_back({QByteArray(contexto), QByteArray(fonte), QByteArray(desambiguacao)});
    // The QString has to be null: Qt takes a non-null one, even an empty one, as the answer and
    // would stop before reaching our translator.
    return {};
  }
  // Mutable because translate() is const. Each item is context, source text, disambiguation, in
  // the order asked, repeats included.
  mutable std::vector<std::array<QByteArray, 3>> pedidos;
};

// findChildren() goes through the whole tree under `w` and takes hidden widgets too, so a text
// found here exists in the dialog but is not proved visible. Mnemonic marks stay in: "&Salvar" is
// returned with its "&".
QStringList Textos(QWidget* w) {
  QStringList r{w->windowTitle()};
  for (auto* l : w->findChildren<QLabel*>()) r << l->text();
  for (auto* b : w->findChildren<QAbstractButton*>()) r << b->text() << b->toolTip();
  for (auto* g : w->findChildren<QGroupBox*>()) r << g->title();
  for (auto* t : w->findChildren<QTabWidget*>()) {
    for (int i = 0; i < t->count(); ++i) r << t->tabText(i);
  }
  return r;
}

// Each expected text must equal a whole entry, mnemonic included: "Imprimir" and "&Imprimir" are
// two different expectations. Other texts in the window are ignored, and a missing one does not
// stop the check of the rest.
void ConfereTextos(QWidget* w, std::initializer_list<const char*> esperados) {
  const QStringList textos = Textos(w);
  for (const char* e : esperados) {
    EXPECT_TRUE(textos.contains(QString::fromUtf8(e)))
        << "missing \"" << e << "\" in " << textos.join(" | ").toStdString();
  }
}

// Runs `inspecionar` on the next modal dialog other than `aberto` to open,
// then rejects it.
void QuandoAbrir(const QWidget* aberto, std::function<void(QDialog*)> inspecionar) {
  // Arm this before the call that opens the dialog: a modal dialog blocks its caller, and the
  // timer then fires from the dialog's own event loop. The timer has no parent, so it must delete
  // itself on both ways out.
  auto* timer = new QTimer;
  auto relogio = std::make_shared<QElapsedTimer>();
  relogio->start();
  // Captured by value, since QuandoAbrir has returned by the time this runs; the shared pointer
  // keeps the clock alive. What `inspecionar` itself holds by reference must still exist when the
  // dialog opens.
  QObject::connect(timer, &QTimer::timeout, [=] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // When the test has already opened a modal dialog, that one is active until the next appears,
    // so it counts as nothing found yet.
    if (d == aberto) d = nullptr;
    if (d == nullptr && relogio->elapsed() < 5000) return;
    // Stopped before inspecting, because an inspection may run the event loop again (the file
    // dialog's does, in qWaitFor) and another tick would inspect the same dialog twice. Deletion
    // is deferred, as the timer is still emitting its signal.
    timer->stop();
    timer->deleteLater();
    if (d == nullptr) {
      ADD_FAILURE() << "no dialog opened";
      return;
    }
    inspecionar(d);
    // An ASSERT that fails inside `inspecionar` leaves that function alone, so the dialog is still
    // rejected and the blocked caller gets control back.
    d->reject();
  });
  timer->start(20);
}

// Every test here is judged twice: by its own checks on the widgets, and in TearDown by the
// questions that Qt asked between SetUp and the end of the test body.
class DialogosQt : public ::testing::Test {
 protected:
  void SetUp() override {
    // Our translator must already be a child of the application object. If it is not, gtest skips
    // the test body but still runs TearDown; the recorder was not installed then, so its list is
    // empty and the null pointer is not followed.
    tradutor_ = qApp->findChild<i18n::TradutorQt*>();
    ASSERT_NE(tradutor_, nullptr);
    QCoreApplication::installTranslator(&gravador_);
  }

  void TearDown() override {
    // Removed before the list is walked, so that no further question can be appended to it during
    // the loop.
    QCoreApplication::removeTranslator(&gravador_);
    std::size_t conhecidos = 0;
    for (const auto& [contexto, fonte, desambiguacao] : gravador_.pedidos) {
      if (tradutor_->Conhece(contexto.constData(), fonte.constData(), desambiguacao.constData())) {
        ++conhecidos;
      } else {
        ADD_FAILURE() << "Qt asked for a text no catalog holds: " << contexto.constData() << " | "
                      << fonte.constData() << " | " << desambiguacao.constData();
      }
    }
    // Without this, a test in which Qt asked for nothing, or the recorder was not reached, would
    // pass with an empty list.
    EXPECT_GT(conhecidos, 0u);
  }

  // Not owned: it belongs to the application object.
  i18n::TradutorQt* tradutor_ = nullptr;
  Gravador gravador_;
};

TEST_F(DialogosQt, BotoesDasCaixasDeMensagemEmPortugues) {
  struct Caso {
    QMessageBox::StandardButton botao;
    const char* texto;
  };
  // Checked button by button, since a search among all texts could not tell two buttons apart:
  // Cancel and Abort both read "Cancelar".
  const Caso casos[] = {
      {QMessageBox::Ok, "OK"},           {QMessageBox::Cancel, "Cancelar"},
      {QMessageBox::Yes, "&Sim"},        {QMessageBox::No, "&Não"},
      {QMessageBox::YesToAll, "Sim par&a tudo"}, {QMessageBox::NoToAll, "Nã&o para tudo"},
      {QMessageBox::Save, "Salvar"},     {QMessageBox::SaveAll, "Salvar tudo"},
      {QMessageBox::Open, "Abrir"},      {QMessageBox::Close, "Fechar"},
      {QMessageBox::Discard, "Descartar"}, {QMessageBox::Help, "Ajuda"},
      {QMessageBox::Abort, "Cancelar"},  {QMessageBox::Retry, "Repetir"},
      {QMessageBox::Ignore, "Ignorar"},  {QMessageBox::Apply, "Aplicar"},
      {QMessageBox::Reset, "Restaurar"}, {QMessageBox::RestoreDefaults, "Restaurar padrões"},
  };
  QMessageBox::StandardButtons todos;
  for (const auto& c : casos) todos |= c.botao;
  QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Quarvel Recibo"),
                    QStringLiteral("CPF/CNPJ inválido"), todos);
  // The detailed text is what makes QMessageBox add the show/hide details button checked below.
  caixa.setDetailedText(QStringLiteral("detalhes"));
  caixa.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&caixa));
  for (const auto& c : casos) {
    ASSERT_NE(caixa.button(c.botao), nullptr) << c.texto;
    EXPECT_EQ(caixa.button(c.botao)->text(), QString::fromUtf8(c.texto));
  }
  ConfereTextos(&caixa, {"Mostrar detalhes..."});
  for (auto* b : caixa.findChildren<QAbstractButton*>()) {
    // The click changes this same button's label, which is why the next check looks for "Ocultar
    // detalhes...".
    if (b->text() == QStringLiteral("Mostrar detalhes...")) b->click();
  }
  ConfereTextos(&caixa, {"Ocultar detalhes..."});
}

TEST_F(DialogosQt, CaixaDeErroDoProgramaDizOK) {
  bool visto = false;
  // Armed before MostrarErro(), which has to return for the test to go on; `visto` then tells
  // whether a box was really inspected.
  QuandoAbrir(nullptr, [&visto](QDialog* d) {
    visto = true;
    ConfereTextos(d, {"OK", "Quarvel Recibo", "Memória insuficiente"});
  });
  ui::MostrarErro(std::bad_alloc());
  EXPECT_TRUE(visto);
}

// The window's own boxes: the settings that cannot be read, then cannot be
// saved on closing (the three choices), and the CPF/CNPJ refused.
TEST_F(DialogosQt, CaixasDaJanelaEmPortugues) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString ini = pasta.filePath(QStringLiteral("recibo.ini"));
  ASSERT_TRUE(QDir().mkdir(ini));  // a folder where the file should be
  int vistas = 0;
  // Armed before the window is built, as the box may open as early as its constructor.
  QuandoAbrir(nullptr, [&vistas](QDialog* d) {
    ++vistas;
    ConfereTextos(d, {"OK", "Quarvel Recibo"});
  });
  ui::TformPrincipal janela(ini);
  janela.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
  QuandoAbrir(nullptr, [&vistas](QDialog* d) {
    ++vistas;
    ConfereTextos(d, {"Tentar novamente", "Fechar sem salvar", "Cancelar", "Quarvel Recibo"});
  });
  // QuandoAbrir rejects the box with the three choices, which must count as cancelling: close()
  // returns false and the window stays open for the next step.
  EXPECT_FALSE(janela.close());
  QuandoAbrir(nullptr, [&vistas](QDialog* d) {
    ++vistas;
    // The refusal says why: "123" has too few digits.
    ConfereTextos(d, {"OK", "CPF/CNPJ inválido: o CPF tem 11 dígitos e o CNPJ, 14"});
  });
  janela.findChild<QLineEdit*>(QStringLiteral("edtCPF"))->setText(QStringLiteral("123"));
  janela.btnImprimirClick();
  // One for each box: settings unreadable, settings not saved, CPF/CNPJ refused.
  EXPECT_EQ(vistas, 3);
  QDir().rmdir(ini);
}

// The context menu of an edit field, opened as a right click opens it.
TEST_F(DialogosQt, MenuDeContextoDoCampoEmPortugues) {
  ui::TEditMaiusculas campo;
  campo.setText(QStringLiteral("CENTRO"));
  campo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&campo));
  QContextMenuEvent clique(QContextMenuEvent::Mouse, QPoint(5, 5), campo.mapToGlobal(QPoint(5, 5)));
  // A line edit pops its menu up without waiting for it, so sendEvent() returns with the menu
  // still open and it can be read right here.
  QApplication::sendEvent(&campo, &clique);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QStringList acoes;
  for (auto* a : menu->actions()) {
    // Qt puts the shortcut after a tab in the action's text, so "&Copiar\tCtrl+C" is cut to
    // "&Copiar".
    if (!a->isSeparator()) acoes << a->text().section(QLatin1Char('\t'), 0, 0);
  }
  menu->close();
  const QStringList esperadas = {"&Desfazer", "&Refazer", "Recor&tar", "&Copiar",
                                 "C&olar",    "Excluir",  "Selecionar tudo"};
  // Compares the whole list, so an extra, missing or reordered action fails too.
  EXPECT_EQ(acoes, esperadas) << acoes.join(" | ").toStdString();
}

// The date picker's menu and calendar: the menu from the catalogs, the
// month names from the widgets' locale.
TEST_F(DialogosQt, SeletorDeDataEmPortugues) {
  ui::TDataEdit data;
  data.setDate(QDate(2024, 1, 15));
  data.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&data));
  QContextMenuEvent clique(QContextMenuEvent::Mouse, QPoint(5, 5), data.mapToGlobal(QPoint(5, 5)));
  // Queued before the event is sent, because sendEvent() does not return while the menu is open;
  // the zero timer fires inside the menu's loop.
  QTimer::singleShot(0, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList acoes;
    for (auto* a : menu->actions()) acoes << a->text().section(QLatin1Char('\t'), 0, 0);
    // Closing the menu ends its loop and lets the sendEvent() below return.
    menu->close();
    EXPECT_TRUE(acoes.contains(QStringLiteral("&Selecionar tudo"))) << acoes.join(" | ").toStdString();
    EXPECT_TRUE(acoes.contains(QStringLiteral("Pa&sso acima"))) << acoes.join(" | ").toStdString();
  });
  QApplication::sendEvent(&data, &clique);  // the spin box's menu runs its own loop
  // calendarWidget() is null unless the calendar popup is on, so TDataEdit has to turn it on
  // itself. Selecting the date brings up January, whose name is the text of one of the calendar's
  // buttons.
  data.calendarWidget()->setSelectedDate(QDate(2024, 1, 15));
  ConfereTextos(data.calendarWidget(), {"janeiro"});
}

TEST_F(DialogosQt, DialogoDeImpressaoEmPortugues) {
  QPrinter impressora;
  QPrintDialog dialogo(&impressora);
  // open() returns at once, unlike exec(), so the dialog can be inspected from here without
  // QuandoAbrir.
  dialogo.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
  ConfereTextos(&dialogo, {"Imprimir", "&Imprimir", "Cancelar", "&Opções >>", "P&ropriedades",
                           "Impressora", "&Nome:", "Localização:", "Tipo:"});
  // Found by its label, which the click below turns from "&Opções >>" into "&Opções <<"; the
  // pointer is therefore taken first.
  auto* opcoes = [&]() -> QAbstractButton* {
    for (auto* b : dialogo.findChildren<QAbstractButton*>()) {
      if (b->text() == QStringLiteral("&Opções >>")) return b;
    }
    return nullptr;
  }();
  ASSERT_NE(opcoes, nullptr);
  opcoes->click();
  ConfereTextos(&dialogo, {"&Opções <<", "Cópias", "Opções", "Intervalo de impressão",
                           "Imprimir tudo", "Páginas de", "Configurações de saída", "Cópias:",
                           "Agrupar", "Inverter"});
  dialogo.reject();
}

// Properties holds the page set-up.
TEST_F(DialogosQt, PropriedadesDaImpressoraEPaginaEmPortugues) {
  QPrinter impressora;
  QPrintDialog dialogo(&impressora);
  dialogo.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
  auto* propriedades = dialogo.findChild<QAbstractButton*>(QStringLiteral("properties"));
  ASSERT_NE(propriedades, nullptr);
  // click() does nothing on a disabled button, which would otherwise show up merely as a dialog
  // that did not open.
  ASSERT_TRUE(propriedades->isEnabled());
  bool visto = false;
  // The print dialog is itself the active modal one; without passing it, the first tick would
  // inspect and reject it in place of the properties.
  QuandoAbrir(&dialogo, [&visto](QDialog* d) {
    visto = true;
    ConfereTextos(d, {"Propriedades da impressora", "Página", "Papel", "Tamanho da página:",
                      "Largura:", "Altura:", "Orientação", "Retrato", "Paisagem", "Margens",
                      "Layout da página", "Páginas por folha:", "OK", "Cancelar"});
  });
  propriedades->click();
  EXPECT_TRUE(visto);
  dialogo.reject();
}

// "Print to file": the file dialog, its buttons, tips and the file list.
TEST_F(DialogosQt, DialogoImprimirParaArquivoEmPortugues) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // The one entry in the folder: the file list below waits for exactly one row and reads its type.
  ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("recibos")));
  QPrinter impressora;
  QPrintDialog dialogo(&impressora);
  dialogo.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
  auto* procurar = dialogo.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
  ASSERT_NE(procurar, nullptr);
  bool visto = false;
  QuandoAbrir(&dialogo, [&](QDialog* d) {
    visto = true;
    auto* arquivos = qobject_cast<QFileDialog*>(d);
    ASSERT_NE(arquivos, nullptr) << d->metaObject()->className();
    ConfereTextos(d, {"Imprimir para arquivo...", "Procurar em:", "&Nome do arquivo:",
                      "Arquivos do tipo:", "&Salvar", "Cancelar", "Voltar", "Avançar",
                      "Pasta superior", "Criar nova pasta", "Exibição em lista",
                      "Exibição detalhada"});
    arquivos->setDirectory(pasta.path());
    arquivos->setViewMode(QFileDialog::Detail);
    auto* lista = arquivos->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    ASSERT_NE(lista, nullptr);
    auto* modelo = lista->model();
    // The file model reads the folder in the background, so the row may come later than
    // setDirectory(). The root index is asked for again at each try, as it changes with the
    // folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return modelo->rowCount(lista->rootIndex()) == 1; }, 5000));
    QStringList cabecalhos;
    for (int c = 0; c < modelo->columnCount(lista->rootIndex()); ++c) {
      cabecalhos << modelo->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(cabecalhos, (QStringList{"Nome", "Tamanho", "Tipo", "Data de modificação"}));
    // Column 2 is "Tipo", as the header check above confirms; row 0 is the folder "recibos".
    EXPECT_EQ(modelo->index(0, 2, lista->rootIndex()).data().toString(), QStringLiteral("Pasta"));
  });
  procurar->click();
  EXPECT_TRUE(visto);
  dialogo.reject();
}

}  // namespace

#include "suporte/janela.h"

#include <QPushButton>
#include <QTest>

#include "ui/historico.h"

namespace suporte {

JanelaDeTeste::JanelaDeTeste(bool casaPropria) : casaPropria_(casaPropria) {
  if (!casaPropria_) return;
  casaAntiga_ = qgetenv("HOME");
  qputenv("HOME", casa_.path().toUtf8());
}

JanelaDeTeste::~JanelaDeTeste() {
  Fechar();
  if (casaPropria_) qputenv("HOME", casaAntiga_);
}

bool JanelaDeTeste::Abrir() {
  janela_ = std::make_unique<ui::TformPrincipal>(Ini());
  janela_->show();
  return Ativar();
}

void JanelaDeTeste::Fechar() {
  if (janela_) janela_->hide();
  janela_.reset();
}

bool JanelaDeTeste::Ativar() {
  janela_->activateWindow();
  // The platform's window may be active a moment before the application
  // counts the widget as its active window (where the keys' shortcuts go).
  return QTest::qWaitForWindowActive(janela_.get()) &&
         QTest::qWaitFor([this] { return janela_->isActiveWindow(); }, 2000);
}

void JanelaDeTeste::Clicar(const char* nome) const {
  auto* botao = Campo<QPushButton>(nome);
  if (botao != nullptr) QTest::mouseClick(botao, Qt::LeftButton);
}

QString JanelaDeTeste::Pasta(const QString& nome) const {
  return nome.isEmpty() ? pasta_.path() : pasta_.filePath(nome);
}

QString JanelaDeTeste::Casa(const QString& nome) const {
  const QTemporaryDir& casa = casaPropria_ ? casa_ : pasta_;
  return nome.isEmpty() ? casa.path() : casa.filePath(nome);
}

ui::TformRecibos* HistoricoMostrado(const QWidget& janela) {
  ui::TformRecibos* recibos = nullptr;
  const bool mostrado = QTest::qWaitFor([&] {
    recibos = janela.findChild<ui::TformRecibos*>(QStringLiteral("formRecibos"));
    return recibos != nullptr && recibos->isVisible() && !recibos->Consultando();
  }, 2000);
  return mostrado ? recibos : nullptr;
}

bool ListaLida(const ui::TformRecibos& recibos) {
  return QTest::qWaitFor([&recibos] { return !recibos.Consultando(); }, 5000);
}

}  // namespace suporte

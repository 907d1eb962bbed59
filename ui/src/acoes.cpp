#include "ui/acoes.h"

#include <QAction>
#include <QIconEngine>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

#include "ui/erros.h"
#include "ui/textosjanelas.h"

namespace ui {
namespace {

// Hands every question to the icon it makes at the first one. Its copies
// (QIcon detaches by cloning the engine) share what was made.
class TMotorAdiado final : public QIconEngine {
 public:
  struct TEstado {
    std::function<QIcon()> fazer;
    std::optional<QIcon> icone;
  };

  explicit TMotorAdiado(std::shared_ptr<TEstado> estado) : estado_(std::move(estado)) {}

  void paint(QPainter* painter, const QRect& area, QIcon::Mode modo, QIcon::State estado) override {
    Icone().paint(painter, area, Qt::AlignCenter, modo, estado);
  }
  QSize actualSize(const QSize& tamanho, QIcon::Mode modo, QIcon::State estado) override {
    return Icone().actualSize(tamanho, modo, estado);
  }
  QPixmap pixmap(const QSize& tamanho, QIcon::Mode modo, QIcon::State estado) override {
    // In device pixels, as the icon's own engine is asked (QIcon sets the ratio).
    return Icone().pixmap(tamanho, 1.0, modo, estado);
  }
  QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State estado) override {
    return Icone().availableSizes(modo, estado);
  }
  bool isNull() override { return false; }
  [[nodiscard]] QString key() const override { return QStringLiteral("TMotorAdiado"); }
  [[nodiscard]] QIconEngine* clone() const override { return new TMotorAdiado(estado_); }

 private:
  const QIcon& Icone() {
    if (!estado_->icone) {
      estado_->icone = estado_->fazer ? estado_->fazer() : QIcon();
      estado_->fazer = nullptr;
    }
    return *estado_->icone;
  }

  std::shared_ptr<TEstado> estado_;
};

}  // namespace

QIcon IconeAdiado(std::function<QIcon()> fazer) {
  return QIcon(new TMotorAdiado(std::make_shared<TMotorAdiado::TEstado>(TMotorAdiado::TEstado{std::move(fazer), {}})));
}

QAction* CriarAcao(QWidget& dono, const TComando& comando, std::function<void()> manipulador) {
  auto* acao = new QAction(comando.texto, &dono);
  acao->setObjectName(QString::fromLatin1(comando.nome));
  acao->setShortcuts(comando.teclas);
  acao->setShortcutContext(comando.contexto);
  if (!comando.dica.isEmpty()) acao->setToolTip(comando.dica);
  dono.addAction(acao);
  QObject::connect(acao, &QAction::triggered, &dono,
                   [manipulador = std::move(manipulador)] { Protegido(manipulador); });
  return acao;
}

void MostrarAcao(QPushButton& botao, QAction& acao, bool comTexto) {
  auto mostrar = [&botao, &acao, comTexto] {
    if (comTexto) botao.setText(acao.text());
    botao.setEnabled(acao.isEnabled());
    // The tooltip the action was given; not the one QAction makes of its
    // text when it has none.
    botao.setToolTip(acao.toolTip() == acao.text() ? QString() : acao.toolTip());
  };
  mostrar();
  QObject::connect(&acao, &QAction::changed, &botao, mostrar);
  QObject::connect(&botao, &QPushButton::clicked, &acao, &QAction::trigger);
}

bool TeclaDeAcao(const QList<QAction*>& acoes, const QKeyEvent& tecla) {
  const QKeySequence pressionada(
      QKeyCombination(tecla.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(tecla.key())));
  for (const QAction* acao : acoes) {
    for (const QKeySequence& s : acao->shortcuts()) {
      if (s.matches(pressionada) == QKeySequence::ExactMatch) return true;
    }
  }
  return false;
}

QString ComTecla(const i18n::RecursoTexto& modelo, const QList<QKeySequence>& teclas) {
  return textos::Texto(modelo, {teclas.isEmpty() ? QString() : teclas.first().toString(QKeySequence::PortableText)});
}

QList<QKeySequence> TeclasPreferencias() {
  QList<QKeySequence> teclas = QKeySequence::keyBindings(QKeySequence::Preferences);
  if (teclas.isEmpty()) teclas << QKeySequence(Qt::CTRL | Qt::Key_Comma);
  return teclas;
}

}  // namespace ui

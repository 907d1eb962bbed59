#include "ui/acoes.h"

#include <QAction>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <utility>

#include "ui/erros.h"
#include "ui/textosjanelas.h"

namespace ui {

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

#include "suporte/dialogos.h"

#include <QPushButton>

namespace suporte {

void AtenderPendentes() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList FecharCaixas(const std::function<void()>& acao) {
  return ResponderCaixas(acao, [](int, QMessageBox&) { return QString(); });
}

QStringList ResponderCaixas(const std::function<void()>& acao,
                            const std::function<QString(int, QMessageBox&)>& escolha) {
  QStringList textos;
  QTimer relogio;
  relogio.setInterval(5);
  QObject::connect(&relogio, &QTimer::timeout, [&textos, &escolha] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* caixa = qobject_cast<QMessageBox*>(w);
      if (caixa == nullptr || !caixa->isVisible()) continue;
      const int n = static_cast<int>(textos.size());
      textos << caixa->text();
      const QString nome = escolha(n, *caixa);
      if (auto* botao = nome.isEmpty() ? nullptr : caixa->findChild<QPushButton*>(nome)) {
        botao->click();
      } else {
        caixa->done(QMessageBox::Ok);
      }
    }
  });
  relogio.start();
  acao();
  relogio.stop();
  return textos;
}

QStringList ResponderCaixas(const std::function<void()>& acao, QStringList botoes) {
  return ResponderCaixas(acao, [&botoes](int, QMessageBox&) {
    return botoes.isEmpty() ? QString() : botoes.takeFirst();
  });
}

}  // namespace suporte

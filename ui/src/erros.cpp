#include "ui/erros.h"

#include <QMessageBox>
#include <new>

#include "i18n/mensagens.h"

namespace ui {

void MostrarErro(const std::exception& erro) {
  QString texto = QString::fromUtf8(erro.what());
  if (dynamic_cast<const std::bad_alloc*>(&erro) != nullptr)
    texto = QString::fromUtf8(i18n::mensagens::soutofmemory.Texto());
  QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Quarvel Recibo"), texto,
                    QMessageBox::Ok, QApplication::activeWindow());
  caixa.exec();
}

bool TAplicacao::notify(QObject* destino, QEvent* evento) {
  bool resultado = false;
  Protegido([&] { resultado = QApplication::notify(destino, evento); });
  return resultado;
}

}  // namespace ui

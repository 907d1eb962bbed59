#include "ui/erros.h"

#include <QMessageBox>
#include <new>

#include "i18n/mensagens.h"

namespace ui {

QString TextoDoErro(const std::exception& erro) {
  if (dynamic_cast<const std::bad_alloc*>(&erro) != nullptr)
    return QString::fromUtf8(i18n::mensagens::soutofmemory.Texto());
  return QString::fromUtf8(erro.what());
}

void MostrarErro(const std::exception& erro) {
  QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Quarvel Recibo"), TextoDoErro(erro),
                    QMessageBox::Ok, QApplication::activeWindow());
  caixa.exec();
}

bool TAplicacao::notify(QObject* destino, QEvent* evento) {
  bool resultado = false;
  Protegido([&] { resultado = QApplication::notify(destino, evento); });
  return resultado;
}

}  // namespace ui

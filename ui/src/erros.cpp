/*
 * Turns an exception into display text and shows it in a modal critical box; bad_alloc gets the
 * translated out-of-memory message, because its what() is no text for users.
 */
#include "ui/erros.h"

#include <QApplication>
#include <QMessageBox>
#include <new>

#include "i18n/mensagens.h"
#include "recibo_nome.h"

namespace ui {

QString TextoDoErro(const std::exception& erro) {
  if (dynamic_cast<const std::bad_alloc*>(&erro) != nullptr)
    return QString::fromUtf8(i18n::mensagens::soutofmemory.Texto());
  return QString::fromUtf8(erro.what());
}

void MostrarErro(const std::exception& erro) {
  QMessageBox caixa(QMessageBox::Critical, QStringLiteral(RECIBO_NOME), TextoDoErro(erro),
                    QMessageBox::Ok, QApplication::activeWindow());
  caixa.exec();
}

}  // namespace ui

#pragma once
// The Qt platform a test program draws with, chosen before its application
// object exists: the one QT_QPA_PLATFORM names, else the one RECIBO_TESTE_QPA
// names, else none on screen (offscreen; listing the tests names none).
//
// Under Wine the tests name it in RECIBO_TESTE_QPA: Wine keeps every QT_*
// variable of the Linux side from its Windows programs, so a QT_QPA_PLATFORM
// set for the test never arrives, and the program would draw offscreen, where
// a Windows build finds no font at all (its text drawn as boxes, and its PDFs
// without a font or a word).

#include <QByteArray>
#include <QtGlobal>

namespace suporte {

inline void EscolherPlataformaDeTeste() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  const QByteArray pedida = qgetenv("RECIBO_TESTE_QPA");
  qputenv("QT_QPA_PLATFORM", pedida.isEmpty() ? QByteArray("offscreen") : pedida);
}

}  // namespace suporte

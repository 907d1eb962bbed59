// The names of the files a receipt goes out as: safe for the save dialog
// and the file system, and carrying the number on the paper.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "nucleo/arquivos.h"

namespace {

TEST(NomesDeArquivo, SegurosParaODialogoEParaOSistema) {
  struct Caso {
    const char* pagador;
    const char* sugerido;
  };
  const Caso casos[] = {
      {"JOSÉ \"ZEZINHO\" DA SILVA", "Recibo - JOSÉ 'ZEZINHO' DA SILVA.pdf"},
      {"A/B\\C", "Recibo - A-B-C.pdf"},
      {"LINHA\nQUEBRADA\tE\x01", "Recibo - LINHA-QUEBRADA-E-.pdf"},
      {"..OCULTO", "Recibo - OCULTO.pdf"},
      {"   ", "Recibo.pdf"},
      {"", "Recibo.pdf"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(nucleo::NomeSugeridoPdf(QString::fromUtf8(c.pagador)), QString::fromUtf8(c.sugerido)) << c.pagador;
  }
  EXPECT_EQ(nucleo::NomeSugeridoPdf(QString(300, QLatin1Char('A'))).size(), 100 + 13);
}

TEST(NomesDeArquivo, ONumeroNoNomeEODoPapel) {
  QTemporaryDir dir;
  const QString sugerido = QStringLiteral("Recibo - BIA.pdf");
  const QString escolhido = dir.filePath(sugerido);
  EXPECT_EQ(nucleo::CaminhoComNumero(escolhido, sugerido, 4), dir.filePath("Recibo 000004 - BIA.pdf"));
  EXPECT_EQ(nucleo::CaminhoComNumero(dir.filePath("Recibo.pdf"), "Recibo.pdf", 7), dir.filePath("Recibo 000007.pdf"));
  // Not booked: no number; a name of the user's own: kept.
  EXPECT_EQ(nucleo::CaminhoComNumero(escolhido, sugerido, 0), escolhido);
  EXPECT_EQ(nucleo::CaminhoComNumero(dir.filePath("meu.pdf"), sugerido, 4), dir.filePath("meu.pdf"));
  // A file of that name from another book is not overwritten.
  { QFile(dir.filePath("Recibo 000004 - BIA.pdf")).open(QIODevice::WriteOnly); }
  EXPECT_EQ(nucleo::CaminhoComNumero(escolhido, sugerido, 4), dir.filePath("Recibo 000004 - BIA (2).pdf"));
}

}  // namespace

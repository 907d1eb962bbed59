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

// A long name is cut between whole characters to what a file name holds,
// with room for the number: every such name can be made on a real disk.
TEST(NomesDeArquivo, NomeLongoEncurtadoPorCaracteresInteiros) {
  QTemporaryDir dir;
  struct Caso {
    const char* nome;
    QString caractere;  // one character, repeated
    int repeticoes;
    int esperados;      // characters kept
  };
  const Caso casos[] = {
      {"ASCII", QStringLiteral("A"), 300, 100},
      {"two bytes", QString::fromUtf8("É"), 300, 100},
      {"three bytes", QString::fromUtf8("語"), 300, 66},
      {"a letter and its accent", QString::fromUtf8("E\u0301"), 300, 66},
      {"a flag of two code points", QString::fromUtf8("🇧🇷"), 50, 25},
      {"four bytes", QString::fromUtf8("𝄞"), 300, 50},
  };
  for (const Caso& c : casos) {
    const QString texto = c.caractere.repeated(c.repeticoes);
    const QString curto = nucleo::ParaNomeDeArquivo(texto);
    EXPECT_EQ(curto, c.caractere.repeated(c.esperados)) << c.nome;
    EXPECT_LE(curto.toUtf8().size(), nucleo::kBytesNome) << c.nome;
    // The longest name it can become, made for real.
    const QString sugerido = nucleo::NomeSugeridoPdf(texto);
    EXPECT_TRUE(nucleo::NomeCabeNoDisco(dir.filePath(sugerido), sugerido)) << c.nome;
    QFile arquivo(dir.filePath(QStringLiteral("Recibo 999999999999 - %1 (99).pdf").arg(curto)));
    EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly)) << c.nome << ": " << arquivo.errorString().toStdString();
  }
  // An emoji of seven code points (the file name's rules make its joiners
  // dashes) is kept whole or not at all.
  const QString familia = QString::fromUtf8("👩\u200d👩\u200d👧\u200d👦");
  EXPECT_EQ(nucleo::Encurtado(familia.repeated(30)), familia.repeated(8));
  // Short enough: kept whole, trailing blank and all.
  EXPECT_EQ(nucleo::Encurtado(QStringLiteral("ANA ")), "ANA ");
  // A name of the user's own that the disk cannot hold is told apart.
  const QString longo = dir.filePath(QString(256, QLatin1Char('b')));
  EXPECT_FALSE(nucleo::NomeCabeNoDisco(longo, QStringLiteral("Recibo.pdf")));
  EXPECT_TRUE(nucleo::NomeCabeNoDisco(dir.filePath(QString(255, QLatin1Char('b'))), QStringLiteral("Recibo.pdf")));
  EXPECT_FALSE(nucleo::NomeCabeNoDisco(dir.filePath(QString(240, QLatin1Char('b'))), QString(240, QLatin1Char('b'))));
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

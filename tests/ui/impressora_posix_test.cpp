// What the window's process has mapped of the printing (/proc/self/maps of
// ui_janela_mapas): at start neither Qt Print Support, nor libcups, nor the
// printing module; all three once the printer is first asked for. Without
// the module that ask says why in the user's words, and a PDF is still drawn.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>

#include "i18n/mensagens.h"
#include "i18n/traducoes.h"

namespace {

// What ui_janela_mapas wrote, its modules looked for in `pastaModulos`.
QString SaidaDaJanela(const QString& pastaModulos) {
  QTemporaryDir casa;
  QProcess p;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("RECIBO_PASTA_MODULOS"), pastaModulos);
  p.setProcessEnvironment(ambiente);
  p.start(QStringLiteral(RECIBO_JANELA_MAPAS), {casa.path()});
  p.waitForFinished(120000);
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

TEST(ModuloImpressora, AJanelaSoCarregaAImpressaoAoPrimeiroUso) {
  const QString saida = SaidaDaJanela(QStringLiteral(RECIBO_PASTA_MODULO_OBRA));
  const std::string texto = saida.toStdString();
  EXPECT_FALSE(saida.contains(QStringLiteral("MAPA antes:"))) << texto;
  for (const char* biblioteca : {"libQt6PrintSupport", "libcups", "/" RECIBO_ARQUIVO_MODULO_IMPRESSORA}) {
    EXPECT_TRUE(saida.contains(QStringLiteral("MAPA depois: ")) &&
                saida.section(QStringLiteral("MAPA depois: "), 1).contains(QLatin1String(biblioteca)))
        << biblioteca << "\n" << texto;
  }
  EXPECT_TRUE(saida.contains(QStringLiteral("PDF: %PDF-"))) << texto;
}

TEST(ModuloImpressora, SemModuloDizPorQueEOPdfSaiAssimMesmo) {
  QTemporaryDir vazia;
  ASSERT_TRUE(vazia.isValid());
  const QString saida = SaidaDaJanela(vazia.path());
  const std::string texto = saida.toStdString();
  // The message as the program shows it: in Portuguese, naming the file.
  i18n::CarregarTraducoes();
  const std::string modelo(i18n::mensagens::smoduloimpressoraausente.Texto());
  ASSERT_NE(modelo.find("A impressão não está instalada"), std::string::npos) << modelo;
  EXPECT_NE(texto.find("ERRO: " + modelo.substr(0, modelo.find("%s")) + RECIBO_ARQUIVO_MODULO_IMPRESSORA),
            std::string::npos) << texto;
  EXPECT_FALSE(saida.contains(QStringLiteral("MAPA"))) << texto;
  EXPECT_TRUE(saida.contains(QStringLiteral("PDF: %PDF-"))) << texto;
}

}  // namespace

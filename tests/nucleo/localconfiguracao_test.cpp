// Where a copy keeps its settings and its book, on this system's folders:
// an installed copy in the user's configuration folder, an unpacked one
// beside its executable.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "nucleo/localconfiguracao.h"

namespace {

// RECIBO_PASTA_INSTALADA is where this system installs the program (under
// /usr here, under Program Files on Windows); it need not exist.
TEST(LocalDaCopia, InstaladaNaPastaDoUsuarioDesempacotadaAoLado) {
  QTemporaryDir dir;
  const QString usuario = dir.filePath("Quarvel Recibo");
  const QString instalada = QStringLiteral(RECIBO_PASTA_INSTALADA);
  const nucleo::TLocalConfiguracao local = nucleo::LocalConfiguracao(instalada, usuario);
  EXPECT_EQ(local.pasta, usuario);
  EXPECT_EQ(local.arquivo, usuario + "/recibo.ini");
  EXPECT_EQ(local.ArquivoLivro(), usuario + "/recibos.db");
  EXPECT_EQ(QDir::cleanPath(local.padroes), QDir::cleanPath(instalada + "/recibo.ini"));

  const QString solta = dir.filePath("pendrive/QuarvelRecibo");
  ASSERT_TRUE(QDir().mkpath(solta));
  const nucleo::TLocalConfiguracao aoLado = nucleo::LocalConfiguracao(solta, usuario);
  EXPECT_EQ(aoLado.pasta, solta);
  EXPECT_EQ(aoLado.ArquivoLivro(), solta + "/recibos.db");
  EXPECT_TRUE(aoLado.padroes.isEmpty());
}

// The tests' own executable is a copy in a folder it may write: its
// settings are beside it.
TEST(LocalDaCopia, ProgramaEmPastaGravavelGuardaAoLado) {
  const nucleo::TLocalConfiguracao local = nucleo::LocalConfiguracaoDoPrograma();
  EXPECT_EQ(local.pasta, QDir::cleanPath(QCoreApplication::applicationDirPath()));
  EXPECT_TRUE(local.padroes.isEmpty());
}

}  // namespace

// The income-tax files hold the payers' CPFs: on a POSIX system each one
// written is the owner's alone (0600), whatever the umask lets through.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "livro/livro.h"
#include "nucleo/carneleao.h"

namespace {

class UmaskZero {
 public:
  UmaskZero() : antiga_(::umask(0)) {}
  ~UmaskZero() { ::umask(antiga_); }
  UmaskZero(const UmaskZero&) = delete;
  UmaskZero& operator=(const UmaskZero&) = delete;

 private:
  mode_t antiga_;
};

unsigned Modo(const QString& caminho) {
  struct stat estado {};
  if (::stat(QFile::encodeName(caminho).constData(), &estado) != 0) return 07777;
  return static_cast<unsigned>(estado.st_mode) & 0777u;
}

TEST(CarneLeaoPosix, CadaArquivoSoDoDono) {
  QTemporaryDir pasta;
  livro::TLivroRecibos livro(pasta.filePath(QStringLiteral("recibos.db")));
  for (int i = 0; i < 1001; ++i) {
    recibo::TRecibo r;
    r.data = "2025-08-01";
    r.valorCentavos = 100 + i;
    r.pagador = "ANA SOUZA";
    r.cpfCnpj = "529.982.247-25";
    livro.Concluir(livro.Registrar(r), recibo::Situacao::Emitido);
  }
  const QString caminho = pasta.filePath(QStringLiteral("carne.csv"));
  // One there before, open to all, is replaced by one that is not.
  QFile antes(caminho);
  ASSERT_TRUE(antes.open(QIODevice::WriteOnly));
  antes.close();
  ASSERT_TRUE(QFile::setPermissions(caminho, QFile::Permissions(0x6666)));
  const UmaskZero umask;
  const QStringList gravados = nucleo::GravarCarneLeaoConferido(
      livro, {"529.982.247-25", "aluguel", "", ""}, {2025, 8}, caminho, {livro.Caminho()});
  ASSERT_EQ(gravados.size(), 2);
  for (const QString& g : gravados) EXPECT_EQ(Modo(g), 0600u) << g.toStdString();
}

}  // namespace

// The book on a small disk of the test's own, a tmpfs Linux mounts for root:
// full, and mounted read-only.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "livro/livro.h"
#include "suporte/recibos.h"

namespace {

using livro::TLivroRecibos;
using suporte::ReciboDoLivro;

// A small disk of the test's own (root only): a tmpfs mounted on a folder,
// gone with the test.
class Montagem : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only root mounts a disk";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=512k") != 0) {
      GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
    }
    montado_ = true;
  }
  void TearDown() override {
    if (montado_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  [[nodiscard]] bool SoLeitura() {
    return ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                   "size=512k") == 0;
  }
  // Fills the disk to its last byte.
  void Encher() {
    QFile enchimento(dir_.filePath("enchimento"));
    ASSERT_TRUE(enchimento.open(QIODevice::WriteOnly));
    const QByteArray bloco(4096, 'x');
    while (enchimento.write(bloco) == bloco.size() && enchimento.flush()) {
    }
    enchimento.write(QByteArray(1, 'x'));
  }
  [[nodiscard]] QString Caminho() const { return dir_.filePath("recibos.db"); }
  QTemporaryDir dir_;
  bool montado_ = false;
};

// A full disk says so, as the book's full disk, whichever of SQLite's
// codes it comes as; the receipts already there are kept.
TEST_F(Montagem, DiscoCheioDizQueEstaCheio) {
  {
    TLivroRecibos livro(Caminho());
    livro.Registrar(ReciboDoLivro("ANA"));
  }
  Encher();
  livro::Recibo grande = ReciboDoLivro("BIA");
  grande.referente = std::string(300000, 'R');
  try {
    TLivroRecibos livro(Caminho());
    for (int i = 0; i < 100; ++i) livro.Registrar(grande);
    ADD_FAILURE() << "booked on a full disk";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), i18n::Formatar(i18n::mensagens::slivrocheio.Texto(), {Caminho().toStdString()}));
  }
  ASSERT_TRUE(QFile::remove(dir_.filePath("enchimento")));
  EXPECT_EQ(TLivroRecibos(Caminho()).Ler(1)->pagador, "ANA");
}

// A book on a disk mounted read-only is read, and a booking there says
// that the disk is read-only, not that the file cannot be opened.
TEST_F(Montagem, MontagemSoLeituraDizQueEhSoLeitura) {
  {
    TLivroRecibos livro(Caminho());
    livro.Registrar(ReciboDoLivro("ANA"));
  }
  ASSERT_TRUE(SoLeitura()) << std::strerror(errno);
  const std::string esperado =
      i18n::Formatar(i18n::mensagens::slivromontagemleitura.Texto(), {Caminho().toStdString()});
  try {
    TLivroRecibos livro(Caminho());
    livro.Registrar(ReciboDoLivro("BIA"));
    ADD_FAILURE() << "booked on a read-only disk";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), esperado);
  }
}

}  // namespace

// The history's reads on workers: the answers of a search given up never
// reach the list, however late they come, and a book that cannot be read
// says why.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>

#include "livro/livro.h"
#include "ui/buscahistorico.h"

namespace {

class BuscaHistorico : public ::testing::Test {
 protected:
  void SetUp() override {
    livro::TLivroRecibos livro(Arquivo());
    livro::Recibo r;
    r.data = "2026-12-16";
    r.valorCentavos = 1000;
    for (const char* pagador : {"ANA", "BRUNO", "ANA MARIA"}) {
      r.pagador = pagador;
      livro.Registrar(r);
    }
  }
  [[nodiscard]] QString Arquivo() const { return pasta_.filePath(QStringLiteral("recibos.db")); }
  [[nodiscard]] ui::TBuscaHistorico::Abertura Abrir() const {
    return [arquivo = Arquivo()] { return std::make_unique<livro::TLivroRecibos>(arquivo); };
  }
  QTemporaryDir pasta_;
};

livro::FiltroHistorico Texto(const char* texto) {
  livro::FiltroHistorico f;
  f.texto = QString::fromUtf8(texto);
  return f;
}

TEST_F(BuscaHistorico, RespostaDeBuscaAbandonadaNuncaChega) {
  // The first search's book opens only when let go, after the second has
  // answered: its reads are under way when the second search begins. (Let
  // go in any case before the reads are waited for, at the end.)
  std::atomic<bool> comecou{false}, solta{false}, aberta{false};
  ui::TBuscaHistorico busca;
  QSignalSpy paginas(&busca, &ui::TBuscaHistorico::PaginaLida);
  QSignalSpy totais(&busca, &ui::TBuscaHistorico::TotaisLidos);
  const std::unique_ptr<std::atomic<bool>, void (*)(std::atomic<bool>*)> soltar(
      &solta, [](std::atomic<bool>* s) { *s = true; });
  busca.Nova([&, abrir = Abrir()] {
    comecou = true;
    while (!solta) QThread::yieldCurrentThread();
    auto livro = abrir();
    aberta = true;
    return livro;
  });
  busca.Pagina(Texto("ana"), std::nullopt, 10);
  busca.Totais(Texto("ana"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return comecou.load(); }, 5000));
  const std::uint64_t segunda = busca.Nova(Abrir());
  busca.Pagina(Texto("bruno"), std::nullopt, 10);
  busca.Totais(Texto("bruno"));
  EXPECT_TRUE(busca.Ocupada());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !busca.Ocupada(); }, 5000));
  solta = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return aberta.load(); }, 5000));
  // No answer is the outcome, and an absence has no moment to wait for:
  // events run for a while after the first search's book is open, in which
  // its answers, had they been handed on, would have come.
  EXPECT_FALSE(QTest::qWaitFor([&] { return paginas.size() > 1 || totais.size() > 1; }, 200));
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_EQ(paginas[0][0].value<std::uint64_t>(), segunda);
  const auto pagina = paginas[0][1].value<ui::TPaginaLida>();
  ASSERT_EQ(pagina.linhas.size(), 1U);
  EXPECT_EQ(pagina.linhas[0].pagador, "BRUNO");
  EXPECT_EQ(pagina.proximoNumero, 4);
  EXPECT_TRUE(pagina.fim);
  ASSERT_EQ(totais.size(), 1);
  EXPECT_EQ(totais[0][1].value<livro::TotaisHistorico>().quantidade, 1);
  EXPECT_FALSE(busca.Ocupada());
}

// A page after the last row reads on from there; a book that cannot be
// opened answers with its reason, and the search is no longer busy.
TEST_F(BuscaHistorico, PaginaSeguinteEFalhaComMotivo) {
  ui::TBuscaHistorico busca;
  QSignalSpy paginas(&busca, &ui::TBuscaHistorico::PaginaLida);
  QSignalSpy falhas(&busca, &ui::TBuscaHistorico::Falhou);
  busca.Nova(Abrir());
  livro::LinhaHistorico depois;
  depois.numero = 3;
  busca.Pagina({}, depois, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !busca.Ocupada(); }, 5000));
  ASSERT_EQ(paginas.size(), 1);
  const auto pagina = paginas[0][1].value<ui::TPaginaLida>();
  EXPECT_EQ(pagina.depoisDe, std::optional<std::int64_t>(3));
  ASSERT_EQ(pagina.linhas.size(), 1U);
  EXPECT_EQ(pagina.linhas[0].numero, 2);
  EXPECT_FALSE(pagina.fim);  // a full page: there may be more

  busca.Nova([]() -> std::unique_ptr<livro::TLivro> { throw livro::ErroLivro("o livro sumiu"); });
  busca.Totais({});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !busca.Ocupada(); }, 5000));
  ASSERT_EQ(falhas.size(), 1);
  EXPECT_EQ(falhas[0][1].toString(), QStringLiteral("o livro sumiu"));
  EXPECT_FALSE(falhas[0][2].toBool()) << "the totals' failure, not the list's";
}

}  // namespace

// The paper's texts are resource strings: with the program's catalogs they
// print as they always have, and a catalog entry under one of their keys
// changes what the paper says, on the receipt and on the year's statement.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "canvasgravador.h"
#include "i18n/tabelarecursos.h"
#include "i18n/traducoes.h"
#include "impressao/informe.h"
#include "impressao/recibo.h"
#include "impressao/textos.h"
#include "suporte/formato.h"
#include "suporte/recibos.h"

namespace impressao {
namespace {

using teste::CanvasGravador;
using teste::Operacao;

std::vector<std::string> TextosDesenhados(const CanvasGravador& canvas) {
  std::vector<std::string> textos;
  for (const Operacao& o : canvas.operacoes) {
    if (o.tipo == Operacao::Tipo::Texto) textos.push_back(o.texto);
  }
  return textos;
}

bool Tem(const std::vector<std::string>& textos, const std::string& texto) {
  return std::find(textos.begin(), textos.end(), texto) != textos.end();
}

// GIVEN a catalog of the test's own in a folder, loaded into the program's
// table; afterwards the program's catalogs are loaded again, as at start-up.
class TextosDoPapel : public suporte::FormatoBrasileiroTeste {
 protected:
  void TearDown() override { i18n::CarregarTraducoes(); }

  void Carregar(const char* po) {
    QFile arquivo(pasta_.filePath(QStringLiteral("EXTRANSLATION_TESTE")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(po);
    arquivo.close();
    i18n::CarregarTraducoes(pasta_.path(), i18n::TabelaRecursos::Global());
  }

  QTemporaryDir pasta_;
};

TEST_F(TextosDoPapel, ComOsCatalogosDoProgramaOPapelDizOQueSempreDisse) {
  CanvasGravador canvas(254, 254);
  ImprimirRecibo(canvas, suporte::DadosDaPagina());
  const std::vector<std::string> textos = TextosDesenhados(canvas);
  for (const char* rotulo : {"RECIBO", "Valor", "Recebi(emos) de", "Endereço", "A importancia de", "Referente a",
                             "Emitente", "CPF/CNPJ", "Assinatura"}) {
    EXPECT_TRUE(Tem(textos, rotulo)) << rotulo;
  }
  EXPECT_EQ(TituloInforme(2026), "Informe de pagamentos - 2026");
  // Every text of the paper is in the table under its own key.
  for (const i18n::RecursoTexto* t : {&textos::srecibo, &textos::srodape, &textos::sinformetotalano1}) {
    EXPECT_NE(i18n::TabelaRecursos::Global().Procurar(t->Chave()), nullptr) << t->Chave();
    EXPECT_EQ(t->Texto(), t->Padrao()) << t->Chave();
  }
}

TEST_F(TextosDoPapel, UmaEntradaDoCatalogoMudaOReciboEOInforme) {
  Carregar(
      "#: impressao.srecibo\nmsgid \"RECIBO\"\nmsgstr \"RECEIPT\"\n\n"
      "#: impressao.spagoemcheque\nmsgid \"Pago em %s - Nº %s\"\nmsgstr \"Paid by %s, cheque %s\"\n\n"
      "#: impressao.sinformetitulo\nmsgid \"Informe de pagamentos - %s\"\nmsgstr \"Payments of %s\"\n");
  recibo::TRecibo r = suporte::DadosDaPagina();
  r.formaPagamento = "Cheque";
  r.referenciaPagamento = "123456";
  CanvasGravador canvas(254, 254);
  ImprimirRecibo(canvas, r);
  const std::vector<std::string> textos = TextosDesenhados(canvas);
  EXPECT_TRUE(Tem(textos, "RECEIPT"));
  EXPECT_FALSE(Tem(textos, "RECIBO"));
  EXPECT_TRUE(Tem(textos, "Paid by Cheque, cheque 123456"));
  EXPECT_TRUE(Tem(textos, "Assinatura")) << "the texts without an entry keep theirs";
  EXPECT_EQ(TituloInforme(2026), "Payments of 2026");
}

// A translation whose placeholders differ from the default's is not used.
TEST_F(TextosDoPapel, EntradaComMarcadoresErradosNaoEUsada) {
  Carregar("#: impressao.srodape\nmsgid \"Programa GRÁTIS para automação comercial - %s\"\nmsgstr \"Free program\"\n");
  EXPECT_EQ(TextoRodape().rfind("Programa GRÁTIS para automação comercial - ", 0), 0u) << TextoRodape();
}

}  // namespace
}  // namespace impressao

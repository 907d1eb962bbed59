// "--carne-leao" run as the real executable on a real book beside it: the
// file it writes byte for byte, the month alone, and each refusal with its
// exit status and message naming the option or what the settings lack.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "linhacomando_programa.h"
#include "livro/livro.h"
#include "recibo/recibo.h"

namespace {

class CarneLeaoPrograma : public LinhaDeComando {
 protected:
  void Configurar(const QByteArray& linhas) const {
    QFile f(Configuracao());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Config]\n" + linhas);
  }
  // A landlady's year: three rents, one cancelled, one of the year before,
  // one of another issuer of the same book.
  void PreencherAlugueis() const {
    livro::TLivroRecibos livro(Livro());
    auto emitir = [&livro](const char* pagador, const char* data, std::int64_t centavos,
                           const char* cpf = "111.444.777-35") {
      livro::Recibo r;
      r.pagador = pagador;
      r.data = data;
      r.valorCentavos = centavos;
      r.referente = std::string("ALUGUEL ") + data;
      r.emitente = "MARIA PROPRIETÁRIA";
      r.cpfCnpj = cpf;
      const std::int64_t numero = livro.Registrar(r);
      livro.Concluir(numero, recibo::Situacao::Emitido);
      return numero;
    };
    emitir("ANA SOUZA", "2025-12-05", 140000);
    emitir("ANA SOUZA", "2026-01-05", 150000);
    emitir("BRUNO LIMA", "2026-01-06", 90000, "529.982.247-25");
    livro.Cancelar(emitir("BRUNO LIMA", "2026-01-07", 90000), "Valor errado");
    emitir("CARLA; DIAS", "2026-02-05", 120050);
  }
  static QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(CarneLeaoPrograma, UmaLinhaPorReciboValidoDoAnoOuDoMes) {
  Configurar("CPF/CNPJ=111.444.777-35\nNaturezaRendimento=aluguel\n");
  PreencherAlugueis();
  const QString csv = Arquivo("carne.csv");
  const Resultado ano = Rodar({"--carne-leao", "2026", "--saida", csv});
  ASSERT_EQ(ano.codigo, 0) << ano.erros.toStdString();
  EXPECT_EQ(ano.erros, "");
  EXPECT_EQ(QString(ano.saida).replace("\r\n", "\n"), csv + "\n");  // the file written, named
  EXPECT_EQ(Ler(csv), QByteArray("05/01/2026;R01.003.001;;1500,00;;ALUGUEL 2026-01-05 - Recibo N\xBA 000002;PF\r\n"
                                 "05/02/2026;R01.003.001;;1200,50;;ALUGUEL 2026-02-05 - Recibo N\xBA 000005;PF\r\n"));
  EXPECT_FALSE(QFile::exists(Arquivo("carne-2.csv")));

  const QString janeiro = Arquivo("janeiro.csv");
  for (const char* mes : {"01", "1"}) {
    const Resultado r = Rodar({"--carne-leao", "2026", "--mes", mes, "--saida", janeiro});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(Ler(janeiro), QByteArray("05/01/2026;R01.003.001;;1500,00;;ALUGUEL 2026-01-05 - Recibo N\xBA 000002;PF\r\n"))
        << mes;
  }
  // A month without receipts: an empty file, which imports nothing.
  const QString marco = Arquivo("marco.csv");
  const Resultado vazio = Rodar({"--carne-leao=2026", "--mes=03", "--saida", marco});
  ASSERT_EQ(vazio.codigo, 0) << vazio.erros.toStdString();
  EXPECT_TRUE(QFileInfo(marco).isFile());
  EXPECT_EQ(QFileInfo(marco).size(), 0);
}

TEST_F(CarneLeaoPrograma, RecusasComCodigoEMensagem) {
  PreencherAlugueis();
  const QString csv = Arquivo("carne.csv");
  const struct {
    QByteArray configuracao;
    QStringList argumentos;
    const char* mensagem;
  } casos[] = {
      // What the line lacks or mixes, named by its option.
      {"", {"--carne-leao", "2026"}, "--carne-leao precisa de --saida ARQUIVO.csv"},
      {"", {"--carne-leao", "26", "--saida", csv}, "Ano inválido \"26\""},
      {"", {"--carne-leao", "2026", "--mes", "13", "--saida", csv}, "Mês inválido \"13\" (de 01 a 12)"},
      {"", {"--carne-leao", "2026", "--mes", "0", "--saida", csv}, "Mês inválido \"0\" (de 01 a 12)"},
      {"", {"--carne-leao", "2026", "--mes", "+1", "--saida", csv}, "Mês inválido \"+1\" (de 01 a 12)"},
      {"", {"--carne-leao", "2026", "--mes"}, "A opção --mes precisa de um valor"},
      {"", {"--mes", "01", "--exportar-csv", csv}, "A opção --mes só vale com --carne-leao"},
      {"", {"--carne-leao", "2026", "--pagador", "ANA", "--saida", csv}, "A opção --pagador só vale com --informe-anual"},
      {"", {"--carne-leao", "2026", "--informe-anual", "2026", "--saida", csv}, "Indique um trabalho"},
      // What the settings lack.
      {"CPF/CNPJ=111.444.777-35\n", {"--carne-leao", "2026", "--saida", csv}, "Escolha a natureza do rendimento"},
      {"CPF/CNPJ=11.222.333/0001-81\nNaturezaRendimento=aluguel\n", {"--carne-leao", "2026", "--saida", csv},
       "O Carnê-Leão é só de pessoas físicas"},
      {"CPF/CNPJ=111.444.777-35\nNaturezaRendimento=trabalho\n", {"--carne-leao", "2026", "--saida", csv},
       "Informe o código da ocupação"},
      // The book holds no payer's CPF for work's rows.
      {"CPF/CNPJ=111.444.777-35\nNaturezaRendimento=trabalho\nOcupacao=225\n", {"--carne-leao", "2026", "--saida", csv},
       "O trabalho não assalariado pede o CPF de quem pagou"},
  };
  for (const auto& c : casos) {
    Configurar(c.configuracao);
    const Resultado r = Rodar(c.argumentos);
    EXPECT_EQ(r.codigo, 1) << c.argumentos.join(' ').toStdString();
    EXPECT_TRUE(r.erros.startsWith(QString::fromUtf8(c.mensagem))) << r.erros.toStdString();
    EXPECT_EQ(r.saida, "");
  }
  const Resultado semCpf = Rodar({"--carne-leao", "2026", "--saida", csv});
  EXPECT_TRUE(semCpf.erros.contains(QString::fromUtf8("Nº 000002 - ANA SOUZA"))) << semCpf.erros.toStdString();
  EXPECT_TRUE(semCpf.erros.contains(QString::fromUtf8("Nº 000005 - CARLA; DIAS"))) << semCpf.erros.toStdString();
  EXPECT_FALSE(semCpf.erros.contains(QString::fromUtf8("Nº 000004"))) << semCpf.erros.toStdString();  // cancelled
  EXPECT_EQ(QDir(fora_.path()).entryList(QDir::Files), QStringList{});  // nothing written
}

// What the book keeps of the payer and the items makes the rows: the payer's
// CPF on trabalho's rows, a company's CNPJ as a PJ row, and the rent's
// deduction from the items marked as paid by the landlord.
TEST_F(CarneLeaoPrograma, CpfCnpjDoPagadorEItensMarcadosGuardadosNoLivro) {
  {
    livro::TLivroRecibos livro(Livro());
    auto emitir = [&livro](const char* pagador, const char* cpfPagador, const char* data,
                           std::vector<recibo::TItem> itens) {
      livro::Recibo r;
      r.pagador = pagador;
      r.cpfCnpjPagador = cpfPagador;
      r.data = data;
      r.itens = std::move(itens);
      r.valorCentavos = recibo::SomaItens(r.itens);
      r.referente = "JANEIRO";
      r.emitente = "MARIA";
      r.cpfCnpj = "111.444.777-35";
      livro.Concluir(livro.Registrar(r), recibo::Situacao::Emitido);
    };
    emitir("ANA SOUZA", "529.982.247-25", "2026-01-05",
           {{"ALUGUEL", 150000}, {"IPTU", 12000, true}, {"CONDOMÍNIO", 30000, true}});
    emitir("LOJAS ALFA LTDA", "11.222.333/0001-81", "2026-01-10", {{"ALUGUEL", 90000}, {"IPTU", 5000, false}});
  }
  const QString csv = Arquivo("carne.csv");
  const struct {
    QByteArray configuracao;
    QByteArray linhas;
  } casos[] = {
      {"NaturezaRendimento=aluguel\n",
       "05/01/2026;R01.003.001;;1920,00;420,00;JANEIRO - Recibo N\xBA 000001;PF\r\n"
       "10/01/2026;R01.003.001;;950,00;;JANEIRO - Recibo N\xBA 000002;PJ;;;;11222333000181;N\r\n"},
      {"NaturezaRendimento=trabalho\nOcupacao=225\n",
       "05/01/2026;R01.001.001;225;1920,00;;JANEIRO - Recibo N\xBA 000001;PF;52998224725;;S\r\n"
       "10/01/2026;R01.001.001;225;950,00;;JANEIRO - Recibo N\xBA 000002;PJ;;;;11222333000181;N\r\n"},
      {"NaturezaRendimento=saude\nOcupacao=225\nRegistroProfissional=CRM-SP 12345\n",
       "05/01/2026;R01.001.001;225;1920,00;;JANEIRO - Recibo N\xBA 000001;PF;52998224725;52998224725;;;;;S;11144477735;CRM-SP 12345\r\n"
       "10/01/2026;R01.001.001;225;950,00;;JANEIRO - Recibo N\xBA 000002;PJ;;;;11222333000181;N\r\n"},
  };
  for (const auto& c : casos) {
    Configurar("CPF/CNPJ=111.444.777-35\n" + c.configuracao);
    const Resultado r = Rodar({"--carne-leao", "2026", "--mes", "01", "--saida", csv});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(QString::fromLatin1(Ler(csv)).toStdString(), QString::fromLatin1(c.linhas).toStdString())
        << c.configuracao.toStdString();
  }
}

// The output is never one of the program's own files.
TEST_F(CarneLeaoPrograma, SaidaNuncaEOLivro) {
  Configurar("CPF/CNPJ=111.444.777-35\nNaturezaRendimento=aluguel\n");
  PreencherAlugueis();
  ConferirSaidasDoProprioPrograma({{{"--carne-leao", "2026", "--saida", Livro()}, Livro()},
                                   {{"--carne-leao", "2026", "--saida", Configuracao()}, Configuracao()}});
}

}  // namespace

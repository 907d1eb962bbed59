// The income-tax file, row by row: each kind of income and payer as the
// Carnê-Leão Web's import models lay them out, the texts made safe, the
// receipts that count, the split into files of 1000 rows, the bytes on disk,
// and each refusal with its words.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "nucleo/carneleao.h"
#include "nucleo/nucleo.h"
#include "livro/livro.h"

namespace {

using nucleo::MontarCarneLeao;
using nucleo::TCarneLeao;
using nucleo::TEmitenteCarneLeao;
using recibo::TRecibo;

constexpr char kCpfEmitente[] = "529.982.247-25";

TEmitenteCarneLeao Emitente(const char* natureza, const char* ocupacao = "", const char* registro = "") {
  return {kCpfEmitente, natureza, ocupacao, registro};
}

TRecibo Recibo(std::int64_t numero, const char* data, std::int64_t centavos, const char* cpfPagador = "",
               const char* referente = "ALUGUEL DE JANEIRO") {
  TRecibo r;
  r.numero = numero;
  r.data = data;
  r.valorCentavos = centavos;
  r.pagador = "ANA SOUZA";
  r.cpfCnpjPagador = cpfPagador;
  r.referente = referente;
  r.emitente = "MARIA PROPRIETÁRIA";
  r.cpfCnpj = kCpfEmitente;
  r.situacao = recibo::Situacao::Emitido;
  return r;
}

// The one row of one receipt.
std::string Linha(const TRecibo& r, const TEmitenteCarneLeao& e) {
  const TCarneLeao c = MontarCarneLeao({r}, e, {2025, std::nullopt});
  if (c.recusa) return "recusado: " + *c.recusa;
  if (c.arquivos.size() != 1 || c.arquivos[0].size() != 1) return "sem uma linha";
  return c.arquivos[0][0];
}

TRecibo ComItens(TRecibo r, std::vector<recibo::TItem> itens) {
  r.itens = std::move(itens);
  r.valorCentavos = recibo::SomaItens(r.itens);
  return r;
}

TEST(CarneLeao, CadaLinhaComoOModeloDaReceita) {
  const std::string longo(300, 'X');
  const struct {
    const char* caso;
    TRecibo recibo;
    TEmitenteCarneLeao emitente;
    std::string linha;
  } casos[] = {
      // Rent from a person: seven fields, no CPF in them, whether the payer's is known or not.
      {"aluguel PF", Recibo(1, "2025-01-15", 150000), Emitente("aluguel"),
       "15/01/2025;R01.003.001;;1500,00;;ALUGUEL DE JANEIRO - Recibo Nº 000001;PF"},
      {"aluguel PF com CPF", Recibo(2, "2025-01-15", 150000, "111.444.777-35"), Emitente("aluguel"),
       "15/01/2025;R01.003.001;;1500,00;;ALUGUEL DE JANEIRO - Recibo Nº 000002;PF"},
      // The charges the landlord pays on are the deduction, the whole received the amount.
      {"aluguel com dedução",
       ComItens(Recibo(3, "2025-02-05", 0),
                {{"ALUGUEL", 150000, false}, {"CONDOMÍNIO", 45000, true}, {"IPTU", 12050, true}}),
       Emitente("aluguel"), "05/02/2025;R01.003.001;;2070,50;570,50;ALUGUEL DE JANEIRO - Recibo Nº 000003;PF"},
      {"aluguel sem item marcado", ComItens(Recibo(4, "2025-02-05", 0), {{"ALUGUEL", 150000}, {"IPTU", 12000}}),
       Emitente("aluguel"), "05/02/2025;R01.003.001;;1620,00;;ALUGUEL DE JANEIRO - Recibo Nº 000004;PF"},
      // A company pays: "PJ" and its CNPJ in field 11, no tax withheld known.
      {"aluguel PJ", Recibo(5, "2025-03-10", 300000, "11.222.333/0001-81"), Emitente("aluguel"),
       "10/03/2025;R01.003.001;;3000,00;;ALUGUEL DE JANEIRO - Recibo Nº 000005;PJ;;;;11222333000181;N"},
      {"CNPJ alfanumérico", Recibo(6, "2025-03-10", 300000, "12.ABC.345/01DE-35"), Emitente("outros"),
       "10/03/2025;R01.004.001;;3000,00;;ALUGUEL DE JANEIRO - Recibo Nº 000006;PJ;;;;12ABC34501DE35;N"},
      // Work: the occupation's code, the payer's CPF, the one served not named apart.
      {"trabalho PF", Recibo(7, "2025-04-01", 35000, "111.444.777-35", "CONSERTO DO CHUVEIRO"),
       Emitente("trabalho", "225"),
       "01/04/2025;R01.001.001;225;350,00;;CONSERTO DO CHUVEIRO - Recibo Nº 000007;PF;11144477735;;S"},
      {"trabalho PJ", Recibo(8, "2025-04-01", 35000, "11222333000181", "CONSERTO"), Emitente("trabalho", "225"),
       "01/04/2025;R01.001.001;225;350,00;;CONSERTO - Recibo Nº 000008;PJ;;;;11222333000181;N"},
      // Work's items are no deduction of the row.
      {"trabalho sem dedução", ComItens(Recibo(9, "2025-04-02", 0, "11144477735", "PEÇAS"), {{"PEÇA", 5000, true}}),
       Emitente("trabalho", "225"), "02/04/2025;R01.001.001;225;50,00;;PEÇAS - Recibo Nº 000009;PF;11144477735;;S"},
      // Receita Saúde: the payer as the patient, the mark, the professional's CPF and registration.
      {"saúde PF", Recibo(10, "2025-10-01", 20050, "111.444.777-35", "SESSÃO"), Emitente("saude", "255", "CRP 06/12345"),
       "01/10/2025;R01.001.001;255;200,50;;SESSÃO - Recibo Nº 000010;PF;11144477735;11144477735;;;;;S;52998224725;"
       "CRP 06/12345"},
      {"outros PF", Recibo(11, "2025-12-31", 5, "", "COMISSÃO"), Emitente("outros"),
       "31/12/2025;R01.004.001;;0,05;;COMISSÃO - Recibo Nº 000011;PF"},
      // No thousands separator, whatever the amount.
      {"valor grande", Recibo(12, "2025-06-30", 123456789, ""), Emitente("aluguel"),
       "30/06/2025;R01.003.001;;1234567,89;;ALUGUEL DE JANEIRO - Recibo Nº 000012;PF"},
      // Texts: a ";" or a line break is replaced, never let through, nor the text dropped.
      {"texto com ; e quebra", Recibo(13, "2025-05-02", 1000, "", "ALUGUEL; MAIO\r\nE JUNHO\tLOJA"),
       Emitente("aluguel"), "02/05/2025;R01.003.001;;10,00;;ALUGUEL, MAIO E JUNHO LOJA - Recibo Nº 000013;PF"},
      {"sem referente", Recibo(14, "2025-05-02", 1000, "", ""), Emitente("aluguel"),
       "02/05/2025;R01.003.001;;10,00;;Recibo Nº 000014;PF"},
      // Too long a text is cut to 255 characters, the receipt's number kept.
      {"texto longo", Recibo(15, "2025-05-02", 1000, "", longo.c_str()), Emitente("aluguel"),
       "02/05/2025;R01.003.001;;10,00;;" + std::string(236, 'X') + " - Recibo Nº 000015;PF"},
      {"registro com ;", Recibo(16, "2025-10-01", 100, "11144477735", "S"), Emitente("saude", "255", "CRP;06\n1"),
       "01/10/2025;R01.001.001;255;1,00;;S - Recibo Nº 000016;PF;11144477735;11144477735;;;;;S;52998224725;CRP,06 1"},
  };
  for (const auto& c : casos) {
    const std::string linha = Linha(c.recibo, c.emitente);
    EXPECT_EQ(linha, c.linha) << c.caso;
    // Every text field within its limit, counted in characters.
    for (const QString& campo : QString::fromStdString(linha).split(QLatin1Char(';'))) {
      EXPECT_LE(campo.toUcs4().size(), nucleo::kTamanhoTextoCarneLeao) << c.caso;
    }
  }
}

TEST(CarneLeao, SoOsRecibosValidosDoEmitenteNoPeriodoEmOrdemDeData) {
  std::vector<TRecibo> recibos;
  recibos.push_back(Recibo(5, "2025-03-05", 100));
  recibos.push_back(Recibo(1, "2025-01-05", 100));
  TRecibo cancelado = Recibo(2, "2025-01-06", 100);
  cancelado.situacao = recibo::Situacao::Cancelado;
  recibos.push_back(cancelado);
  // Replaced by a correction: the book cancels it; a row that says so is left out either way.
  TRecibo substituido = Recibo(3, "2025-01-07", 100);
  substituido.substituidoPor = 4;
  recibos.push_back(substituido);
  recibos.push_back(Recibo(4, "2025-01-07", 200));
  for (const recibo::Situacao s : {recibo::Situacao::Falhou, recibo::Situacao::Interrompido, recibo::Situacao::Emitindo}) {
    TRecibo naoSaiu = Recibo(10 + static_cast<int>(s), "2025-01-08", 100);
    naoSaiu.situacao = s;
    recibos.push_back(naoSaiu);
  }
  TRecibo outroEmitente = Recibo(20, "2025-01-09", 100);
  outroEmitente.cpfCnpj = "111.444.777-35";
  recibos.push_back(outroEmitente);
  recibos.push_back(Recibo(21, "2024-12-31", 100));
  recibos.push_back(Recibo(22, "2026-01-01", 100));
  // The issuer's CPF typed bare on an older receipt is the same issuer.
  TRecibo semMascara = Recibo(23, "2025-03-01", 300);
  semMascara.cpfCnpj = "52998224725";
  recibos.push_back(semMascara);

  const auto numeros = [](const TCarneLeao& c) {
    std::string n;
    for (const std::string& linha : c.arquivos.at(0)) {
      n += QString::fromStdString(linha).section(QStringLiteral("Nº "), 1, 1).left(6).toStdString() + " ";
    }
    return n;
  };
  const TCarneLeao ano = MontarCarneLeao(recibos, Emitente("aluguel"), {2025, std::nullopt});
  ASSERT_FALSE(ano.recusa) << *ano.recusa;
  EXPECT_EQ(numeros(ano), "000001 000004 000023 000005 ");
  EXPECT_EQ(ano.recibos, 4);
  EXPECT_EQ(ano.totalCentavos, 700);
  const TCarneLeao janeiro = MontarCarneLeao(recibos, Emitente("aluguel"), {2025, 1});
  EXPECT_EQ(numeros(janeiro), "000001 000004 ");
  const TCarneLeao fevereiro = MontarCarneLeao(recibos, Emitente("aluguel"), {2025, 2});
  ASSERT_EQ(fevereiro.arquivos.size(), 1u);
  EXPECT_TRUE(fevereiro.arquivos[0].empty());
  EXPECT_FALSE(fevereiro.recusa);
}

TEST(CarneLeao, MilLinhasPorArquivo) {
  const struct {
    int recibos;
    std::vector<std::size_t> linhas;
  } casos[] = {{999, {999}}, {1000, {1000}}, {1001, {1000, 1}}, {2001, {1000, 1000, 1}}};
  for (const auto& c : casos) {
    std::vector<TRecibo> recibos;
    for (int i = 1; i <= c.recibos; ++i) recibos.push_back(Recibo(i, "2025-07-01", 100));
    const TCarneLeao carne = MontarCarneLeao(recibos, Emitente("aluguel"), {2025, std::nullopt});
    std::vector<std::size_t> linhas;
    for (const auto& a : carne.arquivos) linhas.push_back(a.size());
    EXPECT_EQ(linhas, c.linhas) << c.recibos;
    // The receipts in order across the files: the second begins where the first ends.
    if (carne.arquivos.size() > 1) {
      EXPECT_NE(carne.arquivos[0].back().find("Nº 001000"), std::string::npos);
      EXPECT_NE(carne.arquivos[1].front().find("Nº 001001"), std::string::npos);
    }
  }
}

TEST(CarneLeao, NomeDosArquivosSeguintes) {
  const struct {
    const char* primeiro;
    std::size_t indice;
    const char* nome;
  } casos[] = {
      {"/tmp/carne.csv", 0, "/tmp/carne.csv"},     {"/tmp/carne.csv", 1, "/tmp/carne-2.csv"},
      {"/tmp/carne.csv", 9, "/tmp/carne-10.csv"}, {"/tmp/carne", 1, "/tmp/carne-2"},
      {"/tmp/a.b/carne", 1, "/tmp/a.b/carne-2"},  {"/tmp/carne.2025.csv", 1, "/tmp/carne.2025-2.csv"},
      {"/tmp/.csv", 1, "/tmp/.csv-2"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(nucleo::NomeArquivoCarneLeao(QString::fromUtf8(c.primeiro), c.indice), QString::fromUtf8(c.nome))
        << c.primeiro << " " << c.indice;
  }
}

TEST(CarneLeao, ArquivoEmLatin1ComCrLf) {
  const QByteArray bytes = nucleo::ConteudoCarneLeao({"01/01/2025;R01.004.001;;1,00;;SESSÃO Nº 1;PF", "b€"});
  EXPECT_EQ(bytes, QByteArray("01/01/2025;R01.004.001;;1,00;;SESS\xC3O N\xBA 1;PF\r\nb?\r\n"));
  EXPECT_EQ(nucleo::ConteudoCarneLeao({}), QByteArray());
}

TEST(CarneLeao, RecusasDizemOQueFalta) {
  const TRecibo semCpf = Recibo(7, "2025-04-01", 100, "");
  const TRecibo comCpf = Recibo(8, "2025-04-01", 100, "111.444.777-35");
  const struct {
    const char* caso;
    TEmitenteCarneLeao emitente;
    std::vector<TRecibo> recibos;
    std::vector<std::string> trechos;  // in the message
  } casos[] = {
      {"emitente com CNPJ", {"11.222.333/0001-81", "aluguel", "", ""}, {comCpf},
       {"só de pessoas físicas", "CNPJ (11.222.333/0001-81)"}},
      {"emitente sem CPF", {"", "aluguel", "", ""}, {comCpf}, {"informe o CPF do emitente"}},
      {"emitente com CPF incompleto", {"529.982.247", "aluguel", "", ""}, {comCpf}, {"informe o CPF do emitente"}},
      {"natureza não escolhida", Emitente(""), {comCpf}, {"Escolha a natureza do rendimento", "Imposto de renda"}},
      {"natureza desconhecida", Emitente("salario"), {comCpf}, {"Escolha a natureza do rendimento"}},
      {"trabalho sem ocupação", Emitente("trabalho"), {comCpf}, {"código da ocupação", "O trabalho não assalariado"}},
      {"ocupação que não é código", Emitente("trabalho", "encanador"), {comCpf}, {"código da ocupação"}},
      {"saúde sem ocupação", Emitente("saude", "", "CRM 1"), {comCpf}, {"código da ocupação", "O Receita Saúde"}},
      {"saúde sem registro", Emitente("saude", "225"), {comCpf}, {"registro profissional"}},
      {"saúde com registro em branco", Emitente("saude", "225", "  "), {comCpf}, {"registro profissional"}},
      {"trabalho sem CPF do pagador", Emitente("trabalho", "225"), {comCpf, semCpf},
       {"O trabalho não assalariado pede o CPF", "Nº 000007 - ANA SOUZA"}},
      {"saúde sem CPF do pagador", Emitente("saude", "225", "CRM 1"), {semCpf}, {"O Receita Saúde pede o CPF"}},
  };
  for (const auto& c : casos) {
    const TCarneLeao carne = MontarCarneLeao(c.recibos, c.emitente, {2025, std::nullopt});
    ASSERT_TRUE(carne.recusa) << c.caso;
    EXPECT_TRUE(carne.arquivos.empty()) << c.caso;
    for (const std::string& trecho : c.trechos) {
      EXPECT_NE(carne.recusa->find(trecho), std::string::npos) << c.caso << ": " << *carne.recusa;
    }
  }
  // The rows that need no CPF are made without one.
  EXPECT_FALSE(MontarCarneLeao({semCpf}, Emitente("aluguel"), {2025, std::nullopt}).recusa);
  EXPECT_FALSE(MontarCarneLeao({semCpf}, Emitente("outros"), {2025, std::nullopt}).recusa);
}

TEST(CarneLeao, RecusaListaOsRecibosSemCpfAteVinte) {
  std::vector<TRecibo> recibos;
  for (int i = 1; i <= 25; ++i) recibos.push_back(Recibo(i, "2025-04-01", 100, i == 3 ? "111.444.777-35" : ""));
  recibos[4].pagador = "JOÃO; DA SILVA";
  const TCarneLeao carne = MontarCarneLeao(recibos, Emitente("trabalho", "225"), {2025, std::nullopt});
  ASSERT_TRUE(carne.recusa);
  const std::string& m = *carne.recusa;
  EXPECT_NE(m.find("Nº 000001 - ANA SOUZA\n"), std::string::npos) << m;
  EXPECT_NE(m.find("Nº 000005 - JOÃO; DA SILVA\n"), std::string::npos) << m;
  EXPECT_EQ(m.find("Nº 000003"), std::string::npos) << m;  // it has its CPF
  EXPECT_NE(m.find("Nº 000021 - ANA SOUZA\n"), std::string::npos) << m;  // the twentieth without one
  EXPECT_EQ(m.find("Nº 000022"), std::string::npos) << m;
  EXPECT_EQ(m.substr(m.size() - 16), "e mais 4 recibos") << m;
}

TEST(CarneLeao, GravaOsArquivosConferidos) {
  QTemporaryDir pasta;
  const QString caminho = pasta.filePath(QStringLiteral("carne.csv"));
  livro::TLivroRecibos livro(pasta.filePath(QStringLiteral("recibos.db")));
  for (int i = 0; i < 1001; ++i) {
    TRecibo r = Recibo(0, "2025-08-01", 100 + i);
    livro.Concluir(livro.Registrar(r), recibo::Situacao::Emitido);
  }
  const QStringList gravados =
      nucleo::GravarCarneLeaoConferido(livro, Emitente("aluguel"), {2025, 8}, caminho, {livro.Caminho()});
  EXPECT_EQ(gravados, (QStringList{caminho, pasta.filePath(QStringLiteral("carne-2.csv"))}));
  QFile segundo(gravados.value(1));
  ASSERT_TRUE(segundo.open(QIODevice::ReadOnly));
  EXPECT_EQ(segundo.readAll(), QByteArray("01/08/2025;R01.003.001;;11,00;;ALUGUEL DE JANEIRO - Recibo N\xBA 001001;PF\r\n"));
  // Their modes: carneleao_posix_test.cpp.
  // A refusal writes nothing.
  QFile::remove(caminho);
  EXPECT_THROW(nucleo::GravarCarneLeaoConferido(livro, Emitente(""), {2025, 8}, caminho, {}), nucleo::ErroExecucao);
  EXPECT_FALSE(QFile::exists(caminho));
}

}  // namespace

namespace {

// The history's month total: what the rows would sum, also while they are
// refused, and nothing for an issuer the file is not for.
TEST(CarneLeao, TotalDoMesDosRecibosQueContam) {
  TRecibo cancelado = Recibo(3, "2025-03-04", 70000);
  cancelado.situacao = recibo::Situacao::Cancelado;
  TRecibo substituido = Recibo(4, "2025-03-05", 80000);
  substituido.substituidoPor = 9;
  TRecibo deOutro = Recibo(5, "2025-03-06", 90000);
  deOutro.cpfCnpj = "111.444.777-35";
  const std::vector<TRecibo> recibos{
      ComItens(Recibo(1, "2025-03-01", 0), {{"ALUGUEL", 150000}, {"IPTU", 12000, true}, {"CONDOMÍNIO", 30000, true}}),
      Recibo(2, "2025-03-31", 100000),  // no CPF of the payer: trabalho's rows would be refused
      cancelado, substituido, deOutro,
      Recibo(6, "2025-04-01", 110000), Recibo(7, "2024-03-01", 120000)};
  const struct {
    const char* caso;
    TEmitenteCarneLeao emitente;
    std::optional<int> mes;
    std::optional<nucleo::TTotalCarneLeao> esperado;
  } casos[] = {
      {"aluguel: deductions of the marked items", Emitente("aluguel"), 3, nucleo::TTotalCarneLeao{2, 292000, 42000}},
      {"trabalho lacking CPFs: still summed, no deductions", Emitente("trabalho", "225"), 3,
       nucleo::TTotalCarneLeao{2, 292000, 0}},
      {"no kind of income chosen", Emitente(""), 3, nucleo::TTotalCarneLeao{2, 292000, 0}},
      {"a month without receipts", Emitente("aluguel"), 5, nucleo::TTotalCarneLeao{0, 0, 0}},
      {"the whole year", Emitente("outros"), std::nullopt, nucleo::TTotalCarneLeao{3, 402000, 0}},
      {"issuer with a CNPJ", {"11.222.333/0001-81", "aluguel", "", ""}, 3, std::nullopt},
      {"issuer without CPF", {"", "aluguel", "", ""}, 3, std::nullopt},
  };
  for (const auto& c : casos) {
    const std::optional<nucleo::TTotalCarneLeao> total = nucleo::TotalCarneLeao(recibos, c.emitente, {2025, c.mes});
    ASSERT_EQ(total.has_value(), c.esperado.has_value()) << c.caso;
    if (!total) continue;
    EXPECT_EQ(total->recibos, c.esperado->recibos) << c.caso;
    EXPECT_EQ(total->totalCentavos, c.esperado->totalCentavos) << c.caso;
    EXPECT_EQ(total->deducaoCentavos, c.esperado->deducaoCentavos) << c.caso;
  }
  // The same sums as the rows made of them.
  const TCarneLeao linhas = MontarCarneLeao(recibos, Emitente("aluguel"), {2025, 3});
  EXPECT_EQ(linhas.totalCentavos, 292000);
  EXPECT_EQ(linhas.deducaoCentavos, 42000);
}

// From January to May the declaration of the year before is due.
TEST(CarneLeao, AnoOferecidoPeloMes) {
  const struct {
    int ano, mes, esperado;
  } casos[] = {{2027, 1, 2026}, {2027, 5, 2026}, {2027, 6, 2027}, {2027, 12, 2027}};
  for (const auto& c : casos) EXPECT_EQ(nucleo::AnoPadraoCarneLeao(c.ano, c.mes), c.esperado) << c.ano << "-" << c.mes;
}

}  // namespace

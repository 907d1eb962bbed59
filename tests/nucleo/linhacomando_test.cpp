// The program's jobs from the command line, run as the real executable in
// a folder of its own (its book beside it, as an unpacked copy keeps it):
// each job's success and failure with its exit status and message.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "brtext/formato.h"
#include "i18n/mensagens.h"
#include "livro/livro.h"
#include "nucleo/informe.h"
#include "nucleo/linhacomando.h"
#include "nucleo/localconfiguracao.h"
#include "suporte/arquivos.h"
#include "linhacomando_programa.h"

namespace {

// The password file libpq reads, as the messages name it on this system.
#ifdef _WIN32
const std::string kArquivoSenhas = "%APPDATA%\\postgresql\\pgpass.conf";
#else
const std::string kArquivoSenhas = "~/.pgpass";
#endif
const std::string kSenhaNaOpcao = "A opção --copiar-livro-para contém uma senha; guarde-a em " + kArquivoSenhas;

TEST(PedeLinhaDeComando, NossasOpcoesSimAsDoQtNao) {
  const struct {
    QStringList argumentos;
    bool linha;
  } casos[] = {
      {{}, false},
      {{"--help"}, true},
      {{"-h"}, true},
      {{"--exportar-csv", "x.csv"}, true},
      {{"--qualquer"}, true},  // said unknown, not a window
      {{"-platform", "xcb"}, false},
      {{"--platform", "offscreen"}, false},
      {{"--style=fusion"}, false},
      {{"-display", ":1"}, false},
      {{"arquivo.txt"}, false},
      // The copy onto a server is asked for wherever it stands.
      {{"-platform", "xcb", "--copiar-livro-para", "postgresql://a@b/c"}, true},
      {{"arquivo.txt", "--copiar-livro-para"}, true},
  };
  for (const auto& c : casos) EXPECT_EQ(nucleo::PedeLinhaDeComando(c.argumentos), c.linha) << c.argumentos.join(' ').toStdString();
}

// The launcher answers the help itself only where the job's parser would
// answer it alone; what it leaves to the jobs is decided there as before.
TEST(SoPedeAjuda, SoOQueOLeitorDosTrabalhosRespondeComAAjuda) {
  QTemporaryDir dir;
  const nucleo::TLocalConfiguracao local = nucleo::LocalConfiguracaoNoArquivo(dir.filePath("recibo.ini"));
  const struct {
    QStringList argumentos;
    bool soAjuda;
  } casos[] = {
      {{"--help"}, true},
      {{"-h"}, true},
      {{"--h"}, true},
      {{"-h", "-help", "--help"}, true},
      {{}, false},                               // the window
      {{"-help"}, false},                        // first, Qt's: the window
      {{"---help"}, false},                      // a third dash is part of the name
      {{"--HELP"}, false},
      {{"--help=x"}, false},
      {{"--help", "--exportar-csv", "x.csv"}, false},
      {{"--help", "arquivo.txt"}, false},
      {{"--help", "--copiar-livro-para", "postgresql://a@b/c"}, false},
  };
  for (const auto& c : casos) {
    const std::string caso = c.argumentos.join(' ').toStdString();
    EXPECT_EQ(nucleo::SoPedeAjuda(c.argumentos), c.soAjuda) << caso;
    if (!c.soAjuda) continue;
    std::FILE* saida = std::tmpfile();
    std::FILE* erros = std::tmpfile();
    ASSERT_NE(saida, nullptr);
    ASSERT_NE(erros, nullptr);
    EXPECT_EQ(nucleo::ExecutarLinhaDeComando(QStringLiteral("programa"), c.argumentos, local, saida, erros), 0)
        << caso;
    const auto ler = [](std::FILE* f) {
      std::string texto(8192, '\0');
      std::rewind(f);
      texto.resize(std::fread(texto.data(), 1, texto.size(), f));
      std::fclose(f);
      return texto;
    };
    EXPECT_EQ(ler(saida), std::string(i18n::mensagens::sajuda.Texto()) + "\n") << caso;
    EXPECT_EQ(ler(erros), "") << caso;
  }
}

// Only the statement draws, whichever way its option is written.
TEST(DesenhaPdf, SoOInformeAnual) {
  const struct {
    QStringList argumentos;
    bool desenha;
  } casos[] = {
      {{"--informe-anual", "2026", "--saida", "x.pdf"}, true},
      {{"--saida", "x.pdf", "-informe-anual=2026"}, true},
      {{"--informe-anual"}, true},
      {{"--exportar-csv", "informe-anual"}, false},
      {{"--carne-leao", "2026", "--saida", "x.csv"}, false},
      {{"--informe-anualx"}, false},
  };
  for (const auto& c : casos) EXPECT_EQ(nucleo::DesenhaPdf(c.argumentos), c.desenha) << c.argumentos.join(' ').toStdString();
}

// The one parser in the process: what each reading of the arguments
// answers, with the exit status and the first line on standard error (the
// resource texts' defaults: no catalog is loaded here). No book is opened
// for any of these, nor made.
TEST(LeituraDaLinhaDeComando, CadaErroComSeuCodigoESuaMensagem) {
  QTemporaryDir dir;
  const nucleo::TLocalConfiguracao local = nucleo::LocalConfiguracaoNoArquivo(dir.filePath("recibo.ini"));
  const struct {
    QStringList argumentos;
    int codigo;
    std::string erro;
  } casos[] = {
      // The copy: its usage names the program, exit 2 without the URI.
      {{"--copiar-livro-para"}, 2,
       "Usage: programa --copiar-livro-para postgresql://user@server/database"},
      {{"--exportar-csv", "x.csv", "--copiar-livro-para"}, 2,
       "Usage: programa --copiar-livro-para postgresql://user@server/database"},
      // Options as typed in the message.
      {{"--desconhecida"}, 1, "Unknown option \"--desconhecida\"; see --help"},
      {{"--help=x"}, 1, "Unknown option \"--help=x\"; see --help"},
      {{"--exportar-csv", "x.csv", "extra"}, 1, "Unknown option \"extra\"; see --help"},
      // A value missing at the end, or empty.
      {{"--informe-anual", "2026", "--saida"}, 1, "The option --saida needs a value"},
      {{"--exportar-csv", ""}, 1, "The option --exportar-csv needs a value"},
      {{"--informe-anual", "20260", "--saida", "x.pdf"}, 1, "Invalid year \"20260\""},
      {{"--informe-anual", "0000", "--saida", "x.pdf"}, 1, "Invalid year \"0000\""},
      {{"--saida", "x.pdf"}, 1,
       "Give one job: --informe-anual, --carne-leao, --exportar-csv, --copia-de-seguranca or --preparar-servidor (see --help)"},
      {{"--exportar-csv", "x.csv", "--preparar-servidor", "postgresql://dono@servidor/recibos"}, 1,
       "Give one job: --informe-anual, --carne-leao, --exportar-csv, --copia-de-seguranca or --preparar-servidor (see --help)"},
      {{"--preparar-servidor"}, 1, "The option --preparar-servidor needs a value"},
      {{"--informe-anual", "2026", "--saida", "x.pdf", "--pagador"}, 1, "The option --pagador needs a value"},
      {{"--exportar-csv", "x.csv"}, 1, "There is no receipt book at \"" + local.ArquivoLivro().toStdString() + "\""},
      // An option given without the job it belongs to is named, not the job.
      {{"--pagador", "ANA", "--exportar-csv", "x.csv"}, 1, "The option --pagador goes with --informe-anual only"},
      {{"--exportar-csv", "x.csv", "--saida", "x.pdf"}, 1, "The option --saida goes with --informe-anual only"},
      // The server given on the command line is the option's, not the
      // setting Livro=; a password in it is not repeated.
      {{"--copiar-livro-para", "postgresql://ana:segredo@servidor/recibos"}, 1,
       "The option --copiar-livro-para holds a password; keep it in " + kArquivoSenhas +
           " or in a service file (service=...), never on the command line"},
      {{"--copiar-livro-para", "servidor/recibos"}, 1,
       "The option --copiar-livro-para \"servidor/recibos\" is not a PostgreSQL connection "
       "(postgresql://user@server/database or service=name)"},
      {{"--copiar-livro-para", "postgresql://ana:segredo@servidor/recibos?nada=1"}, 1,
       "The option --copiar-livro-para \"postgresql://ana@servidor/recibos?nada=1\" is not a PostgreSQL connection "
       "(postgresql://user@server/database or service=name)"},
  };
  for (const auto& c : casos) {
    std::FILE* saida = std::tmpfile();
    std::FILE* erros = std::tmpfile();
    ASSERT_NE(saida, nullptr);
    ASSERT_NE(erros, nullptr);
    const int codigo = nucleo::ExecutarLinhaDeComando(QStringLiteral("programa"), c.argumentos, local, saida, erros);
    const auto ler = [](std::FILE* f) {
      std::string texto(4096, '\0');
      std::rewind(f);
      texto.resize(std::fread(texto.data(), 1, texto.size(), f));
      std::fclose(f);
      return texto;
    };
    const std::string naSaida = ler(saida);
    const std::string nosErros = ler(erros);
    const std::string caso = c.argumentos.join(' ').toStdString();
    EXPECT_EQ(codigo, c.codigo) << caso;
    EXPECT_EQ(nosErros, c.erro + "\n") << caso;
    EXPECT_EQ(naSaida, "") << caso;
  }
  EXPECT_FALSE(QFile::exists(local.ArquivoLivro()));
}

TEST_F(LinhaDeComando, AjudaListaCadaOpcao) {
  const Resultado r = Rodar({"--help"});
  EXPECT_EQ(r.codigo, 0);
  for (const char* opcao : {"--informe-anual [ANO] [--pagador NOME] --saida ARQUIVO.pdf",
                            "--carne-leao ANO [--mes MM] --saida ARQUIVO.csv", "--exportar-csv ARQUIVO",
                            "--copia-de-seguranca ARQUIVO", "--copiar-livro-para URI", "--help"}) {
    EXPECT_TRUE(r.saida.contains(QString::fromUtf8(opcao))) << opcao << "\n" << r.saida.toStdString();
  }
  EXPECT_EQ(r.erros, "");
  EXPECT_FALSE(QFile::exists(Livro()));  // no book made
}

// The jobs that draw nothing start no GUI platform: they succeed where the
// platform named cannot be loaded at all, which a GUI application refuses.
TEST_F(LinhaDeComando, TrabalhosSemDesenhoNaoCarregamPlataforma) {
  Preencher();
  plataforma_ = QStringLiteral("plataforma-que-nao-existe");
  const Resultado ajuda = Rodar({"--help"});
  EXPECT_EQ(ajuda.codigo, 0);
  EXPECT_TRUE(ajuda.saida.contains(QStringLiteral("--exportar-csv ARQUIVO"))) << ajuda.saida.toStdString();
  EXPECT_EQ(ajuda.erros, "");
  for (const char* opcao : {"--exportar-csv", "--copia-de-seguranca"}) {
    const QString saida = Arquivo(opcao + 2);
    const Resultado r = Rodar({QString::fromLatin1(opcao), saida});
    EXPECT_EQ(r.codigo, 0) << opcao << "\n" << r.erros.toStdString();
    EXPECT_EQ(r.erros, "") << opcao;
    EXPECT_GT(QFileInfo(saida).size(), 0) << opcao;
  }
  const Resultado falha = Rodar({"--exportar-csv"});
  EXPECT_EQ(falha.codigo, 1);
  // The console's lines end in CR LF on Windows.
  EXPECT_EQ(QString(falha.erros).replace("\r\n", "\n"), QString::fromUtf8("A opção --exportar-csv precisa de um valor\n"));
}

// The copy onto a server without its URI: exit 2 and its usage, in
// Portuguese, naming the program as it was started; no window, no book.
TEST_F(LinhaDeComando, CopiaSemUriDizOUsoESaiComDois) {
  for (const QStringList& argumentos : {QStringList{"--copiar-livro-para"},
                                        QStringList{"-platform", "xcb", "--copiar-livro-para"}}) {
    const Resultado r = Rodar(argumentos);
    EXPECT_EQ(r.codigo, 2) << argumentos.join(' ').toStdString();
    // The program as its command line names it, which on Windows has the
    // system's backslashes (and the console's lines end in CR LF there).
    EXPECT_EQ(QString(r.erros).replace("\r\n", "\n").toStdString(), QStringLiteral("Uso: %1 --copiar-livro-para postgresql://usuario@servidor/banco\n")
                                         .arg(QDir::toNativeSeparators(Programa()))
                                         .toStdString());
    EXPECT_EQ(r.saida, "");
  }
  EXPECT_FALSE(QFile::exists(Livro()));
}

// The copy onto a server whose setting libpq cannot read, or reads with a
// password in it: exit 1 with the reason, and never the password.
TEST_F(LinhaDeComando, CopiaNuncaMostraASenhaDaConexao) {
  Preencher();
  for (const char* conexao : {"host=servidor password=s3gr3d0 'quebrada", "password='s3gr3d0 host=servidor",
                              "postgresql://recibos:s3gr3d0@[servidor/recibos",
                              "postgresql://recibos@servidor/recibos?password=s3gr3d0"}) {
    const Resultado r = Rodar({"--copiar-livro-para", QString::fromLatin1(conexao)});
    EXPECT_EQ(r.codigo, 1) << conexao;
    // Named as it was given: the option, not the setting.
    EXPECT_TRUE(r.erros.startsWith(QString::fromUtf8("A opção --copiar-livro-para "))) << r.erros.toStdString();
    EXPECT_FALSE(r.erros.contains(QStringLiteral("gr3d0"))) << r.erros.toStdString();
    EXPECT_EQ(r.saida, "");
  }
}

// Failures: exit 1, one message in Portuguese on standard error, nothing
// on standard output, no book made where there was none.
TEST_F(LinhaDeComando, FalhasSaemComUmEMensagem) {
  const struct {
    QStringList argumentos;
    const char* mensagem;
  } semLivro[] = {
      {{"--exportar-csv", "x.csv"}, "Não há livro de recibos em \""},
      {{"--copia-de-seguranca", "x.db"}, "Não há livro de recibos em \""},
      {{"--informe-anual", "2026", "--saida", "x.pdf"}, "Não há livro de recibos em \""},
      {{"--desconhecida"}, "Opção desconhecida \"--desconhecida\"; veja --help"},
      {{"--exportar-csv"}, "A opção --exportar-csv precisa de um valor"},
      {{"--informe-anual", "26", "--saida", "x.pdf"}, "Ano inválido \"26\""},
      {{"--informe-anual", "dois", "--saida", "x.pdf"}, "Ano inválido \"dois\""},
      {{"--informe-anual", "2026"}, "--informe-anual precisa de --saida ARQUIVO.pdf"},
      {{"--pagador", "ANA"}, "Indique um trabalho"},
      {{"--pagador", "ANA", "--exportar-csv", "x.csv"}, "A opção --pagador só vale com --informe-anual"},
      {{"--copiar-livro-para", "postgresql://ana:segredo@servidor/recibos"},
       kSenhaNaOpcao.c_str()},
      {{"--exportar-csv", "a.csv", "--copia-de-seguranca", "b.db"}, "Indique um trabalho"},
  };
  for (const auto& c : semLivro) {
    const Resultado r = Rodar(c.argumentos);
    EXPECT_EQ(r.codigo, 1) << c.argumentos.join(' ').toStdString();
    EXPECT_TRUE(r.erros.startsWith(QString::fromUtf8(c.mensagem))) << r.erros.toStdString();
    EXPECT_EQ(r.erros.count('\n'), 1) << r.erros.toStdString();
    EXPECT_EQ(r.saida, "");
  }
  EXPECT_FALSE(QFile::exists(Livro()));

  Preencher();
  const struct {
    QStringList argumentos;
    QString mensagem;
  } comLivro[] = {
      {{"--informe-anual", "2026", "--pagador", "CARLA", "--saida", Arquivo("c.pdf")},
       QString::fromUtf8("Nenhum pagador do livro de recibos se chama \"CARLA\"")},
      // "ANA" begins a payer's name but is none.
      {{"--informe-anual", "2026", "--pagador", "ANA", "--saida", Arquivo("c.pdf")},
       QString::fromUtf8("Nenhum pagador do livro de recibos se chama \"ANA\"")},
      {{"--informe-anual", "2026", "--saida", Arquivo("nao/existe/c.pdf")},
       QString::fromUtf8("Não foi possível gravar o informe \"%1\"").arg(Arquivo("nao/existe/c.pdf"))},
      {{"--exportar-csv", Arquivo("nao/existe/c.csv")},
       QString::fromUtf8("Não foi possível gravar o arquivo CSV \"%1\"").arg(Arquivo("nao/existe/c.csv"))},
      {{"--copia-de-seguranca", Arquivo("nao/existe/c.db")},
       QString::fromUtf8("Não foi possível gravar a cópia de segurança \"%1\"").arg(Arquivo("nao/existe/c.db"))},
      {{"--copia-de-seguranca", Livro()}, QString::fromUtf8("Não foi possível gravar a cópia de segurança")},
  };
  for (const auto& c : comLivro) {
    const Resultado r = Rodar(c.argumentos);
    EXPECT_EQ(r.codigo, 1) << c.argumentos.join(' ').toStdString();
    EXPECT_TRUE(r.erros.startsWith(c.mensagem)) << r.erros.toStdString();
    EXPECT_EQ(r.saida, "");
  }
  EXPECT_EQ(QDir(fora_.path()).entryList(QDir::Files), QStringList{});  // nothing half-written left
  EXPECT_EQ(livro::TLivroRecibos(Livro()).Quantidade(), 5);
}

// The year's statement of one tenant: every receipt of the year and no
// other, the totals of the months and of the year as the book sums them.
TEST_F(LinhaDeComando, InformeAnualDeUmPagadorComOsTotaisDoLivro) {
  Preencher();
  const QString pdf = Arquivo("informe.pdf");
  const Resultado r = Rodar({"--informe-anual", "2026", "--pagador", "ana souza", "--saida", pdf});
  ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
  EXPECT_EQ(r.erros, "");
  const QString texto = TextoDoPdf(pdf);
  ASSERT_FALSE(texto.isEmpty());
  EXPECT_TRUE(texto.contains("Informe de pagamentos - 2026")) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QString::fromUtf8("Emitente: MARIA PROPRIETÁRIA")));
  EXPECT_TRUE(texto.contains("CPF/CNPJ: 111.444.777-35"));
  EXPECT_TRUE(texto.contains("Pagador: ANA SOUZA"));
  EXPECT_FALSE(texto.contains("BRUNO"));
  // The book's receipts of the year, each in the table; the totals theirs.
  livro::TLivroRecibos livro(Livro());
  std::int64_t total = 0;
  std::array<std::int64_t, 12> meses{};
  const std::vector<livro::Recibo> doAno = livro.RecibosDoAno(2026, std::string("ANA SOUZA"));
  ASSERT_EQ(doAno.size(), 3u);
  for (const livro::Recibo& x : doAno) {
    EXPECT_TRUE(texto.contains(QString::fromStdString(recibo::NumeroSeisDigitos(x.numero)))) << x.numero;
    EXPECT_TRUE(texto.contains(QString::fromStdString(recibo::DataDiaMesAno(x.data)))) << x.data;
    total += x.valorCentavos;
    meses[static_cast<std::size_t>(std::stoi(x.data.substr(5, 2)) - 1)] += x.valorCentavos;
  }
  EXPECT_FALSE(texto.contains("000001"));  // December 2025
  EXPECT_TRUE(texto.contains(QString::fromUtf8("ALUGUEL 1.500,00; CONDOMÍNIO 450,00; IPTU 120,00")));
  const brtext::ConfiguracaoFormato br = brtext::ConfiguracaoFormato::Brasileira();
  const QRegularExpression totalAno(QStringLiteral("Total do ano \\(3 recibos\\)\\s+%1")
                                        .arg(QRegularExpression::escape(QString::fromStdString(
                                            brtext::FormatarCentavos(total, br)))));
  EXPECT_TRUE(totalAno.match(texto).hasMatch()) << texto.toStdString();
  for (const auto& [mes, nome] : {std::pair{0, "Janeiro"}, std::pair{1, "Fevereiro"}, std::pair{2, "Março"},
                                  std::pair{3, "Abril"}}) {
    const QRegularExpression linha(QStringLiteral("%1\\s+%2").arg(
        QString::fromUtf8(nome), QRegularExpression::escape(QString::fromStdString(brtext::FormatarCentavos(
                                     meses[static_cast<std::size_t>(mes)], br)))));
    EXPECT_TRUE(linha.match(texto).hasMatch()) << nome;
  }
}

TEST_F(LinhaDeComando, InformeDeTodosUmaSecaoPorPagador) {
  Preencher();
  const QString pdf = Arquivo("todos.pdf");
  const Resultado r = Rodar({"--informe-anual", "2026", "--saida", pdf});
  ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
  const QString texto = TextoDoPdf(pdf);
  EXPECT_EQ(texto.count("Informe de pagamentos - 2026"), 2);
  EXPECT_TRUE(texto.indexOf("Pagador: ANA SOUZA") < texto.indexOf("Pagador: BRUNO LIMA"));
  EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total do ano \\(1 recibo\\)\\s+900,00"))));
}

// The letterhead of the settings on each page of the statement; one that
// cannot be read said once on standard error, the statement made without it.
TEST_F(LinhaDeComando, InformeComOTimbreEmCadaPaginaOuDitoUmaVezSemEle) {
  Preencher();
  QImage logo(450, 100, QImage::Format_RGB32);
  logo.fill(Qt::darkGreen);
  ASSERT_TRUE(logo.save(Arquivo("logo.png"), "PNG"));
  const auto imagens = [](const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral(RECIBO_PDFIMAGES), {QStringLiteral("-list"), pdf});
    p.waitForFinished(30000);
    QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
    for (QString& linha : linhas) linha = linha.simplified().section(' ', 3, 4);  // width and height
    return linhas;
  };
  struct Caso {
    const char* nome;
    QString timbre;
    QStringList imagens;
    const char* erro;  // "" = none
  };
  const Caso casos[] = {
      // The first page of every payer's totals, then a page a payer.
      {"legível", Arquivo("logo.png"), {"450 100", "450 100", "450 100"}, ""},
      {"sumido", Arquivo("sumiu.png"), {}, "sumiu.png"},
  };
  for (const Caso& c : casos) {
    QFile ini(Configuracao());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Config]\nTimbre=" + c.timbre.toUtf8() + "\n");
    ini.close();
    const QString pdf = Arquivo("informe.pdf");
    QFile::remove(pdf);
    const Resultado r = Rodar({"--informe-anual", "2026", "--saida", pdf});
    ASSERT_EQ(r.codigo, 0) << c.nome << ": " << r.erros.toStdString();
    EXPECT_EQ(imagens(pdf), c.imagens) << c.nome;  // one a page
    EXPECT_EQ(TextoDoPdf(pdf).count("Informe de pagamentos - 2026"), 2) << c.nome;
    if (*c.erro == '\0') {
      EXPECT_EQ(r.erros, "") << c.nome;
    } else {
      EXPECT_EQ(r.erros.count('\n'), 1) << c.nome << ": " << r.erros.toStdString();
      EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.erro))) << c.nome << ": " << r.erros.toStdString();
    }
  }
}

// A landlady's year: two tenants with their CPFs, items that name their
// month in every spelling, a receipt of no items, one cancelled, and a
// payer of only a cancelled receipt. The
// statement of every payer gives the tenants' CPFs, each kind's months and
// year, and a first page of the months across both.
class InformeDaProprietaria : public LinhaDeComando {
 protected:
  void SetUp() override {
    LinhaDeComando::SetUp();
    livro::TLivroRecibos livro(Livro());
    auto registrar = [&livro](const char* pagador, const char* cpf, const char* data,
                              std::vector<recibo::TItem> itens, std::int64_t semItens = 0) {
      livro::Recibo r;
      r.pagador = pagador;
      r.cpfCnpjPagador = cpf;
      r.data = data;
      r.itens = std::move(itens);
      r.valorCentavos = r.itens.empty() ? semItens : recibo::SomaItens(r.itens);
      r.referente = "ALUGUEL DE ";
      r.referente += data;
      r.emitente = "MARIA PROPRIETÁRIA";
      r.cpfCnpj = "111.444.777-35";
      return livro.Registrar(r);
    };
    registrar("ANA SOUZA", "529.982.247-25", "2026-01-05",
              {{"ALUGUEL JANEIRO", 150000}, {"CONDOMÍNIO JANEIRO", 45000}, {"IPTU", 12000}});
    registrar("ANA SOUZA", "529.982.247-25", "2026-02-05",
              {{"Aluguel fev", 150000}, {"condominio fev", 46000}, {"iptu", 12000}});
    // No items: the kind is what it refers to, its date aside.
    registrar("ANA SOUZA", "", "2026-03-05", {}, 150000);
    const std::int64_t cancelado = registrar("ANA SOUZA", "529.982.247-25", "2026-03-06", {{"ALUGUEL MARÇO", 99900}});
    livro.Cancelar(cancelado, "VALOR ERRADO");
    registrar("JOÃO SILVA", "11.222.333/0001-81", "2026-01-10", {{"ALUGUEL LOJA JANEIRO", 300000}});
    // Booked to the wrong payer and cancelled: no payer of the year.
    livro.Cancelar(registrar("PEDRO REIS", "", "2026-02-10", {{"ALUGUEL FEVEREIRO", 50000}}), "PAGADOR ERRADO");
  }
  // The line of the text that begins (after spaces) with `inicio`.
  static QString Linha(const QString& texto, const QString& inicio, qsizetype de = 0) {
    const QRegularExpression linha(QStringLiteral("(?m)^\\s*(%1.*)$").arg(QRegularExpression::escape(inicio)));
    const QRegularExpressionMatch achada = linha.match(texto, de);
    return achada.hasMatch() ? achada.captured(1).simplified() : QString();
  }
};

TEST_F(InformeDaProprietaria, CpfTiposPorMesEAnoEPrimeiraPaginaDeTodos) {
  const QString pdf = Arquivo("todos.pdf");
  const Resultado r = Rodar({"--informe-anual", "2026", "--saida", pdf});
  ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
  const QString texto = TextoDoPdf(pdf);
  const QStringList paginas = texto.split(QLatin1Char('\f'));
  ASSERT_GE(paginas.size(), 3) << texto.toStdString();
  // The first page: both tenants' months, the cancelled receipts left out
  // and the payer of nothing but a cancelled one not counted.
  const QString geral = paginas[0];
  EXPECT_TRUE(geral.contains("Totais de todos os pagadores - 2026")) << geral.toStdString();
  EXPECT_FALSE(geral.contains("Informe de pagamentos"));
  EXPECT_TRUE(geral.contains("2 pagadores, 4 recibos")) << geral.toStdString();
  EXPECT_EQ(Linha(geral, "Janeiro"), QString::fromUtf8("Janeiro 5.070,00"));
  EXPECT_EQ(Linha(geral, "Fevereiro"), QString::fromUtf8("Fevereiro 2.080,00"));
  EXPECT_EQ(Linha(geral, QString::fromUtf8("Março")), QString::fromUtf8("Março 1.500,00"));
  EXPECT_EQ(Linha(geral, "Ano"), "Ano 8.650,00");

  // Ana's section: her CPF (of her newest receipt that has one), her kinds.
  const QString ana = paginas[1];
  EXPECT_TRUE(ana.contains("Pagador: ANA SOUZA")) << ana.toStdString();
  EXPECT_TRUE(ana.contains("CPF/CNPJ do pagador: 529.982.247-25"));
  // The months' totals, then each kind's; a kind of nothing in a month blank.
  const qsizetype tabela = ana.indexOf(QString::fromUtf8("Total por mês e por tipo"));
  ASSERT_GE(tabela, 0) << ana.toStdString();
  EXPECT_EQ(Linha(ana, QString::fromUtf8("Mês")), QString::fromUtf8("Mês Total ALUGUEL CONDOMÍNIO IPTU"));
  EXPECT_EQ(Linha(ana, "Janeiro", tabela), "Janeiro 2.070,00 1.500,00 450,00 120,00");
  EXPECT_EQ(Linha(ana, "Fevereiro", tabela), "Fevereiro 2.080,00 1.500,00 460,00 120,00");
  EXPECT_EQ(Linha(ana, "Abril", tabela), "Abril 0,00");
  // March: the receipt of no items counts under what it refers to, its
  // date aside ("ALUGUEL DE 2026-03-05" is rent).
  EXPECT_EQ(Linha(ana, QString::fromUtf8("Março"), tabela), QString::fromUtf8("Março 1.500,00 1.500,00"));
  EXPECT_EQ(Linha(ana, "Ano", tabela), "Ano 5.650,00 4.500,00 910,00 240,00");
  EXPECT_EQ(Linha(ana, "Total do ano"), "Total do ano (3 recibos) 5.650,00");
  // The cancelled receipt is listed apart, in no total.
  EXPECT_TRUE(ana.contains("Recibos cancelados (fora dos totais)"));

  const QString joao = paginas[2];
  EXPECT_TRUE(joao.contains(QString::fromUtf8("Pagador: JOÃO SILVA"))) << joao.toStdString();
  EXPECT_TRUE(joao.contains("CPF/CNPJ do pagador: 11.222.333/0001-81"));
  // One kind: the months' totals are its own, under its name.
  EXPECT_EQ(Linha(joao, QString::fromUtf8("Mês")), QString::fromUtf8("Mês ALUGUEL LOJA"));
  EXPECT_EQ(Linha(joao, "Janeiro"), "Janeiro 3.000,00");
  EXPECT_EQ(Linha(joao, "Total do ano"), "Total do ano (1 recibo) 3.000,00");
}

// --pagador as the history's search finds a name: accents and case aside;
// a name that is none is answered with the nearest payers.
TEST_F(InformeDaProprietaria, PagadorSemAcentosEOsMaisProximos) {
  for (const char* nome : {"joao silva", "JOAO SILVA", "João  Silva"}) {
    const QString pdf = Arquivo("joao.pdf");
    const Resultado r = Rodar({"--informe-anual", "2026", "--pagador", QString::fromUtf8(nome), "--saida", pdf});
    ASSERT_EQ(r.codigo, 0) << nome << ": " << r.erros.toStdString();
    const QString texto = TextoDoPdf(pdf);
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Pagador: JOÃO SILVA"))) << nome;
    EXPECT_FALSE(texto.contains("ANA SOUZA")) << nome;
    EXPECT_FALSE(texto.contains("Totais de todos os pagadores")) << nome;  // one payer's: no first page
    QFile::remove(pdf);
  }
  const struct {
    const char* nome;
    const char* mensagem;
  } recusados[] = {
      // Among the payers with a word of the name, or its first letter.
      {"joao silvq", "Nenhum pagador do livro de recibos se chama \"joao silvq\"; os mais próximos: JOÃO SILVA"},
      {"silva joao", "Nenhum pagador do livro de recibos se chama \"silva joao\"; os mais próximos: JOÃO SILVA"},
      {"souza", "Nenhum pagador do livro de recibos se chama \"souza\"; os mais próximos: ANA SOUZA"},
      {"ana", "Nenhum pagador do livro de recibos se chama \"ana\"; os mais próximos: ANA SOUZA"},
      {"zuleica", "Nenhum pagador do livro de recibos se chama \"zuleica\""},
  };
  for (const auto& c : recusados) {
    const Resultado r = Rodar({"--informe-anual", "2026", "--pagador", QString::fromUtf8(c.nome), "--saida", Arquivo("x.pdf")});
    EXPECT_EQ(r.codigo, 1) << c.nome;
    // One line, however the system ends it.
    EXPECT_EQ(QString(r.erros).remove(QLatin1Char('\r')).toStdString(), std::string(c.mensagem) + "\n") << c.nome;
  }
  EXPECT_FALSE(QFile::exists(Arquivo("x.pdf")));
}

// Without its year the statement is of the year the declaration asks for.
TEST_F(InformeDaProprietaria, SemAnoOAnoPadrao) {
  const int ano = nucleo::AnoPadraoInforme(QDate::currentDate());
  for (const QStringList& argumentos : {QStringList{"--informe-anual", "--saida", Arquivo("a.pdf")},
                                        QStringList{"--saida", Arquivo("a.pdf"), "--informe-anual"}}) {
    const Resultado r = Rodar(argumentos);
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(TextoDoPdf(Arquivo("a.pdf")).contains(QStringLiteral("Informe de pagamentos - %1").arg(ano)));
    QFile::remove(Arquivo("a.pdf"));
  }
}

// The CSV is the window's: the same bytes as the book's own export.
TEST_F(LinhaDeComando, CsvIgualAoDaJanela) {
  Preencher();
  const QString csv = Arquivo("recibos.csv");
  const Resultado r = Rodar({"--exportar-csv", csv});
  ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
  QFile arquivo(csv);
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  const QByteArray lido = arquivo.readAll();
  QBuffer esperado;
  esperado.open(QIODevice::WriteOnly);
  livro::TLivroRecibos(Livro()).ExportarCsv(esperado);
  // The program speaks Portuguese; this test program its English defaults:
  // the header apart, the rows alike.
  const qsizetype fimCabecalho = lido.indexOf("\r\n");
  EXPECT_EQ(lido.left(fimCabecalho),
            QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Número;Data;Emitido em;Pagador;Endereço do pagador;Valor;"
                                                       "Valor por extenso;Referente a;Emitente;CPF/CNPJ;"
                                                       "Endereço do emitente;Local;Saída;Situação;Forma de pagamento;"
                                                       "Referência do pagamento;Motivo do cancelamento;Cancelado em;"
                                                       "Substitui;Substituído por;Itens;CPF/CNPJ do pagador;"
                                                       "E-mail do pagador")
                                          .toUtf8());
  // The rows alike but for the situation's text.
  const QStringList doPrograma = QString::fromUtf8(lido.mid(fimCabecalho)).split("\r\n", Qt::SkipEmptyParts);
  const QStringList doLivro =
      QString::fromUtf8(esperado.data().mid(esperado.data().indexOf("\r\n"))).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(doPrograma.size(), 5);
  ASSERT_EQ(doLivro.size(), 5);
  for (qsizetype i = 0; i < doPrograma.size(); ++i) {
    std::vector<QString> a = suporte::CamposCsv(doPrograma[i]), b = suporte::CamposCsv(doLivro[i]);
    ASSERT_EQ(a.size(), 23u);
    ASSERT_EQ(b.size(), 23u);
    EXPECT_EQ(a[13], QString::fromUtf8("Em emissão"));
    a[13] = b[13];
    EXPECT_EQ(a, b) << doPrograma[i].toStdString();
  }
  EXPECT_EQ(suporte::CamposCsv(doPrograma[0])[20], QString::fromUtf8("ALUGUEL 1.500,00; CONDOMÍNIO 450,00; IPTU 120,00"));
  EXPECT_EQ(QFileInfo(csv).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions{});
}

// The backup taken while another process books: whole, as sqlite3 reads it.
TEST_F(LinhaDeComando, CopiaDeSegurancaEnquantoOutroProcessoRegistra) {
  Preencher();
  QProcess outro;
  outro.start(QStringLiteral(RECIBO_LIVRO_AUXILIAR), {Livro(), QStringLiteral("300")});
  ASSERT_TRUE(outro.waitForStarted());
  const QString copia = Arquivo("copia.db");
  const Resultado r = Rodar({"--copia-de-seguranca", copia});
  const bool durante = outro.state() == QProcess::Running;
  ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
  QProcess sqlite;
  sqlite.start(QStringLiteral(RECIBO_SQLITE3),
               {QStringLiteral("-readonly"), copia,
                QStringLiteral("PRAGMA integrity_check; SELECT count(*) = max(numero) FROM recibos;")});
  ASSERT_TRUE(sqlite.waitForFinished(30000));
  EXPECT_EQ(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(), "ok\n1");
  ASSERT_TRUE(outro.waitForFinished(120000));
  EXPECT_EQ(outro.exitCode(), 0);
  RecordProperty("copia_durante_o_registro", durante ? "sim" : "não");
}

// No output of a job is the book, a file SQLite keeps beside it or the
// settings, by name; refused, exit 1, the message naming both files, the
// book and the settings byte for byte.
TEST_F(LinhaDeComando, SaidaNuncaEOLivroNemAConfiguracao) {
  Preencher();
  EscreverConfiguracao();
  const QString ini = Configuracao();
  ConferirSaidasDoProprioPrograma({
      {{"--exportar-csv", Livro()}, Livro()},
      {{"--exportar-csv", Livro() + "-wal"}, Livro() + "-wal"},
      {{"--exportar-csv", Livro() + "-journal"}, Livro() + "-journal"},
      {{"--exportar-csv", ini}, ini},
      {{"--informe-anual", "2026", "--saida", Livro()}, Livro()},
      {{"--copia-de-seguranca", Livro()}, Livro()},
      {{"--copia-de-seguranca", ini}, ini},
  });
}

}  // namespace

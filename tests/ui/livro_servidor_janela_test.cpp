// An office's desks on one book: two windows of the program, each with its
// own settings file whose Livro= names the same PostgreSQL server (the test
// server of scripts/test, RECIBO_TESTE_PG_URI; skipped with the reason
// without it). GIVEN the two windows, WHEN each saves PDFs in turn with
// Ctrl+S, THEN one numbering runs across both, each PDF's number is its own
// row, and each window's history shows the other's receipts; WHEN the server
// is stopped, THEN saving asks as with a locked book, naming the server, and
// a PDF saved without booking takes no number.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <vector>

#include "i18n/mensagens.h"
#include "livro/conexao.h"
#include "livro/livro.h"
#include "ui/formprincipal.h"
#include "ui/historico.h"
#include "suporte/arquivos.h"
#include "suporte/dialogos.h"
#include "suporte/janela.h"
#include "suporte/sql.h"
#include "ui/textosjanelas.h"

namespace {

namespace msg = i18n::mensagens;

QString UriServidor() { return qEnvironmentVariable("RECIBO_TESTE_PG_URI"); }

void EsvaziarServidor() {
  suporte::ConexaoCrua bd(true, UriServidor());
  ASSERT_TRUE(bd.Aberta());
  ASSERT_TRUE(bd.Exec(QStringLiteral("DROP TABLE IF EXISTS totais_dia, itens, reimpressoes, recibos, livro_recibos CASCADE")));
  ASSERT_TRUE(bd.Exec(QStringLiteral("DROP FUNCTION IF EXISTS recibos_totais_dia(), recibos_totais_inclusao()")));
}

// A desk's settings: its book is the test server's.
bool LivroNoServidor(const QString& ini) {
  return suporte::Escrever(ini, "[Config]\nLivro=" + UriServidor().toStdString() + "\n");
}

bool Comando(const char* variavel) {
  const QString comando = qEnvironmentVariable(variavel);
  return !comando.isEmpty() && QProcess::execute(QStringLiteral("sh"), {"-c", comando}) == 0;
}

// Ctrl+S in the payer's field of `janela`, the file dialog answered with
// `caminho` typed and Enter, each message box with the buttons `botoes` in
// turn; returns the boxes' texts.
QStringList SalvarPdf(ui::TformPrincipal& janela, const QString& caminho, const QStringList& botoes = {}) {
  janela.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
  bool dialogo = false;
  suporte::RespostaDialogo<QFileDialog> resposta([&](QFileDialog& d) {
    auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
    if (nome == nullptr) return false;
    dialogo = true;
    nome->setText(caminho);
    QTest::keyClick(nome, Qt::Key_Return);
    return false;  // accepted by Enter already
  });
  auto* pagador = janela.findChild<QLineEdit*>("edtDestinatario");
  const QStringList textos = suporte::ResponderCaixas(
      [&] {
        pagador->setFocus();
        QTest::keyClick(pagador, Qt::Key_S, Qt::ControlModifier);
      },
      botoes);
  EXPECT_TRUE(dialogo) << "no file dialog";
  return textos;
}

TEST(LivroNoServidorNaJanela, DuasMesasUmaNumeracaoEServidorForaPerguntaComoLivroPreso) {
  if (UriServidor().isEmpty()) {
    GTEST_SKIP() << "no PostgreSQL server for the tests: RECIBO_TESTE_PG_URI is unset (scripts/test starts one as root)";
  }
  EsvaziarServidor();
  suporte::JanelaDeTeste mesaA(true), mesaB;  // HOME in a folder of its own
  std::vector<ui::TformPrincipal*> janelas;
  for (suporte::JanelaDeTeste* mesa : {&mesaA, &mesaB}) {
    ASSERT_TRUE(LivroNoServidor(mesa->Ini()));
    ASSERT_TRUE(mesa->Abrir());
    janelas.push_back(mesa->get());
  }
  // In turns: A, B, A, B; each a different payer so that none asks to reprint.
  const char* mesas[] = {"A", "B", "A", "B"};
  for (int i = 0; i < 4; ++i) {
    ui::TformPrincipal& janela = *janelas[mesas[i][0] == 'A' ? 0 : 1];
    janela.findChild<QLineEdit*>("edtDestinatario")->setText(QStringLiteral("PAGADOR %1").arg(i + 1));
    janela.findChild<QLineEdit*>("edtValor")->setText(QStringLiteral("%1,00").arg(100 * (i + 1)));
    EXPECT_EQ(SalvarPdf(janela, mesaA.Casa(QStringLiteral("mesa%1-%2.pdf").arg(mesas[i]).arg(i + 1))),
              QStringList());
  }
  // The books' files stay where they were: nothing beside the settings.
  EXPECT_FALSE(QFile::exists(mesaA.Livro()));
  EXPECT_FALSE(QFile::exists(mesaB.Livro()));
  {
    livro::TLivroPostgres livro(UriServidor());
    ASSERT_EQ(livro.Quantidade(), 4);
    for (int n = 1; n <= 4; ++n) {
      const auto r = livro.Ler(n);
      ASSERT_TRUE(r.has_value()) << n;
      EXPECT_EQ(r->pagador, "PAGADOR " + std::to_string(n));
      EXPECT_EQ(r->valorCentavos, 10000 * n);
      EXPECT_EQ(r->situacao, livro::Situacao::Emitido);
      EXPECT_EQ(r->saida, mesaA.Casa(QStringLiteral("mesa%1-%2.pdf").arg(mesas[n - 1]).arg(n)).toStdString());
      EXPECT_TRUE(QFile::exists(QString::fromStdString(r->saida)));
    }
  }
  // Each window's history holds the other's receipts too.
  for (ui::TformPrincipal* janela : janelas) {
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    QTest::keyClick(janela->findChild<QLineEdit*>("edtValor"), Qt::Key_H, Qt::ControlModifier);
    ui::TformRecibos* recibos = suporte::HistoricoMostrado(*janela);
    ASSERT_NE(recibos, nullptr);
    ASSERT_EQ(recibos->Modelo()->rowCount(), 4);
    EXPECT_EQ(recibos->Modelo()->Numero(0), 4);
    EXPECT_EQ(recibos->Modelo()->Numero(3), 1);
    // The copy to the server is not offered: the server's book has
    // receipts, and there is no book on this computer to copy.
    auto* copiar = recibos->findChild<QPushButton*>("btnCopiarLivro");
    ASSERT_NE(copiar, nullptr);
    EXPECT_FALSE(copiar->isVisible());
    recibos->close();
  }

  if (qEnvironmentVariable("RECIBO_TESTE_PG_PARAR").isEmpty()) return;
  ASSERT_TRUE(Comando("RECIBO_TESTE_PG_PARAR"));
  ui::TformPrincipal& a = *janelas[0];
  a.findChild<QLineEdit*>("edtDestinatario")->setText(QStringLiteral("SEM SERVIDOR"));
  const QString semLivro = mesaA.Casa("sem-servidor.pdf");
  const QStringList textos = SalvarPdf(a, semLivro, {"btnSemRegistro"});
  ASSERT_TRUE(Comando("RECIBO_TESTE_PG_INICIAR"));
  ASSERT_EQ(textos.size(), 1);
  const QUrl url(UriServidor());
  const std::string nome = (url.userName() + QLatin1Char('@') + QUrlQuery(url).queryItemValue(QStringLiteral("host")) +
                            url.path()).toStdString();
  const std::string motivo =
      i18n::Formatar(msg::slivroservidor.Texto(), {nome, std::string(msg::scausaservidorfora.Texto())});
  EXPECT_EQ(textos[0].toStdString(), i18n::Formatar(msg::spdfsemlivro.Texto(), {motivo}));
  EXPECT_TRUE(QFile::exists(semLivro));
  // Back on the server: the next receipt takes the next number; the one
  // saved without booking took none.
  a.findChild<QLineEdit*>("edtDestinatario")->setText(QStringLiteral("DE VOLTA"));
  EXPECT_EQ(SalvarPdf(a, mesaA.Casa("de-volta.pdf")), QStringList());
  {
    livro::TLivroPostgres livro(UriServidor());
    EXPECT_EQ(livro.Quantidade(), 5);
    ASSERT_TRUE(livro.Ler(5).has_value());
    EXPECT_EQ(livro.Ler(5)->pagador, "DE VOLTA");
  }
}

// "Copiar livro para o servidor" in the history window of a desk whose
// settings name the server: the SQLite book beside them goes to the empty
// server book with its numbers, the window says so and lists them; a second
// copy is refused with the reason and copies nothing.
// The identity of a process of this computer that has ended, as the book
// keeps it: this process's, with the id of a child that has exited.
std::string ProcessoQueAcabou() {
  QProcess filho;
  filho.start(QStringLiteral("true"), {});
  filho.waitForStarted();
  const qint64 pid = filho.processId();
  filho.waitForFinished();
  QList<QByteArray> partes = QByteArray::fromStdString(livro::IdentidadeProcesso()).split(' ');
  partes[partes.size() - 2] = QByteArray::number(pid);
  return partes.join(' ').toStdString();
}

// Receipts a desk's program left "emitindo" on the server's book when it
// was killed (one with its PDF whole, one without) are settled as the
// window opens, on the book its settings name, not on a recibos.db beside
// them.
TEST(LivroNoServidorNaJanela, InterrompidosDoServidorAcertadosAoAbrir) {
  if (UriServidor().isEmpty()) {
    GTEST_SKIP() << "no PostgreSQL server for the tests: RECIBO_TESTE_PG_URI is unset (scripts/test starts one as root)";
  }
  EsvaziarServidor();
  QTemporaryDir mesa;
  const QString inteiro = mesa.filePath("Recibo 000001 - ANA.pdf");
  {
    livro::TLivroPostgres livro(UriServidor());
    for (const char* nome : {"ANA", "BIA"}) {
      livro::Recibo r;
      r.pagador = nome;
      r.valorCentavos = 100;
      r.data = "2026-12-16";
      r.saida = mesa.filePath(QStringLiteral("Recibo - %1.pdf").arg(QLatin1String(nome))).toStdString();
      livro.Registrar(r, [&](std::int64_t n) {
        return mesa.filePath(QStringLiteral("Recibo %1 - %2.pdf").arg(n, 6, 10, QLatin1Char('0')).arg(nome))
            .toStdString();
      });
    }
  }
  ASSERT_TRUE(suporte::Escrever(inteiro, "%PDF-1.4\n" + std::string(200, 'x') + "\ntrailer\n%%EOF\n"));
  {
    // The identity is ours: our own words in the statement.
    suporte::ConexaoCrua c(true, UriServidor());
    ASSERT_TRUE(c.Exec(QStringLiteral("UPDATE recibos SET processo = '%1'")
                           .arg(QString::fromStdString(ProcessoQueAcabou()))));
  }
  ASSERT_TRUE(suporte::Escrever(mesa.filePath("recibo.ini"), "[Config]\nLivro=" + UriServidor().toStdString() + "\n"));
  {
    ui::TformPrincipal janela(mesa.filePath("recibo.ini"));
    livro::TLivroPostgres livro(UriServidor());
    // Settled once the window's event loop runs, just after it is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return livro.Ler(1)->situacao == livro::Situacao::Emitido; }, 10000));
    EXPECT_EQ(livro.Ler(2)->situacao, livro::Situacao::Interrompido);
  }
  EXPECT_FALSE(QFile::exists(mesa.filePath("recibos.db")));
}

TEST(LivroNoServidorNaJanela, CopiarLivroParaOServidorPeloHistorico) {
  if (UriServidor().isEmpty()) {
    GTEST_SKIP() << "no PostgreSQL server for the tests: RECIBO_TESTE_PG_URI is unset (scripts/test starts one as root)";
  }
  EsvaziarServidor();
  suporte::JanelaDeTeste janela;
  {
    livro::TLivroRecibos sqlite(janela.Livro());
    for (const char* nome : {"ANA", "BIA", "CAIO"}) {
      livro::Recibo r;
      r.pagador = nome;
      r.valorCentavos = 1000;
      r.data = "2026-12-16";
      sqlite.Registrar(r);
    }
  }
  ASSERT_TRUE(LivroNoServidor(janela.Ini()));
  ASSERT_TRUE(janela.Abrir());
  QTest::keyClick(janela.Campo("edtValor"), Qt::Key_H, Qt::ControlModifier);
  ui::TformRecibos* recibos = suporte::HistoricoMostrado(*janela.get());
  ASSERT_NE(recibos, nullptr);
  EXPECT_EQ(recibos->Modelo()->rowCount(), 0);  // the server's book, still empty
  auto* copiar = recibos->findChild<QPushButton*>("btnCopiarLivro");
  ASSERT_NE(copiar, nullptr);
  EXPECT_EQ(copiar->text().toStdString(), msg::scopiarlivro.Texto());
  const QUrl url(UriServidor());
  const std::string nome = (url.userName() + QLatin1Char('@') + QUrlQuery(url).queryItemValue(QStringLiteral("host")) +
                            url.path()).toStdString();
  // Shown: three receipts here, none on the server. The copy is asked
  // first; Cancelar (the default) copies nothing.
  EXPECT_TRUE(copiar->isVisible());
  QStringList textos = suporte::ResponderCaixas([&] { QTest::mouseClick(copiar, Qt::LeftButton); }, {"btnCancelar"});
  ASSERT_EQ(textos.size(), 1);
  EXPECT_EQ(textos[0], ui::textos::Texto(ui::textos::sconfirmarcopialivro,
                                         {"3", janela.Livro(), livro::NomeDoServidor(UriServidor())}));
  EXPECT_EQ(recibos->Modelo()->rowCount(), 0);
  EXPECT_EQ(livro::TLivroPostgres(UriServidor()).Quantidade(), 0);
  textos = suporte::ResponderCaixas([&] { QTest::mouseClick(copiar, Qt::LeftButton); }, {"btnCopiar", ""});
  ASSERT_EQ(textos.size(), 2);
  EXPECT_EQ(textos[1].toStdString(), i18n::Formatar(msg::scopiado.Texto(), {"3", nome, "000004"}));
  ASSERT_TRUE(suporte::ListaLida(*recibos));
  EXPECT_EQ(recibos->Modelo()->rowCount(), 3);
  EXPECT_EQ(recibos->Modelo()->Numero(0), 3);
  // The server's book is no longer empty: the command is gone, and a copy
  // asked all the same is refused, naming the server.
  EXPECT_FALSE(copiar->isVisible());
  try {
    (void)livro::CopiarLivroParaServidor(janela.Livro(), UriServidor());
    ADD_FAILURE() << "a copy into a book with receipts was not refused";
  } catch (const livro::ErroLivro& erro) {
    EXPECT_EQ(std::string(erro.what()), i18n::Formatar(msg::scopiardestinocheio.Texto(), {nome}));
  }
  EXPECT_EQ(livro::TLivroPostgres(UriServidor()).Quantidade(), 3);
}

}  // namespace

namespace {

// The jobs of the command line on the book the setting Livro= names: the
// real program, copied beside a recibo.ini that names the test server.
// GIVEN receipts on the server, WHEN the CSV and the year's statement are
// asked for, THEN they come from the server's book (the CSV the same bytes
// as the server's own export) and no recibos.db is made; a backup copy is
// refused, naming the server, and writes nothing.
TEST(LivroNoServidorNaLinhaDeComando, CsvEInformeDoServidorCopiaRecusada) {
  if (UriServidor().isEmpty()) {
    GTEST_SKIP() << "no PostgreSQL server for the tests: RECIBO_TESTE_PG_URI is unset (scripts/test starts one as root)";
  }
  EsvaziarServidor();
  livro::TLivroPostgres servidor(UriServidor());
  livro::Recibo r;
  r.pagador = "ANA";
  r.valorCentavos = 145000;
  r.data = "2026-03-10";
  r.referente = "ALUGUEL";
  r.itens = {{"ALUGUEL", 150000}, {"DESCONTO", -5000}};
  r.formaPagamento = "PIX";
  servidor.Registrar(r);
  r.itens.clear();
  r.pagador = "BIA";
  servidor.Registrar(r);
  servidor.Cancelar(2, "ENGANO");
  servidor.Concluir(1, livro::Situacao::Emitido);

  QTemporaryDir mesa;
  const QString programa = mesa.filePath("quarvel-recibo");
  ASSERT_TRUE(QFile::copy(QStringLiteral(RECIBO_PROGRAMA), programa));
  ASSERT_TRUE(LivroNoServidor(mesa.filePath("recibo.ini")));
  struct Resultado {
    int codigo = -1;
    QString erros;
  };
  auto rodar = [&](const QStringList& argumentos) {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("DISPLAY"));
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    ambiente.insert(QStringLiteral("HOME"), mesa.filePath("casa"));
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    Resultado resultado;
    if (!p.waitForFinished(60000)) return resultado;
    resultado.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    resultado.erros = QString::fromUtf8(p.readAllStandardError());
    return resultado;
  };

  const Resultado csv = rodar({"--exportar-csv", mesa.filePath("recibos.csv")});
  EXPECT_EQ(csv.codigo, 0) << csv.erros.toStdString();
  QFile lido(mesa.filePath("recibos.csv"));
  ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
  QBuffer esperado;
  esperado.open(QIODevice::WriteOnly);
  EXPECT_EQ(servidor.ExportarCsv(esperado), 2);
  // The program speaks Portuguese, this test the texts' own language: the
  // header apart, the rows byte for byte once the situations are the same.
  const QByteArray arquivo = lido.readAll();
  EXPECT_TRUE(arquivo.startsWith("\xEF\xBB\xBF" "N\xC3\xBAmero;Data;"));
  QByteArray linhas = esperado.data().mid(esperado.data().indexOf("\r\n"));
  linhas.replace(";" + livro::TextoSituacao(livro::Situacao::Emitido).toUtf8() + ";", ";Emitido;");
  linhas.replace(";" + livro::TextoSituacao(livro::Situacao::Cancelado).toUtf8() + ";", ";Cancelado;");
  EXPECT_EQ(arquivo.mid(arquivo.indexOf("\r\n")), linhas);
  EXPECT_EQ(arquivo.count("\r\n"), 3);
  EXPECT_TRUE(esperado.data().contains("ALUGUEL 1.500,00; DESCONTO -50,00"));

  const Resultado informe = rodar({"--informe-anual", "2026", "--pagador", "ANA", "--saida", mesa.filePath("informe.pdf")});
  EXPECT_EQ(informe.codigo, 0) << informe.erros.toStdString();
  QFile pdf(mesa.filePath("informe.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
  const Resultado ninguem = rodar({"--informe-anual", "2026", "--pagador", "CAIO", "--saida", mesa.filePath("caio.pdf")});
  EXPECT_EQ(ninguem.codigo, 1);
  EXPECT_FALSE(QFile::exists(mesa.filePath("caio.pdf")));

  const Resultado copia = rodar({"--copia-de-seguranca", mesa.filePath("copia.db")});
  EXPECT_EQ(copia.codigo, 1);
  EXPECT_EQ(copia.erros.trimmed(), QStringLiteral("O livro de recibos está no servidor \"%1\"; faça a cópia de segurança"
                                                  " dele lá, com pg_dump").arg(servidor.Servidor()));
  EXPECT_FALSE(QFile::exists(mesa.filePath("copia.db")));
  EXPECT_FALSE(QFile::exists(mesa.filePath("recibos.db")));
}

}  // namespace

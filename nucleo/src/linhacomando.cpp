#include "nucleo/linhacomando.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "i18n/mensagens.h"
#include "livro/conexao.h"
#include "livro/livro.h"
#include "nucleo/carneleao.h"
#include "nucleo/configuracao.h"
#include "nucleo/formatosistema.h"
#include "nucleo/informe.h"
#include "nucleo/nucleo.h"
#include "nucleo/pedido.h"
#include "nucleo/saida.h"
#include "nucleo/timbre.h"
#include "plataforma/plataforma.h"
#include "recibo_nome.h"

namespace nucleo {

namespace {

namespace msg = i18n::mensagens;

constexpr char kCopiar[] = "--copiar-livro-para";

// The income-tax file's own messages (module "nucleo").
const i18n::RecursoTexto sfaltasaidacarne{"nucleo.sfaltasaidacarne", "--carne-leao precisa de --saida ARQUIVO.csv"};
const i18n::RecursoTexto sopcaosocarne{"nucleo.sopcaosocarne", "A opção %s só vale com --carne-leao"};
const i18n::RecursoTexto smesinvalido{"nucleo.smesinvalido", "Mês inválido \"%s\" (de 01 a 12)"};
const i18n::RecursoTexto sgravarcarne{"nucleo.sgravarcarne", "Não foi possível gravar o arquivo do Carnê-Leão \"%s\""};

void Escrever(std::FILE* arquivo, const std::string& texto) {
  std::fputs(texto.c_str(), arquivo);
  if (texto.empty() || texto.back() != '\n') std::fputc('\n', arquivo);
  std::fflush(arquivo);
}

// What the arguments ask for.
struct Pedido {
  bool ajuda = false;
  std::optional<int> ano;                // --informe-anual
  std::optional<std::string> pagador;    // --pagador
  std::optional<QString> saidaInforme;   // --saida
  std::optional<QString> csv;            // --exportar-csv
  std::optional<QString> copia;          // --copia-de-seguranca
  std::optional<QString> preparar;       // --preparar-servidor
  std::optional<int> carneLeao;          // --carne-leao
  std::optional<int> mes;                // --mes
};

// The program's options, each with its value's name as the help shows it.
struct TOpcoes {
  QCommandLineOption ajuda{{QStringLiteral("h"), QStringLiteral("help")}};
  QCommandLineOption ano{QStringLiteral("informe-anual"), {}, QStringLiteral("ANO")};
  QCommandLineOption pagador{QStringLiteral("pagador"), {}, QStringLiteral("NOME")};
  QCommandLineOption saida{QStringLiteral("saida"), {}, QStringLiteral("ARQUIVO.pdf")};
  QCommandLineOption csv{QStringLiteral("exportar-csv"), {}, QStringLiteral("ARQUIVO")};
  QCommandLineOption copia{QStringLiteral("copia-de-seguranca"), {}, QStringLiteral("ARQUIVO")};
  QCommandLineOption preparar{QStringLiteral("preparar-servidor"), {}, QStringLiteral("URI")};
  QCommandLineOption carneLeao{QStringLiteral("carne-leao"), {}, QStringLiteral("ANO")};
  QCommandLineOption mes{QStringLiteral("mes"), {}, QStringLiteral("MM")};
};

// The argument as typed in which the parser found option `nome`.
QString ComoDigitada(const QStringList& argumentos, const QString& nome) {
  for (const QString& a : argumentos) {
    QString semTracos = a.section(QLatin1Char('='), 0, 0);
    while (semTracos.startsWith(QLatin1Char('-'))) semTracos.remove(0, 1);
    if (a.startsWith(QLatin1Char('-')) && semTracos == nome) return a;
  }
  return nome;
}

// What went wrong with the arguments as the parser read them: an option it
// does not know, an argument that is no option, a value missing.
void ConferirLeitura(const QCommandLineParser& leitor, bool lido, const QStringList& argumentos,
                     const TOpcoes& o) {
  const auto erro = [](const i18n::RecursoTexto& modelo, const QString& a) {
    return ErroExecucao(i18n::Formatar(modelo.Texto(), {a.toStdString()}));
  };
  if (!leitor.unknownOptionNames().isEmpty())
    throw erro(msg::sopcaodesconhecida, ComoDigitada(argumentos, leitor.unknownOptionNames().front()));
  if (!leitor.positionalArguments().isEmpty()) throw erro(msg::sopcaodesconhecida, leitor.positionalArguments().front());
  // Else the parser fails only on the last option without its value, or on
  // a value given to an option that takes none ("--help=x").
  if (!lido) {
    for (const QString& a : argumentos) {
      if (a.startsWith(QLatin1Char('-')) && a.contains(QLatin1Char('='))) throw erro(msg::sopcaodesconhecida, a);
    }
    throw erro(msg::sfaltavalor, argumentos.back());
  }
  for (const QCommandLineOption* opcao :
       {&o.ano, &o.pagador, &o.saida, &o.csv, &o.copia, &o.preparar, &o.carneLeao, &o.mes}) {
    if (leitor.isSet(*opcao) && leitor.value(*opcao).isEmpty())
      throw erro(msg::sfaltavalor, QStringLiteral("--") + opcao->names().front());
  }
}

int AnoDe(const QString& texto) {
  bool ok = false;
  const int ano = texto.toInt(&ok);
  if (!ok || ano < 1 || ano > 9999 || texto.size() != 4) {
    throw ErroExecucao(i18n::Formatar(msg::sanoinvalido.Texto(), {texto.toStdString()}));
  }
  return ano;
}

// "--mes MM": 1 to 12, with or without its leading zero.
int MesDe(const QString& texto) {
  bool ok = false;
  const int mes = texto.toInt(&ok);
  if (!ok || mes < 1 || mes > 12 || texto.size() > 2 || !texto.front().isDigit()) {
    throw ErroExecucao(i18n::Formatar(smesinvalido.Texto(), {texto.toStdString()}));
  }
  return mes;
}

// What goes with which job: the option given names what is wrong, not the
// job it was not given with.
void ConferirCombinacao(const Pedido& p) {
  const int trabalhos = int(p.ano.has_value()) + int(p.csv.has_value()) + int(p.copia.has_value()) +
                        int(p.preparar.has_value()) + int(p.carneLeao.has_value());
  if (!p.ajuda && trabalhos != 1) throw ErroExecucao(std::string(msg::sumtrabalho.Texto()));
  if (p.ano && !p.saidaInforme) throw ErroExecucao(std::string(msg::sfaltasaida.Texto()));
  if (p.carneLeao && !p.saidaInforme) throw ErroExecucao(std::string(sfaltasaidacarne.Texto()));
  if (p.mes && !p.carneLeao) throw ErroExecucao(i18n::Formatar(sopcaosocarne.Texto(), {"--mes"}));
  if (!p.ano && (p.pagador || (p.saidaInforme && !p.carneLeao))) {
    throw ErroExecucao(i18n::Formatar(msg::sopcaosoinforme.Texto(), {p.pagador ? "--pagador" : "--saida"}));
  }
}

// The arguments with the year of "--informe-anual" given where it was left
// out (the option last, or another option after it): AnoPadraoInforme.
QStringList ComAnoPadrao(QStringList argumentos) {
  for (qsizetype i = 0; i < argumentos.size(); ++i) {
    QString nome = argumentos[i];
    if (!nome.startsWith(QLatin1Char('-')) || nome.contains(QLatin1Char('='))) continue;
    while (nome.startsWith(QLatin1Char('-'))) nome.remove(0, 1);
    if (nome != QLatin1String("informe-anual")) continue;
    if (i + 1 == argumentos.size() || argumentos[i + 1].startsWith(QLatin1Char('-'))) {
      argumentos.insert(i + 1, QString::number(AnoPadraoInforme(QDate::currentDate())));
    }
    ++i;
  }
  return argumentos;
}

Pedido Ler(const QStringList& digitados) {
  const QStringList argumentos = ComAnoPadrao(digitados);
  const TOpcoes o;
  QCommandLineParser leitor;
  leitor.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  leitor.addOptions({o.ajuda, o.ano, o.pagador, o.saida, o.csv, o.copia, o.preparar, o.carneLeao, o.mes});
  const bool lido = leitor.parse(QStringList{QString()} + argumentos);
  ConferirLeitura(leitor, lido, argumentos, o);
  Pedido p;
  p.ajuda = leitor.isSet(o.ajuda);
  const auto valor = [&leitor](const QCommandLineOption& opcao) {
    return leitor.isSet(opcao) ? std::optional<QString>(leitor.value(opcao)) : std::nullopt;
  };
  if (leitor.isSet(o.ano)) p.ano = AnoDe(leitor.value(o.ano));
  if (leitor.isSet(o.pagador)) p.pagador = leitor.value(o.pagador).toStdString();
  p.saidaInforme = valor(o.saida);
  p.csv = valor(o.csv);
  p.copia = valor(o.copia);
  p.preparar = valor(o.preparar);
  if (leitor.isSet(o.carneLeao)) p.carneLeao = AnoDe(leitor.value(o.carneLeao));
  if (leitor.isSet(o.mes)) p.mes = MesDe(leitor.value(o.mes));
  ConferirCombinacao(p);
  return p;
}

// The job on an open book, its output never one of `protegidos`; the
// backup copy as `copiar` makes it. Returns the files to name to the user
// (the income-tax file's, which may be more than the one asked for).
QStringList NoLivro(const Pedido& p, const livro::TLivro& livro, const QStringList& protegidos,
             const std::function<void(const QString&)>& copiar, const TConfiguracao& configuracao) {
  if (p.carneLeao) {
    return GravarCarneLeaoConferido(livro, EmitenteCarneLeao(configuracao), {*p.carneLeao, p.mes}, *p.saidaInforme,
                                    protegidos);
  }
  if (p.ano) {
    GravarInformeConferido(livro, *p.ano, p.pagador, *p.saidaInforme, protegidos);
  } else if (p.csv) {
    ExportarCsvConferido(livro, *p.csv, protegidos, {});
  } else if (p.copia) {
    copiar(*p.copia);
  }
  return {};
}

// Refuses, before the book is opened, an output that may not be written
// (one of `protegidos`, a device, a FIFO, a link of another user).
void ConferirSaida(const Pedido& p, const QStringList& protegidos) {
  const QString& saida = (p.ano || p.carneLeao) ? *p.saidaInforme : p.csv ? *p.csv : *p.copia;
  const std::optional<std::string> motivo = MotivoSaidaRecusada(saida, protegidos);
  if (!motivo) return;
  const std::string s = saida.toStdString();
  if (p.csv) throw ErroExecucao(i18n::Formatar(msg::sgravarcsv.Texto(), {s}) + "\n" + *motivo);
  if (p.carneLeao) throw ErroExecucao(i18n::Formatar(sgravarcarne.Texto(), {s}) + "\n" + *motivo);
  throw ErroExecucao(i18n::Formatar((p.ano ? msg::sgravarinforme : msg::scopiaseguranca).Texto(), {s, *motivo}));
}

// The job on the server's book, which is backed up on the server.
QStringList NoServidor(const Pedido& p, const TConfiguracao& configuracao, const QStringList& protegidos) {
  const std::unique_ptr<livro::TLivroSql> servidor = livro::AbrirLivroServidor(configuracao.ConexaoLivro());
  return NoLivro(
      p, *servidor, protegidos,
      [&servidor](const QString&) {
        throw ErroExecucao(i18n::Formatar(msg::scopiaservidor.Texto(), {servidor->Nome()}));
      },
      configuracao);
}

// The job on the book beside the settings.
QStringList NoArquivo(const Pedido& p, const TConfiguracao& configuracao, const QStringList& protegidos) {
  const QString arquivoLivro = configuracao.ArquivoLivro();
  // The book is never made here: a job on no book is a mistake.
  if (!QFileInfo(arquivoLivro).isFile()) {
    throw ErroExecucao(i18n::Formatar(msg::ssemlivro.Texto(), {arquivoLivro.toStdString()}));
  }
  // A book held by another copy for a moment is waited for, as a booking waits.
  livro::TLivroRecibos livro(arquivoLivro);
  return NoLivro(p, livro, protegidos, [&livro](const QString& copia) { livro.CopiaDeSeguranca(copia); },
                 configuracao);
}

// The server given to --copiar-livro-para, refused as the setting Livro=
// would be, in messages that name the option: a text libpq cannot read as
// a connection, or one holding a password.
void ConferirConexaoDaOpcao(const QString& conexao) {
  const auto pares = livro::ParametrosConexao(conexao);
  // As typed, short of any password, whatever its form.
  const QString mostrado = livro::ConexaoParaMostrar(conexao);
  if (!pares || pares->empty()) {
    throw livro::ErroLivro(i18n::Formatar(msg::sopcaoconexaoinvalida.Texto(), {kCopiar, mostrado.toStdString()}));
  }
  // Also what reads as a password where libpq, reading the text its own
  // way, finds none ("user:pass/word@server").
  const bool senha = std::any_of(pares->begin(), pares->end(), [](const auto& par) { return par.first == "password"; });
  if (senha || mostrado != QUrl::fromPercentEncoding(conexao.trimmed().toUtf8())) {
    throw livro::ErroLivro(i18n::Formatar(msg::DoSistema(msg::sopcaosenha, msg::sopcaosenhawindows).Texto(), {kCopiar}));
  }
}

// "--copiar-livro-para URI": the book beside the settings into the empty
// book on that server. Its arguments are read on their own: the copy is
// asked for wherever the option stands, among any others, with the value
// that follows it.
int CopiarLivro(const QString& programa, const QStringList& argumentos, const TLocalConfiguracao& local,
                std::FILE* saida, std::FILE* erros) {
  const qsizetype posicao = argumentos.lastIndexOf(QString::fromLatin1(kCopiar));
  if (posicao + 1 >= argumentos.size()) {
    Escrever(erros, i18n::Formatar(msg::susocopia.Texto(), {programa.toStdString()}));
    return 2;
  }
  try {
    const QString conexao = argumentos[posicao + 1];
    ConferirConexaoDaOpcao(conexao);
    Escrever(saida, livro::CopiarLivroParaServidor(local.ArquivoLivro(), conexao));
    return 0;
  } catch (const livro::ErroLivro& erro) {
    Escrever(erros, erro.what());
    return 1;
  }
}

}  // namespace

int ExecutarLinhaDeComando(const QString& programa, const QStringList& argumentos, const TLocalConfiguracao& local,
                           std::FILE* saida, std::FILE* erros) {
  if (PedeCopia(argumentos)) return CopiarLivro(programa, argumentos, local, saida, erros);
  try {
    TConfiguracao configuracao(local);
    configuracao.Ler();
    const Pedido p = Ler(argumentos);
    if (p.ajuda) {
      Escrever(saida, std::string(msg::sajuda.Texto()));
      return 0;
    }
    if (p.preparar) {
      // The server named on the line, whatever the settings name.
      Escrever(saida, livro::PrepararServidor(*p.preparar));
      return 0;
    }
    // The statement carries the letterhead; one that cannot be read is said,
    // and the statement goes on without it.
    if (p.ano) {
      if (const std::string timbre = UsarTimbreDaConfiguracao(configuracao); !timbre.empty()) Escrever(erros, timbre);
    }
    ConferirSaida(p, local.ArquivosDoPrograma());
    const QStringList arquivos = livro::LivroNoServidor(configuracao.ConexaoLivro())
                                     ? NoServidor(p, configuracao, local.ArquivosDoPrograma())
                                     : NoArquivo(p, configuracao, local.ArquivosDoPrograma());
    // The files written, one a line: the income-tax file may be several.
    for (const QString& arquivo : arquivos) Escrever(saida, arquivo.toStdString());
    return 0;
  } catch (const std::exception& erro) {
    Escrever(erros, erro.what());
    return 1;
  }
}

int RodarLinhaDeComando(int argc, char* argv[]) {
  // The arguments in Unicode (Windows hands argv over in its ANSI code
  // page), and the messages to the console the job was started from.
  const std::vector<std::string> utf8 = plataforma::ArgumentosUTF8(argc, argv);
  QStringList argumentos;
  for (std::size_t i = 1; i < utf8.size(); ++i) argumentos << QString::fromStdString(utf8[i]);
  const QString programa = utf8.empty() ? QString() : QString::fromStdString(utf8.front());
  plataforma::LigarConsoleDoPai();
  if (PedeCopia(argumentos)) {
    // The copy draws nothing: a console's application, for the database drivers.
    QCoreApplication aplicacao(argc, argv);
    aplicacao.setApplicationName(QStringLiteral(RECIBO_NOME));  // where the settings are
    return ExecutarLinhaDeComando(programa, argumentos, LocalConfiguracaoDoPrograma(), stdout, stderr);
  }
  // Standard error carries the program's own messages, in Portuguese;
  // the toolkit's notes in English stay out of it.
  qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(texto));
  });
  int argcQt = 1;
  // Only the statement draws (a PDF, with fonts): the other jobs start no
  // GUI platform at all, which is most of a GUI application's start.
  std::unique_ptr<QCoreApplication> aplicacao;
  if (DesenhaPdf(argumentos)) {
    // No window, so no display either (offscreen on Linux; Windows' own
    // platform, which has the fonts there).
    const std::string semTela = plataforma::PlataformaGraficaSemJanela();
    if (!semTela.empty() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", semTela.c_str());
    aplicacao = std::make_unique<QGuiApplication>(argcQt, argv);
  } else {
    aplicacao = std::make_unique<QCoreApplication>(argcQt, argv);
  }
  aplicacao->setApplicationName(QStringLiteral(RECIBO_NOME));
  CarregarFormatoDoSistema();
  return ExecutarLinhaDeComando(programa, argumentos, LocalConfiguracaoDoPrograma(), stdout, stderr);
}

}  // namespace nucleo

#include "ui/linhacomando.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <string>

#include "i18n/mensagens.h"
#include "livro/livro.h"
#include "ui/configuracao.h"
#include "ui/erros.h"
#include "ui/localconfiguracao.h"
#include "ui/saida.h"

namespace ui {

namespace {

namespace msg = i18n::mensagens;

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
};

Pedido Ler(const QStringList& argumentos) {
  Pedido p;
  for (qsizetype i = 0; i < argumentos.size(); ++i) {
    const QString& a = argumentos[i];
    auto valor = [&]() -> QString {
      if (i + 1 >= argumentos.size() || argumentos[i + 1].isEmpty()) {
        throw ErroExecucao(i18n::Formatar(msg::sfaltavalor.Texto(), {a.toStdString()}));
      }
      return argumentos[++i];
    };
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      p.ajuda = true;
    } else if (a == QLatin1String("--informe-anual")) {
      const QString texto = valor();
      bool ok = false;
      const int ano = texto.toInt(&ok);
      if (!ok || ano < 1 || ano > 9999 || texto.size() != 4) {
        throw ErroExecucao(i18n::Formatar(msg::sanoinvalido.Texto(), {texto.toStdString()}));
      }
      p.ano = ano;
    } else if (a == QLatin1String("--pagador")) {
      p.pagador = valor().toStdString();
    } else if (a == QLatin1String("--saida")) {
      p.saidaInforme = valor();
    } else if (a == QLatin1String("--exportar-csv")) {
      p.csv = valor();
    } else if (a == QLatin1String("--copia-de-seguranca")) {
      p.copia = valor();
    } else {
      throw ErroExecucao(i18n::Formatar(msg::sopcaodesconhecida.Texto(), {a.toStdString()}));
    }
  }
  const int trabalhos = int(p.ano.has_value()) + int(p.csv.has_value()) + int(p.copia.has_value());
  if (!p.ajuda && trabalhos != 1) throw ErroExecucao(std::string(msg::sumtrabalho.Texto()));
  if (p.ano && !p.saidaInforme) throw ErroExecucao(std::string(msg::sfaltasaida.Texto()));
  if (!p.ano && (p.pagador || p.saidaInforme)) throw ErroExecucao(std::string(msg::sfaltasaida.Texto()));
  return p;
}

}  // namespace

bool PedeLinhaDeComando(const QStringList& argumentos) {
  if (argumentos.isEmpty()) return false;
  const QString& primeiro = argumentos.front();
  if (primeiro == QLatin1String("-h")) return true;
  if (!primeiro.startsWith(QLatin1String("--"))) return false;  // "-platform xcb" and the like: the window's
  // Qt reads its own options with two dashes too; they go to the window.
  static const QStringList kOpcoesQt = {
      QStringLiteral("platform"),   QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
      QStringLiteral("plugin"),     QStringLiteral("display"),            QStringLiteral("style"),
      QStringLiteral("stylesheet"), QStringLiteral("geometry"),           QStringLiteral("qwindowgeometry"),
      QStringLiteral("qwindowtitle"), QStringLiteral("qwindowicon"),      QStringLiteral("reverse"),
      QStringLiteral("session"),    QStringLiteral("widgetcount"),        QStringLiteral("nograb"),
      QStringLiteral("dograb"),     QStringLiteral("sync"),               QStringLiteral("name"),
      QStringLiteral("title")};
  const QString nome = primeiro.mid(2).section(QLatin1Char('='), 0, 0);
  return !kOpcoesQt.contains(nome);
}

QString ArquivoLivroDoPrograma() {
  return QDir(LocalConfiguracaoDoPrograma().pasta).filePath(QString::fromLatin1(livro::TLivroRecibos::kNomeArquivo));
}

QString ConexaoLivroDoPrograma() {
  TConfiguracao configuracao(LocalConfiguracaoDoPrograma());
  configuracao.Ler();
  return QString::fromStdString(configuracao.Texto("Livro")).trimmed();
}

int ExecutarLinhaDeComando(const QStringList& argumentos, const QString& arquivoLivro, std::FILE* saida,
                           std::FILE* erros, const QString& conexao) {
  try {
    const Pedido p = Ler(argumentos);
    if (p.ajuda) {
      Escrever(saida, std::string(msg::sajuda.Texto()));
      return 0;
    }
    if (livro::LivroNoServidor(conexao)) {
      livro::TLivroPostgres servidor(conexao);
      if (p.ano) {
        GravarInformeConferido(servidor, *p.ano, p.pagador, *p.saidaInforme);
      } else if (p.csv) {
        ExportarCsvConferido(servidor, *p.csv, {});
      } else if (p.copia) {
        throw ErroExecucao(i18n::Formatar(msg::scopiaservidor.Texto(), {servidor.Servidor().toStdString()}));
      }
      return 0;
    }
    // The book is never made here: a job on no book is a mistake.
    if (!QFileInfo(arquivoLivro).isFile()) {
      throw ErroExecucao(i18n::Formatar(msg::ssemlivro.Texto(), {arquivoLivro.toStdString()}));
    }
    // A book held by another copy for a moment is waited for, as a booking waits.
    livro::TLivroRecibos livro(arquivoLivro);
    if (p.ano) {
      GravarInformeConferido(livro, *p.ano, p.pagador, *p.saidaInforme);
    } else if (p.csv) {
      ExportarCsvConferido(livro, *p.csv, {});
    } else if (p.copia) {
      livro.CopiaDeSeguranca(*p.copia);
    }
    return 0;
  } catch (const std::exception& erro) {
    Escrever(erros, erro.what());
    return 1;
  }
}

}  // namespace ui

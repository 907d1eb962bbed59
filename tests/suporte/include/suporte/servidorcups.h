// The CUPS server of the printing tests (started by scripts/cups-teste): the
// queue, its jobs as IPP Get-Jobs lists them, and the documents it keeps.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <optional>
#include <string>
#include <vector>

namespace suporte {

struct Trabalho {
  int id = 0;
  std::string nome;
  std::string estado;  // "completed", "processing", ...
};

class ServidorCups {
 public:
  // The queue of RECIBO_FILA_CUPS, or nothing (and why) when there is none to print to.
  static std::optional<ServidorCups> Abrir(std::string& motivo) {
    const QByteArray fila = qgetenv("RECIBO_FILA_CUPS");
    if (fila.isEmpty()) {
      motivo = "RECIBO_FILA_CUPS is not set: no CUPS server to print to (scripts/test, run as root, starts one)";
      return std::nullopt;
    }
    ServidorCups servidor(QString::fromUtf8(fila));
    std::string erro;
    if (!servidor.Ipptool(servidor.testeTrabalhos_, {}, &erro)) {
      motivo = "the CUPS server is not reachable at " + servidor.uri_.toStdString() + ": " + erro;
      return std::nullopt;
    }
    return servidor;
  }

  [[nodiscard]] const QString& Fila() const { return fila_; }

  // Every job of the queue, finished or not; nothing when a request fails.
  // Get-Jobs leaves out the name of a finished job whose attributes the
  // server has put away, so the name and state come from Get-Job-Attributes.
  std::optional<std::vector<Trabalho>> Trabalhos(std::string* erro = nullptr,
                                                 int depoisDe = 0) const {
    const auto ids = Ipptool(testeTrabalhos_, {}, erro);
    if (!ids) return std::nullopt;
    std::vector<Trabalho> trabalhos;
    for (const QStringList& campos : *ids) {
      if (campos.size() != 1 || campos[0].toInt() <= depoisDe) continue;
      const auto atributos =
          Ipptool(testeAtributos_, {"-d", "job=" + campos[0]}, erro);
      if (!atributos || atributos->size() != 1 || atributos->front().size() != 3) return std::nullopt;
      const QStringList& a = atributos->front();
      trabalhos.push_back({a[0].toInt(), a[1].toStdString(), a[2].toStdString()});
    }
    return trabalhos;
  }

  [[nodiscard]] int UltimoId() const {
    int maior = 0;
    for (const QStringList& campos : Ipptool(testeTrabalhos_, {}).value_or(Linhas{})) {
      if (!campos.isEmpty()) maior = std::max(maior, campos[0].toInt());
    }
    return maior;
  }

  // The jobs after `depoisDe`, once `quantos` of them have finished, or what
  // there is after `limiteMs`.
  [[nodiscard]] std::vector<Trabalho> EsperarTrabalhos(int depoisDe, std::size_t quantos,
                                                       int limiteMs = 60000) const {
    std::vector<Trabalho> novos;
    const auto terminaram = [&] {
      novos = Trabalhos(nullptr, depoisDe).value_or(std::vector<Trabalho>{});
      std::size_t terminados = 0;
      for (const Trabalho& t : novos) {
        terminados += t.estado == "completed" || t.estado == "aborted" || t.estado == "canceled";
      }
      return terminados >= quantos;
    };
    (void)QTest::qWaitFor(terminaram, limiteMs);
    return novos;
  }

  // The document of a job as the server received it: the program's own PDF.
  [[nodiscard]] QString Documento(int id) const {
    QString spool = qEnvironmentVariable("RECIBO_SPOOL_CUPS");
    if (spool.isEmpty()) spool = "/var/spool/cups";
    return spool + QStringLiteral("/d%1-001").arg(id, 5, 10, QChar('0'));
  }

 private:
  explicit ServidorCups(QString fila) : fila_(std::move(fila)) {
    // A socket path becomes a percent-encoded host, as the CUPS tools read it.
    QString servidor = qEnvironmentVariable("CUPS_SERVER");
    if (servidor.isEmpty()) servidor = "localhost";
    if (servidor.startsWith('/')) servidor = QString::fromLatin1(QUrl::toPercentEncoding(servidor));
    uri_ = "ipp://" + servidor + "/printers/" + fila_;
    dir_ = std::make_shared<QTemporaryDir>();
    testeTrabalhos_ = Escrever("get-jobs.test", R"({
  NAME "Get-Jobs"
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR name requesting-user-name $user
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-id
  STATUS successful-ok
  DISPLAY job-id
}
)");
    testeAtributos_ = Escrever("get-job-attributes.test", R"({
  NAME "Get-Job-Attributes"
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $job
  ATTR name requesting-user-name $user
  ATTR keyword requested-attributes job-id,job-name,job-state
  STATUS successful-ok
  DISPLAY job-id
  DISPLAY job-name
  DISPLAY job-state
}
)");
  }

  QString Escrever(const QString& nome, const char* conteudo) const {
    const QString caminho = dir_->path() + "/" + nome;
    QFile arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly)) arquivo.write(conteudo);
    return caminho;
  }

  using Linhas = std::vector<QStringList>;

  // The rows of ipptool's CSV output (header left out); nothing on failure.
  std::optional<Linhas> Ipptool(const QString& teste, QStringList opcoes,
                                std::string* erro = nullptr) const {
    QProcess ipptool;
    ipptool.start("ipptool", opcoes << "-c" << "-T" << "10" << uri_ << teste);
    if (!ipptool.waitForFinished(20000) || ipptool.exitCode() != 0) {
      if (erro) {
        *erro = "ipptool: " + ipptool.errorString().toStdString() + " " +
                ipptool.readAllStandardOutput().toStdString() +
                ipptool.readAllStandardError().toStdString();
      }
      return std::nullopt;
    }
    Linhas linhas;
    const QStringList texto = QString::fromUtf8(ipptool.readAllStandardOutput()).split('\n');
    for (qsizetype i = 1; i < texto.size(); ++i) {
      if (!texto[i].isEmpty()) linhas.push_back(CamposCsv(texto[i]));
    }
    return linhas;
  }

  // One line of ipptool's CSV: fields in double quotes may hold commas.
  static QStringList CamposCsv(const QString& linha) {
    QStringList campos;
    QString atual;
    bool aspas = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
      const QChar c = linha[i];
      if (aspas) {
        if (c == '"' && i + 1 < linha.size() && linha[i + 1] == '"') {
          atual += '"';
          ++i;
        } else if (c == '"') {
          aspas = false;
        } else {
          atual += c;
        }
      } else if (c == '"') {
        aspas = true;
      } else if (c == ',') {
        campos << atual;
        atual.clear();
      } else {
        atual += c;
      }
    }
    if (!linha.isEmpty()) campos << atual;
    return campos;
  }

  QString fila_;
  QString uri_;
  std::shared_ptr<QTemporaryDir> dir_;
  QString testeTrabalhos_;
  QString testeAtributos_;
};

}  // namespace suporte

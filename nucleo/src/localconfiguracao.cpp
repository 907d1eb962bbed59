#include "nucleo/localconfiguracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "livro/livro.h"
#include "plataforma/plataforma.h"

namespace nucleo {
namespace {

constexpr char kArquivo[] = "recibo.ini";

// Installed by a package or by hand into the system's folders.
bool Instalado(const QString& pasta) {
  const QString canonica = QFileInfo(pasta).canonicalFilePath();
  const QString p = canonica.isEmpty() ? QDir::cleanPath(pasta) : canonica;
  for (const char* raiz : {"/usr", "/opt"}) {
    const QString r = QString::fromLatin1(raiz);
    if (p == r || p.startsWith(r + QLatin1Char('/'))) return true;
  }
  return false;
}

TLocalConfiguracao Em(const QString& pasta) {
  return {QDir::cleanPath(pasta), QDir(pasta).filePath(QString::fromLatin1(kArquivo)), {}};
}

}  // namespace

QString TLocalConfiguracao::ArquivoLivro() const {
  return QDir(QFileInfo(arquivo).absolutePath()).filePath(QString::fromLatin1(livro::TLivroRecibos::kNomeArquivo));
}

QStringList TLocalConfiguracao::ArquivosDoPrograma() const {
  QStringList arquivos{arquivo};
  if (!padroes.isEmpty()) arquivos << padroes;
  const QString livro = ArquivoLivro();
  const QString alvo = QFile::decodeName(plataforma::SeguirLinks(QFile::encodeName(livro).toStdString()).c_str());
  for (const QString& nome : alvo == livro ? QStringList{livro} : QStringList{livro, alvo}) {
    for (const char* resto : {"", "-wal", "-shm", "-journal"}) arquivos << nome + QLatin1String(resto);
  }
  return arquivos;
}

TLocalConfiguracao LocalConfiguracao(const QString& pastaExecutavel, const QString& pastaUsuario) {
  const QString aoLado = QDir(pastaExecutavel).filePath(QString::fromLatin1(kArquivo));
  if (pastaUsuario.isEmpty()) return Em(pastaExecutavel);
  if (Instalado(pastaExecutavel)) {
    TLocalConfiguracao local = Em(pastaUsuario);
    local.padroes = aoLado;
    return local;
  }
  // A file beside the program is the user's, whatever it is: a read-only
  // one is read, a link to nothing is written through.
  const QFileInfo arquivo(aoLado);
  if (arquivo.exists() || arquivo.isSymLink() || plataforma::PastaGravavel(pastaExecutavel.toStdString()))
    return Em(pastaExecutavel);
  return Em(pastaUsuario);
}

TLocalConfiguracao LocalConfiguracaoDoPrograma() {
  return LocalConfiguracao(QFileInfo(QCoreApplication::applicationFilePath()).absolutePath(),
                           QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

TLocalConfiguracao LocalConfiguracaoNoArquivo(const QString& arquivo) {
  return {QFileInfo(arquivo).absolutePath(), arquivo, {}};
}

}  // namespace nucleo

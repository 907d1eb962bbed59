// Another copy of the program as far as the book and its files go, for the
// tests that need a process of its own:
//   dialogo <livro> <vezes>   books a receipt and shows the program's save
//       dialog on the book's folder, <vezes> times; prints each number, and
//       "travas" when the process held a lock while the dialog was open
//   pdf <livro> <arquivo> <bytes>  with files limited to <bytes> (0: no
//       limit), books a receipt and saves it as a PDF as "Salvar PDF" does;
//       prints "ok <number>" or "erro <message>"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "i18n/traducoes.h"
#include "livro/livro.h"
#include "ui/campos.h"
#include "nucleo/saida.h"
#include "suporte/programa.h"

using suporte::Dizer;

namespace {

livro::Recibo Exemplo() {
  livro::Recibo r;
  r.pagador = "PAGADOR " + std::to_string(::getpid());
  r.valorCentavos = 12345;
  r.data = "2026-12-16";
  return r;
}

// POSIX locks this process holds on any file, from /proc/locks.
int Travas() {
  QFile arquivo(QStringLiteral("/proc/locks"));
  if (!arquivo.open(QIODevice::ReadOnly)) return 0;
  int n = 0;
  const QByteArray eu = QByteArray::number(::getpid());
  for (const QByteArray& linha : arquivo.readAll().split('\n')) {
    const QList<QByteArray> campos = linha.simplified().split(' ');
    if (campos.size() > 4 && campos[1] == "POSIX" && campos[4] == eu) ++n;
  }
  return n;
}

int Dialogo(const QString& caminho, int vezes) {
  livro::TLivroRecibos livro(caminho);
  bool travado = false;
  for (int i = 0; i < vezes; ++i) {
    Dizer(QString::number(livro.Registrar(Exemplo())));
    // The dialog lists the folder (and looks into its files) for a while,
    // with the name of the book in its box; then it is turned down.
    QTimer relogio;
    int voltas = 0;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      if (voltas == 0) d->selectFile(QDir(QFileInfo(caminho).absolutePath()).filePath("recibos.db"));
      if (Travas() > 0) travado = true;
      if (++voltas == 10) d->reject();
    });
    relogio.start(20);
    static_cast<void>(ui::PerguntarArquivoParaSalvar(nullptr, QStringLiteral("dlgSalvarPdf"), QStringLiteral("Salvar PDF"),
                                   QStringLiteral("Documentos PDF (*.pdf)"), QStringLiteral("pdf"),
                                   QFileInfo(caminho).absolutePath(), QStringLiteral("Recibo.pdf")));
  }
  if (travado) Dizer(QStringLiteral("travas"));
  return travado ? 3 : 0;
}

int Pdf(const QString& livroCaminho, const QString& arquivo, long bytes) {
  livro::TLivroRecibos livro(livroCaminho);
  const std::int64_t numero = livro.Registrar(Exemplo(), [&](std::int64_t) { return arquivo.toStdString(); });
  rlimit antes{};
  ::getrlimit(RLIMIT_FSIZE, &antes);
  if (bytes > 0) {
    // A disk with little room left for the PDF, as far as this process goes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite{static_cast<rlim_t>(bytes), antes.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limite);
  }
  recibo::TRecibo dados;
  dados.pagador = "PAGADOR";
  dados.valorCentavos = 12345;
  dados.data = "2026-12-16";
  dados.numero = numero;
  const auto erro = nucleo::GravarPdfConferido(arquivo, {}, dados, false);
  ::setrlimit(RLIMIT_FSIZE, &antes);  // the book is on another disk, with room
  livro.Concluir(numero, erro ? livro::Situacao::Falhou : livro::Situacao::Emitido);
  Dizer(erro ? QStringLiteral("erro ") + QString::fromStdString(*erro) : QStringLiteral("ok %1").arg(numero));
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  i18n::CarregarTraducoes();
  QApplication aplicacao(argc, argv);
  const QStringList args = aplicacao.arguments();
  try {
    if (args.size() == 4 && args[1] == QLatin1String("dialogo")) return Dialogo(args[2], args[3].toInt());
    if (args.size() == 5 && args[1] == QLatin1String("pdf")) return Pdf(args[2], args[3], args[4].toLong());
  } catch (const std::exception& e) {
    Dizer(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()));
    return 2;
  }
  return 1;
}

// A second copy of the program as far as the book goes: books `quantos`
// receipts in the book at `caminho` (or on the server of a connection
// "postgresql://..." / "service=...") and prints their numbers, one a line;
// on a failure prints the message after "ERRO: " and exits with 2. With a
// third argument, receipt i goes out to "<argument>i.pdf" and stays
// "emitindo": the program ends before its job does. With
// RECIBO_AUXILIAR_MAPAS set, it then prints after "MAPA: " each line of
// /proc/self/maps that names a library of the server's (libpq, the
// server's module, Qt's PostgreSQL driver): what a program on that book
// has loaded.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "i18n/traducoes.h"
#include "livro/livro.h"

namespace {

int MostrarMapas(int codigo) {
  if (qEnvironmentVariableIsEmpty("RECIBO_AUXILIAR_MAPAS")) return codigo;
  QFile mapas(QStringLiteral("/proc/self/maps"));
  if (!mapas.open(QIODevice::ReadOnly)) return codigo;
  for (const QByteArray& linha : mapas.readAll().split('\n')) {
    if (linha.contains("libpq") || linha.contains("recibo-livropg") || linha.contains("qsqlpsql")) {
      std::printf("MAPA: %s\n", linha.constData());
    }
  }
  return codigo;
}

}  // namespace

int main(int argc, char** argv) {
  i18n::CarregarTraducoes();  // the messages in Portuguese, as the program shows them
  QCoreApplication aplicacao(argc, argv);
  if (argc < 3) return 1;
  try {
    const QString onde = QString::fromLocal8Bit(argv[1]);
    const bool servidor = onde.startsWith(QStringLiteral("postgresql:")) || onde.startsWith(QStringLiteral("service="));
    const std::unique_ptr<livro::TLivro> aberto =
        livro::AbrirLivro(servidor ? onde : QString(), servidor ? QString() : onde, 20000);
    livro::TLivro& livro = *aberto;
    const int quantos = std::atoi(argv[2]);
    for (int i = 0; i < quantos; ++i) {
      livro::Recibo r;
      r.pagador = "PAGADOR " + std::to_string(QCoreApplication::applicationPid());
      r.valorCentavos = 100 + i;
      r.data = "2026-12-16";
      if (argc > 3) r.saida = std::string(argv[3]) + std::to_string(i + 1) + ".pdf";
      std::printf("%lld\n", static_cast<long long>(livro.Registrar(r)));
      std::fflush(stdout);
    }
  } catch (const std::exception& erro) {
    std::printf("ERRO: %s\n", erro.what());
    return MostrarMapas(2);
  }
  return MostrarMapas(0);
}

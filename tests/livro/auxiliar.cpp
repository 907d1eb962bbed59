// A second copy of the program as far as the book goes: books `quantos`
// receipts in the book at `caminho` (or on the server of a connection
// "postgresql://..." / "service=...") and prints their numbers, one a line;
// on a failure prints the message after "ERRO: " and exits with 2. With a
// third argument, receipt i goes out to "<argument>i.pdf" and stays
// "emitindo": the program ends before its job does.
#include <QCoreApplication>
#include <cstdio>

#include "i18n/traducoes.h"
#include "livro/livro.h"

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
    return 2;
  }
  return 0;
}

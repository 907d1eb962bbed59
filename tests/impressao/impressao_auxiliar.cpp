// A copy of the program killed while it prints a receipt: books it to the
// queue `fila` in the book beside the settings file `ini`, prints it there
// (QPrinter hands the whole job to CUPS), says "impresso" and waits to be
// killed, before it could record how the job went. With "antes" it says
// "registrado" once booked and waits, printing nothing. Exits with 2 and
// the reason on a failure.
#include <QApplication>
#include <QPrinter>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <exception>
#include <thread>

#include "impressao/pagina.h"
#include "livro/livro.h"
#include "nucleo/configuracao.h"
#include "nucleo/localconfiguracao.h"
#include "recibo_nome.h"

int main(int argc, char** argv) {
  QApplication aplicacao(argc, argv);  // QPrinter
  if (argc < 4) return 1;
  try {
    nucleo::TConfiguracao configuracao(nucleo::LocalConfiguracaoNoArquivo(QString::fromLocal8Bit(argv[1])));
    configuracao.Ler();
    const QString fila = QString::fromLocal8Bit(argv[2]);
    livro::TLivroRecibos livro(configuracao.ArquivoLivro());
    recibo::TRecibo r;
    r.pagador = "PAGADOR " + std::to_string(QCoreApplication::applicationPid());
    r.valorCentavos = 12345;
    r.data = "2026-12-16";
    r.saida = fila.toStdString();
    r.numero = livro.Registrar(r);
    if (std::strcmp(argv[3], "imprimir") == 0) {
      QPrinter impressora(QPrinter::HighResolution);
      impressora.setPrinterName(fila);
      impressora.setDocName(QStringLiteral(RECIBO_NOME));
      impressao::ImprimirFolhaEm(impressora, fila, r, false);
      std::puts("impresso");
    } else {
      std::puts("registrado");
    }
    std::fflush(stdout);
  } catch (const std::exception& erro) {
    std::printf("ERRO: %s\n", erro.what());
    return 2;
  }
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

#include "copialivro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

#include "livro/livro.h"
#include "recibo_nome.h"
#include "ui/localconfiguracao.h"

std::optional<int> CopiarLivroDaLinhaDeComando(int argc, char* argv[]) {
  int posicao = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--copiar-livro-para") == 0) posicao = i;
  }
  if (posicao == 0) return std::nullopt;
  if (posicao + 1 >= argc) {
    std::fprintf(stderr, "Uso: %s --copiar-livro-para postgresql://usuario@servidor/banco\n", argv[0]);
    return 2;
  }
  // No window: a console's application, for the database drivers.
  QCoreApplication aplicacao(argc, argv);
  aplicacao.setApplicationName(QStringLiteral(RECIBO_NOME));  // where the settings are
  const QString conexao = QString::fromLocal8Bit(argv[posicao + 1]);
  const QString arquivo = QDir(QFileInfo(ui::LocalConfiguracaoDoPrograma().arquivo).absolutePath())
                              .filePath(QString::fromLatin1(livro::TLivroRecibos::kNomeArquivo));
  try {
    std::printf("%s\n", livro::CopiarLivroParaServidor(arquivo, conexao).c_str());
    return 0;
  } catch (const livro::ErroLivro& erro) {
    std::fprintf(stderr, "%s\n", erro.what());
    return 1;
  }
}

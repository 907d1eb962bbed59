#include "copialivro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "livro/livro.h"
#include "plataforma/plataforma.h"
#include "recibo_nome.h"
#include "ui/localconfiguracao.h"

std::optional<int> CopiarLivroDaLinhaDeComando(const std::vector<std::string>& argumentos, int argc,
                                               char* argv[]) {
  std::size_t posicao = 0;
  for (std::size_t i = 1; i < argumentos.size(); ++i) {
    if (argumentos[i] == "--copiar-livro-para") posicao = i;
  }
  if (posicao == 0) return std::nullopt;
  plataforma::LigarConsoleDoPai();
  if (posicao + 1 >= argumentos.size()) {
    std::fprintf(stderr, "Uso: %s --copiar-livro-para postgresql://usuario@servidor/banco\n",
                 argumentos.front().c_str());
    return 2;
  }
  // No window: a console's application, for the database drivers.
  QCoreApplication aplicacao(argc, argv);
  aplicacao.setApplicationName(QStringLiteral(RECIBO_NOME));  // where the settings are
  const QString conexao = QString::fromStdString(argumentos[posicao + 1]);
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

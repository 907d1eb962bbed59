// An executable to read the version of, built once with a version and once
// without. Given a file name and more arguments, it writes its arguments as
// the platform unit reads them into that file, a line each: the tests see
// what a program started with them gets.
#include "plataforma/plataforma.h"

#include <string>

int main(int argc, char* argv[]) {
  const std::vector<std::string> argumentos = plataforma::ArgumentosUTF8(argc, argv);
  if (argumentos.size() < 2) return 0;
  std::string texto;
  for (const std::string& a : argumentos) texto += a + '\n';
  plataforma::TArquivo saida = plataforma::Abrir(
      argumentos[1], {.acesso = plataforma::Acesso::Escrita, .criar = true, .exclusivo = true});
  return saida.EscreverEm(0, texto) && saida.Fechar() ? 0 : 1;
}

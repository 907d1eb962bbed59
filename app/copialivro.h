// The command-line form of "Copiar livro para o servidor":
//   quarvel-recibo --copiar-livro-para URI
// copies the SQLite book beside the settings into the empty book on that
// PostgreSQL server, says how it went and leaves, without a window.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The exit code when the command line `argumentos` (UTF-8, the program's
// name first) asks for the copy (0 copied, 1 not, 2 the URI missing);
// nothing otherwise, and the program goes on as usual. `argc` and `argv`
// are the toolkit's.
[[nodiscard]] std::optional<int> CopiarLivroDaLinhaDeComando(const std::vector<std::string>& argumentos, int argc,
                                                             char* argv[]);

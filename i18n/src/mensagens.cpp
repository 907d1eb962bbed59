#include "i18n/mensagens.h"

namespace i18n::mensagens {

const RecursoTexto sfopenerror{"mensagens.sfopenerror", "Unable to open file \"%s\""};
const RecursoTexto sfcreateerror{"mensagens.sfcreateerror", "Unable to create file \"%s\""};
const RecursoTexto sinvalidop{"mensagens.sinvalidop", "Invalid floating point operation"};
const RecursoTexto soutofmemory{"mensagens.soutofmemory", "Out of memory"};

}  // namespace i18n::mensagens

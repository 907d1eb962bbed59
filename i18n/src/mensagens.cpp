#include "i18n/mensagens.h"

namespace i18n::mensagens {

const RecursoTexto sfopenerror{"mensagens.sfopenerror", "Unable to open file \"%s\""};
const RecursoTexto sfcreateerror{"mensagens.sfcreateerror", "Unable to create file \"%s\""};
const RecursoTexto sinvalidop{"mensagens.sinvalidop", "Invalid floating point operation"};
const RecursoTexto soutofmemory{"mensagens.soutofmemory", "Out of memory"};

const RecursoTexto slivroabrir{"mensagens.slivroabrir",
                               "Unable to open the receipt book \"%s\": %s"};
const RecursoTexto slivrosomenteleitura{"mensagens.slivrosomenteleitura",
                                        "The receipt book \"%s\" cannot be written: it is read-only"};
const RecursoTexto slivroemuso{
    "mensagens.slivroemuso",
    "The receipt book \"%s\" is in use by another copy of the program; try again in a moment"};
const RecursoTexto slivrocheio{"mensagens.slivrocheio",
                               "The disk of the receipt book \"%s\" is full"};
const RecursoTexto slivromaisnovo{
    "mensagens.slivromaisnovo",
    "The receipt book \"%s\" was written by a newer version of the program (schema %s); it is "
    "left as it is"};
const RecursoTexto slivrogravar{"mensagens.slivrogravar",
                                "Unable to write to the receipt book \"%s\": %s"};
const RecursoTexto slivroler{"mensagens.slivroler", "Unable to read the receipt book \"%s\": %s"};
const RecursoTexto slivrosemrecibo{"mensagens.slivrosemrecibo", "Receipt %s is not in the book"};
const RecursoTexto simprimirsemlivro{"mensagens.simprimirsemlivro",
                                     "%s.\n\nPrint the receipt without booking it?"};
const RecursoTexto spdfsemlivro{"mensagens.spdfsemlivro",
                                "%s.\n\nSave the PDF without booking the receipt?"};
const RecursoTexto sgravarpdf{"mensagens.sgravarpdf", "Unable to write the PDF file \"%s\""};

}  // namespace i18n::mensagens

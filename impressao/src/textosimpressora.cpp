#include "impressao/textosimpressora.h"

namespace impressao::textos {

using i18n::RecursoTexto;

const RecursoTexto sabarecibo{"impressao.sabarecibo", "Recibo"};
const RecursoTexto sduasviasfolha{"impressao.sduasviasfolha", "Duas vias por folha"};
const RecursoTexto svisualizarrecibo{"impressao.svisualizarrecibo", "Visualizar recibo"};
const RecursoTexto sdicaimprimirprevia{"impressao.sdicaimprimirprevia",
                                       "Imprimir (emite o recibo com o próximo número)"};
const RecursoTexto ssalvarpdfprevia{"impressao.ssalvarpdfprevia", "Salvar PDF"};
const RecursoTexto sdicasalvarpdfprevia{"impressao.sdicasalvarpdfprevia",
                                        "Salvar PDF (emite o recibo com o próximo número)"};
const RecursoTexto siniciarimpressao{"impressao.siniciarimpressao", "Não foi possível iniciar a impressão em \"%s\""};
const RecursoTexto sconcluirimpressao{"impressao.sconcluirimpressao",
                                      "Não foi possível concluir a impressão em \"%s\""};
const RecursoTexto stimbreausente{"impressao.stimbreausente",
                                  "Não foi possível abrir o timbre \"%s\". Os recibos saem sem ele."};
const RecursoTexto stimbrevazio{"impressao.stimbrevazio", "O timbre \"%s\" está vazio. Os recibos saem sem ele."};
const RecursoTexto stimbregrande{"impressao.stimbregrande",
                                 "O timbre \"%s\" passa de 32 MB. Os recibos saem sem ele."};
const RecursoTexto stimbreinvalido{"impressao.stimbreinvalido",
                                   "O timbre \"%s\" não é uma imagem PNG, JPEG ou SVG legível (ou está "
                                   "incompleto). Os recibos saem sem ele."};
}  // namespace impressao::textos

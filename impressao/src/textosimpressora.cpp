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

}  // namespace impressao::textos

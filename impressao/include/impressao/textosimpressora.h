// The printing's own texts apart from the paper: the print dialog's tab, the
// preview's title and tooltips, and why a job could not be printed, as
// resource strings of the module "impressao". Their defaults are the
// program's Portuguese; a catalog may replace them. "%s" takes the arguments
// of i18n::Formatar.
#pragma once

#include "i18n/tabelarecursos.h"

namespace impressao::textos {

// The print dialog's tab.
extern const i18n::RecursoTexto sabarecibo;            // "Recibo"
extern const i18n::RecursoTexto sduasviasfolha;        // "Duas vias por folha"
// The preview.
extern const i18n::RecursoTexto svisualizarrecibo;     // "Visualizar recibo"
extern const i18n::RecursoTexto sdicaimprimirprevia;   // "Imprimir (emite o recibo com o próximo número)"
extern const i18n::RecursoTexto ssalvarpdfprevia;      // "Salvar PDF"
extern const i18n::RecursoTexto sdicasalvarpdfprevia;  // "Salvar PDF (emite o recibo com o próximo número)"
// A printer that does not take the job; "%s" is where it prints.
extern const i18n::RecursoTexto siniciarimpressao;     // "Não foi possível iniciar a impressão em \"%s\""
extern const i18n::RecursoTexto sconcluirimpressao;    // "Não foi possível concluir a impressão em \"%s\""
// A letterhead that cannot be read; "%s" names its file. The receipt goes
// on without it.
extern const i18n::RecursoTexto stimbreausente;        // "Não foi possível abrir o timbre \"%s\"..."
extern const i18n::RecursoTexto stimbrevazio;          // "O timbre \"%s\" está vazio..."
extern const i18n::RecursoTexto stimbregrande;         // "O timbre \"%s\" passa de 32 MB..."
extern const i18n::RecursoTexto stimbreinvalido;       // "O timbre \"%s\" não é uma imagem PNG, JPEG ou SVG legível..."

}  // namespace impressao::textos

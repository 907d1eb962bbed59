/*
 * Supplies the ImprimirRecibo that ExecutarImpressao calls while its painter is open.
 */
#include "impressao/recibo.h"

namespace impressao {
void ImprimirRecibo(Canvas&, const DadosRecibo&) {}
}  // namespace impressao

#include "impressao/comando.h"

namespace impressao {
bool ExecutarImpressao(QWidget*, const std::function<DadosRecibo()>&) { return false; }
}  // namespace impressao

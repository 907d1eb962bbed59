#include "nucleo/timbre.h"

#include <QDir>
#include <QFileInfo>

#include "impressao/timbre.h"
#include "nucleo/configuracao.h"

namespace nucleo {

QString ArquivoTimbre(const TConfiguracao& configuracao) {
  const QString arquivo = configuracao.Timbre().trimmed();
  if (arquivo.isEmpty()) return {};
  return QFileInfo(QFileInfo(configuracao.Arquivo()).absoluteDir(), arquivo).absoluteFilePath();
}

std::string UsarTimbreDaConfiguracao(const TConfiguracao& configuracao) {
  const QString arquivo = ArquivoTimbre(configuracao);
  if (arquivo.isEmpty()) {
    impressao::UsarTimbre(nullptr);
    return {};
  }
  impressao::TTimbre::Leitura leitura = impressao::TTimbre::Carregar(arquivo);
  impressao::UsarTimbre(std::move(leitura.timbre));
  return leitura.erro;
}

}  // namespace nucleo

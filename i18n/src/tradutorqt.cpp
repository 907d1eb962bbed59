#include "i18n/tradutorqt.h"

#include <QCoreApplication>

#include "i18n/recursos.h"
#include "i18n/traducoes.h"
#include "textos_qt.h"

namespace i18n {
namespace {

std::string ChaveQt(const char* contexto, const char* fonte, const char* desambiguacao) {
  std::string k;
  k.reserve(64);
  k += contexto;
  k += '\x04';
  k += fonte;
  k += '\x04';
  if (desambiguacao != nullptr) k += desambiguacao;
  return k;
}

}  // namespace

TradutorQt::TradutorQt(TabelaRecursos& tabela, QObject* pai) : QTranslator(pai) {
  RegistrarTextosQt(tabela);
  formas_.reserve(detalhe::kQuantidadeTextosQt);
  for (std::size_t i = 0; i < detalhe::kQuantidadeTextosQt; ++i) {
    const auto& t = detalhe::kTextosQt[i];
    const std::string chave = t.chave;
    const EntradaRecurso* singular = tabela.Procurar(chave);
    const EntradaRecurso* plural = t.numerus ? tabela.Procurar(chave + "[1]") : nullptr;
    formas_.emplace(ChaveQt(t.contexto, t.fonte, t.desambiguacao), Formas{singular, plural});
  }
}

QString TradutorQt::translate(const char* contexto, const char* fonte, const char* desambiguacao,
                              int n) const {
  if (contexto == nullptr || fonte == nullptr) return {};
  auto it = formas_.find(ChaveQt(contexto, fonte, desambiguacao));
  if (it == formas_.end()) return {};
  // Portuguese: one form for 0 and 1, the other from 2 up.
  const EntradaRecurso* e =
      (n > 1 && it->second.plural != nullptr) ? it->second.plural : it->second.singular;
  if (e == nullptr || e->atual == e->padrao) return {};
  return QString::fromStdString(e->atual);
}

TradutorQt* InstalarTradutorQt(QCoreApplication& aplicacao) {
  // The desktop's own file dialog (GTK's, KDE's) would speak the system's
  // language; Qt's own dialogs speak ours.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  auto* tradutor = new TradutorQt(TabelaRecursos::Global(), &aplicacao);
  QCoreApplication::installTranslator(tradutor);
  return tradutor;
}

}  // namespace i18n

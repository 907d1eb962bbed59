#include "i18n/tradutorqt.h"

#include <QCoreApplication>
#include <QLocale>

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

bool TradutorQt::Conhece(const char* contexto, const char* fonte, const char* desambiguacao) const {
  if (contexto == nullptr || fonte == nullptr) return false;
  return formas_.contains(ChaveQt(contexto, fonte, desambiguacao)) ||
         formas_.contains(ChaveQt(contexto, fonte, nullptr));
}

QString TradutorQt::translate(const char* contexto, const char* fonte, const char* desambiguacao,
                              int n) const {
  if (contexto == nullptr || fonte == nullptr) return {};
  auto it = formas_.find(ChaveQt(contexto, fonte, desambiguacao));
  // As Qt's own translator does: a text with a disambiguation we do not know
  // is looked up again without it (older translations lack many of them).
  if (it == formas_.end() && desambiguacao != nullptr && *desambiguacao != '\0') {
    it = formas_.find(ChaveQt(contexto, fonte, nullptr));
  }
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
  // Month and day names of the calendar popup, numbers in Qt's dialogs and
  // the file types of the file dialog follow the widgets' default locale.
  // QLocale::system() stays the user's: the program's own number settings
  // are read from it.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  auto* tradutor = new TradutorQt(TabelaRecursos::Global(), &aplicacao);
  QCoreApplication::installTranslator(tradutor);
  return tradutor;
}

}  // namespace i18n

#include "i18n/tradutorqt.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <string_view>
#include <utility>

#include "i18n/tabelarecursos.h"
#include "i18n/traducoes.h"
#include "textos_qt.h"

namespace i18n {
namespace {

// The generated text of (context, source, disambiguation); without a match
// for the disambiguation, the one without any when `semDesambiguacao`. Null
// when there is neither.
const detalhe::TextoQt* AcharTextoQt(std::string_view contexto, std::string_view fonte,
                                     std::string_view desambiguacao, bool semDesambiguacao) {
  using detalhe::TextoQt;
  using detalhe::Ver;
  struct Antes {
    using Par = std::pair<std::string_view, std::string_view>;
    bool operator()(const TextoQt& t, const Par& p) const { return Par(Ver(t.contexto), Ver(t.fonte)) < p; }
    bool operator()(const Par& p, const TextoQt& t) const { return p < Par(Ver(t.contexto), Ver(t.fonte)); }
  };
  const auto [de, ate] = std::equal_range(detalhe::kTextosQt, detalhe::kTextosQt + detalhe::kQuantidadeTextosQt,
                                          Antes::Par(contexto, fonte), Antes());
  const TextoQt* sem = nullptr;
  for (const TextoQt* t = de; t != ate; ++t) {
    const auto d = Ver(t->desambiguacao);
    if (d == desambiguacao) return t;
    if (d.empty()) sem = t;
  }
  return semDesambiguacao ? sem : nullptr;
}

std::string_view Ou(const char* texto) { return texto != nullptr ? texto : std::string_view(); }

}  // namespace

TradutorQt::TradutorQt(TabelaRecursos& tabela, QObject* pai) : QTranslator(pai), tabela_(&tabela) {
  RegistrarTextosQt(tabela);
}

bool TradutorQt::Conhece(const char* contexto, const char* fonte, const char* desambiguacao) const {
  if (contexto == nullptr || fonte == nullptr) return false;
  return AcharTextoQt(contexto, fonte, Ou(desambiguacao), true) != nullptr;
}

QString TradutorQt::translate(const char* contexto, const char* fonte, const char* desambiguacao,
                              int n) const {
  if (contexto == nullptr || fonte == nullptr) return {};
  // As Qt's own translator does: a text with a disambiguation we do not know
  // is looked up again without it (older translations lack many of them).
  const std::string_view d = Ou(desambiguacao);
  const detalhe::TextoQt* t = AcharTextoQt(contexto, fonte, d, !d.empty());
  if (t == nullptr) return {};
  if (tabela_ == &TabelaRecursos::Global()) {
    const std::string_view chave = detalhe::Ver(t->chave);
    CarregarCatalogoQt(chave.substr(0, chave.find('.')));
  }
  // Portuguese: one form for 0 and 1, the other from 2 up.
  const EntradaRecurso* e = nullptr;
  if (n > 1 && t->chavePlural.tamanho > 0) e = tabela_->Procurar(detalhe::Ver(t->chavePlural));
  if (e == nullptr) e = tabela_->Procurar(detalhe::Ver(t->chave));
  if (e == nullptr || e->atual == e->padrao) return {};
  return QString::fromUtf8(e->atual.data(), static_cast<qsizetype>(e->atual.size()));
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

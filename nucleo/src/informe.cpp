#include "nucleo/informe.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "brtext/formato.h"
#include "brtext/texto.h"
#include "livro/livro.h"

namespace nucleo {

namespace {

// A text's words as the history's search compares them, one string.
QString Comparado(const QString& texto) { return livro::PalavrasDeBusca(texto, true).join(QLatin1Char(' ')); }

// Whether a word at the end of an item's description only says which month
// it is for: a month's name or its short name, a number ("01/2026"), or
// nothing but signs ("-").
bool SoDoMes(const QString& palavra) {
  static const QStringList meses = [] {
    QStringList nomes;
    const brtext::ConfiguracaoFormato br = brtext::ConfiguracaoFormato::Brasileira();
    for (const auto* lista : {&br.NomesMeses, &br.NomesMesesCurtos}) {
      for (const std::string& m : *lista) nomes << Comparado(QString::fromStdString(m));
    }
    return nomes;
  }();
  const QStringList partes = livro::PalavrasDeBusca(palavra, true);
  return std::all_of(partes.begin(), partes.end(), [](const QString& p) {
    bool numero = false;
    (void)p.toLongLong(&numero);
    return numero || meses.contains(p);
  });
}

// The edit distance of two texts (insertions, deletions, changes of one
// character each).
qsizetype Distancia(const QString& a, const QString& b) {
  std::vector<qsizetype> linha(static_cast<std::size_t>(b.size()) + 1);
  for (qsizetype j = 0; j <= b.size(); ++j) linha[static_cast<std::size_t>(j)] = j;
  for (qsizetype i = 1; i <= a.size(); ++i) {
    qsizetype diagonal = linha[0];
    linha[0] = i;
    for (qsizetype j = 1; j <= b.size(); ++j) {
      const auto k = static_cast<std::size_t>(j);
      const qsizetype acima = linha[k];
      linha[k] = std::min({acima + 1, linha[k - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = acima;
    }
  }
  return linha.back();
}

}  // namespace

impressao::TEspecie EspecieDoItem(std::string_view descricao) {
  const QString texto = QString::fromUtf8(descricao.data(), static_cast<qsizetype>(descricao.size()));
  QStringList palavras = texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const qsizetype todas = palavras.size();
  while (!palavras.isEmpty() && SoDoMes(palavras.back())) palavras.removeLast();
  // "Aluguel de março", "IPTU ref. 03": the word that led to the month goes with it.
  static const QStringList kAntesDoMes = {QStringLiteral("de"), QStringLiteral("do"), QStringLiteral("ref"),
                                          QStringLiteral("referente"), QStringLiteral("mes")};
  if (palavras.size() > 1 && palavras.size() < todas && kAntesDoMes.contains(Comparado(palavras.back()))) {
    palavras.removeLast();
  }
  const QString nome = palavras.isEmpty() ? texto.simplified() : palavras.join(QLatin1Char(' '));
  return {Comparado(nome).toStdString(), brtext::MaiusculasUTF8(nome.toStdString())};
}

int AnoPadraoInforme(const QDate& hoje) { return hoje.month() <= 5 ? hoje.year() - 1 : hoje.year(); }

bool MesmoPagador(std::string_view nome, std::string_view doLivro) {
  const QString a = Comparado(QString::fromUtf8(nome.data(), static_cast<qsizetype>(nome.size())));
  return !a.isEmpty() && a == Comparado(QString::fromUtf8(doLivro.data(), static_cast<qsizetype>(doLivro.size())));
}

std::vector<std::string> PagadoresProximos(std::string_view nome, const std::vector<std::string>& pagadores,
                                           std::size_t quantos) {
  const QString procurado = Comparado(QString::fromUtf8(nome.data(), static_cast<qsizetype>(nome.size())));
  std::vector<std::pair<qsizetype, const std::string*>> medidos;
  medidos.reserve(pagadores.size());
  for (const std::string& p : pagadores) {
    const QString outro = Comparado(QString::fromStdString(p));
    // A name typed short of its end ("ana" for "ANA SOUZA") is one step away.
    const qsizetype inicio = Distancia(procurado, outro.left(procurado.size())) + 1;
    medidos.emplace_back(std::min(Distancia(procurado, outro), inicio), &p);
  }
  const std::size_t n = std::min(quantos, medidos.size());
  std::partial_sort(medidos.begin(), medidos.begin() + static_cast<std::ptrdiff_t>(n), medidos.end(),
                    [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : *a.second < *b.second; });
  std::vector<std::string> proximos;
  for (std::size_t i = 0; i < n; ++i) proximos.push_back(*medidos[i].second);
  return proximos;
}

}  // namespace nucleo

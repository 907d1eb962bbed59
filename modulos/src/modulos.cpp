#include "modulos/modulos.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstring>
#include <vector>

#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "plataforma/plataforma.h"

namespace modulos {

namespace {

using i18n::Formatar;

// The address sanitizer's run time refuses a library that binds to its own
// libraries first: it must stand before every library's malloc.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizador = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizador = true;
#else
constexpr bool kSanitizador = false;
#endif
#else
constexpr bool kSanitizador = false;
#endif

std::string Utf8(const QString& texto) { return texto.toStdString(); }

// The table of the module at `caminho`, or why not.
TCarga CarregarDe(const QString& caminho, const char* entrada, int versao, const char* versaoPrograma,
                  const TMensagens& mensagens, bool bibliotecasProprias) {
  // Never unloaded: what it made outlives any caller. Kept where the process
  // can still reach it after its end (a leak checker would count it lost),
  // in a list that is never destroyed either.
  static auto* const carregadas = new std::vector<QLibrary*>;
  auto* biblioteca = new QLibrary(caminho);
  if (bibliotecasProprias && !kSanitizador) biblioteca->setLoadHints(QLibrary::DeepBindHint);
  using Entrada = const TCabecalho* (*)();
  const auto funcao = reinterpret_cast<Entrada>(biblioteca->resolve(entrada));
  const TCabecalho* tabela = funcao != nullptr ? funcao() : nullptr;
  const std::string mostrado = Utf8(QDir::toNativeSeparators(caminho));
  if (tabela == nullptr) {
    const std::string motivo = Utf8(biblioteca->errorString());
    delete biblioteca;
    return {nullptr, Formatar(mensagens.falhou.Texto(), {mostrado, motivo})};
  }
  carregadas->push_back(biblioteca);
  if (tabela->versao != versao || tabela->versaoPrograma == nullptr ||
      std::strcmp(tabela->versaoPrograma, versaoPrograma) != 0) {
    // Left loaded: its code may already have run.
    const std::string outra = tabela->versaoPrograma != nullptr ? tabela->versaoPrograma : "?";
    return {nullptr, Formatar(mensagens.falhou.Texto(),
                              {mostrado, Formatar(i18n::mensagens::smodulopgoutraversao.Texto(), {outra})})};
  }
  tabela->adotarTextos(i18n::TabelaRecursos::Global());
  return {tabela, {}};
}

}  // namespace

void AdotarTextos(i18n::TabelaRecursos& programa) {
  i18n::TabelaRecursos& proprio = i18n::TabelaRecursos::Global();
  if (&proprio == &programa) return;
  proprio.ParaCada([&programa](i18n::EntradaRecurso& entrada) {
    if (const i18n::EntradaRecurso* doPrograma = programa.Procurar(entrada.chave)) entrada.atual = doPrograma->atual;
  });
}

QStringList PastasDosModulos(const QString& instalados) {
  QStringList pastas;
  const QString daVariavel = qEnvironmentVariable("RECIBO_PASTA_MODULOS");
  if (!daVariavel.isEmpty()) pastas << QDir::cleanPath(daVariavel);
  const QString programa = QFileInfo(QString::fromStdString(plataforma::CaminhoPrograma())).absolutePath();
  for (const QString& pasta : {programa, QDir::cleanPath(programa + QLatin1Char('/') + instalados)}) {
    if (!pastas.contains(pasta)) pastas << pasta;
  }
  return pastas;
}

TCarga Carregar(const QString& arquivo, const QString& instalados, const char* entrada, int versao,
                const char* versaoPrograma, const TMensagens& mensagens, bool bibliotecasProprias) {
  const QStringList pastas = PastasDosModulos(instalados);
  for (const QString& pasta : pastas) {
    const QString caminho = pasta + QLatin1Char('/') + arquivo;
    if (QFileInfo(caminho).isFile()) {
      return CarregarDe(caminho, entrada, versao, versaoPrograma, mensagens, bibliotecasProprias);
    }
  }
  QStringList mostradas;
  for (const QString& pasta : pastas) mostradas << QDir::toNativeSeparators(pasta);
  return {nullptr, Formatar(mensagens.ausente.Texto(), {Utf8(arquivo), Utf8(mostradas.join(QStringLiteral(", ")))})};
}

}  // namespace modulos

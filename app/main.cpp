// Quarvel Recibo: fills in and prints a payment receipt. This is its
// launcher, with Qt Core only: it answers the help itself and loads the
// window, or the command-line jobs, from their modules, so that a job maps
// none of the window's libraries and the help maps none of the jobs'.
#include <QString>
#include <QStringList>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/catalogo.h"
#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "i18n/traducoes.h"
#include "modulo.h"
#include "modulos/modulos.h"
#include "nucleo/pedido.h"
#include "plataforma/plataforma.h"
#include "recibo_nome.h"

namespace {

const i18n::RecursoTexto smoduloausente{
    "lancador.smoduloausente",
    "O programa não está completo: o arquivo %s não está em nenhuma das pastas do programa (%s); instale-o de novo"};
const i18n::RecursoTexto smodulofalhou{"lancador.smodulofalhou",
                                       "O programa não está completo: %s não pôde ser carregado (%s); instale-o de novo"};

#ifdef RECIBO_SAIR_AO_MOSTRAR
constexpr bool kSairAoMostrar = true;
#else
constexpr bool kSairAoMostrar = false;
#endif

void Escrever(std::FILE* arquivo, std::string_view texto) {
  std::fwrite(texto.data(), 1, texto.size(), arquivo);
  if (texto.empty() || texto.back() != '\n') std::fputc('\n', arquivo);
  std::fflush(arquivo);
}

// The program's own catalogs only: the launcher says its few texts (the
// help, why a module cannot be used); the module it loads applies every
// catalog itself. Qt's texts are the window's.
void TraduzirTextosProprios() {
  const std::vector<std::string> nomes = {RECIBO_CATALOGOS_PROPRIOS_NOMES};
  const std::string catalogos = i18n::JuntarCatalogos(QString::fromLatin1(i18n::kPastaCatalogos), nomes);
  const std::string_view texto = catalogos;
  i18n::TraduzirRecursos({&texto, 1}, false, i18n::TabelaRecursos::Global());
}

// The jobs' module or the window's. The texts are translated only to say
// why it cannot be used (the load is then tried again, to say it in them):
// a start that loads it spends nothing on them.
modulos::TCarga CarregarModulo(bool trabalho) {
  const auto carregar = [trabalho] {
    return modulos::Carregar(
        trabalho ? QStringLiteral(RECIBO_ARQUIVO_TRABALHOS) : QStringLiteral(RECIBO_ARQUIVO_JANELA),
        QStringLiteral(RECIBO_MODULOS_INSTALADOS), trabalho ? "recibo_trabalhos" : "recibo_janela",
        lancador::kVersaoModuloPrograma, RECIBO_VERSAO_MODULO, {smoduloausente, smodulofalhou},
        /*bibliotecasProprias=*/true);
  };
  modulos::TCarga carga = carregar();
  if (carga.tabela == nullptr) {
    TraduzirTextosProprios();
    carga = carregar();
  }
  return carga;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The arguments in Unicode (Windows hands argv over in its ANSI code page).
  QStringList argumentos;
  const std::vector<std::string> utf8 = plataforma::ArgumentosUTF8(argc, argv);
  for (std::size_t i = 1; i < utf8.size(); ++i) argumentos << QString::fromStdString(utf8[i]);
  if (nucleo::SoPedeAjuda(argumentos)) {
    TraduzirTextosProprios();
    plataforma::LigarConsoleDoPai();
    Escrever(stdout, i18n::mensagens::sajuda.Texto());
    return 0;
  }
  // A job of the command line runs in the core, without a window.
  const modulos::TCarga carga = CarregarModulo(nucleo::PedeLinhaDeComando(argumentos));
  if (carga.tabela == nullptr) {
    plataforma::LigarConsoleDoPai();
    Escrever(stderr, carga.erro);
    // Started from the desktop, the window's user would otherwise see nothing.
    plataforma::AvisarSemConsole(RECIBO_NOME, carga.erro);
    return 1;
  }
  // The header is the table's first member.
  const auto* modulo = reinterpret_cast<const lancador::TModuloPrograma*>(carga.tabela);
  return modulo->executar(argc, argv, kSairAoMostrar);
}

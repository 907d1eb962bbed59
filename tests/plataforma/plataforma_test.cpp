// The contracts of the platform unit that hold on every system, on real
// files in a scratch folder whose name and files carry accented letters.
#include "plataforma/plataforma.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "pasta.h"

using namespace plataforma;

namespace {

constexpr TAbertura kCriarNovo{.acesso = Acesso::LeituraEscrita, .criar = true, .exclusivo = true};

std::string LerTudo(const std::string& caminho) {
  const TArquivo arquivo = Abrir(caminho, {});
  EXPECT_TRUE(arquivo.Aberto()) << caminho << ": errno " << errno;
  std::string dados;
  char bloco[7];  // small, so that a read that does not move on shows
  for (std::int64_t n; (n = arquivo.LerEm(dados.size(), bloco, sizeof bloco)) > 0;) {
    dados.append(bloco, static_cast<std::size_t>(n));
  }
  return dados;
}

void Gravar(const std::string& caminho, std::string_view dados) {
  TArquivo arquivo = Abrir(caminho, {.acesso = Acesso::Escrita, .criar = true});
  ASSERT_TRUE(arquivo.Aberto()) << caminho << ": errno " << errno;
  ASSERT_TRUE(arquivo.Truncar(0));
  ASSERT_TRUE(arquivo.EscreverEm(0, dados));
  ASSERT_TRUE(arquivo.Fechar());
}

using Arquivos = PastaTemporaria;

TEST_F(Arquivos, LeituraEEscritaEmPosicoesComNomesAcentuados) {
  for (const char* nome : {"recibo.ini", "Configuração São João.ini", "ç ã é ü 中文 Ω.txt"}) {
    SCOPED_TRACE(nome);
    const std::string caminho = Em(nome);
    TArquivo arquivo = Abrir(caminho, kCriarNovo);
    ASSERT_TRUE(arquivo.Aberto()) << "errno " << errno;
    ASSERT_TRUE(arquivo.EscreverEm(0, "0123456789"));
    ASSERT_TRUE(arquivo.EscreverEm(3, "abc"));
    ASSERT_TRUE(arquivo.EscreverEm(12, "fim"));  // past the end: a hole of zeros
    const auto info = arquivo.Info();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->tipo, TipoArquivo::Regular);
    EXPECT_EQ(info->tamanho, 15u);

    char lido[5] = {};
    EXPECT_TRUE(arquivo.LerTudoEm(2, lido, 5));
    EXPECT_EQ(std::string(lido, 5), "2abc6");
    EXPECT_EQ(arquivo.LerEm(15, lido, sizeof lido), 0) << "at the end";
    errno = 0;
    EXPECT_FALSE(arquivo.LerTudoEm(13, lido, 5)) << "the file ends first";
    EXPECT_EQ(errno, EIO);
    ASSERT_TRUE(arquivo.Sincronizar());
    ASSERT_TRUE(arquivo.Fechar());
    EXPECT_FALSE(arquivo.Aberto());
    EXPECT_TRUE(arquivo.Fechar()) << "closing a closed file is no error";

    EXPECT_EQ(LerTudo(caminho), std::string("012abc6789\0\0fim", 15));
    const auto porNome = InfoArquivo(caminho);
    ASSERT_TRUE(porNome);
    EXPECT_EQ(porNome->tamanho, 15u);
  }
}

TEST_F(Arquivos, CriacaoExclusivaRecusaONomeQueJaExiste) {
  const std::string caminho = Em("livro ação.db");
  Gravar(caminho, "de antes");
  errno = 0;
  const TArquivo segundo = Abrir(caminho, kCriarNovo);
  EXPECT_FALSE(segundo.Aberto());
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(LerTudo(caminho), "de antes") << "the refused create leaves the file alone";

  // Without `exclusivo` the same name opens.
  TArquivo mesmo = Abrir(caminho, {.acesso = Acesso::LeituraEscrita, .criar = true});
  EXPECT_TRUE(mesmo.Aberto());
}

TEST_F(Arquivos, TruncarCortaEAlonga) {
  const std::string caminho = Em("truncado");
  Gravar(caminho, "0123456789");
  TArquivo arquivo = Abrir(caminho, {.acesso = Acesso::LeituraEscrita});
  ASSERT_TRUE(arquivo.Truncar(4));
  EXPECT_EQ(arquivo.Info()->tamanho, 4u);
  ASSERT_TRUE(arquivo.Truncar(6));
  ASSERT_TRUE(arquivo.Fechar());
  EXPECT_EQ(LerTudo(caminho), std::string("0123\0\0", 6));
}

TEST_F(Arquivos, ArquivoQueNaoExisteDizPorQue) {
  const std::string caminho = Em("não existe");
  errno = 0;
  EXPECT_FALSE(Abrir(caminho, {}).Aberto());
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_FALSE(InfoArquivo(caminho));
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_FALSE(Abrir(Em("não existe/recibo.ini"), {.acesso = Acesso::Escrita, .criar = true}).Aberto());
  EXPECT_EQ(errno, ENOENT) << "through a missing folder";
  errno = 0;
  EXPECT_FALSE(SincronizarArquivo(caminho));
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_FALSE(Remover(caminho));
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_FALSE(Substituir(caminho, Em("destino")));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(Arquivos, CaminhoComNULERecusado) {
  const std::string caminho = Em(std::string("a\0b", 3));
  errno = 0;
  EXPECT_FALSE(Abrir(caminho, kCriarNovo).Aberto());
  EXPECT_EQ(errno, EINVAL);
  EXPECT_FALSE(InfoArquivo(Em("a"))) << "nothing was created under the cut name";
  errno = 0;
  EXPECT_FALSE(InfoArquivo(caminho));
  EXPECT_EQ(errno, EINVAL);
}

TEST_F(Arquivos, SubstituirTrocaOArquivoInteiro) {
  const std::string destino = Em("recibo São João.ini");
  const std::string novo = Em(".recibo São João.ini.123");
  Gravar(destino, "velho");
  Gravar(novo, "novo e mais longo");
  ASSERT_TRUE(Substituir(novo, destino)) << "errno " << errno;
  EXPECT_EQ(LerTudo(destino), "novo e mais longo");
  EXPECT_FALSE(InfoArquivo(novo)) << "the new file's old name is gone";

  // Into a name that is free, too.
  Gravar(novo, "outro");
  ASSERT_TRUE(Substituir(novo, Em("livre")));
  EXPECT_EQ(LerTudo(Em("livre")), "outro");
}

TEST_F(Arquivos, SincronizarArquivoEPasta) {
  const std::string caminho = Em("sincronizado");
  Gravar(caminho, "x");
  EXPECT_TRUE(SincronizarArquivo(caminho)) << "errno " << errno;
  EXPECT_TRUE(SincronizarPasta(pasta_)) << "errno " << errno;
}

TEST_F(Arquivos, RemoverApagaONome) {
  const std::string caminho = Em("apagar ç");
  Gravar(caminho, "x");
  ASSERT_TRUE(Remover(caminho)) << "errno " << errno;
  EXPECT_FALSE(InfoArquivo(caminho));
}

TEST_F(Arquivos, PastaEGravavel) {
  const auto info = InfoArquivo(pasta_);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->tipo, TipoArquivo::Pasta);
  EXPECT_TRUE(PastaGravavel(pasta_));
  EXPECT_FALSE(PastaGravavel(Em("não existe")));
}

TEST_F(Arquivos, SomenteLeituraVoltaComoPermissao) {
  const std::string caminho = Em("só leitura");
  Gravar(caminho, "x");
  ASSERT_TRUE(DefinirPermissoes(caminho, 0444)) << "errno " << errno;
  EXPECT_EQ(InfoArquivo(caminho)->permissoes & 0222, 0u);
  ASSERT_TRUE(DefinirPermissoes(caminho, 0644));
  EXPECT_NE(InfoArquivo(caminho)->permissoes & 0200, 0u);

  TArquivo arquivo = Abrir(caminho, {.acesso = Acesso::LeituraEscrita});
  ASSERT_TRUE(arquivo.DefinirPermissoes(0444));
  EXPECT_EQ(arquivo.Info()->permissoes & 0222, 0u);
  ASSERT_TRUE(arquivo.DefinirPermissoes(0600));
  EXPECT_NE(InfoArquivo(caminho)->permissoes & 0200, 0u);
}

TEST_F(Arquivos, DonoDoArquivoNovoEOUsuarioAtual) {
  const std::string caminho = Em("meu");
  TArquivo arquivo = Abrir(caminho, kCriarNovo);
  ASSERT_TRUE(arquivo.Aberto());
  const auto info = arquivo.Info();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->dono, UsuarioAtual());
  // Giving it to its owner again is always allowed.
  EXPECT_TRUE(arquivo.DefinirDono(info->dono, info->grupo)) << "errno " << errno;
}

// Whether the folder holds no file but `nomes` (no temporary left behind).
void SoEstes(const std::string& pasta, std::vector<std::string> nomes) {
  std::vector<std::string> vistos;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::u8path(pasta))) {
    const std::u8string nome = e.path().filename().u8string();
    vistos.emplace_back(nome.begin(), nome.end());
  }
  std::sort(vistos.begin(), vistos.end());
  std::sort(nomes.begin(), nomes.end());
  EXPECT_EQ(vistos, nomes);
}

// The book's own files, by name (present or not) and by identity: a hard
// link to the book is the book.
TEST_F(Arquivos, SaidaNuncaEUmArquivoProtegido) {
  const std::string livro = Em("recibos São.db");
  Gravar(livro, "o livro");
  const std::vector<std::string> protegidos{Em("recibo.ini"), livro, livro + "-wal"};
  std::filesystem::create_hard_link(std::filesystem::u8path(livro), std::filesystem::u8path(Em("duro")));
  struct Caso {
    std::string caminho;
    std::size_t protegido;
  } const casos[] = {
      {livro, 1},
      {livro + "-wal", 2},                   // not there: by name
      {Em("recibo.ini"), 0},
      {pasta_ + "/./recibos São.db", 1},     // another spelling of the name
      {Em("duro"), 1},                       // a hard link
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho);
    const TDestinoSaida d = DestinoSaida(c.caminho, protegidos);
    EXPECT_EQ(d.recusa, RecusaSaida::Protegido);
    EXPECT_EQ(d.protegido, c.protegido);
    TSaida saida(c.caminho, protegidos, 0600);
    EXPECT_EQ(saida.Destino().recusa, RecusaSaida::Protegido);
    EXPECT_FALSE(saida.Arquivo().Aberto());
    EXPECT_FALSE(saida.Concluir());
  }
  EXPECT_EQ(LerTudo(livro), "o livro");
  SoEstes(pasta_, {"recibos São.db", "duro"});
  // Anything else is free.
  const TDestinoSaida livre = DestinoSaida(Em("recibos São.csv"), protegidos);
  EXPECT_EQ(livre.recusa, RecusaSaida::Nenhuma);
  EXPECT_EQ(livre.caminho, Em("recibos São.csv"));
  EXPECT_FALSE(livre.atual);
}

TEST_F(Arquivos, SaidaInteiraOuNenhuma) {
  const std::string destino = Em("relatório ç.csv");
  // Given up: neither the destination nor the new file beside it is left.
  {
    TSaida saida(destino, {}, 0600);
    ASSERT_EQ(saida.Destino().recusa, RecusaSaida::Nenhuma);
    ASSERT_TRUE(saida.Arquivo().EscreverEm(0, "metade"));
  }
  SoEstes(pasta_, {});
  // Whole: a new file takes the name; an older file there is replaced.
  Gravar(destino, "velho e mais longo");
  TSaida saida(destino, {}, 0600);
  ASSERT_EQ(saida.Destino().recusa, RecusaSaida::Nenhuma);
  ASSERT_TRUE(saida.Destino().atual);
  EXPECT_EQ(saida.Destino().atual->tipo, TipoArquivo::Regular);
  ASSERT_TRUE(saida.Arquivo().EscreverEm(0, "novo"));
  EXPECT_EQ(LerTudo(destino), "velho e mais longo") << "not before it is whole";
  ASSERT_TRUE(saida.Concluir()) << "errno " << saida.Erro();
  EXPECT_EQ(LerTudo(destino), "novo");
  SoEstes(pasta_, {"relatório ç.csv"});
}

TEST_F(Arquivos, SaidaNumaPastaQueNaoExisteDizPorQue) {
  TSaida saida(Em("não existe/x.pdf"), {}, 0600);
  EXPECT_EQ(saida.Destino().recusa, RecusaSaida::Sistema);
  EXPECT_EQ(saida.Erro(), ENOENT);
  EXPECT_FALSE(saida.Concluir());
  // A folder is no file to write.
  EXPECT_EQ(DestinoSaida(pasta_, {}).recusa, RecusaSaida::NaoRegular);
}

TEST(Processo, ONossoEstaVivoEUmInicioDiferenteNao) {
  const std::uint64_t eu = IdProcesso();
  ASSERT_NE(eu, 0u);
  const auto inicio = InicioProcesso(eu);
  ASSERT_TRUE(inicio);
  EXPECT_EQ(InicioProcesso(eu), inicio) << "the mark does not move";
  EXPECT_TRUE(ProcessoVivo(eu, *inicio));
  // The same id with another start: a later process that took the id.
  EXPECT_FALSE(ProcessoVivo(eu, *inicio + 1));
  EXPECT_FALSE(InicioProcesso(0));
}

TEST(Programa, CaminhoENome) {
  const std::string caminho = CaminhoPrograma();
  ASSERT_FALSE(caminho.empty());
  const auto info = InfoArquivo(caminho);
  ASSERT_TRUE(info) << caminho;
  EXPECT_EQ(info->tipo, TipoArquivo::Regular);
  EXPECT_NE(caminho.find("plataforma_testes"), std::string::npos) << caminho;
  EXPECT_FALSE(NomeComputador().empty());
}

// ---- The local time ----

// Seconds since 1970 of a civil date and time, as they read in UTC.
std::int64_t ComoUtc(std::int64_t ano, unsigned mes, unsigned dia, unsigned hora, unsigned minuto, unsigned segundo) {
  using namespace std::chrono;
  const sys_days dias{year{static_cast<int>(ano)} / month{mes} / day{dia}};
  return std::int64_t{dias.time_since_epoch().count()} * 86400 + hora * 3600 + minuto * 60 + segundo;
}

// Whatever the machine's zone: the local fields are a real date and time,
// and read as UTC less the offset they give back the instant.
TEST(HoraLocal, CamposMenosODeslocamentoDaoOInstante) {
  const std::int64_t instantes[] = {
      ComoUtc(1970, 1, 2, 0, 0, 0),      // the system's first day, a day in
      ComoUtc(2024, 2, 29, 23, 59, 59),  // a leap day's last second
      ComoUtc(2025, 12, 31, 23, 30, 0),  // the turn of a year, east or west
      ComoUtc(2026, 3, 29, 1, 0, 0),     // summer time begins in Europe
      ComoUtc(2026, 11, 1, 6, 0, 0),     // and ends in North America
      ComoUtc(2026, 12, 16, 6, 2, 29),
      ComoUtc(2999, 6, 1, 12, 0, 0),     // far ahead, within every system's calendar
  };
  for (const std::int64_t utc : instantes) {
    SCOPED_TRACE(utc);
    const std::optional<THoraLocal> h = HoraLocal(utc);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->mes >= 1 && h->mes <= 12 && h->dia >= 1 && h->dia <= 31) << h->mes << " " << h->dia;
    EXPECT_LT(h->hora, 24u);
    EXPECT_LT(h->minuto, 60u);
    EXPECT_LE(h->segundo, 60u);
    EXPECT_LE(std::abs(h->deslocamento), 14 * 3600) << h->deslocamento;
    EXPECT_EQ(ComoUtc(h->ano, h->mes, h->dia, h->hora, h->minuto, h->segundo) - h->deslocamento, utc);
  }
}

// An instant no calendar of the system holds: nothing, not a made-up date.
TEST(HoraLocal, InstanteForaDoCalendarioNaoDaNada) {
  EXPECT_FALSE(HoraLocal(std::numeric_limits<std::int64_t>::max()));
  EXPECT_FALSE(HoraLocal(std::numeric_limits<std::int64_t>::min()));
}

// The numbers of "a.b.c.d" as the resource holds them.
TVersaoRecurso Versao(unsigned a, unsigned b, unsigned c, unsigned d) {
  return {a << 16 | b, c << 16 | d};
}

void EsperarVersao(const TVersaoRecurso& lida, const TVersaoRecurso& esperada) {
  EXPECT_EQ(lida.ParteAlta, esperada.ParteAlta);
  EXPECT_EQ(lida.ParteBaixa, esperada.ParteBaixa);
}

TEST(Versao, ExecutavelComEsemVersao) {
  EsperarVersao(LerVersaoRecurso(RECIBO_COM_VERSAO), Versao(7, 8, 9, 65535));
  EsperarVersao(LerVersaoRecurso(RECIBO_SEM_VERSAO), {});
  // The test program carries the project's version.
  EsperarVersao(LerVersaoRecursoPrograma(),
                Versao(RECIBO_VERSAO_A, RECIBO_VERSAO_B, RECIBO_VERSAO_C, RECIBO_VERSAO_D));
  EsperarVersao(LerVersaoRecurso(CaminhoPrograma()), LerVersaoRecursoPrograma());
}

using VersaoEmArquivos = PastaTemporaria;

TEST_F(VersaoEmArquivos, OQueNaoEExecutavelDaZeros) {
  Gravar(Em("recibo.ini"), "[Config]\nLocal=São Paulo\n");
  Gravar(Em("vazio"), "");
  Gravar(Em("MZ curto"), "MZ");
  for (const std::string& nome : {std::string(), Em("recibo.ini"), Em("vazio"), Em("MZ curto"), Em("não existe"),
                                  pasta_, std::string(RECIBO_COM_VERSAO "\0x", sizeof RECIBO_COM_VERSAO + 1)}) {
    SCOPED_TRACE(nome);
    EsperarVersao(LerVersaoRecurso(nome), {});
  }
}

TEST_F(VersaoEmArquivos, ExecutavelCopiadoParaPastaAcentuadaGuardaAVersao) {
  const std::string copia = Em("Programa São João.exe");
  std::filesystem::copy_file(RECIBO_COM_VERSAO, std::filesystem::path(std::u8string(copia.begin(), copia.end())));
  EsperarVersao(LerVersaoRecurso(copia), Versao(7, 8, 9, 65535));
}

}  // namespace

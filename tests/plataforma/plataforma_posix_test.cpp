// The contracts that only POSIX has: links, exact modes, FIFOs, users, and
// processes as fork makes them. These tests call POSIX themselves to set up
// what they look at.
#include "plataforma/plataforma.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pasta.h"

using namespace plataforma;

namespace {

using ArquivosPosix = PastaTemporaria;

TEST_F(ArquivosPosix, ArquivoNovoTemOModoPedido) {
  const mode_t antes = ::umask(022);
  for (const std::uint32_t modo : {0600u, 0640u, 0644u}) {
    const std::string caminho = Em("modo " + std::to_string(modo));
    TArquivo arquivo = Abrir(caminho, {.acesso = Acesso::Escrita, .criar = true, .exclusivo = true, .permissoes = modo});
    ASSERT_TRUE(arquivo.Aberto());
    EXPECT_EQ(InfoArquivo(caminho)->permissoes, modo);
  }
  const std::string caminho = Em("menos a umask");
  EXPECT_TRUE(Abrir(caminho, {.acesso = Acesso::Escrita, .criar = true, .permissoes = 0666}).Aberto());
  EXPECT_EQ(InfoArquivo(caminho)->permissoes, 0644u);
  ::umask(antes);
}

TEST_F(ArquivosPosix, LinksSeguidosOuNao) {
  const std::string alvo = Em("alvo ç");
  const std::string link = Em("link ç");
  {
    TArquivo a = Abrir(alvo, {.acesso = Acesso::Escrita, .criar = true});
    ASSERT_TRUE(a.EscreverEm(0, "abc"));
  }
  ASSERT_EQ(::symlink("alvo ç", link.c_str()), 0);

  EXPECT_EQ(InfoArquivo(link)->tipo, TipoArquivo::Regular);
  EXPECT_EQ(InfoArquivo(link, false)->tipo, TipoArquivo::Link);
  EXPECT_TRUE(Abrir(link, {}).Aberto());
  errno = 0;
  EXPECT_FALSE(Abrir(link, {.semSeguirLink = true}).Aberto());
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(SeguirLinks(link), Em("alvo ç"));

  // A link to nothing is a name that exists: the exclusive create refuses
  // it rather than create the file it points to.
  const std::string orfao = Em("órfão");
  ASSERT_EQ(::symlink("sumido", orfao.c_str()), 0);
  errno = 0;
  EXPECT_FALSE(Abrir(orfao, {.acesso = Acesso::Escrita, .criar = true, .exclusivo = true}).Aberto());
  EXPECT_EQ(errno, EEXIST);
  EXPECT_FALSE(InfoArquivo(Em("sumido")));
  EXPECT_EQ(SeguirLinks(orfao), Em("sumido")) << "the target, though it does not exist";

  // A chain, an absolute target, and a loop that ends.
  ASSERT_EQ(::symlink(link.c_str(), Em("corrente").c_str()), 0);
  EXPECT_EQ(SeguirLinks(Em("corrente")), Em("alvo ç"));
  ASSERT_EQ(::symlink("laço", Em("laço").c_str()), 0);
  EXPECT_EQ(SeguirLinks(Em("laço")), Em("laço"));
  EXPECT_EQ(SeguirLinks(alvo), alvo);
}

TEST_F(ArquivosPosix, LeitorDoArquivoSubstituidoContinuaComOAntigo) {
  const std::string destino = Em("recibo São João.ini");
  const std::string novo = Em(".recibo São João.ini.1");
  for (const auto& [nome, dados] : {std::pair{destino, "velho"}, std::pair{novo, "novo"}}) {
    TArquivo a = Abrir(nome, {.acesso = Acesso::Escrita, .criar = true});
    ASSERT_TRUE(a.EscreverEm(0, dados));
  }
  const TArquivo leitor = Abrir(destino, {});
  ASSERT_TRUE(leitor.Aberto());
  ASSERT_TRUE(Substituir(novo, destino)) << "errno " << errno;
  char velho[5] = {};
  EXPECT_TRUE(leitor.LerTudoEm(0, velho, 5));
  EXPECT_EQ(std::string(velho, 5), "velho");
  const TArquivo depois = Abrir(destino, {});
  char lido[4] = {};
  EXPECT_TRUE(depois.LerTudoEm(0, lido, 4));
  EXPECT_EQ(std::string(lido, 4), "novo");
}

TEST_F(ArquivosPosix, FifoNaoSeguraAAbertura) {
  const std::string fifo = Em("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const TArquivo arquivo = Abrir(fifo, {.semBloquear = true});
  ASSERT_TRUE(arquivo.Aberto());
  EXPECT_EQ(arquivo.Info()->tipo, TipoArquivo::Outro);
}

TEST_F(ArquivosPosix, PastaNaoEArquivo) {
  errno = 0;
  EXPECT_FALSE(Abrir(pasta_, {.acesso = Acesso::Escrita}).Aberto());
  EXPECT_EQ(errno, EISDIR);
}

// Root passes every permission check, so as root the test runs itself again
// as `nobody`; the checks below run in that child.
bool RodouComoNobody() {
  if (!Superusuario()) return false;
  const auto* teste = testing::UnitTest::GetInstance()->current_test_info();
  const std::string comando = "runuser -u nobody -- '" + CaminhoPrograma() + "' --gtest_filter=" +
                              teste->test_suite_name() + "." + teste->name() + " 2>&1";
  std::FILE* saida = ::popen(comando.c_str(), "r");
  EXPECT_NE(saida, nullptr);
  if (saida == nullptr) return true;
  std::string texto;
  char bloco[512];
  while (const std::size_t n = std::fread(bloco, 1, sizeof bloco, saida)) texto.append(bloco, n);
  const int estado = ::pclose(saida);
  EXPECT_EQ(estado, 0) << texto;
  EXPECT_NE(texto.find("[  PASSED  ] 1 test"), std::string::npos) << texto;
  return true;
}

TEST_F(ArquivosPosix, PastaSemEscritaNemCriacao) {
  if (RodouComoNobody()) return;
  ASSERT_FALSE(Superusuario());
  const std::string trancada = Em("trancada");
  ASSERT_EQ(::mkdir(trancada.c_str(), 0700), 0);
  EXPECT_TRUE(PastaGravavel(trancada));
  ASSERT_EQ(::chmod(trancada.c_str(), 0500), 0);
  EXPECT_FALSE(PastaGravavel(trancada));
  errno = 0;
  EXPECT_FALSE(Abrir(trancada + "/novo", {.acesso = Acesso::Escrita, .criar = true}).Aberto());
  EXPECT_EQ(errno, EACCES);
  // Writable but not searchable: no file can be made in it either.
  ASSERT_EQ(::chmod(trancada.c_str(), 0300), 0);
  EXPECT_TRUE(PastaGravavel(trancada));
  ASSERT_EQ(::chmod(trancada.c_str(), 0200), 0);
  EXPECT_FALSE(PastaGravavel(trancada));
  ASSERT_EQ(::chmod(trancada.c_str(), 0700), 0);

  // Someone else's file: its mode and owner stay as they are.
  errno = 0;
  EXPECT_FALSE(DefinirPermissoes("/etc/passwd", 0666));
  EXPECT_EQ(errno, EPERM);
  const std::string meu = Em("meu");
  TArquivo arquivo = Abrir(meu, {.acesso = Acesso::Escrita, .criar = true});
  errno = 0;
  EXPECT_FALSE(arquivo.DefinirDono(0, 0)) << "only root gives a file away";
  EXPECT_EQ(errno, EPERM);
}

TEST(ProcessoPosix, FilhoVivoFilhoMortoEZumbi) {
  int canal[2];
  ASSERT_EQ(::pipe(canal), 0);
  const pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    char c;
    ::close(canal[1]);
    (void)!::read(canal[0], &c, 1);  // until the parent closes its end
    ::_exit(0);
  }
  ::close(canal[0]);
  const auto id = static_cast<std::uint64_t>(filho);
  const auto inicio = InicioProcesso(id);
  ASSERT_TRUE(inicio);
  EXPECT_TRUE(ProcessoVivo(id, *inicio));

  ::close(canal[1]);
  // Ended but not waited for: a zombie has ended all the same.
  for (int i = 0; i < 2000 && InicioProcesso(id); ++i) ::usleep(1000);
  EXPECT_FALSE(InicioProcesso(id));
  EXPECT_FALSE(ProcessoVivo(id, *inicio));
  int estado = 0;
  ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
  EXPECT_FALSE(ProcessoVivo(id, *inicio));
  EXPECT_FALSE(InicioProcesso(id));
}

TEST(ProcessoPosix, IdentidadesDoSistema) {
  EXPECT_EQ(IdProcesso(), static_cast<std::uint64_t>(::getpid()));
  EXPECT_EQ(UsuarioAtual(), ::geteuid());
  EXPECT_EQ(Superusuario(), ::geteuid() == 0);
  const std::string boot = IdentidadeInicializacao();
  EXPECT_EQ(boot.size(), 36u) << boot;  // a UUID, without the line break
  EXPECT_EQ(IdentidadeInicializacao(), boot);
  EXPECT_FALSE(InicioProcesso(1u << 31)) << "beyond any pid";
}

// The machine id as the system keeps it, and the user's login name, for
// root and for an unprivileged user alike (the test runs again as nobody).
TEST(ProcessoPosix, MaquinaEUsuario) {
  std::string lido;
  if (std::FILE* f = std::fopen("/etc/machine-id", "r")) {
    char linha[64] = {};
    if (std::fgets(linha, sizeof linha, f) != nullptr) lido = linha;
    std::fclose(f);
  }
  while (!lido.empty() && lido.back() == '\n') lido.pop_back();
  if (lido.size() == 32) {
    EXPECT_EQ(IdentidadeMaquina(), lido);
  } else {
    EXPECT_EQ(IdentidadeMaquina().size() % 32, 0u) << "an id of 32 digits or none";
  }
  EXPECT_EQ(NomeUsuario(), ::geteuid() == 0 ? "root" : "nobody") << "run as root or as nobody";
  if (::geteuid() == 0) {
    const std::string comando = "runuser -u nobody -- '" + CaminhoPrograma() +
                                "' --gtest_filter=ProcessoPosix.MaquinaEUsuario 2>&1";
    std::FILE* saida = ::popen(comando.c_str(), "r");
    ASSERT_NE(saida, nullptr);
    std::string texto;
    char bloco[512];
    while (const std::size_t n = std::fread(bloco, 1, sizeof bloco, saida)) texto.append(bloco, n);
    EXPECT_EQ(::pclose(saida), 0) << texto;
    EXPECT_NE(texto.find("[  PASSED  ] 1 test"), std::string::npos) << texto;
  }
}

TEST(ArgumentosPosix, ArgvComoEsta) {
  char programa[] = "quarvel-recibo";
  char nome[] = "--pagador=João Ωmega";
  char latin1[] = "S\xE3o";  // not UTF-8: passed on untouched
  char* argv[] = {programa, nome, latin1, nullptr};
  const std::vector<std::string> esperados = {programa, nome, latin1};
  EXPECT_EQ(ArgumentosUTF8(3, argv), esperados);
  EXPECT_TRUE(ArgumentosUTF8(0, argv).empty());
}

}  // namespace

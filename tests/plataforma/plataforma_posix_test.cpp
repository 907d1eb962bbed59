// The contracts that only POSIX has: links, exact modes, FIFOs, users, and
// processes as fork makes them. These tests call POSIX themselves to set up
// what they look at.
#include "plataforma/plataforma.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hora.h"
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

constexpr std::uint32_t kNobody = 65534;

// A file of `dados` at `caminho`, owned by the caller.
void Criar(const std::string& caminho, std::string_view dados = "x") {
  TArquivo a = Abrir(caminho, {.acesso = Acesso::Escrita, .criar = true});
  ASSERT_TRUE(a.Aberto()) << caminho;
  ASSERT_TRUE(a.EscreverEm(0, dados));
}

std::string Conteudo(const std::string& caminho) {
  const TArquivo a = Abrir(caminho, {.semBloquear = true});
  std::string dados(64, '\0');
  const std::int64_t n = a.Aberto() ? a.LerEm(0, dados.data(), dados.size()) : -1;
  return n < 0 ? std::string("(ilegível)") : dados.substr(0, static_cast<std::size_t>(n));
}

// A link of another user: root makes one and gives it away; anyone else
// finds one of root's among the system's libraries.
std::string LinkDeOutro(const std::string& em) {
  if (Superusuario()) {
    EXPECT_EQ(::symlink("alvo do outro", em.c_str()), 0);
    EXPECT_EQ(::lchown(em.c_str(), kNobody, kNobody), 0);
    return em;
  }
  for (const char* pasta : {"/usr/lib/x86_64-linux-gnu", "/usr/lib", "/lib"}) {
    std::error_code erro;
    for (const auto& e : std::filesystem::directory_iterator(pasta, erro)) {
      const auto info = InfoArquivo(e.path().string(), false);
      if (info && info->tipo == TipoArquivo::Link && info->dono != UsuarioAtual()) return e.path().string();
    }
  }
  ADD_FAILURE() << "no link of another user found";
  return em;
}

// A regular file of another user.
std::string ArquivoDeOutro(const std::string& em) {
  if (!Superusuario()) return "/etc/passwd";
  Criar(em, "do outro");
  EXPECT_EQ(::chown(em.c_str(), kNobody, kNobody), 0);
  return em;
}

// Where outputs go and where they may not, for whoever runs the test:
// links of the caller's are followed, anything else that is not a regular
// file or a new name is refused.
void ConferirDestinos(const std::string& pasta) {
  const auto em = [&pasta](const std::string& nome) { return pasta + "/" + nome; };
  Criar(em("meu"));
  ASSERT_EQ(::symlink("meu", em("link meu").c_str()), 0);
  ASSERT_EQ(::symlink("link meu", em("link do link").c_str()), 0);
  ASSERT_EQ(::symlink("sumido", em("link para nada").c_str()), 0);
  ASSERT_EQ(::symlink(ArquivoDeOutro(em("do outro")).c_str(), em("link meu para o outro").c_str()), 0);
  ASSERT_EQ(::mkfifo(em("fifo").c_str(), 0600), 0);
  const int soquete = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un endereco{};
  endereco.sun_family = AF_UNIX;
  const std::string nomeSoquete = em("soquete");
  ASSERT_LT(nomeSoquete.size(), sizeof endereco.sun_path);
  std::copy(nomeSoquete.begin(), nomeSoquete.end(), endereco.sun_path);
  ASSERT_EQ(::bind(soquete, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
  struct Caso {
    std::string caminho;
    RecusaSaida recusa;
    std::string destino;  // with Nenhuma
  } const casos[] = {
      {em("novo"), RecusaSaida::Nenhuma, em("novo")},
      {em("meu"), RecusaSaida::Nenhuma, em("meu")},
      {em("link meu"), RecusaSaida::Nenhuma, em("meu")},
      {em("link do link"), RecusaSaida::Nenhuma, em("meu")},
      {em("link para nada"), RecusaSaida::Nenhuma, em("sumido")},
      {em("link meu para o outro"), RecusaSaida::LinkAlheio, {}},
      {LinkDeOutro(em("link do outro")), RecusaSaida::LinkAlheio, {}},
      {em("fifo"), RecusaSaida::NaoRegular, {}},
      {nomeSoquete, RecusaSaida::NaoRegular, {}},
      {"/dev/full", RecusaSaida::NaoRegular, {}},
      {"/dev/null", RecusaSaida::NaoRegular, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho + (Superusuario() ? " (root)" : " (nobody)"));
    const TDestinoSaida d = DestinoSaida(c.caminho, {});
    EXPECT_EQ(d.recusa, c.recusa);
    if (c.recusa == RecusaSaida::Nenhuma) {
      EXPECT_EQ(d.caminho, c.destino);
    }
  }
  ::close(soquete);
}

TEST_F(ArquivosPosix, SaidaSoEmArquivoComumOuNomeNovo) {
  if (Superusuario()) {
    ConferirDestinos(pasta_);
    RodouComoNobody();
    return;
  }
  ConferirDestinos(pasta_);
}

// What an output refused leaves: the FIFO, the device, the link of another
// and its target as they were; no new file beside them.
TEST_F(ArquivosPosix, SaidaRecusadaNaoMudaNada) {
  if (RodouComoNobody()) {
    // Root too: a device stays a device.
    const auto antes = InfoArquivo("/dev/full");
    {
      TSaida saida("/dev/full", {}, 0600);
      EXPECT_EQ(saida.Destino().recusa, RecusaSaida::NaoRegular);
      EXPECT_FALSE(saida.Concluir());
    }
    EXPECT_EQ(InfoArquivo("/dev/full")->tipo, TipoArquivo::Outro);
    EXPECT_TRUE(MesmoArquivo(*InfoArquivo("/dev/full"), *antes));
  }
  ASSERT_EQ(::mkfifo(Em("fifo").c_str(), 0600), 0);
  Criar(Em("alvo"), "intocado");
  ASSERT_EQ(::symlink(ArquivoDeOutro(Em("do outro")).c_str(), Em("link").c_str()), 0);
  for (const std::string& caminho : {Em("fifo"), Em("link")}) {
    TSaida saida(caminho, {}, 0600);
    EXPECT_NE(saida.Destino().recusa, RecusaSaida::Nenhuma) << caminho;
    EXPECT_FALSE(saida.Concluir());
  }
  EXPECT_EQ(InfoArquivo(Em("fifo"), false)->tipo, TipoArquivo::Outro);
  EXPECT_EQ(InfoArquivo(Em("link"), false)->tipo, TipoArquivo::Link);
  EXPECT_NE(Conteudo(SeguirLinks(Em("link"))), "");
  std::vector<std::string> nomes;
  for (const auto& e : std::filesystem::directory_iterator(pasta_)) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  std::vector<std::string> esperados{"alvo", "fifo", "link"};
  if (Superusuario()) esperados = {"alvo", "do outro", "fifo", "link"};
  EXPECT_EQ(nomes, esperados);
}

// A link of the user's is written through: its target takes the output, the
// link stays a link.
TEST_F(ArquivosPosix, SaidaPeloLinkDoUsuarioGravaOAlvo) {
  ASSERT_EQ(::mkdir(Em("pasta").c_str(), 0700), 0);
  Criar(Em("pasta/alvo"), "velho");
  ASSERT_EQ(::symlink("pasta/alvo", Em("link").c_str()), 0);
  TSaida saida(Em("link"), {}, 0600);
  ASSERT_EQ(saida.Destino().recusa, RecusaSaida::Nenhuma);
  ASSERT_TRUE(saida.Arquivo().EscreverEm(0, "novo"));
  ASSERT_TRUE(saida.Concluir()) << saida.Erro();
  EXPECT_EQ(InfoArquivo(Em("link"), false)->tipo, TipoArquivo::Link);
  EXPECT_EQ(Conteudo(Em("pasta/alvo")), "novo");
  // Protected through the link to the folder too.
  ASSERT_EQ(::symlink("pasta", Em("atalho").c_str()), 0);
  EXPECT_EQ(DestinoSaida(Em("atalho/alvo"), {Em("pasta/alvo")}).recusa, RecusaSaida::Protegido);
  EXPECT_EQ(DestinoSaida(Em("link"), {Em("pasta/alvo")}).recusa, RecusaSaida::Protegido);
  EXPECT_EQ(DestinoSaida(Em("atalho/alvo-wal"), {Em("pasta/alvo-wal")}).recusa, RecusaSaida::Protegido);
}

// The name decided when the output began is decided again before it is
// replaced: a FIFO put there meanwhile is left alone.
TEST_F(ArquivosPosix, SaidaDecideDeNovoAntesDeSubstituir) {
  TSaida saida(Em("saida"), {}, 0600);
  ASSERT_EQ(saida.Destino().recusa, RecusaSaida::Nenhuma);
  ASSERT_TRUE(saida.Arquivo().EscreverEm(0, "dados"));
  ASSERT_EQ(::mkfifo(Em("saida").c_str(), 0600), 0);
  EXPECT_FALSE(saida.Concluir());
  EXPECT_EQ(saida.Destino().recusa, RecusaSaida::NaoRegular);
  EXPECT_EQ(InfoArquivo(Em("saida"), false)->tipo, TipoArquivo::Outro);
  std::vector<std::string> nomes;
  for (const auto& e : std::filesystem::directory_iterator(pasta_)) nomes.push_back(e.path().filename().string());
  EXPECT_EQ(nomes, std::vector<std::string>{"saida"});
}

// Root writing in a user's folder leaves the user's files: a new one takes
// the folder's owner, one replaced keeps its owner; mode as asked.
TEST_F(ArquivosPosix, SaidaDoRootNaPastaDoUsuarioEDoUsuario) {
  if (!Superusuario()) GTEST_SKIP() << "only root gives a file away";
  ASSERT_EQ(::chown(pasta_.c_str(), kNobody, kNobody), 0);
  Criar(Em("antigo"));
  ASSERT_EQ(::chown(Em("antigo").c_str(), 1, 1), 0);
  for (const auto& [nome, dono] : {std::pair{"novo", kNobody}, std::pair{"antigo", 1u}}) {
    TSaida saida(Em(nome), {}, 0600);
    ASSERT_EQ(saida.Destino().recusa, RecusaSaida::Nenhuma);
    ASSERT_TRUE(saida.Arquivo().EscreverEm(0, "x"));
    ASSERT_TRUE(saida.Concluir());
    const auto info = InfoArquivo(Em(nome));
    EXPECT_EQ(info->dono, dono) << nome;
    EXPECT_EQ(info->grupo, dono) << nome;
    EXPECT_EQ(info->permissoes, 0600u) << nome;
  }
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

// The zone TZ names during a test (a POSIX rule, no zone file needed), the
// machine's again afterwards.
class FusoHorario : public ::testing::Test {
 protected:
  ~FusoHorario() override {
    if (anterior_) {
      ::setenv("TZ", anterior_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  // Only the variable: HoraLocal reads the zone again itself.
  static void Usar(const char* tz) { ::setenv("TZ", tz, 1); }

 private:
  std::optional<std::string> anterior_ =
      std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

// The local date and time and the offset in zones west and east of UTC, by
// half hours, and either side of a change to summer time.
TEST_F(FusoHorario, HoraLocalNaZonaDoSistema) {
  ConferirHoras({
      {"BRT3", 1797400949, {2026, 12, 16, 3, 2, 29, -10800}},
      {"BRT3", 1767229200, {2025, 12, 31, 22, 0, 0, -10800}},     // the year before
      {"<+0530>-5:30", 1797451200, {2026, 12, 17, 1, 30, 0, 19800}},  // the day after
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1774745999, {2026, 3, 29, 1, 59, 59, 3600}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1774746000, {2026, 3, 29, 3, 0, 0, 7200}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1782907200, {2026, 7, 1, 14, 0, 0, 7200}},
      {"UTC0", 1797400949, {2026, 12, 16, 6, 2, 29, 0}},
  }, Usar);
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

// The system's folders for programs, by whole names only.
TEST(PastasPosix, ProgramaInstaladoSobUsrOuOpt) {
  const struct {
    const char* pasta;
    bool instalado;
  } casos[] = {
      {"/usr", true},          {"/usr/bin", true},   {"/usr/local/bin", true}, {"/opt", true},
      {"/opt/quarvel/bin", true}, {"/usrx/bin", false}, {"/optar", false},        {"/home/ana/usr", false},
      {"/", false},            {"", false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(PastaDeProgramaInstalado(c.pasta), c.instalado) << c.pasta;
  }
}

// The XDG rule for the user's settings: XDG_CONFIG_HOME when absolute,
// ~/.config otherwise.
TEST(PastasPosix, ConfiguracaoDoUsuarioPeloXdg) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string antes = xdg != nullptr ? xdg : "";
  const char* casa = std::getenv("HOME");
  const std::string casaAntes = casa != nullptr ? casa : "";
  ASSERT_EQ(::setenv("HOME", "/home/joão", 1), 0);
  const struct {
    const char* xdg;  // nullptr: not set
    const char* esperado;
  } casos[] = {
      {"/tmp/cfg", "/tmp/cfg/Quarvel Recibo"},
      {nullptr, "/home/joão/.config/Quarvel Recibo"},
      {"", "/home/joão/.config/Quarvel Recibo"},
      {"relativa/cfg", "/home/joão/.config/Quarvel Recibo"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.xdg != nullptr ? c.xdg : "<none>");
    if (c.xdg != nullptr) {
      ASSERT_EQ(::setenv("XDG_CONFIG_HOME", c.xdg, 1), 0);
    } else {
      ASSERT_EQ(::unsetenv("XDG_CONFIG_HOME"), 0);
    }
    EXPECT_EQ(PastaConfiguracaoUsuario("Quarvel Recibo"), c.esperado);
  }
  if (xdg != nullptr) {
    ::setenv("XDG_CONFIG_HOME", antes.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  ::setenv("HOME", casaAntes.c_str(), 1);
}

}  // namespace

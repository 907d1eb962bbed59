// The contracts as Windows keeps them: the read-only bit as the mode, no
// owners, processes through their handles, and the Unicode command line.
#include "plataforma/plataforma.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "hora.h"
#include "pasta.h"

using namespace plataforma;

namespace {

std::wstring Largo(const std::string& utf8) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring r(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), r.data(), n);
  return r;
}

void Gravar(const std::string& caminho, std::string_view dados) {
  TArquivo arquivo = Abrir(caminho, {.acesso = Acesso::Escrita, .criar = true});
  ASSERT_TRUE(arquivo.Aberto()) << "errno " << errno;
  ASSERT_TRUE(arquivo.EscreverEm(0, dados));
}

using ArquivosWindows = PastaTemporaria;

TEST_F(ArquivosWindows, ModoEOSomenteLeitura) {
  const std::string caminho = Em("modo ç");
  Gravar(caminho, "x");
  EXPECT_EQ(InfoArquivo(caminho)->permissoes, 0666u);
  EXPECT_EQ(InfoArquivo(pasta_)->permissoes, 0777u);
  ASSERT_TRUE(DefinirPermissoes(caminho, 0400));
  EXPECT_EQ(InfoArquivo(caminho)->permissoes, 0444u);
  EXPECT_NE(::GetFileAttributesW(Largo(caminho).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

  // A new file made without the write bit is read-only, yet its handle writes.
  const std::string novo = Em("novo só leitura");
  TArquivo arquivo = Abrir(novo, {.acesso = Acesso::Escrita, .criar = true, .exclusivo = true, .permissoes = 0444});
  ASSERT_TRUE(arquivo.Aberto());
  EXPECT_TRUE(arquivo.EscreverEm(0, "abc"));
  EXPECT_TRUE(arquivo.Fechar());
  EXPECT_EQ(InfoArquivo(novo)->permissoes, 0444u);
  EXPECT_EQ(InfoArquivo(novo)->tamanho, 3u);
}

TEST_F(ArquivosWindows, SomenteLeituraESubstituidoERemovidoComoNoPOSIX) {
  const std::string destino = Em("recibo.ini");
  const std::string novo = Em(".recibo.ini.1");
  Gravar(destino, "velho");
  ASSERT_TRUE(DefinirPermissoes(destino, 0444));
  Gravar(novo, "novo");
  ASSERT_TRUE(Substituir(novo, destino)) << "errno " << errno;
  {
    const TArquivo lido = Abrir(destino, {});
    char texto[4] = {};
    ASSERT_TRUE(lido.LerTudoEm(0, texto, 4));
    EXPECT_EQ(std::string(texto, 4), "novo");
  }
  ASSERT_TRUE(DefinirPermissoes(destino, 0444));
  EXPECT_TRUE(Remover(destino)) << "errno " << errno;
  EXPECT_FALSE(InfoArquivo(destino));
}

TEST_F(ArquivosWindows, ArquivoAbertoNaoESubstituidoEOQueSeRemoveSaiAoFechar) {
  const std::string destino = Em("aberto");
  const std::string novo = Em(".aberto.1");
  Gravar(destino, "velho");
  Gravar(novo, "novo");
  {
    const TArquivo leitor = Abrir(destino, {});
    ASSERT_TRUE(leitor.Aberto());
    errno = 0;
    EXPECT_FALSE(Substituir(novo, destino)) << "Windows keeps the name of an open file";
    EXPECT_EQ(errno, EACCES);
    char texto[5] = {};
    ASSERT_TRUE(leitor.LerTudoEm(0, texto, 5));
    EXPECT_EQ(std::string(texto, 5), "velho");
    EXPECT_TRUE(InfoArquivo(novo)) << "the refused file stays where it was";
    // A removed name goes when the last handle closes.
    EXPECT_TRUE(Remover(novo));
  }
  EXPECT_FALSE(InfoArquivo(novo));
}

TEST_F(ArquivosWindows, PastaNaoEArquivoENomeInvalido) {
  errno = 0;
  EXPECT_FALSE(Abrir(pasta_, {.acesso = Acesso::Escrita}).Aberto());
  EXPECT_EQ(errno, EISDIR);
  errno = 0;
  EXPECT_FALSE(Abrir(Em("S\xE3o"), {.acesso = Acesso::Escrita, .criar = true}).Aberto()) << "not UTF-8";
  EXPECT_EQ(errno, EINVAL);
}

TEST(SemDonos, DonosEIdentidades) {
  EXPECT_EQ(UsuarioAtual(), 0u);
  EXPECT_FALSE(Superusuario());
  EXPECT_TRUE(IdentidadeInicializacao().empty());
  EXPECT_EQ(IdProcesso(), ::GetCurrentProcessId());
  // MachineGuid is a GUID without braces; the user's name has no final NUL.
  const std::string maquina = IdentidadeMaquina();
  EXPECT_EQ(maquina.size(), 36u) << maquina;
  EXPECT_EQ(IdentidadeMaquina(), maquina);
  const std::string usuario = NomeUsuario();
  EXPECT_FALSE(usuario.empty());
  EXPECT_EQ(usuario.find('\0'), std::string::npos);
}

// The zone TZ names during a test (the run time's "name, hours west"
// form), the machine's again afterwards.
class FusoHorario : public ::testing::Test {
 protected:
  ~FusoHorario() override {
    ::_putenv_s("TZ", anterior_.c_str());  // an empty value takes TZ away
    ::_tzset();
  }
  // Only the variable: HoraLocal reads the zone again itself.
  static void Usar(const char* tz) { ::_putenv_s("TZ", tz); }

 private:
  std::string anterior_ = std::getenv("TZ") ? std::getenv("TZ") : "";
};

// The offset comes from the fields, not from the run time: west and east by
// half hours, across a day and a year; before 1970 the run time has nothing.
TEST_F(FusoHorario, HoraLocalNaZonaDoSistema) {
  ConferirHoras({
      {"BRT3", 1797400949, {2026, 12, 16, 3, 2, 29, -10800}},
      {"BRT3", 1767229200, {2025, 12, 31, 22, 0, 0, -10800}},
      {"IST-5:30", 1797451200, {2026, 12, 17, 1, 30, 0, 19800}},
  }, Usar);
  EXPECT_FALSE(HoraLocal(-100000));
}

TEST(ProcessoWindows, FilhoVivoEFilhoEncerrado) {
  // A copy of ourselves, held suspended: it runs nothing but it is alive.
  std::wstring linha = L"\"" + Largo(CaminhoPrograma()) + L"\" --gtest_list_tests";
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION filho{};
  ASSERT_TRUE(::CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                               &inicio, &filho));
  const auto marca = InicioProcesso(filho.dwProcessId);
  ASSERT_TRUE(marca);
  EXPECT_TRUE(ProcessoVivo(filho.dwProcessId, *marca));
  ASSERT_TRUE(::TerminateProcess(filho.hProcess, 3));
  ASSERT_EQ(::WaitForSingleObject(filho.hProcess, 10000), WAIT_OBJECT_0);
  // Our handle still keeps its id from being reused: ended all the same.
  EXPECT_FALSE(InicioProcesso(filho.dwProcessId));
  EXPECT_FALSE(ProcessoVivo(filho.dwProcessId, *marca));
  ::CloseHandle(filho.hThread);
  ::CloseHandle(filho.hProcess);
}

using ArgumentosWindows = PastaTemporaria;

TEST_F(ArgumentosWindows, LinhaDeComandoUnicode) {
  // Letters outside the ANSI code page (Ω, ł) would come as '?' through argv.
  const std::string saida = Em("argumentos de João.txt");
  const std::wstring programa = Largo(RECIBO_COM_VERSAO);
  std::wstring linha = L"\"" + programa + L"\" \"" + Largo(saida) + L"\" \"--pagador=João Ωmega\" Łódź \"\"";
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  PROCESS_INFORMATION filho{};
  ASSERT_TRUE(::CreateProcessW(programa.c_str(), linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio,
                               &filho));
  ASSERT_EQ(::WaitForSingleObject(filho.hProcess, 30000), WAIT_OBJECT_0);
  DWORD codigo = 99;
  ::GetExitCodeProcess(filho.hProcess, &codigo);
  ::CloseHandle(filho.hThread);
  ::CloseHandle(filho.hProcess);
  ASSERT_EQ(codigo, 0u);

  const TArquivo arquivo = Abrir(saida, {});
  ASSERT_TRUE(arquivo.Aberto());
  std::string texto(static_cast<std::size_t>(arquivo.Info()->tamanho), '\0');
  ASSERT_TRUE(arquivo.LerTudoEm(0, texto.data(), texto.size()));
  const std::string inicioEsperado = "\n" + saida + "\n--pagador=João Ωmega\nŁódź\n\n";
  ASSERT_GE(texto.size(), inicioEsperado.size());
  EXPECT_EQ(texto.substr(texto.size() - inicioEsperado.size()), inicioEsperado);
}

// A variable of the environment in UTF-8; empty when it is not set.
std::string Ambiente(const wchar_t* nome) {
  wchar_t valor[MAX_PATH] = {};
  const DWORD n = ::GetEnvironmentVariableW(nome, valor, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, valor, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  std::string r(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, valor, static_cast<int>(n), r.data(), bytes, nullptr, nullptr);
  return r;
}

// Program Files, the 64-bit and the 32-bit one, in any case and with
// either slash; a folder beside them or of the user is no installed one.
TEST(PastasWindows, ProgramaInstaladoSobProgramFiles) {
  const std::string programas = Ambiente(L"ProgramW6432");
  const std::string programas32 = Ambiente(L"ProgramFiles(x86)");
  ASSERT_FALSE(programas.empty());
  ASSERT_FALSE(programas32.empty());
  std::string minusculas = programas;
  for (char& c : minusculas) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string barras = programas + "/Quarvel Recibo/";
  for (char& c : barras) c = c == '\\' ? '/' : c;
  const struct {
    std::string pasta;
    bool instalado;
  } casos[] = {
      {programas, true},
      {programas + "\\Quarvel Recibo", true},
      {minusculas + "\\quarvel recibo", true},
      {barras, true},
      {programas32 + "\\Quarvel Recibo", true},
      {programas + "X\\Quarvel Recibo", false},
      {"C:\\Users\\João\\Recibo", false},
      {"C:\\", false},
      {"", false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(PastaDeProgramaInstalado(c.pasta), c.instalado) << c.pasta;
  }
}

// The user's settings in the roaming application data, %APPDATA%.
TEST(PastasWindows, ConfiguracaoDoUsuarioEmAppData) {
  const std::string appdata = Ambiente(L"APPDATA");
  ASSERT_FALSE(appdata.empty());
  EXPECT_EQ(PastaConfiguracaoUsuario("Quarvel Recibo"), appdata + "\\Quarvel Recibo");
}

}  // namespace

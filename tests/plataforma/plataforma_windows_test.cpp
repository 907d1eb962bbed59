// The contracts as Windows keeps them: the read-only bit as the mode, no
// owners, processes through their handles, and the Unicode command line.
#include "plataforma/plataforma.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <string>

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

}  // namespace

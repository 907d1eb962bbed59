// "Enviar por e-mail" and "Copiar PDF" on Windows: the message as Simple MAPI
// is handed it, by a stand-in MAPI32.DLL loaded from a folder of the test's
// (mapi_falso.cpp), what each of MAPI's answers means to the program, the
// message the user reads when there is no mail program, and the file list
// that Explorer and mail programs paste from the system's clipboard.
#include <windows.h>

#include <mapi.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <set>
#include <string>

#include "livro/livro.h"
#include "nucleo/configuracao.h"
#include "nucleo/localconfiguracao.h"
#include "suporte/arquivos.h"
#include "suporte/dialogos.h"
#include "suporte/recibos.h"
#include "ui/emissao.h"
#include "ui/envio.h"

namespace {

// MAPI32.DLL is looked for in `pasta` before the system's folder, and the
// stand-in answers `resposta`, recording into the test's folder.
class MapiDoTeste : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  void TearDown() override {
    SetDllDirectoryW(nullptr);
    qunsetenv("RECIBO_MAPI_RESPOSTA");
    qunsetenv("RECIBO_MAPI_REGISTRO");
  }
  void Usar(const char* pasta, ULONG resposta) {
    ASSERT_TRUE(SetDllDirectoryW(QDir::toNativeSeparators(QString::fromUtf8(pasta)).toStdWString().c_str()));
    qputenv("RECIBO_MAPI_RESPOSTA", QByteArray::number(static_cast<qulonglong>(resposta)));
    qputenv("RECIBO_MAPI_REGISTRO", QDir::toNativeSeparators(Registro()).toUtf8());
  }
  [[nodiscard]] QString Registro() const { return dir_.filePath("mapi.txt"); }
  [[nodiscard]] QStringList Linhas() const {
    QFile f(Registro());
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
        .split('\n', Qt::SkipEmptyParts);
  }

  QTemporaryDir dir_;
};

// The message reaches MAPI whole, in UTF-16: the subject, the text with
// Windows' line ends, the payer by name and as an SMTP address, the PDF by
// its full Windows path and its name; MAPI's own dialog asked for, over the
// window. Without an address, no recipient at all (the user fills it in).
TEST_F(MapiDoTeste, MensagemComoOMapiARecebe) {
  Usar(RECIBO_MAPI_FALSO, SUCCESS_SUCCESS);
  const QString anexo = dir_.filePath("Recibo 000001 - JOSÉ DA SILVA.pdf");
  const ui::TEmail email{"ana@exemplo.com.br", "Recibo Nº 000001", "Olá,\nsegue o recibo.\n", anexo};
  QWidget janela;
  EXPECT_EQ(ui::AbrirProgramaEmail(email, &janela), ui::TAberturaEmail::Aberta);
  const QString caminho = QDir::toNativeSeparators(anexo);
  EXPECT_EQ(Linhas(), (QStringList{QString::number(MAPI_DIALOG | MAPI_LOGON_UI).prepend("flags "), "janela sim",
                                   "Recibo Nº 000001", "Olá,\\r\\nsegue o recibo.\\r\\n", "destinatarios 1",
                                   QString::number(MAPI_TO) + " ana@exemplo.com.br", "SMTP:ana@exemplo.com.br",
                                   "anexos 1", caminho, "Recibo 000001 - JOSÉ DA SILVA.pdf"}));
  EXPECT_TRUE(caminho.startsWith(QDir::toNativeSeparators(dir_.path())) && caminho.contains('\\'));

  ASSERT_TRUE(QFile::remove(Registro()));
  EXPECT_EQ(ui::AbrirProgramaEmail({"", "Recibo Nº 000002", "x", anexo}, nullptr), ui::TAberturaEmail::Aberta);
  const QStringList semEndereco = Linhas();
  ASSERT_GE(semEndereco.size(), 6);
  EXPECT_EQ(semEndereco[1], "janela nao");
  EXPECT_EQ(semEndereco[4], "destinatarios 0");
  EXPECT_EQ(semEndereco[5], "anexos 1");
}

// What each of MAPI's answers means: the user closing the message unsent is
// no failure; no mail program set, or none that takes Simple MAPI, sends the
// user to the folder; anything else is a program that failed.
TEST_F(MapiDoTeste, RespostasDoMapi) {
  const struct {
    ULONG resposta;
    ui::TAberturaEmail como;
  } casos[] = {{SUCCESS_SUCCESS, ui::TAberturaEmail::Aberta},
               {MAPI_USER_ABORT, ui::TAberturaEmail::Aberta},
               {MAPI_E_FAILURE, ui::TAberturaEmail::SemPrograma},
               {MAPI_E_NOT_SUPPORTED, ui::TAberturaEmail::SemPrograma},
               {MAPI_E_LOGIN_FAILURE, ui::TAberturaEmail::Falhou},
               {MAPI_E_ATTACHMENT_NOT_FOUND, ui::TAberturaEmail::Falhou},
               {MAPI_E_INSUFFICIENT_MEMORY, ui::TAberturaEmail::Falhou}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta);
    Usar(RECIBO_MAPI_FALSO, c.resposta);
    EXPECT_EQ(ui::AbrirProgramaEmail({"a@b.com", "Recibo", "texto", dir_.filePath("r.pdf")}, nullptr), c.como);
    EXPECT_TRUE(QFile::remove(Registro())) << "MAPISendMailW was not called";
  }
}

// A MAPI32.DLL that has no MAPISendMailW (an old or partial one): no mail
// program, and nothing called.
TEST_F(MapiDoTeste, MapiSemEnvioEhSemPrograma) {
  Usar(RECIBO_MAPI_SEM_ENVIO, SUCCESS_SUCCESS);
  EXPECT_EQ(ui::AbrirProgramaEmail({"a@b.com", "Recibo", "texto", dir_.filePath("r.pdf")}, nullptr),
            ui::TAberturaEmail::SemPrograma);
  EXPECT_FALSE(QFile::exists(Registro()));
}

// The explorer.exe processes this test program started and are running.
std::set<DWORD> ExplorersDoTeste() {
  std::set<DWORD> ids;
  HANDLE foto = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (foto == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W p{};
  p.dwSize = sizeof p;
  for (BOOL ha = Process32FirstW(foto, &p); ha; ha = Process32NextW(foto, &p)) {
    if (p.th32ParentProcessID == GetCurrentProcessId() && _wcsicmp(p.szExeFile, L"explorer.exe") == 0) {
      ids.insert(p.th32ProcessID);
    }
  }
  CloseHandle(foto);
  return ids;
}

// Ends the explorer windows the test opened: left open, they would hold the
// test's output open after it ends.
void FecharExplorers(const std::set<DWORD>& ids) {
  for (const DWORD id : ids) {
    if (HANDLE p = OpenProcess(PROCESS_TERMINATE, FALSE, id); p != nullptr) {
      TerminateProcess(p, 0);
      CloseHandle(p);
    }
  }
}

// A booked receipt, for "Enviar por e-mail" and "Copiar PDF" as the history
// runs them.
class EnvioNoWindows : public MapiDoTeste {
 protected:
  void SetUp() override {
    MapiDoTeste::SetUp();
    ASSERT_TRUE(suporte::Escrever(dir_.filePath("recibo.ini"), "[Config]\nDuasVias=0\n"));
    configuracao_.Ler();
    configuracao_.DefinirPastaPdf(dir_.filePath("PDFs ção"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("PDFs ção"));
    emissor_ = std::make_unique<ui::TEmissor>(configuracao_);
    livro::TLivro* livro = emissor_->Livro(true);
    numero_ = livro->Registrar(suporte::ReciboDoLivro("JOSÉ DA SILVA"));
    livro->Concluir(numero_, recibo::Situacao::Emitido);
  }
  [[nodiscard]] QString Pdf() const { return QDir(dir_.filePath("PDFs ção")).filePath("Recibo 000001 - JOSÉ DA SILVA.pdf"); }

  nucleo::TConfiguracao configuracao_{nucleo::LocalConfiguracaoNoArquivo(dir_.filePath("recibo.ini"))};
  std::unique_ptr<ui::TEmissor> emissor_;
  std::int64_t numero_ = 0;
};

// MAPI there but failing, or without a mail program: the message names the
// receipt and its PDF, made first, for the user to attach it by hand, and
// Explorer opens its folder.
TEST_F(EnvioNoWindows, SemProgramaDeEmailAMensagemDizOndeEstaOPdf) {
  for (const ULONG resposta : {ULONG{MAPI_E_FAILURE}, ULONG{MAPI_E_LOGIN_FAILURE}}) {
    SCOPED_TRACE(resposta);
    Usar(RECIBO_MAPI_FALSO, resposta);
    QString texto;
    suporte::RespostaDialogo<QMessageBox> resposta_(true, [&](QMessageBox& m) { texto = m.text(); });
    QWidget janela;
    ui::EnviarPorEmail(&janela, *emissor_, numero_);
    // Then Explorer is asked to show the folder.
    std::set<DWORD> explorers;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(explorers = ExplorersDoTeste()).empty(); }, 5000));
    FecharExplorers(explorers);
    EXPECT_TRUE(resposta_.visto);
    EXPECT_TRUE(texto.contains("000001")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(Pdf()) || texto.contains(QDir::toNativeSeparators(Pdf()))) << texto.toStdString();
    EXPECT_TRUE(QFile::exists(Pdf()));
    EXPECT_TRUE(Linhas().contains(QDir::toNativeSeparators(Pdf())));
  }
}

// "Copiar PDF": the system's clipboard holds the file as a list of files
// (CF_HDROP), read with Windows' own calls, as Explorer pastes it.
TEST_F(EnvioNoWindows, CopiarPdfPoeUmaListaDeArquivosNaAreaDeTransferencia) {
  ui::CopiarPdf(*emissor_, numero_);
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::wstring arquivo;
  UINT quantos = 0;
  if (auto* lista = static_cast<HDROP>(GetClipboardData(CF_HDROP)); lista != nullptr) {
    quantos = DragQueryFileW(lista, 0xFFFFFFFF, nullptr, 0);
    wchar_t nome[MAX_PATH] = L"";
    if (quantos > 0 && DragQueryFileW(lista, 0, nome, MAX_PATH) > 0) arquivo = nome;
  }
  CloseClipboard();
  EXPECT_EQ(quantos, 1u);
  EXPECT_EQ(QString::fromStdWString(arquivo), QDir::toNativeSeparators(Pdf()));
  EXPECT_TRUE(QFile::exists(Pdf()));
  QApplication::clipboard()->clear();
}

}  // namespace

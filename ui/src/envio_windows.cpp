// Sending on Windows: the mail program the user set as the system's, through
// Simple MAPI (its dialog, so that the user reads and sends the message), and
// the file shown by Explorer.
#include <windows.h>

#include <mapi.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>
#include <string>

#include "ui/envio.h"

namespace ui {

namespace {

// Simple MAPI's Unicode structures, as MAPI32.DLL takes them (MinGW's mapi.h
// declares only the ANSI ones).
struct TMapiArquivoW {
  ULONG ulReserved;
  ULONG flFlags;
  ULONG nPosition;
  PWSTR lpszPathName;
  PWSTR lpszFileName;
  PVOID lpFileType;
};
struct TMapiDestinatarioW {
  ULONG ulReserved;
  ULONG ulRecipClass;
  PWSTR lpszName;
  PWSTR lpszAddress;
  ULONG ulEIDSize;
  PVOID lpEntryID;
};
struct TMapiMensagemW {
  ULONG ulReserved;
  PWSTR lpszSubject;
  PWSTR lpszNoteText;
  PWSTR lpszMessageType;
  PWSTR lpszDateReceived;
  PWSTR lpszConversationID;
  FLAGS flFlags;
  TMapiDestinatarioW* lpOriginator;
  ULONG nRecipCount;
  TMapiDestinatarioW* lpRecips;
  ULONG nFileCount;
  TMapiArquivoW* lpFiles;
};
using TMapiSendMailW = ULONG(WINAPI*)(LHANDLE, ULONG_PTR, TMapiMensagemW*, FLAGS, ULONG);

std::wstring Largo(const QString& texto) { return texto.toStdWString(); }

// Windows' own line ends in the message's text.
QString ComCrLf(QString texto) { return texto.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

}  // namespace

TAberturaEmail AbrirProgramaEmail(const TEmail& email, QWidget* pai) {
  // Loaded at need: a Windows without a mail program may lack it.
  HMODULE mapi = LoadLibraryW(L"MAPI32.DLL");
  if (mapi == nullptr) return TAberturaEmail::SemPrograma;
  const auto enviar = reinterpret_cast<TMapiSendMailW>(
      reinterpret_cast<void*>(GetProcAddress(mapi, "MAPISendMailW")));
  if (enviar == nullptr) {
    FreeLibrary(mapi);
    return TAberturaEmail::SemPrograma;
  }
  std::wstring caminho = Largo(QDir::toNativeSeparators(QFileInfo(email.anexo).absoluteFilePath()));
  std::wstring nome = Largo(QFileInfo(email.anexo).fileName());
  std::wstring assunto = Largo(email.assunto);
  std::wstring corpo = Largo(ComCrLf(email.corpo));
  std::wstring endereco = Largo(QStringLiteral("SMTP:") + email.para);
  std::wstring para = Largo(email.para);
  TMapiArquivoW anexo{0, 0, ULONG(-1), caminho.data(), nome.data(), nullptr};
  TMapiDestinatarioW destinatario{0, MAPI_TO, para.data(), endereco.data(), 0, nullptr};
  TMapiMensagemW mensagem{};
  mensagem.lpszSubject = assunto.data();
  mensagem.lpszNoteText = corpo.data();
  mensagem.nRecipCount = email.para.isEmpty() ? 0 : 1;
  mensagem.lpRecips = email.para.isEmpty() ? nullptr : &destinatario;
  mensagem.nFileCount = 1;
  mensagem.lpFiles = &anexo;
  const ULONG_PTR janela = pai != nullptr ? ULONG_PTR(pai->window()->winId()) : 0;
  const ULONG resultado = enviar(0, janela, &mensagem, MAPI_DIALOG | MAPI_LOGON_UI, 0);
  FreeLibrary(mapi);
  // The user closing the message unsent is their choice, not a failure.
  if (resultado == SUCCESS_SUCCESS || resultado == MAPI_USER_ABORT) return TAberturaEmail::Aberta;
  return resultado == MAPI_E_NOT_SUPPORTED || resultado == MAPI_E_FAILURE ? TAberturaEmail::SemPrograma
                                                                            : TAberturaEmail::Falhou;
}

void MostrarNaPasta(const QString& arquivo) {
  // Explorer reads its own command line: "/select," then the path in quotes,
  // which Qt's quoting of a whole argument would not give.
  QProcess explorer;
  explorer.setProgram(QStringLiteral("explorer.exe"));
  explorer.setNativeArguments(QStringLiteral("/select,\"%1\"")
                                  .arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath())));
  explorer.startDetached();
}

}  // namespace ui

// A stand-in for the system's MAPI32.DLL, loaded by the Windows tests of
// "Enviar por e-mail" from a folder of their own (SetDllDirectoryW): the
// message MAPISendMailW is given goes, field by field, one a line (UTF-16), to the file
// RECIBO_MAPI_REGISTRO names, and it answers RECIBO_MAPI_RESPOSTA (a MAPI
// code; success without it). Built with RECIBO_MAPI_SEM_ENVIO it exports no
// MAPISendMailW: a MAPI32.DLL that cannot send.
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <string>

#ifndef RECIBO_MAPI_SEM_ENVIO

namespace {

// Simple MAPI's Unicode structures, as Windows documents them.
struct TArquivo {
  ULONG ulReserved, flFlags, nPosition;
  PWSTR lpszPathName, lpszFileName;
  PVOID lpFileType;
};
struct TDestinatario {
  ULONG ulReserved, ulRecipClass;
  PWSTR lpszName, lpszAddress;
  ULONG ulEIDSize;
  PVOID lpEntryID;
};
struct TMensagem {
  ULONG ulReserved;
  PWSTR lpszSubject, lpszNoteText, lpszMessageType, lpszDateReceived, lpszConversationID;
  ULONG flFlags;
  TDestinatario* lpOriginator;
  ULONG nRecipCount;
  TDestinatario* lpRecips;
  ULONG nFileCount;
  TArquivo* lpFiles;
};

// A line of the record: the text with its CR and LF written out.
std::wstring Linha(const wchar_t* texto) {
  std::wstring saida;
  for (const wchar_t* c = texto != nullptr ? texto : L"(nulo)"; *c != L'\0'; ++c) {
    if (*c == L'\r') saida += L"\\r";
    else if (*c == L'\n') saida += L"\\n";
    else saida += *c;
  }
  return saida + L"\n";
}

}  // namespace

extern "C" __declspec(dllexport) ULONG WINAPI MAPISendMailW(ULONG_PTR, ULONG_PTR janela, TMensagem* mensagem,
                                                           ULONG flags, ULONG) {
  std::wstring registro = L"flags " + std::to_wstring(flags) + L"\njanela " +
                          std::wstring(janela != 0 ? L"sim" : L"nao") + L"\n";
  registro += Linha(mensagem->lpszSubject) + Linha(mensagem->lpszNoteText);
  registro += L"destinatarios " + std::to_wstring(mensagem->nRecipCount) + L"\n";
  for (ULONG i = 0; i < mensagem->nRecipCount; ++i) {
    registro += std::to_wstring(mensagem->lpRecips[i].ulRecipClass) + L" " + Linha(mensagem->lpRecips[i].lpszName) +
                Linha(mensagem->lpRecips[i].lpszAddress);
  }
  registro += L"anexos " + std::to_wstring(mensagem->nFileCount) + L"\n";
  for (ULONG i = 0; i < mensagem->nFileCount; ++i) {
    registro += Linha(mensagem->lpFiles[i].lpszPathName) + Linha(mensagem->lpFiles[i].lpszFileName);
  }
  wchar_t arquivo[MAX_PATH] = L"";
  if (GetEnvironmentVariableW(L"RECIBO_MAPI_REGISTRO", arquivo, MAX_PATH) > 0) {
    // As the program gave it: UTF-16.
    std::ofstream(arquivo, std::ios::binary)
        .write(reinterpret_cast<const char*>(registro.data()),
               static_cast<std::streamsize>(registro.size() * sizeof(wchar_t)));
  }
  wchar_t resposta[32] = L"";
  if (GetEnvironmentVariableW(L"RECIBO_MAPI_RESPOSTA", resposta, 32) == 0) return 0;
  return static_cast<ULONG>(std::wcstoul(resposta, nullptr, 10));
}

#else

// Something exported, so that it is a DLL like any other.
extern "C" __declspec(dllexport) ULONG WINAPI MAPILogon(ULONG_PTR, LPSTR, LPSTR, ULONG, ULONG, ULONG_PTR*) {
  return 2;  // MAPI_E_FAILURE
}

#endif

// What the Windows side of the unit shares: UTF-8 and UTF-16 both ways, and
// the POSIX number of a Win32 error.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace plataforma::windows {

// The UTF-16 of a UTF-8 path; nothing (errno EINVAL) for a NUL inside it or
// bytes that are not UTF-8.
[[nodiscard]] std::optional<std::wstring> Utf16(std::string_view utf8);

// The UTF-8 of a UTF-16 text; unpaired surrogates become U+FFFD.
[[nodiscard]] std::string Utf8(std::wstring_view utf16);

// errno set to the POSIX number closest to the Win32 `erro`.
void DefinirErrno(DWORD erro);

// DefinirErrno(GetLastError()), returning `resultado` for a one-line failure.
template <typename T>
T Falhou(T resultado) {
  DefinirErrno(::GetLastError());
  return resultado;
}

}  // namespace plataforma::windows

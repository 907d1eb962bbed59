/*
 * Converts text between UTF-8 and the UTF-16 that Win32 calls take, and turns Win32 error codes
 * into errno values. Each conversion calls the API twice, first to measure, then to fill a string
 * of exactly that size. Utf16 reports failure through errno, Utf8 only by an empty string.
 */
#include "windows_comum.h"

#include <cerrno>
#include <climits>

namespace plataforma::windows {

std::optional<std::wstring> Utf16(std::string_view utf8) {
  // The API takes lengths as int, so a larger size would not survive the casts below; a NUL inside
  // would cut the name short once passed as c_str().
  if (utf8.find('\0') != std::string_view::npos || utf8.size() > INT_MAX) {
    errno = EINVAL;
    return std::nullopt;
  }
  // The API fails on a length of zero, which would turn an empty text into EINVAL.
  if (utf8.empty()) return std::wstring();
  // With an explicit length no terminator is counted: the two bytes of "é" give n = 1.
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                      nullptr, 0);
  if (n <= 0) {
    errno = EINVAL;
    return std::nullopt;
  }
  std::wstring r(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), r.data(), n);
  return r;
}

std::string Utf8(std::wstring_view utf16) {
  // Errno stays untouched here, so callers cannot tell empty from too long.
  if (utf16.empty() || utf16.size() > INT_MAX) return {};
  const int tamanho = static_cast<int>(utf16.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), tamanho, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string r(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), tamanho, r.data(), n, nullptr, nullptr);
  return r;
}

namespace {

struct Traducao {
  DWORD erro;
  int numero;
};

// The Win32 errors the file and process calls give, with the POSIX number
// whose message says the same to the user.
constexpr Traducao kTraducoes[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},       {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},        {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},         {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_INVALID_NAME, EINVAL},         {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_INVALID_HANDLE, EBADF},        {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_PRIVILEGE_NOT_HELD, EPERM},    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},       {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},     {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_DIRECTORY, ENOTDIR},           {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},  {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_CANT_RESOLVE_FILENAME, ELOOP}, {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_BROKEN_PIPE, EPIPE},           {ERROR_FILE_TOO_LARGE, EFBIG},
};

}  // namespace

void DefinirErrno(DWORD erro) {
  for (const Traducao& t : kTraducoes) {
    if (t.erro == erro) {
      errno = t.numero;
      return;
    }
  }
  // Codes outside the table, even 0, become EIO, so no stale errno survives.
  errno = EIO;
}

}  // namespace plataforma::windows

// The settings file: a small INI reader and writer that keeps the file as the
// user wrote it. Section and key names are matched without regard to ASCII
// case and stay byte for byte as written ("CPF/CNPJ", "Endereço"); other
// sections, keys, comments and blank lines survive a rewrite. Lines end with
// LF, CR LF or CR alike and are written back with LF. Lines are kept as bytes,
// so a line in another encoding is written back untouched; a value is read as
// UTF-8, guessed as Windows-1252 where it is not valid UTF-8.
//
// Only a regular file of at most kTamanhoMaximo bytes is read: a FIFO, a
// device, a folder or a larger file is refused at once with the open error.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/mensagens.h"
#include "nucleo/nucleo.h"

namespace nucleo {

// A file that could not be read or written: the message names the path, and
// the line under it says why.
class TErroArquivo : public ErroExecucao {
 public:
  TErroArquivo(const i18n::RecursoTexto& modelo, std::string caminho, std::string causa);
  [[nodiscard]] const std::string& Caminho() const { return caminho_; }
  [[nodiscard]] const std::string& Causa() const { return causa_; }

 private:
  std::string caminho_;
  std::string causa_;
};

class TArquivoIni {
 public:
  // A settings file holds a few hundred bytes; anything past this is not one.
  static constexpr std::size_t kTamanhoMaximo = 1024 * 1024;

  // Reads the file when it exists; starts empty when it does not (a link
  // whose target is missing included). A file that exists but cannot be read
  // throws TErroArquivo with i18n::mensagens::sfopenerror.
  explicit TArquivoIni(std::string caminho);
  // The lines are views into the object's own storage.
  TArquivoIni(const TArquivoIni&) = delete;
  TArquivoIni& operator=(const TArquivoIni&) = delete;

  // The value under section and key; `padrao` when the key is missing.
  [[nodiscard]] std::string LerTexto(std::string_view secao, std::string_view chave,
                                     std::string_view padrao) const;

  // Sets a value in memory: in place when the key exists, else at the end of
  // its section (the section is added at the end of the file when missing).
  // Line breaks and NULs in names and value become one blank each; a value
  // that reading would change (blanks at its ends, one pair of equal quotes
  // around it) is written in double quotes.
  void EscreverTexto(std::string_view secao, std::string_view chave, std::string_view valor);

  // Writes the whole file: atomically (a temporary file beside it, then a
  // rename) where the folder allows it, else by rewriting the file in place
  // and putting the old bytes back when that fails. A failure leaves the old
  // file as it was and throws TErroArquivo with sfcreateerror. A link is
  // followed only when it and its target are the user's (then its target is
  // written); a link of another user, or to another user's file, is never
  // written through: TErroArquivo says so, and nothing changes.
  void Gravar() const;

  [[nodiscard]] const std::string& Caminho() const { return caminho_; }

  // Whether there was a file to read.
  [[nodiscard]] bool Existia() const { return existia_; }

 private:
  [[nodiscard]] int LinhaDaSecao(std::string_view secao) const;
  [[nodiscard]] int LinhaDaChave(int linhaSecao, std::string_view chave) const;
  std::string_view Guardar(std::string texto);

  std::string caminho_;
  std::string dados_;                  // the file as read; lines are views into it
  std::deque<std::string> escritas_;   // lines set since (a deque keeps them in place)
  std::vector<std::string_view> linhas_;  // without their line breaks
  bool bom_ = false;
  bool existia_ = false;
};

}  // namespace nucleo

// The settings file, recibo.ini: read once at start into this object, which
// the window and the issuing unit ask and change; written by one routine
// whose failure the window reports when it closes.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/localconfiguracao.h"

namespace ui {

class TConfiguracao {
 public:
  // Nothing is read until Ler.
  explicit TConfiguracao(TLocalConfiguracao local);

  // The user's settings file.
  [[nodiscard]] const QString& Arquivo() const { return local_.arquivo; }

  // Reads the user's file, or while it does not exist the installed
  // defaults. A file that cannot be read throws TErroArquivo, and nothing
  // from it is held.
  void Ler();

  // The value of a key of the section "Config": as set since, else as read
  // (empty when the file did not have it); `padrao` for a key never read.
  [[nodiscard]] std::string Texto(std::string_view chave, std::string_view padrao = {}) const;

  // Sets a value; it is written by the next Gravar.
  void Definir(std::string_view chave, std::string valor);

  // Writes the values set, in the order they were first set. The file is
  // read afresh: whatever else it holds is written back as it stands, and a
  // file that cannot be read is never overwritten. A failure throws
  // TErroArquivo (sfcreateerror) and leaves the values set to be written
  // the next time.
  void Gravar();

  // Gravar now, for a value that should not wait for the close; a failure
  // is not shown here: the close writes again and reports it.
  void GravarSePossivel();

 private:
  TLocalConfiguracao local_;
  std::vector<std::pair<std::string, std::string>> lidos_;
  std::vector<std::pair<std::string, std::string>> definidos_;
};

}  // namespace ui

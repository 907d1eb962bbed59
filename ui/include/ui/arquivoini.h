// The settings file: a small INI reader and writer that keeps the file as the
// user wrote it. Section and key names are matched without regard to ASCII
// case and stay byte for byte as written ("CPF/CNPJ", "Endereço"); other
// sections, keys, comments and blank lines survive a rewrite. Lines are kept
// as bytes, so a line in another encoding is written back untouched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class TArquivoIni {
 public:
  // Reads the file when it exists; starts empty when it does not. A file
  // that exists but cannot be read throws i18n::ErroExecucao naming the path.
  explicit TArquivoIni(std::string caminho);

  // The value under section and key; `padrao` when the key is missing.
  [[nodiscard]] std::string LerTexto(std::string_view secao, std::string_view chave,
                                     std::string_view padrao) const;

  // Sets a value in memory: in place when the key exists, else at the end of
  // its section (the section is added at the end of the file when missing).
  void EscreverTexto(std::string_view secao, std::string_view chave, std::string_view valor);

  // Writes the whole file atomically: a failure leaves the old file as it was
  // and throws i18n::ErroExecucao naming the path.
  void Gravar() const;

  [[nodiscard]] const std::string& Caminho() const { return caminho_; }

 private:
  struct Linha {
    std::string texto;  // the line as it stands, without its line break
  };
  [[nodiscard]] int LinhaDaSecao(std::string_view secao) const;
  [[nodiscard]] int LinhaDaChave(int linhaSecao, std::string_view chave) const;

  std::string caminho_;
  std::vector<Linha> linhas_;
  bool bom_ = false;
};

}  // namespace ui

// The settings file, recibo.ini: read once at start into this object, which
// the window and the issuing unit ask and change through one typed accessor
// per setting (no other unit knows a key's name); written by one routine
// whose failure the window reports when it closes.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nucleo/localconfiguracao.h"

namespace nucleo {

class TConfiguracao {
 public:
  // Nothing is read until Ler.
  explicit TConfiguracao(TLocalConfiguracao local);

  // The user's settings file.
  [[nodiscard]] const QString& Arquivo() const { return local_.arquivo; }
  // The receipt book's file beside it (TLocalConfiguracao::ArquivoLivro).
  [[nodiscard]] QString ArquivoLivro() const { return local_.ArquivoLivro(); }
  // The files no output may be (TLocalConfiguracao::ArquivosDoPrograma).
  [[nodiscard]] QStringList ArquivosDoPrograma() const { return local_.ArquivosDoPrograma(); }

  // Reads the user's file, or while it does not exist the installed
  // defaults. A file that cannot be read throws TErroArquivo, and nothing
  // from it is held.
  void Ler();

  // Each setting as set since, else as read (empty when the file did not
  // have it). A value set is written by the next Gravar.
  // The window's four fields: "Local", "Emitente", "CPF/CNPJ", "Endereço".
  [[nodiscard]] std::string Local() const { return Texto(kLocal); }
  void DefinirLocal(std::string valor) { Definir(kLocal, std::move(valor)); }
  [[nodiscard]] std::string Emitente() const { return Texto(kEmitente); }
  void DefinirEmitente(std::string valor) { Definir(kEmitente, std::move(valor)); }
  [[nodiscard]] std::string CpfCnpj() const { return Texto(kCpfCnpj); }
  void DefinirCpfCnpj(std::string valor) { Definir(kCpfCnpj, std::move(valor)); }
  [[nodiscard]] std::string EnderecoEmitente() const { return Texto(kEndereco); }
  void DefinirEnderecoEmitente(std::string valor) { Definir(kEndereco, std::move(valor)); }
  // The payment form a new receipt starts from ("FormaPagamentoPadrao"; ""
  // for none). Earlier copies kept the last form used as "FormaPagamento":
  // that key is left as it stands and never read, so that no receipt starts
  // paid as the last one was.
  [[nodiscard]] std::string FormaPagamentoPadrao() const { return Texto(kFormaPagamentoPadrao); }
  void DefinirFormaPagamentoPadrao(std::string valor) { Definir(kFormaPagamentoPadrao, std::move(valor)); }
  // "Duas vias por folha" ("DuasVias", "1" or "0"); off for a key never read.
  [[nodiscard]] bool DuasVias() const { return Texto(kDuasVias, "0") == "1"; }
  void DefinirDuasVias(bool duasVias) { Definir(kDuasVias, duasVias ? "1" : "0"); }
  // The folder of the last PDF saved ("PastaPDF").
  [[nodiscard]] QString PastaPdf() const { return QString::fromStdString(Texto(kPastaPdf)); }
  void DefinirPastaPdf(const QString& pasta) { Definir(kPastaPdf, pasta.toStdString()); }
  // "Livro": the PostgreSQL server holding the book, as a libpq URI or
  // "service=...", without blanks at its ends; empty for the SQLite book
  // beside the settings.
  [[nodiscard]] QString ConexaoLivro() const { return QString::fromStdString(Texto(kLivro)).trimmed(); }
  void DefinirConexaoLivro(const QString& conexao) { Definir(kLivro, conexao.toStdString()); }
  // The issuer's kind of income, for the income-tax file
  // ("NaturezaRendimento": "aluguel", "trabalho", "saude" or "outros"; ""
  // when never chosen), with the occupation's code for "trabalho"
  // ("Ocupacao") and the professional registration for "saude"
  // ("RegistroProfissional").
  [[nodiscard]] std::string NaturezaRendimento() const { return Texto(kNaturezaRendimento); }
  void DefinirNaturezaRendimento(std::string valor) { Definir(kNaturezaRendimento, std::move(valor)); }
  [[nodiscard]] std::string Ocupacao() const { return Texto(kOcupacao); }
  void DefinirOcupacao(std::string valor) { Definir(kOcupacao, std::move(valor)); }
  [[nodiscard]] std::string RegistroProfissional() const { return Texto(kRegistroProfissional); }
  void DefinirRegistroProfissional(std::string valor) { Definir(kRegistroProfissional, std::move(valor)); }
  // The issuer's letterhead: a PNG, JPEG or SVG file's path ("Timbre"); ""
  // for none.
  [[nodiscard]] QString Timbre() const { return QString::fromStdString(Texto(kTimbre)); }
  void DefinirTimbre(const QString& arquivo) { Definir(kTimbre, arquivo.toStdString()); }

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
  // The keys of the section "Config", as they stand in the file.
  static constexpr std::string_view kLocal = "Local";
  static constexpr std::string_view kEmitente = "Emitente";
  static constexpr std::string_view kCpfCnpj = "CPF/CNPJ";
  static constexpr std::string_view kEndereco = "Endereço";
  static constexpr std::string_view kDuasVias = "DuasVias";
  static constexpr std::string_view kPastaPdf = "PastaPDF";
  static constexpr std::string_view kFormaPagamentoPadrao = "FormaPagamentoPadrao";
  static constexpr std::string_view kLivro = "Livro";
  static constexpr std::string_view kNaturezaRendimento = "NaturezaRendimento";
  static constexpr std::string_view kOcupacao = "Ocupacao";
  static constexpr std::string_view kRegistroProfissional = "RegistroProfissional";
  static constexpr std::string_view kTimbre = "Timbre";
  // Every key the program reads, in the order Ler reads them.
  static constexpr std::string_view kChaves[] = {
      kLocal, kEmitente, kCpfCnpj, kEndereco, kDuasVias, kPastaPdf, kFormaPagamentoPadrao,
      kLivro, kNaturezaRendimento, kOcupacao, kRegistroProfissional, kTimbre};

  // The value of a key: as set since, else as read (empty when the file did
  // not have it); `padrao` for a key never read.
  [[nodiscard]] std::string Texto(std::string_view chave, std::string_view padrao = {}) const;
  void Definir(std::string_view chave, std::string valor);

  TLocalConfiguracao local_;
  std::vector<std::pair<std::string, std::string>> lidos_;
  std::vector<std::pair<std::string, std::string>> definidos_;
};

}  // namespace nucleo

// The income-tax file: the issuer's receipts of a year or of one month as
// the rows the Receita Federal's Carnê-Leão Web imports ("Importar
// Escrituração"). One row per valid receipt (cancelled and replaced ones
// left out), fields separated by ";", no header, lines ending in CRLF, at
// most kLinhasPorArquivoCarneLeao rows a file (the rest in files named
// beside the first), dates DD/MM/AAAA, amounts "1500,00", CPF/CNPJ as bare
// characters, texts of at most kTamanhoTextoCarneLeao characters with no
// ";" nor line break in them.
//
// Rows by the issuer's kind of income:
//  aluguel   R01.003.001, the charges the issuer pays on as its deduction;
//  trabalho  R01.001.001 with the occupation's code, the payer's CPF;
//  saude     as trabalho, with the Receita Saúde mark, the issuer's CPF and
//            professional registration (the payer taken as the patient);
//  outros    R01.004.001.
// A payer with a CNPJ makes a row "PJ" with it; one with a CPF or none, "PF".
// The file is for a person: an issuer with a CNPJ is refused.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "livro/livro.h"
#include "recibo/recibo.h"

namespace nucleo {

class TConfiguracao;

inline constexpr int kLinhasPorArquivoCarneLeao = 1000;
inline constexpr int kTamanhoTextoCarneLeao = 255;

// What of the issuer's settings the rows need (TConfiguracao's values).
struct TEmitenteCarneLeao {
  std::string cpfCnpj;         // as typed in the settings, masked or bare
  std::string natureza;        // "aluguel", "trabalho", "saude", "outros"; "" never chosen
  std::string ocupacao;        // the occupation's code, for trabalho and saude
  std::string registro;        // the professional registration, for saude
};

// The issuer of the settings (CPF/CNPJ, kind of income, occupation,
// registration), as the rows take it.
[[nodiscard]] TEmitenteCarneLeao EmitenteCarneLeao(const TConfiguracao& configuracao);

// The year, and one month of it (1-12) or the whole year.
struct TPeriodoCarneLeao {
  int ano = 0;
  std::optional<int> mes;
};

// The rows made, or why none could be.
struct TCarneLeao {
  // The lines of each file, without their CRLF, in date order; one file
  // at least (empty when no receipt falls in the period).
  std::vector<std::vector<std::string>> arquivos;
  std::int64_t recibos = 0;          // receipts in the rows
  std::int64_t totalCentavos = 0;    // their amounts
  std::int64_t deducaoCentavos = 0;  // their deductions
  std::optional<std::string> recusa;  // in Portuguese; then `arquivos` is empty
};

// Whether `recibo` counts as income: issued, neither cancelled nor replaced.
[[nodiscard]] bool ReciboValidoCarneLeao(const recibo::TRecibo& recibo);

// The rows of the receipts of `recibos` that are valid, dated in `periodo`
// and issued under the CPF of `emitente` (receipts of other issuers of the
// same book are left out), or the refusal: an issuer without a CPF or with
// a CNPJ, no kind of income chosen, trabalho or saude without the
// occupation's code, saude without the registration, and rows that need
// the payer's CPF and lack it (their numbers and payers listed).
[[nodiscard]] TCarneLeao MontarCarneLeao(const std::vector<recibo::TRecibo>& recibos,
                                         const TEmitenteCarneLeao& emitente, const TPeriodoCarneLeao& periodo);

// The sums of what MontarCarneLeao would put in rows: the valid receipts
// of `periodo` issued under the CPF of `emitente`, their amounts and (for
// rent) their deductions, also while the rows would be refused for a kind
// of income not chosen or payers' CPFs missing. Nothing for an issuer
// without a CPF (with a CNPJ, or none): the file is not theirs.
struct TTotalCarneLeao {
  std::int64_t recibos = 0;
  std::int64_t totalCentavos = 0;
  std::int64_t deducaoCentavos = 0;
};
[[nodiscard]] std::optional<TTotalCarneLeao> TotalCarneLeao(const std::vector<recibo::TRecibo>& recibos,
                                                            const TEmitenteCarneLeao& emitente,
                                                            const TPeriodoCarneLeao& periodo);

// The year the export offers in month `mes` of `ano`: the year before from January to
// May, while its declaration is due; this year from June on.
[[nodiscard]] int AnoPadraoCarneLeao(int ano, int mes);

// A file's bytes: its lines each ended by CRLF, in ISO-8859-1 (a character
// it has not becomes "?").
[[nodiscard]] QByteArray ConteudoCarneLeao(const std::vector<std::string>& linhas);

// The name of file `indice` (from 0) beside `primeiro`: `primeiro` itself
// for 0, else "-2", "-3", ... before its extension ("carne-2.csv").
[[nodiscard]] QString NomeArquivoCarneLeao(const QString& primeiro, std::size_t indice);

// Reads the valid receipts of `periodo` from `livro`, makes the rows and
// writes every file beside `caminho` (mode 0600: they hold the payers'
// CPFs), each checked whole on disk. Returns the files written. A refusal,
// a book that cannot be read or a file that cannot be written throws
// ErroExecucao with the user's message; a file that could not be written
// whole is not left.
QStringList GravarCarneLeaoConferido(const livro::TLivro& livro, const TEmitenteCarneLeao& emitente,
                                     const TPeriodoCarneLeao& periodo, const QString& caminho,
                                     const QStringList& protegidos);

}  // namespace nucleo

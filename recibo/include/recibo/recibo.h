// One receipt as a value: what the window collects, what the paper shows and
// what the book keeps. The amount is a whole number of centavos, decided once
// from the typed text; the date an ISO 8601 text. Formatting for people is
// done at the edges (the window, the paper, the CSV file).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace recibo {

// How a receipt (or a reprint) went out. Interrompido: the program that
// was issuing it ended before it could say, and no complete file is left.
// Cancelado: voided for good after it went out (with a reason); the row
// stays in the book.
enum class Situacao { Emitindo, Emitido, Falhou, Interrompido, Cancelado };

// One line of an itemised receipt: what was paid and how much; a negative
// amount is a discount.
struct TItem {
  std::string descricao;
  std::int64_t centavos = 0;
  // A charge the issuer pays on (a landlord's IPTU, condomínio or agency fee):
  // deducted from the income declared for the receipt.
  bool pagoPeloEmitente = false;
  friend bool operator==(const TItem&, const TItem&) = default;
};

// At most this many items on one receipt: they must still print whole in
// the table under the receipt when their text is too long for its box.
inline constexpr int kMaximoItens = 10;

struct TRecibo {
  std::int64_t numero = 0;  // in the book; 0 for a receipt not booked (no number on paper)
  std::string emitidoEm;    // UTC, "2026-12-16T06:02:29Z"
  std::int64_t valorCentavos = 0;
  std::string local;
  std::string data;  // the receipt's date, "2026-12-16"
  std::string pagador;
  std::string enderecoPagador;
  std::string cpfCnpjPagador;  // the payer's CPF or CNPJ as typed (masked); "" = not stated
  std::string emailPagador;    // where the receipt may be sent; "" = not stated
  std::string valorExtenso;
  std::string referente;
  std::string emitente;
  std::string cpfCnpj;
  std::string enderecoEmitente;
  std::string saida;  // the printer's name or the PDF file's path
  Situacao situacao = Situacao::Emitindo;
  bool reimpressao = false;  // printed again from the book: "REIMPRESSÃO" on paper
  std::string formaPagamento;       // "" = not stated; else one of kFormasPagamento
  std::string referenciaPagamento;  // cheque number or PIX end-to-end id; "" = none
  std::string motivoCancelamento;   // "" unless cancelled
  std::string canceladoEm;          // UTC, "2026-12-16T06:02:29Z"; "" unless cancelled
  std::string canceladoPor;         // who cancelled it (the system user); "" unless cancelled
  std::string canceladoMaquina;     // on which computer; "" unless cancelled
  std::int64_t substitui = 0;       // this receipt replaces that number (0 = none)
  std::int64_t substituidoPor = 0;  // this receipt was replaced by that number (0 = none)
  std::vector<TItem> itens;         // none: the amount is typed whole
};

// The ways a payment can be stated, as they are stored and printed.
inline constexpr const char* kFormasPagamento[] = {"Dinheiro", "PIX",    "Transferência",
                                                   "Cheque",   "Cartão", "Boleto"};

// The sum of the items' amounts.
[[nodiscard]] inline std::int64_t SomaItens(const std::vector<TItem>& itens) {
  std::int64_t soma = 0;
  for (const TItem& item : itens) soma += item.centavos;
  return soma;
}

// The items as one text, "ALUGUEL 1.500,00; CONDOMÍNIO 450,00", each amount
// written by `valor` (centavos to text, the caller's format); `marcaPago`,
// when given, after the amount of each item the issuer pays.
template <typename FormatarValor>
[[nodiscard]] std::string TextoItens(const std::vector<TItem>& itens, FormatarValor&& valor,
                                     std::string_view marcaPago = {}) {
  std::string texto;
  for (const TItem& item : itens) {
    if (!texto.empty()) texto += "; ";
    texto += item.descricao;
    if (!item.descricao.empty()) texto += ' ';
    texto += valor(item.centavos);
    if (item.pagoPeloEmitente && !marcaPago.empty()) (texto += ' ') += marcaPago;
  }
  return texto;
}

// A receipt's number as people read it: six digits at least, "000123".
[[nodiscard]] inline std::string NumeroSeisDigitos(std::int64_t numero) {
  char digitos[32];
  std::snprintf(digitos, sizeof digitos, "%06lld", static_cast<long long>(numero));
  return digitos;
}

// The year, month and day of an ISO 8601 date "2026-12-16" (four-digit
// year, 1 to 9999) when it is a calendar date; false for anything else.
[[nodiscard]] inline bool LerDataIso(std::string_view iso, int& ano, int& mes, int& dia) {
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return false;
  int partes[3] = {0, 0, 0};
  const std::size_t inicio[3] = {0, 5, 8}, fim[3] = {4, 7, 10};
  for (int p = 0; p < 3; ++p) {
    for (std::size_t i = inicio[p]; i < fim[p]; ++i) {
      if (iso[i] < '0' || iso[i] > '9') return false;
      partes[p] = partes[p] * 10 + (iso[i] - '0');
    }
  }
  const int a = partes[0], m = partes[1], d = partes[2];
  if (a < 1 || m < 1 || m > 12 || d < 1) return false;
  const bool bissexto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
  constexpr int kDias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d > kDias[m - 1] + (m == 2 && bissexto ? 1 : 0)) return false;
  ano = a;
  mes = m;
  dia = d;
  return true;
}

// An ISO 8601 date as people read it, "16/12/2026"; a text that is no
// calendar date is given back as it stands.
[[nodiscard]] inline std::string DataDiaMesAno(std::string_view iso) {
  int ano = 0, mes = 0, dia = 0;
  if (!LerDataIso(iso, ano, mes, dia)) return std::string(iso);
  char texto[48];
  std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", dia, mes, ano);
  return texto;
}

// Whether `id` has the shape of a PIX end-to-end identifier: 32 characters,
// "E", the payer bank's 8-digit ISPB, the date and time yyyyMMddHHmm (a
// calendar date, hours 00-23, minutes 00-59) and 11 ASCII letters or digits.
// Only the shape: whether such a payment exists is not known here.
[[nodiscard]] inline bool IdPixValido(std::string_view id) {
  if (id.size() != 32 || id[0] != 'E') return false;
  auto digito = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 1; i < 21; ++i) {
    if (!digito(id[i])) return false;
  }
  for (std::size_t i = 21; i < 32; ++i) {
    const char c = id[i];
    if (!digito(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) return false;
  }
  const std::string data = std::string(id.substr(9, 4)) + '-' + std::string(id.substr(13, 2)) + '-' +
                           std::string(id.substr(15, 2));
  int ano = 0, mes = 0, dia = 0;
  if (!LerDataIso(data, ano, mes, dia)) return false;
  const int hora = (id[17] - '0') * 10 + (id[18] - '0');
  const int minuto = (id[19] - '0') * 10 + (id[20] - '0');
  return hora < 24 && minuto < 60;
}

}  // namespace recibo

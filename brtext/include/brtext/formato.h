// Number and date formatting, and reading an amount out of free text, under
// one set of format settings (the program fills it once at start from the
// user's locale; tests build their own).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brtext {

struct ConfiguracaoFormato {
  // The separators are UTF-8 texts, often one character of several bytes
  // (U+00A0, U+202F, U+2019 group thousands in some locales).
  std::string SeparadorDecimal = ",";
  std::string SeparadorMilhar = ".";  // empty for none
  char SeparadorData = '/';
  std::string FormatoDataCurta = "dd/mm/yyyy";
  // Long date pattern in the tokens of FormatarData, e.g. "dddd, d 'de' mmmm 'de' yyyy".
  std::string FormatoDataLonga = "dddd, d' de 'mmmm' de 'yyyy";
  std::array<std::string, 12> NomesMeses{};        // "janeiro"...
  std::array<std::string, 12> NomesMesesCurtos{};  // "jan"...
  std::array<std::string, 7> NomesDias{};          // Sunday first: "domingo"...
  std::array<std::string, 7> NomesDiasCurtos{};

  // Brazilian Portuguese settings, independent of the machine's locale.
  [[nodiscard]] static ConfiguracaoFormato Brasileira();
};

// The program's settings, the run time's defaults: Brasileira() until the
// program fills them at start. Only the start-up and FormCreate change them.
[[nodiscard]] ConfiguracaoFormato& FormatoPadrao();

// The number under a mask of the forms "#,##0.00", "0.00", "000": '0' a digit
// always written, '#' a digit written when significant, ',' in the integer
// part asks for thousands grouping, '.' the decimal separator. Rounding is half
// away from zero on the exact binary value of `valor`, at any magnitude. Text
// in quotes and other characters are written as they stand; "pos;neg;zero"
// sections as usual. NaN and infinities give "NAN", "INF", "-INF"; a value that
// rounds to zero has no minus sign.
[[nodiscard]] std::string FormatarNumero(std::string_view mascara, double valor,
                                         const ConfiguracaoFormato& cfg);
[[nodiscard]] inline std::string FormatarNumero(std::string_view mascara, double valor) {
  return FormatarNumero(mascara, valor, FormatoPadrao());
}

// Date under a pattern: d dd ddd dddd (day, weekday names), ddddd (short date
// format), dddddd (long date format), m mm mmm mmmm, yy yyyy, '/' the date
// separator, text in quotes literal; the letters d, m, y in either case.
// Months 1..12, days 1..31: outside that, names are left out, never a crash.
[[nodiscard]] std::string FormatarData(std::string_view padrao, int ano, int mes, int dia,
                                       const ConfiguracaoFormato& cfg);
[[nodiscard]] inline std::string FormatarData(std::string_view padrao, int ano, int mes,
                                              int dia) {
  return FormatarData(padrao, ano, mes, dia, FormatoPadrao());
}

// The amount of a free text: keeps the digits and the decimal separator,
// reads the rest as a number; 0 when nothing can be read (empty, separator
// alone, two separators, more than 255 kept characters). Never negative.
// Every other byte is dropped, those of a thousands separator of several
// bytes included; a decimal separator of several bytes counts only whole.
[[nodiscard]] double ValorDoTexto(std::string_view texto, const ConfiguracaoFormato& cfg);
[[nodiscard]] inline double ValorDoTexto(std::string_view texto) {
  return ValorDoTexto(texto, FormatoPadrao());
}

// The amount of a typed text as a whole number of centavos, read as the
// decimal it is written in (never through a binary number) and rounded half
// up at the centavo as a person reads it: "1,005" is 1,01 and "0,004" is 0.
// Digits and the decimal separator are kept as ValorDoTexto keeps them, with
// its limits (0 for nothing readable, two separators, more than 255 kept
// characters). A dot that cannot group thousands is the decimal point: in a
// text without the decimal separator (where that is not the dot itself),
// dots each followed by exactly three digits group thousands ("1.500" is
// 1.500,00) and otherwise the last dot is the decimal point ("150.5" is
// 150,50). A text with the decimal separator before one dot, each
// separator grouping exactly three digits, is English: "1,234.56" is
// 1.234,56. Empty when the amount is too large to be counted in
// ten-thousandths on 64 bits (above 92.233.720.368.547.758 centavos).
[[nodiscard]] std::optional<std::int64_t> CentavosDoTexto(std::string_view texto,
                                                          const ConfiguracaoFormato& cfg);
[[nodiscard]] inline std::optional<std::int64_t> CentavosDoTexto(std::string_view texto) {
  return CentavosDoTexto(texto, FormatoPadrao());
}

// Whether `centavos`, read from `texto`, keeps all that the text says of
// the amount: every digit that is not a leading or trailing zero, in order,
// and no minus sign. False for "-50" (read as 50,00), "1,2345" (1,23) and
// a text that could not be read (0) though it has digits.
[[nodiscard]] bool LeituraFiel(std::string_view texto, std::int64_t centavos);

// Centavos as the mask "#,##0.00" writes them, exactly, at any magnitude:
// "1.234,56" under Brazilian settings, "-0,05" for -5, "0,00" for 0.
[[nodiscard]] std::string FormatarCentavos(std::int64_t centavos, const ConfiguracaoFormato& cfg);
[[nodiscard]] inline std::string FormatarCentavos(std::int64_t centavos) {
  return FormatarCentavos(centavos, FormatoPadrao());
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar
// (negative before it), and the date of such a day: Howard Hinnant's
// days_from_civil and civil_from_days, exact over the whole int64 range of
// years that fit. `mes` is 1-12, `dia` 1-31; nothing is checked.
[[nodiscard]] std::int64_t DiasDaData(std::int64_t ano, unsigned mes, unsigned dia);
void DataDosDias(std::int64_t dias, std::int64_t& ano, unsigned& mes, unsigned& dia);

// Every month and year written in `texto` moved one month on, for next
// month's receipt: "12/2026" -> "01/2027", "DEZEMBRO/2026" -> "JANEIRO/2027",
// "dez/26" -> "jan/27", "Março de 2026" -> "Abril de 2026". A month is a
// number 1 to 12 (its digits kept: "3/2026" -> "4/2026") before a four-digit
// year, or a Brazilian month name, whole or of three letters, in capitals,
// small letters or with a capital first, before a year of two or four
// digits; between them "/", "-", " " or " de ". A day before the month
// ("16/12/2026") leaves the date as it is, and so does anything else.
[[nodiscard]] std::string AvancarMes(std::string_view texto);

}  // namespace brtext

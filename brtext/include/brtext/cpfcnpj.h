// CPF (11 digits) and CNPJ (14 characters) numbers: modulo-11 check digits,
// validation of the bare or masked forms, and the masks.
//
// Besides the numeric CNPJ, the alphanumeric CNPJ is accepted: characters 1 to
// 12 digits or capitals A-Z, 13 and 14 digits, each character worth its ASCII
// code minus 48 ('A' is 17), same weights as the numeric one. It is only tried
// for a text that holds a capital and has not 14 digits, and only in its bare
// 14 characters or exactly their mask (12.ABC.345/01DE-35); lower-case letters
// are never read. Its branch is characters 9 to 12, "0000" invalid.
// The masks take it only when it is valid (check digits right, branch not
// "0000"); FormatarCPFOuCNPJ then masks it as a CNPJ even when it holds 11
// digits, so that its letters are kept. Any other text is masked by the count
// of its digits alone. FormatarCPF does not look at letters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brtext {

// Weighted sum of the digits, weights from the right-most digit leftwards.
// A character counts as its code minus that of '0' (so letters of the
// alphanumeric CNPJ count 17 and up); nothing throws.
[[nodiscard]] std::int32_t SomaPonderada(std::string_view digitos, std::uint8_t inicio,
                                         std::uint8_t fim, std::uint8_t primeiro);

// Modulo-11 check digit ('0'..'9'); `primeiro` defaults to `inicio`.
[[nodiscard]] char DigitoModulo11(std::string_view digitos, std::uint8_t inicio = 2,
                                  std::uint8_t fim = 9,
                                  std::optional<std::uint8_t> primeiro = {});

[[nodiscard]] bool CPFValido(std::string_view texto);
[[nodiscard]] bool CNPJValido(std::string_view texto);
[[nodiscard]] bool CPFOuCNPJValido(std::string_view texto);

// Masks without validation; a text that does not fit comes back unchanged.
[[nodiscard]] std::string FormatarCPF(std::string_view texto);
[[nodiscard]] std::string FormatarCNPJ(std::string_view texto);
[[nodiscard]] std::string FormatarCPFOuCNPJ(std::string_view texto);

}  // namespace brtext

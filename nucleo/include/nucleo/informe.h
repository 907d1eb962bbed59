// What the year's statement decides before it is drawn: the kind an item
// counts under, the year it is asked for by default, which of the book's
// payers a typed name is, and the nearest ones when it is none. Names are
// compared as the history's search compares words (livro::PalavrasDeBusca:
// accents and case aside, split where a letter or digit ends).
#pragma once

#include <QDate>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "impressao/informe.h"

namespace nucleo {

// The kind of an item: its description without the month it names at the
// end ("ALUGUEL JANEIRO", "Aluguel fev", "aluguel 01/2026" are all
// "ALUGUEL"), in capitals; `chave` the same with accents and case aside,
// so "CONDOMÍNIO" and "condominio" are one kind. A description that is only
// a month stays whole.
[[nodiscard]] impressao::TEspecie EspecieDoItem(std::string_view descricao);

// The year a statement is asked for when none is given: from January to
// May the year before (the declaration's season), else this year.
[[nodiscard]] int AnoPadraoInforme(const QDate& hoje);

// Whether `nome` (as typed) names the payer `doLivro`, as the history's
// search compares them.
[[nodiscard]] bool MesmoPagador(std::string_view nome, std::string_view doLivro);

// At most `quantos` of `pagadores` nearest to `nome`, nearest first: by the
// edit distance of the compared names, a shared beginning counting as near.
[[nodiscard]] std::vector<std::string> PagadoresProximos(std::string_view nome,
                                                         const std::vector<std::string>& pagadores,
                                                         std::size_t quantos = 3);

}  // namespace nucleo

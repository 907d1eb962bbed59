// The files a receipt or the book goes out as (a PDF, a CSV), checked whole
// before a receipt is taken as issued, and their names: made safe for the
// file dialog and the file system, and carrying the number on the paper.
#pragma once

#include <QString>
#include <cstdint>

#include "i18n/tabelarecursos.h"

namespace nucleo {

// The names of a receipt's PDF without their ".pdf", as resource strings of
// the module "nucleo" ("%s" as in i18n::Formatar).
extern const i18n::RecursoTexto snomepdf;               // "Recibo"
extern const i18n::RecursoTexto snomepdfpagador;        // "Recibo - %s" (the payer)
extern const i18n::RecursoTexto snomepdfnumero;         // "Recibo %s" (the number)
extern const i18n::RecursoTexto snomepdfnumeropagador;  // "Recibo %s - %s" (number, payer)

// A PDF file is complete when it begins "%PDF-" and its last kilobyte holds
// the trailer "%%EOF" (only white space after it).
[[nodiscard]] bool PdfCompleto(const QString& caminho);

// A CSV file is complete when it has the size written (`tamanho` bytes) and
// ends with a whole line.
[[nodiscard]] bool CsvCompleto(const QString& caminho, std::int64_t tamanho);

// The most a file name holds, in bytes (ext4, and 255 UTF-16 units on NTFS).
inline constexpr qsizetype kMaximoBytesNome = 255;
// The most of a payer's name a file name takes: characters and UTF-8 bytes.
inline constexpr int kCaracteresNome = 100;
inline constexpr qsizetype kBytesNome = 200;

// A text as part of a file name: no folder separators, no control
// characters, no double quotes (the file dialog reads a quoted name as a
// list of files), no leading dots, shortened as Encurtado does.
[[nodiscard]] QString ParaNomeDeArquivo(QString texto);

// At most kCaracteresNome characters and kBytesNome bytes of UTF-8 of
// `texto`, cut between whole characters (a letter keeps its accents, an
// emoji its parts), trailing blanks dropped after a cut.
[[nodiscard]] QString Encurtado(const QString& texto);

// Whether the file `escolhido` can be made under its name: at most
// kMaximoBytesNome bytes, with the number and a " (2)" it may yet take
// when it is the name `sugerido`.
[[nodiscard]] bool NomeCabeNoDisco(const QString& escolhido, const QString& sugerido);

// The PDF's name as the save dialog suggests it, before any number is
// taken: "Recibo - PAGADOR.pdf" ("Recibo.pdf" without a payer).
[[nodiscard]] QString NomeSugeridoPdf(const QString& pagador);

// The file a booked receipt is written to: the chosen path when the user
// named the file; when the suggested name was kept, that name with the
// booked number, "Recibo 000123 - PAGADOR.pdf", in the chosen folder (a
// file there of that name already, from another book, is not overwritten:
// " (2)", " (3)", ... is added). `numero` 0 (not booked) keeps the name.
[[nodiscard]] QString CaminhoComNumero(const QString& escolhido, const QString& sugerido, std::int64_t numero);

}  // namespace nucleo

// What goes out, written and checked whole before the receipt is taken as
// issued: the PDF of a receipt and the CSV of the book. A file that cannot
// be written whole is removed; the caller hears why, in the user's words.
//
// An output goes only to a new name or over a regular file, written beside
// it and renamed over it when whole: never over one of the program's own
// files (`protegidos`, TLocalConfiguracao::ArquivosDoPrograma: the book,
// its -wal, -shm and -journal, the settings), by name, through a link or a
// hard link; never to a device, a FIFO, a socket or a folder; through a
// link only when the link and its target are the user's. Refused so,
// nothing is written and the message names the file and why.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "impressao/pagina.h"
#include "livro/livro.h"
#include "recibo/recibo.h"

namespace nucleo {

// Why no output may be written at `caminho` (as above), in the user's words;
// nothing when one may. Asked before a number is taken for it.
[[nodiscard]] std::optional<std::string> MotivoSaidaRecusada(const QString& caminho, const QStringList& protegidos);

// Writes the receipt as a PDF on `pagina` at `caminho` (through a temporary
// file beside it) and checks the file on disk. Nothing on success; otherwise the
// message for the user, and no file is left at `caminho`.
[[nodiscard]] std::optional<std::string> GravarPdfConferido(const QString& caminho, const QStringList& protegidos,
                                                            const recibo::TRecibo& recibo,
                                                            bool duasVias,
                                                            const QPageLayout& pagina = impressao::PaginaA4());

// Exports the history of `filtro` as CSV at `caminho`, mode 0600 (it holds
// every CPF of the book), and checks the file on disk. `continuar` as in
// TLivro::ExportarCsv. Returns the rows written, or -1 when stopped (then
// no file is left). Throws ErroExecucao when the file cannot be written
// whole, and leaves no file then either.
std::int64_t ExportarCsvConferido(const livro::TLivro& livro, const QString& caminho, const QStringList& protegidos,
                                  const livro::FiltroHistorico& filtro,
                                  const std::function<bool(std::int64_t)>& continuar = {});

// Writes `conteudo` at `caminho` (through a temporary file beside it, mode
// `permissoes` for a new file) and checks its size on disk. Nothing on
// success; otherwise why not, in the user's words, and no file is left.
[[nodiscard]] std::optional<std::string> GravarArquivoConferido(const QString& caminho, const QStringList& protegidos,
                                                                const QByteArray& conteudo, std::uint32_t permissoes);

// Whether the book says a receipt was cancelled: such receipts are left out
// of totals and listed apart.
[[nodiscard]] bool ReciboCancelado(const recibo::TRecibo& recibo);

// The year's statement ("Informe de pagamentos - 2026") of the payer named
// `pagador` (as typed: compared as the history's search compares words,
// accents and case aside), or of every payer when nullopt, from `livro`
// (one reading of the year, on one connection) as a PDF at `caminho`,
// checked on disk. `continuar` is asked after each payer's section with the
// sections drawn and their number; when it returns false the statement
// stops, no file is left at `caminho`, and false is returned. Throws
// ErroExecucao with the user's message for a name that is no payer of the
// book (naming the nearest ones), a book that cannot be read, and a file
// that cannot be written whole (then no file is left).
bool GravarInformeConferido(const livro::TLivro& livro, int ano, const std::optional<std::string>& pagador,
                            const QString& caminho, const QStringList& protegidos,
                            const std::function<bool(std::size_t feitos, std::size_t total)>& continuar = {});

}  // namespace nucleo

// Sending a booked receipt: "Enviar por e-mail" opens the user's mail
// program with the receipt's PDF attached, addressed to the payer, for the
// user to read and send; "Copiar PDF" puts the file itself on the clipboard,
// to be pasted into a chat or a mail. A receipt that went out on paper gets
// its PDF first: the reprint's, marked as a reprint is, in the PDF folder.
//
// What differs between the systems (which mail program, how the folder is
// shown) is in envio_posix.cpp and envio_windows.cpp; the rest is here.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "recibo/recibo.h"

class QAction;
class QLabel;
class QMimeData;
class QTableView;
class QWidget;

namespace nucleo {
class TEmissao;
}

namespace ui {

class TEmissor;
class TModeloHistorico;

// A message as the mail program is to show it.
struct TEmail {
  QString para;     // the payer's e-mail; empty: the user fills it in
  QString assunto;  // "Recibo Nº 000123"
  QString corpo;
  QString anexo;  // the PDF's full path
};

// How the mail program was asked.
enum class TAberturaEmail {
  Aberta,       // it shows the message
  SemPrograma,  // there is no mail program to ask
  Falhou,       // it was there but could not take the message
};

// The message of `recibo` (booked) with `anexo` attached: its number in the
// subject, its date and amount in a short text signed by the issuer.
[[nodiscard]] TEmail EmailDoRecibo(const recibo::TRecibo& recibo, const QString& anexo);

// The arguments of xdg-email for `email`: the file, the subject, the text,
// then the address when there is one.
[[nodiscard]] QStringList ArgumentosXdgEmail(const TEmail& email);

// Asks the system's mail program to show `email` ready to send (xdg-email
// on PATH; Simple MAPI's MAPISendMailW with its dialog on Windows, over
// `pai`). A program that takes longer than a few seconds is taken as open
// and left to run.
[[nodiscard]] TAberturaEmail AbrirProgramaEmail(const TEmail& email, QWidget* pai);

// The folder of `arquivo` opened in the file manager with the file
// selected where the file manager can (org.freedesktop.FileManager1 over
// D-Bus, else the folder opened as any URL; explorer /select, on Windows).
void MostrarNaPasta(const QString& arquivo);

// The file as the clipboard holds a copied file: its URL in text/uri-list
// (which Qt on Windows also offers as CF_HDROP). The caller owns it.
[[nodiscard]] QMimeData* DadosDoArquivo(const QString& arquivo);

// The PDF to send of the booked receipt `numero`: the file it was saved as
// while it is still there; otherwise a reprint saved now in `pasta` as
// "Recibo 000123 - PAGADOR.pdf" and recorded as reprints are. Throws
// livro::ErroLivro for a receipt the book lacks or that is cancelled, and
// ErroExecucao when the PDF cannot be written.
[[nodiscard]] QString PdfParaEnviar(nucleo::TEmissao& emissao, std::int64_t numero, const QString& pasta);

// "Enviar por e-mail" for the booked receipt `numero`, over `pai`. Without a
// mail program, or when it fails, a message says so and the PDF's folder is
// opened with the file selected, for the user to attach it by hand.
void EnviarPorEmail(QWidget* pai, TEmissor& emissor, std::int64_t numero);

// "Copiar PDF" of the booked receipt `numero`.
void CopiarPdf(TEmissor& emissor, std::int64_t numero);

// The history's "Enviar por e-mail" (Ctrl+E, returned for its button) and
// "Copiar PDF" (Ctrl+Shift+C, in the list's menu) of the receipt selected in
// `lista`, which shows `modelo`: off while none is, or a cancelled one.
QAction* CriarAcoesEnvio(QTableView& lista, const TModeloHistorico& modelo, TEmissor& emissor);

// The main window's "Enviar por e-mail" (Ctrl+E) of the last receipt it
// issued, off until one is: a small button at the right end of `aviso`,
// which says which receipt was issued, shows it. The action is a child of
// `janela` and added to it.
QAction* CriarEnvioDoUltimo(QWidget& janela, QLabel& aviso, TEmissor& emissor);

}  // namespace ui

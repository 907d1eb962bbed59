// The run time's messages that the program itself raises, as resource
// strings of the module "mensagens" with English defaults; the catalog
// EXTRANSLATION_MENSAGENS gives their Portuguese.
#pragma once

#include <string>

#include "i18n/tabelarecursos.h"

namespace i18n::mensagens {

extern const RecursoTexto sfopenerror;    // "Unable to open file \"%s\""
extern const RecursoTexto sfcreateerror;  // "Unable to create file \"%s\""
extern const RecursoTexto sinvalidop;     // "Invalid floating point operation"
extern const RecursoTexto soutofmemory;   // "Out of memory"

// Why a file could not be opened or written, for the line under the message.
extern const RecursoTexto seacces;        // "Permission denied"
extern const RecursoTexto senoent;        // "No such file or directory"
extern const RecursoTexto senotdir;       // "Not a directory"
extern const RecursoTexto seisdir;        // "Is a directory"
extern const RecursoTexto serofs;         // "Read-only file system"
extern const RecursoTexto senospc;        // "No space left on device"
extern const RecursoTexto sedquot;        // "Disk quota exceeded"
extern const RecursoTexto sefbig;         // "File too large"
extern const RecursoTexto seloop;         // "Too many levels of symbolic links"
extern const RecursoTexto seio;           // "Input/output error"
extern const RecursoTexto senametoolong;  // "File name too long"
extern const RecursoTexto sunknownerror;  // "System error %s"
extern const RecursoTexto snotregular;    // "Not a regular file"
extern const RecursoTexto stoolarge;      // "Larger than %s"

// The choices when the settings cannot be saved as the window closes.
extern const RecursoTexto stryagain;           // "Try again"
extern const RecursoTexto sclosewithoutsaving;  // "Close without saving"
// The receipt book's.
extern const RecursoTexto slivroabrir;           // "Unable to open the receipt book \"%s\": %s"
extern const RecursoTexto slivrosomenteleitura;  // "... \"%s\" cannot be written: it is read-only"
extern const RecursoTexto slivroemuso;           // "... \"%s\" is in use by another copy ..."
extern const RecursoTexto slivrocheio;           // "The disk of the receipt book \"%s\" is full"
extern const RecursoTexto slivromontagemleitura;  // "The receipt book \"%s\" is on a read-only d..."
extern const RecursoTexto slivromaisnovo;        // "... \"%s\" was written by a newer version ..."
extern const RecursoTexto slivrogravar;          // "Unable to write to the receipt book \"%s\": %s"
extern const RecursoTexto slivroler;             // "Unable to read the receipt book \"%s\": %s"
extern const RecursoTexto slivrosemrecibo;       // "Receipt %s is not in the book"
extern const RecursoTexto simprimirsemlivro;     // "%s.\n\nPrint the receipt without booking it?"
extern const RecursoTexto spdfsemlivro;          // "%s.\n\nSave the PDF without booking the receipt?"
extern const RecursoTexto sgravarpdf;            // "Unable to write the PDF file \"%s\""
// Why the book could not be read or written (after slivroler/slivrogravar).
extern const RecursoTexto slivroalheio;          // "\"%s\" is not a receipt book of this program; ..."
extern const RecursoTexto scausanaolivro;        // "the file is not a database"
extern const RecursoTexto scausadanificado;      // "the file is damaged"
extern const RecursoTexto scausaabrir;           // "the file or its folder cannot be opened"
extern const RecursoTexto scausaforma;           // "the file does not have the shape of a receipt book"
extern const RecursoTexto scausacodigo;          // "database error %s"
// The book's texts for people: situations, the history's columns, the CSV.
extern const RecursoTexto slivroemitindo;        // "Issuing"
extern const RecursoTexto slivroemitido;         // "Issued"
extern const RecursoTexto slivrofalhou;          // "Failed"
extern const RecursoTexto slivrointerrompido;    // "Interrupted"
extern const RecursoTexto scolnumero;            // "Number"
extern const RecursoTexto scoldata;              // "Date"
extern const RecursoTexto scolpagador;           // "Received from"
extern const RecursoTexto scolvalor;             // "Amount"
extern const RecursoTexto scolreferente;         // "Refers to"
extern const RecursoTexto scolsituacao;          // "Status"
extern const RecursoTexto scabecalhocsv;         // "Number;Date;Issued at;..."
extern const RecursoTexto sitempagoemitente;     // "(paid by the issuer)", after an item's amount in the CSV
extern const RecursoTexto ssemregistrar;         // "Continue without booking"
extern const RecursoTexto sexportando;           // "Exporting the receipts..."
extern const RecursoTexto scancelar;             // "Cancel"
extern const RecursoTexto sgravarcsv;            // "Unable to write the CSV file \"%s\""
extern const RecursoTexto sarquivoincompleto;    // "the file written is incomplete"
// The receipt book on a server.
extern const RecursoTexto slivroservidor;  // "Unable to reach the receipt book on the se..."
extern const RecursoTexto scausaservidorfora;  // "the server is not running or cannot be rea..."
extern const RecursoTexto scausasenha;  // "the server refused the user or the passwor..."
extern const RecursoTexto scausasenhawindows;  // the same, with Windows' password file
extern const RecursoTexto scausarecusada;  // "the server refused the connection"
extern const RecursoTexto scausasembanco;  // "the database does not exist on the server"
extern const RecursoTexto scausasemdireito;  // "the user may not use the book's tables"
extern const RecursoTexto scausaconexaocaiu;  // "the connection to the server was lost; the..."
extern const RecursoTexto scausaservidorerro;  // "server error %s"
extern const RecursoTexto scausasslmode;  // "the setting Livro= has an invalid sslmode..."
extern const RecursoTexto scausaservico;  // "the service named in the setting Livro= i..."
extern const RecursoTexto scausacertificado;  // "the server's certificate could not be ver..."
extern const RecursoTexto scausanumerorepetido;  // "the number is in the book already: the bo..."
extern const RecursoTexto slivrotextolongo;  // "The receipt's text \"%s...\" is longer ..."
extern const RecursoTexto slivrosenha;  // "The setting Livro= holds a password; keep ..."
extern const RecursoTexto slivrosenhawindows;  // the same, with Windows' password file
extern const RecursoTexto slivroconexaoinvalida;  // "The setting Livro= \"%s\" is not a PostgreSQ..."
extern const RecursoTexto slivroservidorocupado;  // "The receipt book on the server \"%s\" is hel..."
extern const RecursoTexto scopiarlivro;  // "Copy the book to the server"
extern const RecursoTexto scopiardestinocheio;  // "The receipt book on the server \"%s\" alread..."
extern const RecursoTexto scopiarsemservidor;  // "The setting Livro= names no server; write ..."
extern const RecursoTexto scopiado;  // "%s receipts copied to the server \"%s\"; the..."
extern const RecursoTexto scopiaservidor;  // "The receipt book is on the server \"%s\"; ..."
extern const RecursoTexto stesteservidor;  // "Connected to the server \"%s\": its receipt book..."
extern const RecursoTexto stesteservidorvazio;  // "Connected to the server \"%s\": it holds no..."
// Before a number is taken by mistake, and the number last issued.
extern const RecursoTexto sreciborepetido;       // "This receipt is the same as No. %s, ..."
extern const RecursoTexto sreimprimirnumero;     // "Reprint No. %s"
extern const RecursoTexto snovonumero;           // "New number"
extern const RecursoTexto srecibovazio;          // "This receipt has no payer or no amount. ..."
extern const RecursoTexto slivrocancelado;       // "Cancelled"
extern const RecursoTexto smotivocancelamento;   // "Say why the receipt is cancelled"
extern const RecursoTexto sjacancelado;          // "Receipt No. %s is cancelled already"
extern const RecursoTexto spixinvalido;          // "The PIX end-to-end identifier must ..."
extern const RecursoTexto scancelarrecibo;       // "Why is receipt No. %s cancelled?"
extern const RecursoTexto scorrigirrecibo;       // "Correcting No. %s"
extern const RecursoTexto sultimoemitido;        // "Last receipt issued: No. %s"
extern const RecursoTexto svalorsemextenso;  // "The amount cannot be written out in words..."
// Backups, the command line, the items of a receipt.
extern const RecursoTexto scopiaseguranca;  // "Unable to write the backup copy \"%s\": %s"
extern const RecursoTexto scopiamesmolivro;  // "it is the receipt book itself"
// Outputs that would be the program's own files, or files not the user's;
// books that others could have changed.
extern const RecursoTexto scausaarquivoprograma;  // "it is the program's own file \"%s\" ..."
extern const RecursoTexto scausalinkalheio;       // "it is a link of another user ..."
extern const RecursoTexto slivroabertoaoutros;    // "The receipt book \"%s\" may be changed by other users ..."
extern const RecursoTexto slivrodeoutro;          // "The receipt book \"%s\" belongs to another user ..."
extern const RecursoTexto slivroobjetoalheio;     // "The receipt book \"%s\" holds \"%s\", which is not ..."
extern const RecursoTexto sopcaodesconhecida;  // "Unknown option \"%s\"; see --help"
extern const RecursoTexto sfaltavalor;  // "The option %s needs a value"
extern const RecursoTexto sanoinvalido;  // "Invalid year \"%s\""
extern const RecursoTexto sfaltasaida;  // "--informe-anual needs --saida FILE.pdf"
extern const RecursoTexto sopcaosoinforme;  // "The option %s goes with --informe-anual only"
extern const RecursoTexto sopcaosenha;  // "The option %s holds a password; keep it in ..."
extern const RecursoTexto sopcaosenhawindows;  // the same, with Windows' password file
extern const RecursoTexto sopcaoconexaoinvalida;  // "The option %s \"%s\" is not a PostgreSQL ..."
extern const RecursoTexto ssemlivro;  // "There is no receipt book at \"%s\""
extern const RecursoTexto spagadordesconhecido;  // "No payer in the receipt book is named \"%s\""
extern const RecursoTexto spagadoresproximos;  // "; the nearest: %s"
extern const RecursoTexto sgravarinforme;  // "Unable to write the statement \"%s\": %s"
extern const RecursoTexto sitemvalor;  // "Line %s: invalid amount"
extern const RecursoTexto sitemdescricao;  // "Line %s: the description is missing"
extern const RecursoTexto sitensnegativo;  // "The items' total must be above zero"
extern const RecursoTexto sumtrabalho;
extern const RecursoTexto sajuda;
extern const RecursoTexto susocopia;  // "Usage: %s --copiar-livro-para postgresql://user@server/database"
// The save dialog of a receipt's PDF.
extern const RecursoTexto ssalvarpdf;  // "Save PDF"
extern const RecursoTexto sfiltropdf;  // "PDF documents (*.pdf)"
// What a screen reader says of the fields (their accessible names and
// descriptions) where the label beside them is not enough.
extern const RecursoTexto scpfdigitos;           // "Invalid CPF/CNPJ: the check digits do not match"
extern const RecursoTexto scpftamanho;           // "Invalid CPF/CNPJ: a CPF has 11 digits, a CNPJ 14"
extern const RecursoTexto senderecopagador;      // "Payer's address"
extern const RecursoTexto senderecoemitente;     // "Issuer's address"
extern const RecursoTexto svalorextenso;         // "Amount in words"
extern const RecursoTexto sbuscarrecibos;        // "Search the receipts"
extern const RecursoTexto speriodode;            // "Period from"
extern const RecursoTexto speriodoate;           // "Period until"
extern const RecursoTexto slistarecibos;         // "Receipts issued"
// The office book: a state that could not be recorded, the server's set-up.
extern const RecursoTexto scausaconexaoperdida;  // "the connection to the server was lost"
extern const RecursoTexto ssituacaonaoregistrada;  // "Receipt No. %s went out to \"%s\", but the ..."
extern const RecursoTexto sfalhanaoregistrada;  // "Receipt No. %s did not go out to \"%s\", an..."
extern const RecursoTexto sservidorpreparado;  // "The receipt book on the server \"%s\" is re..."
extern const RecursoTexto sprepararsodono;  // "Only the owner of the book's tables (%s) ..."
extern const RecursoTexto sprepararpapel;  // "The role \"%s\" does not exist on the serve..."
extern const RecursoTexto sprepararesquema;  // "Any user of the server \"%s\" may create ob..."
extern const RecursoTexto smodulopgausente;  // "The PostgreSQL server support is not insta..."
extern const RecursoTexto smodulopgfalhou;  // "The PostgreSQL server support is not insta..."
extern const RecursoTexto smoduloimpressoraausente;  // "Printing is not installed: the file %s is..."
extern const RecursoTexto smoduloimpressorafalhou;  // "Printing is not installed: %s cannot be l..."
extern const RecursoTexto smodulopgoutraversao;  // "it belongs to another version of the prog..."

// `posix`, or `windows` when the program runs on Windows: for the texts
// that name libpq's password file, ~/.pgpass elsewhere and
// %APPDATA%\postgresql\pgpass.conf there.
const RecursoTexto& DoSistema(const RecursoTexto& posix, const RecursoTexto& windows);

}  // namespace i18n::mensagens

namespace i18n {

// The text for an error number of the system (errno), from the texts above.
[[nodiscard]] std::string MensagemErroSistema(int codigo);

}  // namespace i18n

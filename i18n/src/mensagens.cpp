/*
 * Holds the texts the program shows, in English, and picks among them by operating system or by
 * error number. A text is a constant that pairs a key with its wording, and the key is
 * "mensagens." followed by the constant's own name, so the two have to be renamed together. Many
 * wordings carry %s slots for Formatar, and lower-case fragments are worded to fill the last slot
 * of a longer message. MensagemErroSistema turns an errno value into a finished string, while
 * DoSistema chooses between a POSIX and a Windows wording and leaves the formatting to its caller.
 */
#include "i18n/mensagens.h"

#include <QOperatingSystemVersion>
#include <cerrno>

namespace i18n::mensagens {

const RecursoTexto sfopenerror{"mensagens.sfopenerror", "Unable to open file \"%s\""};
const RecursoTexto sfcreateerror{"mensagens.sfcreateerror", "Unable to create file \"%s\""};
const RecursoTexto sinvalidop{"mensagens.sinvalidop", "Invalid floating point operation"};
const RecursoTexto soutofmemory{"mensagens.soutofmemory", "Out of memory"};

// From here to senametoolong the texts are the ones MensagemErroSistema returns for the codes it
// knows. It returns them without passing through Formatar, so a %s added to one of them would
// reach the reader unfilled.
const RecursoTexto seacces{"mensagens.seacces", "Permission denied"};
const RecursoTexto senoent{"mensagens.senoent", "No such file or directory"};
const RecursoTexto senotdir{"mensagens.senotdir", "Not a directory"};
const RecursoTexto seisdir{"mensagens.seisdir", "Is a directory"};
const RecursoTexto serofs{"mensagens.serofs", "Read-only file system"};
const RecursoTexto senospc{"mensagens.senospc", "No space left on device"};
const RecursoTexto sedquot{"mensagens.sedquot", "Disk quota exceeded"};
const RecursoTexto sefbig{"mensagens.sefbig", "File too large"};
const RecursoTexto seloop{"mensagens.seloop", "Too many levels of symbolic links"};
const RecursoTexto seio{"mensagens.seio", "Input/output error"};
const RecursoTexto senametoolong{"mensagens.senametoolong",
    "File name too long"};
// The slot takes the bare error number: MensagemErroSistema falls back on this for a code without
// a text of its own.
const RecursoTexto sunknownerror{"mensagens.sunknownerror", "System error %s"};
// Not tied to an errno value, and so not among the results of MensagemErroSistema; the same holds
// for stoolarge, whose slot takes the limit that was passed.
const RecursoTexto snotregular{"mensagens.snotregular", "Not a regular file"};
const RecursoTexto stoolarge{"mensagens.stoolarge", "Larger than %s"};

const RecursoTexto stryagain{"mensagens.stryagain", "Try again"};
const RecursoTexto sclosewithoutsaving{"mensagens.sclosewithoutsaving", "Close without saving"};
// Two slots, the book first and the cause second. The cause follows a colon, so it reads best as a
// lower-case fragment without a full stop: with scausadanificado the end becomes "...: the file is
// damaged".
const RecursoTexto slivroabrir{"mensagens.slivroabrir",
                               "Unable to open the receipt book \"%s\": %s"};
// Says that the book itself is read-only; slivromontagemleitura is the text for a book whose whole
// disk is, where changing the file's permissions would not help.
const RecursoTexto slivrosomenteleitura{"mensagens.slivrosomenteleitura",
                                        "The receipt book \"%s\" cannot be written: it is read-only"};
// Describes a passing state, hence the advice to try again; slivroservidorocupado is the
// counterpart for a book on a server.
const RecursoTexto slivroemuso{
    "mensagens.slivroemuso",
    "The receipt book \"%s\" is in use by another copy of the program; try again in a moment"};
const RecursoTexto slivrocheio{"mensagens.slivrocheio",
                               "The disk of the receipt book \"%s\" is full"};
const RecursoTexto slivromontagemleitura{"mensagens.slivromontagemleitura",
    "The receipt book \"%s\" is on a read-only disk; nothing can be written to it there"};
// The slots are the book and then the schema number found in it. The two literals are joined into
// one string, so the space that ends the first is what separates "is" from "left".
const RecursoTexto slivromaisnovo{
    "mensagens.slivromaisnovo",
    "The receipt book \"%s\" was written by a newer version of the program (schema %s); it is "
    "left as it is"};
const RecursoTexto slivrogravar{"mensagens.slivrogravar",
                                "Unable to write to the receipt book \"%s\": %s"};
const RecursoTexto slivroler{"mensagens.slivroler", "Unable to read the receipt book \"%s\": %s"};
const RecursoTexto slivrosemrecibo{"mensagens.slivrosemrecibo", "Receipt %s is not in the book"};
// The slot takes a whole message and the full stop comes from here, so the message must not end in
// one. With slivrocheio it gives "The disk of the receipt book "..." is full.", a blank line, and
// then the question. spdfsemlivro is built the same way.
const RecursoTexto simprimirsemlivro{"mensagens.simprimirsemlivro",
                                     "%s.\n\nPrint the receipt without booking it?"};
const RecursoTexto spdfsemlivro{"mensagens.spdfsemlivro",
                                "%s.\n\nSave the PDF without booking the receipt?"};
const RecursoTexto sgravarpdf{"mensagens.sgravarpdf", "Unable to write the PDF file \"%s\""};
const RecursoTexto slivroalheio{"mensagens.slivroalheio", "The file \"%s\" is not a receipt book of this program; it is left as it is"};
// The scausa texts are causes, not whole messages: they fill the last slot of texts such as
// slivroabrir, slivroler and slivrogravar. A capital letter or a final full stop would look wrong
// in the middle of the joined sentence.
const RecursoTexto scausanaolivro{"mensagens.scausanaolivro", "the file is not a database"};
const RecursoTexto scausadanificado{"mensagens.scausadanificado", "the file is damaged"};
const RecursoTexto scausaabrir{"mensagens.scausaabrir", "the file or its folder cannot be opened"};
const RecursoTexto scausaforma{"mensagens.scausaforma", "the file does not have the shape of a receipt book"};
// A cause with a slot of its own, to be formatted first; the result is then passed as the cause of
// the outer message. scausaservidorerro needs the same two steps.
const RecursoTexto scausacodigo{"mensagens.scausacodigo", "database error %s"};
// This and the next three name the states of a receipt; slivrocancelado, further down, names
// another.
const RecursoTexto slivroemitindo{"mensagens.slivroemitindo", "Issuing"};
const RecursoTexto slivroemitido{"mensagens.slivroemitido", "Issued"};
const RecursoTexto slivrofalhou{"mensagens.slivrofalhou", "Failed"};
const RecursoTexto slivrointerrompido{"mensagens.slivrointerrompido", "Interrupted"};
const RecursoTexto scolnumero{"mensagens.scolnumero", "Number"};
const RecursoTexto scoldata{"mensagens.scoldata", "Date"};
const RecursoTexto scolpagador{"mensagens.scolpagador", "Received from"};
const RecursoTexto scolvalor{"mensagens.scolvalor", "Amount"};
const RecursoTexto scolreferente{"mensagens.scolreferente", "Refers to"};
const RecursoTexto scolsituacao{"mensagens.scolsituacao", "Status"};
// One header line of 23 column names parted by 22 semicolons. A semicolon inside a name would add
// a column, and a changed order would put names over the wrong data, so any rewording has to keep
// both the count and the order.
const RecursoTexto scabecalhocsv{"mensagens.scabecalhocsv", "Number;Date;Issued at;Payer;Payer's address;Amount;Amount in words;Refers to;Issuer;CPF/CNPJ;Issuer's address;Place;Output;Status;Payment form;Payment reference;Reason for cancelling;Cancelled at;Replaces;Replaced by;Items;Payer's CPF/CNPJ;Payer's e-mail"};
const RecursoTexto sitempagoemitente{"mensagens.sitempagoemitente", "(paid by the issuer)"};
const RecursoTexto ssemregistrar{"mensagens.ssemregistrar", "Continue without booking"};
const RecursoTexto sexportando{"mensagens.sexportando", "Exporting the receipts..."};
const RecursoTexto scancelar{"mensagens.scancelar", "Cancel"};
const RecursoTexto sgravarcsv{"mensagens.sgravarcsv", "Unable to write the CSV file \"%s\""};
const RecursoTexto sarquivoincompleto{"mensagens.sarquivoincompleto", "the file written is incomplete"};
const RecursoTexto slivroservidor{"mensagens.slivroservidor",
    "Unable to reach the receipt book on the server \"%s\": %s"};
const RecursoTexto scausaservidorfora{"mensagens.scausaservidorfora",
    "the server is not running or cannot be reached"};
// Names the places where a password is kept on POSIX systems; scausasenhawindows is the same
// message with the Windows path. The two have the shape DoSistema expects, so a change to one
// belongs in the other too.
const RecursoTexto scausasenha{"mensagens.scausasenha",
    "the server refused the user or the password (kept in ~/.pgpass or in a service file)"};
// The percent signs around APPDATA are part of the path shown to the user. There is no %s here, so
// this text has nothing to fill in.
const RecursoTexto scausasenhawindows{"mensagens.scausasenhawindows",
    "the server refused the user or the password (kept in %APPDATA%\\postgresql\\pgpass.conf or in a service file)"};
const RecursoTexto scausarecusada{"mensagens.scausarecusada",
    "the server refused the connection"};
const RecursoTexto scausasembanco{"mensagens.scausasembanco",
    "the database does not exist on the server"};
const RecursoTexto scausasemdireito{"mensagens.scausasemdireito",
    "the user may not use the book's tables"};
// Also states that the receipt was not booked, so it suits only a loss where that is known.
// scausaconexaoperdida reports the lost connection and says nothing about a receipt.
const RecursoTexto scausaconexaocaiu{"mensagens.scausaconexaocaiu",
    "the connection to the server was lost; the receipt was not booked"};
const RecursoTexto scausaservidorerro{"mensagens.scausaservidorerro",
    "server error %s"};
const RecursoTexto scausasslmode{"mensagens.scausasslmode",
    "the setting Livro= has an invalid sslmode (disable, allow, prefer, require, verify-ca or verify-full)"};
const RecursoTexto scausaservico{"mensagens.scausaservico",
    "the service named in the setting Livro= is not in the service file (~/.pg_service.conf or PGSERVICEFILE)"};
const RecursoTexto scausacertificado{"mensagens.scausacertificado",
    "the server's certificate could not be verified (see sslrootcert, and the server's name in its certificate)"};
const RecursoTexto scausanumerorepetido{"mensagens.scausanumerorepetido",
    "the number is in the book already: the book's counter was set back below its highest number; nothing was booked"};
// The first slot takes the beginning of the overlong text, as the three dots after it are already
// here; the second takes the limit in characters.
const RecursoTexto slivrotextolongo{"mensagens.slivrotextolongo",
    "The receipt's text \"%s...\" is longer than the book takes (%s characters); nothing was booked"};
// The slot is for the place where the password must not be kept, not for the connection string:
// putting the setting's value there would show the password in the message.
const RecursoTexto slivrosenha{"mensagens.slivrosenha",
    "The setting Livro= holds a password; keep it in ~/.pgpass or in a service file (Livro=service=...), never in \"%s\""};
// Of the percent signs only the %s at the end is a slot; those around APPDATA belong to the path.
const RecursoTexto slivrosenhawindows{"mensagens.slivrosenhawindows",
    "The setting Livro= holds a password; keep it in %APPDATA%\\postgresql\\pgpass.conf or in a service file (Livro=service=...), never in \"%s\""};
// The slot repeats the rejected value. A value that holds a password belongs to slivrosenha
// instead, which does not repeat it.
const RecursoTexto slivroconexaoinvalida{"mensagens.slivroconexaoinvalida",
    "The setting Livro= \"%s\" is not a PostgreSQL connection (postgresql://user@server/database or service=name)"};
const RecursoTexto slivroservidorocupado{"mensagens.slivroservidorocupado",
    "The receipt book on the server \"%s\" is held by another desk; try again in a moment"};
const RecursoTexto scopiarlivro{"mensagens.scopiarlivro",
    "Copy the book to the server"};
// Copying demands an empty destination because the receipts keep their numbers, which could
// otherwise clash with those already there.
const RecursoTexto scopiardestinocheio{"mensagens.scopiardestinocheio",
    "The receipt book on the server \"%s\" already holds receipts; a book is copied only into an empty one"};
const RecursoTexto scopiarsemservidor{"mensagens.scopiarsemservidor",
    "The setting Livro= names no server; write there the server's connection (postgresql://user@server/database or service=name) and try again"};
// Three slots in this order: how many receipts were copied, the server, and the next number. The
// first and last may differ, since a count of receipts need not equal the highest number.
const RecursoTexto scopiado{"mensagens.scopiado",
    "%s receipts copied to the server \"%s\"; the numbering goes on from No. %s"};
const RecursoTexto scopiaservidor{"mensagens.scopiaservidor",
    "The receipt book is on the server \"%s\"; back it up there, with pg_dump"};
const RecursoTexto stesteservidor{"mensagens.stesteservidor",
    "Connected to the server \"%s\": its receipt book holds %s receipts; the next is No. %s"};
// Separate from stesteservidor because a server without a book has neither a count nor a next
// number to show; this one has the server as its single slot.
const RecursoTexto stesteservidorvazio{"mensagens.stesteservidorvazio",
    "Connected to the server \"%s\": it holds no receipt book yet; the book is made there with the first receipt"};
// Both slots stand for the same receipt number, once to name the earlier receipt and once in the
// offer to reprint it.
const RecursoTexto sreciborepetido{
    "mensagens.sreciborepetido",
    "This receipt is the same as No. %s, the last one issued.\n\nReprint No. %s, or issue it with a new number?"};
const RecursoTexto sreimprimirnumero{"mensagens.sreimprimirnumero", "Reprint No. %s"};
const RecursoTexto snovonumero{"mensagens.snovonumero", "New number"};
const RecursoTexto srecibovazio{
    "mensagens.srecibovazio",
    "This receipt has no payer or no amount.\n\nIssue it with a number all the same?"};
const RecursoTexto slivrocancelado{"mensagens.slivrocancelado", "Cancelled"};
const RecursoTexto smotivocancelamento{"mensagens.smotivocancelamento",
                                       "Say why the receipt is cancelled"};
const RecursoTexto sjacancelado{"mensagens.sjacancelado", "Receipt No. %s is cancelled already"};
// The parts add up to the stated length: 1 for the "E", 8 for the ISPB, 12 for yyyymmddhhmm and 11
// for the rest make 32. The slot takes the identifier that was refused.
const RecursoTexto spixinvalido{
    "mensagens.spixinvalido",
    "The PIX end-to-end identifier must have 32 characters: \"E\", the payer bank's 8-digit ISPB, "
    "the date and time as yyyymmddhhmm and 11 letters or digits (\"%s\" does not)"};
const RecursoTexto scancelarrecibo{"mensagens.scancelarrecibo", "Why is receipt No. %s cancelled?"};
const RecursoTexto scorrigirrecibo{"mensagens.scorrigirrecibo", "Correcting No. %s"};
const RecursoTexto sultimoemitido{"mensagens.sultimoemitido", "Last receipt issued: No. %s"};
// The "R$ " is already in the text, so the slot takes the amount without its currency sign.
const RecursoTexto svalorsemextenso{"mensagens.svalorsemextenso",
    "The amount cannot be written out in words: the largest amount a receipt takes is R$ %s"};
// The slots are the copy's path and the cause; scopiamesmolivro, just below, is worded to be such
// a cause.
const RecursoTexto scopiaseguranca{"mensagens.scopiaseguranca", "Unable to write the backup copy \"%s\": %s"};
const RecursoTexto scopiamesmolivro{"mensagens.scopiamesmolivro", "it is the receipt book itself"};
// A cause that names a file, so its own slot is filled before the result goes into the outer
// message.
const RecursoTexto scausaarquivoprograma{"mensagens.scausaarquivoprograma",
                                         "it is the program's own file \"%s\" (the receipt book or its settings)"};
const RecursoTexto scausalinkalheio{
    "mensagens.scausalinkalheio",
    "it is a link of another user, or to a file of another user, and the program does not write through it"};
// Mode 600 gives the owner reading and writing (4 + 2 = 6) and gives the group and everyone else
// nothing, which is the state the message asks for.
const RecursoTexto slivroabertoaoutros{
    "mensagens.slivroabertoaoutros",
    "The receipt book \"%s\" may be changed by other users; it is not used until it is its owner's alone (chmod 600)"};
const RecursoTexto slivrodeoutro{"mensagens.slivrodeoutro",
                                 "The receipt book \"%s\" belongs to another user; it is not used"};
// The book comes first, then the name of the foreign object found inside it; swapped, the message
// would still read smoothly but blame the wrong thing.
const RecursoTexto slivroobjetoalheio{
    "mensagens.slivroobjetoalheio",
    "The receipt book \"%s\" holds \"%s\", which is not of this program and could change its receipts; it is not used"};
const RecursoTexto sopcaodesconhecida{"mensagens.sopcaodesconhecida", "Unknown option \"%s\"; see --help"};
const RecursoTexto sfaltavalor{"mensagens.sfaltavalor", "The option %s needs a value"};
const RecursoTexto sanoinvalido{"mensagens.sanoinvalido", "Invalid year \"%s\""};
const RecursoTexto sfaltasaida{"mensagens.sfaltasaida", "--informe-anual needs --saida FILE.pdf"};
const RecursoTexto sopcaosoinforme{"mensagens.sopcaosoinforme", "The option %s goes with --informe-anual only"};
// The slot takes the option's name alone. Passing the option together with its value would print
// the password that the message warns about.
const RecursoTexto sopcaosenha{"mensagens.sopcaosenha",
    "The option %s holds a password; keep it in ~/.pgpass or in a service file (service=...), never on the command line"};
const RecursoTexto sopcaosenhawindows{"mensagens.sopcaosenhawindows",
    "The option %s holds a password; keep it in %APPDATA%\\postgresql\\pgpass.conf or in a service file (service=...), never on the command line"};
// Two slots, the option and the value given to it, where slivroconexaoinvalida needs just the
// value because its setting is named in the text.
const RecursoTexto sopcaoconexaoinvalida{"mensagens.sopcaoconexaoinvalida",
    "The option %s \"%s\" is not a PostgreSQL connection (postgresql://user@server/database or service=name)"};
const RecursoTexto ssemlivro{"mensagens.ssemlivro", "There is no receipt book at \"%s\""};
const RecursoTexto spagadordesconhecido{"mensagens.spagadordesconhecido", "No payer in the receipt book is named \"%s\""};
// A tail for spagadordesconhecido, which is why it starts with a semicolon and a space: joined
// they read "No payer in the receipt book is named "Mara"; the nearest: Maria". Without near names
// the first text stands complete by itself.
const RecursoTexto spagadoresproximos{"mensagens.spagadoresproximos", "; the nearest: %s"};
const RecursoTexto sgravarinforme{"mensagens.sgravarinforme", "Unable to write the statement \"%s\": %s"};
const RecursoTexto sitemvalor{"mensagens.sitemvalor", "Line %s: invalid amount"};
const RecursoTexto sitemdescricao{"mensagens.sitemdescricao", "Line %s: the description is missing"};
const RecursoTexto sitensnegativo{"mensagens.sitensnegativo", "The items' total must be above zero"};
const RecursoTexto sumtrabalho{"mensagens.sumtrabalho", "Give one job: --informe-anual, --carne-leao, --exportar-csv, --copia-de-seguranca or --preparar-servidor (see --help)"};
// The whole help text is one string that carries its own line breaks and indentation: two spaces
// before an option, eight before its explanation. Option names are what the user types, so they
// must stay as they are whatever language surrounds them.
const RecursoTexto sajuda{"mensagens.sajuda", "Usage: quarvel-recibo [OPTION]\nWithout options, opens the receipt window.\n\n  --informe-anual [YEAR] [--pagador NAME] --saida FILE.pdf\n        the year's statement of payments of one payer (or of every payer) as a PDF;\n        without YEAR, from January to May the year before, else this year\n  --carne-leao YEAR [--mes MM] --saida FILE.csv\n        the issuer's receipts of the year (or of that month) as the Carnê-Leão's import file\n        (beside it FILE-2.csv, ... when they pass 1000)\n  --exportar-csv FILE\n        every receipt of the book as CSV, as \"Exportar CSV\" writes it\n  --copia-de-seguranca FILE\n        a whole copy of the receipt book, also while the program is booking\n  --copiar-livro-para URI\n        the receipt book copied into the empty book on that PostgreSQL server, numbers kept\n  --preparar-servidor URI\n        run once by the owner of the office's database: makes the book there and the desks' role,\n        which may book, reprint, cancel with a reason and read, and nothing else\n  --help\n        this text\n\nThe book is recibos.db beside the settings file, as the window uses it.\nExit status: 0 on success; 1 with a message on standard error otherwise."};
// The slot is for the name the program was called by.
const RecursoTexto susocopia{"mensagens.susocopia", "Usage: %s --copiar-livro-para postgresql://user@server/database"};
const RecursoTexto ssalvarpdf{"mensagens.ssalvarpdf", "Save PDF"};
// Written in Qt's file filter form, where the pattern between the parentheses decides which files
// are listed. The words before it may change, but "(*.pdf)" has to stay.
const RecursoTexto sfiltropdf{"mensagens.sfiltropdf", "PDF documents (*.pdf)"};
const RecursoTexto scpfdigitos{"mensagens.scpfdigitos", "Invalid CPF/CNPJ: the check digits do not match"};
const RecursoTexto scpftamanho{"mensagens.scpftamanho", "Invalid CPF/CNPJ: a CPF has 11 digits, a CNPJ 14"};
const RecursoTexto senderecopagador{"mensagens.senderecopagador", "Payer's address"};
const RecursoTexto senderecoemitente{"mensagens.senderecoemitente", "Issuer's address"};
const RecursoTexto svalorextenso{"mensagens.svalorextenso", "Amount in words"};
const RecursoTexto sbuscarrecibos{"mensagens.sbuscarrecibos", "Search the receipts"};
const RecursoTexto speriodode{"mensagens.speriodode", "Period from"};
const RecursoTexto speriodoate{"mensagens.speriodoate", "Period until"};
const RecursoTexto slistarecibos{"mensagens.slistarecibos", "Receipts issued"};
const RecursoTexto scausaconexaoperdida{"mensagens.scausaconexaoperdida",
    "the connection to the server was lost"};
// The slots are the receipt's number and where it went. It ends in a full stop, unlike most
// messages here, so it does not fit texts such as simprimirsemlivro that add their own.
const RecursoTexto ssituacaonaoregistrada{"mensagens.ssituacaonaoregistrada",
    "Receipt No. %s went out to \"%s\", but the book could not record it as issued. The next start of the program settles it."};
// The opposite case of ssituacaonaoregistrada: here the receipt did not go out. Mixing up the two
// would tell the user that a paper exists when it does not.
const RecursoTexto sfalhanaoregistrada{"mensagens.sfalhanaoregistrada",
    "Receipt No. %s did not go out to \"%s\", and the book could not record that it failed. The next start of the program settles it."};
// Three slots, the server and then the role twice: once in the sentence and once inside the sample
// command.
const RecursoTexto sservidorpreparado{"mensagens.sservidorpreparado",
    "The receipt book on the server \"%s\" is ready. The desks connect as users of the role \"%s\" (for example CREATE ROLE maria LOGIN IN ROLE %s): they may book, reprint, cancel with a reason and read, and nothing else."};
// The owner comes first and the server second, the reverse of the order in sservidorpreparado, so
// arguments cannot be carried over from one to the other.
const RecursoTexto sprepararsodono{"mensagens.sprepararsodono",
    "Only the owner of the book's tables (%s) can prepare the server \"%s\""};
// The order is role, server, role; the last one completes the command that the administrator is to
// run.
const RecursoTexto sprepararpapel{"mensagens.sprepararpapel",
    "The role \"%s\" does not exist on the server \"%s\", and this user may not create it: the server's administrator creates it (CREATE ROLE %s NOLOGIN), then run this again"};
const RecursoTexto smodulopgausente{"mensagens.smodulopgausente",
    "The PostgreSQL server support is not installed: the file %s is in none of the program's folders (%s)"};
// For a module that was found but did not load, with the module first and the reason second;
// smodulopgausente covers a file found in none of the folders.
const RecursoTexto smodulopgfalhou{"mensagens.smodulopgfalhou",
    "The PostgreSQL server support is not installed: %s cannot be loaded (%s)"};
const RecursoTexto smoduloimpressoraausente{"mensagens.smoduloimpressoraausente",
    "Printing is not installed: the file %s is in none of the program's folders (%s); Salvar PDF still works"};
const RecursoTexto smoduloimpressorafalhou{"mensagens.smoduloimpressorafalhou",
    "Printing is not installed: %s cannot be loaded (%s); Salvar PDF still works"};
// Starts in lower case because it is worded as a reason, fit for the parentheses of
// smodulopgfalhou; its own slot takes the version and is filled first.
const RecursoTexto smodulopgoutraversao{"mensagens.smodulopgoutraversao",
    "it belongs to another version of the program (%s)"};
// The order is server, schema, schema, the last one being part of the REVOKE command.
const RecursoTexto sprepararesquema{"mensagens.sprepararesquema",
    "Any user of the server \"%s\" may create objects in the schema \"%s\" of the book: the server's administrator takes that right away (REVOKE CREATE ON SCHEMA %s FROM PUBLIC), then run this again"};

// Asked at run time, as the window's hint in the settings does: the same
// build's texts then follow the system it runs on.
const RecursoTexto& DoSistema(const RecursoTexto& posix, const RecursoTexto& windows) {
  // Hands back a reference to one of the two arguments, not a copy, so both must outlive its use:
  // the constants above do, a temporary would not. Any system other than Windows, macOS included,
  // gets the POSIX wording.
  return QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows ? windows : posix;
}

}  // namespace i18n::mensagens

namespace i18n {

// Works from the number it is given and does not read errno itself, so the caller should save
// errno right after the failing call, before another call can overwrite it. The result is a string
// of its own, ready to fill the cause slot of a message such as scopiaseguranca.
std::string MensagemErroSistema(int codigo) {
  using namespace mensagens;
  // An error number has different values on different systems, so the cases use the names from
  // cerrno and not figures.
  switch (codigo) {
    // Both codes mean that the system refused the access, so they share one text and the number
    // that tells them apart is lost in the message.
    case EACCES:
    case EPERM:
      return std::string(seacces.Texto());
    case ENOENT:
      return std::string(senoent.Texto());
    case ENOTDIR:
      return std::string(senotdir.Texto());
    case EISDIR:
      return std::string(seisdir.Texto());
    case EROFS:
      return std::string(serofs.Texto());
    case ENOSPC:
      return std::string(senospc.Texto());
    case EDQUOT:
      return std::string(sedquot.Texto());
    case EFBIG:
      return std::string(sefbig.Texto());
    case ELOOP:
      return std::string(seloop.Texto());
    case EIO:
      return std::string(seio.Texto());
    case ENAMETOOLONG:
      return std::string(senametoolong.Texto());
    default:
      // Keeps the number so that an unlisted error can still be looked up: code 9999 gives "System
      // error 9999". Zero has no case of its own either and gives "System error 0", so success
      // should be ruled out before the call.
      return Formatar(sunknownerror.Texto(), {std::to_string(codigo)});
  }
}

}  // namespace i18n

// The book's schema, version by version, for both books side by side: each
// row a statement of a step, in the SQLite book's column and in the
// PostgreSQL book's, run in the order of the rows. A new column is one step
// here.
//
// Version 1 held the receipts alone; version 2 added the reprints and the
// indexes behind the history's search, its date range and the payers'
// completions; version 3 the situation "interrompido" and who is issuing;
// version 4 the index of the amounts; version 5 the situation "cancelado"
// with its reason and time, the links of a correction, how the receipt was
// paid and the issuers' completions; version 6 the items of itemised
// receipts and the days' totals; version 7 who cancelled a receipt and on
// which computer, and on the server the functions through which the desks
// write (the booking, how a job went, a reprint, a cancellation) and the
// counter that never goes back; version 8 the payer's CPF/CNPJ and e-mail,
// and the mark of the items the issuer pays.
//
// SQLite changes a CHECK only by making the table again: the rows are copied
// with their numbers, and the highest number ever given goes with them
// (sqlite_sequence), so that a number of a row gone is not given again. The
// server's book alters its tables in place; its own row in "livro_recibos"
// holds our application id, the version and the counter of numbers.
#include <cstddef>
#include <iterator>
#include <vector>

#include "interno.h"

namespace livro::interno {

namespace {

// In the PostgreSQL column: the same statement as the SQLite one.
constexpr const char* kMesmo = "";

struct Comando {
  int versao;
  const char* sqlite;    // nullptr: nothing for this book in this row
  const char* postgres;  // nullptr: nothing; kMesmo: the SQLite statement
};

// The receipts' table as SQLite's versions have it, short of the situation.
#define RECIBO_COLUNAS_RECIBOS                                                        \
  " numero INTEGER PRIMARY KEY AUTOINCREMENT,"                                        \
  " emitido_em TEXT NOT NULL,"                                                        \
  " valor_centavos INTEGER NOT NULL,"                                                 \
  " local TEXT NOT NULL, data TEXT NOT NULL,"                                         \
  " pagador TEXT NOT NULL, endereco_pagador TEXT NOT NULL,"                           \
  " valor_extenso TEXT NOT NULL, referente TEXT NOT NULL,"                            \
  " emitente TEXT NOT NULL, cpf_cnpj TEXT NOT NULL, endereco_emitente TEXT NOT NULL," \
  " saida TEXT NOT NULL,"

constexpr const char* kIndicePagador = "CREATE INDEX recibos_pagador ON recibos (pagador, numero)";
constexpr const char* kIndiceData = "CREATE INDEX recibos_data ON recibos (data, numero)";
constexpr const char* kIndiceReimpressoes = "CREATE INDEX reimpressoes_numero ON reimpressoes (numero)";
constexpr const char* kIndiceEmitindo = "CREATE INDEX recibos_emitindo ON recibos (situacao) WHERE situacao = 'emitindo'";
constexpr const char* kIndiceValor = "CREATE INDEX recibos_valor ON recibos (valor_centavos, numero)";
constexpr const char* kIndiceEmitente = "CREATE INDEX recibos_emitente ON recibos (emitente, numero)";

// The SQLite full-text index follows its table through these triggers.
#define RECIBO_GATILHOS_BUSCA(v)                                                                   \
  {v,                                                                                              \
   "CREATE TRIGGER recibos_busca_inclusao AFTER INSERT ON recibos BEGIN"                          \
   " INSERT INTO recibos_busca (rowid, pagador, referente)"                                       \
   " VALUES (new.numero, new.pagador, new.referente); END",                                       \
   nullptr},                                                                                       \
  {v,                                                                                              \
   "CREATE TRIGGER recibos_busca_alteracao AFTER UPDATE OF pagador, referente ON recibos BEGIN"   \
   " INSERT INTO recibos_busca (recibos_busca, rowid, pagador, referente)"                        \
   " VALUES ('delete', old.numero, old.pagador, old.referente);"                                  \
   " INSERT INTO recibos_busca (rowid, pagador, referente)"                                       \
   " VALUES (new.numero, new.pagador, new.referente); END",                                       \
   nullptr},                                                                                       \
  {v,                                                                                              \
   "CREATE TRIGGER recibos_busca_exclusao AFTER DELETE ON recibos BEGIN"                          \
   " INSERT INTO recibos_busca (recibos_busca, rowid, pagador, referente)"                        \
   " VALUES ('delete', old.numero, old.pagador, old.referente); END",                             \
   nullptr}

// The indexes and triggers that go with SQLite's receipts' table, made
// again with it.
#define RECIBO_INDICES_SQLITE(v) \
  {v, kIndicePagador, nullptr}, {v, kIndiceData, nullptr}, RECIBO_GATILHOS_BUSCA(v)

// The receipts' rows into the table made again, and the highest number
// ever given with them.
#define RECIBO_TROCA_RECIBOS(v)                                                          \
  {v, "DELETE FROM sqlite_sequence WHERE name = 'recibos_novo'", nullptr},               \
  {v, "UPDATE sqlite_sequence SET name = 'recibos_novo' WHERE name = 'recibos'", nullptr}, \
  {v, "DROP TABLE recibos", nullptr},                                                    \
  {v, "ALTER TABLE recibos_novo RENAME TO recibos", nullptr}

// The server's booking function: the next number from the counter row,
// locked until the commit; the time of the server's clock; the receipt it
// replaces cancelled in the same step. -1 / -2: that receipt is not in the
// book / is cancelled already. Each version of it adds parameters before
// the search's words (`parametros`, each with a leading comma) and their
// columns (`colunas`) and values (`valores`).
#define RECIBO_FUNCAO_REGISTRAR(parametros, colunas, valores)                                               \
  "CREATE OR REPLACE FUNCTION recibo_registrar(p_valor bigint, p_local text, p_data text, p_pagador text,"  \
  " p_endereco_pagador text, p_valor_extenso text, p_referente text, p_emitente text, p_cpf_cnpj text,"     \
  " p_endereco_emitente text, p_saida text, p_processo text, p_forma text, p_referencia text,"              \
  " p_substitui bigint" parametros ", p_busca text, p_usuario text, p_maquina text)"                        \
  " RETURNS bigint LANGUAGE plpgsql SECURITY DEFINER AS $$"                                                 \
  " DECLARE"                                                                                                \
  " n bigint;"                                                                                              \
  " antiga text;"                                                                                           \
  " agora text := to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"');"                        \
  " BEGIN"                                                                                                  \
  " SELECT greatest(ultimo_numero, coalesce((SELECT max(numero) FROM recibos), 0)) + 1 INTO n"              \
  " FROM livro_recibos WHERE id = 1 FOR UPDATE;"                                                            \
  " IF p_substitui <> 0 THEN"                                                                               \
  " SELECT situacao INTO antiga FROM recibos WHERE numero = p_substitui FOR UPDATE;"                        \
  " IF NOT FOUND THEN RETURN -1; END IF;"                                                                   \
  " IF antiga = 'cancelado' THEN RETURN -2; END IF;"                                                        \
  " END IF;"                                                                                                \
  " INSERT INTO recibos (numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"       \
  " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao, processo,"            \
  " forma_pagamento, referencia_pagamento, substitui" colunas ", busca)"                                    \
  " VALUES (n, agora, p_valor, p_local, p_data, p_pagador, p_endereco_pagador, p_valor_extenso, p_referente," \
  " p_emitente, p_cpf_cnpj, p_endereco_emitente, p_saida, 'emitindo', p_processo, p_forma, p_referencia,"  \
  " p_substitui" valores ", array_to_tsvector(string_to_array(p_busca, ' ')));"                            \
  " IF p_substitui <> 0 THEN"                                                                               \
  " UPDATE recibos SET situacao = 'cancelado',"                                                             \
  " motivo_cancelamento = 'Substituído pelo Nº ' || lpad(n::text, greatest(6, length(n::text)), '0'),"     \
  " cancelado_em = agora, cancelado_por = p_usuario, cancelado_maquina = p_maquina,"                        \
  " cancelado_papel = session_user, substituido_por = n WHERE numero = p_substitui;"                        \
  " END IF;"                                                                                                \
  " UPDATE livro_recibos SET ultimo_numero = n WHERE id = 1;"                                               \
  " RETURN n;"                                                                                              \
  " END $$"

// A receipt's item, on the server: only of a receipt this very transaction
// booked. Each version adds parameters (`parametros`, each with a leading
// comma), their columns and values.
#define RECIBO_FUNCAO_ITEM(parametros, colunas, valores)                                                       \
  "CREATE OR REPLACE FUNCTION recibo_item(p_numero bigint, p_ordem integer, p_descricao text, p_centavos bigint" \
  parametros ") RETURNS void LANGUAGE plpgsql SECURITY DEFINER AS $$"                                          \
  " BEGIN"                                                                                                     \
  " IF NOT EXISTS (SELECT 1 FROM recibos"                                                                      \
  " WHERE numero = p_numero AND situacao = 'emitindo' AND xmin = pg_current_xact_id()::xid) THEN"              \
  " RAISE EXCEPTION 'recibo % fora deste registro', p_numero USING ERRCODE = '42501';"                         \
  " END IF;"                                                                                                   \
  " INSERT INTO itens (numero, ordem, descricao, centavos" colunas ")"                                         \
  " VALUES (p_numero, p_ordem, p_descricao, p_centavos" valores ");"                                           \
  " END $$"

constexpr Comando kEsquema[] = {
    // ---- 1: the receipts ----
    {1, nullptr,
     "CREATE TABLE livro_recibos ("
     " id integer PRIMARY KEY CHECK (id = 1),"
     " aplicacao integer NOT NULL, versao integer NOT NULL,"
     " ultimo_numero bigint NOT NULL DEFAULT 0)"},
    {1, nullptr, "INSERT INTO livro_recibos (id, aplicacao, versao) VALUES (1, 1364354403, 0)"},
    {1,
     "CREATE TABLE recibos (" RECIBO_COLUNAS_RECIBOS
     " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))",
     "CREATE TABLE recibos ("
     " numero bigint PRIMARY KEY,"
     " emitido_em text NOT NULL,"
     " valor_centavos bigint NOT NULL,"
     " local text NOT NULL, data text COLLATE \"C\" NOT NULL,"
     " pagador text COLLATE \"C\" NOT NULL, endereco_pagador text NOT NULL,"
     " valor_extenso text NOT NULL, referente text NOT NULL,"
     " emitente text NOT NULL, cpf_cnpj text NOT NULL, endereco_emitente text NOT NULL,"
     " saida text NOT NULL,"
     " situacao text NOT NULL CONSTRAINT recibos_situacao CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))"},

    // ---- 2: the reprints, the search's words, the history's indexes ----
    {2,
     "CREATE TABLE reimpressoes ("
     " id INTEGER PRIMARY KEY,"
     " numero INTEGER NOT NULL REFERENCES recibos (numero),"
     " em TEXT NOT NULL, saida TEXT NOT NULL,"
     " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))",
     "CREATE TABLE reimpressoes ("
     " id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
     " numero bigint NOT NULL REFERENCES recibos (numero),"
     " em text NOT NULL, saida text NOT NULL,"
     " situacao text NOT NULL CONSTRAINT reimpressoes_situacao"
     " CHECK (situacao IN ('emitindo', 'emitido', 'falhou')))"},
    {2, kIndiceReimpressoes, kMesmo},
    // Words of the payer and of what the payment refers to, accents and case
    // aside: SQLite's full-text index over the rows of recibos; on the
    // server, the words as the program folds them, in a column.
    {2,
     "CREATE VIRTUAL TABLE recibos_busca USING fts5 (pagador, referente, content = 'recibos',"
     " content_rowid = 'numero', tokenize = 'unicode61 remove_diacritics 2')",
     "ALTER TABLE recibos ADD COLUMN busca tsvector NOT NULL DEFAULT ''"},
    {2, "INSERT INTO recibos_busca (recibos_busca) VALUES ('rebuild')",
     "CREATE INDEX recibos_busca ON recibos USING gin (busca)"},
    {2, kIndicePagador, kMesmo},
    {2, kIndiceData, kMesmo},
    RECIBO_GATILHOS_BUSCA(2),

    // ---- 3: "interrompido", and who is issuing ----
    {3,
     "CREATE TABLE recibos_novo (" RECIBO_COLUNAS_RECIBOS
     " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido')),"
     " processo TEXT NOT NULL DEFAULT '')",
     "ALTER TABLE recibos DROP CONSTRAINT recibos_situacao"},
    {3,
     "INSERT INTO recibos_novo (numero, emitido_em, valor_centavos, local, data, pagador,"
     " endereco_pagador, valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida,"
     " situacao) SELECT numero, emitido_em, valor_centavos, local, data, pagador, endereco_pagador,"
     " valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida, situacao FROM recibos",
     "ALTER TABLE recibos ADD CONSTRAINT recibos_situacao"
     " CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido'))"},
    {3, nullptr, "ALTER TABLE recibos ADD COLUMN processo text NOT NULL DEFAULT ''"},
    RECIBO_TROCA_RECIBOS(3),
    RECIBO_INDICES_SQLITE(3),
    {3,
     "CREATE TABLE reimpressoes_nova ("
     " id INTEGER PRIMARY KEY,"
     " numero INTEGER NOT NULL REFERENCES recibos (numero),"
     " em TEXT NOT NULL, saida TEXT NOT NULL,"
     " situacao TEXT NOT NULL CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido')),"
     " processo TEXT NOT NULL DEFAULT '')",
     "ALTER TABLE reimpressoes DROP CONSTRAINT reimpressoes_situacao"},
    {3,
     "INSERT INTO reimpressoes_nova (id, numero, em, saida, situacao)"
     " SELECT id, numero, em, saida, situacao FROM reimpressoes",
     "ALTER TABLE reimpressoes ADD CONSTRAINT reimpressoes_situacao"
     " CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido'))"},
    {3, "DROP TABLE reimpressoes", "ALTER TABLE reimpressoes ADD COLUMN processo text NOT NULL DEFAULT ''"},
    {3, "ALTER TABLE reimpressoes_nova RENAME TO reimpressoes", nullptr},
    {3, kIndiceReimpressoes, nullptr},
    {3, kIndiceEmitindo, kMesmo},

    // ---- 4: the receipts of an amount, newest first ("1.500,00") ----
    {4, kIndiceValor, kMesmo},

    // ---- 5: cancelling and replacing, how it was paid, the issuers ----
    {5,
     "CREATE TABLE recibos_novo (" RECIBO_COLUNAS_RECIBOS
     " situacao TEXT NOT NULL CHECK (situacao IN"
     " ('emitindo', 'emitido', 'falhou', 'interrompido', 'cancelado')),"
     " processo TEXT NOT NULL DEFAULT '',"
     " motivo_cancelamento TEXT NOT NULL DEFAULT '', cancelado_em TEXT NOT NULL DEFAULT '',"
     " substitui INTEGER NOT NULL DEFAULT 0, substituido_por INTEGER NOT NULL DEFAULT 0,"
     " forma_pagamento TEXT NOT NULL DEFAULT '', referencia_pagamento TEXT NOT NULL DEFAULT '')",
     "ALTER TABLE recibos DROP CONSTRAINT recibos_situacao"},
    {5,
     "INSERT INTO recibos_novo (numero, emitido_em, valor_centavos, local, data, pagador,"
     " endereco_pagador, valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida,"
     " situacao, processo) SELECT numero, emitido_em, valor_centavos, local, data, pagador,"
     " endereco_pagador, valor_extenso, referente, emitente, cpf_cnpj, endereco_emitente, saida,"
     " situacao, processo FROM recibos",
     "ALTER TABLE recibos ADD CONSTRAINT recibos_situacao"
     " CHECK (situacao IN ('emitindo', 'emitido', 'falhou', 'interrompido', 'cancelado'))"},
    {5, nullptr,
     "ALTER TABLE recibos ADD COLUMN motivo_cancelamento text NOT NULL DEFAULT '',"
     " ADD COLUMN cancelado_em text NOT NULL DEFAULT '',"
     " ADD COLUMN substitui bigint NOT NULL DEFAULT 0, ADD COLUMN substituido_por bigint NOT NULL DEFAULT 0,"
     " ADD COLUMN forma_pagamento text NOT NULL DEFAULT '', ADD COLUMN referencia_pagamento text NOT NULL DEFAULT ''"},
    // The issuers' completions go by the names' code points, as the payers'.
    {5, nullptr, "ALTER TABLE recibos ALTER COLUMN emitente TYPE text COLLATE \"C\""},
    RECIBO_TROCA_RECIBOS(5),
    RECIBO_INDICES_SQLITE(5),
    {5, kIndiceEmitindo, nullptr},
    {5, kIndiceValor, nullptr},
    {5, kIndiceEmitente, kMesmo},

    // ---- 6: the items, and the count and total of the receipts per day ----
    // (cancelled ones apart), kept by triggers: the history's footer sums
    // days, not a million rows. On the server two desks booking on one day
    // meet on the day's row (ON CONFLICT waits for the other's insert or
    // update), so that no count is lost.
    {6,
     "CREATE TABLE itens ("
     " numero INTEGER NOT NULL REFERENCES recibos (numero),"
     " ordem INTEGER NOT NULL, descricao TEXT NOT NULL, centavos INTEGER NOT NULL,"
     " PRIMARY KEY (numero, ordem)) WITHOUT ROWID",
     "CREATE TABLE itens ("
     " numero bigint NOT NULL REFERENCES recibos (numero),"
     " ordem integer NOT NULL, descricao text NOT NULL, centavos bigint NOT NULL,"
     " PRIMARY KEY (numero, ordem))"},
    // What a search's totals read of each receipt it finds, without its row.
    {6, nullptr, "CREATE INDEX recibos_totais ON recibos (data) INCLUDE (situacao, valor_centavos)"},
    {6,
     "CREATE TABLE totais_dia ("
     " data TEXT NOT NULL, cancelado INTEGER NOT NULL,"
     " quantidade INTEGER NOT NULL, centavos INTEGER NOT NULL,"
     " PRIMARY KEY (data, cancelado)) WITHOUT ROWID",
     "CREATE TABLE totais_dia ("
     " data text COLLATE \"C\" NOT NULL, cancelado boolean NOT NULL,"
     " quantidade bigint NOT NULL, centavos bigint NOT NULL,"
     " PRIMARY KEY (data, cancelado))"},
    {6,
     "INSERT INTO totais_dia (data, cancelado, quantidade, centavos)"
     " SELECT data, situacao = 'cancelado', count(*), sum(valor_centavos) FROM recibos GROUP BY 1, 2",
     kMesmo},
    // On the server a statement's new rows go in at once (the copy of a
    // book inserts hundreds a statement), in the order of the days' rows.
    {6, nullptr,
     "CREATE OR REPLACE FUNCTION recibos_totais_inclusao() RETURNS trigger LANGUAGE plpgsql AS $$"
     " BEGIN"
     " INSERT INTO totais_dia AS t (data, cancelado, quantidade, centavos)"
     " SELECT data, situacao = 'cancelado', count(*), sum(valor_centavos) FROM novos GROUP BY 1, 2 ORDER BY 1, 2"
     " ON CONFLICT (data, cancelado) DO UPDATE SET quantidade = t.quantidade + excluded.quantidade,"
     " centavos = t.centavos + excluded.centavos;"
     " RETURN NULL;"
     " END $$"},
    {6,
     "CREATE TRIGGER totais_inclusao AFTER INSERT ON recibos BEGIN"
     " INSERT INTO totais_dia (data, cancelado, quantidade, centavos)"
     " VALUES (new.data, new.situacao = 'cancelado', 1, new.valor_centavos)"
     " ON CONFLICT (data, cancelado) DO UPDATE SET quantidade = quantidade + 1,"
     " centavos = centavos + excluded.centavos; END",
     "CREATE TRIGGER totais_inclusao AFTER INSERT ON recibos REFERENCING NEW TABLE AS novos"
     " FOR EACH STATEMENT EXECUTE FUNCTION recibos_totais_inclusao()"},
    {6, nullptr,
     "CREATE OR REPLACE FUNCTION recibos_totais_dia() RETURNS trigger LANGUAGE plpgsql AS $$"
     " BEGIN"
     " UPDATE totais_dia SET quantidade = quantidade - 1, centavos = centavos - OLD.valor_centavos"
     " WHERE data = OLD.data AND cancelado = (OLD.situacao = 'cancelado');"
     " IF TG_OP = 'UPDATE' THEN"
     " INSERT INTO totais_dia AS t (data, cancelado, quantidade, centavos)"
     " VALUES (NEW.data, NEW.situacao = 'cancelado', 1, NEW.valor_centavos)"
     " ON CONFLICT (data, cancelado) DO UPDATE SET quantidade = t.quantidade + 1,"
     " centavos = t.centavos + excluded.centavos;"
     " END IF;"
     " RETURN NULL;"
     " END $$"},
    {6,
     "CREATE TRIGGER totais_alteracao AFTER UPDATE OF data, valor_centavos, situacao ON recibos"
     " WHEN old.data IS NOT new.data OR old.valor_centavos IS NOT new.valor_centavos"
     " OR (old.situacao = 'cancelado') <> (new.situacao = 'cancelado') BEGIN"
     " UPDATE totais_dia SET quantidade = quantidade - 1, centavos = centavos - old.valor_centavos"
     " WHERE data = old.data AND cancelado = (old.situacao = 'cancelado');"
     " INSERT INTO totais_dia (data, cancelado, quantidade, centavos)"
     " VALUES (new.data, new.situacao = 'cancelado', 1, new.valor_centavos)"
     " ON CONFLICT (data, cancelado) DO UPDATE SET quantidade = quantidade + 1,"
     " centavos = centavos + excluded.centavos; END",
     nullptr},
    {6, "CREATE INDEX recibos_totais ON recibos (numero, data, situacao, valor_centavos)", nullptr},
    {6,
     "CREATE TRIGGER totais_exclusao AFTER DELETE ON recibos BEGIN"
     " UPDATE totais_dia SET quantidade = quantidade - 1, centavos = centavos - old.valor_centavos"
     " WHERE data = old.data AND cancelado = (old.situacao = 'cancelado'); END",
     "CREATE TRIGGER totais_exclusao AFTER DELETE ON recibos"
     " FOR EACH ROW EXECUTE FUNCTION recibos_totais_dia()"},
    {6, nullptr,
     "CREATE TRIGGER totais_alteracao AFTER UPDATE OF data, valor_centavos, situacao ON recibos"
     " FOR EACH ROW WHEN (OLD.data IS DISTINCT FROM NEW.data"
     " OR OLD.valor_centavos IS DISTINCT FROM NEW.valor_centavos"
     " OR (OLD.situacao = 'cancelado') IS DISTINCT FROM (NEW.situacao = 'cancelado'))"
     " EXECUTE FUNCTION recibos_totais_dia()"},

    // ---- 7: who cancels; on the server, the desks' writes ----
    {7, "ALTER TABLE recibos ADD COLUMN cancelado_por TEXT NOT NULL DEFAULT ''", kMesmo},
    {7, "ALTER TABLE recibos ADD COLUMN cancelado_maquina TEXT NOT NULL DEFAULT ''", kMesmo},
    // The database user who cancelled, which a desk cannot choose.
    {7, nullptr, "ALTER TABLE recibos ADD COLUMN cancelado_papel text NOT NULL DEFAULT ''"},
    // The counter never goes below a number given: a number is never given
    // twice, also after someone set it back.
    {7, nullptr,
     "CREATE OR REPLACE FUNCTION livro_recibos_contador() RETURNS trigger LANGUAGE plpgsql AS $$"
     " BEGIN"
     " IF NEW.ultimo_numero < OLD.ultimo_numero"
     " OR NEW.ultimo_numero < coalesce((SELECT max(numero) FROM recibos), 0) THEN"
     " RAISE EXCEPTION 'o contador do livro não volta atrás (%)', OLD.ultimo_numero USING ERRCODE = '23514';"
     " END IF;"
     " RETURN NEW;"
     " END $$"},
    {7, nullptr,
     "CREATE TRIGGER livro_contador BEFORE UPDATE OF ultimo_numero ON livro_recibos"
     " FOR EACH ROW EXECUTE FUNCTION livro_recibos_contador()"},
    // A booking (RECIBO_FUNCAO_REGISTRAR).
    {7, nullptr, RECIBO_FUNCAO_REGISTRAR("", "", "")},
    // The output and the items (RECIBO_FUNCAO_ITEM) of a receipt this very
    // transaction booked, and no other.
    {7, nullptr,
     "CREATE OR REPLACE FUNCTION recibo_saida(p_saida text, p_numero bigint)"
     " RETURNS void LANGUAGE plpgsql SECURITY DEFINER AS $$"
     " BEGIN"
     " UPDATE recibos SET saida = p_saida"
     " WHERE numero = p_numero AND situacao = 'emitindo' AND xmin = pg_current_xact_id()::xid;"
     " IF NOT FOUND THEN RAISE EXCEPTION 'recibo % fora deste registro', p_numero USING ERRCODE = '42501'; END IF;"
     " END $$"},
    {7, nullptr, RECIBO_FUNCAO_ITEM("", "", "")},
    // How a job went: only from "emitindo", never to "cancelado".
    {7, nullptr,
     "CREATE OR REPLACE FUNCTION recibo_concluir(p_situacao text, p_numero bigint)"
     " RETURNS void LANGUAGE plpgsql SECURITY DEFINER AS $$"
     " BEGIN"
     " IF p_situacao NOT IN ('emitido', 'falhou', 'interrompido') THEN"
     " RAISE EXCEPTION 'situação %', p_situacao USING ERRCODE = '22023';"
     " END IF;"
     " UPDATE recibos SET situacao = p_situacao WHERE numero = p_numero AND situacao = 'emitindo';"
     " END $$"},
    {7, nullptr,
     "CREATE OR REPLACE FUNCTION recibo_reimprimir(p_numero bigint, p_saida text, p_processo text)"
     " RETURNS bigint LANGUAGE plpgsql SECURITY DEFINER AS $$"
     " DECLARE i bigint;"
     " BEGIN"
     " INSERT INTO reimpressoes (numero, em, saida, situacao, processo)"
     " VALUES (p_numero, to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), p_saida,"
     " 'emitindo', p_processo) RETURNING id INTO i;"
     " RETURN i;"
     " END $$"},
    {7, nullptr,
     "CREATE OR REPLACE FUNCTION recibo_concluir_reimpressao(p_situacao text, p_id bigint)"
     " RETURNS void LANGUAGE plpgsql SECURITY DEFINER AS $$"
     " BEGIN"
     " IF p_situacao NOT IN ('emitido', 'falhou', 'interrompido') THEN"
     " RAISE EXCEPTION 'situação %', p_situacao USING ERRCODE = '22023';"
     " END IF;"
     " UPDATE reimpressoes SET situacao = p_situacao WHERE id = p_id AND situacao = 'emitindo';"
     " END $$"},
    // A cancellation always has its reason, and says who made it and when.
    {7, nullptr,
     "CREATE OR REPLACE FUNCTION recibo_cancelar(p_motivo text, p_usuario text, p_maquina text, p_numero bigint)"
     " RETURNS integer LANGUAGE plpgsql SECURITY DEFINER AS $$"
     " DECLARE s text;"
     " BEGIN"
     " IF btrim(coalesce(p_motivo, '')) = '' THEN"
     " RAISE EXCEPTION 'cancelamento sem motivo' USING ERRCODE = '22023';"
     " END IF;"
     " SELECT situacao INTO s FROM recibos WHERE numero = p_numero FOR UPDATE;"
     " IF NOT FOUND THEN RETURN -1; END IF;"
     " IF s = 'cancelado' THEN RETURN -2; END IF;"
     " UPDATE recibos SET situacao = 'cancelado', motivo_cancelamento = p_motivo,"
     " cancelado_em = to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'),"
     " cancelado_por = p_usuario, cancelado_maquina = p_maquina, cancelado_papel = session_user"
     " WHERE numero = p_numero;"
     " RETURN 0;"
     " END $$"},
    // Every function of the book finds the book's tables in the schema
    // they are in, and nothing another user could put before them; nobody
    // calls them unless given the right (the desks' role).
    {7, nullptr,
     "DO $$ DECLARE f regprocedure; BEGIN"
     " FOR f IN SELECT p.oid FROM pg_proc p"
     " WHERE p.pronamespace = current_schema()::regnamespace AND p.proname IN ('livro_recibos_contador',"
     " 'recibos_totais_inclusao', 'recibos_totais_dia', 'recibo_registrar', 'recibo_saida', 'recibo_item',"
     " 'recibo_concluir', 'recibo_reimprimir', 'recibo_concluir_reimpressao', 'recibo_cancelar') LOOP"
     " EXECUTE format('ALTER FUNCTION %s SET search_path = pg_catalog, %I, pg_temp', f, current_schema());"
     " EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f);"
     " END LOOP; END $$"},

    // ---- 8: the payer's CPF/CNPJ and e-mail; items the issuer pays ----
    {8, "ALTER TABLE recibos ADD COLUMN cpf_cnpj_pagador TEXT NOT NULL DEFAULT ''", kMesmo},
    {8, "ALTER TABLE recibos ADD COLUMN email_pagador TEXT NOT NULL DEFAULT ''", kMesmo},
    {8,
     "ALTER TABLE itens ADD COLUMN pago_pelo_emitente INTEGER NOT NULL DEFAULT 0"
     " CHECK (pago_pelo_emitente IN (0, 1))",
     "ALTER TABLE itens ADD COLUMN pago_pelo_emitente boolean NOT NULL DEFAULT false"},
    // The desks' functions that take the new values, in place of their
    // versions without them (another parameter makes another function).
    {8, nullptr,
     "DROP FUNCTION recibo_registrar(bigint, text, text, text, text, text, text, text, text, text, text, text,"
     " text, text, bigint, text, text, text)"},
    {8, nullptr,
     RECIBO_FUNCAO_REGISTRAR(", p_cpf_cnpj_pagador text, p_email_pagador text", ", cpf_cnpj_pagador, email_pagador",
                             ", p_cpf_cnpj_pagador, p_email_pagador")},
    {8, nullptr, "DROP FUNCTION recibo_item(bigint, integer, text, bigint)"},
    {8, nullptr, RECIBO_FUNCAO_ITEM(", p_pago boolean", ", pago_pelo_emitente", ", p_pago")},
    // Locked down as the others, and callable by whoever may call the
    // unchanged recibo_saida (the desks' role, once the server was prepared).
    {8, nullptr,
     "DO $$ DECLARE f regprocedure; papel name; BEGIN"
     " FOR f IN SELECT p.oid FROM pg_proc p"
     " WHERE p.pronamespace = current_schema()::regnamespace AND p.proname IN ('recibo_registrar', 'recibo_item') LOOP"
     " EXECUTE format('ALTER FUNCTION %s SET search_path = pg_catalog, %I, pg_temp', f, current_schema());"
     " EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f);"
     " FOR papel IN SELECT DISTINCT pg_get_userbyid(a.grantee) FROM pg_proc s, aclexplode(s.proacl) a"
     " WHERE s.pronamespace = current_schema()::regnamespace AND s.proname = 'recibo_saida'"
     " AND a.privilege_type = 'EXECUTE' AND a.grantee <> 0 AND a.grantee <> s.proowner LOOP"
     " EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', f, papel);"
     " END LOOP;"
     " END LOOP; END $$"},
};
static_assert(std::size(kEsquema) > 0 && kEsquema[std::size(kEsquema) - 1].versao == TLivroSql::kVersaoEsquema);
static_assert(TLivroSql::kIdAplicacao == 1364354403);

#undef RECIBO_FUNCAO_ITEM
#undef RECIBO_FUNCAO_REGISTRAR
#undef RECIBO_TROCA_RECIBOS
#undef RECIBO_INDICES_SQLITE
#undef RECIBO_GATILHOS_BUSCA
#undef RECIBO_COLUNAS_RECIBOS

}  // namespace

std::vector<const char*> PassoEsquema(int versao, Dialeto dialeto) {
  std::vector<const char*> comandos;
  for (const Comando& c : kEsquema) {
    if (c.versao != versao) continue;
    const char* sql = dialeto == Dialeto::Sqlite ? c.sqlite : (c.postgres == kMesmo ? c.sqlite : c.postgres);
    if (sql != nullptr) comandos.push_back(sql);
  }
  return comandos;
}

}  // namespace livro::interno

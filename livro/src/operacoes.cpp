// The receipt book's operations, written once over Qt SQL for both books:
// what the SQLite file and the PostgreSQL server do differently is asked of
// the book's engine (interno::TMotor).
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <string_view>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "brtext/formato.h"
#include "brtext/texto.h"
#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "interno.h"
#include "livro/livro.h"
#include "plataforma/plataforma.h"
#include "recibo/recibo.h"

namespace livro {

namespace {

using i18n::Formatar;
namespace msg = i18n::mensagens;
// The library's own shared pieces, by their short names.
using namespace interno;

// The payer and what it refers to no longer than the history shows them
// (one character more tells that a text was cut): a row of megabytes from
// elsewhere does not hold the list up.
constexpr const char* kColunasPagina =
    "r.numero, r.data, substr(r.pagador, 1, 1001), r.valor_centavos, substr(r.referente, 1, 1001), r.situacao,"
    " r.substitui, r.substituido_por";
static_assert(kMaximoTexto == 1000, "kColunasPagina cuts at kMaximoTexto + 1");

// A text of the history or of the completions as shown (their statements
// read kMaximoTexto + 1 characters at most): cut to kMaximoTexto, "…"
// where it was.
std::string TextoDaLista(const QVariant& valor) {
  QString texto = valor.toString();
  if (texto.size() <= kMaximoTexto) return Utf8(texto);
  texto.truncate(kMaximoTexto);
  if (texto.back().isHighSurrogate()) texto.chop(1);
  return Utf8(texto + QChar(0x2026));
}

// The message for a text longer than `maximo` characters, naming its
// beginning; nothing for one that fits.
std::optional<std::string> Longo(std::string_view texto, int maximo) {
  if (static_cast<int>(texto.size()) <= maximo || brtext::Tamanho(texto) <= maximo) return std::nullopt;
  QString inicio = DeUtf8(std::string(texto.substr(0, 120))).left(30);
  return Formatar(msg::slivrotextolongo.Texto(), {Utf8(inicio), std::to_string(maximo)});
}

// Runs `consulta`'s statement with `valores` bound in their order.
void Ligar(QSqlQuery& consulta, const QVariantList& valores) {
  for (const QVariant& v : valores) consulta.addBindValue(v);
}

// A receipt from a row of kColunasV1 and kColunasNovas.
Recibo ReciboDaLinha(const QSqlQuery& consulta) {
  Recibo r;
  r.numero = consulta.value(0).toLongLong();
  r.emitidoEm = Utf8(consulta.value(1).toString());
  r.valorCentavos = consulta.value(2).toLongLong();
  std::string* textos[] = {&r.local,     &r.data,     &r.pagador, &r.enderecoPagador, &r.valorExtenso,
                           &r.referente, &r.emitente, &r.cpfCnpj, &r.enderecoEmitente, &r.saida};
  for (int i = 0; i < static_cast<int>(std::size(textos)); ++i) *textos[i] = Utf8(consulta.value(3 + i).toString());
  r.situacao = SituacaoDoNome(Utf8(consulta.value(13).toString()));
  r.formaPagamento = Utf8(consulta.value(14).toString());
  r.referenciaPagamento = Utf8(consulta.value(15).toString());
  r.motivoCancelamento = Utf8(consulta.value(16).toString());
  r.canceladoEm = Utf8(consulta.value(17).toString());
  r.substitui = consulta.value(18).toLongLong();
  r.substituidoPor = consulta.value(19).toLongLong();
  r.canceladoPor = Utf8(consulta.value(20).toString());
  r.canceladoMaquina = Utf8(consulta.value(21).toString());
  r.cpfCnpjPagador = Utf8(consulta.value(22).toString());
  r.emailPagador = Utf8(consulta.value(23).toString());
  return r;
}

// An item from the columns descricao, centavos and pago_pelo_emitente of a
// row, from the column `primeira` on.
recibo::TItem ItemDaLinha(const QSqlQuery& consulta, int primeira) {
  return {Utf8(consulta.value(primeira).toString()), consulta.value(primeira + 1).toLongLong(),
          consulta.value(primeira + 2).toBool()};
}

// A history filter as the book reads it.
Busca LerBusca(const TMotor& motor, const FiltroHistorico& filtro) {
  static const QRegularExpression soDigitos(QStringLiteral("^[0-9]{1,18}$"));
  static const QRegularExpression quantia(
      QStringLiteral("^(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]{1,15})(?:,[0-9]{1,2})?$"));
  Busca b;
  b.de = filtro.de ? filtro.de->toString(Qt::ISODate) : QStringLiteral("0000");
  b.ate = filtro.ate ? filtro.ate->toString(Qt::ISODate) : QStringLiteral("9999-99-99");
  b.comDatas = filtro.de.has_value() || filtro.ate.has_value();
  b.texto = filtro.texto.left(kTamanhoBusca).trimmed();
  b.palavras = motor.ConsultaDePalavras(b.texto);
  b.ordem = filtro.ordem;
  // A number typed alone names that receipt ("000123"); an amount typed
  // alone ("1500", "1.500", "1.500,00") finds the receipts of that amount.
  b.numero = soDigitos.match(b.texto).hasMatch() ? b.texto.toLongLong() : 0;
  if (quantia.match(b.texto).hasMatch()) {
    static const brtext::ConfiguracaoFormato brasileira = brtext::ConfiguracaoFormato::Brasileira();
    b.centavos = brtext::CentavosDoTexto(Utf8(b.texto), brasileira);
  }
  return b;
}

// A page without words: by number (no filter), or by date then number (a
// range of dates alone, walking the index (data, numero) backwards).
Pagina PaginaSemPalavras(const Busca& busca, const LinhaHistorico* depoisDe, int limite, const QString& colunas) {
  Pagina p;
  if (!busca.comDatas) {
    p.sql = QStringLiteral("SELECT %1 FROM recibos r%2 ORDER BY r.numero DESC LIMIT ?")
                .arg(colunas, depoisDe ? QStringLiteral(" WHERE r.numero < ?") : QString());
    if (depoisDe) p.valores << static_cast<qlonglong>(depoisDe->numero);
  } else {
    p.sql = QStringLiteral("SELECT %1 FROM recibos r WHERE r.data >= ? AND r.data <= ?%2"
                           " ORDER BY r.data DESC, r.numero DESC LIMIT ?")
                .arg(colunas, depoisDe ? QStringLiteral(" AND (r.data, r.numero) < (?, ?)") : QString());
    p.valores << busca.de << busca.ate;
    if (depoisDe) p.valores << DeUtf8(depoisDe->data) << static_cast<qlonglong>(depoisDe->numero);
  }
  p.valores << limite;
  return p;
}

// A page in date order: walks the index (data, numero) one way or the
// other, each row tested against the words, the typed number and the
// amount, so that a page costs the rows up to its last one, searched or not.
Pagina PaginaPorData(const TMotor& motor, const Busca& busca, const LinhaHistorico* depoisDe, int limite,
                     const QString& colunas) {
  const bool crescente = busca.ordem == OrdemHistorico::DataAntiga;
  Pagina p;
  p.valores << busca.de << busca.ate;
  QString condicao;
  if (!busca.palavras.isEmpty()) {
    condicao = QStringLiteral(" AND (r.numero = ? OR %1%2)")
                   .arg(motor.CondicaoPalavras(), busca.centavos ? QStringLiteral(" OR r.valor_centavos = ?") : QString());
    p.valores << busca.numero << busca.palavras;
    if (busca.centavos) p.valores << static_cast<qlonglong>(*busca.centavos);
  }
  if (depoisDe) {
    condicao += crescente ? QStringLiteral(" AND (r.data, r.numero) > (?, ?)")
                          : QStringLiteral(" AND (r.data, r.numero) < (?, ?)");
    p.valores << DeUtf8(depoisDe->data) << static_cast<qlonglong>(depoisDe->numero);
  }
  const QString sentido = crescente ? QStringLiteral("ASC") : QStringLiteral("DESC");
  p.sql = QStringLiteral("SELECT %1 FROM recibos r WHERE r.data >= ? AND r.data <= ?%2"
                         " ORDER BY r.data %3, r.numero %3 LIMIT ?")
              .arg(colunas, condicao, sentido);
  p.valores << limite;
  return p;
}

// The page of `busca` after `depoisDe`, of `colunas`, through `rodar`.
int LerPagina(const TMotor& motor, TConexao& bd, const Busca& busca, const LinhaHistorico* depoisDe, int limite,
              const QString& colunas, const interno::RodarPagina& rodar) {
  if (busca.ordem != OrdemHistorico::Numero) return rodar(PaginaPorData(motor, busca, depoisDe, limite, colunas));
  if (busca.palavras.isEmpty()) return rodar(PaginaSemPalavras(busca, depoisDe, limite, colunas));
  return motor.PaginaDePalavras(bd, busca, depoisDe, limite, colunas, rodar);
}

// ErroLivro for a receipt that cannot be cancelled: `codigo` -1 for one
// not in the book, -2 for one cancelled already (the book's functions
// answer so); nothing for 0 and up.
void ConferirCodigo(std::int64_t codigo, std::int64_t numero) {
  if (codigo == -1) throw ErroLivro(Formatar(msg::slivrosemrecibo.Texto(), {recibo::NumeroSeisDigitos(numero)}));
  if (codigo == -2) throw ErroLivro(Formatar(msg::sjacancelado.Texto(), {recibo::NumeroSeisDigitos(numero)}));
}

// Within a transaction: the receipt `numero` exists and is not cancelled
// yet, or ErroLivro says why it cannot be cancelled. Where the book locks
// rows its functions check again under the lock.
void SituacaoParaCancelar(TConexao& bd, std::int64_t numero) {
  QSqlQuery consulta = bd.Preparar(QStringLiteral("SELECT situacao FROM recibos WHERE numero = ?"), false);
  consulta.addBindValue(static_cast<qlonglong>(numero));
  bd.Rodar(consulta, false);
  if (!consulta.next()) ConferirCodigo(-1, numero);
  if (SituacaoDoNome(Utf8(consulta.value(0).toString())) == Situacao::Cancelado) ConferirCodigo(-2, numero);
}

// Runs `sql` with `valores` and gives the first column of its row, or the
// id the insert gave; 0 for neither.
std::int64_t Resposta(TConexao& bd, const QString& sql, const QVariantList& valores) {
  QSqlQuery consulta = bd.Preparar(sql, true);
  Ligar(consulta, valores);
  bd.Rodar(consulta, true);
  if (consulta.isSelect() && consulta.next()) return consulta.value(0).toLongLong();
  return consulta.lastInsertId().toLongLong();
}

// The items of a receipt being booked, in their order, in its transaction.
void GravarItens(const TMotor& motor, TConexao& bd, std::int64_t numero, const std::vector<recibo::TItem>& itens) {
  if (itens.empty()) return;
  QSqlQuery item = bd.Preparar(motor.Escritas().item, true);
  for (std::size_t i = 0; i < itens.size(); ++i) {
    item.bindValue(0, static_cast<qlonglong>(numero));
    item.bindValue(1, static_cast<qlonglong>(i + 1));
    item.bindValue(2, DeUtf8(itens[i].descricao));
    item.bindValue(3, static_cast<qlonglong>(itens[i].centavos));
    item.bindValue(4, itens[i].pagoPeloEmitente);
    bd.Rodar(item, true);
  }
}

// The row of a receipt being booked, in its transaction, with the time of
// the book's clock; returns its number.
std::int64_t InserirRecibo(const TMotor& motor, TConexao& bd, const Recibo& r, const Autor& autor) {
  QVariantList valores{static_cast<qlonglong>(r.valorCentavos)};
  for (const std::string* texto : {&r.local, &r.data, &r.pagador, &r.enderecoPagador, &r.valorExtenso, &r.referente,
                                   &r.emitente, &r.cpfCnpj, &r.enderecoEmitente, &r.saida}) {
    valores << DeUtf8(*texto);
  }
  valores << DeUtf8(IdentidadeProcesso()) << DeUtf8(r.formaPagamento) << DeUtf8(r.referenciaPagamento)
          << static_cast<qlonglong>(r.substitui) << DeUtf8(r.cpfCnpjPagador) << DeUtf8(r.emailPagador)
          << motor.ExtrasDoRegistro(r, autor);
  const std::int64_t numero = Resposta(bd, motor.Escritas().registrar, valores);
  ConferirCodigo(numero, r.substitui);
  return numero;
}

// A table of rows that go out (receipts, reprints): its name, its key and
// the column of when a row was booked.
struct TabelaSaidas {
  QString tabela, chave, em;
};

// When the next receipt or reprint to `saida` after the row `chave` of `t`,
// booked at `em`, was booked; "" for none. Of its own table the rows after
// it in order, also in the same second; of the other, those of that second
// too, since the times tell them apart no finer.
QString ProximaNaSaida(TConexao& bd, const TabelaSaidas& t, qlonglong chave, const QString& saida,
                       const QString& em) {
  const bool recibo = t.tabela == QLatin1String("recibos");
  QSqlQuery consulta = bd.Preparar(
      QStringLiteral("SELECT min(em) FROM (SELECT emitido_em AS em FROM recibos WHERE saida = ? AND %1"
                     " UNION ALL SELECT em FROM reimpressoes WHERE saida = ? AND %2) x")
          .arg(recibo ? QStringLiteral("numero > ?") : QStringLiteral("emitido_em >= ?"),
               recibo ? QStringLiteral("em >= ?") : QStringLiteral("id > ?")),
      false);
  const QVariant aposChave = chave, aposHora = em;
  Ligar(consulta, {saida, recibo ? aposChave : aposHora, saida, recibo ? aposHora : aposChave});
  bd.Rodar(consulta, false);
  return consulta.next() ? consulta.value(0).toString() : QString();
}

// The rows of `t` left Emitindo by a program that has ended, settled by
// `concluir` (situacao, key) as `saidaCompleta` finds their output, oldest
// first; returns how many.
int AcertarInterrompidos(TConexao& bd, const TabelaSaidas& t, const QString& concluir,
                         const std::function<bool(const Interrompido&)>& saidaCompleta) {
  std::vector<std::pair<qlonglong, Interrompido>> terminados;
  {
    QSqlQuery consulta = bd.Preparar(
        QStringLiteral("SELECT %1, saida, processo, %3 FROM %2 WHERE situacao = 'emitindo' ORDER BY %1")
            .arg(t.chave, t.tabela, t.em),
        false);
    bd.Rodar(consulta, false);
    while (consulta.next()) {
      if (!ProcessoTerminou(Utf8(consulta.value(2).toString()))) continue;
      terminados.push_back({consulta.value(0).toLongLong(),
                            {Utf8(consulta.value(1).toString()), Utf8(consulta.value(3).toString()), {}}});
    }
  }
  std::vector<std::pair<qlonglong, Situacao>> decididos;
  for (auto& [chaveLinha, i] : terminados) {
    i.proximo = Utf8(ProximaNaSaida(bd, t, chaveLinha, DeUtf8(i.saida), DeUtf8(i.em)));
    const bool completa = saidaCompleta && saidaCompleta(i);
    decididos.emplace_back(chaveLinha, completa ? Situacao::Emitido : Situacao::Interrompido);
  }
  if (decididos.empty()) return 0;
  QSqlQuery alterar = bd.Preparar(concluir, true);
  for (const auto& [chaveLinha, situacao] : decididos) {
    alterar.bindValue(0, QString::fromLatin1(NomeSituacao(situacao)));
    alterar.bindValue(1, chaveLinha);
    bd.Rodar(alterar, true);
  }
  return static_cast<int>(decididos.size());
}

// Names beginning with `prefixo` through the completions' statement `sql`,
// at most `limite`, each made by `linha` from its row.
template <typename T, typename Linha>
std::vector<T> Completar(TMotor& motor, const QString& sql, const QString& prefixo, int limite, Linha&& linha) {
  if (prefixo.isEmpty() || limite <= 0) return {};
  // Never waits: a keystroke while another program holds the book simply
  // offers nothing.
  const QString fim = prefixo + QString::fromUcs4(U"\U0010FFFF", 1);
  return motor.Em(Uso::SemEspera, [&](TConexao& bd) {
    QSqlQuery consulta = bd.Preparar(sql, false);
    Ligar(consulta, {prefixo, fim, fim, limite + 1});
    bd.Rodar(consulta, false);
    std::vector<T> lista;
    while (consulta.next() && static_cast<int>(lista.size()) < limite) lista.push_back(linha(consulta));
    return lista;
  });
}

// One slice of the export: the rows after `depoisDe`, written to `bloco`
// (and to `saida` as it fills); `ultima` follows the rows. Returns the rows.
int FatiaCsv(TMotor& motor, const Busca& busca, const QString& colunas, const LinhaHistorico* depoisDe, int fatia,
             interno::EscritorCsv& escritor, QByteArray& bloco, QIODevice& saida, LinhaHistorico& ultima) {
  return motor.Em(Uso::Leitura, [&](TConexao& bd) {
    return LerPagina(motor, bd, busca, depoisDe, fatia, colunas, [&](const Pagina& p) {
      return motor.LerCsv(bd, p, [&](const interno::CamposCsv& c) {
        escritor.Linha(bloco, c);
        if (bloco.size() >= (1 << 16)) {
          interno::GravarCsv(saida, bloco);
          bloco.clear();
        }
        ultima.numero = c.numero;
        ultima.data.assign(c.data);
      });
    });
  });
}

}  // namespace

namespace interno {

Autor AutorAtual() {
  return {DeUtf8(plataforma::NomeUsuario()), DeUtf8(plataforma::NomeComputador())};
}

QStringList DividirPalavras(const QString& texto) {
  static const QRegularExpression separador(QStringLiteral("[^\\p{L}\\p{N}]+"));
  return texto.split(separador, Qt::SkipEmptyParts);
}

QSqlQuery TConexao::Preparar(const QString& sql, bool escrita) {
  QSqlQuery consulta(bd_);
  consulta.setForwardOnly(true);
  if (!consulta.prepare(sql)) Falha(consulta.lastError(), escrita);
  return consulta;
}

void TConexao::Rodar(QSqlQuery& consulta, bool escrita) {
  if (!consulta.exec()) Falha(consulta.lastError(), escrita);
  ++enviados_;
}

void TConexao::Executar(const QString& sql, bool escrita) {
  QSqlQuery consulta(bd_);
  if (!consulta.exec(sql)) Falha(consulta.lastError(), escrita);
  ++enviados_;
}

QVariant TConexao::Valor(const QString& sql) {
  QSqlQuery consulta(bd_);
  consulta.setForwardOnly(true);
  if (!consulta.exec(sql)) Falha(consulta.lastError(), false);
  ++enviados_;
  return consulta.next() ? consulta.value(0) : QVariant();
}

int Percorrer(TConexao& bd, const Pagina& pagina, const std::function<void(const QSqlQuery&)>& ler) {
  QSqlQuery consulta = bd.Preparar(pagina.sql, false);
  Ligar(consulta, pagina.valores);
  bd.Rodar(consulta, false);
  int n = 0;
  for (; consulta.next(); ++n) ler(consulta);
  return n;
}

int TMotor::LerCsv(TConexao& bd, const Pagina& pagina, const std::function<void(const CamposCsv&)>& linha) {
  std::string textos[kCamposCsv];
  return Percorrer(bd, pagina, [&](const QSqlQuery& consulta) {
    auto texto = [&](int i) -> std::string_view { return textos[i] = Utf8(consulta.value(i).toString()); };
    auto inteiro = [&](int i) { return static_cast<std::int64_t>(consulta.value(i).toLongLong()); };
    linha(CamposDasColunas(texto, inteiro));
  });
}

}  // namespace interno

TLivroSql::TLivroSql(std::unique_ptr<interno::TMotor> motor) : motor_(std::move(motor)) {}

TLivroSql::~TLivroSql() = default;

std::string TLivroSql::Nome() const { return motor_->Nome(); }

void TLivroSql::Interromper() { motor_->Interromper(); }

void TLivroSql::Migrar(const ProgressoMigracao& progresso) {
  TMotor& m = *motor_;
  for (int alvo = 1; alvo <= kVersaoEsquema; ++alvo) {
    const bool feito = m.Em(Uso::Escrita, [&](TConexao& bd) {
      m.PrepararMigracao(bd);
      return bd.Transacao([&] {
        // Another copy of the program may have migrated meanwhile.
        const int atual = m.VersaoNoLivro(bd);
        if (atual > kVersaoEsquema) {
          throw ErroLivro(Formatar(msg::slivromaisnovo.Texto(), {m.Nome(), std::to_string(atual)}));
        }
        if (atual >= kVersaoEsquema) return true;
        if (atual >= alvo) return false;
        if (progresso) progresso(alvo);
        for (const char* sql : interno::PassoEsquema(alvo, m.Qual())) bd.Executar(QString::fromUtf8(sql), true);
        m.ConcluirPasso(bd, alvo);
        return false;
      });
    });
    if (feito) break;
  }
}

std::optional<std::string> TextoLongoDemais(const Recibo& r) {
  for (const std::string* texto : {&r.local, &r.data, &r.pagador, &r.enderecoPagador, &r.valorExtenso, &r.referente,
                                   &r.emitente, &r.cpfCnpj, &r.enderecoEmitente, &r.formaPagamento,
                                   &r.referenciaPagamento, &r.cpfCnpjPagador, &r.emailPagador}) {
    if (auto longo = Longo(*texto, kMaximoTexto)) return longo;
  }
  for (const recibo::TItem& item : r.itens) {
    if (auto longo = Longo(item.descricao, kMaximoTexto)) return longo;
  }
  return Longo(r.saida, kMaximoSaida);
}

std::int64_t TLivroSql::Registrar(const Recibo& r, const std::function<std::string(std::int64_t)>& saidaDoNumero) {
  if (auto longo = TextoLongoDemais(r)) throw ErroLivro(*longo);
  TMotor& m = *motor_;
  const TEscritas& sql = m.Escritas();
  const Autor autor = AutorAtual();
  return m.Em(Uso::Registro, [&](TConexao& bd) {
    // The write lock first: the number is taken and stored in one step.
    return bd.Transacao([&] {
      // The receipt a correction replaces must still stand.
      if (r.substitui != 0) SituacaoParaCancelar(bd, r.substitui);
      const std::int64_t numero = InserirRecibo(m, bd, r, autor);
      if (r.substitui != 0 && !sql.substituir.isEmpty()) {
        // Data of the book, not a message: the same text whatever the catalogs.
        Resposta(bd, sql.substituir,
                 {QStringLiteral("Substituído pelo Nº ") + DeUtf8(recibo::NumeroSeisDigitos(numero)), autor.usuario,
                  autor.maquina, static_cast<qlonglong>(numero), static_cast<qlonglong>(r.substitui)});
      }
      GravarItens(m, bd, numero, r.itens);
      // The output named after the number, within the booking.
      if (saidaDoNumero) Resposta(bd, sql.saida, {DeUtf8(saidaDoNumero(numero)), static_cast<qlonglong>(numero)});
      return numero;
    });
  });
}

void TLivroSql::Concluir(std::int64_t numero, Situacao situacao) {
  // Only a receipt still "emitindo": one cancelled or settled meanwhile
  // stays as it is.
  motor_->Em(Uso::Escrita, [&](TConexao& bd) {
    Resposta(bd, motor_->Escritas().concluir,
             {QString::fromLatin1(NomeSituacao(situacao)), static_cast<qlonglong>(numero)});
  });
}

std::int64_t TLivroSql::RegistrarReimpressao(std::int64_t numero, const std::string& saida) {
  if (auto longo = Longo(saida, kMaximoSaida)) throw ErroLivro(*longo);
  TMotor& m = *motor_;
  return m.Em(Uso::Escrita, [&](TConexao& bd) {
    return bd.Transacao([&] {
      QSqlQuery existe = bd.Preparar(QStringLiteral("SELECT 1 FROM recibos WHERE numero = ?"), false);
      existe.addBindValue(static_cast<qlonglong>(numero));
      bd.Rodar(existe, false);
      if (!existe.next()) ConferirCodigo(-1, numero);
      return Resposta(bd, m.Escritas().reimprimir,
                      {static_cast<qlonglong>(numero), DeUtf8(saida), DeUtf8(IdentidadeProcesso())});
    });
  });
}

void TLivroSql::ConcluirReimpressao(std::int64_t id, Situacao situacao) {
  motor_->Em(Uso::Escrita, [&](TConexao& bd) {
    Resposta(bd, motor_->Escritas().concluirReimpressao,
             {QString::fromLatin1(NomeSituacao(situacao)), static_cast<qlonglong>(id)});
  });
}

void TLivroSql::Cancelar(std::int64_t numero, const std::string& motivo) {
  const std::string limpo = Utf8(DeUtf8(motivo).simplified());
  if (limpo.empty()) throw ErroLivro(std::string(msg::smotivocancelamento.Texto()));
  if (auto longo = Longo(limpo, kMaximoTexto)) throw ErroLivro(*longo);
  TMotor& m = *motor_;
  const Autor autor = AutorAtual();
  m.Em(Uso::Escrita, [&](TConexao& bd) {
    bd.Transacao([&] {
      SituacaoParaCancelar(bd, numero);
      ConferirCodigo(Resposta(bd, m.Escritas().cancelar,
                              {DeUtf8(limpo), autor.usuario, autor.maquina, static_cast<qlonglong>(numero)}),
                     numero);
    });
  });
}

std::optional<Recibo> TLivroSql::Ler(std::int64_t numero) const {
  return motor_->Em(Uso::Leitura, [&](TConexao& bd) {
    // The receipt and its items of one moment.
    return bd.Transacao(
        [&]() -> std::optional<Recibo> {
          QSqlQuery consulta = bd.Preparar(QStringLiteral("SELECT %1, %2 FROM recibos WHERE numero = ?")
                                               .arg(QLatin1String(interno::kColunasV1),
                                                    QLatin1String(interno::kColunasNovas)),
                                           false);
          consulta.addBindValue(static_cast<qlonglong>(numero));
          bd.Rodar(consulta, false);
          if (!consulta.next()) return std::nullopt;
          Recibo r = ReciboDaLinha(consulta);
          QSqlQuery itens = bd.Preparar(
              QStringLiteral("SELECT descricao, centavos, pago_pelo_emitente FROM itens WHERE numero = ? ORDER BY ordem"),
              false);
          itens.addBindValue(static_cast<qlonglong>(numero));
          bd.Rodar(itens, false);
          while (itens.next()) r.itens.push_back(ItemDaLinha(itens, 0));
          return r;
        },
        true);
  });
}

std::vector<Reimpressao> TLivroSql::Reimpressoes(std::int64_t numero) const {
  return motor_->Em(Uso::Leitura, [&](TConexao& bd) {
    std::vector<Reimpressao> lista;
    Pagina p{QStringLiteral("SELECT em, saida, situacao FROM reimpressoes WHERE numero = ? ORDER BY id"),
             {static_cast<qlonglong>(numero)}};
    interno::Percorrer(bd, p, [&lista](const QSqlQuery& consulta) {
      lista.push_back({Utf8(consulta.value(0).toString()), Utf8(consulta.value(1).toString()),
                       SituacaoDoNome(Utf8(consulta.value(2).toString()))});
    });
    return lista;
  });
}

std::int64_t TLivroSql::ProximoNumero() const {
  TMotor& m = *motor_;
  return m.Em(Uso::Leitura, [&](TConexao& bd) { return bd.Valor(m.SqlProximoNumero()).toLongLong(); });
}

std::int64_t TLivroSql::Quantidade() const {
  return motor_->Em(Uso::Leitura,
                    [](TConexao& bd) { return bd.Valor(QStringLiteral("SELECT count(*) FROM recibos")).toLongLong(); });
}

std::vector<Pagador> TLivroSql::Pagadores(const QString& prefixo, int limite) const {
  return Completar<Pagador>(*motor_, motor_->SqlPagadores(), prefixo, limite, [](const QSqlQuery& c) {
    return Pagador{TextoDaLista(c.value(0)), TextoDaLista(c.value(1)), TextoDaLista(c.value(2)),
                   TextoDaLista(c.value(3))};
  });
}

std::vector<Emitente> TLivroSql::Emitentes(const QString& prefixo, int limite) const {
  return Completar<Emitente>(*motor_, motor_->SqlEmitentes(), prefixo, limite, [](const QSqlQuery& c) {
    return Emitente{TextoDaLista(c.value(0)), TextoDaLista(c.value(1)), TextoDaLista(c.value(2))};
  });
}

std::vector<LinhaHistorico> TLivroSql::PaginaHistorico(const FiltroHistorico& filtro, const LinhaHistorico* depoisDe,
                                                       int limite) const {
  if (limite <= 0) return {};
  TMotor& m = *motor_;
  const Busca busca = LerBusca(m, filtro);
  return m.Em(Uso::Leitura, [&](TConexao& bd) {
    std::vector<LinhaHistorico> linhas;
    linhas.reserve(static_cast<std::size_t>(limite));
    auto ler = [&linhas](const QSqlQuery& c) {
      linhas.push_back({c.value(0).toLongLong(), Utf8(c.value(1).toString()), TextoDaLista(c.value(2)),
                        c.value(3).toLongLong(), TextoDaLista(c.value(4)),
                        SituacaoDoNome(Utf8(c.value(5).toString())), c.value(6).toLongLong(),
                        c.value(7).toLongLong()});
    };
    LerPagina(m, bd, busca, depoisDe, limite, QString::fromLatin1(kColunasPagina),
              [&](const Pagina& p) { return interno::Percorrer(bd, p, ler); });
    return linhas;
  });
}

std::int64_t TLivroSql::ExportarCsv(QIODevice& saida, const FiltroHistorico& filtro,
                                    const std::function<bool(std::int64_t)>& continuar) const {
  TMotor& m = *motor_;
  // However the export ends: the log other copies' bookings grew while it
  // read goes back to the disk.
  struct Devolver {
    TMotor& motor;
    ~Devolver() { motor.DevolverDisco(); }
  } devolver{m};
  interno::GravarCsv(saida, interno::InicioCsv());
  // The items as one text; a book without items skips the look-up per row.
  const bool comItens = m.Em(Uso::Leitura, [](TConexao& bd) {
    return bd.Valor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM itens)")).toBool();
  });
  const QString colunas = QLatin1String(interno::kColunasCsv) + QStringLiteral(", ") +
                          (comItens ? m.ItensCsv() : QStringLiteral("''"));
  const Busca busca = LerBusca(m, filtro);
  // Slices of rows, each read through an operation of its own: between
  // them the book is left alone, and the caller may show progress or stop.
  constexpr int kFatia = 20000;
  std::int64_t linhas = 0;
  LinhaHistorico ultima;
  bool primeira = true;
  QByteArray bloco;
  bloco.reserve(1 << 17);
  interno::EscritorCsv escritor;
  for (;;) {
    const LinhaHistorico depoisDe = ultima;
    const int lidas =
        FatiaCsv(m, busca, colunas, primeira ? nullptr : &depoisDe, kFatia, escritor, bloco, saida, ultima);
    primeira = false;
    linhas += lidas;
    if (!bloco.isEmpty()) {
      interno::GravarCsv(saida, bloco);
      bloco.clear();
    }
    if (lidas < kFatia) break;
    if (continuar && !continuar(linhas)) return -1;
  }
  return linhas;
}

int TLivroSql::RecuperarInterrompidos(const std::function<bool(const Interrompido&)>& saidaCompleta) {
  TMotor& m = *motor_;
  return m.Em(Uso::Escrita, [&](TConexao& bd) {
    return bd.Transacao([&] {
      // Receipts and reprints alike; the table and key are our own names.
      const int recibos = AcertarInterrompidos(
          bd, {QStringLiteral("recibos"), QStringLiteral("numero"), QStringLiteral("emitido_em")},
          m.Escritas().concluir, saidaCompleta);
      return recibos + AcertarInterrompidos(
                           bd, {QStringLiteral("reimpressoes"), QStringLiteral("id"), QStringLiteral("em")},
                           m.Escritas().concluirReimpressao, saidaCompleta);
    });
  });
}

TotaisHistorico TLivroSql::Totais(const FiltroHistorico& filtro) const {
  TMotor& m = *motor_;
  const Busca busca = LerBusca(m, filtro);
  return m.Em(Uso::Leitura, [&](TConexao& bd) {
    if (!busca.palavras.isEmpty()) return m.TotaisDaBusca(bd, busca);
    // The whole book or a range of dates: the days' totals.
    TotaisHistorico totais;
    const Pagina p{QStringLiteral("SELECT cancelado, CAST(sum(quantidade) AS bigint), CAST(sum(centavos) AS bigint)"
                                  " FROM totais_dia WHERE data >= ? AND data <= ? GROUP BY 1"),
                   {busca.de, busca.ate}};
    interno::Percorrer(bd, p, [&totais](const QSqlQuery& c) {
      const bool cancelado = c.value(0).toBool();
      (cancelado ? totais.cancelados : totais.quantidade) += c.value(1).toLongLong();
      (cancelado ? totais.totalCanceladosCentavos : totais.totalCentavos) += c.value(2).toLongLong();
    });
    return totais;
  });
}

std::vector<Recibo> TLivroSql::RecibosDoAno(int ano, const std::optional<std::string>& pagador) const {
  QVariantList valores{QStringLiteral("%1-01-01").arg(ano, 4, 10, QLatin1Char('0')),
                       QStringLiteral("%1-12-31").arg(ano, 4, 10, QLatin1Char('0'))};
  if (pagador) valores << DeUtf8(*pagador);
  const QString onde = QStringLiteral("data >= ? AND data <= ?") +
                       (pagador ? QStringLiteral(" AND pagador = ?") : QString());
  return motor_->Em(Uso::Leitura, [&](TConexao& bd) {
    // The receipts and their items of one moment.
    return bd.Transacao(
        [&] {
          std::vector<Recibo> recibos;
          std::unordered_map<std::int64_t, std::size_t> posicao;
          const Pagina lista{QStringLiteral("SELECT %1, %2 FROM recibos WHERE %3 ORDER BY pagador, data, numero")
                                 .arg(QLatin1String(interno::kColunasV1), QLatin1String(interno::kColunasNovas), onde),
                             valores};
          interno::Percorrer(bd, lista, [&](const QSqlQuery& c) {
            recibos.push_back(ReciboDaLinha(c));
            posicao.emplace(recibos.back().numero, recibos.size() - 1);
          });
          const Pagina itens{QStringLiteral("SELECT numero, descricao, centavos, pago_pelo_emitente FROM itens"
                                            " WHERE numero IN"
                                            " (SELECT numero FROM recibos WHERE %1) ORDER BY numero, ordem")
                                 .arg(onde),
                             valores};
          interno::Percorrer(bd, itens, [&](const QSqlQuery& c) {
            const auto achado = posicao.find(c.value(0).toLongLong());
            if (achado != posicao.end()) recibos[achado->second].itens.push_back(ItemDaLinha(c, 1));
          });
          return recibos;
        },
        true);
  });
}

// ---- what both books share outside the operations ----

const char* NomeSituacao(Situacao s) { return interno::kNomesSituacao[static_cast<int>(s)]; }

Situacao SituacaoDoNome(std::string_view nome) {
  for (int i = 0; i < static_cast<int>(std::size(interno::kNomesSituacao)); ++i) {
    if (nome == interno::kNomesSituacao[i]) return static_cast<Situacao>(i);
  }
  return Situacao::Emitindo;
}

QString TextoSituacao(Situacao s) {
  switch (s) {
    case Situacao::Emitido: return DeUtf8(std::string(msg::slivroemitido.Texto()));
    case Situacao::Falhou: return DeUtf8(std::string(msg::slivrofalhou.Texto()));
    case Situacao::Interrompido: return DeUtf8(std::string(msg::slivrointerrompido.Texto()));
    case Situacao::Cancelado: return DeUtf8(std::string(msg::slivrocancelado.Texto()));
    case Situacao::Emitindo: break;
  }
  return DeUtf8(std::string(msg::slivroemitindo.Texto()));
}

QString TituloColuna(ColunaHistorico coluna) {
  const i18n::RecursoTexto* titulos[] = {&msg::scolnumero, &msg::scoldata, &msg::scolpagador,
                                         &msg::scolvalor, &msg::scolreferente, &msg::scolsituacao};
  if (coluna < 0 || coluna >= kColunasHistorico) return {};
  return DeUtf8(std::string(titulos[coluna]->Texto()));
}

QStringList PalavrasDeBusca(const QString& texto, bool todas) {
  // Accents go with the marks the decomposed text gives them ("Ã" is "A"
  // and a tilde); case as Unicode folds it.
  QString simples = (todas ? texto : texto.left(kTamanhoBusca)).normalized(QString::NormalizationForm_D);
  simples.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
  simples = simples.toCaseFolded();
  QStringList palavras = interno::DividirPalavras(simples);
  if (!todas && palavras.size() > kPalavrasBusca) palavras = palavras.mid(0, kPalavrasBusca);
  return palavras;
}

bool LivroNoServidor(const QString& conexao) { return !conexao.trimmed().isEmpty(); }


namespace {

// This computer as the book names it: a keyed hash of its machine id (the
// id itself is meant to stay on the computer, and the server's book is
// read by every desk), "-" when it has none.
std::string MaquinaDoLivro() {
  static const std::string maquina = [] {
    const std::string id = plataforma::IdentidadeMaquina();
    if (id.empty()) return std::string("-");
    const QByteArray hash = QMessageAuthenticationCode::hash(QByteArray::fromStdString(id),
                                                             QByteArrayLiteral("quarvel-recibo processo"),
                                                             QCryptographicHash::Sha256);
    return hash.toHex().left(32).toStdString();
  }();
  return maquina;
}

}  // namespace

std::string IdentidadeProcesso() {
  // The machine tells this computer from another of the same name; the
  // start time, a process from a later one with the same id; the boot id,
  // a boot from the next.
  const std::uint64_t id = plataforma::IdProcesso();
  const std::optional<std::uint64_t> inicio = plataforma::InicioProcesso(id);
  return plataforma::NomeComputador() + ' ' + MaquinaDoLivro() + ' ' + plataforma::IdentidadeInicializacao() + ' ' +
         std::to_string(id) + ' ' + (inicio ? std::to_string(*inicio) : std::string());
}

bool ProcessoTerminou(std::string_view identidade) {
  QList<QByteArray> partes = QByteArray(identidade.data(), static_cast<qsizetype>(identidade.size())).split(' ');
  const QList<QByteArray> aqui = QByteArray::fromStdString(IdentidadeProcesso()).split(' ');
  if (aqui.size() != 5) return false;
  bool mesmaMaquina = false;
  if (partes.size() == 5) {
    // The machine ids where both are known; else, as before, the names.
    const bool comIds = partes[1] != "-" && aqui[1] != "-";
    mesmaMaquina = comIds ? partes[1] == aqui[1] : partes[0] == aqui[0];
    partes.removeAt(1);
  } else if (partes.size() == 4) {
    // Written by a version that named the computer alone.
    mesmaMaquina = partes[0] == aqui[0];
  } else {
    return identidade.empty();
  }
  if (!mesmaMaquina) return false;  // another machine: cannot tell
  if (partes[1] != aqui[2]) return true;  // a boot ago
  bool idLido = false, inicioLido = false;
  const qulonglong id = partes[2].toULongLong(&idLido);
  const qulonglong inicio = partes[3].toULongLong(&inicioLido);
  return !idLido || !inicioLido || !plataforma::ProcessoVivo(id, inicio);
}

}  // namespace livro

// The receipts as CSV for a Brazilian spreadsheet, the same bytes from
// either book: UTF-8 with BOM, ";" between fields, amounts "1.234,56",
// dates dd/mm/aaaa, instants in local time, fields quoted where needed.
#include <QFileDevice>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brtext/formato.h"
#include "i18n/mensagens.h"
#include "i18n/tabelarecursos.h"
#include "interno.h"
#include "plataforma/plataforma.h"
#include "recibo/recibo.h"

namespace livro::interno {

namespace {

using i18n::Formatar;
namespace msg = i18n::mensagens;

void Acrescentar(QByteArray& linha, std::string_view texto) {
  linha.append(texto.data(), static_cast<qsizetype>(texto.size()));
}

const brtext::ConfiguracaoFormato& Brasileira() {
  static const brtext::ConfiguracaoFormato brasileira = brtext::ConfiguracaoFormato::Brasileira();
  return brasileira;
}

// A text field of the CSV: quoted when it holds the separator, a quote or a
// line break. A text that a spreadsheet would take for a formula gets a
// leading apostrophe, which the spreadsheet shows as text.
void AcrescentarCampoCsv(QByteArray& linha, std::string_view texto) {
  // A plain loop: find_first_of asks memchr of every character.
  bool aspas = false;
  for (char c : texto) {
    if (c == ';' || c == '"' || c == '\n' || c == '\r') {
      aspas = true;
      break;
    }
  }
  const bool formula = !texto.empty() && std::string_view("=+-@\t\r").find(texto.front()) != std::string_view::npos;
  if (aspas) linha += '"';
  if (formula) linha += '\'';
  if (aspas) {
    for (char c : texto) {
      if (c == '"') linha += '"';
      linha += c;
    }
    linha += '"';
  } else {
    Acrescentar(linha, texto);
  }
}

// "1.234,56" from centavos, whatever the program's own settings.
void AcrescentarValorCsv(QByteArray& linha, std::int64_t centavos) {
  AcrescentarCampoCsv(linha, brtext::FormatarCentavos(centavos, Brasileira()));
}

// The digits of iso[i, i + n) as a number, or -1.
int Digitos(const char* iso, int i, int n) {
  int v = 0;
  for (int k = i; k < i + n; ++k) {
    if (iso[k] < '0' || iso[k] > '9') return -1;
    v = v * 10 + (iso[k] - '0');
  }
  return v;
}

// "2026-12-16T06:02:29Z" in seconds since 1970, or nothing for any other text.
std::optional<std::int64_t> SegundosUtc(std::string_view iso) {
  const char* t = iso.data();
  if (iso.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' ||
      t[19] != 'Z') {
    return std::nullopt;
  }
  const int a = Digitos(t, 0, 4), m = Digitos(t, 5, 2), d = Digitos(t, 8, 2);
  const int h = Digitos(t, 11, 2), mi = Digitos(t, 14, 2), se = Digitos(t, 17, 2);
  if (a < 0 || m < 1 || m > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 60) {
    return std::nullopt;
  }
  return brtext::DiasDaData(a, static_cast<unsigned>(m), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 +
         se;
}

// "2026-12-16T06:02:29Z" as the local "16/12/2026 03:02:29"; anything else
// as a text field (a hostile book's "=HYPERLINK(...)" stays text). The local offset is asked of the system once an hour of
// the instants met: the export formats a million instants without QDateTime.
class MomentoCsv {
 public:
  void Acrescentar(QByteArray& linha, std::string_view iso) {
    const std::optional<std::int64_t> utc = SegundosUtc(iso);
    if (!utc) {
      AcrescentarCampoCsv(linha, iso);
      return;
    }
    const std::int64_t hora = *utc / 3600 - (*utc % 3600 < 0);
    if (hora != hora_) {
      // An instant the system cannot place is written as UTC.
      const std::optional<plataforma::THoraLocal> local = plataforma::HoraLocal(*utc);
      deslocamento_ = local ? local->deslocamento : 0;
      hora_ = hora;
    }
    const std::int64_t l = *utc + deslocamento_;
    const std::int64_t dias = l / 86400 - (l % 86400 < 0);
    const auto segundos = static_cast<int>(l - dias * 86400);
    std::int64_t ano = 0;
    unsigned mes = 0, dia = 0;
    brtext::DataDosDias(dias, ano, mes, dia);
    char texto[32];
    const int n = std::snprintf(texto, sizeof texto, "%02u/%02u/%04lld %02d:%02d:%02d", dia, mes,
                                static_cast<long long>(ano), segundos / 3600, segundos / 60 % 60, segundos % 60);
    linha.append(texto, n);
  }

 private:
  std::int64_t hora_ = INT64_MIN;
  std::int32_t deslocamento_ = 0;
};

// The items as the book gives them (description, unit separator, centavos,
// unit separator, 1 when the issuer pays it; record separator between
// items) as one field, "ALUGUEL 1.500,00; IPTU 120,00 (pago pelo emitente)":
// the mark after the item's amount, in the field where the items always were.
void AcrescentarItensCsv(QByteArray& linha, std::string_view lista) {
  if (lista.empty()) return;
  std::vector<recibo::TItem> itens;
  std::size_t inicio = 0;
  while (inicio <= lista.size()) {
    const std::size_t fim = std::min(lista.find('\x1e', inicio), lista.size());
    std::string_view item = lista.substr(inicio, fim - inicio);
    recibo::TItem t;
    // From the end: a description may hold anything.
    if (const std::size_t marca = item.rfind('\x1f');
        marca != std::string_view::npos && marca > 0 && item.rfind('\x1f', marca - 1) != std::string_view::npos) {
      t.pagoPeloEmitente = item.substr(marca + 1) == "1";
      item = item.substr(0, marca);
    }
    const std::size_t separador = item.rfind('\x1f');
    t.descricao.assign(item.substr(0, std::min(separador, item.size())));
    if (separador != std::string_view::npos) {
      const std::string_view numero = item.substr(separador + 1);
      std::from_chars(numero.data(), numero.data() + numero.size(), t.centavos);
    }
    itens.push_back(std::move(t));
    inicio = fim + 1;
  }
  AcrescentarCampoCsv(linha, recibo::TextoItens(
                                 itens, [](std::int64_t c) { return brtext::FormatarCentavos(c, Brasileira()); },
                                 msg::sitempagoemitente.Texto()));
}

}  // namespace

struct EscritorCsv::Estado {
  MomentoCsv momento;
  // The situation as the list shows it ("Emitido"), each text made once.
  std::array<QByteArray, std::size(kNomesSituacao)> situacoes;
};

EscritorCsv::EscritorCsv() : estado_(std::make_unique<Estado>()) {
  for (std::size_t i = 0; i < estado_->situacoes.size(); ++i) {
    AcrescentarCampoCsv(estado_->situacoes[i], Utf8(TextoSituacao(static_cast<Situacao>(i))));
  }
}

EscritorCsv::~EscritorCsv() = default;

void EscritorCsv::Linha(QByteArray& bloco, const CamposCsv& c) {
  // Every cell through the formula guard, numbers and dates too: a book
  // from elsewhere, or a desk on the server's book, may hold any text in
  // any column, and a date that is no date is written as it stands.
  AcrescentarCampoCsv(bloco, recibo::NumeroSeisDigitos(c.numero));
  bloco += ';';
  AcrescentarCampoCsv(bloco, recibo::DataDiaMesAno(c.data));
  bloco += ';';
  estado_->momento.Acrescentar(bloco, c.emitidoEm);
  bloco += ';';
  AcrescentarCampoCsv(bloco, c.pagador);
  bloco += ';';
  AcrescentarCampoCsv(bloco, c.enderecoPagador);
  bloco += ';';
  AcrescentarValorCsv(bloco, c.valorCentavos);
  for (std::string_view texto :
       {c.valorExtenso, c.referente, c.emitente, c.cpfCnpj, c.enderecoEmitente, c.local, c.saida}) {
    bloco += ';';
    AcrescentarCampoCsv(bloco, texto);
  }
  bloco += ';';
  bloco += estado_->situacoes[static_cast<std::size_t>(SituacaoDoNome(c.situacao))];
  for (std::string_view texto : {c.formaPagamento, c.referenciaPagamento, c.motivoCancelamento}) {
    bloco += ';';
    AcrescentarCampoCsv(bloco, texto);
  }
  bloco += ';';
  estado_->momento.Acrescentar(bloco, c.canceladoEm);
  for (const std::int64_t ligado : {c.substitui, c.substituidoPor}) {
    bloco += ';';
    if (ligado != 0) AcrescentarCampoCsv(bloco, recibo::NumeroSeisDigitos(ligado));
  }
  bloco += ';';
  AcrescentarItensCsv(bloco, c.itens);
  // Columns added later go after the first ones, whose places spreadsheets
  // of the users may count on.
  for (std::string_view texto : {c.cpfCnpjPagador, c.emailPagador}) {
    bloco += ';';
    AcrescentarCampoCsv(bloco, texto);
  }
  bloco += "\r\n";
}

QByteArray InicioCsv() {
  const std::string_view cabecalho = msg::scabecalhocsv.Texto();
  return QByteArrayLiteral("\xEF\xBB\xBF") + QByteArray(cabecalho.data(), static_cast<qsizetype>(cabecalho.size())) +
         "\r\n";
}

void GravarCsv(QIODevice& saida, const QByteArray& bytes) {
  errno = 0;
  if (saida.write(bytes) != bytes.size()) {
    const int erro = errno;
    const auto* arquivo = qobject_cast<const QFileDevice*>(&saida);
    throw ErroLivro(Formatar(msg::sgravarcsv.Texto(), {arquivo ? Utf8(arquivo->fileName()) : std::string()}) + "\n" +
                    (erro != 0 ? i18n::MensagemErroSistema(erro) : std::string(msg::sarquivoincompleto.Texto())));
  }
}

}  // namespace livro::interno

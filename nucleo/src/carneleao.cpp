#include "nucleo/carneleao.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdio>

#include "i18n/tabelarecursos.h"
#include "nucleo/configuracao.h"
#include "nucleo/informe.h"
#include "nucleo/nucleo.h"
#include "nucleo/saida.h"

namespace nucleo {

namespace {

// The refusals, in the user's words (module "nucleo").
const i18n::RecursoTexto scarneleaosemcpf{
    "nucleo.scarneleaosemcpf",
    "O Carnê-Leão é o de uma pessoa física: informe o CPF do emitente antes de exportar."};
const i18n::RecursoTexto scarneleaocnpj{
    "nucleo.scarneleaocnpj",
    "O Carnê-Leão é só de pessoas físicas, e o emitente tem um CNPJ (%s): a exportação é recusada."};
const i18n::RecursoTexto scarneleaonatureza{
    "nucleo.scarneleaonatureza",
    "Escolha a natureza do rendimento do emitente (aluguel, trabalho não assalariado, Receita Saúde ou outros) "
    "em Configurações, aba \"Imposto de renda\", antes de exportar para o Carnê-Leão."};
const i18n::RecursoTexto scarneleaoocupacao{
    "nucleo.scarneleaoocupacao",
    "Informe o código da ocupação do emitente (três algarismos, como na declaração) em Configurações, aba "
    "\"Imposto de renda\": %s o pede em cada linha do Carnê-Leão."};
const i18n::RecursoTexto scarneleaoregistro{
    "nucleo.scarneleaoregistro",
    "Informe o registro profissional do emitente (CRM, CRP, CRO...) em Configurações, aba \"Imposto de renda\": "
    "o Receita Saúde o pede em cada linha do Carnê-Leão."};
const i18n::RecursoTexto scarneleaocpfpagador{
    "nucleo.scarneleaocpfpagador",
    "%s pede o CPF de quem pagou, e estes recibos não o têm; informe-o em \"Dados do pagador\" e corrija "
    "cada recibo antes de exportar:\n%s"};
const i18n::RecursoTexto scarneleaoemaisrecibos{"nucleo.scarneleaoemaisrecibos", "e mais %s recibos"};
const i18n::RecursoTexto scarneleaotrabalho{"nucleo.scarneleaotrabalho", "O trabalho não assalariado"};
const i18n::RecursoTexto scarneleaosaude{"nucleo.scarneleaosaude", "O Receita Saúde"};
const i18n::RecursoTexto scarneleaohistorico{"nucleo.scarneleaohistorico", "Recibo Nº %s"};
const i18n::RecursoTexto scarneleaogravar{"nucleo.scarneleaogravar",
                                          "Não foi possível gravar o arquivo do Carnê-Leão \"%s\""};

// At most this many receipts are named in the refusal; the rest are counted.
constexpr std::size_t kRecibosNaRecusa = 20;

enum class Natureza { Aluguel, Trabalho, Saude, Outros };

struct TNatureza {
  std::string_view nome;  // as recibo.ini has it
  Natureza natureza;
  std::string_view codigo;  // the Carnê-Leão's code of the income
};
// The codes of the Carnê-Leão Web's models for the income of a person.
constexpr TNatureza kNaturezas[] = {
    {"aluguel", Natureza::Aluguel, "R01.003.001"},
    {"trabalho", Natureza::Trabalho, "R01.001.001"},
    {"saude", Natureza::Saude, "R01.001.001"},
    {"outros", Natureza::Outros, "R01.004.001"},
};

const TNatureza* NaturezaDoNome(std::string_view nome) {
  for (const TNatureza& n : kNaturezas) {
    if (n.nome == nome) return &n;
  }
  return nullptr;
}

std::string Formatado(const i18n::RecursoTexto& modelo, std::initializer_list<std::string_view> argumentos) {
  return i18n::Formatar(modelo.Texto(), argumentos);
}

// A CPF or CNPJ as the file takes it: its digits and (an alphanumeric
// CNPJ's) capitals, without the mask.
std::string SemMascara(std::string_view texto) {
  std::string nu;
  for (const char c : texto) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) nu += c;
  }
  return nu;
}

bool Cpf(const std::string& nu) {
  return nu.size() == 11 && std::all_of(nu.begin(), nu.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool Cnpj(const std::string& nu) { return nu.size() == 14; }

// A text as a field: a ";" becomes ",", a line break or other control
// character a space (nothing the user wrote is dropped), at most `limite`
// characters.
std::string Campo(std::string_view texto, int limite = kTamanhoTextoCarneLeao) {
  QString t = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
  for (QChar& c : t) {
    if (c == QLatin1Char(';')) {
      c = QLatin1Char(',');
    } else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      c = QLatin1Char(' ');
    }
  }
  const QList<uint> caracteres = t.simplified().toUcs4();
  if (caracteres.size() <= limite) return t.simplified().toStdString();
  const auto corte = caracteres.mid(0, limite);
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(corte.constData()), corte.size()).trimmed().toStdString();
}

// "1500,00": a decimal comma, no thousands separator.
std::string Valor(std::int64_t centavos) {
  const bool negativo = centavos < 0;
  const std::uint64_t v = negativo ? 0 - static_cast<std::uint64_t>(centavos) : static_cast<std::uint64_t>(centavos);
  char texto[40];
  std::snprintf(texto, sizeof texto, "%s%llu,%02llu", negativo ? "-" : "", static_cast<unsigned long long>(v / 100),
                static_cast<unsigned long long>(v % 100));
  return texto;
}

// "Aluguel de janeiro - Recibo Nº 000123": what the payment refers to, cut
// so that the receipt's number always fits.
std::string Historico(const recibo::TRecibo& r) {
  const std::string numero = Formatado(scarneleaohistorico, {recibo::NumeroSeisDigitos(r.numero)});
  const std::string sufixo = " - " + numero;
  const int resto = kTamanhoTextoCarneLeao - static_cast<int>(QString::fromStdString(sufixo).toUcs4().size());
  const std::string referente = Campo(r.referente, resto);
  return referente.empty() ? numero : referente + sufixo;
}

// The charges of the receipt the issuer pays on (IPTU, condomínio, ...).
std::int64_t Deducao(const recibo::TRecibo& r) {
  std::int64_t soma = 0;
  for (const recibo::TItem& item : r.itens) {
    if (item.pagoPeloEmitente) soma += item.centavos;
  }
  return std::max<std::int64_t>(soma, 0);
}

bool NoPeriodo(const recibo::TRecibo& r, const TPeriodoCarneLeao& periodo) {
  int ano = 0, mes = 0, dia = 0;
  if (!recibo::LerDataIso(r.data, ano, mes, dia)) return false;
  return ano == periodo.ano && (!periodo.mes || *periodo.mes == mes);
}

// What every row of the issuer shares, checked once.
struct TContexto {
  const TNatureza* natureza = nullptr;
  std::string cpfEmitente;
  std::string ocupacao;
  std::string registro;
};

std::optional<std::string> Conferir(const TEmitenteCarneLeao& e, TContexto& c) {
  c.cpfEmitente = SemMascara(e.cpfCnpj);
  if (Cnpj(c.cpfEmitente)) return Formatado(scarneleaocnpj, {e.cpfCnpj});
  if (!Cpf(c.cpfEmitente)) return std::string(scarneleaosemcpf.Texto());
  c.natureza = NaturezaDoNome(e.natureza);
  if (c.natureza == nullptr) return std::string(scarneleaonatureza.Texto());
  const bool trabalho = c.natureza->natureza == Natureza::Trabalho || c.natureza->natureza == Natureza::Saude;
  const std::string nome(c.natureza->natureza == Natureza::Saude ? scarneleaosaude.Texto() : scarneleaotrabalho.Texto());
  c.ocupacao = QString::fromStdString(e.ocupacao).trimmed().toStdString();
  const bool digitos = !c.ocupacao.empty() && c.ocupacao.size() <= 3 &&
                       std::all_of(c.ocupacao.begin(), c.ocupacao.end(), [](char d) { return d >= '0' && d <= '9'; });
  if (trabalho && !digitos) return Formatado(scarneleaoocupacao, {nome});
  if (!trabalho) c.ocupacao.clear();
  c.registro = Campo(e.registro, 30);
  if (c.natureza->natureza == Natureza::Saude && c.registro.empty()) return std::string(scarneleaoregistro.Texto());
  return std::nullopt;
}

// The row of one receipt; nothing when it needs the payer's CPF it lacks.
std::optional<std::string> Linha(const recibo::TRecibo& r, const TContexto& c) {
  const Natureza n = c.natureza->natureza;
  const bool trabalho = n == Natureza::Trabalho || n == Natureza::Saude;
  const std::string pagador = SemMascara(r.cpfCnpjPagador);
  const std::string data = recibo::DataDiaMesAno(r.data);
  const std::string valor = Valor(r.valorCentavos);
  const std::string deducao = n == Natureza::Aluguel && Deducao(r) > 0 ? Valor(Deducao(r)) : std::string();
  const std::string historico = Historico(r);
  std::array<std::string_view, 16> campos{data, c.natureza->codigo, c.ocupacao, valor, deducao, historico};
  if (Cnpj(pagador)) {
    campos[6] = "PJ";
    campos[10] = pagador;
    campos[11] = "N";  // no tax withheld that the receipt knows of
  } else {
    campos[6] = "PF";
    if (trabalho && !Cpf(pagador)) return std::nullopt;
    if (trabalho) campos[7] = pagador;
    if (n == Natureza::Trabalho) campos[9] = "S";  // the one served is not named apart
    if (n == Natureza::Saude) {
      campos[8] = pagador;
      campos[13] = "S";
      campos[14] = c.cpfEmitente;
      campos[15] = c.registro;
    }
  }
  std::size_t usados = campos.size();
  while (usados > 0 && campos[usados - 1].empty()) --usados;
  std::string linha;
  for (std::size_t i = 0; i < usados; ++i) {
    if (i > 0) linha += ';';
    linha += campos[i];
  }
  return linha;
}

std::string RecusaSemCpf(const std::vector<const recibo::TRecibo*>& semCpf, const TContexto& c) {
  std::string lista;
  for (std::size_t i = 0; i < std::min(semCpf.size(), kRecibosNaRecusa); ++i) {
    lista += "Nº " + recibo::NumeroSeisDigitos(semCpf[i]->numero) + " - " + semCpf[i]->pagador + "\n";
  }
  if (semCpf.size() > kRecibosNaRecusa) {
    lista += Formatado(scarneleaoemaisrecibos, {std::to_string(semCpf.size() - kRecibosNaRecusa)}) + "\n";
  }
  lista.pop_back();
  const bool saude = c.natureza->natureza == Natureza::Saude;
  return Formatado(scarneleaocpfpagador, {saude ? scarneleaosaude.Texto() : scarneleaotrabalho.Texto(), lista});
}

// The valid receipts of `periodo` issued under `cpfEmitente` (bare), in
// date order.
std::vector<const recibo::TRecibo*> Escolhidos(const std::vector<recibo::TRecibo>& recibos,
                                               const std::string& cpfEmitente, const TPeriodoCarneLeao& periodo) {
  std::vector<const recibo::TRecibo*> escolhidos;
  for (const recibo::TRecibo& r : recibos) {
    if (ReciboValidoCarneLeao(r) && NoPeriodo(r, periodo) && SemMascara(r.cpfCnpj) == cpfEmitente) {
      escolhidos.push_back(&r);
    }
  }
  std::stable_sort(escolhidos.begin(), escolhidos.end(), [](const recibo::TRecibo* a, const recibo::TRecibo* b) {
    return a->data != b->data ? a->data < b->data : a->numero < b->numero;
  });
  return escolhidos;
}

}  // namespace

TEmitenteCarneLeao EmitenteCarneLeao(const TConfiguracao& c) {
  return {c.CpfCnpj(), c.NaturezaRendimento(), c.Ocupacao(), c.RegistroProfissional()};
}

// The year the declaration asks for, as the statement's.
int AnoPadraoCarneLeao(int ano, int mes) { return AnoPadraoInforme(QDate(ano, mes, 1)); }

std::optional<TTotalCarneLeao> TotalCarneLeao(const std::vector<recibo::TRecibo>& recibos,
                                              const TEmitenteCarneLeao& emitente, const TPeriodoCarneLeao& periodo) {
  const std::string cpf = SemMascara(emitente.cpfCnpj);
  if (!Cpf(cpf)) return std::nullopt;
  TTotalCarneLeao total;
  const bool aluguel = emitente.natureza == "aluguel";
  for (const recibo::TRecibo* r : Escolhidos(recibos, cpf, periodo)) {
    ++total.recibos;
    total.totalCentavos += r->valorCentavos;
    if (aluguel) total.deducaoCentavos += Deducao(*r);
  }
  return total;
}

bool ReciboValidoCarneLeao(const recibo::TRecibo& recibo) {
  return recibo.situacao == recibo::Situacao::Emitido && recibo.substituidoPor == 0;
}

TCarneLeao MontarCarneLeao(const std::vector<recibo::TRecibo>& recibos, const TEmitenteCarneLeao& emitente,
                           const TPeriodoCarneLeao& periodo) {
  TCarneLeao resultado;
  TContexto contexto;
  if (std::optional<std::string> recusa = Conferir(emitente, contexto)) {
    resultado.recusa = std::move(recusa);
    return resultado;
  }
  const std::vector<const recibo::TRecibo*> escolhidos = Escolhidos(recibos, contexto.cpfEmitente, periodo);
  std::vector<const recibo::TRecibo*> semCpf;
  resultado.arquivos.emplace_back();
  for (const recibo::TRecibo* r : escolhidos) {
    std::optional<std::string> linha = Linha(*r, contexto);
    if (!linha) {
      semCpf.push_back(r);
      continue;
    }
    if (resultado.arquivos.back().size() == static_cast<std::size_t>(kLinhasPorArquivoCarneLeao)) {
      resultado.arquivos.emplace_back();
    }
    resultado.arquivos.back().push_back(std::move(*linha));
    ++resultado.recibos;
    resultado.totalCentavos += r->valorCentavos;
    if (contexto.natureza->natureza == Natureza::Aluguel) resultado.deducaoCentavos += Deducao(*r);
  }
  if (!semCpf.empty()) {
    resultado = TCarneLeao{};
    resultado.recusa = RecusaSemCpf(semCpf, contexto);
  }
  return resultado;
}

QByteArray ConteudoCarneLeao(const std::vector<std::string>& linhas) {
  QByteArray conteudo;
  for (const std::string& linha : linhas) {
    conteudo += QString::fromStdString(linha).toLatin1();
    conteudo += "\r\n";
  }
  return conteudo;
}

QString NomeArquivoCarneLeao(const QString& primeiro, std::size_t indice) {
  if (indice == 0) return primeiro;
  const QFileInfo info(primeiro);
  const QString sufixo = info.suffix();
  const QString numero = QStringLiteral("-%1").arg(indice + 1);
  // A dot that begins the name (".csv") or stands in a folder's name is no extension's.
  if (sufixo.isEmpty() || info.completeBaseName().isEmpty()) return primeiro + numero;
  return primeiro.left(primeiro.size() - sufixo.size() - 1) + numero + QLatin1Char('.') + sufixo;
}

QStringList GravarCarneLeaoConferido(const livro::TLivro& livro, const TEmitenteCarneLeao& emitente,
                                     const TPeriodoCarneLeao& periodo, const QString& caminho,
                                     const QStringList& protegidos) {
  std::vector<recibo::TRecibo> recibos;
  try {
    recibos = livro.RecibosDoAno(periodo.ano, std::nullopt);
  } catch (const livro::ErroLivro& e) {
    throw ErroExecucao(e.what());
  }
  const TCarneLeao carne = MontarCarneLeao(recibos, emitente, periodo);
  if (carne.recusa) throw ErroExecucao(*carne.recusa);
  QStringList gravados;
  for (std::size_t i = 0; i < carne.arquivos.size(); ++i) {
    const QString nome = NomeArquivoCarneLeao(caminho, i);
    // The owner's alone: the rows hold the payers' CPFs.
    const std::optional<std::string> causa = GravarArquivoConferido(nome, protegidos, ConteudoCarneLeao(carne.arquivos[i]), 0600);
    if (causa) {
      // Half a year imported is worse than none: the files before go too.
      for (const QString& g : gravados) QFile::remove(g);
      throw ErroExecucao(Formatado(scarneleaogravar, {nome.toStdString()}) + "\n" + *causa);
    }
    gravados << nome;
  }
  return gravados;
}

}  // namespace nucleo

/*
 * Exports an issuer's receipts of a year or a month to the files Carnê-Leão Web imports, and keeps
 * a label with one month's total up to date. CriarExportacaoCarneLeao ties both to the history
 * window: its action runs ExportarCarneLeao, which checks the issuer's settings, asks for period
 * and file, opens the book, writes and reports. The label is refreshed when the list's model is
 * reset; the emissor's signals merely mark the last reading as stale. That reading, a TMesLido, is
 * the state the refreshes share.
 */
#include "ui/exportarcarneleao.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>
#include <memory>
#include <tuple>

#include "brtext/formato.h"
#include "i18n/tabelarecursos.h"
#include "livro/livro.h"
#include "recibo_nome.h"
#include "ui/acoes.h"
#include "ui/campos.h"
#include "ui/emissao.h"
#include "ui/erros.h"
#include "ui/historico.h"
#include "ui/textosjanelas.h"

namespace ui {

namespace {

const i18n::RecursoTexto sexportarcarne{"janelas.sexportarcarneleao", "Exportar para o Carnê-Leão"};
const i18n::RecursoTexto sdicaexportarcarne{
    "janelas.sdicaexportarcarneleao",
    "Os recibos válidos do emitente num ano ou num mês, no arquivo que o Carnê-Leão Web importa "
    "(Escrituração, Importar Escrituração)"};
const i18n::RecursoTexto smescarne{"janelas.smescarneleao", "&Mês"};
const i18n::RecursoTexto sanocarne{"janelas.sanocarneleao", "&Ano"};
const i18n::RecursoTexto sanotodo{"janelas.sanotodocarneleao", "O ano todo"};
// The months as the list offers them.
const i18n::RecursoTexto kMeses[] = {
    {"janelas.smescarneleao01", "Janeiro"},  {"janelas.smescarneleao02", "Fevereiro"},
    {"janelas.smescarneleao03", "Março"},    {"janelas.smescarneleao04", "Abril"},
    {"janelas.smescarneleao05", "Maio"},     {"janelas.smescarneleao06", "Junho"},
    {"janelas.smescarneleao07", "Julho"},    {"janelas.smescarneleao08", "Agosto"},
    {"janelas.smescarneleao09", "Setembro"}, {"janelas.smescarneleao10", "Outubro"},
    {"janelas.smescarneleao11", "Novembro"}, {"janelas.smescarneleao12", "Dezembro"},
};
const i18n::RecursoTexto sfiltrocarne{"janelas.sfiltrocarneleao", "Arquivos do Carnê-Leão (*.csv)"};
const i18n::RecursoTexto sgravado{
    "janelas.scarneleaogravado",
    "O arquivo do Carnê-Leão foi gravado:\n%s\n\nNo Carnê-Leão Web, em Escrituração, \"Importar Escrituração\": "
    "analise o arquivo antes de importá-lo."};
// Informar fills the first %s with the number of files and the second with their paths, one to a
// line; a changed text must keep that order.
const i18n::RecursoTexto sgravados{
    "janelas.scarneleaogravados",
    "Os recibos passam de 1000 linhas, o máximo de um arquivo: o Carnê-Leão foi gravado em %s arquivos, para "
    "importar um de cada vez:\n%s"};
const i18n::RecursoTexto svazio{
    "janelas.scarneleaovazio",
    "Nenhum recibo válido do emitente no período: o arquivo gravado está vazio.\n%s"};
// Filled in this order: month and year, amount, then the count with its noun.
const i18n::RecursoTexto stotalcarne{"janelas.stotalcarneleao", "Carnê-Leão %s: %s (%s)"};
// Appended directly to stotalcarne's text, hence the leading space and dot.
const i18n::RecursoTexto sdeducaocarne{"janelas.sdeducaocarneleao", " · dedução %s"};
const i18n::RecursoTexto sdicatotalcarne{
    "janelas.sdicatotalcarneleao",
    "O total do mês para o Carnê-Leão: os recibos válidos do emitente no mês em que começa o período da lista "
    "(o mês corrente sem período)"};

QString Centavos(std::int64_t centavos) { return QString::fromStdString(brtext::FormatarCentavos(centavos)); }

// Pads both parts with zeros: year 2025 and month 3 give "03/2025".
QString MesAno(int ano, int mes) {
  return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano, 4, 10, QLatin1Char('0'));
}

// Chooses the message from the list of files written: several files, one file of zero bytes, or
// one file with content. value(0) gives an empty string on an empty list, where an index would be
// out of range.
void Informar(QWidget* pai, const QStringList& gravados) {
  QString texto;
  if (gravados.size() > 1) {
    texto = textos::Texto(sgravados, {QString::number(gravados.size()), gravados.join(QLatin1Char('\n'))});
  } else if (QFileInfo(gravados.value(0)).size() == 0) {
    texto = textos::Texto(svazio, {gravados.value(0)});
  } else {
    texto = textos::Texto(sgravado, {gravados.value(0)});
  }
  QMessageBox caixa(QMessageBox::Information, QStringLiteral(RECIBO_NOME), texto, QMessageBox::Ok, pai);
  caixa.setObjectName(QStringLiteral("msgCarneLeaoGravado"));
  caixa.exec();
}

// What the label was last read for: the month, the issuer and the book's
// counts and sums of that month (another copy's receipts and cancellations,
// which the list shows at its next search), and whether this copy has
// changed the book since.
using TTotaisMes = std::array<std::int64_t, 4>;
// The key of the label's last reading. AtualizarTotal fills it with a braced list in field order
// and compares it through std::tie, so a new field has to be added in both places.
struct TMesLido {
  int ano = 0;
  int mes = 0;
  std::string cpf;
  std::string natureza;
  // Zeros would be a real reading, that of a month without receipts; -1 stands for nothing read
  // yet.
  TTotaisMes totais{-1, -1, -1, -1};
  // True from the start, so the first refresh reads the receipts whatever the other fields hold.
  bool alterado = true;
};

// The book's counts and sums of the month, as the history's footer reads them.
TTotaisMes TotaisDoMes(const livro::TLivro& livro, const QDate& dia) {
  livro::FiltroHistorico filtro;
  filtro.de = QDate(dia.year(), dia.month(), 1);
  // The first of the next month less one day gives the last day for any month length: 15/02/2024
  // leads to 01/02, 01/03 and then 29/02/2024.
  filtro.ate = filtro.de->addMonths(1).addDays(-1);
  const livro::TotaisHistorico t = livro.Totais(filtro);
  return {t.quantidade, t.totalCentavos, t.cancelados, t.totalCanceladosCentavos};
}

// Compares the month's sums with the last reading and fetches the receipts again when something
// differs or alterado is set. An ErroLivro leaves the label empty and the reading stale; it does
// not reach the caller.
void AtualizarTotal(QLabel& rotulo, TMesLido& lido, const TformRecibos& janela, TEmissor& emissor) {
  // Just the start of the list's period counts: a list from 20/02 to 10/05 shows February's total.
  const QDate dia = janela.Filtro().de.value_or(QDate::currentDate());
  const int ano = dia.year();
  const int mes = dia.month();
  const nucleo::TEmitenteCarneLeao emitente = nucleo::EmitenteCarneLeao(emissor.Configuracao());
  // A null book is no error here: zeros and an empty list of receipts take its place below.
  livro::TLivro* livro = emissor.Livro(false);
  try {
    const TTotaisMes totais = livro != nullptr ? TotaisDoMes(*livro, dia) : TTotaisMes{};
    // alterado is tested besides the sums because a change in the book can leave all four numbers
    // as they were.
    if (!lido.alterado && std::tie(lido.ano, lido.mes, lido.cpf, lido.natureza, lido.totais) ==
                              std::tie(ano, mes, emitente.cpfCnpj, emitente.natureza, totais)) {
      return;
    }
    // Noted before the receipts are read. If that reading throws, the handler sets alterado again,
    // so a half-done refresh does not pass for a finished one.
    lido = {ano, mes, emitente.cpfCnpj, emitente.natureza, totais, false};
    const std::vector<recibo::TRecibo> recibos =
        livro != nullptr ? livro->RecibosDoAno(ano, std::nullopt) : std::vector<recibo::TRecibo>{};
    const std::optional<nucleo::TTotalCarneLeao> total =
        nucleo::TotalCarneLeao(recibos, emitente, {ano, mes});
    // Without a total the label is hidden and may keep an older month's text, which is replaced
    // before it matters again.
    rotulo.setVisible(total.has_value());
    if (total) rotulo.setText(TextoTotalCarneLeao(*total, ano, mes));
  } catch (const livro::ErroLivro&) {
    // Held by another program for now: read again at the next search.
    lido.alterado = true;
    rotulo.clear();
  }
}

}  // namespace

TformCarneLeao::TformCarneLeao(int ano, QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("dlgCarneLeao"));
  setWindowTitle(textos::Texto(sexportarcarne));
  spnAnoCarne_ = new QSpinBox(this);
  spnAnoCarne_->setObjectName(QStringLiteral("spnAnoCarne"));
  // The range comes before the value: a new QSpinBox stops at 99 and would cut a year such as 2025
  // down to that.
  spnAnoCarne_->setRange(1900, 9999);
  spnAnoCarne_->setValue(ano);
  cmbMesCarne_ = new QComboBox(this);
  cmbMesCarne_->setObjectName(QStringLiteral("cmbMesCarne"));
  // The whole year takes index 0, so each month's index is its number, Janeiro 1 to Dezembro 12.
  // Mes() depends on this order.
  cmbMesCarne_->addItem(textos::Texto(sanotodo));
  for (const i18n::RecursoTexto& mes : kMeses) cmbMesCarne_->addItem(textos::Texto(mes));
  auto* formulario = new QFormLayout;
  formulario->addRow(textos::Texto(sanocarne), spnAnoCarne_);
  formulario->addRow(textos::Texto(smescarne), cmbMesCarne_);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  botoes->setObjectName(QStringLiteral("botoesCarneLeao"));
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* arranjo = new QVBoxLayout(this);
  // The form layout was made without a parent; adding it here hands it and its fields to the
  // dialog.
  arranjo->addLayout(formulario);
  arranjo->addWidget(botoes);
}

int TformCarneLeao::Ano() const { return spnAnoCarne_->value(); }

// Index 0, the whole year, and -1, no selection, both give nullopt; Março gives 3.
std::optional<int> TformCarneLeao::Mes() const {
  const int indice = cmbMesCarne_->currentIndex();
  return indice >= 1 && indice <= 12 ? std::optional<int>(indice) : std::nullopt;
}

// The year alone gives "carne-leao-2025.csv"; with month 3 it is "carne-leao-2025-03.csv". The
// zeros keep the names in date order when sorted.
QString NomeSugeridoCarneLeao(const nucleo::TPeriodoCarneLeao& periodo) {
  QString nome = QStringLiteral("carne-leao-%1").arg(periodo.ano, 4, 10, QLatin1Char('0'));
  if (periodo.mes) nome += QStringLiteral("-%1").arg(*periodo.mes, 2, 10, QLatin1Char('0'));
  return nome + QStringLiteral(".csv");
}

// The noun is singular for exactly one receipt, so zero takes the plural. The deduction is added
// only when above zero.
QString TextoTotalCarneLeao(const nucleo::TTotalCarneLeao& total, int ano, int mes) {
  const QString quantos = QString::number(total.recibos) + QLatin1Char(' ') +
                         textos::Texto(total.recibos == 1 ? textos::srecibo : textos::srecibos);
  QString texto = textos::Texto(stotalcarne, {MesAno(ano, mes), Centavos(total.totalCentavos), quantos});
  if (total.deducaoCentavos > 0) texto += textos::Texto(sdeducaocarne, {Centavos(total.deducaoCentavos)});
  return texto;
}

// Cancelling either dialog ends the export quietly. A refusal by the settings or a failure to open
// the book is thrown as ErroExecucao for the caller to show.
void ExportarCarneLeao(QWidget* pai, TEmissor& emissor, const QDate& hoje) {
  // Read once, so the check below and the file written use the same issuer.
  const nucleo::TEmitenteCarneLeao emitente = nucleo::EmitenteCarneLeao(emissor.Configuracao());
  // What the issuer's settings lack is said before anything is asked.
  const nucleo::TCarneLeao conferido = nucleo::MontarCarneLeao({}, emitente, {hoje.year(), std::nullopt});
  // This trial run has no receipts; its refusal is the one result used.
  if (conferido.recusa) throw ErroExecucao(*conferido.recusa);
  TformCarneLeao dialogo(nucleo::AnoPadraoCarneLeao(hoje.year(), hoje.month()), pai);
  if (dialogo.exec() != QDialog::Accepted) return;
  const nucleo::TPeriodoCarneLeao periodo{dialogo.Ano(), dialogo.Mes()};
  const QString caminho = PerguntarArquivoParaSalvar(pai, QStringLiteral("dlgSalvarCarneLeao"), textos::Texto(sexportarcarne),
                                                     textos::Texto(sfiltrocarne), QStringLiteral("csv"), PastaDocumentos(),
                                                     NomeSugeridoCarneLeao(periodo));
  if (caminho.isEmpty()) return;
  livro::TLivro* livro = nullptr;
  try {
    // Opened after the questions, so a cancelled export does not ask for the book.
    livro = emissor.Livro(true);
  } catch (const livro::ErroLivro& erro) {
    throw ErroExecucao(erro.what());
  }
  if (livro == nullptr) return;
  // The writer returns the paths it wrote, which can be more than the one chosen, and the message
  // is built from them.
  Informar(pai, nucleo::GravarCarneLeaoConferido(*livro, emitente, periodo, caminho, emissor.ArquivosDoPrograma()));
}

// Returns the action and hands the label back through total. The label belongs to the window, but
// placing it is left to the caller; it has no text until the model's first reset.
QAction* CriarExportacaoCarneLeao(TformRecibos& janela, TEmissor& emissor, QLabel*& total) {
  QAction* acao = CriarAcao(janela, {"acaoCarneLeao", textos::Texto(sexportarcarne), {}, textos::Texto(sdicaexportarcarne)},
                            [&janela, &emissor] { ExportarCarneLeao(&janela, emissor, QDate::currentDate()); });
  total = new QLabel(&janela);
  total->setObjectName(QStringLiteral("lblCarneLeao"));
  total->setToolTip(textos::Texto(sdicatotalcarne));
  total->setAccessibleName(textos::Texto(sdicatotalcarne));
  // Shared by the three connections below and freed with the last of them. Each has the label as
  // its context, so they end when it is destroyed and rotulo is not used after that. The emissor,
  // held by reference, must outlive them.
  auto lido = std::make_shared<TMesLido>();
  // The signals only set the flag; the receipts are read at the next reset of the list.
  QObject::connect(&emissor, &TEmissor::LivroAlterado, total, [lido] { lido->alterado = true; });
  QObject::connect(&emissor, &TEmissor::LivroTrocado, total, [lido] { lido->alterado = true; });
  QObject::connect(janela.Modelo(), &QAbstractItemModel::modelReset, total,
                   [rotulo = total, lido, &janela, &emissor] { AtualizarTotal(*rotulo, *lido, janela, emissor); });
  return acao;
}

}  // namespace ui

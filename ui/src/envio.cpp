#include "ui/envio.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

#include "brtext/formato.h"
#include "i18n/tabelarecursos.h"
#include "impressao/comando.h"
#include "livro/livro.h"
#include "nucleo/arquivos.h"
#include "nucleo/emissao.h"
#include "recibo_nome.h"
#include "ui/acoes.h"
#include "ui/campos.h"
#include "ui/emissao.h"
#include "ui/erros.h"
#include "ui/historico.h"
#include "ui/textosjanelas.h"

namespace ui {

namespace textos {

const i18n::RecursoTexto senviaremail{"janelas.senviaremail", "Enviar por e-mail"};
const i18n::RecursoTexto sdicaenviaremail{"janelas.sdicaenviaremail",
                                          "Enviar o recibo selecionado por e-mail, com o PDF anexado (%s)"};
const i18n::RecursoTexto scopiarpdf{"janelas.scopiarpdf", "Copiar PDF"};
const i18n::RecursoTexto sdicacopiarpdf{"janelas.sdicacopiarpdf",
                                        "Copiar o arquivo PDF do recibo, para colar numa conversa ou num e-mail (%s)"};
const i18n::RecursoTexto senviar{"janelas.senviar", "Enviar"};
const i18n::RecursoTexto sdicaenviarultimo{"janelas.sdicaenviarultimo",
                                           "Enviar o último recibo emitido por e-mail, com o PDF anexado (%s)"};
const i18n::RecursoTexto sassuntoemail{"janelas.sassuntoemail", "Recibo Nº %s"};
const i18n::RecursoTexto scorpoemail{"janelas.scorpoemail",
                                     "Olá,\n\nSegue anexo o recibo Nº %s, de %s, no valor de R$ %s.\n\n"
                                     "Atenciosamente,\n%s"};
const i18n::RecursoTexto sreciboacancelado{"janelas.sreciboacancelado",
                                           "O recibo Nº %s está cancelado: não há o que enviar."};
const i18n::RecursoTexto ssemprogramaemail{
    "janelas.ssemprogramaemail",
    "Nenhum programa de e-mail foi encontrado para enviar o recibo Nº %s.\n\n"
    "A pasta do PDF será aberta com o arquivo selecionado, para que você o anexe a uma mensagem:\n%s"};
const i18n::RecursoTexto sfalhaprogramaemail{
    "janelas.sfalhaprogramaemail",
    "O programa de e-mail não pôde preparar a mensagem do recibo Nº %s.\n\n"
    "A pasta do PDF será aberta com o arquivo selecionado, para que você o anexe a uma mensagem:\n%s"};

}  // namespace textos

namespace {

QString DeUtf8(const std::string& texto) { return QString::fromStdString(texto); }

// The PDF a receipt (or a reprint) went out as, while that file is still there.
std::optional<QString> PdfSalvo(const std::string& saida) {
  const QFileInfo arquivo(DeUtf8(saida));
  if (saida.empty() || arquivo.suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0 ||
      !arquivo.isFile()) {
    return std::nullopt;
  }
  return arquivo.absoluteFilePath();
}

// What the message box says when the mail program cannot take the message.
void AvisarSemEmail(QWidget* pai, TAberturaEmail como, std::int64_t numero, const QString& pdf) {
  const i18n::RecursoTexto& modelo =
      como == TAberturaEmail::SemPrograma ? textos::ssemprogramaemail : textos::sfalhaprogramaemail;
  QMessageBox caixa(QMessageBox::Information, QStringLiteral(RECIBO_NOME),
                    textos::Texto(modelo, {DeUtf8(recibo::NumeroSeisDigitos(numero)), pdf}), QMessageBox::Ok, pai);
  caixa.setObjectName(QStringLiteral("msgSemEmail"));
  caixa.exec();
}

}  // namespace

TEmail EmailDoRecibo(const recibo::TRecibo& recibo, const QString& anexo) {
  const std::string numero = recibo::NumeroSeisDigitos(recibo.numero);
  TEmail email;
  email.para = DeUtf8(recibo.emailPagador).trimmed();
  email.assunto = textos::Texto(textos::sassuntoemail, {DeUtf8(numero)});
  email.corpo = DeUtf8(i18n::Formatar(textos::scorpoemail.Texto(),
                                      {numero, recibo::DataDiaMesAno(recibo.data),
                                       brtext::FormatarCentavos(recibo.valorCentavos), recibo.emitente}));
  email.anexo = anexo;
  return email;
}

QStringList ArgumentosXdgEmail(const TEmail& email) {
  QStringList argumentos{QStringLiteral("--attach"), email.anexo, QStringLiteral("--subject"), email.assunto,
                         QStringLiteral("--body"), email.corpo};
  // Without an address the mail program leaves "Para" for the user.
  if (!email.para.isEmpty()) argumentos << email.para;
  return argumentos;
}

QMimeData* DadosDoArquivo(const QString& arquivo) {
  auto* dados = new QMimeData;
  dados->setUrls({QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath())});
  return dados;
}

QString PdfParaEnviar(nucleo::TEmissao& emissao, std::int64_t numero, const QString& pasta) {
  const recibo::TRecibo recibo = emissao.ReciboParaReimprimir(numero);
  if (recibo.situacao == recibo::Situacao::Cancelado) {
    throw livro::ErroLivro(
        i18n::Formatar(textos::sreciboacancelado.Texto(), {recibo::NumeroSeisDigitos(numero)}));
  }
  if (std::optional<QString> salvo = PdfSalvo(recibo.saida)) return *salvo;
  // A reprint made as a PDF before (for an earlier sending too), newest first.
  const std::vector<livro::Reimpressao> reimpressoes = emissao.Livro(true)->Reimpressoes(numero);
  for (auto r = reimpressoes.rbegin(); r != reimpressoes.rend(); ++r) {
    if (r->situacao != recibo::Situacao::Emitido) continue;
    if (std::optional<QString> salvo = PdfSalvo(r->saida)) return *salvo;
  }
  // Printed on paper (or its file gone): the reprint's PDF, as "Salvar PDF"
  // of the history would make it with the name it suggests.
  const QString sugerido = nucleo::NomeSugeridoPdf(DeUtf8(recibo.pagador));
  const QString escolhido = pasta + QLatin1Char('/') + sugerido;
  // The name the reprint takes: "Recibo 000123 - PAGADOR.pdf", or with " (2)"
  // beside another book's file of that name.
  const QString caminho = nucleo::CaminhoComNumero(escolhido, sugerido, numero);
  emissao.ReimprimirPdf(recibo, nucleo::TPdfEscolhido{escolhido, sugerido, impressao::PaginaPdf(), false});
  return caminho;
}

void EnviarPorEmail(QWidget* pai, TEmissor& emissor, std::int64_t numero) {
  const QString pdf = PdfParaEnviar(emissor, numero, emissor.PastaPdf(PastaDocumentos()));
  const std::optional<recibo::TRecibo> recibo = emissor.Livro(true)->Ler(numero);
  if (!recibo) return;
  const TAberturaEmail como = AbrirProgramaEmail(EmailDoRecibo(*recibo, pdf), pai);
  if (como == TAberturaEmail::Aberta) return;
  AvisarSemEmail(pai, como, numero, pdf);
  MostrarNaPasta(pdf);
}

void CopiarPdf(TEmissor& emissor, std::int64_t numero) {
  const QString pdf = PdfParaEnviar(emissor, numero, emissor.PastaPdf(PastaDocumentos()));
  QApplication::clipboard()->setMimeData(DadosDoArquivo(pdf));
}

QAction* CriarAcoesEnvio(QTableView& lista, const TModeloHistorico& modelo, TEmissor& emissor) {
  const QList<QKeySequence> teclaEnviar{QKeySequence(Qt::CTRL | Qt::Key_E)};
  const QList<QKeySequence> teclaCopiar{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)};
  auto selecionado = [&lista, &modelo] { return modelo.Numero(LinhaSelecionada(lista)); };
  QWidget* janela = lista.window();
  QAction* enviar = CriarAcao(lista,
                              {"acaoEnviarEmail", textos::Texto(textos::senviaremail), teclaEnviar,
                               ComTecla(textos::sdicaenviaremail, teclaEnviar)},
                              [janela, &emissor, selecionado] {
                                if (const std::int64_t n = selecionado(); n > 0) EnviarPorEmail(janela, emissor, n);
                              });
  QAction* copiar = CriarAcao(lista,
                              {"acaoCopiarPdf", textos::Texto(textos::scopiarpdf), teclaCopiar,
                               ComTecla(textos::sdicacopiarpdf, teclaCopiar)},
                              [&emissor, selecionado] {
                                if (const std::int64_t n = selecionado(); n > 0) CopiarPdf(emissor, n);
                              });
  auto atualizar = [&lista, &modelo, enviar, copiar] {
    const int linha = LinhaSelecionada(lista);
    const bool vale = modelo.Numero(linha) > 0 && !modelo.Cancelado(linha);
    enviar->setEnabled(vale);
    copiar->setEnabled(vale);
  };
  QObject::connect(lista.selectionModel(), &QItemSelectionModel::selectionChanged, enviar, atualizar);
  QObject::connect(&modelo, &QAbstractItemModel::modelReset, enviar, atualizar);
  atualizar();
  return enviar;
}

QAction* CriarEnvioDoUltimo(QWidget& janela, QLabel& aviso, TEmissor& emissor) {
  auto numero = std::make_shared<std::int64_t>(0);
  const QList<QKeySequence> teclas{QKeySequence(Qt::CTRL | Qt::Key_E)};
  QAction* acao = CriarAcao(janela,
                            {"acaoEnviarUltimo", textos::Texto(textos::senviaremail), teclas,
                             ComTecla(textos::sdicaenviarultimo, teclas)},
                            [&janela, &emissor, numero] {
                              if (*numero > 0) EnviarPorEmail(&janela, emissor, *numero);
                            });
  acao->setEnabled(false);
  // Inside the notice of the last receipt, at its right end: the window's
  // controls keep their places.
  auto* botao = new QToolButton(&aviso);
  botao->setObjectName(QStringLiteral("btnEnviarUltimo"));
  botao->setAutoRaise(true);
  botao->setText(textos::Texto(textos::senviar));
  botao->setToolTip(acao->toolTip());
  botao->setAccessibleName(acao->text());
  botao->setFocusPolicy(Qt::NoFocus);  // Ctrl+E reaches it; Tab keeps its way through the fields
  QObject::connect(botao, &QToolButton::clicked, acao, &QAction::trigger);
  // The notice's text (right-aligned) moves left of it while it shows.
  // Measured when it first shows: a hidden button's text costs the
  // window's start nothing.
  botao->setFixedHeight(aviso.height());
  botao->hide();
  auto mostrar = [&aviso, botao](bool sim) {
    if (sim) {
      botao->adjustSize();
      botao->move(aviso.width() - botao->width(), 0);
    }
    botao->setVisible(sim);
    aviso.setContentsMargins(0, 0, sim ? botao->width() : 0, 0);
  };
  QObject::connect(&emissor, &nucleo::TEmissao::ReciboEmitido, botao, [acao, mostrar, numero](std::int64_t n) {
    *numero = n;
    acao->setEnabled(true);
    mostrar(true);
  });
  // Another book: its numbers are not this one's.
  QObject::connect(&emissor, &nucleo::TEmissao::LivroTrocado, botao, [acao, mostrar, numero] {
    *numero = 0;
    acao->setEnabled(false);
    mostrar(false);
  });
  return acao;
}

}  // namespace ui

#include "ui/informetrabalho.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <exception>
#include <memory>

#include "i18n/mensagens.h"
#include "livro/livro.h"
#include "nucleo/nucleo.h"
#include "nucleo/saida.h"
#include "recibo_nome.h"
#include "ui/textosjanelas.h"
#include "ui/trabalhadores.h"

namespace ui {

namespace {

const i18n::RecursoTexto sinformegravado{"janelas.sinformegravado", "O informe anual foi gravado:\n%s"};

}  // namespace

void TTrabalhoInforme::Executar() {
  bool concluido = false;
  QString erro;
  try {
    // Its own book: the window's keeps its own connections on its thread.
    const std::unique_ptr<livro::TLivro> livro = livro::AbrirLivro(pedido_.conexaoLivro, pedido_.arquivoLivro);
    concluido = nucleo::GravarInformeConferido(
        *livro, pedido_.ano, pedido_.pagador, pedido_.caminho, pedido_.protegidos,
        [this](std::size_t feitos, std::size_t total) {
          emit Progresso(static_cast<int>(feitos), static_cast<int>(total));
          return !cancelado_.load();
        });
  } catch (const std::exception& e) {
    erro = QString::fromStdString(e.what());
  }
  emit Terminado(concluido, erro);
}

void PrepararProgresso(QProgressDialog& progresso, const QString& nome, const QString& titulo,
                       const QString& rotulo) {
  progresso.setObjectName(nome);
  progresso.setWindowTitle(titulo);
  progresso.setLabelText(rotulo);
  progresso.setCancelButtonText(textos::Texto(i18n::mensagens::scancelar));
  progresso.setWindowModality(Qt::WindowModal);
  progresso.setRange(0, 0);
  progresso.setMinimumDuration(0);
  progresso.setAutoClose(false);
  progresso.setAutoReset(false);
}

bool GravarInformeComProgresso(QWidget* pai, const TPedidoInforme& pedido) {
  QProgressDialog progresso(pai);
  PrepararProgresso(progresso, QStringLiteral("dlgProgressoInforme"), textos::Texto(textos::sinformeanual),
                    textos::Texto(textos::sgravandoinforme, {QString::number(pedido.ano)}));

  TTrabalhoInforme trabalho(pedido);
  bool concluido = false;
  QString erro;
  QEventLoop espera;
  QObject::connect(&trabalho, &TTrabalhoInforme::Progresso, &progresso, [&progresso](int feitos, int total) {
    progresso.setMaximum(total);
    progresso.setValue(feitos);
  }, Qt::QueuedConnection);
  bool terminado = false;
  QObject::connect(&trabalho, &TTrabalhoInforme::Terminado, &espera, [&](bool ok, const QString& mensagem) {
    terminado = true;
    concluido = ok;
    erro = mensagem;
    espera.quit();
  }, Qt::QueuedConnection);
  QObject::connect(&progresso, &QProgressDialog::canceled, &progresso, [&trabalho] { trabalho.Cancelar(); });
  TTarefa tarefa([&trabalho] { trabalho.Executar(); });
  progresso.show();
  // A quick end (a name that is no payer's) may be delivered before the loop
  // runs, while the dialog is shown: a loop told to quit before it runs
  // would wait for ever, so it is entered only when the end is still to come.
  if (!terminado) espera.exec();
  // Left before the end only when the program quits: the job stops at once.
  if (!terminado) trabalho.Cancelar();
  tarefa.Esperar();
  progresso.hide();
  if (!erro.isEmpty()) throw nucleo::ErroExecucao(erro.toStdString());
  return concluido;
}

void AvisarInformeGravado(QWidget* pai, const QString& caminho) {
  QMessageBox caixa(QMessageBox::Information, QStringLiteral(RECIBO_NOME), textos::Texto(sinformegravado, {caminho}),
                    QMessageBox::Ok, pai);
  caixa.setObjectName(QStringLiteral("msgInformeGravado"));
  caixa.exec();
}

}  // namespace ui

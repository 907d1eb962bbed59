// The year's statement written on a worker thread while the window goes on:
// the worker opens its own book (its own connection, for the length of the
// job, with no event loop inside it), and hands its progress and its end
// back to the window's thread by queued signals; a progress dialog shows
// the payers done and Cancelar stops the job, leaving no file.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <string>

class QProgressDialog;
class QWidget;

namespace ui {

// What the statement is asked for.
struct TPedidoInforme {
  QString conexaoLivro;  // the setting Livro= (empty: the SQLite book at arquivoLivro)
  QString arquivoLivro;
  int ano = 0;
  std::optional<std::string> pagador;  // none: every payer
  QString caminho;
  QStringList protegidos;
};

// The job as the worker runs it; its signals reach the window's thread queued.
class TTrabalhoInforme final : public QObject {
  Q_OBJECT
 public:
  explicit TTrabalhoInforme(TPedidoInforme pedido) : pedido_(std::move(pedido)) {}
  // Runs the job on the calling thread (the worker's); emits Terminado.
  void Executar();
  // Asked from any thread: the job stops after the payer it is drawing.
  void Cancelar() { cancelado_ = true; }

 signals:
  void Progresso(int feitos, int total);
  // `concluido` false with no `erro`: cancelled, no file left.
  void Terminado(bool concluido, const QString& erro);

 private:
  TPedidoInforme pedido_;
  std::atomic<bool> cancelado_{false};
};

// A progress dialog of a long job over the window: `nome` its objectName,
// Cancelar, shown at once, left open until the job closes it.
void PrepararProgresso(QProgressDialog& progresso, const QString& nome, const QString& titulo,
                       const QString& rotulo);

// Writes the statement as TTrabalhoInforme does, with a progress dialog
// (objectName "dlgProgressoInforme") over `pai`, the window's event loop
// running meanwhile. True when written, false when cancelled; throws
// ErroExecucao with the user's message when it could not be written.
bool GravarInformeComProgresso(QWidget* pai, const TPedidoInforme& pedido);

// Says where the statement was written (objectName "msgInformeGravado"),
// as the program's other exports do.
void AvisarInformeGravado(QWidget* pai, const QString& caminho);

}  // namespace ui

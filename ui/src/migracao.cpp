#include "ui/migracao.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <algorithm>
#include <exception>
#include <memory>

#include "livro/livro.h"
#include "recibo_nome.h"
#include "ui/textosjanelas.h"
#include "ui/trabalhadores.h"

namespace ui {

namespace {

// The dialog of a long work, without a Cancel: a step stopped halfway is
// rolled back and begun again, which gains nothing.
std::unique_ptr<QProgressDialog> Dialogo(QWidget* janela, const QString& nome, const QString& texto, int passos) {
  auto dialogo = std::make_unique<QProgressDialog>(janela);
  dialogo->setObjectName(nome);
  dialogo->setWindowTitle(QStringLiteral(RECIBO_NOME));
  dialogo->setLabelText(texto);
  dialogo->setCancelButton(nullptr);
  dialogo->setRange(0, passos);
  dialogo->setWindowModality(Qt::WindowModal);
  dialogo->setMinimumDuration(0);
  dialogo->setAutoClose(false);
  dialogo->setAutoReset(false);
  dialogo->setValue(0);
  dialogo->show();
  return dialogo;
}

}  // namespace

bool MigracaoPendente(const QString& arquivo) {
  const int versao = livro::VersaoDoLivro(arquivo);
  return versao > 0 && versao < livro::TLivroSql::kVersaoEsquema;
}

std::string MigrarComProgresso(QWidget* janela, const QString& arquivo) {
  const int antes = livro::VersaoDoLivro(arquivo);
  if (antes <= 0 || antes >= livro::TLivroSql::kVersaoEsquema) return {};
  const int passos = livro::TLivroSql::kVersaoEsquema - antes;
  auto texto = [&](int feitos) {
    return textos::Texto(textos::smigrandolivro,
                         {arquivo, QString::number(std::min(feitos + 1, passos)), QString::number(passos)});
  };
  const std::unique_ptr<QProgressDialog> dialogo = Dialogo(janela, QStringLiteral("dlgMigracao"), texto(0), passos);
  // The steps are told from the worker to the dialog's thread (queued).
  QObject mensageiro;
  std::string erro;
  NoTrabalhador([&] {
    try {
      livro::TLivroRecibos livro(arquivo, 3000, [&](int versao) {
        QMetaObject::invokeMethod(&mensageiro, [&dialogo, texto, feitos = versao - antes - 1] {
          dialogo->setValue(feitos);
          dialogo->setLabelText(texto(feitos));
        }, Qt::QueuedConnection);
      });
    } catch (const livro::ErroLivro& e) {
      erro = e.what();
    }
  });
  return erro;
}

std::string TrabalharComProgresso(QWidget* janela, const QString& nome, const QString& texto,
                                  const std::function<std::string()>& trabalho) {
  const std::unique_ptr<QProgressDialog> dialogo = Dialogo(janela, nome, texto, 0);
  std::string resultado;
  std::exception_ptr falha;
  NoTrabalhador([&] {
    try {
      resultado = trabalho();
    } catch (...) {
      falha = std::current_exception();
    }
  });
  if (falha) std::rethrow_exception(falha);
  return resultado;
}

}  // namespace ui

#include "nucleo/saida.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "i18n/mensagens.h"
#include "brtext/texto.h"
#include "impressao/pagina.h"
#include "impressao/informe.h"
#include "nucleo/arquivos.h"
#include "nucleo/nucleo.h"

namespace nucleo {

namespace {

namespace msg = i18n::mensagens;

// Passes the writes on to `alvo` and keeps the system's reason of the first
// that fails (the file device's own text is in English, and later calls
// change errno).
class TGravacaoVigiada : public QIODevice {
 public:
  explicit TGravacaoVigiada(QIODevice& alvo) : alvo_(alvo) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  [[nodiscard]] int Erro() const { return erro_; }
  [[nodiscard]] bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* dados, qint64 tamanho) override {
    errno = 0;
    const qint64 escritos = alvo_.write(dados, tamanho);
    // A write cut short at the end of the room may still report a count:
    // the reason the system gave is kept all the same.
    const int motivo = errno;
    if (erro_ == 0 && (escritos != tamanho || motivo == EFBIG || motivo == ENOSPC || motivo == EDQUOT || motivo == EIO)) {
      erro_ = motivo != 0 ? motivo : EIO;
    }
    return escritos != tamanho ? -1 : escritos;
  }

 private:
  QIODevice& alvo_;
  int erro_ = 0;
};

// Why a write failed: the system's reason when there is one.
std::string Causa(int erro) {
  return erro != 0 ? i18n::MensagemErroSistema(erro) : std::string(msg::sarquivoincompleto.Texto());
}

// Writes a PDF drawn by `desenhar` to `caminho` through a temporary file that
// is synced and renamed, then checks it whole on disk. Returns nothing when
// it is there whole, else why not; a file taken by the file system yet not
// whole on disk is not left there.
std::optional<std::string> GravarPdfInteiro(const QString& caminho, const std::function<void(QIODevice&)>& desenhar) {
  errno = 0;
  int erro = 0;
  bool ok = false;
  {
    QSaveFile arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      TGravacaoVigiada vigia(arquivo);
      try {
        desenhar(vigia);
      } catch (const std::exception&) {
        arquivo.cancelWriting();
      }
      // Any write that failed fails the commit; the commit syncs and renames.
      errno = 0;
      ok = arquivo.commit();
      erro = vigia.Erro() != 0 ? vigia.Erro() : ok ? 0 : errno;
    } else {
      erro = errno;
    }
  }
  if (ok && PdfCompleto(caminho)) return std::nullopt;
  if (ok) QFile::remove(caminho);
  return Causa(erro);
}

}  // namespace

std::optional<std::string> GravarPdfConferido(const QString& caminho, const recibo::TRecibo& recibo,
                                              bool duasVias, const QPageLayout& pagina) {
  const std::optional<std::string> causa = GravarPdfInteiro(
      caminho, [&](QIODevice& saida) { impressao::GravarPdf(saida, recibo, duasVias, pagina); });
  if (!causa) return std::nullopt;
  return i18n::Formatar(msg::sgravarpdf.Texto(), {caminho.toStdString()}) + "\n" + *causa;
}

std::int64_t ExportarCsvConferido(const livro::TLivro& livro, const QString& caminho,
                                  const livro::FiltroHistorico& filtro,
                                  const std::function<bool(std::int64_t)>& continuar) {
  const std::string mensagem = i18n::Formatar(msg::sgravarcsv.Texto(), {caminho.toStdString()});
  QSaveFile arquivo(caminho);
  errno = 0;
  if (!arquivo.open(QIODevice::WriteOnly)) throw ErroExecucao(mensagem + "\n" + Causa(errno));
  arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  std::int64_t linhas = 0;
  try {
    linhas = livro.ExportarCsv(arquivo, filtro, continuar);
  } catch (const livro::ErroLivro& e) {
    arquivo.cancelWriting();
    throw ErroExecucao(e.what());
  }
  if (linhas < 0) {
    arquivo.cancelWriting();
    return -1;
  }
  const qint64 tamanho = arquivo.pos();
  errno = 0;
  if (!arquivo.commit()) throw ErroExecucao(mensagem + "\n" + Causa(errno));
  if (!CsvCompleto(caminho, tamanho)) {
    QFile::remove(caminho);
    throw ErroExecucao(mensagem + "\n" + Causa(0));
  }
  return linhas;
}

bool ReciboCancelado(const recibo::TRecibo& recibo) {
  return recibo.situacao == recibo::Situacao::Cancelado;
}

void GravarInformeConferido(const livro::TLivro& livro, int ano, const std::optional<std::string>& pagador,
                            const QString& caminho) {
  std::optional<std::string> nome;
  std::vector<recibo::TRecibo> recibos;
  try {
    if (pagador) {
      nome = brtext::MaiusculasUTF8(*pagador);
      bool existe = false;
      for (const livro::Pagador& p : livro.Pagadores(QString::fromStdString(*nome), 1)) existe = p.nome == *nome;
      if (!existe) throw ErroExecucao(i18n::Formatar(msg::spagadordesconhecido.Texto(), {*pagador}));
    }
    recibos = livro.RecibosDoAno(ano, nome);
  } catch (const livro::ErroLivro& e) {
    throw ErroExecucao(e.what());
  }
  const std::vector<impressao::TResumoPagador> resumo = impressao::ResumirAno(recibos, ReciboCancelado);
  const std::optional<std::string> causa =
      GravarPdfInteiro(caminho, [&](QIODevice& saida) { impressao::GravarInformePdf(saida, ano, resumo); });
  if (causa) throw ErroExecucao(i18n::Formatar(msg::sgravarinforme.Texto(), {caminho.toStdString(), *causa}));
}

}  // namespace nucleo

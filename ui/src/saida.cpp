#include "ui/saida.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>

#include "i18n/mensagens.h"
#include "impressao/comando.h"
#include "livro/arquivos.h"
#include "ui/erros.h"

namespace ui {

namespace {

namespace msg = i18n::mensagens;

// Why a write failed: the system's reason when there is one.
std::string Causa(int erro) {
  return erro != 0 ? i18n::MensagemErroSistema(erro) : std::string(msg::sarquivoincompleto.Texto());
}

}  // namespace

std::optional<std::string> GravarPdfConferido(const QString& caminho, const impressao::DadosRecibo& dados,
                                              const impressao::MarcasRecibo& marcas, bool duasVias) {
  const std::string mensagem = i18n::Formatar(msg::sgravarpdf.Texto(), {caminho.toStdString()});
  errno = 0;
  int erro = 0;
  bool ok = false;
  {
    QSaveFile arquivo(caminho);
    if (arquivo.open(QIODevice::WriteOnly)) {
      try {
        impressao::GravarPdf(arquivo, dados, marcas, duasVias);
      } catch (const std::exception&) {
        arquivo.cancelWriting();
      }
      // Any write that failed fails the commit; the commit syncs and renames.
      ok = arquivo.commit();
    }
    erro = errno;
  }
  if (ok && livro::PdfCompleto(caminho)) return std::nullopt;
  if (ok) {
    QFile::remove(caminho);
    erro = 0;
  }
  return mensagem + "\n" + Causa(erro);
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
  if (!livro::CsvCompleto(caminho, tamanho)) {
    QFile::remove(caminho);
    throw ErroExecucao(mensagem + "\n" + Causa(0));
  }
  return linhas;
}

}  // namespace ui

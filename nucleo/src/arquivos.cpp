#include "nucleo/arquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "livro/livro.h"
#include "recibo/recibo.h"

namespace nucleo {

const i18n::RecursoTexto snomepdf{"nucleo.snomepdf", "Recibo"};
const i18n::RecursoTexto snomepdfpagador{"nucleo.snomepdfpagador", "Recibo - %s"};
const i18n::RecursoTexto snomepdfnumero{"nucleo.snomepdfnumero", "Recibo %s"};
const i18n::RecursoTexto snomepdfnumeropagador{"nucleo.snomepdfnumeropagador", "Recibo %s - %s"};

namespace {

QString Formatado(const i18n::RecursoTexto& modelo, std::initializer_list<std::string_view> argumentos) {
  return QString::fromStdString(i18n::Formatar(modelo.Texto(), argumentos));
}

// The payer's part of a name made by snomepdfpagador; none when the name is
// not one of its.
std::optional<QString> PagadorDoNome(const QString& base) {
  const QString modelo = QString::fromUtf8(snomepdfpagador.Texto().data(),
                                           static_cast<qsizetype>(snomepdfpagador.Texto().size()));
  const qsizetype marca = modelo.indexOf(QStringLiteral("%s"));
  if (marca < 0) return std::nullopt;
  const QString antes = modelo.left(marca);
  const QString depois = modelo.mid(marca + 2);
  if (base.size() < antes.size() + depois.size() || !base.startsWith(antes) || !base.endsWith(depois)) {
    return std::nullopt;
  }
  return base.mid(antes.size(), base.size() - antes.size() - depois.size());
}

}  // namespace

bool PdfCompleto(const QString& caminho) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly)) return false;
  const qint64 tamanho = arquivo.size();
  if (tamanho < 64 || !arquivo.read(5).startsWith("%PDF-")) return false;
  const qint64 inicio = std::max<qint64>(0, tamanho - 1024);
  if (!arquivo.seek(inicio)) return false;
  const QByteArray fim = arquivo.readAll();
  if (fim.size() != tamanho - inicio) return false;
  const qsizetype marca = fim.lastIndexOf("%%EOF");
  return marca >= 0 && fim.mid(marca + 5).trimmed().isEmpty();
}

bool CsvCompleto(const QString& caminho, std::int64_t tamanho) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly) || arquivo.size() != tamanho || tamanho < 2) return false;
  return arquivo.seek(tamanho - 2) && arquivo.read(2) == "\r\n";
}

QString ParaNomeDeArquivo(QString texto) {
  for (QChar& c : texto) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control ||
        c.category() == QChar::Other_Format || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      c = QLatin1Char('-');
    } else if (c == QLatin1Char('"')) {
      c = QLatin1Char('\'');
    }
  }
  texto = texto.simplified();
  while (texto.startsWith(QLatin1Char('.'))) texto.remove(0, 1);
  return Encurtado(texto);
}

QString Encurtado(const QString& texto) {
  // A file name holds 255 bytes: the payer's part stays well below, with
  // room for "Recibo 000123 - ", a " (2)" and ".pdf" around it.
  QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
  qsizetype fim = 0;
  qsizetype bytes = 0;
  for (int caracteres = 0; caracteres < kCaracteresNome; ++caracteres) {
    const qsizetype proximo = limites.toNextBoundary();
    if (proximo < 0) break;
    bytes += QStringView(texto).mid(fim, proximo - fim).toUtf8().size();
    if (bytes > kBytesNome) break;
    fim = proximo;
  }
  return fim == texto.size() ? texto : texto.left(fim).trimmed();
}

bool NomeCabeNoDisco(const QString& escolhido, const QString& sugerido) {
  const QString nome = QFileInfo(escolhido).fileName();
  // A name kept as suggested takes the number and maybe a " (2)".
  const qsizetype acrescimo = nome == sugerido ? 32 : 0;
  return QFile::encodeName(nome).size() + acrescimo <= kMaximoBytesNome;
}

QString NomeSugeridoPdf(const QString& pagador) {
  const QString nome = ParaNomeDeArquivo(pagador);
  return (nome.isEmpty() ? Formatado(snomepdf, {}) : Formatado(snomepdfpagador, {nome.toStdString()})) +
         QStringLiteral(".pdf");
}

QString CaminhoComNumero(const QString& escolhido, const QString& sugerido, std::int64_t numero) {
  const QFileInfo info(escolhido);
  if (numero <= 0 || info.fileName() != sugerido) return escolhido;
  const std::string numeroTexto = recibo::NumeroSeisDigitos(numero);
  QString base = sugerido;
  base.chop(4);  // ".pdf"
  const std::optional<QString> pagador = PagadorDoNome(base);
  const QString comNumero = pagador ? Formatado(snomepdfnumeropagador, {numeroTexto, pagador->toStdString()})
                                    : Formatado(snomepdfnumero, {numeroTexto});
  const QDir pasta = info.absoluteDir();
  QString caminho = pasta.filePath(comNumero + QStringLiteral(".pdf"));
  for (int n = 2; QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink(); ++n) {
    caminho = pasta.filePath(QStringLiteral("%1 (%2).pdf").arg(comNumero).arg(n));
  }
  return caminho;
}

}  // namespace nucleo

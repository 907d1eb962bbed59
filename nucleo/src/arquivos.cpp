#include "nucleo/arquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringView>
#include <QTextBoundaryFinder>

#include "livro/livro.h"
#include "recibo/recibo.h"

namespace nucleo {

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
  return nome.isEmpty() ? QStringLiteral("Recibo.pdf") : QStringLiteral("Recibo - %1.pdf").arg(nome);
}

QString CaminhoComNumero(const QString& escolhido, const QString& sugerido, std::int64_t numero) {
  const QFileInfo info(escolhido);
  if (numero <= 0 || info.fileName() != sugerido) return escolhido;
  const QString numeroTexto = QString::fromStdString(recibo::NumeroSeisDigitos(numero));
  QString base = sugerido;
  base.chop(4);  // ".pdf"
  const QString comNumero = base.startsWith(QStringLiteral("Recibo - "))
                                ? QStringLiteral("Recibo %1 - %2").arg(numeroTexto, base.mid(9))
                                : QStringLiteral("Recibo %1").arg(numeroTexto);
  const QDir pasta = info.absoluteDir();
  QString caminho = pasta.filePath(comNumero + QStringLiteral(".pdf"));
  for (int n = 2; QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink(); ++n) {
    caminho = pasta.filePath(QStringLiteral("%1 (%2).pdf").arg(comNumero).arg(n));
  }
  return caminho;
}

}  // namespace nucleo

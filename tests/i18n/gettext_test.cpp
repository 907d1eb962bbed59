// The PO reader against GNU gettext and polib. For each file, what our reader
// reads (context, English text, plural, translations, flags, references, the
// header's fields) must equal what polib reads in the file, and what polib
// reads in msgcat's rewrite of it (GNU's own reading, written out plainly).
// The files: every generated catalog, the program's own, a fixture with every
// kind of line (LF and CR LF), and PO files made by msgunfmt from installed
// .mo files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "i18n/po.h"

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QByteArray Ler(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// polib's view of a header: "field: value" lines, a line without ":"
// continuing the field before it.
void CamposDoCabecalho(std::string_view texto, QJsonObject& campos) {
  QString chave;
  bool temChave = false;
  const QStringList linhas = Q(texto).split(QLatin1Char('\n'));
  for (int i = 0; i < linhas.size(); ++i) {
    const QString& l = linhas[i];
    if (i == linhas.size() - 1 && l.isEmpty()) break;
    const auto doisPontos = l.indexOf(QLatin1Char(':'));
    if (doisPontos >= 0) {
      chave = l.left(doisPontos);
      temChave = true;
      campos[chave] = l.mid(doisPontos + 1).trimmed();
    } else if (temChave) {
      campos[chave] = campos[chave].toString() + QLatin1Char('\n') + l.trimmed();
    }
  }
}

QJsonArray Lista(const std::vector<std::string_view>& v) {
  QJsonArray a;
  for (auto s : v) a.append(Q(s));
  return a;
}

// Our reading, in the shape polib_json.py prints.
QJsonObject NossaLeitura(const QByteArray& bytes) {
  const std::string_view texto(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  i18n::LeitorPO leitor(texto);
  i18n::EntradaPO e;
  QJsonObject cabecalho;
  QJsonArray marcasCabecalho;
  QJsonArray entradas;
  bool temCabecalho = false;
  while (leitor.Proxima(e)) {
    if (e.Cabecalho() && !temCabecalho) {
      temCabecalho = true;
      if (!e.traducoes.empty()) CamposDoCabecalho(e.traducoes[0], cabecalho);
      marcasCabecalho = Lista(e.marcas);
      continue;
    }
    QJsonObject o;
    o["msgctxt"] = e.temContexto ? QJsonValue(Q(e.contexto)) : QJsonValue(QJsonValue::Null);
    o["msgid"] = Q(e.id);
    o["msgid_plural"] = e.temPlural ? Q(e.idPlural) : QString();
    QJsonObject formas;
    if (e.temPlural) {
      for (std::size_t k = 0; k < e.traducoes.size(); ++k) formas[QString::number(k)] = Q(e.traducoes[k]);
      o["msgstr"] = QString();
    } else {
      o["msgstr"] = e.traducoes.empty() ? QString() : Q(e.traducoes[0]);
    }
    o["msgstr_plural"] = formas;
    o["flags"] = Lista(e.marcas);
    o["referencias"] = Lista(e.referencias);
    entradas.append(o);
  }
  QJsonObject r;
  r["cabecalho"] = cabecalho;
  r["cabecalhoMarcas"] = marcasCabecalho;
  r["entradas"] = entradas;
  r["erros"] = static_cast<qint64>(leitor.Erros());
  return r;
}

QJsonObject Polib(const QStringList& arquivos) {
  QProcess p;
  p.start(QStringLiteral(RECIBO_PYTHON_POLIB), QStringList{QStringLiteral(RECIBO_POLIB_JSON)} + arquivos);
  if (!p.waitForFinished(240000) || p.exitCode() != 0) {
    ADD_FAILURE() << "polib_json.py failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

bool Executar(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (!ok) ADD_FAILURE() << programa.toStdString() << ' ' << argumentos.join(' ').toStdString() << ": "
                         << p.readAllStandardError().toStdString();
  return ok;
}

std::string Json(const QJsonValue& v) {
  if (v.isObject()) return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact).toStdString();
  if (v.isArray()) return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString();
  return QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString();
}

// Our reading of each file against polib's of it and of msgcat's rewrite.
// GNU keeps the CR of a CR LF line end inside comments ("#: key\r"), so
// msgcat is given the file with LF line ends; a PO string holds no raw CR,
// so nothing else changes.
void Comparar(const QStringList& arquivos) {
  ASSERT_FALSE(arquivos.isEmpty());
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  QStringList reescritos;
  for (int i = 0; i < arquivos.size(); ++i) {
    const QString lf = temp.filePath(QString::number(i) + QStringLiteral("-lf.po"));
    QFile copia(lf);
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write(Ler(arquivos[i]).replace("\r\n", "\n"));
    copia.close();
    const QString saida = temp.filePath(QString::number(i) + QStringLiteral(".po"));
    if (!Executar(QStringLiteral(RECIBO_MSGCAT), {QStringLiteral("--no-wrap"), QStringLiteral("-o"), saida, lf})) return;
    reescritos << saida;
  }
  const QJsonObject polib = Polib(arquivos + reescritos);
  for (int i = 0; i < arquivos.size(); ++i) {
    SCOPED_TRACE(arquivos[i].toStdString());
    QJsonObject nossa = NossaLeitura(Ler(arquivos[i]));
    EXPECT_EQ(nossa.take("erros").toInteger(), 0);
    for (const QString& deles : {arquivos[i], reescritos[i]}) {
      const QJsonObject outra = polib[deles].toObject();
      SCOPED_TRACE(deles == arquivos[i] ? "polib" : "polib after msgcat");
      EXPECT_EQ(nossa["cabecalho"], outra["cabecalho"])
          << Json(nossa["cabecalho"]) << "\n" << Json(outra["cabecalho"]);
      EXPECT_EQ(nossa["cabecalhoMarcas"], outra["cabecalhoMarcas"]);
      const QJsonArray a = nossa["entradas"].toArray();
      const QJsonArray b = outra["entradas"].toArray();
      EXPECT_EQ(a.size(), b.size());
      for (qsizetype k = 0; k < std::min(a.size(), b.size()); ++k) {
        if (a[k] != b[k]) {
          ADD_FAILURE() << "entry " << k << "\nours:  " << Json(a[k]) << "\ntheirs: " << Json(b[k]);
          break;
        }
      }
    }
  }
}

TEST(ContraGettext, OsCatalogosGerados) {
  QStringList arquivos;
  const QDir pasta(QStringLiteral(RECIBO_PASTA_CATALOGOS_QT));
  for (const QString& n : pasta.entryList(QDir::Files)) arquivos << pasta.filePath(n);
  EXPECT_GT(arquivos.size(), 100);
  arquivos << QStringLiteral(RECIBO_CATALOGOS_PROPRIOS);
  Comparar(arquivos);
}

TEST(ContraGettext, UmArquivoComTodoTipoDeLinhaEmLFECRLF) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QByteArray lf = Ler(QStringLiteral(RECIBO_DADOS_I18N "/sintaxe.po"));
  ASSERT_FALSE(lf.isEmpty());
  QByteArray crlf = lf;
  crlf.replace("\n", "\r\n");
  const QString caminho = temp.filePath(QStringLiteral("sintaxe-crlf.po"));
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(crlf);
  f.close();
  EXPECT_EQ(NossaLeitura(lf), NossaLeitura(crlf));
  EXPECT_EQ(NossaLeitura(lf)["entradas"].toArray().size(), 11);
  Comparar({QStringLiteral(RECIBO_DADOS_I18N "/sintaxe.po"), caminho});
}

// Real translations of other programs, with contexts, plurals, escapes and
// long wrapped texts.
TEST(ContraGettext, ArquivosPODeArquivosMOInstalados) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  QStringList arquivos;
  const QDir pasta(QStringLiteral("/usr/share/locale/pt_BR/LC_MESSAGES"));
  for (const char* nome : {"glib20", "gtk20", "coreutils", "libc", "bash", "tar", "dpkg", "wget",
                           "xz", "gettext-tools", "findutils", "diffutils", "make"}) {
    const QString mo = pasta.filePath(QString::fromLatin1(nome) + QStringLiteral(".mo"));
    if (!QFile::exists(mo)) continue;
    const QString po = temp.filePath(QString::fromLatin1(nome) + QStringLiteral(".po"));
    if (!Executar(QStringLiteral(RECIBO_MSGUNFMT), {QStringLiteral("-o"), po, mo})) return;
    arquivos << po;
  }
  ASSERT_GE(arquivos.size(), 3) << "too few .mo files in " << pasta.path().toStdString();
  Comparar(arquivos);
}

}  // namespace

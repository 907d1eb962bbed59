#include "nucleo/pedido.h"

#include <QString>
#include <algorithm>

namespace nucleo {

namespace {

// An option's name as the job's parser reads it: its dashes and any value
// after "=" left out; empty for an argument that is no option.
QString NomeDaOpcao(const QString& argumento) {
  QString nome = argumento.section(QLatin1Char('='), 0, 0);
  if (!nome.startsWith(QLatin1Char('-'))) return {};
  while (nome.startsWith(QLatin1Char('-'))) nome.remove(0, 1);
  return nome;
}

}  // namespace

bool PedeCopia(const QStringList& argumentos) {
  return argumentos.contains(QStringLiteral("--copiar-livro-para"));
}

bool DesenhaPdf(const QStringList& argumentos) {
  return std::any_of(argumentos.begin(), argumentos.end(),
                     [](const QString& a) { return NomeDaOpcao(a) == QLatin1String("informe-anual"); });
}

bool SoPedeAjuda(const QStringList& argumentos) {
  if (!PedeLinhaDeComando(argumentos) || PedeCopia(argumentos)) return false;
  // The parser takes one dash or two before a name; a third is part of it.
  static const QStringList kAjuda = {QStringLiteral("-h"), QStringLiteral("--h"), QStringLiteral("-help"),
                                     QStringLiteral("--help")};
  return std::all_of(argumentos.begin(), argumentos.end(), [](const QString& a) { return kAjuda.contains(a); });
}

bool PedeLinhaDeComando(const QStringList& argumentos) {
  if (argumentos.isEmpty()) return false;
  if (PedeCopia(argumentos)) return true;
  const QString& primeiro = argumentos.front();
  if (primeiro == QLatin1String("-h")) return true;
  if (!primeiro.startsWith(QLatin1String("--"))) return false;  // "-platform xcb" and the like: the window's
  // Qt reads its own options with two dashes too; they go to the window.
  static const QStringList kOpcoesQt = {
      QStringLiteral("platform"),   QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
      QStringLiteral("plugin"),     QStringLiteral("display"),            QStringLiteral("style"),
      QStringLiteral("stylesheet"), QStringLiteral("geometry"),           QStringLiteral("qwindowgeometry"),
      QStringLiteral("qwindowtitle"), QStringLiteral("qwindowicon"),      QStringLiteral("reverse"),
      QStringLiteral("session"),    QStringLiteral("widgetcount"),        QStringLiteral("nograb"),
      QStringLiteral("dograb"),     QStringLiteral("sync"),               QStringLiteral("name"),
      QStringLiteral("title")};
  const QString nome = primeiro.mid(2).section(QLatin1Char('='), 0, 0);
  return !kOpcoesQt.contains(nome);
}

}  // namespace nucleo

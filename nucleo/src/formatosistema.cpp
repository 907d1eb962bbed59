#include "nucleo/formatosistema.h"

#include "brtext/formato.h"

namespace nucleo {
namespace {

// Qt's date pattern into ours: months are "m", other letters literal.
std::string PadraoData(const QString& qt) {
  std::string r;
  for (qsizetype i = 0; i < qt.size(); ++i) {
    const QChar c = qt.at(i);
    if (c == QLatin1Char('\'')) {
      const qsizetype fim = qt.indexOf(QLatin1Char('\''), i + 1);
      const qsizetype ate = fim < 0 ? qt.size() : fim + 1;
      r += qt.mid(i, ate - i).toStdString();
      i = ate - 1;
    } else if (c == QLatin1Char('d') || c == QLatin1Char('y')) {
      r += static_cast<char>(c.unicode());
    } else if (c == QLatin1Char('M')) {
      r += 'm';
    } else if (c.isLetter()) {
      r += '\'';
      r += QString(c).toStdString();
      r += '\'';
    } else {
      r += QString(c).toStdString();
    }
  }
  return r;
}

}  // namespace

TOrdemData OrdemDaData(const QString& padrao) {
  TOrdemData r{{}, QLatin1Char('/')};
  bool achouSeparador = false;
  for (const QChar c : padrao) {
    const QChar l = c.toLower();
    if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')) {
      if (!r.ordem.contains(l)) r.ordem += l;
    } else if (!r.ordem.isEmpty() && !achouSeparador && !c.isLetter() && c != QLatin1Char('\'')) {
      r.separador = c;
      achouSeparador = true;
    }
  }
  for (const QChar c : QStringLiteral("dmy")) {
    if (!r.ordem.contains(c)) r.ordem += c;
  }
  return r;
}

QLocale LocaleDosFormatos(const QLocale& sistema) {
  if (sistema.language() == QLocale::Portuguese) return sistema;
  return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

brtext::ConfiguracaoFormato FormatoDoLocale(const QLocale& local) {
  brtext::ConfiguracaoFormato f = brtext::ConfiguracaoFormato::Brasileira();
  f.SeparadorDecimal = local.decimalPoint().toStdString();
  if (f.SeparadorDecimal.empty()) f.SeparadorDecimal = std::string(1, ',');
  f.SeparadorMilhar = local.groupSeparator().toStdString();
  if (f.SeparadorMilhar == f.SeparadorDecimal) f.SeparadorMilhar.clear();
  const QString curta = local.dateFormat(QLocale::ShortFormat);
  f.FormatoDataCurta = PadraoData(curta);
  f.FormatoDataLonga = PadraoData(local.dateFormat(QLocale::LongFormat));
  // The short date's separator, where it is one byte.
  if (const QChar separador = OrdemDaData(curta).separador; separador.unicode() < 0x80) {
    f.SeparadorData = static_cast<char>(separador.unicode());
  }
  for (int m = 1; m <= 12; ++m) {
    f.NomesMeses[static_cast<std::size_t>(m - 1)] = local.monthName(m, QLocale::LongFormat).toStdString();
    f.NomesMesesCurtos[static_cast<std::size_t>(m - 1)] = local.monthName(m, QLocale::ShortFormat).toStdString();
  }
  for (int d = 0; d < 7; ++d) {
    const int qt = d == 0 ? 7 : d;  // ours start on Sunday, Qt's on Monday
    f.NomesDias[static_cast<std::size_t>(d)] = local.dayName(qt, QLocale::LongFormat).toStdString();
    f.NomesDiasCurtos[static_cast<std::size_t>(d)] = local.dayName(qt, QLocale::ShortFormat).toStdString();
  }
  return f;
}

void CarregarFormatoDoSistema(const QLocale& sistema) {
  const QLocale local = LocaleDosFormatos(sistema);
  brtext::FormatoPadrao() = FormatoDoLocale(local);
  // Qt's own widgets (the date picker and its calendar) follow the same locale.
  QLocale::setDefault(local);
}

}  // namespace nucleo

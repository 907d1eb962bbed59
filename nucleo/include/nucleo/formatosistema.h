// The program's number and date settings, taken once at start from the
// system's locale.
#pragma once

#include <QLocale>

namespace brtext {
struct ConfiguracaoFormato;
}

namespace nucleo {

// The locale the program formats numbers and dates under: the system's when
// it is Portuguese, Brazilian Portuguese otherwise (C, English, German...: a
// receipt in reais never takes a dot decimal or an English date).
[[nodiscard]] QLocale LocaleDosFormatos(const QLocale& sistema);

// Day, month and year in the order a Qt date pattern has them ("dmy",
// "ymd"...; one it lacks goes at the end) and the separator the pattern puts
// after the first of them ('/' when it has none).
struct TOrdemData {
  QString ordem;
  QChar separador;
};
[[nodiscard]] TOrdemData OrdemDaData(const QString& padrao);

// Format settings read from a locale as it stands.
[[nodiscard]] brtext::ConfiguracaoFormato FormatoDoLocale(const QLocale& local);

// Fills brtext::FormatoPadrao() from LocaleDosFormatos(sistema) and makes that
// locale Qt's default (once, at start, before the window exists).
void CarregarFormatoDoSistema(const QLocale& sistema = QLocale::system());

}  // namespace nucleo

// What the window tests' helper programs share: they start as the program
// does, and talk to the test through stdout, one line a thing.
#pragma once

#include <QString>
#include <cstdio>

#include "i18n/traducoes.h"
#include "recibo_nome.h"
#include "ui/aplicacao.h"

namespace suporte {

// One line to the test, at once: the test reads it while the program runs.
inline void Dizer(const QString& linha) {
  std::printf("%s\n", linha.toUtf8().constData());
  std::fflush(stdout);
}

// The program's own application object, started as the program starts it:
// the catalogs loaded before it exists, Qt's texts through them and the
// program's name right after.
class AplicacaoDoPrograma : public ui::TAplicacao {
 public:
  AplicacaoDoPrograma(int& argc, char** argv) : ui::TAplicacao((i18n::CarregarTraducoes(), argc), argv) {
    i18n::InstalarTradutorQt(*this);
    setApplicationName(QStringLiteral(RECIBO_NOME));
  }
};

}  // namespace suporte

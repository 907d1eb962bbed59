// The letterhead of the settings (Timbre=) made the one every sheet and
// statement of this run carries.
#pragma once

#include <QString>
#include <string>

namespace nucleo {

class TConfiguracao;

// The letterhead file `Timbre=` names, as an absolute path: a relative one
// is taken from the settings file's folder; "" when none is set.
[[nodiscard]] QString ArquivoTimbre(const TConfiguracao& configuracao);

// Reads that file once and puts it in use (impressao::UsarTimbre); none in
// use when none is set or it cannot be read. Returns why it could not be
// read, in Portuguese, for the caller to say once; "" otherwise.
std::string UsarTimbreDaConfiguracao(const TConfiguracao& configuracao);

}  // namespace nucleo

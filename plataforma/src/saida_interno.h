// What the outputs' decision (saida_comum.cpp) asks of each system.
#pragma once

#include <optional>
#include <string>

namespace plataforma::interno {

// The path the link at `caminho` names, taken from the link's folder when
// relative; nothing (errno) when it is no link or cannot be read, and always
// on Windows, which follows no link for an output.
[[nodiscard]] std::optional<std::string> AlvoDoLink(const std::string& caminho);

// `caminho` as two names of one file compare equal: absolute, its folder's
// links resolved (POSIX), case aside (Windows). The path as it is when its
// folder cannot be resolved.
[[nodiscard]] std::string NomeComparavel(const std::string& caminho);

// The folder a path names its file in ("." for a bare name).
[[nodiscard]] std::string PastaDe(const std::string& caminho);

}  // namespace plataforma::interno

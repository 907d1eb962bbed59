#pragma once
// The end of a test program, once its application object is gone: its result
// handed to the system.
//
// Under Windows the process is ended here, its output flushed, without the
// DLLs' own teardown: under Wine a test program whose worker threads read the
// book sometimes never finishes that teardown after main returns (its one
// thread left waiting on the Wine server), and ctest then waits for it until
// its time-out although every case has passed and said so.

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace suporte {

inline int FimDoTeste(int resultado) {
#ifdef _WIN32
  std::fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(resultado));
#endif
  return resultado;
}

}  // namespace suporte

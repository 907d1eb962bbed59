// The window's stall as a failure of the benchmark and of the whole run.
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

// A stall of `piorMs` over the limit (kTravamentoMaximoMs): the benchmark
// fails with the figure in its message (a benchmark that fails shows no
// counters), said of `quando` ("during a search"), and the run with it.
void JulgarTravamento(benchmark::State& estado, double piorMs, const char* quando);

// The main() of the benchmarks that show a window: offscreen unless told
// otherwise, `registrar`'s benchmarks run, and a non-zero exit when any
// stalled over the limit (said of `quando`).
int RodarComJanela(int argc, char** argv, void (*registrar)(), const char* quando);

}  // namespace bench

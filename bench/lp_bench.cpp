// The program's iteration against the literal one on random sparse problems, and the cost
// of writing the results file. Time per iteration is reported as the counter "per_iter";
// the first K iterations are measured for several K to show how it grows with the run.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "literal_simplex.h"
#include "lp/gerror.h"
#include "lp/problem_data.h"
#include "lp/progress.h"
#include "lp/results_file.h"
#include "lp/simplex.h"
#include "random_problem.h"

using namespace lp;

namespace {

// Output that goes nowhere, so that only the formatting is measured.
class NullBuf : public std::streambuf {
  protected:
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// Blocks written by the program's iteration (one per iteration), counted through its
// progress display.
std::int64_t blocks = 0;
void CountBlock(std::int64_t) {
    ++blocks;
}

struct Quiet {
    Quiet() {
        SetIterationDisplay(CountBlock);
        SetGlobalErrorSink(GlobalErrorToStderr);
    }
} quiet;

void Report(benchmark::State& state, std::int64_t iterations_per_run) {
    state.counters["per_iter"] =
        benchmark::Counter(double(iterations_per_run) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pivots"] = double(iterations_per_run);
}

// Arguments: rows, iterations measured.
void BM_ProgramIteration(benchmark::State& state) {
    BuildRandomProblem(std::int32_t(state.range(0)), 7);
    NullBuf sink;
    std::ostream out(&sink);
    std::int64_t pivots = 0;
    for (auto _ : state) {
        blocks = 0;
        RunSimplex(out, state.range(1));
        pivots = blocks;  // the run stops after that many pivots, or earlier at its verdict
    }
    Report(state, pivots);
}

void BM_LiteralIteration(benchmark::State& state) {
    BuildRandomProblem(std::int32_t(state.range(0)), 7);
    NullBuf sink;
    std::ostream out(&sink);
    for (auto _ : state) LiteralSolve(out, true, state.range(1), false);
    Report(state, state.range(1));
}

void BM_ProgramEcho(benchmark::State& state) {
    BuildRandomProblem(std::int32_t(state.range(0)), 7);
    NullBuf sink;
    std::ostream out(&sink);
    for (auto _ : state) WriteInputEcho(out);
    state.SetItemsProcessed(state.iterations() * std::int64_t(n) * (m + 1) + m);
}

void BM_LiteralEcho(benchmark::State& state) {
    BuildRandomProblem(std::int32_t(state.range(0)), 7);
    NullBuf sink;
    std::ostream out(&sink);
    for (auto _ : state) LiteralEcho(out);
    state.SetItemsProcessed(state.iterations() * std::int64_t(n) * (m + 1) + m);
}

// 200 x 400, 1000 x 2000 and 3000 x 6000, first 25, 100 and 400 iterations (the literal one
// only as far as it takes reasonable time).
BENCHMARK(BM_ProgramIteration)
    ->ArgsProduct({{200, 1000, 3000}, {25, 100, 400}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralIteration)
    ->Args({200, 25})
    ->Args({200, 100})
    ->Args({200, 400})
    ->Args({1000, 25})
    ->Args({1000, 100})
    ->Args({3000, 25})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ProgramEcho)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralEcho)->Arg(200)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

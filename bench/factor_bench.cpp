// The basis factor on netlib optimal bases: the build, FTRAN of the model's columns and
// BTRAN of unit vectors (hypersparse and ordinary), and runs of Forrest-Tomlin updates.
// Each model is solved once by the primal simplex to find its optimal basis. The models
// are read from $TABULON_NETLIB, by default the netlib folder beside the repository.
//   build/bench/factor_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/factor.h"
#include "model/mps_reader.h"
#include "model/primal_simplex.h"

namespace {

const char* const kModels[] = {"25fv47", "bnl2", "80bau3b", "maros-r7", "degen3", "fit2p"};

struct Case {
    model::Model model;
    std::vector<int> basic_index;  // the optimal basis
    std::vector<int> nonbasic;     // structurals outside it
};

// The model and its optimal basis, found once; null when the model cannot be read or solved.
const Case* GetCase(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Case>> cases;
    auto found = cases.find(name);
    if (found != cases.end()) return found->second.get();
    const char* dir = std::getenv("TABULON_NETLIB");
    const std::string path = std::string(dir ? dir : TABULON_NETLIB_DIR) + "/" + name + ".mps.gz";
    auto c = std::make_unique<Case>();
    std::string error;
    model::MpsDetails details;
    model::SimplexResult result;
    if (model::readMpsFile(path, c->model, error, details)) {
        model::SimplexOptions options;
        options.time_limit = 120;
        result = model::solvePrimal(c->model, options);
    }
    if (result.status == model::SolveStatus::kOptimal) {
        const model::Model& m = c->model;
        for (int j = 0; j < m.num_col; ++j) {
            if (result.basis.col_status[j] == model::BasisStatus::kBasic) {
                c->basic_index.push_back(j);
            } else {
                c->nonbasic.push_back(j);
            }
        }
        for (int i = 0; i < m.num_row; ++i) {
            if (result.basis.row_status[i] == model::BasisStatus::kBasic) {
                c->basic_index.push_back(m.num_col + i);
            }
        }
    }
    if (static_cast<int>(c->basic_index.size()) != c->model.num_row) c.reset();
    return (cases[name] = std::move(c)).get();
}

void Setup(const Case& c, model::Factor& factor) {
    const model::Model& m = c.model;
    factor.setup(m.num_row, m.num_col, m.a_start.data(), m.a_index.data(), m.a_value.data());
}

void LoadColumn(const model::Model& m, int j, model::HVector& v) {
    v.clear();
    for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) {
        v.array[m.a_index[k]] = m.a_value[k];
        v.index[v.count++] = m.a_index[k];
    }
}

void BM_Build(benchmark::State& state, const std::string& name) {
    const Case* c = GetCase(name);
    if (c == nullptr) return state.SkipWithError("model not found or not solved");
    model::Factor factor;
    Setup(*c, factor);
    for (auto _ : state) {
        std::vector<int> basis = c->basic_index;
        benchmark::DoNotOptimize(factor.build(basis));
    }
    const model::FactorStats stats = factor.stats();
    state.counters["rows"] = c->model.num_row;
    state.counters["kernel"] = stats.kernel_size;
    state.counters["L"] = double(stats.l_entries);
    state.counters["U"] = double(stats.u_entries);
}

// expected density 0 asks for the hypersparse solve, 1 for the ordinary one.
void BM_Ftran(benchmark::State& state, const std::string& name, double expected_density) {
    const Case* c = GetCase(name);
    if (c == nullptr) return state.SkipWithError("model not found or not solved");
    model::Factor factor;
    Setup(*c, factor);
    std::vector<int> basis = c->basic_index;
    factor.build(basis);
    model::HVector v;
    v.setup(c->model.num_row);
    size_t next = 0;
    double nonzeros = 0;
    for (auto _ : state) {
        LoadColumn(c->model, c->nonbasic[next], v);
        next = (next + 1) % c->nonbasic.size();
        factor.ftran(v, expected_density);
        nonzeros += v.count;
    }
    state.counters["density"] = nonzeros / double(state.iterations()) / c->model.num_row;
}

void BM_Btran(benchmark::State& state, const std::string& name, double expected_density) {
    const Case* c = GetCase(name);
    if (c == nullptr) return state.SkipWithError("model not found or not solved");
    model::Factor factor;
    Setup(*c, factor);
    std::vector<int> basis = c->basic_index;
    factor.build(basis);
    const int m = c->model.num_row;
    model::HVector v;
    v.setup(m);
    int p = 0;
    double nonzeros = 0;
    for (auto _ : state) {
        v.clear();
        v.array[p] = 1.0;
        v.index[v.count++] = p;
        p = (p + 97) % m;
        factor.btran(v, expected_density);
        nonzeros += v.count;
    }
    state.counters["density"] = nonzeros / double(state.iterations()) / m;
}

// A build and then 100 updates, each entering column leaving at its largest pivot; the
// time is per update, the build and the entering columns' FTRAN included.
void BM_Updates(benchmark::State& state, const std::string& name) {
    const Case* c = GetCase(name);
    if (c == nullptr) return state.SkipWithError("model not found or not solved");
    constexpr int kUpdates = 100;
    model::Factor factor;
    Setup(*c, factor);
    factor.setUpdateLimit(kUpdates + 1);
    model::HVector column;
    column.setup(c->model.num_row);
    double density = 0.0;
    for (auto _ : state) {
        std::vector<int> basis = c->basic_index;
        factor.build(basis);
        for (int u = 0; u < kUpdates; ++u) {
            LoadColumn(c->model, c->nonbasic[(u * 7919) % c->nonbasic.size()], column);
            factor.ftranForUpdate(column, density);
            density = 0.95 * density + 0.05 * column.density();  // as the simplex keeps it
            int row_out = -1;
            double big = 0.0;
            for (int k = 0; k < column.count; ++k) {
                const double a = std::fabs(column.array[column.index[k]]);
                if (a > big) big = a, row_out = column.index[k];
            }
            if (row_out < 0 || !factor.update(column, row_out)) break;
        }
    }
    const model::FactorStats stats = factor.stats();
    state.counters["eta_density"] =
        double(stats.r_entries) / std::max(1, stats.num_updates) / c->model.num_row;
    state.counters["per_update"] =
        benchmark::Counter(double(kUpdates) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

struct Register {
    Register() {
        for (const char* model : kModels) {
            const std::string name = model;
            benchmark::RegisterBenchmark(("Build/" + name).c_str(), BM_Build, name)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("FtranHyper/" + name).c_str(), BM_Ftran, name, 0.0);
            benchmark::RegisterBenchmark(("FtranOrdinary/" + name).c_str(), BM_Ftran, name, 1.0);
            benchmark::RegisterBenchmark(("BtranHyper/" + name).c_str(), BM_Btran, name, 0.0);
            benchmark::RegisterBenchmark(("BtranOrdinary/" + name).c_str(), BM_Btran, name, 1.0);
            benchmark::RegisterBenchmark(("Updates/" + name).c_str(), BM_Updates, name)
                ->Unit(benchmark::kMillisecond);
        }
    }
} registered;

}  // namespace

BENCHMARK_MAIN();

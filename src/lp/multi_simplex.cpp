// The program's iteration. It performs exactly the floating-point operations of the plain
// method, in the same order, and so writes the same results file; it only avoids the plain
// method's costs: eta nodes are reached through an index, their entries walked directly,
// pricing runs over a column-wise copy of A without a matrix per column, and numbers are
// formatted without heap allocations.
//
// Two exactness rules make the skipped work safe. A product with an exact-zero factor is
// skipped only in a sum that starts at 0.0 and only when the other factor is finite (such a
// sum never becomes -0.0, so adding a zero changes nothing). In the forward transformation,
// y = 0*a + y changes y only when y is -0.0 (to +0.0): skipped entries are updated only while
// the column holds no negative zero, otherwise the node is applied in full.
#include <string>

#include "host/cp866.h"
#include "lp/gerror.h"
#include "lp/problem_data.h"
#include "lp/progress.h"
#include "lp/results_file.h"
#include "lp/results_format.h"
#include "lp/simplex.h"
#include "lp/simplex_engine.h"
#include "lp/sparse_columns.h"

namespace lp {

SimplexVerdict LastVerdict = SimplexVerdict::Stopped;
std::string LastIterationBlock;
std::int64_t LastIteration = 0;

namespace {

// One iteration block of the results file, built without heap allocation per number.
void WriteBlock(std::ostream& out, std::string& block, std::int64_t iteration, double objective) {
    block.clear();
    AppendIterationBlock(block, iteration, "", m, NXBasis, X, objective);
    out.write(block.data(), std::streamsize(block.size()));
}

}  // namespace

SimplexVerdict RunSimplex(std::ostream& out, std::int64_t iteration_limit) {
    BeforeTimeWork();
    SimplexVerdict verdict;
    std::string block;
    {
        SparseColumns columns;
        columns.Build(A, m, n);
        SimplexEngine engine(columns, NXBasis, X);
        engine.SetCosts(C);
        verdict = engine.Run(
            [&](std::int64_t iteration, double objective) {
                LastIteration = iteration;
                ShowIteration(iteration);
                WriteBlock(out, block, iteration, objective);
            },
            iteration_limit);
    }
    if (verdict == SimplexVerdict::Optimal)
        out << "\nДанное решение является оптимальным!\n"_cp866;
    else if (verdict == SimplexVerdict::Unbounded)
        out << "\nОптимум неограничен...!\n"_cp866;
    LastIterationBlock = block;
    AfterTimeWork();
    return verdict;
}

void MultiSimplex() {
    LastVerdict = RunSimplex(OFile);
    if (LastVerdict == SimplexVerdict::Cycling) {
        GError << "\nСимплекс-метод зациклился: базис повторяется\n"_cp866
               << "из-за ошибок округления.\n"_cp866
               << "Решение прервано на итерации "_cp866 << LastIteration << ".\n"
               << "Проверьте масштаб коэффициентов задачи.\n"_cp866;
        GlobalError();
        AbandonSolveRun();
    }
}

}  // namespace lp

#include "lp/reset.h"

#include "lp/gerror.h"
#include "lp/problem_data.h"
#include "lp/progress.h"

namespace lp {

void reset() {
    UnLoadData();
    SetGlobalErrorSink(nullptr);
    SetIterationDisplay(nullptr);
}

}  // namespace lp

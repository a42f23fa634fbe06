// The LP reader on arbitrary text: no crash, no undefined behaviour, no leak; what it accepts
// is a consistent model, and what it refuses names the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/lp_reader.h"
#include "model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    model::Model m;
    std::string error;
    if (!model::readLpText(text, m, error)) {
        if (error.rfind("line ", 0) != 0) std::abort();  // a refusal always says where
        return 0;
    }
    if (!model::validate(m).empty()) std::abort();
    if (m.col_names.size() != std::size_t(m.num_col) ||
        m.row_names.size() != std::size_t(m.num_row))
        std::abort();
    return 0;
}

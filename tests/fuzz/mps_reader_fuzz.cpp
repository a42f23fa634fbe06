// The MPS reader on arbitrary text: no crash, no undefined behaviour, no leak; what it
// accepts is a consistent model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/model.h"
#include "model/mps_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    model::Model m;
    std::string error;
    if (!model::readMpsText(text, m, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::size_t cols = std::size_t(m.num_col), rows = std::size_t(m.num_row);
    if (m.col_cost.size() != cols || m.col_lower.size() != cols || m.col_upper.size() != cols ||
        m.row_lower.size() != rows || m.row_upper.size() != rows || m.a_start.size() != cols + 1 ||
        m.a_index.size() != m.a_value.size() || std::size_t(m.a_start.back()) != m.a_index.size())
        std::abort();
    for (int index : m.a_index)
        if (index < 0 || index >= m.num_row) std::abort();
    return 0;
}

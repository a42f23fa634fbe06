// The MPS reader on arbitrary text: no crash, no undefined behaviour, no leak; a refusal says
// why, and what it accepts is a consistent model.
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
    if (!model::validate(m).empty()) std::abort();
    return 0;
}

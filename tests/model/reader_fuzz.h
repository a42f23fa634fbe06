// The fuzz property both model readers keep: a damaged text is read into a model that
// validates, or refused with an error that names its line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "model/model.h"
#include "support/text_mutation.h"

namespace reader_fuzz {

// Reads 3000 damaged copies of `base` (bytes from `alphabet`) with `read(text, model, error)`,
// checking each; returns how many were read, so that a test can see the damage left enough
// files whole to reach past the first checks.
template <class Read>
int ReadDamagedCopies(Read read, const std::string& base, std::string_view alphabet,
                      std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    int parsed = 0;
    for (int k = 0; k < 3000; ++k) {
        const std::string text = test_text::Mutated(base, alphabet, rng);
        model::Model m;
        std::string error;
        if (!read(text, m, error)) {
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
            continue;
        }
        ++parsed;
        EXPECT_EQ(model::validate(m), "") << text;
    }
    return parsed;
}

}  // namespace reader_fuzz

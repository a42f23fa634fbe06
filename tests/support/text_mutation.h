// Random damage to a text, for fuzzing readers: one to six edits, each replacing, inserting
// or erasing bytes drawn from `alphabet` (the bytes the format gives meaning to, so that the
// damage reaches past the first check), or cutting the text off.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace test_text {

inline std::string Mutated(std::string text, std::string_view alphabet, std::mt19937_64& rng) {
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = rng() % (text.size() + 1);
        switch (rng() % 4) {
            case 0:
                if (at < text.size()) text[at] = alphabet[rng() % alphabet.size()];
                break;
            case 1:
                text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                break;
            case 2:
                if (at < text.size()) text.erase(at, 1 + rng() % 8);
                break;
            default:
                text.resize(at);
                break;
        }
    }
    return text;
}

}  // namespace test_text

// Random sparse canonical problems built straight into the problem data (the problem file's
// 199-byte lines cannot hold them): m rows, m structural columns with a few positive entries
// each, then the m slack columns of the unit basis; negative costs, positive right-hand sides.
#pragma once

#include <cstdint>

void BuildRandomProblem(std::int32_t rows, std::uint64_t seed, int entries_per_column = 5);

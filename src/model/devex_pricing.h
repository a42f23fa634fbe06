// Devex pricing for the primal simplex (reference weights after Forrest and Goldfarb).
//
// Column j is priced by d_j^2 / w_j, where w_j approximates the squared norm of the edge
// direction measured in a reference framework (the nonbasic set when the weights were last
// reset, all w_j = 1). After a pivot with entering q, pivot row alpha_r and pivot alpha_rq:
//     w_j := max(w_j, (alpha_rj / alpha_rq)^2 w_q)   for nonbasic j,
//     w_leaving := max(w_q / alpha_rq^2, 1).
// The weight of q is checked against its true reference norm 1{q in ref} + sum over basic
// reference columns of alpha_iq^2; when they differ by more than a factor kResetRatio the
// framework is reset.
//
// Wide models are priced partially: the columns are cut into sections, and the search stops
// after the first section that gave an attractive column (once every logical was seen).
#pragma once

#include <cstdint>
#include <vector>

#include "model/hvector.h"

namespace model {

// How a nonbasic column may move: up from its lower bound, down from its upper, either way
// (free, at zero), or not at all (fixed, or basic).
enum class Move : std::int8_t { kNone = 0, kUp = 1, kDown = -1, kBoth = 2 };

class DevexPricing {
  public:
    static constexpr double kResetRatio = 3.0;

    // num_struct structural columns followed by num_row logicals.
    void setup(int num_struct, int num_row);
    // New reference framework: the columns with position < 0 (nonbasic), all weights 1.
    void reset(const std::vector<int>& position);
    // Dantzig pricing instead (all weights stay 1).
    void setDantzig(bool dantzig) { dantzig_ = dantzig; }

    // The attractive column of largest d_j^2 / w_j, or -1 when none beats `tolerance`.
    int choose(const std::vector<double>& d, const std::vector<Move>& move, double tolerance);

    // After a pivot: `row` is alpha_r over all columns (nonbasic entries used), `column` is
    // alpha_q by basis position, basic_index before the basis change. Returns true when
    // the framework was reset.
    bool update(int entering, int leaving, const HVector& row, const HVector& column, double pivot,
                const std::vector<int>& basic_index, const std::vector<int>& position);

    long long resets() const { return resets_; }
    // The weights themselves, for a caller that keeps them by another rule (steepest edge).
    std::vector<double>& weights() { return weight_; }

  private:
    int num_struct_ = 0;
    int num_total_ = 0;
    bool dantzig_ = false;
    std::vector<double> weight_;
    std::vector<std::uint8_t> reference_;
    int section_size_ = 0;  // 0: full pricing
    int next_section_ = 0;
    long long resets_ = 0;
};

}  // namespace model

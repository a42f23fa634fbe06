// Row pricing of the dual simplex (CHUZR): dual steepest edge, or dual devex.
//
// Basis position i is priced by delta_i^2 / w_i, delta_i the violation of the bounds by the
// basic value. With steepest edge w_i = ||e_i' B^-1||^2 exactly (1 for the all-logical basis),
// updated after the pivot at position p with entering column alpha_q = B^-1 a_q,
// rho = B^-T e_p and tau = B^-1 rho (Forrest and Goldfarb):
//     w_p := w_p / alpha_pq^2,
//     w_i := max(w_i - 2 (alpha_iq / alpha_pq) tau_i + (alpha_iq / alpha_pq)^2 w_p,
//                (alpha_iq / alpha_pq)^2 / ||a_p||^2),  i != p,
// with w_p = ||rho||^2 taken fresh. The bound holds because the new row i of B^-1 gives
// -alpha_iq / alpha_pq on the leaving column a_p; it must be divided by ||a_p||^2 (a bound
// without it overestimates the weights of structural leaving columns, and pricing decays). Devex
// keeps reference weights instead, with no tau:
//     w_p := max(w_p / alpha_pq^2, 1),   w_i := max(w_i, (alpha_iq / alpha_pq)^2 w_p).
//
// The squared violations delta_i^2 (0 within the tolerance) are kept by position and
// refreshed only where x_B changes, with the list of the violated positions, so that choosing
// a row reads only those. Changes
// between two choices over more than kDenseChange m positions in all leave the violations to
// be computed afresh by the next choice instead (one pass over m, where refreshing a dense
// column and dense flips would take two).
#pragma once

#include <vector>

#include "model/dual_simplex.h"
#include "model/hvector.h"

namespace model {

class DualRowPricing {
  public:
    static constexpr double kDenseChange = 0.6;

    void setup(int num_row, DualPricing mode);
    // All weights 1 (exact for the all-logical basis).
    void reset();
    bool steepestEdge() const { return mode_ == DualPricing::kSteepestEdge; }

    // The violations of all basic values: those outside their bounds by more than
    // tolerance (1 + |bound|) count.
    void computeInfeasibilities(const std::vector<int>& basic_index, const std::vector<double>& x,
                                const std::vector<double>& lower, const std::vector<double>& upper,
                                double tolerance);
    // The violations again at the positions listed in `changed` (basic values that moved, or
    // a new basic column), with the tolerance of the last computeInfeasibilities.
    void updateInfeasibilities(const HVector& changed, const std::vector<int>& basic_index,
                               const std::vector<double>& x, const std::vector<double>& lower,
                               const std::vector<double>& upper);

    // The primal step x_B -= theta alpha_q over the positions `column` lists, their
    // violations refreshed as it goes.
    void primalStep(const HVector& column, double theta, const std::vector<int>& basic_index,
                    std::vector<double>& x, const std::vector<double>& lower,
                    const std::vector<double>& upper);
    // The violation again at position i (after its basic column changed).
    void updateInfeasibility(int i, const std::vector<int>& basic_index,
                             const std::vector<double>& x, const std::vector<double>& lower,
                             const std::vector<double>& upper);

    // The position of largest delta^2 / w among the violations, or -1 when there is none.
    int choose(const std::vector<int>& basic_index, const std::vector<double>& x,
               const std::vector<double>& lower, const std::vector<double>& upper);

    // After the pivot at position p: `column` is alpha_q by position, `tau` = B^-1 rho (steepest
    // edge only; ignored by devex), rho_norm2 = ||rho||^2, leaving_norm2 = ||a_p||^2 of the
    // leaving column.
    void update(int p, const HVector& column, const HVector& tau, double rho_norm2, double pivot,
                double leaving_norm2);

    double weight(int i) const { return weight_[i]; }

  private:
    DualPricing mode_ = DualPricing::kSteepestEdge;
    std::vector<double> weight_;
    std::vector<double> infeasibility_;  // delta_i^2, 0 within the tolerance
    double tolerance_ = 0.0;
    bool stale_ = false;           // the violations are to be computed afresh
    int changed_ = 0;              // positions refreshed since the last choice
    std::vector<int> infeasible_;  // the positions with a violation, unordered
    std::vector<int> where_;       // the place of position i in infeasible_, -1 when not there
    void setViolation(int i, double value);
    // Counts `count` changed positions; true when the violations are (now) to be computed afresh.
    bool countChanges(int count);
};

}  // namespace model

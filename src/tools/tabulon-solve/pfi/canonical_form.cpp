#include "canonical_form.h"

#include <algorithm>
#include <cmath>

namespace pfi {

std::vector<double> CanonicalForm::ModelValues(const std::vector<double>& y) const {
    std::vector<double> x(map.size());
    for (std::size_t j = 0; j < map.size(); ++j) {
        const Map& c = map[j];
        double v = c.base;
        if (c.plus >= 0) v = c.mirror ? v - y[c.plus] : v + y[c.plus];
        if (c.minus >= 0) v -= y[c.minus];
        x[j] = v;
    }
    return x;
}

namespace {

struct Row {
    std::int32_t model_row;  // -1: an upper-bound row
    char type;               // 'L', 'G', 'E'
    double rhs;
    double sign = 1.0;  // the row is multiplied by this to make rhs >= 0
};

}  // namespace

CanonicalForm MakeCanonical(const model::Model& model) {
    CanonicalForm cf;
    cf.sign = model.sense == model::Sense::kMaximize ? -1.0 : 1.0;
    const std::int32_t mr = model.num_row, mc = model.num_col;

    // Row sides after the bound shifts; columns' structural parts.
    std::vector<double> lower = model.row_lower, upper = model.row_upper;
    struct Part {
        std::int32_t model_col;
        double factor;  // +1 or -1 times the model column
        double upper;   // finite: an upper-bound row y <= upper
    };
    std::vector<Part> parts;
    cf.map.resize(static_cast<std::size_t>(mc));
    for (std::int32_t j = 0; j < mc; ++j) {
        double l = model.col_lower[j], u = model.col_upper[j];
        double c = model.col_cost[j] * cf.sign;
        CanonicalForm::Map& mp = cf.map[j];
        if (l > u) {
            cf.infeasible =
                "column " + model.col_names[j] + " has its lower bound above its upper bound";
            continue;
        }
        double shift = 0.0;
        bool has_shift = false;
        if (std::isfinite(l) && l == u) {
            shift = l;
            has_shift = true;
            mp.base = l;
        } else if (std::isfinite(l)) {
            shift = l;
            has_shift = l != 0.0;
            mp.base = l;
            mp.plus = std::int32_t(parts.size());
            parts.push_back({j, 1.0, std::isfinite(u) ? u - l : model::kInf});
        } else if (std::isfinite(u)) {
            shift = u;
            has_shift = u != 0.0;
            mp.base = u;
            mp.mirror = true;
            mp.plus = std::int32_t(parts.size());
            parts.push_back({j, -1.0, model::kInf});
        } else {
            mp.plus = std::int32_t(parts.size());
            parts.push_back({j, 1.0, model::kInf});
            mp.minus = std::int32_t(parts.size());
            parts.push_back({j, -1.0, model::kInf});
        }
        if (has_shift) {
            cf.offset += c * shift;
            for (int k = model.a_start[j]; k < model.a_start[j + 1]; ++k) {
                lower[model.a_index[k]] -= model.a_value[k] * shift;
                upper[model.a_index[k]] -= model.a_value[k] * shift;
            }
        }
    }
    for (std::int32_t i = 0; i < mr; ++i)
        if (model.row_lower[i] > model.row_upper[i])
            cf.infeasible =
                "row " + model.row_names[i] + " has its lower side above its upper side";

    // Canonical rows: each model row (one with two sides as two rows, a free one as none),
    // then the bound rows.
    std::vector<Row> rows;
    std::vector<std::int32_t> first_row(static_cast<std::size_t>(mr), 0);
    std::vector<std::int32_t> row_count(static_cast<std::size_t>(mr), 0);
    for (std::int32_t i = 0; i < mr; ++i) {
        first_row[i] = std::int32_t(rows.size());
        const double lo = lower[i], hi = upper[i];
        if (lo == hi) {
            rows.push_back({i, 'E', lo});
        } else {
            if (std::isfinite(lo)) rows.push_back({i, 'G', lo});
            if (std::isfinite(hi)) rows.push_back({i, 'L', hi});
        }
        row_count[i] = std::int32_t(rows.size()) - first_row[i];
    }
    std::vector<std::int32_t> bound_row(parts.size(), -1);
    for (std::size_t p = 0; p < parts.size(); ++p)
        if (std::isfinite(parts[p].upper)) {
            bound_row[p] = std::int32_t(rows.size());
            rows.push_back({-1, 'L', parts[p].upper});
        }
    for (Row& r : rows)
        if (r.rhs < 0) {
            r.sign = -1.0;
            r.rhs = -r.rhs;
            r.type = r.type == 'L' ? 'G' : r.type == 'G' ? 'L' : 'E';
        }
    const std::int32_t m = std::int32_t(rows.size());
    cf.b.resize(std::size_t(m));
    for (std::int32_t i = 0; i < m; ++i) cf.b[i] = rows[i].rhs;

    // Columns: structural parts, then slacks and surpluses, then artificials.
    cf.A.Begin(m);
    cf.basis.assign(std::size_t(m), -1);
    std::vector<std::pair<std::int32_t, double>> entries;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        entries.clear();
        const std::int32_t j = parts[p].model_col;
        for (int e = model.a_start[j]; e < model.a_start[j + 1]; ++e) {
            const std::int32_t row = model.a_index[e];
            for (std::int32_t k = 0; k < row_count[row]; ++k) {
                std::int32_t r = first_row[row] + k;
                entries.push_back({r, model.a_value[e] * parts[p].factor * rows[r].sign});
            }
        }
        if (bound_row[p] >= 0) entries.push_back({bound_row[p], rows[bound_row[p]].sign});
        std::sort(entries.begin(), entries.end());
        // Entries for the same row (repeated in the file) are added up.
        std::int32_t col = cf.A.cols;
        std::int32_t nonzeros = 0, one_row = -1;
        for (std::size_t k = 0; k < entries.size();) {
            std::int32_t r = entries[k].first;
            double v = 0.0;
            for (; k < entries.size() && entries[k].first == r; ++k) v += entries[k].second;
            if (v == 0.0) continue;
            cf.A.Append(r, v);
            ++nonzeros;
            if (v == 1.0) one_row = r;
        }
        cf.A.EndColumn();
        cf.cost.push_back(model.col_cost[j] * cf.sign * parts[p].factor);
        cf.artificial.push_back(0);
        // A structural unit column can start as basic: its value is then b of its row.
        if (nonzeros == 1 && one_row >= 0 && cf.basis[one_row] < 0) cf.basis[one_row] = col;
    }
    for (std::int32_t i = 0; i < m; ++i) {
        if (rows[i].type == 'E') continue;
        double v = rows[i].type == 'L' ? 1.0 : -1.0;
        std::int32_t col = cf.A.cols;
        cf.A.Append(i, v);
        cf.A.EndColumn();
        cf.cost.push_back(0.0);
        cf.artificial.push_back(0);
        if (v == 1.0 && cf.basis[i] < 0) cf.basis[i] = col;
    }
    for (std::int32_t i = 0; i < m; ++i) {
        if (cf.basis[i] >= 0) continue;
        cf.basis[i] = cf.A.cols;
        cf.A.Append(i, 1.0);
        cf.A.EndColumn();
        cf.cost.push_back(0.0);
        cf.artificial.push_back(1);
        ++cf.artificials;
    }
    return cf;
}

namespace {

double PowerOfTwoNear(double v) {
    return std::ldexp(1.0, int(std::lround(std::log2(v))));
}

}  // namespace

void Scale(CanonicalForm& cf, int passes) {
    const std::int32_t m = cf.A.rows, n = cf.A.cols;
    std::vector<double> r(static_cast<std::size_t>(m), 1.0), c(static_cast<std::size_t>(n), 1.0);
    std::vector<double> lo(static_cast<std::size_t>(m)), hi(static_cast<std::size_t>(m));
    for (int pass = 0; pass < passes; ++pass) {
        // Rows: 1 / sqrt(min * max) of the scaled magnitudes.
        std::fill(lo.begin(), lo.end(), model::kInf);
        std::fill(hi.begin(), hi.end(), 0.0);
        for (std::int32_t j = 0; j < n; ++j)
            for (std::size_t p = cf.A.start[j]; p < cf.A.start[j + 1]; ++p) {
                double a = std::fabs(cf.A.value[p]) * c[j];
                std::int32_t i = cf.A.row[p];
                lo[i] = std::min(lo[i], a * r[i]);
                hi[i] = std::max(hi[i], a * r[i]);
            }
        for (std::int32_t i = 0; i < m; ++i)
            if (hi[i] > 0) r[i] = r[i] / PowerOfTwoNear(std::sqrt(lo[i] * hi[i]));
        // Columns likewise.
        for (std::int32_t j = 0; j < n; ++j) {
            double cl = model::kInf, ch = 0.0;
            for (std::size_t p = cf.A.start[j]; p < cf.A.start[j + 1]; ++p) {
                double a = std::fabs(cf.A.value[p]) * r[cf.A.row[p]] * c[j];
                cl = std::min(cl, a);
                ch = std::max(ch, a);
            }
            if (ch > 0) c[j] = c[j] / PowerOfTwoNear(std::sqrt(cl * ch));
        }
    }
    // The starting unit columns stay exactly 1: their factor is the inverse of their row's.
    for (std::int32_t i = 0; i < m; ++i) c[cf.basis[i]] = 1.0 / r[i];
    for (std::int32_t j = 0; j < n; ++j)
        for (std::size_t p = cf.A.start[j]; p < cf.A.start[j + 1]; ++p)
            cf.A.value[p] = cf.A.value[p] * r[cf.A.row[p]] * c[j];
    for (std::int32_t i = 0; i < m; ++i) cf.b[i] *= r[i];
    for (std::int32_t j = 0; j < n; ++j) cf.cost[j] *= c[j];
    cf.row_scale = r;
    cf.col_scale = c;
}

std::vector<double> Unscale(const CanonicalForm& cf, const std::vector<double>& scaled_y) {
    std::vector<double> y = scaled_y;
    if (cf.col_scale.empty()) return y;
    for (std::size_t j = 0; j < y.size(); ++j) y[j] *= cf.col_scale[j];
    return y;
}

double RelativeResidual(const CanonicalForm& cf, const std::vector<double>& y) {
    const std::int32_t m = cf.A.rows, n = cf.A.cols;
    std::vector<double> ax(static_cast<std::size_t>(m), 0.0);
    bool scaled = !cf.row_scale.empty();
    for (std::int32_t j = 0; j < n; ++j)
        for (std::size_t p = cf.A.start[j]; p < cf.A.start[j + 1]; ++p) {
            double a = cf.A.value[p];
            if (scaled) a = a / cf.row_scale[cf.A.row[p]] / cf.col_scale[j];
            ax[cf.A.row[p]] += a * y[j];
        }
    double worst = 0.0, largest = 0.0;
    for (std::int32_t i = 0; i < m; ++i) {
        double b = scaled ? cf.b[i] / cf.row_scale[i] : cf.b[i];
        worst = std::max(worst, std::fabs(ax[i] - b));
        largest = std::max(largest, std::fabs(b));
    }
    return worst / (1.0 + largest);
}

}  // namespace pfi

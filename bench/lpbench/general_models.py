"""Random general-form models: E, L, G and ranged rows, free, fixed, lower-only, upper-only and
boxed columns, an objective constant, either sense; feasible by construction, or made
infeasible or unbounded on purpose. Numbers have two decimals, so that the fixed MPS fields hold
them exactly and every reader sees the same model.

A feasible model is built around a point x0 inside the column bounds: each row's bounds are
placed around its activity at x0. An infeasible one adds a row that is the sum of two others,
with bounds that the sum of theirs excludes (a presolve cannot drop it as a singleton). An
unbounded one adds a pair of columns that move together along a ray: both unbounded above,
entries +a and -a in one equality row only, and costs whose sum improves the objective.
"""

import math
import random

from .mps import LpModel

KINDS = ("optimal", "infeasible", "unbounded")


def _two(x):
    return round(x, 2)


def _column_bounds(rng):
    """(lower, upper, x0): one of the five bound types, and a point inside them."""
    t = rng.choice(("default", "lower", "upper", "boxed", "free", "fixed", "boxed", "lower"))
    a = _two(rng.uniform(-10, 10))
    if t == "default":
        return 0.0, math.inf, _two(rng.uniform(0, 5))
    if t == "lower":  # often negative
        return a, math.inf, _two(a + rng.uniform(0, 5))
    if t == "upper":
        return -math.inf, a, _two(a - rng.uniform(0, 5))
    if t == "boxed":
        b = _two(a + rng.uniform(0.5, 10))
        return a, b, _two(rng.uniform(a, b))
    if t == "free":
        return -math.inf, math.inf, a
    return a, a, a  # fixed


def _row_bounds(rng, activity):
    """(type, rhs, range or None) of a row whose activity at x0 is `activity`: it holds there.
    Ranges use every sign case: E with R > 0 and R < 0, L and G with R of either sign."""
    slack = lambda: _two(rng.uniform(0.01, 5))  # noqa: E731
    t = rng.choice(("E", "L", "G", "L", "G", "RE+", "RE-", "RL", "RG"))
    if t == "E":  # x0 and the entries have two decimals: the activity has four
        return "E", round(activity, 4), None
    if t == "L":
        return "L", _two(activity + slack()), None
    if t == "G":
        return "G", _two(activity - slack()), None
    width = _two(rng.uniform(0.5, 10))
    sign = rng.choice((1, -1))
    if t == "RE+":  # [b, b + R]
        return "E", _two(activity - slack()) if width > 5 else _two(activity - width / 2), width
    if t == "RE-":  # [b + R, b]
        return "E", _two(activity + slack()) if width > 5 else _two(activity + width / 2), -width
    if t == "RL":  # [b - |R|, b]
        return "L", _two(activity + min(slack(), width / 2)), sign * width
    return "G", _two(activity - min(slack(), width / 2)), sign * width  # RG: [b, b + |R|]


def generate(seed, rows, cols, kind="optimal", density=0.3, maximize=None, per_column=None):
    """A model of the given kind; rows x cols before the rows and columns that bound it, make
    it infeasible or unbounded. With per_column, each column has that many entries in random
    rows instead (for large sparse models), the one-sided columns are bounded by rows of 20 of
    them each, and rows counts those bounding rows too."""
    rng = random.Random(seed)
    m = LpModel()
    m.name = "R%d" % seed
    m.maximize = rng.random() < 0.4 if maximize is None else maximize
    x0 = []
    for j in range(cols):
        lo, hi, x = _column_bounds(rng)
        m.col_names.append("C%d" % (j + 1))
        m.lo.append(lo)
        m.hi.append(hi)
        m.cost.append(_two(rng.uniform(-10, 10)) if rng.random() < 0.9 else 0.0)
        m.columns.append({})
        x0.append(x)
    group = None
    if per_column:
        group = 20
        free = sum(1 for lo, hi in zip(m.lo, m.hi) if lo == -math.inf and hi == math.inf)
        one_sided = sum(1 for lo, hi in zip(m.lo, m.hi) if (lo == -math.inf) != (hi == math.inf))
        core = max(1, rows - free - (one_sided + group - 1) // group)
        entries = [{} for _ in range(core)]
        for j in range(cols):
            for _ in range(per_column):
                entries[rng.randrange(core)][j] = _two(rng.choice((-1, 1)) * rng.uniform(0.1, 9))
        for row in entries:
            _add_row(m, rng, x0, row or {rng.randrange(cols): 1.0})
    else:
        for i in range(rows):
            picked = [j for j in range(cols) if rng.random() < density] or [rng.randrange(cols)]
            _add_row(m, rng, x0,
                     {j: _two(rng.choice((-1, 1)) * rng.uniform(0.1, 9)) for j in picked})
    _bound_every_column(m, rng, x0, group)
    if kind == "infeasible":
        _add_conflicting_sum(m, rng)
    elif kind == "unbounded":
        _add_ray(m, rng, x0)
    m.objective_rhs = -_two(rng.uniform(-50, 50))  # the constant is the negated RHS
    return m


def _add_row(m, rng, x0, entries, row_type=None):
    i = len(m.row_names)
    activity = 0.0
    for j, v in entries.items():
        if v != 0.0:
            m.columns[j][i] = v
            activity += v * x0[j]
    t, rhs, r = _row_bounds(rng, activity)
    if row_type == "L":
        t, rhs, r = "L", _two(activity + rng.uniform(1, 10)), None
    elif row_type == "ranged":
        while r is None:
            t, rhs, r = _row_bounds(rng, activity)
    m.row_names.append("R%d" % (i + 1))
    m.row_types.append(t)
    m.rhs.append(rhs)
    m.ranges.append(r)


def _bound_every_column(m, rng, x0, group=None):
    """No direction of recession is left: an L row, sum of w_j x_j with w_j > 0 on the
    columns unbounded above and w_j < 0 on those unbounded below, stops every one-sided
    column in it (one row for all, or one per group of that many); each free column gets a
    ranged row with a column that is not free."""
    budget = {}
    for j in range(len(m.columns)):
        if (m.lo[j] == -math.inf) != (m.hi[j] == math.inf):
            w = _two(rng.uniform(0.5, 3))
            budget[j] = w if m.hi[j] == math.inf else -w
            if group and len(budget) == group:
                _add_row(m, rng, x0, budget, "L")
                budget = {}
    if budget:
        _add_row(m, rng, x0, budget, "L")
    others = [j for j in range(len(m.columns)) if m.lo[j] != -math.inf or m.hi[j] != math.inf]
    for j in range(len(m.columns)):
        if m.lo[j] == -math.inf and m.hi[j] == math.inf:
            entries = {j: _two(rng.uniform(0.5, 3))}
            if others:
                entries[rng.choice(others)] = _two(rng.choice((-1, 1)) * rng.uniform(0.1, 5))
            _add_row(m, rng, x0, entries, "ranged")


def _add_conflicting_sum(m, rng):
    """A row that is the sum of two rows with finite lower bounds, bounded above below the sum
    of those bounds (or the mirror image with upper bounds)."""
    bounds = [m.row_bounds(i) for i in range(len(m.row_names))]
    below = [i for i, (lo, _) in enumerate(bounds) if lo != -math.inf]
    above = [i for i, (_, hi) in enumerate(bounds) if hi != math.inf]
    use_lower = len(below) >= 2 or len(below) >= len(above)
    pool = below if use_lower else above
    i, k = rng.sample(pool, 2) if len(pool) >= 2 else (pool[0], pool[0])
    entries = {}
    for col_index, col in enumerate(m.columns):
        v = _two(col.get(i, 0.0) + col.get(k, 0.0))
        if v != 0.0:
            entries[col_index] = v
    new = len(m.row_names)
    for j, v in entries.items():
        m.columns[j][new] = v
    gap = _two(rng.uniform(0.5, 5))
    m.row_names.append("R%d" % (new + 1))
    m.ranges.append(None)
    if use_lower:
        m.row_types.append("L")
        m.rhs.append(_two(bounds[i][0] + bounds[k][0] - gap))
    else:
        m.row_types.append("G")
        m.rhs.append(_two(bounds[i][1] + bounds[k][1] + gap))


def _add_ray(m, rng, x0):
    """Two columns, both bounded below only and left out of the bounding row, with +a and -a in
    one row: moving both up keeps every row as it is, and their costs together improve the
    objective while each alone does not."""
    i = rng.randrange(len(m.row_names))
    a = _two(rng.uniform(0.5, 5))
    u, v = _two(rng.uniform(0.5, 5)), _two(rng.uniform(0.1, 2))
    s = -1.0 if m.maximize else 1.0  # +1: a smaller objective is better
    lo = _two(rng.uniform(-5, 5))
    for value, cost in ((a, s * u), (-a, -s * (u + v))):
        m.col_names.append("C%d" % (len(m.col_names) + 1))
        m.lo.append(lo)
        m.hi.append(math.inf)
        m.cost.append(_two(cost))
        m.columns.append({i: value})
        x0.append(lo)

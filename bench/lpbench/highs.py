"""HiGHS through SciPy: the model as linprog's arrays, and the worker that a child interpreter
with SciPy runs on one model file, printing one JSON line."""

import json
import math
import time

from .mps import read_mps

def linprog_rows(m):
    """The rows as linprog sees them: lists of (row index, sign, bound) for A_ub (a row with
    two finite bounds gives two, the lower one negated) and for A_eq."""
    ub_rows, eq_rows = [], []
    for i in range(len(m.row_names)):
        lo, hi = m.row_bounds(i)
        if lo == hi:
            eq_rows.append((i, 1.0, lo))
            continue
        if hi != math.inf:
            ub_rows.append((i, 1.0, hi))
        if lo != -math.inf:
            ub_rows.append((i, -1.0, -lo))
    return ub_rows, eq_rows


def linprog_arrays(m):
    """The model as scipy.optimize.linprog's arguments (lists of triplets for sparse A)."""
    ub_rows, eq_rows = linprog_rows(m)
    by_row = [[] for _ in m.row_names]
    for j, col in enumerate(m.columns):
        for i, v in col.items():
            by_row[i].append((j, v))

    def triplets(rows):
        r, c, v, b = [], [], [], []
        for k, (i, sign, bound) in enumerate(rows):
            for j, a in by_row[i]:
                r.append(k)
                c.append(j)
                v.append(sign * a)
            b.append(bound)
        return r, c, v, b

    bounds = [
        (None if lo == -math.inf else lo, None if hi == math.inf else hi)
        for lo, hi in zip(m.lo, m.hi)
    ]
    return triplets(ub_rows), triplets(eq_rows), bounds


def highs_worker(path, method="highs", presolve=True, duals=False):
    """Runs in a child interpreter that has SciPy: reads, solves, prints one JSON line. The
    objective is c.x in the model's sense, its constant left out. With duals, also the point
    and the duals: row_dual[i] = d objective / d (bound of row i), reduced cost
    col_dual[j] = c_j - a_j.y, in the model's own sense (a maximisation is solved as the
    minimisation of -c, whose multipliers are negated back)."""
    import numpy as np
    from scipy.optimize import linprog
    from scipy.sparse import csr_matrix

    model = read_mps(path)
    n = len(model.col_names)
    (ur, uc, uv, ub), (er, ec, ev, eb), bounds = linprog_arrays(model)
    kwargs = {}
    if ub:
        kwargs["A_ub"] = csr_matrix((uv, (ur, uc)), shape=(len(ub), n))
        kwargs["b_ub"] = np.array(ub)
    if eb:
        kwargs["A_eq"] = csr_matrix((ev, (er, ec)), shape=(len(eb), n))
        kwargs["b_eq"] = np.array(eb)
    sign = -1.0 if model.maximize else 1.0
    started = time.perf_counter()
    res = linprog(sign * np.array(model.cost), bounds=bounds, method=method,
                  options={"presolve": presolve}, **kwargs)
    seconds = time.perf_counter() - started
    status = {0: "optimal", 2: "infeasible", 3: "unbounded"}.get(res.status, "failed")
    out = {
        "status": status,
        "message": res.message,
        "iterations": int(res.nit),
        "objective": sign * float(res.fun) if res.fun is not None else None,
        "seconds": seconds,
    }
    if duals and status == "optimal":
        ub_rows, eq_rows = linprog_rows(model)
        row_dual = [0.0] * len(model.row_names)
        for k, (i, row_sign, _) in enumerate(ub_rows):
            row_dual[i] += sign * row_sign * float(res.ineqlin.marginals[k])
        for k, (i, _, _) in enumerate(eq_rows):
            row_dual[i] += sign * float(res.eqlin.marginals[k])
        out["x"] = [float(v) for v in res.x]
        out["row_activity"] = [
            sum(v * out["x"][j] for j, v in enumerate_row) for enumerate_row in _rows(model)
        ]
        out["row_dual"] = row_dual
        out["col_dual"] = [
            sign * float(lo + up) for lo, up in zip(res.lower.marginals, res.upper.marginals)
        ]
    print(json.dumps(out))


def _rows(m):
    by_row = [[] for _ in m.row_names]
    for j, col in enumerate(m.columns):
        for i, v in col.items():
            by_row[i].append((j, v))
    return by_row


def main(argv):
    """argv: MODEL [--method NAME] [--no-presolve] [--duals]"""
    method = argv[argv.index("--method") + 1] if "--method" in argv else "highs"
    highs_worker(argv[0], method, "--no-presolve" not in argv, "--duals" in argv)

#!/usr/bin/env python3
"""Writes the fixtures of the differential test: random general-form models (see
lpbench/general_models.py) as MPS in tests/model/fixtures/, each solved by two peers, HiGHS's
dual simplex (SciPy, method "highs-ds", no presolve) and glpsol (primal, no presolve). Only the
models on which both agree are kept; answers.tsv holds their verdict and optimum, duals.tsv
the point and the duals of the optimal ones whose optimal basis is non-degenerate (then the
duals, and the point, are unique).

    python3 bench/make_fixtures.py [--out tests/model/fixtures] [--check]

--check solves the stored models again and compares with the stored answers, writing nothing.
Deterministic: the same seeds give the same files.
"""

import argparse
import json
import math
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lpbench import general_models  # noqa: E402
from lpbench.mps import _open_text, read_mps, write_mps  # noqa: E402
from lpbench.peers import highs_command, run, scipy_python  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUT = os.path.join(REPO, "tests", "model", "fixtures")

# (file, seed, rows, columns, kind, density, maximize: None for a random sense). Sizes stay small, so that a failing case can be
# read; the medium ones are stored gzip-compressed.
CASES = (
    [("optimal-%02d.mps" % k, 1000 + k, 2 + (k * 7) % 24, 3 + (k * 11) % 33, "optimal", 0.3,
      None) for k in range(1, 41)]
    + [("infeasible-%02d.mps" % k, 2000 + k, 3 + (k * 5) % 14, 3 + (k * 7) % 18, "infeasible",
        0.3, None) for k in range(1, 11)]
    + [("unbounded-%02d.mps" % k, 3000 + k, 3 + (k * 5) % 14, 3 + (k * 7) % 18, "unbounded",
        0.3, None) for k in range(1, 11)]
    + [("medium-%02d.mps.gz" % k, 4000 + k, 30 + 6 * k, 40 + 9 * k, "optimal", 0.1,
        k % 2 == 0) for k in range(1, 7)]
)

OBJECTIVE_TOLERANCE = 1e-9  # relative, between the peers
DUAL_TOLERANCE = 1e-9  # relative to 1 + |value|, between the peers
BOUND_TOLERANCE = 1e-7  # a value this close to a bound is at it

ANSWERS_HEADER = """\
# Verdicts and optima of the models in this folder, on which two peers agree: HiGHS's dual
# simplex (SciPy linprog, method highs-ds, no presolve) and glpsol (--nopresol). Written by
# bench/make_fixtures.py; do not edit by hand.
# Columns (tab-separated):
#   file       the model's MPS file in this folder (fixed format; .gz: gzip-compressed)
#   sense      min or max (max models say OBJSENSE MAX; some min models say OBJSENSE MIN)
#   status     optimal, infeasible or unbounded
#   objective  the optimum of the model as stated: its sense, and the objective constant
#              included, which is the NEGATED right-hand side of the objective row; "-" unless
#              optimal. Both peers agree to 1e-9 relative.
#   duals      "yes" when duals.tsv holds the point and the duals (the optimal basis is
#              non-degenerate, so both are unique); "-" otherwise
"""

DUALS_HEADER = """\
# Point and duals of the models marked "yes" in answers.tsv (optimal, non-degenerate basis:
# unique). HiGHS's values; glpsol's agree to 1e-9 relative. Tab-separated columns:
#   file  kind  name  value  dual
# kind row: value = the row's activity a_i.x, dual = y_i
# kind col: value = x_j, dual = the reduced cost d_j = c_j - a_j.y
# Sign convention, the same for both senses: a dual is the derivative of the objective (in the
# model's own sense) with respect to the bound that is active: y_i = d objective / d (bound of
# row i), d_j = d objective / d (bound of column j); both are 0 when that row or column is
# basic. So in a minimisation a row at its lower bound has y_i >= 0 and at its upper bound
# y_i <= 0, a column at its lower bound d_j >= 0 and at its upper d_j <= 0; in a maximisation
# every one of these signs is reversed. An equality row or a fixed column may have either
# sign. (This is HiGHS's convention for a minimisation; for a
# maximisation HiGHS solved min -c, and its multipliers are negated back.)
"""


def glpsol_solve(model_path, m, workdir):
    """glpsol --nopresol on a copy without OBJSENSE (glpsol reads none: --max says it). glpsol
    reads the objective row's RHS as the constant itself, not negated: it is taken out."""
    plain = os.path.join(workdir, "glpsol.mps")
    with _open_text(model_path) as fin, open(plain, "w") as fout:
        lines = fin.read().split("\n")
        skip = False
        for line in lines:
            if line.startswith("OBJSENSE"):
                skip = True
                continue
            if skip and line.startswith(" "):
                continue
            skip = False
            fout.write(line + "\n")
    sol = os.path.join(workdir, "glpsol.sol")
    if os.path.exists(sol):
        os.remove(sol)
    cmd = ["glpsol", "--nopresol", "--max" if m.maximize else "--min", "--mps", plain, "-w", sol]
    rc, out, err, _ = run(cmd, 60)
    status = None
    for needle, verdict in (("OPTIMAL LP SOLUTION FOUND", "optimal"),
                            ("HAS NO PRIMAL FEASIBLE SOLUTION", "infeasible"),
                            ("HAS UNBOUNDED PRIMAL SOLUTION", "unbounded")):
        if needle in out:
            status = verdict
    r = {"status": status or "failed (%s)" % out.strip().splitlines()[-1:]}
    if status != "optimal":
        return r
    rows, cols = [], []
    with open(sol) as f:
        for line in f:
            t = line.split()
            if t[0] == "s":
                r["objective"] = float(t[6])
            elif t[0] == "i":
                rows.append((float(t[3]), float(t[4])))
            elif t[0] == "j":
                cols.append((float(t[3]), float(t[4])))
    # glpsol's objective holds +RHS of the objective row; the model's constant is -RHS.
    r["objective"] += -2.0 * m.objective_rhs
    r["x"] = [v for v, _ in cols]
    r["col_dual"] = [d for _, d in cols]
    r["row_activity"] = [v for v, _ in rows]
    r["row_dual"] = [d for _, d in rows]
    return r


def highs_solve(python, model_path):
    rc, out, err, _ = run(highs_command(python, model_path, "--method", "highs-ds",
                                        "--no-presolve", "--duals"), 120)
    lines = [ln for ln in out.splitlines() if ln.startswith("{")]
    if rc != 0 or not lines:
        return {"status": "failed (%s)" % err.strip()[-200:]}
    return json.loads(lines[-1])


def close(a, b, tolerance):
    return abs(a - b) <= tolerance * (1.0 + max(abs(a), abs(b)))


def at_bound(v, lo, hi):
    return (lo != -math.inf and close(v, lo, BOUND_TOLERANCE)) or (
        hi != math.inf and close(v, hi, BOUND_TOLERANCE))


def non_degenerate(m, h):
    """Exactly as many values strictly inside their bounds as there are rows (those are the
    basic ones, none at a bound), and every nonbasic one that could move has a dual away from
    zero: then the optimal point and the duals are both unique."""
    inside = 0
    for j in range(len(m.col_names)):
        if at_bound(h["x"][j], m.lo[j], m.hi[j]):
            if m.lo[j] != m.hi[j] and abs(h["col_dual"][j]) <= 1e-6:
                return False
        else:
            inside += 1
    for i in range(len(m.row_names)):
        lo, hi = m.row_bounds(i)
        if at_bound(h["row_activity"][i], lo, hi):
            if lo != hi and abs(h["row_dual"][i]) <= 1e-6:
                return False
        else:
            inside += 1
    return inside == len(m.row_names)


def same_model(a, b):
    fields = ("row_names", "row_types", "col_names", "cost", "columns", "rhs", "ranges", "lo",
              "hi", "objective_rhs", "maximize")
    return all(getattr(a, f) == getattr(b, f) for f in fields)


def agree(m, h, g):
    """None when the peers agree, else what differs."""
    if h["status"] != g["status"]:
        return "status %s / %s" % (h["status"], g["status"])
    if h["status"] != "optimal":
        return None
    hv = h["objective"] - m.objective_rhs
    if not close(hv, g["objective"], OBJECTIVE_TOLERANCE):
        return "objective %.12g / %.12g" % (hv, g["objective"])
    return None


def duals_agree(h, g):
    for key in ("x", "row_activity", "row_dual", "col_dual"):
        if len(h[key]) != len(g[key]):
            return False
        if not all(close(a, b, DUAL_TOLERANCE) for a, b in zip(h[key], g[key])):
            return False
    return True


def fmt(v):
    return "%.15g" % (0.0 if v == 0 else v)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="fixture folder (default: %(default)s)")
    ap.add_argument("--check", action="store_true",
                    help="solve the stored models again and compare; write nothing")
    args = ap.parse_args(argv)
    python, version = scipy_python()
    if not python or not shutil.which("glpsol"):
        print("needs SciPy (apt-get install python3-scipy) and glpsol (glpk-utils)",
              file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="tabulon-fixtures-")
    answers, duals, dropped = [], [], []
    try:
        for name, seed, rows, cols, kind, density, maximize in CASES:
            m = general_models.generate(seed, rows, cols, kind, density, maximize)
            m.name = name[:3].upper() + name.split("-")[1][:2]
            path = os.path.join(args.out, name)
            if args.check:
                if not os.path.exists(path):
                    continue
            else:
                # Some minimisations say so, the others leave the sense to its default.
                write_mps(path, m, sense_line="MIN" if seed % 3 == 0 else None)
            if not same_model(read_mps(path), m):
                raise SystemExit("%s: the model does not read back as written" % path)
            h = highs_solve(python, path)
            g = glpsol_solve(path, m, work)
            why = agree(m, h, g)
            if why:
                dropped.append("%s (meant %s): %s" % (name, kind, why))
                if not args.check:
                    os.remove(path)
                continue
            has_duals = (h["status"] == "optimal" and non_degenerate(m, h)
                         and duals_agree(h, g))
            objective = fmt(h["objective"] - m.objective_rhs) if h["status"] == "optimal" else "-"
            answers.append([name, "max" if m.maximize else "min", h["status"], objective,
                            "yes" if has_duals else "-"])
            if has_duals:
                for i, rn in enumerate(m.row_names):
                    duals.append([name, "row", rn, fmt(h["row_activity"][i]),
                                  fmt(h["row_dual"][i])])
                for j, cn in enumerate(m.col_names):
                    duals.append([name, "col", cn, fmt(h["x"][j]), fmt(h["col_dual"][j])])
            print("%-14s %-10s %s" % (name, h["status"], objective if has_duals is False
                                      else objective + " (duals)"), file=sys.stderr)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for d in dropped:
        print("dropped: " + d, file=sys.stderr)
    if args.check:
        stored = [ln.rstrip("\n").split("\t")
                  for ln in open(os.path.join(args.out, "answers.tsv")) if not ln.startswith("#")]
        now = {a[0]: a for a in answers}
        bad = [s[0] for s in stored if s[0] not in now or not (
            now[s[0]][2] == s[2] and (s[3] == "-" or close(float(now[s[0]][3]), float(s[3]),
                                                           OBJECTIVE_TOLERANCE)))]
        print("check: %d stored, %d differ %s" % (len(stored), len(bad), bad), file=sys.stderr)
        return 1 if bad else 0
    with open(os.path.join(args.out, "answers.tsv"), "w") as f:
        f.write(ANSWERS_HEADER)
        f.write("".join("\t".join(a) + "\n" for a in answers))
    with open(os.path.join(args.out, "duals.tsv"), "w") as f:
        f.write(DUALS_HEADER)
        f.write("".join("\t".join(d) + "\n" for d in duals))
    counts = {}
    for a in answers:
        key = a[2] + (" with duals" if a[4] == "yes" else "")
        counts[key] = counts.get(key, 0) + 1
    print("kept %d of %d (SciPy %s): %s" % (len(answers), len(CASES), version, counts),
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())

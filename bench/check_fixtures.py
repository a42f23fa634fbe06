#!/usr/bin/env python3
"""Runs tabulon-solve on the differential test's fixtures (tests/model/fixtures) and sets its
verdicts, optima and, where its solution file has them, duals against the stored peers'
answers: the same comparison as the suite's test, from outside, with a line per model.

    python3 bench/check_fixtures.py [--solver PATH] [--ours-args "..."]

Exit status 0 when every model agrees (optima to 1e-8 relative, point and duals to 1e-7).
"""

import argparse
import os
import shlex
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lpbench.peers import solve_tabulon, tabulon_options  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_SOLVER = os.path.join(REPO, "build", "src", "tools", "tabulon-solve", "tabulon-solve")
FIXTURES = os.path.join(REPO, "tests", "model", "fixtures")
OPTIMUM_TOLERANCE = 1e-8
DUAL_TOLERANCE = 1e-7


def read_tsv(path):
    with open(path) as f:
        return [ln.rstrip("\n").split("\t") for ln in f if ln.strip() and not ln.startswith("#")]


def read_solution(path):
    """The solution file: {("col"|"row", name): [value, dual or None]}."""
    out, kind = {}, "col"
    with open(path) as f:
        for line in f:
            t = line.split()
            if t == ["rows"]:
                kind = "row"
            elif t:
                out[(kind, t[0])] = [float(t[1]), float(t[2]) if len(t) > 2 else None]
    return out


def close(a, b, tolerance):
    return abs(a - b) <= tolerance * max(1.0, abs(b))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--solver", default=DEFAULT_SOLVER)
    ap.add_argument("--ours-args", default="")
    ap.add_argument("--fixtures", default=FIXTURES)
    args = ap.parse_args(argv)
    solver = os.path.abspath(args.solver)
    options = tabulon_options(solver)
    duals = {}
    for f, kind, name, value, dual in read_tsv(os.path.join(args.fixtures, "duals.tsv")):
        duals.setdefault(f, {})[(kind, name)] = (float(value), float(dual))
    bad, dual_checked = [], 0
    with tempfile.TemporaryDirectory(prefix="tabulon-fixtures-") as work:
        sol = os.path.join(work, "solution.txt")
        answers = read_tsv(os.path.join(args.fixtures, "answers.tsv"))
        for f, sense, status, objective, has_duals in answers:
            if os.path.exists(sol):
                os.remove(sol)
            extra = ["--solution", sol] + shlex.split(args.ours_args)
            r = solve_tabulon(solver, options, os.path.join(args.fixtures, f), 20, extra)
            why = None
            if r["status"] != status:
                why = "status %s, peers %s" % (r["status"], status)
            elif status == "optimal" and (r["objective"] is None or not close(
                    r["objective"], float(objective), OPTIMUM_TOLERANCE)):
                why = "objective %s, peers %s" % (r["objective"], objective)
            elif has_duals == "yes" and os.path.exists(sol):
                ours = read_solution(sol)
                if all(v[1] is not None for v in ours.values()):
                    dual_checked += 1
                    for key, (value, dual) in duals[f].items():
                        v = ours.get(key)
                        if v is None or not close(v[0], value, DUAL_TOLERANCE) or not close(
                                v[1], dual, DUAL_TOLERANCE):
                            why = "%s %s: ours %s, peers %s" % (key[0], key[1], v, (value, dual))
                            break
            print("%-18s %-10s %s" % (f, r["status"], why or "agrees"))
            if why:
                bad.append(f)
    print("%d of %d models agree; duals compared on %d; differ: %s"
          % (len(answers) - len(bad), len(answers), dual_checked, ", ".join(bad) or "none"))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The model benchmark: tabulon-solve on model files against its peers, side by side in one
run, reported as ratios (ours / peer: below 1 we are faster).

  a. time per iteration against GLPK's textbook primal (glpsol --primal --std --nosteep
     --noscale --nopresol) on bandm, 25fv47, 80bau3b, bnl2, maros-r7 and random3000;
  b. total time against glpsol with its defaults, over the large netlib models;
  c. total time against HiGHS's dual simplex (SciPy linprog, method "highs-ds", its presolve
     on), over the large netlib models and two random general-form models (1500 x 2500 and
     3000 x 5000), with CLP's dual simplex beside it;
  d. every netlib model: is the optimum of optima.tsv reached to 1e-8 relative, within the time
     limit (60 s), with residuals below 1e-9?

    python3 bench/model_bench.py [--parts abcd] [--output model_bench.md] [--json FILE]

Each solver runs alone (one process at a time). See bench/README.md.
"""

import argparse
import gzip
import json
import math
import os
import re
import shlex
import shutil
import signal
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lpbench import general_models  # noqa: E402
from lpbench.model_report import make_report  # noqa: E402
from lpbench.mps import write_mps  # noqa: E402
from lpbench.peers import (GLPK_TEXTBOOK, clp_command, glpk_command, highs_command,  # noqa: E402
                           run, scipy_python, solve_clp, solve_glpk_limited,
                           solve_highs_method, solve_tabulon, tabulon_command,
                           tabulon_options)
from lpbench.random_models import write_random_mps  # noqa: E402
from lpbench.report import load_optima, relative_error  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
DEFAULT_SOLVER = os.path.join(REPO, "build", "src", "tools", "tabulon-solve", "tabulon-solve")
DEFAULT_NETLIB = os.path.join(os.path.dirname(REPO), "shared", "netlib")

ITERATION_MODELS = ["bandm", "25fv47", "80bau3b", "bnl2", "maros-r7", "random3000"]
LARGE_NONZEROS = 10000  # a netlib model with at least this many nonzeros is "large"
# name: (rows, columns, seed); five entries per column, every row and bound type, minimised.
GENERAL_MODELS = {"general1500": (1500, 2500, 51500), "general3000": (3000, 5000, 53000)}
RANDOM_SEED = 20240901  # the family of compare.py: random3000 has seed RANDOM_SEED + 3000

# Which solvers each part needs.
# Which solvers each part needs; "ours" stands for each of our engines that runs.
PART_SOLVERS = {"a": ["ours", "textbook"], "b": ["ours", "default"],
                "c": ["ours", "highs", "clp"], "d": ["ours"]}
PEERS = ["textbook", "default", "highs", "clp"]


def netlib_sizes(netlib):
    """optima.tsv: name -> nonzeros."""
    sizes = {}
    path = os.path.join(netlib, "optima.tsv")
    if os.path.exists(path):
        for line in open(path):
            if not line.startswith("#") and line.strip():
                cells = line.split("\t")
                sizes[cells[0]] = int(cells[3])
    return sizes


def plan(parts, netlib, pattern):
    """name -> set of solvers to run on it, and the parts each model belongs to."""
    sizes = netlib_sizes(netlib)
    large = sorted(n for n, nz in sizes.items() if nz >= LARGE_NONZEROS)
    members = {
        "a": ITERATION_MODELS,
        "b": large,
        "c": large + sorted(GENERAL_MODELS),
        "d": sorted(sizes),
    }
    wanted, belongs = {}, {}
    for part in parts:
        for name in members[part]:
            if pattern and not pattern.search(name):
                continue
            wanted.setdefault(name, set()).update(PART_SOLVERS[part])
            belongs.setdefault(name, set()).add(part)
    return wanted, belongs, {p: [n for n in members[p] if n in wanted] for p in parts}


def write_model(name, netlib, path):
    if name in GENERAL_MODELS:
        rows, cols, seed = GENERAL_MODELS[name]
        m = general_models.generate(seed, rows, cols, "optimal", maximize=False, per_column=5)
        m.name = name.upper()[:8]
        write_mps(path, m)
        return -m.objective_rhs
    if name.startswith("random"):
        size = int(name[len("random"):])
        write_random_mps(path, size, RANDOM_SEED + size)
        return 0.0
    with gzip.open(os.path.join(netlib, name + ".mps.gz"), "rb") as fin, open(path, "wb") as f:
        shutil.copyfileobj(fin, f)
    return None


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--solver", default=DEFAULT_SOLVER, help="tabulon-solve (default: %(default)s)")
    ap.add_argument("--ours-args", default="", help='more options for tabulon-solve')
    ap.add_argument("--engines", default="primal,dual",
                    help="our engines to run, each by its option (--primal, --dual), of those "
                    "the --help lists; none listed: the default alone (default: %(default)s)")
    ap.add_argument("--netlib", default=DEFAULT_NETLIB, help="folder of *.mps.gz and optima.tsv")
    ap.add_argument("--parts", default="abcd", help="which of a, b, c, d (default: all)")
    ap.add_argument("--filter", default="", help="regular expression: only these models")
    ap.add_argument("--time-limit", type=float, default=60.0,
                    help="seconds per run of ours (default: %(default)s)")
    ap.add_argument("--peer-time-limit", type=float, default=120.0,
                    help="seconds per run of a peer (default: %(default)s)")
    ap.add_argument("--repeat", type=int, default=1, help="runs of each; the fastest counts")
    ap.add_argument("--output", default="model_bench.md", help="Markdown report")
    ap.add_argument("--json", help="also the raw results as JSON")
    ap.add_argument("--note", action="append", default=[], help="a line for the report's head")
    ap.add_argument("--workdir", help="keep the model files there")
    args = ap.parse_args(argv)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

    parts = [p for p in args.parts if p in PART_SOLVERS]
    if not parts:
        ap.error("--parts: some of a, b, c, d")
    solver = os.path.abspath(args.solver)
    if not os.path.exists(solver):
        ap.error("tabulon-solve not found at %s (build it first)" % solver)
    options = tabulon_options(solver)
    extra = shlex.split(args.ours_args)
    notes = list(args.note)
    python, scipy_version = scipy_python()
    ours = [e for e in args.engines.split(",") if "--" + e.strip() in options] or ["ours"]
    engine_flags = {e: [] if e == "ours" else ["--" + e] for e in ours}
    have = {"textbook": bool(shutil.which("glpsol")),
            "default": bool(shutil.which("glpsol")), "highs": bool(python),
            "clp": bool(shutil.which("clp"))}
    for s, why in (("textbook", "glpsol (glpk-utils)"), ("highs", "SciPy (python3-scipy)"),
                   ("clp", "clp (coinor-clp)")):
        if not have[s]:
            notes.append("%s not installed: no %s column" % (why, s))
    if "--time-limit" not in options:
        notes.append("this tabulon-solve has no --time-limit: it is killed at the limit + 30 s")
    if have["textbook"]:
        notes.append(run(["glpsol", "--version"], 10)[1].splitlines()[0])
    if have["clp"]:
        mo = re.search(r"version ([0-9.]+)", run(["clp", "-quit"], 10)[1])
        notes.append("CLP %s" % (mo.group(1) if mo else "?"))
    if python:
        notes.append("SciPy %s (%s)" % (scipy_version, python))
    commands = {e: " ".join(tabulon_command(solver, options, "MODEL", args.time_limit,
                                            engine_flags[e] + extra)) for e in ours}
    commands.update({
        "textbook": " ".join(glpk_command(GLPK_TEXTBOOK, "MODEL", args.peer_time_limit, "SOL")),
        "default": " ".join(glpk_command([], "MODEL", args.peer_time_limit, "SOL")),
        "highs": " ".join(shlex.quote(a) for a in highs_command(python or "python3", "MODEL",
                                                                "--method", "highs-ds")),
        "clp": " ".join(clp_command("MODEL", args.peer_time_limit)),
    })

    optima = load_optima(args.netlib)
    pattern = re.compile(args.filter) if args.filter else None
    wanted, belongs, members = plan(parts, args.netlib, pattern)
    workdir = args.workdir or tempfile.mkdtemp(prefix="tabulon-model-bench-")
    os.makedirs(workdir, exist_ok=True)
    results = {}
    try:
        for name in sorted(wanted):
            path = os.path.join(workdir, name + ".mps")
            constant = write_model(name, args.netlib, path)
            r = results[name] = {"parts": sorted(belongs[name])}
            for s in ours + PEERS:
                if s not in ours and (s not in wanted[name] or not have[s]):
                    continue
                print("%-12s %-9s" % (name, s), end=" ", file=sys.stderr, flush=True)
                best = None
                for _ in range(max(1, args.repeat)):
                    if s in ours:
                        x = solve_tabulon(solver, options, path, args.time_limit,
                                          engine_flags[s] + extra)
                    elif s == "textbook":
                        x = solve_glpk_limited(GLPK_TEXTBOOK, path, args.peer_time_limit, workdir)
                    elif s == "default":
                        x = solve_glpk_limited([], path, args.peer_time_limit, workdir)
                    elif s == "highs":
                        x = solve_highs_method(python, path, args.peer_time_limit)
                    else:
                        x = solve_clp(path, args.peer_time_limit)
                    if best is None or (x.get("seconds") or math.inf) < (best.get("seconds")
                                                                          or math.inf):
                        best = x
                    if x.get("status") != "optimal":
                        break
                r[s] = best
                print("%s, %s iterations, %.3f s" % (best.get("status"), best.get("iterations"),
                                                     best.get("seconds") or 0),
                      file=sys.stderr)
            r["error"] = objective_errors(name, r, optima, constant, ours)
            if not args.workdir:
                os.remove(path)
            # After every model, so that a run stopped early keeps what it has.
            write(args, make_report(parts, members, results, ours, commands, notes, args), results)
    finally:
        if not args.workdir:
            shutil.rmtree(workdir, ignore_errors=True)
    report = make_report(parts, members, results, ours, commands, notes, args)
    write(args, report, results)
    summary = report.split("## Summary\n", 1)[-1].split("\n## ", 1)[0]
    print(summary.strip(), file=sys.stderr)
    print("wrote %s" % args.output, file=sys.stderr)
    return 0


def objective_errors(name, r, optima, constant, ours=("ours",)):
    """Every solver's relative error against the reference: optima.tsv for netlib (constant
    left out), HiGHS for the random models (constant in). Ours and CLP report the objective
    with the constant read as -RHS, glpsol with +RHS, the HiGHS worker without it."""
    errors = {}
    if name in optima:
        rhs, reference = optima[name]
        fix = {"clp": rhs, "textbook": -rhs, "default": -rhs, "highs": 0.0}
        fix.update({o: rhs for o in ours})
    else:
        # glpsol's objective holds +RHS = -constant, the HiGHS worker's none, ours and CLP's
        # the constant.
        fix = {"clp": 0.0, "textbook": 2 * constant, "default": 2 * constant,
               "highs": constant}
        fix.update({o: 0.0 for o in ours})
        peers = [s for s in ("highs", "default", "textbook")
                 if (r.get(s) or {}).get("status") == "optimal"]
        if not peers:
            return errors
        reference = r[peers[0]]["objective"] + fix[peers[0]]
    for s, fixup in fix.items():
        x = r.get(s)
        if x and x.get("status") == "optimal" and x.get("objective") is not None:
            errors[s] = relative_error(x["objective"] + fixup, reference)
    return errors


def write(args, report, results):
    with open(args.output, "w") as f:
        f.write(report)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)


if __name__ == "__main__":
    sys.exit(main())

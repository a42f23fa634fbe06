#!/usr/bin/env python3
"""Runs tabulon-solve --mps and, where installed, its peers on the same LP models, in one run.

Peers: GLPK's textbook primal simplex (glpsol --primal --std --nosteep --noscale --nopresol),
GLPK with its defaults (glpsol), and HiGHS through SciPy (scipy.optimize.linprog with
method="highs", on arrays built by this script's own MPS reader, since SciPy reads no MPS).
Models: the netlib problems (gzip MPS beside optima.tsv) and random sparse problems written
here in MPS form with a fixed seed. Writes a Markdown table of iterations, time, time per
iteration, the ratios to each peer and the objective error, with the exact commands.

Standard library only (SciPy is needed only for the HiGHS column, possibly in another
interpreter); runs with any python3 >= 3.9.
"""

import argparse
import gzip
import math
import os
import re
import shlex
import shutil
import signal
import sys
import tempfile

from lpbench.peers import (GLPK_TEXTBOOK, highs_command, line_buffered, ours_supports_mps, run,
                           scipy_python, solve_glpk, solve_highs, solve_ours)
from lpbench.random_models import write_random_mps
from lpbench.report import (LABELS, SOLVERS, fmt_time, load_optima, make_report,
                            objective_without_constant, relative_error, write_report)

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
DEFAULT_SOLVER = os.path.join("build", "src", "tools", "tabulon-solve", "tabulon-solve")
DEFAULT_NETLIB = os.path.join(os.path.dirname(REPO), "shared", "netlib")
RANDOM_SEED = 20240901

def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--solver", default=os.path.join(REPO, DEFAULT_SOLVER),
                    help="path of tabulon-solve (default: %(default)s)")
    ap.add_argument("--netlib", default=DEFAULT_NETLIB,
                    help="folder of the netlib *.mps.gz and optima.tsv (default: %(default)s)")
    ap.add_argument("--ours-args", default="",
                    help='more options for tabulon-solve, e.g. "--refactor 0"')
    ap.add_argument("--filter", default="",
                    help="regular expression: only problems whose name it finds")
    ap.add_argument("--random", default="200,1000",
                    help="sizes m of the random problems (m x 2m canonical), comma-separated; "
                    "empty for none (default: %(default)s)")
    ap.add_argument("--seed", type=int, default=RANDOM_SEED,
                    help="seed of the random problems (default: %(default)s)")
    ap.add_argument("--time-limit", type=float, default=60.0,
                    help="seconds per run before it is killed and reported as timeout")
    ap.add_argument("--repeat", type=int, default=1,
                    help="runs of each solver on each problem; the fastest counts")
    ap.add_argument("--peers", default=",".join(SOLVERS),
                    help="solvers to run, from %s (default: all that are installed)"
                    % ",".join(SOLVERS))
    ap.add_argument("--output", default="compare.md", help="Markdown file to write")
    ap.add_argument("--note", action="append", default=[],
                    help="a line for the table's header (e.g. the commit measured); repeatable")
    ap.add_argument("--json", help="also write the raw results as JSON")
    ap.add_argument("--workdir", help="folder for the models (default: a temporary one)")
    args = ap.parse_args(argv)

    # A terminated run stops like an interrupted one, killing the solver it waits for.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

    wanted = [s.strip() for s in args.peers.split(",") if s.strip()]
    for s in wanted:
        if s not in SOLVERS:
            ap.error("unknown solver %s" % s)
    notes, solvers, commands = list(args.note), [], {}
    solver = os.path.abspath(args.solver)
    ours_args = shlex.split(args.ours_args)
    if "ours" in wanted:
        if not os.path.exists(solver):
            notes.append("tabulon-solve not found at %s: its columns are empty" % solver)
        elif not ours_supports_mps(solver):
            notes.append("%s has no --mps option yet: its columns are empty" % solver)
        else:
            solvers.append("ours")
            commands["ours"] = " ".join(line_buffered() + [solver, "--mps", "MODEL", "--quiet"]
                                        + ours_args)
    glpsol = shutil.which("glpsol")
    for s, options in (("textbook", GLPK_TEXTBOOK), ("default", [])):
        if s not in wanted:
            continue
        if glpsol:
            solvers.append(s)
            commands[s] = " ".join(["glpsol"] + options + ["--mps", "MODEL", "-w", "SOLUTION"])
        else:
            notes.append("glpsol not installed (apt-get install glpk-utils): no %s column"
                         % LABELS[s])
    if glpsol:
        rc, out, _, _ = run([glpsol, "--version"], 10)
        notes.append(out.splitlines()[0] if out else "glpsol")
    python = None
    if "highs" in wanted:
        python, version = scipy_python()
        if python:
            solvers.append("highs")
            commands["highs"] = (
                '%s  (SciPy %s: linprog(method="highs") on the arrays of lpbench.mps\'s reader)'
                % (" ".join(shlex.quote(a) for a in highs_command(python, "MODEL")), version)
            )
        else:
            notes.append("SciPy not installed (apt-get install python3-scipy): no HiGHS column")
    solvers = [s for s in SOLVERS if s in solvers]

    workdir = args.workdir or tempfile.mkdtemp(prefix="tabulon-compare-")
    os.makedirs(workdir, exist_ok=True)
    optima = load_optima(args.netlib)
    problems = []
    pattern = re.compile(args.filter) if args.filter else None
    names = sorted(optima) if optima else sorted(
        f[: -len(".mps.gz")] for f in os.listdir(args.netlib) if f.endswith(".mps.gz")
    ) if os.path.isdir(args.netlib) else []
    if not names:
        notes.append("no netlib problems in %s" % args.netlib)
    for name in names:
        src = os.path.join(args.netlib, name + ".mps.gz")
        if os.path.exists(src) and (not pattern or pattern.search(name)):
            problems.append({"name": name, "kind": "netlib", "source": src})
    for size in [int(s) for s in args.random.split(",") if s.strip()]:
        name = "random%d" % size
        if not pattern or pattern.search(name):
            problems.append({"name": name, "kind": "random", "size": size})

    results = {}
    for p in problems:
        model = os.path.join(workdir, p["name"] + ".mps")
        if p["kind"] == "netlib":
            with gzip.open(p["source"], "rb") as fin, open(model, "wb") as fout:
                shutil.copyfileobj(fin, fout)
        else:
            write_random_mps(model, p["size"], args.seed + p["size"])
        r = results[p["name"]] = {}
        for s in solvers:
            print("%-10s %-14s" % (p["name"], LABELS[s]), end=" ", file=sys.stderr, flush=True)
            for _ in range(max(1, args.repeat)):
                try:
                    if s == "ours":
                        x = solve_ours(solver, ours_args, model, args.time_limit)
                    elif s == "textbook":
                        x = solve_glpk(GLPK_TEXTBOOK, model, args.time_limit, workdir)
                    elif s == "default":
                        x = solve_glpk([], model, args.time_limit, workdir)
                    else:
                        x = solve_highs(python, model, args.time_limit)
                except OSError as e:
                    x = {"status": "failed (%s)" % e.strerror}
                if s not in r or (x.get("seconds") or math.inf) < (r[s].get("seconds") or math.inf):
                    r[s] = x
                if x.get("status") == "timeout":
                    break
            print("%s %s it %s s" % (r[s].get("status"), r[s].get("iterations"),
                                     fmt_time(r[s].get("seconds"))), file=sys.stderr)
        # The reference optimum and every solver's error against it.
        objective_rhs = 0.0
        reference = None
        if p["kind"] == "netlib" and p["name"] in optima:
            objective_rhs, reference = optima[p["name"]]
            p["reference_label"] = "optima.tsv"
        else:
            for s in ("highs", "default", "textbook"):
                if r.get(s, {}).get("status") == "optimal":
                    reference = r[s]["objective"]
                    p["reference_label"] = LABELS[s]
                    break
        r["error"] = {}
        if reference is not None:
            for s in solvers:
                x = r[s]
                if x.get("status") == "optimal" and x.get("objective") is not None:
                    value = objective_without_constant(s, x["objective"], objective_rhs)
                    r["error"][s] = relative_error(value, reference)
        if not args.workdir:
            os.remove(model)
        # Written after every problem, so that a long run stopped early keeps what it has.
        done = [q for q in problems if q["name"] in results]
        write_report(args, make_report(done, results, solvers, commands, args, notes),
                     done, results)
    if not args.workdir:
        shutil.rmtree(workdir, ignore_errors=True)
    if not problems:
        write_report(args, make_report([], results, solvers, commands, args, notes), [], results)
    print("wrote %s" % args.output, file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())

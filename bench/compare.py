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
import json
import math
import os
import platform
import random
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
DEFAULT_SOLVER = os.path.join("build", "src", "tools", "tabulon-solve", "tabulon-solve")
DEFAULT_NETLIB = os.path.join(os.path.dirname(REPO), "shared", "netlib")
RANDOM_SEED = 20240901

GLPK_TEXTBOOK = ["--primal", "--std", "--nosteep", "--noscale", "--nopresol"]

# Every solver and the label of its columns.
SOLVERS = ["ours", "textbook", "default", "highs"]
LABELS = {
    "ours": "tabulon",
    "textbook": "GLPK textbook",
    "default": "GLPK default",
    "highs": "HiGHS",
}


class MpsError(Exception):
    """A line of an MPS file that cannot be read."""


# --------------------------------------------------------------------------------------------
# MPS reader (for the HiGHS column): fixed or free format, plain or gzip.


class LpModel:
    """min c.x + constant subject to row_lo <= A x <= row_hi, lo <= x <= hi."""

    def __init__(self):
        self.name = ""
        self.row_names = []  # constraint rows, objective excluded
        self.row_types = []  # "L", "G" or "E"
        self.col_names = []
        self.cost = []
        self.columns = []  # per column: {row index: value}
        self.rhs = []
        self.ranges = []  # None or the range value
        self.lo = []
        self.hi = []
        self.objective_rhs = 0.0  # RHS given on the objective row
        self.warnings = []

    def row_bounds(self, i):
        """(lower, upper) of row i, with the usual meaning of RANGES by row type and sign."""
        b, r, t = self.rhs[i], self.ranges[i], self.row_types[i]
        if t == "E":
            if r is None:
                return b, b
            return (b, b + r) if r > 0 else (b + r, b)
        if t == "L":
            return (-math.inf if r is None else b - abs(r)), b
        return b, (math.inf if r is None else b + abs(r))

    @property
    def objective_constant(self):
        """The constant of the objective: the negated RHS of the objective row."""
        return -self.objective_rhs


def _open_text(path):
    if path.endswith(".gz"):
        return gzip.open(path, "rt", encoding="latin-1")
    return open(path, "rt", encoding="latin-1")


# Fixed format: fields 1-6 occupy columns 2-3, 5-12, 15-22, 25-36, 40-47, 50-61.
_FIXED_FIELDS = [(1, 3), (4, 12), (14, 22), (24, 36), (39, 47), (49, 61)]


def _fixed_fields(line):
    fields = [line[a:b].strip() for a, b in _FIXED_FIELDS]
    while fields and not fields[-1]:
        fields.pop()
    return fields


def _number(text, lineno):
    try:
        return float(text)
    except ValueError:
        raise MpsError("line %d: %r is not a number" % (lineno, text)) from None


def read_mps(path):
    """Reads an MPS model. Free format first; when a line does not fit it (names with spaces),
    the whole file is read again by the fixed columns."""
    try:
        return _read_mps(path, fixed=False)
    except MpsError as free_error:
        try:
            return _read_mps(path, fixed=True)
        except MpsError:
            raise free_error from None


def _read_mps(path, fixed):
    m = LpModel()
    row_index = {}  # constraint row name -> index
    col_index = {}
    objective = None
    dropped_free_rows = set()
    section = None
    with _open_text(path) as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\r\n")
            if not line.strip() or line.startswith("*"):
                continue
            if not line[0].isspace():
                words = line.split()
                section = words[0].upper()
                if section == "NAME":
                    m.name = line[4:].strip() if fixed else " ".join(words[1:])
                elif section == "ENDATA":
                    break
                elif section not in ("ROWS", "COLUMNS", "RHS", "RANGES", "BOUNDS"):
                    raise MpsError("line %d: unknown section %s" % (lineno, words[0]))
                continue
            if section == "COLUMNS" and "'MARKER'" in line.upper():
                continue  # integrality markers: the LP relaxation is solved
            if fixed:
                t = _fixed_fields(line)
                if section in ("COLUMNS", "RHS", "RANGES") and t:
                    if t[0]:
                        raise MpsError("line %d: field 1 must be blank here" % lineno)
                    t = t[1:]
            else:
                t = line.split()
            if section == "ROWS":
                if len(t) != 2:
                    raise MpsError("line %d: a row needs a type and a name" % lineno)
                kind, name = t[0].upper(), t[1]
                if kind == "N":
                    if objective is None:
                        objective = name
                    else:
                        dropped_free_rows.add(name)
                        m.warnings.append("free row %s dropped" % name)
                elif kind in ("L", "G", "E"):
                    if name in row_index:
                        raise MpsError("line %d: row %s given twice" % (lineno, name))
                    row_index[name] = len(m.row_names)
                    m.row_names.append(name)
                    m.row_types.append(kind)
                    m.rhs.append(0.0)
                    m.ranges.append(None)
                else:
                    raise MpsError("line %d: unknown row type %s" % (lineno, t[0]))
            elif section == "COLUMNS":
                if len(t) not in (3, 5):
                    raise MpsError("line %d: a column line needs 3 or 5 fields" % lineno)
                name = t[0]
                j = col_index.get(name)
                if j is None:
                    j = col_index[name] = len(m.col_names)
                    m.col_names.append(name)
                    m.cost.append(0.0)
                    m.columns.append({})
                    m.lo.append(0.0)
                    m.hi.append(math.inf)
                for k in range(1, len(t), 2):
                    row, value = t[k], _number(t[k + 1], lineno)
                    if row == objective:
                        m.cost[j] += value
                    elif row in row_index:
                        i = row_index[row]
                        m.columns[j][i] = m.columns[j].get(i, 0.0) + value
                    elif row not in dropped_free_rows:
                        raise MpsError("line %d: unknown row %s" % (lineno, row))
            elif section in ("RHS", "RANGES"):
                if len(t) in (3, 5):
                    t = t[1:]  # the set name
                if len(t) not in (2, 4):
                    raise MpsError("line %d: wrong number of fields" % lineno)
                for k in range(0, len(t), 2):
                    row, value = t[k], _number(t[k + 1], lineno)
                    if section == "RHS" and row == objective:
                        m.objective_rhs = value
                    elif row in row_index:
                        if section == "RHS":
                            m.rhs[row_index[row]] = value
                        else:
                            m.ranges[row_index[row]] = value
                    elif row not in dropped_free_rows:
                        raise MpsError("line %d: unknown row %s" % (lineno, row))
            elif section == "BOUNDS":
                if not t:
                    continue
                kind = t[0].upper()
                with_value = kind in ("UP", "LO", "FX", "LI", "UI")
                if kind not in ("UP", "LO", "FX", "LI", "UI", "FR", "MI", "PL", "BV"):
                    raise MpsError("line %d: unknown bound type %s" % (lineno, t[0]))
                want = 4 if with_value else 3
                if len(t) == want - 1:
                    t = [t[0], ""] + t[1:]  # free format without a set name
                if len(t) != want and not (not with_value and len(t) == want + 1):
                    raise MpsError("line %d: wrong number of fields" % lineno)
                j = col_index.get(t[2])
                if j is None:
                    raise MpsError("line %d: unknown column %s" % (lineno, t[2]))
                v = _number(t[3], lineno) if with_value else None
                if kind in ("UP", "UI"):
                    m.hi[j] = v
                    if v < 0 and m.lo[j] == 0.0:
                        m.lo[j] = -math.inf
                        m.warnings.append("negative upper bound on %s: lower bound -inf" % t[2])
                elif kind in ("LO", "LI"):
                    m.lo[j] = v
                elif kind == "FX":
                    m.lo[j] = m.hi[j] = v
                elif kind == "FR":
                    m.lo[j], m.hi[j] = -math.inf, math.inf
                elif kind == "MI":
                    m.lo[j] = -math.inf
                elif kind == "PL":
                    m.hi[j] = math.inf
                elif kind == "BV":
                    m.lo[j], m.hi[j] = 0.0, 1.0
            else:
                raise MpsError("line %d: data outside a section" % lineno)
    if objective is None:
        raise MpsError("%s: no objective row" % path)
    return m


def linprog_arrays(m):
    """The model as scipy.optimize.linprog's arguments (lists of triplets for sparse A)."""
    ub_rows, eq_rows = [], []  # (row index, sign, bound)
    for i in range(len(m.row_names)):
        lo, hi = m.row_bounds(i)
        if lo == hi:
            eq_rows.append((i, 1.0, lo))
            continue
        if hi != math.inf:
            ub_rows.append((i, 1.0, hi))
        if lo != -math.inf:
            ub_rows.append((i, -1.0, -lo))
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


def highs_worker(path):
    """Runs in a child interpreter that has SciPy: reads, solves, prints one JSON line."""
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
    started = time.perf_counter()
    res = linprog(np.array(model.cost), bounds=bounds, method="highs", **kwargs)
    seconds = time.perf_counter() - started
    status = {0: "optimal", 2: "infeasible", 3: "unbounded"}.get(res.status, "failed")
    print(
        json.dumps(
            {
                "status": status,
                "message": res.message,
                "iterations": int(res.nit),
                "objective": float(res.fun) if res.fun is not None else None,
                "seconds": seconds,
            }
        )
    )


# --------------------------------------------------------------------------------------------
# Output parsers.


def parse_tabulon(text):
    """tabulon-solve --mps's report: status, objective, iterations per phase, time."""
    r = {"status": None, "objective": None, "iterations": None, "m": None, "n": None}
    mo = re.search(r"^Canonical form: (\d+) rows, (\d+) columns", text, re.M)
    if mo:
        r["m"], r["n"] = int(mo.group(1)), int(mo.group(2))
    mo = re.search(r"^Status: (\w+)", text, re.M)
    if mo:
        r["status"] = mo.group(1)
    mo = re.search(r"^Objective: (\S+)", text, re.M)
    if mo:
        r["objective"] = float(mo.group(1))
    mo = re.search(r"^Iterations: phase 1 (\d+), phase 2 (\d+)", text, re.M)
    if mo:
        r["phase1"], r["phase2"] = int(mo.group(1)), int(mo.group(2))
        r["iterations"] = r["phase1"] + r["phase2"]
    # A scaled run that gave up and was solved again unscaled: its pivots took time too.
    mo = re.search(r"^Scaled run gave up after (\d+) iterations", text, re.M)
    r["given_up"] = int(mo.group(1)) if mo else 0
    if r["iterations"] is not None:
        r["iterations"] += r["given_up"]
    mo = re.search(r"^Residual: (\S+)", text, re.M)
    if mo:
        r["residual"] = float(mo.group(1))
    mo = re.search(r"^Rebuilds of the eta file: (\d+)", text, re.M)
    r["rebuilds"] = int(mo.group(1)) if mo else 0
    mo = re.search(r"^Time: ([0-9.]+) s", text, re.M)
    if mo:
        r["reported_seconds"] = float(mo.group(1))
    return r


_GLPK_STATUS = [
    ("OPTIMAL LP SOLUTION FOUND", "optimal"),
    ("HAS NO PRIMAL FEASIBLE SOLUTION", "infeasible"),
    ("HAS NO DUAL FEASIBLE SOLUTION", "dual infeasible"),
    ("HAS UNBOUNDED", "unbounded"),
    ("TIME LIMIT EXCEEDED", "timeout"),
    ("ITERATION LIMIT EXCEEDED", "iteration limit"),
]


def parse_glpsol_log(text):
    """glpsol's terminal output: the last progress line gives the iteration count ("*  670:
    obj = ..."; a star marks phase 2), the verdict line the status, "Time used" the time."""
    r = {"status": None, "iterations": None, "reported_seconds": None}
    counts = re.findall(r"^[ *]\s*(\d+): obj =", text, re.M)
    if counts:
        r["iterations"] = int(counts[-1])
    for needle, status in _GLPK_STATUS:
        if needle in text:
            r["status"] = status
            break
    if r["status"] and r["iterations"] is None:
        r["iterations"] = 0  # decided before the simplex ran (preprocessing)
    mo = re.search(r"^Time used:\s*([0-9.]+) secs", text, re.M)
    if mo:
        r["reported_seconds"] = float(mo.group(1))
    return r


def parse_glpsol_solution(text):
    """The objective from glpsol's plain-text solution (-w): "s bas ROWS COLS PST DST OBJ"."""
    mo = re.search(r"^s bas \d+ \d+ (\w) (\w) (\S+)", text, re.M)
    if not mo:
        return None
    return float(mo.group(3))


# --------------------------------------------------------------------------------------------
# Random problems: the family of bench/random_problem.cpp (m rows, m structural columns of
# five entries 1..9 in random rows, costs -1..-20, right-hand sides 10..100, L rows whose
# slacks make the canonical m x 2m), drawn with Python's generator from a fixed seed.


def write_random_mps(path, rows, seed, entries_per_column=5):
    rng = random.Random(seed)
    columns = []
    for _ in range(rows):
        col = {}
        for _ in range(entries_per_column):
            col[rng.randrange(rows)] = rng.randint(1, 9)  # a repeated row overwrites
        columns.append(col)
    costs = [-rng.randint(1, 20) for _ in range(rows)]
    rhs = [rng.randint(10, 100) for _ in range(rows)]
    width = len(str(rows))
    rname = ["R%0*d" % (width, i + 1) for i in range(rows)]
    with open(path, "w") as f:
        f.write("NAME          RAND%d\n" % rows)
        f.write("ROWS\n N  COST\n")
        for r in rname:
            f.write(" L  %s\n" % r)
        f.write("COLUMNS\n")
        for j, col in enumerate(columns):
            c = "C%0*d" % (width, j + 1)
            f.write("    %-8s  %-8s  %12d\n" % (c, "COST", costs[j]))
            for i in sorted(col):
                f.write("    %-8s  %-8s  %12d\n" % (c, rname[i], col[i]))
        f.write("RHS\n")
        for i, b in enumerate(rhs):
            f.write("    %-8s  %-8s  %12d\n" % ("RHS", rname[i], b))
        f.write("ENDATA\n")


# --------------------------------------------------------------------------------------------
# Running.


def run(cmd, timeout):
    """Runs cmd in its own process group; kills the group when it outlives timeout seconds.
    Returns (exit code or None on timeout, stdout, stderr, wall seconds)."""
    started = time.perf_counter()
    p = subprocess.Popen(
        cmd,
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        stdin=subprocess.PIPE,  # closed at once by communicate: no input
        start_new_session=True,
        universal_newlines=True,
        errors="replace",
    )
    try:
        out, err = p.communicate(timeout=timeout)
        return p.returncode, out, err, time.perf_counter() - started
    except subprocess.TimeoutExpired:
        _kill_group(p)
        out, err = p.communicate()
        return None, out, err, time.perf_counter() - started
    finally:
        if p.poll() is None:  # interrupted: leave no solver running
            _kill_group(p)
            p.wait()


def _kill_group(p):
    try:
        os.killpg(p.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def ours_supports_mps(solver):
    try:
        rc, out, err, _ = run([solver, "--help"], 10)
    except OSError:
        return False
    return "--mps" in out + err


def scipy_python():
    """An interpreter that can import SciPy: this one, or the system's python3."""
    candidates = [sys.executable, "/usr/bin/python3", shutil.which("python3")]
    seen = set()
    for py in candidates:
        if not py or py in seen or not os.path.exists(py):
            continue
        seen.add(py)
        try:
            rc, out, _, _ = run([py, "-c", "import scipy; print(scipy.__version__)"], 60)
        except OSError:
            continue
        if rc == 0:
            return py, out.strip()
    return None, None


def line_buffered():
    """stdbuf -oL where there is one: the report's first lines (the canonical size) then reach
    the pipe before a run that outlives the time limit is killed."""
    return ["stdbuf", "-oL"] if shutil.which("stdbuf") else []


def solve_ours(solver, extra, model, timeout):
    cmd = line_buffered() + [solver, "--mps", model, "--quiet"] + extra
    rc, out, err, wall = run(cmd, timeout)
    r = parse_tabulon(out)
    r["seconds"] = wall
    if rc is None:
        r["status"] = "timeout"
        return r
    if r["status"] is None:
        r["status"] = "failed (exit %d%s)" % (rc, ": " + err.strip()[:60] if err.strip() else "")
    return r


def solve_glpk(options, model, timeout, workdir):
    sol = os.path.join(workdir, "glpsol.sol")
    if os.path.exists(sol):
        os.remove(sol)
    cmd = ["glpsol"] + options + ["--mps", model, "-w", sol]
    rc, out, err, wall = run(cmd, timeout)
    if rc is None:
        return {"status": "timeout", "seconds": wall}
    r = parse_glpsol_log(out)
    r["seconds"] = wall
    if r["status"] is None:
        r["status"] = "failed (exit %d)" % rc
    if r["status"] == "optimal" and os.path.exists(sol):
        with open(sol) as f:
            r["objective"] = parse_glpsol_solution(f.read())
    return r


def solve_highs(python, model, timeout):
    cmd = [python, os.path.abspath(__file__), "--highs-worker", model]
    rc, out, err, wall = run(cmd, timeout)
    if rc is None:
        return {"status": "timeout", "seconds": wall}
    lines = [ln for ln in out.splitlines() if ln.startswith("{")]
    if rc != 0 or not lines:
        tail = err.strip().splitlines()[-1:] if err.strip() else []
        return {"status": "failed (%s)" % (tail[0][:60] if tail else "exit %d" % rc)}
    return json.loads(lines[-1])


# --------------------------------------------------------------------------------------------
# The table.


def load_optima(netlib):
    """optima.tsv: name -> (objective RHS, optimum without the constant)."""
    optima = {}
    path = os.path.join(netlib, "optima.tsv")
    if not os.path.exists(path):
        return optima
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cells = line.rstrip("\n").split("\t")
            optima[cells[0]] = (float(cells[4]), float(cells[5]))
    return optima


def objective_without_constant(solver, objective, objective_rhs):
    """Each solver's objective less its own constant. We and HiGHS read the RHS of the
    objective row as the negated constant; GLPK adds it as it stands."""
    if objective is None:
        return None
    if solver == "ours":
        return objective + objective_rhs
    if solver in ("textbook", "default"):
        return objective - objective_rhs
    return objective  # the HiGHS worker reports c.x alone


def relative_error(value, reference):
    return abs(value - reference) / max(1.0, abs(reference))


def fmt_time(s):
    if s is None:
        return "–"
    return "%.3f" % s if s < 100 else "%.1f" % s


def fmt_ms(r):
    t, it = r.get("seconds"), r.get("iterations")
    if r.get("status") != "optimal" or t is None or not it:
        return "–"
    return "%.4f" % (1000.0 * t / it)


def per_iteration(r):
    if r is None or r.get("status") != "optimal" or not r.get("iterations"):
        return None
    return r["seconds"] / r["iterations"]


def fmt_ratio(a, b):
    if a is None or b is None or b <= 0:
        return "–"
    return "%.2f" % (a / b)


def fmt_error(e):
    if e is None:
        return "–"
    return "0" if e == 0 else "%.1e" % e


def status_or(r, text):
    """text when r solved its problem, else r's status (timeout, unbounded, ...)."""
    if r is None:
        return "–"
    if r.get("status") != "optimal":
        return r.get("status") or "?"
    return text


def make_report(problems, results, solvers, commands, args, notes):
    out = []
    w = out.append
    w("# tabulon-solve against its peers\n")
    w(
        "Run %s on %s (%s, Python %s); time limit %g s per run; fastest of %d run(s); times "
        "are wall-clock seconds of the whole process (reading included) except HiGHS (the "
        "`linprog` call alone).\n"
        % (
            time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()),
            platform.node(),
            platform.machine(),
            platform.python_version(),
            args.time_limit,
            max(1, args.repeat),
        )
    )
    for n in notes:
        w("- %s" % n)
    if notes:
        w("")
    w("## Against GLPK textbook (time per iteration)\n")
    w(
        "| problem | canonical m × n | ours: iter | time s | ms/iter | textbook: iter | time s | "
        "ms/iter | ratio ms/iter | ratio time | objective error (ours) | residual (ours) |"
    )
    w("|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|")
    for p in problems:
        r = results[p["name"]]
        o, t = r.get("ours"), r.get("textbook")
        size = "%d × %d" % (o["m"], o["n"]) if o and o.get("m") is not None else "–"
        w(
            "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |"
            % (
                p["name"],
                size,
                status_or(o, str(o.get("iterations")) if o else ""),
                fmt_time(o.get("seconds")) if o else "–",
                fmt_ms(o) if o else "–",
                status_or(t, str(t.get("iterations")) if t else ""),
                fmt_time(t.get("seconds")) if t else "–",
                fmt_ms(t) if t else "–",
                fmt_ratio(per_iteration(o), per_iteration(t)),
                fmt_ratio(
                    o.get("seconds") if o and o.get("status") == "optimal" else None,
                    t.get("seconds") if t and t.get("status") == "optimal" else None,
                ),
                fmt_error(r.get("error", {}).get("ours")),
                fmt_error(o.get("residual")) if o else "–",
            )
        )
    w("")
    w("## Every solver: iterations, time and objective error\n")
    head = ["problem", "reference"]
    for s in solvers:
        head += ["%s iter" % LABELS[s], "time s"]
        if s != "ours":
            head.append("ours/%s time" % LABELS[s])
        head.append("error")
    w("| " + " | ".join(head) + " |")
    w("|---|---|" + "|".join("--:" for _ in head[2:]) + "|")
    for p in problems:
        r = results[p["name"]]
        row = [p["name"], p.get("reference_label", "–")]
        o = r.get("ours")
        for s in solvers:
            x = r.get(s)
            row.append(status_or(x, str(x.get("iterations")) if x else ""))
            row.append(fmt_time(x.get("seconds")) if x else "–")
            if s != "ours":
                ok = o and o.get("status") == "optimal" and x and x.get("status") == "optimal"
                row.append(fmt_ratio(o["seconds"], x["seconds"]) if ok else "–")
            row.append(fmt_error(r.get("error", {}).get(s)))
        w("| " + " | ".join(row) + " |")
    w("")
    w("## Summary\n")
    for line in summary(problems, results, solvers):
        w("- " + line)
    w("")
    w("## Commands\n")
    w("MODEL is the problem's MPS file, decompressed into the work folder for every solver.\n")
    for s in solvers:
        w("- %s: `%s`" % (LABELS[s], commands[s]))
    w("- this table: `%s`" % " ".join(shlex.quote(a) for a in [sys.argv[0]] + sys.argv[1:]))
    w("")
    w("## Columns\n")
    w(
        "- iter: simplex iterations (ours: phase 1 + phase 2, plus a scaled run that gave up; GLPK: the count of its last "
        "progress line; HiGHS: `res.nit`)."
    )
    w("- ms/iter: time / iterations in milliseconds.")
    w(
        "- residual: tabulon-solve's own report, max |A y − b| / (1 + max |b|) of the "
        "canonical form at the optimum."
    )
    w(
        "- ratio: ours / peer; below 1 we are faster (per iteration, or in total for the "
        "time ratio)."
    )
    w(
        "- error: |objective − reference| / max(1, |reference|), objective constant excluded; "
        "the reference is optima.tsv for netlib, HiGHS (or else GLPK default) for the random "
        "problems."
    )
    w("- a status (timeout, unbounded, infeasible, failed) stands where a run did not end optimal.")
    return "\n".join(out) + "\n"


def summary(problems, results, solvers):
    lines = []
    if "ours" in solvers:
        solved = [p for p in problems if results[p["name"]].get("ours", {}).get("status") == "optimal"]
        accurate = [
            p for p in solved
            if results[p["name"]].get("error", {}).get("ours") is not None
            and results[p["name"]]["error"]["ours"] <= 1e-6
        ]
        lines.append(
            "ours: %d of %d problems end optimal, %d of them within 1e-6 of the reference"
            % (len(solved), len(problems), len(accurate))
        )
        small = [
            p for p in problems
            if p["kind"] == "netlib" and results[p["name"]].get("ours", {}).get("n") is not None
            and results[p["name"]]["ours"]["n"] <= 10000
        ]
        small_ok = [p for p in small if p in accurate]
        missed = ", ".join(
            "%s (%s)" % (p["name"], results[p["name"]]["ours"]["status"])
            if p not in solved else "%s (error %.1e)" % (p["name"], results[p["name"]]["error"]["ours"])
            for p in small if p not in small_ok
        )
        lines.append(
            "netlib problems with canonical n <= 10000: %d, solved to 1e-6: %d%s"
            % (len(small), len(small_ok), "; not: " + missed if missed else "")
        )
        unknown = [p["name"] for p in problems
                   if p["kind"] == "netlib" and results[p["name"]].get("ours", {}).get("n") is None]
        if unknown:
            lines.append("netlib problems whose canonical size is unknown: " + ", ".join(unknown))
        residuals = [
            results[p["name"]]["ours"]["residual"] for p in solved
            if results[p["name"]]["ours"].get("residual") is not None
        ]
        if residuals:
            lines.append(
                "residual of A y = b at the optimum: largest %.1e, above 1e-9 on %d of %d"
                % (max(residuals), sum(1 for x in residuals if x > 1e-9), len(residuals))
            )
    if "ours" in solvers and "textbook" in solvers:
        both = [
            p for p in problems
            if per_iteration(results[p["name"]].get("ours")) is not None
            and per_iteration(results[p["name"]].get("textbook")) is not None
        ]
        faster = [
            p for p in both
            if per_iteration(results[p["name"]]["ours"])
            <= per_iteration(results[p["name"]]["textbook"])
        ]
        lines.append(
            "time per iteration at or below GLPK textbook's: %d of the %d problems both solved"
            % (len(faster), len(both))
        )
        if both:
            ratios = sorted(
                per_iteration(results[p["name"]]["ours"])
                / per_iteration(results[p["name"]]["textbook"])
                for p in both
            )
            geo = math.exp(sum(math.log(x) for x in ratios) / len(ratios))
            lines.append(
                "ratio ms/iter ours/textbook: geometric mean %.2f, median %.2f, worst %.2f"
                % (geo, ratios[len(ratios) // 2], ratios[-1])
            )
    return lines


# --------------------------------------------------------------------------------------------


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
    ap.add_argument("--highs-worker", metavar="MODEL", help=argparse.SUPPRESS)
    args = ap.parse_args(argv)

    if args.highs_worker:
        highs_worker(args.highs_worker)
        return 0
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
                '%s %s --highs-worker MODEL  (SciPy %s: linprog(method="highs") on the arrays '
                "of this script's MPS reader)" % (python, os.path.abspath(__file__), version)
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


def write_report(args, report, problems, results):
    with open(args.output, "w") as f:
        f.write(report)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"problems": problems, "results": results}, f, indent=1)


if __name__ == "__main__":
    sys.exit(main())

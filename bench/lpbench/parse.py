"""Reading the solvers' output: tabulon-solve's report, glpsol's terminal log and its
plain-text solution file."""

import re


def parse_tabulon(text):
    """tabulon-solve's report on a model: status, objective, iterations per phase, time; the
    canonical form's size (m, n) on that route, the model's (rows, columns) on any."""
    r = {"status": None, "objective": None, "iterations": None, "m": None, "n": None}
    mo = re.search(r"^Canonical form: (\d+) rows, (\d+) columns", text, re.M)
    if mo:
        r["m"], r["n"] = int(mo.group(1)), int(mo.group(2))
    mo = re.search(r"^Model: .*\((\d+) rows, (\d+) columns", text, re.M)
    if mo:
        r["rows"], r["columns"] = int(mo.group(1)), int(mo.group(2))
    mo = re.search(r"^Status: (.+?)\s*$", text, re.M)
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
    mo = re.search(r"^Iterations: (\d+)\s*$", text, re.M)
    if mo and r["iterations"] is None:
        r["iterations"] = int(mo.group(1))
    mo = re.search(r"^Residual: (\S+)", text, re.M)
    if mo:
        r["residual"] = float(mo.group(1))
    for key in ("primal", "dual"):
        mo = re.search(r"^%s residual: (\S+)" % key.capitalize(), text, re.M)
        if mo:
            r[key + "_residual"] = float(mo.group(1))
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


_CLP_STATUS = [
    ("Optimal objective", "optimal"),
    ("PrimalInfeasible objective", "infeasible"),
    ("DualInfeasible objective", "unbounded"),
    ("Stopped on time objective", "timeout"),
    ("Stopped on iterations objective", "iteration limit"),
]


def parse_clp_log(text):
    """clp's terminal output: its last line says the verdict, the objective (to 10 digits)
    and the iterations: "Optimal objective -464.7531429 - 5 iterations time 0.002"."""
    r = {"status": None, "iterations": None, "objective": None}
    for needle, status in _CLP_STATUS:
        mo = re.search(r"^%s (\S+) - (\d+) iterations" % needle, text, re.M)
        if mo:
            r["status"], r["iterations"] = status, int(mo.group(2))
            if status == "optimal":
                r["objective"] = float(mo.group(1))
            break
    return r

"""Running the solvers: each in its own process group, killed at the time limit."""

import json
import math
import os
import shutil
import signal
import subprocess
import sys
import time

from .parse import parse_clp_log, parse_glpsol_log, parse_glpsol_solution, parse_tabulon

GLPK_TEXTBOOK = ["--primal", "--std", "--nosteep", "--noscale", "--nopresol"]

# The folder that holds this package: a child interpreter imports it from there.
BENCH_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def highs_command(python, model, *options):
    """The child interpreter's command line that solves model with HiGHS (see highs.py)."""
    return [python, "-c", "import sys; sys.path.insert(0, sys.argv[1]); "
            "from lpbench.highs import main; main(sys.argv[2:])", BENCH_DIR, model] + list(options)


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
    rc, out, err, wall = run(highs_command(python, model), timeout)
    if rc is None:
        return {"status": "timeout", "seconds": wall}
    lines = [ln for ln in out.splitlines() if ln.startswith("{")]
    if rc != 0 or not lines:
        tail = err.strip().splitlines()[-1:] if err.strip() else []
        return {"status": "failed (%s)" % (tail[0][:60] if tail else "exit %d" % rc)}
    return json.loads(lines[-1])


def tabulon_options(solver):
    """The options of tabulon-solve's --help that the benchmarks use, as a set."""
    try:
        rc, out, err, _ = run([solver, "--help"], 10)
    except OSError:
        return set()
    text = out + err
    return {o for o in ("--time-limit", "--quiet", "--mps", "--engine", "--primal", "--dual")
            if o in text}


def tabulon_command(solver, options, model, time_limit, extra=()):
    """tabulon-solve MODEL (the model route by the file's name), with its own time limit when
    it has one, quiet when it can be."""
    cmd = line_buffered() + [solver, model]
    if "--quiet" in options:
        cmd.append("--quiet")
    if time_limit and "--time-limit" in options:
        cmd += ["--time-limit", "%g" % time_limit]
    return cmd + list(extra)


def solve_tabulon(solver, options, model, time_limit, extra=()):
    """Runs tabulon-solve on a model: its report parsed, plus the wall-clock seconds. It is
    killed 30 s after its own time limit; killed, its status is "timeout"."""
    cmd = tabulon_command(solver, options, model, time_limit, extra)
    rc, out, err, wall = run(cmd, time_limit + 30 if time_limit else None)
    r = parse_tabulon(out)
    r["seconds"] = wall
    if rc is None:
        r["status"] = "timeout"
    elif r["status"] is None:
        r["status"] = "failed (exit %d%s)" % (rc, ": " + err.strip()[:60] if err.strip() else "")
    elif r["status"] == "time limit":
        r["status"] = "timeout"
    return r


def glpk_command(options, model, time_limit, solution):
    cmd = ["glpsol"] + list(options)
    if time_limit:
        cmd += ["--tmlim", "%d" % max(1, math.ceil(time_limit))]
    return cmd + ["--mps", model, "-w", solution]


def solve_glpk_limited(options, model, time_limit, workdir):
    """glpsol with its own time limit (--tmlim): a run stopped there still reports its
    iterations, so that its time per iteration is known."""
    sol = os.path.join(workdir, "glpsol.sol")
    if os.path.exists(sol):
        os.remove(sol)
    rc, out, err, wall = run(glpk_command(options, model, time_limit, sol),
                             time_limit + 30 if time_limit else None)
    r = parse_glpsol_log(out)
    r["seconds"] = wall
    if rc is None:
        r["status"] = "timeout"
    elif r["status"] is None:
        r["status"] = "failed (exit %d)" % rc
    if r["status"] == "optimal" and os.path.exists(sol):
        with open(sol) as f:
            r["objective"] = parse_glpsol_solution(f.read())
    return r


CLP_DUAL = ["-dualsimplex"]


def clp_command(model, time_limit, maximize=False):
    cmd = ["clp", model]
    if time_limit:
        cmd += ["-sec", "%g" % time_limit]
    if maximize:
        cmd.append("-maximize")
    return cmd + CLP_DUAL


def solve_clp(model, time_limit, maximize=False):
    """clp's dual simplex after its presolve. Its objective has 10 digits only."""
    rc, out, err, wall = run(clp_command(model, time_limit, maximize),
                             time_limit + 30 if time_limit else None)
    r = parse_clp_log(out)
    r["seconds"] = wall
    if rc is None:
        r["status"] = "timeout"
    elif r["status"] is None:
        r["status"] = "failed (exit %d)" % rc
    return r


def solve_highs_method(python, model, time_limit, method="highs-ds"):
    """HiGHS through SciPy with the given method (default its dual simplex, after its
    presolve); seconds are the linprog call alone, reading the file left out."""
    rc, out, err, wall = run(highs_command(python, model, "--method", method),
                             time_limit + 30 if time_limit else None)
    if rc is None:
        return {"status": "timeout", "seconds": wall}
    lines = [ln for ln in out.splitlines() if ln.startswith("{")]
    if rc != 0 or not lines:
        tail = err.strip().splitlines()[-1:] if err.strip() else []
        return {"status": "failed (%s)" % (tail[0][:60] if tail else "exit %d" % rc)}
    r = json.loads(lines[-1])
    r["wall_seconds"] = wall
    return r

"""Running the solvers: each in its own process group, killed at the time limit."""

import json
import os
import shutil
import signal
import subprocess
import sys
import time

from .parse import parse_glpsol_log, parse_glpsol_solution, parse_tabulon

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

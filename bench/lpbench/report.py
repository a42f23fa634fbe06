"""The Markdown table: every solver side by side, the ratios and the summary."""

import json
import math
import os
import platform
import shlex
import sys
import time

# Every solver and the label of its columns.
SOLVERS = ["ours", "textbook", "default", "highs"]
LABELS = {
    "ours": "tabulon",
    "textbook": "GLPK textbook",
    "default": "GLPK default",
    "highs": "HiGHS",
}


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


def write_report(args, report, problems, results):
    with open(args.output, "w") as f:
        f.write(report)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"problems": problems, "results": results}, f, indent=1)


"""The model benchmark's Markdown report: a table per part, the ratios (ours / peer) with
their geometric mean and worst case, and the commands that made them."""

import math
import platform
import shlex
import sys
import time

LABELS = {"ours": "tabulon", "primal": "tabulon primal", "dual": "tabulon dual",
          "textbook": "GLPK textbook", "default": "GLPK default", "highs": "HiGHS dual",
          "clp": "CLP dual"}
OPTIMUM_TOLERANCE = 1e-8
RESIDUAL_TOLERANCE = 1e-9


def geometric_mean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else None


def per_iteration(x):
    """Seconds per iteration of a run that made iterations, finished or stopped at its limit."""
    if not x or not x.get("iterations") or x.get("seconds") is None:
        return None
    return x["seconds"] / x["iterations"]


def optimal_time(x):
    return x["seconds"] if x and x.get("status") == "optimal" and x.get("seconds") else None


def f_time(s):
    return "–" if s is None else ("%.3f" % s if s < 100 else "%.1f" % s)


def f_ratio(r):
    return "–" if r is None else "%.2f" % r


def f_error(e):
    return "–" if e is None else ("0" if e == 0 else "%.1e" % e)


def size(r, ours):
    for key in ours:
        o = (r or {}).get(key) or {}
        if o.get("rows") is not None:
            return "%d × %d" % (o["rows"], o["columns"])
    return "–"


def ratio_lines(label, pairs, others):
    """pairs: (model, ratio) where both ended optimal (or, per iteration, both iterated)."""
    lines = []
    if pairs:
        worst = max(pairs, key=lambda p: p[1])
        lines.append("%s: geometric mean **%.2f** over %d models, worst %.2f (%s), %d above "
                     "1.0, %d above 3.0"
                     % (label, geometric_mean([r for _, r in pairs]), len(pairs), worst[1],
                        worst[0], sum(1 for _, r in pairs if r > 1.0),
                        sum(1 for _, r in pairs if r > 3.0)))
    else:
        lines.append("%s: no model that both solved" % label)
    if others:
        lines.append("  not in the mean: " + ", ".join(others))
    return lines


def run_cells(x, with_per_iteration=False):
    x = x or {}
    cells = [x.get("status") or "–", str(x.get("iterations", "–")), f_time(x.get("seconds"))]
    if with_per_iteration:
        p = per_iteration(x)
        cells.append("–" if p is None else "%.4f" % (1e3 * p))
    return cells


def part_a(models, results, ours, w):
    w("## a. Time per iteration against GLPK textbook\n")
    head = ["model", "rows × columns"]
    for key in ours + ["textbook"]:
        head += ["%s: status" % LABELS[key], "iter", "time s", "ms/iter"]
    head += ["ratio %s" % LABELS[key] for key in ours]
    w("| " + " | ".join(head) + " |")
    w("|---|--:|" + "|".join("---" if "status" in h else "--:" for h in head[2:]) + "|")
    pairs = {key: [] for key in ours}
    others = {key: [] for key in ours}
    for name in models:
        r = results.get(name)
        if not r:
            continue
        cells = [name, size(r, ours)]
        for key in ours + ["textbook"]:
            cells += run_cells(r.get(key), True)
        pt = per_iteration(r.get("textbook"))
        for key in ours:
            po = per_iteration(r.get(key))
            ratio = po / pt if po and pt else None
            (pairs[key].append((name, ratio)) if ratio is not None else others[key].append(name))
            cells.append(f_ratio(ratio))
        w("| " + " | ".join(cells) + " |")
    w("")
    lines = []
    for key in ours:
        lines += ratio_lines("a. ms/iter %s / GLPK textbook" % LABELS[key], pairs[key],
                             others[key])
    return lines


def part_time(title, label, models, results, ours, peers, w):
    """A total-time part: each of our engines against each peer."""
    w("## %s\n" % title)
    head = ["model", "rows × columns"]
    for key in ours + peers:
        head += ["%s: status" % LABELS[key], "iter", "time s"]
    head += ["%s / %s" % (LABELS[o], LABELS[p]) for p in peers for o in ours]
    head += ["error %s" % LABELS[o] for o in ours]
    w("| " + " | ".join(head) + " |")
    w("|---|--:|" + "|".join("---" if "status" in h else "--:" for h in head[2:]) + "|")
    summaries = []
    for p in peers:
        for o in ours:
            pairs, others = [], []
            for name in models:
                r = results.get(name)
                if not r:
                    continue
                a, b = optimal_time(r.get(o)), optimal_time(r.get(p))
                if a and b:
                    pairs.append((name, a / b))
                else:
                    others.append("%s (%s / %s)" % (name, (r.get(o) or {}).get("status"),
                                                    (r.get(p) or {}).get("status")))
            summaries += ratio_lines("%s %s / %s" % (label, LABELS[o], LABELS[p]), pairs,
                                     others)
    for name in models:
        r = results.get(name)
        if not r:
            continue
        cells = [name, size(r, ours)]
        for key in ours + peers:
            cells += run_cells(r.get(key))
        for p in peers:
            for o in ours:
                a, b = optimal_time(r.get(o)), optimal_time(r.get(p))
                cells.append(f_ratio(a / b if a and b else None))
        cells += [f_error(r.get("error", {}).get(o)) for o in ours]
        w("| " + " | ".join(cells) + " |")
    w("")
    return summaries


def part_d(models, results, ours, w, time_limit):
    w("## d. Every netlib model: optimum to 1e-8 within %g s\n" % time_limit)
    head = ["model"]
    for key in ours:
        head += ["%s: status" % LABELS[key], "iter", "time s", "error", "primal res.",
                 "dual res.", "ok"]
    w("| " + " | ".join(head) + " |")
    w("|---|" + "|".join("---" if h in ("ok",) or "status" in h else "--:" for h in head[1:])
      + "|")
    reached = {key: [] for key in ours}
    missed = {key: [] for key in ours}
    high_residual = {key: [] for key in ours}
    for name in models:
        r = results.get(name)
        if not r:
            continue
        cells = [name]
        for key in ours:
            o = r.get(key) or {}
            e = r.get("error", {}).get(key)
            ok = (o.get("status") == "optimal" and e is not None and e <= OPTIMUM_TOLERANCE
                  and (o.get("seconds") or math.inf) <= time_limit)
            (reached if ok else missed)[key].append(name)
            res = [o.get("primal_residual"), o.get("dual_residual")]
            if ok and any(v is not None and v > RESIDUAL_TOLERANCE for v in res):
                high_residual[key].append(name)
            cells += run_cells(o) + [f_error(e), f_error(res[0]), f_error(res[1]),
                                     "yes" if ok else "**no**"]
        w("| " + " | ".join(cells) + " |")
    w("")
    lines = []
    for key in ours:
        lines.append("d. %s, netlib: %d of %d reach the optimum to 1e-8 within %g s"
                     % (LABELS[key], len(reached[key]), len(reached[key]) + len(missed[key]),
                        time_limit))
        if missed[key]:
            lines.append("  not: " + ", ".join(
                "%s (%s%s)" % (n, (results[n].get(key) or {}).get("status"),
                               "" if results[n].get("error", {}).get(key) is None
                               else ", error %.1e" % results[n]["error"][key])
                for n in missed[key]))
        lines.append("  residuals above 1e-9 (of those reached): %s"
                     % (", ".join(high_residual[key]) if high_residual[key] else "none"))
    return lines


def make_report(parts, members, results, ours, commands, notes, args):
    out = []
    w = out.append
    w("# tabulon-solve on models, against its peers\n")
    w("Run %s on %s (%s, Python %s). Each solver runs alone; ours has %g s per model, a peer "
      "%g s; fastest of %d run(s). Times are wall-clock seconds of the whole process, reading "
      "the model included, except HiGHS: the `linprog` call alone (reading the file in Python "
      "left out)." % (time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()), platform.node(),
                      platform.machine(), platform.python_version(), args.time_limit,
                      args.peer_time_limit, max(1, args.repeat)))
    w("")
    for n in notes:
        w("- %s" % n)
    w("")
    summary = []
    if "a" in parts:
        summary += part_a(members["a"], results, ours, w)
    if "b" in parts:
        summary += part_time("b. Total time against GLPK default (large netlib models)", "b.",
                             members["b"], results, ours, ["default"], w)
    if "c" in parts:
        summary += part_time("c. Total time against HiGHS's dual simplex (large netlib and "
                             "random general-form models)", "c.", members["c"], results,
                             ours, ["highs", "clp"], w)
    if "d" in parts:
        summary += part_d(members["d"], results, ours, w, args.time_limit)
    w("## Summary\n")
    for line in summary:
        w(("  - " + line.strip()) if line.startswith("  ") else "- " + line)
    w("")
    w("## Commands\n")
    w("MODEL is the model's MPS file, decompressed or generated into a work folder.\n")
    for s, c in commands.items():
        w("- %s: `%s`" % (LABELS[s], c))
    w("- this report: `%s`" % " ".join(shlex.quote(a) for a in [sys.argv[0]] + sys.argv[1:]))
    w("")
    w("Ratios are ours / peer: below 1 we are faster. error: |objective − reference| / "
      "max(1, |reference|), the reference being optima.tsv for netlib, HiGHS for the random "
      "models. A large netlib model has at least 10,000 nonzeros.")
    return "\n".join(out) + "\n"

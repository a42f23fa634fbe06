"""The model benchmark's Markdown report: a table per part, the ratios (ours / peer) with
their geometric mean and worst case, and the commands that made them."""

import math
import platform
import shlex
import sys
import time

LABELS = {"ours": "tabulon", "textbook": "GLPK textbook", "default": "GLPK default",
          "highs": "HiGHS dual", "clp": "CLP dual"}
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


def size(r):
    o = (r or {}).get("ours") or {}
    return "%d × %d" % (o["rows"], o["columns"]) if o.get("rows") is not None else "–"


def status_or(x, text):
    if not x:
        return "–"
    return text if x.get("status") == "optimal" else (x.get("status") or "?")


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
        lines.append("  not in the mean (not both optimal): " + ", ".join(others))
    return lines


def part_a(models, results, w):
    w("## a. Time per iteration against GLPK textbook\n")
    w("| model | rows × columns | ours: status | iter | time s | ms/iter | textbook: status | "
      "iter | time s | ms/iter | ratio ms/iter |")
    w("|---|--:|---|--:|--:|--:|---|--:|--:|--:|--:|")
    pairs, others = [], []
    for name in models:
        r = results.get(name, {})
        o, t = r.get("ours"), r.get("textbook")
        po, pt = per_iteration(o), per_iteration(t)
        ratio = po / pt if po and pt else None
        if ratio is not None:
            pairs.append((name, ratio))
        else:
            others.append(name)
        cells = [name, size(r)]
        for x, p in ((o, po), (t, pt)):
            cells += [(x or {}).get("status") or "–", str((x or {}).get("iterations", "–")),
                      f_time((x or {}).get("seconds")), "–" if p is None else "%.4f" % (1e3 * p)]
        cells.append(f_ratio(ratio))
        w("| " + " | ".join(cells) + " |")
    w("")
    return ratio_lines("a. ms/iter ours / GLPK textbook", pairs, others)


def part_time(title, label, models, results, peers, w):
    """A total-time part: ours against each peer in `peers` (the first is the one the
    summary's mean is about)."""
    w("## %s\n" % title)
    head = ["model", "rows × columns", "ours: status", "iter", "time s"]
    for p in peers:
        head += ["%s: status" % LABELS[p], "iter", "time s", "ratio"]
    head.append("error ours")
    w("| " + " | ".join(head) + " |")
    w("|---|--:|---|--:|--:|" + "|".join("---" if "status" in h else "--:" for h in head[5:])
      + "|")
    summaries = []
    for p in peers:
        pairs, others = [], []
        for name in models:
            r = results.get(name, {})
            a, b = optimal_time(r.get("ours")), optimal_time(r.get(p))
            if a and b:
                pairs.append((name, a / b))
            elif name in results:
                others.append("%s (%s / %s)" % (name, (r.get("ours") or {}).get("status"),
                                                (r.get(p) or {}).get("status")))
        summaries += ratio_lines("%s ours / %s" % (label, LABELS[p]), pairs, others)
    for name in models:
        r = results.get(name)
        if not r:
            continue
        o = r.get("ours") or {}
        cells = [name, size(r), o.get("status") or "–", str(o.get("iterations", "–")),
                 f_time(o.get("seconds"))]
        for p in peers:
            x = r.get(p) or {}
            a, b = optimal_time(o), optimal_time(x)
            cells += [x.get("status") or "–", str(x.get("iterations", "–")),
                      f_time(x.get("seconds")), f_ratio(a / b if a and b else None)]
        cells.append(f_error(r.get("error", {}).get("ours")))
        w("| " + " | ".join(cells) + " |")
    w("")
    return summaries


def part_d(models, results, w, time_limit):
    w("## d. Every netlib model: optimum to 1e-8 within %g s\n" % time_limit)
    w("| model | status | iterations | time s | error | primal residual | dual residual | ok |")
    w("|---|---|--:|--:|--:|--:|--:|---|")
    reached, missed, high_residual = [], [], []
    for name in models:
        r = results.get(name)
        if not r:
            continue
        o = r.get("ours") or {}
        e = r.get("error", {}).get("ours")
        ok = (o.get("status") == "optimal" and e is not None and e <= OPTIMUM_TOLERANCE
              and (o.get("seconds") or math.inf) <= time_limit)
        (reached if ok else missed).append(name)
        res = [o.get("primal_residual"), o.get("dual_residual")]
        if ok and any(v is not None and v > RESIDUAL_TOLERANCE for v in res):
            high_residual.append(name)
        w("| %s | %s | %s | %s | %s | %s | %s | %s |"
          % (name, o.get("status") or "–", o.get("iterations", "–"), f_time(o.get("seconds")),
             f_error(e), f_error(res[0]), f_error(res[1]), "yes" if ok else "**no**"))
    w("")
    lines = ["d. netlib: %d of %d reach the optimum to 1e-8 within %g s"
             % (len(reached), len(reached) + len(missed), time_limit)]
    if missed:
        lines.append("  not: " + ", ".join(
            "%s (%s%s)" % (n, (results[n].get("ours") or {}).get("status"),
                           "" if results[n].get("error", {}).get("ours") is None
                           else ", error %.1e" % results[n]["error"]["ours"]) for n in missed))
    lines.append("  residuals above 1e-9 (of those reached): %s"
                 % (", ".join(high_residual) if high_residual else "none"))
    return lines


def make_report(parts, members, results, commands, notes, args):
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
        summary += part_a(members["a"], results, w)
    if "b" in parts:
        summary += part_time("b. Total time against GLPK default (large netlib models)", "b.",
                             members["b"], results, ["default"], w)
    if "c" in parts:
        summary += part_time("c. Total time against HiGHS's dual simplex (large netlib and "
                             "random general-form models)", "c.", members["c"], results,
                             ["highs", "clp"], w)
    if "d" in parts:
        summary += part_d(members["d"], results, w, args.time_limit)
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

"""Random models written as MPS with a fixed seed."""

import random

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

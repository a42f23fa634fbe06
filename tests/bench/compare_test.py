"""The benchmark scripts' own reading and writing: the MPS reader and writer, the arrays handed
to SciPy, the parsers of tabulon-solve's, glpsol's and clp's output (captured samples), and the
objective constant's conventions. No solver is run."""

import gzip
import math
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from lpbench import general_models, highs, mps, parse, random_models, report  # noqa: E402
import model_bench  # noqa: E402

# Fixed format with a space inside row and column names (free reading fails, the reader must
# fall back to the columns), every row type and range sign, every bound type, a constant on
# the objective, a second free row, and integrality markers.
FIXED_MODEL = """\
NAME          TINY FIXED
* a comment line
ROWS
 N  COST
 L  CAP A
 G  DEM B
 E  BAL C
 E  BAL D
 L  PLAIN
 N  SPARE
COLUMNS
    X 1       COST               1.0   CAP A              2.0
    X 1       SPARE              9.0
    MARKER                 'MARKER'                 'INTORG'
    Y 2       COST              -3.0   DEM B              1.5
    MARKER                 'MARKER'                 'INTEND'
    Y 2       BAL C              1.0   BAL D              1.0
    Z 3       PLAIN              1.0   CAP A              0.5
    W 4       COST               1.0   PLAIN              1.0
    V 5       COST               1.0   PLAIN             -1.0
    U 6       COST               1.0
    T 7       COST               1.0
    S 8       COST               1.0
RHS
    RHS       COST               4.5   CAP A             10.0
    RHS       DEM B              2.0   BAL C              3.0
    RHS       BAL D              7.0
RANGES
    RNG       CAP A             -4.0   DEM B             -5.0
    RNG       BAL C              2.0   BAL D             -3.0
BOUNDS
 UP BND       X 1                8.0
 LO BND       Y 2               -1.0
 MI BND       Z 3
 UP BND       W 4               -2.0
 FR BND       V 5
 BV BND       U 6
 FX BND       T 7                6.5
 LO BND       S 8                1.0
 PL BND       S 8
ENDATA
"""

# The same kind of content in free format, where the RHS and BOUNDS lines may omit the set name.
FREE_MODEL = """\
NAME FREE
ROWS
 N obj
 G r1
 L r2
COLUMNS
 x obj 1 r1 1
 x r2 1
 y obj 2 r1 1
RHS
 r1 1 r2 4
BOUNDS
 UP x 3
 MI y
ENDATA
"""

# glpsol --primal --std --nosteep --noscale --nopresol on netlib e226 (terminal output).
GLPSOL_TEXTBOOK_E226 = """\
GLPSOL--GLPK LP/MIP Solver 5.0
Parameter(s) specified in the command line:
 --primal --std --nosteep --noscale --nopresol --mps e226.mps -w e226.sol
Reading problem data from 'e226.mps'...
Problem: E226
Objective: ...000
224 rows, 282 columns, 2767 non-zeros
1733 records were read
One free row was removed
GLPK Simplex Optimizer 5.0
223 rows, 282 columns, 2578 non-zeros
      0: obj =  -7.113000000e+00 inf =   8.520e+01 (35)
    126: obj =   2.602578307e+01 inf =   0.000e+00 (0)
*   670: obj =  -2.586492907e+01 inf =   0.000e+00 (0) 4
OPTIMAL LP SOLUTION FOUND
Time used:   0.3 secs
Memory used: 0.5 Mb (497351 bytes)
Writing basic solution to 'e226.sol'...
"""

GLPSOL_INFEASIBLE = """\
GLPK Simplex Optimizer 5.0
2 rows, 1 column, 2 non-zeros
      0: obj =   0.000000000e+00 inf =   5.000e+00 (1)
      1: obj =   2.000000000e+00 inf =   3.000e+00 (1)
LP HAS NO PRIMAL FEASIBLE SOLUTION
Time used:   0.0 secs
"""

GLPSOL_UNBOUNDED = """\
      0: obj =   0.000000000e+00 inf =   5.000e+00 (1)
      1: obj =  -5.000000000e+00 inf =   0.000e+00 (0)
LP HAS UNBOUNDED PRIMAL SOLUTION
Time used:   0.0 secs
"""

GLPSOL_PRESOLVED = """\
1 row, 1 column, 1 non-zero
Preprocessing...
PROBLEM HAS NO PRIMAL FEASIBLE SOLUTION
Time used:   0.0 secs
"""

GLPSOL_SOLUTION_E226 = """\
c Problem:    E226
c Status:     OPTIMAL
c Objective:  ...000 = -25.86492907 (MINimum)
c
s bas 223 282 f f -25.8649290663703
i 1 b 1.58712102632718 0
"""

TABULON_E226 = """\
Model: E226 (223 rows, 282 columns)
Canonical form: 223 rows, 521 columns, 49 artificial
Status: optimal
Objective: -11.6389290664
Objective constant: 7.113
Residual: 2.34e-14 (max |A y - b| / (1 + max |b|) of the canonical form)
Iterations: phase 1 289, phase 2 433
Rebuilds of the eta file: 7
Time: 0.096 s
"""

TABULON_RETRIED = """\
Model: SCSD1 (77 rows, 760 columns)
Canonical form: 77 rows, 837 columns, 77 artificial
Status: optimal
Scaled run gave up after 195877 iterations; solved unscaled
Objective: 8.66666666667
Residual: 1.3e-16 (max |A y - b| / (1 + max |b|) of the canonical form)
Iterations: phase 1 77, phase 2 482
Time: 11.286 s
"""

TABULON_INFEASIBLE = """\
Model: INF (2 rows, 1 columns)
Canonical form: 2 rows, 4 columns, 1 artificial
Status: infeasible
Infeasibility: 3
Iterations: phase 1 1, phase 2 0
Time: 0.000 s
"""


class Files(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text, gz=False):
        path = os.path.join(self.dir.name, name)
        with (gzip.open(path, "wt") if gz else open(path, "w")) as f:
            f.write(text)
        return path


class MpsReader(Files):
    def check_fixed_model(self, m):
        self.assertEqual(m.name, "TINY FIXED")
        self.assertEqual(m.row_names, ["CAP A", "DEM B", "BAL C", "BAL D", "PLAIN"])
        self.assertEqual(m.col_names, ["X 1", "Y 2", "Z 3", "W 4", "V 5", "U 6", "T 7", "S 8"])
        self.assertEqual(m.cost, [1.0, -3.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0])
        self.assertEqual(m.columns[0], {0: 2.0})  # the free row's entry is dropped
        self.assertEqual(m.columns[1], {1: 1.5, 2: 1.0, 3: 1.0})
        self.assertEqual(m.columns[4], {4: -1.0})
        self.assertEqual(m.objective_constant, -4.5)
        # Ranges: L [b-|R|, b]; G [b, b+|R|]; E by the sign of R.
        cases = [(0, (6.0, 10.0)), (1, (2.0, 7.0)), (2, (3.0, 5.0)), (3, (4.0, 7.0)),
                 (4, (-math.inf, 0.0))]
        for i, want in cases:
            with self.subTest(row=m.row_names[i]):
                self.assertEqual(m.row_bounds(i), want)
        inf = math.inf
        bounds = [(0.0, 8.0), (-1.0, inf), (-inf, inf), (-inf, -2.0), (-inf, inf), (0.0, 1.0),
                  (6.5, 6.5), (1.0, inf)]
        for j, want in enumerate(bounds):
            with self.subTest(column=m.col_names[j]):
                self.assertEqual((m.lo[j], m.hi[j]), want)
        self.assertTrue(any("SPARE" in w for w in m.warnings))
        self.assertTrue(any("W 4" in w for w in m.warnings))

    def test_fixed_format_with_spaces_in_names(self):
        self.check_fixed_model(mps.read_mps(self.write("tiny.mps", FIXED_MODEL)))

    def test_gzip_reads_the_same(self):
        self.check_fixed_model(mps.read_mps(self.write("tiny.mps.gz", FIXED_MODEL, gz=True)))

    def test_free_format_without_set_names(self):
        m = mps.read_mps(self.write("free.mps", FREE_MODEL))
        self.assertEqual(m.row_names, ["r1", "r2"])
        self.assertEqual(m.rhs, [1.0, 4.0])
        self.assertEqual(m.columns, [{0: 1.0, 1: 1.0}, {0: 1.0}])
        self.assertEqual((m.lo, m.hi), ([0.0, -math.inf], [3.0, math.inf]))

    def test_errors_name_the_line(self):
        cases = [
            ("unknown row", FREE_MODEL.replace(" x r2 1", " x r9 1"), "line 8"),
            ("bad number", FREE_MODEL.replace("r2 4", "r2 four"), "line 11"),
            ("unknown bound column", FREE_MODEL.replace("UP x 3", "UP q 3"), "line 13"),
            ("unknown section", FREE_MODEL.replace("BOUNDS", "LIMITS"), "line 12"),
        ]
        for what, text, where in cases:
            with self.subTest(what):
                with self.assertRaises(mps.MpsError) as e:
                    mps.read_mps(self.write("bad.mps", text))
                self.assertIn(where, str(e.exception))


class LinprogArrays(Files):
    def test_rows_become_upper_and_equality_rows(self):
        m = mps.read_mps(self.write("tiny.mps", FIXED_MODEL))
        (ur, uc, uv, ub), (er, ec, ev, eb), bounds = highs.linprog_arrays(m)
        ub_rows = {}
        for k, j, v in zip(ur, uc, uv):
            ub_rows.setdefault(k, {})[j] = v
        eq_rows = {}
        for k, j, v in zip(er, ec, ev):
            eq_rows.setdefault(k, {})[j] = v
        # CAP A: both sides; DEM B: both sides; BAL C and BAL D: ranged, both sides; PLAIN: one.
        self.assertEqual(len(ub), 9)
        self.assertEqual(ub[:2], [10.0, -6.0])
        self.assertEqual(ub_rows[0], {0: 2.0, 2: 0.5})
        self.assertEqual(ub_rows[1], {0: -2.0, 2: -0.5})
        self.assertEqual(ub[2:4], [7.0, -2.0])
        self.assertEqual(ub_rows[3], {1: -1.5})
        self.assertEqual(eb, [])
        self.assertEqual(bounds[2], (None, None))
        self.assertEqual(bounds[3], (None, -2.0))

    def test_equality_rows(self):
        text = FIXED_MODEL.split("RANGES")[0] + "ENDATA\n"
        m = mps.read_mps(self.write("eq.mps", text))
        (_, _, _, ub), (er, ec, ev, eb), _ = highs.linprog_arrays(m)
        self.assertEqual(eb, [3.0, 7.0])
        self.assertEqual(sorted(zip(er, ec, ev)), [(0, 1, 1.0), (1, 1, 1.0)])
        self.assertEqual(ub, [10.0, -2.0, 0.0])


class RandomModels(Files):
    def test_written_model_reads_back_as_the_family(self):
        path = self.write("r.mps", "")
        random_models.write_random_mps(path, 30, seed=7)
        m = mps.read_mps(path)
        self.assertEqual((len(m.row_names), len(m.col_names)), (30, 30))
        self.assertEqual(set(m.row_types), {"L"})
        for j, col in enumerate(m.columns):
            self.assertTrue(1 <= len(col) <= 5)
            self.assertTrue(all(1 <= v <= 9 for v in col.values()))
            self.assertTrue(-20 <= m.cost[j] <= -1)
        self.assertTrue(all(10 <= b <= 100 for b in m.rhs))
        again = self.write("again.mps", "")
        random_models.write_random_mps(again, 30, seed=7)
        with open(path) as a, open(again) as b:
            self.assertEqual(a.read(), b.read())


class WrittenModels(Files):
    def test_general_models_read_back_as_generated(self):
        # The fixtures are only as good as this: every kind, both senses, plain and gzip.
        cases = [("optimal", 11, 8, 9, {}), ("infeasible", 12, 5, 6, {}),
                 ("unbounded", 13, 5, 6, {}), ("optimal", 14, 40, 60, {"per_column": 3})]
        for kind, seed, rows, cols, extra in cases:
            for maximize, sense_line, name in ((True, None, "a.mps"), (False, "MIN", "b.mps.gz"),
                                               (False, None, "c.mps")):
                with self.subTest(kind=kind, maximize=maximize, file=name):
                    m = general_models.generate(seed, rows, cols, kind, maximize=maximize,
                                                **extra)
                    path = self.write(name, "")
                    mps.write_mps(path, m, sense_line=sense_line)
                    back = mps.read_mps(path)
                    for field in ("row_names", "row_types", "col_names", "cost", "columns",
                                  "rhs", "ranges", "lo", "hi", "objective_rhs", "maximize"):
                        self.assertEqual(getattr(back, field), getattr(m, field), field)

    def test_general_models_use_every_row_and_bound_type(self):
        m = general_models.generate(5, 30, 40, "optimal")
        inf = math.inf
        kinds = {("free" if lo == -inf and hi == inf else "fixed" if lo == hi else
                  "upper" if lo == -inf else "lower" if hi == inf else "boxed")
                 for lo, hi in zip(m.lo, m.hi)}
        self.assertEqual(kinds, {"free", "fixed", "upper", "lower", "boxed"})
        self.assertTrue(any(lo < 0 for lo in m.lo if lo != -inf))
        rows = {(t, None if r is None else r > 0) for t, r in zip(m.row_types, m.ranges)}
        self.assertTrue({("E", None), ("L", None), ("G", None), ("E", True), ("E", False)}
                        <= rows)
        self.assertTrue(any(t in "LG" and r is not None for t, r in zip(m.row_types, m.ranges)))

    def test_objective_sense(self):
        body = FREE_MODEL.replace("NAME FREE\n", "")
        cases = [("OBJSENSE\n    MAX\n", True), ("OBJSENSE MAXIMIZE\n", True),
                 ("OBJSENSE\n    MIN\n", False), ("", False)]
        for head, maximize in cases:
            with self.subTest(head=head):
                path = self.write("s.mps", "NAME S\n" + head + body)
                self.assertEqual(mps.read_mps(path).maximize, maximize)
        with self.assertRaises(mps.MpsError) as e:
            mps.read_mps(self.write("s.mps", "NAME S\nOBJSENSE\n    UP\n" + body))
        self.assertIn("line 3", str(e.exception))


class OutputParsers(unittest.TestCase):
    def test_glpsol_log(self):
        cases = [
            (GLPSOL_TEXTBOOK_E226, "optimal", 670, 0.3),
            (GLPSOL_INFEASIBLE, "infeasible", 1, 0.0),
            (GLPSOL_UNBOUNDED, "unbounded", 1, 0.0),
            (GLPSOL_PRESOLVED, "infeasible", 0, 0.0),
            ("glpk: cannot read\n", None, None, None),
        ]
        for text, status, iterations, seconds in cases:
            with self.subTest(status=status):
                r = parse.parse_glpsol_log(text)
                self.assertEqual((r["status"], r["iterations"], r["reported_seconds"]),
                                 (status, iterations, seconds))

    def test_glpsol_solution(self):
        self.assertEqual(parse.parse_glpsol_solution(GLPSOL_SOLUTION_E226), -25.8649290663703)
        self.assertIsNone(parse.parse_glpsol_solution("c nothing\n"))

    def test_tabulon_report(self):
        r = parse.parse_tabulon(TABULON_E226)
        self.assertEqual((r["status"], r["m"], r["n"]), ("optimal", 223, 521))
        self.assertEqual((r["phase1"], r["phase2"], r["iterations"]), (289, 433, 722))
        self.assertEqual((r["objective"], r["residual"], r["rebuilds"]),
                         (-11.6389290664, 2.34e-14, 7))
        r = parse.parse_tabulon(TABULON_INFEASIBLE)
        self.assertEqual((r["status"], r["objective"], r["iterations"]), ("infeasible", None, 1))
        # The pivots of a scaled run that gave up count as well.
        r = parse.parse_tabulon(TABULON_RETRIED)
        self.assertEqual((r["given_up"], r["iterations"]), (195877, 195877 + 559))

    def test_tabulon_model_report(self):
        text = ("Model: BANDM (305 rows, 472 columns, 2494 nonzeros)\nStatus: time limit\n"
                "Objective at the point reached (not optimal): -150\nPrimal residual: 3.1e-12\n"
                "Dual residual: 2e-10\nIterations: phase 1 120, phase 2 4000\nTime: 60.001 s\n")
        r = parse.parse_tabulon(text)
        self.assertEqual((r["status"], r["objective"], r["iterations"]), ("time limit", None, 4120))
        self.assertEqual((r["rows"], r["columns"]), (305, 472))
        self.assertEqual((r["primal_residual"], r["dual_residual"]), (3.1e-12, 2e-10))

    def test_clp_log(self):
        cases = [
            ("Optimal objective -464.7531429 - 5 iterations time 0.002, Presolve 0.00\n",
             "optimal", 5, -464.7531429),
            ("PrimalInfeasible objective -65.76253007 - 2 iterations time 0.002\n",
             "infeasible", 2, None),
            ("DualInfeasible objective -35.11812 - 1 iterations time 0.002\n",
             "unbounded", 1, None),
            ("Stopped on time objective 12.5 - 900 iterations time 1.00\n", "timeout", 900, None),
            ("Clp0001I No match for afiro.mps - ? for list of commands\n", None, None, None),
        ]
        for text, status, iterations, objective in cases:
            with self.subTest(status=status):
                r = parse.parse_clp_log(text)
                self.assertEqual((r["status"], r["iterations"], r["objective"]),
                                 (status, iterations, objective))

    def test_model_bench_errors_by_each_constant_convention(self):
        # e226 (netlib): RHS -7.113 on the objective row, optimum -18.751929066 without it.
        # Ours and CLP report it with the constant -RHS, glpsol with +RHS, HiGHS without.
        r = {"ours": {"status": "optimal", "objective": -11.638929066},
             "clp": {"status": "optimal", "objective": -11.638929066},
             "default": {"status": "optimal", "objective": -25.864929066},
             "highs": {"status": "optimal", "objective": -18.751929066}}
        errors = model_bench.objective_errors("e226", r, {"e226": (-7.113, -18.751929066)}, None)
        self.assertEqual(set(errors), {"ours", "clp", "default", "highs"})
        self.assertTrue(all(e < 1e-10 for e in errors.values()), errors)
        # A random model with constant 2.5 (RHS -2.5): the reference is HiGHS's c.x + 2.5.
        r = {"ours": {"status": "optimal", "objective": 12.5},
             "textbook": {"status": "optimal", "objective": 7.5},
             "highs": {"status": "optimal", "objective": 10.0}}
        errors = model_bench.objective_errors("general1500", r, {}, 2.5)
        self.assertTrue(all(e < 1e-12 for e in errors.values()) and len(errors) == 3, errors)
        r["ours"]["objective"] = 12.6
        self.assertGreater(model_bench.objective_errors("general1500", r, {}, 2.5)["ours"], 1e-3)

    def test_objective_constants_by_convention(self):
        # e226: RHS -7.113 on the objective row, optimum -18.751929066 without the constant.
        # We read the constant as +7.113, GLPK as -7.113; both must land on the optimum.
        ours = report.objective_without_constant("ours", -11.6389290664, -7.113)
        glpk = report.objective_without_constant("textbook", -25.8649290663703, -7.113)
        for value in (ours, glpk):
            self.assertLess(report.relative_error(value, -18.751929066), 1e-10)


if __name__ == "__main__":
    unittest.main()

"""MPS files as the benchmarks read them: fixed or free format, plain or gzip, every row and
bound type, RANGES, OBJSENSE, a constant on the objective row (read negated)."""

import gzip
import math


class MpsError(Exception):
    """A line of an MPS file that cannot be read."""


class LpModel:
    """min (or max) c.x + constant subject to row_lo <= A x <= row_hi, lo <= x <= hi."""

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
        self.maximize = False  # OBJSENSE MAX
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


def _sense(word, lineno):
    """True for a maximisation."""
    word = word.upper()
    if word in ("MAX", "MAXIMIZE"):
        return True
    if word in ("MIN", "MINIMIZE"):
        return False
    raise MpsError("line %d: unknown sense %s" % (lineno, word))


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
                elif section in ("OBJSENSE", "OBJSENCE"):
                    section = "OBJSENSE"
                    if len(words) > 1:  # the sense on the same line
                        m.maximize = _sense(words[1], lineno)
                elif section not in ("ROWS", "COLUMNS", "RHS", "RANGES", "BOUNDS"):
                    raise MpsError("line %d: unknown section %s" % (lineno, words[0]))
                continue
            if section == "OBJSENSE":
                m.maximize = _sense(line.strip(), lineno)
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


def _fixed_number(v):
    text = "%.12g" % v
    if len(text) > 12:
        raise ValueError("%r does not fit a fixed MPS field" % v)
    return text


def _fixed_line(*fields):
    """One data line in fixed columns (names of up to 8 characters), which free readers
    read as well."""
    line = ""
    for start, text in zip((1, 4, 14, 24, 39, 49), fields):
        line = line.ljust(start) + text
    return line.rstrip() + "\n"


def write_mps(path, m, sense_line=None):
    """Writes m in fixed MPS (gzip-compressed when path ends in .gz). OBJSENSE MAX is written for a maximisation; sense_line "MIN"
    writes it for a minimisation too. The objective constant goes on the objective row's RHS,
    negated (m.objective_rhs as it stands)."""
    out = ["NAME          %s\n" % m.name]
    if m.maximize or sense_line:
        out.append("OBJSENSE\n    %s\n" % ("MAX" if m.maximize else sense_line))
    out.append("ROWS\n N  OBJ\n")
    out += [" %s  %s\n" % (t, name) for t, name in zip(m.row_types, m.row_names)]
    out.append("COLUMNS\n")
    for j, name in enumerate(m.col_names):
        if m.cost[j] != 0.0 or not m.columns[j]:
            out.append(_fixed_line("", name, "OBJ", _fixed_number(m.cost[j])))
        for i in sorted(m.columns[j]):
            out.append(_fixed_line("", name, m.row_names[i], _fixed_number(m.columns[j][i])))
    out.append("RHS\n")
    if m.objective_rhs != 0.0:
        out.append(_fixed_line("", "RHS", "OBJ", _fixed_number(m.objective_rhs)))
    for i, name in enumerate(m.row_names):
        if m.rhs[i] != 0.0:
            out.append(_fixed_line("", "RHS", name, _fixed_number(m.rhs[i])))
    if any(r is not None for r in m.ranges):
        out.append("RANGES\n")
        for i, name in enumerate(m.row_names):
            if m.ranges[i] is not None:
                out.append(_fixed_line("", "RNG", name, _fixed_number(m.ranges[i])))
    bounds = []
    for j, name in enumerate(m.col_names):
        lo, hi = m.lo[j], m.hi[j]
        if lo == -math.inf and hi == math.inf:
            bounds.append(_fixed_line("FR", "BND", name))
        elif lo == hi:
            bounds.append(_fixed_line("FX", "BND", name, _fixed_number(lo)))
        else:
            if lo == -math.inf:
                bounds.append(_fixed_line("MI", "BND", name))
            elif lo != 0.0:
                bounds.append(_fixed_line("LO", "BND", name, _fixed_number(lo)))
            if hi != math.inf:
                bounds.append(_fixed_line("UP", "BND", name, _fixed_number(hi)))
    if bounds:
        out.append("BOUNDS\n")
        out += bounds
    out.append("ENDATA\n")
    data = "".join(out).encode("ascii")
    if path.endswith(".gz"):
        data = gzip.compress(data, mtime=0)  # the same model, the same bytes
    with open(path, "wb") as f:
        f.write(data)

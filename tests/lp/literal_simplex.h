// The iteration written down step by step as the method describes it, with the matrix
// operators, a new column matrix per priced column and the eta file read through its linear
// walks (operator[] and Get). Slow on purpose: the program's own iteration must write the
// same results file, byte for byte. It works on the problem data but keeps its own basis.
#pragma once

#include <ostream>

enum class LiteralVerdict { Optimal, Unbounded, NoBasis };

// The whole results file: the echo through the matrix output operator, then the iteration.
LiteralVerdict LiteralSolve(std::ostream& out);

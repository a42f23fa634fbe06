// The iteration written down step by step as the method describes it, with the matrix
// operators, a new column matrix per priced column and the eta file read through its linear
// walks (operator[] and Get). Slow on purpose: the program's own iteration must write the
// same results file, byte for byte. It works on the problem data but keeps its own basis.
#pragma once

#include <ostream>

enum class LiteralVerdict { Optimal, Unbounded, NoBasis, Stopped };

// The whole results file: the echo through the matrix output operator, then the iteration.
// Without `cycle_guard` it follows the plain rule alone; `max_iterations` >= 0 stops it there.
// `echo` false leaves out the input echo (for measuring the iteration alone).
LiteralVerdict LiteralSolve(std::ostream& out, bool cycle_guard = true,
                            long long max_iterations = -1, bool echo = true);
// The input echo alone, through the matrix output operator.
void LiteralEcho(std::ostream& out);

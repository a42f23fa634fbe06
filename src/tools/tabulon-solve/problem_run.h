// tabulon-solve PROBLEM: the problem file read and solved as the interactive program does it.
// Every message goes to standard error as UTF-8, a message of the reader after "file:line: ";
// standard output gets the verdict and the last iteration block.
#pragma once

// Exit status: 0 optimal, 2 unbounded, 1 any failure (standard output that cannot be written
// included).
// `shown` is the problem's name in messages (that of standard input's copy, say); `log` writes
// the results file's name and each iteration's number to standard error.
int RunProblem(const char* problem, const char* output, const char* shown, bool log);

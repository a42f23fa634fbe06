// What the command line settles before the screen is taken: --help and --version are
// answered on `out`; a named problem file that cannot be opened gets a line on `err` (the
// program then shows the main menu, as without a name).
#pragma once

#include <cstdio>

// The exit status when the program has nothing more to do, else -1.
int CheckCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err);

// The command line of tabulon-solve, read with getopt_long into one struct. The file named
// decides the kind of run: a problem file (the interactive program's format) or a model (MPS);
// an option that belongs to the other kind is an error, not silently ignored.
#pragma once

#include <string>

#include "mps_run.h"

enum class InputKind { kProblem, kModel };

struct SolveOptions {
    InputKind kind = InputKind::kProblem;
    std::string input;                   // the file named; "-" is standard input
    std::string output = "TABULON.RES";  // problem files: the results file
    int verbosity = 1;                   // 0 quiet, 1 progress on a terminal, 2 log
    MpsRunOptions model;                 // models; `model.model` is set from `input`
};

enum class CommandLine { kRun, kHelp, kVersion, kError };

// Fills `options` from argv. On kError `error` holds one line saying why.
CommandLine ParseCommandLine(int argc, char** argv, SolveOptions& options, std::string& error);

// The text --help prints.
extern const char* const kSolveHelp;

// Starting a child program and waiting for it, as the program's outside viewer is started:
// the name is looked for in the current directory, then beside the running program, then
// along PATH (case-insensitively, as DOS names are); the terminal is handed to the child and
// taken back afterwards.
#pragma once

#include <string>
#include <vector>

namespace host {

// The host path the name resolves to, or empty when no such program is found.
std::string find_program(const std::string& name);

// Runs the program with the arguments and waits for it. Returns its exit status, or -1 when
// it could not be started (not found, not executable).
int run_program(const std::string& name, const std::vector<std::string>& args);

}  // namespace host

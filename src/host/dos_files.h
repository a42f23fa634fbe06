// The one way the program names host files: an upper-cased DOS path, a path through aliases,
// a host path in UTF-8 or a name relative to the current directory all lead to the same host
// file. Every file the program opens or creates (problem file, results file, help file) is
// opened through these helpers.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "host/regular_file.h"

namespace host::dos {

// The host path of `name`: the existing file it names, or, when `create` is set and its
// folder exists, the path a new file of that name gets (a CP866 name becomes UTF-8 there).
// Empty when the name leads nowhere (no such folder, a drive that is not ready or does not
// exist).
std::string resolve_for_open(std::string_view name, bool create = false);

// fopen through resolve_for_open; modes with "w" or "a" may create. Null on failure. A file
// opened only for reading must be a regular file (a FIFO, a device or a directory is not).
std::FILE* fopen(std::string_view name, const char* mode);
// Streams opened through resolve_for_open; false (stream not open) on failure. An input
// stream opens regular files only.
bool open(std::ifstream& in, std::string_view name,
          std::ios::openmode mode = std::ios::in | std::ios::binary);
bool open(std::ofstream& out, std::string_view name,
          std::ios::openmode mode = std::ios::out | std::ios::binary);
// A file to be read whole, through resolve_for_open and host::open_regular: a descriptor, or
// -1 with `result` saying why.
int open_regular(std::string_view name, ReadOpen& result);

}  // namespace host::dos

#include "app/command_line.h"

#include <fstream>
#include <string>

#include "host/dos_files.h"
#include "host/regular_file.h"

namespace {

const char* const kUsage =
    "usage: tabulon [PROBLEM]\n"
    "       tabulon --help | --version\n"
    "\n"
    "The interactive solver of linear programmes in canonical form. With a problem file it\n"
    "solves it at once, shows the results (written to TABULON.RES) and ends after Esc;\n"
    "without one (or when the file cannot be opened) it shows the main menu, where the file\n"
    "dialog chooses a problem. Needs a terminal of at least 80x24; F1 shows help on every\n"
    "screen. The batch solver is tabulon-solve.\n";

}  // namespace

int CheckCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err) {
    if (argc != 2) return -1;
    const std::string arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        std::fputs(kUsage, out);
        return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
    }
    if (arg == "--version") {
        std::fputs("tabulon " TABULON_VERSION "\n", out);
        return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
    }
    std::ifstream probe;
    if (!host::dos::open(probe, arg, std::ios::in)) {
        const std::string host_path = host::dos::resolve_for_open(arg);
        const char* why = host_path.empty()                  ? "no such file"
                          : host::is_regular_file(host_path) ? "cannot be opened as a file"
                                                             : "is not a regular file";
        std::fprintf(err, "tabulon: %s: %s; showing the main menu\n", argv[1], why);
    }
    return -1;
}

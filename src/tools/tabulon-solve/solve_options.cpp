#include "solve_options.h"

#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

const char* const kSolveHelp =
    "usage: tabulon-solve PROBLEM [--output FILE] [--quiet | --verbose[=LEVEL]]\n"
    "       tabulon-solve [--mps | --lp] MODEL [--solution FILE] [--results FILE]\n"
    "                     [--primal | --dual | --engine primal|dual|pfi]\n"
    "                     [--pricing steepest|devex|dantzig]\n"
    "                     [--refactor K] [--no-scale] [--no-presolve] [--relax]\n"
    "                     [--time-limit SECONDS]\n"
    "                     [--iteration-limit N] [--quiet | --verbose[=LEVEL]]\n"
    "       tabulon-solve --help | --version\n"
    "\n"
    "Solves a linear programme without touching the terminal. The file is a problem file in\n"
    "the interactive program's format, or a model in MPS format (fixed or free, plain or\n"
    "gzip) when it is named *.mps or *.mps.gz or given with --mps, or in LP format (plain or\n"
    "gzip) when it is named *.lp or *.lp.gz or given with --lp. \"-\" reads it from the\n"
    "standard input (a model then needs --mps - or --lp -).\n"
    "\n"
    "Problem files:\n"
    "  -o, --output FILE      the results file (default TABULON.RES in the current folder)\n"
    "  Standard output gets the verdict and the last iteration block.\n"
    "\n"
    "Models:\n"
    "  --mps MODEL            read MODEL as MPS whatever its name\n"
    "  --lp MODEL             read MODEL as an LP file whatever its name (semi-continuous\n"
    "                         and SOS sections are refused)\n"
    "  --solution FILE        one line per column (name, value, reduced cost, status), then\n"
    "                         \"rows\" and one line per row (name, activity, dual, status);\n"
    "                         status basic, lower, upper, zero (free) or fixed (with\n"
    "                         --engine pfi: names and values only); signs below\n"
    "  --dual                 scaling and the dual simplex method (the default; also\n"
    "                         --engine dual)\n"
    "  --primal               scaling and the bounded primal simplex method (also\n"
    "                         --engine primal)\n"
    "  --pricing RULE         the primal simplex's choice of the entering column: steepest\n"
    "                         (steepest edge, the default), devex or dantzig (the largest\n"
    "                         reduced cost); with --dual it applies where the primal\n"
    "                         finishes the run\n"
    "  --engine pfi           the canonical form by the product-form iteration; with it:\n"
    "  --results FILE         every iteration block, as the problem files' results file\n"
    "                         (implies --engine pfi)\n"
    "  --refactor K           rebuild the eta file every K pivots (0 never; by default\n"
    "                         max(100, rows / 8))\n"
    "  --no-scale             do not scale the model\n"
    "  --no-presolve          solve the model as stated; by default (--primal and --dual)\n"
    "                         presolve first removes rows and columns and postsolve\n"
    "                         returns the point, duals and basis of the model as stated\n"
    "  --relax                solve a model with integer columns as its LP relaxation\n"
    "                         (integrality dropped, binary columns within [0, 1]); without\n"
    "                         it such a model is refused\n"
    "  --time-limit SECONDS   stop after this much time (exit status 4)\n"
    "  --iteration-limit N    stop after N iterations (exit status 5)\n"
    "  Standard output gets the report: status, objective, the primal and dual residuals\n"
    "  and the complementarity violation of the point (relative), iterations of each phase,\n"
    "  what presolve removed, and the time (with presolve: of the presolve, of the solve of\n"
    "  the reduced model and of the postsolve apart). Ctrl+C stops the run with its report\n"
    "  (exit status 6).\n"
    "\n"
    "Signs of the duals, in the model's own sense: the reduced cost is d = c - A'y; a dual\n"
    "is the derivative of the objective by the bound that is active. Minimising, a row at\n"
    "its lower side has y >= 0, at its upper side y <= 0; a column at its lower bound has\n"
    "d >= 0, at its upper d <= 0; basic ones 0. Maximising reverses every sign. An equality\n"
    "row or a fixed column may have either sign.\n"
    "\n"
    "Both:\n"
    "  -q, --quiet            no progress (the same as --verbose=0)\n"
    "  -v, --verbose[=LEVEL]  0 no progress; 1 (the default) a progress line on a terminal's\n"
    "                         standard error; 2 (-v) the settings, then the progress as log\n"
    "                         lines on standard error, a terminal or not\n"
    "  -h, --help             this text\n"
    "  -V, --version          the version\n"
    "\n"
    "Languages: the verdicts, iteration blocks and messages of a problem file are Russian,\n"
    "as the interactive program shows them; the report and messages of a model run and the\n"
    "messages about the command line are English. Standard output and standard error are\n"
    "UTF-8; results files are CP866 with CR LF line ends (iconv -f cp866 reads them).\n"
    "\n"
    "Exit status: 0 optimal, 1 failure (bad input, an unwritable file, a bad option, a\n"
    "stall the engine could not leave), 2 unbounded, 3 infeasible, 4 time limit,\n"
    "5 iteration limit, 6 interrupted.\n";

namespace {

// Options without a one-letter form.
enum : int {
    kOptMps = 256,
    kOptLp,
    kOptSolution,
    kOptResults,
    kOptEngine,
    kOptPrimal,
    kOptDual,
    kOptRefactor,
    kOptNoScale,
    kOptNoPresolve,
    kOptRelax,
    kOptPricing,
    kOptTimeLimit,
    kOptIterationLimit,
};

const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"quiet", no_argument, nullptr, 'q'},
    {"verbose", optional_argument, nullptr, 'v'},
    {"output", required_argument, nullptr, 'o'},
    {"mps", required_argument, nullptr, kOptMps},
    {"lp", required_argument, nullptr, kOptLp},
    {"solution", required_argument, nullptr, kOptSolution},
    {"results", required_argument, nullptr, kOptResults},
    {"engine", required_argument, nullptr, kOptEngine},
    {"primal", no_argument, nullptr, kOptPrimal},
    {"dual", no_argument, nullptr, kOptDual},
    {"refactor", required_argument, nullptr, kOptRefactor},
    {"no-scale", no_argument, nullptr, kOptNoScale},
    {"no-presolve", no_argument, nullptr, kOptNoPresolve},
    {"relax", no_argument, nullptr, kOptRelax},
    {"pricing", required_argument, nullptr, kOptPricing},
    {"time-limit", required_argument, nullptr, kOptTimeLimit},
    {"iteration-limit", required_argument, nullptr, kOptIterationLimit},
    {nullptr, 0, nullptr, 0},
};
constexpr const char* kShortOptions = ":hVqvo:";

std::string option_name(int val) {
    for (const option& o : kLongOptions)
        if (o.name && o.val == val) return std::string("--") + o.name;
    return std::string("-") + static_cast<char>(val);
}

// What an option's value is, for the message when it is missing.
const char* value_kind(int val) {
    switch (val) {
        case kOptRefactor:
        case kOptIterationLimit:
            return "a count";
        case kOptTimeLimit:
            return "seconds";
        case kOptEngine:
            return "an engine name (primal, dual or pfi)";
        case kOptPricing:
            return "a pricing rule (steepest, devex or dantzig)";
        default:
            return "a file name";
    }
}

bool ends_with(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}

// A whole decimal count in [low, high].
bool read_count(const char* text, long long low, long long high, long long& value) {
    if (!*text) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return *end == '\0' && errno == 0 && value >= low && value <= high;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv, SolveOptions& options, std::string& error) {
    std::string model_file;
    bool mps = false, lp = false, output_given = false, pricing_given = false;
    std::vector<int> model_only;  // options that only a model run takes, as given
    bool help = false, version = false;
    opterr = 0;
    optind = 0;  // a fresh scan (GNU getopt), also when called more than once
    for (;;) {
        const int c = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
        if (c == -1) break;
        const char* arg = optarg;
        long long n = 0;
        switch (c) {
            case 'h':
                help = true;
                break;
            case 'V':
                version = true;
                break;
            case 'q':
                options.verbosity = 0;
                break;
            case 'v':
                if (!arg) {
                    options.verbosity = 2;
                } else if (read_count(arg, 0, 2, n)) {
                    options.verbosity = static_cast<int>(n);
                } else {
                    error = "tabulon-solve: --verbose takes a level from 0 to 2";
                    return CommandLine::kError;
                }
                break;
            case 'o':
                options.output = arg;
                output_given = true;
                break;
            case kOptMps:
            case kOptLp:
                (c == kOptMps ? mps : lp) = true;
                model_file = arg;
                break;
            case kOptSolution:
                options.model.solution = arg;
                break;
            case kOptResults:
                options.model.results = arg;
                break;
            case kOptEngine:
                if (std::strcmp(arg, "pfi") == 0) {
                    options.model.engine = MpsEngine::kPfi;
                } else if (std::strcmp(arg, "primal") == 0) {
                    options.model.engine = MpsEngine::kPrimal;
                } else if (std::strcmp(arg, "dual") == 0) {
                    options.model.engine = MpsEngine::kDual;
                } else {
                    error = "tabulon-solve: --engine needs primal, dual or pfi";
                    return CommandLine::kError;
                }
                break;
            case kOptPrimal:
                options.model.engine = MpsEngine::kPrimal;
                break;
            case kOptDual:
                options.model.engine = MpsEngine::kDual;
                break;
            case kOptRefactor:
                if (!read_count(arg, 0, 1000000, n)) {
                    error = "tabulon-solve: --refactor needs a count from 0 to 1000000";
                    return CommandLine::kError;
                }
                options.model.refactor = static_cast<int>(n);
                break;
            case kOptNoScale:
                options.model.scale = false;
                break;
            case kOptNoPresolve:
                options.model.presolve = false;
                break;
            case kOptRelax:
                options.model.relax = true;
                break;
            case kOptPricing:
                if (std::strcmp(arg, "steepest") == 0) {
                    options.model.pricing = model::Pricing::kSteepestEdge;
                } else if (std::strcmp(arg, "devex") == 0) {
                    options.model.pricing = model::Pricing::kDevex;
                } else if (std::strcmp(arg, "dantzig") == 0) {
                    options.model.pricing = model::Pricing::kDantzig;
                } else {
                    error = "tabulon-solve: --pricing needs steepest, devex or dantzig";
                    return CommandLine::kError;
                }
                pricing_given = true;
                break;
            case kOptTimeLimit: {
                char* end = nullptr;
                const double seconds = std::strtod(arg, &end);
                if (!*arg || *end != '\0' || !(seconds >= 0) || seconds > 1e9) {
                    error = "tabulon-solve: --time-limit needs seconds from 0 to 1e9";
                    return CommandLine::kError;
                }
                options.model.time_limit = seconds;
                break;
            }
            case kOptIterationLimit:
                if (!read_count(arg, 0, 1000000000000000000LL, n)) {
                    error = "tabulon-solve: --iteration-limit needs a count from 0";
                    return CommandLine::kError;
                }
                options.model.iteration_limit = n;
                break;
            case ':':
                error = "tabulon-solve: " + option_name(optopt) + " needs " + value_kind(optopt);
                return CommandLine::kError;
            default: {  // '?'
                std::string name = optopt ? std::string("-") + static_cast<char>(optopt)
                                          : std::string(argv[optind - 1]);
                name = name.substr(0, name.find('='));
                error = "tabulon-solve: unknown option " + name;
                return CommandLine::kError;
            }
        }
        if (c >= kOptSolution && c <= kOptIterationLimit) model_only.push_back(c);
        if (arg && !*arg && c != 'v') {
            error = "tabulon-solve: " + option_name(c) + " needs " + value_kind(c);
            return CommandLine::kError;
        }
    }
    if (help) return CommandLine::kHelp;
    if (version) return CommandLine::kVersion;

    const int files = argc - optind + (mps ? 1 : 0) + (lp ? 1 : 0);
    if (files == 0) {
        error = "usage: tabulon-solve [OPTION]... PROBLEM | MODEL | -";
        return CommandLine::kError;
    }
    if (files > 1) {
        error = "tabulon-solve: only one problem file";
        return CommandLine::kError;
    }
    options.input = mps || lp ? model_file : argv[optind];
    const bool lp_name = ends_with(options.input, ".lp") || ends_with(options.input, ".lp.gz");
    options.kind = mps || lp || lp_name || ends_with(options.input, ".mps") ||
                           ends_with(options.input, ".mps.gz")
                       ? InputKind::kModel
                       : InputKind::kProblem;
    options.model.format = lp || (lp_name && !mps) ? ModelFormat::kLp : ModelFormat::kMps;
    if (options.kind == InputKind::kProblem && !model_only.empty()) {
        error = "tabulon-solve: " + option_name(model_only.front()) +
                " applies to models (MPS, LP), not to the problem file " + options.input;
        return CommandLine::kError;
    }
    if (pricing_given &&
        (options.model.engine == MpsEngine::kPfi || !options.model.results.empty())) {
        error = "tabulon-solve: --pricing applies to --primal and --dual, not to --engine pfi";
        return CommandLine::kError;
    }
    if (options.kind == InputKind::kModel && output_given) {
        error = "tabulon-solve: --output applies to problem files; the model " + options.input +
                " takes --results or --solution";
        return CommandLine::kError;
    }
    options.model.model = options.input;
    options.model.quiet = options.verbosity == 0;
    options.model.log_progress = options.verbosity >= 2;
    return CommandLine::kRun;
}

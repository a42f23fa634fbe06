// Builds the help file from its UTF-8 source: the comment lines at the top ("#") are
// dropped, every other line is converted to code page 866 and ended with CR LF. A character
// that code page 866 lacks stops the build with the line it stands on.
#include <fstream>
#include <iostream>
#include <string>

#include "host/cp866.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_help SOURCE.txt OUTPUT.HLP\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "make_help: cannot open " << argv[1] << "\n";
        return 1;
    }
    std::string out_text, line;
    bool in_header = true;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (in_header && !line.empty() && line[0] == '#') continue;
        in_header = false;
        std::string converted = cp866::from_utf8(line, '\0');
        if (converted.find('\0') != std::string::npos) {
            std::cerr << argv[1] << ":" << number << ": a character code page 866 lacks\n";
            return 1;
        }
        out_text += converted + "\r\n";
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << out_text;
    if (!out) {
        std::cerr << "make_help: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}

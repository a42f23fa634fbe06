// The program-wide data of the program's own screens: the pending problem file, the outside
// viewer's name, and where the help file was found.
#pragma once

#include <string>

// Name of the problem file that the next solve job loads; empty: the user is asked.
extern std::string DATFile;
// The outside program that shows a file (F3 in the file dialog).
extern const char* ViewFile;
// Name of the help file as the program knows it.
inline constexpr const char* kHelpFileName = "TABULON.HLP";

// Where the help file is: the current directory, beside the program, then the installed data
// directory; the plain name when none of them holds it (the viewer then reports it missing).
std::string FindHelpFile();

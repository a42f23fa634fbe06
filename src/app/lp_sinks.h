// How the solver's messages and progress reach the interactive program's screen: the solver
// knows no windows, the program installs these.
#pragma once

#include <cstdint>

// GlobalError's text in a message box with Warning and the default title.
void ShowErrorInBox(const char* cp866_text);
// The iteration number in decimal, centred on row 4 of the text window (the progress
// window's interior).
void ShowIterationOnScreen(std::int64_t iteration);
// Installs both.
void InstallLpSinks();

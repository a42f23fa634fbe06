// The solve job: a problem file from the command line or the file dialog, loaded, solved in
// front of the progress window, and its results shown in the viewer.
#pragma once

#include <cstdint>

// Accepts a problem file named as the only argument when it can be opened.
std::int16_t TestArg(int argc, char** argv);
// One solve job.
void GeneralWork();
// Takes the pending file name, or asks for one, and loads the problem; 1 when loaded.
std::int16_t GetDATA();
// The file choice screen around the file selection dialog; 1 when a file was chosen.
std::int16_t GetDATFile();
// The dialog's F3 and F1 actions; both answer 15 (go on with the dialog).
std::uint8_t View(char* file);
std::uint8_t SelFileHelp(char* name);

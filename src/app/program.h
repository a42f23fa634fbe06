// The program: start-up, one of its two roads (a solve job on the file named on the command
// line, or the main menu), and shutdown. Runs on whatever backend the machine was booted on.
#pragma once

int RunTabulon(int argc, char** argv);

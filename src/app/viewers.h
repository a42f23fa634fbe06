// The viewer windows of the main menu and of the solve job.
#pragma once

// The results file of the last solve run.
void OutResults();
// The short theory of the method, from the help file.
void TheoryReading();
// The text about the program, from the help file.
void AboutReading();

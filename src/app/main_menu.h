// The main window with its four-item menu: solve a problem, read the theory, read about the
// program, leave.
#pragma once

// Runs the main window until Esc or the last item.
void MainMenu();

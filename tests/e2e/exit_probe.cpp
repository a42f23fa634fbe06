// A program for the end-to-end tests of the terminal's exit paths: it takes the terminal,
// shows a screen, writes a line to standard output and one to standard error (CP866, as the
// program's texts are), waits for a key and then ends the way its argument names: "normal",
// "exit" (exit(1) from the middle of things), "abort" or "segv". "child" first lends the
// terminal to a shell that prints a line and reads one, then shows its screen again and
// waits for one more key before it ends normally.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/child_program.h"
#include "host/console.h"
#include "host/cp866.h"
#include "host/terminal/terminal_session.h"

int main(int argc, char** argv) {
    const char* how = argc > 1 ? argv[1] : "normal";
    host::TerminalSession session;
    console::textattr(0x1E);
    console::clrscr();
    console::cputs("PROBE-SCREEN "_cp866);
    console::cputs(how);
    std::printf("%s\n", "Сообщение: stdout"_cp866);
    std::fputs("Ошибка: stderr\n"_cp866, stderr);
    console::getch();
    if (std::strcmp(how, "child") == 0) {
        host::run_program("sh", {"-c", "echo CHILD-SAYS-HI; read line; echo CHILD-READ-$line"});
        console::gotoxy(1, 2);
        console::cputs("PROBE-SCREEN back");
        console::getch();
    }
    if (std::strcmp(how, "exit") == 0) std::exit(1);  // stdout is flushed by exit itself
    std::fflush(stdout);
    if (std::strcmp(how, "abort") == 0) std::abort();
    if (std::strcmp(how, "segv") == 0) std::raise(SIGSEGV);
    return 0;
}

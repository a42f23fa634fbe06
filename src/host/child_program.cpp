#include "host/child_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "host/backend.h"
#include "host/machine.h"

namespace host {

namespace {

bool is_executable_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The entry of `dir` named `name`, exactly or else ignoring case.
std::string find_in(const std::string& dir, const std::string& name) {
    std::string exact = dir + "/" + name;
    if (is_executable_file(exact)) return exact;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            std::string candidate = dir + "/" + e->d_name;
            if (is_executable_file(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    ::closedir(d);
    return found;
}

std::string own_directory() {
    char buf[4096];
    ssize_t len = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (len <= 0) return {};
    std::string path(buf, std::size_t(len));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string find_program(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return is_executable_file(name) ? name : std::string();
    std::vector<std::string> dirs{"."};
    if (auto own = own_directory(); !own.empty()) dirs.push_back(own);
    if (const char* path = std::getenv("PATH")) {
        std::string p = path;
        std::size_t start = 0;
        while (start <= p.size()) {
            std::size_t colon = p.find(':', start);
            std::string dir =
                p.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            dirs.push_back(dir.empty() ? "." : dir);
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
    }
    for (const auto& dir : dirs)
        if (auto found = find_in(dir, name); !found.empty()) return found;
    return {};
}

int run_program(const std::string& name, const std::vector<std::string>& args) {
    std::string path = find_program(name);
    if (path.empty()) return -1;

    // A pipe closed on exec tells the parent whether the exec itself succeeded.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return -1;
    backend()->suspend();
    // While the child runs, Ctrl+C and Ctrl+\ are the child's: the program ignores them, as a
    // shell does for the command it waits for.
    struct sigaction ignore {
    }, old_int{}, old_quit{};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_int);
    ::sigaction(SIGQUIT, &ignore, &old_quit);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGQUIT, SIG_DFL);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(name.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::close(report[0]);
        ::execv(path.c_str(), argv.data());
        int err = errno;
        (void)!::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = -1;
    if (pid > 0) {
        int err = 0;
        bool exec_failed = ::read(report[0], &err, sizeof err) == ssize_t(sizeof err);
        int wstatus = 0;
        while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
        }
        if (!exec_failed)
            status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    ::close(report[0]);
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    backend()->resume();
    return status;
}

}  // namespace host

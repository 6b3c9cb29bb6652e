/*
 * Runs a private Xvfb server as a child process and points this process at it. Start spawns the
 * server, waits for the display number it reports through a pipe, and only then sets the
 * environment and returns the owning object. That object keeps the pid, and its destructor ends
 * the child.
 */
#include "frontend/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace kestrel::frontend {

std::unique_ptr<VirtualDisplay> VirtualDisplay::Start(int width, int height) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        Debug::LogError(std::string("[frontend] cannot start Xvfb: ") + std::strerror(errno));
        return nullptr;
    }
    // Xvfb picks a free display number itself and writes it to the descriptor we give it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 3 matches the `-displayfd 3` argument. The pipe's own ends close on exec, so the
    // child writes through this copy.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devnull >= 0) {
        posix_spawn_file_actions_adddup2(&actions, devnull, 1);
        posix_spawn_file_actions_adddup2(&actions, devnull, 2);
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3",   "-screen", "0",
                                     screen, "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Once the parent's write end is closed, a server that exits early gives end of file, and the
    // read loop stops without waiting out its 20 seconds.
    close(fds[1]);
    if (devnull >= 0)
        close(devnull);
    if (rc != 0) {
        close(fds[0]);
        Debug::LogError(std::string("[frontend] cannot run Xvfb (is it installed?): ") +
                        std::strerror(rc));
        return nullptr;
    }

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The number may arrive in pieces: "9" and then "9\n" give "99\n", which ends up as the name
    // ":99". All reads share one deadline.
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            break;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        number.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    if (number.empty()) {
        Debug::LogError("[frontend] Xvfb did not start");
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return nullptr;
    }
    std::unique_ptr<VirtualDisplay> display(new VirtualDisplay(pid, ":" + number));
    // SDL and Mesa read these during their own setup, so Start must run before a window or GL
    // context is created.
    setenv("DISPLAY", display->name_.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return display;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        // Without waitpid the ended child would stay a zombie as long as this process runs.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace kestrel::frontend

/*
 * Reads memory size, language and local time from a POSIX system and opens addresses by spawning a
 * helper program. Each started opener is kept in openers_ until a non-blocking wait collects its
 * exit status, which frees its process table entry. Collection runs on each launch, on destruction
 * and whenever the owner calls it, so a failing opener is logged some time after the launch has
 * reported success.
 */
#include "engine/platform/desktop_platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "engine/core/log.h"

// POSIX leaves this declaration to the program; the opener inherits the environment through it.
extern char** environ;

namespace kestrel {

int ReadSystemMemoryMb() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 when it has no value.
    if (pages <= 0 || pageSize <= 0) {
        Debug::LogWarning("[platform] could not read the system memory size; reporting 0 MB");
        return 0;
    }
    // Widened before multiplying, so the byte count fits where long has 32 bits. 4194304 pages of
    // 4096 bytes give 16384 MB.
    const long long megabytes =
        static_cast<long long>(pages) * static_cast<long long>(pageSize) / (1024LL * 1024LL);
    return static_cast<int>(std::min<long long>(megabytes, 0x7FFFFFFF));
}

DesktopPlatform::DesktopPlatform()
    : DeviceFactsPlatform(ReadSystemMemoryMb(), SystemLanguageFromEnvironment([](const char* name) {
                              return std::getenv(name);
                          })) {}

DesktopPlatform::~DesktopPlatform() {
    reapFinishedOpeners();
}

LocalDateTime DesktopPlatform::now() const {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        Debug::LogError("[platform] could not read the local time; using 1970-01-01 00:00:00");
        return LocalDateTime{};
    }
    // tm counts years from 1900 and months from 0. tm_sec can be 60 in a leap second, which
    // LocalDateTime does not accept, hence the cap at 59.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

void DesktopPlatform::requestReview() {
    Debug::Log("[platform] in-app review requested (no review prompt on this platform)");
}

// The opener is started here rather than through the window library's URL call: that call waits
// for the opener to exit, and the engine layer does not depend on the window library.
bool DesktopPlatform::launchUrl(const std::string& url) {
    reapFinishedOpeners();
    // Recording the address without an opener counts as a successful launch.
    if (opener_.empty()) {
        Debug::Log("[platform] no opener configured; recorded " + url);
        return true;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // argv needs writable strings, so both are copied. The address is passed as a single argument
    // and no shell splits or expands it.
    std::string program = opener_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno. Success means the process
    // was started, not that the address was opened.
    const int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);

    if (error != 0) {
        Debug::LogError("[platform] could not start " + opener_ + ": " + std::strerror(error));
        return false;
    }
    // The pid is needed to collect the process, the address to name it in a failure message.
    openers_.push_back(Opener{pid, url});
    return true;
}

void DesktopPlatform::reapFinishedOpeners() {
    // Returning true drops the entry from openers_.
    auto finished = [](Opener& opener) {
        int status = 0;
        const pid_t result = waitpid(opener.pid, &status, WNOHANG);
        if (result == 0) {
            return false;  // still running
        }
        if (result < 0) {
            // An interrupted call leaves the entry for the next round.
            return errno != EINTR;  // ECHILD: collected elsewhere, nothing more to learn
        }
        // The exit status has meaning only after a normal exit; otherwise a signal ended the
        // process.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            Debug::LogWarning("[platform] opener for " + opener.url + " failed (" +
                              (WIFEXITED(status)
                                   ? "exit status " + std::to_string(WEXITSTATUS(status))
                                   : std::string("killed")) +
                              ")");
        }
        return true;
    };
    std::erase_if(openers_, finished);
}

}  // namespace kestrel

/*
 * Works out the per-user data and configuration directories from the override, the environment and
 * the password database, and creates the data directory when it is needed. Paths are computed
 * afresh on each call, so a changed override or variable takes effect at the next one. An empty
 * path is the failure signal and is passed up from the home lookup to the store file's path.
 */
#include "engine/platform/data_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace kestrel {
namespace fs = std::filesystem;

namespace {

fs::path& Override() {
    static fs::path dir;
    return dir;
}

fs::path HomeDir() {
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    // Holds the strings that entry points to; the returned path copies pw_dir before the buffer
    // goes away.
    std::vector<char> buf(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives result 0 with found left null, so both are checked.
    if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

void DataDir::SetOverride(const fs::path& dir) {
    Override() = dir;
}

fs::path DataDir::Resolve() {
    if (!Override().empty()) {
        return Override();
    }
    // Relative values are invalid for XDG variables and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return fs::path(xdg) / "kestrel";
    }
    const fs::path home = HomeDir();
    if (home.empty()) {
        return {};
    }
    return home / ".local" / "share" / "kestrel";
}

fs::path DataDir::Ensure() {
    const fs::path dir = Resolve();
    if (dir.empty()) {
        Debug::LogError("[platform] no data directory: HOME is not set and no --data-dir given");
        return {};
    }
    std::error_code ec;
    // The error_code form doesn't throw; a path that cannot be examined counts as not a directory.
    if (fs::is_directory(dir, ec)) {
        return dir;
    }
    // mkdir -p, one level at a time. ::mkdir rather than fs::create_directory because only it
    // creates a directory with its final mode (0700) in one step.
    fs::path partial;
    // For /home/u/.local the prefixes are /, /home, /home/u and /home/u/.local; those that exist
    // are skipped.
    for (const fs::path& part : dir) {
        partial /= part;
        if (fs::is_directory(partial, ec)) {
            continue;
        }
        // EEXIST is tolerated because another process may have created the level since the check.
        // If the name belongs to a file instead, the next level's mkdir or the final check fails.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            Debug::LogError("[platform] cannot create the data directory " + dir.string() + " (" +
                            partial.string() + ": " + std::strerror(errno) + ")");
            return {};
        }
    }
    if (!fs::is_directory(dir, ec)) {
        Debug::LogError("[platform] the data directory " + dir.string() + " is not a directory");
        return {};
    }
    return dir;
}

// The data directory override has no influence here.
fs::path DataDir::ConfigDir() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        return fs::path(xdg) / "kestrel";
    }
    const fs::path home = HomeDir();
    if (home.empty()) {
        return {};
    }
    return home / ".config" / "kestrel";
}

fs::path DataDir::StoreFile() {
    // Asking for the path creates the directory, but not the file itself.
    const fs::path dir = Ensure();
    return dir.empty() ? fs::path() : dir / "progress.db";
}

}  // namespace kestrel

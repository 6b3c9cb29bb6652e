#pragma once
/// The user data directory: where the progress store (progress.db) and other per-user files
/// live.
///
/// Chosen as: the --data-dir override when set, else $XDG_DATA_HOME/kestrel (when that is an
/// absolute path), else $HOME/.local/share/kestrel (the home directory from the password
/// database when HOME is unset). Missing directories are created on demand with mode 0700;
/// existing ones are left as they are.

#include <filesystem>

namespace kestrel {

class DataDir {
public:
    /// The --data-dir override; an empty path clears it.
    static void SetOverride(const std::filesystem::path& dir);
    /// Where the data directory is, without touching the disk; empty when no home is known.
    static std::filesystem::path Resolve();
    /// Resolve(), creating the directory if needed. Empty (and logged) when it cannot be made.
    static std::filesystem::path Ensure();
    /// Ensure() / "progress.db", or empty when there is no data directory.
    static std::filesystem::path StoreFile();

    /// The user configuration directory (window settings, not progress): $XDG_CONFIG_HOME/kestrel
    /// when that is an absolute path, else $HOME/.config/kestrel; empty when no home is known.
    /// Not created here.
    static std::filesystem::path ConfigDir();
};

}  // namespace kestrel

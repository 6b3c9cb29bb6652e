#pragma once
/// Where the installed game keeps its own files, and its version.
///
/// The game's data (links.json and whatever else ships under data/) is looked for, in order:
/// - beside the program as installed: <prefix>/bin/kestrel reads <prefix>/share/kestrel (the
///   relative path is fixed by the build from its install directories);
/// - data/ under the working directory, for a program run from a checkout.
/// The first that exists wins; none is no error (the compiled-in defaults stay).

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrel::app {

/// The game's version, as the build names it ("0.1.0").
std::string_view GameVersion();

/// The directory of the game's own data, or empty when none is found.
std::filesystem::path GameDataDir();

/// The installed data directory for a program at `program` (`program`'s directory joined
/// with the build's relative path), whether or not it exists.
std::filesystem::path InstalledDataDirFor(const std::filesystem::path& program);

/// The folder of the game's models: models/ in GameDataDir(), else the checkout's data/models
/// the build was made from (a program run from its build tree). Empty when neither exists;
/// `searched` then names the folders looked in.
std::filesystem::path GameModelsDir(std::string* searched = nullptr);

}  // namespace kestrel::app

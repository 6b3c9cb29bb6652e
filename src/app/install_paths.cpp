/*
 * Finds the game's version, its data folder and its models folder from where the program's file
 * lies. The search for data tries the installed layout first and then a checkout's data folder.
 * The models search builds on it and falls back to ModelCache. File-system failures go into error
 * codes, and a search that finds nothing gives an empty path.
 */
#include "app/install_paths.h"

#include <sys/auxv.h>

#include <system_error>

#include "engine/render/model_cache.h"

// The build sets both; these fallbacks keep a stand-alone compile working.
#ifndef KESTREL_VERSION
#define KESTREL_VERSION "0.0.0"
#endif
#ifndef KESTREL_DATA_FROM_BIN
#define KESTREL_DATA_FROM_BIN "../share/kestrel"
#endif

namespace kestrel::app {
namespace fs = std::filesystem;

std::string_view GameVersion() {
    return KESTREL_VERSION;
}

fs::path InstalledDataDirFor(const fs::path& program) {
    // The join works on the text of the path alone: /usr/bin/kestrel with the fallback
    // ../share/kestrel gives /usr/share/kestrel.
    return (program.parent_path() / KESTREL_DATA_FROM_BIN).lexically_normal();
}

/// The running program's file: /proc's link, else the name it was started by (a chroot may
/// have no /proc).
fs::path ProgramFile() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !program.empty())
        return program;
    // getauxval returns 0 when the entry is absent, hence the null test.
    const auto* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (started == nullptr || *started == '\0')
        return {};
    program = fs::absolute(started, ec);
    return ec ? fs::path() : program;
}

fs::path GameDataDir() {
    std::error_code ec;
    const fs::path program = ProgramFile();
    if (!program.empty()) {
        const fs::path installed = InstalledDataDirFor(program);
        if (fs::is_directory(installed, ec))
            return installed;
    }
    // When the working directory can't be read, ec stops the bare relative path "data" from being
    // tested.
    const fs::path checkout = fs::current_path(ec) / "data";
    if (!ec && fs::is_directory(checkout, ec))
        return checkout;
    return {};
}

fs::path GameModelsDir(std::string* searched) {
    std::error_code ec;
    if (const fs::path data = GameDataDir(); !data.empty() && fs::is_directory(data / "models", ec))
        return data / "models";
    const fs::path source = ModelCache::SourceDirectory();
    if (!source.empty() && fs::is_directory(source, ec))
        return source;
    if (searched) {
        const fs::path program = ProgramFile();
        *searched = (program.empty() ? std::string()
                                     : (InstalledDataDirFor(program) / "models").string() + ", ") +
                    (fs::current_path(ec) / "data" / "models").string();
    }
    return {};
}

}  // namespace kestrel::app

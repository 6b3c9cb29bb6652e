#include "app/install_paths.h"

#include <system_error>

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
    return (program.parent_path() / KESTREL_DATA_FROM_BIN).lexically_normal();
}

fs::path GameDataDir() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !program.empty()) {
        const fs::path installed = InstalledDataDirFor(program);
        if (fs::is_directory(installed, ec))
            return installed;
    }
    const fs::path checkout = fs::current_path(ec) / "data";
    if (!ec && fs::is_directory(checkout, ec))
        return checkout;
    return {};
}

}  // namespace kestrel::app

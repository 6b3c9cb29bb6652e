/*
 * Reads and writes the window settings as a small JSON file and works out what a finished session
 * should change in them. Reading is forgiving key by key: a bad value adds a warning and leaves
 * the caller's value in place, while a file that is no JSON object is refused as a whole. Writing
 * goes through a temporary file, so the old settings stay until the new ones are complete. The
 * functions share no state, and the caller passes the settings from one to the next.
 */
#include "app/window_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/platform/data_dir.h"

namespace kestrel::app {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Adds one line per bad key, so several problems in one file are all reported. The text does not
// name the file.
void Warn(std::string& warnings, const std::string& key, const std::string& why) {
    warnings += "\"" + key + "\" " + why + ": the default is kept\n";
}

void ReadSide(const json& j, const char* key, int& out, std::string& warnings) {
    if (!j.contains(key))
        return;
    const json& v = j[key];
    // A number written with a fraction, such as 800.0, counts as a float in the JSON library and
    // is refused as well.
    if (!v.is_number_integer()) {
        Warn(warnings, key, "is not a whole number");
        return;
    }
    // Read as a wide integer and checked before narrowing, so a huge number is reported instead of
    // wrapping into a plausible int.
    const auto side = v.get<long long>();
    if (side < kMinWindowSide || side > kMaxWindowSide) {
        Warn(
            warnings, key,
            "is outside " + std::to_string(kMinWindowSide) + ".." + std::to_string(kMaxWindowSide));
        return;
    }
    out = static_cast<int>(side);
}

void ReadFlag(const json& j, const char* key, bool& out, std::string& warnings) {
    if (!j.contains(key))
        return;
    if (!j[key].is_boolean()) {
        Warn(warnings, key, "is not true or false");
        return;
    }
    out = j[key].get<bool>();
}

}  // namespace

// Carries over only what changed between start and end. If the file says 1280 x 720 but the
// session began and ended at 800 x 600, the saved size stays 1280 x 720.
WindowSettings SettingsAfterSession(WindowSettings saved, const WindowSession& session) {
    if (session.endFullscreen != session.startFullscreen)
        saved.fullscreen = session.endFullscreen;
    const bool resized =
        session.endWidth != session.startWidth || session.endHeight != session.startHeight;
    // A fullscreen size is not taken as the window size. A zero side is ignored here, since the
    // clamp would otherwise turn it into the minimum.
    if (!session.endFullscreen && resized && session.endWidth > 0 && session.endHeight > 0) {
        saved.width = std::clamp(session.endWidth, kMinWindowSide, kMaxWindowSide);
        saved.height = std::clamp(session.endHeight, kMinWindowSide, kMaxWindowSide);
    }
    return saved;
}

fs::path WindowSettingsFile() {
    const fs::path dir = DataDir::ConfigDir();
    return dir.empty() ? fs::path() : dir / "window.json";
}

SettingsRead ReadWindowSettings(const fs::path& file, WindowSettings& settings,
                                std::string& warnings) {
    // With an error code, exists() does not throw; a path that cannot be checked counts as
    // missing.
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec))
        return SettingsRead::Missing;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        warnings += "cannot be read\n";
        return SettingsRead::Unusable;
    }
    // Parsing without exceptions yields a discarded value on bad input, and an empty file ends up
    // there too.
    const json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        warnings += "is not a JSON object: it is left as it is\n";
        return SettingsRead::Unusable;
    }
    ReadSide(j, "width", settings.width, warnings);
    ReadSide(j, "height", settings.height, warnings);
    ReadFlag(j, "fullscreen", settings.fullscreen, warnings);
    ReadFlag(j, "vsync", settings.vsync, warnings);
    if (j.contains("volume")) {
        const json& v = j["volume"];
        // The type is tested first because get<double>() throws on a value that is not a number.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 ||
            v.get<double>() > 1.0) {
            Warn(warnings, "volume", "is not a number from 0 to 1");
        } else {
            settings.volume = v.get<float>();
        }
    }
    if (j.contains("audioDevice")) {
        if (!j["audioDevice"].is_string()) {
            Warn(warnings, "audioDevice", "is not text");
        } else {
            settings.audioDevice = j["audioDevice"].get<std::string>();
        }
    }
    // Also returned when single keys were refused; `warnings` tells the difference.
    return SettingsRead::Read;
}

bool WriteWindowSettings(const fs::path& file, const WindowSettings& settings, std::string& error) {
    if (file.empty()) {
        error = "no configuration directory (HOME is not set)";
        return false;
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The file is written afresh from these fields, so any other key it held is lost.
    const nlohmann::ordered_json j = {
        {"width", settings.width},
        {"height", settings.height},
        {"fullscreen", settings.fullscreen},
        {"vsync", settings.vsync},
        // Three decimals: 0.7 stays 0.7 in the file, not 0.699999988.
        {"volume", std::round(static_cast<double>(settings.volume) * 1000.0) / 1000.0},
        {"audioDevice", settings.audioDevice}};
    // The temporary file lies beside the target, so the rename stays within one file system.
    fs::path temp = file;
    temp += ".tmp";
    {
        // The block closes the stream before the rename; the flush makes a failed write show in
        // the check that follows it.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // The message is built before remove() reuses `ec` and overwrites the reason.
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace kestrel::app

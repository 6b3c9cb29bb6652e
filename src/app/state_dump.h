#pragma once
/// The whole state of the running game as JSON, for `--dump` and for comparing a replay with
/// its recording.
///
///     {"scene": {"buildIndex": 2, "name": "..."},
///      "clock": {"frame": 600, "time": 10.0, "timeScale": 1.0, "audioPaused": false},
///      "objects": [{"path": "Canvas/PauseBtn", "tag": "Untagged", "activeSelf": true,
///                   "activeInHierarchy": true, "position": [x, y, z],
///                   "rotation": [qx, qy, qz, qw], "components": [
///                       {"type": "Button", "enabled": true, "fields": {...}}, ...]}, ...],
///      "statics": {"GameManagerzz.LevelClear": false, ...},
///      "store": {"Cash": {"kind": "int", "value": 500}, ...},
///      "analytics": [{"time": 0.0, "wall": "...", "event": "start_Level_1"}, ...],
///      "log": [{"level": "info", "text": "..."}, ...],
///      "sounds": [{"clip": "btn_click", "object": "GameManager"}, ...],
///      "openedUrls": [...]}
///
/// Ordering is fixed (objects in creation order, components in object order, fields in
/// their Reflect order, statics and store keys sorted), so two runs of one scenario give
/// byte-identical dumps. References are written as the path of the object they point at.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace kestrel {
class World;
}

namespace kestrel::app {

nlohmann::ordered_json DumpState(World& world);

/// The dump as written to a file: indented, keys in the order above, a final newline.
std::string DumpText(const nlohmann::ordered_json& dump);

/// A short fingerprint of a dump (16 hex digits) to tell two states apart.
std::string StateHash(const nlohmann::ordered_json& dump);

/// Writes DumpText(dump) to `path`; false with `error` when it cannot.
bool WriteDump(const std::filesystem::path& path, const nlohmann::ordered_json& dump,
               std::string& error);

}  // namespace kestrel::app

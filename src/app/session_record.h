#pragma once
/// Recorded sessions: what went into the game, frame by frame, so that a replay reaches the
/// very same state.
///
/// A record is a JSON-lines file:
///
///     {"kestrel-record":1,"source":"play","testScenes":false,"seed":5489,
///      "device":{...},"store":{"Cash":{"kind":"int","value":500},...}}
///     {"dt":0.016667,"ev":[["load",0]],"in":[["pd",0,640,360],["pu",0,640,360]]}
///     {"dt":0.016667,"dev":{...},"in":[["kd","Space"]]}
///     ...
///     {"end":true,"frames":812,"ev":[],"hash":"9f0c..."}
///
/// - the header holds the device, the seed of the random numbers and every key of the progress
///   store at the start;
/// - each frame line holds the real frame time, the scripted events done before it ("ev":
///   store writes, scene loads, placements, autopilot inputs, ad outcomes, background and
///   foreground), the device when it changed ("dev", the wall clock included) and the frame's
///   input ("in") as the events that rebuild it: keys, typed text, mouse buttons, pointer and
///   touch events in order, the mouse position, scrolling, the acceleration, the controllers'
///   sticks and triggers;
/// - the end line holds what was done after the last frame and the hash of the final state.
///
/// The input is read back from InputState after NextFrame (what the game will see), so the
/// desktop front-end and the headless runner are recorded alike.

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/host.h"
#include "engine/input/input_state.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/store/progress_store.h"

namespace kestrel::app {

// ---------------------------------------------------------------------------------------------
// Pieces shared by the runner, the recorder and the replay

/// The largest screen side, in pixels, a scenario or a record may give.
constexpr int kMaxScreenSide = 65535;

nlohmann::json DeviceToJson(const Device& device);
/// Fills `device` from the fields present; false with `error` for a bad field.
bool DeviceFromJson(const nlohmann::json& j, Device& device, std::string& error);

/// "yyyy-mm-dd hh:mm:ss" (also with a "T" between date and time).
std::optional<LocalDateTime> ParseDateTime(std::string_view text);

/// One stored value as records and dumps write it: {"kind": ..., "value": ...}, a NaN or an
/// infinity as the text "nan", "inf", "-inf".
nlohmann::json StoreValueJson(const StoreValue& value);

/// Every store key and value, sorted by key.
nlohmann::json StoreToJson();
/// Replaces the store's content (in the current store, committed).
bool StoreFromJson(const nlohmann::json& j, std::string& error);

/// Applies one scripted event to the running game; false with `error` when the event is
/// malformed or names an object that is not there.
bool ApplyScriptEvent(const nlohmann::json& event, GameHost& host, std::string& error);

/// The input of the frame just closed (InputState::NextFrame), as events that rebuild it.
class InputCapture {
public:
    nlohmann::json Capture(const InputState& input);

private:
    Vector2 mouse_;
    Vector3 acceleration_{0.0f, 0.0f, -1.0f};
    std::map<int, InputState::ControllerAxes> controllers_;
};

/// Writes the events into `input` (before its NextFrame); false with `error` for a bad event.
bool ApplyInputEvents(const nlohmann::json& events, InputState& input, std::string& error);

// ---------------------------------------------------------------------------------------------
// Recording

class SessionRecorder {
public:
    /// Starts the file with its header. False (with `error`) when it cannot be written.
    bool Open(const std::filesystem::path& path, const std::string& source, bool testScenes,
              std::uint32_t seed, const Device& device, std::string& error);
    bool isOpen() const { return out_.is_open(); }

    /// A scripted event done before the coming frame.
    void AddEvent(nlohmann::json event);
    /// The frame about to run (GameHost::onFrameInput).
    void OnFrame(float dt, const Device& device, const InputState& input);
    /// Writes what came after the last frame and the final state's hash, then closes.
    void Finish(const std::string& stateHash);

private:
    std::ofstream out_;
    nlohmann::json pending_ = nlohmann::json::array();
    InputCapture capture_;
    Device lastDevice_;
    int frames_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Replay

struct ReplayOptions {
    std::filesystem::path dumpFile;
    bool verbose = false;
};

/// Plays a record headless and compares the final state's hash with the recorded one.
/// Exit code: 0 same state, 1 a different state (or input that did not rebuild), 2 a file
/// that cannot be read.
int ReplaySession(const std::filesystem::path& record, const ReplayOptions& options,
                  std::ostream& out, std::ostream& err);

}  // namespace kestrel::app

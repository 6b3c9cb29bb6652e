// The replay reader: every line of a record read as the replay reads it (the header's device
// and store, each frame's events, device and input), on one headless host of the runner's test
// scenes. Frames are not run: the reader is what takes outside input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/host.h"
#include "app/session_record.h"
#include "engine/core/log.h"
#include "engine/input/input_state.h"

namespace {

kestrel::app::GameHost& Host() {
    static std::unique_ptr<kestrel::app::GameHost> host = [] {
        kestrel::Debug::SetEcho(false);
        kestrel::app::HostOptions options;
        options.testScenes = true;
        return std::make_unique<kestrel::app::GameHost>(options);
    }();
    return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using nlohmann::json;
    kestrel::app::GameHost& host = Host();
    kestrel::Debug::ClearCaptured();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    std::string error;
    bool first = true;
    while (std::getline(in, line)) {
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            continue;
        }
        kestrel::app::Device device = host.device();
        if (first) {
            first = false;
            if (j.contains("device"))
                kestrel::app::DeviceFromJson(j["device"], device, error);
            if (j.contains("store"))
                kestrel::app::StoreFromJson(j["store"], error);
            continue;
        }
        if (j.contains("ev") && j["ev"].is_array()) {
            for (const json& ev : j["ev"]) {
                // Scene loads wait for a frame; everything else applies at once.
                if (ev.is_array() && !ev.empty() && ev[0] == "load")
                    continue;
                kestrel::app::ApplyScriptEvent(ev, host, error);
            }
        }
        if (j.contains("dev") && kestrel::app::DeviceFromJson(j["dev"], device, error))
            host.SetDevice(device);
        if (j.contains("in"))
            kestrel::app::ApplyInputEvents(j["in"], kestrel::InputState::Get(), error);
        kestrel::InputState::Get().NextFrame(0.02f);
    }
    kestrel::InputState::Get().Reset();
    return 0;
}

#include "app/session_record.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "app/state_dump.h"
#include "app/world_query.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/text_file.h"
#include "engine/store/player_prefs.h"
#include "engine/store/store_tool.h"
#include "services/ads/stand_in_ad_service.h"
#include "vehicle/car_controller.h"

namespace kestrel::app {

using nlohmann::json;

namespace {

constexpr int kRecordVersion = 1;

bool IsMouseKey(KeyCode k) {
    return k == KeyCode::Mouse0 || k == KeyCode::Mouse1 || k == KeyCode::Mouse2;
}

/// Edges of a held control in the frame, as the events that give them: a control pressed
/// and let go between two frames shows both edges; whether it is held now tells the order.
template <class Push>
void Edges(bool down, bool up, bool held, Push push) {
    if (down && up) {
        if (held) {
            push(false);
            push(true);
        } else {
            push(true);
            push(false);
        }
    } else if (down) {
        push(true);
    } else if (up) {
        push(false);
    }
}

bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

const char* PointerCode(InputState::PointerEvent::Kind kind) {
    switch (kind) {
        case InputState::PointerEvent::Kind::Down:
            return "pd";
        case InputState::PointerEvent::Kind::Move:
            return "pm";
        case InputState::PointerEvent::Kind::Up:
            return "pu";
        case InputState::PointerEvent::Kind::Cancel:
            return "pc";
    }
    return "pm";
}

bool AddressFrom(const json& ev, std::size_t at, ObjectAddress& a, std::string& error) {
    if (ev.size() <= at + 1 || !ev[at].is_string() || !ev[at + 1].is_number_integer()) {
        error = "the event has no object address";
        return false;
    }
    a.path = ev[at].get<std::string>();
    a.rank = ev[at + 1].get<int>();
    return true;
}

GameObject* ObjectFrom(const json& ev, GameHost& host, std::string& error) {
    ObjectAddress a;
    if (!AddressFrom(ev, 1, a, error))
        return nullptr;
    GameObject* o = Resolve(host.world(), a);
    if (!o)
        error = "no object " + a.path + " (#" + std::to_string(a.rank) + ") in the game now";
    return o;
}

// From here on a double rounds to infinity as a float (FLT_MAX plus half an ulp).
constexpr double kFloatOverflow = 0x1.ffffffp127;

bool Numbers(const json& ev, std::size_t from, std::size_t count, float* out) {
    if (ev.size() < from + count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!ev[from + i].is_number())
            return false;
        const double d = ev[from + i].get<double>();
        if (!(std::fabs(d) < kFloatOverflow))
            return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

/// A whole number from `low` to `high`; nothing for any other value.
std::optional<int> IntIn(const json& v, std::int64_t low, std::int64_t high) {
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        if (high < 0 || u > static_cast<std::uint64_t>(high) ||
            (low > 0 && u < static_cast<std::uint64_t>(low)))
            return std::nullopt;
        return static_cast<int>(u);
    }
    if (!v.is_number_integer())
        return std::nullopt;
    const std::int64_t i = v.get<std::int64_t>();
    if (i < low || i > high)
        return std::nullopt;
    return static_cast<int>(i);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

json StoreValueJson(const StoreValue& value) {
    json v;
    v["kind"] = std::string(KindName(KindOf(value)));
    if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
        // JSON has no NaN or infinity: the store tool's words for them.
        v["value"] = StoreTool::FormatValue(value);
    } else {
        std::visit([&](const auto& x) { v["value"] = x; }, value);
    }
    return v;
}

json DeviceToJson(const Device& d) {
    json j;
    j["platform"] = std::string(PlatformOptionName(d.platform));
    j["screen"] = {d.screenWidth, d.screenHeight};
    j["memory"] = d.memoryMb;
    j["language"] = std::string(LanguageName(d.language));
    j["online"] = d.online;
    j["apps"] = d.installedApps;
    j["clock"] = d.clock.toString();
    return j;
}

bool DeviceFromJson(const json& j, Device& d, std::string& error) {
    if (!j.is_object()) {
        error = "the device is not an object";
        return false;
    }
    if (auto it = j.find("platform"); it != j.end()) {
        const auto p = it->is_string() ? PlatformFromName(it->get<std::string>()) : std::nullopt;
        if (!p) {
            error = "bad platform " + it->dump();
            return false;
        }
        d.platform = *p;
    }
    if (auto it = j.find("screen"); it != j.end()) {
        const std::optional<int> w =
            it->is_array() && it->size() == 2 ? IntIn((*it)[0], 1, kMaxScreenSide) : std::nullopt;
        const std::optional<int> h =
            it->is_array() && it->size() == 2 ? IntIn((*it)[1], 1, kMaxScreenSide) : std::nullopt;
        if (!w || !h) {
            error = "bad screen " + it->dump() + " (two whole numbers from 1 to " +
                    std::to_string(kMaxScreenSide) + ")";
            return false;
        }
        d.screenWidth = *w;
        d.screenHeight = *h;
    }
    if (auto it = j.find("memory"); it != j.end()) {
        const std::optional<int> mb = IntIn(*it, 0, std::numeric_limits<int>::max());
        if (!mb) {
            error = "bad memory " + it->dump() + " (a whole number of MB, not negative)";
            return false;
        }
        d.memoryMb = *mb;
    }
    if (auto it = j.find("language"); it != j.end()) {
        const auto l = it->is_string() ? LanguageFromName(it->get<std::string>()) : std::nullopt;
        if (!l) {
            error = "bad language " + it->dump();
            return false;
        }
        d.language = *l;
    }
    if (auto it = j.find("online"); it != j.end()) {
        if (!it->is_boolean()) {
            error = "bad online " + it->dump();
            return false;
        }
        d.online = it->get<bool>();
    }
    if (auto it = j.find("apps"); it != j.end()) {
        if (!it->is_array()) {
            error = "bad apps " + it->dump();
            return false;
        }
        d.installedApps.clear();
        for (const json& a : *it) {
            if (!a.is_string()) {
                error = "bad apps " + it->dump();
                return false;
            }
            d.installedApps.push_back(a.get<std::string>());
        }
    }
    if (auto it = j.find("clock"); it != j.end()) {
        const auto c = it->is_string() ? ParseDateTime(it->get<std::string>()) : std::nullopt;
        if (!c) {
            error = "bad clock " + it->dump();
            return false;
        }
        d.clock = *c;
    }
    return true;
}

std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
    // Exactly "yyyy-mm-dd hh:mm:ss" (or with a "T"): digits where digits go, nothing more;
    // sscanf's %d would also take signs, spaces and short fields.
    constexpr std::string_view kForm = "dddd-dd-dd?dd:dd:dd";
    if (text.size() != kForm.size())
        return std::nullopt;
    for (std::size_t i = 0; i < kForm.size(); ++i) {
        const char c = text[i];
        const bool ok = kForm[i] == 'd'   ? c >= '0' && c <= '9'
                        : kForm[i] == '?' ? c == ' ' || c == 'T'
                                          : c == kForm[i];
        if (!ok)
            return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t digits) {
        int v = 0;
        for (std::size_t i = 0; i < digits; ++i)
            v = v * 10 + (text[at + i] - '0');
        return v;
    };
    LocalDateTime t;
    t.year = number(0, 4);
    t.month = number(5, 2);
    t.day = number(8, 2);
    t.hour = number(11, 2);
    t.minute = number(14, 2);
    t.second = number(17, 2);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

json StoreToJson() {
    json j = json::object();
    for (const StoreEntry& e : PlayerPrefs::Store().Keys())
        j[e.key] = StoreValueJson(e.value);
    return j;
}

bool StoreFromJson(const json& j, std::string& error) {
    if (!j.is_object()) {
        error = "the store is not an object";
        return false;
    }
    // Every entry is checked before the store changes.
    std::vector<StoreEntry> entries;
    entries.reserve(j.size());
    for (const auto& [key, v] : j.items()) {
        std::string why;
        std::optional<StoreValue> value = StoreTool::ValueFromJson(v, why);
        if (!value) {
            error = "bad store entry " + Quote(key) + ": " + why;
            return false;
        }
        entries.push_back(StoreEntry{key, std::move(*value)});
    }
    ProgressStore& store = PlayerPrefs::Store();
    store.DeleteAll();
    for (StoreEntry& e : entries)
        store.Set(e.key, std::move(e.value));
    store.CommitFrame();
    return true;
}

bool ApplyScriptEvent(const json& ev, GameHost& host, std::string& error) {
    if (!ev.is_array() || ev.empty() || !ev[0].is_string()) {
        error = "bad event " + ev.dump();
        return false;
    }
    const std::string op = ev[0].get<std::string>();
    auto bad = [&] {
        error = "bad event " + ev.dump();
        return false;
    };
    if (op == "store-set") {
        if (ev.size() != 4 || !ev[1].is_string() || !ev[2].is_string())
            return bad();
        const std::string key = ev[1].get<std::string>();
        const std::string kind = ev[2].get<std::string>();
        std::string why;
        const std::optional<StoreValue> value =
            StoreTool::ValueFromJson(json{{"kind", kind}, {"value", ev[3]}}, why);
        if (!value) {
            error =
                "bad event " + ev.dump(-1, ' ', true, json::error_handler_t::replace) + ": " + why;
            return false;
        }
        PlayerPrefs::Store().Set(key, *value);
        return true;
    }
    if (op == "store-delete") {
        if (ev.size() != 2 || !ev[1].is_string())
            return bad();
        PlayerPrefs::DeleteKey(ev[1].get<std::string>());
        return true;
    }
    if (op == "store-clear") {
        PlayerPrefs::DeleteAll();
        return true;
    }
    if (op == "seed") {
        if (ev.size() != 2 || !ev[1].is_number_unsigned())
            return bad();
        Random::InitState(ev[1].get<std::uint32_t>());
        return true;
    }
    if (op == "load") {
        if (ev.size() != 2 || !ev[1].is_number_integer())
            return bad();
        host.LoadScene(ev[1].get<int>());
        return true;
    }
    if (op == "background") {
        if (ev.size() != 2 || !ev[1].is_boolean())
            return bad();
        host.SetBackground(ev[1].get<bool>());
        return true;
    }
    if (op == "ad-outcome") {
        if (ev.size() != 2 || !ev[1].is_string())
            return bad();
        const std::string name = ev[1].get<std::string>();
        if (name == RewardedOutcomeName(RewardedOutcome::Watched)) {
            host.ads().SetRewardedOutcome(RewardedOutcome::Watched);
        } else if (name == RewardedOutcomeName(RewardedOutcome::ClosedEarly)) {
            host.ads().SetRewardedOutcome(RewardedOutcome::ClosedEarly);
        } else {
            return bad();
        }
        return true;
    }
    if (op == "place") {
        float v[7];
        if (ev.size() != 10 || !Numbers(ev, 3, 7, v))
            return bad();
        GameObject* o = ObjectFrom(ev, host, error);
        if (!o)
            return false;
        o->transform()->SetPositionAndRotation({v[0], v[1], v[2]}, {v[3], v[4], v[5], v[6]});
        if (auto* rb = o->GetComponent<Rigidbody>()) {
            rb->SetVelocity(Vector3::zero());
            rb->SetAngularVelocity(Vector3::zero());
        }
        return true;
    }
    if (op == "drive") {
        GameObject* o = ObjectFrom(ev, host, error);
        if (!o)
            return false;
        auto* car = o->GetComponent<CarController>();
        if (!car) {
            error = PathOf(*o) + " has no CarController";
            return false;
        }
        if (ev.size() == 4 && ev[3].is_null()) {
            car->externalInput.reset();
            return true;
        }
        float v[4];
        if (ev.size() != 7 || !Numbers(ev, 3, 4, v))
            return bad();
        car->externalInput = DriveInput{v[0], v[1], v[2], v[3]};
        return true;
    }
    error = "unknown event " + Quote(op);
    return false;
}

// ---------------------------------------------------------------------------------------------

json InputCapture::Capture(const InputState& in) {
    json ev = json::array();
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto k = static_cast<KeyCode>(i);
        if (IsMouseKey(k))
            continue;
        Edges(in.keyDown(k), in.keyUp(k), in.key(k), [&](bool down) {
            ev.push_back({down ? "kd" : "ku", std::string(KeyCodeName(k))});
        });
    }
    // Mouse buttons 1 and 2; button 0 is the pointer and comes with the pointer events.
    for (int b = 1; b <= 2; ++b) {
        Edges(in.mouseButtonDown(b), in.mouseButtonUp(b), in.mouseButton(b), [&](bool down) {
            ev.push_back({down ? "md" : "mu", b});
        });
    }
    Vector2 mouse = mouse_;
    for (const InputState::PointerEvent& p : in.framePointerEvents()) {
        if (p.kind == InputState::PointerEvent::Kind::Cancel) {
            ev.push_back({"pc", p.pointerId});
            continue;
        }
        ev.push_back({PointerCode(p.kind), p.pointerId, p.position.x, p.position.y});
        if (p.pointerId < 0)
            mouse = p.position;
    }
    const Vector3 m3 = in.mousePosition();
    const Vector2 now(m3.x, m3.y);
    if (!Same(now, mouse))
        ev.push_back({"mm", now.x, now.y});
    mouse_ = now;
    if (!in.inputString().empty())
        ev.push_back({"tx", in.inputString()});
    const Vector2 scroll = in.mouseScrollDelta();
    if (scroll.x != 0.0f || scroll.y != 0.0f)
        ev.push_back({"sc", scroll.x, scroll.y});
    const Vector3 acc = in.acceleration();
    if (!Same(acc, acceleration_)) {
        ev.push_back({"ac", acc.x, acc.y, acc.z});
        acceleration_ = acc;
    }
    // Controller sticks and triggers, as set: a controller whose axes changed, one that left.
    for (const auto& [id, axes] : in.controllers()) {
        const auto was = controllers_.find(id);
        if (was == controllers_.end() || was->second != axes) {
            json e = {"ca", id};
            for (const float a : axes)
                e.push_back(a);
            ev.push_back(std::move(e));
        }
    }
    for (const auto& [id, axes] : controllers_) {
        if (!in.controllers().contains(id))
            ev.push_back({"cr", id});
    }
    controllers_ = in.controllers();
    return ev;
}

bool ApplyInputEvents(const json& events, InputState& in, std::string& error) {
    if (!events.is_array()) {
        error = "the input is not a list";
        return false;
    }
    for (const json& ev : events) {
        if (!ev.is_array() || ev.empty() || !ev[0].is_string()) {
            error = "bad input event " + ev.dump();
            return false;
        }
        const std::string op = ev[0].get<std::string>();
        float v[3];
        if (op == "kd" || op == "ku") {
            const auto k = ev.size() == 2 && ev[1].is_string()
                               ? KeyCodeFromName(ev[1].get<std::string>())
                               : std::nullopt;
            if (!k) {
                error = "bad key in " + ev.dump();
                return false;
            }
            op == "kd" ? in.KeyDown(*k) : in.KeyUp(*k);
        } else if (op == "md" || op == "mu") {
            if (ev.size() != 2 || !ev[1].is_number_integer()) {
                error = "bad input event " + ev.dump();
                return false;
            }
            op == "md" ? in.MouseButtonDown(ev[1].get<int>()) : in.MouseButtonUp(ev[1].get<int>());
        } else if (op == "pd" || op == "pm" || op == "pu") {
            if (ev.size() != 4 || !ev[1].is_number_integer() || !Numbers(ev, 2, 2, v)) {
                error = "bad input event " + ev.dump();
                return false;
            }
            const int id = ev[1].get<int>();
            const Vector2 p(v[0], v[1]);
            if (id < 0) {
                if (op == "pd") {
                    in.MouseMove(p);
                    in.MouseButtonDown(0);
                } else if (op == "pm") {
                    in.MouseMove(p);
                } else {
                    in.MouseButtonUp(0);
                }
            } else if (op == "pd") {
                in.TouchDown(id, p);
            } else if (op == "pm") {
                in.TouchMove(id, p);
            } else {
                in.TouchUp(id, p);
            }
        } else if (op == "pc") {
            if (ev.size() != 2 || !ev[1].is_number_integer()) {
                error = "bad input event " + ev.dump();
                return false;
            }
            in.TouchCancel(ev[1].get<int>());
        } else if (op == "mm" || op == "sc") {
            if (ev.size() != 3 || !Numbers(ev, 1, 2, v)) {
                error = "bad input event " + ev.dump();
                return false;
            }
            op == "mm" ? in.MouseMove({v[0], v[1]}) : in.MouseScroll({v[0], v[1]});
        } else if (op == "tx") {
            if (ev.size() != 2 || !ev[1].is_string()) {
                error = "bad input event " + ev.dump();
                return false;
            }
            in.TypeText(ev[1].get<std::string>());
        } else if (op == "ca") {
            // Every axis in ControllerAxis order; records made before the right stick came
            // hold only the first four (left stick and triggers).
            constexpr int kAxes = static_cast<int>(ControllerAxis::Count);
            constexpr int kOldAxes = 4;
            float axes[kAxes] = {};
            const int n = static_cast<int>(ev.size()) - 2;
            if ((n != kAxes && n != kOldAxes) || !ev[1].is_number_integer() ||
                !Numbers(ev, 2, static_cast<std::size_t>(n), axes)) {
                error = "bad input event " + ev.dump();
                return false;
            }
            for (int a = 0; a < kAxes; ++a)
                in.SetControllerAxis(ev[1].get<int>(), static_cast<ControllerAxis>(a), axes[a]);
        } else if (op == "cr") {
            if (ev.size() != 2 || !ev[1].is_number_integer()) {
                error = "bad input event " + ev.dump();
                return false;
            }
            in.ControllerDisconnected(ev[1].get<int>());
        } else if (op == "ac") {
            if (ev.size() != 4 || !Numbers(ev, 1, 3, v)) {
                error = "bad input event " + ev.dump();
                return false;
            }
            in.SetAcceleration({v[0], v[1], v[2]});
        } else {
            error = "unknown input event " + ev.dump();
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

bool SessionRecorder::Open(const std::filesystem::path& path, const std::string& source,
                           bool testScenes, std::uint32_t seed, const Device& device,
                           std::string& error) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "cannot write the record " + path.string();
        return false;
    }
    json header;
    header["kestrel-record"] = kRecordVersion;
    header["source"] = source;
    header["testScenes"] = testScenes;
    header["seed"] = seed;
    header["device"] = DeviceToJson(device);
    header["store"] = StoreToJson();
    out_ << header.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    lastDevice_ = device;
    return static_cast<bool>(out_);
}

void SessionRecorder::AddEvent(json event) {
    pending_.push_back(std::move(event));
}

void SessionRecorder::OnFrame(float dt, const Device& device, const InputState& input) {
    if (!out_.is_open())
        return;
    json line;
    line["dt"] = dt;
    if (!pending_.empty()) {
        line["ev"] = std::move(pending_);
        pending_ = json::array();
    }
    if (!(device == lastDevice_)) {
        line["dev"] = DeviceToJson(device);
        lastDevice_ = device;
    }
    json in = capture_.Capture(input);
    if (!in.empty())
        line["in"] = std::move(in);
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    ++frames_;
}

void SessionRecorder::Finish(const std::string& stateHash) {
    if (!out_.is_open())
        return;
    json end;
    end["end"] = true;
    end["frames"] = frames_;
    end["ev"] = std::move(pending_);
    pending_ = json::array();
    end["hash"] = stateHash;
    out_ << end.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    out_.close();
}

// ---------------------------------------------------------------------------------------------

int ReplaySession(const std::filesystem::path& record, const ReplayOptions& options,
                  std::ostream& out, std::ostream& err) {
    const std::string name = record.string();
    std::string readError;
    const std::optional<std::string> text = ReadTextFile(record, readError);
    if (!text) {
        err << "kestrel replay: cannot read " << Quote(name) << ": " << readError << "\n";
        return 2;
    }
    std::istringstream in(*text);
    std::string line;
    int lineNo = 1;
    auto malformed = [&](const std::string& why) {
        err << name << ":" << lineNo << ": " << why << "\n";
        return 2;
    };
    if (!std::getline(in, line))
        return malformed("the record is empty");
    const json header = json::parse(line, nullptr, false);
    if (header.is_discarded() || !header.is_object() || !header.contains("kestrel-record"))
        return malformed("not a kestrel record");
    if (header["kestrel-record"] != kRecordVersion)
        return malformed("record version " + header["kestrel-record"].dump() +
                         " is not supported (this build reads " + std::to_string(kRecordVersion) +
                         ")");

    HostOptions ho;
    ho.mode = HostMode::Headless;
    ho.clockFollowsFrames = false;
    ho.testScenes = header.value("testScenes", false);
    // A session played in the window had interactive ads: recorded clicks on an ad's close
    // button must close it here too.
    ho.interactiveAds = header.value("source", std::string()) == "play";
    if (header.contains("seed") && header["seed"].is_number_unsigned())
        ho.seed = header["seed"].get<std::uint32_t>();
    std::string error;
    if (header.contains("device") && !DeviceFromJson(header["device"], ho.device, error))
        return malformed(error);

    GameHost host(ho);
    if (header.contains("store") && !StoreFromJson(header["store"], error))
        return malformed(error);
    Debug::ClearCaptured();

    InputCapture verify;
    json expectedIn = json::array();
    std::string divergence;
    int frame = 0;
    host.onFrameInput = [&](float) {
        const json got = verify.Capture(InputState::Get());
        if (got != expectedIn && divergence.empty()) {
            divergence = "frame " + std::to_string(frame) + ": the recorded input " +
                         expectedIn.dump() + " was rebuilt as " + got.dump();
        }
    };

    bool ended = false;
    std::string recordedHash;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty())
            continue;
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            return malformed("not a JSON object");
        if (j.contains("ev")) {
            if (!j["ev"].is_array())
                return malformed("bad events");
            for (const json& ev : j["ev"]) {
                if (!ApplyScriptEvent(ev, host, error)) {
                    err << name << ":" << lineNo << ": " << error << "\n";
                    return 1;
                }
            }
        }
        if (j.contains("end")) {
            ended = true;
            if (j.contains("hash") && j["hash"].is_string())
                recordedHash = j["hash"].get<std::string>();
            break;
        }
        if (j.contains("dev")) {
            Device d = host.device();
            if (!DeviceFromJson(j["dev"], d, error))
                return malformed(error);
            host.SetDevice(d);
        }
        expectedIn = j.contains("in") ? j["in"] : json::array();
        if (!ApplyInputEvents(expectedIn, InputState::Get(), error))
            return malformed(error);
        if (!j.contains("dt") || !j["dt"].is_number())
            return malformed("a frame without its frame time");
        const double dt = j["dt"].get<double>();
        if (!(dt >= 0.0 && dt <= 1.0))
            return malformed("the frame time " + j["dt"].dump() + " is not from 0 to 1 second");
        ++frame;
        host.Frame(static_cast<float>(dt));
        if (options.verbose && frame % 600 == 0)
            out << "replay: frame " << frame << "\n";
    }

    const nlohmann::ordered_json dump = DumpState(host.world());
    const std::string hash = StateHash(dump);
    if (!options.dumpFile.empty() && !WriteDump(options.dumpFile, dump, error)) {
        err << "kestrel replay: " << error << "\n";
        return 1;
    }
    host.Quit();
    out << "replayed " << frame << " frames; state hash " << hash << "\n";
    if (!divergence.empty()) {
        err << name << ": the replay went another way at " << divergence << "\n";
        return 1;
    }
    if (!ended || recordedHash.empty()) {
        err << name
            << ": the record has no end line, so there is no final state to compare "
               "with (the session did not finish)\n";
        return 1;
    }
    if (hash != recordedHash) {
        err << name << ": the final state differs: recorded " << recordedHash << ", replayed "
            << hash << "\n";
        return 1;
    }
    out << "same final state as recorded\n";
    return 0;
}

}  // namespace kestrel::app

/*
 * Turns the state of the running game into one ordered JSON document, and that document into text,
 * a file or a hash. DumpState reads the given world and also global state such as the clock, the
 * store and the logs, while the other functions work only on the finished document. Members keep
 * the order in which they are added, so renaming, adding or reordering one changes the text and
 * the hash, and hashes recorded earlier no longer match.
 */
#include "app/state_dump.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <type_traits>

#include "app/session_record.h"
#include "app/world_query.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "services/analytics/custom_analytics.h"

namespace kestrel::app {

using Json = nlohmann::ordered_json;

namespace {

/// A float as the shortest decimal that reads back as it, so dumps show 0.05 rather than
/// 0.05000000074505806.
double Short(float f) {
    char buf[32];
    // to_chars writes no terminating zero, so the end pointer marks where the text stops. A NaN or
    // an infinity also survives the round trip, but the JSON library then prints it as null.
    const auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0.0;
    std::from_chars(buf, end, d);
    return d;
}

// Writes a reference as the path of its object, since an address would differ from run to run. A
// component adds its type, as in ":Selectable"; an empty reference becomes null.
Json RefJson(const RefBase& ref) {
    Object* o = ref.object();
    GameObject* go = dynamic_cast<GameObject*>(o);
    std::string suffix;
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(o)) {
            go = c->gameObject();
            suffix = std::string(":") + c->TypeName();
        }
    }
    return go ? Json(PathOf(*go) + suffix) : Json(nullptr);
}

Json Vec(Vector3 v) {
    return Json::array({Short(v.x), Short(v.y), Short(v.z)});
}

Json FieldJson(const FieldPtr& field) {
    // Picks the branch at compile time from the pointer type held in the variant. Floats go
    // through Short in every branch that handles them, alone or inside vectors, colours and lists.
    return std::visit(
        [](const auto& p) -> Json {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, Vector2*>) {
                return Json::array({Short(p->x), Short(p->y)});
            } else if constexpr (std::is_same_v<P, Vector3*>) {
                return Vec(*p);
            } else if constexpr (std::is_same_v<P, Quaternion*>) {
                return Json::array({Short(p->x), Short(p->y), Short(p->z), Short(p->w)});
            } else if constexpr (std::is_same_v<P, Color*>) {
                return Json::array({Short(p->r), Short(p->g), Short(p->b), Short(p->a)});
            } else if constexpr (std::is_same_v<P, float*>) {
                return Json(Short(*p));
            } else if constexpr (std::is_same_v<P, std::vector<float>*>) {
                Json a = Json::array();
                for (float v : *p)
                    a.push_back(Short(v));
                return a;
            } else if constexpr (std::is_same_v<P, RefBase*>) {
                return RefJson(*p);
            } else if constexpr (std::is_same_v<P, std::vector<Vector3>*>) {
                Json a = Json::array();
                for (const Vector3& v : *p)
                    a.push_back(Vec(v));
                return a;
            } else if constexpr (std::is_same_v<P, RefListView>) {
                // Unlike the other cases this one is a view held by value, so it is read with a
                // dot and its items through at().
                Json a = Json::array();
                for (std::size_t i = 0; i < p.size(); ++i)
                    a.push_back(RefJson(*p.at(i)));
                return a;
            } else {
                // Takes the types the JSON library converts by itself. A new field type without
                // such a conversion needs its own branch above, or this line fails to compile.
                return Json(*p);
            }
        },
        field);
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

Json DumpState(World& world) {
    Json d;
    d["scene"] = {{"buildIndex", SceneManager::activeBuildIndex()},
                  {"name", SceneManager::activeSceneName()}};
    // The frame count and the time are part of the dump, so two runs hash alike only if they stop
    // at the same frame and time.
    d["clock"] = {{"frame", Time::frameCount()},
                  {"time", Time::timeAsDouble()},
                  {"timeScale", Short(Time::timeScale())},
                  {"audioPaused", AudioListener::IsPaused()}};

    Json objects = Json::array();
    // Objects are written in the world's own order, not sorted, so a different order alone gives a
    // different hash.
    for (GameObject* o : world.AllObjects()) {
        Json obj;
        obj["path"] = PathOf(*o);
        obj["tag"] = o->tag;
        obj["activeSelf"] = o->activeSelf();
        obj["activeInHierarchy"] = o->activeInHierarchy();
        obj["position"] = Vec(o->transform()->position());
        const Quaternion q = o->transform()->rotation();
        obj["rotation"] = Json::array({Short(q.x), Short(q.y), Short(q.z), Short(q.w)});
        Json comps = Json::array();
        for (const auto& c : o->components()) {
            // The transform is also in the component list, but its position and rotation are
            // already written above.
            if (c.get() == o->transform())
                continue;
            Json comp;
            comp["type"] = c->TypeName();
            // Only behaviours can be switched off, so other components have no "enabled" member at
            // all.
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                comp["enabled"] = b->enabled();
            Json fields = Json::object();
            for (const auto& [name, ptr] : ListFields(*c))
                fields[name] = FieldJson(ptr);
            comp["fields"] = std::move(fields);
            comps.push_back(std::move(comp));
        }
        obj["components"] = std::move(comps);
        objects.push_back(std::move(obj));
    }
    d["objects"] = std::move(objects);

    // Collected in a sorted map first, so the order in which static fields were registered does
    // not reach the dump.
    std::map<std::string, Json> statics;
    StaticFields::ForEach(
        [&](const std::string& name, const FieldPtr& ptr) { statics[name] = FieldJson(ptr); });
    Json st = Json::object();
    for (auto& [name, value] : statics)
        st[name] = std::move(value);
    d["statics"] = std::move(st);

    // The keys come sorted and unique: appended as they are, since a lookup by name in an
    // ordered object is a linear search, and one per key made large stores quadratic.
    Json store = Json::object();
    auto& members = store.get_ref<Json::object_t&>();
    const std::vector<StoreEntry> entries = PlayerPrefs::Store().Keys();
    members.reserve(entries.size());
    for (const StoreEntry& e : entries) {
        Json v = StoreValueJson(e.value);
        // The ordered object is a vector of pairs underneath. Calling emplace_back through that
        // base skips the search for an existing key, so a repeated key would appear twice.
        static_cast<std::vector<std::pair<const std::string, Json>>&>(members).emplace_back(
            e.key, std::move(v));
    }
    d["store"] = std::move(store);

    Json analytics = Json::array();
    for (const CustomAnalytics::Entry& e : CustomAnalytics::Events())
        analytics.push_back({{"time", e.time}, {"wall", e.wall}, {"event", e.event}});
    d["analytics"] = std::move(analytics);

    Json log = Json::array();
    // The log text is hashed with the rest, so rewording a message changes the hash even when the
    // game plays the same.
    for (const LogLine& l : Debug::Captured())
        log.push_back({{"level", LevelName(l.level)}, {"text", l.text}});
    d["log"] = std::move(log);

    Json sounds = Json::array();
    for (const AudioLog::Entry& e : AudioLog::Entries())
        sounds.push_back({{"clip", e.clip}, {"object", e.object}, {"oneShot", e.oneShot}});
    d["sounds"] = std::move(sounds);

    d["openedUrls"] = Platform::Get().openedUrls();
    return d;
}

std::string DumpText(const Json& dump) {
    // Invalid UTF-8 in a label must not stop the dump: it is replaced, not thrown on.
    return dump.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string StateHash(const Json& dump) {
    // FNV-1a (64 bit) over the compact dump: a fingerprint to compare two states, not a
    // security measure, so a hash of a few lines serves and no crypto library is needed.
    const std::string text = dump.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::uint64_t h = 14695981039346656037ull;
    // The bytes must be unsigned: as a signed char, 0xC3 would widen to 0xFFFFFFFFFFFFFFC3 and
    // disturb the upper bits of the hash.
    for (unsigned char c : text) {
        h ^= c;
        // The product wraps modulo 2^64, which is well defined for unsigned numbers and is what
        // the algorithm expects.
        h *= 1099511628211ull;
    }
    char buf[17];
    // Padded to 16 digits, so 255 gives "00000000000000ff" and hashes compare as plain strings.
    // The buffer's 17th byte is the terminating zero.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

bool WriteDump(const std::filesystem::path& path, const Json& dump, std::string& error) {
    // Binary mode keeps the line ends the same on every platform. An existing file is emptied as
    // soon as it opens, before anything is written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    out << DumpText(dump);
    // Closing flushes the buffer, so a failure such as a full disk shows up in the check that
    // follows.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace kestrel::app

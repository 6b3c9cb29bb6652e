/*
 * Turns a written condition into a Condition and later judges it against the running game.
 * ParseCondition looks the first word up in a table that says which tokens follow and what kind of
 * value it compares with, so that most mistakes in wording are reported before the condition is
 * evaluated. Evaluate answers the yes/no subjects itself; the comparing ones go through
 * ReadSubject, whose Value is then handed to Compare. The counted subjects (events, log lines,
 * sounds, opened addresses) can be measured from a CountBaseline taken earlier with
 * CountBaseline::Now, so that only what happened since then counts. Wrong text, a missing object
 * or a missing component comes back as an error message, not as an exception thrown here.
 */
#include "app/conditions.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "services/ads/ads.h"
#include "services/ads/stand_in_ad_service.h"
#include "services/analytics/custom_analytics.h"

namespace kestrel::app {

namespace {

// What the right-hand side of a comparison may be. ParseCondition checks the literal against
// Number, Vector and Rotation; with Text and Any it lets every literal through and leaves the
// verdict to Compare, since the type is known only once the value has been read.
enum class Shape {
    None,      // unary
    Number,    // compared with one number (or true/false)
    Text,      // compared with a word or quoted text
    Vector,    // three numbers, or a number with a part
    Rotation,  // Euler angles / quaternion, or a number with a part
    Any,       // fields: decided by the field's type when run
};

// One row of the grammar. ParseCondition is driven by these flags, so a subject with an ordinary
// layout needs only a row here and a case in ReadSubject or Evaluate.
struct SubjectInfo {
    const char* word;
    SubjectKind kind;
    /// The tokens after the word: an object, a name, or both.
    bool object;
    bool name;
    // Only the starting shape: ParseCondition copies it and changes the copy for "store string",
    // which shares its row with the numeric store kinds.
    Shape shape;
};

// Looked up by exact word, so the order of the rows does not affect parsing; it is the order in
// which SubjectList names the words in the error for an unknown condition.
constexpr SubjectInfo kSubjects[] = {
    {"active", SubjectKind::Active, true, false, Shape::None},
    {"inactive", SubjectKind::Inactive, true, false, Shape::None},
    {"exists", SubjectKind::Exists, true, false, Shape::None},
    {"missing", SubjectKind::Missing, true, false, Shape::None},
    {"quit", SubjectKind::Quit, false, false, Shape::None},
    {"scene", SubjectKind::Scene, false, false, Shape::Number},
    {"timescale", SubjectKind::TimeScale, false, false, Shape::Number},
    {"time", SubjectKind::Time, false, false, Shape::Number},
    {"frame", SubjectKind::Frame, false, false, Shape::Number},
    {"static", SubjectKind::Static, false, true, Shape::Any},
    {"field", SubjectKind::Field, true, true, Shape::Any},
    {"text", SubjectKind::Text, true, false, Shape::Text},
    {"sprite", SubjectKind::Sprite, true, false, Shape::Text},
    {"fill", SubjectKind::Fill, true, false, Shape::Number},
    {"color", SubjectKind::ColorOf, true, false, Shape::Any},
    {"interactable", SubjectKind::Interactable, true, false, Shape::Any},
    {"value", SubjectKind::WidgetValue, true, false, Shape::Any},
    {"position", SubjectKind::Position, true, false, Shape::Vector},
    {"local-position", SubjectKind::LocalPosition, true, false, Shape::Vector},
    {"rotation", SubjectKind::Rotation, true, false, Shape::Rotation},
    {"local-rotation", SubjectKind::LocalRotation, true, false, Shape::Rotation},
    {"events", SubjectKind::Events, false, true, Shape::Number},
    {"log", SubjectKind::Log, false, true, Shape::Number},
    {"log-containing", SubjectKind::LogContaining, false, true, Shape::Number},
    {"sounds", SubjectKind::Sounds, false, true, Shape::Number},
    {"opened", SubjectKind::Opened, false, true, Shape::Number},
    // "store", "audio", "banner" and "ad-overlay" take a second word and are read separately.
    {"store", SubjectKind::StoreInt, false, true, Shape::Number},
    {"audio", SubjectKind::AudioPaused, false, false, Shape::None},
    {"banner", SubjectKind::BannerShown, false, false, Shape::None},
    {"ad-overlay", SubjectKind::AdOverlayShown, false, false, Shape::None},
};

/// Reads the second word of a two-state subject ("audio paused", "banner shown"): `on` gives
/// `onKind`, `off` gives `offKind`.
bool ReadState(TokenCursor& c, const std::string& word, const char* on, const char* off,
               SubjectKind onKind, SubjectKind offKind, Condition& out, std::string& error) {
    // Built once because both failures use it: no word at all ("paused or playing after audio")
    // and a wrong word.
    const std::string expected = std::string(on) + " or " + off;
    std::string what;
    if (!c.word(what, expected + " after " + word, error))
        return false;
    if (what != on && what != off) {
        error = word + " is followed by " + expected + ", not " + Quote(what);
        return false;
    }
    // Replaces the kind taken from the table row, which stands for only one of the two states.
    out.kind = what == on ? onKind : offKind;
    return true;
}

/// The stand-in ad service, or nullptr (with `error` set) when another service is installed.
const StandInAdService* StandInAds(std::string& error) {
    const auto* standIn = dynamic_cast<const StandInAdService*>(&Ads::Get());
    if (!standIn)
        error = "the installed ad service is not the stand-in: its banners and overlay are unseen";
    return standIn;
}

/// The banners on screen ("unit at position"), for the message.
std::string ShownBanners(const StandInAdService& ads, int& shown) {
    std::string out;
    // Reset here, so the caller's old value does not matter; the count, not the text, is what
    // Evaluate decides by.
    shown = 0;
    for (BannerId id : ads.banners()) {
        const StandInBanner* b = ads.banner(id);
        // An id may be listed while its banner is gone or hidden; neither counts as shown.
        if (!b || !b->shown())
            continue;
        ++shown;
        out += (out.empty() ? "" : ", ") + Quote(b->unitId);
    }
    return out;
}

std::string SubjectList() {
    std::string out;
    for (const SubjectInfo& s : kSubjects) {
        out += std::string(s.word) + ", ";
    }
    // Drops the ", " after the last word. This relies on the table having at least one row: with
    // an empty string the length would wrap round.
    return out.substr(0, out.size() - 2);
}

/// Position parts: x, y, z. Rotation parts: x, y, z (Euler, 0–360) and qx, qy, qz, qw.
bool PartAllowed(Shape shape, const std::string& part) {
    // No part means the whole vector or rotation, which both shapes allow.
    if (part.empty())
        return true;
    const bool xyz = part == "x" || part == "y" || part == "z";
    if (shape == Shape::Vector)
        return xyz;
    // Any shape other than Vector is treated as a rotation here, so the caller must first make
    // sure that the subject is positional. ReadSubject relies on this list too: its last branches
    // take whatever part is left as z or w.
    return xyz || part == "qx" || part == "qy" || part == "qz" || part == "qw";
}

}  // namespace

// Reads one condition from the cursor in the order subject, object, name, comparison, literal,
// tolerance. On failure it returns false with the error set, and `out` may be partly filled, so it
// should not be used then. Tokens after the condition stay on the cursor for the caller.
bool ParseCondition(TokenCursor& c, Condition& out, std::string& error) {
    // Clears what an earlier parse left, so that an old part, name or tolerance cannot leak into
    // this condition.
    out = Condition{};
    std::string word;
    if (!c.word(word, "a condition", error))
        return false;
    std::string part;
    // Splits at the first dot: "position.y" becomes the word "position" and the part "y". In
    // "position.x.y" the part is "x.y", which PartAllowed refuses.
    if (const std::size_t dot = word.find('.'); dot != std::string::npos) {
        part = word.substr(dot + 1);
        word.resize(dot);
    }
    const SubjectInfo* info = nullptr;
    for (const SubjectInfo& s : kSubjects) {
        if (word == s.word) {
            info = &s;
            break;
        }
    }
    if (!info) {
        error = "unknown condition " + Quote(word) + " (known: " + SubjectList() + ")";
        return false;
    }
    // Provisional for audio, banner, ad-overlay and store: their second word, read below, settles
    // the kind.
    out.kind = info->kind;
    Shape shape = info->shape;
    const bool positional = shape == Shape::Vector || shape == Shape::Rotation;
    // A part is accepted only on a position or rotation subject and only if that shape has it:
    // "rotation.qx" passes, while "position.qx" and "time.x" are refused.
    if (!part.empty() && !(positional && PartAllowed(shape, part))) {
        error = Quote(word + "." + part) + ": " + word +
                (positional ? " has the parts ." + std::string(shape == Shape::Vector
                                                                   ? "x .y .z"
                                                                   : "x .y .z .qx .qy .qz .qw")
                            : " has no parts");
        return false;
    }
    out.part = part;

    // These second words come straight after the subject, so they must be taken before any object
    // or name is read. ReadState has already set the error when it fails.
    if (word == "audio" && !ReadState(c, word, "paused", "playing", SubjectKind::AudioPaused,
                                      SubjectKind::AudioPlaying, out, error))
        return false;
    if (word == "banner" && !ReadState(c, word, "shown", "hidden", SubjectKind::BannerShown,
                                       SubjectKind::BannerHidden, out, error))
        return false;
    if (word == "ad-overlay" && !ReadState(c, word, "shown", "hidden", SubjectKind::AdOverlayShown,
                                           SubjectKind::AdOverlayHidden, out, error))
        return false;
    // The kind word stands before the key, as in "store int Cash == 5", so it has to be consumed
    // here or it would be read as the name.
    if (word == "store") {
        std::string kind;
        if (!c.word(kind, "int, float or string after store", error))
            return false;
        if (kind == "int") {
            out.kind = SubjectKind::StoreInt;
        } else if (kind == "float") {
            out.kind = SubjectKind::StoreFloat;
        } else if (kind == "string") {
            out.kind = SubjectKind::StoreString;
            // Without this the shape would still be Number from the table row, and the check below
            // would refuse quoted text as a bad number.
            shape = Shape::Text;
        } else {
            error = "store is followed by int, float or string, not " + Quote(kind);
            return false;
        }
    }
    // The object comes before the name, which matters for "field", the one subject that takes
    // both: the object first, then Class.field.
    if (info->object && !c.word(out.object, "the object after " + word, error))
        return false;
    if (info->name &&
        !c.word(out.name,
                std::string(word == "field" ? "Class.field" : "a name") + " after " + word, error))
        return false;
    // ReadSubject splits a component field's name at the dot without checking for it again, so a
    // name without one must be stopped here. Whether the class and field exist is found out only
    // when the condition is evaluated.
    if ((out.kind == SubjectKind::Static || out.kind == SubjectKind::Field) &&
        out.name.find('.') == std::string::npos) {
        error = "write the field as Class.field, not " + Quote(out.name);
        return false;
    }

    // A yes/no subject reads no comparison, literal or tolerance; whatever follows is left on the
    // cursor.
    if (out.unary()) {
        // Stop before a timeout; nothing else may follow.
    } else {
        std::string opText;
        if (!c.word(opText, "a comparison (==, !=, <, <=, >, >=)", error))
            return false;
        const std::optional<CompareOp> op = ParseCompareOp(opText);
        if (!op) {
            error = "unknown comparison " + Quote(opText) + " (use ==, !=, <, <=, >, >=)";
            return false;
        }
        out.op = *op;
        if (!c.literal(out.expected, error))
            return false;
        const Literal::Kind k = out.expected.kind;
        // A named part turns a vector or rotation into one number, so "position.y" follows the
        // rules for numbers and may use < or >, while "position" may not.
        const bool scalarPart = positional && !part.empty();
        // A Number subject also takes true or false, so "timescale == true" parses; a part does
        // not, so "position.y == true" is a bad number. Text and Any subjects pass this check with
        // any literal.
        if ((shape == Shape::Number || scalarPart) && k != Literal::Kind::Number &&
            !(shape == Shape::Number && k == Literal::Kind::Bool)) {
            error = "bad number " + out.expected.ToString() + " to compare " + word + " with";
            return false;
        }
        if (positional && !scalarPart) {
            const std::size_t n = out.expected.numbers.size();
            // The count of numbers tells the two ways to write a rotation apart: three are Euler
            // angles, four a quaternion. A position takes exactly three, so "position == 1 2" is
            // refused.
            const bool ok = k == Literal::Kind::Numbers &&
                            (shape == Shape::Vector ? n == 3 : (n == 3 || n == 4));
            if (!ok) {
                error = word + " compares with " +
                        (shape == Shape::Vector ? "three numbers (x y z)"
                                                : "three Euler angles or a quaternion x y z w") +
                        ", not " + out.expected.ToString();
                return false;
            }
            // Whole vectors and rotations have no order, so the message points to a single part,
            // where < and > mean something.
            if (out.op != CompareOp::Eq && out.op != CompareOp::Ne) {
                error = word + " compares with == or != only (name a part, e.g. " + word +
                        ".y, to use " + std::string(CompareOpText(out.op)) + ")";
                return false;
            }
        }
        // The tolerance is optional; when it is absent, the default set by the reset at the top
        // stays in place.
        if (c.accept("within")) {
            double tol = 0.0;
            if (!c.duration(tol, "the tolerance after within", error))
                return false;
            out.tolerance = tol;
        }
    }
    return true;
}

namespace {

// Fetches a component or sets the error naming the object and what it lacks. Callers then only
// need to return nullopt on null, because Evaluate takes the reason from `error`.
template <class T>
T* ComponentOn(GameObject& o, const char* what, std::string& error) {
    T* c = o.GetComponent<T>();
    if (!c)
        error = PathOf(o) + " has no " + what;
    return c;
}

/// Entries of `kept` equal to `name` (or containing it).
double CountIn(const std::vector<std::string>& kept, const std::string& name, bool containing) {
    // With `containing` set, an empty name matches every entry, since an empty string is found in
    // any text.
    return static_cast<double>(std::count_if(kept.begin(), kept.end(), [&](const std::string& e) {
        return containing ? e.find(name) != std::string::npos : e == name;
    }));
}

/// A count now, less the same count in the baseline.
Value CountSince(double now, const std::vector<std::string>* before, const std::string& name,
                 bool containing = false) {
    // The baseline keeps the entries themselves, not totals, so it can be counted for any name
    // afterwards: 5 now and 2 in the baseline give 3. `containing` must match the way `now` was
    // counted, or the two figures measure different things. The floor at zero covers a list that
    // was emptied in between: 1 now against 4 before gives 0, not -3.
    if (before)
        now = std::max(0.0, now - CountIn(*before, name, containing));
    return Value(now);
}

// Reads the current value of a comparing subject. On nullopt `error` normally says why; nullopt
// with an empty error is the store branch's signal for a key kept under another kind, and Evaluate
// treats that as "does not hold" instead of a failure. A new case must therefore set `error`
// whenever it returns nullopt.
std::optional<Value> ReadSubject(const Condition& cond, World& world, const CountBaseline* since,
                                 std::string& error) {
    GameObject* o = nullptr;
    // Called only by subjects that take an object, as the others have an empty `cond.object`. On
    // failure the error is FindObject's, so the cases simply return.
    auto needObject = [&]() {
        o = FindObject(world, cond.object, error);
        return o != nullptr;
    };
    switch (cond.kind) {
        case SubjectKind::Scene:
            return Value(static_cast<double>(SceneManager::activeBuildIndex()));
        case SubjectKind::TimeScale:
            return Value(static_cast<double>(Time::timeScale()));
        case SubjectKind::Time:
            return Value(Time::timeAsDouble());
        case SubjectKind::Frame:
            return Value(static_cast<double>(Time::frameCount()));
        case SubjectKind::StoreInt:
        case SubjectKind::StoreFloat:
        case SubjectKind::StoreString: {
            // Looks at the raw entry first because the typed getters do not show which kind is
            // stored. A key that is not stored at all passes the check and is read through the
            // getter like any other.
            const std::optional<StoreValue> v = PlayerPrefs::Store().Find(cond.name);
            const ValueKind want = cond.kind == SubjectKind::StoreInt     ? ValueKind::Int
                                   : cond.kind == SubjectKind::StoreFloat ? ValueKind::Float
                                                                          : ValueKind::String;
            if (v && KindOf(*v) != want) {
                // Found under another kind: report it rather than the zero a read gives.
                error = "";
                return std::nullopt;
            }
            if (want == ValueKind::Int)
                return Value(static_cast<double>(PlayerPrefs::GetInt(cond.name)));
            if (want == ValueKind::Float)
                return Value(static_cast<double>(PlayerPrefs::GetFloat(cond.name)));
            return Value(PlayerPrefs::GetString(cond.name));
        }
        case SubjectKind::Static:
            return ReadStaticField(cond.name, error);
        case SubjectKind::Field: {
            if (!needObject())
                return std::nullopt;
            // ParseCondition guarantees the dot. "Truck.speed" gives the class "Truck" and the
            // field "speed"; any later dots stay in the field's name.
            const std::size_t dot = cond.name.find('.');
            const std::string cls = cond.name.substr(0, dot);
            Component* comp = FindComponent(*o, cls);
            if (!comp) {
                error = PathOf(*o) + " has no " + cls;
                return std::nullopt;
            }
            return ReadComponentField(*comp, cond.name.substr(dot + 1), error);
        }
        case SubjectKind::Text: {
            if (!needObject())
                return std::nullopt;
            // The order decides for an object that has both: its Text is read before its
            // InputField.
            if (auto* t = o->GetComponent<Text>())
                return Value(t->text);
            if (auto* f = o->GetComponent<InputField>())
                return Value(f->text());
            error = PathOf(*o) + " has no Text";
            return std::nullopt;
        }
        case SubjectKind::Sprite: {
            if (!needObject())
                return std::nullopt;
            Image* img = ComponentOn<Image>(*o, "Image", error);
            return img ? std::optional<Value>(Value(img->sprite.name)) : std::nullopt;
        }
        case SubjectKind::Fill: {
            if (!needObject())
                return std::nullopt;
            Image* img = ComponentOn<Image>(*o, "Image", error);
            return img ? std::optional<Value>(static_cast<double>(img->fillAmount()))
                       : std::nullopt;
        }
        case SubjectKind::ColorOf: {
            if (!needObject())
                return std::nullopt;
            Graphic* g = ComponentOn<Graphic>(*o, "Image or Text", error);
            return g ? std::optional<Value>(Value(g->color)) : std::nullopt;
        }
        case SubjectKind::Interactable: {
            if (!needObject())
                return std::nullopt;
            Selectable* s = ComponentOn<Selectable>(*o, "button or other control", error);
            return s ? std::optional<Value>(Value(s->interactable())) : std::nullopt;
        }
        case SubjectKind::WidgetValue: {
            if (!needObject())
                return std::nullopt;
            // The first control found gives the value, in the order slider, scroll bar, toggle,
            // input field. The type follows the control (number, bool or text), which is why the
            // table cannot fix a shape for "value".
            if (auto* s = o->GetComponent<Slider>())
                return Value(static_cast<double>(s->value()));
            if (auto* s = o->GetComponent<Scrollbar>())
                return Value(static_cast<double>(s->value()));
            if (auto* t = o->GetComponent<Toggle>())
                return Value(t->isOn());
            if (auto* f = o->GetComponent<InputField>())
                return Value(f->text());
            error = PathOf(*o) + " has no slider, scroll bar, toggle or input field";
            return std::nullopt;
        }
        case SubjectKind::Position:
        case SubjectKind::LocalPosition: {
            if (!needObject())
                return std::nullopt;
            const Vector3 p = cond.kind == SubjectKind::Position ? o->transform()->position()
                                                                 : o->transform()->localPosition();
            // Without a part the whole vector goes to Compare. With one, only x, y or z can get
            // here, so the last branch below is z.
            if (cond.part.empty())
                return Value(p);
            return Value(static_cast<double>(cond.part == "x"   ? p.x
                                             : cond.part == "y" ? p.y
                                                                : p.z));
        }
        case SubjectKind::Rotation:
        case SubjectKind::LocalRotation: {
            if (!needObject())
                return std::nullopt;
            const Quaternion q = cond.kind == SubjectKind::Rotation
                                     ? o->transform()->rotation()
                                     : o->transform()->localRotation();
            if (cond.part.empty())
                return Value(q);
            // PartAllowed lets through only qx, qy, qz and qw, so a second character is present
            // and the last branch is w. These parts are the raw quaternion components, not
            // degrees.
            if (cond.part.starts_with('q')) {
                const char c = cond.part[1];
                return Value(static_cast<double>(c == 'x'   ? q.x
                                                 : c == 'y' ? q.y
                                                 : c == 'z' ? q.z
                                                            : q.w));
            }
            // The angles run from 0 to 360, so a turn of -10 degrees reads as 350; a scenario has
            // to compare with 350, or with the quaternion parts.
            const Vector3 e = q.eulerAngles();
            return Value(static_cast<double>(cond.part == "x"   ? e.x
                                             : cond.part == "y" ? e.y
                                                                : e.z));
        }
        // For this and the other counted subjects, a null `since` gives the full count so far;
        // with a baseline, what it already held is taken off.
        case SubjectKind::Events:
            return CountSince(static_cast<double>(CustomAnalytics::Count(cond.name)),
                              since ? &since->events : nullptr, cond.name);
        case SubjectKind::Log:
            return CountSince(static_cast<double>(Debug::CountExact(cond.name)),
                              since ? &since->log : nullptr, cond.name);
        case SubjectKind::LogContaining:
            return CountSince(static_cast<double>(Debug::CountContaining(cond.name)),
                              since ? &since->log : nullptr, cond.name, true);
        case SubjectKind::Sounds:
            return CountSince(static_cast<double>(AudioLog::Count(cond.name)),
                              since ? &since->sounds : nullptr, cond.name);
        case SubjectKind::Opened: {
            // This list has no counter of its own here, so CountIn makes both counts, now and in
            // the baseline, and the whole address must be equal.
            const auto& opened = Platform::Get().openedUrls();
            return CountSince(CountIn(opened, cond.name, false), since ? &since->opened : nullptr,
                              cond.name);
        }
        // The yes/no kinds land here; Evaluate answers them before it calls ReadSubject.
        default:
            break;
    }
    error = "not a compared condition";
    return std::nullopt;
}

}  // namespace

// Copies the texts of everything recorded so far, so the baseline stays valid when the live lists
// grow or are cleared. The cost grows with those lists, as each entry is copied.
CountBaseline CountBaseline::Now() {
    CountBaseline b;
    for (const CustomAnalytics::Entry& e : CustomAnalytics::Events())
        b.events.push_back(e.event);
    for (const LogLine& line : Debug::Captured())
        b.log.push_back(line.text);
    for (const AudioLog::Entry& e : AudioLog::Entries())
        b.sounds.push_back(e.clip);
    b.opened = Platform::Get().openedUrls();
    return b;
}

// Judges a condition at this moment and changes nothing in the world itself. There are three
// outcomes: `holds` is true, it is false with `found` telling what was there instead, or `error`
// is set because the condition could not be judged. Check `error` first, since a false `holds`
// alone does not tell the last two apart.
Evaluation Evaluate(const Condition& cond, World& world, const CountBaseline* since) {
    Evaluation ev;
    switch (cond.kind) {
        case SubjectKind::Active:
        case SubjectKind::Inactive: {
            GameObject* o = FindObject(world, cond.object, ev.error);
            if (!o)
                return ev;
            // Goes by the hierarchy, so an object under an inactive parent counts as inactive even
            // if its own flag is on. An object that is not found is an error for both kinds, not
            // "inactive".
            const bool active = o->activeInHierarchy();
            ev.holds = active == (cond.kind == SubjectKind::Active);
            if (active) {
                ev.found = "active";
            } else if (!o->activeSelf()) {
                ev.found = "inactive";
            } else {
                // Active itself, hidden by an ancestor: name the one.
                GameObject* p = o->parentObject();
                // Climbs to the nearest ancestor whose own flag is off. With A inactive, B and C
                // active and the path A/B/C, a question about C passes B and names A.
                while (p && p->activeSelf())
                    p = p->parentObject();
                ev.found = "inactive in hierarchy (" + (p ? PathOf(*p) : std::string("?")) +
                           " is inactive)";
            }
            return ev;
        }
        case SubjectKind::Exists:
        case SubjectKind::Missing: {
            // Kept apart from `ev.error` because failing to find the object is a valid answer
            // here: it makes "missing" hold.
            std::string error;
            GameObject* o = FindObject(world, cond.object, error);
            // An ambiguous path proves neither presence nor absence, so it stays an error. It is
            // recognised by the word "ambiguous" in FindObject's message; if that wording changes,
            // such a path would count as missing.
            if (!o && error.find("ambiguous") != std::string::npos) {
                ev.error = error;
                return ev;
            }
            ev.holds = (o != nullptr) == (cond.kind == SubjectKind::Exists);
            ev.found = o ? "it exists (" + PathOf(*o) + ")" : "it is missing";
            return ev;
        }
        case SubjectKind::Quit:
            ev.holds = Platform::Get().quitRequested();
            ev.found = ev.holds ? "the game asked to quit" : "the game did not ask to quit";
            return ev;
        case SubjectKind::AudioPaused:
        case SubjectKind::AudioPlaying: {
            const bool paused = AudioListener::IsPaused();
            ev.holds = paused == (cond.kind == SubjectKind::AudioPaused);
            ev.found = paused ? "audio paused" : "audio playing";
            return ev;
        }
        case SubjectKind::BannerShown:
        case SubjectKind::BannerHidden: {
            const StandInAdService* ads = StandInAds(ev.error);
            if (!ads)
                return ev;
            int shown = 0;
            const std::string which = ShownBanners(*ads, shown);
            // One visible banner is enough for "shown", and "hidden" needs all of them to be off
            // screen; the message lists each visible one.
            ev.holds = (shown > 0) == (cond.kind == SubjectKind::BannerShown);
            ev.found = shown > 0 ? "banner shown: " + which : "no banner shown";
            return ev;
        }
        case SubjectKind::AdOverlayShown:
        case SubjectKind::AdOverlayHidden: {
            const StandInAdService* ads = StandInAds(ev.error);
            if (!ads)
                return ev;
            const AdOverlay& overlay = ads->overlay();
            ev.holds = overlay.visible == (cond.kind == SubjectKind::AdOverlayShown);
            ev.found = overlay.visible ? Quote(overlay.title) + " shown, " +
                                             std::to_string(overlay.secondsLeft) + " s left"
                                       : "no ad overlay";
            return ev;
        }
        default:
            break;
    }
    std::optional<Value> v = ReadSubject(cond, world, since, ev.error);
    if (!v) {
        // Only the kind mismatch leaves the error empty. It becomes an ordinary "does not hold"
        // that names the stored kind, so "store int Cash == 0" does not pass when Cash is kept as
        // a string.
        if (ev.error.empty()) {
            // A store key kept under another kind.
            const std::optional<StoreValue> sv = PlayerPrefs::Store().Find(cond.name);
            ev.found = sv ? "stored as " + std::string(KindName(KindOf(*sv))) : "not stored";
            ev.holds = false;
        }
        return ev;
    }
    // Set before comparing, so the value read is reported whether or not the comparison succeeds.
    ev.found = FormatValue(*v);
    // Compare gives no result when the two sides cannot be compared; its reason then stands in
    // `ev.error` and the condition does not hold.
    const std::optional<bool> r = Compare(*v, cond.op, cond.expected, cond.tolerance, ev.error);
    ev.holds = r.value_or(false);
    return ev;
}

}  // namespace kestrel::app

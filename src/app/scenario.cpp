/*
 * Turns the text of a scenario into steps that a ScenarioRunner carries out later. Each line is
 * split into tokens, its first word picks a parser from one of two tables, and that parser reads
 * the rest through a TokenCursor, checks it and stores a lambda in step.run. Parsing does not
 * touch the game, and the lambdas capture copies, so steps outlive the text and tokens they came
 * from. A parser returns false with the error set; the line then yields a message instead of a
 * step, and reading goes on with the next line.
 */
#include "app/scenario.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "app/conditions.h"
#include "app/host.h"
#include "app/scenario_runner.h"
#include "app/scenario_syntax.h"
#include "app/session_record.h"
#include "engine/input/input_state.h"
#include "engine/input/key_code.h"
#include "services/ads/stand_in_ad_service.h"

namespace kestrel::app {

namespace {

/// Reads the rest of one command line into a runnable step; false with `error` set.
using CommandParser = bool (*)(TokenCursor& c, Step& step, std::string& error);

constexpr double kDefaultWaitTimeout = 30.0;
constexpr double kMinFrameTime = 1e-4;
// From here on a double rounds to infinity as a float (FLT_MAX plus half an ulp).
constexpr double kFloatOverflow = 0x1.ffffffp127;
// More than the whole range of years 1 to 9999, in seconds.
constexpr std::int64_t kMaxClockShift = 320'000'000'000;
// Used by work, and by controller when it holds an axis until a condition; wait-until has its own
// longer default.
constexpr double kDefaultWorkTimeout = 20.0;

// Writes tokens from up to, but not including, to as one line with single spaces. Quoted tokens
// are quoted again, so a name with a space in it still reads as one word. An end past the last
// token is cut off there.
std::string Join(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < tokens.size(); ++i) {
        if (!out.empty())
            out += ' ';
        out += tokens[i].quoted ? Quote(tokens[i].text) : tokens[i].text;
    }
    return out;
}

/// A condition, with its text as written.
bool ConditionAt(TokenCursor& c, const std::vector<Token>& tokens, Condition& cond,
                 std::string& error) {
    // The cursor's place before and after the parse marks which tokens belong to the condition.
    // The tokens must therefore be the same ones the cursor walks over.
    const std::size_t from = c.position();
    if (!ParseCondition(c, cond, error))
        return false;
    cond.text = Join(tokens, from, c.position());
    return true;
}

// Reads an optional "timeout SECONDS". When the word is absent this succeeds and leaves the
// caller's default in place, so callers must set one first.
bool Timeout(TokenCursor& c, double& timeout, std::string& error) {
    if (c.accept("timeout"))
        return c.duration(timeout, "the seconds after timeout", error);
    return true;
}

// Returns a copy: changes to it reach the host only through SetDevice.
Device DeviceOf(ScenarioRunner& r) {
    return r.host().device();
}

// ---- device, seed, store ----------------------------------------------------------------------

bool ParseDevice(TokenCursor& c, Step& step, std::string& error) {
    std::string what;
    if (!c.word(what,
                "what to set (platform, screen, memory, language, online, offline, apps, "
                "clock)",
                error))
        return false;
    // Most settings only fill in this change, and the code at the end wraps it into the step.
    // Moving the clock by seconds is the exception: it can fail while running, so it sets step.run
    // itself and returns early.
    std::function<void(Device&)> change;
    if (what == "platform") {
        std::string name;
        if (!c.word(name, "the platform", error))
            return false;
        const auto p = PlatformFromName(name);
        if (!p) {
            error = "unknown platform " + Quote(name) +
                    " (android, ios, windows, macos, linux, editor)";
            return false;
        }
        change = [p = *p](Device& d) { d.platform = p; };
    } else if (what == "screen") {
        int w = 0, h = 0;
        if (!c.integer(w, "the screen width", error) || !c.integer(h, "the screen height", error))
            return false;
        // Both sides must be at least 1, so 0 is refused here while the memory setting accepts it.
        if (w <= 0 || h <= 0 || w > kMaxScreenSide || h > kMaxScreenSide) {
            error = "the screen size must be from 1 to " + std::to_string(kMaxScreenSide);
            return false;
        }
        change = [w, h](Device& d) {
            d.screenWidth = w;
            d.screenHeight = h;
        };
    } else if (what == "memory") {
        int mb = 0;
        if (!c.integer(mb, "the memory in MB", error))
            return false;
        if (mb < 0) {
            error = "the memory must not be negative";
            return false;
        }
        change = [mb](Device& d) { d.memoryMb = mb; };
    } else if (what == "language") {
        std::string name;
        if (!c.word(name, "the system language", error))
            return false;
        const auto l = LanguageFromName(name);
        if (!l) {
            error = "unknown system language " + Quote(name) +
                    " (English, German, ChineseSimplified, ...)";
            return false;
        }
        change = [l = *l](Device& d) { d.language = l; };
    } else if (what == "online" || what == "offline") {
        const bool online = what == "online";
        change = [online](Device& d) { d.online = online; };
    } else if (what == "apps") {
        // Takes every word left on the line as the new list, which replaces the old one. With no
        // words the list becomes empty.
        std::vector<std::string> apps;
        while (!c.done())
            apps.push_back(c.next()->text);
        change = [apps](Device& d) { d.installedApps = apps; };
    } else if (what == "clock") {
        const Token* t = c.peek();
        if (!t) {
            error = "missing the clock (yyyy-mm-dd hh:mm:ss, or +seconds / -seconds)";
            return false;
        }
        // An unquoted sign at the start means a shift from the current reading; anything else is
        // read as a date and a time.
        if (!t->quoted && (t->text.starts_with('+') || t->text.starts_with('-'))) {
            double s = 0.0;
            if (!c.number(s, "the seconds to move the clock by", error))
                return false;
            // The limit is tested before the conversion, so the rounded value fits a 64-bit
            // integer.
            if (std::fabs(s) > kMaxClockShift) {
                error = "the clock moves by at most " + std::to_string(kMaxClockShift) +
                        " seconds (the years 1 to 9999)";
                return false;
            }
            // Fractions round to the nearest whole second, with halves away from zero: +1.4 moves
            // by 1 second and -1.5 by -2.
            const auto span = std::chrono::seconds(static_cast<std::int64_t>(std::llround(s)));
            // Whether the reading stays within the years 1 to 9999 is known only when it runs.
            step.run = [span](ScenarioRunner& r) {
                // The shift starts from the clock as it stands when the step runs, so two steps of
                // +60 add up to two minutes. When the result leaves the valid years, the step
                // fails before SetDevice and the clock stays as it was.
                Device d = DeviceOf(r);
                const std::optional<LocalDateTime> moved = ClockPlus(d.clock, span);
                if (!moved)
                    return StepResult::Bad("the clock " + d.clock.toString() + " moved by " +
                                           std::to_string(span.count()) +
                                           " s leaves the years 1 to 9999");
                d.clock = *moved;
                r.host().SetDevice(d);
                return StepResult::Ok();
            };
            return c.end(error);
        } else {
            std::string date, time;
            // Date and time are two separate words, joined again with one space for ParseDateTime.
            if (!c.word(date, "the date", error) || !c.word(time, "the time of day", error))
                return false;
            const auto when = ParseDateTime(date + " " + time);
            if (!when) {
                error = "bad clock " + Quote(date + " " + time) + " (yyyy-mm-dd hh:mm:ss)";
                return false;
            }
            change = [w = *when](Device& d) { d.clock = w; };
        }
    } else {
        error = "unknown device setting " + Quote(what) +
                " (platform, screen, memory, language, online, offline, apps, clock)";
        return false;
    }
    // Catches words left over after the value, as in "device memory 2048 MB".
    if (!c.end(error))
        return false;
    step.run = [change](ScenarioRunner& r) {
        // Reads the whole device, changes one setting and puts it back, so what earlier steps set
        // is kept.
        Device d = DeviceOf(r);
        change(d);
        r.host().SetDevice(d);
        return StepResult::Ok();
    };
    return true;
}

// The seed is read as a double because its upper half does not fit an int. A double holds every
// whole number in this range exactly, and the comparison with floor refuses a fraction such as
// 1.5.
bool ParseSeed(TokenCursor& c, Step& step, std::string& error) {
    double v = 0.0;
    if (!c.number(v, "the seed", error) || !c.end(error))
        return false;
    if (v < 0.0 || v > 4294967295.0 || v != std::floor(v)) {
        error = "the seed is a whole number from 0 to 4294967295";
        return false;
    }
    const auto seed = static_cast<std::uint32_t>(v);
    step.run = [seed](ScenarioRunner& r) { return r.Event({"seed", seed}); };
    return true;
}

bool ParseCounts(TokenCursor& c, Step& step, std::string& error) {
    std::string where;
    if (!c.word(where, "from-here or from-start after counts", error) || !c.end(error))
        return false;
    if (where != "from-here" && where != "from-start") {
        error = "counts is followed by from-here or from-start, not " + Quote(where);
        return false;
    }
    // Only two words get this far, so a single flag carries the choice.
    const bool here = where == "from-here";
    step.run = [here](ScenarioRunner& r) { return r.CountFrom(here); };
    return true;
}

// The three forms differ in length: clear takes nothing, delete takes a key, and set takes a kind,
// a key and a value. Clear and delete return early, so everything below their branches deals with
// set.
bool ParseStore(TokenCursor& c, Step& step, std::string& error) {
    std::string op;
    if (!c.word(op, "set, delete or clear after store", error))
        return false;
    if (op == "clear") {
        if (!c.end(error))
            return false;
        step.run = [](ScenarioRunner& r) { return r.Event({"store-clear"}); };
        return true;
    }
    std::string key;
    if (op == "delete") {
        if (!c.word(key, "the key", error) || !c.end(error))
            return false;
        step.run = [key](ScenarioRunner& r) { return r.Event({"store-delete", key}); };
        return true;
    }
    if (op != "set") {
        error = "store is followed by set, delete or clear, not " + Quote(op);
        return false;
    }
    std::string kind;
    if (!c.word(kind, "int, float or string after store set", error))
        return false;
    if (!c.word(key, "the key", error))
        return false;
    // The event is built while parsing, with its kind and value already checked, and the step only
    // passes on its own copy.
    nlohmann::json ev;
    if (kind == "int") {
        int v = 0;
        if (!c.integer(v, "the int value", error))
            return false;
        ev = {"store-set", key, "int", v};
    } else if (kind == "float") {
        double v = 0.0;
        // The token is fetched before number() moves the cursor past it, so that the message can
        // quote the value as written. It is used only after a number was read, when it can't be
        // null.
        const Token* written = c.peek();
        if (!c.number(v, "the float value", error))
            return false;
        // As the store tool: a number a float cannot hold is refused, not stored as infinity.
        if (std::fabs(v) >= kFloatOverflow) {
            error = "the float value " + Quote(written->text) +
                    " is out of the range of a 32-bit float";
            return false;
        }
        ev = {"store-set", key, "float", static_cast<float>(v)};
    } else if (kind == "string") {
        std::string v;
        if (!c.word(v, "the string value", error))
            return false;
        ev = {"store-set", key, "string", v};
    } else {
        error = "store set is followed by int, float or string, not " + Quote(kind);
        return false;
    }
    if (!c.end(error))
        return false;
    step.run = [ev](ScenarioRunner& r) { return r.Event(ev); };
    return true;
}

// ---- scenes and time --------------------------------------------------------------------------

bool ParseLaunch(TokenCursor& c, Step& step, std::string& error) {
    if (!c.end(error))
        return false;
    // Launching is loading build index 0, the same scene that a live session loads first.
    step.run = [](ScenarioRunner& r) { return r.Load(0); };
    return true;
}

bool ParseLoad(TokenCursor& c, Step& step, std::string& error) {
    int index = 0;
    if (!c.integer(index, "the build index", error) || !c.end(error))
        return false;
    // Only the sign is checked here; whether a scene has this index is not known to the parser.
    if (index < 0) {
        error = "a build index is not negative";
        return false;
    }
    step.run = [index](ScenarioRunner& r) { return r.Load(index); };
    return true;
}

bool ParseFrames(TokenCursor& c, Step& step, std::string& error) {
    int n = 0;
    if (!c.integer(n, "the number of frames", error) || !c.end(error))
        return false;
    // Zero is accepted; only a negative count is refused.
    if (n < 0) {
        error = "the number of frames must not be negative";
        return false;
    }
    step.run = [n](ScenarioRunner& r) {
        r.Frames(n);
        return StepResult::Ok();
    };
    return true;
}

bool ParseWait(TokenCursor& c, Step& step, std::string& error) {
    double s = 0.0;
    if (!c.duration(s, "the seconds to wait", error) || !c.end(error))
        return false;
    // The length is kept in seconds and not turned into frames here, as the frame time may be
    // changed by an earlier step.
    step.run = [s](ScenarioRunner& r) {
        r.Seconds(s);
        return StepResult::Ok();
    };
    return true;
}

bool ParseFrameTime(TokenCursor& c, Step& step, std::string& error) {
    double s = 0.0;
    if (!c.number(s, "the frame time in seconds", error) || !c.end(error))
        return false;
    // A frame time far below a millisecond would round to nothing in the game's float clock
    // and a wait would never end.
    if (!(s >= kMinFrameTime) || s > 1.0) {
        error = "the frame time is from 0.0001 to 1 second";
        return false;
    }
    step.run = [s](ScenarioRunner& r) {
        r.SetFrameTime(static_cast<float>(s));
        return StepResult::Ok();
    };
    return true;
}

// ---- player actions ---------------------------------------------------------------------------

bool ParseClick(TokenCursor& c, Step& step, std::string& error) {
    std::string name;
    if (!c.word(name, "the control to click", error) || !c.end(error))
        return false;
    // The name is not checked while parsing. It is looked up by the runner when the step is
    // reached, so a misspelt control is no syntax error.
    step.run = [name](ScenarioRunner& r) { return r.Click(name); };
    return true;
}

bool ParsePress(TokenCursor& c, Step& step, std::string& error) {
    std::string name;
    if (!c.word(name, "the control to press", error) || !c.end(error))
        return false;
    // Press and release are separate steps, so other steps can run between them.
    step.run = [name](ScenarioRunner& r) { return r.Press(name); };
    return true;
}

bool ParseRelease(TokenCursor& c, Step& step, std::string& error) {
    std::string name;
    if (!c.word(name, "the control to release", error) || !c.end(error))
        return false;
    step.run = [name](ScenarioRunner& r) { return r.Release(name); };
    return true;
}

bool ParseHold(TokenCursor& c, Step& step, std::string& error) {
    std::string name;
    double s = 0.0;
    // The chain stops at the first part that fails, so the message is about the leftmost problem
    // on the line.
    if (!c.word(name, "the control to hold", error) ||
        !c.duration(s, "the seconds to hold it", error) || !c.end(error))
        return false;
    step.run = [name, s](ScenarioRunner& r) { return r.Hold(name, s); };
    return true;
}

bool ParseSlider(TokenCursor& c, Step& step, std::string& error) {
    std::string name;
    double v = 0.0;
    if (!c.word(name, "the slider", error) || !c.number(v, "the slider value", error) ||
        !c.end(error))
        return false;
    // The value is passed on as written; no range is checked at this point.
    step.run = [name, v](ScenarioRunner& r) { return r.SetSlider(name, v); };
    return true;
}

bool ParseSlide(TokenCursor& c, const std::vector<Token>& tokens, Step& step, std::string& error) {
    std::string name;
    double v = 0.0, s = 0.0;
    if (!c.word(name, "the slider", error))
        return false;
    // The words "to" and "over" are required, and leaving out either one gives the same message
    // with the whole form.
    if (!c.accept("to")) {
        error = "write slide SLIDER to VALUE over SECONDS [until CONDITION]";
        return false;
    }
    if (!c.number(v, "the value to slide to", error))
        return false;
    if (!c.accept("over")) {
        error = "write slide SLIDER to VALUE over SECONDS [until CONDITION]";
        return false;
    }
    if (!c.duration(s, "the seconds the slide takes", error))
        return false;
    // Stays empty when the line has no "until", which tells the runner that no condition was
    // given.
    std::optional<Condition> until;
    if (c.accept("until")) {
        Condition cond;
        if (!ConditionAt(c, tokens, cond, error))
            return false;
        until = cond;
    }
    if (!c.end(error))
        return false;
    step.run = [name, v, s, until](ScenarioRunner& r) { return r.Slide(name, v, s, until); };
    return true;
}

bool ParseType(TokenCursor& c, Step& step, std::string& error) {
    std::string name, text;
    // The text is a single word to the cursor, so a text with spaces has to be quoted in the file.
    if (!c.word(name, "the input field", error) || !c.word(text, "the text to type", error) ||
        !c.end(error))
        return false;
    step.run = [name, text](ScenarioRunner& r) { return r.Type(name, text); };
    return true;
}

bool ParseKey(TokenCursor& c, Step& step, std::string& error) {
    std::string how, name;
    if (!c.word(how, "down, up, tap or hold after key", error) ||
        !c.word(name, "the key (Space, Escape, UpArrow, A, ...)", error))
        return false;
    // The name is resolved before the word down, up, tap or hold is looked at, since all four need
    // a key. KeyCode::None is a valid enum value but no key to press, so it is refused as unknown.
    const auto key = KeyCodeFromName(name);
    if (!key || *key == KeyCode::None) {
        error = "unknown key " + Quote(name);
        return false;
    }
    const KeyCode k = *key;
    if (how == "down" || how == "up") {
        if (!c.end(error))
            return false;
        const bool down = how == "down";
        // No frame runs in this step. Several key steps in a row can therefore change the input
        // before the next frame, and a key put down stays down until something lifts it.
        step.run = [k, down](ScenarioRunner&) {
            down ? InputState::Get().KeyDown(k) : InputState::Get().KeyUp(k);
            return StepResult::Ok();
        };
        return true;
    }
    if (how == "tap") {
        if (!c.end(error))
            return false;
        // Down and up both come before the single frame, so a tap takes one frame.
        step.run = [k](ScenarioRunner& r) {
            InputState::Get().KeyDown(k);
            InputState::Get().KeyUp(k);
            r.Frame();
            return StepResult::Ok();
        };
        return true;
    }
    if (how == "hold") {
        double s = 0.0;
        if (!c.duration(s, "the seconds to hold the key", error) || !c.end(error))
            return false;
        // The key goes down before the time runs and is lifted after it. The extra frame lets the
        // game run once with the key up before the next step starts.
        step.run = [k, s](ScenarioRunner& r) {
            InputState::Get().KeyDown(k);
            r.Seconds(s);
            InputState::Get().KeyUp(k);
            r.Frame();
            return StepResult::Ok();
        };
        return true;
    }
    error = "key is followed by down, up, tap or hold, not " + Quote(how);
    return false;
}

bool ParseAxis(TokenCursor& c, Step& step, std::string& error) {
    std::string name;
    int v = 0;
    if (!c.word(name, "the axis (Horizontal or Vertical)", error) ||
        !c.integer(v, "the axis value (-1, 0 or 1)", error) || !c.end(error))
        return false;
    // An axis is driven through its pair of arrow keys. Both are assigned in each accepted branch,
    // so the lambda below never copies an unset key.
    KeyCode neg, pos;
    if (name == "Horizontal") {
        neg = KeyCode::LeftArrow;
        pos = KeyCode::RightArrow;
    } else if (name == "Vertical") {
        neg = KeyCode::DownArrow;
        pos = KeyCode::UpArrow;
    } else {
        error = "unknown axis " + Quote(name) + " (Horizontal or Vertical)";
        return false;
    }
    if (v < -1 || v > 1) {
        error = "an axis is held at -1, 0 or 1";
        return false;
    }
    step.run = [neg, pos, v](ScenarioRunner&) {
        InputState& in = InputState::Get();
        // Both keys are set every time: Horizontal -1 puts LeftArrow down and lifts RightArrow,
        // and 0 lifts both. Going from -1 straight to 1 thus leaves no key behind.
        v < 0 ? in.KeyDown(neg) : in.KeyUp(neg);
        v > 0 ? in.KeyDown(pos) : in.KeyUp(pos);
        return StepResult::Ok();
    };
    return true;
}

bool ParseTilt(TokenCursor& c, Step& step, std::string& error) {
    double a = 0.0;
    if (!c.number(a, "the tilt in degrees (or the acceleration x y z)", error))
        return false;
    Vector3 acc;
    // A single number is an angle; with more words, the first number is the x of a full
    // acceleration and y and z must follow.
    if (c.done()) {
        // A device lying face up, rolled to the right by `a` degrees.
        const double rad = a * 3.14159265358979323846 / 180.0;
        // An angle of 0 gives (0, 0, -1), and 30 gives about (0.5, 0, -0.87). The vector has
        // length 1 at every angle.
        acc = Vector3(static_cast<float>(std::sin(rad)), 0.0f, static_cast<float>(-std::cos(rad)));
    } else {
        double y = 0.0, z = 0.0;
        if (!c.number(y, "the acceleration y", error) ||
            !c.number(z, "the acceleration z", error) || !c.end(error))
            return false;
        acc = Vector3(static_cast<float>(a), static_cast<float>(y), static_cast<float>(z));
    }
    // The acceleration is set without running a frame and stays until another step changes it.
    step.run = [acc](ScenarioRunner&) {
        InputState::Get().SetAcceleration(acc);
        return StepResult::Ok();
    };
    return true;
}

bool ParseBackground(TokenCursor& c, Step& step, std::string& error) {
    if (!c.end(error))
        return false;
    // Sends the same background event as a live session does when its window leaves the front;
    // foreground is its counterpart with false.
    step.run = [](ScenarioRunner& r) { return r.Event({"background", true}); };
    return true;
}

bool ParseForeground(TokenCursor& c, Step& step, std::string& error) {
    if (!c.end(error))
        return false;
    step.run = [](ScenarioRunner& r) { return r.Event({"background", false}); };
    return true;
}

// ---- moving things ----------------------------------------------------------------------------

bool Point(TokenCursor& c, Vector3& p, std::string& error) {
    double x = 0, y = 0, z = 0;
    if (!c.number(x, "x", error) || !c.number(y, "y", error) || !c.number(z, "z", error))
        return false;
    // The point is written only once all three numbers have been read, so a failure leaves the
    // caller's value alone.
    p = Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

// Looks at the next word without taking it, to tell coordinates from an object's name. A quoted
// word never counts as a number, so an object called 12 can still be named by writing it in
// quotes.
bool StartsNumber(const TokenCursor& c) {
    const Token* t = c.peek();
    return t && !t->quoted && ParseNumber(t->text).has_value();
}

bool ParsePlace(TokenCursor& c, Step& step, std::string& error) {
    std::string name;
    if (!c.word(name, "the object to place", error))
        return false;
    if (!c.accept("at")) {
        error = "write place OBJECT at OTHER, or place OBJECT at X Y Z [rotation X Y Z]";
        return false;
    }
    // A word that is no number must be another object's name and ends the line. Rotation belongs
    // only to the form with coordinates.
    if (!StartsNumber(c)) {
        std::string other;
        if (!c.word(other, "the object to place it at", error) || !c.end(error))
            return false;
        step.run = [name, other](ScenarioRunner& r) { return r.Place(name, other); };
        return true;
    }
    Vector3 p;
    if (!Point(c, p, error))
        return false;
    // Empty when no rotation is written, which is different from "rotation 0 0 0": the runner is
    // told that none was given.
    std::optional<Vector3> euler;
    if (c.accept("rotation")) {
        Vector3 e;
        if (!Point(c, e, error))
            return false;
        euler = e;
    }
    if (!c.end(error))
        return false;
    step.run = [name, p, euler](ScenarioRunner& r) { return r.Place(name, p, euler); };
    return true;
}

bool ParseDrive(TokenCursor& c, Step& step, std::string& error) {
    std::string vehicle;
    if (!c.word(vehicle, "the vehicle", error))
        return false;
    if (!c.accept("to")) {
        error = "write drive VEHICLE to TARGET [radius M] [speed KMH] [timeout S]";
        return false;
    }
    ScenarioRunner::DriveGoal goal;
    // The goal gets either a point or a target name, never both.
    if (StartsNumber(c)) {
        if (!Point(c, goal.point, error))
            return false;
    } else if (!c.word(goal.target, "the object to drive to", error)) {
        return false;
    }
    // The options may come in any order, and one written twice keeps its last value. Each pass
    // takes at least one word or returns, so the loop ends.
    while (!c.done()) {
        if (c.accept("radius")) {
            // The radius and the speed go through duration() as well, so they obey the same limits
            // as a number of seconds.
            if (!c.duration(goal.radius, "the radius in metres", error))
                return false;
        } else if (c.accept("speed")) {
            if (!c.duration(goal.speedKmh, "the speed in km/h", error))
                return false;
            // Zero gets a refusal of its own, because a vehicle with that speed would never
            // arrive.
            if (goal.speedKmh <= 0.0) {
                error = "the speed must be more than 0 km/h";
                return false;
            }
        } else if (c.accept("timeout")) {
            if (!c.duration(goal.timeout, "the seconds after timeout", error))
                return false;
        } else {
            // The cursor is not at its end inside this loop, so there is a word to quote.
            error = "unexpected " + Quote(c.peek()->text) + " (radius, speed or timeout)";
            return false;
        }
    }
    step.run = [vehicle, goal](ScenarioRunner& r) { return r.Drive(vehicle, goal); };
    return true;
}

bool ParseWork(TokenCursor& c, const std::vector<Token>& tokens, Step& step, std::string& error) {
    std::string name;
    if (!c.word(name, "the control to hold", error))
        return false;
    if (!c.accept("until")) {
        error = "write work CONTROL until CONDITION [timeout S]";
        return false;
    }
    Condition cond;
    double timeout = kDefaultWorkTimeout;
    // The parts are read in the order they stand on the line. The end check comes last, so it also
    // catches a misspelt "timeout".
    if (!ConditionAt(c, tokens, cond, error) || !Timeout(c, timeout, error) || !c.end(error))
        return false;
    step.run = [name, cond, timeout](ScenarioRunner& r) { return r.Work(name, cond, timeout); };
    return true;
}

bool ParseController(TokenCursor& c, const std::vector<Token>& tokens, Step& step,
                     std::string& error) {
    std::string name;
    if (!c.word(name,
                "the controller axis (LeftX, LeftY, RightX, RightY, LeftTrigger, "
                "RightTrigger) or none",
                error))
        return false;
    // "none" takes no value and disconnects controller 0 instead of moving an axis.
    if (name == "none") {
        if (!c.end(error))
            return false;
        step.run = [](ScenarioRunner&) {
            InputState::Get().ControllerDisconnected(0);
            return StepResult::Ok();
        };
        return true;
    }
    static const std::map<std::string, ControllerAxis> axes = {
        {"LeftX", ControllerAxis::LeftX},
        {"LeftY", ControllerAxis::LeftY},
        {"RightX", ControllerAxis::RightX},
        {"RightY", ControllerAxis::RightY},
        {"LeftTrigger", ControllerAxis::LeftTrigger},
        {"RightTrigger", ControllerAxis::RightTrigger},
    };
    const auto it = axes.find(name);
    if (it == axes.end()) {
        error = "unknown controller axis " + Quote(name) +
                " (LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger or none)";
        return false;
    }
    const ControllerAxis axis = it->second;
    const bool trigger =
        axis == ControllerAxis::LeftTrigger || axis == ControllerAxis::RightTrigger;
    double v = 0.0;
    if (!c.number(v, "the axis value", error))
        return false;
    // The lower bound depends on the axis: -0.5 is accepted for LeftX and refused for LeftTrigger.
    if (v < (trigger ? 0.0 : -1.0) || v > 1.0) {
        error = trigger ? "a trigger reads 0 to 1" : "a stick axis reads -1 to 1";
        return false;
    }
    // At most one of the two is filled: "for" gives seconds and "until" gives a condition. With
    // neither word both stay empty, and that is passed on to the runner as it is. A line that
    // writes both fails at the end check, as the second word is left over.
    std::optional<double> seconds;
    std::optional<Condition> until;
    // Has a meaning only together with "until", though it is always passed along.
    double timeout = kDefaultWorkTimeout;
    if (c.accept("for")) {
        double s = 0.0;
        if (!c.duration(s, "the seconds to hold the axis", error))
            return false;
        seconds = s;
    } else if (c.accept("until")) {
        Condition cond;
        if (!ConditionAt(c, tokens, cond, error) || !Timeout(c, timeout, error))
            return false;
        until = cond;
    }
    if (!c.end(error))
        return false;
    const auto value = static_cast<float>(v);
    step.run = [axis, value, seconds, until, timeout](ScenarioRunner& r) {
        return r.Controller(axis, value, seconds, until, timeout);
    };
    return true;
}

bool ParseAds(TokenCursor& c, Step& step, std::string& error) {
    std::string what, outcome;
    if (!c.word(what, "rewarded after ads", error))
        return false;
    if (what != "rewarded") {
        error = "ads is followed by rewarded, not " + Quote(what);
        return false;
    }
    // The accepted words come from RewardedOutcomeName, so the check and both messages follow the
    // enum's names.
    const std::string watched(RewardedOutcomeName(RewardedOutcome::Watched));
    const std::string early(RewardedOutcomeName(RewardedOutcome::ClosedEarly));
    if (!c.word(outcome, "the outcome (" + watched + " or " + early + ")", error) || !c.end(error))
        return false;
    if (outcome != watched && outcome != early) {
        error = "unknown rewarded-video outcome " + Quote(outcome) + " (" + watched + " or " +
                early + ")";
        return false;
    }
    // The outcome travels as its name, which has been checked by now.
    step.run = [outcome](ScenarioRunner& r) { return r.Event({"ad-outcome", outcome}); };
    return true;
}

// ---- expectations -----------------------------------------------------------------------------

bool ParseExpect(TokenCursor& c, const std::vector<Token>& tokens, Step& step, std::string& error) {
    Condition cond;
    if (!ConditionAt(c, tokens, cond, error) || !c.end(error))
        return false;
    // Marks the step as a check rather than an action; no other parser here sets this.
    step.expectation = true;
    step.run = [cond](ScenarioRunner& r) { return r.Expect(cond); };
    return true;
}

bool ParseWaitUntil(TokenCursor& c, const std::vector<Token>& tokens, Step& step,
                    std::string& error) {
    Condition cond;
    double timeout = kDefaultWaitTimeout;
    // All three parts must succeed before the step is made. Without a written timeout the longer
    // wait default applies.
    if (!ConditionAt(c, tokens, cond, error) || !Timeout(c, timeout, error) || !c.end(error))
        return false;
    step.run = [cond, timeout](ScenarioRunner& r) { return r.WaitUntil(cond, timeout); };
    return true;
}

// Commands that read conditions need the line's tokens for the condition's text.
using ConditionParser = bool (*)(TokenCursor&, const std::vector<Token>&, Step&, std::string&);

// The map is built on the first call and shared after that. Its keys are matched exactly, capitals
// included, and adding an entry also puts the command into ScenarioCommands and the message for
// unknown commands.
const std::map<std::string, CommandParser>& Commands() {
    static const std::map<std::string, CommandParser> commands = {
        {"device", ParseDevice},
        {"seed", ParseSeed},
        {"counts", ParseCounts},
        {"store", ParseStore},
        {"launch", ParseLaunch},
        {"load", ParseLoad},
        {"frames", ParseFrames},
        {"wait", ParseWait},
        {"frame-time", ParseFrameTime},
        {"click", ParseClick},
        {"press", ParsePress},
        {"release", ParseRelease},
        {"hold", ParseHold},
        {"slider", ParseSlider},
        {"type", ParseType},
        {"key", ParseKey},
        {"axis", ParseAxis},
        {"tilt", ParseTilt},
        {"background", ParseBackground},
        {"foreground", ParseForeground},
        {"place", ParsePlace},
        {"drive", ParseDrive},
        {"ads", ParseAds},
    };
    return commands;
}

// Kept apart from the other table because these parsers have a different signature. ParseScenario
// searches the other table first, so a name present in both would never reach this one.
const std::map<std::string, ConditionParser>& ConditionCommands() {
    static const std::map<std::string, ConditionParser> commands = {
        {"expect", ParseExpect}, {"wait-until", ParseWaitUntil},  {"work", ParseWork},
        {"slide", ParseSlide},   {"controller", ParseController},
    };
    return commands;
}

}  // namespace

// Collects the names from both tables once. Each map is sorted by itself, but the second list is
// appended to the first, so the whole has to be sorted again.
const std::vector<std::string>& ScenarioCommands() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, parser] : Commands())
            out.push_back(name);
        for (const auto& [name, parser] : ConditionCommands())
            out.push_back(name);
        std::sort(out.begin(), out.end());
        return out;
    }();
    return names;
}

// Never stops at a bad line: the result holds the steps of the good lines and one message for each
// bad one. Callers must look at errors before running the steps, since those of a faulty file are
// incomplete.
Scenario ParseScenario(std::string_view text, const std::string& file) {
    Scenario sc;
    sc.file = file;
    int lineNo = 0;
    std::size_t pos = 0;
    // The bound includes the size, so an empty text still makes one pass, over an empty line. On
    // the last line pos becomes size + 1, which ends the loop even when that line takes a
    // "continue".
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos)
            eol = text.size();
        // In "launch\nwait 2" the first line ends at 6 and the next starts at 7. No further
        // newline is found, so the second line runs to 13, the size of the text.
        const std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;

        std::vector<Token> tokens;
        std::string error;
        // Reads lineNo by reference, so the message carries the number of the line being parsed,
        // counted from 1.
        auto fail = [&](const std::string& why) {
            sc.errors.push_back(file + ":" + std::to_string(lineNo) + ": " + why);
        };
        if (!Tokenize(line, tokens, error)) {
            fail(error);
            continue;
        }
        // A line without tokens makes no step, but it has been counted, so later line numbers
        // match the file.
        if (tokens.empty())
            continue;
        const std::string command = tokens.front().text;
        Step step;
        step.line = lineNo;
        step.text = Join(tokens, 0, tokens.size());
        TokenCursor cursor(tokens);
        // Moves past the command word; each parser expects the cursor at the first argument.
        cursor.next();
        bool ok = false;
        // Decides the form of the message. It is cleared when no parser was chosen, because there
        // is then no command to put in front of the error.
        bool known = true;
        // Tested before the tables are searched, so a quoted "launch" is not taken for the
        // command.
        if (tokens.front().quoted) {
            known = false;
            error = "a line starts with a command, not with quoted text";
        } else if (auto it = Commands().find(command); it != Commands().end()) {
            ok = it->second(cursor, step, error);
        } else if (auto ct = ConditionCommands().find(command); ct != ConditionCommands().end()) {
            ok = ct->second(cursor, tokens, step, error);
        } else {
            known = false;
            // The list is put together when the first unknown command turns up and is then kept
            // for later ones.
            static const std::string names = [] {
                std::string joined;
                for (const std::string& n : ScenarioCommands())
                    joined += (joined.empty() ? "" : ", ") + n;
                return joined;
            }();
            error = "unknown command " + Quote(command) + " (known: " + names + ")";
        }
        if (!ok) {
            fail(known ? command + ": " + error : error);
            continue;
        }
        // Only complete steps are added, in the order of their lines.
        sc.steps.push_back(std::move(step));
        if (eol == text.size())
            break;
    }
    return sc;
}

}  // namespace kestrel::app

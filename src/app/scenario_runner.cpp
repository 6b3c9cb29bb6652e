/*
 * Carries out the steps of a parsed scenario against a hosted game and turns what they report into
 * messages and an exit code. Run calls a step's function, which calls back into the methods here;
 * these inject touches, text and controller axes, or send JSON script events, and let the game
 * advance through Frame. Frame also asks the watcher for a verdict, and once stopped() holds no
 * further frame runs, so methods unwind and Run ends. Pointer actions first look up the object by
 * name, then find a point where the pointer really reaches it, then touch there. Placing, driving
 * and loading go through Event, which also hands what was applied to the recorder if there is one.
 */
#include "app/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/session_record.h"
#include "app/world_query.h"
#include "engine/core/game_object.h"
#include "engine/core/object_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/math/mathf.h"
#include "engine/platform/platform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "vehicle/car_controller.h"

namespace kestrel::app {

namespace {

// Drive compares heading angles in degrees, while atan2 gives radians.
constexpr double kRadToDeg = 57.29577951308232;

// Two decimals, for messages only: 0.004 reads as 0.00. A number too long for the buffer is cut
// short by snprintf, not written past its end.
std::string Fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string Where(Vector2 p) {
    return "(" + Fmt(p.x) + ", " + Fmt(p.y) + ")";
}

/// The point of a slider's rect that stands for normalised value t.
Vector2 SliderPoint(const Slider& s, const Rect& r, float t) {
    // Reversed directions count from the far edge: at t = 0.25, a RightToLeft slider with x = 100
    // and width 200 turns t into 0.75 and gives x = 250. The other axis stays at the middle of the
    // rect.
    const bool reversed =
        s.direction == SliderDirection::RightToLeft || s.direction == SliderDirection::TopToBottom;
    if (reversed)
        t = 1.0f - t;
    const bool horizontal =
        s.direction == SliderDirection::LeftToRight || s.direction == SliderDirection::RightToLeft;
    return horizontal ? Vector2(r.x + t * r.width, r.y + r.height * 0.5f)
                      : Vector2(r.x + r.width * 0.5f, r.y + t * r.height);
}

// Lets a scenario name any part of a vehicle: the object itself is tried first, then what is above
// it, and only then what is below, so a part inside a vehicle resolves to the vehicle it belongs
// to. Null when none of them has a CarController.
CarController* CarOf(GameObject& o) {
    if (auto* c = o.GetComponent<CarController>())
        return c;
    if (auto* c = o.GetComponentInParent<CarController>())
        return c;
    return o.GetComponentInChildren<CarController>(true);
}

}  // namespace

// The frame time must be above zero: FramesFor divides by it, and the timeouts count up by it, so
// with zero they would not run out.
ScenarioRunner::ScenarioRunner(GameHost& host, std::ostream& out, RunnerOptions options)
    : host_(host), out_(out), options_(options), frameTime_(options.frameTime) {}

World& ScenarioRunner::world() {
    return host_.world();
}

// The stop check comes first so that a method still finishing its clean-up, such as lifting a
// finger, adds no frames after the stop. The watcher is asked after the frame, so its verdict
// takes in the frame just run.
void ScenarioRunner::Frame() {
    if (stopped())
        return;
    host_.Frame(frameTime_);
    if (watcher_)
        verdict_ = watcher_(frameTime_);
}

// Looks at stopped() before each frame, so even a huge count ends as soon as the watcher stops the
// run.
void ScenarioRunner::Frames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !stopped(); ++i)
        Frame();
}

std::int64_t ScenarioRunner::FramesFor(double seconds) const {
    // Written as a negation so that NaN also gives no frames.
    if (!(seconds > 0.0))
        return 0;
    // In doubles and 64 bits: a long wait at a short frame time is more frames than an int
    // holds. Durations are bounded where they are read, so this cannot overflow either.
    const double n = std::ceil(seconds / static_cast<double>(frameTime_) - 1e-6);
    // Rounds up, with at least one frame for any positive time: 0.6 s at 0.25 s a frame is 2.4, so
    // 3 frames. The small subtraction keeps a quotient a hair above a whole number, such as
    // 2.0000005, from costing an extra frame. The upper limit lies below the largest 64-bit
    // integer, so the cast stays defined.
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::min(n, 9.0e18)));
}

void ScenarioRunner::Seconds(double seconds) {
    Frames(FramesFor(seconds));
}

// Checks before the first frame, so a condition that already holds costs no time and a timeout of
// 0 is a single check. With a timeout of 1 s and frames of 0.25 s it checks five times and runs
// four frames.
StepResult ScenarioRunner::WaitUntil(const Condition& condition, double timeout) {
    double waited = 0.0;
    while (!stopped()) {
        const Evaluation ev = Evaluate(condition, world(), since());
        if (!ev.error.empty())
            return StepResult::Bad(ev.error);
        if (ev.holds)
            return StepResult::Ok();
        // Tested after the condition, so one that comes true on the last frame still passes. The
        // margin absorbs rounding in the summed frame times, which could otherwise add a frame.
        if (waited >= timeout - 1e-9) {
            return StepResult::Fail("still not " + condition.text + " after " + Fmt(timeout) +
                                    " s; found " + ev.found);
        }
        Frame();
        waited += frameTime_;
    }
    // Only reached when the run was stopped; Run then drops the result, whatever it is.
    return StepResult::Ok();
}

// Applies first and records second, so an event the game rejects is not recorded and its error
// goes back as a fault of the scenario.
StepResult ScenarioRunner::Event(nlohmann::json event) {
    std::string error;
    if (!ApplyScriptEvent(event, host_, error))
        return StepResult::Bad(error);
    if (recorder_)
        recorder_->AddEvent(std::move(event));
    return StepResult::Ok();
}

// The index is checked before the event is sent, so an unknown scene changes nothing and is not
// recorded. One frame runs after the event, before the next step looks at the world.
StepResult ScenarioRunner::Load(int buildIndex) {
    if (!SceneManager::IsRegistered(buildIndex))
        return StepResult::Bad("no scene is registered under build index " +
                               std::to_string(buildIndex));
    if (StepResult r = Event({"load", buildIndex}); r.status != StepStatus::Ok)
        return r;
    Frame();
    return StepResult::Ok();
}

// Writes to result only when it returns null; callers then return that result as it stands.
GameObject* ScenarioRunner::Find(const std::string& name, StepResult& result) {
    std::string error;
    GameObject* o = FindObject(world(), name, error);
    if (!o)
        result = StepResult::Bad(error);
    return o;
}

// Path plus rank, because several objects can share a path. Callers append both to an event right
// after its name.
nlohmann::json ScenarioRunner::Address(GameObject& object) {
    const ObjectAddress a = AddressOf(world(), object);
    return nlohmann::json::array({a.path, a.rank});
}

// True takes a new baseline at this moment, in place of any earlier one; false drops it.
StepResult ScenarioRunner::CountFrom(bool here) {
    if (here)
        counted_ = CountBaseline::Now();
    else
        counted_.reset();
    return StepResult::Ok();
}

// ---------------------------------------------------------------------------------------------
// Pointer actions

StepResult ScenarioRunner::Reach(GameObject& o, std::optional<Vector2> point, Vector2& at) {
    // Looks for a screen point where a raycast lands on the object or on a relative of it. Writes
    // `at` only on success. An object without a RectTransform is a fault of the scenario; one that
    // is hidden, off screen or covered is a failure of the game.
    const std::string path = PathOf(o);
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt)
        return StepResult::Bad(path + " is not a UI element (it has no RectTransform)");
    if (!o.activeInHierarchy()) {
        GameObject* hidden = &o;
        // Climbs to the nearest object that is itself switched off, so the message names the
        // parent to blame when the control is only hidden through it.
        while (hidden && hidden->activeSelf())
            hidden = hidden->parentObject();
        return StepResult::Fail(
            path + " is not shown (" +
            (hidden == &o ? std::string("it is inactive") : PathOf(*hidden) + " is inactive") +
            ")");
    }
    const Rect r = rt->ScreenRect();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // The centre first; when something covers it, any other visible part a finger could tap
    // (a given point, a slider's value, is the only one tried).
    std::vector<Vector2> tries;
    if (point) {
        tries.push_back(*point);
    } else {
        tries.push_back({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        for (float fy : {0.25f, 0.5f, 0.75f}) {
            for (float fx : {0.25f, 0.5f, 0.75f}) {
                if (fx != 0.5f || fy != 0.5f)
                    tries.push_back({r.x + r.width * fx, r.y + r.height * fy});
            }
        }
    }
    // Keeps the first failure, which is the one for the centre or the given point; later tries
    // would describe less telling spots. The default status Ok means none is stored yet.
    StepResult first;
    for (const Vector2 p : tries) {
        StepResult here;
        // The right and far edges are excluded: on a screen 800 wide, x = 799.5 is on it and x =
        // 800 is not. The negated test also turns away NaN.
        if (!(p.x >= 0.0f && p.x < w && p.y >= 0.0f && p.y < h)) {
            here = StepResult::Fail(path + " is off the screen, at " + Where(p));
        } else if (GameObject* hit = UiRaycast(p); !hit) {
            here = StepResult::Fail("nothing on screen takes the pointer at " + path + " " +
                                    Where(p) + " (no active raycast target there)");
        } else if (hit->transform()->IsChildOf(o.transform()) ||
                   o.transform()->IsChildOf(hit->transform())) {
            // A hit below the object counts, such as a label inside a button, and so does one
            // above it, such as a panel that takes the pointer for its children.
            at = p;
            return StepResult::Ok();
        } else {
            here = StepResult::Fail(path + " is covered by " + PathOf(*hit) + " at " + Where(p));
        }
        if (first.status == StepStatus::Ok)
            first = here;
    }
    return first;
}

// The lowest id not held by Press: with 0 and 2 down it gives 1. Tap and Slide do not enter their
// finger in fingers_, which works because they lift it before returning.
int ScenarioRunner::FreeFinger() const {
    int id = 0;
    while (fingers_.count(id))
        ++id;
    return id;
}

// Success means the tap was delivered, not that the control reacted; a later expectation has to
// check that.
StepResult ScenarioRunner::Click(const std::string& name) {
    StepResult r;
    GameObject* o = Find(name, r);
    if (!o)
        return r;
    Vector2 at;
    if (r = Reach(*o, std::nullopt, at); r.status != StepStatus::Ok)
        return r;
    Tap(at);
    return StepResult::Ok();
}

void ScenarioRunner::Tap(Vector2 at) {
    // Down for one frame, up in the next, as a finger does.
    const int id = FreeFinger();
    // If the run stops during the first frame, the finger is still lifted below, though no frame
    // follows.
    InputState::Get().TouchDown(id, at);
    Frame();
    InputState::Get().TouchUp(id, at);
    Frame();
}

// Leaves the finger down and runs no frame; it stays in fingers_ until Release, so later steps
// happen while it is held.
StepResult ScenarioRunner::Press(const std::string& name) {
    StepResult r;
    GameObject* o = Find(name, r);
    if (!o)
        return r;
    // One finger per object: with two on the same one, Release could not tell which was meant.
    for (const auto& [id, f] : fingers_) {
        if (f.target.get() == o)
            return StepResult::Bad(PathOf(*o) + " is already pressed");
    }
    Vector2 at;
    if (r = Reach(*o, std::nullopt, at); r.status != StepStatus::Ok)
        return r;
    const int id = FreeFinger();
    // The Ref lets Release see that the control has gone, and the position is kept so that the
    // finger goes up where it went down.
    fingers_[id] = Finger{id, Ref<GameObject>(o), at};
    InputState::Get().TouchDown(id, at);
    return StepResult::Ok();
}

StepResult ScenarioRunner::Release(const std::string& name) {
    // A pressed control may have been removed since: match by name as well.
    std::string error;
    GameObject* o = FindObject(world(), name, error);
    for (auto it = fingers_.begin(); it != fingers_.end(); ++it) {
        GameObject* t = it->second.target.get();
        // A live target is matched by identity. A finger whose target is gone is taken when the
        // name finds no object either.
        if ((o && t == o) || (!t && !o)) {
            InputState::Get().TouchUp(it->first, it->second.position);
            fingers_.erase(it);
            return StepResult::Ok();
        }
    }
    if (!o)
        return StepResult::Bad(error);
    return StepResult::Bad(PathOf(*o) + " is not pressed (press it first)");
}

// The frame after Release lets the game see the finger go up before the next step. A press that
// fails returns at once, with nothing held.
StepResult ScenarioRunner::Hold(const std::string& name, double seconds) {
    if (StepResult r = Press(name); r.status != StepStatus::Ok)
        return r;
    Seconds(seconds);
    StepResult r = Release(name);
    Frame();
    return r;
}

// Insists on both components because the callers use both pointers without a check of their own.
GameObject* ScenarioRunner::FindSlider(const std::string& name, StepResult& r) {
    GameObject* o = Find(name, r);
    if (o && (!o->GetComponent<Slider>() || !o->GetComponent<RectTransform>())) {
        r = StepResult::Bad(PathOf(*o) + " is not a slider");
        return nullptr;
    }
    return o;
}

// Sets the value by tapping the matching point of the slider, so the game sees ordinary input and
// the slider must be reachable there.
StepResult ScenarioRunner::SetSlider(const std::string& name, double value) {
    StepResult r;
    GameObject* o = FindSlider(name, r);
    if (!o)
        return r;
    Slider* s = o->GetComponent<Slider>();
    RectTransform* rt = o->GetComponent<RectTransform>();
    // The ends may be given in either order, so the limits are sorted before the check.
    const float lo = std::min(s->minValue(), s->maxValue());
    const float hi = std::max(s->minValue(), s->maxValue());
    if (value < lo - 1e-6 || value > hi + 1e-6) {
        return StepResult::Bad("the value " + Fmt(value) + " is outside the slider's range " +
                               Fmt(lo) + " to " + Fmt(hi));
    }
    // Keeps its sign, unlike the sorted limits: with a minimum of 10 and a maximum of 0, the value
    // 4 gives -6 / -10 = 0.6. An empty range uses 0 instead of dividing by zero.
    const float range = s->maxValue() - s->minValue();
    const float t = range != 0.0f ? (static_cast<float>(value) - s->minValue()) / range : 0.0f;
    Vector2 at;
    if (r = Reach(*o, SliderPoint(*s, rt->ScreenRect(), t), at); r.status != StepStatus::Ok)
        return r;
    Tap(at);
    return StepResult::Ok();
}

// Drags from the point of the present value to that of the wanted one, spread evenly over the
// time. A value outside the range is clamped here, where SetSlider refuses it. With a condition,
// the drag ends as soon as it holds, and reaching the end without it is a failure.
StepResult ScenarioRunner::Slide(const std::string& name, double value, double seconds,
                                 const std::optional<Condition>& until) {
    StepResult r;
    GameObject* o = FindSlider(name, r);
    if (!o)
        return r;
    Slider* s = o->GetComponent<Slider>();
    RectTransform* rt = o->GetComponent<RectTransform>();
    const float range = s->maxValue() - s->minValue();
    const float t1 =
        range != 0.0f ? Mathf::Clamp01((static_cast<float>(value) - s->minValue()) / range) : 0.0f;
    const Rect rect = rt->ScreenRect();
    Vector2 start;
    if (r = Reach(*o, SliderPoint(*s, rect, s->normalizedValue()), start);
        r.status != StepStatus::Ok)
        return r;
    const Vector2 end = SliderPoint(*s, rect, t1);
    // At least one step, so a time of 0 still moves the slider, in a single frame.
    const std::int64_t steps = std::max<std::int64_t>(1, FramesFor(seconds));
    const int id = FreeFinger();
    InputState& in = InputState::Get();
    in.TouchDown(id, start);
    Vector2 at = start;
    // Without a condition there is nothing to miss, so reaching the end is success.
    bool held = !until;
    Evaluation ev;
    for (std::int64_t i = 1; i <= steps; ++i) {
        // Worked out from the step number, not summed, so the last step has k exactly 1 and no
        // rounding builds up: four steps give 0.25, 0.5, 0.75 and 1.
        const float k = static_cast<float>(static_cast<double>(i) / static_cast<double>(steps));
        at = Vector2(start.x + (end.x - start.x) * k, start.y + (end.y - start.y) * k);
        in.TouchMove(id, at);
        Frame();
        if (stopped())
            break;
        if (until) {
            ev = Evaluate(*until, world(), since());
            if (!ev.error.empty()) {
                // The finger must go up on this way out as well; it is not in fingers_, so no
                // later Release could lift it.
                in.TouchUp(id, at);
                Frame();
                return StepResult::Bad(ev.error);
            }
            if (ev.holds) {
                held = true;
                break;
            }
        }
    }
    in.TouchUp(id, at);
    Frame();
    if (!held)
        return StepResult::Fail("the slider reached its end before " + until->text + "; found " +
                                ev.found);
    return StepResult::Ok();
}

// TypeText names no target, so the field has to be clicked first. The component check comes before
// the click, so a wrong name does not press some other control.
StepResult ScenarioRunner::Type(const std::string& name, const std::string& text) {
    StepResult r;
    GameObject* o = Find(name, r);
    if (!o)
        return r;
    if (!o->GetComponent<InputField>())
        return StepResult::Bad(PathOf(*o) + " is not an input field");
    if (r = Click(name); r.status != StepStatus::Ok)
        return r;
    InputState::Get().TypeText(text);
    Frame();
    return StepResult::Ok();
}

// Holds a control until the condition is true. Unlike WaitUntil it runs a frame before the first
// check, so the control is pressed for at least one frame even if the condition already holds.
StepResult ScenarioRunner::Work(const std::string& name, const Condition& until, double timeout) {
    if (StepResult r = Press(name); r.status != StepStatus::Ok)
        return r;
    double held = 0.0;
    Evaluation ev;
    while (true) {
        Frame();
        held += frameTime_;
        ev = Evaluate(until, world(), since());
        if (stopped() || !ev.error.empty() || ev.holds || held >= timeout - 1e-9)
            break;
    }
    // Released before the outcome is judged, so success, error, timeout and stop all leave the
    // finger up.
    StepResult released = Release(name);
    Frame();
    if (stopped())
        return released;
    if (!ev.error.empty())
        return StepResult::Bad(ev.error);
    if (!ev.holds) {
        return StepResult::Fail("gave up after holding " + name + " for " + Fmt(timeout) +
                                " s: still not " + until.text + "; found " + ev.found);
    }
    return released;
}

// With neither a time nor a condition, the axis is set and stays so for the steps that follow, and
// no frame runs. Otherwise it is held and then returned to 0, with one more frame so the game sees
// that. If both are given, the time decides and the condition is not looked at.
StepResult ScenarioRunner::Controller(ControllerAxis axis, float value,
                                      std::optional<double> seconds,
                                      const std::optional<Condition>& until, double timeout) {
    constexpr int kScripted = 0;
    InputState& in = InputState::Get();
    in.SetControllerAxis(kScripted, axis, value);
    if (!seconds && !until)
        return StepResult::Ok();
    if (seconds) {
        Seconds(*seconds);
        in.SetControllerAxis(kScripted, axis, 0.0f);
        Frame();
        return StepResult::Ok();
    }
    double held = 0.0;
    Evaluation ev;
    while (true) {
        Frame();
        held += frameTime_;
        ev = Evaluate(*until, world());
        if (stopped() || !ev.error.empty() || ev.holds || held >= timeout - 1e-9)
            break;
    }
    in.SetControllerAxis(kScripted, axis, 0.0f);
    Frame();
    if (stopped())
        return StepResult::Ok();
    if (!ev.error.empty())
        return StepResult::Bad(ev.error);
    if (!ev.holds) {
        return StepResult::Fail("gave up after holding the controller for " + Fmt(timeout) +
                                " s: still not " + until->text + "; found " + ev.found);
    }
    return StepResult::Ok();
}

// ---------------------------------------------------------------------------------------------
// Moving things

StepResult ScenarioRunner::Place(const std::string& name, const std::string& at) {
    StepResult r;
    GameObject* o = Find(name, r);
    if (!o)
        return r;
    GameObject* target = Find(at, r);
    if (!target)
        return r;
    // The pose is read once, so the object does not follow if the target moves later.
    const Vector3 p = target->transform()->position();
    const Quaternion q = target->transform()->rotation();
    // The event is the word, path and rank, three position numbers, then the rotation as x, y, z,
    // w. The order is fixed, as the values carry no names.
    nlohmann::json ev = nlohmann::json::array({"place"});
    for (const auto& a : Address(*o))
        ev.push_back(a);
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
        ev.push_back(v);
    return Event(std::move(ev));
}

StepResult ScenarioRunner::Place(const std::string& name, Vector3 p, std::optional<Vector3> euler) {
    StepResult r;
    GameObject* o = Find(name, r);
    if (!o)
        return r;
    // Without angles the object keeps the rotation it has now; the event holds a full pose either
    // way.
    const Quaternion q = euler ? Quaternion::Euler(*euler) : o->transform()->rotation();
    nlohmann::json ev = nlohmann::json::array({"place"});
    for (const auto& a : Address(*o))
        ev.push_back(a);
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
        ev.push_back(v);
    return Event(std::move(ev));
}

// A simple autopilot: each frame it takes the aim point in the vehicle's own space, picks pedals
// and steering, sends them as an event and runs the frame. Once within the radius it brakes to a
// halt, then gives back the input that was set before.
StepResult ScenarioRunner::Drive(const std::string& vehicle, const DriveGoal& goal) {
    StepResult r;
    GameObject* o = Find(vehicle, r);
    if (!o)
        return r;
    CarController* car = CarOf(*o);
    if (!car)
        return StepResult::Bad(PathOf(*o) +
                               " is not a vehicle (no CarController on it, above "
                               "or below it)");
    GameObject* carObject = car->gameObject();
    Ref<GameObject> target;
    if (!goal.target.empty()) {
        GameObject* t = Find(goal.target, r);
        if (!t)
            return r;
        target = t;
    }
    // May be empty, meaning no external input was set; it is then sent back as null in place of
    // the four numbers.
    const std::optional<DriveInput> saved = car->externalInput;
    // The vehicle's address, found again only when objects came or went (it names the vehicle
    // by path and rank among the objects of that path).
    nlohmann::json address;
    std::size_t objectsAtAddress = 0;
    auto send = [&](const std::optional<DriveInput>& in) {
        if (address.is_null() || detail::LiveObjectCount() != objectsAtAddress) {
            address = Address(*carObject);
            objectsAtAddress = detail::LiveObjectCount();
        }
        nlohmann::json ev = nlohmann::json::array({"drive"});
        for (const auto& a : address)
            ev.push_back(a);
        if (in) {
            for (float v : {in->throttle, in->brake, in->steer, in->handbrake})
                ev.push_back(v);
        } else {
            ev.push_back(nullptr);
        }
        return Event(std::move(ev));
    };

    double elapsed = 0.0;
    double distance = 0.0;
    bool arrived = false;
    double braking = 0.0;
    // A frame can remove the vehicle, so this is tested at the top of the loop, before its
    // transform and speed are read.
    const Ref<CarController> carRef(car);
    while (!stopped()) {
        if (!carRef)
            return StepResult::Fail(vehicle + " was removed while driving");
        if (!goal.target.empty() && !target)
            return StepResult::Fail(goal.target + " was removed while driving to it");
        Transform* t = carObject->transform();
        const Vector3 aim = target ? target->transform()->position() : goal.point;
        const Vector3 local = t->InverseTransformPoint(aim);
        // Height is left out: a local offset of (3, 10, 4) is 5 away, so a point above or below
        // the vehicle can still be reached.
        distance = std::sqrt(local.x * local.x + local.z * local.z);
        const float speed = carRef->speed;
        DriveInput in;
        // Stays set once reached, so rolling out of the radius while braking does not start the
        // approach again.
        if (!arrived && distance <= goal.radius)
            arrived = true;
        if (arrived) {
            // Stop where it is, then hand the controls back.
            if (std::fabs(speed) < 0.5f || braking >= 5.0)
                break;
            in.brake = speed > 0.5f ? 1.0f : 0.0f;
            in.handbrake = 1.0f;
            braking += frameTime_;
        } else {
            // Zero is straight ahead and positive is towards local +x. Steering is full from 30
            // degrees: 15 gives 0.5, 90 is clamped to 1.
            const double angle = std::atan2(local.x, local.z) * kRadToDeg;
            in.steer = Mathf::Clamp(static_cast<float>(angle / 30.0), -1.0f, 1.0f);
            // Slows down on approach: 10 m away allows 20 km/h, 2 m away 8. With a goal of 50
            // km/h, the distance sets the limit from 30 m inwards. Far off heading, the speed is
            // held to 10 so the vehicle turns without running wide.
            double want = std::min(goal.speedKmh, 5.0 + distance * 1.5);
            if (std::fabs(angle) > 60.0)
                want = std::min(want, 10.0);
            // At 18 km/h with 20 wanted, the throttle is 0.5; the floor of 0.3 keeps small gaps
            // from giving too little push. From the wanted speed up to 2 km/h above it neither
            // pedal is used, which keeps it from flipping between them.
            if (speed < want) {
                in.throttle = Mathf::Clamp(static_cast<float>((want - speed) / 4.0), 0.3f, 1.0f);
            } else if (speed > want + 2.0 && speed > 1.5f) {
                // The brake pedal reverses a stopped vehicle: brake only while rolling.
                in.brake = Mathf::Clamp(static_cast<float>((speed - want) / 5.0), 0.2f, 1.0f);
            }
        }
        if (StepResult e = send(in); e.status != StepStatus::Ok)
            return e;
        Frame();
        elapsed += frameTime_;
        // The timeout covers the approach only; braking after arrival has its own limit of 5 s.
        // The controls are handed back before the failure is reported.
        if (!arrived && elapsed >= goal.timeout) {
            send(saved);
            std::string why = "gave up after " + Fmt(goal.timeout) + " s, " + Fmt(distance) +
                              " m from " + (goal.target.empty() ? "the point" : goal.target) +
                              " at " + Fmt(speed) + " km/h";
            if (!carRef->canControl)
                why += " (the vehicle's canControl is false)";
            return StepResult::Fail(why);
        }
    }
    return send(saved);
}

// Checks once, as things stand, and runs no frame; WaitUntil is the one that gives the game time.
StepResult ScenarioRunner::Expect(const Condition& condition) {
    const Evaluation ev = Evaluate(condition, world(), since());
    if (!ev.error.empty())
        return StepResult::Bad(ev.error);
    if (!ev.holds)
        return StepResult::Fail("expected " + condition.text + ", found " + ev.found);
    return StepResult::Ok();
}

// ---------------------------------------------------------------------------------------------

int ScenarioRunner::Run(const Scenario& scenario) {
    const auto started = std::chrono::steady_clock::now();
    const int count = static_cast<int>(scenario.steps.size());
    // 0 is passed, 1 a failure, 2 a fault in the scenario. A fault found after failed expectations
    // replaces the 1.
    int code = 0;
    int index = 0;
    for (const Step& step : scenario.steps) {
        ++index;
        const std::string where = scenario.file + ":" + std::to_string(step.line);
        if (options_.verbose)
            out_ << where << ": " << step.text << "\n";
        // Counted before the step runs, so one that is cut short is in the totals too.
        ++totals_.steps;
        if (step.expectation)
            ++totals_.expectations;
        const StepResult r = step.run(*this);
        if (options_.progress) {
            char head[32];
            // Pads the index to the width of the count, so the lines align: step 3 of 12 reads "[
            // 3/12] ".
            std::snprintf(head, sizeof head, "[%*d/%d] ",
                          static_cast<int>(std::to_string(count).size()), index, count);
            out_ << head << step.text << " ... "
                 << (stopped()                        ? "cut short"
                     : r.status == StepStatus::Ok     ? "ok"
                     : r.status == StepStatus::Failed ? "FAILED"
                                                      : "ERROR")
                 << "\n";
        }
        // The step was cut off in its middle: what it found says nothing.
        if (stopped())
            break;
        if (r.status == StepStatus::Ok)
            continue;
        // Ends the run even for an expectation, since a check that cannot be evaluated tells
        // nothing about the game.
        if (r.status == StepStatus::Malformed) {
            out_ << where << ": " << r.message << "\n";
            code = 2;
            break;
        }
        ++totals_.failed;
        code = 1;
        // A failed expectation lets the run go on; any other failed step ends it, as later steps
        // may build on what it was to do.
        if (step.expectation) {
            out_ << where << ": " << r.message << "\n";
            continue;
        }
        out_ << where << ": " << step.text << ": " << r.message << "\n";
        break;
    }
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const char* outcome = code == 0 ? "passed" : code == 1 ? "FAILED" : "ERROR";
    // An interrupt replaces the code, even after failures. A plain stop keeps it, so expectations
    // that failed before the stop still give 1.
    if (verdict_ == FrameVerdict::Interrupt) {
        code = kInterruptedExit;
        outcome = "INTERRUPTED";
    } else if (verdict_ == FrameVerdict::Stop) {
        outcome = code == 0 ? "stopped" : "stopped, FAILED";
    }
    out_ << scenario.file << ": " << outcome << " - " << totals_.steps << "/" << count << " steps, "
         << totals_.expectations << " expectations, " << totals_.failed << " failed; "
         << host_.framesRun() << " frames, " << Fmt(Time::timeAsDouble()) << " s of game time in "
         << Fmt(real) << " s\n";
    return code;
}

}  // namespace kestrel::app

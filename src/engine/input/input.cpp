/*
 * Answers game code's input queries from the one InputState, which holds what the last NextFrame
 * prepared. Plain key, mouse and touch queries are forwarded unchanged, while virtual button names
 * are first turned into keys through a fixed table. Axis names go to InputState::axis, and unknown
 * names are logged here and read as 0 or false. The only changing state kept here is the mark that
 * a steering axis was read.
 */
#include "engine/input/input.h"

#include <initializer_list>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/input_state.h"

namespace kestrel {

namespace {

const InputState& St() {
    return InputState::Get();
}

struct VirtualButton {
    std::string_view name;
    std::initializer_list<KeyCode> keys;
};

const VirtualButton kButtons[] = {
    {"Fire1", {KeyCode::LeftControl, KeyCode::Mouse0}},
    {"Fire2", {KeyCode::LeftAlt, KeyCode::Mouse1}},
    {"Fire3", {KeyCode::LeftShift, KeyCode::Mouse2}},
    {"Jump", {KeyCode::Space}},
    {"Submit", {KeyCode::Return, KeyCode::KeypadEnter}},
    {"Cancel", {KeyCode::Escape}},
};

// The predicate is tried on each key by itself, so edges belong to keys and not to the button:
// with Left Ctrl held, pressing mouse 0 makes GetButtonDown("Fire1") true again. Names must match
// exactly, including case.
template <class Pred>
bool AnyOfButton(std::string_view name, Pred pred) {
    for (const VirtualButton& b : kButtons) {
        if (b.name != name)
            continue;
        for (KeyCode k : b.keys) {
            if (pred(k))
                return true;
        }
        return false;
    }
    Debug::LogError("[input] unknown button \"" + std::string(name) + "\"");
    return false;
}

bool steeringAxesRead = false;

float Axis(std::string_view name, bool raw) {
    // Asking is enough to set the mark, even when the value read is 0, and raw and smoothed reads
    // count alike.
    if (name == "Horizontal" || name == "Vertical")
        steeringAxesRead = true;
    float v = 0.0f;
    if (!St().axis(name, raw, v)) {
        Debug::LogError("[input] unknown axis \"" + std::string(name) + "\"");
        return 0.0f;
    }
    return v;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return St().key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return St().keyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return St().keyUp(key);
}
bool Input::anyKey() {
    return St().anyKey();
}
bool Input::anyKeyDown() {
    return St().anyKeyDown();
}
const std::string& Input::inputString() {
    return St().inputString();
}

bool Input::GetButton(std::string_view name) {
    return AnyOfButton(name, [](KeyCode k) { return St().key(k); });
}
bool Input::GetButtonDown(std::string_view name) {
    return AnyOfButton(name, [](KeyCode k) { return St().keyDown(k); });
}
bool Input::GetButtonUp(std::string_view name) {
    return AnyOfButton(name, [](KeyCode k) { return St().keyUp(k); });
}

float Input::GetAxis(std::string_view name) {
    return Axis(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return Axis(name, true);
}
// Reading also clears, so of two calls in a row the second gives false unless a steering axis was
// read in between.
bool Input::TakeSteeringAxesRead() {
    return std::exchange(steeringAxesRead, false);
}

bool Input::GetMouseButton(int button) {
    return St().mouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return St().mouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return St().mouseButtonUp(button);
}
Vector3 Input::mousePosition() {
    return St().mousePosition();
}
Vector2 Input::mouseScrollDelta() {
    return St().mouseScrollDelta();
}
bool Input::mousePresent() {
    return St().mousePresent();
}

int Input::touchCount() {
    return static_cast<int>(St().touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& t = St().touches();
    // With no touches even index 0 is out of range, so callers check touchCount() first to avoid
    // an error log on each such call.
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Debug::LogError("[input] GetTouch(" + std::to_string(index) + ") with " +
                        std::to_string(t.size()) + " touches");
        return {};
    }
    return t[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return St().touches();
}
bool Input::touchSupported() {
    return St().touchSupported();
}
bool Input::multiTouchEnabled() {
    return St().multiTouchEnabled();
}
void Input::SetMultiTouchEnabled(bool enabled) {
    InputState::Get().SetMultiTouchEnabled(enabled);
}
Vector3 Input::acceleration() {
    return St().acceleration();
}

}  // namespace kestrel

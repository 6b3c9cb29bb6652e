#pragma once
/// The headless event system: hit testing, drawing order and pointer dispatch for the UI.
///
/// Order (drawing and hit testing): root canvases by sortingOrder (then creation order), and
/// inside a canvas the hierarchy depth first, later siblings on top. The top-most element
/// under a point is the last one drawn there.
///
/// Feeding: the front-end and the headless runner call UiInput once per pointer event,
/// between frames (or UiInput::ProcessInputState() after InputState::NextFrame, which turns
/// the frame's touches and mouse into pointer events).

#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"
#include "engine/render/geometry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace kestrel {

class InputField;

/// Every graphic to draw, bottom first: active and enabled, on an active and enabled canvas.
std::vector<Graphic*> UiDrawList();

/// The object of the top-most active raycast-target graphic containing the screen point, or
/// nullptr. Non-interactable widgets still take the hit (they block what lies beneath) but do
/// not react, and neither do other handlers on their object (an EventTrigger on a button).
GameObject* UiRaycast(Vector2 screenPoint);
/// Every raycast-target graphic under the point, top-most first.
std::vector<Graphic*> UiRaycastAll(Vector2 screenPoint);

/// Calls the given handler interface on every active and enabled behaviour of the first object,
/// from `start` up through its ancestors, that has one. Gives that object, or nullptr. Handlers
/// beside a non-interactable widget do not count.
template <class Handler, class Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn&& fn);
/// The first object from `start` upwards that has an active handler of that kind.
template <class Handler>
GameObject* FindHandler(GameObject* start);

class UiInput {
public:
    /// Pointer ids: touch finger ids (0, 1, ...) or kMouse for the mouse.
    static constexpr int kMouse = -1;

    static void PointerDown(int pointerId, Vector2 screenPoint,
                            PointerButton button = PointerButton::Left);
    static void PointerMove(int pointerId, Vector2 screenPoint);
    static void PointerUp(int pointerId, Vector2 screenPoint);
    /// Drops a pointer without a click (touch cancelled): up and end-drag are still sent.
    static void PointerCancel(int pointerId);
    /// Down then up at one point: a tap.
    static void Tap(Vector2 screenPoint, int pointerId = 0);

    /// Pointers that are down now.
    static std::vector<int> ActivePointers();
    /// True while that pointer is down and started on a UI element.
    static bool IsPointerOverUi(int pointerId);
    static bool IsPointOverUi(Vector2 screenPoint) { return UiRaycast(screenPoint) != nullptr; }

    /// Typing goes to the focused input field, if any.
    static void TypeText(std::string_view utf8);
    static void Backspace();
    static void Submit();
    static InputField* focusedField();
    static void SetFocusedField(InputField* field);

    /// Pointer events from this frame's InputState (touches, else the mouse), then the keys of
    /// the focused input field and of the keyboard and controller focus (engine/ui/focus.h).
    static void ProcessInputState();

    /// Drag threshold in screen pixels.
    static inline float dragThreshold = 10.0f;

    /// Forgets every pointer and the focus (tests, scene loads).
    static void Reset();
};

// ---------------------------------------------------------------------------------------------

namespace detail {
bool IsHandlerActive(const Component& c);
}

template <class Handler>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* go = start; go;) {
        for (const auto& c : go->components()) {
            if (dynamic_cast<Handler*>(c.get()) && detail::IsHandlerActive(*c))
                return go;
        }
        Transform* parent = go->transform() ? go->transform()->parent() : nullptr;
        go = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

template <class Handler, class Fn>
GameObject* ExecuteHierarchy(GameObject* start, Fn&& fn) {
    GameObject* target = FindHandler<Handler>(start);
    if (!target)
        return nullptr;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components()) {
        if (dynamic_cast<Handler*>(c.get()) && detail::IsHandlerActive(*c)) {
            handlers.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (c && detail::IsHandlerActive(*c))
            fn(*dynamic_cast<Handler*>(c));
    }
    return target;
}

}  // namespace kestrel

#pragma once
/// Pointer events. Any behaviour receives them by deriving from the handler interfaces:
///
///     class DragArea : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
///         void OnPointerDown(PointerEventData& e) override;
///         void OnPointerUp(PointerEventData& e) override;
///     };
///
/// UiInput finds, from the element hit up through its ancestors, the first object that has an
/// active and enabled behaviour handling the event, and calls every such handler on it.

#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace kestrel {

class GameObject;

enum class PointerButton : int { Left, Right, Middle };

struct PointerEventData {
    /// Touch finger id, or -1 for the mouse.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    /// Screen pixels, bottom-left origin.
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    /// The element under the pointer when it went down.
    Ref<GameObject> pointerPressRaycast;
    /// The object that took the down event (receives the up event).
    Ref<GameObject> pointerPress;
    /// The object that takes drag events.
    Ref<GameObject> pointerDrag;
    /// The object that would take the click.
    Ref<GameObject> pointerClick;
    bool dragging = false;
    /// Whether a drag starts only after the pointer moved UiInput::dragThreshold pixels;
    /// sliders and scroll bars clear it so they follow the pointer at once.
    bool useDragThreshold = true;
    bool eligibleForClick = false;
    int clickCount = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
/// Called on pointer down on the object that will take the drag, before any movement.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace kestrel

#pragma once
/// EventTrigger: runs persistent listeners for pointer events on its object; the game's hold
/// buttons (a handler for the press, another for the release) are wired through it.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/event.h"
#include "engine/ui/pointer_events.h"

namespace kestrel {

enum class EventTriggerType : int {
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
};

class EventTrigger final : public Behaviour,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
    KESTREL_COMPONENT(EventTrigger)
public:
    EventTrigger() = default;
    EventTrigger(const EventTrigger&) = default;

    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerDown;
        Event<> callback;
    };
    std::vector<Entry> triggers;

    /// Adds a persistent call for an event type (a new entry per call).
    void Add(EventTriggerType type, PersistentCall call);
    /// Runs every entry of that type (also usable from code and the runner).
    void Fire(EventTriggerType type);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void Reflect(Reflector& r) override;
};

}  // namespace kestrel

/*
 * Turns pointer callbacks into runs of stored listener calls. Each pointer handler maps its
 * callback to one event type and passes it to Fire, which invokes the matching entries in list
 * order. The pointer data is dropped on the way, so listeners get no position or button. Reflect
 * exposes the same list.
 */
#include "engine/ui/event_trigger.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include <string>

namespace kestrel {

void EventTrigger::Add(EventTriggerType type, PersistentCall call) {
    Entry e;
    e.eventID = type;
    e.callback.AddPersistentListener(std::move(call));
    triggers.push_back(std::move(e));
}

void EventTrigger::Fire(EventTriggerType type) {
    // Copy first: a listener may add entries.
    const std::vector<Entry> entries = triggers;
    for (const Entry& e : entries) {
        if (e.eventID == type)
            e.callback.Invoke();
    }
}

void EventTrigger::OnPointerDown(PointerEventData&) {
    Fire(EventTriggerType::PointerDown);
}
void EventTrigger::OnPointerUp(PointerEventData&) {
    Fire(EventTriggerType::PointerUp);
}
void EventTrigger::OnPointerClick(PointerEventData&) {
    Fire(EventTriggerType::PointerClick);
}
void EventTrigger::OnBeginDrag(PointerEventData&) {
    Fire(EventTriggerType::BeginDrag);
}
void EventTrigger::OnDrag(PointerEventData&) {
    Fire(EventTriggerType::Drag);
}
void EventTrigger::OnEndDrag(PointerEventData&) {
    Fire(EventTriggerType::EndDrag);
}

void EventTrigger::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    // Field names carry the entry's index, so the second entry's type is "triggers.1.eventID". The
    // loop visits existing entries and adds none.
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        const std::string base = "triggers." + std::to_string(i);
        r.field(base + ".eventID", triggers[i].eventID);
        triggers[i].callback.ReflectTargets(r, base + ".callback");
    }
}

}  // namespace kestrel

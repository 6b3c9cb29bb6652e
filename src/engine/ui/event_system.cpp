/*
 * Finds which UI object lies under a pointer and sends it down, drag, up and click events. A press
 * is hit-tested once; the objects found are kept in a per-pointer record in shared state, and
 * later moves go to them wherever the pointer is. The record lasts from PointerDown to PointerUp,
 * so moves and releases for an unknown id do nothing. ProcessInputState drives it all from one
 * frame's input: pointers first, then keys for the focused field, then the widget focus.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <map>

#include "engine/core/behaviour.h"
#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace kestrel {

namespace detail {
bool IsHandlerActive(const Component& c) {
    if (c.destroyPending() || !c.gameObject())
        return false;
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    // Plain components have no enabled flag to ask here, so for them only the object's activity in
    // the hierarchy counts.
    if (b ? !b->isActiveAndEnabled() : !c.gameObject()->activeInHierarchy())
        return false;
    if (dynamic_cast<const Selectable*>(&c))
        return true;  // a widget checks its own state
    // Other handlers beside a widget (an EventTrigger on a button) follow the widget: a
    // control shown as not interactable does not react.
    for (const Selectable* s : c.gameObject()->GetComponents<Selectable>()) {
        // A disabled widget does not hold back the handlers beside it; only an enabled one that is
        // not interactable does.
        if (s->enabled() && !s->interactable())
            return false;
    }
    return true;
}
}  // namespace detail

namespace {

// An object's own graphics go in before its children's, which puts children on top. An inactive
// object ends the descent, so its whole subtree is left out. A nested canvas keeps its place in
// the tree, as its sortingOrder is not read here.
void CollectGraphics(GameObject* go, std::vector<Graphic*>& out, bool isRoot) {
    if (!go->activeSelf())
        return;
    if (!isRoot) {
        // A disabled nested canvas hides its part of the tree.
        if (const Canvas* c = go->GetComponent<Canvas>(); c && !c->enabled())
            return;
    }
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (g->isActiveAndEnabled())
            out.push_back(g);
    }
    for (Transform* child : go->transform()->children()) {
        CollectGraphics(child->gameObject(), out, false);
    }
}

// Calls the handlers of one object only (no bubbling), as the up, click and drag events do
// once their object is known.
template <class Handler, class Fn>
void ExecuteOn(GameObject* go, Fn&& fn) {
    if (!go)
        return;
    // The handlers are collected as references first, because a handler may add, remove or destroy
    // components while the loop runs. Each is checked again just before its call, since an earlier
    // one may have disabled it.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : go->components()) {
        if (dynamic_cast<Handler*>(c.get()) && detail::IsHandlerActive(*c)) {
            handlers.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        if (c && detail::IsHandlerActive(*c))
            fn(*dynamic_cast<Handler*>(c));
    }
}

// The object itself counts, and a null `go` gives false, so a press on empty space is outside
// every field.
bool IsSelfOrAncestor(const GameObject* ancestor, const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == ancestor)
            return true;
    }
    return false;
}

struct State {
    std::map<int, PointerEventData> pointers;
    Ref<InputField> focus;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

std::vector<Graphic*> UiDrawList() {
    std::vector<Graphic*> out;
    for (Canvas* c : Canvas::SortedRootCanvases())
        CollectGraphics(c->gameObject(), out, true);
    return out;
}

std::vector<Graphic*> UiRaycastAll(Vector2 p) {
    std::vector<Graphic*> out;
    const std::vector<Graphic*> drawn = UiDrawList();
    // Walks the draw list backwards, since the last graphic drawn is the top-most.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget)
            continue;
        const RectTransform* rt = g->rectTransform();
        if (rt && rt->ContainsScreenPoint(p))
            out.push_back(g);
    }
    return out;
}

GameObject* UiRaycast(Vector2 p) {
    const std::vector<Graphic*> hits = UiRaycastAll(p);
    return hits.empty() ? nullptr : hits.front()->gameObject();
}

void UiInput::PointerDown(int pointerId, Vector2 p, PointerButton button) {
    State& s = S();
    // A second down for an id still held first finishes the old press at its last position, so
    // each id has at most one record.
    if (s.pointers.count(pointerId))
        PointerUp(pointerId, s.pointers[pointerId].position);

    PointerEventData e;
    e.pointerId = pointerId;
    e.button = button;
    e.position = p;
    e.pressPosition = p;
    GameObject* hit = UiRaycast(p);
    e.pointerPressRaycast.reset(hit);
    e.eligibleForClick = true;

    // The old field loses focus before the down handlers run, so a handler that focuses another
    // field is not undone by this step.
    if (InputField* f = s.focus.get(); f && !IsSelfOrAncestor(f->gameObject(), hit)) {
        f->DeactivateInputField();
    }

    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
        hit, [&e](IPointerDownHandler& h) { h.OnPointerDown(e); });
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    // Without a down handler, the click object counts as the pressed one. The click object is also
    // kept apart, because down and click may be handled at different levels of the tree.
    e.pointerPress.reset(press ? press : click);
    e.pointerClick.reset(click);
    GameObject* drag = FindHandler<IDragHandler>(hit);
    e.pointerDrag.reset(drag);
    if (drag) {
        ExecuteOn<IInitializePotentialDragHandler>(
            drag, [&e](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    }
    // Stored only after the down handlers, so changes they made to the event carry over to later
    // moves and the release.
    s.pointers[pointerId] = e;
}

void UiInput::PointerMove(int pointerId, Vector2 p) {
    State& s = S();
    auto it = s.pointers.find(pointerId);
    if (it == s.pointers.end())
        return;
    // Works on a copy, because a handler may erase the record and leave the iterator invalid.
    PointerEventData e = it->second;
    e.delta = p - e.position;
    e.position = p;
    GameObject* drag = e.pointerDrag.get();
    // With the default threshold of 10, a press at (0, 0) starts dragging at (6, 8), a distance of
    // exactly 10, but not at (6, 7), about 9.2. A handler that clears useDragThreshold makes the
    // first move start it.
    if (drag && !e.dragging &&
        (!e.useDragThreshold || Vector2::Distance(e.pressPosition, p) >= dragThreshold)) {
        e.dragging = true;
        ExecuteOn<IBeginDragHandler>(drag, [&e](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // Dragging something other than what was pressed releases the press without a click.
        if (e.pointerPress.get() && e.pointerPress.get() != drag) {
            ExecuteOn<IPointerUpHandler>(e.pointerPress.get(),
                                         [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress.reset();
        }
    }
    // The move that starts the drag also sends the first OnDrag, so that movement is not lost.
    if (e.dragging && drag) {
        ExecuteOn<IDragHandler>(drag, [&e](IDragHandler& h) { h.OnDrag(e); });
    }
    // A handler may have reset the input state (scene change); store only if still tracked.
    if (auto again = s.pointers.find(pointerId); again != s.pointers.end())
        again->second = e;
}

void UiInput::PointerUp(int pointerId, Vector2 p) {
    State& s = S();
    auto it = s.pointers.find(pointerId);
    if (it == s.pointers.end())
        return;
    PointerEventData e = it->second;
    // Erased before any handler runs: handlers already see the pointer as up, and a nested
    // PointerUp for the same id does nothing.
    s.pointers.erase(it);
    e.delta = p - e.position;
    e.position = p;

    ExecuteOn<IPointerUpHandler>(e.pointerPress.get(),
                                 [&e](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Hit-tests again after the up handlers, so what they changed counts. A click needs the same
    // click object at press and release; sliding from a button's label to its background still
    // clicks, since both lead up to the button.
    GameObject* clickNow = FindHandler<IPointerClickHandler>(UiRaycast(p));
    if (e.eligibleForClick && clickNow && clickNow == e.pointerClick.get()) {
        e.clickCount = 1;
        ExecuteOn<IPointerClickHandler>(clickNow,
                                        [&e](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging && e.pointerDrag.get()) {
        ExecuteOn<IEndDragHandler>(e.pointerDrag.get(),
                                   [&e](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
}

void UiInput::PointerCancel(int pointerId) {
    State& s = S();
    auto it = s.pointers.find(pointerId);
    if (it == s.pointers.end())
        return;
    // Clearing the flag first lets PointerUp do the rest: it sends up and end-drag at the last
    // known position but skips the click.
    it->second.eligibleForClick = false;
    const Vector2 at = it->second.position;
    PointerUp(pointerId, at);
}

void UiInput::Tap(Vector2 p, int pointerId) {
    PointerDown(pointerId, p);
    PointerUp(pointerId, p);
}

std::vector<int> UiInput::ActivePointers() {
    std::vector<int> out;
    for (const auto& [id, e] : S().pointers)
        out.push_back(id);
    return out;
}

bool UiInput::IsPointerOverUi(int pointerId) {
    const State& s = S();
    auto it = s.pointers.find(pointerId);
    // Looks at the object hit at press time, not at what is under the pointer now; it turns false
    // if that object is destroyed.
    return it != s.pointers.end() && it->second.pointerPressRaycast.get() != nullptr;
}

InputField* UiInput::focusedField() {
    return S().focus.get();
}

void UiInput::SetFocusedField(InputField* field) {
    State& s = S();
    InputField* previous = s.focus.get();
    // The new field is stored before the old one is deactivated, so code run by the deactivation
    // already sees the new focus.
    s.focus.reset(field);
    if (previous && previous != field && previous->isFocused())
        previous->DeactivateInputField();
}

void UiInput::TypeText(std::string_view utf8) {
    if (InputField* f = focusedField())
        f->TypeText(utf8);
}

void UiInput::Backspace() {
    if (InputField* f = focusedField())
        f->Backspace();
}

void UiInput::Submit() {
    if (InputField* f = focusedField())
        f->Submit();
}

void UiInput::ProcessInputState() {
    const InputState& in = InputState::Get();
    // Taken before the pointer events and keys, which can both change the focus. UiFocus thus
    // learns whether a field had the keys when the frame began, even if Return has just submitted
    // it.
    const bool typing = focusedField() != nullptr;
    for (const InputState::PointerEvent& ev : in.framePointerEvents()) {
        switch (ev.kind) {
            case InputState::PointerEvent::Kind::Down:
                PointerDown(ev.pointerId, ev.position);
                break;
            case InputState::PointerEvent::Kind::Move:
                PointerMove(ev.pointerId, ev.position);
                break;
            case InputState::PointerEvent::Kind::Up:
                PointerUp(ev.pointerId, ev.position);
                break;
            case InputState::PointerEvent::Kind::Cancel:
                PointerCancel(ev.pointerId);
                break;
        }
    }
    // Read again after the pointer events, so a field focused by a tap gets the text of the same
    // frame.
    if (InputField* f = focusedField()) {
        if (!in.inputString().empty())
            f->TypeText(in.inputString());
        if (in.keyDown(KeyCode::Backspace))
            f->Backspace();
        if (in.keyDown(KeyCode::Delete))
            f->DeleteForward();
        if (in.keyDown(KeyCode::LeftArrow))
            f->MoveCaret(-1);
        if (in.keyDown(KeyCode::RightArrow))
            f->MoveCaret(1);
        if (in.keyDown(KeyCode::Return) || in.keyDown(KeyCode::KeypadEnter))
            f->Submit();
    }
    UiFocus::Process(in, typing);
}

void UiInput::Reset() {
    State& s = S();
    // Drops the records without sending up, click or end-drag; PointerMove looks its record up
    // again after its handlers for this reason.
    s.pointers.clear();
    s.focus.reset();
    UiFocus::Reset();
}

}  // namespace kestrel

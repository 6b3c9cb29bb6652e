#include "engine/ui/focus.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace kestrel {

namespace {

struct State {
    Ref<GameObject> focused;
    bool visible = false;
};

State& S() {
    static State s;
    return s;
}

/// The object whose handlers a tap on `go` runs: click handlers first, as a tap's up does,
/// else pointer-down handlers.
GameObject* TapTarget(GameObject* go) {
    if (GameObject* click = FindHandler<IPointerClickHandler>(go))
        return click;
    return FindHandler<IPointerDownHandler>(go);
}

bool Interactable(GameObject* go) {
    for (const Selectable* s : go->GetComponents<Selectable>()) {
        if (s->enabled() && !s->IsInteractable())
            return false;
    }
    return true;
}

std::optional<Rect> ScreenRectOf(GameObject* go) {
    if (!go)
        return std::nullopt;
    const auto* rt = go->GetComponent<RectTransform>();
    if (!rt)
        return std::nullopt;
    const Rect r = rt->ScreenRect();
    if (!(r.width > 0.0f) || !(r.height > 0.0f))
        return std::nullopt;
    return r;
}

/// Which controls a focus starts on first: widgets, then other tap targets (a held pedal or
/// wheel is of little use pressed as a tap), a panel's way back last (it has its own key).
int StartRank(const FocusCandidate& c) {
    if (UiFocus::IsBackName(c.object->name))
        return 2;
    return c.object->GetComponent<Selectable>() ? 0 : 1;
}

/// The first control of the best rank in reading order: the higher top edge first, then the
/// left edge.
const FocusCandidate* FirstInReadingOrder(const std::vector<FocusCandidate>& candidates) {
    const FocusCandidate* best = nullptr;
    int bestRank = 0;
    for (const FocusCandidate& c : candidates) {
        const int rank = StartRank(c);
        if (best && rank > bestRank)
            continue;
        const float top = c.screenRect.yMax(), bestTop = best ? best->screenRect.yMax() : 0.0f;
        if (!best || rank < bestRank || top > bestTop + 0.5f ||
            (std::fabs(top - bestTop) <= 0.5f && c.screenRect.xMin() < best->screenRect.xMin())) {
            best = &c;
            bestRank = rank;
        }
    }
    return best;
}

const FocusCandidate* Find(const std::vector<FocusCandidate>& candidates, const GameObject* go) {
    for (const FocusCandidate& c : candidates) {
        if (c.object == go)
            return &c;
    }
    return nullptr;
}

}  // namespace

std::vector<FocusCandidate> UiFocus::Candidates(bool* covered) {
    std::vector<FocusCandidate> out;
    if (covered)
        *covered = false;
    for (Graphic* g : UiDrawList()) {
        if (!g->raycastTarget)
            continue;
        GameObject* target = TapTarget(g->gameObject());
        if (!target || !Interactable(target))
            continue;
        const std::optional<Rect> rect = ScreenRectOf(target);
        if (!rect)
            continue;
        if (TapTarget(UiRaycast(rect->center())) != target) {
            if (covered)
                *covered = true;
            continue;
        }
        // Drawn later means on top: keep each control once, at its top-most graphic.
        std::erase_if(out, [target](const FocusCandidate& c) { return c.object == target; });
        out.push_back({target, *rect});
    }
    return out;
}

std::optional<FocusCandidate> UiFocus::Nearest(const std::vector<FocusCandidate>& candidates,
                                               Vector2 from, Vector2 dir,
                                               const GameObject* except) {
    std::optional<FocusCandidate> best;
    float bestScore = 0.0f;
    for (const FocusCandidate& c : candidates) {
        if (c.object == except)
            continue;
        const Vector2 v = c.screenRect.center() - from;
        const float along = v.x * dir.x + v.y * dir.y;
        if (along < 1.0f)
            continue;
        const float across = std::fabs(v.x * dir.y - v.y * dir.x);
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

bool UiFocus::IsBackName(std::string_view name) {
    // Words of a name: a capital starts one, as does a letter after anything that is not one.
    std::vector<std::string> words;
    std::string word;
    char previous = '\0';
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        const bool letter = std::isalpha(c) != 0;
        const bool starts =
            letter && (std::isupper(c) || !std::isalpha(static_cast<unsigned char>(previous)));
        if ((!letter || starts) && !word.empty()) {
            words.push_back(word);
            word.clear();
        }
        if (letter)
            word.push_back(static_cast<char>(std::tolower(c)));
        previous = ch;
    }
    if (!word.empty())
        words.push_back(word);
    return std::any_of(words.begin(), words.end(), [](const std::string& w) {
        return w == "back" || w == "close" || w == "cancel" || w == "no" || w == "later";
    });
}

GameObject* UiFocus::focused() {
    return S().focused.get();
}

bool UiFocus::visible() {
    return S().visible && S().focused.get() != nullptr;
}

Rect UiFocus::focusedScreenRect() {
    return ScreenRectOf(focused()).value_or(Rect());
}

void UiFocus::Focus(GameObject* object) {
    State& s = S();
    s.focused.reset(object);
    s.visible = object != nullptr;
    // Moving away from an input field ends its typing, as a tap elsewhere does.
    if (InputField* field = UiInput::focusedField()) {
        if (!object || field->gameObject() != object)
            UiInput::SetFocusedField(nullptr);
    }
}

void UiFocus::Hide() {
    S().visible = false;
}

bool UiFocus::Press() {
    const std::optional<Rect> rect = ScreenRectOf(focused());
    if (!rect)
        return false;
    UiInput::Tap(rect->center(), kFocusPointer);
    return true;
}

bool UiFocus::Back() {
    const std::vector<FocusCandidate> candidates = Candidates();
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (IsBackName(it->object->name)) {
            UiInput::Tap(it->screenRect.center(), kFocusPointer);
            return true;
        }
    }
    return false;
}

void UiFocus::Reset() {
    S() = State{};
}

void UiFocus::Process(const InputState& in, bool typing) {
    State& s = S();
    const bool steering = Input::TakeSteeringAxesRead();
    if (!in.framePointerEvents().empty())
        s.visible = false;

    const bool up = in.keyDown(KeyCode::UpArrow), down = in.keyDown(KeyCode::DownArrow);
    const bool left = in.keyDown(KeyCode::LeftArrow), right = in.keyDown(KeyCode::RightArrow);
    const bool press =
        (!typing && (in.keyDown(KeyCode::Return) || in.keyDown(KeyCode::KeypadEnter))) ||
        in.keyDown(KeyCode::JoystickButton0);
    const bool back = in.keyDown(KeyCode::Escape) || in.keyDown(KeyCode::JoystickButton1);
    const bool key = up || down || left || right || press;
    if (!key && !back && !s.visible)
        return;

    bool covered = false;
    const std::vector<FocusCandidate> candidates = Candidates(&covered);
    // Driving with the arrows: they are the game's, unless a dialogue covers its controls.
    if (steering && !covered) {
        s.visible = false;
        return;
    }
    if (back) {
        Back();
        return;
    }
    const FocusCandidate* current = Find(candidates, s.focused.get());
    const bool wasShown = s.visible;
    if (!current) {
        // Nothing focused, or its control went away (its panel closed): a shown focus moves
        // to the first control at once and takes this frame's key there.
        current = FirstInReadingOrder(candidates);
        Focus(current ? current->object : nullptr);
        if (!current)
            return;
    }
    if (!key)
        return;
    if (!wasShown) {
        // The first key only shows where the focus is.
        s.visible = true;
        return;
    }
    if (press) {
        Press();
        return;
    }
    // A slider takes Left and Right; a field being typed in has them for its caret.
    if (left || right) {
        if (auto* slider = current->object->GetComponent<Slider>(); slider) {
            float step = (slider->maxValue() - slider->minValue()) / 10.0f;
            if (slider->wholeNumbers())
                step = std::max(1.0f, std::round(step));
            slider->SetValue(slider->value() + (right ? step : -step));
            return;
        }
        if (typing)
            return;
    }
    const Vector2 dir = up     ? Vector2{0.0f, 1.0f}
                        : down ? Vector2{0.0f, -1.0f}
                        : left ? Vector2{-1.0f, 0.0f}
                               : Vector2{1.0f, 0.0f};
    if (const auto next = Nearest(candidates, current->screenRect.center(), dir, current->object))
        Focus(next->object);
}

}  // namespace kestrel

/*
 * Each frame the clock reads the mission manager's countdown and turns it into the label's text
 * and the bar's length and colour. Allowance and time left are fetched anew each time rather than
 * kept here, and a null manager reads as zero for both.
 */
#include "scenes/builders/mission_clock.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/reflect.h"
#include "game/mission/GameManagerzz.h"

namespace kestrel::scenes {

namespace {

// A float field of the manager by its reflected name (the run state is private to it).
float ManagerFloat(GameManagerzz& m, std::string_view name) {
    // A name that is not found, or is not a float, yields 0, which AllowanceOf takes as not copied
    // yet; renaming the field would thus leave the bar full while time remains.
    const std::optional<FieldPtr> f = FindField(m, name);
    float* const* p = f ? std::get_if<float*>(&*f) : nullptr;
    return p ? **p : 0.0f;
}

}  // namespace

float MissionClock::Allowance() const {
    return AllowanceOf(manager.get());
}

float MissionClock::AllowanceOf(GameManagerzz* m) {
    if (!m)
        return 0.0f;
    // Before its first frame the manager has not copied the allowance yet.
    const float copied = ManagerFloat(*m, "timeCalculated");
    return copied > 0.0f ? copied : m->CarBustedtimer;
}

float MissionClock::SecondsLeft() const {
    const GameManagerzz* m = manager.get();
    return m ? m->CarBustedtimer : 0.0f;
}

std::string MissionClock::Format(float seconds) {
    // The fraction is cut off, so 125.7 shows as 2:05.
    const int whole = seconds > 0.0f ? static_cast<int>(seconds) : 0;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", whole / 60, whole % 60);
    return buffer;
}

void MissionClock::Update() {
    const float total = Allowance();
    const float left = SecondsLeft();
    if (Text* t = label.get())
        t->text = Format(left);
    if (Image* f = fill.get()) {
        // A zero allowance gives an empty red bar instead of a division by zero; 60 of 120 seconds
        // gives 0.5, amber.
        const float share = total > 0.0f ? left / total : 0.0f;
        f->SetFillAmount(share);
        if (share >= kThreeStarShare)
            f->color = Color(0.22f, 0.72f, 0.34f, 1.0f);
        else if (share >= kTwoStarShare)
            f->color = Color(0.96f, 0.70f, 0.12f, 1.0f);
        else
            f->color = Color(0.86f, 0.26f, 0.20f, 1.0f);
    }
}

void MissionClock::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(manager);
    KESTREL_FIELD(label);
    KESTREL_FIELD(fill);
}

}  // namespace kestrel::scenes

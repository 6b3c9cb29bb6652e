/*
 * Answers time queries from the state CurrentTime returns, with neutral defaults when there is
 * none. During a fixed step the delta and game-time getters switch to fixed-step values; the time
 * scale is the only thing written here.
 */
#include "engine/core/time.h"

#include <cmath>

#include "engine/core/world_impl.h"

namespace kestrel {

float Time::deltaTime() {
    const TimeState* t = CurrentTime();
    if (!t)
        return 0.0f;
    return t->inFixed ? TimeState::kFixedDeltaTime : t->deltaTime;
}

float Time::unscaledDeltaTime() {
    const TimeState* t = CurrentTime();
    if (!t)
        return 0.0f;
    return t->inFixed ? TimeState::kFixedDeltaTime : t->unscaledDeltaTime;
}

float Time::time() {
    return static_cast<float>(timeAsDouble());
}

double Time::timeAsDouble() {
    const TimeState* t = CurrentTime();
    if (!t)
        return 0.0;
    if (t->inFixed) {
        // Multiplying whole ticks avoids the drift of summing 0.02. A step is 792 000 units of
        // 1/39 600 000 s, so tick 50 gives exactly 1 s.
        return static_cast<double>(t->fixedTicks * TimeState::kFixedStepUnits) /
               TimeState::kUnitsPerSecond;
    }
    return t->seconds();
}

float Time::unscaledTime() {
    const TimeState* t = CurrentTime();
    return t ? static_cast<float>(t->unscaledSeconds) : 0.0f;
}

float Time::fixedDeltaTime() {
    return TimeState::kFixedDeltaTime;
}

float Time::fixedTime() {
    const TimeState* t = CurrentTime();
    if (!t)
        return 0.0f;
    // Unlike time(), this stays at the last tick's value between fixed steps.
    return static_cast<float>(static_cast<double>(t->fixedTicks * TimeState::kFixedStepUnits) /
                              TimeState::kUnitsPerSecond);
}

std::int64_t Time::fixedTicks() {
    const TimeState* t = CurrentTime();
    return t ? t->fixedTicks : 0;
}

float Time::timeScale() {
    const TimeState* t = CurrentTime();
    return t ? t->timeScale : 1.0f;
}

void Time::SetTimeScale(float scale) {
    TimeState* t = CurrentTime();
    if (!t)
        return;
    // NaN, infinity and negative values all become 0, so none of them can reach the game clock;
    // there is no upper limit.
    t->timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

float Time::maximumDeltaTime() {
    return TimeState::kMaximumDeltaTime;
}

int Time::frameCount() {
    const TimeState* t = CurrentTime();
    return t ? t->frameCount : 0;
}

bool Time::inFixedTimeStep() {
    const TimeState* t = CurrentTime();
    return t && t->inFixed;
}

}  // namespace kestrel

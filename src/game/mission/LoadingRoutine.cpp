#include "game/mission/LoadingRoutine.h"

#include "engine/platform/platform.h"

kestrel::Routine Load() {
    // 1. Small spinner.
    kestrel::Handheld::SetActivityIndicatorStyle(kestrel::ActivityIndicatorStyle::Small);
    // 2. Spinner on.
    kestrel::Handheld::StartActivityIndicator();
    // 3. A wait of 0 s: resume in the next frame, then end.
    co_await kestrel::WaitForSeconds{0.0f};
}

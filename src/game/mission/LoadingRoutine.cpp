#include "game/mission/LoadingRoutine.h"

#include "engine/platform/platform.h"

kestrel::Routine Load() {
    // Small spinner.
    kestrel::Handheld::SetActivityIndicatorStyle(kestrel::ActivityIndicatorStyle::Small);
    // Spinner on.
    kestrel::Handheld::StartActivityIndicator();
    // A wait of 0 s: resume in the next frame, then end.
    co_await kestrel::WaitForSeconds{0.0f};
}

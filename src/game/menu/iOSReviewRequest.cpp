/*
 * Requests the system review prompt after checking the running platform.
 */
#include "game/menu/iOSReviewRequest.h"

#include "engine/platform/platform.h"

void iOSReviewRequest::Request() {
    if (kestrel::Application::platform() == kestrel::RuntimePlatform::IPhonePlayer)
        kestrel::Application::RequestReview();
}

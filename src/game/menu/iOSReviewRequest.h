#pragma once
/// The hook for the platform's in-app review prompt. Called on iOS only; elsewhere (Android
/// included) it does nothing.

#include "engine/engine.h"

class iOSReviewRequest : public kestrel::Behaviour {
    KESTREL_COMPONENT(iOSReviewRequest)
public:
    iOSReviewRequest() = default;
    iOSReviewRequest(const iOSReviewRequest&) = default;

    static void Request();
};

#pragma once
/// The frame-rate display: once a second of unscaled time (pausing does not stop it) shows
/// "FPS: " and the whole number of frames per second the last frame's time gives. A frame
/// time of zero or less gives no reading: the display keeps its text and tries again on the
/// next frame.

#include "engine/engine.h"

class HUDFPS : public kestrel::Behaviour {
    KESTREL_COMPONENT(HUDFPS)
public:
    kestrel::Ref<kestrel::Text> _fpsText;
    float _hudRefreshRate = 1.0f;
    float _timer = 0.0f;

    void Update() override;
    void Reflect(kestrel::Reflector& r) override;
};

#pragma once
/// Swings its object round to face back (160° about up) while `frontCamera` is shown, blending
/// by `speed` × frame time each frame; while the camera is hidden both rotations are reset, so
/// the swing starts again from straight ahead each time the camera is shown.

#include "engine/engine.h"

class Rotate : public kestrel::Behaviour {
    KESTREL_COMPONENT(Rotate)
public:
    kestrel::Ref<kestrel::GameObject> frontCamera;
    float speed = 0.0f;

    void Update() override;
    void Reflect(kestrel::Reflector& r) override;
};

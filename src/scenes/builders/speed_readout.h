#pragma once
/// The HUD's speed: the forward speed of the vehicle the camera follows, in whole km/h.

#include "engine/engine.h"
#include "engine/ui/graphic.h"

namespace kestrel {
class CameraManager;
}

namespace kestrel::scenes {

class SpeedReadout : public Behaviour {
    KESTREL_COMPONENT(SpeedReadout)
public:
    SpeedReadout() = default;
    SpeedReadout(const SpeedReadout&) = default;

    Ref<CameraManager> cameras;
    Ref<Text> label;

    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel::scenes

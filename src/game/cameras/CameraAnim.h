#pragma once
/// A scene camera that keeps turning (yaw only) toward `Target1` until it stands on it.

#include "engine/engine.h"

class CameraAnim : public kestrel::Behaviour {
    KESTREL_COMPONENT(CameraAnim)
public:
    kestrel::Ref<kestrel::Transform> Target1;
    /// Not used.
    float speed = 0.0f;

    void Start() override;
    void Update() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    int counter = 0;
    kestrel::Ref<kestrel::Transform> _me;
};

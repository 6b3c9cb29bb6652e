#pragma once
/// A free-fly camera for the desktop: the mouse turns it (the wheel rolls it), the
/// "Horizontal" and "Vertical" axes (arrows or WASD) move it along its own axes; left Shift
/// makes both ten times faster.

#include "engine/engine.h"

class MouseFreeFly : public kestrel::Behaviour {
    KESTREL_COMPONENT(MouseFreeFly)
public:
    void Update() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    float moveFactor = 5.0f;
    float rotFactor = 20.0f;
    kestrel::Vector3 lookAngle;
};

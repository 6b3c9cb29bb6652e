#pragma once
/// An arrow whose colour steps through white, red, blue, yellow and green, `Speed` steps a
/// second (a cycle of 2.5 s at the default 2), after all per-frame work.
///
///     arrowMesh->AddComponent<ColorChangeArrow>();  // on the object with the renderer

#include "engine/engine.h"

class ColorChangeArrow : public kestrel::Behaviour {
    KESTREL_COMPONENT(ColorChangeArrow)
public:
    void LateUpdate() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    int colourNum = 0;
    int Speed = 2;
};

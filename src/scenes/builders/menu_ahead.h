#pragma once
/// The splash's helper for the menu's start: once the splash's first picture is up (on its
/// second frame), it makes the menu's meshes and reads its models (PrepareScene01), so the
/// frame that builds the menu after the splash does less, and the window can upload them to
/// the GPU while the splash still shows. Once, then it switches itself off.

#include "engine/engine.h"

namespace kestrel::scenes {

class MenuAhead : public Behaviour {
    KESTREL_COMPONENT(MenuAhead)
public:
    MenuAhead() = default;
    MenuAhead(const MenuAhead&) = default;

    /// Frames to let pass first (the first one draws the splash's first picture).
    int framesBefore = 1;

    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace kestrel::scenes

#pragma once
/// Paints the parts of its object (and of its children) that use one of the `paintMat` shared
/// materials in `wantedColor`, a new random colour each time when `randomcolor`: on the first
/// frame and on every `Change()`. Each painted part gets a material of its own.
///
/// A part painted once stays a painted part: its own material no longer is the template, so
/// the parts painted earlier are remembered and a later `Change()` paints them again.

#include <string>
#include <vector>

#include "engine/engine.h"

class ColorChanger : public kestrel::Behaviour {
    KESTREL_COMPONENT(ColorChanger)
public:
    bool randomcolor = true;
    kestrel::Color wantedColor{1.0f, 0.0f, 0.0f, 1.0f};
    /// The templates, by shared-material name.
    std::vector<std::string> paintMat;

    void Change();

    void Start() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    std::vector<kestrel::Ref<kestrel::MeshRenderer>> painted_;
};

#pragma once
/// Steps through the clips of `target`'s animation in seven poses each, one pose per tap (the
/// primary mouse button or a touch released): the first tap shows the first clip at its start,
/// each further tap moves a sixth of the clip on, and the eighth shows the next clip's start.

#include <string>
#include <vector>

#include "engine/engine.h"

class AnimStepper : public kestrel::Behaviour {
    KESTREL_COMPONENT(AnimStepper)
public:
    kestrel::Ref<kestrel::GameObject> target;

    void Awake() override;
    void Update() override;
    void Reflect(kestrel::Reflector& r) override;

private:
    void Step();

    int numsteps = 7;
    int cranim = 0;
    int crstep = -1;
    std::string crname;
    float crtime = 0.0f;
    kestrel::Ref<kestrel::Animation> anim;
    std::vector<std::string> clips;
};

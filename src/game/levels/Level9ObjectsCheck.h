#pragma once
/// Level 9: the goal object is switched on by the second tree drop, and only then.

#include "engine/engine.h"

class Level9ObjectsCheck : public kestrel::Behaviour {
    KESTREL_COMPONENT(Level9ObjectsCheck)
public:
    /// Tree drops counted.
    int counter = 0;
    /// The goal object shown after the second drop.
    kestrel::Ref<kestrel::GameObject> LevelClearCollider;

    void Start() override;
    void Update() override;
    /// Bound to the scene's tree-drop button.
    void TreeDropBtnClick();

    void Reflect(kestrel::Reflector& r) override;
};

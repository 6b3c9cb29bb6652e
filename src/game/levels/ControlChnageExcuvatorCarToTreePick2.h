#pragma once
/// The second log pick-up station; it deactivates its object after its press. Its two log
/// fields are not acted on.

#include "game/levels/TreePickStation.h"

class ControlChnageExcuvatorCarToTreePick2 : public TreePickStation {
    KESTREL_COMPONENT(ControlChnageExcuvatorCarToTreePick2)
public:
    ControlChnageExcuvatorCarToTreePick2() = default;
    ControlChnageExcuvatorCarToTreePick2(const ControlChnageExcuvatorCarToTreePick2&) = default;

    kestrel::Ref<kestrel::GameObject> TreeDropStatic, TreeChildDropStatic;

    void Reflect(kestrel::Reflector& r) override;

protected:
    bool SecondStation() const override { return true; }
};

#pragma once
/// The first log pick-up station; it removes itself after its press.

#include "game/levels/TreePickStation.h"

class ControlChnageExcuvatorCarToTreePick : public TreePickStation {
    KESTREL_COMPONENT(ControlChnageExcuvatorCarToTreePick)
public:
    ControlChnageExcuvatorCarToTreePick() = default;
    ControlChnageExcuvatorCarToTreePick(const ControlChnageExcuvatorCarToTreePick&) = default;

protected:
    bool SecondStation() const override { return false; }
};

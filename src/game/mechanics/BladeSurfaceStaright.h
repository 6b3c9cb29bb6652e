#pragma once
/// Levelling three holes with the blade: the blade's trigger volume counts its passes over each
/// hole (a collider tagged "Hole1", "Hole2" or "Hole3" entering it), at most three per hole.
/// Each hole shows its state by three objects: the untouched surface (Static), the pressed
/// surface (Press) and the crater. When all three holes have had three passes the mission is
/// cleared, once.

#include "engine/engine.h"

class BladeSurfaceStaright : public kestrel::Behaviour {
    KESTREL_COMPONENT(BladeSurfaceStaright)
public:
    /// Passes over each hole, 0 to 3.
    int Hole1counter = 0;
    int Hole2counter = 0;
    int Hole3counter = 0;
    kestrel::Ref<kestrel::GameObject> Hole1Static, Hole1Press, Hole1Crater;
    kestrel::Ref<kestrel::GameObject> Hole2Static, Hole2Press, Hole2Crater;
    kestrel::Ref<kestrel::GameObject> Hole3Static, Hole3Press, Hole3Crater;
    /// The clear has not fired yet.
    bool ParkMsgBool = true;
    /// Guidance arrows, hidden at the clear.
    kestrel::Ref<kestrel::GameObject> DropArrows;
    /// Hidden at start.
    kestrel::Ref<kestrel::GameObject> ParkMsg;
    kestrel::Ref<kestrel::GameObject> LevelClearCollider;

    BladeSurfaceStaright() = default;
    BladeSurfaceStaright(const BladeSurfaceStaright&) = default;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void Reflect(kestrel::Reflector& r) override;

private:
    void ShowHole(int counter, const kestrel::Ref<kestrel::GameObject>& staticSurface,
                  const kestrel::Ref<kestrel::GameObject>& press,
                  const kestrel::Ref<kestrel::GameObject>& crater);
};

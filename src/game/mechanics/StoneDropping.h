#pragma once
/// A pit (or ravine floor) volume that counts boulders: each object tagged "Stone" that
/// enters counts once (it is retagged "Awin"), up to three; from the third on the mission is
/// cleared.

#include "engine/engine.h"

class StoneDropping : public kestrel::Behaviour {
    KESTREL_COMPONENT(StoneDropping)
public:
    /// Stones that arrived, 0 to 3.
    int counter = 0;

    StoneDropping() = default;
    StoneDropping(const StoneDropping&) = default;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(kestrel::Collider* other) override;
    void Reflect(kestrel::Reflector& r) override;
};

#pragma once
/// The boom worked with a self-centring lever; its upper limit is q.x 0.18. It does nothing in
/// scene 4, where the boom lever is not shown.

#include "game/mechanics/LeverJoint.h"

class ExcuvatorHand1 : public LeverJoint {
    KESTREL_COMPONENT(ExcuvatorHand1)
public:
    ExcuvatorHand1() = default;
    ExcuvatorHand1(const ExcuvatorHand1&) = default;

protected:
    float UpperLimit() const override { return 0.18f; }
    bool Inert() const override;
};

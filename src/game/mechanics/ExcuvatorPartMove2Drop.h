#pragma once
/// The stick of the container drop arm, worked with a self-centring lever; its upper limit is
/// q.x 0.0344.

#include "game/mechanics/LeverJoint.h"

class ExcuvatorPartMove2Drop : public LeverJoint {
    KESTREL_COMPONENT(ExcuvatorPartMove2Drop)
public:
    ExcuvatorPartMove2Drop() = default;
    ExcuvatorPartMove2Drop(const ExcuvatorPartMove2Drop&) = default;

protected:
    float UpperLimit() const override { return 0.0344f; }
};

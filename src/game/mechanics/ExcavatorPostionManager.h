#pragma once
/// A behaviour every excavator rig carries; it has no fields and does nothing.

#include "engine/engine.h"

class ExcavatorPostionManager : public kestrel::Behaviour {
    KESTREL_COMPONENT(ExcavatorPostionManager)
public:
    ExcavatorPostionManager() = default;
    ExcavatorPostionManager(const ExcavatorPostionManager&) = default;
};

#pragma once
/// The desktop quit button's handler.

#include "engine/engine.h"

class closedemo : public kestrel::Behaviour {
    KESTREL_COMPONENT(closedemo)
public:
    /// Quits the application.
    void CloseDemo();

    void Reflect(kestrel::Reflector& r) override;
};

#pragma once
/// The rate-the-game panel (shown by the mission completion after levels 3 and 6): rate opens
/// this game's store page on Android or asks for the review prompt on iOS, then closes the
/// panel; the cross only closes it.

#include "engine/engine.h"

class RateUsAndScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(RateUsAndScript)
public:
    RateUsAndScript() = default;
    RateUsAndScript(const RateUsAndScript&) = default;

    kestrel::Ref<kestrel::GameObject> RateUSPanel;

    void RateUsBtn_Click();
    void RateUsBtn_Cross_Click();

    /// Android: opens this game's store page; iOS: asks for the review prompt; elsewhere
    /// nothing. The menu's own rate button does the same.
    static void RateThisGame();

    void Reflect(kestrel::Reflector& r) override;
};

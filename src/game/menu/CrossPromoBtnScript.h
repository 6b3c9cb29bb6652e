#pragma once
/// Buttons of the maker's promoted games: games 1 and 2 open their store pages on Android
/// only; game 3 has no address on any platform.

#include "engine/engine.h"

class CrossPromoBtnScript : public kestrel::Behaviour {
    KESTREL_COMPONENT(CrossPromoBtnScript)
public:
    CrossPromoBtnScript() = default;
    CrossPromoBtnScript(const CrossPromoBtnScript&) = default;

    void Game_1_Btn_Click();
    void Game_2_Btn_Click();
    void Game_3_Btn_Click();

    void Reflect(kestrel::Reflector& r) override;
};

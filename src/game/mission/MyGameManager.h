#pragma once
/// The control-scheme side of every mission scene: configures the vehicle package for the
/// platform when created, activates the player's chosen truck model in the scenes that have
/// one, and carries the pause dialogue's scheme chooser.

#include <vector>

#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "game/mission/ControlScheme.h"

namespace kestrel {
class MobileButtons;
}

class MyGameManager : public kestrel::Behaviour {
    KESTREL_COMPONENT(MyGameManager)
public:
    MyGameManager() = default;
    MyGameManager(const MyGameManager&) = default;

    /// The scene's truck models, by the truck index stored under "Truck".
    std::vector<kestrel::Ref<kestrel::GameObject>> truck;
    /// The chooser's chosen / not-chosen images.
    kestrel::Sprite selectorImage;
    kestrel::Sprite normalImage;
    /// The chooser's five scheme buttons.
    kestrel::Ref<kestrel::Image> tilt, steering, arrow, joyStick, Keyboard;
    /// The code last read from the store.
    int control = 0;
    /// May be left empty: looked up in the scene when created.
    kestrel::Ref<kestrel::MobileButtons> MobileButtonsScript;

    void Awake() override;
    void Start() override;

    /// Reads "ControlSelect" into `control` and highlights it (the mission manager's pause).
    void PauseControlsSet();
    /// For the pause dialogue's scheme buttons: stores and applies scheme `c`.
    void SetControls(int c);

    /// Build indices whose scene carries the player's truck models.
    static bool HasTruckModels(int buildIndex);

    void Reflect(kestrel::Reflector& r) override;

private:
    /// The chooser's images in code order.
    ControlScheme::SchemeImages ChooserImages() const;
};

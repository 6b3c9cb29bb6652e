#pragma once
/// The settings panel's highlights: the driving control scheme (the code itself is stored by
/// the menu's scheme handlers) and the graphics quality. On its first frame it also picks the
/// engine's quality level from the device's memory: level 2 with at least 2000 MB, else 0.
///
/// The quality buttons store and highlight a choice ("Quality"); the engine's level stays what
/// the start-up rule picked.

#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

class MySettingsController : public kestrel::Behaviour {
    KESTREL_COMPONENT(MySettingsController)
public:
    MySettingsController() = default;
    MySettingsController(const MySettingsController&) = default;

    // Control scheme images, in code order 0–4.
    kestrel::Ref<kestrel::Image> steeringImage;
    kestrel::Ref<kestrel::Image> touchImage;
    kestrel::Ref<kestrel::Image> tiltImage;
    kestrel::Ref<kestrel::Image> joyStickImage;
    kestrel::Ref<kestrel::Image> keyBoardImage;
    /// Chosen / not chosen.
    kestrel::Sprite SelcetorSprite;
    kestrel::Sprite UN_SelcetorSprite;
    /// The keyboard choice, offered on desktop platforms only.
    kestrel::Ref<kestrel::GameObject> Keyboard;
    // Quality images: 0 low, 1 medium, 2 high.
    kestrel::Ref<kestrel::Image> LowSettings_Image;
    kestrel::Ref<kestrel::Image> MediumSettings_Image;
    kestrel::Ref<kestrel::Image> HighSettings_Image;

    void Awake() override;
    void Start() override;

    /// Opens the settings panel: refreshes the control and quality highlights.
    void Settings_Click();
    /// Moves the control highlight only; nothing is stored.
    void SettingControlsSel(int index);
    /// Stores and highlights quality 0–2; any other index does nothing.
    void QualitySettingsSelector(int index);

    void Reflect(kestrel::Reflector& r) override;

private:
    void HighlightControl(int code);
    void HighlightQuality(int quality);
};

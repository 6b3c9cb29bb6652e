/*
 * Picks the engine's quality level from the device's memory at the start and paints the highlight
 * images of the settings panel. Opening the panel repaints both groups from stored values. After
 * that, a click on a control scheme only repaints, while a click on a quality stores the choice
 * first and then repaints. Each repaint covers its whole group, so the previous choice need not be
 * remembered.
 */
#include "game/menu/MySettingsController.h"

#include <array>
#include <cstddef>

#include "engine/platform/platform.h"
#include "engine/store/player_prefs.h"
#include "game/menu/MenuObjects.h"
#include "game/mission/ControlScheme.h"
#include "game/mission/PlayerPrefManager.h"

namespace {
// The limit itself counts as high: 2000 MB gives level 2, 1999 MB gives level 0. Level 1 is never
// picked at the start.
constexpr int kMemoryForHighQualityMb = 2000;
constexpr int kStartQualityHigh = 2;
constexpr int kStartQualityLow = 0;
constexpr int kQualityChoices = 3;  // 0 low, 1 medium, 2 high
}  // namespace

void MySettingsController::Awake() {
    MenuObjects::SetShown(Keyboard, kestrel::Application::isDesktopPlatform());
}

void MySettingsController::Start() {
    // The stored "Quality" is not consulted here.
    const int level = kestrel::SystemInfo::systemMemorySize() >= kMemoryForHighQualityMb
                          ? kStartQualityHigh
                          : kStartQualityLow;
    kestrel::QualitySettings::SetQualityLevel(level);
}

void MySettingsController::HighlightControl(int code) {
    // The images must stay in code order, since the code alone tells which of them is the chosen
    // one.
    ControlScheme::Highlight({steeringImage, touchImage, tiltImage, joyStickImage, keyBoardImage},
                             code, SelcetorSprite, UN_SelcetorSprite);
}

void MySettingsController::HighlightQuality(int quality) {
    if (quality < 0 || quality >= kQualityChoices)
        return;  // the images are left as they are
    // The array position is the quality number. For quality 1 the medium image gets
    // `SelcetorSprite` and the other two get `UN_SelcetorSprite`.
    const std::array<const kestrel::Ref<kestrel::Image>*, kQualityChoices> images = {
        &LowSettings_Image, &MediumSettings_Image, &HighSettings_Image};
    for (std::size_t i = 0; i < images.size(); ++i) {
        // An image that is not set is skipped, and the rest are still painted.
        if (kestrel::Image* image = images[i]->get())
            image->sprite = static_cast<int>(i) == quality ? SelcetorSprite : UN_SelcetorSprite;
    }
}

void MySettingsController::Settings_Click() {
    HighlightControl(kestrel::PlayerPrefs::GetInt("ControlSelect"));
    HighlightQuality(PlayerPrefManager::GetGraphicsQuality());
}

void MySettingsController::SettingControlsSel(int index) {
    HighlightControl(index);
}

void MySettingsController::QualitySettingsSelector(int index) {
    // Checked before the write, so an index outside 0–2 never reaches the stored quality.
    if (index < 0 || index >= kQualityChoices)
        return;
    PlayerPrefManager::SetGraphicsQuality(index);
    HighlightQuality(index);
}

void MySettingsController::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(steeringImage);
    KESTREL_FIELD(touchImage);
    KESTREL_FIELD(tiltImage);
    KESTREL_FIELD(joyStickImage);
    KESTREL_FIELD(keyBoardImage);
    r.field("SelcetorSprite", SelcetorSprite.name);  // sprites are reflected by their names
    r.field("UN_SelcetorSprite", UN_SelcetorSprite.name);
    KESTREL_FIELD(Keyboard);
    KESTREL_FIELD(LowSettings_Image);
    KESTREL_FIELD(MediumSettings_Image);
    KESTREL_FIELD(HighSettings_Image);
    KESTREL_METHOD(Settings_Click);
    KESTREL_METHOD_ARG(SettingControlsSel, int);
    KESTREL_METHOD_ARG(QualitySettingsSelector, int);
}

#include "scenes/scenes.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/scene_manager.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel {

// Build indices 3–32 are not registered until their missions are built: loading one is
// refused by the scene manager, and the menu and the missions' Next button return to the menu
// instead (LevelStartGuard, NextLevelGuard).
void RegisterAllScenes() {
    // The sounds the scenes play, with their lengths (the front-end synthesises them).
    AudioClipLibrary::Register("button_click", 0.12f);
    AudioClipLibrary::Register("menu_music", 16.0f);
    AudioClipLibrary::Register("engine", 2.0f);
    scenes::ui::RegisterTextures();

    SceneManager::Register(scenes::kSplashBuildIndex, "Splash", scenes::BuildScene00);
    SceneManager::Register(scenes::kMenuSceneBuildIndex, "Menu", scenes::BuildScene01);
    SceneManager::Register(scenes::kLevel1BuildIndex, "Level1", scenes::BuildScene02);
}

}  // namespace kestrel

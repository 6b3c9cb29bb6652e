/*
 * Fills the SceneManager's table at start-up: sounds and textures first, then a builder for the
 * splash, the menu and Level1 to Level31, and last a handler for build indices that have no entry.
 * The builders are handed over as functions and not called here. A later load of an index without
 * an entry reaches the handler, which logs it, restores the time scale and loads the menu instead.
 * That way back depends on the menu having its own entry in the same table.
 */
#include "scenes/scenes.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel {

// Build indices 3–32 are not registered until their missions are built. The menu's level
// buttons show a notice for them (LevelStartGuard); any other load of an unbuilt index (a
// mission's Next, a restart) logs why and returns to the menu.
void RegisterAllScenes() {
    // The sounds the scenes play, with their lengths (the front-end synthesises them).
    AudioClipLibrary::Register("button_click", 0.12f);
    // Each call gives a name and a length but no samples or path, so a length here has to match
    // the sound the front-end makes under that name.
    AudioClipLibrary::Register("menu_music", 16.0f);
    AudioClipLibrary::Register("engine", 2.0f);
    AudioClipLibrary::Register("car_horn", 0.6f);
    scenes::ui::RegisterTextures();

    SceneManager::Register(scenes::kSplashBuildIndex, "Splash", scenes::BuildScene00);
    SceneManager::Register(scenes::kMenuSceneBuildIndex, "Menu", scenes::BuildScene01);
    // From here on the builder's number is one more than the level's, because the splash and the
    // menu take 0 and 1: Level1 pairs with BuildScene02 and Level31 with BuildScene32. Keep the
    // constant, the name and the builder in step when adding or moving a row.
    SceneManager::Register(scenes::kLevel1BuildIndex, "Level1", scenes::BuildScene02);
    SceneManager::Register(scenes::kLevel2BuildIndex, "Level2", scenes::BuildScene03);
    SceneManager::Register(scenes::kLevel3BuildIndex, "Level3", scenes::BuildScene04);
    SceneManager::Register(scenes::kLevel4BuildIndex, "Level4", scenes::BuildScene05);
    SceneManager::Register(scenes::kLevel5BuildIndex, "Level5", scenes::BuildScene06);
    SceneManager::Register(scenes::kLevel6BuildIndex, "Level6", scenes::BuildScene07);
    SceneManager::Register(scenes::kLevel7BuildIndex, "Level7", scenes::BuildScene08);
    SceneManager::Register(scenes::kLevel8BuildIndex, "Level8", scenes::BuildScene09);
    SceneManager::Register(scenes::kLevel9BuildIndex, "Level9", scenes::BuildScene10);
    SceneManager::Register(scenes::kLevel10BuildIndex, "Level10", scenes::BuildScene11);
    SceneManager::Register(scenes::kLevel11BuildIndex, "Level11", scenes::BuildScene12);
    SceneManager::Register(scenes::kLevel12BuildIndex, "Level12", scenes::BuildScene13);
    SceneManager::Register(scenes::kLevel13BuildIndex, "Level13", scenes::BuildScene14);
    SceneManager::Register(scenes::kLevel14BuildIndex, "Level14", scenes::BuildScene15);
    SceneManager::Register(scenes::kLevel15BuildIndex, "Level15", scenes::BuildScene16);
    SceneManager::Register(scenes::kLevel16BuildIndex, "Level16", scenes::BuildScene17);
    SceneManager::Register(scenes::kLevel17BuildIndex, "Level17", scenes::BuildScene18);
    SceneManager::Register(scenes::kLevel18BuildIndex, "Level18", scenes::BuildScene19);
    SceneManager::Register(scenes::kLevel19BuildIndex, "Level19", scenes::BuildScene20);
    SceneManager::Register(scenes::kLevel20BuildIndex, "Level20", scenes::BuildScene21);
    SceneManager::Register(scenes::kLevel21BuildIndex, "Level21", scenes::BuildScene22);
    SceneManager::Register(scenes::kLevel22BuildIndex, "Level22", scenes::BuildScene23);
    SceneManager::Register(scenes::kLevel23BuildIndex, "Level23", scenes::BuildScene24);
    SceneManager::Register(scenes::kLevel24BuildIndex, "Level24", scenes::BuildScene25);
    SceneManager::Register(scenes::kLevel25BuildIndex, "Level25", scenes::BuildScene26);
    SceneManager::Register(scenes::kLevel26BuildIndex, "Level26", scenes::BuildScene27);
    SceneManager::Register(scenes::kLevel27BuildIndex, "Level27", scenes::BuildScene28);
    SceneManager::Register(scenes::kLevel28BuildIndex, "Level28", scenes::BuildScene29);
    SceneManager::Register(scenes::kLevel29BuildIndex, "Level29", scenes::BuildScene30);
    SceneManager::Register(scenes::kLevel30BuildIndex, "Level30", scenes::BuildScene31);
    SceneManager::Register(scenes::kLevel31BuildIndex, "Level31", scenes::BuildScene32);
    // The lambda captures nothing, so it can be kept and called long after this function has
    // returned.
    SceneManager::SetUnknownSceneHandler([](int buildIndex) {
        Debug::LogWarning(scenes::NotBuiltMessage(buildIndex));
        // A completed or paused mission may have stopped the world.
        Time::SetTimeScale(1.0f);
        // The menu index is registered above, so this load finds an entry and does not come back
        // to this handler.
        SceneManager::LoadScene(scenes::kMenuSceneBuildIndex);
    });
}

}  // namespace kestrel

// Build index 0, the splash: the game's name on a dark screen while the menu loads, 1 s after
// the first frame (SplashScript). The store check runs here once per start of the game; the
// menu's meshes and models are made while it shows (MenuAhead).

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/ads/PlayservicesChecker.h"
#include "game/mission/SplashScript.h"
#include "scenes/builders/menu_ahead.h"
#include "scenes/builders/ui_kit.h"
#include "scenes/scene_list.h"

namespace kestrel::scenes {

void BuildScene00(World& world) {
    using namespace ui;
    RenderSettings::Reset();
    RegisterTextures();

    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.05f, 0.07f, 0.10f, 1.0f);

    world.CreateGameObject("Splash")->AddComponent<SplashScript>();
    world.CreateGameObject("PlayservicesChecker")->AddComponent<PlayservicesChecker>();
    world.CreateGameObject("MenuAhead")->AddComponent<MenuAhead>();

    GameObject* canvas = MakeCanvas(world, "SplashCanvas");
    GameObject* screen = Stretched(world, "Background", canvas);
    AddImage(screen, Color(0.05f, 0.07f, 0.10f, 1.0f));
    PlainLabel(world, "GameName", screen, anchor::kCenter, {1000, 170}, {0, 180}, "KESTREL", 150,
               colors::kAccent, TextAnchor::MiddleCenter, true);
    GameObject* stripe = Element(world, "Stripe", screen, anchor::kCenter, {520, 8}, {0, 92});
    AddImage(stripe, colors::kAccent);
    Label(world, "Tagline", screen, anchor::kCenter, {900, 50}, {0, 50},
          MenuLabel("offroad_rescue"), 30, colors::kTextDim);
}

}  // namespace kestrel::scenes

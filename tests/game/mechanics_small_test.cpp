// The small scene behaviours: texture scrollers, rotators, timed show, hide and removal, the
// frame-rate display, the clip stepper, the colour changer and the object that survives loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/input/input_state.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "game/levels/ArrowDirectionScrolling.h"
#include "game/mechanics/AnimStepper.h"
#include "game/mechanics/ArrowScrollingTextures.h"
#include "game/mechanics/ArrowScrollingTexturesCurve.h"
#include "game/mechanics/ColorChanger.h"
#include "game/mechanics/DestroyObject.h"
#include "game/mechanics/DisableVideoDialogue.h"
#include "game/mechanics/GmeObjNotDesScriptt.h"
#include "game/mechanics/HUDFPS.h"
#include "game/mechanics/NotEnoughMSgScript.h"
#include "game/mechanics/RoadRollerScrollingText.h"
#include "game/mechanics/Rotate.h"
#include "game/mechanics/ScrollingTextures.h"
#include "game/mechanics/WaterWavesMove.h"
#include "game/mechanics/activateWithDelay.h"
#include "game/mechanics/closedemo.h"
#include "game/mechanics/rotateCube.h"
#include "levels_fixture.h"

namespace {

using namespace kestrel;

// These tests put one small behaviour at a time on a freshly made object, run frames with Step and
// compare what the object shows afterwards. A plain Step frame lasts 0.02 s, so frame counts stand
// for times: 50 frames are one second. Where a behaviour waits for a moment, the frames stop just
// short of it and then just past it, which pins the delay from both sides. Drawn supplies
// renderers for the texture tests.
class SmallBehavioursTest : public LevelsFixture {
protected:
    /// An object drawn with `slots` shared materials of its own.
    MeshRenderer* Drawn(GameObject* go, int slots = 1) {
        auto* renderer = go->AddComponent<MeshRenderer>();
        std::vector<Material*> materials;
        // The object's name plus the slot number names each material, so no two slots share one
        // and a scroller that writes to the wrong slot shows up.
        for (int i = 0; i < slots; ++i)
            materials.push_back(MaterialLibrary::Add(Material(go->name + std::to_string(i))));
        renderer->SetSharedMaterials(materials);
        return renderer;
    }
};

// ---- Texture scrollers ------------------------------------------------------------------------

struct ClockScroller {
    const char* name;
    /// Adds the scroller and returns its "scroll" toggle.
    std::function<void(GameObject*)> add;
    // Since add returns nothing, this finds the component on the object again and flips it through
    // DoActivateTrigger. The same call switches it off and back on.
    std::function<void(GameObject*)> toggle;
    /// Which material slot runs.
    int slot;
};

// The offset is a function of the clock, a quarter of Time::time() on both axes, and not a sum
// built up frame by frame. Later cases therefore start at a larger offset than the first, and the
// expected value is read from the clock instead of being a fixed number.
TEST_F(SmallBehavioursTest, ClockScrollersFollowTheClockUntilToggledOff) {
    const std::vector<ClockScroller> cases{
        {"ArrowScrollingTextures", [](GameObject* g) { g->AddComponent<ArrowScrollingTextures>(); },
         [](GameObject* g) { g->GetComponent<ArrowScrollingTextures>()->DoActivateTrigger(); }, 0},
        {"ArrowScrollingTexturesCurve",
         [](GameObject* g) { g->AddComponent<ArrowScrollingTexturesCurve>(); },
         [](GameObject* g) { g->GetComponent<ArrowScrollingTexturesCurve>()->DoActivateTrigger(); },
         1},
        {"WaterWavesMove", [](GameObject* g) { g->AddComponent<WaterWavesMove>(); },
         [](GameObject* g) { g->GetComponent<WaterWavesMove>()->DoActivateTrigger(); }, 0},
        {"ArrowDirectionScrolling",
         [](GameObject* g) { g->AddComponent<ArrowDirectionScrolling>(); },
         [](GameObject* g) { g->GetComponent<ArrowDirectionScrolling>()->DoActivateTrigger(); }, 0},
    };
    for (const ClockScroller& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Create(std::string("Surface") + c.name);
        MeshRenderer* renderer = Drawn(go, 2);
        c.add(go);
        Step(50);  // one second
        const Vector2 running = renderer->materials()[c.slot]->mainTextureOffset;
        // One frame moves the offset by 0.25 * 0.02 = 0.005, so the tolerance allows for a lag of
        // about two frames.
        EXPECT_NEAR(running.x, 0.25f * Time::time(), 0.01f);
        EXPECT_NEAR(running.y, 0.25f * Time::time(), 0.01f);
        if (c.slot == 1) {  // the curve leaves its first material alone
            EXPECT_EQ(renderer->materials()[0]->mainTextureOffset, Vector2::zero());
        }
        c.toggle(go);
        // Half a second switched off. A scroller still running would have moved by 0.125, and the
        // comparison below is exact.
        Step(25);
        EXPECT_EQ(renderer->materials()[c.slot]->mainTextureOffset, running);
        c.toggle(go);
        // One frame is enough to catch up with the clock. A scroller that resumed from where it
        // stopped would be 0.125 behind, far outside the tolerance.
        Step(1);
        EXPECT_NEAR(renderer->materials()[c.slot]->mainTextureOffset.x, 0.25f * Time::time(),
                    0.01f);
        Destroy(go);
        Step(1);
    }
}

// The curve scroller drives slot 1, which does not exist here. It must neither reach past the list
// nor fall back to slot 0.
TEST_F(SmallBehavioursTest, CurveScrollerWithOneMaterialChangesNothing) {
    GameObject* go = Create("Curve");
    MeshRenderer* renderer = Drawn(go, 1);
    go->AddComponent<ArrowScrollingTexturesCurve>();
    Step(10);
    EXPECT_EQ(renderer->sharedMaterial()->mainTextureOffset, Vector2::zero());
}

TEST_F(SmallBehavioursTest, TrackTextureRunsOnlyWhileTheWheelTurnsFasterThan20Rpm) {
    // A wheel in the air on a body held by nothing but its own lack of gravity: the motor spins
    // it up, the brake stops it.
    GameObject* body = Create("Track");
    body->transform()->SetPosition({0, 50, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* wheelObject = Create("Wheel", body);
    auto* wheel = wheelObject->AddComponent<WheelCollider>();
    wheel->radius = 0.4f;
    wheel->mass = 20.0f;

    struct Case {
        const char* name;
        // Puts the scrolled component in y and the idle one in x, so both scrollers share the
        // checks below. RoadRollerScrollingText scrolls along x, hence the swap in its case.
        std::function<Vector2(const Material&)> along;  // the scrolled component, the other 0
        std::function<void(GameObject*, WheelCollider*)> add;
    };
    const std::vector<Case> cases{
        {"ScrollingTextures", [](const Material& m) { return m.mainTextureOffset; },
         [](GameObject* g, WheelCollider* w) {
             g->AddComponent<ScrollingTextures>()->mywheelCollider = w;
         }},
        {"RoadRollerScrollingText",
         [](const Material& m) { return Vector2(m.mainTextureOffset.y, m.mainTextureOffset.x); },
         [](GameObject* g, WheelCollider* w) {
             g->AddComponent<RoadRollerScrollingText>()->mywheelCollider = w;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* surface = Create(std::string("Surface") + c.name);
        MeshRenderer* renderer = Drawn(surface);
        c.add(surface, wheel);

        // Both cases share one wheel, so each begins by holding it still. The clock is already
        // running, so an offset of exactly zero shows that nothing was written, not merely that
        // little time had passed.
        wheel->brakeTorque = 1e6f;
        wheel->motorTorque = 0.0f;
        Step(5);
        EXPECT_LE(std::fabs(wheel->rpm()), 20.0f);
        EXPECT_EQ(renderer->material()->mainTextureOffset, Vector2::zero()) << "a still wheel";

        // The second pass also covers the restart: the texture has stood still since the first
        // stop and must be level with the clock again. Reverse gives a negative rpm, so the
        // threshold has to apply to its size, while the offset stays positive.
        for (float torque : {200.0f, -200.0f}) {  // forward, then in reverse: the same sign
            wheel->brakeTorque = 0.0f;
            wheel->motorTorque = torque;
            Step(25);
            // Asserted, because below the threshold the scroller would rightly stand still and the
            // offset checks would mean nothing.
            ASSERT_GT(std::fabs(wheel->rpm()), 20.0f);
            const Vector2 v = c.along(*renderer->material());
            EXPECT_EQ(v.x, 0.0f);
            // Tighter than the 0.005 a single frame adds, so the offset must come from the current
            // frame's clock.
            EXPECT_NEAR(v.y, Time::time() * 0.25f, 1e-4f);
            // Stopped: the texture stands where it was, then jumps to the clock on restart.
            wheel->motorTorque = 0.0f;
            wheel->brakeTorque = 1e6f;
            // The wheel may still be above 20 rpm as the brake takes hold, so the resting offset
            // is read only after two frames.
            Step(2);
            const Vector2 stopped = c.along(*renderer->material());
            // These 30 frames are 0.6 s, which would add 0.15 to a texture still following the
            // clock.
            Step(30);
            EXPECT_EQ(c.along(*renderer->material()), stopped);
        }
        Destroy(surface);
        Step(1);
    }
}

// ---- Rotators ---------------------------------------------------------------------------------

TEST_F(SmallBehavioursTest, RotateCubeTurnsFiveDegreesASecond) {
    GameObject* cube = Create("Cube");
    cube->AddComponent<rotateCube>();
    Step(100);  // two seconds
    // Each frame turns the cube by 0.1 degrees, so the tolerance is worth two frames.
    EXPECT_NEAR(cube->transform()->eulerAngles().y, 10.0f, 0.2f);
}

// The blade swings from no turn to 160 degrees about y while frontCamera is visible. Hiding the
// camera resets both rotations and the progress of the swing, so the next showing begins from
// zero.
TEST_F(SmallBehavioursTest, RotateSwingsWhileTheCameraShowsAndStartsOverEachTime) {
    GameObject* blade = Create("BladeView");
    GameObject* camera = Create("FrontCamera");
    auto* rotate = blade->AddComponent<Rotate>();
    rotate->frontCamera = camera;
    rotate->speed = 1.0f;
    Step(25);
    // Only a range is checked, as the test does not fix the shape of the swing. The measured value
    // is kept as the reference for the restart.
    const float halfway = blade->transform()->localEulerAngles().y;
    EXPECT_GT(halfway, 30.0f);
    EXPECT_LT(halfway, 160.0f);
    // Ten more seconds, long after the swing has ended: the blade must rest at 160 and not run on
    // or turn back.
    Step(500);
    EXPECT_NEAR(blade->transform()->localEulerAngles().y, 160.0f, 0.5f);

    // The camera gets a turn of its own first; otherwise its reset to identity could not be told
    // from never having moved.
    camera->transform()->SetLocalRotation(Quaternion::Euler(0, 40, 0));
    camera->SetActive(false);
    Step(1);
    EXPECT_EQ(blade->transform()->localRotation(), Quaternion::identity());
    EXPECT_EQ(camera->transform()->localRotation(), Quaternion::identity());

    camera->SetActive(true);
    Step(25);
    // The same 25 frames must give the same angle as the first time. Had the progress been kept,
    // the blade would be at 160 already.
    EXPECT_NEAR(blade->transform()->localEulerAngles().y, halfway, 0.5f) << "the swing restarts";

    // A camera under a hidden parent counts as hidden.
    GameObject* rig = Create("Rig");
    // The camera's own active flag stays on here, so the behaviour has to look at the whole
    // hierarchy and not at that flag alone.
    camera->transform()->SetParent(rig->transform());
    rig->SetActive(false);
    Step(1);
    EXPECT_EQ(blade->transform()->localRotation(), Quaternion::identity());
}

// ---- Timed show, hide and removal -------------------------------------------------------------

TEST_F(SmallBehavioursTest, ActivateWithDelayShowsTheObjectAndItsChildrenAfterTheDelay) {
    GameObject* sign = Create("RockfallSign");
    GameObject* child = Create("Board", sign);
    GameObject* grandchild = Create("Text", child);
    // Both descendants are switched off themselves, so activating only the sign would leave them
    // hidden.
    child->SetActive(false);
    grandchild->SetActive(false);
    sign->SetActive(false);
    // The timer sits on an object that stays active while the sign is hidden. Its delay is left at
    // the default, which the frame counts below show to be two seconds.
    auto* delayed = Create("Timer")->AddComponent<activateWithDelay>();
    delayed->activateThis = sign;
    Step(99);  // 1.98 s
    EXPECT_FALSE(sign->activeSelf());
    // Now at 2.02 s. Keeping one frame clear on either side of 2 s stops rounding in the summed
    // frame times from deciding the result.
    Step(2);
    EXPECT_TRUE(sign->activeSelf());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_TRUE(grandchild->activeInHierarchy());
    // Shown again every frame from then on.
    child->SetActive(false);
    Step(1);
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(SmallBehavioursTest, IntroCardGoesAfterSixAndAHalfSecondsOfGameTime) {
    GameObject* card = Create("IntroCard");
    card->AddComponent<DestroyObject>();
    Step(320);  // 6.4 s
    ASSERT_NE(GameObject::Find("IntroCard"), nullptr);
    Time::SetTimeScale(0.0f);  // a paused mission keeps its card
    // On an unscaled clock these frames would add two seconds and carry the card from 6.4 s well
    // past its limit.
    Step(100);
    ASSERT_NE(GameObject::Find("IntroCard"), nullptr);
    Time::SetTimeScale(1.0f);
    // Game time goes on from 6.4 s, and six frames bring it to 6.52 s.
    Step(6);
    EXPECT_EQ(GameObject::Find("IntroCard"), nullptr);
}

// The half second must be counted anew at every activation. A timer set once would leave the toast
// up on its second showing, and one keeping the old start time would hide it too early.
TEST_F(SmallBehavioursTest, ToastsHideHalfASecondAfterEachShowing) {
    const std::vector<std::pair<const char*, std::function<void(GameObject*)>>> cases{
        {"DisableVideoDialogue", [](GameObject* g) { g->AddComponent<DisableVideoDialogue>(); }},
        {"NotEnoughMSgScript", [](GameObject* g) { g->AddComponent<NotEnoughMSgScript>(); }},
    };
    for (const auto& [name, add] : cases) {
        SCOPED_TRACE(name);
        GameObject* toast = Create(std::string("Toast") + name);
        add(toast);
        Step(24);  // 0.48 s
        EXPECT_TRUE(toast->activeSelf());
        // 26 frames, or 0.52 s, since the toast appeared.
        Step(2);
        EXPECT_FALSE(toast->activeSelf());
        for (int shown = 0; shown < 2; ++shown) {  // and each time it is shown again
            toast->SetActive(true);
            Step(24);
            EXPECT_TRUE(toast->activeSelf());
            Step(2);
            EXPECT_FALSE(toast->activeSelf());
        }
    }
}

// ---- Frame-rate display -----------------------------------------------------------------------

TEST_F(SmallBehavioursTest, FrameRateShownOnceASecondAndNeverFromAZeroFrameTime) {
    GameObject* label = Create("FPS");
    auto* text = label->AddComponent<Text>();
    text->text = "-";
    auto* fps = label->AddComponent<HUDFPS>();
    fps->_fpsText = text;

    // The zero frame must not use up the display's turn either: the very next frame has to show a
    // reading, 1 / 0.02 = 50.
    Step(1, 0.0f);  // a frame of no time: no reading, no division by zero
    EXPECT_EQ(text->text, "-");
    Step(1, 0.02f);
    EXPECT_EQ(text->text, "FPS: 50");
    // _timer holds the moment of the next refresh on the unscaled clock, one second after the
    // last.
    const float next = fps->_timer;
    EXPECT_NEAR(next, Time::unscaledTime() + 1.0f, 1e-4f);
    // 0.4 s at a frame time that would read 25, so an early refresh would be visible.
    Step(10, 0.04f);  // within the second: the display waits
    EXPECT_EQ(text->text, "FPS: 50");
    Time::SetTimeScale(0.0f);  // pausing does not stop it
    // Another 1.2 s of real time takes the total to 1.6 s and past the refresh. Scaled time stands
    // still, so both the wait and the 1 / 0.04 = 25 must use unscaled time.
    Step(30, 0.04f);
    EXPECT_EQ(text->text, "FPS: 25");
}

// ---- Clip stepper -----------------------------------------------------------------------------

TEST_F(SmallBehavioursTest, AnimStepperStepsSevenPosesPerClipThenTheNextClip) {
    // Building in one batch lets the clips and the stepper's target be set before the first frame,
    // in which the stepper logs each clip name once.
    world.BeginBuild();
    GameObject* model = Create("Model");
    auto* animation = model->AddComponent<Animation>();
    // With automatic play off, the poses checked below come from the stepper alone.
    animation->playAutomatically = false;
    animation->AddClip("Open");
    animation->AddClip("Close");
    auto* stepper = Create("Stepper")->AddComponent<AnimStepper>();
    stepper->target = model;
    world.EndBuild();
    Step();
    EXPECT_EQ(Debug::CountExact("Open"), 1u);
    EXPECT_EQ(Debug::CountExact("Close"), 1u);

    // One tap is a frame with the button down and a frame with it released. It spans two Steps yet
    // must advance by a single pose, so the stepper has to react to the press and not to the
    // button's state.
    auto tap = [this] {
        InputState::Get().MouseButtonDown(0);
        InputState::Get().NextFrame(0.02f);
        Step();
        InputState::Get().MouseButtonUp(0);
        InputState::Get().NextFrame(0.02f);
        Step();
    };
    struct Pose {
        const char* clip;
        float normalizedTime;
    };
    // Seven poses divide a clip into sixths, with both ends included. Counting taps from 0, tap i
    // shows pose i % 7 of clip i / 7: tap 7 is pose 0 of "Close", and tap 8 is its pose at 1/6.
    const std::vector<Pose> poses{
        {"Open", 0.0f},        {"Open", 1.0f / 6.0f}, {"Open", 2.0f / 6.0f},
        {"Open", 3.0f / 6.0f}, {"Open", 4.0f / 6.0f}, {"Open", 5.0f / 6.0f},
        {"Open", 1.0f},        {"Close", 0.0f},       {"Close", 1.0f / 6.0f}};
    for (std::size_t i = 0; i < poses.size(); ++i) {
        SCOPED_TRACE("tap " + std::to_string(i + 1));
        tap();
        const AnimationState* state = animation->GetState(poses[i].clip);
        ASSERT_NE(state, nullptr);
        EXPECT_TRUE(state->enabled);
        EXPECT_EQ(state->weight, 1.0f);
        EXPECT_NEAR(state->normalizedTime(), poses[i].normalizedTime, 1e-5f);
    }
    EXPECT_FALSE(animation->GetState("Open")->enabled) << "the finished clip is let go";
    EXPECT_EQ(animation->GetState("Open")->weight, 0.0f);
    // The input state is shared by the whole program, so it is cleared to keep taps out of later
    // tests.
    InputState::Get().Reset();
}

// Covers a stepper with no target at all and one whose target has an Animation but no clips. Each
// must get through its first frames and a tap.
TEST_F(SmallBehavioursTest, AnimStepperWithoutTargetOrClipsDoesNothing) {
    auto* alone = Create("Alone")->AddComponent<AnimStepper>();
    world.BeginBuild();
    GameObject* bare = Create("Bare");
    bare->AddComponent<Animation>();
    auto* noClips = Create("NoClips")->AddComponent<AnimStepper>();
    noClips->target = bare;
    world.EndBuild();
    InputState::Get().MouseButtonDown(0);
    InputState::Get().NextFrame(0.02f);
    Step();
    InputState::Get().MouseButtonUp(0);
    InputState::Get().NextFrame(0.02f);
    Step(2);
    InputState::Get().Reset();
    (void)alone;
    // There is no result to compare; reaching this point without a crash is the check.
    SUCCEED();
}

// ---- Colour changer ---------------------------------------------------------------------------

TEST_F(SmallBehavioursTest, ColorChangerPaintsOnlyTheTemplatePartsAndRepaintsOnChange) {
    Material* paint = MaterialLibrary::Add(Material("car_paint"));
    Material* glass = MaterialLibrary::Add(Material("car_glass"));
    world.BeginBuild();
    GameObject* car = Create("Car");
    GameObject* body = Create("Body", car);
    body->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
    GameObject* door = Create("Door", body);
    door->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
    GameObject* window = Create("Window", car);
    window->AddComponent<MeshRenderer>()->SetSharedMaterial(glass);
    // Uses the paint template but is inactive when the changer first runs, so it is expected to
    // keep the shared material.
    GameObject* hidden = Create("HiddenPanel", car);
    hidden->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
    hidden->SetActive(false);
    auto* changer = car->AddComponent<ColorChanger>();
    changer->randomcolor = false;
    // The changer finds its parts by template name. A name that matches nothing must be passed
    // over without stopping the rest.
    changer->paintMat = {"car_paint", "no_such_material"};
    world.EndBuild();
    Step();

    // The parts turn red while `paint` stays white, so they draw with a material other than the
    // template. A later Change cannot find them by the template and has to remember them.
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->sharedMaterial()->color, Color::red());
    EXPECT_EQ(door->GetComponent<MeshRenderer>()->sharedMaterial()->color, Color::red());
    EXPECT_EQ(window->GetComponent<MeshRenderer>()->sharedMaterial(), glass);
    EXPECT_EQ(hidden->GetComponent<MeshRenderer>()->sharedMaterial(), paint);
    EXPECT_EQ(paint->color, Color::white()) << "the template itself stays as it was";

    // A random colour on each Change, applied again to the parts painted before.
    changer->randomcolor = true;
    // A fixed seed makes the two draws repeatable, so the check that they differ cannot fail by
    // chance.
    Random::InitState(7);
    changer->Change();
    const Color first = changer->wantedColor;
    EXPECT_EQ(first.a, 1.0f);
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->sharedMaterial()->color, first);
    changer->Change();
    EXPECT_NE(changer->wantedColor, first);
    EXPECT_EQ(door->GetComponent<MeshRenderer>()->sharedMaterial()->color, changer->wantedColor);
}

// ---- The object that survives loads -----------------------------------------------------------

TEST_F(SmallBehavioursTest, AmbienceSurvivesLoadsAndALaterCopyRemovesItself) {
    // Both scenes build their own "Ambience", so loading the second puts a copy beside the one
    // that survived the first.
    auto ambience = [this] { Create("Ambience")->AddComponent<GmeObjNotDesScriptt>(); };
    SceneManager::Register(1, "One", [&](World&) { ambience(); });
    SceneManager::Register(2, "Two", [&](World&) { ambience(); });
    SceneManager::LoadScene(1);
    Step();
    GmeObjNotDesScriptt* first = GmeObjNotDesScriptt::Instance();
    ASSERT_NE(first, nullptr);
    SceneManager::LoadScene(2);
    // Two frames give the copy time to find the instance already registered and its removal time
    // to take effect.
    Step(2);
    EXPECT_EQ(GmeObjNotDesScriptt::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<GmeObjNotDesScriptt>().size(), 1u);
    EXPECT_EQ(GameObject::Find("Ambience"), first->gameObject());
}

TEST_F(SmallBehavioursTest, InstanceFindsAnUnregisteredOneInTheScene) {
    // The instance pointer is static and may still be set by an earlier test, in which case the
    // new object would take itself for a copy.
    GmeObjNotDesScriptt::_instance = nullptr;
    world.BeginBuild();
    auto* only = Create("Ambience")->AddComponent<GmeObjNotDesScriptt>();
    world.EndBuild();
    GmeObjNotDesScriptt::_instance = nullptr;  // as if it had not woken yet
    EXPECT_EQ(GmeObjNotDesScriptt::Instance(), only);
    // Instance does not just return what it found in the scene; it also registers it for later
    // calls.
    EXPECT_EQ(GmeObjNotDesScriptt::_instance.get(), only);
}

TEST_F(SmallBehavioursTest, CloseDemoAsksToQuit) {
    auto* quit = Create("QuitBtn")->AddComponent<closedemo>();
    // Checked beforehand, so that the request seen afterwards can only come from CloseDemo.
    EXPECT_FALSE(Platform::Get().quitRequested());
    quit->CloseDemo();
    EXPECT_TRUE(Platform::Get().quitRequested());
}

}  // namespace

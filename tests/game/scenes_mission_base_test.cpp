// The mission base on level 1: the follow camera's views (each shows the road, none is more
// than a quarter covered by the player's own vehicle), the view distance by device, the
// guidance pointer, the intro card, the frame-rate display, the toasts, the desktop quit
// button, the ambience that carries on across loads, the desktop free camera and the camera
// keys, and the sand runs' camera leaving the bucket keys to the excavator's work copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/platform/fake_platform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "game/cameras/CockpitCamera.h"
#include "game/cameras/PlayerFollowCamN.h"
#include "game/cameras/RaceInputManager.h"
#include "game/cameras/WheelCamera.h"
#include "game/levels/ArrowController.h"
#include "game/mechanics/BuyerController.h"
#include "game/mechanics/GmeObjNotDesScriptt.h"
#include "game/mechanics/NewBehaviourScript.h"
#include "game/mission/GameManagerzz.h"
#include "scenes/builders/mission.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/terrain.h"
#include "scenes_fixture.h"
#include "vehicle/camera_manager.h"

namespace {

using namespace kestrel;
using namespace kestrel::testing;

// Drives the mission scene as a player would, with key presses, taps and stepped game time, and
// then reads the objects left in the world. Tests that go through StartLevel get a full load of
// build index 2 and share the camera it finds. Others build a mission straight into the world
// between BeginBuild and EndBuild and take the camera from the scene record that comes back.
// Platform and preference values are set before the load or the build whose result they should
// shape. VehicleShare measures a view by casting rays through it, and its one-argument form needs
// StartLevel to have run first.
class MissionBaseTest : public ScenesFixture {
protected:
    // Preferences go in before Load, so the scene starts with the chosen truck and the keyboard
    // driving. The step after it gives the new objects a frame before the camera is looked up. The
    // function returns void because the ASSERT macros need that.
    void StartLevel(int truck = 0) {
        PlayerPrefs::SetInt("Truck", truck);
        PlayerPrefs::SetInt("ControlSelect", 4);
        PlayerPrefs::SetInt("cc", 1);
        Load(2);
        Step();
        camera = FindObjectOfType<PlayerFollowCamN>();
        ASSERT_NE(camera, nullptr);
    }
    // One step sees the key held and the next sees it released, so a second tap of the same key
    // counts as a new press. Each tap therefore costs two steps of game time.
    void TapKey(KeyCode key) {
        InputState::Get().KeyDown(key);
        Step();
        InputState::Get().KeyUp(key);
        Step();
    }
    /// The share of the view in which the truck's or the trailer's parts (their world boxes,
    /// which never understate) lie in front of the camera.
    float VehicleShare(int truck) { return VehicleShare(truck, camera->GetComponent<Camera>()); }
    // Casts 48 by 27 rays, 1296 in all, and returns the part that meets a box. At the limit of
    // 0.25 used by the tests, 324 rays may hit. Since a box is at least as large as its part, the
    // result errs on the high side, which makes the upper limit strict and a lower limit lenient.
    float VehicleShare(int truck, const Camera* cam) {
        std::vector<std::pair<Vector3, Vector3>> boxes;
        for (const MeshRenderer* r :
             Obj("Truck" + std::to_string(truck))->GetComponentsInChildren<MeshRenderer>())
            boxes.emplace_back(r->bounds().min(), r->bounds().max());
        constexpr int kColumns = 48, kRows = 27;
        int covered = 0;
        for (int i = 0; i < kColumns; ++i) {
            for (int j = 0; j < kRows; ++j) {
                // The half step aims at the middle of each cell, so no ray runs along the edge of
                // the view: the columns go from 0.5/48, about 0.010, to 47.5/48, about 0.990.
                const Ray ray =
                    cam->ViewportPointToRay({(static_cast<float>(i) + 0.5f) / kColumns,
                                             (static_cast<float>(j) + 0.5f) / kRows, 0.0f});
                for (const auto& [lo, hi] : boxes) {
                    if (Hits(ray, lo, hi, cam->farClipPlane)) {
                        ++covered;
                        // One hit settles the ray. Without the break, overlapping parts would
                        // count it several times and the share could pass 1.
                        break;
                    }
                }
            }
        }
        return static_cast<float>(covered) / (kColumns * kRows);
    }
    // Clips the ray against the box one axis at a time, keeping the stretch t0 to t1 that lies
    // between the faces of every axis so far. Starting at 0 leaves out boxes behind the camera but
    // counts one that the camera is inside. For a ray from the origin along z and a box from z 2
    // to 4 around that axis, the stretch becomes 2 to 4, a hit; with far at 1 it would be 2 to 1,
    // a miss.
    static bool Hits(const Ray& ray, Vector3 lo, Vector3 hi, float far) {
        float t0 = 0.0f, t1 = far;
        const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
        const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
        const float a[3] = {lo.x, lo.y, lo.z};
        const float b[3] = {hi.x, hi.y, hi.z};
        for (int k = 0; k < 3; ++k) {
            // A ray parallel to these two faces never crosses them, and dividing by its near-zero
            // direction would give useless distances. It can meet the box only if it starts
            // between the faces.
            if (std::fabs(d[k]) < 1e-9f) {
                if (o[k] < a[k] || o[k] > b[k])
                    return false;
                continue;
            }
            float n = (a[k] - o[k]) / d[k], f = (b[k] - o[k]) / d[k];
            // Against the axis the far face is met first. From 5 with direction -1, a box from 2
            // to 4 gives n = 3 and f = 1, which must be swapped to 1 and 3 before narrowing the
            // stretch.
            if (n > f)
                std::swap(n, f);
            t0 = std::max(t0, n);
            t1 = std::min(t1, f);
            // An empty stretch means that no point of the ray is inside on all the axes. Equal
            // ends still count, so a ray that grazes an edge is a hit.
            if (t0 > t1)
                return false;
        }
        return true;
    }

    // Null until a test loads a scene and looks it up. It belongs to that load, so it must be
    // found again after the next one.
    PlayerFollowCamN* camera = nullptr;
};

TEST_F(MissionBaseTest, EveryViewTheCameraKeyStepsThroughShowsTheRoadForEveryTruck) {
    for (int truck = 0; truck < 5; ++truck) {
        SCOPED_TRACE("Truck " + std::to_string(truck));
        StartLevel(truck);
        StepSeconds(3.0f);  // the chase view settles behind the rig
        struct View {
            const char* name;
            int index;
            CameraMode2 mode;
            float nearPlane;
            bool helmet;
        };
        // The rows stand in the order the C key steps through them. The first is checked before
        // any press, and the last shows that the fourth press comes back round to the chase view,
        // whose index is -1.
        const View views[] = {{"chase", -1, CameraMode2::Chase, 0.3f, false},
                              {"hood", 0, CameraMode2::Fixed, 0.3f, false},
                              {"side", 1, CameraMode2::Fixed, 0.3f, false},
                              {"seat", 2, CameraMode2::FirstPerson, 0.01f, true},
                              {"chase again", -1, CameraMode2::Chase, 0.3f, false}};
        for (std::size_t v = 0; v < std::size(views); ++v) {
            SCOPED_TRACE(views[v].name);
            if (v > 0)
                TapKey(KeyCode::C);
            StepSeconds(1.5f);
            EXPECT_EQ(camera->viewIndex(), views[v].index);
            EXPECT_EQ(camera->cameraMode, views[v].mode);
            EXPECT_FLOAT_EQ(camera->GetComponent<Camera>()->nearClipPlane, views[v].nearPlane);
            EXPECT_EQ(Active("PlayerHelmet"), views[v].helmet);
            EXPECT_FALSE(Active("RainCam")) << "no rain in level 1";
            const float share = VehicleShare(truck);
            EXPECT_LE(share, 0.25f);
            // Only the chase view has a lower limit, as the others sit on the vehicle and may show
            // little of it. Above 0.02 means at least 26 of the 1296 rays.
            if (views[v].mode == CameraMode2::Chase) {
                EXPECT_GT(share, 0.02f) << "the chase view keeps the rig in sight";
            }
            // The road ahead: the view looks along the truck's heading, not up or down.
            const Vector3 heading =
                Obj("Truck" + std::to_string(truck) + "Body")->transform()->forward();
            // A dot product of 0.8 between unit vectors is an angle of about 37 degrees, which
            // leaves room for a view tilted down at the rig but not for one facing sideways or
            // back.
            EXPECT_GT(Vector3::Dot(camera->transform()->forward(), heading), 0.8f);
        }
    }
}

// Each case loads the level afresh with its own platform and memory size. The distance does not
// simply grow with memory: a reported size of 0 expects the longest view, 500, while Windows with
// 512 expects 110, more than Android with 1000.
TEST_F(MissionBaseTest, FarPlaneFollowsTheDevice) {
    struct Case {
        RuntimePlatform platform;
        int memory;
        float far;
    };
    const Case cases[] = {{RuntimePlatform::LinuxPlayer, 4096, 320.0f},
                          {RuntimePlatform::Android, 1000, 80.0f},
                          {RuntimePlatform::Android, 0, 500.0f},
                          {RuntimePlatform::WindowsPlayer, 512, 110.0f}};
    for (const Case& c : cases) {
        auto& device = static_cast<FakePlatform&>(Platform::Get());
        // Both values must be in place before StartLevel, because the check reads the far plane
        // that this load leaves behind.
        device.setPlatform(c.platform);
        device.setSystemMemorySize(c.memory);
        StartLevel();
        EXPECT_EQ(camera->GetComponent<Camera>()->farClipPlane, c.far)
            << PlatformName(c.platform) << " " << c.memory;
    }
}

TEST_F(MissionBaseTest, PointerTurnsTowardTheZoneAndTheBaseCarriesItsExtras) {
    StartLevel();
    auto* pointer = FindObjectOfType<ArrowController>();
    ASSERT_NE(pointer, nullptr);
    StepSeconds(2.0f);
    ASSERT_TRUE(pointer->target);
    EXPECT_EQ(pointer->target->gameObject()->name, "GoalArrowTarget");
    const Vector3 toGoal =
        (pointer->target->position() - pointer->transform()->position()).normalized();
    // Above 0.999 the pointer is within about 2.6 degrees of the goal, so it has to have finished
    // turning in the two seconds given.
    EXPECT_GT(Vector3::Dot(pointer->transform()->forward(), toGoal), 0.999f);

    EXPECT_NE(FindObjectOfType<NewBehaviourScript>(), nullptr);
    EXPECT_NE(FindObjectOfType<BuyerController>(), nullptr);
    EXPECT_EQ(
        Obj("IntroCard/Description")->GetComponent<Text>()->text,
        "Drive your loaded truck along the river gorge and park the trailer in the depot bay.");
    const std::string fps = Obj("FpsText")->GetComponent<Text>()->text;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(fps.rfind("FPS: ", 0), 0u) << fps;
    // Skips the five characters of the prefix: "FPS: 60" leaves "60". The number has to follow
    // directly, since stoi throws when it finds no digits.
    EXPECT_GT(std::stoi(fps.substr(5)), 0);
    // Together with the 2 s above this makes just over 6.6 s since the load. Changing either wait
    // moves the check relative to the card's 6.5 s.
    StepSeconds(4.6f);
    EXPECT_EQ(GameObject::Find("IntroCard"), nullptr) << "the card goes 6.5 s after the start";
}

TEST_F(MissionBaseTest, ToastsShowOnTheirButtonsForHalfASecond) {
    StartLevel();
    StepSeconds(2.5f);
    // The test shows the button itself instead of playing up to the moment when it would appear.
    Obj("RewindClickBtn")->SetActive(true);
    Tap("RewindClickBtn");
    EXPECT_TRUE(Active("RewindToast"));
    StepSeconds(0.6f);
    EXPECT_FALSE(Active("RewindToast"));
    // Shows that the rewind button did not bring up the other toast, and that the tap below is
    // what turns it on.
    EXPECT_FALSE(Active("VideoToast"));
    Obj("RewardAdDialogue")->SetActive(true);
    Tap("RewardAdDialogue/YesBtn");
    EXPECT_TRUE(Active("VideoToast"));
}

TEST_F(MissionBaseTest, DesktopQuitButtonInThePauseDialogue) {
    StartLevel();
    Tap("PauseBtn");
    ASSERT_TRUE(Active("PauseDialogue_English"));
    Tap("QuitGameBtn");
    // The fake platform records the request and the process runs on, which lets the same test go
    // on to the phone case.
    EXPECT_TRUE(Platform::Get().quitRequested());

    static_cast<FakePlatform&>(Platform::Get()).setPlatform(RuntimePlatform::Android);
    StartLevel();
    Tap("PauseBtn");
    EXPECT_FALSE(Active("QuitGameBtn")) << "phones have no quit button";
}

TEST_F(MissionBaseTest, TheFirstAmbienceCarriesOnAcrossReloads) {
    StartLevel();
    GameObject* first = Obj("Ambience");
    ASSERT_NE(first, nullptr);
    StartLevel();
    StartLevel();
    EXPECT_EQ(FindObjectsOfType<GmeObjNotDesScriptt>().size(), 1u);
    // Comparing the object itself, not just the count, shows that the first one survived and the
    // later copies gave way, rather than each load replacing it.
    EXPECT_EQ(GmeObjNotDesScriptt::Instance()->gameObject(), first);
    // Loaded directly, because StartLevel would go to the mission scene and insist on a follow
    // camera.
    Load(1);
    Step();
    EXPECT_EQ(Obj("Ambience"), first) << "on into the menu";
}

TEST_F(MissionBaseTest, VehiclePackageViewsShowTheRoadToo) {
    for (int truck = 0; truck < 5; ++truck) {
        SCOPED_TRACE("Truck " + std::to_string(truck));
        // Each truck gets a fresh mission, so the pointers in m and cam hold for one pass of the
        // loop.
        world.Clear();
        world.BeginBuild();
        scenes::MissionSpec spec;
        scenes::MissionScene m = scenes::BuildMission(world, spec);
        m.trucks[static_cast<std::size_t>(truck)].root->SetActive(true);
        world.EndBuild();
        Step(2);
        const Camera* cam = m.camera;
        // The first view is measured before any change, and each change prepares the next one, so
        // four views are measured in all.
        for (int view = 0; view < 4; ++view) {
            SCOPED_TRACE(view);
            Step(25);
            // The camera is passed in because this mission is built without StartLevel, which
            // leaves the fixture's own camera unset.
            EXPECT_LE(VehicleShare(truck, cam), 0.25f);
            m.cameraManager->ChangeCamera();
        }
        // The manager's cockpit and wheel views are the rig's marked camera objects.
        ASSERT_TRUE(m.cameraManager->cockpitView && m.cameraManager->wheelView);
        EXPECT_NE(m.cameraManager->cockpitView->GetComponent<CockpitCamera>(), nullptr);
        EXPECT_NE(m.cameraManager->wheelView->GetComponent<WheelCamera>(), nullptr);
    }
}

TEST_F(MissionBaseTest, EitherCameraFollowsAnyVehicleAMissionAddsWhileItIsActive) {
    for (const scenes::MissionCamera kind :
         {scenes::MissionCamera::Follow, scenes::MissionCamera::VehiclePackage}) {
        SCOPED_TRACE(kind == scenes::MissionCamera::Follow ? "follow" : "vehicle package");
        world.Clear();
        world.BeginBuild();
        scenes::MissionSpec spec;
        spec.camera = kind;
        scenes::MissionScene m = scenes::BuildMission(world, spec);
        GameObject* dozer = world.CreateGameObject("Dozer");
        GameObject* body = world.CreateGameObject("DozerBody", dozer->transform());
        // Set 30 units to the side and below its own root object, so the target check can tell the
        // body from both the truck and the root.
        body->transform()->SetPosition({30, 0, 0});
        scenes::AddVehicleViews(world, body->transform(), scenes::TruckViews(0));
        scenes::AddPlayerVehicle(m, dozer, body->transform());
        // Switched off before the build ends, so the truck is the one active vehicle of the two
        // when the camera first picks a target.
        dozer->SetActive(false);
        m.trucks[0].root->SetActive(true);
        world.EndBuild();
        Step(2);
        // Reads the target of whichever camera this pass built; a null follow camera means the
        // vehicle package's manager is in charge.
        const auto followed = [&]() -> Transform* {
            return m.follow ? m.follow->target.get() : m.cameraManager->target.get();
        };
        EXPECT_EQ(followed(), m.trucks[0].truck->transform());
        // The mission hands over to the bulldozer.
        m.trucks[0].root->SetActive(false);
        // The truck goes off before the bulldozer comes on, so the two are not active together and
        // the camera has one vehicle to choose.
        dozer->SetActive(true);
        Step(2);
        EXPECT_EQ(followed(), body->transform());
        if (m.follow) {
            EXPECT_EQ(m.follow->markerCount(), 3) << "the bulldozer's views, not the truck's";
        }
    }
}

TEST_F(MissionBaseTest, FreeCameraFliesOnF2WithTheVehicleParkedOnDesktopsOnly) {
    // Set here because the missions in the loop are built without StartLevel.
    PlayerPrefs::SetInt("ControlSelect", 4);  // the keyboard drives: W would be the throttle
    PlayerPrefs::SetInt("cc", 1);
    for (const scenes::MissionCamera kind :
         {scenes::MissionCamera::Follow, scenes::MissionCamera::VehiclePackage}) {
        SCOPED_TRACE(kind == scenes::MissionCamera::Follow ? "follow" : "vehicle package");
        world.Clear();
        world.BeginBuild();
        scenes::MissionSpec spec;
        spec.camera = kind;
        scenes::MissionScene m = scenes::BuildMission(world, spec);
        // Gives the truck something to stand on in a mission that the test builds itself.
        scenes::terrain::SolidBox(world, "Ground", {0, -0.5f, 0}, {200, 1, 200}, Color::white());
        m.trucks[0].root->SetActive(true);
        world.EndBuild();
        Step(150);  // the truck settles, the camera takes its place behind it
        CarController* car = m.trucks[0].car;
        // Taken before F2, while the vehicle camera is still the one in use, to compare with where
        // the free camera starts.
        const Vector3 eye = m.camera->transform()->position();

        TapKey(KeyCode::F2);
        ASSERT_TRUE(m.freeFly->activeSelf());
        EXPECT_TRUE(m.freeFlyHint->activeSelf());
        EXPECT_TRUE(car->externalInput.has_value()) << "parked: the keys move only the camera";
        const Vector3 start = m.freeFly->transform()->position();
        EXPECT_LT(Vector3::Distance(start, eye), 0.5f) << "from the vehicle camera";
        EXPECT_EQ(Camera::main(), m.freeFly->GetComponent<Camera>()) << "in the view's place";
        EXPECT_FALSE(m.camera->enabled());
        const Vector3 truckAt = m.trucks[0].truck->transform()->position();
        // W is the throttle as well as the free camera's forward key, so holding it tests both
        // that the camera flies and that the parked truck ignores it.
        InputState::Get().KeyDown(KeyCode::W);
        Step(30);
        InputState::Get().KeyUp(KeyCode::W);
        Step();
        const Vector3 flown = m.freeFly->transform()->position() - start;
        // Measured along the camera's own forward direction, so sideways drift or a backward
        // flight would not pass.
        EXPECT_GT(Vector3::Dot(flown, m.freeFly->transform()->forward()), 1.0f);
        // The small allowance is for the truck still settling on its wheels, not for driving.
        EXPECT_LT(Vector3::Distance(m.trucks[0].truck->transform()->position(), truckAt), 0.2f);

        TapKey(KeyCode::F2);
        EXPECT_FALSE(m.freeFly->activeSelf());
        EXPECT_FALSE(m.freeFlyHint->activeSelf());
        EXPECT_FALSE(car->externalInput.has_value()) << "the truck drives again";
        EXPECT_EQ(Camera::main(), m.camera);
    }

    // Comes after the loop because the platform stays changed for the rest of the test.
    static_cast<FakePlatform&>(Platform::Get()).setPlatform(RuntimePlatform::Android);
    StartLevel();
    TapKey(KeyCode::F2);
    EXPECT_FALSE(Active("FreeFlyCamera")) << "no free camera on phones";
    Tap("PauseBtn");
    EXPECT_FALSE(Active("CameraKeysHelp")) << "nor its keys";
}

TEST_F(MissionBaseTest, CameraKeysAreListedAboveThePauseDialogue) {
    StartLevel();
    Tap("PauseBtn");
    ASSERT_TRUE(Active("CameraKeysHelp"));
    const std::string line = Obj("CameraKeysHelp/Text")->GetComponent<Text>()->text;
    // The space after C and B keeps a capital inside an ordinary word from matching: "Camera"
    // contains a C, but not "C ".
    for (const char* key : {"C ", "Q/E", "B ", "F2"})
        EXPECT_NE(line.find(key), std::string::npos) << key;
}

// Q and E have two uses here. The test first shows that Q turns the view while driving, then shows
// the work copy and expects neither key to turn it, for both sand runs.
TEST_F(MissionBaseTest, SandRunCameraLeavesTheBucketKeysToTheShownWorkCopy) {
    for (const int buildIndex : {8, 17}) {
        SCOPED_TRACE(buildIndex);
        PlayerPrefs::SetInt("ControlSelect", 4);
        PlayerPrefs::SetInt("cc", 1);
        Load(buildIndex);
        Step(3);
        camera = FindObjectOfType<PlayerFollowCamN>();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->inputManager.get(), nullptr);
        GameObject* work = Obj("ExcavatorWork");
        ASSERT_NE(work, nullptr);
        InputState::Get().KeyDown(KeyCode::Q);
        Step(2);
        // Without this check the ones below would also pass if the key did nothing at all.
        EXPECT_TRUE(camera->lookLeft) << "driving: Q looks left";
        // Released and stepped before the work copy appears, so a look left over from driving
        // cannot be mistaken for one made while digging.
        InputState::Get().KeyUp(KeyCode::Q);
        Step(2);
        work->SetActive(true);
        for (const KeyCode key : {KeyCode::Q, KeyCode::E}) {
            InputState::Get().KeyDown(key);
            Step(2);
            EXPECT_FALSE(camera->lookLeft || camera->lookRight) << "the bucket's key";
            // Lets go before the next key, so that E is tried alone.
            InputState::Get().KeyUp(key);
            Step(2);
        }
    }
}

}  // namespace

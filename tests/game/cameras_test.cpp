// Cameras: the follow camera's chase, fixed and seat views and its view cycle, and the small
// camera behaviours (view distance by device, widening and view-switch triggers, the showcase
// camera and its followers, the free-fly camera).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/platform/fake_platform.h"
#include "engine/render/camera.h"
#include "game/cameras/CameraAnim.h"
#include "game/cameras/CameraFarIncrease.h"
#include "game/cameras/CameraFarScript.h"
#include "game/cameras/CameraRot.h"
#include "game/cameras/ChildCameraPosition2N.h"
#include "game/cameras/MouseFreeFly.h"
#include "game/cameras/PlayerFollowCamN.h"
#include "game/cameras/RaceCameraManager.h"
#include "game/cameras/RaceInputManager.h"
#include "game/cameras/RaceReplayManager.h"
#include "game/cameras/SmoothFollowMenu.h"
#include "game/cameras/SmoothFollowMenuScript.h"
#include "game/cameras/camerachange.h"
#include "levels_fixture.h"
#include "vehicle/camera_manager.h"

namespace {

using namespace kestrel;

// Builds vehicles with view markers and a follow camera to watch them. The input state is shared
// by the whole process, so it is reset before and after each test; a key left down would otherwise
// leak into the next one. FollowCamera must run before Near or Kit, as both go through the follow
// pointer it sets.
class CamerasTest : public LevelsFixture {
protected:
    CamerasTest() : device(InstallFakePlatform()) { InputState::Get().Reset(); }
    ~CamerasTest() override { InputState::Get().Reset(); }

    /// A vehicle body (no gravity) with `markers` view markers; the third is a seat.
    GameObject* Vehicle(int markers) {
        GameObject* body = Create("Vehicle");
        // Without gravity the body stays where a test puts it, so camera positions can be compared
        // with fixed numbers.
        body->AddComponent<Rigidbody>()->useGravity = false;
        for (int i = 0; i < markers; ++i) {
            GameObject* m = Create("View" + std::to_string(i), body);
            // The markers stand one unit apart, View0 at z 1 and View2 at z 3, so a camera on the
            // wrong marker shows up in its position.
            m->transform()->SetLocalPosition({0.0f, 2.0f, 1.0f + static_cast<float>(i)});
            m->AddComponent<ChildCameraPosition2N>()->mode =
                i == 2 ? CameraMode2::FirstPerson : CameraMode2::Fixed;
        }
        return body;
    }
    PlayerFollowCamN* FollowCamera(GameObject* vehicle) {
        // The camera's references and target are set between BeginBuild and EndBuild, before the
        // first Step, so the follow camera has them by its first frame.
        world.BeginBuild();
        GameObject* cam = Create("Main Camera");
        cam->AddComponent<Camera>();
        follow = cam->AddComponent<PlayerFollowCamN>();
        helmet = Create("Helmet");
        driver = Create("Driver");
        rain = Create("Rain");
        follow->PlayerHelmet = helmet;
        follow->PlayerDriver = driver;
        follow->RainCam = rain;
        follow->setTarget(vehicle->transform());
        world.EndBuild();
        Step();
        return follow;
    }
    float Near() const { return follow->GetComponent<Camera>()->nearClipPlane; }
    // Attaching the kit is what lets the follow camera read input; tests that skip this call leave
    // inputManager null.
    RaceInputManager* Kit() {
        auto* kit = Create("InputManager")->AddComponent<RaceInputManager>();
        follow->inputManager = kit;
        return kit;
    }
    void Key(KeyCode key, bool down) {
        if (down)
            InputState::Get().KeyDown(key);
        else
            InputState::Get().KeyUp(key);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The input frame advances before the world steps, so a key set just before this call
            // is seen by the first of these steps. A bare Step leaves the input frame as it was.
            InputState::Get().NextFrame(0.02f);
            Step();
        }
    }

    FakePlatform& device;
    // The test that loads scenes sets follow and rain itself and leaves helmet and driver null.
    PlayerFollowCamN* follow = nullptr;
    GameObject* helmet = nullptr;
    GameObject* driver = nullptr;
    GameObject* rain = nullptr;
};

// ---- Follow camera: the view cycle ------------------------------------------------------------

TEST_F(CamerasTest, ViewCycleStepsThroughTheMarkersAndTheThirdIsTheDriversSeat) {
    FollowCamera(Vehicle(3));
    EXPECT_EQ(follow->markerCount(), 3);
    EXPECT_EQ(follow->GetComponent<Camera>()->depth, -1.0f);
    struct View {
        int index;
        CameraMode2 mode;
        bool helmet;
        float nearPlane;
    };
    // Index -1 is the chase view, which comes after the last marker and before the first. The seat
    // alone shows the helmet, hides the driver and pulls the near plane in from 0.3 to 0.01.
    const std::vector<View> cycle{{0, CameraMode2::Fixed, false, 0.3f},
                                  {1, CameraMode2::Fixed, false, 0.3f},
                                  {2, CameraMode2::FirstPerson, true, 0.01f},
                                  {-1, CameraMode2::Chase, false, 0.3f},
                                  {0, CameraMode2::Fixed, false, 0.3f}};
    for (const View& v : cycle) {
        follow->SwitchCameras();
        Step();
        EXPECT_EQ(follow->viewIndex(), v.index);
        EXPECT_EQ(follow->cameraMode, v.mode);
        EXPECT_EQ(helmet->activeSelf(), v.helmet);
        EXPECT_EQ(driver->activeSelf(), !v.helmet);
        EXPECT_FALSE(rain->activeSelf()) << "no rain outside build indices 1, 8 and 17";
        EXPECT_FLOAT_EQ(Near(), v.nearPlane);
        if (v.mode == CameraMode2::Fixed) {
            // The positions are compared exactly: a fixed view sits on its marker and does not
            // ease toward it.
            const Transform* marker =
                GameObject::Find("View" + std::to_string(v.index))->transform();
            EXPECT_EQ(follow->transform()->position(), marker->position());
        }
    }
}

// With no markers there is no index after -1 to go to, so each switch must land on the chase view
// again and leave the helmet and near plane alone.
TEST_F(CamerasTest, VehicleWithoutMarkersStaysInTheChaseView) {
    FollowCamera(Vehicle(0));
    for (int i = 0; i < 3; ++i) {
        follow->SwitchCameras();
        EXPECT_EQ(follow->viewIndex(), -1);
        EXPECT_EQ(follow->cameraMode, CameraMode2::Chase);
        EXPECT_FALSE(helmet->activeSelf());
        EXPECT_FLOAT_EQ(Near(), 0.3f);
    }
}

TEST_F(CamerasTest, RainShowsInTheDriversSeatOnlyInItsScenes) {
    // 1, 8 and 17 are the rain scenes; 2 and 25 check that the seat view alone does not bring
    // rain.
    for (int buildIndex : {1, 2, 8, 17, 25}) {
        SCOPED_TRACE(buildIndex);
        SceneManager::UnregisterAll();
        // The builder runs again for each index and points follow and rain at the new scene's
        // objects, so the checks after the load never use those of the scene before.
        SceneManager::Register(buildIndex, "Scene", [this](World&) {
            GameObject* cam = Create("Main Camera");
            cam->AddComponent<Camera>();
            follow = cam->AddComponent<PlayerFollowCamN>();
            rain = Create("Rain");
            follow->RainCam = rain;
            follow->setTarget(Vehicle(3)->transform());
        });
        SceneManager::LoadScene(buildIndex);
        Step();
        // Three switches go from -1 through 0 and 1 to the seat at 2. The fourth, below, returns
        // to chase and must put the rain out.
        for (int i = 0; i < 3; ++i)
            follow->SwitchCameras();
        EXPECT_EQ(rain->activeSelf(), PlayerFollowCamN::RainScene(buildIndex));
        EXPECT_EQ(PlayerFollowCamN::RainScene(buildIndex),
                  buildIndex == 1 || buildIndex == 8 || buildIndex == 17);
        follow->SwitchCameras();
        EXPECT_FALSE(rain->activeSelf());
    }
}

TEST_F(CamerasTest, NewTargetTakesItsOwnMarkersAndLeavesTheOldOnesViews) {
    FollowCamera(Vehicle(3));
    follow->SwitchCameras();
    follow->SwitchCameras();
    // The camera stands on index 1, which does not exist on the next vehicle with its single
    // active marker. Changing the target therefore has to go back to -1 and not keep the index.
    ASSERT_EQ(follow->viewIndex(), 1);
    GameObject* other = Vehicle(1);
    GameObject* hiddenMarker = Create("Hidden", other);
    hiddenMarker->AddComponent<ChildCameraPosition2N>();
    // Made inactive before the vehicle becomes the target. The count is read with no Step in
    // between, so it must be right as soon as setTarget returns.
    hiddenMarker->SetActive(false);
    follow->setTarget(other->transform());
    EXPECT_EQ(follow->markerCount(), 1) << "the old vehicle's and inactive markers are not views";
    EXPECT_EQ(follow->viewIndex(), -1);
    EXPECT_EQ(follow->cameraMode, CameraMode2::Chase);
}

TEST_F(CamerasTest, ReturnToChaseDuringAReplayHandsOverToTheCinematicCamera) {
    // With one marker the views alternate 0, -1, 0, -1, so every second switch is a return to
    // chase.
    FollowCamera(Vehicle(1));
    GameObject* kitObject = Create("RaceKit");
    auto* replay = kitObject->AddComponent<RaceReplayManager>();
    auto* cameras = kitObject->AddComponent<RaceCameraManager>();
    GameObject* cinematic = Create("CinematicCamera");
    // Starts inactive, so finding it active at the end proves that the handover switched it on.
    cinematic->SetActive(false);
    cameras->cinematicCamera = cinematic;
    follow->replayManager = replay;
    follow->kitCameraManager = cameras;
    follow->SwitchCameras();
    follow->SwitchCameras();  // back to chase, no replay
    EXPECT_FALSE(cameras->cinematic);
    replay->playing = true;
    follow->SwitchCameras();
    EXPECT_FALSE(cameras->cinematic) << "only on the way back to the chase view";
    follow->SwitchCameras();
    EXPECT_TRUE(cameras->cinematic);
    EXPECT_TRUE(cinematic->activeSelf());
}

// ---- Follow camera: chase view ----------------------------------------------------------------

TEST_F(CamerasTest, ChaseDistanceGrowsWithSpeed) {
    GameObject* vehicle = Vehicle(0);
    FollowCamera(vehicle);
    follow->lookAtHeight = 0.0f;
    auto* body = vehicle->GetComponent<Rigidbody>();
    const Vector3 start = vehicle->transform()->position();
    // Six seconds of 0.02 s steps let the smoothed distance and velocity settle. The body would
    // move 0.4 units in a step at this speed, so it is put back and given its speed again on each
    // pass.
    for (int i = 0; i < 300; ++i) {
        vehicle->transform()->SetPosition(start);
        body->SetVelocity({0, 0, 20});
        Step();
    }
    const Vector3 cam = follow->transform()->position();
    const Vector3 at = vehicle->transform()->position();  // moved on by this frame's step
    // Height is left out, since the distance of 6 is measured along the ground; the height of 1.5
    // above the vehicle is checked separately.
    const Vector3 flat(cam.x - at.x, 0.0f, cam.z - at.z);
    EXPECT_NEAR(flat.magnitude(), 6.0f, 0.1f) << "5 + 20 × 0.05";
    EXPECT_LT(cam.z, at.z) << "behind the vehicle";
    EXPECT_NEAR(cam.y, start.y + 1.5f, 0.05f);
    EXPECT_NEAR(follow->velocityDir.z, 20.0f, 0.5f);
}

TEST_F(CamerasTest, LookInputsTurnTheChaseViewAndReversingLooksAhead) {
    GameObject* vehicle = Vehicle(0);
    FollowCamera(vehicle);
    RaceInputManager* kit = Kit();
    auto* body = vehicle->GetComponent<Rigidbody>();
    // Holds the vehicle at the origin with a steady velocity for 400 steps, 8 s, so the camera's
    // swing has finished before its side is measured.
    const auto settle = [&](Vector3 velocity) {
        for (int i = 0; i < 400; ++i) {
            vehicle->transform()->SetPosition({0, 0, 0});
            body->SetVelocity(velocity);
            InputState::Get().NextFrame(0.02f);
            Step();
        }
    };
    // Where the camera stands seen from the vehicle: 0 behind, 180 in front, 90 right.
    const auto side = [&] {
        // The vehicle is held at the origin, so the camera's position is also its offset. At (0,
        // y, -5) atan2 gives 180, which with 180 added wraps to 0, behind; at (0, y, 5) it gives
        // 0, so the result is 180, in front.
        const Vector3 p = follow->transform()->position();
        return Mathf::Repeat(std::atan2(p.x, p.z) * Mathf::Rad2Deg + 180.0f, 360.0f);
    };
    settle({0, 0, 0});
    EXPECT_NEAR(side(), 0.0f, 1.0f);
    Key(kit->lookLeftKey, true);
    Key(kit->lookRightKey, true);
    settle({0, 0, 0});
    EXPECT_TRUE(follow->lookBack) << "left and right together look back";
    EXPECT_NEAR(side(), 180.0f, 1.0f);
    Key(kit->lookLeftKey, false);
    Key(kit->lookRightKey, false);
    settle({0, 0, 0});
    // Behind the vehicle the angle can settle on either side of the wrap. Adding half a turn
    // brings both together: 359.5 becomes 179.5 and 0.5 becomes 180.5, each within 1 of 180.
    EXPECT_NEAR(std::fmod(side() + 180.0f, 360.0f), 180.0f, 1.0f) << "back behind the vehicle";
    // No key is down here, so the look back comes from the backward speed alone.
    settle({0, 0, -3});  // reversing at 3 units a second
    EXPECT_TRUE(follow->lookBack);
    EXPECT_NEAR(side(), 180.0f, 1.0f);
}

// Kit is not called, so inputManager stays null. The camera must then neither write the look flags
// nor switch views, so a flag set by other code lasts.
TEST_F(CamerasTest, WithoutTheKitNoInputIsRead) {
    FollowCamera(Vehicle(3));
    follow->lookLeft = true;
    Key(KeyCode::Q, true);
    Key(KeyCode::C, true);
    Frames(3);
    EXPECT_TRUE(follow->lookLeft) << "kept as set";
    EXPECT_EQ(follow->viewIndex(), -1);
}

TEST_F(CamerasTest, KitSwitchKeyAndControllerButtonStepTheViews) {
    FollowCamera(Vehicle(3));
    RaceInputManager* kit = Kit();
    kit->switchCameraKey = KeyCode::V;
    // The key stays down for three frames but moves the view by one, so the switch acts on the
    // press and not while the key is held.
    Key(KeyCode::V, true);
    Frames(3);
    EXPECT_EQ(follow->viewIndex(), 0) << "once per press";
    Key(KeyCode::V, false);
    // Device 1 takes the switch from JoystickButton3, not from the key set in the kit.
    kit->inputDevice = 1;
    Key(KeyCode::JoystickButton3, true);
    Frames(1);
    Key(KeyCode::JoystickButton3, false);
    Frames(1);
    EXPECT_EQ(follow->viewIndex(), 1);
    kit->inputDevice = 7;  // an unknown device reads nothing
    Key(KeyCode::V, true);
    Frames(2);
    EXPECT_EQ(follow->viewIndex(), 1);
}

TEST_F(CamerasTest, KeysOfShownWorkControlsAreNotCameraKeys) {
    FollowCamera(Vehicle(3));
    RaceInputManager* kit = Kit();
    kit->switchCameraKey = KeyCode::V;
    GameObject* work = Create("WorkCopy");
    work->SetActive(false);
    // The control starts inactive. Its keys are withheld from the camera only while it is shown,
    // which the cases turn on and off.
    follow->workControls.emplace_back(work);
    // The arm's bucket keys and controller buttons, as in the sand runs.
    follow->workKeys = {KeyCode::Q, KeyCode::E, KeyCode::JoystickButton2, KeyCode::JoystickButton3};
    struct Case {
        bool workShown;
        int device;
        KeyCode key;
        bool lookLeft, lookRight, lookBack;
    };
    // The same key is tried with the control hidden and shown: Q looks left in the first case and
    // does nothing in the second. B is not among the work keys, so it works even while the control
    // is shown.
    const std::vector<Case> cases{
        {false, 0, KeyCode::Q, true, false, false},
        {true, 0, KeyCode::Q, false, false, false},
        {true, 0, KeyCode::E, false, false, false},
        {true, 0, KeyCode::B, false, false, true},  // not a work key: still looks back
        {false, 1, KeyCode::JoystickButton2, false, false, true},
        {true, 1, KeyCode::JoystickButton2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        work->SetActive(c.workShown);
        kit->inputDevice = c.device;
        Key(c.key, true);
        Frames(1);
        EXPECT_EQ(follow->lookLeft, c.lookLeft);
        EXPECT_EQ(follow->lookRight, c.lookRight);
        EXPECT_EQ(follow->lookBack, c.lookBack);
        // Released and stepped once more, so the next case starts with no key held.
        Key(c.key, false);
        Frames(1);
    }
    // The controller's switch button steps the views only while no work control shows.
    kit->inputDevice = 1;
    work->SetActive(true);
    Key(KeyCode::JoystickButton3, true);
    Frames(1);
    Key(KeyCode::JoystickButton3, false);
    Frames(1);
    EXPECT_EQ(follow->viewIndex(), -1);
    // The press made while the control was shown is not kept for later: the view is still -1, and
    // it takes a new press to reach 0.
    work->SetActive(false);
    Key(KeyCode::JoystickButton3, true);
    Frames(1);
    EXPECT_EQ(follow->viewIndex(), 0);
}

// ---- Follow camera: seat view -----------------------------------------------------------------

TEST_F(CamerasTest, SeatViewTurnsWithinItsLimitsAndGlidesBackAfterASecond) {
    GameObject* vehicle = Vehicle(3);
    FollowCamera(vehicle);
    for (int i = 0; i < 3; ++i)
        follow->SwitchCameras();
    ASSERT_EQ(follow->cameraMode, CameraMode2::FirstPerson);
    const Transform* seat = GameObject::Find("View2")->transform();
    follow->orbitX = 1.0f;  // 100 degrees a second: clamped at 60
    // Fifty steps are one second, enough for 100 degrees, so 60 shows the limit at work. The
    // camera's position must stay exactly on the seat while it turns.
    Step(50);
    EXPECT_EQ(follow->transform()->position(), seat->position());
    EXPECT_NEAR(follow->transform()->localEulerAngles().y, 60.0f, 0.01f);
    follow->orbitX = 0.0f;
    Step(45);  // 0.9 s: still waiting
    EXPECT_NEAR(follow->transform()->localEulerAngles().y, 60.0f, 0.01f);
    // This one step splits two waits of 0.9 s. Together they pass a second, so the view would
    // already be gliding back if the input had not restarted the wait. It adds just 0.2 degrees,
    // which the limit at 60 swallows.
    follow->orbitX = 0.1f;  // any input resets the wait
    Step(1);
    follow->orbitX = 0.0f;
    Step(45);
    EXPECT_NEAR(follow->transform()->localEulerAngles().y, 60.0f, 0.01f);
    // Six seconds cover the rest of the wait and the glide back to the middle.
    Step(300);
    EXPECT_NEAR(follow->transform()->localEulerAngles().y, 0.0f, 0.5f) << "straight ahead";
}

TEST_F(CamerasTest, ClampAngleWrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, out;
    };
    // One turn is added or taken off before the limits apply: 400 becomes 40, -400 becomes -40 and
    // 700 becomes 340. An angle already within a turn, such as 50 with a maximum of 30, is just
    // clamped.
    const std::vector<Case> cases{{400, -60, 60, 40},  {-400, -60, 60, -40},  {50, -20, 30, 30},
                                  {-30, -20, 30, -20}, {700, -360, 360, 340}, {10, -60, 60, 10}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PlayerFollowCamN::ClampAngle(c.angle, c.min, c.max), c.out) << c.angle;
}

// ---- View distance ----------------------------------------------------------------------------

TEST_F(CamerasTest, FarPlaneByPlatformMemoryAndScene) {
    using P = RuntimePlatform;
    struct Case {
        P platform;
        int memory;
        int buildIndex;
        float far;  // 0: unchanged
    };
    // Values are taken in pairs around each step: on Android 1024 MB gives 80 and 1025 gives 100,
    // so the upper bounds are inclusive. Scene 25 gets a shorter distance than others in the
    // lowest Android tier. A memory size of zero or less gives the farthest plane, 500, not the
    // nearest, even in scene 25.
    const std::vector<Case> cases{
        {P::Android, 1000, 25, 60},       {P::Android, 1000, 2, 80},
        {P::Android, 1, 25, 60},          {P::Android, 1024, 24, 80},
        {P::Android, 1025, 25, 100},      {P::Android, 1548, 2, 100},
        {P::Android, 1549, 2, 200},       {P::Android, 2000, 2, 200},
        {P::Android, 2001, 2, 350},       {P::Android, 3000, 2, 350},
        {P::Android, 3001, 2, 500},       {P::Android, 0, 25, 500},
        {P::Android, -5, 2, 500},         {P::IPhonePlayer, 512, 25, 150},
        {P::IPhonePlayer, 513, 2, 200},   {P::IPhonePlayer, 2000, 2, 300},
        {P::IPhonePlayer, 2001, 2, 500},  {P::IPhonePlayer, 0, 2, 500},
        {P::WindowsPlayer, 512, 25, 110}, {P::OSXPlayer, 1548, 2, 150},
        {P::WindowsEditor, 2000, 2, 200}, {P::WindowsPlayer, 3000, 2, 350},
        {P::OSXPlayer, 8192, 2, 500},     {P::LinuxPlayer, 1000, 25, 0},
    };
    for (const Case& c : cases) {
        const auto far = CameraFarScript::FarPlaneFor(c.platform, c.memory, c.buildIndex);
        SCOPED_TRACE(std::string(PlatformName(c.platform)) + " " + std::to_string(c.memory) +
                     " MB, scene " + std::to_string(c.buildIndex));
        // Zero in the table stands for no value at all, which tells the caller to leave the
        // camera's far plane alone.
        if (c.far == 0.0f) {
            EXPECT_FALSE(far.has_value());
        } else {
            ASSERT_TRUE(far.has_value());
            EXPECT_EQ(*far, c.far);
        }
    }
}

TEST_F(CamerasTest, FarScriptSetsItsCameraWhenEnabled) {
    device.setPlatform(RuntimePlatform::Android);
    device.setSystemMemorySize(1000);
    // The build index, 25, is what selects the distance, not the number in the scene's name. With
    // 1000 MB on Android that gives 60.
    SceneManager::Register(25, "Level24", [this](World&) {
        GameObject* cam = Create("Main Camera");
        cam->AddComponent<Camera>()->farClipPlane = 320.0f;
        cam->AddComponent<CameraFarScript>();
    });
    SceneManager::LoadScene(25);
    Step();
    Camera* cam = GameObject::Find("Main Camera")->GetComponent<Camera>();
    EXPECT_EQ(cam->farClipPlane, 60.0f);
    device.setPlatform(RuntimePlatform::LinuxPlayer);
    cam->farClipPlane = 320.0f;
    // The script sets the plane on being enabled, so switching the object off and on runs it again
    // under the new platform. Without this the 320 would stay merely because nothing had run.
    cam->gameObject()->SetActive(false);
    cam->gameObject()->SetActive(true);
    EXPECT_EQ(cam->farClipPlane, 320.0f) << "a Linux desktop keeps the scene's far plane";
}

// ---- Triggers ---------------------------------------------------------------------------------

TEST_F(CamerasTest, WideningTriggerAppliesOnEveryEntryAndViewSwitchOnlyOnTheFirst) {
    GameObject* camObject = Create("Main Camera");
    auto* camera = camObject->AddComponent<Camera>();
    auto* chase = camObject->AddComponent<ChaseCamera>();
    auto* manager = camObject->AddComponent<CameraManager>();
    manager->chaseCamera = chase;
    manager->SetTarget(camObject->transform());  // the top view needs a target
    // Both trigger volumes lie at the origin, so one DriveIn enters the two of them together.
    GameObject* widen = CreateVolume("Widen", {0, 0, 0});
    widen->AddComponent<CameraFarIncrease>()->MainCam = camera;
    GameObject* change = CreateVolume("Change", {0, 0, 0});
    change->AddComponent<camerachange>()->mobilbtnScript = manager;
    GameObject* trailer = CreateVehicle("PlayerTruckTrailer");
    GameObject* truck = CreateVehicle("PlayerTruck");
    Step();

    struct Case {
        int memory;
        float far;
    };
    // 2048 and 3072 still belong to the lower tier. The last case goes back to 1000 MB after the
    // widest one, so the trigger must be able to shorten the distance as well as widen it.
    const std::vector<Case> cases{{2048, 150}, {2049, 250}, {3072, 250}, {3073, 350}, {1000, 150}};
    DriveIn(truck);
    EXPECT_EQ(manager->cameraCounter, 0) << "only the trailer counts";
    EXPECT_EQ(camera->farClipPlane, 1000.0f);
    DriveOut(truck);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Changed between entries, so memory has to be read on every entry and not remembered from
        // the first.
        device.setSystemMemorySize(cases[i].memory);
        DriveIn(trailer);
        EXPECT_EQ(camera->farClipPlane, cases[i].far) << cases[i].memory << " MB";
        EXPECT_EQ(manager->cameraCounter, 1) << "the view changed once, on the first entry";
        // The view-switch volume turns itself off after the first entry, which is why the counter
        // stays at 1 while the widening volume goes on working.
        EXPECT_FALSE(change->activeSelf());
        DriveOut(trailer);
    }
}

// ---- Scene cameras ----------------------------------------------------------------------------

TEST_F(CamerasTest, CameraAnimTurnsItsYawTowardTheTargetUntilItStandsOnIt) {
    GameObject* cam = Create("AnimationCam");
    cam->transform()->SetRotation(Quaternion::Euler(20, 0, 10));
    GameObject* spot = Create("Spot");
    // Seen from the origin the spot is along +x, a yaw of 90. It is also 5 units up, yet the pitch
    // must end at 0, so the height difference is ignored.
    spot->transform()->SetPosition({10, 5, 0});
    auto* anim = cam->AddComponent<CameraAnim>();
    anim->Target1 = spot->transform();
    Step(100);
    const Vector3 e = cam->transform()->eulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 0.5f);
    EXPECT_NEAR(e.x, 0.0f, 1e-3f) << "pitch and roll dropped";
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    // Standing on the target: the turning stops.
    cam->transform()->SetPosition({10, 5, 0});
    Step();
    // The camera is turned by hand and the target moved away after the camera stood on it. The yaw
    // staying at 10 shows that the turning has stopped for good and does not start again when the
    // target leaves.
    cam->transform()->SetRotation(Quaternion::Euler(0, 10, 0));
    spot->transform()->SetPosition({0, 0, 10});
    Step(20);
    EXPECT_NEAR(cam->transform()->eulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(CamerasTest, ShowcaseCirclesAndADragTurnsItAndSetsTheHeightWithinZeroToTwo) {
    GameObject* pivot = Create("CarCamObj");
    GameObject* camObject = Create("ShowcaseCamera");
    auto* follower = camObject->AddComponent<SmoothFollowMenu>();
    auto* rot = Create("DragArea")->AddComponent<CameraRot>();
    rot->CarCamObj = pivot->transform();
    rot->SmoothFollowCamera = follower;
    Step(1);
    // 15 degrees in 2 s is 7.5 a second, or 0.15 a step; the tolerance of 0.2 leaves room for the
    // single step taken before.
    Step(100);  // two seconds: 15 degrees
    EXPECT_NEAR(pivot->transform()->eulerAngles().y, 15.0f, 0.2f);

    rot->Click1();
    // The pointer is placed and one frame run before the drag moves, so the drag is measured from
    // (100, 100).
    InputState::Get().MouseMove({100, 100});
    InputState::Get().NextFrame(0.02f);
    Step();
    // Sixty moves of 10 pixels are far more than the height range needs, so the limits are checked
    // on every frame and the height must end resting on 2.
    for (int i = 0; i < 60; ++i) {  // drag down and right
        InputState::Get().MouseMove({100.0f + 10.0f * static_cast<float>(i + 1),
                                     100.0f - 10.0f * static_cast<float>(i + 1)});
        InputState::Get().NextFrame(0.02f);
        Step();
        EXPECT_GE(follower->height, 0.0f);
        EXPECT_LE(follower->height, 2.0f);
    }
    EXPECT_EQ(follower->height, 2.0f);
    const float dragged = pivot->transform()->eulerAngles().y;
    EXPECT_GT(dragged, 15.5f);
    // Once the drag is let go the slow turn resumes from the dragged angle: one frame adds 0.15
    // degrees.
    rot->click2();
    InputState::Get().NextFrame(0.02f);
    Step();
    EXPECT_NEAR(pivot->transform()->eulerAngles().y, dragged + 0.15f, 0.01f) << "no jump";
}

TEST_F(CamerasTest, FollowersKeepTheirDistanceBehindTheTargetAndLookAtIt) {
    GameObject* truck = Create("ShowTruck");
    // The truck faces +x, so behind it is -x. The followers should end 10 units back and 5 above
    // its height of 1, at (-10, 6, 0).
    truck->transform()->SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(0, 90, 0));
    GameObject* menuCam = Create("MenuCam");
    auto* menu = menuCam->AddComponent<SmoothFollowMenu>();
    menu->target = truck->transform();
    menu->rotationDamping = 3.0f;
    menu->heightDamping = 3.0f;
    GameObject* garageCam = Create("GarageCam");
    auto* garage = garageCam->AddComponent<SmoothFollowMenuScript>();
    garage->target = truck->transform();
    garage->rotationDamping = 3.0f;
    garage->heightDamping = 3.0f;
    for (int i = 0; i < 400; ++i) {
        Step();
        // The menu follower moves with the world's step, while the garage one is moved by this
        // call, made once a step so that both get the same number of updates.
        garage->FollowTargetCaller();
    }
    for (Transform* cam : {menuCam->transform(), garageCam->transform()}) {
        SCOPED_TRACE(cam->gameObject()->name);
        EXPECT_NEAR(cam->position().x, -10.0f, 0.05f);
        EXPECT_NEAR(cam->position().y, 6.0f, 0.05f);
        EXPECT_NEAR(cam->position().z, 0.0f, 0.05f);
        const Vector3 toTruck = (truck->transform()->position() - cam->position()).normalized();
        // A dot product of 1 between unit vectors means the camera's forward points straight at
        // the truck.
        EXPECT_NEAR(Vector3::Dot(cam->forward(), toTruck), 1.0f, 1e-4f);
    }
    // No target: the menu follower leaves the camera alone.
    menu->target = nullptr;
    const Vector3 at = menuCam->transform()->position();
    Step(5);
    EXPECT_EQ(menuCam->transform()->position(), at);
}

TEST_F(CamerasTest, FreeFlyMovesAlongItsOwnAxesTenTimesFasterWithShift) {
    GameObject* cam = Create("FreeFly");
    cam->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // looking along +x
    cam->AddComponent<MouseFreeFly>();
    Step();
    Key(KeyCode::UpArrow, true);
    Frames(50);
    const float slow = cam->transform()->position().x;
    // A loose bound: a full second at the speed of 5 would cover 5 units, and this asks for more
    // than 2.
    EXPECT_GT(slow, 2.0f);
    EXPECT_NEAR(cam->transform()->position().z, 0.0f, 1e-3f);
    Key(KeyCode::LeftShift, true);
    const float before = cam->transform()->position().x;
    Frames(10);
    // Ten times the speed of 5 for ten frames of 0.02 s is 10 units. The distance is taken from
    // where Shift went down, so the slow part does not count.
    EXPECT_NEAR(cam->transform()->position().x - before, 10.0f * 5.0f * 0.2f, 0.5f);
}

}  // namespace

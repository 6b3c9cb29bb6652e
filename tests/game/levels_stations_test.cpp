// The excavator's hand-over stations: stop and offer, the press's swap to the work-mode copy
// at the station's pose, the sand pit's poses per scene, the car stations' adopted excavator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "game/levels/ControlChnageExcuvatorCarToSandPick.h"
#include "game/levels/ControlChnageExcuvatorCarToTreePick2.h"
#include "game/levels/ExcavatorCarDroper.h"
#include "game/levels/ExcavatorCarPicker.h"
#include "game/mechanics/SandDropsOnHolePoint1.h"
#include "game/mission/GameManagerzz.h"
#include "mechanics_fixture.h"

namespace {

using namespace kestrel;

class StationsTest : public MechanicsFixture {};

TEST_F(StationsTest, TheSandPitTakesTheNextPoseOnEachVisitByScene) {
    // One row per scene: the pose expected on each of five visits in a row, and whether the
    // highlighters take part.
    struct Case {
        int scene;
        std::vector<int> poses;  // pose number taken on visits 1..5
        bool lights;
    };
    // Scene 8 stays on pose 3 from the third visit on, scene 27 goes through all four and stays on
    // the last, and scene 24 uses the first each time. Five visits are enough to show that the
    // count does not run past the last pose.
    const Case cases[] = {
        {8, {1, 2, 3, 3, 3}, false}, {27, {1, 2, 3, 4, 4}, true}, {24, {1, 1, 1, 1, 1}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ControlChnageExcuvatorCarToSandPick* station = nullptr;
        GameObject *drive = nullptr, *work = nullptr, *button = nullptr, *truck = nullptr;
        GameObject* poses[4] = {};
        GameObject* lights[4] = {};
        InScene(c.scene, [&](World& w) {
            GameObject* volume = MakeVolume(w, "PitStation", "", {0, 0, 0});
            station = volume->AddComponent<ControlChnageExcuvatorCarToSandPick>();
            drive = MakeVehicle(w, "Drive", "ExcuvatorTag");
            truck = MakeVehicle(w, "Truck", "PlayerTruck");
            // Created active, like the button, so the station has to hide both on start.
            work = Make(w, "Work");
            station->ExcuvatorCarControls = drive;
            station->ExcuvatorPickControls = work;
            station->SandPickBtn = button = Make(w, "SandPickBtn");
            station->pickPoint = Make(w, "PickPoint");
            for (int i = 0; i < 4; ++i) {
                poses[i] = Make(w, "Pose" + std::to_string(i + 1));
                // Each pose has its own x and yaw, from 10 and -30 degrees for the first to 13 and
                // 0 degrees for the fourth, so a wrong choice cannot match by chance.
                poses[i]->transform()->SetPositionAndRotation(
                    {10.0f + i, 0, 5}, Quaternion::Euler(0, -30.0f + 10.0f * i, 0));
                lights[i] = Make(w, "Light" + std::to_string(i + 1), nullptr, false);
            }
            station->ExcuvatorPickPos1 = poses[0];
            station->ExcuvatorPickPos2 = poses[1];
            station->ExcuvatorPickPos3 = poses[2];
            station->ExcuvatorPickPos4 = poses[3];
            station->MudHighLighter1 = lights[0];
            station->MudHighLighter2 = lights[1];
            station->MudHighLighter3 = lights[2];
            station->MudHighLighter4 = lights[3];
        });
        EXPECT_FALSE(work->activeSelf());
        EXPECT_FALSE(button->activeSelf());

        // A truck shows nothing and is not stopped.
        truck->transform()->SetPosition({0, 0, 0});
        Step(2);
        EXPECT_FALSE(button->activeSelf());
        EXPECT_FALSE(Frozen(truck));
        // The truck is moved off again so that it does not stand in the volume during the visits.
        truck->transform()->SetPosition(kAway + Vector3(0, 0, 10));

        // The same station serves all five visits, as its progress through the poses is what is
        // being tested. The visits cannot be split into separate scenes.
        for (std::size_t visit = 0; visit < c.poses.size(); ++visit) {
            SCOPED_TRACE("visit " + std::to_string(visit + 1));
            // The previous press left the vehicle inactive inside the volume. It is turned on and
            // moved away for two steps first, so that coming back counts as a new entry.
            drive->SetActive(true);
            drive->transform()->SetPosition(kAway);
            Step(2);
            drive->transform()->SetPosition({0.5f, 0, 0});
            Step(2);
            ASSERT_TRUE(button->activeSelf());
            EXPECT_TRUE(Frozen(drive));
            // Set to 1 before every press, because the press sets it to 0 and an earlier visit
            // would otherwise have done so already.
            GameManagerzz::MobileControlCounter = 1;
            station->SandPickBtnClick();
            EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
            EXPECT_FALSE(Frozen(drive));
            EXPECT_FALSE(drive->activeSelf());
            EXPECT_FALSE(button->activeSelf());
            // The table counts poses from 1 and the array from 0, so pose 3 is poses[2].
            const GameObject* pose = poses[c.poses[visit] - 1];
            EXPECT_EQ(work->transform()->position(), pose->transform()->position());
            EXPECT_EQ(work->transform()->rotation(), pose->transform()->rotation());
            for (int i = 0; i < 4; ++i) {
                // Lights add up instead of moving on: in scene 27 the second visit has lights 1
                // and 2 lit, and visits four and five have all four. Scenes without lights expect
                // none.
                const bool lit = c.lights && i < c.poses[visit];
                EXPECT_EQ(lights[i]->activeSelf(), lit) << "light " << i + 1;
            }
        }
    }
    // The counter is static, so it is set back to 1 for whatever test runs next.
    GameManagerzz::MobileControlCounter = 1;
}

TEST_F(StationsTest, ADropStationSwapsInTheWorkCopyAtTheHoleOnceAndPointsTheArrows) {
    // The swap is the same in both scenes. The picking arrows must appear in scene 24 alone.
    for (int sceneIndex : {24, 8}) {
        SCOPED_TRACE(sceneIndex);
        SandDropsOnHolePoint1* station = nullptr;
        GameObject *drive = nullptr, *work = nullptr, *button = nullptr, *zone = nullptr,
                   *arrows = nullptr, *pose = nullptr;
        InScene(sceneIndex, [&](World& w) {
            GameObject* volume = MakeVolume(w, "Hole1Station", "", {0, 0, 0});
            station = volume->AddComponent<SandDropsOnHolePoint1>();
            drive = MakeVehicle(w, "Drive", "ExcuvatorTag");
            station->ExcuvatorCarControls = drive;
            station->ExcuvatorPickControls = work = Make(w, "Work");
            station->SandDropBtn = button = Make(w, "SandDropBtn");
            station->SandDropPoint1AreaCollider = zone = Make(w, "Zone");
            station->pickingArrows = arrows = Make(w, "Arrows", nullptr, false);
            station->ExcuvatorPickControlsTempPosition = pose = Make(w, "HolePose");
            pose->transform()->SetPosition({3, 0, 4});
        });
        EXPECT_FALSE(zone->activeSelf());
        EXPECT_FALSE(work->activeSelf());
        drive->transform()->SetPosition({0.5f, 0, 0});
        Step(2);
        ASSERT_TRUE(button->activeSelf());
        drive->transform()->SetPosition(kAway);  // it cannot: it is frozen, but a leave hides
        Step(2);
        EXPECT_FALSE(button->activeSelf());
        EXPECT_TRUE(Frozen(drive));
        // The button is hidden by now, but the press still has to do the swap and release the
        // vehicle, which stayed frozen after leaving.
        station->SandDropBtnClick();
        EXPECT_TRUE(work->activeSelf());
        EXPECT_EQ(work->transform()->position(), pose->transform()->position());
        EXPECT_TRUE(zone->activeSelf());
        EXPECT_FALSE(drive->activeSelf());
        EXPECT_FALSE(Frozen(drive));
        EXPECT_EQ(arrows->activeSelf(), sceneIndex == 24);
        Step();
        // After a single step the station can no longer be found by name, so it cannot offer the
        // swap a second time.
        EXPECT_EQ(GameObject::Find("Hole1Station"), nullptr);
    }
    GameManagerzz::MobileControlCounter = 1;
}

// Two stations share one excavator, one camera, one area and the three button groups, so the
// droper's checks build on the state the picker left behind.
TEST_F(StationsTest, TheCarPickerAdoptsTheFirstExcavatorAndTheDroperHidesTheGrabGroup) {
    ExcavatorCarPicker* picker = nullptr;
    ExcavatorCarDroper* droper = nullptr;
    GameObject *first = nullptr, *second = nullptr, *copy = nullptr, *area = nullptr;
    GameObject* groups[3] = {};
    Camera* camera = nullptr;
    InScene(25, [&](World& w) {
        picker = MakeVolume(w, "Picker", "", {0, 0, 0})->AddComponent<ExcavatorCarPicker>();
        droper = MakeVolume(w, "Droper", "", {30, 0, 0})->AddComponent<ExcavatorCarDroper>();
        first = MakeVehicle(w, "First", "ExcuvatorTag");
        second = MakeVehicle(w, "Second", "ExcuvatorTag", kAway + Vector3(0, 0, 10));
        camera = Make(w, "VehicleCamera")->AddComponent<Camera>();
        // The casts give both list entries the same base type, so the loop can wire the shared
        // fields. The button names include the station's name and stay distinct.
        for (CarLiftStation* s :
             {static_cast<CarLiftStation*>(picker), static_cast<CarLiftStation*>(droper)}) {
            s->okBtn = Make(w, "okBtn" + s->name());
            s->VehicleCamera = camera;
        }
        picker->ExcavatorCarPickerObj = copy = Make(w, "PickCopy", nullptr, false);
        droper->ExcavatorCarPickerObj = Make(w, "DropCopy", nullptr, false);
        // The droper is given its excavator here, whereas the picker's ExcavatorObj stays unset
        // until the first one drives in.
        droper->ExcavatorObj = first;
        picker->CarPickAreaCollider = droper->CarPickAreaCollider = area =
            Make(w, "Area", nullptr, false);
        for (int i = 0; i < 3; ++i) {
            groups[i] = Make(w, "Group" + std::to_string(i + 1), nullptr, false);
        }
        picker->ExcavatorGearBtn1 = droper->ExcavatorGearBtn1 = groups[0];
        picker->ExcavatorGearBtn2 = droper->ExcavatorGearBtn2 = groups[1];
        picker->ExcavatorGearBtn3 = droper->ExcavatorGearBtn3 = groups[2];
    });
    first->transform()->SetPosition({0.5f, 0, 0});
    Step(2);
    second->transform()->SetPosition({-0.5f, 0, 0.5f});
    Step(2);
    // The second excavator entered while the first was still inside, and must not take its place.
    EXPECT_EQ(picker->ExcavatorObj.get(), first);
    EXPECT_TRUE(Frozen(first));
    EXPECT_TRUE(Frozen(second));  // the entering body is stopped either way
    picker->okBtn_Click();
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(Frozen(first));
    EXPECT_FALSE(camera->enabled());
    // The picker shows the third group. The droper later shows the first and hides the third
    // again, which is why the groups must be shared.
    EXPECT_TRUE(groups[2]->activeSelf());
    EXPECT_TRUE(area->activeSelf());
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);

    // Back to driving, to the drop.
    first->SetActive(true);
    camera->SetEnabled(true);
    first->transform()->SetPosition({30.5f, 0, 0});
    Step(2);
    droper->okBtn_Click();
    EXPECT_TRUE(groups[0]->activeSelf());
    EXPECT_FALSE(groups[2]->activeSelf());
    GameManagerzz::MobileControlCounter = 1;
}

TEST_F(StationsTest, TheSecondLogStationDeactivatesItselfAfterSwappingInTheWorkCopy) {
    ControlChnageExcuvatorCarToTreePick2* station = nullptr;
    GameObject *drive = nullptr, *work = nullptr, *pick = nullptr, *dropArrow = nullptr;
    // A reference and not a raw pointer, because the test must tell a deactivated station from a
    // destroyed one.
    Ref<GameObject> volume;
    InScene(11, [&](World& w) {
        volume = MakeVolume(w, "LogStation", "", {0, 0, 0});
        station = volume->AddComponent<ControlChnageExcuvatorCarToTreePick2>();
        station->ExcuvatorCarControls = drive = MakeVehicle(w, "Drive", "ExcuvatorTag");
        station->ExcuvatorPickControls = work = Make(w, "Work");
        station->TreePickBtn = Make(w, "TreePickBtn");
        station->ExcuvatorPickControlsTempPosition = Make(w, "LogPose");
        station->ArrowPick = pick = Make(w, "ArrowPick");
        station->ArrowDrop = dropArrow = Make(w, "ArrowDrop", nullptr, false);
    });
    drive->transform()->SetPosition({0.5f, 0, 0});
    Step(2);
    station->TreePickBtnClick();
    EXPECT_TRUE(work->activeSelf());
    EXPECT_FALSE(drive->activeSelf());
    EXPECT_FALSE(pick->activeSelf());
    EXPECT_TRUE(dropArrow->activeSelf());
    Step();
    // Ends the test if the object is gone, since the next line reads from it.
    ASSERT_TRUE(volume);  // kept, only deactivated
    EXPECT_FALSE(volume->activeSelf());
    GameManagerzz::MobileControlCounter = 1;
}

}  // namespace

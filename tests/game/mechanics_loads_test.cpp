// Logs, containers, the trailer hitch and the unloader: the load mechanics that show and hide
// pre-placed objects, hand the driving back and clear the mission.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/store/player_prefs.h"
#include "game/mechanics/DropController.h"
#include "game/mechanics/DumperRotationManager.h"
#include "game/mechanics/ExcuvatorPartMove3.h"
#include "game/mechanics/LidRotationManager.h"
#include "game/mechanics/MyLoaderController.h"
#include "game/mechanics/MyPlayerController.h"
#include "game/mechanics/PickController.h"
#include "game/mechanics/TraileChainScript.h"
#include "game/mechanics/TreeDropCollider.h"
#include "game/mechanics/TreeDropCollider2.h"
#include "game/mechanics/TreePick.h"
#include "game/mechanics/TruckUnloader.h"
#include "game/mission/GameManagerzz.h"
#include "mechanics_fixture.h"

namespace {

using namespace kestrel;

// Builds a small scene for each mechanic, moves tagged bodies into its trigger volumes, calls the
// button handlers directly and reads back which objects are active. Physics and component updates
// happen only as frames are stepped, so an action is followed by some steps before its trigger
// effects are checked. Progress passes between components, and even between scenes, through
// statics such as LevelClear, isRotated, isUnloadedPosition and isLidOpened; they outlive a scene,
// so the fixture or the test has to put them back. LogsTest adds a shared scene for the two-log
// run, and the other tests build their own scenes inline.
class LoadsTest : public MechanicsFixture {
protected:
    // The counter starts at 1 so that a test can see it fall to 0 when a work copy takes over and
    // return to 1 when the pick hands the driving back.
    void SetUp() override {
        GameManagerzz::LevelClear = false;
        GameManagerzz::MobileControlCounter = 1;
    }
    void TearDown() override { GameManagerzz::LevelClear = false; }
};

// The log run: two pick-ups and two drop stations, driven through with tagged boxes.
struct LogRun {
    // Plain pointers to components and objects of the scene that Build loads; they own nothing and
    // are of use only while that scene is loaded.
    TreePick* pick = nullptr;
    TreeDropCollider* drop1 = nullptr;
    TreeDropCollider2* drop2 = nullptr;
    GameObject *grab = nullptr, *drive = nullptr, *work = nullptr, *pickBtn = nullptr;
    GameObject *area1 = nullptr, *area2 = nullptr, *log1 = nullptr, *log2 = nullptr;
    GameObject *carried = nullptr, *dropped1 = nullptr, *dropped2 = nullptr;
    GameObject *dropBtn = nullptr, *pick2Station = nullptr;
};

class LogsTest : public LoadsTest {
protected:
    // Wires the whole run in its starting state: first log area open, second area and both
    // stations hidden, work copy hidden. The numbers matter to the tests: areas at z 0 and z 20,
    // stations at x 40 and x −40, so that no volume overlaps another.
    LogRun Build() {
        LogRun r;
        InScene(11, [&](World& w) {
            r.drive = MakeVehicle(w, "Drive", "ExcuvatorTag");
            r.work = Make(w, "Work", nullptr, false);
            // The grab sits at the work copy's origin, so moving the work copy to a point puts the
            // sensor exactly there. It is active itself but hidden through its parent until WorkAt
            // shows the copy.
            r.grab = MakeSensor(w, "Grab", r.work);
            r.pick = r.grab->AddComponent<TreePick>();
            r.area1 = MakeVolume(w, "Area1", "SandDropObj", {0, 0, 0}, {2, 2, 2});
            r.area2 = MakeVolume(w, "Area2", "SandDropObj", {0, 0, 20}, {2, 2, 2}, false);
            r.log1 = Make(w, "Log1");
            r.log2 = Make(w, "Log2");
            // The carried log and both dropped twins are children of the drive copy, so they
            // travel with it and a dropped log appears wherever the vehicle stands at that moment.
            r.carried = Make(w, "Carried", r.drive, false);
            r.dropped1 = Make(w, "Dropped1", r.drive, false);
            r.dropped2 = Make(w, "Dropped2", r.drive, false);
            r.pickBtn = Make(w, "PickBtn");
            r.dropBtn = Make(w, "DropBtn");
            r.pick2Station = Make(w, "Pick2Station", nullptr, false);
            GameObject* station1 = MakeVolume(w, "Drop1", "", {40, 0, 0}, {4, 4, 4}, false);
            GameObject* station2 = MakeVolume(w, "Drop2", "", {-40, 0, 0}, {4, 4, 4}, false);
            r.drop1 = station1->AddComponent<TreeDropCollider>();
            r.drop2 = station2->AddComponent<TreeDropCollider2>();
            // The casts give the braced list one element type, without which the loop would not
            // compile. Both stations share the drop button and the carried log, but each gets its
            // own pair of arrows.
            for (LogDropStation* s :
                 {static_cast<LogDropStation*>(r.drop1), static_cast<LogDropStation*>(r.drop2)}) {
                s->TreeDropBtn = r.dropBtn;
                s->TreeChild = r.carried;
                s->ArrowPick = Make(w, "ArrowPick");
                s->ArrowDrop = Make(w, "ArrowDrop");
            }
            r.drop1->TreeDrop = r.dropped1;
            r.drop2->TreeDrop = r.dropped2;
            // The first station holds the pick-up station and area of the second log, which stay
            // hidden until the first log is dropped.
            r.drop1->TreePickCollider2 = r.pick2Station;
            r.drop1->TreePick2AreaCollider2 = r.area2;
            r.drop2->LevelClearCollider = Make(w, "Clear");
            r.drop2->ParkMsg = Make(w, "ParkMsg");
            r.pick->TreePickBtn = r.pickBtn;
            r.pick->ExcuvatorCarControls = r.drive;
            r.pick->ExcuvatorPickControls = r.work;
            r.pick->TreePick1AreaCollider = r.area1;
            r.pick->TreePick2AreaCollider = r.area2;
            r.pick->TreeDropModel = r.log1;
            r.pick->TreeDropModel2 = r.log2;
            r.pick->TreeChildModel = r.carried;
            r.pick->TreeDropColloder = station1;
            r.pick->TreeDrop2Collider = station2;
            // Links the pick to the first station, whose Tree2PickBool is true by the time the
            // second log is picked up.
            r.pick->DropColiderScript = r.drop1;
        });
        return r;
    }
    /// The work copy appears at `at`, grab in the pick-up volume there.
    void WorkAt(LogRun& r, Vector3 at) {
        // The copy is moved before it is shown, so it is not active at its former place on the
        // way. The drive copy is hidden by hand here, in place of the game's own switch, and three
        // frames let the physics report the overlap.
        r.work->transform()->SetPosition(at);
        r.work->SetActive(true);
        r.drive->SetActive(false);
        Step(3);
    }
};

TEST_F(LogsTest, TheFirstLogGoesToTheFirstStationTheSecondToTheSecondWhichClears) {
    LogRun r = Build();
    WorkAt(r, {0, 0, 0});
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
    EXPECT_FALSE(r.carried->activeSelf());
    EXPECT_TRUE(r.pickBtn->activeSelf()) << "the grab is inside the log's volume";
    // Ten metres up is well clear: the area reaches 1 m from its centre and the sensor 0.25 m.
    r.work->transform()->SetPosition({0, 10, 0});
    Step(2);
    EXPECT_FALSE(r.pickBtn->activeSelf()) << "shown exactly while inside";
    // Still outside, as x 3 is beyond 1 + 0.25. The copy then returns to the origin, so the pose
    // the drive copy takes over has to be the one at the moment of the press.
    r.work->transform()->SetPosition({3, 0, 5});
    Step(2);
    r.work->transform()->SetPosition({0, 0, 0});
    Step(2);
    r.pick->TreePickBtnClick();
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
    EXPECT_TRUE(r.drive->activeSelf());
    EXPECT_EQ(r.drive->transform()->position(), Vector3(0, 0, 0)) << "at the work copy's pose";
    EXPECT_FALSE(r.log1->activeSelf());
    EXPECT_TRUE(r.log2->activeSelf());
    EXPECT_TRUE(r.carried->activeSelf());
    EXPECT_TRUE(r.drop1->gameObject()->activeSelf());
    EXPECT_FALSE(r.drop2->gameObject()->activeSelf());

    // The drive copy carries the log (with its dropped twin) into the first station.
    DriveIn(r.drive, {40, 0, 0});
    EXPECT_TRUE(r.dropBtn->activeSelf());
    EXPECT_TRUE(Frozen(r.drive));
    // Read while the dropped log is still a child of the drive copy, so the comparison after the
    // press shows that detaching it keeps its world position.
    const Vector3 dropPose = r.dropped1->transform()->position();
    r.drop1->TreeDropBtnClick();
    EXPECT_TRUE(r.dropped1->activeSelf());
    EXPECT_EQ(r.dropped1->transform()->parent(), nullptr) << "the log stays where it fell";
    EXPECT_EQ(r.dropped1->transform()->position(), dropPose);
    EXPECT_FALSE(r.carried->activeSelf());
    EXPECT_TRUE(r.pick2Station->activeSelf());
    EXPECT_TRUE(r.area2->activeSelf());
    EXPECT_TRUE(r.drop1->Tree2PickBool);
    EXPECT_FALSE(Frozen(r.drive));
    EXPECT_FALSE(r.drop1->gameObject()->activeSelf());
    EXPECT_FALSE(GameManagerzz::LevelClear);

    // The same handler is pressed again, now at the second area. It must take the second log and
    // open the second station, leaving the first one closed.
    WorkAt(r, {0, 0, 20});
    r.pick->TreePickBtnClick();
    EXPECT_FALSE(r.log2->activeSelf());
    EXPECT_FALSE(r.area2->activeSelf());
    EXPECT_TRUE(r.drop2->gameObject()->activeSelf());
    EXPECT_FALSE(r.drop1->gameObject()->activeSelf());
    // The first drop hid the carried log; the newly shown second station gets a frame before the
    // log is expected back.
    Step();
    EXPECT_TRUE(r.carried->activeSelf()) << "the second station shows the carried log too";
    DriveIn(r.drive, {-40, 0, 0});
    r.drop2->TreeDropBtnClick();
    EXPECT_TRUE(GameManagerzz::LevelClear);
    EXPECT_TRUE(r.dropped2->activeSelf());
    EXPECT_FALSE(Frozen(r.drive));
    EXPECT_FALSE(r.drop2->gameObject()->activeSelf());
    // Make leaves ParkMsg active, so this also needs the game code to have hidden it at some
    // point.
    EXPECT_FALSE(r.drop2->ParkMsg->activeSelf()) << "never shown";
}

// The vehicle is frozen on entering the station, and driving out hides the button but not the
// freeze. The drop handler must therefore release a vehicle that is no longer inside the volume.
TEST_F(LogsTest, LeavingTheStationKeepsTheFreezeAndTheDropLiftsIt) {
    LogRun r = Build();
    WorkAt(r, {0, 0, 0});
    r.pick->TreePickBtnClick();
    Step();
    GameObject* other = r.drive;
    DriveIn(r.drive, {40, 0, 0});
    DriveOut(r.drive);
    EXPECT_FALSE(r.dropBtn->activeSelf());
    EXPECT_TRUE(Frozen(other)) << "leaving does not lift the freeze";
    r.drop1->TreeDropBtnClick();
    EXPECT_FALSE(Frozen(other));
}

TEST_F(LoadsTest, ContainerJointsLatchTheirRangesAndThePickHandsOver) {
    PickController* pick = nullptr;
    GameObject *boom = nullptr, *stick = nullptr, *button = nullptr, *gear1 = nullptr;
    GameObject *work = nullptr, *drive = nullptr, *hanging = nullptr, *standing = nullptr;
    InScene(12, [&](World& w) {
        work = Make(w, "Work", nullptr, false);
        // The heading of −20° scales a joint's world q.x by cos 10°, about 0.985, so the ranges
        // have to hold for an arm that does not face straight ahead.
        work->transform()->SetPositionAndRotation({5, 0, 7}, Quaternion::Euler(0, -20, 0));
        boom = Make(w, "Boom", work);
        stick = Make(w, "Stick", boom);
        stick->transform()->SetLocalRotation(Quaternion::Euler(40, 0, 0));
        pick = work->AddComponent<PickController>();
        drive = Make(w, "Xb", nullptr, false);
        pick->Part1 = boom;
        pick->Part2 = stick;
        pick->ContainerPickBtn = button = Make(w, "PickBtn");
        pick->Gear1Button = gear1 = Make(w, "Gear1", nullptr, false);
        pick->Gear2Button = Make(w, "Gear2");
        pick->Gear3Button = Make(w, "Gear3");
        pick->ExacuvatorContainerPick = work;
        pick->ExacuvatorControls = drive;
        pick->SandBinTemp = standing = Make(w, "Container");
        pick->DumbinChild = hanging = Make(w, "Hanging", nullptr, false);
        pick->DestinationTrailer = Make(w, "Yard", nullptr, false);
        pick->controls = Make(w, "Controls", nullptr, false);
    });
    // Set to 0 after the scene has loaded and before the work copy is shown, so the 1 read at the
    // end can only come from this run.
    PlayerPrefs::SetInt("oncetruehand", 0);
    work->SetActive(true);
    Step();
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
    EXPECT_TRUE(gear1->activeSelf());
    // Boom alone through its range, then out of it again: the stick still has to come.
    boom->transform()->SetLocalRotation(Quaternion::Euler(-8, 0, 0));
    Step();
    // The stick's own +40° cancels the boom's −40°, which leaves its world q.x at 0 and outside
    // its range. The button therefore stays hidden, although the boom has already been through its
    // range.
    boom->transform()->SetLocalRotation(Quaternion::Euler(-40, 0, 0));
    Step();
    EXPECT_FALSE(button->activeSelf());
    // Stick in range in the world (boom −40° plus stick +20° = −20°: q.x −0.17).
    stick->transform()->SetLocalRotation(Quaternion::Euler(20, 0, 0));
    Step();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(gear1->activeSelf());
    // The stick now follows the boom to −40° in the world, a q.x of about −0.34 and out of range
    // again; the button must not go away for that.
    stick->transform()->SetLocalRotation(Quaternion::identity());
    Step();
    EXPECT_TRUE(button->activeSelf()) << "stays until pressed";
    pick->ContainerPickBtnClick();
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
    EXPECT_TRUE(drive->activeSelf());
    EXPECT_EQ(drive->transform()->position(), Vector3(5, 0, 7));
    EXPECT_FALSE(work->activeSelf());
    EXPECT_FALSE(standing->activeSelf());
    EXPECT_TRUE(hanging->activeSelf());
    EXPECT_TRUE(pick->DestinationTrailer->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("oncetruehand"), 1);
}

TEST_F(LoadsTest, TheDropPositionBlocksTheGrabUntilTheNextDropControllerEvenAcrossScenes) {
    DropController* drop = nullptr;
    GameObject *boom = nullptr, *grab = nullptr, *button = nullptr, *work = nullptr;
    InScene(21, [&](World& w) {
        work = Make(w, "DropCopy", nullptr, false);
        boom = Make(w, "Boom", work);
        grab = Make(w, "Grab", boom);
        drop = work->AddComponent<DropController>();
        drop->Part1 = boom;
        drop->Part3 = grab;
        drop->ContainerPickBtn = button = Make(w, "DropBtn");
        drop->ExacuvatorContainerPick = work;
        drop->ExacuvatorControls = Make(w, "X", nullptr, false);
        drop->DropCollider = Make(w, "DropVolume");
        drop->DumbinChild = Make(w, "SetDown", nullptr, false);
    });
    // Set after the load and before the copy is shown, so that only the activation can account for
    // the static being false a frame later.
    DropController::isRotated = true;  // left over from an earlier play
    work->SetActive(true);
    Step();
    EXPECT_FALSE(DropController::isRotated) << "cleared when a drop copy first activates";
    boom->transform()->SetLocalRotation(Quaternion::Euler(-30, 0, 0));
    grab->transform()->SetLocalRotation(Quaternion::Euler(30, 0, 0));  // q.x 0.26: outside
    Step();
    EXPECT_FALSE(button->activeSelf());
    // These q.x values belong to the grab's local rotation: sin 15° is 0.26 and sin 25° is 0.42.
    // Under a boom at −30° the world turns would be 0° and 20°, so a check on the world rotation
    // would see other numbers.
    grab->transform()->SetLocalRotation(Quaternion::Euler(50, 0, 0));  // q.x 0.42
    Step();
    EXPECT_TRUE(DropController::isRotated);
    EXPECT_TRUE(button->activeSelf());
    drop->ContainerDropBtnClickLevel20();
    EXPECT_TRUE(GameManagerzz::LevelClear);
    EXPECT_FALSE(drop->DropCollider->activeSelf());
    EXPECT_TRUE(drop->DumbinChild->activeSelf());
    EXPECT_FALSE(work->activeSelf());

    // The next scene's container arm: its grab does not turn down while the static is set.
    ExcuvatorPartMove3* arm = nullptr;
    // Loading scene 23 ends the use of the objects above; from here on only the static carries
    // over.
    InScene(23, [&](World& w) {
        GameObject* joint = Make(w, "Grab");
        arm = joint->AddComponent<ExcuvatorPartMove3>();
    });
    EXPECT_TRUE(DropController::isRotated) << "outlives the scene";
    const float before = arm->transform()->localRotation().x;
    arm->UPBtnClickDown();
    Step(20);
    EXPECT_FLOAT_EQ(arm->transform()->localRotation().x, before);
    // The up button is still held, so clearing the static is the one thing that changes between
    // the two waits. It also leaves the static false for later tests.
    DropController::isRotated = false;
    Step(20);
    arm->UPBtnClickUp();
    EXPECT_LT(arm->transform()->localRotation().x, before) << "turns down once unblocked";
}

// The heading is compared as a number, not as an angle on a circle. At 355 the truck is just 15°
// from 10, yet 355 − 20 = 335 is not below 10, so nothing happens. The bounds are strict: at 30
// the lower one is exactly 10 and fails, while at 29.9 it is 9.9 and passes.
TEST_F(LoadsTest, TheHitchComparesHeadingsWithoutWrapAndActsOnce) {
    struct Case {
        float heading;
        bool hitches;
    };
    // VehicleFixedValue 10: the window is heading −20 < 10 < heading + 20, plain numbers.
    const Case cases[] = {{355, false}, {0, true}, {29.9f, true}, {30, false}, {-10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        TraileChainScript* hitch = nullptr;
        GameObject *solo = nullptr, *rig = nullptr, *parked = nullptr, *goal = nullptr;
        // Each case loads scene 5 afresh, because a hitch swaps the trucks and removes the volume.
        InScene(5, [&](World& w) {
            GameObject* volume = MakeVolume(w, "Hitch", "", {0, 0, 0}, {6, 4, 6});
            hitch = volume->AddComponent<TraileChainScript>();
            solo = MakeVehicle(w, "Solo", "PlayerTruck");
            rig = MakeVehicle(w, "Rig", "PlayerTruck", {0, 0, 80});
            rig->SetActive(false);
            parked = Make(w, "Parked");
            goal = Make(w, "Goal");
            hitch->ChainVehicle = solo;
            hitch->TrailerVehicle = rig;
            hitch->TempTrailerVehicle = parked;
            hitch->VehicleFixedValue = 10;
            hitch->LevelClearCollider = goal;
            hitch->ChainTrailerBtn = Make(w, "HitchBtn");
        });
        EXPECT_FALSE(goal->activeSelf());
        // Position and heading are set together, so the truck is not seen inside the volume with a
        // heading other than the case's.
        solo->transform()->SetPositionAndRotation({1, 0, 1}, Quaternion::Euler(0, c.heading, 0));
        Step(3);
        EXPECT_EQ(rig->activeSelf(), c.hitches);
        EXPECT_EQ(solo->activeSelf(), !c.hitches);
        EXPECT_EQ(parked->activeSelf(), !c.hitches);
        EXPECT_EQ(goal->activeSelf(), c.hitches);
        if (!c.hitches)
            continue;
        EXPECT_LT(Vector3::Distance(rig->transform()->position(), solo->transform()->position()),
                  0.2f);
        // The rig stays in the volume until it goes, and is not pulled back to the solo truck.
        const Ref<TraileChainScript> volume = hitch;
        // (2, 0, 2) is still inside the volume, which reaches 3 m each way, and the rig carries
        // the same tag as the solo truck. A second hitch would put it back at the solo truck's
        // place.
        rig->transform()->SetPosition({2, 0, 2});
        Step(3);
        EXPECT_LT(Vector3::Distance(rig->transform()->position(), {2, 0, 2}), 0.05f);
        Step(30);
        EXPECT_FALSE(volume) << "the volume is removed after half a second";
    }
}

// With a value of 90 the window is 70 to 110: 130 fails as 130 − 20 = 110 is above 90, and 100
// passes as 80 < 90 < 120. The truck turns without leaving the volume, so a heading check made
// only on entry would miss it. The parked trailer, the goal and the button are left unset here,
// and the hitch must still work.
TEST_F(LoadsTest, ATruckInTheVolumeHitchesWhenItTurnsIntoTheWindow) {
    TraileChainScript* hitch = nullptr;
    GameObject *solo = nullptr, *rig = nullptr;
    InScene(5, [&](World& w) {
        GameObject* volume = MakeVolume(w, "Hitch", "", {0, 0, 0}, {6, 4, 6});
        hitch = volume->AddComponent<TraileChainScript>();
        solo = MakeVehicle(w, "Solo", "PlayerTruck");
        rig = MakeVehicle(w, "Rig", "PlayerTruck", {0, 0, 80});
        rig->SetActive(false);
        hitch->ChainVehicle = solo;
        hitch->TrailerVehicle = rig;
        hitch->VehicleFixedValue = 90;
    });
    solo->transform()->SetPositionAndRotation({0, 0, 0}, Quaternion::Euler(0, 130, 0));
    Step(5);
    EXPECT_FALSE(rig->activeSelf());
    solo->transform()->SetRotation(Quaternion::Euler(0, 100, 0));
    Step(3);
    EXPECT_TRUE(rig->activeSelf());
}

TEST_F(LoadsTest, TheUnloaderHoldsTheFirstTruckThenTheLidAndTheTipperClear) {
    TruckUnloader* unloader = nullptr;
    GameObject *truck = nullptr, *controls = nullptr, *lid = nullptr, *tipper = nullptr;
    // Must be set before the load, since the scene's first frame is what has to clear it.
    TruckUnloader::isUnloadedPosition = true;
    InScene(10, [&](World& w) {
        GameObject* volume = MakeVolume(w, "Unloader", "", {0, 0, 0});
        volume->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
        unloader = volume->AddComponent<TruckUnloader>();
        unloader->controls = controls = Make(w, "Controls");
        truck = MakeVehicle(w, "Truck", "PlayerTruck");
        lid = Make(w, "Lid", truck);
        lid->AddComponent<LidRotationManager>();
        tipper = Make(w, "Tipper", truck);
        tipper->AddComponent<DumperRotationManager>();
    });
    EXPECT_FALSE(TruckUnloader::isUnloadedPosition) << "cleared at the start";
    DriveIn(truck, {1, 0, 0});
    EXPECT_TRUE(truck->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(truck->transform()->position(), Vector3(0, 0, 0));
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_FALSE(unloader->gameObject()->activeSelf());
    // At 0.02 s a frame this is 0.8 s, with the flag still down; the next 15 frames bring it to
    // 1.1 s, by when it must be up. The unloader is already hidden throughout.
    Step(40);
    EXPECT_FALSE(TruckUnloader::isUnloadedPosition);
    Step(15);
    EXPECT_TRUE(TruckUnloader::isUnloadedPosition) << "the call due after the hide still runs";
    float t = 0;
    // The time limit turns a lid that does not open into a failed check instead of an endless
    // loop.
    while (!LidRotationManager::isLidOpened && t < 5) {
        Step();
        t += Time::deltaTime();
    }
    EXPECT_TRUE(LidRotationManager::isLidOpened);
    EXPECT_FALSE(GameManagerzz::LevelClear);
    // The time keeps running from the lid's loop, so the 15 s cover the lid and the tipper
    // together.
    while (!GameManagerzz::LevelClear && t < 15) {
        Step();
        t += Time::deltaTime();
    }
    EXPECT_TRUE(GameManagerzz::LevelClear);
    // For a plain turn about x, a q.x of −0.54 is about −65°, twice the arcsine of 0.54.
    EXPECT_LE(tipper->transform()->localRotation().x, -0.54f);
    // TearDown resets only LevelClear, so these two statics are put back here; left true, they
    // would carry over into the next test.
    TruckUnloader::isUnloadedPosition = false;
    LidRotationManager::isLidOpened = false;
}

TEST_F(LoadsTest, TheSmallTriggersActOnTheirOwnTagsOnly) {
    MyPlayerController* rubble = nullptr;
    MyLoaderController* field = nullptr;
    GameObject *bucket = nullptr, *blade = nullptr, *other = nullptr;
    InScene(4, [&](World& w) {
        rubble = MakeVolume(w, "Tree", "", {0, 0, 0})->AddComponent<MyPlayerController>();
        rubble->removeAbleObj = Make(w, "FallenTree");
        field = MakeVolume(w, "Field", "", {20, 0, 0})->AddComponent<MyLoaderController>();
        field->arrows1 = Make(w, "Arrows1");
        field->arrows2 = Make(w, "Arrows2", nullptr, false);
        bucket = MakeVehicle(w, "Bucket", "TerrainRemover");
        blade = MakeVehicle(w, "Blade", "StonePick");
        other = MakeVehicle(w, "Truck", "PlayerTruck");
    });
    // The wrong tag goes first, while both volumes are still in their starting state; after a
    // matching body has been in, the objects have already changed and the check would show
    // nothing.
    DriveIn(other, {0, 0, 0});
    DriveIn(other, {20, 0, 0});
    EXPECT_TRUE(rubble->removeAbleObj->activeSelf());
    EXPECT_TRUE(field->arrows1->activeSelf());
    DriveIn(bucket, {0, 0, 0});
    EXPECT_FALSE(rubble->removeAbleObj->activeSelf());
    // The bucket loses the tag that let it clear the tree, so it no longer counts as a
    // TerrainRemover for other volumes.
    EXPECT_EQ(bucket->tag, "Awin");
    DriveIn(blade, {20, 0, 0});
    EXPECT_FALSE(field->arrows1->activeSelf());
    EXPECT_TRUE(field->arrows2->activeSelf());
}

}  // namespace

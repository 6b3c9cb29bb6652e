// Sand runs, the truck's tipper and the car lift: scoop and dump tests on real trigger volumes,
// the load counter through a whole run, heap arrival, the tipper's delayed steps.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "game/mechanics/CarDropTrigger.h"
#include "game/mechanics/ExcavatorCarTrigger.h"
#include "game/mechanics/SandDropScript.h"
#include "game/mechanics/SandPick.h"
#include "game/mission/GameManagerzz.h"
#include "mechanics_fixture.h"

namespace {

using namespace kestrel;

// Counts the falling-sand copies made from a template that carries it.
class GrainCounter : public Behaviour {
    KESTREL_COMPONENT(GrainCounter)
public:
    GrainCounter() = default;
    GrainCounter(const GrainCounter&) = default;
    // Shared by all copies and never reset on its own: BuildRun zeroes it before each scene, and
    // within a run it keeps growing over the three loads.
    static inline int made = 0;
    // The count goes up on waking, not in the constructors, so constructing or copying the
    // component adds nothing by itself.
    void Awake() override { ++made; }
};

// The pointers stay null until BuildRun fills them. The car lift test at the end of the file uses
// this fixture without calling BuildRun and works on its own locals, so nothing here may be read
// from that test.
class SandTest : public MechanicsFixture {
protected:
    SandPick* run = nullptr;
    GameObject *work = nullptr, *bucket = nullptr, *drive = nullptr;
    GameObject* stages[3] = {};
    GameObject *pickFill = nullptr, *carFill = nullptr, *switchBtn = nullptr;
    GameObject* stations[3] = {};
    GameObject* zones[3] = {};
    GameObject* heaps[3] = {};
    GameObject* targets[3] = {};
    GameObject *pitStation = nullptr, *buttonCheck = nullptr;

    // Holes lie along x at 20, 40 and 60, with the pile at the origin, so the work machine has a
    // clear gap between one stop and the next.
    static Vector3 ZoneAt(int i) { return {20.0f * static_cast<float>(i + 1), 0.0f, 0.0f}; }

    // Builds a whole run in the given scene and wires every object into the SandPick script.
    // Objects the script should hide at the start, such as the bucket's fill, the switch button
    // and the pit station, are made active here, so a later check that they are inactive can pass
    // only if something turned them off.
    void BuildRun(int sceneIndex) {
        GrainCounter::made = 0;
        InScene(sceneIndex, [&](World& w) {
            work = Make(w, "Work");
            // Parked far from the pile and the holes, so no trigger overlap exists until a test
            // calls WorkAt.
            work->transform()->SetPosition(kAway + Vector3(0, 0, 30));
            bucket = Make(w, "Bucket", work);
            // The sensor hangs under the bucket, which hangs under the work machine: moving the
            // machine carries the sensor into a volume, and tilting the bucket turns it. The
            // script sits on the sensor itself.
            GameObject* sensor = MakeSensor(w, "BucketSensor", bucket);
            run = sensor->AddComponent<SandPick>();
            drive = MakeVehicle(w, "Drive", "ExcuvatorTag");
            MakeVolume(w, "Pile", "SandObj", {0, 0, 0});
            // The heaps stand under a turned, scaled parent: their world positions read back
            // with rounding, so arrival cannot rest on exact equality.
            GameObject* holes = Make(w, "Holes");
            holes->transform()->SetPositionAndRotation({0.37f, -0.13f, 0.71f},
                                                       Quaternion::Euler(0, 33.3f, 0));
            holes->transform()->SetLocalScale({1.7f, 1.3f, 0.9f});
            for (int i = 0; i < 3; ++i) {
                const std::string n = std::to_string(i + 1);
                stages[i] = Make(w, "Stage" + n);
                stations[i] = Make(w, "Station" + n, nullptr, false);
                zones[i] = MakeVolume(w, "Zone" + n, "SandDropObj", ZoneAt(i));
                heaps[i] = Make(w, "Heap" + n, holes);
                // Heap and target differ only in local height, by 1.0. The parent turns about y
                // only and scales y by 1.3, so the heap has 1.3 world units to rise.
                heaps[i]->transform()->SetLocalPosition({3.1f * i, -1.0f, 0.3f});
                targets[i] = Make(w, "Target" + n, holes);
                targets[i]->transform()->SetLocalPosition({3.1f * i, 0.0f, 0.3f});
            }
            run->StaticSandDumb1 = stages[0];
            run->StaticSandDumb2 = stages[1];
            run->StaticSandDumb3 = stages[2];
            run->SandDropCollider = stations[0];
            run->SandDropCollider2 = stations[1];
            run->SandDropCollider3 = stations[2];
            run->SandDropPoint1AreaCollider = zones[0];
            run->SandDropPoint2AreaCollider2 = zones[1];
            run->SandDropPoint3AreaCollider3 = zones[2];
            run->Sand3dModel = heaps[0];
            run->Sand3dModel2 = heaps[1];
            run->Sand3dModel3 = heaps[2];
            run->SandUpTarget1 = targets[0];
            run->SandUpTarget2 = targets[1];
            run->SandUpTarget3 = targets[2];
            // This is the same object that TiltBucket turns, so the script's level check and the
            // tests' tilt refer to one transform.
            run->EcuvatorHandObj = bucket;
            run->EcuvatorSandPickFillHandSand = pickFill = Make(w, "PickFill");
            run->EcuvatorCarFillHandSand = carFill = Make(w, "CarFill", nullptr, false);
            run->SwitchToBtn = switchBtn = Make(w, "SwitchToBtn");
            run->ExcuvatorCarControls = drive;
            run->ExcuvatorPickControls = work;
            run->SandPickCollider = pitStation = Make(w, "PitStation");
            run->ButtonCheckObject = buttonCheck = Make(w, "ButtonCheck");
            // The template is inactive and carries the counter, so copies made from it bring their
            // own counter along and can be tallied.
            GameObject* grain = Make(w, "Grain", nullptr, false);
            grain->AddComponent<GrainCounter>();
            run->SandPrefab = grain;
            run->SandDropPosition = Make(w, "GrainSpawn");
        });
    }

    // Puts the work machine at a point and runs two steps, so that the trigger overlap is found
    // and the script has reacted before the caller checks anything.
    void WorkAt(Vector3 p) {
        // A switch to driving leaves the machine inactive, so it has to be turned on again before
        // the sensor can touch a volume.
        work->SetActive(true);
        work->transform()->SetPosition(p);
        Step(2);
    }
    void TiltBucket(float degrees) {
        bucket->transform()->SetLocalRotation(Quaternion::AngleAxis(degrees, Vector3::right()));
        Step(2);
    }
    // Reads the script's load counter through the engine's field lookup, by name. Renaming the
    // field or changing its type from int means changing this line too, and the compiler will not
    // point to it.
    int Counter() { return std::get<int*>(*FindField(*run, "EcuvatorCarFillHandSandCounter"))[0]; }
};

// Plays the full cycle three times: scoop, switch to driving, dump, switch back. Each load adds
// two to the counter, which reads 1 and 2 for the first load, 3 and 4 for the second, 5 and 6 for
// the third, and the mission clears at 6.
TEST_F(SandTest, ThreeLoadsFromScoopToDumpClearTheMission) {
    GameManagerzz::LevelClear = false;
    // Set to 1 beforehand so that the 0 expected after BuildRun shows that the start of the run
    // wrote it.
    GameManagerzz::MobileControlCounter = 1;
    BuildRun(17);
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
    EXPECT_FALSE(drive->activeSelf());
    EXPECT_FALSE(pickFill->activeSelf());
    EXPECT_FALSE(switchBtn->activeSelf());
    EXPECT_FALSE(pitStation->activeSelf());
    EXPECT_TRUE(stages[0]->activeSelf());

    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE("load " + std::to_string(load + 1));
        // In the pile with the bucket tipped well out of level: nothing fills.
        TiltBucket(30.0f);
        // The tilt must come before the move. From the second load on, the bucket is still at the
        // 5 degrees of the previous scoop, and arriving like that would fill it at once.
        WorkAt({0, 0, 0});
        EXPECT_FALSE(pickFill->activeSelf());
        EXPECT_FALSE(switchBtn->activeSelf());
        // Level: the bucket fills and the pile goes down a stage.
        TiltBucket(5.0f);
        EXPECT_TRUE(pickFill->activeSelf());
        EXPECT_TRUE(switchBtn->activeSelf());
        // Exactly one stage shows after the first two scoops and none after the last: load 0
        // leaves the second stage, load 1 the third, and load 2 asks for index 3, which matches no
        // stage.
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(stages[s]->activeSelf(), s == load + 1) << "stage " << s + 1;

        // Switch to driving: the drive-mode excavator takes the work pose, the hole's station
        // opens.
        run->CarControlsBtnClick();
        // The same button handler serves both switches. An odd count means a load has just left
        // the pile, an even one that it has been dumped.
        EXPECT_EQ(Counter(), 2 * load + 1);
        EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
        EXPECT_TRUE(drive->activeSelf());
        EXPECT_FALSE(work->activeSelf());
        // Exact equality is right here because the pose is handed over whole, unlike the heap's
        // arrival, which needs a tolerance.
        EXPECT_EQ(drive->transform()->position(), work->transform()->position());
        EXPECT_TRUE(carFill->activeSelf());
        EXPECT_TRUE(stations[load]->activeSelf());
        EXPECT_FALSE(switchBtn->activeSelf());

        // At the hole: the heap rises, one effect copy a frame, until it reaches its target.
        zones[load]->SetActive(true);
        WorkAt(ZoneAt(load));
        // Measured after WorkAt, whose two steps may already have lifted the heap a little, so
        // only the remaining way is counted.
        const float rise = Vector3::Distance(heaps[load]->transform()->position(),
                                             targets[load]->transform()->position());
        // Distance over 0.5 units a second over 0.02 s a step gives the number of steps: 1.3 units
        // need about 130. The 3 extra cover the truncation to int and the step in which arrival is
        // noticed.
        Step(static_cast<int>(rise / 0.5f / 0.02f) + 3);
        EXPECT_LE(Vector3::Distance(heaps[load]->transform()->position(),
                                    targets[load]->transform()->position()),
                  1e-4f);
        EXPECT_TRUE(switchBtn->activeSelf());
        EXPECT_FALSE(pickFill->activeSelf());
        // The total depends on how long the heap rose and includes earlier loads, so it is kept as
        // a snapshot to compare with, not checked against a fixed number.
        const int made = GrainCounter::made;
        EXPECT_GT(made, 0);
        Step(10);
        EXPECT_EQ(GrainCounter::made, made);  // no copies once the heap has arrived

        run->CarControlsBtnClick();
        EXPECT_EQ(Counter(), 2 * load + 2);
        EXPECT_FALSE(carFill->activeSelf());
        EXPECT_FALSE(zones[0]->activeSelf());
        // The pit opens again only while loads remain, so after the third dump it stays closed and
        // the mission clears instead.
        EXPECT_EQ(pitStation->activeSelf(), load < 2);
        EXPECT_EQ(GameManagerzz::LevelClear, load == 2);
        stations[load]->SetActive(false);  // the station has done its job
    }
    EXPECT_FALSE(buttonCheck->activeSelf());
    // The flag is static and outlives the scene, so it is put back for the tests that follow.
    GameManagerzz::LevelClear = false;
}

// Returns to the pile while the first load is still undumped. The switch button must come back, or
// the player could not leave, but the pile must not go down a second time.
TEST_F(SandTest, ABucketFullOfSandInThePileChangesNoStage) {
    BuildRun(24);
    WorkAt({0, 0, 0});
    TiltBucket(0.0f);
    // The click takes the counter to 1, an odd value, so the next visit to the pile happens with
    // sand on board.
    run->CarControlsBtnClick();  // load 1 carried
    WorkAt({0, 0, 0});
    EXPECT_TRUE(switchBtn->activeSelf());
    EXPECT_TRUE(pickFill->activeSelf());
    // The second stage is what the first scoop left. Had the second visit counted as a scoop, the
    // third stage would be showing.
    EXPECT_TRUE(stages[1]->activeSelf());
    EXPECT_FALSE(stages[2]->activeSelf());
}

// Builds the tipping scene around one SandDropScript. BuildTipper can be called repeatedly in a
// test, since it replaces each pointer it hands out.
class TipperTest : public MechanicsFixture {
protected:
    SandDropScript* tipper = nullptr;
    GameObject *trailer = nullptr, *truck = nullptr, *button = nullptr, *zone = nullptr;
    GameObject *heap = nullptr, *staticHeap = nullptr, *goal = nullptr, *parkMsg = nullptr;
    GameObject* tempPose = nullptr;
    Camera *carCamera = nullptr, *tipCamera = nullptr;

    void BuildTipper(int sceneIndex) {
        InScene(sceneIndex, [&](World& w) {
            zone = MakeVolume(w, "DropZone", "", {0, 0, 0});
            // The script lives on the drop zone itself, and the zone is also wired in as its
            // SandDropCollider. When the tipping ends and the zone is switched off, the script's
            // own object goes inactive with it.
            tipper = zone->AddComponent<SandDropScript>();
            trailer = MakeVehicle(w, "Trailer", "PlayerTruckTrailer");
            truck = MakeVehicle(w, "Truck", "PlayerTruck");
            tipper->TruckTrailer = trailer;
            tipper->SandDropBtn = button = Make(w, "SandDropBtn");
            tipper->SandDropObject = Make(w, "Tipper", trailer);
            tipper->Sand3dModel = heap = Make(w, "Heap");
            GameObject* target = Make(w, "Target1");
            // One unit from the heap, which is made without a position of its own. At 2 s for the
            // way, this distance sets the 100 steps used in the timing test, so the two must
            // change together.
            target->transform()->SetPosition({0.0f, 0.0f, -1.0f});
            tipper->Target1 = target;
            tipper->SandDropReduce = Make(w, "Load");
            tipper->SandConeReduce = Make(w, "Cone");
            tipper->SandDropReduceTarget = Make(w, "LoadTarget");
            tipper->SandDropParticles = Make(w, "Particles");
            tipper->SandStatic = staticHeap = Make(w, "StaticHeap");
            tipper->SandDropCollider = zone;
            // Starts inactive, so finding it active later shows that the script opened it.
            tipper->LevelClearCollider = goal = Make(w, "Goal", nullptr, false);
            tipper->ParkMsg = parkMsg = Make(w, "ParkMsg");
            tipper->truckTempPosition = tempPose = Make(w, "TempPose");
            // Differs from the 0.5 on x where the test parks the trailer, so a match with this
            // pose proves that the trailer was moved.
            tempPose->transform()->SetPositionAndRotation({1.0f, 0.0f, 2.0f},
                                                          Quaternion::Euler(0, 90, 0));
            carCamera = Make(w, "CarCamera")->AddComponent<Camera>();
            tipCamera = Make(w, "TipCamera")->AddComponent<Camera>();
            tipper->CarCamera = carCamera;
            tipper->AnimationCamera = tipCamera;
        });
    }
};

TEST_F(TipperTest, OnlyTheTrailerOffersTheTipAndAfterThePressNothingShowsItAgain) {
    BuildTipper(7);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(carCamera->enabled());
    EXPECT_FALSE(tipCamera->enabled());
    // The truck goes into the zone alone first: its tag must not offer the tip, even though it
    // belongs to the same vehicle.
    truck->transform()->SetPosition({0, 0, 0});
    Step(2);
    EXPECT_FALSE(button->activeSelf());
    trailer->transform()->SetPosition({0.5f, 0, 0});
    Step(2);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(Frozen(trailer));
    tipper->SandDropBtnClick();
    // The press swaps one hold for another: the body is no longer frozen but kinematic, so physics
    // does not move it during the tipping.
    EXPECT_TRUE(trailer->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(Frozen(trailer));
    EXPECT_FALSE(button->activeSelf());
    // Leaving and coming back, with steps in between, produces a fresh entry into the zone.
    // Without the steps the move away would never be seen.
    trailer->transform()->SetPosition(kAway);
    Step(2);
    trailer->transform()->SetPosition({0.5f, 0, 0});
    Step(2);
    EXPECT_FALSE(button->activeSelf());
}

// The rise, the run-out and the lowering each end once; the driving controls come back once.
// In scene 28 the tipping clears the mission and the trailer is first set on its parking pose;
// elsewhere the goal and the parking message come up and the trailer drives again.
TEST_F(TipperTest, TheTippingRunsOnceAndItsDelayedStepsActOnce) {
    // Both endings run in one test, with scene 28 first. It leaves LevelClear set, which is why
    // the flag is reset at the top of each pass.
    for (int sceneIndex : {28, 7}) {
        SCOPED_TRACE(sceneIndex);
        GameManagerzz::LevelClear = false;
        BuildTipper(sceneIndex);
        trailer->transform()->SetPosition({0.5f, 0, 0});
        Step(2);
        tipper->SandDropBtnClick();
        EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
        EXPECT_FALSE(carCamera->enabled());
        EXPECT_TRUE(tipCamera->enabled());
        if (sceneIndex == 28) {
            EXPECT_EQ(trailer->transform()->position(), tempPose->transform()->position());
        }

        Step(370);  // 7.4 s: still rising
        EXPECT_TRUE(tipper->fillsand);
        // These steps reach 7.6 s, so the end of the rise is pinned between 7.4 s and 7.6 s.
        Step(10);
        EXPECT_FALSE(tipper->fillsand);
        EXPECT_TRUE(tipper->fillsandonGround);
        // The heap needs 2 s to its target, then the lowering runs 7.5 s.
        Step(100 + 370);
        // This is 850 steps after the press, or 17.0 s, with the lowering still on. Ten steps
        // later, at 17.2 s, it must be over. A change to any of the delays moves both checks.
        EXPECT_TRUE(tipper->SandStaticBool);
        Step(10);
        EXPECT_FALSE(tipper->SandStaticBool);
        EXPECT_TRUE(staticHeap->activeSelf());
        EXPECT_FALSE(heap->activeSelf());
        EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
        EXPECT_TRUE(carCamera->enabled());
        EXPECT_FALSE(zone->activeSelf());
        EXPECT_EQ(GameManagerzz::LevelClear, sceneIndex == 28);
        EXPECT_EQ(goal->activeSelf(), sceneIndex != 28);
        // Where the mission is cleared the trailer stays kinematic on its parking pose; elsewhere
        // it is released so that the player can drive on to the goal.
        EXPECT_EQ(trailer->GetComponent<Rigidbody>()->isKinematic(), sceneIndex == 28);

        // The completion hides the controls: no late call brings them back.
        GameManagerzz::MobileControlCounter = 0;
        // 600 steps are 12 s, longer than the 7.5 s of the rise or the lowering, so a delayed step
        // queued again by mistake would show up within this wait.
        Step(600);
        EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
        EXPECT_FALSE(tipper->IsInvoking());
    }
    GameManagerzz::LevelClear = false;
    // The last pass leaves the counter at 0, so it is set back to 1 for later tests.
    GameManagerzz::MobileControlCounter = 1;
}

// Two scripts work in turn on shared objects: the pick hides the car in the water and shows the
// hanging one, then the drop hides the hanging car and shows the one on the ground.
TEST_F(SandTest, TheCarIsPickedByTheGrabAndItsDropClearsTheMission) {
    GameManagerzz::LevelClear = false;
    ExcavatorCarTrigger* pick = nullptr;
    CarDropTrigger* drop = nullptr;
    GameObject *grab = nullptr, *pickBtn = nullptr, *dropBtn = nullptr, *inWater = nullptr,
               *hanging = nullptr, *onGround = nullptr, *dropStation = nullptr, *dropZone = nullptr,
               *excavator = nullptr, *pickCopy = nullptr, *dropCopy = nullptr, *afterDrop = nullptr;
    Camera* camera = nullptr;
    InScene(25, [&](World& w) {
        GameObject* car = MakeVolume(w, "CarInWaterVolume", "", {0, 0, 0});
        pick = car->AddComponent<ExcavatorCarTrigger>();
        dropZone = MakeVolume(w, "CarDropZone", "", {30, 0, 0}, {4, 4, 4}, false);
        drop = dropZone->AddComponent<CarDropTrigger>();
        grab = MakeSensor(w, "Grab", nullptr);
        // The roles are the reverse of the sand run: here the moving grab carries the tag and the
        // scripts sit on the volumes that it enters.
        grab->tag = "SandDropObj";
        grab->transform()->SetPosition(kAway);
        excavator = MakeVehicle(w, "Excavator", "ExcuvatorTag");
        excavator->SetActive(false);
        camera = Make(w, "VehicleCamera")->AddComponent<Camera>();
        // The camera and the excavator both start switched off, so the checks after the pick show
        // that the click turned them on.
        camera->SetEnabled(false);
        pick->PickBtn = pickBtn = Make(w, "PickBtn");
        drop->DropBtn = dropBtn = Make(w, "DropBtn");
        pick->ExcavatorCarPickerObj = pickCopy = Make(w, "PickCopy");
        drop->ExcavatorCarDroperObj = dropCopy = Make(w, "DropCopy");
        pick->ExcavatorObj = drop->ExcavatorObj = excavator;
        drop->ExcavatorObjTempPos = afterDrop = Make(w, "AfterDrop");
        // Set apart from both volumes' centres, so the final position check shows that the drop
        // placed the excavator here.
        afterDrop->transform()->SetPosition({26, 0, 0});
        pick->VehicleCamera = drop->VehicleCamera = camera;
        pick->CarinWater = inWater = Make(w, "CarInWater");
        pick->CarinChild = drop->CarinChild = hanging = Make(w, "CarHanging", nullptr, false);
        drop->CarOnGround = onGround = Make(w, "CarOnGround", nullptr, false);
        pick->CarDropCollider = drop->CarDropCollider = dropStation =
            Make(w, "CarDropStation", nullptr, false);
        pick->CarDropAreaCollider = drop->CarDropAreaCollider = dropZone;
    });
    EXPECT_FALSE(pickBtn->activeSelf());
    grab->transform()->SetPosition({0.5f, 0, 0});
    Step(2);
    // An assertion that ends the test, because clicking a button that was never offered would only
    // produce misleading failures further down.
    ASSERT_TRUE(pickBtn->activeSelf());
    pick->CarPickBtn_Click();
    Step();
    EXPECT_FALSE(inWater->activeSelf());
    EXPECT_TRUE(hanging->activeSelf());
    EXPECT_TRUE(excavator->activeSelf());
    EXPECT_FALSE(pickCopy->activeSelf());
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(dropStation->activeSelf());
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);

    // The grab goes straight from the car to the drop zone, which was built inactive and is wired
    // into both scripts.
    grab->transform()->SetPosition({30.5f, 0, 0});
    Step(3);
    ASSERT_TRUE(dropBtn->activeSelf());
    drop->CarDropBtn_Click();
    EXPECT_TRUE(onGround->activeSelf());
    EXPECT_FALSE(hanging->activeSelf());
    EXPECT_FALSE(dropCopy->activeSelf());
    EXPECT_EQ(excavator->transform()->position(), afterDrop->transform()->position());
    EXPECT_TRUE(GameManagerzz::LevelClear);
    GameManagerzz::LevelClear = false;
}

}  // namespace

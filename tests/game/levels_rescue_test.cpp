// The flood rescue missions' stations and goals: who offers the button, what the press swaps
// (static copies at the right poses, the vehicle camera handed on), the build-index cases of
// scenes 3 and 4, the family running to safety and the drifting flood water.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/levels/FamilyAnim.h"
#include "game/levels/FloodWater.h"
#include "game/levels/RescueFamily.h"
#include "game/levels/RescueLevel1Clear.h"
#include "game/levels/RescueLevel20Control.h"
#include "game/levels/RescueLevel2ChangeToContainer.h"
#include "game/levels/RescueLevel2ChangetoCatterpillar.h"
#include "game/levels/RescueLevel2Destination.h"
#include "game/levels/RescueLevel2DestinationChangetoConatinerPick.h"
#include "game/levels/RescueLevel2DestinationConatinerDroper.h"
#include "game/levels/RescueLevel2DestinationConatinerPicker.h"
#include "game/levels/RescueLevel2LevelClear.h"
#include "mechanics_fixture.h"
#include "vehicle/camera_manager.h"
#include "vehicle/chase_camera.h"

namespace {

using namespace kestrel;

/// The vehicle camera of a rescue scene: parented to a rig, chase camera off, the camera
/// manager on a later view.
struct CameraParts {
    GameObject* camera = nullptr;
    ChaseCamera* chase = nullptr;
    CameraManager* manager = nullptr;
};

// Base for the rescue tests. Its helpers are static except StepSeconds, which goes through the
// fixture's Step, so the scene-building lambdas can call them freely.
class RescueTest : public MechanicsFixture {
protected:
    // Builds the camera in the opposite of the state ExpectCameraHandedOn looks for: it has a
    // parent, its chase script is disabled and its view counter is 2. Each of those three checks
    // can therefore pass only if the press changed something. Call it inside the InScene callback,
    // with the world being built.
    static CameraParts MakeCamera(World& w) {
        CameraParts c;
        GameObject* holder = Make(w, "CameraHolder");
        c.camera = Make(w, "CarMainCamera", holder);
        c.chase = c.camera->AddComponent<ChaseCamera>();
        c.chase->SetEnabled(false);
        c.manager = c.camera->AddComponent<CameraManager>();
        c.manager->chaseCamera = c.chase;
        // Any value other than 0 would do here, because the hand-over is recognised by the counter
        // going back to 0.
        c.manager->cameraCounter = 2;
        return c;
    }
    static void Place(GameObject* go, Vector3 at, float yaw) {
        go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    }
    // Compares position and rotation exactly, with no tolerance, so it suits poses that were
    // copied from one object to another and not poses reached by moving. The object's name is
    // added to a failure, since several pairs are checked in a row.
    static void ExpectPose(GameObject* go, const GameObject* of) {
        EXPECT_EQ(go->transform()->position(), of->transform()->position()) << go->name;
        EXPECT_EQ(go->transform()->rotation(), of->transform()->rotation()) << go->name;
    }
    // Turns seconds into whole steps of 0.02 s. Adding 0.5 before the cast rounds to the nearest
    // step, because the float division can land just under a whole number: 0.6 s gives about 30.5,
    // cut to 30 steps.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
    // The three signs of a finished hand-over: the camera is detached from its rig, the chase
    // script runs and the manager is back on view 0. It reads the parts filled in by MakeCamera,
    // so the same CameraParts must have been wired into the station.
    static void ExpectCameraHandedOn(const CameraParts& c) {
        EXPECT_EQ(c.camera->transform()->parent(), nullptr);
        EXPECT_TRUE(c.chase->enabled());
        EXPECT_EQ(c.manager->cameraCounter, 0);
    }
};

// Both truck-to-excavator stations outside scene 4: offered to the trailer, removed after use.
TEST_F(RescueTest, TheTruckStationsParkTheTruckAndBringOutTheExcavator) {
    struct Case {
        int scene;
        bool picker;  // the container missions' station (truck copy at a fixed pose)
    };
    // Scenes 16 and 13 run RescueLevel2Destination, scenes 3 and 21 the picker variant. Scene 4 is
    // left out because the first station behaves differently there and has its own test.
    const Case cases[] = {{16, false}, {13, false}, {3, true}, {21, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene) + (c.picker ? " picker" : ""));
        // Held as the common base so that one body can test both station types. The price is that
        // fields are set by name below and the press needs a cast.
        Behaviour* station = nullptr;
        GameObject *volume = nullptr, *button = nullptr, *truck = nullptr, *trailer = nullptr,
                   *truckTemp = nullptr, *fixedPose = nullptr, *excavator = nullptr,
                   *excavatorTemp = nullptr, *next = nullptr, *message = nullptr,
                   *shownWith = nullptr, *excavatorCopy = nullptr;
        CameraParts cam;
        // The callback fills the outer pointers by reference, and the checks after it use them
        // once the scene has been set up.
        InScene(c.scene, [&](World& w) {
            cam = MakeCamera(w);
            volume = MakeVolume(w, "Station", "", {0, 0, 0});
            button = Make(w, "ExcavatorChangeBtn");
            truck = MakeVehicle(w, "Truck", "PlayerTruck");
            trailer = MakeVehicle(w, "Trailer", "PlayerTruckTrailer", kAway + Vector3(0, 0, 5));
            // The truck's pose and the fixed pose below differ in both place and yaw, so the check
            // after the press can tell which of the two the static copy took.
            Place(truck, {3, 0, 4}, 25.0f);
            truckTemp = Make(w, "TruckTemp", nullptr, false);
            fixedPose = Make(w, "TruckTempPos");
            Place(fixedPose, {-6, 0, 2}, -30.0f);
            excavator = MakeVehicle(w, "Excavator", "ExcuvatorTag");
            // The vehicle starts inactive while its static copy is active. The press has to swap
            // the two.
            excavator->SetActive(false);
            excavatorTemp = Make(w, "ExcavatorTemp");
            Place(excavatorTemp, {8, 0.49f, 8}, -15.0f);
            next = Make(w, "Next", nullptr, false);
            message = Make(w, "Message", nullptr, false);
            // Wired into the picker station only. In the other two cases no station knows this
            // object, so it has to stay inactive.
            shownWith = Make(w, "ShownWith", nullptr, false);
            if (c.picker) {
                auto* s = volume->AddComponent<RescueLevel2DestinationConatinerPicker>();
                s->TruckTempPos = fixedPose;
                s->ExcuvatorConatinerPickDestination = next;
                s->MsgDisplay = message;
                s->excavator = shownWith;
                station = s;
            } else {
                auto* s = volume->AddComponent<RescueLevel2Destination>();
                s->ExcuvatorDestinationCollider = next;
                s->DisplayMsg = message;
                station = s;
            }
            // These seven fields exist under the same names in both station types. The strings
            // must match the members' spelling exactly, odd capitals included.
            SetRef(*station, "CarMainCamera", cam.camera);
            SetRef(*station, "cARcAMsCRIPT", cam.chase);
            SetRef(*station, "ExcavatorChangeBtn", button);
            SetRef(*station, "TruckControl", truck);
            SetRef(*station, "TruckTemp", truckTemp);
            SetRef(*station, "ExacuvatorControl", excavator);
            SetRef(*station, "ExacuvatorTemp", excavatorTemp);
        });
        // The button was created active, so finding it inactive here shows that the station hides
        // it on start.
        EXPECT_FALSE(button->activeSelf());
        // Saves the static copy's pose before the press. Comparing against the copy itself
        // afterwards would prove less, since the press could have moved it as well.
        excavatorCopy = Make(world, "PoseBefore");
        excavatorCopy->transform()->SetPositionAndRotation(excavatorTemp->transform()->position(),
                                                           excavatorTemp->transform()->rotation());

        // Only the trailer offers the switch.
        // The truck itself is not the trailer: nothing.
        DriveIn(truck, {0.5f, 0, 0});
        EXPECT_FALSE(button->activeSelf());
        // Driving in moved the truck to the station. It goes back to its earlier pose because,
        // outside the container missions, the static copy is later expected at exactly (3, 0, 4)
        // with a yaw of 25 degrees.
        Place(truck, {3, 0, 4}, 25.0f);
        // The two steps let the truck's exit register before the trailer arrives.
        Step(2);
        DriveIn(trailer, {0.5f, 0, 0});
        EXPECT_TRUE(button->activeSelf());
        DriveOut(trailer);
        EXPECT_FALSE(button->activeSelf());
        // The trailer has to come in again, since leaving withdrew the offer. The assertion ends
        // the test here if the button is missing, as the checks on the press would then mean
        // little.
        DriveIn(trailer, {0.5f, 0, 0});
        ASSERT_TRUE(button->activeSelf());

        // The press is called directly on the station instead of through the button. The flag that
        // chose the component type in the setup also chooses the cast, so the two must stay in
        // step.
        if (c.picker)
            static_cast<RescueLevel2DestinationConatinerPicker*>(station)
                ->SwitchtoExcavatorBtnClick();
        else
            static_cast<RescueLevel2Destination*>(station)->SwitchtoExcavatorBtnClick();
        EXPECT_FALSE(truck->activeSelf());
        EXPECT_TRUE(truckTemp->activeSelf());
        // The container missions park the copy at the given fixed pose. The others park it where
        // the truck stood at the moment of the press.
        if (c.picker) {
            ExpectPose(truckTemp, fixedPose);
        } else {
            EXPECT_EQ(truckTemp->transform()->position(), Vector3(3, 0, 4));
            // An exact comparison works because Place builds the rotation with the same Euler call
            // and the same angles.
            EXPECT_EQ(truckTemp->transform()->rotation(), Quaternion::Euler(0, 25.0f, 0));
        }
        ExpectCameraHandedOn(cam);
        EXPECT_TRUE(excavator->activeSelf());
        EXPECT_FALSE(excavatorTemp->activeSelf());
        ExpectPose(excavator, excavatorCopy);
        EXPECT_TRUE(next->activeSelf());
        EXPECT_TRUE(message->activeSelf());
        EXPECT_EQ(shownWith->activeSelf(), c.picker);
        EXPECT_FALSE(button->activeSelf());
        // The reference watches the station's whole object and is taken while that object still
        // exists. It turns false once the object is destroyed, which a raw pointer could not show.
        const Ref<GameObject> stationObject(volume);
        // Removal may come some time after the press, so the test allows 30 steps before it looks.
        StepSeconds(0.6f);
        EXPECT_FALSE(stationObject);
    }
}

// No camera, message or next destination is wired here, so this also shows that the station's
// switch runs with those references unset.
TEST_F(RescueTest, InSceneFourTheFirstStationSwitchesByItselfAfterTwoSecondsAndStays) {
    RescueLevel2Destination* station = nullptr;
    GameObject *truck = nullptr, *excavator = nullptr, *button = nullptr, *trailer = nullptr;
    InScene(4, [&](World& w) {
        GameObject* volume = MakeVolume(w, "Station", "", {0, 0, 0});
        station = volume->AddComponent<RescueLevel2Destination>();
        station->ExcavatorChangeBtn = button = Make(w, "ExcavatorChangeBtn");
        station->TruckControl = truck = MakeVehicle(w, "Truck", "PlayerTruck");
        station->TruckTemp = Make(w, "TruckTemp", nullptr, false);
        station->ExacuvatorControl = excavator = MakeVehicle(w, "Excavator", "ExcuvatorTag");
        excavator->SetActive(false);
        station->ExacuvatorTemp = Make(w, "ExcavatorTemp");
        trailer = MakeVehicle(w, "Trailer", "PlayerTruckTrailer");
    });
    // The two waits bracket the delay. After 90 steps, or 1.8 s, nothing has changed yet, and 20
    // steps later, at 2.2 s, the swap is done. Nobody has driven in or pressed anything.
    StepSeconds(1.8f);
    EXPECT_TRUE(truck->activeSelf());
    StepSeconds(0.4f);
    EXPECT_FALSE(truck->activeSelf());
    EXPECT_TRUE(excavator->activeSelf());
    // This wait is longer than the 0.6 s after which the stations in the other scenes are gone, so
    // a delayed removal would show up here.
    StepSeconds(1.0f);
    const Ref<RescueLevel2Destination> stays(station);
    ASSERT_TRUE(stays);
    // The station is still there and its button still works.
    DriveIn(trailer, {0.5f, 0, 0});
    EXPECT_TRUE(button->activeSelf());
    // The automatic switch has already brought the excavator out. It is turned off again so that
    // the press has a visible effect of its own.
    excavator->SetActive(false);
    station->SwitchtoExcavatorBtnClick();
    EXPECT_TRUE(excavator->activeSelf());
    EXPECT_FALSE(button->activeSelf());
}

// Runs the same sequence in both scenes. The one expected difference is whether the object
// followed by the chase camera is moved to the bulldozer's place.
TEST_F(RescueTest, TheBulldozerStationReleasesTheAdoptedExcavatorAndMovesTheFollowedInSceneFour) {
    for (const int scene : {16, 4}) {
        SCOPED_TRACE(scene);
        RescueLevel2ChangetoCatterpillar* station = nullptr;
        GameObject *button = nullptr, *first = nullptr, *second = nullptr, *excavatorTemp = nullptr,
                   *dozer = nullptr, *dozerTemp = nullptr, *next = nullptr, *message = nullptr,
                   *followed = nullptr;
        CameraParts cam;
        InScene(scene, [&](World& w) {
            cam = MakeCamera(w);
            GameObject* volume = MakeVolume(w, "Station", "", {0, 0, 0});
            station = volume->AddComponent<RescueLevel2ChangetoCatterpillar>();
            station->CarMainCamera = cam.camera;
            station->cARcAMsCRIPT = cam.chase;
            station->CatterpillarChangeBtn = button = Make(w, "CatterpillarChangeBtn");
            first = MakeVehicle(w, "Excavator", "ExcuvatorTag");
            second = MakeVehicle(w, "Excavator2", "ExcuvatorTag", kAway + Vector3(0, 0, 9));
            // ExacuvatorControl is left unset on purpose in this setup: the station has to fill it
            // with the first excavator that drives in.
            station->ExacuvatorTemp = excavatorTemp = Make(w, "ExcavatorTemp", nullptr, false);
            // The bulldozer's root above its body, as the rig builds it.
            dozer = Make(w, "Bulldozer", nullptr, false);
            GameObject* body = Make(w, "BulldozerBody", dozer);
            body->AddComponent<BoxCollider>();
            // The body starts fully frozen so that its release by the press can be seen. It sits
            // on a child, so the station must search below the root it was given.
            body->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeAll;
            station->CatterpillarControl = dozer;
            station->CatterpillarTemp = dozerTemp = Make(w, "BulldozerTemp");
            // The bulldozer must appear at this pose, and in scene 4 the followed object must end
            // at the same position, (20, 0, 30).
            Place(dozerTemp, {20, 0, 30}, 40.0f);
            station->DestinationPoint = next = Make(w, "Next", nullptr, false);
            station->DisplayMsg = message = Make(w, "Message", nullptr, false);
            followed = Make(w, "Followed");
            // The station gets no direct reference to this object. It can reach it through the
            // chase camera's target.
            cam.chase->target = followed->transform();
        });
        EXPECT_FALSE(button->activeSelf());
        DriveIn(first, {0.5f, 0, 0});
        EXPECT_TRUE(button->activeSelf());
        EXPECT_TRUE(Frozen(first));
        EXPECT_EQ(station->ExacuvatorControl.get(), first);
        // A second excavator is stopped too but does not replace the first.
        DriveIn(second, {-0.5f, 0, 0.5f});
        EXPECT_TRUE(Frozen(second));
        EXPECT_EQ(station->ExacuvatorControl.get(), first);
        // Moved by hand with no step in between, so the static copy matches only if the press
        // reads the pose at that moment and not the one from the time of entry.
        Place(first, {1, 0.49f, -1}, 12.0f);

        station->SwitchtoCatterPillarBtnClick();
        // The press releases the adopted excavator alone. The second one keeps its constraints,
        // because the station holds no reference to it.
        EXPECT_FALSE(Frozen(first));
        EXPECT_TRUE(Frozen(second));
        EXPECT_FALSE(first->activeSelf());
        EXPECT_TRUE(excavatorTemp->activeSelf());
        ExpectPose(excavatorTemp, first);
        ExpectCameraHandedOn(cam);
        EXPECT_TRUE(dozer->activeSelf());
        EXPECT_FALSE(dozerTemp->activeSelf());
        ExpectPose(dozer, dozerTemp);
        EXPECT_EQ(dozer->GetComponentInChildren<Rigidbody>()->constraints,
                  RigidbodyConstraints::None);
        EXPECT_TRUE(next->activeSelf());
        EXPECT_TRUE(message->activeSelf());
        EXPECT_FALSE(button->activeSelf());
        // One comparison covers both scenes: the positions must be equal in scene 4 and must
        // differ in scene 16.
        EXPECT_EQ(followed->transform()->position() == Vector3(20, 0, 30), scene == 4);
        // This reference follows the component rather than its object, so it proves that the
        // station is gone but not what became of the volume.
        const Ref<RescueLevel2ChangetoCatterpillar> removed(station);
        StepSeconds(0.6f);
        EXPECT_FALSE(removed);
    }
}

// The station reacts to the excavator's entry in both scenes, but offers the switch in scene 3
// alone. The press is then tested in both.
TEST_F(RescueTest, TheTrailerStationOffersItsButtonOnlyInSceneThreeButAlwaysHidesTheArrow) {
    for (const int scene : {3, 21}) {
        SCOPED_TRACE(scene);
        RescueLevel2ChangeToContainer* station = nullptr;
        GameObject *button = nullptr, *arrow = nullptr, *excavator = nullptr, *truck = nullptr,
                   *truckTemp = nullptr, *truckPos = nullptr, *excavatorTemp = nullptr,
                   *bin = nullptr, *next = nullptr;
        CameraParts cam;
        InScene(scene, [&](World& w) {
            cam = MakeCamera(w);
            GameObject* volume = MakeVolume(w, "Station", "", {0, 0, 0});
            station = volume->AddComponent<RescueLevel2ChangeToContainer>();
            station->CarMainCamera = cam.camera;
            station->cARcAMsCRIPT = cam.chase;
            station->ExcavatorChangeBtn = button = Make(w, "ExcavatorChangeBtn");
            station->exvatrreturnArow = arrow = Make(w, "ReturnArrow");
            station->ExacuvatorControl = excavator =
                MakeVehicle(w, "Excavator", "ExcuvatorContainerTag");
            station->ExacuvatorTemp = excavatorTemp = Make(w, "ExcavatorTemp", nullptr, false);
            station->TruckControl = truck = MakeVehicle(w, "Truck", "PlayerTruck");
            // A pose away from TruckControlPos. It lets the test show that the press activates the
            // truck without moving it to that marker.
            Place(truck, {-30, 0, 5}, 90.0f);
            truck->SetActive(false);
            station->TruckTemp = truckTemp = Make(w, "TruckTemp");
            station->TruckControlPos = truckPos = Make(w, "TruckControlPos");
            station->TrailerChildSandBin = bin = Make(w, "Container", nullptr, false);
            station->DestinationTrailer = next = Make(w, "Camp", nullptr, false);
            station->DisplayMsg = Make(w, "Message", nullptr, false);
        });
        DriveIn(excavator, {0.5f, 0, 0});
        EXPECT_FALSE(arrow->activeSelf());
        EXPECT_EQ(button->activeSelf(), scene == 3);
        // Gives the excavator a pose of its own right before the press, as its static copy has to
        // take it over.
        Place(excavator, {1, 0.49f, 1}, -20.0f);

        // In scene 21 the button was never shown, yet the call must still do the full swap: the
        // method does not depend on the button's state.
        station->SwitchtoContainerTruckBtnClick();
        EXPECT_FALSE(truckTemp->activeSelf());
        EXPECT_TRUE(truck->activeSelf());
        EXPECT_EQ(truck->transform()->position(), Vector3(-30, 0, 5));  // where it stands
        EXPECT_FALSE(truckPos->activeSelf());
        ExpectCameraHandedOn(cam);
        EXPECT_TRUE(excavatorTemp->activeSelf());
        ExpectPose(excavatorTemp, excavator);
        EXPECT_FALSE(excavator->activeSelf());
        EXPECT_TRUE(bin->activeSelf());
        EXPECT_TRUE(next->activeSelf());
        EXPECT_FALSE(button->activeSelf());
    }
}

// The pick and the drop station share the base ContainerArmStation. Common fields are set through
// the base pointer, while the work copy, Hand2 and the final collider belong to the concrete
// types.
TEST_F(RescueTest, TheArmStationsStopTheContainerExcavatorAndSwapInTheirWorkCopy) {
    struct Case {
        int scene;
        bool drop;
        bool hand2;
    };
    // The second hand is expected after picking in scene 3 but not in scene 12. The drop in scene
    // 21 shows the first hand and the final collider instead.
    for (const Case c : {Case{3, false, true}, Case{12, false, false}, Case{21, true, false}}) {
        SCOPED_TRACE(std::to_string(c.scene) + (c.drop ? " drop" : " pick"));
        ContainerArmStation* station = nullptr;
        GameObject *button = nullptr, *controls = nullptr, *excavator = nullptr, *work = nullptr,
                   *hand1 = nullptr, *hand2 = nullptr, *final = nullptr, *plainExcavator = nullptr;
        Camera* mainCam = nullptr;
        InScene(c.scene, [&](World& w) {
            GameObject* volume = MakeVolume(w, "Station", "", {0, 0, 0});
            work = Make(w, "WorkCopy", nullptr, false);
            hand1 = Make(w, "Hand1", nullptr, false);
            hand2 = Make(w, "Hand2", nullptr, false);
            final = Make(w, "Final", nullptr, false);
            if (c.drop) {
                // FinalCollider exists on the drop station and Hand2 on the pick station.
                // Whichever is not wired has to remain inactive, which is what the closing checks
                // expect.
                auto* s = volume->AddComponent<RescueLevel2DestinationConatinerDroper>();
                s->ExacuvatorDropControl = work;
                s->FinalCollider = final;
                station = s;
            } else {
                auto* s = volume->AddComponent<RescueLevel2DestinationChangetoConatinerPick>();
                s->ExacuvatorPickControl = work;
                s->Hand2 = hand2;
                station = s;
            }
            // Hand1 is wired for both kinds, so its staying inactive after a pick is the station's
            // own choice and not a missing reference.
            station->Hand1 = hand1;
            station->ExcavatorChangeBtn = button = Make(w, "ExcavatorChangeBtn");
            station->controls = controls = Make(w, "Controls");
            station->ExacuvatorControl = excavator =
                MakeVehicle(w, "Excavator", "ExcuvatorContainerTag");
            plainExcavator = MakeVehicle(w, "PlainExcavator", "ExcuvatorTag");
            mainCam = Make(w, "DriveCamera")->AddComponent<Camera>();
            station->MainCam = mainCam;
        });
        EXPECT_FALSE(button->activeSelf());
        // An ordinary excavator has a different tag from the container excavator and must not
        // bring up the button. It is driven out again before the right one comes in.
        DriveIn(plainExcavator, {0.5f, 0, 0});
        EXPECT_FALSE(button->activeSelf());
        DriveOut(plainExcavator);
        DriveIn(excavator, {0.5f, 0, 0});
        EXPECT_TRUE(button->activeSelf());
        EXPECT_TRUE(Frozen(excavator));

        if (c.drop)
            static_cast<RescueLevel2DestinationConatinerDroper*>(station)
                ->SwitchtoExcavatorDropperBtnClick();
        else
            static_cast<RescueLevel2DestinationChangetoConatinerPick*>(station)
                ->SwitchtoExcavatorBtnClick();
        EXPECT_TRUE(work->activeSelf());
        EXPECT_FALSE(excavator->activeSelf());
        // The camera component is switched off, not its object, so the check reads enabled()
        // instead of activeSelf().
        EXPECT_FALSE(mainCam->enabled());
        EXPECT_FALSE(button->activeSelf());
        EXPECT_FALSE(controls->activeSelf());
        // The release has to happen even though the vehicle is already inactive by now. Otherwise
        // it would still be stuck when it is activated again.
        EXPECT_FALSE(Frozen(excavator));
        EXPECT_EQ(hand1->activeSelf(), c.drop);
        EXPECT_EQ(hand2->activeSelf(), c.hand2);
        EXPECT_EQ(final->activeSelf(), c.drop);
        const Ref<ContainerArmStation> removed(station);
        StepSeconds(0.6f);
        EXPECT_FALSE(removed);
    }
}

TEST_F(RescueTest, TheRescueGoalsClearByTagAndSceneAndForgetAnEarlierClearAtStart) {
    struct Case {
        int scene;
        std::string tag;
        bool clears;
    };
    // The container excavator decides the difference between the scenes: it clears scene 3 but not
    // scene 21. The trailer clears both, and the truck without its trailer does not clear scene 3.
    const Case cases[] = {{3, "PlayerTruckTrailer", true},
                          {3, "ExcuvatorContainerTag", true},
                          {21, "ExcuvatorContainerTag", false},
                          {21, "PlayerTruckTrailer", true},
                          {3, "PlayerTruck", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + " " + c.tag);
        RescueLevel1Clear::LevelClear = true;  // left over from an earlier play
        GameObject* vehicle = nullptr;
        InScene(c.scene, [&](World& w) {
            MakeVolume(w, "Camp", "", {0, 0, 0})->AddComponent<RescueLevel1Clear>();
            vehicle = MakeVehicle(w, "Vehicle", c.tag);
        });
        // LevelClear is static and outlives the scene, so the goal must reset it on start. Without
        // that, a case that expects no clear would fail and one that expects a clear would prove
        // nothing.
        EXPECT_FALSE(RescueLevel1Clear::LevelClear);
        DriveIn(vehicle, {0.5f, 0, 0});
        EXPECT_EQ(RescueLevel1Clear::LevelClear, c.clears);
    }
    // Puts the static flag back so that tests running later in the same process do not inherit a
    // clear.
    RescueLevel1Clear::LevelClear = false;
}

TEST_F(RescueTest, TheHillCampStopsTheBulldozerAndItsPressParksItAndClears) {
    RescueLevel2LevelClear::LevelClear = true;
    RescueLevel2LevelClear* goal = nullptr;
    GameObject *button = nullptr, *dozer = nullptr, *dozerTemp = nullptr, *excavator = nullptr;
    InScene(4, [&](World& w) {
        goal = MakeVolume(w, "HillCamp", "", {0, 0, 0})->AddComponent<RescueLevel2LevelClear>();
        goal->LevelClearBtn = button = Make(w, "LevelClearBtn");
        goal->CatterpillarControl = dozer = MakeVehicle(w, "Bulldozer", "CatterpillarTag");
        goal->CatterpillarTemp = dozerTemp = Make(w, "BulldozerTemp", nullptr, false);
        excavator = MakeVehicle(w, "Excavator", "ExcuvatorTag");
    });
    EXPECT_FALSE(RescueLevel2LevelClear::LevelClear);
    EXPECT_FALSE(button->activeSelf());
    // The wrong vehicle is neither offered the button nor stopped. It leaves again so that the
    // next entry is the bulldozer's alone.
    DriveIn(excavator, {0.5f, 0, 0});
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(Frozen(excavator));
    DriveOut(excavator);
    DriveIn(dozer, {0.5f, 0, 0});
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(Frozen(dozer));
    // The bulldozer is frozen at this point, but the helper can still move it out. Leaving must
    // hide the button, and the next entry must offer it again.
    DriveOut(dozer);
    EXPECT_FALSE(button->activeSelf());
    DriveIn(dozer, {0.5f, 0, 0.5f});
    // Arriving is not enough to clear this goal. The flag is set by the press below.
    EXPECT_FALSE(RescueLevel2LevelClear::LevelClear);

    goal->LevelClearBtnClick();
    EXPECT_FALSE(Frozen(dozer));
    EXPECT_TRUE(dozerTemp->activeSelf());
    // The bulldozer is inactive by now but keeps its pose, so the static copy can still be
    // compared with it.
    ExpectPose(dozerTemp, dozer);
    EXPECT_FALSE(dozer->activeSelf());
    EXPECT_TRUE(RescueLevel2LevelClear::LevelClear);
    EXPECT_FALSE(button->activeSelf());
    const Ref<RescueLevel2LevelClear> removed(goal);
    StepSeconds(0.6f);
    EXPECT_FALSE(removed);
    RescueLevel2LevelClear::LevelClear = false;
}

// Follows three parts together: the house freezes the bulldozer and offers the rescue, its press
// starts the boy, and each FamilyAnim shows its picking object on arrival. The checks show counter
// at 1 while running and at 2 once arrived.
TEST_F(RescueTest, TheFamilyRunsToSafetyOnceTheRescueIsPressedAndShowsThePickOnArrival) {
    RescueFamily* house = nullptr;
    FamilyAnim *boy = nullptr, *mother = nullptr;
    Animator* boyAnim = nullptr;
    GameObject *button = nullptr, *dozer = nullptr, *rescuePose = nullptr, *animCam = nullptr,
               *boyPick = nullptr, *motherPick = nullptr, *target = nullptr;
    Camera* vehicleCamera = nullptr;
    InScene(4, [&](World& w) {
        house = MakeVolume(w, "House", "", {0, 0, 0})->AddComponent<RescueFamily>();
        house->RescueBtn = button = Make(w, "RescueBtn");
        house->CaterPillarPos = dozer = MakeVehicle(w, "Bulldozer", "CatterpillarTag");
        house->CaterPillarTempPos = rescuePose = Make(w, "RescuePose");
        Place(rescuePose, {2, 0, -6}, 180.0f);
        house->AnimationCam = animCam = Make(w, "AnimationCam", nullptr, false);
        vehicleCamera = Make(w, "VehicleCamera")->AddComponent<Camera>();
        house->VehicleCamera = vehicleCamera;
        target = Make(w, "SafePlace");
        target->transform()->SetPosition({2, 0, -10});
        GameObject* b = Make(w, "Boy");
        // Exactly 6 m from the target and along x alone, which keeps the running time and the
        // final heading easy to work out.
        b->transform()->SetPosition({-4, 0, -10});
        boy = b->AddComponent<FamilyAnim>();
        boyAnim = b->AddComponent<Animator>();
        boy->ModelAnim = boyAnim;
        boy->Target1 = target->transform();
        boy->speed = 3.0f;
        boy->PickingControllerObj = boyPick = Make(w, "PickBoy", nullptr, false);
        // The mother already stands where she has to be.
        GameObject* m = Make(w, "Mother");
        m->transform()->SetPosition({2, 0, -10});
        // She gets no Animator and no ModelAnim, so her script must also manage without a model to
        // animate.
        mother = m->AddComponent<FamilyAnim>();
        mother->Target1 = target->transform();
        mother->speed = 3.0f;
        mother->PickingControllerObj = motherPick = Make(w, "PickMother", nullptr, false);
        house->BoyScript = boy;
        house->FemaleScript = mother;
    });
    EXPECT_FALSE(button->activeSelf());
    EXPECT_EQ(boyAnim->GetInteger("Anim"), 0);
    // She needs no press: standing on the target counts as arrival, and her picking object is
    // already shown when the scene has been set up.
    EXPECT_TRUE(motherPick->activeSelf());
    EXPECT_EQ(mother->counter, 2);
    StepSeconds(1.0f);
    EXPECT_EQ(boy->transform()->position(), Vector3(-4, 0, -10));  // waits for the rescue

    DriveIn(dozer, {0.5f, 0, 0});
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(Frozen(dozer));
    house->RescueBtn_Click();
    ExpectPose(dozer, rescuePose);
    EXPECT_FALSE(Frozen(dozer));  // left unconstrained while the family runs
    EXPECT_TRUE(animCam->activeSelf());
    EXPECT_FALSE(vehicleCamera->enabled());
    EXPECT_EQ(boy->counter, 1);
    EXPECT_FALSE(button->activeSelf());
    const Ref<RescueFamily> removed(house);
    // One step is enough for the house to be gone, and the boy's animation value has changed to 1
    // by then too.
    Step();
    EXPECT_FALSE(removed);
    EXPECT_EQ(boyAnim->GetInteger("Anim"), 1);

    // 6 m at 3 m/s: on the way after one second, arrived (exactly) after two.
    StepSeconds(0.98f);
    EXPECT_EQ(boy->counter, 1);
    EXPECT_FALSE(boyPick->activeSelf());
    EXPECT_GT(boy->transform()->position().x, -2.0f);
    // Turned toward the target, about the vertical only.
    EXPECT_NEAR(boy->transform()->eulerAngles().y, 90.0f, 1.0f);
    EXPECT_NEAR(boy->transform()->eulerAngles().x, 0.0f, 1e-3f);
    // With 60 more steps, about 2.2 s have passed, enough for 6.6 m on a path of 6 m. The exact
    // comparison below therefore also shows that he stops on the target and does not run past it.
    StepSeconds(1.2f);
    EXPECT_EQ(boy->transform()->position(), target->transform()->position());
    EXPECT_EQ(boy->counter, 2);
    EXPECT_TRUE(boyPick->activeSelf());
}

TEST_F(RescueTest, FloodWaterDriftsWithTheClockAndJumpsBackToItWhenRestarted) {
    FloodWater* water = nullptr;
    Renderer* renderer = nullptr;
    InScene(16, [&](World& w) {
        GameObject* go = Make(w, "Flood");
        auto* mesh = go->AddComponent<MeshRenderer>();
        mesh->SetSharedMaterials({MaterialLibrary::Add(Material("flood"))});
        renderer = mesh;
        water = go->AddComponent<FloodWater>();
        // Different sizes and opposite signs, so swapped axes or a lost sign would be noticed.
        water->horizontalScrollSpeed = 0.25f;
        water->verticalScrollSpeed = -0.5f;
    });
    StepSeconds(1.0f);
    const float t = Time::time();
    // The offset is expected to be clock time multiplied by speed. The tolerance covers a few
    // steps of lag: one step of 0.02 s moves the vertical offset by 0.01.
    EXPECT_NEAR(renderer->material()->mainTextureOffset.x, t * 0.25f, 0.03f);
    EXPECT_NEAR(renderer->material()->mainTextureOffset.y, t * -0.5f, 0.03f);
    // The same call works as a toggle: here it stops the drift, and further down it starts it
    // again.
    water->DoActivateTrigger();
    // A copy by value, so later changes to the material cannot alter what the held offset is
    // compared with.
    const Vector2 held = renderer->material()->mainTextureOffset;
    StepSeconds(1.0f);
    EXPECT_EQ(renderer->material()->mainTextureOffset, held);
    water->DoActivateTrigger();
    StepSeconds(0.1f);
    // This tells a jump from a plain resume. The clock ran on for 1 s during the stop, so water
    // that carried on from the held offset would lag by about 0.25, far beyond the tolerance.
    EXPECT_NEAR(renderer->material()->mainTextureOffset.x, Time::time() * 0.25f, 0.03f);
}

TEST_F(RescueTest, TheWallHandsTheContainerExcavatorOverToTheTruckWithoutAButton) {
    GameObject *volume = nullptr, *dummyTruck = nullptr, *truck = nullptr, *dummyX = nullptr,
               *excavator = nullptr, *plain = nullptr;
    InScene(21, [&](World& w) {
        volume = MakeVolume(w, "Wall", "", {0, 0, 0});
        auto* control = volume->AddComponent<RescueLevel20Control>();
        // Each pair starts with one half active: the dummy truck and the real excavator. The
        // hand-over must flip all four.
        control->dummyTruck = dummyTruck = Make(w, "DummyTruck");
        control->realTruck = truck = Make(w, "Truck", nullptr, false);
        control->dummyExcavator = dummyX = Make(w, "DummyExcavator", nullptr, false);
        control->realExcavator = excavator = MakeVehicle(w, "Excavator", "ExcuvatorContainerTag");
        plain = MakeVehicle(w, "Plain", "ExcuvatorTag", kAway + Vector3(0, 0, 7));
    });
    // The plain excavator triggers nothing and may stay in the volume. The container excavator
    // enters on the other side of the centre.
    DriveIn(plain, {0.5f, 0, 0});
    EXPECT_TRUE(volume->activeSelf());
    EXPECT_FALSE(truck->activeSelf());
    DriveIn(excavator, {-0.5f, 0, 0});
    EXPECT_FALSE(dummyTruck->activeSelf());
    EXPECT_TRUE(truck->activeSelf());
    EXPECT_TRUE(dummyX->activeSelf());
    EXPECT_FALSE(excavator->activeSelf());
    // The wall switches its own object off, so its pointer can still be read here and a repeat of
    // the hand-over is not expected.
    EXPECT_FALSE(volume->activeSelf());
}

}  // namespace

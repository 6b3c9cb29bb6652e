/*
 * Checks level scripts that show or hide objects, or raise a flag, when a button is pressed or a
 * tagged vehicle enters a volume. The tests wire a scene between BeginBuild and EndBuild, step
 * once so the scripts have started, then send the event and read the result. The fall tests also
 * use real motion and the fixture's rewind, since played-back movement must not count as a fall.
 * Their flag is static, so each test puts it back to false.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/levels/DisplayMsg.h"
#include "game/levels/Level9ObjectsCheck.h"
#include "game/levels/VehicleDrop.h"
#include "game/levels/tutr.h"
#include "levels_fixture.h"

namespace {

using namespace kestrel;

class TriggersTest : public LevelsFixture {};

TEST_F(TriggersTest, Level9GoalAppearsOnTheSecondTreeDropOnly) {
    world.BeginBuild();
    auto* check = Create("Trees")->AddComponent<Level9ObjectsCheck>();
    GameObject* goal = CreateShown("LevelClearCollider");
    SetRef(*check, "LevelClearCollider", goal);
    world.EndBuild();
    Step();
    EXPECT_FALSE(goal->activeSelf());
    EXPECT_GE(Debug::CountExact("Counter Value:0"), 1u);

    ASSERT_TRUE(check->SendMessage("TreeDropBtnClick"));
    EXPECT_FALSE(goal->activeSelf());
    ASSERT_TRUE(check->SendMessage("TreeDropBtnClick"));
    EXPECT_TRUE(goal->activeSelf());

    goal->SetActive(false);  // from here on the presses must change nothing
    check->TreeDropBtnClick();
    check->TreeDropBtnClick();
    EXPECT_FALSE(goal->activeSelf());
    // Presses go on counting past 2, so the goal has to depend on the count being exactly 2. With
    // "2 or more" the third press would bring it back.
    EXPECT_EQ(check->counter, 4);
    Debug::ClearCaptured();
    Step(3);
    EXPECT_EQ(Debug::CountExact("Counter Value:4"), 3u);  // every frame
}

TEST_F(TriggersTest, TutorialMarkerGoesWhenTheBulldozerArrives) {
    world.BeginBuild();
    GameObject* marker = CreateVolume("Marker");
    auto* t = marker->AddComponent<tutr>();
    GameObject* arrows = CreateShown("arrows");
    GameObject* hand = CreateShown("hand1");
    SetRef(*t, "arrows", arrows);
    SetRef(*t, "hand1", hand);
    world.EndBuild();
    GameObject* truck = CreateVehicle("PlayerTruck");
    GameObject* dozer = CreateVehicle("CatterpillarTag");
    Step();

    DriveIn(truck);
    EXPECT_TRUE(arrows->activeSelf());
    EXPECT_TRUE(marker->activeSelf());

    DriveIn(dozer, {1, 0, 0});
    EXPECT_FALSE(arrows->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(hand->activeSelf());  // not acted on
}

TEST_F(TriggersTest, MessageShowsOnceForTheTruckAndStays) {
    world.BeginBuild();
    GameObject* trigger = CreateVolume("MsgTrigger");
    auto* msg = trigger->AddComponent<DisplayMsg>();
    GameObject* text = CreateShown("MsgShow");
    SetRef(*msg, "MsgShow", text);
    world.EndBuild();
    GameObject* trailer = CreateVehicle("PlayerTruckTrailer");
    GameObject* truck = CreateVehicle("PlayerTruck");
    Step();
    EXPECT_FALSE(text->activeSelf());

    DriveIn(trailer);
    EXPECT_FALSE(text->activeSelf());

    // The trigger is destroyed when it fires, which would leave the raw pointer dangling. The Ref
    // taken beforehand turns false instead.
    Ref<GameObject> triggerRef(trigger);
    DriveIn(truck, {1, 0, 0});
    EXPECT_TRUE(text->activeSelf());
    EXPECT_FALSE(triggerRef);
    DriveOut(truck);
    EXPECT_TRUE(text->activeSelf());
}

class FallTest : public LevelsFixture {
protected:
    /// A fall zone and a body tagged `tag` moving through it along x at 10 m/s.
    GameObject* Setup(const std::string& tag) {
        world.BeginBuild();
        zone = CreateVolume("FallZone");
        zone->AddComponent<VehicleDrop>();
        world.EndBuild();
        body = CreateVehicle(tag);
        body->transform()->SetPosition({-6, 0, 0});
        return body;
    }
    void Launch() { body->GetComponent<Rigidbody>()->SetVelocity({10, 0, 0}); }
    bool Inside() const {
        const float x = body->transform()->position().x;
        return x > -2.5f && x < 2.5f;
    }

    GameObject* zone = nullptr;
    GameObject* body = nullptr;
};

TEST_F(FallTest, OnlyTheDropColliderRaisesTheFlag) {
    for (const char* tag : {"DropCollider", "ExcuvatorTag", "Player"}) {
        SCOPED_TRACE(tag);
        // The flag is static and outlives a scene, so a new zone has to clear it when it starts.
        // Without the true set here, a missing clear would go unnoticed.
        VehicleDrop::VehicleDropBool = true;  // stale
        Setup(tag);
        Step();
        EXPECT_FALSE(VehicleDrop::VehicleDropBool);
        DriveIn(body);
        EXPECT_EQ(VehicleDrop::VehicleDropBool, std::string(tag) == "DropCollider");
        VehicleDrop::VehicleDropBool = false;
        world.Clear();
    }
}

TEST_F(FallTest, NoFallIsRaisedWhileARewindPlaysBack) {
    Setup("DropCollider");
    Step();
    Launch();
    // 60 frames are 1.2 s, so at 10 m/s the body covers about 12 m, from x = -6 to about 6.
    Step(60);  // through the zone and out on the other side
    ASSERT_GT(body->transform()->position().x, 3.0f);
    EXPECT_TRUE(VehicleDrop::VehicleDropBool);
    VehicleDrop::VehicleDropBool = false;  // the mission manager reacted

    rewind->StartRewind();
    bool passedBack = false;
    for (int i = 0; i < 60; ++i) {
        Step();
        passedBack = passedBack || Inside();
    }
    // Without this the flag check below would also pass when nothing had entered the zone.
    ASSERT_TRUE(passedBack) << "the playback never went back through the zone";
    EXPECT_FALSE(VehicleDrop::VehicleDropBool);

    rewind->StopRewind();
    // The playback may end with the body inside the zone. It has to leave first so that the next
    // DriveIn is a new entry.
    DriveOut(body);
    DriveIn(body);
    EXPECT_TRUE(VehicleDrop::VehicleDropBool);  // after the rewind falls count again
    VehicleDrop::VehicleDropBool = false;
}

}  // namespace

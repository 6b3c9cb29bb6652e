// The blade and stone work: the two blade joints, the stone load with its drop point, hole
// levelling, the stone pit and the timed rockfall.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/render/camera.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "game/mechanics/BladeStonePick.h"
#include "game/mechanics/BladeSurfaceStaright.h"
#include "game/mechanics/CatterpillarBladeMove.h"
#include "game/mechanics/CatterpillarBladeRotation.h"
#include "game/mechanics/StoneDropPoint.h"
#include "game/mechanics/StoneDropping.h"
#include "game/mechanics/Stones_activation.h"
#include "game/mission/GameManagerzz.h"
#include "levels_fixture.h"
#include "scenes/builders/bulldozer.h"

namespace {

using namespace kestrel;

class BladeTest : public LevelsFixture {
protected:
    // Preferences and these static flags outlive a single test, so a value left by one would
    // change the next. They are reset in the constructor, before a derived fixture or a test body
    // creates any object.
    BladeTest() {
        PlayerPrefs::DeleteAll();
        GameManagerzz::LevelClear = false;
        StoneDropPoint::DropPointBool = false;
        CatterpillarBladeMove::dropStones = false;
        CatterpillarBladeRotation::StoneDropBool = false;
    }

    CatterpillarBladeMove* Lift() {
        GameObject* joint = Create("LiftJoint");
        // The joint is put in its rest pose before the component is added. The lift test relies on
        // this: it expects the blade to count as raised after the first frame.
        joint->transform()->SetLocalRotation(scenes::LiftJointPose(scenes::kLiftRestPitch));
        auto* lift = joint->AddComponent<CatterpillarBladeMove>();
        lift->ForwardImage = Create("Forward");
        lift->NeutralImage = Create("Neutral");
        lift->ReverseImage = Create("Reverse");
        lift->Hand1 = Create("Hand1");
        lift->Hand2 = Create("Hand2");
        return lift;
    }
    CatterpillarBladeRotation* Tilt() {
        auto* tilt = Create("TiltJoint")->AddComponent<CatterpillarBladeRotation>();
        tilt->ForwardImage = Create("TiltForward");
        tilt->NeutralImage = Create("TiltNeutral");
        tilt->ReverseImage = Create("TiltReverse");
        tilt->hand1 = Create("tiltHand1");
        tilt->hand2 = Create("tiltHand2");
        return tilt;
    }
    // The ends such as kLoweredEnd and kRaisedEnd are compared with this quaternion component, so
    // they are not angles in degrees.
    static float Qx(const Behaviour* b) { return b->transform()->localRotation().x; }

    /// Frames until `done` holds (at most `limit`); the number of frames taken.
    template <class Fn>
    int StepUntil(Fn done, int limit = 600) {
        // The condition is tested before stepping, so one that already holds gives 0. Running out
        // of frames is not a failure: the function just returns `limit`, and the caller has to
        // check the state it waited for. The default of 600 frames is 12 s at 0.02 s a frame.
        int n = 0;
        while (!done() && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
};

TEST_F(BladeTest, LiftTravelsBetweenItsEndsAndArmsADropOnlyAtTheDropPoint) {
    CatterpillarBladeMove* lift = Lift();
    Step();
    EXPECT_TRUE(CatterpillarBladeMove::RotationBladeBool) << "starts raised";
    EXPECT_TRUE(lift->NeutralImage->activeSelf());

    // Lowered to its end outside the drop point: no drop is armed.
    lift->NewDownBtnClickDown();
    EXPECT_EQ(PlayerPrefs::GetInt("bladfingeringup"), 1);
    Step();
    EXPECT_TRUE(lift->ReverseImage->activeSelf());
    EXPECT_FALSE(lift->NeutralImage->activeSelf());
    // A press sets ActiobBool, and the lift clears it on reaching the lowered end, so this waits
    // for the swing to finish while the button stays down. ActiobBool2 does the same for raising.
    const int frames = StepUntil([&] { return !lift->ActiobBool; });
    EXPECT_GT(frames, 10) << "a visible swing, not a jump";
    EXPECT_LE(Qx(lift), CatterpillarBladeMove::kLoweredEnd);
    EXPECT_FALSE(lift->isGearImage1);
    EXPECT_FALSE(CatterpillarBladeMove::dropStones);
    // RotationBladeBool, the indicator and the rate are read one frame later than the end itself.
    Step();
    EXPECT_FALSE(CatterpillarBladeMove::RotationBladeBool);
    EXPECT_TRUE(lift->NeutralImage->activeSelf());
    EXPECT_EQ(lift->speed, 0.0f);

    // Raised again, then lowered inside the drop point: the end arms the drop.
    lift->NewUPBtnClickDown();
    StepUntil([&] { return !lift->ActiobBool2; });
    lift->NewUpBtnClickUp();
    EXPECT_GE(Qx(lift), CatterpillarBladeMove::kRaisedEnd);
    Step();
    EXPECT_TRUE(CatterpillarBladeMove::RotationBladeBool);
    // No trigger volume exists in this test, so the flag is set by hand. It has to be set before
    // the lift arrives, since arriving is what arms the drop.
    StoneDropPoint::DropPointBool = true;
    lift->NewDownBtnClickDown();
    StepUntil([&] { return !lift->ActiobBool; });
    EXPECT_TRUE(CatterpillarBladeMove::dropStones);
}

TEST_F(BladeTest, LiftReleasedEarlyKeepsItsDirectionUntilALaterPressEndsIt) {
    CatterpillarBladeMove* lift = Lift();
    Step();
    lift->NewDownBtnClickDown();
    Step(3);
    lift->NewDownBtnClickUp();
    const float qx = Qx(lift);
    // The rate is noted at release and compared five frames later: five frames at 2 each give the
    // 10 expected below, although the joint itself stands still.
    const float rate = lift->speed;
    Step(5);
    EXPECT_EQ(Qx(lift), qx) << "no turn without the button";
    EXPECT_TRUE(lift->isGearImage1);
    EXPECT_TRUE(lift->ReverseImage->activeSelf());
    EXPECT_EQ(lift->speed, rate + 10.0f) << "the rate keeps growing by 2 a frame";
    // Up wins no indicator while the lowering flag stays set.
    lift->NewUPBtnClickDown();
    Step();
    EXPECT_TRUE(lift->ReverseImage->activeSelf());
    lift->NewUpBtnClickUp();
    // A fresh press in the original direction takes the joint to its end, and only then is the
    // lowering flag cleared.
    lift->NewDownBtnClickDown();
    StepUntil([&] { return !lift->ActiobBool; });
    EXPECT_FALSE(lift->isGearImage1);
}

TEST_F(BladeTest, LiftHintPointersGoAfterTwoThirdsOfASecond) {
    CatterpillarBladeMove* lift = Lift();
    Step();
    // The preference is forced to 1 so that the 0 read further down must have been written by the
    // lift.
    PlayerPrefs::SetInt("bladfingeringup", 1);
    lift->NewUPBtnClickDown();
    Step(30);  // 0.6 s
    EXPECT_TRUE(lift->Hand1->activeSelf());
    // Thirty frames made 0.6 s, short of two thirds of a second; five more make 0.7 s, and the
    // pointer has gone.
    Step(5);
    EXPECT_FALSE(lift->Hand1->activeSelf());
    EXPECT_FALSE(lift->starter);
    EXPECT_EQ(PlayerPrefs::GetInt("bladfingeringup"), 0) << "the drop hint may show again";
    lift->NewDownBtnClickDown();
    Step(35);
    EXPECT_FALSE(lift->Hand2->activeSelf());
    EXPECT_FALSE(lift->downstarter);
}

TEST_F(BladeTest, TiltReportsAFullTiltAndLogsIt) {
    CatterpillarBladeRotation* tilt = Tilt();
    Step();
    EXPECT_FALSE(CatterpillarBladeRotation::StoneDropBool);
    tilt->NewDownBtnClickDown();
    StepUntil([&] { return !tilt->ActiobBool; });
    EXPECT_LE(Qx(tilt), CatterpillarBladeRotation::kTiltedEnd);
    // Messages logged on the way to the end are thrown away, so the count below covers just the
    // next two frames. Two messages in two frames show that a full tilt is logged per frame and
    // not once.
    Debug::ClearCaptured();
    Step(2);
    EXPECT_TRUE(CatterpillarBladeRotation::StoneDropBool);
    EXPECT_EQ(Debug::CountExact("Dropped"), 2u);
    EXPECT_FALSE(tilt->starter) << "hint timers run only in the tutorial";

    tilt->NewUPBtnClickDown();
    StepUntil([&] { return !tilt->ActiobBool2; });
    EXPECT_GE(Qx(tilt), CatterpillarBladeRotation::kUprightEnd);
    Step();
    EXPECT_FALSE(CatterpillarBladeRotation::StoneDropBool);
}

// Adds a bulldozer with a blade, its cameras, gauge and messages, wired by hand. Stones, the drop
// point and the lift are replaced by direct calls and static flags, so each test decides in which
// frame they act.
class StonePickTest : public BladeTest {
protected:
    StonePickTest() {
        world.BeginBuild();
        GameObject* dozer = Create("Dozer");
        dozer->tag = "CatterpillarTag";
        body = dozer->AddComponent<Rigidbody>();
        // Without this the body would fall during the long waits, as the fixture has no ground
        // under it.
        body->useGravity = false;
        GameObject* blade = Create("Blade", dozer);
        pick = blade->AddComponent<BladeStonePick>();
        pick->caterPillar = body;
        pose = Create("BladeRest", dozer);
        pose->transform()->SetLocalPosition({0, 0.2f, 3});
        pick->PosCubeStone = pose;
        // Each string is both the field that receives the object and the object's own name. The
        // gauge test depends on that when it compares a model's name with the name in its table.
        for (const char* field : {"StoneFull",
                                  "HalfFull",
                                  "VeryHalf",
                                  "StoneDropCollider",
                                  "StoneSetPosition",
                                  "Rocks",
                                  "RotationBladeButtons",
                                  "MoveBladeButtons",
                                  "controls",
                                  "DropText",
                                  "NotDropText",
                                  "BladeFullMsg",
                                  "BladeGroundMsg",
                                  "hand1",
                                  "hand2",
                                  "hand3",
                                  "loadImage",
                                  "unloadImage",
                                  "loadFirstTimeArrows",
                                  "ParkMsg"})
            SetRef(*pick, field, Create(field));
        // Switched off here so that finding it active later shows that a full load switched it on.
        pick->StoneDropCollider->SetActive(false);
        pick->StoneSetPosition->transform()->SetPosition({10, 1, 20});
        heap = Create("StoneHeap");
        // The template is inactive, yet the heap left at the drop point is expected to be active,
        // so the copy has to be switched on after it is made.
        heap->SetActive(false);
        pick->StoneSetPrefab = heap;
        GameObject* gauge = Create("FillFuel");
        gauge->AddComponent<RectTransform>();
        pick->FillFuel = gauge->AddComponent<Scrollbar>();
        mainCam = Create("MainCam");
        mainCam->AddComponent<Camera>();
        frontCam = Create("FrontCam");
        // Only the Camera component is disabled, not its object. Held() and Free() tell the views
        // apart by that component.
        frontCam->AddComponent<Camera>()->SetEnabled(false);
        pick->mainCam = mainCam;
        pick->fronCam = frontCam;
        gear1 = Create("gear1")->AddComponent<RectTransform>();
        gear2 = Create("gear2")->AddComponent<RectTransform>();
        pick->gear1 = gear1;
        pick->gear2 = gear2;
        world.EndBuild();
    }

    // Lower-case "stone" is the tag of a loose stone that the blade picks up; capital "Stone" is a
    // boulder. The running number keeps the object names distinct.
    GameObject* Stone(const std::string& tag = "stone") {
        GameObject* s = Create("Stone" + std::to_string(++stones));
        s->tag = tag;
        return s;
    }
    /// The blade touches `stone`.
    void Touch(GameObject* stone) {
        // The handler is called directly with a contact that carries only the other object, so no
        // physics step is needed to load a stone.
        Collision c;
        c.gameObject = stone;
        pick->OnCollisionEnter(c);
    }
    // The final step lets the blade notice the full count: a load of kFullLoad stones is marked
    // full at the end of that frame, and its messages follow in the next.
    void Fill() {
        for (int i = 0; i < BladeStonePick::kFullLoad; ++i)
            Touch(Stone());
        Step();
    }
    /// The lift reached its lowered end at the drop point.
    void LowerAtDropPoint() {
        // Arms the drop under the same condition as the real lift, which does so only if the drop
        // point flag is set when it reaches the lowered end. Outside the drop point this therefore
        // clears the flag.
        CatterpillarBladeMove::dropStones = StoneDropPoint::DropPointBool;
        Step();
    }
    // True only if the body is kinematic, the front camera has taken over, the controls are hidden
    // and both gear rectangles are at their held positions.
    bool Held() const {
        return body->isKinematic() && frontCam->GetComponent<Camera>()->enabled() &&
               !mainCam->GetComponent<Camera>()->enabled() && !pick->controls->activeSelf() &&
               gear1->anchoredPosition == Vector2(126, -170) &&
               gear2->anchoredPosition == Vector2(125, -170);
    }
    // This is not simply the opposite of Held(): both are false in a mixed state, for example if
    // the body is released but the camera has not switched back. Tests should ask for the state
    // they expect instead of negating the other.
    bool Free() const {
        return !body->isKinematic() && !frontCam->GetComponent<Camera>()->enabled() &&
               mainCam->GetComponent<Camera>()->enabled() && pick->controls->activeSelf() &&
               gear1->anchoredPosition == Vector2(126, 158);
    }
    /// Heaps left at the drop point (copies of the template).
    std::vector<GameObject*> Heaps() const {
        std::vector<GameObject*> out;
        for (GameObject* go : world.AllObjects()) {
            // An instantiated copy gets "(Clone)" added to its name, which keeps the inactive
            // template out of the list.
            if (go->name == "StoneHeap(Clone)")
                out.push_back(go);
        }
        return out;
    }

    // These are plain pointers for the tests' use and own nothing; the objects belong to the
    // world.
    Rigidbody* body = nullptr;
    BladeStonePick* pick = nullptr;
    GameObject* pose = nullptr;
    GameObject* heap = nullptr;
    GameObject* mainCam = nullptr;
    GameObject* frontCam = nullptr;
    RectTransform* gear1 = nullptr;
    RectTransform* gear2 = nullptr;
    int stones = 0;
};

TEST_F(StonePickTest, StartClearsAStaleDropPointAndShowsTheLiftButtons) {
    // Left set by an earlier play of the mission (the statics outlive the scene).
    StoneDropPoint::DropPointBool = true;
    CatterpillarBladeMove::dropStones = true;
    Step();
    EXPECT_FALSE(StoneDropPoint::DropPointBool);
    EXPECT_FALSE(CatterpillarBladeMove::dropStones);
    EXPECT_TRUE(Free()) << "the bulldozer is not held at the start";
    EXPECT_FALSE(pick->RotationBladeButtons->activeSelf());
    EXPECT_TRUE(pick->MoveBladeButtons->activeSelf());
    EXPECT_FALSE(pick->StoneFull->activeSelf());
    EXPECT_FALSE(pick->DropText->activeSelf());
    EXPECT_EQ(pick->transform()->localPosition(), Vector3(0, 0.2f, 3)) << "keeps its pose";
}

TEST_F(StonePickTest, TwentyStonesFillTheBladeAndAFullBladeCountsNoMore) {
    Step();
    GameObject* first = Stone();
    Touch(first);
    EXPECT_EQ(pick->counter, 1);
    // A collected stone is only marked for destruction at this point, so the same object can
    // safely be touched again below.
    EXPECT_TRUE(first->destroyPending());
    EXPECT_EQ(Debug::CountExact("Counter : 1"), 1u);
    Touch(first);           // a second contact of a stone on its way out counts nothing
    Touch(Stone("Stone"));  // a boulder is no loose stone
    EXPECT_EQ(pick->counter, 1);
    // Counting starts at 1 because the first stone is already on the blade; nineteen more make
    // twenty.
    for (int i = 1; i < BladeStonePick::kFullLoad; ++i)
        Touch(Stone());
    Step(2);  // full at the end of one frame, the messages in the next
    EXPECT_TRUE(pick->FullBool);
    EXPECT_EQ(pick->Int_Rocks, 1);
    EXPECT_TRUE(pick->StoneFull->activeSelf());
    EXPECT_FALSE(pick->HalfFull->activeSelf());
    EXPECT_TRUE(pick->StoneDropCollider->activeSelf());
    EXPECT_TRUE(pick->BladeFullMsg->activeSelf());
    EXPECT_TRUE(pick->unloadImage->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("LeftFinger"), 1);

    GameObject* extra = Stone();
    Touch(extra);
    EXPECT_FALSE(extra->destroyPending()) << "a full blade pushes the stone instead";
    EXPECT_EQ(pick->counter, 20);
    Step(3);
    EXPECT_EQ(pick->Int_Rocks, 1) << "a load is counted once";
}

TEST_F(StonePickTest, GaugeAndLoadModelFollowTheCount) {
    Step();
    struct Case {
        int count;
        float gauge;
        const char* model;  // shown load model, or nullptr to leave as it was
    };
    // The count need not be a listed one to be valid; the gauge keeps its last level between
    // thresholds. It reads 0.6 at 6 and still 0.6 at 8, then 0.7 at 12. The rows run upward, as a
    // real load does.
    const Case cases[] = {{0, 0.0f, nullptr},  {1, 0.0f, nullptr},     {2, 0.2f, "VeryHalf"},
                          {3, 0.4f, nullptr},  {5, 0.5f, nullptr},     {6, 0.6f, "HalfFull"},
                          {8, 0.6f, nullptr},  {12, 0.7f, nullptr},    {16, 0.8f, nullptr},
                          {17, 0.9f, nullptr}, {20, 0.9f, "StoneFull"}};
    for (const Case& c : cases) {
        // The count is written directly and one frame is run, so no stones have to be made for
        // each row.
        pick->counter = c.count;
        Step();
        EXPECT_FLOAT_EQ(pick->FillFuel->size(), c.gauge) << c.count << " stones";
        // Rows without a model check the gauge alone. For the others, exactly the named model of
        // the three must be showing.
        if (c.model) {
            for (GameObject* m :
                 {pick->VeryHalf.get(), pick->HalfFull.get(), pick->StoneFull.get()})
                EXPECT_EQ(m->activeSelf(), m->name == c.model)
                    << m->name << " with " << c.count << " stones";
        }
    }
}

TEST_F(StonePickTest, AFullBladeIsHeldAtTheDropPointAndLeavesItsHeap) {
    Step();
    Fill();
    StoneDropPoint::DropPointBool = true;
    // Arriving with a full load is enough to hold the bulldozer within one frame, but no heap may
    // appear until the blade is lowered.
    Step();
    EXPECT_TRUE(Held());
    EXPECT_TRUE(pick->DropText->activeSelf());
    EXPECT_TRUE(pick->hand2->activeSelf());
    EXPECT_TRUE(pick->hand3->activeSelf()) << "the drop hint, once";
    EXPECT_EQ(PlayerPrefs::GetInt("bladfingeringup"), 1);
    EXPECT_TRUE(Heaps().empty());

    LowerAtDropPoint();
    ASSERT_EQ(Heaps().size(), 1u);
    EXPECT_TRUE(Heaps()[0]->activeSelf());
    EXPECT_EQ(Heaps()[0]->transform()->position(), Vector3(10, 1, 20));
    EXPECT_EQ(pick->counter, 0);
    EXPECT_EQ(pick->MissionCompletecounter, 1);
    EXPECT_TRUE(pick->isReached);
    EXPECT_FALSE(pick->StoneFull->activeSelf());
    EXPECT_FALSE(pick->hand2->activeSelf());
    Step(5);
    EXPECT_EQ(Heaps().size(), 1u) << "one heap per load";
    EXPECT_TRUE(Held()) << "held while the stones settle";

    // With the five frames above this makes 130 after the drop, or 2.6 s, by which time the load
    // has been cleared and the controls are back.
    Step(125);  // 2.5 s after the drop
    EXPECT_FALSE(pick->FullBool);
    EXPECT_FALSE(StoneDropPoint::DropPointBool);
    EXPECT_FALSE(pick->isReached);
    EXPECT_TRUE(Free());
    EXPECT_FALSE(GameManagerzz::LevelClear);
}

TEST_F(StonePickTest, ThePartialLoadIsNeverHeldAtTheDropPoint) {
    Step();
    for (int i = 0; i < 12; ++i)
        Touch(Stone());
    // Hidden by hand first, so that the check below would catch a partial load switching it on.
    pick->hand2->SetActive(false);
    StoneDropPoint::DropPointBool = true;
    Step(3);
    EXPECT_TRUE(Free()) << "a partial load must not freeze the bulldozer";
    EXPECT_FALSE(pick->DropText->activeSelf());
    EXPECT_FALSE(pick->hand2->activeSelf());

    // Lowering there arms nothing: filling up later, still inside, leaves no heap until the
    // blade is lowered again with the full load.
    LowerAtDropPoint();
    EXPECT_FALSE(CatterpillarBladeMove::dropStones);
    // Twelve and eight make the full twenty. The bulldozer is now held without having left the
    // drop point.
    for (int i = 0; i < 8; ++i)
        Touch(Stone());
    Step(3);
    EXPECT_TRUE(pick->FullBool);
    EXPECT_TRUE(Held());
    EXPECT_TRUE(Heaps().empty());
    LowerAtDropPoint();
    EXPECT_EQ(Heaps().size(), 1u);
}

TEST_F(StonePickTest, LeavingDuringADropClearsTheDropPointAtOnceAndAgainLater) {
    Step();
    Fill();
    StoneDropPoint::DropPointBool = true;
    LowerAtDropPoint();
    ASSERT_EQ(pick->MissionCompletecounter, 1);
    StoneDropPoint::DropPointBool = false;  // the exit
    Step();
    StoneDropPoint::DropPointBool = true;  // and back in before the delay
    // The wait of 2.6 s covers the delayed clear. That clear wins over the return: the flag set
    // again above ends up false.
    Step(130);
    EXPECT_FALSE(StoneDropPoint::DropPointBool);
    EXPECT_TRUE(Free());
}

TEST_F(StonePickTest, TheThirdDropClearsTheMissionOnceOnTheNextFrame) {
    Step();
    for (int load = 1; load <= 3; ++load) {
        Fill();
        StoneDropPoint::DropPointBool = true;
        LowerAtDropPoint();
        EXPECT_EQ(pick->MissionCompletecounter, load);
        if (load < 3) {
            EXPECT_FALSE(GameManagerzz::LevelClear);
            // The blade must be released before it can take another load, since a full one ignores
            // stones. After the third drop there is no wait, because the very next frame is the
            // one under test.
            Step(130);
            StoneDropPoint::DropPointBool = false;
        }
    }
    EXPECT_FALSE(GameManagerzz::LevelClear) << "on the frame after the drop";
    Step();
    EXPECT_TRUE(GameManagerzz::LevelClear);
    EXPECT_TRUE(pick->LastTimelaoderImage);
    EXPECT_FALSE(pick->loadImage->activeSelf());
    EXPECT_FALSE(pick->Rocks->activeSelf()) << "the loose stones go after the third load";
    // The flag is lowered by hand so that a second raise would show up in the following frames.
    GameManagerzz::LevelClear = false;
    Step(3);
    EXPECT_FALSE(GameManagerzz::LevelClear) << "cleared once";
}

TEST_F(BladeTest, DropPointFollowsTheBulldozer) {
    world.BeginBuild();
    GameObject* volume = CreateVolume("DropPoint");
    volume->AddComponent<StoneDropPoint>();
    GameObject* dozer = CreateVehicle("CatterpillarTag");
    GameObject* truck = CreateVehicle("PlayerTruck");
    world.EndBuild();
    // Set before the first frame to play the part of a stale value; the volume has to clear it by
    // itself.
    StoneDropPoint::DropPointBool = true;
    Step();
    EXPECT_FALSE(StoneDropPoint::DropPointBool) << "cleared when first active";
    // The truck carries another tag and must leave the flag alone. Only then does the bulldozer
    // enter.
    DriveIn(truck);
    EXPECT_FALSE(StoneDropPoint::DropPointBool);
    DriveIn(dozer);
    EXPECT_TRUE(StoneDropPoint::DropPointBool);
    DriveOut(dozer);
    EXPECT_FALSE(StoneDropPoint::DropPointBool);
}

TEST_F(BladeTest, HolesAreLevelledInThreePassesAndClearTheMissionOnce) {
    world.BeginBuild();
    auto* level = Create("BladeTrigger")->AddComponent<BladeSurfaceStaright>();
    const char* parts[] = {"Static", "Press", "Crater"};
    for (int h = 1; h <= 3; ++h) {
        for (const char* p : parts) {
            // Builds names such as "Hole2Press", used both for the field to fill and for the
            // object put in it.
            const std::string n = "Hole" + std::to_string(h) + p;
            SetRef(*level, n, Create(n));
        }
    }
    SetRef(*level, "DropArrows", Create("DropArrows"));
    SetRef(*level, "ParkMsg", Create("ParkMsg"));
    SetRef(*level, "LevelClearCollider", Create("LevelClearCollider"));
    GameObject* hole1 = Create("Pothole1");
    hole1->tag = "Hole1";
    world.EndBuild();
    Step();
    EXPECT_FALSE(level->ParkMsg->activeSelf());
    EXPECT_FALSE(level->LevelClearCollider->activeSelf());

    struct State {
        bool staticShown, pressShown, craterShown;
    };
    // Indexed by the number of passes. The first pass swaps the static model for the pressed one,
    // the second removes the crater and the third removes the pressed model. The fifth row repeats
    // the fourth, because a further pass must change nothing.
    const State states[] = {{true, false, true},
                            {false, true, true},
                            {false, true, false},
                            {false, false, false},
                            {false, false, false}};
    Collider* pass = hole1->AddComponent<BoxCollider>();
    for (int n = 0; n <= 4; ++n) {
        // Round 0 makes no pass, so it checks the untouched hole. The fourth pass checks that the
        // counter stops at 3.
        if (n > 0)
            level->OnTriggerEnter(pass);
        Step();
        const State& s = states[n];
        EXPECT_EQ(level->Hole1counter, std::min(n, 3));
        EXPECT_EQ(level->Hole1Static->activeSelf(), s.staticShown) << n << " passes";
        EXPECT_EQ(level->Hole1Press->activeSelf(), s.pressShown) << n << " passes";
        EXPECT_EQ(level->Hole1Crater->activeSelf(), s.craterShown) << n << " passes";
    }
    EXPECT_FALSE(GameManagerzz::LevelClear) << "two holes still open";
    // The other two holes are finished by setting their counters, so the clear depends on all
    // three having reached 3.
    level->Hole2counter = 3;
    level->Hole3counter = 3;
    Step();
    EXPECT_TRUE(GameManagerzz::LevelClear);
    EXPECT_FALSE(level->DropArrows->activeSelf());
    GameManagerzz::LevelClear = false;
    Step(2);
    EXPECT_FALSE(GameManagerzz::LevelClear) << "once";
}

TEST_F(BladeTest, ThePitCountsEachBoulderOnceUpToThree) {
    world.BeginBuild();
    auto* pit = CreateVolume("Pit")->AddComponent<StoneDropping>();
    GameObject* boulders[4];
    for (int i = 0; i < 4; ++i)
        boulders[i] = CreateVehicle("Stone");
    GameObject* pebble = CreateVehicle("stone");
    world.EndBuild();
    Step();
    DriveIn(pebble);
    EXPECT_EQ(pit->counter, 0);
    DriveIn(boulders[0]);
    DriveOut(boulders[0]);
    // The count stays at 1 because the first entry changed the boulder's tag to "Awin", and the
    // pit no longer takes it for a boulder.
    DriveIn(boulders[0]);  // rolled out and back in
    EXPECT_EQ(pit->counter, 1);
    EXPECT_EQ(boulders[0]->tag, "Awin");
    DriveIn(boulders[1], {1, 0, 0});
    EXPECT_FALSE(GameManagerzz::LevelClear);
    DriveIn(boulders[2], {-1, 0, 0});
    EXPECT_EQ(pit->counter, 3);
    EXPECT_TRUE(GameManagerzz::LevelClear);
    // A fourth boulder must not raise the count above three.
    DriveIn(boulders[3], {0, 1, 0});
    EXPECT_EQ(pit->counter, 3);
    GameManagerzz::LevelClear = false;
    Step();
    EXPECT_TRUE(GameManagerzz::LevelClear) << "raised every frame at three";
}

TEST_F(BladeTest, TheRockfallShowsStones16To22ThreeTenthsOfASecondApart) {
    world.BeginBuild();
    auto* fall = Create("Rockfall")->AddComponent<Stones_activation>();
    // Element 0 is unused, so an index equals the number in the stone's name.
    GameObject* stone[23] = {};
    for (int i = 1; i <= 22; ++i) {
        stone[i] = Create("Stone" + std::to_string(i));
        // Only Stone3 starts active. Finding it still on at the end, with Stone1 and Stone15 still
        // off, shows that the rockfall left those three as they were.
        stone[i]->SetActive(i == 3);  // the scene's own state for 1-15
        SetRef(*fall, "Stone" + std::to_string(i), stone[i]);
    }
    world.EndBuild();
    int shownAt[23] = {};
    // 150 frames are 3 s, well past the last stone: Stone22 is due at 7 x 0.3 = 2.1 s, around
    // frame 105.
    for (int frame = 1; frame <= 150; ++frame) {
        Step();
        for (int i = 16; i <= 22; ++i) {
            // Zero means not seen yet, so just the first active frame is kept.
            if (shownAt[i] == 0 && stone[i]->activeSelf())
                shownAt[i] = frame;
        }
    }
    for (int i = 16; i <= 22; ++i) {
        const float t = 0.02f * static_cast<float>(shownAt[i]);
        // Stone16 is due at 0.3 s, which is frame 15, and the tolerance allows two frames either
        // way. A stone that never appeared keeps frame 0 and fails here too.
        EXPECT_NEAR(t, 0.3f * static_cast<float>(i - 15), 0.05f) << "Stone" << i;
    }
    EXPECT_TRUE(stone[3]->activeSelf());
    EXPECT_FALSE(stone[1]->activeSelf());
    EXPECT_FALSE(stone[15]->activeSelf());
}

}  // namespace

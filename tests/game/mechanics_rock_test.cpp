// Rock work: the three-load rock delivery (scoop and dump windows, each rock set once, effect
// copies by scene), the rock-breaker station, and the drill through one, two and three boulders
// by scene, on real trigger volumes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "game/levels/StoneCrushPoint1.h"
#include "game/mechanics/StoneCrusher.h"
#include "game/mechanics/StoneDrop.h"
#include "game/mission/GameManagerzz.h"
#include "mechanics_fixture.h"

namespace {

using namespace kestrel;

// Counts the copies made from a template that carries it.
class CopyCounter : public Behaviour {
    KESTREL_COMPONENT(CopyCounter)
public:
    CopyCounter() = default;
    CopyCounter(const CopyCounter&) = default;
    static inline int made = 0;
    static inline int alive = 0;
    void Awake() override {
        ++made;
        ++alive;
    }
    void OnDestroy() override { --alive; }
};

int IntField(Component& c, const char* name) {
    return *std::get<int*>(*FindField(c, name));
}
bool BoolField(Component& c, const char* name) {
    return *std::get<bool*>(*FindField(c, name));
}

// ---- Rock delivery --------------------------------------------------------------------------

class RockDeliveryTest : public MechanicsFixture {
protected:
    StoneDrop* run = nullptr;
    GameObject *work = nullptr, *bucket = nullptr, *drive = nullptr;
    GameObject* stages[3] = {};
    GameObject* stations[3] = {};
    GameObject* zones[3] = {};
    GameObject* rocks[3] = {};
    GameObject *pickFill = nullptr, *carFill = nullptr, *switchBtn = nullptr;
    GameObject *pitStation = nullptr, *buttonCheck = nullptr;

    static Vector3 ZoneAt(int i) { return {20.0f * static_cast<float>(i + 1), 0.0f, 0.0f}; }

    void BuildRun(int sceneIndex) {
        CopyCounter::made = CopyCounter::alive = 0;
        GameManagerzz::LevelClear = false;
        GameManagerzz::MobileControlCounter = 1;
        InScene(sceneIndex, [&](World& w) {
            work = Make(w, "Work");
            work->transform()->SetPosition(kAway + Vector3(0, 0, 30));
            // The work copy faces a little to the side, as working poses may.
            work->transform()->SetRotation(Quaternion::Euler(0, -25.0f, 0));
            bucket = Make(w, "Bucket", work);
            run = MakeSensor(w, "BucketSensor", bucket)->AddComponent<StoneDrop>();
            drive = MakeVehicle(w, "Drive", "ExcuvatorTag");
            MakeVolume(w, "Pile", "SandObj", {0, 0, 0});
            for (int i = 0; i < 3; ++i) {
                const std::string n = std::to_string(i + 1);
                stages[i] = Make(w, "Stage" + n);
                stations[i] = Make(w, "Station" + n, nullptr, false);
                zones[i] = MakeVolume(w, "Zone" + n, "SandDropObj", ZoneAt(i));
                rocks[i] = Make(w, "RockSet" + n, nullptr, false);
            }
            StoneDrop& r = *run;
            r.EcuvatorHandObj = bucket;
            r.StaticSandDumb1 = stages[0];
            r.StaticSandDumb2 = stages[1];
            r.StaticSandDumb3 = stages[2];
            r.SandDropCollider = stations[0];
            r.SandDropCollider2 = stations[1];
            r.SandDropCollider3 = stations[2];
            r.SandDropPoint1AreaCollider = zones[0];
            r.SandDropPoint2AreaCollider2 = zones[1];
            r.SandDropPoint3AreaCollider3 = zones[2];
            r.StaticRockSet1 = rocks[0];
            r.StaticRockSet2 = rocks[1];
            r.StaticRockSet3 = rocks[2];
            r.EcuvatorSandPickFillHandSand = pickFill = Make(w, "PickFill");
            r.EcuvatorCarFillHandSand = carFill = Make(w, "CarFill", nullptr, false);
            r.SwitchToBtn = switchBtn = Make(w, "SwitchToBtn");
            r.ExcuvatorCarControls = drive;
            r.ExcuvatorPickControls = work;
            r.SandPickCollider = pitStation = Make(w, "PitStation");
            r.ButtonCheckObject = buttonCheck = Make(w, "ButtonCheck");
            GameObject* dust = Make(w, "Dust", nullptr, false);
            dust->AddComponent<CopyCounter>();
            r.SandPrefab = dust;
            r.SandDropPosition = Make(w, "DustSpawn");
        });
    }

    void WorkAt(Vector3 p) {
        work->SetActive(true);
        work->transform()->SetPosition(p);
        Step(2);
    }
    /// The bucket's own turn about x (its local rotation; the work copy only turns about y).
    void TiltBucket(float degrees) {
        bucket->transform()->SetLocalRotation(Quaternion::AngleAxis(degrees, Vector3::right()));
        Step(2);
    }
    /// A bucket turn whose local q.x is `qx`.
    static float DegreesForQx(float qx) { return 2.0f * std::asin(qx) * Mathf::Rad2Deg; }
};

TEST_F(RockDeliveryTest, ThreeLoadsShowEachRockSetOnceAndClearTheMission) {
    BuildRun(18);
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
    EXPECT_FALSE(drive->activeSelf());
    EXPECT_FALSE(pitStation->activeSelf());
    EXPECT_FALSE(pickFill->activeSelf());
    EXPECT_TRUE(stages[0]->activeSelf());

    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE("load " + std::to_string(load + 1));
        // In the pile with the bucket out of level: nothing; level: the bucket fills.
        TiltBucket(3.0f);
        WorkAt({0, 0, 0});
        EXPECT_FALSE(switchBtn->activeSelf());
        TiltBucket(0.0f);
        EXPECT_TRUE(pickFill->activeSelf());
        EXPECT_TRUE(switchBtn->activeSelf());
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(stages[s]->activeSelf(), s == load + 1) << "stage " << s + 1;

        run->CarControlsBtnClick();
        EXPECT_EQ(IntField(*run, "EcuvatorCarFillHandSandCounter"), 2 * load + 1);
        EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
        EXPECT_TRUE(drive->activeSelf());
        EXPECT_FALSE(work->activeSelf());
        EXPECT_EQ(drive->transform()->position(), work->transform()->position());
        EXPECT_TRUE(carFill->activeSelf());
        EXPECT_FALSE(pitStation->activeSelf());
        EXPECT_TRUE(stations[load]->activeSelf());

        // Over the drop point with the bucket level: nothing; curled: the rock set appears.
        zones[load]->SetActive(true);
        WorkAt(ZoneAt(load));
        EXPECT_FALSE(rocks[load]->activeSelf());
        TiltBucket(-20.0f);
        EXPECT_TRUE(rocks[load]->activeSelf());
        EXPECT_FALSE(pickFill->activeSelf());
        EXPECT_TRUE(switchBtn->activeSelf());
        EXPECT_EQ(CopyCounter::made, load + 1);  // one copy per dump, not one a frame
        Step(10);
        EXPECT_EQ(CopyCounter::made, load + 1);

        run->CarControlsBtnClick();
        EXPECT_EQ(IntField(*run, "EcuvatorCarFillHandSandCounter"), 2 * load + 2);
        EXPECT_FALSE(carFill->activeSelf());
        EXPECT_EQ(pitStation->activeSelf(), load < 2);
        EXPECT_EQ(GameManagerzz::LevelClear, load == 2);
        EXPECT_EQ(buttonCheck->activeSelf(), load < 2);
        stations[load]->SetActive(false);  // the station has done its job
        TiltBucket(0.0f);
    }
    // The copies go after 4.5 s.
    Step(static_cast<int>(4.6f / 0.02f));
    EXPECT_EQ(CopyCounter::alive, 0);
    GameManagerzz::LevelClear = false;
}

TEST_F(RockDeliveryTest, EffectCopiesOnlyOutsideScenes22And31) {
    for (int scene : {18, 22, 31}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        BuildRun(scene);
        WorkAt({0, 0, 0});
        TiltBucket(0.0f);
        run->CarControlsBtnClick();
        zones[0]->SetActive(true);
        WorkAt(ZoneAt(0));
        TiltBucket(-20.0f);
        EXPECT_TRUE(rocks[0]->activeSelf());
        EXPECT_EQ(CopyCounter::made, scene == 18 ? 1 : 0);
    }
}

TEST_F(RockDeliveryTest, DumpingTheSameLoadTwiceShowsItsRockSetOnce) {
    BuildRun(18);
    WorkAt({0, 0, 0});
    TiltBucket(0.0f);
    run->CarControlsBtnClick();
    zones[0]->SetActive(true);
    WorkAt(ZoneAt(0));
    TiltBucket(-20.0f);
    ASSERT_TRUE(rocks[0]->activeSelf());
    // Someone hides it again (or the bucket swings out and back in): no second showing.
    rocks[0]->SetActive(false);
    switchBtn->SetActive(false);
    TiltBucket(0.0f);
    work->transform()->SetPosition(kAway);
    Step(2);
    WorkAt(ZoneAt(0));
    TiltBucket(-20.0f);
    EXPECT_FALSE(rocks[0]->activeSelf());
    EXPECT_FALSE(switchBtn->activeSelf());
    EXPECT_EQ(CopyCounter::made, 1);
    EXPECT_FALSE(BoolField(*run, "Stone1DropBool"));
    EXPECT_TRUE(BoolField(*run, "Stone2DropBool"));
}

TEST_F(RockDeliveryTest, ScoopAndDumpWindowsOnTheBucketsQx) {
    // The scoop reads the world rotation (the work copy's heading does not count), the dump the
    // local one; both windows are inclusive.
    struct Case {
        float qx;
        bool scoops, dumps;
    };
    const Case cases[] = {
        {-0.0080f, false, false}, {-0.0070f, true, false},  {0.0040f, true, false},
        {0.0045f, false, false},  {-0.0280f, false, false}, {-0.0290f, false, true},
        {-0.3640f, false, true},  {-0.3660f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("q.x " + std::to_string(c.qx));
        BuildRun(18);
        TiltBucket(DegreesForQx(c.qx));
        WorkAt({0, 0, 0});
        EXPECT_EQ(pickFill->activeSelf(), c.scoops);
        run->CarControlsBtnClick();
        zones[0]->SetActive(true);
        WorkAt(ZoneAt(0));
        EXPECT_EQ(rocks[0]->activeSelf(), c.dumps);
    }
}

// A bucket turned fast passes the narrow scoop window between two frames (a long hold turns it
// by more than the window in a frame): the turn since the last frame counts, so passing through
// level in the pile scoops; a turn that stays on one side does not, nor does a pose the work
// copy brought from before it was shown.
TEST_F(RockDeliveryTest, ABucketTurningThroughLevelBetweenFramesScoops) {
    struct Case {
        const char* name;
        float fromDegrees, toDegrees;
        bool scoops;
    };
    const Case cases[] = {
        {"curling through level", -10.0f, 10.0f, true},
        {"tipping through level", 8.0f, -4.0f, true},
        {"up to level", -10.0f, -0.5f, true},
        {"short of level", -10.0f, -1.5f, false},
        {"on the far side", 2.0f, 12.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildRun(18);
        TiltBucket(c.fromDegrees);
        WorkAt({0, 0, 0});
        ASSERT_FALSE(pickFill->activeSelf());
        // One frame's turn, as the joint makes it.
        bucket->transform()->SetLocalRotation(Quaternion::AngleAxis(c.toDegrees, Vector3::right()));
        Step(1);
        EXPECT_EQ(pickFill->activeSelf(), c.scoops);
        EXPECT_EQ(switchBtn->activeSelf(), c.scoops);
    }

    // Hidden at a station with the bucket curled, shown again at the pile tipped: the pose it
    // left with is not a turn it made here.
    BuildRun(18);
    TiltBucket(-10.0f);
    WorkAt({0, 0, 0});
    work->SetActive(false);
    Step(1);
    bucket->transform()->SetLocalRotation(Quaternion::AngleAxis(10.0f, Vector3::right()));
    WorkAt({0, 0, 0});
    EXPECT_FALSE(pickFill->activeSelf());
}

TEST_F(RockDeliveryTest, SecondAndThirdStationsOpenWithTheirLoads) {
    BuildRun(31);
    for (int k = 0; k < 6; ++k) {
        run->CarControlsBtnClick();
        const int now = k + 1;
        if (now == 3) {
            EXPECT_TRUE(stations[1]->activeSelf());
        }
        if (now == 5) {
            EXPECT_TRUE(stations[2]->activeSelf());
        }
        if (now == 4) {
            EXPECT_FALSE(zones[1]->activeSelf());
        }
        work->SetActive(true);
    }
    EXPECT_TRUE(GameManagerzz::LevelClear);
    EXPECT_FALSE(zones[2]->activeSelf());
    // A seventh switch changes nothing more.
    pitStation->SetActive(false);
    run->CarControlsBtnClick();
    EXPECT_EQ(IntField(*run, "EcuvatorCarFillHandSandCounter"), 7);
    EXPECT_FALSE(pitStation->activeSelf());
    GameManagerzz::LevelClear = false;
}

// ---- Rock-breaker station -------------------------------------------------------------------

class CrushStationTest : public MechanicsFixture {};

TEST_F(CrushStationTest, TheExcavatorRollingInIsStoppedAndThePressSwapsInTheBreaker) {
    GameObject *drive = nullptr, *breaker = nullptr, *pose = nullptr, *button = nullptr;
    GameObject* groups[3] = {};
    StoneCrushPoint1* station = nullptr;
    GameManagerzz::MobileControlCounter = 1;
    InScene(14, [&](World& w) {
        GameObject* volume = MakeVolume(w, "CrushStation", "", {0, 0, 0});
        station = volume->AddComponent<StoneCrushPoint1>();
        drive = MakeVehicle(w, "Drive", "ExcuvatorTag");
        drive->SetActive(false);
        breaker = Make(w, "Breaker");
        pose = Make(w, "BreakerPose");
        pose->transform()->SetPositionAndRotation({5, 0.5f, 9}, Quaternion::Euler(0, -20, 0));
        button = Make(w, "StoneCrushBtn");
        station->StoneCrushBtn = button;
        station->ExcuvatorCarControls = drive;
        station->ExcuvatorStoneControls = breaker;
        station->ExcuvatorStoneControlsTempPosition = pose;
        station->GearButton1 = groups[0] = Make(w, "GearButton1");
        station->GearButton2 = groups[1] = Make(w, "GearButton2");
        station->GearButton3 = groups[2] = Make(w, "GearButton3");
    });
    EXPECT_TRUE(drive->activeSelf());
    EXPECT_FALSE(breaker->activeSelf());
    EXPECT_FALSE(button->activeSelf());
    for (GameObject* g : groups)
        EXPECT_FALSE(g->activeSelf());  // driving: the arm's groups stay hidden

    drive->transform()->SetPosition({0, 0, 0});
    Step(2);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(Frozen(drive));

    station->StoneCrushBtnClick();
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
    EXPECT_TRUE(breaker->activeSelf());
    EXPECT_EQ(breaker->transform()->position(), pose->transform()->position());
    EXPECT_FALSE(drive->activeSelf());
    EXPECT_FALSE(Frozen(drive));
    EXPECT_FALSE(button->activeSelf());
    Step(2);
    EXPECT_EQ(GameObject::Find("CrushStation"), nullptr);
    for (GameObject* g : groups)
        EXPECT_TRUE(g->activeSelf());
}

// ---- The drill ------------------------------------------------------------------------------

class DrillTest : public MechanicsFixture {
protected:
    StoneCrusher* drill = nullptr;
    GameObject* bit = nullptr;
    GameObject* boulders[3] = {};
    GameObject* volumes[3] = {};
    GameObject *button = nullptr, *on = nullptr, *off = nullptr, *dust = nullptr;
    GameObject *sound = nullptr, *dropPoint2 = nullptr, *hint = nullptr;

    static Vector3 BoulderAt(int i) { return {15.0f * static_cast<float>(i), 0.0f, 0.0f}; }

    void BuildDrill(int sceneIndex) {
        CopyCounter::made = CopyCounter::alive = 0;
        AudioLog::Clear();
        GameManagerzz::LevelClear = false;
        GameManagerzz::MobileControlCounter = 0;
        InScene(sceneIndex, [&](World& w) {
            bit = MakeSensor(w, "DrillBit", nullptr);
            bit->transform()->SetPosition(kAway);
            bit->AddComponent<AudioSource>()->playOnAwake = false;
            drill = bit->AddComponent<StoneCrusher>();
            StoneCrusher& d = *drill;
            GameObject* pieces = Make(w, "Pieces", nullptr, false);
            pieces->AddComponent<CopyCounter>();
            for (int i = 0; i < 3; ++i) {
                const std::string n = std::to_string(i + 1);
                boulders[i] = Make(w, "Boulder" + n);
                volumes[i] =
                    MakeVolume(w, "BoulderVolume" + n, "stone", BoulderAt(i), {4, 4, 4}, false);
            }
            d.BreakableStone1 = boulders[0];
            d.BreakableStone2 = boulders[1];
            d.BreakableStone3 = boulders[2];
            d.BreakableStone1_Prefab = d.BreakableStone2_Prefab = d.BreakableStone3_Prefab = pieces;
            d.BreakableStone1_Pos = boulders[0];
            d.BreakableStone2_Pos = boulders[1];
            d.BreakableStone3_Pos = boulders[2];
            d.BreakableStoneCollider = volumes[0];
            d.BreakableStoneCollider2 = volumes[1];
            d.BreakableStoneCollider3 = volumes[2];
            d.DrillingBtn = button = Make(w, "DrillingBtn");
            d.ONImage = on = Make(w, "ONImage");
            d.OFFImage = off = Make(w, "OFFImage", nullptr, false);
            d.RockDrillingEffect = dust = Make(w, "Dust");
            d.Drilling_SoundEffect = sound = Make(w, "DrillSound");
            d.StoneDropPoint2 = dropPoint2 = Make(w, "StoneDropPoint2");
            d.Fingeringimg = hint = Make(w, "Fingeringimg");
            d.StoneCrushEffect = AudioClip("stone_crush", 1.0f);
        });
    }

    /// The bit in reach of boulder `i`'s volume (or away from all with -1).
    void ReachBoulder(int i) {
        bit->transform()->SetPosition(i < 0 ? kAway : BoulderAt(i));
        Step(2);
    }
    /// Holds the drill button for `seconds` and releases it.
    void Drill(float seconds) {
        drill->DownBtnClick();
        Step(static_cast<int>(seconds / 0.02f));
        drill->UpBtnClick();
        Step(1);
    }
    /// Holds the drill button until boulder `i` breaks (at most 6 s) and releases it.
    void DrillUntilBroken(int i) {
        drill->DownBtnClick();
        for (int f = 0; f < 300 && !Broken(i); ++f)
            Step(1);
        drill->UpBtnClick();
    }
    static bool Broken(int i) {
        return GameObject::Find("Boulder" + std::to_string(i + 1)) == nullptr;
    }
};

TEST_F(DrillTest, FirstFrameAndTheStoneInReach) {
    BuildDrill(14);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FALSE(dust->activeSelf());
    EXPECT_FALSE(sound->activeSelf());
    EXPECT_TRUE(volumes[0]->activeSelf());
    EXPECT_FALSE(dropPoint2->activeSelf());
    ReachBoulder(0);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_TRUE(drill->BreakBool);
    // Held: the pictures and the sound follow the button, the bit spins, the dust shows.
    const Quaternion before = bit->transform()->localRotation();
    drill->DownBtnClick();
    Step(6);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(sound->activeSelf());
    EXPECT_TRUE(dust->activeSelf());
    EXPECT_GT(Quaternion::Angle(before, bit->transform()->localRotation()), 5.0f);
    drill->UpBtnClick();
    Step(1);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FALSE(dust->activeSelf());
    ReachBoulder(-1);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(drill->BreakBool);
    // The hint goes a little after the first press (counter 3 per second, 2 to hide).
    EXPECT_TRUE(hint->activeSelf());
    Step(34);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(DrillTest, ReleasingBeforeFiveSecondsStartsTheDrillingAgain) {
    BuildDrill(14);
    ReachBoulder(0);
    Drill(4.0f);
    EXPECT_FLOAT_EQ(drill->breakTimeFloat, 0.0f);
    EXPECT_FALSE(Broken(0));
    Drill(4.0f);
    EXPECT_FALSE(Broken(0));
    // Drilling with nothing in reach counts nothing either.
    ReachBoulder(-1);
    Drill(6.0f);
    EXPECT_FALSE(Broken(0));
    ReachBoulder(0);
    DrillUntilBroken(0);
    EXPECT_TRUE(Broken(0));
}

TEST_F(DrillTest, BouldersBreakByScene) {
    // The boulders are drilled in turn; the scene decides how many there are, what each break
    // hands on and how long after the last one the mission clears.
    struct Case {
        int scene;
        int boulders;
        float clearAfter;
        bool dropPoint2;  // StoneDropPoint2 stays shown
    };
    for (const Case c :
         {Case{14, 1, 4.5f, false}, Case{26, 2, 4.5f, false}, Case{29, 3, 3.5f, true}}) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        BuildDrill(c.scene);
        EXPECT_EQ(dropPoint2->activeSelf(), c.dropPoint2);
        for (int b = 0; b < c.boulders; ++b) {
            SCOPED_TRACE("boulder " + std::to_string(b + 1));
            ReachBoulder(b);
            ASSERT_TRUE(button->activeSelf());
            DrillUntilBroken(b);
            ASSERT_TRUE(Broken(b));
            EXPECT_FALSE(button->activeSelf());
            EXPECT_FALSE(drill->ONBool);
            for (int other = b + 1; other < 3; ++other)
                EXPECT_FALSE(Broken(other));
            if (b + 1 == c.boulders)
                break;
            // Not the last: the driving controls come back, the next volume 0.5 s later.
            EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
            EXPECT_FALSE(volumes[b + 1]->activeSelf());
            Step(26);
            EXPECT_TRUE(volumes[b + 1]->activeSelf());
            GameManagerzz::MobileControlCounter = 0;
        }
        EXPECT_EQ(GameManagerzz::MobileControlCounter, 0);
        EXPECT_EQ(CopyCounter::made, c.boulders);
        EXPECT_EQ(AudioLog::Count("stone_crush"), c.boulders);
        // The first boulder's volume goes with it, except in scene 29.
        EXPECT_EQ(volumes[0]->activeSelf(), c.scene == 29);
        Step(static_cast<int>((c.clearAfter - 0.1f) / 0.02f));
        EXPECT_FALSE(GameManagerzz::LevelClear);
        Step(10);
        EXPECT_TRUE(GameManagerzz::LevelClear);
        GameManagerzz::LevelClear = false;
        // Drilling on: nothing more breaks.
        for (int b = c.boulders; b < 3; ++b) {
            volumes[b]->SetActive(true);
            ReachBoulder(b);
            Drill(5.5f);
            EXPECT_FALSE(Broken(b));
        }
    }
}

TEST_F(DrillTest, InScene29OnlyPressesThatBreakMoveTheBoulderChoiceOn) {
    BuildDrill(29);
    ReachBoulder(0);
    // Three early releases: none of them counts.
    for (int i = 0; i < 3; ++i)
        Drill(2.0f);
    EXPECT_EQ(drill->instanBoolCounter, 0);
    DrillUntilBroken(0);
    EXPECT_TRUE(Broken(0));
    EXPECT_EQ(drill->instanBoolCounter, 1);
    Step(30);
    GameManagerzz::MobileControlCounter = 0;
    ReachBoulder(1);
    Drill(1.0f);
    DrillUntilBroken(1);
    EXPECT_TRUE(Broken(1));
    Step(30);
    ReachBoulder(2);
    Drill(3.0f);
    DrillUntilBroken(2);
    EXPECT_TRUE(Broken(2));
    EXPECT_EQ(drill->instanBoolCounter, 3);
    Step(180);
    EXPECT_TRUE(GameManagerzz::LevelClear);
    GameManagerzz::LevelClear = false;
}

TEST_F(DrillTest, InScene26ASecondPressOnTheFirstBoulderIsTheSecondBoulder) {
    // Scene 26 chooses by the boulders still standing, not by presses: early releases on the
    // first block do not matter.
    BuildDrill(26);
    ReachBoulder(0);
    Drill(1.0f);
    Drill(1.0f);
    DrillUntilBroken(0);
    EXPECT_TRUE(Broken(0));
    EXPECT_FALSE(Broken(1));
    EXPECT_EQ(drill->instanBoolCounter, 3);
    EXPECT_FALSE(volumes[0]->activeSelf());
}

}  // namespace

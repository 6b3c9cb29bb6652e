// The family rescues (build indices 4 and 32): the two figures reach the bulldozer together,
// so neither vanishes halfway when the first arrival switches the pickup on; the shelter's side
// gate ends the flooded district as its main gate does; and the helper that keeps a vehicle's
// own controls with that vehicle.

#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/support/engine_fixture.h"
#include "game/levels/FamilyAnim.h"
#include "game/levels/Level7Clear.h"
#include "game/levels/RescueFamily.h"
#include "game/mission/GameManagerzz.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes_fixture.h"
#include "services/analytics/custom_analytics.h"

namespace {

using namespace kestrel;

class FamilyRescueTest : public kestrel::testing::ScenesFixture {
protected:
    /// Where the bulldozer station leaves the player: the bulldozer driven and the family's
    /// station shown.
    void BulldozerAtTheFamily(int buildIndex) {
        PlayerPrefs::SetInt("cc", 1);
        PlayerPrefs::SetInt("Truck", 0);
        Load(buildIndex);
        StepSeconds(2.5f);
        Obj("BulldozerBody")->SetActive(true);
        Obj("BulldozerTempBody")->SetActive(false);
        GameObject* station = Obj("FamilyStation");
        if (GameObject* parent = station->parentObject())
            parent->SetActive(true);
        station->SetActive(true);
        Step();
    }
};

TEST_F(FamilyRescueTest, MotherAndBoyReachTheBulldozerOnTheSameFrame) {
    for (const int buildIndex : {4, 32}) {
        SCOPED_TRACE(buildIndex);
        BulldozerAtTheFamily(buildIndex);
        auto* boy = Obj("Boy")->GetComponent<FamilyAnim>();
        auto* mother = Obj("Mother")->GetComponent<FamilyAnim>();
        Obj("FamilyStation")->GetComponent<RescueFamily>()->RescueBtn_Click();
        Step();
        ASSERT_EQ(boy->counter, 1);
        ASSERT_EQ(mother->counter, 1);
        int frames = 0;
        while (boy->counter != 2 && mother->counter != 2 && frames < 60 * 15) {
            Step(1, 1.0f / 60.0f);
            ++frames;
        }
        ASSERT_LT(frames, 60 * 15) << "nobody arrived";
        // The first arrival shows the pickup, which hides both runners: the other must be
        // there too.
        for (FamilyAnim* member : {boy, mother}) {
            EXPECT_LT(
                Vector3::Distance(member->transform()->position(), member->Target1->position()),
                0.1f)
                << member->gameObject()->name;
        }
        // The pickup starts in the next frame.
        Step(1, 1.0f / 60.0f);
        EXPECT_TRUE(Active("FamilyOkBtn"));
        EXPECT_TRUE(Active("BoyOnBoard"));
        EXPECT_TRUE(Active("MotherOnBoard"));
        EXPECT_FALSE(Active("Boy"));
        EXPECT_FALSE(Active("Mother"));
        // The bulldozer stands beside them, free to drive on after the OK.
        Press("FamilyOkBtn");
        Step();
        EXPECT_EQ(Obj("BulldozerBody")->GetComponent<Rigidbody>()->constraints,
                  RigidbodyConstraints::None);
    }
}

TEST_F(FamilyRescueTest, TheShelterSideGateEndsTheFloodedDistrictToo) {
    BulldozerAtTheFamily(32);
    // The family aboard: the shelter is the goal.
    Obj("ShelterYard")->SetActive(true);
    GameObject* dozer = Obj("BulldozerBody");
    const Vector3 gate = Obj("SideGatePoint")->transform()->position();
    dozer->transform()->SetPosition({gate.x, dozer->transform()->position().y, gate.z});
    StepSeconds(0.5f);
    ASSERT_TRUE(Active("ParkBtn"));
    EXPECT_FALSE(Active("LevelCompleteBtn")) << "the main gate is elsewhere";
    Press("ParkBtn");
    Step();
    EXPECT_EQ(CustomAnalytics::Count("Clear_Level_31"), 1u);
    EXPECT_TRUE(GameManagerzz::LevelClear || Active("BustedText"));
}

class ShowWhileActiveTest : public kestrel::testing::EngineFixture {};

TEST_F(ShowWhileActiveTest, FollowsItsSourceEitherWay) {
    struct Case {
        bool whileInactive;
        bool sourceActive;
        bool sourceGone;
        bool shown;
    };
    const Case cases[] = {
        {false, true, false, true}, {false, false, false, false}, {false, false, true, false},
        {true, true, false, false}, {true, false, false, true},   {true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.whileInactive << c.sourceActive << c.sourceGone);
        GameObject* source = Create("Source");
        GameObject* shown = Create("Shown");
        shown->SetActive(!c.shown);
        auto* link = Create("Link")->AddComponent<scenes::ShowWhileActive>();
        link->source = source;
        link->shown = shown;
        link->whileInactive = c.whileInactive;
        source->SetActive(c.sourceActive);
        if (c.sourceGone)
            world.Destroy(source);
        Step(2);
        EXPECT_EQ(shown->activeSelf(), c.shown);
    }
}

}  // namespace

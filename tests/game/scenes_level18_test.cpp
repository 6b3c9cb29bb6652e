// Level 18 (build index 19) as built: its texts in every language, the goal bays with their
// buttons, the player rigs marked for the traffic, and the traffic itself on the road, on its
// loops, never across the player's route.

#include <string>

#include "engine/core/world.h"
#include "game/levels/AICarScript.h"
#include "game/levels/Level14Clear.h"
#include "game/levels/Level17Clear.h"
#include "game/localization/LanguageLabel.h"
#include "game/mission/GameManagerzz.h"
#include "scenes/builders/city.h"
#include "scenes_fixture.h"

#include <cmath>

namespace kestrel::testing {
namespace {

namespace city = scenes::city;

class Level18Test : public ScenesFixture {
protected:
    void StartLevel() {
        PlayerPrefs::SetInt("Truck", 0);
        PlayerPrefs::SetInt("cc", 1);
        Load(19);
    }
};

TEST_F(Level18Test, EveryLabelHasItsSevenLanguages) {
    StartLevel();
    int labels = 0;
    for (LanguageLabel* label : FindObjectsOfType<LanguageLabel>(true)) {
        ++labels;
        for (const std::string* text :
             {&label->EnglishText, &label->ChineseText, &label->GermanText, &label->SpaininshText,
              &label->FrenchText, &label->HindiText, &label->JapeneseText}) {
            EXPECT_FALSE(text->empty()) << label->gameObject()->transform()->path();
        }
    }
    EXPECT_GT(labels, 10);
    EXPECT_NEAR(FindObjectOfType<GameManagerzz>()->CarBustedtimer, 400.0f, 0.1f);
}

TEST_F(Level18Test, TheYardHasBothBaysWithTheirButtons) {
    StartLevel();
    auto* bayA = FindObjectOfType<Level14Clear>();
    auto* bayB = FindObjectOfType<Level17Clear>();
    ASSERT_NE(bayA, nullptr);
    ASSERT_NE(bayB, nullptr);
    EXPECT_EQ(bayA->ParkBtn.get(), Obj("ParkBtn"));
    EXPECT_EQ(bayB->LevelCompleteBtn.get(), Obj("LevelCompleteBtn"));
    EXPECT_EQ(Obj("TowerSiteYard")->tag, "ArrowTarget");
    for (int t = 0; t < 5; ++t) {
        const std::string rig = "Truck" + std::to_string(t);
        EXPECT_EQ(Obj(rig + "Body/PlayerSensor")->tag, "Player");
        EXPECT_EQ(Obj(rig + "Trailer/TrailerSensor")->tag, "Trailer");
    }
}

TEST_F(Level18Test, BayAReversedIntoEndsTheMissionToo) {
    StartLevel();
    StepSeconds(2.5f);
    // The rig backed into bay A: the truck at the bay's point facing north, the trailer behind
    // it in the bay.
    const Vector3 at = Obj("BayAPoint")->transform()->position();
    Obj("Truck0Body")
        ->transform()
        ->SetPositionAndRotation(at + Vector3(0, 0.8f, 0), Quaternion::identity());
    Obj("Truck0Trailer")
        ->transform()
        ->SetPositionAndRotation(at + Vector3(0, 0.8f, -7.8f), Quaternion::identity());
    StepSeconds(0.5f);
    EXPECT_TRUE(Obj("ParkBtn")->activeInHierarchy());
    EXPECT_FALSE(Obj("LevelCompleteBtn")->activeInHierarchy());
    Press("ParkBtn");
    StepSeconds(0.2f);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel19"), 1);
    EXPECT_EQ(FindObjectOfType<Level14Clear>(true), nullptr) << "the bay is gone";
}

TEST_F(Level18Test, ThirtyCarsDriveTheirLoopsOnTheRoadAwayFromTheRoute) {
    StartLevel();
    const city::Layout layout;
    auto cars = FindObjectsOfType<AICarScript>(true);
    ASSERT_EQ(cars.size(), 30u);
    StepSeconds(20.0f);
    const float routeX = layout.RoadX(1) + layout.laneOffset;
    const float routeZ = layout.RoadZ(4) - layout.laneOffset;
    for (AICarScript* car : cars) {
        const Vector3 p = car->transform()->position();
        EXPECT_EQ(car->gameObject()->tag, "Traffic");
        EXPECT_FALSE(car->path.empty());
        EXPECT_TRUE(city::OnRoad(layout, p)) << car->gameObject()->name;
        // Never in the route's own lanes (the oncoming lane lies 7 m away).
        EXPECT_FALSE(std::fabs(p.x - routeX) < 2.5f && p.z < routeZ + 2.0f)
            << car->gameObject()->name << " in the north-bound lane";
        EXPECT_FALSE(std::fabs(p.z - routeZ) < 2.5f && p.x > layout.RoadX(1))
            << car->gameObject()->name << " in the east-bound lane";
    }
}

}  // namespace
}  // namespace kestrel::testing

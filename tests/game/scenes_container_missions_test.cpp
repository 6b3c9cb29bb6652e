// The three container missions on real physics: each loads with every reference its behaviours
// switch set; the container lies where the hooks meet it at the pick, in the flood, in the
// trench and on every truck model's trailer; and the tight bay A of each two-bay yard ends the
// mission as bay B does.

#include <cmath>
#include <string>
#include <string_view>

#include "engine/store/player_prefs.h"
#include "game/levels/RescueLevel2DestinationConatinerPicker.h"
#include "scenes/builders/containers.h"
#include "scenes/builders/terrain.h"
#include "scenes/scene_list.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

class ContainerMissionsTest : public ScenesFixture {
protected:
    void Start(int buildIndex, int truck = 0) {
        PlayerPrefs::SetInt("cc", 1);
        PlayerPrefs::SetInt("ControlSelect", 1);
        PlayerPrefs::SetInt("Truck", truck);
        Debug::ClearCaptured();
        Load(buildIndex);
        StepSeconds(2.5f);
    }
    /// Holds an on-screen control with the pointer until `done` holds (or `timeout` seconds).
    template <class Done>
    bool HoldUntil(std::string_view control, Done done, float timeout) {
        const Vector2 p = ScreenCentre(control);
        UiInput::PointerDown(0, p);
        bool reached = false;
        for (int i = 0; i < static_cast<int>(timeout * 60.0f) && !reached; ++i) {
            Step(1, 1.0f / 60.0f);
            reached = done();
        }
        UiInput::PointerUp(0, p);
        Step(1, 1.0f / 60.0f);
        return reached;
    }
    /// Puts a vehicle body at a place, as if driven there, and lets it settle.
    void PlaceAt(std::string_view body, std::string_view marker) {
        Transform* b = Obj(body)->transform();
        Vector3 at = Obj(marker)->transform()->position();
        at.y = b->position().y;
        b->SetPosition(at);
        StepSeconds(0.5f);
    }
    /// The container excavator into the pick station, work mode, the boom down with its button
    /// until the pick button shows. Returns the hooks' height there.
    float LowerOntoContainer() {
        PlaceAt("Excavator", "PickStation");
        EXPECT_TRUE(Active("PickWorkBtn"));
        Tap("PickWorkBtn");
        Step(2, 1.0f / 60.0f);
        EXPECT_TRUE(HoldUntil(
            "BoomDownBtn", [&] { return Active("ContainerPickBtn"); }, 12.0f));
        return Obj("ExcavatorWork/Boom/Stick/Bucket")->transform()->position().y;
    }
    void ExpectReferencesSet() {
        EXPECT_EQ(Debug::CountContaining("referenced scene object is missing"), 0u);
        EXPECT_EQ(Debug::CountContaining("label '"), 0u);
    }
};

// Each mission starts with only its first step's station and arrow on, and loads with every
// reference set.
TEST_F(ContainerMissionsTest, EachMissionStartsAtItsFirstStepWithEveryReferenceSet) {
    struct Case {
        int buildIndex;
        const char* firstStation;
        const char* laterStep;
    };
    const Case cases[] = {{scenes::kLevel11BuildIndex, "PickStation", "BarnYard"},
                          {scenes::kLevel22BuildIndex, "GateStation", "PickStation"},
                          {scenes::kLevel29BuildIndex, "PickStation", "RecyclingYard"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        Start(c.buildIndex);
        EXPECT_TRUE(Active(c.firstStation));
        EXPECT_FALSE(Active(c.laterStep));
        EXPECT_FALSE(Active("ExcavatorLoaded"));
        EXPECT_FALSE(Active("HangingContainer"));
        EXPECT_EQ(Obj("ExcavatorLoaded")->tag, "ExcuvatorTag");
        EXPECT_EQ(Obj("Excavator")->tag, "ExcuvatorContainerTag");
        ExpectReferencesSet();
    }
}

// The feed container lies on the flooded field's floor, its roof at the hooks at the pick and
// standing out of the water.
TEST_F(ContainerMissionsTest, TheFeedContainerLiesInTheFloodUnderTheHooks) {
    Start(scenes::kLevel11BuildIndex);
    const Vector3 floor = Obj("FeedContainer")->transform()->position();
    EXPECT_NEAR(scenes::terrain::FieldHeightAt(world, floor.x, floor.z, 99.0f), floor.y, 0.1f);
    const float roof = floor.y + scenes::ContainerSize(scenes::ContainerKind::Feed).y;
    EXPECT_GT(roof, Obj("FloodWater")->transform()->position().y);
    EXPECT_NEAR(LowerOntoContainer() - scenes::kContainerHookDrop, roof, 0.15f);
}

// Whichever truck model brings it, the container sits on its trailer where the excavator on
// the terrace meets it with its hooks; a stored truck index out of range builds the mission
// without a truck to drive and nothing missing at load.
TEST_F(ContainerMissionsTest, TheTerraceMeetsTheContainerOnEveryTrucksTrailer) {
    for (int truck = 0; truck < scenes::kTruckCount; ++truck) {
        SCOPED_TRACE(truck);
        Start(scenes::kLevel22BuildIndex, truck);
        EXPECT_TRUE(Active("Truck" + std::to_string(truck) + "Trailer/TrailerContainer"));
        Obj("GateStation")
            ->GetComponent<RescueLevel2DestinationConatinerPicker>()
            ->SwitchtoExcavatorBtnClick();
        Step(2, 1.0f / 60.0f);
        EXPECT_FALSE(Active("Truck" + std::to_string(truck)));
        ASSERT_TRUE(Active("ParkedTrailerContainer"));
        const float roof = Obj("ParkedTrailerContainer")->transform()->position().y +
                           scenes::ContainerSize(scenes::ContainerKind::Site).y;
        EXPECT_NEAR(LowerOntoContainer() - scenes::kContainerHookDrop, roof, 0.15f);
        Tap("ContainerPickBtn");
        EXPECT_FALSE(Active("ParkedTrailerContainer"));
        EXPECT_TRUE(Active("CourtyardBay"));
        EXPECT_TRUE(Active("ReverseInMsg"));
        ExpectReferencesSet();
    }
    Start(scenes::kLevel22BuildIndex, 7);
    for (int truck = 0; truck < scenes::kTruckCount; ++truck)
        EXPECT_FALSE(Active("Truck" + std::to_string(truck)));
    EXPECT_EQ(Debug::CountContaining("referenced scene object is missing"), 0u);
}

// The skip lies on its side in the trench with its edge under the hooks; the tight bay A of the
// recycling yard and of the barn yard each end their mission.
TEST_F(ContainerMissionsTest, TheTightBayAEndsEachYardMissionToo) {
    for (int buildIndex : {scenes::kLevel11BuildIndex, scenes::kLevel29BuildIndex}) {
        SCOPED_TRACE(buildIndex);
        Start(buildIndex);
        const float hooks = LowerOntoContainer();
        if (buildIndex == scenes::kLevel29BuildIndex) {
            const Transform* skip = Obj("ToppledSkip")->transform();
            const float top =
                skip->position().y + 0.5f * scenes::ContainerSize(scenes::ContainerKind::Skip).x;
            EXPECT_NEAR(hooks - scenes::kContainerHookDrop, top, 0.15f);
        }
        Tap("ContainerPickBtn");
        StepSeconds(1.5f);
        PlaceAt("ExcavatorLoaded", "BayAPoint");
        ASSERT_TRUE(Active("BayAParkBtn"));
        EXPECT_FALSE(Active("BayBParkBtn"));
        Tap("BayAParkBtn");
        EXPECT_TRUE(Active("BustedText"));
        ExpectReferencesSet();
    }
}

}  // namespace
}  // namespace kestrel::testing

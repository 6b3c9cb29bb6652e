// The saved look in a mission: paint, plate and the installed engine, exhaust and brake
// levels of the selected truck, applied when the truck is enabled. Stored values set by hand
// (as `kestrel store set` would) that are out of range or malformed give the defaults, and the
// upgrades change how the truck drives.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "game/garage/GetSetCarColor.h"
#include "game/garage/GetSetPlateNumber.h"
#include "scenes/builders/truck.h"
#include "scenes_fixture.h"
#include "vehicle/car_controller.h"

namespace kestrel::testing {
namespace {

using scenes::TruckLookOf;

// Differs from the colours stored in the cases below, so a test can tell a colour that was left
// alone from one that was applied.
const Color kSceneColor{0.3f, 0.6f, 0.9f, 1.0f};

// The look is applied when its object is enabled, so a test writes its keys first, then builds the
// truck with Car() and enables a painted part on it with Paint(). Reading the car's torques and
// the part's material straight afterwards needs no Step.
class LookTest : public GameWorldFixture {
protected:
    /// A body part carrying GetSetCarColor for `car`, built inactive and then enabled.
    GetSetCarColor* Paint(CarController* car) {
        // Created inactive because enabling applies the look: the scene colour and the car
        // reference have to be in place before SetActive(true), or there would be no car to
        // receive the upgrade values.
        GameObject* go = Make(world, "Cab", nullptr, false);
        go->AddComponent<MeshRenderer>()->material()->color = kSceneColor;
        auto* look = go->AddComponent<GetSetCarColor>();
        look->CarControllerScript = car;
        go->SetActive(true);
        return look;
    }
    CarController* Car() {
        GameObject* go = Make(world, "Truck");
        go->AddComponent<Rigidbody>();
        auto* car = go->AddComponent<CarController>();
        // 1, 2 and 3 are markers. They match none of the table values expected below, of which the
        // smallest is 50, so finding one of them after Paint() proves that the matching upgrade
        // was skipped.
        car->engineTorque = 1.0f;
        car->brakeTorque = 2.0f;
        car->maxspeed = 3.0f;
        return car;
    }
    static Color PaintOf(GetSetCarColor* look) {
        return look->gameObject()->GetComponent<Renderer>()->material()->color;
    }
};

// A missing level counts as level 0, not as an invalid one: the markers 2, 1 and 3 are replaced by
// 20000, 10000 and 50. Paint works the other way round, since a missing string leaves the material
// alone.
TEST_F(LookTest, AStoreWithoutKeysGivesTheStockValuesAndKeepsTheScenesPaint) {
    CarController* car = Car();
    GetSetCarColor* look = Paint(car);
    EXPECT_FLOAT_EQ(car->brakeTorque, 20000.0f);
    EXPECT_FLOAT_EQ(car->engineTorque, 10000.0f);
    EXPECT_FLOAT_EQ(car->maxspeed, 50.0f);
    // Never stored: the truck is not painted black.
    EXPECT_EQ(PaintOf(look), kSceneColor);
}

TEST_F(LookTest, StoredLevelsApplyTheirTableValueAndAnOutOfRangeOneOnlySkipsItself) {
    // Inputs and expected values run in the same order: brake, engine, exhaust. The exhaust level
    // is the one that sets the top speed.
    struct Case {
        int brake, engine, exhaust;
        float brakeTorque, engineTorque, topSpeed;
    };
    // Brake torque rises by 5000 a level (level 5: 20000 + 5 * 5000 = 45000) and top speed by 10
    // (level 3: 80). Engine torque has no single step: levels 7, 8 and 9 give 26000, 28000 and
    // 32000, so it has to come from a table. The last row holds integers near both ends of the
    // range around a valid engine level, which must still apply.
    const Case cases[] = {
        {0, 0, 0, 20000, 10000, 50},
        {11, 11, 11, 75000, 36000, 160},
        {1, 8, 3, 25000, 28000, 80},
        {5, 9, 10, 45000, 32000, 150},
        {12, 4, 2, 2, 20000, 70},  // brake outside the table: the controller's own
        {-1, -1, -1, 2, 1, 3},     // all outside: nothing changes
        {2147483647, 7, -2147483647, 2, 26000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.brake) + "/" + std::to_string(c.engine) + "/" +
                     std::to_string(c.exhaust));
        // The loop shares one fixture, so each row drops the previous truck and starts from a new
        // store. Otherwise a level from the row before could hide a failure.
        world.Clear();
        PlayerPrefs::OpenInMemory();
        // Truck 2 rather than 0, so the keys must be built from the stored selection. A look that
        // always read truck 0 would find no levels there and give the stock values.
        PlayerPrefs::SetInt("Truck", 2);
        PlayerPrefs::SetInt("CrntBrakeCar2", c.brake);
        PlayerPrefs::SetInt("CrntEngineCar2", c.engine);
        PlayerPrefs::SetInt("CrntExhaustCar2", c.exhaust);
        CarController* car = Car();
        Paint(car);
        EXPECT_FLOAT_EQ(car->brakeTorque, c.brakeTorque);
        EXPECT_FLOAT_EQ(car->engineTorque, c.engineTorque);
        EXPECT_FLOAT_EQ(car->maxspeed, c.topSpeed);
    }
}

TEST_F(LookTest, APaintIsAppliedOnlyWhenTheStoredStringParses) {
    struct Case {
        int truck;
        const char* stored;
        bool applies;
    };
    // Parsing alone decides, not the colour: 00000000 is applied although it is fully transparent,
    // and hex digits may be in either case. Seven digits, a space or a leading # are refused.
    // Trucks 10 and -3 have a valid string under their own key, but the index is outside the
    // trucks, so it is not used.
    const Case cases[] = {
        {1, "FF000080", true},   {1, "ff000080", true},   {1, "", false},
        {1, "00000000", true},   {1, "GG0000FF", false},  {1, "FF0000F", false},
        {1, "FF 000FF", false},  {1, "#FF0000FF", false}, {10, "FF000080", false},
        {-3, "FF000080", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("truck ") + std::to_string(c.truck) + " '" + c.stored + "'");
        world.Clear();
        PlayerPrefs::OpenInMemory();
        PlayerPrefs::SetInt("Truck", c.truck);
        PlayerPrefs::SetString("DClrCar" + std::to_string(c.truck), c.stored);
        GetSetCarColor* look = Paint(Car());
        Color expected = kSceneColor;
        // Stored strings carry no #, so it is added for the parser. That is also why a stored
        // "#FF0000FF" fails: it would reach the parser with two.
        if (c.applies)
            ColorUtility::TryParseHtmlString(std::string("#") + c.stored, expected);
        EXPECT_EQ(PaintOf(look), expected);
    }
}

// Level 6 gives 24000 on the first enable, the test overwrites it with 5, and the second enable
// brings 24000 back. A value set on the car by other code therefore does not survive a disable and
// enable of the look.
TEST_F(LookTest, ReEnablingReappliesTheUpgradesOverAnyChangeInBetween) {
    PlayerPrefs::SetInt("CrntEngineCar0", 6);
    CarController* car = Car();
    GetSetCarColor* look = Paint(car);
    car->engineTorque = 5.0f;
    look->gameObject()->SetActive(false);
    look->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(car->engineTorque, 24000.0f);
}

class PlateLookTest : public GameWorldFixture {
protected:
    // Wires a plate as a scene would, while inactive, since enabling reads the store and fills the
    // image and text. The sprites are named after their index, so a test can tell from the name
    // which style was picked.
    GetSetPlateNumber* Plate() {
        GameObject* go = Make(world, "Plate", nullptr, false);
        auto* plate = go->AddComponent<GetSetPlateNumber>();
        plate->CarNumberP = go->AddComponent<Image>();
        plate->PlateText = Make(world, "PlateText", go)->AddComponent<Text>();
        plate->PlateText->color = kSceneColor;
        for (int i = 0; i < 12; ++i)
            plate->NumberPlate.push_back(Sprite::Solid("Plate" + std::to_string(i)));
        go->SetActive(true);
        return plate;
    }
};

// Plate styles and font colours set by hand: a style outside the styles shows style 0, a
// font colour that does not parse leaves the text's colour; the text is capped on read.
TEST_F(PlateLookTest, StoredStylesColoursAndTextsGiveTheDefaultsWhenMalformed) {
    // The first four fields are stored; sprite, fontApplies and shown are what the plate must show
    // afterwards.
    struct Case {
        int truck;
        int style;
        const char* font;
        const char* text;
        const char* sprite;
        bool fontApplies;
        const char* shown;
    };
    // Styles 12, -1 and 99999 fall back to Plate0. The 26 letters are cut to 12, and the newline
    // and \x01 are dropped rather than replaced. Truck 10 gets neither sprite nor font colour, yet
    // still shows the text, because NPTextDB is one key shared by the trucks.
    const Case cases[] = {
        {0, 4, "00269F", "KESTREL", "Plate4", true, "KESTREL"},
        {3, 11, "FFFFFF", "トラック", "Plate11", true, "トラック"},
        {0, 12, "00269F", "A", "Plate0", true, "A"},
        {0, -1, "00269F", "A", "Plate0", true, "A"},
        {0, 99999, "00269F", "A", "Plate0", true, "A"},
        {0, 2, "", "A", "Plate2", false, "A"},
        {0, 2, "XYZXYZ", "A", "Plate2", false, "A"},
        {0, 2, "000000", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Plate2", true, "ABCDEFGHIJKL"},
        {0, 2, "000000", "AB\nCD\x01", "Plate2", true, "ABCD"},
        {10, 4, "00269F", "ONLYTEXT", "", false, "ONLYTEXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.truck) + "/" + std::to_string(c.style) + "/" + c.font);
        world.Clear();
        PlayerPrefs::OpenInMemory();
        PlayerPrefs::SetInt("Truck", c.truck);
        // The font colour is looked up for the style the plate actually shows.
        const int shownStyle = (c.style >= 0 && c.style < 12) ? c.style : 0;
        // The style is stored raw while its font goes under the style shown: for 99999 the colour
        // is written to NpFontC0. A lookup by the raw number would find no string and leave the
        // text in the scene's colour.
        PlayerPrefs::SetInt("NmPCar" + std::to_string(c.truck), c.style);
        PlayerPrefs::SetString("NpFontC" + std::to_string(shownStyle), c.font);
        PlayerPrefs::SetString("NPTextDB", c.text);
        GetSetPlateNumber* plate = Plate();
        EXPECT_EQ(plate->CarNumberP->sprite.name, c.sprite);
        Color expected = kSceneColor;
        if (c.fontApplies)
            ColorUtility::TryParseHtmlString(std::string("#") + c.font, expected);
        EXPECT_EQ(plate->PlateText->color, expected);
        EXPECT_EQ(plate->PlateText->text, c.shown);
    }
}

// Every truck rig carries the look: whichever mission activates the selected truck's rig
// shows its paint on the cab, bonnet and trailer bed, its plate, and its upgrade values.
TEST_F(LookTest, EveryTruckRigAppliesTheSavedLookWhenItIsActivated) {
    for (int t = 0; t < scenes::kTruckCount; ++t) {
        SCOPED_TRACE("truck " + std::to_string(t));
        world.Clear();
        PlayerPrefs::OpenInMemory();
        const std::string n = std::to_string(t);
        PlayerPrefs::SetInt("Truck", t);
        PlayerPrefs::SetString("DClrCar" + n, "33CC66FF");
        PlayerPrefs::SetInt("NmPCar" + n, 7);
        PlayerPrefs::SetString("NpFontC7", "FFFFFF");
        PlayerPrefs::SetString("NPTextDB", "RIG " + n);
        PlayerPrefs::SetInt("CrntEngineCar" + n, 9);
        // The test adds no look of its own here; the components come from the builder. The keys
        // are written first so that they are there whenever the rig reads them.
        scenes::TruckRig rig = scenes::BuildTruckRig(world, t, "Truck" + n, {0, 0, 0}, 0.0f);
        // Switching the rig off, stepping and switching it on again goes through the same
        // activation a mission uses for the selected truck.
        rig.root->SetActive(false);
        Step();
        rig.root->SetActive(true);
        // The stored 33CC66FF channel by channel: 0x33, 0xCC and 0x66 over 255, with alpha FF as
        // 1.
        const Color painted{0x33 / 255.0f, 0xCC / 255.0f, 0x66 / 255.0f, 1.0f};
        const auto looks = rig.root->GetComponentsInChildren<GetSetCarColor>();
        // Cab and bed carry a look on each truck, the bonnet just where the truck has one: three
        // looks or two.
        EXPECT_EQ(looks.size(), TruckLookOf(t).bonnet ? 3u : 2u);
        for (GetSetCarColor* look : looks)
            EXPECT_EQ(look->gameObject()->GetComponent<Renderer>()->material()->color, painted);
        EXPECT_FLOAT_EQ(rig.car->engineTorque, 32000.0f);
        // An assertion rather than an expectation, because the next line dereferences the plate.
        ASSERT_NE(rig.plate, nullptr);
        EXPECT_EQ(rig.plate->sprite.name, "PlateStyle7");
        EXPECT_EQ(rig.plateText->text, "RIG " + n);
        EXPECT_EQ(rig.plateText->color, Color::white());
    }
}

// ---- Driving with the upgrades ---------------------------------------------------------------

class UpgradeDrivingTest : public ScenesFixture {
protected:
    // Builds the key from the upgrade's name, such as "CrntEngineCar0". The truck is fixed at 0,
    // so it fits rigs built with index 0 and must run before Apply().
    void Install(const char* kind, int level) {
        PlayerPrefs::SetInt(std::string("Crnt") + kind + "Car0", level);
    }
    // Enables one more look on the rig, with no renderer beside it: it is there for the torque and
    // speed values, not for paint.
    void Apply(scenes::TruckRig& rig) {
        GameObject* go = Make(world, "Look", rig.truck, false);
        go->AddComponent<GetSetCarColor>()->CarControllerScript = rig.car;
        go->SetActive(true);
    }
};

TEST_F(UpgradeDrivingTest, EngineAndExhaustAtLevelElevenCoverAStraightFasterThanStock) {
    // Drives 300 m from rest on full throttle and returns the seconds taken and the highest speed
    // seen. Both runs use the same store; Install overwrites the level of the run before.
    auto run = [&](int level) {
        world.Clear();
        GameObject* g = Create("Ground");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0. It spans z from -600 to
        // 600; starting at -500, the 300 m end near -200, well before the edge.
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {60, 1, 1200};
        Install("Engine", level);
        Install("Exhaust", level);
        scenes::TruckRig rig = scenes::BuildTruckRig(world, 0, "Rig", {0, 0, -500}, 0.0f);
        Apply(rig);
        // One second without input lets the truck settle on its wheels, so the start position is
        // not taken while it is still dropping.
        rig.car->externalInput = DriveInput{};
        StepSeconds(1.0f);
        const float start = rig.truck->transform()->position().z;
        rig.car->externalInput = DriveInput{1.0f, 0.0f, 0.0f, 0.0f};
        float top = 0.0f;
        // Stops after 3600 frames, one minute of game time. Counting from 1 includes the step just
        // made: arriving in frame 900 gives 15 s.
        for (int frame = 1; frame <= 60 * 60; ++frame) {
            Step(1, 1.0f / 60.0f);
            top = std::max(top, rig.car->speed);
            if (rig.truck->transform()->position().z - start >= 300.0f)
                return std::pair{static_cast<float>(frame) / 60.0f, top};
        }
        // Not arriving counts as an enormous time, so a tuned truck that never covers the distance
        // fails the comparison below.
        return std::pair{1e9f, top};
    };
    const auto [stockTime, stockTop] = run(0);
    const auto [tunedTime, tunedTop] = run(11);
    RecordProperty("stock_300m_s", std::to_string(stockTime));
    RecordProperty("tuned_300m_s", std::to_string(tunedTime));
    // At least 15 % quicker: a stock time of 20 s asks for less than 17 s.
    EXPECT_LT(tunedTime, stockTime * 0.85f) << stockTime << " s against " << tunedTime << " s";
    EXPECT_GT(tunedTop, stockTop + 10.0f) << stockTop << " km/h against " << tunedTop;
}

TEST_F(UpgradeDrivingTest, BrakesAtLevelElevenStopShorterThanStock) {
    // Speeds up to 40 km/h, brakes fully and returns the metres covered while braking. The two
    // runs differ in the brake level alone, so both begin braking at about the same speed.
    auto run = [&](int level) {
        world.Clear();
        GameObject* g = Create("Ground");
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {60, 1, 1200};
        Install("Brake", level);
        scenes::TruckRig rig = scenes::BuildTruckRig(world, 0, "Rig", {0, 0, -500}, 0.0f);
        Apply(rig);
        rig.car->externalInput = DriveInput{};
        StepSeconds(1.0f);
        rig.car->externalInput = DriveInput{1.0f, 0.0f, 0.0f, 0.0f};
        for (int frame = 0; frame < 60 * 60 && rig.car->speed < 40.0f; ++frame)
            Step(1, 1.0f / 60.0f);
        // The loop above also ends after a minute, so this tells a truck that reached 40 km/h from
        // one that ran out of time, whose distance would mean nothing.
        EXPECT_GE(rig.car->speed, 40.0f);
        const float from = rig.truck->transform()->position().z;
        rig.car->externalInput = DriveInput{0.0f, 1.0f, 0.0f, 0.0f};
        // Below 0.5 km/h counts as stopped, and 30 s is the limit if the truck keeps rolling.
        for (int frame = 0; frame < 60 * 30 && rig.car->speed > 0.5f; ++frame)
            Step(1, 1.0f / 60.0f);
        return rig.truck->transform()->position().z - from;
    };
    const float stock = run(0);
    const float tuned = run(11);
    RecordProperty("stock_stop_m", std::to_string(stock));
    RecordProperty("tuned_stop_m", std::to_string(tuned));
    EXPECT_LT(tuned, stock * 0.9f) << stock << " m against " << tuned << " m";
}

}  // namespace
}  // namespace kestrel::testing

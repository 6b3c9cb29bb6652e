/*
 * Runs the level goals through one table-driven scenario: each row's component is put on a trigger
 * volume, its fields are filled by name, tagged vehicles are driven in and out, and the confirm
 * handler is sent as a message. A row's variant adds the set-up and checks in which its class
 * differs from the rest. The raised flags and the mobile control counter are statics that outlive
 * a world, so the tests set them before use and lower the flags afterwards. Two shorter tests
 * cover the independence of the flags and a goal whose button was never assigned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/levels/Level10Clear.h"
#include "game/levels/Level11Clear.h"
#include "game/levels/Level12Clear.h"
#include "game/levels/Level13Clear.h"
#include "game/levels/Level14Clear.h"
#include "game/levels/Level15Clear.h"
#include "game/levels/Level16Clear.h"
#include "game/levels/Level17Clear.h"
#include "game/levels/Level18Clear.h"
#include "game/levels/Level19Clear.h"
#include "game/levels/Level3Clear.h"
#include "game/levels/Level4Clear.h"
#include "game/levels/Level5Clear.h"
#include "game/levels/Level6Clear.h"
#include "game/levels/Level7Clear.h"
#include "game/levels/Level8Clear.h"
#include "game/levels/Level9Clear.h"
#include "game/mission/GameManagerzz.h"
#include "levels_fixture.h"

namespace {

using namespace kestrel;

// Selects a row's extra set-up and expectations; the flag and button checks run for every value. A
// row holds just one variant, so a class that combines differences needs a value of its own, as
// Level12 does with its gear buttons, start layout and controls.
enum class Variant {
    Plain,        // flag, button hidden, goal removed
    Deactivate,   // Level4Clear: goal deactivated, "Yess" logged
    Gear,         // the three button groups hidden at start and on press; controls off
    Level12,      // drive-mode set-up at start; controls off on press
    Freeze,       // Level18Clear: the entering body is frozen for good
    ControlsOff,  // Level19Clear: controls off on press
};

// One row of the table. The flag points at a static member of the goal class, so it stays valid
// after the goal object is destroyed. Button and handler are names resolved at run time, so a
// misspelt one fails the test and not the build.
struct GoalCase {
    const char* cls;
    std::function<ConfirmGoal*(GameObject*)> add;
    bool* flag;
    const char* tag;
    const char* button;
    const char* handler;
    Variant variant;
};

// Wraps AddComponent for one class in a common function type, so that rows for different classes
// fit in one vector and are all handled through the ConfirmGoal base.
template <class T>
std::function<ConfirmGoal*(GameObject*)> Adder() {
    return [](GameObject* go) -> ConfirmGoal* { return go->AddComponent<T>(); };
}

// Gives a vehicle tag the goal must ignore, never the one passed in: "ExcuvatorTag" yields the
// trailer tag, and "CatterpillarTag" yields "ExcuvatorTag". The std::string makes this a
// comparison of text, not of pointers.
const char* OtherTag(const char* tag) {
    return std::string(tag) == "ExcuvatorTag" ? "PlayerTruckTrailer" : "ExcuvatorTag";
}

// Each call builds a new vector, but its flag pointers lead to the same statics, so lowering a
// flag through one copy is seen through another.
std::vector<GoalCase> Goals() {
    const char* trailer = "PlayerTruckTrailer";
    const char* dozer = "CatterpillarTag";
    const char* excavator = "ExcuvatorTag";
    return {
        {"Level3Clear", Adder<Level3Clear>(), &Level3Clear::LevelClear, trailer, "LevelCompleteBtn",
         "LevelCompleteClick", Variant::Plain},
        {"Level4Clear", Adder<Level4Clear>(), &Level4Clear::LevelClear, dozer, "SandDropBtn",
         "LevelClearBtnClick", Variant::Deactivate},
        {"Level5Clear", Adder<Level5Clear>(), &Level5Clear::LevelClear, trailer, "SandDropBtn",
         "LevelClearBtnClick", Variant::Plain},
        {"Level6Clear", Adder<Level6Clear>(), &Level6Clear::LevelClear, excavator,
         "ExcuvatorParkBtn", "LevelClearBtnClick", Variant::Gear},
        {"Level7Clear", Adder<Level7Clear>(), &Level7Clear::LevelClear, dozer, "ParkBtn",
         "LevelClearBtnClick", Variant::Plain},
        {"Level8Clear", Adder<Level8Clear>(), &Level8Clear::LevelClear, trailer, "ParkBtn",
         "LevelClearBtnClick", Variant::Plain},
        {"Level9Clear", Adder<Level9Clear>(), &Level9Clear::LevelClear, excavator, "ParkBtn",
         "LevelClearBtnClick", Variant::Plain},
        {"Level10Clear", Adder<Level10Clear>(), &Level10Clear::LevelClear, excavator, "ParkBtn",
         "LevelClearBtnClick", Variant::Plain},
        {"Level11Clear", Adder<Level11Clear>(), &Level11Clear::LevelClear, trailer, "ParkBtn",
         "LevelClearBtnClick", Variant::Plain},
        {"Level12Clear", Adder<Level12Clear>(), &Level12Clear::LevelClear, excavator,
         "LevelClearBtn", "LevelClearBtnClick", Variant::Level12},
        {"Level13Clear", Adder<Level13Clear>(), &Level13Clear::LevelClear, dozer, "ParkBtn",
         "LevelClearBtnClick", Variant::Plain},
        {"Level14Clear", Adder<Level14Clear>(), &Level14Clear::LevelClear, trailer, "ParkBtn",
         "LevelClearBtnClick", Variant::Plain},
        {"Level15Clear", Adder<Level15Clear>(), &Level15Clear::LevelClear, excavator,
         "ExcuvatorParkBtn", "LevelClearBtnClick", Variant::Gear},
        {"Level16Clear", Adder<Level16Clear>(), &Level16Clear::LevelClear, excavator,
         "ExcuvatorParkBtn", "LevelClearBtnClick", Variant::Gear},
        {"Level17Clear", Adder<Level17Clear>(), &Level17Clear::LevelClear, trailer,
         "LevelCompleteBtn", "LevelCompleteClick", Variant::Plain},
        {"Level18Clear", Adder<Level18Clear>(), &Level18Clear::LevelClear, dozer,
         "LevelCompleteBtn", "LevelCompleteClick", Variant::Freeze},
        {"Level19Clear", Adder<Level19Clear>(), &Level19Clear::LevelClear, excavator,
         "ExcuvatorParkBtn", "LevelClearBtnClick", Variant::ControlsOff},
    };
}

class GoalsTest : public LevelsFixture {};

// Every goal: waiting → offered → waiting → offered → confirmed, with each class's tag,
// button field, handler and differences.
TEST_F(GoalsTest, EveryGoalOffersItsButtonToItsVehicleAndConfirmsOnce) {
    const auto goals = Goals();
    // A row dropped from the table would otherwise go unnoticed, because the loop would just run
    // fewer times.
    ASSERT_EQ(goals.size(), 17u);
    for (const GoalCase& g : goals) {
        SCOPED_TRACE(g.cls);
        // The "Yess" count below must cover this row alone.
        Debug::ClearCaptured();
        *g.flag = true;  // left over from an earlier mission
        // Starting from 1 makes a press that turns the controls off visible as a change to 0.
        GameManagerzz::MobileControlCounter = 1;

        // Build the goal as a scene does: fields first, then Awake and Start.
        world.BeginBuild();
        GameObject* goalObject = CreateVolume("Goal");
        ConfirmGoal* goal = g.add(goalObject);
        EXPECT_STREQ(goal->TypeName(), g.cls);
        GameObject* button = CreateShown("Button");
        SetRef(*goal, g.button, button);
        std::vector<GameObject*> gears;
        // SetRef fails the test when a field does not exist, so the gear buttons are assigned just
        // for the variants whose classes have them.
        if (g.variant == Variant::Gear || g.variant == Variant::Level12) {
            for (const char* field : {"GearButton1", "GearButton2", "GearButton3"}) {
                gears.push_back(CreateShown(field));
                SetRef(*goal, field, gears.back());
            }
        }
        struct Level12Part {
            const char* field;
            bool shownAtStart;
            GameObject* object = nullptr;
        };
        std::vector<Level12Part> level12 = {
            {"ExcuvatorCarControls", true},
            {"ExcuvatorStoneControls", false},
            {"ParkMsgText", true},
            {"ArrowForward", false},
            {"ArrowBack", true},
        };
        if (g.variant == Variant::Level12) {
            for (Level12Part& part : level12) {
                part.object = Create(part.field);
                part.object->SetActive(!part.shownAtStart);  // the opposite of what start sets
                SetRef(*goal, part.field, part.object);
            }
            // Lowered again from 1, so that the 1 expected after the first step can only come from
            // the goal's own start.
            GameManagerzz::MobileControlCounter = 0;
        }
        world.EndBuild();

        // Both vehicles begin parked at x = 50, outside the 4 m volume, so the first step runs the
        // goal's start without an entry.
        GameObject* vehicle = CreateVehicle(g.tag);
        GameObject* stranger = CreateVehicle(OtherTag(g.tag));
        Step();

        // Start.
        EXPECT_FALSE(*g.flag);
        EXPECT_FALSE(button->activeSelf());
        for (GameObject* gear : gears)
            EXPECT_FALSE(gear->activeSelf());
        if (g.variant == Variant::Level12) {
            for (const Level12Part& part : level12) {
                EXPECT_EQ(part.object->activeSelf(), part.shownAtStart) << part.field;
            }
            EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
        }

        // Another vehicle shows nothing.
        DriveIn(stranger);
        EXPECT_FALSE(button->activeSelf());
        DriveOut(stranger);

        // Enter, leave, enter again: only the press raises the flag.
        DriveIn(vehicle);
        EXPECT_TRUE(button->activeSelf());
        if (g.variant == Variant::Freeze) {
            EXPECT_EQ(vehicle->GetComponent<Rigidbody>()->constraints,
                      RigidbodyConstraints::FreezeAll);
        }
        // DriveOut writes the transform directly, so even a body with all its constraints frozen
        // is carried out of the volume.
        DriveOut(vehicle);
        EXPECT_FALSE(button->activeSelf());
        if (g.variant == Variant::Freeze) {
            EXPECT_EQ(vehicle->GetComponent<Rigidbody>()->constraints,
                      RigidbodyConstraints::FreezeAll);  // leaving does not release it
        }
        DriveIn(vehicle);
        EXPECT_TRUE(button->activeSelf());
        EXPECT_FALSE(*g.flag);

        // Press.
        Ref<GameObject> goalRef(goalObject);
        // The handler goes by name because it differs between rows. Flag, button and counter are
        // checked before the next step, so they must change within the call itself.
        ASSERT_TRUE(goal->SendMessage(g.handler));
        EXPECT_TRUE(*g.flag);
        EXPECT_FALSE(button->activeSelf());
        for (GameObject* gear : gears)
            EXPECT_FALSE(gear->activeSelf());
        const bool controlsOff = g.variant == Variant::Gear || g.variant == Variant::Level12 ||
                                 g.variant == Variant::ControlsOff;
        EXPECT_EQ(GameManagerzz::MobileControlCounter, controlsOff ? 0 : 1);
        EXPECT_EQ(Debug::CountExact("Yess"), g.variant == Variant::Deactivate ? 1u : 0u);
        Step();
        // Removal is checked after a frame has run. The Ref tells a destroyed goal from a
        // deactivated one; the raw goalObject pointer may be used only in the branch where the
        // goal still exists.
        if (g.variant == Variant::Deactivate) {
            ASSERT_TRUE(goalRef);
            EXPECT_FALSE(goalObject->activeSelf());
        } else {
            EXPECT_FALSE(goalRef);
        }

        // A second vehicle after the press finds no goal.
        DriveOut(vehicle);
        // The first vehicle has left, so a button showing now could only be the answer to this new
        // one.
        GameObject* second = CreateVehicle(g.tag);
        DriveIn(second);
        EXPECT_FALSE(button->activeSelf());
        EXPECT_TRUE(*g.flag);  // the goal never lowers it: the mission manager does

        *g.flag = false;
        // Empties the world between rows; several rows share a vehicle tag, so nothing of this one
        // may remain to react in the next.
        world.Clear();
    }
}

TEST_F(GoalsTest, EachGoalHasItsOwnFlag) {
    const auto goals = Goals();
    // The flags are statics and may still be raised from earlier, so all are lowered before one
    // goal is confirmed.
    for (const GoalCase& g : goals)
        *g.flag = false;
    world.BeginBuild();
    GameObject* goalObject = CreateVolume("Goal");
    auto* goal = goalObject->AddComponent<Level7Clear>();
    goal->ParkBtn = CreateShown("ParkBtn");
    world.EndBuild();
    Step();
    // No vehicle has entered: the handler alone raises the flag, without the button having been
    // offered.
    goal->LevelClearBtnClick();
    for (const GoalCase& g : goals) {
        // Expects true for the Level7Clear row and false for the other sixteen, so two classes
        // sharing one flag would fail here.
        EXPECT_EQ(*g.flag, std::string(g.cls) == "Level7Clear") << g.cls;
    }
    Level7Clear::LevelClear = false;
}

TEST_F(GoalsTest, AGoalWithoutItsButtonStillConfirms) {
    world.BeginBuild();
    GameObject* goalObject = CreateVolume("Goal");
    // ParkBtn stays unassigned, so both the entry and the press have to cope with an empty
    // reference.
    auto* goal = goalObject->AddComponent<Level8Clear>();
    world.EndBuild();
    GameObject* vehicle = CreateVehicle("PlayerTruckTrailer");
    Step();
    DriveIn(vehicle);
    goal->LevelClearBtnClick();
    EXPECT_TRUE(Level8Clear::LevelClear);
    // At least one logged message must name the class and its object; the exact number is left
    // open.
    EXPECT_GE(Debug::CountContaining("[levels] Level8Clear on 'Goal'"), 1u);
    Level8Clear::LevelClear = false;
}

}  // namespace

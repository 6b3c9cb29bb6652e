// The four blade missions as built: each holds its mechanic with every scene reference the
// blade code expects filled in, the bulldozer tagged for the drop point and goals, the time
// allowance of its plan, and a bulldozer that settles on the ground and answers its keys.

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/input/input_state.h"
#include "game/mechanics/AnimStepper.h"
#include "game/mechanics/BladeStonePick.h"
#include "game/mechanics/BladeSurfaceStaright.h"
#include "game/mechanics/CatterpillarBladeMove.h"
#include "game/mechanics/CatterpillarBladeRotation.h"
#include "game/mechanics/RoadRollerScrollingText.h"
#include "game/mechanics/Rotate.h"
#include "game/mechanics/ScrollingTextures.h"
#include "game/mechanics/StoneDropPoint.h"
#include "game/mechanics/StoneDropping.h"
#include "game/mechanics/Stones_activation.h"
#include "game/mechanics/activateWithDelay.h"
#include "game/mechanics/rotateCube.h"
#include "game/mission/GameManagerzz.h"
#include "scenes/builders/roadworks.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

/// The names of the component's reference fields that point at nothing.
class EmptyRefs : public Reflector {
public:
    // Reflect calls this once per field. Only a field whose pointer is a RefBase and whose
    // object() is null is recorded, so plain numbers, flags and strings pass by whatever they
    // hold.
    void Field(std::string_view name, FieldPtr ptr) override {
        if (auto* ref = std::get_if<RefBase*>(&ptr); ref && !(*ref)->object())
            empty.emplace_back(name);
    }
    std::vector<std::string> empty;
};

// Gathers the unset reference fields of every T found into one list. The list is also empty when
// no T was found, so the tests count the components separately wherever their presence matters.
// Only field names are kept, so a failure shows which field is unset but not which component owns
// it.
template <class T>
std::vector<std::string> EmptyRefsOf() {
    std::vector<std::string> out;
    for (T* c : FindObjectsOfType<T>(true)) {
        // A fresh collector for each component; its names are appended to the running list
        // afterwards.
        EmptyRefs r;
        c->Reflect(r);
        out.insert(out.end(), r.empty.begin(), r.empty.end());
    }
    return out;
}

// One row of the parameter table. The three flags choose which mechanic the scene must hold, and
// the same flags demand that the other mechanics are absent. Each row below sets exactly one of
// them.
struct Mission {
    int buildIndex;
    float timeAllowance;
    bool stonePick, levelling, pit;
};

class BladeMissionsTest : public ScenesFixture, public ::testing::WithParamInterface<Mission> {};

// Runs once per row. The scene's contents are checked first, straight after loading, and only then
// is time stepped for the physics and the controls.
TEST_P(BladeMissionsTest, HoldsItsMechanicWithEveryReferenceFilled) {
    const Mission& mission = GetParam();
    // The preferences are written before Load, so that whatever the scene reads from them while
    // starting finds these values.
    PlayerPrefs::SetInt("cc", 1);
    PlayerPrefs::SetInt("ControlSelect", 1);
    Load(mission.buildIndex);
    // The field is looked up by its name as a string, so renaming it means changing the string
    // here too.
    EXPECT_FLOAT_EQ(FieldOf<float>(*FindObjectOfType<GameManagerzz>(), "timeCalculated"),
                    mission.timeAllowance);
    EXPECT_EQ(Obj("BulldozerBody")->tag, "CatterpillarTag");
    EXPECT_EQ(Obj("StonePick")->tag, "StonePick");
    EXPECT_EQ(FindObjectsOfType<CatterpillarBladeMove>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<CatterpillarBladeRotation>().size(), 1u);
    EXPECT_EQ(EmptyRefsOf<CatterpillarBladeMove>(), std::vector<std::string>{});
    EXPECT_EQ(EmptyRefsOf<CatterpillarBladeRotation>(), std::vector<std::string>{});
    // The expected count is one or zero by the flag, so a mission fails as much for carrying
    // another mission's mechanic as for lacking its own. In the row for build index 9, for
    // example, this must be 0 while StoneDropping must be 1.
    EXPECT_EQ(FindObjectsOfType<BladeStonePick>().size(), mission.stonePick ? 1u : 0u);
    EXPECT_EQ(FindObjectsOfType<StoneDropPoint>().size(), mission.stonePick ? 1u : 0u);
    EXPECT_EQ(EmptyRefsOf<BladeStonePick>(), std::vector<std::string>{});
    EXPECT_EQ(FindObjectsOfType<BladeSurfaceStaright>().size(), mission.levelling ? 1u : 0u);
    EXPECT_EQ(EmptyRefsOf<BladeSurfaceStaright>(), std::vector<std::string>{});
    EXPECT_EQ(FindObjectsOfType<StoneDropping>().size(), mission.pit ? 1u : 0u);
    EXPECT_EQ(FindObjectsOfType<Stones_activation>().size(), mission.pit ? 1u : 0u);
    EXPECT_EQ(EmptyRefsOf<Stones_activation>(), std::vector<std::string>{});
    if (mission.stonePick) {
        EXPECT_EQ(GameObject::FindGameObjectsWithTag("stone").size(), 75u);
    }

    // The extras of the mission base, each wired: the tracks' treads everywhere, the front
    // view's swing with the drop point, the rockfall sign with the pit, the roadworks with the
    // levelling.
    EXPECT_EQ(FindObjectsOfType<ScrollingTextures>().size(), 2u);
    EXPECT_EQ(EmptyRefsOf<ScrollingTextures>(), std::vector<std::string>{});
    EXPECT_EQ(FindObjectsOfType<Rotate>().size(), mission.stonePick ? 1u : 0u);
    EXPECT_EQ(EmptyRefsOf<Rotate>(), std::vector<std::string>{});
    EXPECT_EQ(FindObjectsOfType<activateWithDelay>().size(), mission.pit ? 1u : 0u);
    EXPECT_EQ(EmptyRefsOf<activateWithDelay>(), std::vector<std::string>{});
    EXPECT_EQ(FindObjectsOfType<rotateCube>().size(), mission.levelling ? 4u : 0u);
    EXPECT_EQ(FindObjectsOfType<AnimStepper>().size(), mission.levelling ? 1u : 0u);
    EXPECT_EQ(EmptyRefsOf<AnimStepper>(), std::vector<std::string>{});
    EXPECT_EQ(FindObjectsOfType<RoadRollerScrollingText>().size(), mission.levelling ? 1u : 0u);
    EXPECT_EQ(EmptyRefsOf<RoadRollerScrollingText>(), std::vector<std::string>{});
    EXPECT_EQ(EmptyRefsOf<scenes::RollerShuttle>(), std::vector<std::string>{});
    EXPECT_EQ(EmptyRefsOf<scenes::HoleTargets>(), std::vector<std::string>{});
    // One pointer target at a time.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("ArrowTarget").size(), 1u);

    // The bulldozer settles on its tracks, and the keyboard works its blade.
    StepSeconds(2.5f);
    Transform* body = Obj("BulldozerBody")->transform();
    // Held by value, so it stays at the settled place while the body's transform goes on being
    // updated.
    const Vector3 start = body->position();
    StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(start, body->position()), 0.05f) << "parked, it stays put";
    Transform* lift = Obj("LiftJoint")->transform();
    // The key goes through the input state rather than a direct call to the blade, so the key
    // binding is tested as well. It is held for 1.5 seconds, long enough for the full swing, and
    // the short step after the release lets the key-up be processed before the angle is read.
    InputState::Get().KeyDown(KeyCode::F);
    StepSeconds(1.5f);
    InputState::Get().KeyUp(KeyCode::F);
    StepSeconds(0.1f);
    EXPECT_LE(lift->localRotation().x, CatterpillarBladeMove::kLoweredEnd) << "F lowers";
    // Raising starts from the lowered end reached just above, so the order of the two halves
    // matters. Lowering makes the rotation's x smaller and raising makes it larger, hence the
    // opposite comparisons.
    InputState::Get().KeyDown(KeyCode::JoystickButton3);
    StepSeconds(1.5f);
    InputState::Get().KeyUp(KeyCode::JoystickButton3);
    StepSeconds(0.1f);
    EXPECT_GE(lift->localRotation().x, CatterpillarBladeMove::kRaisedEnd) << "controller Y raises";
}

// Build indices 6 and 15 share the stone pick and differ only in time allowance; 9 has the pit and
// 20 the levelling.
INSTANTIATE_TEST_SUITE_P(Missions, BladeMissionsTest,
                         ::testing::Values(Mission{6, 350.0f, true, false, false},
                                           Mission{9, 270.0f, false, false, true},
                                           Mission{15, 460.0f, true, false, false},
                                           Mission{20, 320.0f, false, true, false}),
                         [](const auto& info) {
                             // GoogleTest needs a unique suffix for each row, made of letters,
                             // digits or underscores. The first row becomes BuildIndex6, so two
                             // rows with the same build index would clash.
                             return "BuildIndex" + std::to_string(info.param.buildIndex);
                         });

}  // namespace
}  // namespace kestrel::testing

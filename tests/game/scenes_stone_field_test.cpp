// The quarry road's stone field on real physics: the bulldozer's blade sensor entering it swaps
// the ground arrows (`MyLoaderController`).

#include "engine/store/player_prefs.h"
#include "scenes/scene_list.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

// The quarry road's stone field: the ground arrows from the start lead there until the blade
// comes into the field, then the ones to the heap's ramp show instead.
TEST_F(ScenesFixture, TheBladeInTheStoneFieldSwapsTheStartsArrowsForTheHeaps) {
    PlayerPrefs::SetInt("cc", 1);
    Debug::ClearCaptured();
    Load(scenes::kLevel5BuildIndex);
    StepSeconds(2.5f);
    EXPECT_TRUE(Active("TutorialArrows"));
    EXPECT_FALSE(Active("HeapWayArrows"));
    // Short of the field, then in its first lane.
    Transform* body = Obj("BulldozerBody")->transform();
    const float y = body->position().y;
    body->SetPosition({-4.5f, y, 6.0f});
    StepSeconds(0.5f);
    EXPECT_FALSE(Active("HeapWayArrows"));
    body->SetPosition({-4.5f, y, 29.0f});
    StepSeconds(0.5f);
    EXPECT_FALSE(Active("TutorialArrows"));
    EXPECT_TRUE(Active("HeapWayArrows"));
    EXPECT_EQ(Debug::CountContaining("referenced scene object is missing"), 0u);
}

}  // namespace
}  // namespace kestrel::testing

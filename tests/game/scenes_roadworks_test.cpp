// The roadworks beside level 19's lane on real physics: the road roller works its strip to
// and fro with pauses at the ends, its drum's texture rolling only while it moves.

#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "game/mechanics/RoadRollerScrollingText.h"
#include "levels_fixture.h"
#include "scenes/builders/roadworks.h"
#include "scenes/builders/terrain.h"

namespace {

using namespace kestrel;
using namespace kestrel::scenes;

class RoadworksTest : public LevelsFixture {
protected:
    RoadworksTest() {
        world.BeginBuild();
        terrain::FieldSpec field;
        field.name = "RoadworksTestGround";
        field.origin = {-20.0f, -2.0f, -20.0f};
        field.size = {40.0f, 4.0f, 60.0f};
        field.resolution = 41;
        field.height = [](float, float) { return 0.0f; };
        field.color = [](Vector3, float) { return Color::white(); };
        terrain::BuildField(world, field);
        roller = BuildRoadRoller(world, {0, 0, 0}, {0, 0, 8});
        world.EndBuild();
        shuttle = roller->GetComponent<RollerShuttle>();
        drum = roller->transform()->Find("Drum")->GetComponent<Renderer>();
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
    float Z() const { return roller->transform()->position().z; }
    float DrumOffset() { return drum->material()->mainTextureOffset.x; }

    GameObject* roller = nullptr;
    RollerShuttle* shuttle = nullptr;
    Renderer* drum = nullptr;
};

TEST_F(RoadworksTest, TheRollerShuttlesAlongItsStripWithItsDrumRollingWhileItMoves) {
    ASSERT_NE(shuttle, nullptr);
    ASSERT_NE(drum, nullptr);
    const float speed = shuttle->speed;
    StepSeconds(2.0f);
    EXPECT_NEAR(Z(), 2.0f * speed, 0.3f) << "forward at its speed";
    const float rolling = DrumOffset();
    StepSeconds(0.5f);
    EXPECT_NE(DrumOffset(), rolling) << "moving, the drum rolls";

    // At the far end it waits, then comes back the same way, still facing along the strip.
    StepSeconds(8.0f / speed - 2.5f + 0.5f);
    EXPECT_NEAR(Z(), 8.0f, 0.05f);
    const float waiting = DrumOffset();
    StepSeconds(1.0f);
    EXPECT_NEAR(Z(), 8.0f, 0.05f) << "it pauses at the end";
    EXPECT_FLOAT_EQ(DrumOffset(), waiting) << "standing, the drum stands";
    StepSeconds(shuttle->pause);
    EXPECT_LT(Z(), 8.0f - 0.5f * speed) << "then it reverses";
    EXPECT_NEAR(roller->transform()->eulerAngles().y, 0.0f, 0.5f);
    // Back at the near end (5 s each way, 2 s at each end: 13 s in), it waits there too.
    StepSeconds(13.0f - 8.5f);
    EXPECT_NEAR(Z(), 0.0f, 0.05f) << "never past the strip";
    StepSeconds(shuttle->pause);
    EXPECT_GT(Z(), 0.5f * speed) << "and sets off forward again";
}

}  // namespace

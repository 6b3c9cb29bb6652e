// The bulldozer rig on real physics: it settles on its tracks, its blade swings between the
// lift's ends just above the ground, and loose stones pushed by the blade behave as rocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/store/player_prefs.h"
#include "game/mechanics/CatterpillarBladeMove.h"
#include "game/mechanics/CatterpillarBladeRotation.h"
#include "game/mechanics/StoneDropPoint.h"
#include "levels_fixture.h"
#include "scenes/builders/bulldozer.h"
#include "scenes/builders/bulldozer_strings.h"
#include "scenes/builders/terrain.h"
#include "vehicle/tracked_controller.h"

namespace {

using namespace kestrel;
using namespace kestrel::scenes;

// Gives each test its own flat ground and a bulldozer already settled on it. GoogleTest constructs
// the fixture anew for every test, so blade and drive state in the rig do not carry over.
class BulldozerTest : public LevelsFixture {
protected:
    // Clears what outlives a single test, builds the ground and the rig, then steps the physics
    // until the machine rests on its tracks.
    BulldozerTest() {
        PlayerPrefs::DeleteAll();
        // A static flag, shared by all tests in the process, so it is reset by hand.
        StoneDropPoint::DropPointBool = false;
        // Everything made for the scene is created between BeginBuild and EndBuild, and stepping
        // starts only after EndBuild. The stone pile further down follows the same order.
        world.BeginBuild();
        terrain::FieldSpec field;
        field.name = "BulldozerTestGround";
        // The field spans z from -40 to 120, which leaves the machine, starting at z = 0, plenty
        // of ground ahead for the long push.
        field.origin = {-60.0f, -2.0f, -40.0f};
        field.size = {120.0f, 4.0f, 160.0f};
        field.resolution = 81;
        field.height = [](float, float) { return 0.0f; };
        field.color = [](Vector3, float) { return Color::white(); };
        terrain::BuildField(world, field);
        rig = BuildBulldozerRig(world, "Bulldozer", {0, 0, 0}, 0.0f);
        // The last value holds the machine in place. Tests that drive overwrite the whole input.
        rig.controller->externalInput = DriveInput{0, 0, 0, 1};
        world.EndBuild();
        Step(75);  // settle
    }

    float BladeBottom() const {
        // The lowest corner of the plate's box.
        const Transform* t = rig.blade->transform();
        // Starts far above any real corner, so the first one measured replaces it.
        float lowest = 1e9f;
        for (float x : {-1.8f, 1.8f}) {
            for (float z : {-0.14f, 0.14f})
                lowest = std::min(lowest, t->TransformPoint({x, -0.65f, z}).y);
        }
        return lowest;
    }
    // Presses the lift's down or up button, steps until the lift clears the matching action flag,
    // releases, and gives the rig 25 steps to calm down. The loop stops after 200 steps even if
    // the lift never arrives; nothing fails here then, so callers check the blade's angle or
    // height themselves.
    void HoldLift(bool down) {
        if (down)
            rig.lift->NewDownBtnClickDown();
        else
            rig.lift->NewUPBtnClickDown();
        for (int i = 0; i < 200 && (down ? rig.lift->ActiobBool : rig.lift->ActiobBool2); ++i)
            Step();
        if (down)
            rig.lift->NewDownBtnClickUp();
        else
            rig.lift->NewUpBtnClickUp();
        Step(25);
    }

    // Filled by the constructor; the tests work the machine through its lift, tilt and controller.
    BulldozerRig rig;
};

TEST_F(BulldozerTest, SettlesOnItsTracksWithTheBladeRaisedClearOfTheGround) {
    EXPECT_EQ(rig.body->tag, "CatterpillarTag");
    EXPECT_EQ(rig.stonePick->tag, "StonePick");
    const float y = rig.body->transform()->position().y;
    EXPECT_GT(y, 0.35f);
    EXPECT_LT(y, 0.75f);
    EXPECT_GT(BladeBottom(), 0.6f) << "raised: stones pass under the blade";
    EXPECT_GE(rig.liftJoint->transform()->localRotation().x, CatterpillarBladeMove::kRaisedEnd);
    EXPECT_TRUE(CatterpillarBladeMove::RotationBladeBool);
}

// Lowers, raises and then tips the blade, in that order, so the tilt is measured from the raised
// position.
TEST_F(BulldozerTest, TheLiftLowersTheBladeToJustAboveTheGroundAndBack) {
    HoldLift(true);
    EXPECT_LE(rig.liftJoint->transform()->localRotation().x, CatterpillarBladeMove::kLoweredEnd);
    const float low = BladeBottom();
    EXPECT_GT(low, -0.02f) << "the cutting edge does not dig in";
    EXPECT_LT(low, 0.15f) << "low enough to catch the stones";
    EXPECT_GT(rig.body->transform()->position().y, 0.35f) << "the blade does not lift the machine";
    HoldLift(false);
    EXPECT_GT(BladeBottom(), 0.6f);
    // Tipped fully, the lower edge swings forward.
    const float zBefore =
        rig.body->transform()
            ->InverseTransformPoint(rig.blade->transform()->TransformPoint({0, -0.65f, 0}))
            .z;
    // The edge is measured in the body's own frame before and after tipping, so any small movement
    // of the machine itself does not count as swing.
    rig.tilt->NewDownBtnClickDown();
    for (int i = 0; i < 200 && rig.tilt->ActiobBool; ++i)
        Step();
    Step(2);
    EXPECT_TRUE(CatterpillarBladeRotation::StoneDropBool);
    const float zAfter =
        rig.body->transform()
            ->InverseTransformPoint(rig.blade->transform()->TransformPoint({0, -0.65f, 0}))
            .z;
    EXPECT_GT(zAfter, zBefore + 0.4f);
}

// Reads the texture offset of each track's material at rest, while driving and after stopping. The
// steering is zero throughout, which is why both tracks can be expected to show the same offset.
TEST_F(BulldozerTest, TheTreadsRunWhileTheTracksTurnAndStandWhenTheyStop) {
    Renderer* left = rig.leftTrack->GetComponent<Renderer>();
    Renderer* right = rig.rightTrack->GetComponent<Renderer>();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const auto offset = [](Renderer* r) { return r->material()->mainTextureOffset.y; };
    const float parked = offset(left);
    Step(30);
    EXPECT_FLOAT_EQ(offset(left), parked) << "a parked machine's treads stand";

    rig.controller->externalInput = DriveInput{1, 0, 0, 0};
    Step(90);
    const float rolling = offset(left);
    EXPECT_NE(rolling, parked);
    EXPECT_FLOAT_EQ(offset(right), rolling) << "both tracks run together";
    Step(10);
    EXPECT_GT(offset(left), rolling) << "still rolling, still running";

    rig.controller->externalInput = DriveInput{0, 0, 0, 1};  // the brake pedal would reverse
    // Gives the machine 150 steps to come to rest before the reference offset is taken; sampled
    // earlier, it would still be changing.
    Step(150);
    const float stopped = offset(left);
    Step(30);
    EXPECT_FLOAT_EQ(offset(left), stopped) << "stopped, the treads stand again";
}

// Pushes a pile with the lowered blade for 1000 steps and watches every stone at every step, so a
// brief launch or a dip through the ground is caught even if the stone looks fine at the end.
TEST_F(BulldozerTest, SeventyFiveStonesPushedForTwentySecondsBehaveAsRocks) {
    HoldLift(true);
    // A loose pile 8 m ahead, two and three layers deep.
    world.BeginBuild();
    std::vector<Rigidbody*> stones;
    for (int i = 0; i < 75; ++i) {
        // Thirty stones make a full layer of five rows by six, and the last 15 start a third.
        // Stone 67 is in layer 2 with k = 7, so column 1 and row 1: x = -2.2 + 0.75 + 0.4 = -1.05
        // and z = 8 + 0.8 + 0.5 = 9.3.
        const int layer = i / 30;
        const int k = i % 30;
        const float x =
            -2.2f + 0.75f * static_cast<float>(k % 6) + 0.2f * static_cast<float>(layer);
        const float z = 8.0f + 0.8f * static_cast<float>(k / 6) + 0.25f * static_cast<float>(layer);
        // Sizes run from 0.35 to 0.55 and, like the turn angles, come from the index rather than a
        // random source, so each run builds the same pile.
        const float s = 0.35f + 0.05f * static_cast<float>((i * 7) % 5);
        GameObject* stone = LooseStone(world, "Stone" + std::to_string(i), nullptr,
                                       {x, 0.62f * static_cast<float>(layer), z}, {s * 1.2f, s, s},
                                       static_cast<float>((i * 37) % 180), "Stone");
        stones.push_back(stone->GetComponent<Rigidbody>());
    }
    world.EndBuild();
    Step(50);

    rig.controller->externalInput = DriveInput{1, 0, 0, 0};
    float fastest = 0.0f;
    float lowest = 1e9f;
    int behind = 0;
    const Transform* body = rig.body->transform();
    for (int step = 0; step < 1000; ++step) {  // 20 s
        // Step 600 is 12 seconds in; the remaining 8 are driven with some steering.
        if (step == 600)
            rig.controller->externalInput = DriveInput{1, 0, 0.4f, 0};  // curve while pushing
        Step();
        for (Rigidbody* rb : stones) {
            fastest = std::max(fastest, rb->velocity().magnitude());
            const Vector3 p = rb->transform()->position();
            lowest = std::min(lowest, p.y);
            // Inside the blade's width and height but behind its face: passed through.
            const Vector3 local = body->InverseTransformPoint(p);
            // The 1.4 limit is narrower than the plate's half-width of 1.8, so stones slipping
            // round its ends are not counted. A stone that stays in this zone for three steps adds
            // three, since samples are counted, not stones.
            if (std::fabs(local.x) < 1.4f && local.z > 2.4f && local.z < 2.85f && p.y < 0.8f)
                ++behind;
        }
    }
    // The rig was built at z = 0, so its position is also the distance covered.
    const float travelled = body->position().z;
    EXPECT_GT(travelled, 20.0f) << "the machine pushes the pile along";
    EXPECT_LT(fastest, 15.0f) << "no stone is launched";
    EXPECT_GT(lowest, -0.05f) << "no stone sinks through the ground";
    EXPECT_EQ(behind, 0) << "stone samples inside the blade";
    int pushed = 0;
    for (Rigidbody* rb : stones) {
        // The farthest stone starts at z = 8 + 3.2 + 0.25 = 11.45, in the last row of the second
        // layer, so passing 14 means having moved at least 2.55 m.
        if (rb->transform()->position().z > 14.0f)
            ++pushed;
    }
    EXPECT_GT(pushed, 20) << "the blade moves the stones, not just the machine";
}

// Needs no world, so it uses no fixture. Language indices run from 0 to 6, and a failure names the
// label's key and the index.
TEST(BulldozerStrings, EveryTextIsTranslatedIntoAllSevenLanguages) {
    for (const MenuLabel& l : BladeStrings::All()) {
        for (int language = 0; language < 7; ++language)
            EXPECT_FALSE(l.texts.In(language).empty()) << l.key << " in language " << language;
    }
}

}  // namespace

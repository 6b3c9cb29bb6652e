// The excavator rig on real physics: the drive-mode machine rests at the height the working
// poses are built for, turns on the spot and climbs, carries the tag the stations look for on
// its body; the switch to the work copy and back moves neither the machine nor its arm.

#include <cmath>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/renderer.h"
#include "game/mechanics/ExcuvatorSandPart1Move.h"
#include "game/mechanics/ExcuvatorSandPart3.h"
#include "game/mechanics/ScrollingTextures.h"
#include "game/support/label_checks.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/excavator_strings.h"
#include "scenes_fixture.h"
#include "vehicle/tracked_controller.h"

namespace kestrel::testing {
namespace {

using scenes::ExcavatorRig;
using scenes::kExcavatorRestHeight;

class ExcavatorRigTest : public ScenesFixture {
protected:
    GameObject* Ground(float degrees = 0.0f, Vector3 at = {0, 0, 0}) {
        GameObject* g = Create("Ground");
        const Quaternion q = Quaternion::AngleAxis(-degrees, Vector3::right());
        g->transform()->SetPositionAndRotation(at + q * Vector3(0, -0.5f, 0), q);
        g->AddComponent<BoxCollider>()->size = {400, 1, 400};
        return g;
    }
    ExcavatorRig Build(Vector3 ground = {0, 0, 0}, float yaw = 0.0f) {
        scenes::ExcavatorSpec spec;
        spec.ground = ground;
        spec.yaw = yaw;
        ExcavatorRig rig = scenes::BuildExcavatorRig(world, spec);
        rig.tracks->externalInput = DriveInput{};
        return rig;
    }
};

TEST_F(ExcavatorRigTest, ItRestsOnItsTracksAtTheWorkingPoseHeightTaggedOnItsBody) {
    Ground();
    ExcavatorRig rig = Build();
    StepSeconds(3.0f);
    EXPECT_EQ(rig.drive->tag, "ExcuvatorTag");
    EXPECT_EQ(rig.drive->GetComponent<Rigidbody>(), rig.body);
    EXPECT_FALSE(rig.work->activeSelf());
    EXPECT_EQ(rig.work->GetComponentInChildren<Rigidbody>(true),
              rig.sensor->GetComponent<Rigidbody>());
    EXPECT_NEAR(rig.drive->transform()->position().y, kExcavatorRestHeight, 0.02f);
    for (WheelCollider* w : rig.tracks->Wheels())
        EXPECT_TRUE(w->isGrounded());
    EXPECT_NE(dynamic_cast<ExcuvatorSandPart1Move*>(rig.boomJoint), nullptr);
    EXPECT_NE(dynamic_cast<ExcuvatorSandPart3*>(rig.bucketJoint), nullptr);
}

TEST_F(ExcavatorRigTest, TurnsOnTheSpotAndClimbsTheSlopesOfItsMissions) {
    Ground();
    ExcavatorRig rig = Build();
    StepSeconds(1.0f);
    const Vector3 start = rig.drive->transform()->position();
    rig.tracks->externalInput = DriveInput{0, 0, 1, 0};
    StepSeconds(4.0f);
    const Vector3 f = rig.drive->transform()->forward();
    EXPECT_GT(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 60.0f);
    // It swings round a point a little behind its middle (the house's weight): in the four
    // seconds it turns about 95°, which carries its middle some 0.6 m.
    const Vector3 end = rig.drive->transform()->position();
    EXPECT_LT(Vector2::Distance({start.x, start.z}, {end.x, end.z}), 0.8f);

    world.Clear();
    Ground(8.0f, {0, 0, 6});
    Create("Flat")->AddComponent<BoxCollider>()->size = {40, 1, 12};
    GameObject::Find("Flat")->transform()->SetPosition({0, -0.5f, 0});
    ExcavatorRig climber = Build();
    StepSeconds(1.0f);
    climber.tracks->externalInput = DriveInput{1, 0, 0, 0};
    StepSeconds(8.0f);
    EXPECT_GT(climber.drive->transform()->position().y, 2.0f);
}

// Each track's treads stand still while the machine rests and run while it drives, and only
// the drive copy's tracks have a scroller (on a wheel of their own side).
TEST_F(ExcavatorRigTest, ItsTreadsRunWhileItDrives) {
    Ground();
    ExcavatorRig rig = Build();
    ASSERT_EQ(rig.trackScrollers.size(), 2u);
    EXPECT_EQ(rig.work->GetComponentInChildren<ScrollingTextures>(true), nullptr);
    auto offset = [](ScrollingTextures* s) {
        return s->GetComponent<Renderer>()->sharedMaterial()->mainTextureOffset.y;
    };
    for (ScrollingTextures* s : rig.trackScrollers) {
        const bool left = s->transform()->localPosition().x < 0.0f;
        const auto& side = left ? rig.tracks->leftWheels : rig.tracks->rightWheels;
        EXPECT_EQ(s->mywheelCollider.get(), side.front().get());
    }
    StepSeconds(2.0f);
    const float resting = offset(rig.trackScrollers[0]);
    rig.tracks->externalInput = DriveInput{1, 0, 0, 0};
    StepSeconds(2.0f);
    for (ScrollingTextures* s : rig.trackScrollers)
        EXPECT_GT(std::fabs(offset(s) - resting), 0.1f);
}

// The way back from work mode copies the work copy's pose to the drive-mode machine: it stands
// there and settles without a drop or a jump, and its arm shows the pose the work copy left.
TEST_F(ExcavatorRigTest, SwitchingCopiesThePoseAcrossWithoutAJump) {
    Ground();
    ExcavatorRig rig = Build({0, 0, 0}, -20.0f);
    StepSeconds(2.0f);
    // Into work mode at a working pose a few metres on, the arm worked there.
    const Vector3 pose{4.0f, kExcavatorRestHeight, 6.0f};
    const Quaternion facing = Quaternion::Euler(0, 15.0f, 0);
    rig.work->SetActive(true);
    rig.work->transform()->SetPositionAndRotation(pose, facing);
    rig.drive->SetActive(false);
    Step();
    EXPECT_EQ(rig.boom->localRotation(), rig.driveBoom->localRotation());
    rig.boom->SetLocalRotation(Quaternion::AngleAxis(-12.0f, Vector3::right()));
    rig.bucket->SetLocalRotation(Quaternion::AngleAxis(25.0f, Vector3::right()));
    Step();
    // Back to driving, as the sand run's switch does it.
    rig.drive->SetActive(true);
    rig.drive->transform()->SetPositionAndRotation(rig.work->transform()->position(),
                                                   rig.work->transform()->rotation());
    rig.work->SetActive(false);
    EXPECT_EQ(rig.driveBoom->localRotation(), rig.boom->localRotation());
    EXPECT_EQ(rig.driveBucket->localRotation(), rig.bucket->localRotation());
    float furthest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Step(1, 1.0f / 60.0f);
        furthest = std::max(furthest, Vector3::Distance(rig.drive->transform()->position(), pose));
    }
    EXPECT_LT(furthest, 0.03f);
    EXPECT_LT(Quaternion::Angle(rig.drive->transform()->rotation(), facing), 0.5f);
}

TEST(ExcavatorStringsTest, EveryLabelHasSevenTextsAndAUniqueKey) {
    ExpectEveryLabelTranslated(scenes::ExcavatorStrings::All());
}

// Every work mission builds with each reference its behaviours switch in place: a run of its
// first seconds logs no missing scene object.
TEST_F(ExcavatorRigTest, EveryWorkMissionLoadsWithAllItsReferencesSet) {
    PlayerPrefs::SetInt("cc", 1);
    for (int buildIndex : {7, 8, 17, 24, 25, 27, 28}) {
        SCOPED_TRACE(buildIndex);
        Debug::ClearCaptured();
        Load(buildIndex);
        StepSeconds(3.0f);
        EXPECT_EQ(Debug::CountContaining("referenced scene object is missing"), 0u);
        EXPECT_EQ(Debug::CountContaining("no excavator label"), 0u);
    }
}

}  // namespace
}  // namespace kestrel::testing

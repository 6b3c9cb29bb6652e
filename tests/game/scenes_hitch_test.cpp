// The hitch of level 4 on real physics: the solo truck backed under the parked trailer is
// swapped for the rig with its trailer only inside the heading window, in its place and with
// the trailer where it was parked; that rig then turns, brakes and reverses with its trailer on
// the hitch and stands still when parked.

#include <cmath>
#include <string>
#include <string_view>

#include "engine/physics/rigidbody.h"
#include "engine/store/player_prefs.h"
#include "game/support/label_checks.h"
#include "scenes/builders/haul_strings.h"
#include "scenes/builders/scene_behaviours.h"
#include "scenes/builders/truck.h"
#include "scenes/scene_list.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

class HitchSceneTest : public ScenesFixture {
protected:
    void SetUp() override {
        PlayerPrefs::SetInt("cc", 1);
        PlayerPrefs::SetInt("Truck", 0);
        Debug::ClearCaptured();
        Load(scenes::kLevel4BuildIndex);
        StepSeconds(2.5f);
    }
    /// Puts the solo truck on the ground with its coupling `behind` metres in front of the
    /// trailer's eye (along the trailer's heading), heading `yaw`.
    void BackUnder(float yaw, float behind) {
        GameObject* solo = Obj("SoloTruck0Body");
        const Quaternion q = Quaternion::Euler(0, yaw, 0);
        const Vector3 eye = Eye() + Vector3(behind, 0, 0);
        const Vector3 coupling = scenes::TruckHitchPoint(0);
        Vector3 at = eye - q * Vector3(coupling.x, 0, coupling.z);
        at.y = solo->transform()->position().y;
        solo->transform()->SetPositionAndRotation(at, q);
    }
    Vector3 Eye() {
        // The parked trailer's eye: its drawbar, facing east.
        const Transform* trailer = Obj("ParkedTrailer/Trailer")->transform();
        return trailer->TransformPoint(scenes::TrailerHitchPoint(0));
    }
    CarController* RigCar() { return Obj("Truck0Body")->GetComponent<CarController>(); }
    float Gap() { return Obj("Truck0")->GetComponent<scenes::TrailerHitch>()->Gap(); }
};

TEST_F(HitchSceneTest, TheMissionStartsInTheSoloTruckWithEveryReferenceSet) {
    EXPECT_TRUE(Active("SoloTruck0"));
    EXPECT_FALSE(Active("Truck0"));
    EXPECT_EQ(Obj("SoloTruck0")->transform()->Find("SoloTruck0Trailer"), nullptr);
    EXPECT_TRUE(Active("ParkedTrailer"));
    EXPECT_FALSE(Active("PitYard"));
    EXPECT_EQ(Debug::CountContaining("referenced scene object is missing"), 0u);
    EXPECT_EQ(Debug::CountContaining("label '"), 0u);
}

// The quarry and the log yard load with every reference their behaviours switch set, and the
// quarry's solo trucks carry the tailgate and tipper pivots.
TEST_F(ScenesFixture, TheQuarryAndTheLogYardLoadWithAllTheirReferencesSet) {
    PlayerPrefs::SetInt("cc", 1);
    for (int buildIndex : {scenes::kLevel9BuildIndex, scenes::kLevel10BuildIndex}) {
        SCOPED_TRACE(buildIndex);
        Debug::ClearCaptured();
        Load(buildIndex);
        StepSeconds(3.0f);
        EXPECT_EQ(Debug::CountContaining("referenced scene object is missing"), 0u);
        EXPECT_EQ(Debug::CountContaining("label '"), 0u);
    }
    Load(scenes::kLevel9BuildIndex);
    EXPECT_NE(Obj("SoloTruck0Body/TipperPivot/TailgateMount/TailgatePivot/TipperGate"), nullptr);
    EXPECT_NE(Obj("SoloTruck0Body/TipperPivot/SandLoad"), nullptr);
}

TEST(HaulStringsTest, EveryLabelHasSevenTextsAndAUniqueKey) {
    ExpectEveryLabelTranslated(scenes::HaulStrings::All());
}

TEST_F(HitchSceneTest, TheSwapHappensOnlyInsideTheHeadingWindow) {
    struct Case {
        float yaw;
        bool swaps;
    };
    // Window: heading − 20 < 90 < heading + 20.
    const Case cases[] = {{130, false}, {111, false}, {69, false}, {108, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        BackUnder(c.yaw, 4.0f);  // outside the volume first
        Step(5);
        BackUnder(c.yaw, 0.0f);
        Step(5);
        EXPECT_EQ(Active("Truck0"), c.swaps);
        if (c.swaps) {
            EXPECT_FALSE(Active("SoloTruck0Body"));
            EXPECT_FALSE(Active("ParkedTrailer"));
        }
    }
}

TEST_F(HitchSceneTest, TheRigTakesThePlaceWithoutAJumpAndDrivesWithItsTrailer) {
    const Vector3 trailerWas = Obj("ParkedTrailer/Trailer")->transform()->position();
    BackUnder(96, 0.0f);
    const Vector3 soloAt = Obj("SoloTruck0Body")->transform()->position();
    Step(3);
    ASSERT_TRUE(Active("Truck0"));
    Transform* truck = Obj("Truck0Body")->transform();
    Transform* trailer = Obj("Truck0Trailer")->transform();
    EXPECT_LT(Vector3::Distance(truck->position(), soloAt), 0.15f) << "the truck in its place";
    EXPECT_LT(Vector3::Distance(Vector3(trailer->position().x, 0, trailer->position().z),
                                Vector3(trailerWas.x, 0, trailerWas.z)),
              0.6f)
        << "the trailer where it was parked";
    EXPECT_NEAR(Mathf::DeltaAngle(trailer->eulerAngles().y, 90.0f), 0.0f, 1.0f);
    EXPECT_LT(Gap(), 0.05f);

    // At rest: nothing creeps or jitters.
    CarController* car = RigCar();
    car->externalInput = kParked;
    StepSeconds(2.0f);
    const Vector3 truckRest = truck->position(), trailerRest = trailer->position();
    StepSeconds(5.0f);
    EXPECT_LT(Vector3::Distance(truckRest, truck->position()), 0.05f);
    EXPECT_LT(Vector3::Distance(trailerRest, trailer->position()), 0.05f);

    // Out of the farm with a turn, then brake to a stop and back up a little.
    float worstGap = 0.0f;
    for (Vector3 p : {Vector3(30, 0, 150), Vector3(60, 0, 150), Vector3(90, 0, 165)}) {
        ASSERT_TRUE(DriveTo(car, p, 5.0f, 25.0f, 30.0f)) << p.x << "," << p.z;
        worstGap = std::max(worstGap, Gap());
    }
    car->externalInput = DriveInput{0.0f, 1.0f, 0.0f, 0.0f};
    StepSeconds(1.5f);
    const Vector3 stopped = truck->position();
    const Vector3 forward = truck->forward();
    StepSeconds(3.0f);  // the brake held on a standing truck reverses it
    worstGap = std::max(worstGap, Gap());
    EXPECT_LT(Vector3::Dot(truck->position() - stopped, forward), -0.5f) << "backed up";
    car->externalInput = kParked;
    StepSeconds(2.0f);
    EXPECT_LT(worstGap, 0.1f) << "no separation";
    const Vector3 behind = truck->InverseTransformPoint(trailer->position());
    EXPECT_LT(behind.z, -6.0f);
}

// The pit yard's tight bay A ends the mission as well as bay B (the walkthrough's): its own
// goal class with the same trailer tag and the same confirm button.
TEST_F(HitchSceneTest, TheTightBayAEndsTheMissionToo) {
    BackUnder(90, 0.0f);
    Step(3);
    ASSERT_TRUE(Active("Truck0"));
    ASSERT_TRUE(Active("PitYard"));
    RigCar()->externalInput = kParked;
    // The rig backed into bay A: the trailer on the bay, the truck north of it.
    const Vector3 bay = Obj("BayA")->transform()->position();
    const float truckY = Obj("Truck0Body")->transform()->position().y;
    Obj("Truck0")->transform()->SetPositionAndRotation({bay.x, truckY, bay.z + 7.8f},
                                                       Quaternion::identity());
    StepSeconds(1.0f);
    ASSERT_TRUE(Active("ParkTrailerBtn"));
    Tap("ParkTrailerBtn");
    Step(2);
    EXPECT_TRUE(Active("BustedText"));
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel5"), 1);
}

}  // namespace
}  // namespace kestrel::testing

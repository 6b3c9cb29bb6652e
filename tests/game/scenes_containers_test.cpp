// The container kit on real physics, worked through the on-screen controls: the container
// excavator drives into the pick station, the work copy's boom goes down with its hold button
// until the pick button shows, and the pick hands the driving to the loaded excavator (or back
// to the container excavator) with the container hanging clear of the ground; the drop sets it
// down and clears the mission.

#include <cmath>
#include <string>
#include <string_view>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "game/mechanics/DropController.h"
#include "game/mission/GameManagerzz.h"
#include "game/support/label_checks.h"
#include "scenes/builders/container_strings.h"
#include "scenes/builders/containers.h"
#include "scenes/builders/models.h"
#include "scenes/builders/terrain.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

constexpr int kTestScene = 40;

struct KitOptions {
    bool secondDriveObject = true;
    bool drop = false;
};

KitOptions g_options;

// A flat yard: the container excavator at the origin facing +z, the pick station 14 m ahead,
// the drop station 16 m beyond it.
void BuildKitScene(World& world) {
    using namespace scenes;
    MissionSpec spec;
    spec.timeAllowance = 300.0f;
    spec.truckStart = {-40.0f, 0.0f, -40.0f};
    MissionScene m = BuildMission(world, spec);
    terrain::SolidBox(world, "Yard", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f},
                      {0.4f, 0.4f, 0.38f, 1.0f});
    ExcavatorSpec xs;
    xs.name = "Excavator";
    xs.tool = ExcavatorTool::ContainerGrab;
    xs.arm = ArmSet::ContainerArm;
    ApplyContainerArmPose(xs);
    ExcavatorRig xa = BuildExcavatorRig(world, xs);
    AddExcavatorToCamera(world, m, xa);
    ContainerPickSpec ps;
    ps.ground = {0.0f, 0.0f, 14.0f};
    ps.kind = ContainerKind::Feed;
    ps.destination = models::Pivot(world, "Destination", nullptr, {0.0f, 0.0f, 60.0f});
    ps.destination->SetActive(false);
    ps.secondDriveObject = g_options.secondDriveObject;
    ContainerPick pick = BuildContainerPick(world, m, xa, ps);
    if (g_options.drop) {
        ContainerDropSpec ds;
        ds.ground = {0.0f, 0.0f, 30.0f};
        ds.setDown = BuildGroundContainer(world, "SetDownContainer", {0.0f, 0.0f, 37.5f},
                                          {0.0f, 90.0f, 0.0f}, ContainerKind::Feed);
        ds.setDown->SetActive(false);
        ds.finalMarker = models::Pivot(world, "FinalMarker", nullptr, {0.0f, 0.0f, 37.5f});
        ds.finalMarker->SetActive(false);
        BuildContainerDrop(world, m, pick, ds);
    }
}

class ContainerKitTest : public ScenesFixture {
protected:
    // The drop's static outlives the scene by design; later tests start without it.
    ~ContainerKitTest() override { DropController::isRotated = false; }

    void Start(KitOptions options) {
        g_options = options;
        PlayerPrefs::SetInt("cc", 1);
        SceneManager::Register(kTestScene, "ContainerKit", BuildKitScene);
        Debug::ClearCaptured();
        Load(kTestScene);
        StepSeconds(2.5f);
        ASSERT_TRUE(Active("Gas"));
    }
    /// Holds an on-screen control with the pointer until `done` holds (or `timeout` seconds).
    template <class Done>
    bool HoldUntil(std::string_view control, Done done, float timeout, Vector2 at = {-1, -1},
                   Vector2 dragTo = {-1, -1}) {
        Vector2 p = at.x < 0.0f ? ScreenCentre(control) : at;
        UiInput::PointerDown(0, p);
        if (dragTo.x >= 0.0f) {
            Step(1, 1.0f / 60.0f);
            UiInput::PointerMove(0, dragTo);
            p = dragTo;
        }
        bool reached = false;
        for (int i = 0; i < static_cast<int>(timeout * 60.0f) && !reached; ++i) {
            Step(1, 1.0f / 60.0f);
            reached = done();
        }
        UiInput::PointerUp(0, p);
        Step(1, 1.0f / 60.0f);
        return reached;
    }
    /// The screen point of a slider where it means `value`.
    Vector2 SliderPoint(std::string_view name, float value) {
        const Rect r = Obj(name)->GetComponent<RectTransform>()->ScreenRect();
        return {r.xMin() + (0.02f + 0.96f * value) * r.width, r.center().y};
    }
    /// Drives the container excavator into the pick station and lifts the container.
    void Pick() {
        ASSERT_TRUE(HoldUntil(
            "Gas", [&] { return Active("PickWorkBtn"); }, 20.0f));
        Tap("PickWorkBtn");
        Step(2, 1.0f / 60.0f);
        ASSERT_TRUE(Active("ExcavatorWork"));
        EXPECT_FALSE(Active("Excavator"));
        EXPECT_FALSE(Active("Gas"));
        EXPECT_FALSE(Active("ContainerPickBtn"));
        for (const char* group : {"GearButton1", "GearButton2", "GearButton3"})
            EXPECT_TRUE(Active(group)) << group;
        EXPECT_TRUE(Active("LowerOntoContainerMsg"));
        ASSERT_TRUE(HoldUntil(
            "BoomDownBtn", [&] { return Active("ContainerPickBtn"); }, 12.0f));
        // The hooks are at the container's roof when the button shows.
        const Vector3 hooks = Obj("ExcavatorWork/Boom/Stick/Bucket")->transform()->position();
        const Transform* standing = Obj("Container")->transform();
        EXPECT_NEAR(hooks.y - scenes::kContainerHookDrop -
                        scenes::ContainerSize(scenes::ContainerKind::Feed).y,
                    standing->position().y, 0.15f);
        Tap("ContainerPickBtn");
    }
};

TEST_F(ContainerKitTest, ThePickHandsTheDrivingToTheLoadedExcavatorWithTheContainerHanging) {
    Start({});
    EXPECT_EQ(Obj("Excavator")->tag, "ExcuvatorContainerTag");
    EXPECT_FALSE(Active("ExcavatorLoaded"));
    EXPECT_TRUE(Active("Container"));
    Pick();
    EXPECT_TRUE(Active("ExcavatorLoaded"));
    EXPECT_EQ(Obj("ExcavatorLoaded")->tag, "ExcuvatorTag");
    EXPECT_FALSE(Active("Excavator"));
    EXPECT_FALSE(Active("ExcavatorWork"));
    EXPECT_FALSE(Active("Container"));
    EXPECT_TRUE(Active("HangingContainer"));
    EXPECT_TRUE(Active("Destination"));
    EXPECT_EQ(GameManagerzz::MobileControlCounter, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("oncetruehand"), 1);
    // It stands where the work copy stood, and lifts the container clear of the ground level.
    const Vector3 work = Obj("ExcavatorWork")->transform()->position();
    EXPECT_LT(Vector3::Distance(Obj("ExcavatorLoaded")->transform()->position(), work), 0.05f);
    StepSeconds(2.0f);
    EXPECT_TRUE(Active("Gas"));
    const Transform* hung = Obj("HungContainer")->transform();
    EXPECT_GT(hung->position().y, 0.5f);
    EXPECT_GT(Vector3::Dot(hung->up(), Vector3::up()), 0.999f);
    // And it drives away with it.
    const Vector3 before = hung->position();
    HoldUntil(
        "Gas", [] { return false; }, 2.0f);
    EXPECT_GT(Vector3::Distance(hung->position(), before), 2.0f);
    EXPECT_GT(hung->position().y, 0.5f);
    EXPECT_EQ(Debug::CountContaining("referenced scene object is missing"), 0u);
}

TEST_F(ContainerKitTest, WithoutASecondMachineTheContainerExcavatorCarriesItToTheDrop) {
    Start({false, true});
    Pick();
    EXPECT_TRUE(Active("Excavator"));
    EXPECT_EQ(Obj("Excavator")->tag, "ExcuvatorContainerTag");
    EXPECT_TRUE(Active("HangingContainer"));
    EXPECT_EQ(Obj("HangingContainer")->transform()->parent()->gameObject()->name, "DriveBucket");
    StepSeconds(1.5f);
    ASSERT_TRUE(HoldUntil(
        "Gas", [&] { return Active("DropWorkBtn"); }, 20.0f));
    Tap("DropWorkBtn");
    Step(2, 1.0f / 60.0f);
    EXPECT_TRUE(Active("ExcavatorDropWork"));
    EXPECT_FALSE(Active("Excavator"));
    EXPECT_TRUE(Active("FinalMarker"));
    EXPECT_TRUE(Active("DropHint"));
    EXPECT_FALSE(Active("ContainerDropBtn"));
    // The grab slider dragged to its end (its drop angle), the boom lever pushed until the
    // button shows.
    const Vector2 grabEnd = SliderPoint("GrabSlider", 0.0f);
    HoldUntil(
        "GrabSlider", [] { return false; }, 1.0f, grabEnd, grabEnd - Vector2(60.0f, 0.0f));
    EXPECT_EQ(Obj("GrabSlider")->GetComponent<Slider>()->value(), 0.0f);
    ASSERT_TRUE(HoldUntil(
        "BoomLever", [&] { return Active("ContainerDropBtn"); }, 10.0f,
        SliderPoint("BoomLever", 0.0f)));
    EXPECT_TRUE(DropController::isRotated);
    Tap("ContainerDropBtn");
    EXPECT_TRUE(Active("SetDownContainer"));
    EXPECT_FALSE(Active("HangingContainer"));
    EXPECT_FALSE(Active("DropPad"));
    EXPECT_TRUE(Active("Excavator"));
    EXPECT_FALSE(Active("ExcavatorDropWork"));
    // The drop raised the mission's flag: the mission is complete.
    EXPECT_TRUE(Active("BustedText"));
    EXPECT_EQ(Debug::CountContaining("referenced scene object is missing"), 0u);
}

TEST(ContainerStringsTest, EveryLabelHasSevenTextsAndAUniqueKey) {
    ExpectEveryLabelTranslated(scenes::ContainerStrings::All());
}

}  // namespace
}  // namespace kestrel::testing

// The excavator's arm from a game controller, over every arm set (hold buttons on the sand,
// container and rock arms; the car lift's lever and sliders): the right stick works the boom
// (y) and the stick (x), the shoulders and triggers the bucket, each turning only its own joint,
// in proportion to how far it is pushed, and never past the joint's limit however long it is
// held. The left stick and the triggers' driving axis are not read by the arm.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/ui/slider.h"
#include "game/mechanics/HoldJoint.h"
#include "game/mechanics/LeverJoint.h"
#include "game/mission/GameManagerzz.h"
#include "scenes/builders/excavator.h"
#include "scenes/builders/ui_kit.h"
#include "scenes_fixture.h"

namespace kestrel::testing {
namespace {

using scenes::ArmJoint;
using scenes::ArmSet;
using scenes::ExcavatorRig;

constexpr float kFrame = 1.0f / 60.0f;

/// A controller input: an axis at a raw value, or a shoulder button.
struct Push {
    const char* name;
    ArmJoint joint;
    ControllerAxis axis;
    /// +1 or -1 along the axis (triggers only +1); 0 for the shoulder `button`.
    float sign;
    KeyCode button = KeyCode::None;
    /// The sign of the joint's turn (q.x) it asks for.
    int turn = 0;
};

const std::vector<Push>& Pushes() {
    static const std::vector<Push> pushes{
        {"right stick forward", ArmJoint::Boom, ControllerAxis::RightY, 1.0f, KeyCode::None, -1},
        {"right stick back", ArmJoint::Boom, ControllerAxis::RightY, -1.0f, KeyCode::None, 1},
        {"right stick right", ArmJoint::Stick, ControllerAxis::RightX, 1.0f, KeyCode::None, -1},
        {"right stick left", ArmJoint::Stick, ControllerAxis::RightX, -1.0f, KeyCode::None, 1},
        {"left trigger", ArmJoint::Bucket, ControllerAxis::LeftTrigger, 1.0f, KeyCode::None, -1},
        {"right trigger", ArmJoint::Bucket, ControllerAxis::RightTrigger, 1.0f, KeyCode::None, 1},
        {"left shoulder", ArmJoint::Bucket, ControllerAxis::Count, 0.0f, KeyCode::JoystickButton4,
         -1},
        {"right shoulder", ArmJoint::Bucket, ControllerAxis::Count, 0.0f, KeyCode::JoystickButton5,
         1},
    };
    return pushes;
}

struct ArmCase {
    const char* name;
    ArmSet set;
    /// The q.x limits of boom, stick and bucket.
    float lower[3], upper[3];
};

const std::vector<ArmCase>& Arms() {
    // Sliders: the stick's −40°..0° and the grab's −80°..50° as q.x.
    static const float kStickSliderLow = std::sin(-20.0f * Mathf::Deg2Rad);
    static const float kGrabLow = std::sin(-40.0f * Mathf::Deg2Rad);
    static const float kGrabHigh = std::sin(25.0f * Mathf::Deg2Rad);
    static const std::vector<ArmCase> arms{
        {"sand arm",
         ArmSet::SandArm,
         {-0.46f, -0.26f, -0.26f},
         {-0.08733339f, 0.0344f, 0.5062159f}},
        {"container arm",
         ArmSet::ContainerArm,
         {-0.26f, -0.26f, -0.37f},
         {-0.08733339f, 0.0344f, 0.5062159f}},
        {"rock arm",
         ArmSet::ContainerBoomSandBucket,
         {-0.26f, -0.26f, -0.26f},
         {-0.08733339f, 0.0344f, 0.5062159f}},
        {"car lift",
         ArmSet::SliderArm,
         {-0.26f, kStickSliderLow, kGrabLow},
         {0.18f, 0.0f, kGrabHigh}},
    };
    return arms;
}

class ArmControlsTest : public ScenesFixture {
protected:
    ExcavatorRig rig;
    scenes::ArmSliders sliders;

    void SetUp() override { GameManagerzz::MobileControlCounter = 0; }
    void TearDown() override { GameManagerzz::MobileControlCounter = 1; }

    void Build(const ArmCase& arm) {
        scenes::ExcavatorSpec spec;
        spec.arm = arm.set;
        rig = scenes::BuildExcavatorRig(world, spec);
        scenes::HudParts hud;
        hud.root = scenes::ui::MakeCanvas(world, "HUD");
        rig.work->SetActive(true);
        if (arm.set == ArmSet::SliderArm) {
            sliders = scenes::BuildArmSliders(world, hud, {&rig});
            for (GameObject* g : {sliders.GearButton1, sliders.GearButton2, sliders.GearButton3})
                g->SetActive(true);
        } else {
            scenes::ArmButtons b = scenes::BuildArmButtons(world, hud, rig, false);
            for (GameObject* g : {b.GearButton1, b.GearButton2, b.GearButton3})
                g->SetActive(true);
        }
        Step(2, kFrame);
    }
    Transform* JointOf(ArmJoint j) const {
        return j == ArmJoint::Boom ? rig.boom : j == ArmJoint::Stick ? rig.stick : rig.bucket;
    }
    float Qx(ArmJoint j) const { return JointOf(j)->localRotation().x; }
    /// Puts a joint a tenth of its range in from the limit it turns away from (`turn` -1 from
    /// the upper, 1 from the lower), or halfway with `turn` 0.
    void Place(const ArmCase& arm, ArmJoint j, int turn = 0) {
        const auto i = static_cast<std::size_t>(j);
        const float lo = arm.lower[i], hi = arm.upper[i];
        const float qx = turn < 0   ? hi - 0.1f * (hi - lo)
                         : turn > 0 ? lo + 0.1f * (hi - lo)
                                    : 0.5f * (lo + hi);
        JointOf(j)->SetLocalRotation(
            Quaternion::AngleAxis(2.0f * std::asin(qx) * Mathf::Rad2Deg, Vector3::right()));
    }
    /// The push at a live share (after the dead zone) of `share`.
    static void Apply(const Push& p, float share) {
        InputState& in = InputState::Get();
        if (p.button != KeyCode::None) {
            share > 0.0f ? in.KeyDown(p.button) : in.KeyUp(p.button);
            return;
        }
        const bool trigger =
            p.axis == ControllerAxis::LeftTrigger || p.axis == ControllerAxis::RightTrigger;
        const float dead = trigger ? InputState::kTriggerDeadZone : InputState::kStickDeadZone;
        const float raw = share > 0.0f ? dead + share * (1.0f - dead) : 0.0f;
        in.SetControllerAxis(0, p.axis, p.sign * raw);
    }
    /// Degrees the joint turned per second over `frames` frames (after the rate settled).
    float Rate(ArmJoint j, int frames) {
        const float a = Degrees(j);
        Step(frames, kFrame);
        return (Degrees(j) - a) / (static_cast<float>(frames) * kFrame);
    }
    float Degrees(ArmJoint j) const { return 2.0f * std::asin(Qx(j)) * Mathf::Rad2Deg; }
};

// Each push turns its own joint, the way it asks, at a rate in proportion to how far it is
// pushed (a hold joint's rate is held at its share of the full rate; the lever at 0.5 ± half
// the share, whose bands give the rate; a position slider moves at its share of the full
// slider speed), and leaves the other two joints where they are.
TEST_F(ArmControlsTest, EachPushTurnsItsOwnJointInProportion) {
    for (const ArmCase& arm : Arms()) {
        for (const Push& p : Pushes()) {
            if (p.button != KeyCode::None && arm.set == ArmSet::SliderArm &&
                p.joint != ArmJoint::Bucket)
                continue;
            SCOPED_TRACE(std::string(arm.name) + ", " + p.name);
            world.Clear();
            InputState::Get().Reset();
            Build(arm);
            const bool shoulder = p.button != KeyCode::None;
            std::vector<float> rates;
            for (float share :
                 shoulder ? std::vector<float>{1.0f} : std::vector<float>{0.5f, 1.0f}) {
                for (ArmJoint j : {ArmJoint::Boom, ArmJoint::Stick, ArmJoint::Bucket})
                    Place(arm, j, j == p.joint ? p.turn : 0);
                if (arm.set == ArmSet::SliderArm) {
                    sliders.stickSlider->SetValue(0.5f);
                    sliders.bucketSlider->SetValue(0.5f);
                }
                Step(1, kFrame);
                float others[3];
                for (int k = 0; k < 3; ++k)
                    others[k] = Qx(static_cast<ArmJoint>(k));
                Apply(p, share);
                if (arm.set == ArmSet::SliderArm && p.joint != ArmJoint::Boom) {
                    Slider* s =
                        p.joint == ArmJoint::Stick ? sliders.stickSlider : sliders.bucketSlider;
                    Step(1, kFrame);
                    const float v = s->value();
                    Step(12, kFrame);
                    const float perSecond = (s->value() - v) / (12.0f * kFrame);
                    // A higher slider value is a more negative angle.
                    EXPECT_NEAR(perSecond,
                                -static_cast<float>(p.turn) * share * scenes::kArmSliderRate,
                                1e-3f);
                    rates.push_back(std::fabs(perSecond));
                } else {
                    Step(24, kFrame);  // the rate grows to its share of the full rate
                    const float rate = Rate(p.joint, 6);
                    EXPECT_GT(rate * static_cast<float>(p.turn), 0.0f) << "turns the other way";
                    if (arm.set == ArmSet::SliderArm) {
                        EXPECT_NEAR(sliders.boomLever->value(),
                                    0.5f + 0.5f * static_cast<float>(p.turn) * share, 1e-5f);
                        EXPECT_NEAR(std::fabs(rate),
                                    LeverJoint::RateFor(sliders.boomLever->value(), 0.0f), 0.5f);
                    } else {
                        EXPECT_NEAR(std::fabs(rate), share * scenes::kArmControllerRate, 0.5f);
                    }
                    rates.push_back(std::fabs(rate));
                }
                for (int k = 0; k < 3; ++k) {
                    if (static_cast<ArmJoint>(k) != p.joint) {
                        EXPECT_NEAR(Qx(static_cast<ArmJoint>(k)), others[k], 1e-3f)
                            << "joint " << k << " moved too";
                    }
                }
                Apply(p, 0.0f);
                Step(2, kFrame);
                const float rest = Qx(p.joint);
                Step(10, kFrame);
                EXPECT_NEAR(Qx(p.joint), rest, 1e-5f) << "let go, the joint stops";
            }
            if (rates.size() == 2) {
                EXPECT_LT(rates[0], rates[1]) << "half a push turns slower than a full one";
            }
        }
    }
}

// Pushed all the way for 20 s each way, every joint of every arm set ends on its limit and
// never passes it.
TEST_F(ArmControlsTest, ALongPushNeverTurnsAJointPastItsLimit) {
    for (const ArmCase& arm : Arms()) {
        world.Clear();
        InputState::Get().Reset();
        Build(arm);
        for (ArmJoint j : {ArmJoint::Boom, ArmJoint::Stick, ArmJoint::Bucket})
            Place(arm, j);
        for (const Push& p : Pushes()) {
            SCOPED_TRACE(std::string(arm.name) + ", " + p.name);
            const auto i = static_cast<std::size_t>(p.joint);
            Apply(p, 1.0f);
            for (int f = 0; f < static_cast<int>(20.0f / kFrame); ++f) {
                Step(1, kFrame);
                ASSERT_GE(Qx(p.joint), arm.lower[i] - 1e-4f) << "after " << f << " frames";
                ASSERT_LE(Qx(p.joint), arm.upper[i] + 1e-4f) << "after " << f << " frames";
            }
            const float end = p.turn < 0 ? arm.lower[i] : arm.upper[i];
            EXPECT_NEAR(Qx(p.joint), end, 0.02f) << "ends on its limit";
            Apply(p, 0.0f);
            Step(2, kFrame);
        }
    }
}

// The left stick drives, not the arm; a small push of the right stick off its axis creeps
// nothing; the keys still work the joints as before, and win over the controller.
TEST_F(ArmControlsTest, TheLeftStickAndSmallPushesLeaveTheArmAlone) {
    Build(Arms()[0]);
    for (ArmJoint j : {ArmJoint::Boom, ArmJoint::Stick, ArmJoint::Bucket})
        Place(Arms()[0], j);
    Step(1, kFrame);
    const float boom = Qx(ArmJoint::Boom), stick = Qx(ArmJoint::Stick);
    InputState& in = InputState::Get();
    in.SetControllerAxis(0, ControllerAxis::LeftX, 1.0f);
    in.SetControllerAxis(0, ControllerAxis::LeftY, 1.0f);
    in.SetControllerAxis(0, ControllerAxis::RightY, 1.0f);
    // Off the boom's axis by 0.08 after the dead zone: the stick joint stays.
    in.SetControllerAxis(0, ControllerAxis::RightX, 0.08f);
    Step(20, kFrame);
    EXPECT_LT(Qx(ArmJoint::Boom), boom) << "the right stick lifts the boom";
    EXPECT_TRUE(Input::TakeSteeringAxesRead()) << "the UI's focus leaves the arrows to the arm";
    EXPECT_NEAR(Qx(ArmJoint::Stick), stick, 1e-6f);
    EXPECT_EQ(scenes::ReadArmInput(ArmJoint::Stick).direction, 0);

    // S lowers the boom though the stick lifts it, and speeds up as the button does.
    in.KeyDown(KeyCode::S);
    Step(1, kFrame);
    const scenes::ArmInput s = scenes::ReadArmInput(ArmJoint::Boom);
    EXPECT_EQ(s.direction, 1);
    EXPECT_TRUE(s.key);
    Step(40, kFrame);
    EXPECT_GT(rig.boomJoint->speed2, scenes::kArmControllerRate);
    in.KeyUp(KeyCode::S);
    in.SetControllerAxis(0, ControllerAxis::RightY, 0.0f);
    in.SetControllerAxis(0, ControllerAxis::RightX, 0.0f);
    Step(2, kFrame);
    EXPECT_EQ(scenes::ReadArmInput(ArmJoint::Boom).direction, 0);
}

// The car lift's lever and sliders take no controller or keys while the driving controls show
// (the same keys and triggers drive then), and a held lever springs back once let go.
TEST_F(ArmControlsTest, TheCarLiftsControlsListenOnlyInWorkMode) {
    Build(Arms()[3]);
    GameManagerzz::MobileControlCounter = 1;
    InputState::Get().SetControllerAxis(0, ControllerAxis::RightY, -1.0f);
    Step(10, kFrame);
    EXPECT_FLOAT_EQ(sliders.boomLever->value(), 0.5f);
    GameManagerzz::MobileControlCounter = 0;
    Step(10, kFrame);
    EXPECT_FLOAT_EQ(sliders.boomLever->value(), 1.0f);
    InputState::Get().SetControllerAxis(0, ControllerAxis::RightY, 0.0f);
    Step(60, kFrame);
    EXPECT_NEAR(sliders.boomLever->value(), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace kestrel::testing

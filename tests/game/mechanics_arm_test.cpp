// The excavator's arm joints: limits under long holds (a table over every arm class), rates
// and indicators, the sand tutorial's hints, and which button groups show.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/mechanics/EcuvatorButtonsCheck.h"
#include "game/mechanics/ExcuvatorHand1.h"
#include "game/mechanics/ExcuvatorHand2.h"
#include "game/mechanics/ExcuvatorHand3.h"
#include "game/mechanics/ExcuvatorPart1Move.h"
#include "game/mechanics/ExcuvatorPartMove2.h"
#include "game/mechanics/ExcuvatorPartMove2Drop.h"
#include "game/mechanics/ExcuvatorPartMove3.h"
#include "game/mechanics/ExcuvatorSandPart1Move.h"
#include "game/mechanics/ExcuvatorSandPart3.h"
#include "game/mission/GameManagerzz.h"
#include "mechanics_fixture.h"

namespace {

using namespace kestrel;

constexpr float kFrame = 1.0f / 60.0f;

// One row of the limit table. The two names are the press methods that turn the joint toward
// `lower` and toward `upper`. The limits are the x component of the local rotation quaternion, not
// degrees: -0.26 is the sine of half the angle, so it stands for about -30 degrees.
struct HoldCase {
    const char* name;
    int scene;
    // Adding goes through a function because AddComponent needs the concrete type at compile time,
    // while the loop handles the result through the HoldJoint base.
    std::function<HoldJoint*(GameObject*)> add;
    const char* negativeDown;
    const char* positiveDown;
    float lower, upper;
};

const std::vector<HoldCase>& HoldCases() {
    static const std::vector<HoldCase> cases{
        {"ExcuvatorPart1Move", 22,
         [](GameObject* g) { return g->AddComponent<ExcuvatorPart1Move>(); }, "UPBtnClickDown",
         "DOWNBtnClickDown", -0.26f, -0.08733339f},
        {"ExcuvatorPartMove2", 8,
         [](GameObject* g) { return g->AddComponent<ExcuvatorPartMove2>(); }, "UPBtnClickDown",
         "DOWNBtnClickDown", -0.26f, 0.0344f},
        {"ExcuvatorPartMove3", 3,
         [](GameObject* g) { return g->AddComponent<ExcuvatorPartMove3>(); }, "UPBtnClickDown",
         "DOWNBtnClickDown", -0.37f, 0.5062159f},
        {"ExcuvatorSandPart1Move", 8,
         [](GameObject* g) { return g->AddComponent<ExcuvatorSandPart1Move>(); }, "UPBtnClickDown",
         "DOWNBtnClickDown", -0.46f, -0.08733339f},
        {"ExcuvatorSandPart1Move scene 27", 27,
         [](GameObject* g) { return g->AddComponent<ExcuvatorSandPart1Move>(); }, "UPBtnClickDown",
         "DOWNBtnClickDown", -0.46f, -0.001f},
        {"ExcuvatorSandPart1Move scene 29", 29,
         [](GameObject* g) { return g->AddComponent<ExcuvatorSandPart1Move>(); }, "UPBtnClickDown",
         "DOWNBtnClickDown", -0.46f, -0.008f},
        {"ExcuvatorSandPart3", 8,
         [](GameObject* g) { return g->AddComponent<ExcuvatorSandPart3>(); }, "DownBtnClickDown",
         "UPBtnClickDown", -0.26f, 0.5062159f},
    };
    return cases;
}

// Turns a press method's name into its release method's by swapping the last four characters, so
// "DownBtnClickDown" gives "DownBtnClickUp" and the leading "Down" stays. The name must end in
// "Down"; one shorter than four characters would make the position wrap and replace() throw.
std::string Up(std::string down) {
    return down.replace(down.size() - 4, 4, "Up");
}

class ArmTest : public MechanicsFixture {
protected:
    GameObject* joint = nullptr;
    HoldJoint* behaviour = nullptr;

    // Makes a fresh joint whose rotation has `startQx` as its x component. For a turn about x that
    // component is sin(angle / 2), hence the doubled arcsine: the first row's midpoint, about
    // -0.174, becomes about -20 degrees. `startQx` must lie within -1 to 1, or the arcsine is NaN.
    void BuildJoint(const HoldCase& c, float startQx) {
        InScene(c.scene, [&](World& w) {
            joint = Make(w, "Joint");
            const float degrees = 2.0f * std::asin(startQx) * Mathf::Rad2Deg;
            joint->transform()->SetLocalRotation(Quaternion::AngleAxis(degrees, Vector3::right()));
            behaviour = c.add(joint);
        });
    }
    float Qx() const { return joint->transform()->localRotation().x; }
    // A name the behaviour does not have is reported as a failure here. The assertion returns from
    // this helper only, so the calling test still runs on.
    void Call(const std::string& method) { ASSERT_TRUE(CallMethod(*behaviour, method)); }

    /// Runs `seconds` of frames; every frame's q.x must stay within the limits.
    void HoldFor(float seconds, float lower, float upper, const std::string& what) {
        // The cast drops any fraction, so rounding in the division can make the run one frame
        // shorter than the exact figure.
        const int frames = static_cast<int>(seconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            Step(1, kFrame);
            // The small allowance covers float rounding at the limit. A fatal assertion ends the
            // loop at the first bad frame, which keeps a broken limit from printing over a
            // thousand failures.
            ASSERT_GE(Qx(), lower - 1e-6f) << what << " after " << (i + 1) << " frames";
            ASSERT_LE(Qx(), upper + 1e-6f) << what << " after " << (i + 1) << " frames";
        }
    }
};

// A button held for 20 s drives its joint to the limit and never past it, even though the rate
// has grown to thousands of degrees per second; so does a second finger on the other button
// after such a hold (the first rate is kept and applied from inside the range).
TEST_F(ArmTest, ALongHoldNeverTurnsAJointPastItsLimit) {
    for (const HoldCase& c : HoldCases()) {
        SCOPED_TRACE(c.name);
        for (bool negative : {true, false}) {
            // Each direction gets its own new joint, so no rate is carried over from the previous
            // hold. Starting midway leaves room to travel toward either limit.
            BuildJoint(c, 0.5f * (c.lower + c.upper));
            const std::string down = negative ? c.negativeDown : c.positiveDown;
            const std::string other = negative ? c.positiveDown : c.negativeDown;
            Call(down);
            HoldFor(20.0f, c.lower, c.upper, down);
            // Staying in range would also be true of a joint that never moved, so this checks that
            // it arrived.
            EXPECT_NEAR(Qx(), negative ? c.lower : c.upper, 1e-3f) << down;
            // The first button is still down here; both are released only after the second hold.
            Call(other);
            HoldFor(5.0f, c.lower, c.upper, down + " and " + other);
            Call(Up(other));
            Call(Up(down));
            Step(1, kFrame);
            EXPECT_EQ(behaviour->speed, 0.0f);
            EXPECT_EQ(behaviour->speed2, 0.0f);
        }
    }
}

TEST_F(ArmTest, LeversAndSlidersStayWithinTheirRangesWhileHeld) {
    struct LeverCase {
        const char* name;
        std::function<LeverJoint*(GameObject*)> add;
        float upper;
    };
    const LeverCase levers[] = {
        {"ExcuvatorHand1", [](GameObject* g) { return g->AddComponent<ExcuvatorHand1>(); }, 0.18f},
        {"ExcuvatorPartMove2Drop",
         [](GameObject* g) { return g->AddComponent<ExcuvatorPartMove2Drop>(); }, 0.0344f},
    };
    for (const LeverCase& c : levers) {
        // Pushing to 0 drives the joint to -0.26 and pushing to 1 drives it to the row's upper
        // limit.
        for (float pushTo : {0.0f, 1.0f}) {
            SCOPED_TRACE(std::string(c.name) + (pushTo == 0.0f ? " down" : " up"));
            LeverJoint* lever = nullptr;
            InScene(25, [&](World& w) {
                joint = Make(w, "Joint");
                GameObject* sliderObject = Make(w, "Lever");
                lever = c.add(joint);
                lever->SliderUPDown = sliderObject->AddComponent<Slider>();
            });
            EXPECT_EQ(lever->SliderUPDown->value(), 0.5f);
            lever->BtnClickDown();
            const int frames = static_cast<int>(20.0f / kFrame);
            for (int i = 0; i < frames; ++i) {
                // The value is written again before each step, so the slider stays at its end
                // whatever the lever did to it in the frame before.
                lever->SliderUPDown->SetValue(pushTo);
                Step(1, kFrame);
                ASSERT_GE(Qx(), -0.26f - 1e-6f);
                ASSERT_LE(Qx(), c.upper + 1e-6f);
            }
            EXPECT_NEAR(Qx(), pushTo == 0.0f ? -0.26f : c.upper, 1e-3f);
            // Unlike the hold joints, whose rate grows with the hold, a lever still has the rate
            // 15 after 20 seconds.
            EXPECT_EQ(lever->speed, 15.0f);
            // Released, the lever springs back toward the centre and the joint stands still.
            lever->BtnClickUp();
            const Quaternion before = joint->transform()->localRotation();
            Step(30, kFrame);
            EXPECT_NEAR(lever->SliderUPDown->value(), 0.5f, 0.01f);
            EXPECT_EQ(joint->transform()->localRotation(), before);
        }
    }

    // The position sliders: each band's angle, applied a frame late, within the end angles.
    struct SliderCase {
        const char* name;
        std::function<SliderJoint*(GameObject*)> add;
        float atZero, atHalf, atOne;
    };
    const SliderCase sliders[] = {
        {"ExcuvatorHand2", [](GameObject* g) { return g->AddComponent<ExcuvatorHand2>(); }, 0.0f,
         -15.0f, -40.0f},
        {"ExcuvatorHand3", [](GameObject* g) { return g->AddComponent<ExcuvatorHand3>(); }, 50.0f,
         0.0f, -80.0f},
    };
    for (const SliderCase& c : sliders) {
        SCOPED_TRACE(c.name);
        SliderJoint* s = nullptr;
        InScene(25, [&](World& w) {
            joint = Make(w, "Joint");
            s = c.add(joint);
            s->SliderUPDown2 = Make(w, "Slider")->AddComponent<Slider>();
        });
        s->BtnClickDown();
        // The first entry is spelled out as std::pair because the list's element type is deduced
        // from it; the plain braces that follow only convert to it.
        for (auto [v, angle] : {std::pair{0.0f, c.atZero}, {0.5f, c.atHalf}, {1.0f, c.atOne}}) {
            s->SliderUPDown2->SetValue(v);
            Step(1, kFrame);
            // UpDownValue2 holds the angle asked for, and it is exact after one frame. The joint's
            // own rotation is checked separately below.
            EXPECT_EQ(s->UpDownValue2, angle) << "slider " << v;
        }
        Step(1200, kFrame);
        // Euler angles can be reported as 0 to 360, so the difference from zero is taken to get a
        // signed angle: 320 becomes -40.
        const float x = Mathf::DeltaAngle(0.0f, joint->transform()->localEulerAngles().x);
        // ExcuvatorHand3 runs from 50 down to -80, so the ends are sorted before comparing. With
        // one degree of slack its range is -81 to 51.
        EXPECT_GE(x, std::min(c.atZero, c.atOne) - 1.0f);
        EXPECT_LE(x, std::max(c.atZero, c.atOne) + 1.0f);
    }
}

TEST_F(ArmTest, RatesGrowPerFrameHeldAndTheIndicatorFollowsTheButton) {
    GameObject *forward = nullptr, *neutral = nullptr, *reverse = nullptr;
    ExcuvatorSandPart3* bucket = nullptr;
    InScene(17, [&](World& w) {
        joint = Make(w, "Joint");
        bucket = joint->AddComponent<ExcuvatorSandPart3>();
        bucket->ForwardImage = forward = Make(w, "Forward");
        bucket->NeutralImage = neutral = Make(w, "Neutral");
        bucket->ReverseImage = reverse = Make(w, "Reverse");
    });
    behaviour = bucket;
    EXPECT_TRUE(neutral->activeSelf());
    EXPECT_FALSE(forward->activeSelf());

    bucket->DownBtnClickDown();
    const Quaternion start = joint->transform()->localRotation();
    Step(1, kFrame);
    EXPECT_EQ(joint->transform()->localRotation(), start);  // the first frame does not move
    EXPECT_EQ(bucket->speed, 2.0f);
    // Ten held frames at 2 per frame give 20. The turn is negative because Down is this joint's
    // button toward the lower limit.
    Step(9, kFrame);
    EXPECT_EQ(bucket->speed, 20.0f);
    EXPECT_LT(Qx(), 0.0f);
    // This bucket shows the reverse indicator for its first button.
    EXPECT_TRUE(reverse->activeSelf());
    EXPECT_FALSE(neutral->activeSelf());
    EXPECT_FALSE(bucket->starter || bucket->downstart);  // no hint timers outside scene 8
    bucket->DownBtnClickUp();
    Step(1, kFrame);
    EXPECT_EQ(bucket->speed, 0.0f);
    EXPECT_TRUE(neutral->activeSelf());
}

// Scene 8's tutorial: the boom's hint hands over to the stick's after two thirds of a second of
// holding; the stick's second hint is up from the start and goes the same way.
TEST_F(ArmTest, SandTutorialHintsHandOverFromJointToJoint) {
    ExcuvatorSandPart1Move* boom = nullptr;
    ExcuvatorPartMove2* stick = nullptr;
    GameObject *boomHint = nullptr, *stickHint1 = nullptr, *stickHint2 = nullptr;
    InScene(8, [&](World& w) {
        GameObject* b = Make(w, "Boom");
        boom = b->AddComponent<ExcuvatorSandPart1Move>();
        stick = Make(w, "Stick", b)->AddComponent<ExcuvatorPartMove2>();
        // The hints start inactive, so one found active afterwards was shown by the behaviours.
        boom->Hand1 = boomHint = Make(w, "BoomHint", nullptr, false);
        stick->Hand1 = stickHint1 = Make(w, "StickHint1", nullptr, false);
        stick->Hand2 = stickHint2 = Make(w, "StickHint2", nullptr, false);
        boom->ExcavatorMove2 = stick;
    });
    EXPECT_TRUE(boomHint->activeSelf());
    EXPECT_TRUE(stickHint2->activeSelf());
    EXPECT_FALSE(stickHint1->activeSelf());

    boom->UPBtnClickDown();
    Step(20, kFrame);  // a third of a second: not yet
    EXPECT_TRUE(boomHint->activeSelf());
    boom->UPBtnClickUp();
    Step(1, kFrame);
    boom->UPBtnClickDown();  // held time adds up over presses
    // The two presses add up to 41 frames, about 0.683 s, just past the two thirds of a second.
    // Forty would land on the threshold itself, where rounding decides.
    Step(21, kFrame);
    EXPECT_FALSE(boomHint->activeSelf());
    EXPECT_TRUE(stickHint1->activeSelf());
    EXPECT_EQ(boom->Taskcounter, 1);
    boom->UPBtnClickUp();

    stick->DOWNBtnClickDown();
    // One unbroken hold of the same 41 frames, this time with the other button of the stick.
    Step(41, kFrame);
    EXPECT_FALSE(stickHint2->activeSelf());
    EXPECT_GE(Debug::CountExact("DownCounter"), 1u);
}

TEST_F(ArmTest, ButtonGroupsShowOnlyInWorkModeAndSceneEightKeepsTheFirstHidden) {
    for (int sceneIndex : {8, 17}) {
        SCOPED_TRACE(sceneIndex);
        GameObject* groups[3] = {};
        // The counter is static and is set before the scene is built, so the groups are expected
        // hidden from the outset although they were made without an inactive flag.
        GameManagerzz::MobileControlCounter = 1;
        InScene(sceneIndex, [&](World& w) {
            auto* check = Make(w, "Arm")->AddComponent<EcuvatorButtonsCheck>();
            check->GearButton1 = groups[0] = Make(w, "Group1");
            check->GearButton2 = groups[1] = Make(w, "Group2");
            check->GearButton3 = groups[2] = Make(w, "Group3");
        });
        for (GameObject* g : groups)
            EXPECT_FALSE(g->activeSelf());
        GameManagerzz::MobileControlCounter = 0;
        Step();
        // Leaving mode 1 shows all three groups in scene 17 but only the second and third in scene
        // 8.
        EXPECT_EQ(groups[0]->activeSelf(), sceneIndex != 8);
        EXPECT_TRUE(groups[1]->activeSelf());
        EXPECT_TRUE(groups[2]->activeSelf());
        // Going back to 1 must hide them again, which shows that the counter is read while playing
        // and not just at the start.
        GameManagerzz::MobileControlCounter = 1;
        Step();
        for (GameObject* g : groups)
            EXPECT_FALSE(g->activeSelf());
    }
}

}  // namespace

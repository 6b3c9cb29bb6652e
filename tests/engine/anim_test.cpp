// Animator parameters and rule-driven states; the legacy clip player.

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::testing {
namespace {

// Checks that Animator rules turn parameter values into states and that Animation plays one named
// clip at a time, both advanced by stepping the fixture's world. The constructor fills the shared
// AnimationClipLibrary, and the tests refer to its clips by name. Run has a pose callback that
// writes the clip time into local y, so a test can read the sampled time off the transform. The
// destructor empties the world before the library and restores the time scale, because library and
// scale are static and would carry over into the next test.
class AnimTest : public EngineFixture {
protected:
    AnimTest() {
        Time::SetTimeScale(1.0f);
        AnimationClipLibrary::Register({"Idle", 1.0f, WrapMode::Loop, {}});
        AnimationClipLibrary::Register(
            {"Run", 0.5f, WrapMode::Loop, [](GameObject& go, float t) {
                 go.transform()->SetLocalPosition({0, t, 0});  // a visible pose
             }});
        AnimationClipLibrary::Register({"Pop", 0.3f, WrapMode::Once, {}});
    }
    ~AnimTest() override {
        world.Clear();
        AnimationClipLibrary::Clear();
        Time::SetTimeScale(1.0f);
    }
};

TEST_F(AnimTest, ParametersReadBackAndDefaultToZero) {
    auto* a = Create("Boy")->AddComponent<Animator>();
    EXPECT_EQ(a->GetInteger("Anim"), 0);
    EXPECT_FALSE(a->GetBool("Open"));
    // Reading an unset parameter must not create it, so this check comes after the getters.
    EXPECT_FALSE(a->HasParameter("Anim"));
    a->SetInteger("Anim", 1);
    a->SetFloat("Speed", 2.5f);
    a->SetBool("Open", true);
    a->SetTrigger("Jump");
    EXPECT_EQ(a->GetInteger("Anim"), 1);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(a->GetBool("Open"));
    EXPECT_TRUE(a->GetTrigger("Jump"));
    a->ResetTrigger("Jump");
    EXPECT_FALSE(a->GetTrigger("Jump"));
}

TEST_F(AnimTest, IntegerParameterPicksTheStateAndTheClipPosesTheObject) {
    GameObject* go = Create("Female");
    // The object stays inactive until defaultState and rules are filled in, so enabling the
    // animator already sees them.
    go->SetActive(false);
    auto* a = go->AddComponent<Animator>();
    a->defaultState = "Idle";
    a->rules = {{"Anim", 0, "Idle"}, {"Anim", 1, "Run"}};
    go->SetActive(true);
    Step();
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetInteger("Anim", 1);
    Step(10);  // 0.2 s, the first frame of the state advances too
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_NEAR(a->stateTime(), 0.2f, 1e-4f);
    EXPECT_NEAR(go->transform()->localPosition().y, 0.2f, 1e-4f);

    // Game time stops animators; speed scales them.
    Time::SetTimeScale(0.0f);
    Step(10);
    EXPECT_NEAR(a->stateTime(), 0.2f, 1e-4f);
    Time::SetTimeScale(1.0f);
    a->speed = 0.5f;
    // Ten frames of 0.02 s at half speed add 0.1 s, taking the state time from 0.2 to 0.3.
    Step(10);
    EXPECT_NEAR(a->stateTime(), 0.3f, 1e-4f);

    // Re-enabling starts over in the default state; parameters stay.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(a->GetInteger("Anim"), 1);
}

TEST_F(AnimTest, AnimationPlaysOneClipAtATimeAndOnceClipsEnd) {
    GameObject* go = Create("Stepper");
    go->SetActive(false);
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip("Run");
    anim->AddClip("Pop");
    anim->AddClip("Run");  // kept once
    anim->playAutomatically = false;
    go->SetActive(true);
    ASSERT_EQ(anim->GetClipCount(), 2);
    EXPECT_FALSE(anim->isPlaying());

    EXPECT_TRUE(anim->Play("Pop"));
    EXPECT_TRUE(anim->IsPlaying("Pop"));
    Step(10);  // 0.2 s of 0.3
    EXPECT_TRUE(anim->IsPlaying("Pop"));
    // Now 0.4 s have passed, beyond Pop's 0.3 s, and a Once clip ends by itself.
    Step(10);
    EXPECT_FALSE(anim->IsPlaying("Pop"));

    EXPECT_TRUE(anim->Play("Run"));
    AnimationState* run = (*anim)["Run"];
    ASSERT_NE(run, nullptr);
    // Half of Run's 0.5 s is 0.25 s, and Sample applies that pose without a frame being stepped.
    run->SetNormalizedTime(0.5f);
    anim->Sample();
    EXPECT_NEAR(go->transform()->localPosition().y, 0.25f, 1e-5f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());

    Debug::ClearCaptured();
    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_EQ(Debug::CountContaining("[anim]"), 1u);
}

}  // namespace
}  // namespace kestrel::testing

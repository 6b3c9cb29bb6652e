/*
 * Moves an animation through fixed poses, one per tap. Awake collects the clip names, a tap makes
 * Step choose clip and pose, and Update writes the pose kept in crname and crtime again each
 * frame, so it holds between taps.
 */
#include "game/mechanics/AnimStepper.h"

#include <string>

void AnimStepper::Awake() {
    if (!target)
        return;
    anim = target->GetComponent<kestrel::Animation>();
    if (!anim)
        return;
    for (const kestrel::AnimationState& state : anim->states()) {
        clips.push_back(state.name);
        kestrel::Debug::Log(state.name);
    }
}

void AnimStepper::Update() {
    kestrel::Animation* a = anim.get();
    if (!target || !a || a->GetClipCount() < 1)
        return;
    if (kestrel::Input::GetMouseButtonUp(0))
        Step();
    if (crname.empty())
        return;
    if (kestrel::AnimationState* state = a->GetState(crname)) {
        state->SetNormalizedTime(crtime);
        a->Sample();
    }
}

void AnimStepper::Step() {
    kestrel::Animation* a = anim.get();
    if (clips.empty())
        return;  // the clips were added after the stepper woke
    crstep += 1;
    if (crstep >= numsteps) {
        // The finished clip loses its weight so that it does not blend into the next one's poses.
        if (kestrel::AnimationState* done = a->GetState(crname)) {
            done->weight = 0.0f;
            done->enabled = false;
        }
        cranim = (cranim + 1) % static_cast<int>(clips.size());
        crstep = 0;
    }
    if (cranim < 0 || cranim >= static_cast<int>(clips.size()))
        cranim = 0;
    crname = clips[static_cast<std::size_t>(cranim)];
    // With numsteps at 7, crstep runs from 0 to 6: step 3 gives 3 / 6 = 0.5 and step 6 gives 1,
    // the clip's end. The division needs numsteps above 1.
    crtime = kestrel::Mathf::Clamp01(static_cast<float>(crstep) / static_cast<float>(numsteps - 1));
    kestrel::AnimationState* state = a->GetState(crname);
    if (!state)
        return;
    state->SetNormalizedTime(crtime);
    state->weight = 1.0f;
    state->enabled = true;
    a->Sample();
    kestrel::Debug::Log(std::to_string(state->time));
}

void AnimStepper::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(target);
    KESTREL_FIELD(numsteps);
    KESTREL_FIELD(cranim);
    KESTREL_FIELD(crstep);
    KESTREL_FIELD(crname);
    KESTREL_FIELD(crtime);
    KESTREL_FIELD(anim);
    KESTREL_FIELD(clips);
}

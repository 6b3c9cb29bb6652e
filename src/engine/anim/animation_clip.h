#pragma once
/// Animation clips: a name, a length and an optional procedural pose (a function of time that
/// sets transforms under the animated object). Content registers them by name.

#include <functional>
#include <string>
#include <string_view>

namespace kestrel {

class GameObject;

enum class WrapMode : int { Once, Loop, PingPong, ClampForever };

struct AnimationClip {
    std::string name;
    /// Seconds (> 0).
    float length = 1.0f;
    WrapMode wrapMode = WrapMode::Loop;
    /// Sets the pose of `root` (the animated object) at `time` seconds into the clip; optional.
    std::function<void(GameObject& root, float time)> sample;
};

class AnimationClipLibrary {
public:
    /// Registers (or replaces) a clip; a length of 0 or less is refused with an error.
    static bool Register(AnimationClip clip);
    /// nullptr for an unknown name.
    static const AnimationClip* Find(std::string_view name);
    static void Clear();
};

}  // namespace kestrel

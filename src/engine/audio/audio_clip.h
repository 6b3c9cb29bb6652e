#pragma once
/// Audio clips are names with a length; the front-end synthesises the sound of each name.
/// Lengths come from the AudioClipLibrary, where content registers its clips.

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

struct AudioClip {
    std::string name;
    /// Seconds.
    float length = 0.0f;

    AudioClip() = default;
    AudioClip(std::string n, float len) : name(std::move(n)), length(len) {}

    /// The registered clip of that name; an unregistered name logs "[audio] ..." and gives a
    /// clip of that name with length 1 s, so it still plays and ends.
    static AudioClip Named(std::string_view name);

    /// False for the empty clip (no name).
    explicit operator bool() const { return !name.empty(); }
};

inline bool operator==(const AudioClip& a, const AudioClip& b) {
    return a.name == b.name;
}

class AudioClipLibrary {
public:
    /// Registers (or updates) a clip. A length of 0 or less (or NaN) is refused with an error.
    static bool Register(std::string name, float length);
    static bool Has(std::string_view name);
    static std::vector<AudioClip> All();
    static void Clear();
};

}  // namespace kestrel

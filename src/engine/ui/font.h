#pragma once
/// Fonts are names; the front-end turns them into glyphs. Every font name maps to a face
/// chain that covers Latin, CJK and Devanagari, so the seven interface languages always show.

#include <string>
#include <string_view>

namespace kestrel {

enum class FontFace : int {
    /// Noto Sans, then Noto Sans CJK, then Noto Sans Devanagari for missing glyphs.
    Sans,
    SansBold,
};

struct Font {
    std::string name;

    Font() = default;
    explicit Font(std::string n) : name(std::move(n)) {}

    /// The engine's built-in font, "Arial.ttf" (the usual default name scenes and game code
    /// ask for).
    static constexpr std::string_view kBuiltinName = "Arial.ttf";
    static Font Default() { return Font(std::string(kBuiltinName)); }
    /// A built-in font by file name: "Arial.ttf" and "LegacyRuntime.ttf" are known. Any other
    /// name logs "[ui] no built-in font ..." and gives the default font.
    static Font GetBuiltinResource(std::string_view fileName);

    /// The face chain the front-end uses for this font (bold when the name says "Bold").
    FontFace face() const;

    /// False for the empty font (no name).
    explicit operator bool() const { return !name.empty(); }
};

inline bool operator==(const Font& a, const Font& b) {
    return a.name == b.name;
}

}  // namespace kestrel

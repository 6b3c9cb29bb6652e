#pragma once
/// Colours: `Color` with float channels (0..1 nominal, not clamped), `Color32` with bytes, and
/// `ColorUtility` for the hex colour strings the game stores ("RRGGBB", "RRGGBBAA").

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/math/mathf.h"

namespace kestrel {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    /// Opaque colour (alpha 1).
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    /// The warm engine yellow, #FFEB04 (not pure 1,1,0).
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    /// Fully transparent black.
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
    }

    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    /// x..y by t, t clamped to 0..1.
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    /// Luminance-weighted grey value of the colour.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Channel-wise product (tinting).
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
constexpr Color operator*(float s, const Color& x) {
    return x * s;
}
constexpr Color operator/(const Color& x, float s) {
    return {x.r / s, x.g / s, x.b / s, x.a / s};
}
/// Approximate, like the vectors: the four channels as a point closer than 1e-5.
constexpr bool operator==(const Color& x, const Color& y) {
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

/// A colour with one byte per channel.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}

    /// Each channel times 255, to the nearest whole number, clamped to 0..255.
    static Color32 FromColor(const Color& c);
    /// Each channel divided by 255.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr explicit operator Color() const { return ToColor(); }
};

constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color32& x, const Color32& y) {
    return !(x == y);
}

/// Hex colour strings.
struct ColorUtility {
    /// "RRGGBB": upper case, no "#", each channel round(c * 255) clamped to 0..255.
    static std::string ToHtmlStringRGB(const Color& c);
    /// "RRGGBBAA", as ToHtmlStringRGB with alpha.
    static std::string ToHtmlStringRGBA(const Color& c);
    /// Parses "#RRGGBB", "#RRGGBBAA", "#RGB" or "#RGBA" (hex digits in either case; a missing
    /// alpha is 1). Anything else returns false and leaves `out` untouched.
    static bool TryParseHtmlString(std::string_view text, Color& out);
};

namespace detail {

inline std::uint8_t ChannelToByte(float c) {
    // NaN clamps to 0 (the comparisons fail), so no undefined conversion can happen.
    const float scaled = c * 255.0f;
    if (!(scaled > 0.0f)) {
        return 0;
    }
    if (scaled >= 255.0f) {
        return 255;
    }
    return static_cast<std::uint8_t>(std::lround(scaled));
}

/// The channel's two hex digits; false unless `digits` is exactly one or two hex digits.
inline bool ParseHexChannel(std::string_view digits, std::uint8_t& value) {
    unsigned parsed = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, parsed, 16);
    if (ec != std::errc() || ptr != end) {
        return false;
    }
    // Short form: one digit per channel, doubled ("F" is "FF").
    value = static_cast<std::uint8_t>(digits.size() == 1 ? parsed * 17 : parsed);
    return true;
}

}  // namespace detail

inline Color32 Color32::FromColor(const Color& c) {
    return {detail::ChannelToByte(c.r), detail::ChannelToByte(c.g), detail::ChannelToByte(c.b),
            detail::ChannelToByte(c.a)};
}

inline std::string ColorUtility::ToHtmlStringRGB(const Color& c) {
    const Color32 c32 = Color32::FromColor(c);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", c32.r, c32.g, c32.b);
    return buffer;
}

inline std::string ColorUtility::ToHtmlStringRGBA(const Color& c) {
    const Color32 c32 = Color32::FromColor(c);
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", c32.r, c32.g, c32.b, c32.a);
    return buffer;
}

inline bool ColorUtility::TryParseHtmlString(std::string_view text, Color& out) {
    if (text.empty() || text[0] != '#') {
        return false;
    }
    const std::string_view digits = text.substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) {
        return false;
    }
    const std::size_t width = n <= 4 ? 1 : 2;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t c = 0; c * width < n; ++c) {
        if (!detail::ParseHexChannel(digits.substr(c * width, width), channels[c])) {
            return false;
        }
    }
    out = Color32(channels[0], channels[1], channels[2], channels[3]).ToColor();
    return true;
}

}  // namespace kestrel

/*
 * Stores textures by name and draws many of them from code. Find looks for finished pixels first,
 * then for a registered generator, then for a built-in one; a generator found is run pixel by
 * pixel and its result stored, so the next Find returns it directly. Add and Generate end in Put
 * as well, which names the texture, gives it an id and files it. The icons are described as
 * distance fields and turned into alpha when first asked for. All of it shares one store that
 * lives as long as the process.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/internal/asset_library.h"

namespace kestrel {

// MakeBuiltins registers one generator for each name here, and IconDistance picks the drawing by
// the same string. A new icon needs both: a name without a branch there comes out fully clear.
const std::array<const char*, 13> kIconNames = {
    "icon_pause",       "icon_camera",  "icon_gas",      "icon_brake",      "icon_handbrake",
    "icon_lock",        "icon_rewind",  "icon_arrow_up", "icon_arrow_down", "icon_arrow_left",
    "icon_arrow_right", "icon_curl_in", "icon_curl_out"};

namespace {

// A recipe for a texture: its size, the function giving each pixel's colour, and the wrap mode the
// result gets.
struct Generator {
    int width = 0;
    int height = 0;
    TextureLibrary::PixelFunction fn;
    TextureWrap wrap = TextureWrap::Repeat;
};

// `textures` holds finished pixels, the other two maps only recipes. A registered generator hides
// a built-in of the same name.
struct Store {
    detail::AssetMap<Texture2D> textures;
    std::map<std::string, Generator, std::less<>> generators;
    std::map<std::string, Generator, std::less<>> builtins;
};

std::uint64_t NextTextureId() {
    return detail::NextAssetId<Texture2D>();
}

Color32 Gray(float v, std::uint8_t a = 255) {
    // Adding 0.5 before the cast rounds to nearest: 0.25 becomes 63.75, then 64.25, stored as 64.
    const auto b = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    return {b, b, b, a};
}

// Cheap deterministic value noise for surface textures.
float Hash(int x, int y) {
    // Unsigned arithmetic, so the large products wrap around in a defined way and a pixel gets the
    // same value on every run.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits over 65535 give 0 to 1, both ends included.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Alpha of a rounded rectangle of corner radius r (pixels) at pixel (x, y), 1-pixel soft edge.
std::uint8_t RoundRectAlpha(int x, int y, int w, int h, float r) {
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    // The nearest point of the rectangle shrunk by r on all sides; the shape is everything within
    // r of it. r may be at most half of w and h, or the clamp's limits cross. At exactly half of a
    // square the inner rectangle is a single point, which makes a circle.
    const float cx = std::clamp(px, r, static_cast<float>(w) - r);
    const float cy = std::clamp(py, r, static_cast<float>(h) - r);
    // For 64 by 64 and r = 16, pixel (0, 32) is 15.5 from the inner rectangle, so d = -0.5 and
    // alpha is 255; the corner pixel (0, 0) has d of about 5.9 and stays clear.
    const float d = std::hypot(px - cx, py - cy) - r;
    return static_cast<std::uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Icons: white shapes on a clear ground, drawn from signed distances (negative inside, in
// pixels) with a one-pixel soft edge; tinted by the image colour.
struct IconCanvas {
    float px, py, size;
    // Half covered exactly on the outline, full from half a pixel inside, none from half a pixel
    // outside.
    float Cover(float distance) const { return std::clamp(0.5f - distance, 0.0f, 1.0f); }
    // Shapes in units of 1/100 of the icon, centred on (50, 50), y up.
    float X() const { return px * 100.0f / size; }
    float Y() const { return py * 100.0f / size; }
    // Turns a distance in icon units back into pixels, so the soft edge stays one pixel wide at
    // whatever size the icon is drawn.
    float Px(float units) const { return units * size / 100.0f; }
};

// Distance to the nearest point of the segment from a to b; callers subtract a radius to get a
// stroke with round ends. The two ends must differ, as the squared length is the divisor.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// hw and hh are the full half sizes with the rounding included, so r cuts the corners without
// growing the box. At the centre of a 9 by 30 box with r = 4, qx is -5 and qy -26, giving -5 - 4 =
// -9: the distance to the nearer side.
float BoxDistance(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}

float TriangleDistance(float x, float y, const float (&p)[6]) {
    // Largest of the three edge distances (a convex shape), clockwise or not.
    float d = -1e9f;
    // Twice the signed area; its sign tells the winding and flips the edge distances so that
    // inside is negative either way.
    const float area = (p[2] - p[0]) * (p[5] - p[1]) - (p[3] - p[1]) * (p[4] - p[0]);
    const float sign = area < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float ax = p[i * 2], ay = p[i * 2 + 1];
        const float bx = p[((i + 1) % 3) * 2], by = p[((i + 1) % 3) * 2 + 1];
        const float ex = bx - ax, ey = by - ay;
        const float len = std::hypot(ex, ey);
        d = std::max(d, sign * ((x - ax) * ey - (y - ay) * ex) / len);
    }
    return d;
}

/// The icon's distance field at (x, y) in icon units, by name.
float IconDistance(std::string_view icon, float x, float y) {
    // In the fields below, min joins two shapes, max keeps their overlap, and max with a negated
    // field cuts that shape out. Subtracting a number grows a shape, and fabs(distance - radius) -
    // w is a ring reaching w to either side of the radius.
    const float ring = [&] { return std::hypot(x - 50.0f, y - 50.0f); }();
    if (icon == "icon_pause") {
        return std::min(BoxDistance(x, y, 35, 50, 9, 30, 4), BoxDistance(x, y, 65, 50, 9, 30, 4));
    }
    if (icon == "icon_camera") {
        const float body = BoxDistance(x, y, 50, 45, 38, 25, 7);
        const float top = BoxDistance(x, y, 38, 72, 12, 6, 3);
        const float lens = std::fabs(std::hypot(x - 50, y - 45) - 13.0f) - 4.5f;
        const float hole = std::hypot(x - 50, y - 45) - 17.5f;
        // The hole is cut before the lens is joined, since the lens ring (radius 8.5 to 17.5) lies
        // wholly inside the hole and would be cut away with it.
        return std::min(std::max(std::min(body, top), -hole), lens);
    }
    if (icon == "icon_gas" || icon == "icon_brake") {
        const bool gas = icon == "icon_gas";
        const float hw = gas ? 20.0f : 32.0f, hh = gas ? 40.0f : 27.0f;
        const float pedal = BoxDistance(x, y, 50, 50, hw, hh, 8);
        // Grooves across the pedal.
        float grooves = 1e9f;
        for (int i = -2; i <= 2; ++i) {
            // Five grooves: at y = 20, 35, 50, 65 and 80 on the gas pedal, and 10 apart from 30 to
            // 70 on the shorter brake pedal.
            const float gy = 50.0f + static_cast<float>(i) * (gas ? 15.0f : 10.0f);
            grooves = std::min(grooves, BoxDistance(x, y, 50, gy, hw - 8, 2.2f, 1.5f));
        }
        return std::max(pedal, -grooves);
    }
    if (icon == "icon_handbrake") {
        const float outer = std::fabs(ring - 34.0f) - 5.0f;
        // The letter P: a stem and a bowl.
        const float stem = SegmentDistance(x, y, 42, 32, 42, 68) - 5.0f;
        // The 42 - x term keeps only the part of the ring right of the stem. The bars below meet
        // its centre line at y = 58 - 10 and 58 + 10.
        const float bowl = std::max(std::fabs(std::hypot(x - 50, y - 58) - 10.0f) - 5.0f, 42 - x);
        const float bar =
            std::min(SegmentDistance(x, y, 42, 68, 50, 68), SegmentDistance(x, y, 42, 48, 50, 48)) -
            5.0f;
        // Brackets either side: the handbrake warning.
        const float arcs = std::max(std::fabs(ring - 45.0f) - 3.5f, std::fabs(y - 50.0f) - 22.0f);
        return std::min({outer, stem, bowl, bar, arcs});
    }
    if (icon == "icon_lock") {
        const float body = BoxDistance(x, y, 50, 38, 30, 24, 6);
        // The upper part of a ring, cut off below y = 56. The legs stand under its ends at x = 50
        // - 19 and 50 + 19 and reach down into the body, whose top is at 62.
        const float shackle =
            std::max(std::fabs(std::hypot(x - 50, y - 62) - 19.0f) - 6.0f, 56.0f - y);
        const float legs =
            std::min(BoxDistance(x, y, 31, 58, 6, 6, 0), BoxDistance(x, y, 69, 58, 6, 6, 0));
        const float keyhole =
            std::min(std::hypot(x - 50, y - 42) - 6.0f, BoxDistance(x, y, 50, 31, 3, 8, 1));
        return std::max(std::min({body, shackle, legs}), -keyhole);
    }
    if (icon == "icon_rewind") {
        const float a[6] = {14, 50, 50, 78, 50, 22};
        const float b[6] = {48, 50, 84, 78, 84, 22};
        return std::min(TriangleDistance(x, y, a), TriangleDistance(x, y, b)) - 2.0f;
    }
    if (icon == "icon_arrow_up" || icon == "icon_arrow_down" || icon == "icon_arrow_left" ||
        icon == "icon_arrow_right") {
        // Drawn pointing up, turned by swapping and mirroring the axes.
        float u = x, v = y;
        // Each case maps the turned arrow's tip onto the upward one at (50, 86): for the left
        // arrow, x = 14 and y = 50 give u = 50 and v = 100 - 14 = 86.
        if (icon == "icon_arrow_down") {
            v = 100.0f - y;
        } else if (icon == "icon_arrow_left") {
            u = y;
            v = 100.0f - x;
        } else if (icon == "icon_arrow_right") {
            u = y;
            v = x;
        }
        const float head[6] = {50, 86, 84, 48, 16, 48};
        return std::min(TriangleDistance(u, v, head) - 2.0f, BoxDistance(u, v, 50, 32, 11, 22, 3));
    }
    if (icon == "icon_curl_in" || icon == "icon_curl_out") {
        // Three quarters of a ring with an arrow head at its end: the bucket curling.
        const bool in = icon == "icon_curl_in";
        // Outward curl is the inward one mirrored in x, so one angle limit serves both.
        const float angle = std::atan2(y - 50.0f, (in ? x - 50.0f : 50.0f - x));
        // Adding 1e3 by max removes the ring between 2.2 radians and pi, a gap of about 54
        // degrees; -1e3 leaves it as it is.
        const float arc = std::max(std::fabs(ring - 28.0f) - 7.0f, angle > 2.2f ? 1e3f : -1e3f);
        // The arrow head sits where the ring was cut: 28 from the centre at 2.2 radians, about
        // (33.5, 72.6) for the inward curl, with its tip 22 below.
        const float hx = in ? 50.0f + 28.0f * std::cos(2.2f) : 50.0f - 28.0f * std::cos(2.2f);
        const float hy = 50.0f + 28.0f * std::sin(2.2f);
        const float head[6] = {hx - 17, hy + (in ? 6 : 6),  hx + 17,
                               hy + 6,  hx + (in ? 8 : -8), hy - 22};
        return std::min(arc, TriangleDistance(x, y, head));
    }
    return 1e9f;
}

Generator IconGenerator(std::string name) {
    // The name is captured by value because the function is stored and runs long after this call
    // returns. Only the width is used for scaling, so an icon must be square.
    return {96, 96,
            [name](int x, int y, int w, int) {
                const IconCanvas c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                   static_cast<float>(w)};
                const float d = c.Px(IconDistance(name, c.X(), c.Y()));
                return Color32(255, 255, 255, static_cast<std::uint8_t>(c.Cover(d) * 255.0f));
            },
            TextureWrap::Clamp};
}

std::map<std::string, Generator, std::less<>> MakeBuiltins() {
    std::map<std::string, Generator, std::less<>> b;
    b["white"] = {4, 4, [](int, int, int, int) { return Color32(255, 255, 255, 255); }};
    b["checker"] = {64, 64, [](int x, int y, int, int) {
                        return ((x / 8 + y / 8) % 2) ? Color32(200, 200, 200, 255)
                                                     : Color32(90, 90, 90, 255);
                    }};
    // Diagonal chevrons that read as motion when the offset scrolls.
    b["arrow_stripes"] = {64, 64, [](int x, int y, int, int) {
                              // Moving one column away from x = 32 shifts the pattern by one row,
                              // which bends the bands into chevrons. The 64 rows hold two periods
                              // of 32, so vertical scrolling repeats without a jump.
                              const int band = (y + std::abs(x - 32)) % 32;
                              return band < 14 ? Color32(255, 255, 255, 255)
                                               : Color32(255, 255, 255, 40);
                          }};
    b["water_waves"] = {128, 128, [](int x, int y, int, int) {
                            // The factors fit whole waves into 128 pixels, close to two across
                            // (128 * 0.098 is about 4 pi) and one down, so the tiles join. t runs
                            // from 0 to 1.
                            const float t = std::sin(static_cast<float>(x) * 0.098f) *
                                                std::sin(static_cast<float>(y) * 0.049f) * 0.5f +
                                            0.5f;
                            return Color32(static_cast<std::uint8_t>(40 + 30 * t),
                                           static_cast<std::uint8_t>(90 + 50 * t),
                                           static_cast<std::uint8_t>(140 + 60 * t), 200);
                        }};
    b["sand"] = {64, 64, [](int x, int y, int, int) {
                     // Each pixel is darkened on its own to between 80 and 100 percent, so red
                     // lies between 171 and 214.
                     const float n = 0.8f + 0.2f * Hash(x, y);
                     return Color32(static_cast<std::uint8_t>(214 * n),
                                    static_cast<std::uint8_t>(182 * n),
                                    static_cast<std::uint8_t>(120 * n), 255);
                 }};
    b["grass"] = {64, 64, [](int x, int y, int, int) {
                      const float n = 0.75f + 0.25f * Hash(x, y);
                      return Color32(static_cast<std::uint8_t>(80 * n),
                                     static_cast<std::uint8_t>(140 * n),
                                     static_cast<std::uint8_t>(60 * n), 255);
                  }};
    b["asphalt"] = {64, 64, [](int x, int y, int, int) { return Gray(0.25f + 0.1f * Hash(x, y)); }};
    // Three dark rows and five lighter ones; four such periods fill the 32 rows, so the treads
    // tile.
    b["track_treads"] = {
        32, 32, [](int, int y, int, int) { return (y % 8) < 3 ? Gray(0.15f) : Gray(0.35f); }};
    b["round_rect"] = {64, 64, [](int x, int y, int w, int h) {
                           return Color32(255, 255, 255, RoundRectAlpha(x, y, w, h, 16.0f));
                       }};
    b["circle"] = {64, 64, [](int x, int y, int w, int h) {
                       return Color32(255, 255, 255,
                                      RoundRectAlpha(x, y, w, h, static_cast<float>(w) * 0.5f));
                   }};
    // The entries above were left at the default Repeat, which suits surfaces that tile; these two
    // are single shapes. The icons added afterwards bring their own Clamp.
    for (auto& [name, g] : b) {
        if (name == "round_rect" || name == "circle")
            g.wrap = TextureWrap::Clamp;
    }
    for (const char* icon : kIconNames)
        b[icon] = IconGenerator(icon);
    return b;
}

Store& GetStore() {
    // Built at the first call, so the built-ins are there even if another file's static
    // initialiser asks first. Only recipes are made here, no pixels.
    static Store store{{}, {}, MakeBuiltins()};
    return store;
}

// Stores the texture under the name, replacing one already there, and takes an id from the counter
// each time. A pointer got earlier for a replaced name must not be used any more.
const Texture2D* Put(std::string name, Texture2D tex) {
    tex.name = name;
    tex.id = NextTextureId();
    auto owned = std::make_unique<Texture2D>(std::move(tex));
    const Texture2D* out = owned.get();
    GetStore().textures[std::move(name)] = std::move(owned);
    return out;
}

// Calls fn once for each pixel, row by row from y = 0, and packs the result as four bytes in the
// order r, g, b, a. fn must not be empty and the sizes must be positive; Generate checks both.
Texture2D Run(int w, int h, const TextureLibrary::PixelFunction& fn, TextureWrap wrap) {
    Texture2D t;
    t.width = w;
    t.height = h;
    t.wrap = wrap;
    t.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color32 c = fn(x, y, w, h);
            // At width 64, pixel (3, 2) starts at byte (2 * 64 + 3) * 4 = 524. The casts come
            // before the multiplication so that it is done in size_t, not int.
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            t.pixels[i] = c.r;
            t.pixels[i + 1] = c.g;
            t.pixels[i + 2] = c.b;
            t.pixels[i + 3] = c.a;
        }
    }
    return t;
}

}  // namespace

Color32 Texture2D::GetPixel(int x, int y) const {
    if (width <= 0 || height <= 0)
        return {};
    // Coordinates outside are pulled to the nearest edge pixel, whatever the wrap mode says.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    // `pixels` may hold less than the size promises, for instance in a texture filled by hand;
    // such a pixel reads as the default colour.
    if (i + 3 >= pixels.size())
        return {};
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

const Texture2D* TextureLibrary::Add(std::string name, int width, int height,
                                     std::vector<std::uint8_t> pixels, TextureWrap wrap) {
    // The data must be exactly four bytes a pixel: 64 for a 4 by 4 texture. A refused call leaves
    // a texture already stored under the name untouched.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Debug::LogError("[render] texture \"" + name + "\" refused: " + std::to_string(width) +
                        "x" + std::to_string(height) + " needs " +
                        std::to_string(std::max(0, width) * std::max(0, height) * 4) +
                        " bytes, got " + std::to_string(pixels.size()));
        return nullptr;
    }
    Texture2D t;
    t.width = width;
    t.height = height;
    t.pixels = std::move(pixels);
    t.wrap = wrap;
    return Put(std::move(name), std::move(t));
}

// Runs fn at once and keeps only the pixels. After Clear the name is therefore unknown, unless a
// generator of that name is registered or built in.
const Texture2D* TextureLibrary::Generate(std::string name, int width, int height,
                                          const PixelFunction& fn, TextureWrap wrap) {
    if (width <= 0 || height <= 0 || !fn) {
        Debug::LogError("[render] texture \"" + name + "\" refused: bad size or no generator");
        return nullptr;
    }
    return Put(std::move(name), Run(width, height, fn, wrap));
}

void TextureLibrary::RegisterGenerator(std::string name, int width, int height, PixelFunction fn,
                                       TextureWrap wrap) {
    Store& s = GetStore();
    // Drops pixels already made under this name, since Find would go on returning them and never
    // reach the new generator. It has to happen before the name is moved from.
    s.textures.erase(name);
    // The size is not checked until Find runs the generator through Generate, which logs and
    // returns null for a bad one.
    s.generators[std::move(name)] = {width, height, std::move(fn), wrap};
}

const Texture2D* TextureLibrary::Find(std::string_view name) {
    Store& s = GetStore();
    if (auto it = s.textures.find(name); it != s.textures.end())
        return it->second.get();
    const Generator* g = nullptr;
    if (auto it = s.generators.find(name); it != s.generators.end()) {
        g = &it->second;
    } else if (auto b = s.builtins.find(name); b != s.builtins.end()) {
        g = &b->second;
    }
    if (!g)
        return nullptr;
    // A copy, because the pixel function is caller code: if it registered or cleared generators
    // while running, the entry `g` points to could change or vanish under it.
    const Generator copy = *g;
    return Generate(std::string(name), copy.width, copy.height, copy.fn, copy.wrap);
}

// True also for a name that only has a recipe; nothing is generated by asking.
bool TextureLibrary::Has(std::string_view name) {
    const Store& s = GetStore();
    return s.textures.count(name) || s.generators.count(name) || s.builtins.count(name);
}

std::vector<std::string> TextureLibrary::Names() {
    const Store& s = GetStore();
    std::vector<std::string> out;
    for (const auto& [n, t] : s.textures)
        out.push_back(n);
    for (const auto& [n, g] : s.generators)
        out.push_back(n);
    for (const auto& [n, g] : s.builtins)
        out.push_back(n);
    // One name can be in several maps: once "sand" has been found it is both a texture and a
    // built-in. unique removes only neighbours, so the sort must come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Built-ins stay, and the next Find draws them afresh with a new id. Registered generators are
// gone until registered again, and texture pointers handed out before are no longer valid.
void TextureLibrary::Clear() {
    Store& s = GetStore();
    s.textures.clear();
    s.generators.clear();
}

}  // namespace kestrel

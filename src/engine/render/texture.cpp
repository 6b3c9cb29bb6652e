#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/render/internal/asset_library.h"

namespace kestrel {

namespace {

struct Generator {
    int width = 0;
    int height = 0;
    TextureLibrary::PixelFunction fn;
    TextureWrap wrap = TextureWrap::Repeat;
};

struct Store {
    detail::AssetMap<Texture2D> textures;
    std::map<std::string, Generator, std::less<>> generators;
    std::map<std::string, Generator, std::less<>> builtins;
};

std::uint64_t NextTextureId() {
    return detail::NextAssetId<Texture2D>();
}

Color32 Gray(float v, std::uint8_t a = 255) {
    const auto b = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    return {b, b, b, a};
}

// Cheap deterministic value noise for surface textures.
float Hash(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Alpha of a rounded rectangle of corner radius r (pixels) at pixel (x, y), 1-pixel soft edge.
std::uint8_t RoundRectAlpha(int x, int y, int w, int h, float r) {
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    const float cx = std::clamp(px, r, static_cast<float>(w) - r);
    const float cy = std::clamp(py, r, static_cast<float>(h) - r);
    const float d = std::hypot(px - cx, py - cy) - r;
    return static_cast<std::uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * 255.0f + 0.5f);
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
                              const int band = (y + std::abs(x - 32)) % 32;
                              return band < 14 ? Color32(255, 255, 255, 255)
                                               : Color32(255, 255, 255, 40);
                          }};
    b["water_waves"] = {128, 128, [](int x, int y, int, int) {
                            const float t = std::sin(static_cast<float>(x) * 0.098f) *
                                                std::sin(static_cast<float>(y) * 0.049f) * 0.5f +
                                            0.5f;
                            return Color32(static_cast<std::uint8_t>(40 + 30 * t),
                                           static_cast<std::uint8_t>(90 + 50 * t),
                                           static_cast<std::uint8_t>(140 + 60 * t), 200);
                        }};
    b["sand"] = {64, 64, [](int x, int y, int, int) {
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
    b["track_treads"] = {
        32, 32, [](int, int y, int, int) { return (y % 8) < 3 ? Gray(0.15f) : Gray(0.35f); }};
    b["round_rect"] = {64, 64, [](int x, int y, int w, int h) {
                           return Color32(255, 255, 255, RoundRectAlpha(x, y, w, h, 16.0f));
                       }};
    b["circle"] = {64, 64, [](int x, int y, int w, int h) {
                       return Color32(255, 255, 255,
                                      RoundRectAlpha(x, y, w, h, static_cast<float>(w) * 0.5f));
                   }};
    for (auto& [name, g] : b) {
        if (name == "round_rect" || name == "circle")
            g.wrap = TextureWrap::Clamp;
    }
    return b;
}

Store& GetStore() {
    static Store store{{}, {}, MakeBuiltins()};
    return store;
}

const Texture2D* Put(std::string name, Texture2D tex) {
    tex.name = name;
    tex.id = NextTextureId();
    auto owned = std::make_unique<Texture2D>(std::move(tex));
    const Texture2D* out = owned.get();
    GetStore().textures[std::move(name)] = std::move(owned);
    return out;
}

Texture2D Run(int w, int h, const TextureLibrary::PixelFunction& fn, TextureWrap wrap) {
    Texture2D t;
    t.width = w;
    t.height = h;
    t.wrap = wrap;
    t.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color32 c = fn(x, y, w, h);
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
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    if (i + 3 >= pixels.size())
        return {};
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

const Texture2D* TextureLibrary::Add(std::string name, int width, int height,
                                     std::vector<std::uint8_t> pixels, TextureWrap wrap) {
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
    s.textures.erase(name);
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
    const Generator copy = *g;
    return Generate(std::string(name), copy.width, copy.height, copy.fn, copy.wrap);
}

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
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void TextureLibrary::Clear() {
    Store& s = GetStore();
    s.textures.clear();
    s.generators.clear();
}

}  // namespace kestrel

/*
 * Computes the pixels of ground, cloud and water textures from layered value noise. Hash gives
 * each lattice point a fixed value, TileNoise blends between points, TileFbm sums several scales
 * of that, and Make runs a per-texel function over the square and packs its four floats into
 * bytes. Nothing is stored between calls and the seeds are constants, so the size is the only
 * input.
 */
#include "frontend/look_textures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrel::frontend {

namespace {

// Unsigned arithmetic makes the overflow wrap predictably. The low 16 bits become a value from 0
// to 1, both ends included.
float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// The slope is zero at 0 and 1, so neighbouring cells join without a visible crease; 0.25 gives
// about 0.16.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Clamping comes first because converting an out-of-range float is undefined. Adding 0.5 rounds to
// nearest: 0.5 becomes 128.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Samples at texel centres, so size 4 gives u = 0.125, 0.375, 0.625, 0.875.
template <typename Fn>
LookPixels Make(int size, Fn&& texel) {
    LookPixels out;
    out.size = size;
    out.rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                            static_cast<std::size_t>(x)) *
                           4;
            const std::array<float, 4> c = texel(u, v);
            for (std::size_t k = 0; k < 4; ++k)
                out.rgba[i + k] = Byte(c[k]);
        }
    }
    return out;
}

}  // namespace

// Repeats every 1.0 in u and v. The period must be above 0, since lattice coordinates are taken
// modulo it.
float TileNoise(float u, float v, int period, int seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    // The second modulo handles negatives: with period 4, -1 wraps to 3, and 4 wraps to 0.
    auto at = [&](int cx, int cy) {
        return Hash(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
    };
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return a + (b - a) * ty;
}

// Doubling the period per octave keeps every layer repeating over the unit square. Dividing by the
// summed weights (0.875 for three octaves) keeps the result in 0..1; it needs at least one octave.
float TileFbm(float u, float v, int period, int octaves, int seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * TileNoise(u, v, period << o, seed + o * 17);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

// Each channel is a separate material's brightness around 0.5, so alpha holds sand and not
// opacity.
LookPixels GroundDetailPixels(int size) {
    return Make(size, [](float u, float v) -> std::array<float, 4> {
        // Grass: fine blades over darker and lighter clumps.
        const float clumps = TileFbm(u, v, 6, 3, 1);
        const float blades = TileNoise(u, v * 0.5f + 0.25f * TileNoise(u, v, 8, 9), 96, 2);
        const float grass = 0.5f + 0.55f * (clumps - 0.5f) + 0.32f * (blades - 0.5f);
        // Dirt: a mottled base with pebbles, light and dark.
        const float mottle = TileFbm(u, v, 8, 4, 3);
        const float cell = TileNoise(u, v, 48, 4);
        const float pebble = cell > 0.78f ? 0.22f : (cell < 0.18f ? -0.16f : 0.0f);
        const float dirt = 0.5f + 0.6f * (mottle - 0.5f) + pebble;
        // Rock: strata along one axis broken by cracks.
        const float warp = TileFbm(u, v, 4, 3, 5);
        // Six whole bands across v, so the pattern meets itself at the edge; the warp bends them.
        const float strata = 0.5f + 0.5f * std::sin((v * 6.0f + warp * 2.5f) * 6.2831853f);
        // Near zero where the noise crosses its middle level, which traces thin lines.
        const float crack = std::fabs(TileFbm(u, v, 5, 4, 6) - 0.5f);
        const float rock = 0.42f + 0.22f * strata + 0.35f * (TileFbm(u, v, 16, 3, 7) - 0.5f) -
                           (crack < 0.025f ? 0.25f : 0.0f);
        // Sand: wind ripples and grain.
        const float ripple =
            0.5f + 0.5f * std::sin((u * 10.0f + 0.6f * TileNoise(u, v, 4, 8)) * 6.2831853f);
        const float grain = TileNoise(u, v, 128, 10);
        const float sand = 0.5f + 0.16f * (ripple - 0.5f) + 0.2f * (grain - 0.5f);
        return {grass, dirt, rock, sand};
    });
}

LookPixels CloudPixels(int size) {
    return Make(size, [](float u, float v) -> std::array<float, 4> {
        const float big = TileFbm(u, v, 4, 5, 21);
        const float fine = TileFbm(u, v, 16, 3, 22);
        // Stretches contrast about the middle: 0.4 becomes 0.28.
        const float density = std::clamp((big - 0.5f) * 2.2f + 0.5f, 0.0f, 1.0f);
        return {density, fine, 0.0f, 1.0f};
    });
}

LookPixels WaterPixels(int size) {
    return Make(size, [](float u, float v) -> std::array<float, 4> {
        // The normal from the slope of a wave height made of noise octaves.
        const float e = 1.0f / 256.0f;
        auto height = [](float a, float b) { return TileFbm(a, b, 6, 4, 31); };
        const float h = height(u, v);
        const float dx = (height(u + e, v) - h) / e;
        const float dz = (height(u, v + e) - h) / e;
        const float k = 0.02f;
        const float foam = TileFbm(u, v, 12, 3, 33);
        // Slopes are negated so the normal leans away from the rise, then centred on 0.5: flat
        // water stores 128. The upward component is not stored, as blue carries foam.
        return {0.5f - dx * k, 0.5f - dz * k, foam, 1.0f};
    });
}

}  // namespace kestrel::frontend

#pragma once
/// The renderer's own procedural textures (no image files), RGBA8 with row 0 at the bottom,
/// all tiling seamlessly. Pure CPU code, quick enough to make on first use.

#include <cstdint>
#include <vector>

namespace kestrel::frontend {

struct LookPixels {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

/// Ground detail, one ground material per channel, each a brightness pattern about 0.5:
/// r grass (blades and clumps), g dirt (pebbles and ruts), b rock (cracked strata),
/// a sand (grains and wind ripples). One read gives every material's pattern.
LookPixels GroundDetailPixels(int size);

/// Cloud density in r (soft billows, about 40 % above one half), the same in g at a finer
/// scale for the edges.
LookPixels CloudPixels(int size);

/// Water ripples: r and g the surface normal's x and z (0.5 is flat), b a foam pattern.
LookPixels WaterPixels(int size);

/// Smooth periodic value noise in 0..1 with `period` cells across the unit square (u, v in
/// 0..1 tile), and its sum over octaves (each twice the cells, half the weight).
float TileNoise(float u, float v, int period, int seed);
float TileFbm(float u, float v, int period, int octaves, int seed);

}  // namespace kestrel::frontend

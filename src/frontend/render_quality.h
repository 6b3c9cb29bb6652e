#pragma once
/// How much the 3D view costs at each engine quality level: the resolution it is drawn at
/// (then scaled up to the window) and its multisampling. The UI and text are always drawn at
/// the window's full resolution. Pure arithmetic, no GL.

#include <array>
#include <string_view>

#include "engine/platform/quality.h"

namespace kestrel::frontend {

struct SceneQuality {
    /// Share of the window's width and height the scene is drawn at, in (0, 1].
    float scale = 1.0f;
    /// Multisampling samples per pixel; 0 for none.
    int samples = 0;
    /// The sun's shadow map, texels per side; 0 draws no shadows.
    int shadowMapSize = 0;
    /// How far from the camera shadows reach, world units (they fade out before it).
    float shadowDistance = 0.0f;
    /// Filtered shadow-map reads per pixel for the soft edge (each read compares 2×2 texels).
    int shadowTaps = 0;
    /// Fine ground detail near the camera, moving water normals and clouds.
    bool detail = false;
    /// From how far (world units to its nearest point) a piece of a large ground grid is drawn
    /// with every second grid line, and from how far with every fourth.
    float groundCoarseFrom = 40.0f;
    float groundCoarsestFrom = 90.0f;
};

/// One row per engine level. The game uses levels 0 to 2 as its low, medium and high (the
/// settings panel's three choices; start-up picks 2 on devices with enough memory, else 0);
/// the engine's higher levels draw as 2. Low draws 0.6 of the window (about a third of the
/// pixels) without shadows or close detail; medium 0.85 (about three quarters) with a 1024
/// shadow map over 45 m, one filtered read; high every pixel with 4 samples at the edges (on a
/// GPU; a software renderer gets no multisampling, see IsSoftwareRenderer), a 2048 shadow map
/// over 70 m and four filtered reads for a softer edge.
inline constexpr std::array<SceneQuality, kQualityLevelCount> kSceneQualityByLevel = {{
    {0.60f, 0, 0, 0.0f, 0, false, 30.0f, 70.0f},      // low
    {0.85f, 0, 1024, 45.0f, 1, true, 40.0f, 90.0f},   // medium
    {1.00f, 4, 2048, 70.0f, 4, true, 50.0f, 110.0f},  // high
    {1.00f, 4, 2048, 70.0f, 4, true, 50.0f, 110.0f},  // the engine's higher levels, as high
    {1.00f, 4, 2048, 70.0f, 4, true, 50.0f, 110.0f},
    {1.00f, 4, 2048, 70.0f, 4, true, 50.0f, 110.0f},
}};

// A multisample resolve cannot scale, so multisampled rows draw at the window's size.
static_assert([] {
    for (const SceneQuality& q : kSceneQualityByLevel) {
        if (q.scale <= 0.0f || q.scale > 1.0f || q.samples < 0 ||
            (q.samples > 0 && q.scale != 1.0f) || q.shadowMapSize < 0 ||
            (q.shadowMapSize > 0 && (q.shadowDistance <= 0.0f || q.shadowTaps < 1)))
            return false;
    }
    return true;
}());

/// The row for `level`; a level out of range uses the nearest one.
SceneQuality SceneQualityFor(int level);

/// True for a GL implementation that rasterises on the CPU (Mesa's llvmpipe and softpipe,
/// SwiftShader, the Windows and macOS software renderers), from its GL_RENDERER string. There
/// multisampling costs about as much as drawing the scene again, so it is not offered.
bool IsSoftwareRenderer(std::string_view renderer);

/// The buffer the scene is drawn into.
struct SceneBufferSize {
    int width = 1;
    int height = 1;
    /// 0 for none.
    int samples = 0;

    bool operator==(const SceneBufferSize&) const = default;
};

/// The scene buffer for a window of this drawable size at `level`, on a GL implementation that
/// offers up to `maxSamples` samples (GL_MAX_SAMPLES): at least 1×1 and never larger than the
/// window; the level's samples, or as many as there are when fewer, or none below 2.
SceneBufferSize SceneBufferFor(int windowWidth, int windowHeight, int level, int maxSamples);

}  // namespace kestrel::frontend

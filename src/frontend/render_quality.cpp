/*
 * Turns a quality level and a window size into the size and sample count of the scene's buffer,
 * and spots CPU renderers by substrings of their name.
 */
#include "frontend/render_quality.h"

#include <algorithm>
#include <cmath>

namespace kestrel::frontend {

SceneQuality SceneQualityFor(int level) {
    return kSceneQualityByLevel[static_cast<std::size_t>(ClampQualityLevel(level))];
}

// Each side is scaled and rounded on its own: 1280×720 at 0.85 gives 1088×612. A minimised window
// of zero size still yields one pixel.
SceneBufferSize SceneBufferFor(int windowWidth, int windowHeight, int level, int maxSamples) {
    const SceneQuality q = SceneQualityFor(level);
    auto scaled = [&](int size) {
        const int window = std::max(size, 1);
        const auto pixels = static_cast<int>(std::lround(static_cast<double>(window) * q.scale));
        return std::clamp(pixels, 1, window);
    };
    SceneBufferSize out;
    out.width = scaled(windowWidth);
    out.height = scaled(windowHeight);
    const int samples = std::min(q.samples, maxSamples);
    // One sample is no multisampling, so it becomes 0.
    out.samples = samples >= 2 ? samples : 0;
    return out;
}

bool IsSoftwareRenderer(std::string_view renderer) {
    for (const std::string_view name :
         {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "Software Renderer",
          "GDI Generic", "Microsoft Basic Render"}) {
        if (renderer.find(name) != std::string_view::npos)
            return true;
    }
    return false;
}

}  // namespace kestrel::frontend

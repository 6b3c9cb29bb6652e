/*
 * Moves RGBA8 images between memory and PNG files through stb, whose code is compiled into this
 * unit by the two implementation macros, and measures how far two images differ. Failed reads and
 * writes are logged and reported in the return value. The comparison keeps no state and touches no
 * files.
 */
#include "frontend/image.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace kestrel::frontend {

bool WritePng(const std::string& path, const RgbaImage& image) {
    // stb reads height rows of width × 4 bytes straight from the buffer, so the size must match
    // exactly: a 2×2 image needs 16 bytes.
    if (image.empty() ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Debug::LogError("[frontend] no image to write to " + path);
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        Debug::LogError("[frontend] cannot write " + path);
        return false;
    }
    return true;
}

std::optional<RgbaImage> ReadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand any file to RGBA; `channels` only receives the file's own
    // count, so sizes below use 4.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Debug::LogError("[frontend] cannot read " + path + ": " + stbi_failure_reason());
        return std::nullopt;
    }
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

ImageDifference CompareImages(const RgbaImage& a, const RgbaImage& b, int pixelThreshold) {
    ImageDifference d;
    d.sameSize =
        a.width == b.width && a.height == b.height && !a.empty() && a.rgba.size() == b.rgba.size();
    // Mismatched or empty images get the worst scores, but pixelsOverThreshold stays 0 and diff
    // stays empty, so check sameSize first.
    if (!d.sameSize) {
        d.maxChannelDifference = 255;
        d.meanDifference = 255.0;
        return d;
    }
    d.diff.width = a.width;
    d.diff.height = a.height;
    d.diff.rgba.resize(a.rgba.size());
    double sum = 0.0;
    const std::size_t pixels = static_cast<std::size_t>(a.width) * a.height;
    for (std::size_t p = 0; p < pixels; ++p) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int delta = std::abs(int{a.rgba[p * 4 + c]} - int{b.rgba[p * 4 + c]});
            worst = std::max(worst, delta);
            sum += delta;
            d.diff.rgba[p * 4 + c] = static_cast<std::uint8_t>(delta);
        }
        d.diff.rgba[p * 4 + 3] = 255;
        d.maxChannelDifference = std::max(d.maxChannelDifference, worst);
        // Strictly greater: deltas 3, 10, 0 with a threshold of 10 do not count.
        if (worst > pixelThreshold)
            ++d.pixelsOverThreshold;
    }
    d.meanDifference = sum / static_cast<double>(pixels * 3);
    return d;
}

}  // namespace kestrel::frontend

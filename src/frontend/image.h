#pragma once
/// RGBA8 images: PNG files in and out (stb_image / stb_image_write) and the tolerant
/// comparison the golden-image tests use.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::frontend {

/// Row 0 is the top row; 4 bytes per pixel, RGBA.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
};

/// Writes a PNG; false (with a "[frontend]" log line) when it cannot.
bool WritePng(const std::string& path, const RgbaImage& image);
/// Reads a PNG as RGBA; nothing (with a log line) when it cannot.
std::optional<RgbaImage> ReadPng(const std::string& path);

struct ImageDifference {
    bool sameSize = false;
    /// Largest difference of one channel of one pixel, 0–255.
    int maxChannelDifference = 0;
    /// Mean over all channels of all pixels, 0–255.
    double meanDifference = 0.0;
    /// Pixels with some channel differing by more than the per-pixel threshold.
    std::size_t pixelsOverThreshold = 0;
    /// |a − b| per channel, alpha opaque, for looking at.
    RgbaImage diff;
};

/// Compares two images channel by channel (alpha ignored); `pixelThreshold` counts pixels.
ImageDifference CompareImages(const RgbaImage& a, const RgbaImage& b, int pixelThreshold);

}  // namespace kestrel::frontend

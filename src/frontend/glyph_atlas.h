#pragma once
/// The glyph atlas: one GL texture (single channel, coverage) holding every glyph drawn so far,
/// keyed by font set, face, glyph index and pixel size. It grows as needed: when a glyph no
/// longer fits, the texture doubles and every glyph is packed again; at the largest size it is
/// emptied and refilled by what is drawn next. Front-end internal (GL).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "frontend/gl_program.h"
#include "frontend/text_shaper.h"

namespace kestrel::frontend {

class GlyphAtlas {
public:
    struct Entry {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< texture coordinates, v0 at the glyph's top
        int width = 0, height = 0;             ///< pixels; 0 for blanks
        int left = 0, top = 0;                 ///< offsets from the pen on the baseline
    };

    explicit GlyphAtlas(int initialSize = 512, int maxSize = 4096);
    ~GlyphAtlas();

    /// Creates the texture; false when GL refuses.
    bool Init();
    /// The glyph's place in the atlas, rasterising it on first use. `setIndex` tells apart
    /// font sets (regular, bold) sharing the atlas.
    Entry Get(FontSet& fonts, int setIndex, FontId font, std::uint32_t glyph, int pixelSize);
    GLuint texture() const { return texture_.get(); }
    int size() const { return size_; }
    /// Bumped every time entries move (growth or emptying): positions taken earlier are stale.
    std::uint64_t generation() const { return generation_; }
    std::size_t glyphCount() const { return entries_.size(); }

private:
    struct Stored {
        Entry entry;
        GlyphBitmap bitmap;
        int x = 0, y = 0;
    };
    struct Packer;

    bool Place(Stored& stored);
    void Regrow(int newSize);
    void UploadAll();
    void SetUv(Stored& stored) const;

    int size_;
    int maxSize_;
    GlTexture texture_;
    std::unique_ptr<Packer> packer_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Stored> entries_;
    std::uint64_t generation_ = 0;
};

}  // namespace kestrel::frontend

/*
 * Packs rasterized glyphs into one single-channel texture, mirrored in a CPU image. Get serves
 * cached glyphs; a new one is rasterized, packed into the image and uploaded. When packing fails
 * the atlas doubles up to its maximum size, and after that it drops everything and starts again.
 * Both rebuilds change texture coordinates and raise generation_, so entries returned earlier no
 * longer match the texture. Init must run before Get.
 */
#include "frontend/glyph_atlas.h"

#include <algorithm>

#include "engine/core/log.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace kestrel::frontend {

namespace {
constexpr int kPadding = 1;

// Bits 56–63 hold the set, 48–55 the font, 32–47 the size and 0–31 the glyph. Set 1, font value 2,
// size 24, glyph 5 gives 0x0102001800000005. A font value must fit in 8 bits, or it would spill
// into the set.
std::uint64_t Key(int setIndex, FontId font, std::uint32_t glyph, int pixelSize) {
    return (static_cast<std::uint64_t>(setIndex & 0xFF) << 56) |
           (static_cast<std::uint64_t>(font) << 48) |
           (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 32) | glyph;
}
}  // namespace

// The context points into nodes, so the vector must live as long as it and never be resized. One
// node per pixel of width lets stb pack without rounding widths up.
struct GlyphAtlas::Packer {
    stbrp_context context{};
    std::vector<stbrp_node> nodes;
    explicit Packer(int size) : nodes(static_cast<std::size_t>(size)) {
        stbrp_init_target(&context, size, size, nodes.data(), size);
    }
};

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : size_(initialSize), maxSize_(std::max(initialSize, maxSize)) {}
GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::Init() {
    texture_.reset(NewGlTexture());
    packer_ = std::make_unique<Packer>(size_);
    pixels_.assign(static_cast<std::size_t>(size_) * size_, 0);
    UploadAll();
    return texture_.get() != 0;
}

void GlyphAtlas::UploadAll() {
    glBindTexture(GL_TEXTURE_2D, texture_.get());
    // Rows are tightly packed bytes; GL's default alignment of 4 would skew images whose width is
    // not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// At atlas size 256, a glyph at x = 1 with width 10 spans u from 1/256 to 11/256.
void GlyphAtlas::SetUv(Stored& s) const {
    const float inv = 1.0f / static_cast<float>(size_);
    s.entry.u0 = static_cast<float>(s.x) * inv;
    s.entry.v0 = static_cast<float>(s.y) * inv;
    s.entry.u1 = static_cast<float>(s.x + s.bitmap.width) * inv;
    s.entry.v1 = static_cast<float>(s.y + s.bitmap.height) * inv;
}

bool GlyphAtlas::Place(Stored& s) {
    // Blank glyphs such as spaces take no room and count as placed.
    if (s.bitmap.width == 0 || s.bitmap.height == 0)
        return true;
    stbrp_rect rect{};
    // A 10 × 12 glyph reserves 12 × 14 and sits one pixel in; the zero border keeps linear
    // filtering from picking up its neighbours.
    rect.w = s.bitmap.width + 2 * kPadding;
    rect.h = s.bitmap.height + 2 * kPadding;
    if (!stbrp_pack_rects(&packer_->context, &rect, 1) || !rect.was_packed)
        return false;
    s.x = rect.x + kPadding;
    s.y = rect.y + kPadding;
    for (int row = 0; row < s.bitmap.height; ++row) {
        std::copy_n(s.bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row) * s.bitmap.width,
                    s.bitmap.width,
                    pixels_.begin() + static_cast<std::ptrdiff_t>(s.y + row) * size_ + s.x);
    }
    SetUv(s);
    return true;
}

// Places the stored glyphs again from their kept bitmaps, without rasterizing. newSize may equal
// the current size, which simply resets the packer and image.
void GlyphAtlas::Regrow(int newSize) {
    size_ = newSize;
    packer_ = std::make_unique<Packer>(size_);
    pixels_.assign(static_cast<std::size_t>(size_) * size_, 0);
    ++generation_;
    // Tallest first packs tightest.
    std::vector<Stored*> order;
    order.reserve(entries_.size());
    for (auto& [key, stored] : entries_)
        order.push_back(&stored);
    std::sort(order.begin(), order.end(),
              [](const Stored* a, const Stored* b) { return a->bitmap.height > b->bitmap.height; });
    for (Stored* s : order)
        Place(*s);
    UploadAll();
}

GlyphAtlas::Entry GlyphAtlas::Get(FontSet& fonts, int setIndex, FontId font, std::uint32_t glyph,
                                  int pixelSize) {
    const std::uint64_t key = Key(setIndex, font, glyph, pixelSize);
    if (auto it = entries_.find(key); it != entries_.end())
        return it->second.entry;

    Stored s;
    s.bitmap = fonts.Rasterize(font, glyph, pixelSize);
    s.entry.width = s.bitmap.width;
    s.entry.height = s.bitmap.height;
    s.entry.left = s.bitmap.left;
    s.entry.top = s.bitmap.top;
    // The emptied bitmap makes Place succeed, and the blank entry is cached, so the warning is not
    // repeated on each lookup.
    if (s.bitmap.width + 2 * kPadding > maxSize_ || s.bitmap.height + 2 * kPadding > maxSize_) {
        Debug::LogWarning("[text] glyph too large for the atlas; not drawn");
        s.bitmap = {};
        s.entry.width = s.entry.height = 0;
    }
    if (!Place(s)) {
        bool placed = false;
        while (!placed && size_ < maxSize_) {
            // With a maximum of 1500, a size of 1000 grows to 1500 rather than 2000.
            Regrow(std::min(size_ * 2, maxSize_));
            placed = Place(s);
        }
        if (!placed) {
            // Full at the largest size: start over with what is drawn from now on.
            entries_.clear();
            // With no entries left, this yields a blank image of the same size and a new
            // generation.
            Regrow(size_);
            Place(s);
        }
        entries_.emplace(key, s);
        // Regrow uploaded before the new glyph was copied in, so the whole image goes up again.
        UploadAll();
        return s.entry;
    }
    // Nothing else moved, so only the new glyph's rectangle is sent.
    if (s.bitmap.width > 0) {
        glBindTexture(GL_TEXTURE_2D, texture_.get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, s.x, s.y, s.bitmap.width, s.bitmap.height, GL_RED,
                        GL_UNSIGNED_BYTE, s.bitmap.pixels.data());
    }
    entries_.emplace(key, s);
    return s.entry;
}

}  // namespace kestrel::frontend

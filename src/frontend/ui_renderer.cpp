/*
 * Draws the 2D interface with one shader and one vertex buffer, in pixels with the origin at the
 * bottom left and y up. Draw runs the text and ad code twice: the first pass only fills the glyph
 * atlas and its vertices are dropped, the second builds the frame. All shapes and glyphs end in
 * Quad, which appends six vertices to a shared list; UseTexture marks where the texture changes,
 * and Submit uploads the list once and issues a draw call per non-empty batch. With no depth test,
 * the order of appending is the order of painting. Init has to succeed before Draw is called, and
 * text layouts are cached across passes and frames.
 */
#include "frontend/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "frontend/ad_overlay.h"
#include "frontend/focus_ring.h"
#include "frontend/rich_text.h"
#include "frontend/scene_renderer.h"

namespace kestrel::frontend {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Vertex modes.
constexpr float kModeTexture = 0.0f;
// These numbers have to match the branches of kUiFragment, which gets the mode as a float and
// rounds it back to an int. In this mode the atlas's red channel scales the alpha.
constexpr float kModeGlyph = 1.0f;
constexpr float kModeRoundedRect = 2.0f;
constexpr float kModeEllipse = 3.0f;
// Matches no branch of the fragment shader, so the vertex colour passes through unchanged except
// for the fill test.
constexpr float kModeSolid = 4.0f;

// The locations have to follow the order of the attribute table in Init. aPos is in pixels: on a
// screen 1280 wide, x = 320 becomes 320 / 1280 * 2 - 1 = -0.5.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec2 aLocal;
layout(location = 6) in vec2 aFillCenter;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
out vec2 vLocal;
flat out vec2 vFillCenter;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    vLocal = aLocal;
    vFillCenter = aFillCenter;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape: mode, corner radius, half width, half height (pixels).
// vFill: kind (0 none, 1 horizontal, 2 vertical, 3 radial), then for linear fills the amount
// and the origin (0 or 1), for radial ones the start angle, the swept angle and the direction.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
in vec2 vLocal;
flat in vec2 vFillCenter;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    int mode = int(vShape.x + 0.5);
    vec4 c = vColor;
    vec2 halfSize = max(vShape.zw, vec2(0.5));
    if (mode == 0) {
        c *= texture(uTex, vUv);
    } else if (mode == 1) {
        c.a *= texture(uTex, vUv).r;
    } else if (mode == 2) {
        float r = min(vShape.y, min(halfSize.x, halfSize.y));
        vec2 q = abs(vLocal) - (halfSize - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (mode == 3) {
        vec2 n = vLocal / halfSize;
        float d = (length(n) - 1.0) * min(halfSize.x, halfSize.y);
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    int fill = int(vFill.x + 0.5);
    if (fill == 1 || fill == 2) {
        vec2 t = vLocal / (2.0 * halfSize) + 0.5;
        float s = fill == 1 ? t.x : t.y;
        if (vFill.z > 0.5) s = 1.0 - s;
        if (s > vFill.y) discard;
    } else if (fill == 3) {
        vec2 d = vLocal - vFillCenter;
        float a = atan(d.y, d.x) - vFill.y;
        a *= vFill.w;
        a = mod(a, 6.28318530718);
        if (a > vFill.z) discard;
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// Anchors not listed, the left ones included, fall through to Left; VerticalOf does the same with
// Top.
HorizontalAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return HorizontalAlign::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return HorizontalAlign::Right;
        default:
            return HorizontalAlign::Left;
    }
}

VerticalAlign VerticalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return VerticalAlign::Middle;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return VerticalAlign::Bottom;
        default:
            return VerticalAlign::Top;
    }
}

/// Byte offset of code point `chars` in UTF-8 text (the end when past it).
std::size_t ByteOfCharacter(std::string_view text, int chars) {
    std::size_t i = 0;
    // Each round steps over one lead byte and then its continuation bytes (10xxxxxx). In "aéb" (4
    // bytes) with chars = 2, i goes to 1, then over both bytes of é to 3. A zero or negative count
    // gives 0.
    for (int n = 0; n < chars && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

}  // namespace

// Twenty floats, 80 bytes, uploaded as they lie in memory. Fields may change places because Init
// uses offsetof, but a new or resized field also needs a change in Init's table and in the vertex
// shader.
struct UiRenderer::Vertex {
    float pos[2];
    float uv[2];
    float color[4];
    float shape[4];
    float fill[4];
    // Pixel offset from the quad's centre. The fragment shader measures corners, ellipses and
    // fills with it, so it has to agree with the half sizes in shape.
    float local[2];
    float fillCenter[2];
};

// An estimate: the atlas counted at one byte per texel, plus the capacity of the CPU-side vertex
// vector, which may exceed what the last frame uploaded.
std::size_t UiRenderer::gpuBytes() const {
    return static_cast<std::size_t>(atlas_.size()) * static_cast<std::size_t>(atlas_.size()) +
           vertices_.capacity() * sizeof(Vertex);
}

// Held by pointer in layouts_, so a reference to an entry stays valid while the map grows.
// lastUsed is the value of frame_ at the latest lookup and decides when Draw evicts the entry.
struct UiRenderer::CachedLayout {
    TextLayout layout;
    std::uint64_t lastUsed = 0;
};

// Defined here, where Vertex and CachedLayout are complete types, because destroying the
// containers that hold them needs their full definitions.
UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

// Takes over both font sets and needs a current GL context. bold may be null, in which case bold
// text uses the regular set; without a regular set Draw returns early. The fonts stay moved in
// even when the result is false.
bool UiRenderer::Init(std::unique_ptr<FontSet> regular, std::unique_ptr<FontSet> bold) {
    regular_ = std::move(regular);
    bold_ = std::move(bold);
    if (!program_.Build("ui", kUiVertex, kUiFragment))
        return false;
    if (!atlas_.Init())
        return false;
    vao_.reset(NewGlVertexArray());
    vbo_.reset(NewGlBuffer());
    // The vertex array records, for each attribute, the buffer bound at the time of
    // glVertexAttribPointer, so both binds have to come before the loop below.
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    struct Attribute {
        GLint size;
        std::size_t offset;
    };
    // The position in this table is the shader location.
    const Attribute attributes[] = {
        {2, offsetof(Vertex, pos)},        {2, offsetof(Vertex, uv)},
        {4, offsetof(Vertex, color)},      {4, offsetof(Vertex, shape)},
        {4, offsetof(Vertex, fill)},       {2, offsetof(Vertex, local)},
        {2, offsetof(Vertex, fillCenter)},
    };
    for (GLuint i = 0; i < std::size(attributes); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(attributes[i].offset));
    }
    glBindVertexArray(0);
    // Bound for batches whose texture is 0. White leaves the vertex colour unchanged when
    // multiplied in.
    white_.reset(NewGlTexture());
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Call this before appending quads that sample `texture`: the new batch begins at the current
// vertex count. Solid, rounded and elliptical quads skip the call and ride in whichever batch is
// open, since their shader branches do not read uTex. That saves draw calls when they sit between
// glyphs.
void UiRenderer::UseTexture(GLuint texture) {
    if (prefetching_)
        return;
    if (!batches_.empty() && batches_.back().texture == texture)
        return;
    batches_.push_back({texture, vertices_.size()});
}

// Relies on Draw having set the program, the blend state and the vertex array.
void UiRenderer::Submit() {
    // One upload for the whole frame: rewriting a buffer that queued draws still read makes
    // the driver finish them first, which would serialise every batch.
    if (!vertices_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        // A batch ends where the next one begins. Draw opens a white batch at vertex 0, so if the
        // first quad is textured the second batch starts at 0 too, and the empty first one is
        // skipped. Batches can't be sorted by texture, because overlapping quads depend on their
        // order.
        for (std::size_t b = 0; b < batches_.size(); ++b) {
            const std::size_t first = batches_[b].first;
            const std::size_t end =
                b + 1 < batches_.size() ? batches_[b + 1].first : vertices_.size();
            if (end <= first)
                continue;
            glBindTexture(GL_TEXTURE_2D, batches_[b].texture ? batches_[b].texture : white_.get());
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first),
                         static_cast<GLsizei>(end - first));
            ++drawCalls_;
        }
    }
    // Clearing keeps the capacity, so later frames seldom need to allocate.
    vertices_.clear();
    batches_.clear();
}

// Appends two triangles to the open batch without choosing a texture; that is up to the caller.
// Radius, fill and fill centre stay zero from the value-initialised Vertex, which the shader reads
// as "no fill"; ShapeQuad overwrites them afterwards.
void UiRenderer::Quad(const Rect& r, float u0, float v0, float u1, float v1, const Color& c,
                      float mode) {
    // (u0, v0) at the bottom-left corner, (u1, v1) at the top-right.
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto vertex = [&](float x, float y, float u, float v, float lx, float ly) {
        Vertex out{};
        out.pos[0] = x;
        out.pos[1] = y;
        out.uv[0] = u;
        out.uv[1] = v;
        out.color[0] = c.r;
        out.color[1] = c.g;
        out.color[2] = c.b;
        out.color[3] = c.a;
        out.shape[0] = mode;
        out.shape[2] = hw;
        out.shape[3] = hh;
        out.local[0] = lx;
        out.local[1] = ly;
        return out;
    };
    const Vertex a = vertex(r.xMin(), r.yMin(), u0, v0, -hw, -hh);
    const Vertex b = vertex(r.xMax(), r.yMin(), u1, v0, hw, -hh);
    const Vertex cc = vertex(r.xMax(), r.yMax(), u1, v1, hw, hh);
    const Vertex d = vertex(r.xMin(), r.yMax(), u0, v1, -hw, hh);
    vertices_.insert(vertices_.end(), {a, b, cc, a, cc, d});
}

// Appends a Quad, then writes the corner radius and fill data into its vertices. The values are
// the same on all six because the shader takes them as flat inputs. `fill` may be null, and an
// image that isn't Filled leaves the fill kind at 0.
void UiRenderer::ShapeQuad(const Rect& r, const Color& c, float mode, float radius,
                           const Image* fill) {
    // An index rather than a pointer, since appending may move the vector's storage.
    const std::size_t first = vertices_.size();
    Quad(r, 0.0f, 0.0f, 1.0f, 1.0f, c, mode);
    float f[4] = {0, 0, 0, 0};
    float center[2] = {0, 0};
    if (fill && fill->type == ImageType::Filled) {
        const float amount = fill->fillAmount();
        const int origin = static_cast<int>(fill->fillOrigin);
        const float hw = r.width * 0.5f, hh = r.height * 0.5f;
        switch (fill->fillMethod) {
            case FillMethod::Horizontal:
            case FillMethod::Vertical:
                f[0] = fill->fillMethod == FillMethod::Horizontal ? 1.0f : 2.0f;
                f[1] = amount;
                // Origin 1 makes the shader measure from the right or the top. With amount 0.3, a
                // pixel at 0.9 of the width becomes s = 0.1 and is kept, while one at 0.5 stays
                // 0.5 and is discarded.
                f[2] = origin == 1 ? 1.0f : 0.0f;
                break;
            case FillMethod::Radial360: {
                // Start pointing at the origin side: bottom, right, top, left.
                static constexpr float kStart[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
                f[0] = 3.0f;
                // The mask keeps the index within the four entries whatever the origin holds.
                f[1] = kStart[origin & 3];
                // Example: origin 2 (top), clockwise, amount 0.25 gives start π/2, sweep π/2,
                // direction -1. A pixel to the right (angle 0) yields π/2 and is kept; one to the
                // left (angle π) yields -π/2, wrapped to 3π/2, and is discarded. So the top right
                // quarter shows.
                f[2] = amount * 2.0f * kPi;
                break;
            }
            case FillMethod::Radial180: {
                // Centre on the origin edge (bottom, left, top, right), sweeping across.
                static constexpr float kCx[4] = {0, -1, 0, 1};
                static constexpr float kCy[4] = {-1, 0, 1, 0};
                static constexpr float kStart[4] = {kPi, kPi / 2, 0.0f, -kPi / 2};
                f[0] = 3.0f;
                f[1] = kStart[origin & 3];
                // A full fill is half a turn, because seen from the middle of an edge the quad
                // spans only 180 degrees.
                f[2] = amount * kPi;
                // Measured from the quad's centre, like vLocal: origin 0 on a 100 by 40 image
                // gives (0, -20), the middle of the bottom edge.
                center[0] = kCx[origin & 3] * hw;
                center[1] = kCy[origin & 3] * hh;
                break;
            }
            case FillMethod::Radial90: {
                // Centre on a corner: bottom-left, top-left, top-right, bottom-right.
                static constexpr float kCx[4] = {-1, -1, 1, 1};
                static constexpr float kCy[4] = {-1, 1, 1, -1};
                static constexpr float kStart[4] = {kPi / 2, 0.0f, -kPi / 2, kPi};
                f[0] = 3.0f;
                f[1] = kStart[origin & 3];
                // From a corner the quad spans a quarter turn, so amount 0.5 sweeps π/4.
                f[2] = amount * kPi / 2.0f;
                center[0] = kCx[origin & 3] * hw;
                center[1] = kCy[origin & 3] * hh;
                break;
            }
        }
        // Clockwise on screen is the negative angle direction (y up).
        f[3] = fill->fillClockwise ? -1.0f : 1.0f;
    }
    for (std::size_t i = first; i < vertices_.size(); ++i) {
        vertices_[i].shape[1] = radius;
        std::copy(f, f + 4, vertices_[i].fill);
        vertices_[i].fillCenter[0] = center[0];
        vertices_[i].fillCenter[1] = center[1];
    }
}

// Sorts out the cases from cheap to costly: nothing visible, shapes the shader computes by itself,
// then textured sprites, which are tiled, stretched or cut into nine slices. Expects to run in the
// second pass of Draw, as its quads depend on the batches set up there.
void UiRenderer::DrawImage(SceneRenderer& scene, const Image& image) {
    const Color color = image.drawColor();
    if (color.a <= 0.0f)
        return;
    const Rect rect = image.DrawRect();
    if (rect.width <= 0.0f || rect.height <= 0.0f)
        return;
    // The shader discards only what lies strictly beyond the amount, so a zero fill could still
    // leave pixels exactly on the start edge.
    if (image.type == ImageType::Filled && image.fillAmount() <= 0.0f)
        return;
    const Canvas* canvas = image.canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const Sprite& sprite = image.sprite;
    const Image* fill = image.type == ImageType::Filled ? &image : nullptr;

    if (!sprite || sprite.shape == SpriteShape::Solid) {
        ShapeQuad(rect, color, kModeSolid, 0.0f, fill);
        return;
    }
    if (sprite.shape == SpriteShape::RoundedRect) {
        // The radius is scaled from canvas units to pixels: 12 at scale 2 is 24. The shader limits
        // it to half the shorter side, so a large radius gives a pill shape.
        ShapeQuad(rect, color, kModeRoundedRect, sprite.cornerRadius * scale, fill);
        return;
    }
    if (sprite.shape == SpriteShape::Circle) {
        ShapeQuad(rect, color, kModeEllipse, 0.0f, fill);
        return;
    }
    const Texture2D* texture = scene.FindTexture(sprite.texture);
    const GLuint gl = scene.TextureFor(texture);
    // Without a GL texture the image still shows as a plain rectangle in its colour. `texture` is
    // dereferenced only after this check.
    if (!gl) {
        ShapeQuad(rect, color, kModeSolid, 0.0f, fill);
        return;
    }
    UseTexture(gl);
    const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
    Rect src = sprite.rect;
    if (src.width <= 0.0f || src.height <= 0.0f)
        src = Rect(0, 0, tw, th);
    // Sprite rectangles are in texture pixels: x from 64 to 128 in a texture 256 wide gives u from
    // 0.25 to 0.5. An empty rectangle was replaced by the whole texture above.
    const float u0 = src.xMin() / tw, u1 = src.xMax() / tw;
    const float v0 = src.yMin() / th, v1 = src.yMax() / th;
    const Vector4 border = sprite.border;
    const bool sliced = image.type == ImageType::Sliced &&
                        (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0);
    // Tiling works with uvs beyond 1, which can repeat a whole texture but not a region of one. A
    // Tiled sprite cut from a larger texture is therefore stretched by the branch further down.
    const bool wholeTexture =
        src.xMin() <= 0.0f && src.yMin() <= 0.0f && src.width >= tw && src.height >= th;
    if (image.type == ImageType::Tiled && wholeTexture) {
        // Repeats at the texture's own size (texture pixels × canvas scale).
        const float repeatsX = rect.width / std::max(1.0f, tw * scale);
        const float repeatsY = rect.height / std::max(1.0f, th * scale);
        // For a rect 300 wide, a texture 64 wide and scale 1.5, repeatsX is 300 / 96 = 3.125, so
        // the last copy is cut off at the right edge.
        Quad(rect, 0.0f, 0.0f, repeatsX, repeatsY, color, kModeTexture);
        return;
    }
    if (!sliced) {
        const std::size_t first = vertices_.size();
        // ShapeQuad instead of Quad, so that a Filled image gets its fill data. The fill is tested
        // on vLocal, not on the uvs, so remapping them below does not move the cut.
        ShapeQuad(rect, color, kModeTexture, 0.0f, fill);
        // ShapeQuad gave 0..1 uvs; map them into the sprite's region.
        for (std::size_t i = first; i < vertices_.size(); ++i) {
            vertices_[i].uv[0] = u0 + vertices_[i].uv[0] * (u1 - u0);
            vertices_[i].uv[1] = v0 + vertices_[i].uv[1] * (v1 - v0);
        }
        return;
    }
    // Nine slices: the borders keep their size (texture pixels × canvas scale), the middle
    // stretches. Borders wider than the rect shrink to fit.
    float bl = border.x * scale, bb = border.y * scale, br = border.z * scale,
          bt = border.w * scale;
    // Borders of 20 + 20 in a rect 30 wide give kx = 0.75, so each side becomes 15 and the middle
    // column vanishes. The small floor avoids dividing by zero when only the other axis has
    // borders.
    const float kx = std::min(1.0f, rect.width / std::max(bl + br, 1e-3f));
    const float ky = std::min(1.0f, rect.height / std::max(bb + bt, 1e-3f));
    bl *= kx;
    br *= kx;
    bb *= ky;
    bt *= ky;
    const float xs[4] = {rect.xMin(), rect.xMin() + bl, rect.xMax() - br, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bb, rect.yMax() - bt, rect.yMax()};
    // The uvs use the unscaled borders, as these are texture pixels. When the borders shrink on
    // screen, their whole artwork is squeezed rather than cropped.
    const float us[4] = {u0, (src.xMin() + border.x) / tw, (src.xMax() - border.z) / tw, u1};
    const float vs[4] = {v0, (src.yMin() + border.y) / th, (src.yMax() - border.w) / th, v1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const Rect cell = Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]);
            // A missing border or a squeezed-out middle gives a cell of no size.
            if (cell.width <= 0.0f || cell.height <= 0.0f)
                continue;
            Quad(cell, us[i], vs[j], us[i + 1], vs[j + 1], color, kModeTexture);
        }
    }
}

// Returns the cached layout, making it on the first request. The reference stays good until Draw
// evicts old entries at the end of a frame.
const UiRenderer::CachedLayout& UiRenderer::LayoutFor(const std::string& plain,
                                                      const LayoutOptions& o, FontSet& fonts) {
    // The key has to hold everything that affects the layout, so a new field in LayoutOptions must
    // be added here or texts would share wrong layouts. Colour is left out on purpose: it is
    // applied per glyph when drawing, and a fading text keeps its entry.
    std::string key = plain;
    key += '\x1f';
    key += std::to_string(o.pixelSize) + ',' + std::to_string(o.boxWidth) + ',' +
           std::to_string(o.boxHeight) + ',' + std::to_string(static_cast<int>(o.horizontal)) +
           ',' + std::to_string(static_cast<int>(o.vertical)) + ',' + (o.wrap ? "w" : "n") + ',' +
           std::to_string(o.lineSpacing) + ',' + std::to_string(static_cast<int>(o.language)) +
           ',' + (&fonts == bold_.get() ? "b" : "r");
    // Inserts a null pointer when the key is new, which is how a miss is recognised.
    auto& slot = layouts_[key];
    if (!slot) {
        slot = std::make_unique<CachedLayout>();
        slot->layout = LayoutText(fonts, plain, o);
    }
    slot->lastUsed = frame_;
    return *slot;
}

// Translates a Text's settings into LayoutOptions for the overload above. Only the size of the box
// is passed on, not its position, so a text that moves without resizing hits the cache.
const UiRenderer::CachedLayout& UiRenderer::LayoutFor(const Text& text, const std::string& plain,
                                                      float pixelSize, const Rect& box,
                                                      TextLanguage language, FontSet& fonts) {
    LayoutOptions o;
    o.pixelSize = pixelSize;
    o.boxWidth = box.width;
    o.boxHeight = box.height;
    o.horizontal = HorizontalOf(text.alignment);
    o.vertical = VerticalOf(text.alignment);
    o.wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    o.lineSpacing = text.lineSpacing;
    o.language = language;
    return LayoutFor(plain, o, fonts);
}

void UiRenderer::GlyphQuad(const ShapedGlyph& g, FontSet& fonts, int setIndex, int pixelSize,
                           const Rect& box, const Color& c) {
    // In the first pass of Draw, this lookup is what brings the glyph into the atlas.
    const GlyphAtlas::Entry e = atlas_.Get(fonts, setIndex, g.font, g.glyph, pixelSize);
    // Blanks such as spaces have no bitmap.
    if (e.width == 0)
        return;
    UseTexture(atlas_.texture());
    // The pen position is rounded to whole pixels so that bitmap texels fall on screen pixels and
    // stay sharp.
    const float x = std::round(box.xMin() + g.x) + static_cast<float>(e.left);
    // The layout counts y downwards from the top of the box, the screen upwards. With yMax 200,
    // g.y 30, e.top 12 and height 15, the top is at 182 and the quad's bottom at 167.
    const float top = std::round(box.yMax() - g.y) + static_cast<float>(e.top);
    const Rect quad(x, top - static_cast<float>(e.height), static_cast<float>(e.width),
                    static_cast<float>(e.height));
    // v1 goes to the bottom corner because glyph bitmaps store their top row first.
    Quad(quad, e.u0, e.v1, e.u1, e.v0, c, kModeGlyph);
}

// Draws one text and, if its input field has the focus, the caret. It runs once to fill the atlas
// and once to draw, so the font set, glyphs and pixel size it asks for have to come out the same
// both times.
void UiRenderer::DrawText(const Text& text, double seconds, TextLanguage language) {
    // The focused field's text goes on even when empty, so that its caret is visible.
    const bool hasCaret = &text == caretText_;
    if (text.text.empty() && !hasCaret)
        return;
    Color color = text.drawColor();
    if (color.a <= 0.0f)
        return;
    const RectTransform* rt = text.rectTransform();
    if (!rt)
        return;
    const Rect box = rt->ScreenRect();
    const Canvas* canvas = text.canvas();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Scaled elements (a pulsing label) scale their text too.
    const float authored = rt->rect().height * scale;
    // Compares the height on screen with the one the canvas scale alone would give. Height 40 at
    // canvas scale 2 makes 80; if the screen rect is 88 high, scale becomes 2 * 1.1 = 2.2.
    if (authored > 0.0f && box.height > 0.0f)
        scale *= box.height / authored;
    const bool wantBold = text.fontStyle == FontStyle::Bold ||
                          text.fontStyle == FontStyle::BoldAndItalic ||
                          text.font.face() == FontFace::SansBold;
    FontSet& fonts = (wantBold && bold_) ? *bold_ : *regular_;
    // Tells the two sets apart in the atlas, since the same glyph index can mean different shapes
    // in different fonts.
    const int setIndex = (&fonts == bold_.get()) ? 1 : 0;

    RichText rich;
    // A text with the caret keeps its tags as ordinary characters: removing them would shift the
    // byte offsets that caretByte_ is compared with.
    if (text.supportRichText && !hasCaret) {
        rich = ParseRichText(text.text);
    } else {
        rich.plain = text.text;
    }

    int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
    if (text.resizeTextForBestFit) {
        // The largest size between the limits whose layout fits the box.
        const int lo = std::max(1, static_cast<int>(std::lround(text.resizeTextMinSize * scale)));
        const int hi = std::max(lo, static_cast<int>(std::lround(text.resizeTextMaxSize * scale)));
        int a = lo, b = hi;
        // Binary search, on the assumption that a larger size never fits where a smaller one did
        // not. If even the minimum is too big, it is used anyway. The sizes tried land in the
        // layout cache, so later frames with the same text and box only look them up.
        while (a < b) {
            // Rounding up is what ends the loop: with a = 10 and b = 11, mid is 11, and either a
            // becomes 11 or b becomes 10. Rounding down would give 10 again and again.
            const int mid = (a + b + 1) / 2;
            const TextLayout& l =
                LayoutFor(text, rich.plain, static_cast<float>(mid), box, language, fonts).layout;
            if (l.width <= box.width + 0.5f && l.height <= box.height + 0.5f) {
                a = mid;
            } else {
                b = mid - 1;
            }
        }
        pixelSize = a;
    }
    const TextLayout& layout =
        LayoutFor(text, rich.plain, static_cast<float>(pixelSize), box, language, fonts).layout;

    const float px = static_cast<float>(pixelSize);
    const float firstBaseline = layout.glyphs.empty() ? 0.0f : layout.glyphs.front().y;
    const bool truncate = text.verticalOverflow == VerticalWrapMode::Truncate;
    for (const ShapedGlyph& g : layout.glyphs) {
        // Lines below the box are cut (the first line always shows).
        if (truncate && g.y > firstBaseline + 0.5f &&
            g.y + fonts.descender() * px > box.height + 0.5f) {
            continue;
        }
        Color c = color;
        // Clusters are byte offsets into rich.plain, the string that was shaped. The tag's colour
        // replaces the text's, but the alphas multiply, so a text fading out takes its tagged
        // words along.
        if (auto tagged = rich.ColorAt(g.cluster)) {
            c = *tagged;
            c.a *= color.a;
        }
        GlyphQuad(g, fonts, setIndex, pixelSize, box, c);
    }

    // The caret blinks with a period of 1.06 seconds and shows during the first half.
    if (hasCaret && std::fmod(seconds, 1.06) < 0.53) {
        float x = 0.0f;
        float baseline = fonts.ascender() * px;
        bool found = false;
        for (const ShapedGlyph& g : layout.glyphs) {
            // The caret stands before the first glyph that begins at or after its byte. In "ab"
            // with the caret after the a, caretByte_ is 1 and the x of b is used.
            if (g.cluster >= caretByte_) {
                x = g.x;
                baseline = g.y;
                found = true;
                break;
            }
        }
        // The caret is behind the last glyph, so it goes to that glyph's trailing edge.
        if (!found && !layout.glyphs.empty()) {
            const ShapedGlyph& last = layout.glyphs.back();
            x = last.x + last.advance;
            baseline = last.y;
        } else if (!found) {
            // With no glyphs there is nothing to measure from, so the caret goes where the
            // alignment would put a first line. In a box 40 high with a line box of 24, Middle
            // gives top = 8.
            const HorizontalAlign h = HorizontalOf(text.alignment);
            x = h == HorizontalAlign::Left     ? 0.0f
                : h == HorizontalAlign::Center ? box.width * 0.5f
                                               : box.width;
            const VerticalAlign v = VerticalOf(text.alignment);
            const float lineBox = (fonts.ascender() + fonts.descender()) * px;
            const float top = v == VerticalAlign::Top      ? 0.0f
                              : v == VerticalAlign::Middle ? (box.height - lineBox) * 0.5f
                                                           : box.height - lineBox;
            baseline = top + fonts.ascender() * px;
        }
        const float width = std::max(1.0f, std::round(scale * 1.5f));
        // The rect starts at its bottom edge: the baseline turned into y up, less the descender.
        // Its height then spans a full line from descender to ascender.
        const Rect caret(std::round(box.xMin() + x), box.yMax() - baseline - fonts.descender() * px,
                         width, (fonts.ascender() + fonts.descender()) * px);
        ShapeQuad(caret, Color(color.r, color.g, color.b, color.a), kModeSolid, 0.0f, nullptr);
    }
}

// The counterpart of DrawText for ad labels: the size is already in screen pixels, tags are not
// parsed, and the text wraps and is centred vertically.
void UiRenderer::DrawLabel(const AdLabel& label, TextLanguage language) {
    if (label.text.empty() || label.color.a <= 0.0f || label.box.width <= 0.0f ||
        label.box.height <= 0.0f) {
        return;
    }
    FontSet& fonts = (label.bold && bold_) ? *bold_ : *regular_;
    const int setIndex = (&fonts == bold_.get()) ? 1 : 0;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(label.pixelSize)));
    LayoutOptions o;
    // The layout uses the rounded size, the one the glyphs are rasterised at, so that advances and
    // bitmaps agree.
    o.pixelSize = static_cast<float>(pixelSize);
    o.boxWidth = label.box.width;
    o.boxHeight = label.box.height;
    o.horizontal = label.align;
    o.vertical = VerticalAlign::Middle;
    o.wrap = true;
    o.language = language;
    const TextLayout& layout = LayoutFor(label.text, o, fonts).layout;
    for (const ShapedGlyph& g : layout.glyphs)
        GlyphQuad(g, fonts, setIndex, pixelSize, label.box, label.color);
}

// Paints back to front: banners first, then the overlay's backdrop over them, its panel and the
// contents. It also runs in the atlas pass, because the labels need their glyphs there.
void UiRenderer::DrawAdLayer(const AdLayerLayout& ads, TextLanguage language) {
    for (const BannerStripLayout& banner : ads.banners) {
        ShapeQuad(banner.rect, banner.color, kModeSolid, 0.0f, nullptr);
        DrawLabel(banner.label, language);
    }
    const AdOverlayLayout& o = ads.overlay;
    if (!o.visible)
        return;
    // A quarter of the button's height, at most 16: a button 40 high gets 10, and from 64 upwards
    // the cap applies. The panel shares this radius.
    const float radius = std::min(o.closeButton.height * 0.25f, 16.0f);
    ShapeQuad(o.screen, o.backdrop, kModeSolid, 0.0f, nullptr);
    ShapeQuad(o.panel, o.panelColor, kModeRoundedRect, radius, nullptr);
    DrawLabel(o.heading, language);
    DrawLabel(o.title, language);
    DrawLabel(o.countdown, language);
    ShapeQuad(o.closeButton, o.closeColor, kModeRoundedRect, radius, nullptr);
    DrawLabel(o.closeLabel, language);
}

void UiRenderer::Draw(SceneRenderer& scene, int width, int height, double seconds,
                      TextLanguage language, const AdLayerLayout* ads) {
    ++frame_;
    drawCalls_ = 0;
    width_ = width;
    height_ = height;
    if (width <= 0 || height <= 0 || !regular_)
        return;

    // Worked out afresh each frame, before either text pass, because DrawText compares against
    // this pointer. caretByte_ means something only while the pointer is set.
    caretText_ = nullptr;
    if (InputField* field = UiInput::focusedField()) {
        if (field->isActiveAndEnabled() && field->textComponent) {
            caretText_ = field->textComponent.get();
            caretByte_ = ByteOfCharacter(field->text(), field->caretPosition());
        }
    }

    // Fetched once, so both passes see the same graphics in the same order.
    const std::vector<Graphic*> graphics = UiDrawList();

    // Rasterise every glyph first: the atlas may grow while filling, which moves glyphs that
    // vertices already waiting to be drawn would point at.
    prefetching_ = true;
    for (Graphic* g : graphics) {
        if (const auto* text = dynamic_cast<const Text*>(g))
            DrawText(*text, seconds, language);
    }
    if (ads)
        DrawAdLayer(*ads, language);
    prefetching_ = false;
    // The first pass left quads here, carets and ad panels among them, and its glyph uvs may be
    // out of date if the atlas grew.
    vertices_.clear();
    batches_.clear();
    // Gives quads that come before any UseTexture call a batch to belong to; without it Submit
    // would not draw them.
    batches_.push_back({white_.get(), 0});

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's alpha builds up as coverage: 0.5 over an
    // opaque pixel gives 0.5 + 1 * 0.5 = 1. With the colour factors it would drop to 0.25 + 0.5 =
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    // Unit 0 matches glActiveTexture below, and so the unit Submit binds its textures to.
    glUniform1i(program_.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_.get());

    // List order is paint order: later graphics cover earlier ones.
    for (Graphic* g : graphics) {
        if (const auto* image = dynamic_cast<const Image*>(g)) {
            DrawImage(scene, *image);
        } else if (const auto* text = dynamic_cast<const Text*>(g)) {
            DrawText(*text, seconds, language);
        }
    }
    // The keyboard and controller focus, over the UI.
    if (UiFocus::visible()) {
        for (const FocusBar& bar : LayoutFocusRing(UiFocus::focusedScreenRect(), height))
            ShapeQuad(bar.rect, bar.color, kModeSolid, 0.0f, nullptr);
    }
    // Ads cover the game's UI, as a phone's ad views do; the activity indicator stays on top.
    if (ads)
        DrawAdLayer(*ads, language);
    AddActivityIndicator(width, height, seconds);
    Submit();
    glBindVertexArray(0);
    // Depth testing and face culling stay off, so a pass that needs them has to enable them
    // itself.
    glDisable(GL_BLEND);

    // Layouts not used for a while (texts that changed or went away).
    if (frame_ % 300 == 0) {
        // Runs after Submit, when no reference from LayoutFor is still in use. As the check comes
        // only every 300 frames, an unused layout lives for 301 to 600 frames.
        std::erase_if(layouts_,
                      [this](const auto& e) { return frame_ - e.second->lastUsed > 300; });
    }
}

// Adds the platform's busy spinner to the vertex list, if it is shown. It uses only computed
// shapes, so it needs no texture and no glyphs.
void UiRenderer::AddActivityIndicator(int width, int height, double seconds) {
    const PlatformServices& platform = Platform::Get();
    if (!platform.isActivityIndicatorShown() || width <= 0 || height <= 0)
        return;
    const ActivityIndicatorStyle style = platform.activityIndicatorStyle();
    const bool large =
        style == ActivityIndicatorStyle::Large || style == ActivityIndicatorStyle::InversedLarge;
    const bool inversed = style == ActivityIndicatorStyle::InversedLarge ||
                          style == ActivityIndicatorStyle::InversedSmall;
    // Follows the screen height with a floor of 10 pixels: at 1080 high, large gives 48.6 and
    // small gives 27.
    const float radius = std::max(10.0f, static_cast<float>(height) * (large ? 0.045f : 0.025f));
    const float cx = static_cast<float>(width) * 0.5f;
    const float cy = static_cast<float>(height) * 0.5f;
    const Color dot = inversed ? Color{0.2f, 0.2f, 0.22f, 1.0f} : Color::white();
    const Color backdrop =
        inversed ? Color{1.0f, 1.0f, 1.0f, 0.55f} : Color{0.0f, 0.0f, 0.0f, 0.45f};

    const float box = radius * 3.0f;
    ShapeQuad(Rect(cx - box * 0.5f, cy - box * 0.5f, box, box), backdrop, kModeRoundedRect,
              radius * 0.5f, nullptr);
    constexpr int kDots = 12;
    // The head moves on twelve dots a second, one full turn. At 2.5 seconds it is 30 % 12 = 6, the
    // dot at the bottom.
    const int head = static_cast<int>(std::floor(seconds * kDots)) % kDots;
    const float dotRadius = radius * 0.17f;
    for (int i = 0; i < kDots; ++i) {
        // Clockwise from the top; the head is brightest and the tail fades.
        const float angle = kPi / 2.0f - static_cast<float>(i) * 2.0f * kPi / kDots;
        // Adding kDots keeps the remainder from going negative: head 1 and dot 3 give (1 - 3 + 12)
        // % 12 = 10.
        const int age = (head - i + kDots) % kDots;
        Color c = dot;
        // Falls from 1 at the head (age 0) to 0.2 at age 11, so the oldest dot is still visible.
        c.a = 1.0f - 0.8f * static_cast<float>(age) / (kDots - 1);
        const float x = cx + std::cos(angle) * radius * 0.8f;
        const float y = cy + std::sin(angle) * radius * 0.8f;
        ShapeQuad(Rect(x - dotRadius, y - dotRadius, dotRadius * 2.0f, dotRadius * 2.0f), c,
                  kModeEllipse, 0.0f, nullptr);
    }
}

}  // namespace kestrel::frontend

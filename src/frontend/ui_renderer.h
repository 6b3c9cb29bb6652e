#pragma once
/// Draws the UI over the 3D view: every graphic of UiDrawList() in order (images with sprites,
/// shapes and fills, texts with the shaped-text layout, the caret of the focused input field),
/// over it the ad layer (banners, the full-screen ad) and, over everything, the activity
/// indicator. Front-end internal (GL).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/geometry.h"
#include "frontend/gl_program.h"
#include "frontend/glyph_atlas.h"
#include "frontend/text_shaper.h"

namespace kestrel {
class Image;
class Text;
class InputField;
}  // namespace kestrel

namespace kestrel::frontend {

class SceneRenderer;
struct AdLabel;
struct AdLayerLayout;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();

    /// `regular` must be set; `bold` may be null (bold text then uses the regular faces).
    bool Init(std::unique_ptr<FontSet> regular, std::unique_ptr<FontSet> bold);
    /// Draws the UI, over it the ad layer when given, and over both the activity indicator when
    /// the platform shows it, into the bound framebuffer of this size. `seconds` drives the caret
    /// blink and the spinner; `language` picks CJK glyph forms.
    void Draw(SceneRenderer& scene, int width, int height, double seconds, TextLanguage language,
              const AdLayerLayout* ads = nullptr);

    int drawCalls() const { return drawCalls_; }
    /// GPU memory of the glyph atlas (one byte a texel) and the vertex buffer, bytes; UI
    /// textures are the scene renderer's and counted there.
    std::size_t gpuBytes() const;
    FontSet* fonts() const { return regular_.get(); }

private:
    struct Vertex;
    struct CachedLayout;

    void DrawImage(SceneRenderer& scene, const Image& image);
    void DrawText(const Text& text, double seconds, TextLanguage language);
    void DrawLabel(const AdLabel& label, TextLanguage language);
    void DrawAdLayer(const AdLayerLayout& ads, TextLanguage language);
    void GlyphQuad(const ShapedGlyph& g, FontSet& fonts, int setIndex, int pixelSize,
                   const Rect& box, const Color& c);
    void Quad(const Rect& r, float u0, float v0, float u1, float v1, const Color& c, float mode);
    void ShapeQuad(const Rect& r, const Color& c, float mode, float radius, const Image* fill);
    void AddActivityIndicator(int width, int height, double seconds);
    /// Starts a batch with this texture unless the current one has it (solid shapes sample no
    /// texture and join any batch).
    void UseTexture(GLuint texture);
    /// Uploads the frame's vertices once and draws every batch.
    void Submit();

    const CachedLayout& LayoutFor(const Text& text, const std::string& plain, float pixelSize,
                                  const Rect& box, TextLanguage language, FontSet& fonts);
    const CachedLayout& LayoutFor(const std::string& plain, const LayoutOptions& options,
                                  FontSet& fonts);

    GlProgram program_;
    GlVertexArray vao_;
    GlBuffer vbo_;
    GlTexture white_;
    GlyphAtlas atlas_;
    std::unique_ptr<FontSet> regular_;
    std::unique_ptr<FontSet> bold_;
    struct Batch {
        GLuint texture;
        std::size_t first;
    };
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    bool prefetching_ = false;
    int width_ = 0, height_ = 0;
    int drawCalls_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::string, std::unique_ptr<CachedLayout>> layouts_;
    // The focused input field's text component and where its caret goes (bytes).
    const Text* caretText_ = nullptr;
    std::size_t caretByte_ = 0;
};

}  // namespace kestrel::frontend

#pragma once
/// Draws the 3D view of a world: every enabled camera by depth, mesh renderers with their
/// materials, the sun and a few point lights, fog and the sky. Front-end internal (GL).
///
/// GPU caches: meshes by Mesh::id() and textures by Texture2D::id, both immutable assets that
/// outlive scenes, so a reloaded scene draws at once from the cache. Entries that have not been
/// drawn for a while (a scene that is gone) are released; a later use uploads them again.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "frontend/gl_program.h"

namespace kestrel {
class World;
class Camera;
class Mesh;
struct Texture2D;
}  // namespace kestrel

namespace kestrel::frontend {

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int culled = 0;
    std::size_t cachedMeshes = 0;
    std::size_t cachedTextures = 0;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();

    /// Builds the shaders; false (logged) when the GL context cannot run them.
    bool Init();
    /// Draws every camera of `world` into the bound framebuffer of this size (pixels).
    void Draw(World& world, int width, int height);
    /// Releases every GPU resource the caches hold (the library was cleared, or shutdown).
    void DropCaches();
    const RenderStats& stats() const { return stats_; }

    /// The GL texture for a library texture (uploaded on first use), 0 when it is unknown.
    GLuint TextureFor(const Texture2D* texture);
    /// The library texture of that name, or nullptr with one warning per unknown name.
    const Texture2D* FindTexture(const std::string& name);

private:
    struct GpuMesh;
    struct GpuTexture;
    struct DrawItem;

    GpuMesh* MeshFor(const Mesh& mesh);
    void DrawCamera(Camera& camera, int width, int height);
    void DrawSky(const Matrix4x4& inverseViewProjection);
    void EvictUnused();

    GlProgram meshProgram_;
    GlProgram skyProgram_;
    GlVertexArray emptyVao_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_set<std::string> missingTextures_;
    GlTexture whiteTexture_;
    std::uint64_t frame_ = 0;
    RenderStats stats_;
    std::vector<DrawItem> items_;
};

}  // namespace kestrel::frontend

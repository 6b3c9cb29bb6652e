#pragma once
/// Draws the 3D view of a world: every enabled camera by depth, mesh renderers with their
/// materials (lit, unlit, see-through, blended ground, water), the sun with its shadows fitted
/// to the view, light from the sky and the ground, a few point lights, fog matched to the sky,
/// and the sky with the sun and clouds. Front-end internal (GL).
///
/// Per frame: the sun's shadow map is drawn from the shadow casters around the part of the
/// main camera's view the quality level gives shadows to (render_quality.h), then each camera
/// draws its opaque objects near to far, the sky behind them, then the see-through objects
/// and water far to near.
///
/// Draw calls: objects of the same mesh and surface (texture, tiling, gloss, emission; the
/// colour may differ) are drawn as instances of one draw, the opaque ones together where the
/// nearest of them is, the see-through ones when they follow one another far to near; the
/// shadow map's casters likewise by mesh. A large ground grid is drawn in pieces, culled one by
/// one, each with fewer triangles further away (engine/render/grid_levels.h; the distances
/// are the quality level's).
///
/// GPU caches: meshes by Mesh::id() and textures by Texture2D::id, both immutable assets that
/// outlive scenes, so a reloaded scene draws at once from the cache. Entries that have not been
/// drawn for a while (a scene that is gone) are released; a later use uploads them again.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"
#include "engine/render/mesh.h"
#include "frontend/gl_program.h"
#include "frontend/particles.h"
#include "frontend/render_quality.h"

namespace kestrel {
class World;
class Camera;
class Mesh;
class Material;
struct Texture2D;
}  // namespace kestrel

namespace kestrel::frontend {

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int culled = 0;
    std::size_t cachedMeshes = 0;
    std::size_t cachedTextures = 0;
    /// Objects in the sun's shadow map this frame (0 with shadows off).
    int shadowCasters = 0;
    /// 1 when the shadow map was kept from the frame before (no caster moved, the sun and the
    /// view's shadow sphere stayed), 0 when it was drawn.
    int shadowMapsKept = 0;
    /// Objects' mesh pieces drawn this frame; the mesh program draws those of the same mesh and
    /// surface as instances of one draw, so there are fewer draw calls.
    int instances = 0;
    /// Particles drawn in the main view this frame (dust, rain).
    int particles = 0;
    /// Triangles of the objects drawn in the cameras' views, and into the sun's shadow map
    /// (0 when the map was kept): on a software renderer each costs vertex work and binning on
    /// the thread that draws.
    int triangles = 0;
    int shadowTriangles = 0;
    /// GPU memory the renderer holds: cached mesh buffers and the instance buffers, textures
    /// (with their mip levels) and the shadow map, bytes.
    std::size_t meshBytes = 0;
    std::size_t textureBytes = 0;
    std::size_t shadowBytes = 0;
    /// With pass timing on (SetTimePasses): the shadow map's drawing until the GPU was done, ms.
    double shadowMs = 0.0;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();

    /// Builds the shaders; false (logged) when the GL context cannot run them.
    bool Init();
    /// The quality level's shadows and detail, used from the next Draw.
    void SetQuality(const SceneQuality& quality) { quality_ = quality; }
    /// Waits for the GPU around the shadow map and times it (RenderStats::shadowMs); for
    /// finding where a frame's time goes, it costs frame time.
    void SetTimePasses(bool on) { timePasses_ = on; }
    /// Makes the look textures and the shadow map of `quality` now (at start-up, behind the
    /// splash), so the first frame of a scene does not.
    void Prepare(const SceneQuality& quality);
    /// Draws a speck with every program in each state a frame of `quality` uses (opaque and
    /// blended, each kind of texture, the shadow map) into one pixel of the bound framebuffer,
    /// which the next frame clears. A software renderer builds a shader's code on its first
    /// draw in a new state; this moves that work to a frame the player does not wait for (the
    /// splash).
    void Warm(const SceneQuality& quality);
    /// Makes the library's textures (their pixels, then their GPU copies with mip levels) one
    /// after another for about `budgetMs`; true once every one is made. Called over the
    /// splash's frames, so the menu's first frame finds them made.
    bool WarmTextures(double budgetMs);
    /// Uploads the library's meshes that are not on the GPU yet, one after another for about
    /// `budgetMs`; true once every one is. Called while the splash shows, after the menu's
    /// meshes were made, so the menu's first frame finds them uploaded.
    bool WarmMeshes(double budgetMs);
    /// Draws every camera of `world` into the bound framebuffer of this size (pixels).
    void Draw(World& world, int width, int height);
    /// Releases every GPU resource the caches hold (the library was cleared, or shutdown).
    void DropCaches();
    const RenderStats& stats() const { return stats_; }
    const ParticleSystem& particles() const { return particles_; }

    /// The GL texture for a library texture (uploaded on first use), 0 when it is unknown.
    GLuint TextureFor(const Texture2D* texture);
    /// The library texture of that name, or nullptr with one warning per unknown name.
    const Texture2D* FindTexture(const std::string& name);

private:
    struct GpuMesh;
    struct GpuTexture;
    struct DrawItem;
    struct Lights;
    struct InstanceData;
    struct DrawOp;

    GpuMesh* MeshFor(const Mesh& mesh);
    void DrawCamera(Camera& camera, int width, int height, bool withShadows);
    void DrawSky(const Matrix4x4& inverseViewProjection, const Lights& lights);
    /// The particles over the drawn view, blended, far to near.
    void DrawParticles(const Matrix4x4& viewProjection, const Camera& camera);
    /// Draws the shadow map for `camera`'s view; false when there is nothing to shadow.
    bool DrawShadowMap(Camera& camera, float aspect, const Lights& lights);
    /// Makes the shadow map and its frame buffer `size` texels a side; false when the driver
    /// cannot (shadows are then off).
    bool EnsureShadowMap(int size);
    void SetLightUniforms(GlProgram& program, const Lights& lights, const Vector3& eye,
                          float farPlane, bool withShadows);
    GLuint LookTexture(GlTexture& texture, int which);
    /// The frame's draws from the sorted items (ops_), with the instances of the merged ones.
    void BuildDrawOps(const std::function<const Material&(const DrawItem&)>& materialOf);
    /// instances_ into the next of the instance buffers (used in turn, so a draw does not
    /// write one that a frame before may still read).
    void UploadInstances();
    void EvictUnused();

    // Locations of the uniforms set per draw, looked up once.
    struct DrawUniforms {
        GLint model = -1, normal = -1, color = -1, uvST = -1, lit = -1, emission = -1;
        GLint deep = -1, flow = -1, offset = -1, depthMap = -1, gloss = -1, shadowTaps = -1;
        void Find(GlProgram& program);
    };

    // Each lit program without the sun's shadows and close detail (0), with the detail only
    // (1), with one filtered shadow read per pixel (2) and with four (3).
    static constexpr int kLightVariants = 4;
    GlProgram meshPrograms_[kLightVariants];
    GlProgram terrainPrograms_[kLightVariants];
    GlProgram waterPrograms_[kLightVariants];
    DrawUniforms meshUniforms_[kLightVariants];
    DrawUniforms terrainUniforms_[kLightVariants];
    DrawUniforms waterUniforms_[kLightVariants];
    GlProgram shadowProgram_;
    GlProgram particleProgram_;
    GlVertexArray particleVao_;
    GlBuffer particleVbo_;
    ParticleSystem particles_;
    int particleScene_ = -1;  // the build index the particles belong to
    std::vector<ParticleVertex> particleVertices_;
    GlProgram skyProgram_;
    SceneQuality quality_;
    // The sun's shadow map: a depth texture compared on reads (filtered 2×2), its frame buffer,
    // and world to shadow-map texture coordinates; a 1×1 stand-in is bound when there are no
    // shadows.
    GlTexture shadowMap_;
    GlFramebuffer shadowFramebuffer_;
    GlTexture noShadow_;
    int shadowMapSize_ = 0;
    bool shadowsUnsupported_ = false;
    Matrix4x4 shadowMatrix_;
    float shadowTexel_ = 0.0f;
    float shadowWorldTexel_ = 0.0f;
    // What the shadow map was drawn from (the sun's view, each caster's mesh, pose and
    // pieces), so an unchanged scene keeps it instead of drawing it again.
    struct ShadowCaster {
        const GpuMesh* gpu = nullptr;
        std::uint64_t meshId = 0;
        Matrix4x4 model;
        std::vector<SubMesh> ranges;
    };
    struct ShadowView {
        Matrix4x4 lightViewProjection;
        int size = 0;
        std::vector<ShadowCaster> casters;
    };
    static bool SameShadowView(const ShadowView& a, const ShadowView& b);
    ShadowView shadowView_;
    bool shadowViewValid_ = false;
    GlTexture groundDetail_;
    GlTexture clouds_;
    GlTexture waves_;
    GlVertexArray emptyVao_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_set<std::string> missingTextures_;
    GlTexture whiteTexture_;
    std::uint64_t frame_ = 0;
    RenderStats stats_;
    std::vector<DrawItem> items_;
    std::vector<DrawOp> ops_;
    std::vector<int> opOfItem_;
    std::vector<int> instanceCursor_;
    std::vector<InstanceData> instances_;
    GlBuffer defaultInstance_;
    std::array<GlBuffer, 4> instanceBuffers_;
    std::array<std::size_t, 4> instanceCapacity_{};
    std::size_t instanceRing_ = 0;
    // Mesa's llvmpipe or another renderer on the CPU (render_quality.h).
    bool softwareRenderer_ = false;
    bool timePasses_ = false;
    std::unique_ptr<Mesh> warmMesh_;
    // The library textures still to make ahead of use; listed on the first WarmTextures.
    std::vector<std::string> texturesToWarm_;
    bool texturesListed_ = false;
};

}  // namespace kestrel::frontend

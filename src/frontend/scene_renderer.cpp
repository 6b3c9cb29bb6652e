#include "frontend/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace kestrel::frontend {

namespace {

// Frames an unused mesh or texture stays on the GPU (about ten seconds at 60 fps).
constexpr std::uint64_t kEvictAfterFrames = 600;
constexpr int kMaxPointLights = 4;

// Lighting and fog are worked out per vertex: the meshes are low-poly with flat faces, where
// this looks the same as per pixel, and it keeps the software renderer fast.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvST;
uniform int uLit;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
uniform vec3 uCamPos;
uniform int uFogMode;
uniform vec3 uFogParams;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out float vFog;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vUv = aUv * uUvST.xy + uUvST.zw;
    vColor = aColor;
    vec3 light = vec3(1.0);
    if (uLit == 1) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        light = uAmbient + uSunColor * max(dot(n, uSunDir), 0.0);
        for (int i = 0; i < uPointCount; ++i) {
            vec3 toLight = uPointPosRange[i].xyz - world.xyz;
            float d = length(toLight);
            float fall = clamp(1.0 - d / uPointPosRange[i].w, 0.0, 1.0);
            light += uPointColor[i] * fall * fall * max(dot(n, toLight / max(d, 1e-4)), 0.0);
        }
    }
    vLight = light;
    float f = 1.0;
    if (uFogMode != 0) {
        float d = length(world.xyz - uCamPos);
        if (uFogMode == 1) {
            f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
        } else if (uFogMode == 2) {
            f = exp(-uFogParams.z * d);
        } else {
            float k = uFogParams.z * d;
            f = exp(-k * k);
        }
    }
    vFog = f;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in float vFog;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uEmission;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor * texture(uTex, vUv);
    vec3 rgb = base.rgb * vLight + uEmission;
    fragColor = vec4(mix(uFogColor, rgb, vFog), base.a);
}
)";

// A full-screen triangle; the fragment finds its view ray and shades a sky gradient.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                          : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

std::array<float, 9> NormalMatrix(const Matrix4x4& model) {
    const Matrix4x4 n = model.inverse().transpose();
    // Column-major 3x3 from the upper-left of the 4x4.
    return {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
}

/// The six planes of a view-projection (a·x + b·y + c·z + d ≥ 0 inside).
std::array<std::array<float, 4>, 6> FrustumPlanes(const Matrix4x4& vp) {
    std::array<std::array<float, 4>, 6> planes{};
    for (int i = 0; i < 3; ++i) {
        for (int s = 0; s < 2; ++s) {
            auto& p = planes[static_cast<std::size_t>(i * 2 + s)];
            const float sign = s == 0 ? 1.0f : -1.0f;
            for (int c = 0; c < 4; ++c)
                p[static_cast<std::size_t>(c)] = vp(3, c) + sign * vp(i, c);
        }
    }
    return planes;
}

bool BoxOutside(const std::array<std::array<float, 4>, 6>& planes, const Bounds& box) {
    const Vector3 c = box.center;
    const Vector3 e = box.extents;
    for (const auto& p : planes) {
        const float dist = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
        const float radius = std::fabs(p[0]) * e.x + std::fabs(p[1]) * e.y + std::fabs(p[2]) * e.z;
        if (dist + radius < 0.0f)
            return true;
    }
    return false;
}

Vector3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

/// The world box of a local box under a transform.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        extents[row] =
            std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    }
    Bounds out;
    out.center = c;
    out.extents = extents;
    return out;
}

// A submesh is drawn in one piece, or, when it is large (terrain), in pieces of nearby
// triangles that are culled one by one.
struct MeshPiece {
    SubMesh range;
    Bounds localBounds;
    bool culledAlone = false;
};

// Submeshes above twice this many triangles are drawn in pieces of about this size.
constexpr int kPieceTriangles = 2048;

/// Reorders the triangles of `range` in `indices` into square cells of the mesh's ground plan
/// (x, z) and gives one piece per non-empty cell; a small submesh stays one piece.
std::vector<MeshPiece> SplitIntoPieces(const Mesh& mesh, SubMesh range,
                                       std::vector<GLuint>& indices) {
    const int triangles = range.indexCount / 3;
    if (triangles <= 2 * kPieceTriangles)
        return {{range, {}, false}};
    Vector3 lo = mesh.vertices[indices[static_cast<std::size_t>(range.indexStart)]];
    Vector3 hi = lo;
    for (int i = range.indexStart; i < range.indexStart + range.indexCount; ++i) {
        const Vector3 v = mesh.vertices[indices[static_cast<std::size_t>(i)]];
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    const int cells = std::clamp(
        static_cast<int>(std::ceil(std::sqrt(static_cast<float>(triangles) / kPieceTriangles))), 1,
        16);
    const float sx = std::max(hi.x - lo.x, 1e-6f) / static_cast<float>(cells);
    const float sz = std::max(hi.z - lo.z, 1e-6f) / static_cast<float>(cells);
    std::vector<std::vector<GLuint>> buckets(static_cast<std::size_t>(cells * cells));
    for (int t = 0; t < triangles; ++t) {
        const auto first = static_cast<std::size_t>(range.indexStart + t * 3);
        const Vector3 centroid =
            (mesh.vertices[indices[first]] + mesh.vertices[indices[first + 1]] +
             mesh.vertices[indices[first + 2]]) /
            3.0f;
        const int cx = std::clamp(static_cast<int>((centroid.x - lo.x) / sx), 0, cells - 1);
        const int cz = std::clamp(static_cast<int>((centroid.z - lo.z) / sz), 0, cells - 1);
        auto& bucket = buckets[static_cast<std::size_t>(cz * cells + cx)];
        bucket.insert(bucket.end(), indices.begin() + static_cast<std::ptrdiff_t>(first),
                      indices.begin() + static_cast<std::ptrdiff_t>(first + 3));
    }
    std::vector<MeshPiece> pieces;
    auto at = static_cast<std::size_t>(range.indexStart);
    for (const auto& bucket : buckets) {
        if (bucket.empty())
            continue;
        MeshPiece piece;
        piece.range.indexStart = static_cast<int>(at);
        piece.range.indexCount = static_cast<int>(bucket.size());
        piece.culledAlone = true;
        Vector3 plo = mesh.vertices[bucket.front()];
        Vector3 phi = plo;
        for (GLuint i : bucket) {
            plo = Vector3::Min(plo, mesh.vertices[i]);
            phi = Vector3::Max(phi, mesh.vertices[i]);
        }
        piece.localBounds = BoundsFromMinMax(plo, phi);
        std::copy(bucket.begin(), bucket.end(), indices.begin() + static_cast<std::ptrdiff_t>(at));
        at += bucket.size();
        pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace

struct SceneRenderer::GpuMesh {
    GlVertexArray vao;
    GlBuffer vbo;
    GlBuffer ibo;
    std::vector<std::vector<MeshPiece>> submeshes;
    std::uint64_t lastUsed = 0;
};

struct SceneRenderer::GpuTexture {
    GlTexture texture;
    std::uint64_t lastUsed = 0;
};

struct SceneRenderer::DrawItem {
    const GpuMesh* mesh;
    SubMesh range;
    const Material* material;
    Matrix4x4 model;
    float distance;
    bool transparent;
};

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init() {
    if (!meshProgram_.Build("mesh", kMeshVertex, kMeshFragment))
        return false;
    if (!skyProgram_.Build("sky", kSkyVertex, kSkyFragment))
        return false;
    emptyVao_.reset(NewGlVertexArray());
    whiteTexture_.reset(NewGlTexture());
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, whiteTexture_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void SceneRenderer::DropCaches() {
    meshes_.clear();
    textures_.clear();
}

SceneRenderer::GpuMesh* SceneRenderer::MeshFor(const Mesh& mesh) {
    auto it = meshes_.find(mesh.id());
    if (it != meshes_.end()) {
        it->second->lastUsed = frame_;
        return it->second.get();
    }
    if (!mesh.IsValid() || mesh.vertices.empty() || mesh.triangles.empty()) {
        Debug::LogWarning("[render] mesh \"" + mesh.name + "\" is not drawable; skipped");
        meshes_.emplace(mesh.id(), nullptr);
        return nullptr;
    }
    const Mesh* source = &mesh;
    Mesh withNormals;
    if (mesh.normals.size() != mesh.vertices.size()) {
        withNormals = mesh;
        withNormals.RecalculateNormals();
        source = &withNormals;
    }
    std::vector<Vertex> vertices(source->vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        const Vector3 p = source->vertices[i];
        const Vector3 n = source->normals[i];
        v.position[0] = p.x;
        v.position[1] = p.y;
        v.position[2] = p.z;
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
        const Vector2 uv = i < source->uv.size() ? source->uv[i] : Vector2::zero();
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
        const Color c = i < source->colors.size() ? source->colors[i] : Color::white();
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
    }
    std::vector<GLuint> indices(source->triangles.begin(), source->triangles.end());
    std::vector<std::vector<MeshPiece>> pieces;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        pieces.push_back(SplitIntoPieces(*source, mesh.GetSubMesh(s), indices));
    }

    auto gpu = std::make_unique<GpuMesh>();
    gpu->vao.reset(NewGlVertexArray());
    gpu->vbo.reset(NewGlBuffer());
    gpu->ibo.reset(NewGlBuffer());
    glBindVertexArray(gpu->vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    gpu->submeshes = std::move(pieces);
    gpu->lastUsed = frame_;
    GpuMesh* raw = gpu.get();
    meshes_[mesh.id()] = std::move(gpu);
    return raw;
}

GLuint SceneRenderer::TextureFor(const Texture2D* texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return 0;
    auto it = textures_.find(texture->id);
    if (it != textures_.end()) {
        it->second->lastUsed = frame_;
        return it->second->texture.get();
    }
    auto gpu = std::make_unique<GpuTexture>();
    gpu->texture.reset(NewGlTexture());
    glBindTexture(GL_TEXTURE_2D, gpu->texture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels.data());
    const GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (texture->filter == TextureFilter::Point) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Bilinear within the nearest mip level: half the texture reads of trilinear.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    gpu->lastUsed = frame_;
    const GLuint name = gpu->texture.get();
    textures_[texture->id] = std::move(gpu);
    return name;
}

const Texture2D* SceneRenderer::FindTexture(const std::string& name) {
    const Texture2D* texture = TextureLibrary::Find(name);
    if (!texture && missingTextures_.insert(name).second) {
        Debug::LogWarning("[render] no texture \"" + name + "\"; drawn without it");
    }
    return texture;
}

void SceneRenderer::EvictUnused() {
    if (frame_ % 120 != 0)
        return;
    std::erase_if(meshes_, [this](const auto& e) {
        return e.second && frame_ - e.second->lastUsed > kEvictAfterFrames;
    });
    std::erase_if(textures_, [this](const auto& e) {
        return frame_ - e.second->lastUsed > kEvictAfterFrames;
    });
}

void SceneRenderer::Draw(World& world, int width, int height) {
    (void)world;  // cameras, renderers and lights are found through their registries
    ++frame_;
    stats_ = {};
    if (width <= 0 || height <= 0)
        return;
    for (Camera* camera : Camera::allCameras()) {
        DrawCamera(*camera, width, height);
        ++stats_.cameras;
    }
    EvictUnused();
    stats_.cachedMeshes = meshes_.size();
    stats_.cachedTextures = textures_.size();
}

void SceneRenderer::DrawSky(const Matrix4x4& inverseViewProjection) {
    skyProgram_.Use();
    glUniformMatrix4fv(skyProgram_.Uniform("uInvViewProj"), 1, GL_FALSE, inverseViewProjection.m);
    const Color sky = RenderSettings::skyColor;
    const Color horizon =
        RenderSettings::fog ? RenderSettings::fogColor : Color::Lerp(sky, Color::white(), 0.45f);
    const Color ground = Color::Lerp(horizon, Color{0.35f, 0.33f, 0.30f, 1.0f}, 0.6f);
    glUniform3f(skyProgram_.Uniform("uZenith"), sky.r * 0.85f, sky.g * 0.9f, sky.b);
    glUniform3f(skyProgram_.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    glUniform3f(skyProgram_.Uniform("uGround"), ground.r, ground.g, ground.b);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawCamera(Camera& camera, int width, int height) {
    const Rect r = camera.rect;
    const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
    const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f);
    const float y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    const int vx = static_cast<int>(std::lround(x0 * width));
    const int vy = static_cast<int>(std::lround(y0 * height));
    const int vw = static_cast<int>(std::lround(x1 * width)) - vx;
    const int vh = static_cast<int>(std::lround(y1 * height)) - vy;
    if (vw <= 0 || vh <= 0)
        return;
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);

    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane + 0.01f);
    const Matrix4x4 projection =
        camera.orthographic
            ? Matrix4x4::Ortho(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                               -camera.orthographicSize, camera.orthographicSize, nearPlane,
                               farPlane)
            : Matrix4x4::Perspective(camera.fieldOfView, aspect, nearPlane, farPlane);
    const Matrix4x4 viewProjection = projection * view;

    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // The sky is drawn after the opaque objects, behind them.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor: {
            const Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    // Collect what this camera sees.
    const auto planes = FrustumPlanes(viewProjection);
    const Vector3 eye = camera.transform()->position();
    items_.clear();
    for (Renderer* renderer : Renderer::allRenderers()) {
        GameObject* object = renderer->gameObject();
        if ((camera.cullingMask & (1 << (object->layer & 31))) == 0)
            continue;
        const MeshFilter* filter = object->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->mesh() : nullptr;
        if (!mesh)
            continue;
        const Bounds box = renderer->bounds();
        if (BoxOutside(planes, box)) {
            ++stats_.culled;
            continue;
        }
        const GpuMesh* gpu = MeshFor(*mesh);
        if (!gpu)
            continue;
        const Matrix4x4 model = object->transform()->localToWorldMatrix();
        const float distance = Vector3::Distance(box.center, eye);
        const std::vector<Material*> materials = renderer->sharedMaterials();
        for (std::size_t s = 0; s < gpu->submeshes.size(); ++s) {
            const Material* m = s < materials.size() ? materials[s] : nullptr;
            const bool transparent =
                m && (m->shader == ShaderKind::Transparent || m->color.a < 0.999f);
            for (const MeshPiece& piece : gpu->submeshes[s]) {
                float d = distance;
                if (piece.culledAlone) {
                    const Bounds world = TransformBounds(model, piece.localBounds);
                    if (BoxOutside(planes, world)) {
                        ++stats_.culled;
                        continue;
                    }
                    d = Vector3::Distance(world.center, eye);
                }
                items_.push_back({gpu, piece.range, m, model, d, transparent});
            }
        }
    }
    // Opaque near to far (hidden pixels are rejected before shading), then see-through far
    // to near (blended in order).
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.transparent != b.transparent)
            return !a.transparent;
        return a.transparent ? a.distance > b.distance : a.distance < b.distance;
    });

    // Lights.
    Vector3 sunDir{0.3f, 0.8f, 0.5f};
    Vector3 sunColor{0.0f, 0.0f, 0.0f};
    std::array<float, 4 * kMaxPointLights> pointPosRange{};
    std::array<float, 3 * kMaxPointLights> pointColor{};
    int pointCount = 0;
    bool haveSun = false;
    struct Near {
        float distance;
        const Light* light;
    };
    std::vector<Near> points;
    for (Light* light : Light::allLights()) {
        if (light->type == LightType::Directional) {
            if (!haveSun) {
                sunDir = -light->transform()->forward();
                sunColor = Rgb(light->color) * light->intensity;
                haveSun = true;
            }
        } else if (light->type == LightType::Point) {
            const float d = Vector3::Distance(light->transform()->position(), eye);
            if (d - light->range < farPlane)
                points.push_back({d, light});
        }
    }
    std::sort(points.begin(), points.end(),
              [](const Near& a, const Near& b) { return a.distance < b.distance; });
    for (const Near& n : points) {
        if (pointCount == kMaxPointLights)
            break;
        const Vector3 p = n.light->transform()->position();
        const Vector3 c = Rgb(n.light->color) * n.light->intensity;
        const auto k = static_cast<std::size_t>(pointCount);
        pointPosRange[k * 4] = p.x;
        pointPosRange[k * 4 + 1] = p.y;
        pointPosRange[k * 4 + 2] = p.z;
        pointPosRange[k * 4 + 3] = std::max(n.light->range, 0.01f);
        pointColor[k * 3] = c.x;
        pointColor[k * 3 + 1] = c.y;
        pointColor[k * 3 + 2] = c.z;
        ++pointCount;
    }

    meshProgram_.Use();
    glUniformMatrix4fv(meshProgram_.Uniform("uViewProj"), 1, GL_FALSE, viewProjection.m);
    glUniform3f(meshProgram_.Uniform("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(meshProgram_.Uniform("uSunColor"), sunColor.x, sunColor.y, sunColor.z);
    const Color ambient = RenderSettings::ambientLight;
    glUniform3f(meshProgram_.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    glUniform1i(meshProgram_.Uniform("uPointCount"), pointCount);
    glUniform4fv(meshProgram_.Uniform("uPointPosRange"), kMaxPointLights, pointPosRange.data());
    glUniform3fv(meshProgram_.Uniform("uPointColor"), kMaxPointLights, pointColor.data());
    glUniform3f(meshProgram_.Uniform("uCamPos"), eye.x, eye.y, eye.z);
    int fogMode = 0;
    float fogStart = RenderSettings::fogStartDistance;
    float fogEnd = RenderSettings::fogEndDistance;
    if (RenderSettings::fog) {
        fogMode = 1 + static_cast<int>(RenderSettings::fogMode);
        if (RenderSettings::fogMode == FogMode::Linear && (fogEnd <= 0.0f || fogEnd > farPlane)) {
            fogEnd = farPlane;
        }
        fogStart = std::min(fogStart, fogEnd * 0.99f);
    }
    glUniform1i(meshProgram_.Uniform("uFogMode"), fogMode);
    glUniform3f(meshProgram_.Uniform("uFogParams"), fogStart, fogEnd, RenderSettings::fogDensity);
    const Color fogColor = RenderSettings::fogColor;
    glUniform3f(meshProgram_.Uniform("uFogColor"), fogColor.r, fogColor.g, fogColor.b);
    glUniform1i(meshProgram_.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from the front
    glDisable(GL_BLEND);

    static const Material kDefaultMaterial("Default", ShaderKind::Lit);
    const GLint uModel = meshProgram_.Uniform("uModel");
    const GLint uNormal = meshProgram_.Uniform("uNormalMatrix");
    const GLint uColor = meshProgram_.Uniform("uColor");
    const GLint uUvST = meshProgram_.Uniform("uUvST");
    const GLint uLit = meshProgram_.Uniform("uLit");
    const GLint uEmission = meshProgram_.Uniform("uEmission");
    const GpuMesh* boundMesh = nullptr;
    GLuint boundTexture = ~0u;
    bool blending = false;
    bool skyDrawn = camera.clearFlags != CameraClearFlags::Skybox;
    auto drawSky = [&] {
        DrawSky(viewProjection.inverse());
        skyDrawn = true;
        meshProgram_.Use();
        glEnable(GL_CULL_FACE);
        glBindVertexArray(0);
        boundMesh = nullptr;
    };
    for (const DrawItem& item : items_) {
        if (item.range.indexCount <= 0)
            continue;
        const Material& m = item.material ? *item.material : kDefaultMaterial;
        if (item.transparent && !skyDrawn)
            drawSky();
        if (item.transparent != blending) {
            blending = item.transparent;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        if (item.mesh != boundMesh) {
            glBindVertexArray(item.mesh->vao.get());
            boundMesh = item.mesh;
        }
        GLuint texture = whiteTexture_.get();
        if (!m.mainTexture.empty()) {
            if (const GLuint t = TextureFor(FindTexture(m.mainTexture)))
                texture = t;
        }
        if (texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
        }
        glUniformMatrix4fv(uModel, 1, GL_FALSE, item.model.m);
        const auto normal = NormalMatrix(item.model);
        glUniformMatrix3fv(uNormal, 1, GL_FALSE, normal.data());
        glUniform4f(uColor, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform4f(uUvST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                    m.mainTextureOffset.y);
        glUniform1i(uLit, m.shader == ShaderKind::Unlit ? 0 : 1);
        glUniform3f(uEmission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
        glDrawElements(GL_TRIANGLES, item.range.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(item.range.indexStart) *
                                               sizeof(GLuint)));
        ++stats_.drawCalls;
    }
    if (!skyDrawn)
        drawSky();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace kestrel::frontend

/*
 * Draws the scene with OpenGL, once for each camera, from the engine's registries of renderers and
 * lights. Draw moves the particles and calls DrawCamera, which collects the lights, refreshes the
 * sun's shadow map, culls and sorts the renderers into items_, has BuildDrawOps merge them into
 * ops_ and instances_, and then issues opaque draws, sky, see-through draws and, in the main view,
 * particles. Meshes and textures are uploaded on first use into caches keyed by id and dropped
 * when long unused. Init must succeed before anything else; Prepare and the Warm methods only do
 * early what a frame would otherwise do on demand.
 */
#include "frontend/scene_renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <type_traits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/grid_levels.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "frontend/look_textures.h"

namespace kestrel::frontend {

namespace {

// Frames an unused mesh or texture stays on the GPU (about ten seconds at 60 fps).
constexpr std::uint64_t kEvictAfterFrames = 600;
// The shaders declare their light arrays with a literal 4 and are handed this many entries, so the
// two must change together.
constexpr int kMaxPointLights = 4;
// Shadow-map reads per pixel of each lit program variant: none without close detail (low),
// none with it, one (medium), four (high).
constexpr std::array<int, 4> kVariantTaps = {0, 0, 1, 4};
// Read with the same index as kVariantTaps. A shadowed variant always has the close detail
// compiled in; for a quality without detail the uniforms uDetailNear and uDetailWaves still switch
// it off.
constexpr std::array<bool, 4> kVariantDetail = {false, true, true, true};

/// The lit program variant for a view with or without the sun's shadows at this quality.
int LightVariant(bool shadows, const SceneQuality& quality) {
    // The shadows argument is whether a map really is ready for this view, not what the quality
    // asks for. Four reads or more select variant 3 and fewer select 2, so a row with two reads
    // would be drawn with one.
    if (shadows)
        return quality.shadowTaps >= 4 ? 3 : 2;
    return quality.detail ? 1 : 0;
}

// Shared by the lit programs. Light from the sky and ground, the point lights and the fog are
// worked out per vertex (the meshes are low-poly with flat faces, where this looks the same as
// per pixel, and it keeps the software renderer fast); the sun is per vertex too but its
// shadow is looked up per pixel. The fog's colour brightens towards the sun as the sky does.
/// A program's source: the version line, how many filtered reads of the sun's shadow map it
/// takes per pixel (0: none), whether it reads the close ground detail and the second ripple
/// layer, the shared lighting code, then its own. These are compiled in rather than chosen by
/// a uniform: the software renderer runs both sides of a branch, so a program that could take
/// four reads would pay for five on every pixel.
std::string WithLight(const char* light, const char* body, int shadowTaps, bool detail = false) {
    // The version directive has to be the first thing in a GLSL source, so the defines go between
    // it and the shared code. Both stages of a program must get the same values, as SHADOWS
    // decides which variables pass between them.
    return std::string("#version 330 core\n#define SHADOWS ") + (shadowTaps > 0 ? "1" : "0") +
           "\n#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n#define DETAIL " +
           (detail ? "1" : "0") + "\n" + light + body;
}

// Shared vertex lighting. A point light falls off with the square of what is left of its range:
// half way out, a quarter. Linear fog from 20 to 120 leaves 0.5 at distance 70; vFog is 1 for
// clear and 0 for fully fogged. The glow towards the sun is raised to the eighth power, as in the
// sky shader, so fogged ground meets the sky without a seam. uShadowFade holds where shadows start
// to fade, where they end and the offset along the normal; an end of 0 gives weight 0, meaning
// fully lit.
const char* kLightVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform int uPointCount;
uniform vec4 uPointPosRange[4];
uniform vec3 uPointColor[4];
uniform vec3 uCamPos;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform vec3 uSunGlow;
uniform mat4 uShadowMatrix;
uniform vec3 uShadowFade;
out vec3 vAmbient;
out vec3 vSun;
out float vFog;
out vec3 vFogColor;
#if SHADOWS
out vec3 vShadowPos;
out float vShadowWeight;
#endif
out float vDistance;
void Light(vec3 world, vec3 n) {
    vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosRange[i].xyz - world;
        float d = length(toLight);
        float fall = clamp(1.0 - d / uPointPosRange[i].w, 0.0, 1.0);
        ambient += uPointColor[i] * fall * fall * max(dot(n, toLight / max(d, 1e-4)), 0.0);
    }
    vAmbient = ambient;
    float facing = dot(n, uSunDir);
    vSun = uSunColor * max(facing, 0.0);
    vec3 toPoint = world - uCamPos;
    float d = length(toPoint);
    vDistance = d;
    // Chosen rather than branched on: a software renderer would work out every branch.
    float linear = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
    float k = uFogParams.z * d;
    float exponential = exp(-(uFogMode == 3 ? k * k : k));
    vFog = uFogMode == 0 ? 1.0 : (uFogMode == 1 ? linear : exponential);
    float towardsSun = max(dot(toPoint / max(d, 1e-4), uSunDir), 0.0);
    towardsSun *= towardsSun;
    towardsSun *= towardsSun;
    vFogColor = uFogColor + uSunGlow * (towardsSun * towardsSun);
#if SHADOWS
    // Moved off the surface along its normal (more where the sun grazes it) against acne.
    vec3 lifted = world + n * uShadowFade.z * (1.5 - abs(facing));
    vShadowPos = (uShadowMatrix * vec4(lifted, 1.0)).xyz;
    vShadowWeight = uShadowFade.y > 0.0 && facing > 0.0
                        ? 1.0 - clamp((d - uShadowFade.x) / (uShadowFade.y - uShadowFade.x), 0.0, 1.0)
                        : 0.0;
#endif
}
)";

// SunShadow returns 1 for lit and 0 for shaded. The position needs no division by w because the
// sun's projection is orthographic. With four reads the offsets form a slightly turned square,
// each read being a filtered comparison already, and their mean softens the edge. uShadowTaps is
// the switch per draw: at 0 a surface takes no shadow though its program could. The weight blends
// shadows out with distance instead of ending them at a line.
const char* kLightFragment = R"(
in vec3 vAmbient;
in vec3 vSun;
in float vFog;
in vec3 vFogColor;
#if SHADOWS
in vec3 vShadowPos;
in float vShadowWeight;
#endif
in float vDistance;
#if SHADOWS
uniform sampler2DShadow uShadowMap;
uniform int uShadowTaps;
uniform float uShadowTexel;
#endif
float SunShadow() {
#if !SHADOWS
    return 1.0;
#else
    if (uShadowTaps == 0 || vShadowWeight <= 0.0)
        return 1.0;
#if SHADOW_TAPS >= 4
    float t = uShadowTexel * 0.9;
    float s = 0.25 * (texture(uShadowMap, vShadowPos + vec3(-t, -t * 0.4, 0.0)) +
                      texture(uShadowMap, vShadowPos + vec3(t, t * 0.4, 0.0)) +
                      texture(uShadowMap, vShadowPos + vec3(-t * 0.4, t, 0.0)) +
                      texture(uShadowMap, vShadowPos + vec3(t * 0.4, -t, 0.0)));
#else
    float s = texture(uShadowMap, vShadowPos);
#endif
    return mix(1.0, s, vShadowWeight);
#endif
}
vec3 LitColor(vec3 albedo) {
    return albedo * (vAmbient + vSun * SunShadow());
}
)";

// The attribute locations must agree with Vertex (0 to 3; the weights at 4 are not read here) and
// with InstanceData (5 to 12). The highlight's exponent runs from 8 to 96 with the gloss, 52 at
// one half. The sky's share is 0.08 of the gloss seen head on and 0.68 at a grazing angle. Matte
// surfaces skip both, and the fragment stage then mixes in nothing.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance: the model matrix by columns, the normal matrix by columns, the colour.
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec3 iNormal0;
layout(location = 10) in vec3 iNormal1;
layout(location = 11) in vec3 iNormal2;
layout(location = 12) in vec4 iColor;
uniform vec4 uUvST;
uniform float uGloss;
uniform vec3 uSkyReflect;
out vec2 vUv;
out vec4 vColor;
out vec3 vGloss;
out float vReflect;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vUv = aUv * uUvST.xy + uUvST.zw;
    vColor = aColor * iColor;
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    Light(world.xyz, n);
    vGloss = vec3(0.0);
    vReflect = 0.0;
    if (uGloss > 0.0) {
        // Blinn highlight and a Fresnel share of the sky, per vertex.
        vec3 v = normalize(uCamPos - world.xyz);
        vec3 h = normalize(v + uSunDir);
        float power = mix(8.0, 96.0, uGloss);
        vGloss = uSunColor * (uGloss * pow(max(dot(n, h), 0.0), power));
        vReflect = uGloss * (0.08 + 0.6 * pow(1.0 - max(dot(n, v), 0.0), 4.0));
    }
    gl_Position = uViewProj * world;
}
)";

// The shadow takes away the sun's light and the highlight, but not the ambient light or the
// reflected sky. Emission is added after the lighting and before the fog, so a glowing surface
// shines in the dark yet still fades with distance. An unlit surface skips the lighting but not
// the fog.
const char* kMeshFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vGloss;
in float vReflect;
uniform sampler2D uTex;
uniform vec3 uEmission;
uniform int uLit;
uniform float uGloss;
uniform vec3 uSkyReflect;
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTex, vUv);
    vec3 rgb;
    if (uLit == 1) {
        float shadow = SunShadow();
        rgb = mix(base.rgb * (vAmbient + vSun * shadow), uSkyReflect, vReflect) + vGloss * shadow;
    } else {
        rgb = base.rgb;
    }
    rgb += uEmission;
    fragColor = vec4(mix(vFogColor, rgb, vFog), base.a);
}
)";

// The ground: the vertex colour (the builder's) made grass, dirt, rock, sand or asphalt by the
// detail pattern of each material, blended by the mesh's weights; a second, finer read of the
// same patterns near the camera.
const char* kTerrainVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aWeights;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec4 vColor;
out vec4 vWeights;
out vec2 vGround;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vColor = aColor;
    vWeights = aWeights;
    vGround = world.xz;
    Light(world.xyz, normalize(uNormalMatrix * aNormal));
    gl_Position = uViewProj * world;
}
)";

// Grass has no weight of its own: it is what the four weights leave of 1. The albedo factor 0.45 +
// 1.1 * pattern is 1 at a pattern of 0.5, so an even pattern leaves the vertex colour as it was,
// and the extremes give 0.45 and 1.55. The coarse read repeats about every 4.8 world units, the
// fine one about every 0.73; the fine one fades to nothing at uDetailNear, so no ring shows where
// it stops.
const char* kTerrainFragment = R"(
in vec4 vColor;
in vec4 vWeights;
in vec2 vGround;
uniform vec4 uColor;
uniform sampler2D uDetail;
uniform float uDetailNear;
out vec4 fragColor;
float Pattern(vec4 d, float grass) {
    // Asphalt: the sand's grain, flattened.
    return grass * d.r + vWeights.x * d.g + vWeights.y * d.b + vWeights.z * d.a +
           vWeights.w * (0.5 + (d.a - 0.5) * 0.45);
}
void main() {
    float grass = max(1.0 - dot(vWeights, vec4(1.0)), 0.0);
    float pattern = Pattern(texture(uDetail, vGround * 0.21), grass);
#if DETAIL
    if (uDetailNear > 0.0 && vDistance < uDetailNear) {
        float near = 1.0 - vDistance / uDetailNear;
        float fine = Pattern(texture(uDetail, vGround * 1.37 + 0.31), grass);
        pattern += (fine - 0.5) * 0.8 * near;
    }
#endif
    vec3 albedo = uColor.rgb * vColor.rgb * (0.45 + 1.1 * pattern);
    fragColor = vec4(mix(vFogColor, LitColor(albedo), vFog), 1.0);
}
)";

// Water: a gently heaving surface whose ripples scroll with the flow; its colour deepens and it
// grows less see-through with the depth over the floor, and fades out (with a little foam) at
// the shore; the sky is reflected by the Fresnel term, the sun glints.
const char* kWaterVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 4) in vec4 aWeights;
uniform mat4 uModel;
uniform float uTime;
uniform int uDepthMap;
out vec3 vWorld;
out float vDepth;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    // With a depth map: how much the surface rose since it was built; else the depth itself.
    vDepth = uDepthMap == 1 ? world.y - aWeights.y : world.y - aWeights.x;
    vUv = aUv;
    float heave = clamp(vDepth * 2.0, 0.0, 1.0);
    world.y += heave * 0.05 * (sin(world.x * 0.61 + uTime * 1.3) + sin(world.z * 0.47 - uTime * 1.1));
    vWorld = world.xyz;
    Light(world.xyz, vec3(0.0, 1.0, 0.0));
    gl_Position = uViewProj * world;
}
)";

// With a depth map the red channel holds depth from -0.5 to 4.0, and vDepth adds how far the
// surface has risen since. The deep colour takes over exponentially: at a depth of 2 it has 1 -
// exp(-1.1), about two thirds. Foam appears where the water is shallower than 0.6, and the last
// 0.2 fades to fully clear, which hides the hard line where the surface cuts the ground. The
// second ripple layer runs against the first at another scale, so the repeats do not line up.
const char* kWaterFragment = R"(
in vec3 vWorld;
in float vDepth;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uWaves;
uniform sampler2D uTex;
uniform int uDepthMap;
uniform float uTime;
uniform vec2 uFlow;
uniform vec2 uOffset;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uDeep;
uniform int uDetailWaves;
uniform vec3 uCamPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    // The pattern drifts with the flow and moves with the material's texture offset (what a
    // waves scroller writes), the close layer with it at its own scale.
    vec2 uv = vWorld.xz * 0.09 + uOffset;
    vec3 a = texture(uWaves, uv + uFlow * uTime).xyz;
    vec2 ripple = a.xy - 0.5;
#if DETAIL
    if (uDetailWaves == 1) {
        vec3 b = texture(uWaves, uv * 2.3 + vec2(0.37, 0.11) - uFlow.yx * (uTime * 1.4)).xyz;
        ripple += b.xy - 0.5;
    }
#endif
    vec3 n = normalize(vec3(ripple.x * 1.6, 1.0, ripple.y * 1.6));
    vec3 v = normalize(uCamPos - vWorld);
    float cosV = max(dot(n, v), 0.0);
    float fresnel = 0.03 + 0.97 * pow(1.0 - cosV, 5.0);
    vec3 r = reflect(-v, n);
    vec3 sky = mix(uSkyHorizon, uSkyZenith, clamp(r.y * 3.0 + 0.3, 0.0, 1.0));
    float depth = vDepth;
    if (uDepthMap == 1)
        depth += texture(uTex, vUv).r * 4.5 - 0.5;
    depth = max(depth, 0.0);
    float deep = 1.0 - exp(-depth * 0.55);
    float shadow = SunShadow();
    vec3 body = mix(uColor.rgb, uDeep, deep) * (vAmbient + vSun * shadow * 0.7);
    vec3 rgb = mix(body, sky * 0.75, fresnel * 0.6);
    rgb += uSunColor * pow(max(dot(r, uSunDir), 0.0), 90.0) * 1.6 * shadow;
    float shore = 1.0 - clamp(depth / 0.6, 0.0, 1.0);
    float foam = shore * smoothstep(0.5, 0.7, a.z + shore * 0.25);
    rgb = mix(rgb, vec3(0.92, 0.95, 0.96) * (vAmbient + vSun), foam * 0.7);
    float alpha = clamp(uColor.a * (0.55 + 0.45 * deep) + fresnel * 0.3 + foam * 0.4, 0.0, 0.96);
    alpha *= clamp(depth / 0.2, 0.0, 1.0);
    fragColor = vec4(mix(vFogColor, rgb, vFog), alpha);
}
)";

// Particles: camera-facing quads lit by the sky and the sun as an upward face is, in the fog;
// puffs are soft discs, rain streaks soft at their sides.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aQuad;
layout(location = 2) in vec4 aColor;
out vec3 vQuad;
out vec4 vColor;
void main() {
    vQuad = aQuad;
    vColor = aColor;
    Light(aPos, vec3(0.0, 1.0, 0.0));
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Written with its own version line because it is not passed through WithLight, so it declares by
// hand the inputs it uses from the shared vertex code. A puff is solid up to a quarter of its
// radius and gone at 1; the quad's corners lie at 1.41 and never show.
const char* kParticleFragment = R"(#version 330 core
in vec3 vQuad;
in vec4 vColor;
in vec3 vAmbient;
in vec3 vSun;
in float vFog;
in vec3 vFogColor;
out vec4 fragColor;
void main() {
    float a = vQuad.z > 0.5 ? 1.0 - abs(vQuad.x) : 1.0 - smoothstep(0.25, 1.0, length(vQuad.xy));
    vec3 rgb = vColor.rgb * (vAmbient + vSun * 0.8);
    fragColor = vec4(mix(vFogColor, rgb, vFog), vColor.a * a);
}
)";

// Depth only, from the sun.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
// Per instance: the sun's view-projection times the model matrix, by columns.
layout(location = 5) in vec4 iLightModel0;
layout(location = 6) in vec4 iLightModel1;
layout(location = 7) in vec4 iLightModel2;
layout(location = 8) in vec4 iLightModel3;
void main() {
    gl_Position = mat4(iLightModel0, iLightModel1, iLightModel2, iLightModel3) * vec4(aPos, 1.0);
}
)";

// Nothing to compute: depth is written without the fragment stage's help, and the shadow
// framebuffer has no colour to write.
const char* kShadowFragment = R"(#version 330 core
void main() {
}
)";

// A full-screen triangle; the fragment finds its view ray and shades the sky: a gradient from
// the horizon (the fog colour) to the zenith, the sun's glow and disc, and clouds moving on a
// plane high above, thinning towards the horizon.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

// The view ray is the difference of the pixel's points on the near and far planes, so one shader
// serves any projection. The sun's disc is a band of cosines, fully on within about 1.6 degrees of
// its centre and gone at 2.3. The 0.12 added to the height keeps the cloud plane's coordinates
// finite at the horizon, where the clouds fade out anyway. With a cover of 0.4, cloud begins at a
// density of 0.6 and is full at 0.96.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSunGlow;
uniform sampler2D uClouds;
uniform float uCloudCover;
uniform float uTime;
uniform int uCloudDetail;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float sun = max(dot(dir, uSunDir), 0.0);
    vec3 c;
    if (dir.y >= 0.0) {
        c = mix(uHorizon, uZenith, sqrt(dir.y));
        float s2 = sun * sun;
        float s8 = s2 * s2 * s2 * s2;
        float s64 = s8 * s8 * s8 * s8 * s8 * s8 * s8 * s8;
        c += uSunGlow * s8 + uSunColor * (0.35 * s64);
        c = mix(c, vec3(1.0, 0.98, 0.9) * 1.3, smoothstep(0.9992, 0.9996, sun));
        if (uCloudCover > 0.0) {
            vec2 uv = dir.xz / (dir.y + 0.12) * 0.09 + vec2(uTime * 0.0016, uTime * 0.0009);
            vec2 n = texture(uClouds, uv).rg;
            float density = n.r;
            if (uCloudDetail == 1)
                density += (texture(uClouds, uv * 3.1 + 0.5).g - 0.5) * 0.35;
            float cover = smoothstep(1.0 - uCloudCover, 1.2 - uCloudCover * 0.6, density);
            cover *= smoothstep(0.0, 0.22, dir.y);
            vec3 cloud = mix(vec3(0.74, 0.77, 0.82), vec3(1.02, 1.0, 0.97),
                             clamp(1.3 - density * 0.9 + s8 * 0.4, 0.0, 1.0));
            c = mix(c, cloud, cover * 0.92);
        }
    } else {
        c = mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
    }
    fragColor = vec4(c, 1.0);
}
)";

// One interleaved vertex of 16 floats, 64 bytes, uploaded as it lies in memory. Each mesh uses
// this layout whichever program draws it, so the weights are carried even where they are not read:
// they are material shares on terrain, and heights that the water shader measures depth from on
// water.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
    float weights[4];
};

// On a software renderer, the scene is flushed after about this many triangles.
constexpr int kTrianglesPerFlush = 10000;

// The mesh program's per-instance attributes start at this location: the model matrix's four
// columns, the normal matrix's three, the colour.
constexpr GLuint kInstanceLocation = 5;
// Four columns, three columns and one colour take locations 5 to 12, within the 16 attributes that
// GL guarantees.
constexpr GLuint kInstanceAttributes = 8;

// Texture units: the material's texture, the shadow map, the look textures.
constexpr GLint kUnitMain = 0;
constexpr GLint kUnitShadow = 1;
// Ground detail, waves and clouds take turns on this one unit, so each draw binds the one it
// needs. The active unit is then set back to kUnitMain, which the draw loop's texture binds count
// on.
constexpr GLint kUnitLook = 2;

// How far behind the shadowed view (towards the sun) casters still throw shadows into it.
constexpr float kShadowCasterReach = 80.0f;
// A caster whose half-size is below this share of its distance from the camera (a fence post
// 25 m away) is left out of the shadow map.
constexpr float kSmallestShadowCaster = 0.01f;

enum LookTextureKind { kLookGround, kLookClouds, kLookWaves };

/// Bytes of an RGBA8 texture with its mip levels.
std::size_t MippedBytes(int width, int height) {
    // The mip levels together add a third to the base: 256×256 comes to 262144 bytes, 349525 with
    // its mips.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 * 4 / 3;
}

std::array<float, 9> NormalMatrix(const Matrix4x4& model) {
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale:
    // stretching x by 2 must shrink a normal's x to one half. Lengths are not preserved, so the
    // vertex shaders normalise the result.
    const Matrix4x4 n = model.inverse().transpose();
    // Column-major 3x3 from the upper-left of the 4x4.
    return {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
}

/// The six planes of a view-projection (a·x + b·y + c·z + d ≥ 0 inside).
std::array<std::array<float, 4>, 6> FrustumPlanes(const Matrix4x4& vp) {
    // Each plane is the matrix's last row plus or minus one of the first three, which is the clip
    // test -w ≤ x ≤ w written out; the order is left, right, bottom, top, near, far. The planes
    // are not normalised, so only the sign of a result means anything, not its size as a distance.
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

// Outside is certain, inside is not: a box beyond a corner of the view may pass all six tests and
// is then drawn for nothing. For the plane x ≥ -5 and a centre at x -7, a half-size of 1 gives -2
// + 1, outside; a half-size of 3 gives -2 + 3, so part of it reaches in and it is kept.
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
    // The centre moves as a point and the half-sizes go through the absolute values of the matrix,
    // which gives the smallest upright box around the turned one. A unit half-size box turned 45
    // degrees about y gets 0.707 + 0.707 = 1.414 in x and z.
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
    // Filled in only for pieces that are culled alone; a submesh kept whole relies on the mesh's
    // own box.
    Bounds localBounds;
    bool culledAlone = false;
    /// The piece with fewer triangles, for drawing it further away: every second grid line
    /// (1) and every fourth (2); `range` itself when the mesh is not a grid.
    std::array<SubMesh, 3> lods{};
};

// A grid mesh (a heightfield's surface) is cut into pieces of this many cells a side, each
// with coarser levels for the distance.
constexpr int kGridPieceCells = 32;

// Submeshes above twice this many triangles are drawn in pieces of about this size.
constexpr int kPieceTriangles = 2048;

/// Reorders the triangles of `range` in `indices` into square cells of the mesh's ground plan
/// (x, z) and gives one piece per non-empty cell; a small submesh stays one piece.
std::vector<MeshPiece> SplitIntoPieces(const Mesh& mesh, SubMesh range,
                                       std::vector<GLuint>& indices) {
    // The returned ranges are valid only for indices as this call leaves it, so the upload must
    // come after the split. Up to 4096 triangles the submesh stays whole, as culling parts of it
    // would save less than the extra draws cost.
    const int triangles = range.indexCount / 3;
    if (triangles <= 2 * kPieceTriangles)
        return {{range, {}, false, {range, range, range}}};
    // The grid cutter is tried only when the mesh has a single submesh. An empty result means the
    // mesh was not taken as a grid, and the general split below goes on.
    if (mesh.subMeshCount() == 1) {
        static_assert(std::is_same_v<GLuint, std::uint32_t>);
        const std::vector<GridPiece> grid =
            CutGridIntoPieces(mesh, range, indices, kGridPieceCells);
        if (!grid.empty()) {
            std::vector<MeshPiece> pieces;
            for (const GridPiece& g : grid)
                pieces.push_back({g.levels[0], g.localBounds, true, g.levels});
            return pieces;
        }
    }
    Vector3 lo = mesh.vertices[indices[static_cast<std::size_t>(range.indexStart)]];
    Vector3 hi = lo;
    for (int i = range.indexStart; i < range.indexStart + range.indexCount; ++i) {
        const Vector3 v = mesh.vertices[indices[static_cast<std::size_t>(i)]];
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    // Enough cells a side for about 2048 triangles each, at most 16: 20000 triangles give 9.8
    // pieces wanted, a root of 3.1 and so 4×4 cells.
    const int cells = std::clamp(
        static_cast<int>(std::ceil(std::sqrt(static_cast<float>(triangles) / kPieceTriangles))), 1,
        16);
    // The lower limit keeps the division sound for a mesh that is flat in x or z, such as a wall.
    const float sx = std::max(hi.x - lo.x, 1e-6f) / static_cast<float>(cells);
    const float sz = std::max(hi.z - lo.z, 1e-6f) / static_cast<float>(cells);
    std::vector<std::vector<GLuint>> buckets(static_cast<std::size_t>(cells * cells));
    for (int t = 0; t < triangles; ++t) {
        const auto first = static_cast<std::size_t>(range.indexStart + t * 3);
        const Vector3 centroid =
            (mesh.vertices[indices[first]] + mesh.vertices[indices[first + 1]] +
             mesh.vertices[indices[first + 2]]) /
            3.0f;
        // A centroid on the far edge would come out as cell number cells, one too many, so it is
        // held in the last one.
        const int cx = std::clamp(static_cast<int>((centroid.x - lo.x) / sx), 0, cells - 1);
        const int cz = std::clamp(static_cast<int>((centroid.z - lo.z) / sz), 0, cells - 1);
        auto& bucket = buckets[static_cast<std::size_t>(cz * cells + cx)];
        // The triangles are copied out, since the range is overwritten below while it would still
        // be needed as the source.
        bucket.insert(bucket.end(), indices.begin() + static_cast<std::ptrdiff_t>(first),
                      indices.begin() + static_cast<std::ptrdiff_t>(first + 3));
    }
    std::vector<MeshPiece> pieces;
    // Written back from the start of the same range. Each triangle sits in exactly one bucket, so
    // the range is filled again and the indices of other submeshes stay put.
    auto at = static_cast<std::size_t>(range.indexStart);
    for (const auto& bucket : buckets) {
        if (bucket.empty())
            continue;
        MeshPiece piece;
        piece.range.indexStart = static_cast<int>(at);
        piece.range.indexCount = static_cast<int>(bucket.size());
        piece.lods = {piece.range, piece.range, piece.range};
        piece.culledAlone = true;
        // The box comes from the vertices and not from the cell, because triangles are sorted by
        // their centroid and can stick out over the cell's border.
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

// A mesh as uploaded, with the pieces of each submesh. The cache owns it through a pointer, so its
// address holds until it is evicted. A null pointer in the cache marks a mesh that cannot be
// drawn, so it is neither checked nor reported again.
struct SceneRenderer::GpuMesh {
    GlVertexArray vao;
    GlBuffer vbo;
    GlBuffer ibo;
    std::vector<std::vector<MeshPiece>> submeshes;
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
};

struct SceneRenderer::GpuTexture {
    GlTexture texture;
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
};

// One piece of one submesh as one camera sees it. The pointers are borrowed and good only for the
// current DrawCamera, which clears the list before filling it. The distance goes to the centre of
// the box and serves the sorting alone; the level of detail uses the nearest point instead.
struct SceneRenderer::DrawItem {
    const GpuMesh* mesh;
    SubMesh range;
    const Material* material;
    Matrix4x4 model;
    float distance;
    bool transparent;
    bool receivesShadows;
};

/// What the mesh program reads per instance (attribute locations from kInstanceLocation).
struct SceneRenderer::InstanceData {
    // Packed floats, 29 of them: the model at 0, the normal matrix at 16, the colour at 25.
    // PointInstanceAttributes has these offsets written out, so a change here needs one there. The
    // shadow pass reuses the record with the sun's matrix already multiplied into the model and
    // leaves the rest zero.
    float model[16];
    float normal[9];
    float color[4];
};

/// One GL draw: a single item, or (instanced) `instanceCount` items of the same mesh piece and
/// surface whose instances start at `instanceFirst`; `item` is the first of them.
struct SceneRenderer::DrawOp {
    int item = 0;
    bool instanced = false;
    GLuint texture = 0;
    int instanceFirst = 0;
    int instanceCount = 0;
};

namespace {

/// What draws must share to be drawn as instances of one draw: the mesh piece, the texture and
/// every uniform the mesh program takes per draw.
struct BatchKey {
    // The colour is left out on purpose: it travels with each instance, so boxes that differ only
    // in tint still merge. Anything new that is set as a uniform for each draw has to join the
    // key, or merged items would all take the first one's value.
    const void* mesh = nullptr;
    int indexStart = 0;
    int indexCount = 0;
    GLuint texture = 0;
    std::array<float, 4> uvST{};
    float gloss = 0.0f;
    std::array<float, 3> emission{};
    bool lit = true;
    bool receivesShadows = true;

    bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
    // Not every field goes in. Fields left out, such as the gloss, only make two keys share a hash
    // now and then; the equality test still tells them apart.
    std::size_t operator()(const BatchKey& k) const {
        std::size_t h = std::hash<const void*>()(k.mesh);
        auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(static_cast<std::size_t>(k.indexStart));
        mix(static_cast<std::size_t>(k.texture));
        mix(std::hash<float>()(k.uvST[0]) ^ std::hash<float>()(k.uvST[2]));
        mix(std::hash<float>()(k.emission[0]) ^ (k.lit ? 1u : 0u));
        return h;
    }
};

/// Points the instance attributes of the bound vertex array at the bound array buffer from
/// `byteOffset`, one InstanceData-sized record per instance.
void PointInstanceAttributes(std::size_t byteOffset, GLsizei stride) {
    // GL 3.3 has no draw call that starts at a given instance, so a draw's first instance is
    // chosen by moving these pointers. A matrix takes one location per column. The array buffer
    // bound at the time of the call is the one recorded, so it has to be bound first.
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(kInstanceLocation + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + c * 4 * sizeof(float)));
    }
    for (GLuint c = 0; c < 3; ++c) {
        glVertexAttribPointer(kInstanceLocation + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + (16 + c * 3) * sizeof(float)));
    }
    glVertexAttribPointer(kInstanceLocation + 7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(byteOffset + 25 * sizeof(float)));
}

}  // namespace

/// The sun (pointing towards it) and the point lights nearest the drawing camera.
struct SceneRenderer::Lights {
    // Without a directional light the sun keeps this direction and a black colour: the sky and the
    // shaders still get a valid unit to work with, but it adds no light. Point lights are packed
    // flat, as the uniform arrays take them.
    Vector3 sunDir{0.3f, 0.8f, 0.5f};
    Vector3 sunColor{0.0f, 0.0f, 0.0f};
    bool sunCasts = false;
    int pointCount = 0;
    std::array<float, 4 * kMaxPointLights> pointPosRange{};
    std::array<float, 3 * kMaxPointLights> pointColor{};
};

// Locations of the uniforms set for each draw, looked up once so that the draw loop does no
// searches by name. One list serves the mesh, ground and water programs, each of which declares
// only some of these.
void SceneRenderer::DrawUniforms::Find(GlProgram& program) {
    model = program.Uniform("uModel");
    normal = program.Uniform("uNormalMatrix");
    color = program.Uniform("uColor");
    uvST = program.Uniform("uUvST");
    lit = program.Uniform("uLit");
    emission = program.Uniform("uEmission");
    deep = program.Uniform("uDeep");
    flow = program.Uniform("uFlow");
    offset = program.Uniform("uOffset");
    depthMap = program.Uniform("uDepthMap");
    gloss = program.Uniform("uGloss");
    shadowTaps = program.Uniform("uShadowTaps");
}

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

// Needs a current GL context and stops at the first program that does not build, leaving the
// objects further down unmade. The default instance made here has to exist before MeshFor runs,
// because every mesh's vertex array is pointed at it.
bool SceneRenderer::Init() {
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    softwareRenderer_ = rendererName != nullptr && IsSoftwareRenderer(rendererName);
#if defined(__GLIBC__)
    // A software renderer allocates and frees its vertex and bin storage on every draw, much of
    // it in blocks above glibc's thresholds: the heap is then given back to the system and
    // faulted in again each frame. Freed memory is kept instead.
    if (softwareRenderer_) {
        // Free memory at the top of the heap is given back only beyond 256 MB, and blocks below 32
        // MB come from the heap instead of a mapping of their own.
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    }
#endif
    // Every variant is built up front, so a change of quality or a view without shadows never
    // waits for a compiler.
    for (int v = 0; v < kLightVariants; ++v) {
        const int shadows = kVariantTaps[v];
        const bool detail = kVariantDetail[v];
        const std::string suffix = shadows > 0 ? " (shadows, " + std::to_string(shadows) + " reads)"
                                               : (detail ? " (detail)" : "");
        if (!meshPrograms_[v].Build(
                "mesh" + suffix, WithLight(kLightVertex, kMeshVertex, shadows, detail).c_str(),
                WithLight(kLightFragment, kMeshFragment, shadows, detail).c_str()))
            return false;
        if (!terrainPrograms_[v].Build(
                "terrain" + suffix,
                WithLight(kLightVertex, kTerrainVertex, shadows, detail).c_str(),
                WithLight(kLightFragment, kTerrainFragment, shadows, detail).c_str()))
            return false;
        if (!waterPrograms_[v].Build(
                "water" + suffix, WithLight(kLightVertex, kWaterVertex, shadows, detail).c_str(),
                WithLight(kLightFragment, kWaterFragment, shadows, detail).c_str()))
            return false;
        meshUniforms_[v].Find(meshPrograms_[v]);
        terrainUniforms_[v].Find(terrainPrograms_[v]);
        waterUniforms_[v].Find(waterPrograms_[v]);
    }
    if (!shadowProgram_.Build("shadow", kShadowVertex, kShadowFragment))
        return false;
    if (!skyProgram_.Build("sky", kSkyVertex, kSkyFragment))
        return false;
    if (!particleProgram_.Build("particles", WithLight(kLightVertex, kParticleVertex, 0).c_str(),
                                kParticleFragment))
        return false;
    // Only the layout is recorded here; the vertices are uploaded anew for each use. The buffer
    // must be bound while the pointers are set, as the vertex array remembers it through them.
    particleVao_.reset(NewGlVertexArray());
    particleVbo_.reset(NewGlBuffer());
    glBindVertexArray(particleVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_.get());
    {
        const auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
        auto attribute = [stride](GLuint location, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset));
        };
        attribute(0, 3, offsetof(ParticleVertex, position));
        attribute(1, 3, offsetof(ParticleVertex, uv));
        attribute(2, 4, offsetof(ParticleVertex, color));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // One instance for draws of the mesh program that are not instanced (the warm-up's): no
    // move, white.
    {
        InstanceData one{};
        // Steps of 5 walk the diagonal of a 4×4 matrix (0, 5, 10, 15), and steps of 4 below that
        // of a 3×3.
        for (int i = 0; i < 4; ++i)
            one.model[i * 5] = 1.0f;
        for (int i = 0; i < 3; ++i)
            one.normal[i * 4] = 1.0f;
        for (float& c : one.color)
            c = 1.0f;
        defaultInstance_.reset(NewGlBuffer());
        glBindBuffer(GL_ARRAY_BUFFER, defaultInstance_.get());
        glBufferData(GL_ARRAY_BUFFER, sizeof(one), &one, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    for (GlBuffer& buffer : instanceBuffers_)
        buffer.reset(NewGlBuffer());
    // The sky's vertex shader makes its corners from the vertex number, but a core profile still
    // refuses to draw without a vertex array bound.
    emptyVao_.reset(NewGlVertexArray());
    whiteTexture_.reset(NewGlTexture());
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, whiteTexture_.get());
    // Bound for a material without a texture: multiplying by white changes nothing, so the shader
    // needs no case for it. The filters must be set because the default one expects mip levels,
    // without which the texture would be incomplete.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A lit 1×1 shadow map for draws without shadows (the sampler must see a depth texture).
    noShadow_.reset(NewGlTexture());
    glBindTexture(GL_TEXTURE_2D, noShadow_.get());
    // The farthest depth there is, so with the comparison below every point counts as lit.
    const float far = 1.0f;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Also forgets the meshes marked as not drawable, which get another try. The record of the last
// shadow map goes too, since it holds pointers to the meshes just freed.
void SceneRenderer::DropCaches() {
    meshes_.clear();
    textures_.clear();
    shadowViewValid_ = false;
}

// Returns the uploaded mesh or null when it cannot be drawn. The cache goes by id alone, so a mesh
// whose contents change under the same id keeps its old upload. Asking marks it as used in this
// frame, which holds off eviction.
SceneRenderer::GpuMesh* SceneRenderer::MeshFor(const Mesh& mesh) {
    auto it = meshes_.find(mesh.id());
    if (it != meshes_.end()) {
        if (it->second)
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
    // Normals missing or not one per vertex are worked out on a copy; the caller's mesh is const
    // and stays as it is.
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
        // Lists that are missing or too short fall back vertex by vertex: uv 0, white, and no
        // weights, which the ground shader reads as pure grass.
        const Vector2 uv = i < source->uv.size() ? source->uv[i] : Vector2::zero();
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
        const Color c = i < source->colors.size() ? source->colors[i] : Color::white();
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
        const Vector4 w = i < source->weights.size() ? source->weights[i] : Vector4{};
        v.weights[0] = w.x;
        v.weights[1] = w.y;
        v.weights[2] = w.z;
        v.weights[3] = w.w;
    }
    std::vector<GLuint> indices(source->triangles.begin(), source->triangles.end());
    std::vector<std::vector<MeshPiece>> pieces;
    // Has to run before the upload, as it may reorder the indices that the pieces point into.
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
    // The element buffer's binding belongs to the vertex array, so this must happen while the
    // array is bound; the draws then bind the vertex array only.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    gpu->bytes = vertices.size() * sizeof(Vertex) + indices.size() * sizeof(GLuint);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [stride](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
    attribute(3, 4, offsetof(Vertex, color));
    attribute(4, 4, offsetof(Vertex, weights));
    // The mesh program's per-instance attributes, at the single default instance until a draw
    // points them into the frame's instances.
    glBindBuffer(GL_ARRAY_BUFFER, defaultInstance_.get());
    // A divisor of 1 moves these on once per instance and not per vertex. With the default
    // instance behind them, a plain draw reads one record for all its vertices.
    for (GLuint l = kInstanceLocation; l < kInstanceLocation + kInstanceAttributes; ++l) {
        glEnableVertexAttribArray(l);
        glVertexAttribDivisor(l, 1);
    }
    PointInstanceAttributes(0, static_cast<GLsizei>(sizeof(InstanceData)));
    // Unbound before anything else binds an element buffer, which would otherwise replace this
    // mesh's.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    gpu->submeshes = std::move(pieces);
    gpu->lastUsed = frame_;
    GpuMesh* raw = gpu.get();
    meshes_[mesh.id()] = std::move(gpu);
    return raw;
}

// Returns 0 for a missing or empty texture, and callers put the white one in its place. Uploading
// binds the new texture to the active unit, while a hit in the cache binds nothing, so a caller
// can rely on neither and has to bind the name itself.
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
        // No mip levels were made, so the third that MippedBytes adds is taken off again.
        gpu->bytes = MippedBytes(texture->width, texture->height) * 3 / 4;
    } else {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Bilinear within the nearest mip level: half the texture reads of trilinear.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gpu->bytes = MippedBytes(texture->width, texture->height);
    }
    gpu->lastUsed = frame_;
    const GLuint name = gpu->texture.get();
    textures_[texture->id] = std::move(gpu);
    return name;
}

// The set of names already missed limits the warning to one per name; otherwise a missing texture
// would be reported for every draw of every frame.
const Texture2D* SceneRenderer::FindTexture(const std::string& name) {
    const Texture2D* texture = TextureLibrary::Find(name);
    if (!texture && missingTextures_.insert(name).second) {
        Debug::LogWarning("[render] no texture \"" + name + "\"; drawn without it");
    }
    return texture;
}

// Made on the first call and kept; it is not in the texture cache, so it is never evicted. The
// sizes here are repeated where Draw adds up the texture memory. As with TextureFor, the result is
// bound only as a side effect of making it.
GLuint SceneRenderer::LookTexture(GlTexture& texture, int which) {
    if (texture)
        return texture.get();
    const LookPixels pixels = which == kLookGround   ? GroundDetailPixels(256)
                              : which == kLookClouds ? CloudPixels(128)
                                                     : WaterPixels(128);
    texture.reset(NewGlTexture());
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.size, pixels.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture.get();
}

// Looks only on every 120th frame, so an unused entry goes between 601 and 720 frames after its
// last use. It runs after the cameras have drawn, when nothing queued still points at a mesh. Null
// entries stay, or their warnings would come back.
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
    (void)world;  // cameras, renderers, lights and emitters are found through their registries
    // Counted first, because the uploads and cache hits below stamp entries with this number.
    ++frame_;
    stats_ = {};
    // Another scene: its particles go with it.
    if (const int scene = SceneManager::activeBuildIndex(); scene != particleScene_) {
        particleScene_ = scene;
        particles_.Clear();
    }
    // Before the size test, so that particles go on moving while there is nothing to draw into.
    particles_.Update(Time::deltaTime());
    if (width <= 0 || height <= 0)
        return;
    // Shadows go to the first perspective camera filling at least a quarter of the view (the
    // main view, not an inset).
    bool shadowsGiven = false;
    for (Camera* camera : Camera::allCameras()) {
        const Rect r = camera->rect;
        const float area = std::clamp(r.width, 0.0f, 1.0f) * std::clamp(r.height, 0.0f, 1.0f);
        // A view of half the width and half the height has an area of exactly 0.25 and qualifies;
        // a mirror of 0.3 by 0.3 has 0.09 and does not. The flag also decides which camera gets
        // the particles.
        const bool shadows = !shadowsGiven && !camera->orthographic && area >= 0.25f;
        shadowsGiven = shadowsGiven || shadows;
        DrawCamera(*camera, width, height, shadows);
        ++stats_.cameras;
    }
    EvictUnused();
    stats_.cachedMeshes = meshes_.size();
    stats_.cachedTextures = textures_.size();
    for (const auto& [id, mesh] : meshes_) {
        if (mesh)
            stats_.meshBytes += mesh->bytes;
    }
    // Counts the space reserved in the instance buffers, not what this frame filled.
    for (const std::size_t bytes : instanceCapacity_)
        stats_.meshBytes += bytes;
    for (const auto& [id, texture] : textures_)
        stats_.textureBytes += texture->bytes;
    stats_.textureBytes += (groundDetail_ ? MippedBytes(256, 256) : 0) +
                           (clouds_ ? MippedBytes(128, 128) : 0) +
                           (waves_ ? MippedBytes(128, 128) : 0);
    // Four bytes a texel, so a 2048 map is 16 MB; before the first map the size is 0 and so is the
    // sum.
    stats_.shadowBytes =
        static_cast<std::size_t>(shadowMapSize_) * static_cast<std::size_t>(shadowMapSize_) * 4;
}

namespace {

/// The sky's colours from the scene settings: the horizon is the fog colour (so distant ground
/// fades into the sky), the zenith a deeper shade of the sky colour.
struct SkyColours {
    Color zenith, horizon, ground;
};

SkyColours SkyColoursNow() {
    // Without fog the horizon is the sky colour moved 35 % towards white. The zenith darkens red
    // most and blue hardly: a sky of 0.5, 0.7, 1.0 gives 0.31, 0.546, 1.0. Both the sky and the
    // water's reflections use these, which keeps them in step.
    const Color sky = RenderSettings::skyColor;
    SkyColours c;
    c.horizon =
        RenderSettings::fog ? RenderSettings::fogColor : Color::Lerp(sky, Color::white(), 0.35f);
    c.zenith = Color(sky.r * 0.62f, sky.g * 0.78f, std::min(sky.b * 1.02f, 1.0f), 1.0f);
    c.ground = Color::Lerp(c.horizon, Color{0.35f, 0.33f, 0.30f, 1.0f}, 0.6f);
    return c;
}

/// The hemisphere's light from above and below.
void AmbientColours(Vector3& sky, Vector3& ground) {
    // An alpha of 0 in either ambient colour means it was not set, and ambientLight is used. The
    // sky's tint shifts each channel between 0.8 and 1.1 of its value. The ground's fallback is
    // darker and keeps more red than blue, like light thrown back by soil.
    const Color base = RenderSettings::ambientSkyColor.a > 0.0f ? RenderSettings::ambientSkyColor
                                                                : RenderSettings::ambientLight;
    const Color tint = RenderSettings::skyColor;
    sky = Vector3(base.r * (0.8f + 0.3f * tint.r), base.g * (0.8f + 0.3f * tint.g),
                  base.b * (0.8f + 0.3f * tint.b));
    if (RenderSettings::ambientGroundColor.a > 0.0f) {
        ground = Rgb(RenderSettings::ambientGroundColor);
    } else {
        const Color a = RenderSettings::ambientLight;
        ground = Vector3(a.r * 0.62f, a.g * 0.55f, a.b * 0.45f);
    }
}

}  // namespace

// Expects to run after the opaque draws and with blending off. It leaves its own program and
// vertex array bound and culling disabled, so whoever draws on afterwards has to set those again.
void SceneRenderer::DrawSky(const Matrix4x4& inverseViewProjection, const Lights& lights) {
    skyProgram_.Use();
    glUniformMatrix4fv(skyProgram_.Uniform("uInvViewProj"), 1, GL_FALSE, inverseViewProjection.m);
    const SkyColours c = SkyColoursNow();
    glUniform3f(skyProgram_.Uniform("uZenith"), c.zenith.r, c.zenith.g, c.zenith.b);
    glUniform3f(skyProgram_.Uniform("uHorizon"), c.horizon.r, c.horizon.g, c.horizon.b);
    glUniform3f(skyProgram_.Uniform("uGround"), c.ground.r, c.ground.g, c.ground.b);
    glUniform3f(skyProgram_.Uniform("uSunDir"), lights.sunDir.x, lights.sunDir.y, lights.sunDir.z);
    glUniform3f(skyProgram_.Uniform("uSunColor"), lights.sunColor.x, lights.sunColor.y,
                lights.sunColor.z);
    // The same 0.22 as in SetLightUniforms: the fog's glow has to match the sky's for distant
    // ground to blend in.
    const Vector3 glow = lights.sunColor * 0.22f;
    glUniform3f(skyProgram_.Uniform("uSunGlow"), glow.x, glow.y, glow.z);
    glUniform1f(skyProgram_.Uniform("uCloudCover"),
                std::clamp(RenderSettings::cloudCover, 0.0f, 1.0f));
    glUniform1f(skyProgram_.Uniform("uTime"), Time::time());
    glUniform1i(skyProgram_.Uniform("uCloudDetail"), quality_.detail ? 1 : 0);
    glUniform1i(skyProgram_.Uniform("uClouds"), kUnitLook);
    glActiveTexture(GL_TEXTURE0 + kUnitLook);
    glBindTexture(GL_TEXTURE_2D, LookTexture(clouds_, kLookClouds));
    glActiveTexture(GL_TEXTURE0 + kUnitMain);
    glEnable(GL_DEPTH_TEST);
    // The triangle lies exactly at depth 1, the value the buffer is cleared to, so a strict
    // less-than would reject the whole sky.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_.get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// Makes the map or replaces one of another size, and returns whether there is a map of this size.
// When it makes one it leaves the shadow framebuffer bound, so callers save and restore theirs. A
// failure is remembered and not tried again.
bool SceneRenderer::EnsureShadowMap(int size) {
    if (shadowMapSize_ == size)
        return true;
    // The new map holds nothing yet, so a still scene must not be taken as already drawn into it.
    shadowViewValid_ = false;
    if (shadowsUnsupported_)
        return false;
    shadowMap_.reset(NewGlTexture());
    glBindTexture(GL_TEXTURE_2D, shadowMap_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Points beside the map read the border's depth of 1 and so count as lit, instead of smearing
    // the edge texels across the ground.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    // Comparison together with linear filtering blends the results of four texels, not their
    // depths, which is the soft edge a single read gives.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLuint fb[1];
    glGenFramebuffers(1, fb);
    shadowFramebuffer_.reset(fb[0]);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.get(), 0);
    // A framebuffer with depth alone counts as incomplete in GL 3.3 while a colour buffer is still
    // named for drawing or reading.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogWarning("[render] no shadow map on this driver; drawn without shadows");
        shadowMap_.reset();
        shadowFramebuffer_.reset();
        shadowMapSize_ = 0;
        shadowsUnsupported_ = true;
        return false;
    }
    shadowMapSize_ = size;
    return true;
}

// Makes the look textures and the shadow map ahead of the first frame. The caller's framebuffer is
// put back, since making the map binds another.
void SceneRenderer::Prepare(const SceneQuality& quality) {
    LookTexture(groundDetail_, kLookGround);
    LookTexture(clouds_, kLookClouds);
    LookTexture(waves_, kLookWaves);
    if (quality.shadowMapSize > 0) {
        GLint previous = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
        EnsureShadowMap(quality.shadowMapSize);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
}

// Draws one tiny triangle with each combination of program, blending and texture that the quality
// uses. Drivers often finish compiling only at the first draw with a given state, and that pause
// then falls here and not in play. It draws into the lower left pixel of the bound framebuffer, so
// a real frame should follow before anything is shown.
void SceneRenderer::Warm(const SceneQuality& quality) {
    // Kept as a member so that its id stays the same and a second call finds the upload in the
    // cache.
    if (!warmMesh_)
        warmMesh_ = std::make_unique<Mesh>(MeshBuilder::Box({1.0f, 1.0f, 1.0f}));
    const GpuMesh* gpu = MeshFor(*warmMesh_);
    if (!gpu)
        return;
    const SceneQuality saved = quality_;
    // DrawSky and the helpers read the quality from this member, so it is swapped for the call and
    // put back at the end.
    quality_ = quality;
    const Matrix4x4 identity = Matrix4x4::identity();
    // The first three indices of the box. The instance attributes still point at the default
    // instance, so no instance data is needed.
    auto speck = [&] { glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr); };
    // The shadow map's pass.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    const bool shadows = quality.shadowMapSize > 0 && EnsureShadowMap(quality.shadowMapSize);
    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.get());
        glViewport(0, 0, 1, 1);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        shadowProgram_.Use();
        glBindVertexArray(gpu->vao.get());
        speck();
        // The speck has written into the map, which no longer matches the view recorded for it.
        shadowViewValid_ = false;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    glViewport(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // A library texture as the renderers bind them (mipmapped, repeating).
    const GLuint mipped = LookTexture(groundDetail_, kLookGround);
    // Both variants that play can meet: the one for views without shadows and the one with.
    // Without a shadow map they are the same and the work is merely repeated.
    for (const int v : {LightVariant(false, quality), LightVariant(shadows, quality)}) {
        glActiveTexture(GL_TEXTURE0 + kUnitShadow);
        glBindTexture(GL_TEXTURE_2D, v > 0 ? shadowMap_.get() : noShadow_.get());
        glActiveTexture(GL_TEXTURE0 + kUnitMain);
        for (const bool blended : {false, true}) {
            if (blended) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            for (GlProgram* program :
                 {&meshPrograms_[v], &terrainPrograms_[v], &waterPrograms_[v]}) {
                program->Use();
                glUniformMatrix4fv(program->Uniform("uViewProj"), 1, GL_FALSE, identity.m);
                glUniformMatrix4fv(program->Uniform("uModel"), 1, GL_FALSE, identity.m);
                glUniform1i(program->Uniform("uTex"), kUnitMain);
                glUniform1i(program->Uniform("uShadowMap"), kUnitShadow);
                glUniform1i(program->Uniform("uDetail"), kUnitLook);
                glUniform1i(program->Uniform("uWaves"), kUnitLook);
                glActiveTexture(GL_TEXTURE0 + kUnitLook);
                glBindTexture(GL_TEXTURE_2D, program == &waterPrograms_[v]
                                                 ? LookTexture(waves_, kLookWaves)
                                                 : mipped);
                glActiveTexture(GL_TEXTURE0 + kUnitMain);
                glBindVertexArray(gpu->vao.get());
                // Once with a plain texture and once with a mipmapped, repeating one, as the kind
                // of sampling can be part of what a driver compiles.
                for (const GLuint texture : {whiteTexture_.get(), mipped}) {
                    glBindTexture(GL_TEXTURE_2D, texture);
                    speck();
                }
            }
        }
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    particleProgram_.Use();
    glBindVertexArray(particleVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_.get());
    // All zero, so the triangle has no area; the draw call itself is what counts.
    const ParticleVertex speckVertices[3] = {};
    glBufferData(GL_ARRAY_BUFFER, sizeof(speckVertices), speckVertices, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // The sky behind everything.
    Lights lights;
    DrawSky(Matrix4x4::identity(), lights);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    quality_ = saved;
}

// Uploads library textures until the time is up and returns true once none are left, so it can be
// called frame after frame. The names are listed on the first call only. The clock is read before
// each upload, so one large texture can overrun the budget, and a budget of 0 uploads nothing.
bool SceneRenderer::WarmTextures(double budgetMs) {
    if (!texturesListed_) {
        texturesListed_ = true;
        texturesToWarm_ = TextureLibrary::Names();
        // Turned round so that taking from the back, which is cheap, still goes through the names
        // in the library's order.
        std::reverse(texturesToWarm_.begin(), texturesToWarm_.end());
    }
    const auto start = std::chrono::steady_clock::now();
    while (!texturesToWarm_.empty()) {
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count() >= budgetMs)
            return false;
        TextureFor(TextureLibrary::Find(texturesToWarm_.back()));
        texturesToWarm_.pop_back();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// Works like WarmTextures but keeps no list: each call walks all the names and skips what is in
// the cache, so meshes added in the meantime are picked up. Skipped meshes cost no budget, as the
// clock is read only before an upload.
bool SceneRenderer::WarmMeshes(double budgetMs) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& name : MeshLibrary::Names()) {
        const Mesh* mesh = MeshLibrary::Find(name);
        // One that cannot be drawn is left to the frame that draws it (which says so).
        if (!mesh || meshes_.count(mesh->id()) != 0 || !mesh->IsValid() || mesh->vertices.empty() ||
            mesh->triangles.empty())
            continue;
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count() >= budgetMs)
            return false;
        MeshFor(*mesh);
    }
    glBindVertexArray(0);
    return true;
}

namespace {

// Compares element by element, so one tolerance covers rotation, scale and position alike; it
// suits matrices whose entries are of similar size.
bool NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > tolerance)
            return false;
    }
    return true;
}

}  // namespace

// Compares the casters in the order they were gathered. Another order of the same casters counts
// as a change, which costs one redraw and nothing else. Meshes are compared by id and never
// through the stored pointers, which may belong to meshes evicted since.
bool SceneRenderer::SameShadowView(const ShadowView& a, const ShadowView& b) {
    // A caster's pose within 2 mm and a tenth of a degree or so of where it was drawn (a body
    // at rest trembles on its springs), the sun's view within a hair's breadth of depth range:
    // less than a tenth of a texel at every quality.
    constexpr float kPose = 2e-3f;
    constexpr float kView = 1e-4f;
    if (a.size != b.size || a.casters.size() != b.casters.size() ||
        !NearMatrix(a.lightViewProjection, b.lightViewProjection, kView))
        return false;
    for (std::size_t i = 0; i < a.casters.size(); ++i) {
        const ShadowCaster& x = a.casters[i];
        const ShadowCaster& y = b.casters[i];
        if (x.meshId != y.meshId || x.ranges.size() != y.ranges.size() ||
            !NearMatrix(x.model, y.model, kPose))
            return false;
        for (std::size_t r = 0; r < x.ranges.size(); ++r) {
            if (x.ranges[r].indexStart != y.ranges[r].indexStart ||
                x.ranges[r].indexCount != y.ranges[r].indexCount)
                return false;
        }
    }
    return true;
}

// Brings the map up to date for this camera and returns whether it may be used. In the end it
// either keeps the old map or draws a new one, and both ways bind the caller's framebuffer again.
// The viewport, scissor and other state are left changed, so DrawCamera sets its own afterwards.
bool SceneRenderer::DrawShadowMap(Camera& camera, float aspect, const Lights& lights) {
    const int size = quality_.shadowMapSize;
    if (size <= 0 || !lights.sunCasts || quality_.shadowDistance <= 0.0f)
        return false;
    // The frame buffer the camera draws into, bound again afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    if (!EnsureShadowMap(size)) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        return false;
    }

    // A sphere around the part of the view that gets shadows: its size does not change as the
    // camera turns, and its centre moves in whole texels, so shadow edges do not crawl.
    const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    const float farPlane = std::min(quality_.shadowDistance, camera.farClipPlane);
    const float tanY = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float tanX = tanY * aspect;
    const Transform* eye = camera.transform();
    Vector3 corners[8];
    Vector3 centre = Vector3::zero();
    // The bits of i pick the corner: 1 for right, 2 for top, 4 for the far end. The far end is the
    // shadow distance, not the camera's far plane, so the map's texels are spent where shadows
    // show.
    for (int i = 0; i < 8; ++i) {
        const float z = (i & 4) ? farPlane : nearPlane;
        const Vector3 local{((i & 1) ? tanX : -tanX) * z, ((i & 2) ? tanY : -tanY) * z, z};
        corners[i] = eye->TransformPoint(local);
        centre += corners[i] / 8.0f;
    }
    float radius = 0.0f;
    for (const Vector3& c : corners)
        radius = std::max(radius, Vector3::Distance(c, centre));
    // Rounded up to a whole unit, so that small rounding differences from frame to frame do not
    // change the size of a texel.
    radius = std::ceil(radius);
    const Vector3 along = -lights.sunDir;
    // A sun straight overhead is parallel to the usual up vector and would leave the rotation
    // undefined, so another axis is taken.
    const Vector3 up = std::fabs(along.y) > 0.99f ? Vector3::forward() : Vector3::up();
    // Placed at the world's origin and not at the view's centre: with a pure rotation the grid of
    // texels is fixed in the world, which is what the snapping below needs.
    const Matrix4x4 lightView =
        Matrix4x4::WorldToCameraFromTRS(Vector3::zero(), Quaternion::LookRotation(along, up));
    Vector3 lc = lightView.MultiplyPoint3x4(centre);
    // For a radius of 50 and a 1024 map a texel is 100 / 1024, about 0.098 units. A centre at 3.27
    // lies 33.5 texels out and is moved back to 33, at 3.22.
    const float texel = 2.0f * radius / static_cast<float>(size);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // The near side is pulled back towards the sun, so a tower outside the sphere can still throw
    // its shadow into it. Behind the sphere nothing can shade it, so the far side ends there.
    const Matrix4x4 lightProjection =
        Matrix4x4::Ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                         lc.z - radius - kShadowCasterReach, lc.z + radius);
    const Matrix4x4 lightViewProjection = lightProjection * lightView;
    // Takes clip space from -1..1 to the 0..1 of texture coordinates and depth, so the shader can
    // use the result as it is.
    const Matrix4x4 toTexture =
        Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    shadowMatrix_ = toTexture * lightViewProjection;
    shadowTexel_ = 1.0f / static_cast<float>(size);
    shadowWorldTexel_ = texel;

    // What the sun sees: each caster's mesh, pose and pieces. When it is what the map was
    // drawn from (nothing moved by more than a small part of a texel, the view's sphere stayed
    // on its texels), the map is kept: a still scene draws its shadows once.
    ShadowView view;
    view.lightViewProjection = lightViewProjection;
    view.size = size;
    const auto planes = FrustumPlanes(lightViewProjection);
    const Vector3 eyePosition = eye->position();
    for (Renderer* renderer : Renderer::allRenderers()) {
        if (!renderer->castShadows)
            continue;
        GameObject* object = renderer->gameObject();
        const MeshFilter* filter = object->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->mesh() : nullptr;
        if (!mesh)
            continue;
        // Outside the sun's view, or too small for its shadow to show at its distance.
        const Matrix4x4 model = object->transform()->localToWorldMatrix();
        const Bounds box = TransformBounds(model, mesh->bounds);
        if (BoxOutside(planes, box) ||
            box.extents.magnitude() <
                Vector3::Distance(box.center, eyePosition) * kSmallestShadowCaster)
            continue;
        const std::vector<Material*>& materials = renderer->sharedMaterialSlots();
        const GpuMesh* gpu = MeshFor(*mesh);
        if (!gpu)
            continue;
        ShadowCaster draw{gpu, mesh->id(), model, {}};
        for (std::size_t s = 0; s < gpu->submeshes.size(); ++s) {
            const Material* m = s < materials.size() ? materials[s] : nullptr;
            // See-through, unlit (markers, arrows) and water cast no shadow.
            if (m && (m->shader != ShaderKind::Lit && m->shader != ShaderKind::Terrain))
                continue;
            if (m && m->color.a < 0.999f)
                continue;
            for (const MeshPiece& piece : gpu->submeshes[s]) {
                if (piece.range.indexCount <= 0)
                    continue;
                if (piece.culledAlone &&
                    BoxOutside(planes, TransformBounds(model, piece.localBounds)))
                    continue;
                // The finest range, whatever level the camera draws. The list then does not change
                // as the camera comes nearer, and the map can be kept.
                draw.ranges.push_back(piece.range);
            }
        }
        if (draw.ranges.empty())
            continue;
        view.casters.push_back(std::move(draw));
    }
    stats_.shadowCasters = static_cast<int>(view.casters.size());
    // Only the drawing is skipped. The matrix and texel sizes set above are those of the new view,
    // which differs from the drawn one by less than the tolerances.
    if (shadowViewValid_ && SameShadowView(view, shadowView_)) {
        ++stats_.shadowMapsKept;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        return true;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.get());
    glViewport(0, 0, size, size);
    // Clearing obeys the scissor box and the depth mask, so both have to be set right before it,
    // or parts of the old map would remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides of a surface are drawn, so open or thin meshes shade whichever way they face the
    // sun.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth back a little, more on steep faces, so a surface does not shade
    // itself. The shader's shift along the normal works to the same end.
    glPolygonOffset(1.5f, 2.0f);
    shadowProgram_.Use();
    // Casters of the same mesh and pieces are drawn as instances of one draw.
    std::vector<std::vector<std::size_t>> groups;
    std::unordered_map<const GpuMesh*, std::vector<std::size_t>> groupsOfMesh;
    // A caster joins a group only when its list of ranges is the same, as one instanced draw
    // covers one range for all its instances. Large meshes cut into pieces can differ here after
    // culling. Looking only at groups of the same mesh keeps the search short.
    for (std::size_t i = 0; i < view.casters.size(); ++i) {
        const ShadowCaster& caster = view.casters[i];
        std::vector<std::size_t>& candidates = groupsOfMesh[caster.gpu];
        std::size_t group = groups.size();
        for (const std::size_t g : candidates) {
            const std::vector<SubMesh>& ranges = view.casters[groups[g].front()].ranges;
            if (std::equal(ranges.begin(), ranges.end(), caster.ranges.begin(), caster.ranges.end(),
                           [](const SubMesh& a, const SubMesh& b) {
                               return a.indexStart == b.indexStart && a.indexCount == b.indexCount;
                           })) {
                group = g;
                break;
            }
        }
        if (group == groups.size()) {
            groups.emplace_back();
            candidates.push_back(group);
        }
        groups[group].push_back(i);
    }
    instances_.clear();
    // Laid out group after group, the order in which the loop below counts up its first instance.
    // The list is shared with BuildDrawOps, which refills it once this pass has been drawn.
    for (const std::vector<std::size_t>& group : groups) {
        for (const std::size_t i : group) {
            InstanceData d{};
            const Matrix4x4 lightModel = lightViewProjection * view.casters[i].model;
            std::copy_n(lightModel.m, 16, d.model);
            instances_.push_back(d);
        }
    }
    UploadInstances();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers_[instanceRing_].get());
    std::size_t first = 0;
    for (const std::vector<std::size_t>& group : groups) {
        const ShadowCaster& draw = view.casters[group.front()];
        glBindVertexArray(draw.gpu->vao.get());
        PointInstanceAttributes(first * sizeof(InstanceData),
                                static_cast<GLsizei>(sizeof(InstanceData)));
        for (const SubMesh& r : draw.ranges) {
            // One draw per range, each for the whole group; the instance pointers stay the same
            // for all ranges of the group.
            glDrawElementsInstanced(
                GL_TRIANGLES, r.indexCount, GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(r.indexStart) * sizeof(GLuint)),
                static_cast<GLsizei>(group.size()));
            stats_.shadowTriangles += r.indexCount / 3 * static_cast<int>(group.size());
        }
        first += group.size();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // Recorded only after the map has been drawn, so the record always describes what is in it.
    shadowView_ = std::move(view);
    shadowViewValid_ = true;
    return true;
}

// Sets everything the shared lighting code reads, apart from the view matrix. It makes the program
// current and leaves it so, and DrawCamera's uniform calls right after it rely on that.
void SceneRenderer::SetLightUniforms(GlProgram& program, const Lights& lights, const Vector3& eye,
                                     float farPlane, bool withShadows) {
    program.Use();
    glUniform3f(program.Uniform("uSunDir"), lights.sunDir.x, lights.sunDir.y, lights.sunDir.z);
    glUniform3f(program.Uniform("uSunColor"), lights.sunColor.x, lights.sunColor.y,
                lights.sunColor.z);
    Vector3 ambSky, ambGround;
    AmbientColours(ambSky, ambGround);
    glUniform3f(program.Uniform("uAmbSky"), ambSky.x, ambSky.y, ambSky.z);
    glUniform3f(program.Uniform("uAmbGround"), ambGround.x, ambGround.y, ambGround.z);
    glUniform1i(program.Uniform("uPointCount"), lights.pointCount);
    glUniform4fv(program.Uniform("uPointPosRange"), kMaxPointLights, lights.pointPosRange.data());
    glUniform3fv(program.Uniform("uPointColor"), kMaxPointLights, lights.pointColor.data());
    glUniform3f(program.Uniform("uCamPos"), eye.x, eye.y, eye.z);
    int fogMode = 0;
    float fogStart = RenderSettings::fogStartDistance;
    float fogEnd = RenderSettings::fogEndDistance;
    if (RenderSettings::fog) {
        // The shader uses 0 for no fog, so the engine's modes are moved up by one: linear is 1,
        // and 3 is the squared exponential.
        fogMode = 1 + static_cast<int>(RenderSettings::fogMode);
        if (RenderSettings::fogMode == FogMode::Linear && (fogEnd <= 0.0f || fogEnd > farPlane)) {
            fogEnd = farPlane;
        }
        // Keeps the start below the end, so the ramp never turns round: an end of 100 with a start
        // of 120 starts at 99.
        fogStart = std::min(fogStart, fogEnd * 0.99f);
    }
    glUniform1i(program.Uniform("uFogMode"), fogMode);
    glUniform3f(program.Uniform("uFogParams"), fogStart, fogEnd, RenderSettings::fogDensity);
    const Color fogColor = RenderSettings::fogColor;
    glUniform3f(program.Uniform("uFogColor"), fogColor.r, fogColor.g, fogColor.b);
    const Vector3 glow = RenderSettings::fog ? lights.sunColor * 0.22f : Vector3::zero();
    glUniform3f(program.Uniform("uSunGlow"), glow.x, glow.y, glow.z);
    glUniformMatrix4fv(program.Uniform("uShadowMatrix"), 1, GL_FALSE, shadowMatrix_.m);
    // A reach of 0 makes the shader's shadow weight 0. Otherwise shadows fade over the last fifth:
    // with 45 units, from 36 to 45.
    const float reach = withShadows ? std::min(quality_.shadowDistance, farPlane) : 0.0f;
    glUniform3f(program.Uniform("uShadowFade"), reach * 0.8f, reach, shadowWorldTexel_ * 1.2f);
    glUniform1i(program.Uniform("uShadowTaps"), withShadows ? quality_.shadowTaps : 0);
    glUniform1f(program.Uniform("uShadowTexel"), shadowTexel_);
    glUniform1i(program.Uniform("uShadowMap"), kUnitShadow);
    glUniform1i(program.Uniform("uTex"), kUnitMain);
}

// Draws one camera's view into its part of the bound framebuffer. The order is fixed by what each
// step changes: lights, then the shadow map, which alters the viewport, then the camera's own
// state, and then the items, which need the lights' uniforms.
void SceneRenderer::DrawCamera(Camera& camera, int width, int height, bool withShadows) {
    const Rect r = camera.rect;
    const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
    const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f);
    const float y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    // The edges are rounded, not the width, so neighbouring views neither overlap nor leave a gap:
    // in 101 pixels two halves meet at 51 and are 51 and 50 wide.
    const int vx = static_cast<int>(std::lround(x0 * width));
    const int vy = static_cast<int>(std::lround(y0 * height));
    const int vw = static_cast<int>(std::lround(x1 * width)) - vx;
    const int vh = static_cast<int>(std::lround(y1 * height)) - vy;
    if (vw <= 0 || vh <= 0)
        return;

    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    const Matrix4x4 view = camera.worldToCameraMatrix();
    // Keeps the near plane above 0 and the far plane beyond it, as the projection divides by both
    // the near distance and the difference.
    const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane + 0.01f);
    const Matrix4x4 projection =
        camera.orthographic
            ? Matrix4x4::Ortho(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                               -camera.orthographicSize, camera.orthographicSize, nearPlane,
                               farPlane)
            : Matrix4x4::Perspective(camera.fieldOfView, aspect, nearPlane, farPlane);
    const Matrix4x4 viewProjection = projection * view;
    const Vector3 eye = camera.transform()->position();

    // Lights: the first directional light is the sun; the point lights nearest the camera.
    Lights lights;
    bool haveSun = false;
    struct Near {
        float distance;
        const Light* light;
    };
    std::vector<Near> points;
    for (Light* light : Light::allLights()) {
        if (light->type == LightType::Directional) {
            if (!haveSun) {
                // The light's forward is the way the sunshine travels, while the shaders want the
                // direction towards the sun.
                lights.sunDir = -light->transform()->forward();
                lights.sunColor = Rgb(light->color) * light->intensity;
                lights.sunCasts = light->shadows != LightShadows::None && light->intensity > 0.0f;
                haveSun = true;
            }
        } else if (light->type == LightType::Point) {
            const float d = Vector3::Distance(light->transform()->position(), eye);
            // Dropped when even the near side of its range lies beyond the far plane: at distance
            // 105 with range 10 and a far plane of 100 it still counts.
            if (d - light->range < farPlane)
                points.push_back({d, light});
        }
    }
    std::sort(points.begin(), points.end(),
              [](const Near& a, const Near& b) { return a.distance < b.distance; });
    for (const Near& n : points) {
        if (lights.pointCount == kMaxPointLights)
            break;
        const Vector3 p = n.light->transform()->position();
        const Vector3 c = Rgb(n.light->color) * n.light->intensity;
        const auto k = static_cast<std::size_t>(lights.pointCount);
        lights.pointPosRange[k * 4] = p.x;
        lights.pointPosRange[k * 4 + 1] = p.y;
        lights.pointPosRange[k * 4 + 2] = p.z;
        // The shader divides by the range, so it must not be 0.
        lights.pointPosRange[k * 4 + 3] = std::max(n.light->range, 0.01f);
        lights.pointColor[k * 3] = c.x;
        lights.pointColor[k * 3 + 1] = c.y;
        lights.pointColor[k * 3 + 2] = c.z;
        ++lights.pointCount;
    }
    // Waiting for the GPU before and after makes the time that of the shadow pass alone. It stalls
    // the pipeline, so it is done only while timing.
    if (timePasses_)
        glFinish();
    const auto shadowStart = std::chrono::steady_clock::now();
    const bool shadows = withShadows && DrawShadowMap(camera, aspect, lights);
    if (timePasses_) {
        glFinish();
        stats_.shadowMs += std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - shadowStart)
                               .count();
    }
    // Chosen by whether a map was drawn, so a view that was to have shadows but got none uses the
    // cheaper program.
    const int variant = LightVariant(shadows, quality_);
    GlProgram& meshProgram = meshPrograms_[variant];
    GlProgram& terrainProgram = terrainPrograms_[variant];
    GlProgram& waterProgram = waterPrograms_[variant];
    const DrawUniforms& meshUniforms = meshUniforms_[variant];
    const DrawUniforms& terrainUniforms = terrainUniforms_[variant];
    const DrawUniforms& waterUniforms = waterUniforms_[variant];

    // The scissor is needed besides the viewport, because clearing ignores the viewport and would
    // wipe the other cameras' views.
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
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
    items_.clear();
    for (Renderer* renderer : Renderer::allRenderers()) {
        GameObject* object = renderer->gameObject();
        // One bit per layer: layer 5 is bit value 32. The mask of 31 keeps the shift within the
        // integer.
        if ((camera.cullingMask & (1 << (object->layer & 31))) == 0)
            continue;
        const MeshFilter* filter = object->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->mesh() : nullptr;
        if (!mesh)
            continue;
        // The world box of the mesh's box (as Renderer::bounds, from the matrix at once).
        const Matrix4x4 model = object->transform()->localToWorldMatrix();
        const Bounds box = TransformBounds(model, mesh->bounds);
        // Tested before MeshFor, so a mesh is not uploaded until some camera has it in view.
        if (BoxOutside(planes, box)) {
            ++stats_.culled;
            continue;
        }
        const GpuMesh* gpu = MeshFor(*mesh);
        if (!gpu)
            continue;
        const float distance = Vector3::Distance(box.center, eye);
        const std::vector<Material*>& materials = renderer->sharedMaterialSlots();
        for (std::size_t s = 0; s < gpu->submeshes.size(); ++s) {
            const Material* m = s < materials.size() ? materials[s] : nullptr;
            // A lit or unlit material with an alpha below 0.999 counts as see-through too; terrain
            // never does, whatever its alpha.
            const bool transparent =
                m && (m->shader == ShaderKind::Transparent || m->shader == ShaderKind::Water ||
                      (m->color.a < 0.999f && m->shader != ShaderKind::Terrain));
            for (const MeshPiece& piece : gpu->submeshes[s]) {
                float d = distance;
                SubMesh range = piece.range;
                if (piece.culledAlone) {
                    const Bounds world = TransformBounds(model, piece.localBounds);
                    if (BoxOutside(planes, world)) {
                        ++stats_.culled;
                        continue;
                    }
                    d = Vector3::Distance(world.center, eye);
                    // Coarser further away, by the distance to the piece's nearest point.
                    const Vector3 out = Vector3::Max(
                        Vector3::zero(), Vector3::Max(world.min() - eye, eye - world.max()));
                    // On each axis the gap between the eye and the box, 0 where the eye lies
                    // within it: a box from 10 to 20 seen from 4 is 6 away. Standing over a piece
                    // thus gives about the height above it, and the ground underfoot stays fine
                    // even when the centre of its piece is far off.
                    const float nearest = out.magnitude();
                    if (nearest >= quality_.groundCoarsestFrom)
                        range = piece.lods[2];
                    else if (nearest >= quality_.groundCoarseFrom)
                        range = piece.lods[1];
                }
                items_.push_back({gpu, range, m, model, d, transparent, renderer->receiveShadows});
            }
        }
    }
    // Opaque near to far (hidden pixels are rejected before shading), then see-through far
    // to near (blended in order).
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        // The sort is stable, so items at the same distance keep the registry's order and do not
        // swap places between frames.
        if (a.transparent != b.transparent)
            return !a.transparent;
        return a.transparent ? a.distance > b.distance : a.distance < b.distance;
    });

    // The shadow unit always holds a depth texture with comparison on, real or not, as the
    // sampler's type demands one.
    glActiveTexture(GL_TEXTURE0 + kUnitShadow);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_.get() : noShadow_.get());
    glActiveTexture(GL_TEXTURE0 + kUnitMain);
    SetLightUniforms(terrainProgram, lights, eye, farPlane, shadows);
    glUniformMatrix4fv(terrainProgram.Uniform("uViewProj"), 1, GL_FALSE, viewProjection.m);
    glUniform1i(terrainProgram.Uniform("uDetail"), kUnitLook);
    // The finer ground pattern fades out at 28 units; 0 turns it off.
    glUniform1f(terrainProgram.Uniform("uDetailNear"), quality_.detail ? 28.0f : 0.0f);
    SetLightUniforms(waterProgram, lights, eye, farPlane, shadows);
    glUniformMatrix4fv(waterProgram.Uniform("uViewProj"), 1, GL_FALSE, viewProjection.m);
    glUniform1i(waterProgram.Uniform("uWaves"), kUnitLook);
    glUniform1f(waterProgram.Uniform("uTime"), Time::time());
    glUniform1i(waterProgram.Uniform("uDetailWaves"), quality_.detail ? 1 : 0);
    {
        const SkyColours sky = SkyColoursNow();
        glUniform3f(waterProgram.Uniform("uSkyZenith"), sky.zenith.r, sky.zenith.g, sky.zenith.b);
        glUniform3f(waterProgram.Uniform("uSkyHorizon"), sky.horizon.r, sky.horizon.g,
                    sky.horizon.b);
    }
    SetLightUniforms(meshProgram, lights, eye, farPlane, shadows);
    glUniformMatrix4fv(meshProgram.Uniform("uViewProj"), 1, GL_FALSE, viewProjection.m);
    {
        // Glossy surfaces reflect the sky between its horizon and its zenith.
        const SkyColours sky = SkyColoursNow();
        const Color reflect = Color::Lerp(sky.horizon, sky.zenith, 0.5f);
        glUniform3f(meshProgram.Uniform("uSkyReflect"), reflect.r, reflect.g, reflect.b);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from the front
    glDisable(GL_BLEND);

    // Stands in for empty material slots. It is static because the items hand out references to
    // it.
    static const Material kDefaultMaterial("Default", ShaderKind::Lit);
    auto materialOf = [](const DrawItem& item) -> const Material& {
        return item.material ? *item.material : kDefaultMaterial;
    };
    // The mesh program's draws are merged: opaque draws of the same mesh piece with the same
    // texture and surface (colour aside) become one instanced draw, placed where the nearest
    // of them was; see-through ones only when they follow one another in the far-to-near
    // order, so the blending order stays. Ground and water are drawn one by one.
    BuildDrawOps(materialOf);
    UploadInstances();

    // What is bound now, so repeated binds can be skipped. The texture starts as a value no real
    // name has, since the uploads in BuildDrawOps may have left anything bound.
    const GpuMesh* boundMesh = nullptr;
    GLuint boundTexture = ~0u;
    GlProgram* program = &meshProgram;
    bool blending = false;
    bool skyDrawn = camera.clearFlags != CameraClearFlags::Skybox;
    // Draws the sky and corrects the record of bound state: the program is forgotten so the next
    // draw sets its own. The texture's record stays true, as the sky binds on the look unit only.
    auto drawSky = [&] {
        DrawSky(viewProjection.inverse(), lights);
        skyDrawn = true;
        program = nullptr;
        glEnable(GL_CULL_FACE);
        glBindVertexArray(0);
        boundMesh = nullptr;
    };
    auto useProgram = [&](GlProgram& p) {
        if (program != &p) {
            p.Use();
            program = &p;
        }
    };
    // A software renderer rasterises what it was given only when it is flushed, and meanwhile
    // shades and sorts the next draws on this thread: flushed every so many triangles, the
    // pixels of the first part are filled while the rest is prepared.
    int unflushed = 0;
    auto flushAfter = [&](int triangles) {
        stats_.triangles += triangles;
        unflushed += triangles;
        if (softwareRenderer_ && unflushed >= kTrianglesPerFlush) {
            glFlush();
            unflushed = 0;
        }
    };
    meshProgram.Use();
    for (const DrawOp& op : ops_) {
        const DrawItem& item = items_[static_cast<std::size_t>(op.item)];
        const Material& m = materialOf(item);
        // The first see-through item needs the sky already behind it to blend with. This comes
        // before blending is turned on, so the sky itself is drawn solid.
        if (item.transparent && !skyDrawn)
            drawSky();
        if (item.transparent != blending) {
            blending = item.transparent;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // See-through surfaces are still hidden by solid ones but write no depth, so they
                // do not cut out others drawn after them.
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
        // A renderer that receives no shadows: its program reads none for this draw.
        auto receive = [&](const DrawUniforms& u) {
            // Without a map the chosen program reads no shadows at all, and there is nothing to
            // switch.
            if (!shadows)
                return;
            glUniform1i(u.shadowTaps, item.receivesShadows ? quality_.shadowTaps : 0);
        };
        const auto indexOffset = reinterpret_cast<void*>(
            static_cast<std::uintptr_t>(item.range.indexStart) * sizeof(GLuint));
        if (op.instanced) {
            useProgram(meshProgram);
            receive(meshUniforms);
            if (op.texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, op.texture);
                boundTexture = op.texture;
            }
            glUniform4f(meshUniforms.uvST, m.mainTextureScale.x, m.mainTextureScale.y,
                        m.mainTextureOffset.x, m.mainTextureOffset.y);
            glUniform1i(meshUniforms.lit, m.shader == ShaderKind::Unlit ? 0 : 1);
            glUniform1f(meshUniforms.gloss, std::clamp(m.smoothness, 0.0f, 1.0f));
            glUniform3f(meshUniforms.emission, m.emissionColor.r, m.emissionColor.g,
                        m.emissionColor.b);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers_[instanceRing_].get());
            // Repeated for every instanced draw, even of the same mesh, because the pointers are
            // what selects its first instance.
            PointInstanceAttributes(
                static_cast<std::size_t>(op.instanceFirst) * sizeof(InstanceData),
                static_cast<GLsizei>(sizeof(InstanceData)));
            glDrawElementsInstanced(GL_TRIANGLES, item.range.indexCount, GL_UNSIGNED_INT,
                                    indexOffset, op.instanceCount);
            ++stats_.drawCalls;
            stats_.instances += op.instanceCount;
            flushAfter(item.range.indexCount / 3 * op.instanceCount);
            continue;
        }
        // From here on only ground and water are left, drawn one at a time with their matrices as
        // uniforms; instanced items carry theirs in the buffer.
        const auto normal = NormalMatrix(item.model);
        if (m.shader == ShaderKind::Terrain) {
            useProgram(terrainProgram);
            receive(terrainUniforms);
            glActiveTexture(GL_TEXTURE0 + kUnitLook);
            // Bound on the look unit and then back to the main one, so the main unit's texture and
            // its record are untouched.
            glBindTexture(GL_TEXTURE_2D, LookTexture(groundDetail_, kLookGround));
            glActiveTexture(GL_TEXTURE0 + kUnitMain);
            glUniformMatrix4fv(terrainUniforms.model, 1, GL_FALSE, item.model.m);
            glUniformMatrix3fv(terrainUniforms.normal, 1, GL_FALSE, normal.data());
            glUniform4f(terrainUniforms.color, m.color.r, m.color.g, m.color.b, 1.0f);
        } else {
            useProgram(waterProgram);
            receive(waterUniforms);
            glActiveTexture(GL_TEXTURE0 + kUnitLook);
            glBindTexture(GL_TEXTURE_2D, LookTexture(waves_, kLookWaves));
            glActiveTexture(GL_TEXTURE0 + kUnitMain);
            glUniformMatrix4fv(waterUniforms.model, 1, GL_FALSE, item.model.m);
            glUniform4f(waterUniforms.color, m.color.r, m.color.g, m.color.b, m.color.a);
            // The deep colour is the emission slot's colour (black: a darker shade of the
            // shallow one); the flow follows the texture offset's scroll speed.
            const Color deep =
                m.emissionColor.maxColorComponent() > 0.0f
                    ? m.emissionColor
                    : Color(m.color.r * 0.25f, m.color.g * 0.45f, m.color.b * 0.55f, 1.0f);
            glUniform3f(waterUniforms.deep, deep.r, deep.g, deep.b);
            glUniform2f(waterUniforms.flow, m.mainTextureScale.x * 0.012f,
                        m.mainTextureScale.y * 0.02f);
            // Whole tens of the offset are whole repeats of both layers of the pattern (1 and
            // 2.3 times it): dropped, so a long scroll keeps its precision and does not jump.
            const auto wrapped = [](float v) { return v - 10.0f * std::floor(v / 10.0f); };
            // An offset of 23.5 becomes 3.5 and one of -0.5 becomes 9.5; ten repeats of the first
            // layer are 23 of the second, so both land on the same spot of the pattern.
            glUniform2f(waterUniforms.offset, wrapped(m.mainTextureOffset.x),
                        wrapped(m.mainTextureOffset.y));
            const GLuint depthMap =
                m.mainTexture.empty() ? 0 : TextureFor(FindTexture(m.mainTexture));
            glUniform1i(waterUniforms.depthMap, depthMap != 0 ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, depthMap != 0 ? depthMap : whiteTexture_.get());
            // Recorded whether or not an upload happened, since TextureFor may have bound
            // something on this unit.
            boundTexture = depthMap != 0 ? depthMap : whiteTexture_.get();
        }
        glDrawElements(GL_TRIANGLES, item.range.indexCount, GL_UNSIGNED_INT, indexOffset);
        ++stats_.drawCalls;
        ++stats_.instances;
        flushAfter(item.range.indexCount / 3);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // With nothing see-through in view the loop never reached the sky, and it is drawn here.
    if (!skyDrawn)
        drawSky();
    // Asks what the camera was chosen for, not whether a map exists, so the main view has
    // particles at low quality as well. Their program has no shadow code, hence the false.
    if (withShadows) {
        // The main view.
        SetLightUniforms(particleProgram_, lights, eye, farPlane, false);
        DrawParticles(viewProjection, camera);
    }
    // Leaves the state as the rest of the frame is handed it: no blending, culling or scissor, and
    // depth writes on, without which a later depth clear would do nothing.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::BuildDrawOps(
    const std::function<const Material&(const DrawItem&)>& materialOf) {
    // Two passes over the sorted items. The first gives each item a draw and counts the instances;
    // the second copies each item's data to its place. The counts have to be complete before any
    // instance can be placed, because all draws share one array.
    ops_.clear();
    opOfItem_.assign(items_.size(), -1);
    std::unordered_map<BatchKey, int, BatchKeyHash> opaqueOps;
    BatchKey lastKey;
    int lastBlendedOp = -1;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& item = items_[i];
        if (item.range.indexCount <= 0)
            continue;
        const Material& m = materialOf(item);
        if (m.shader == ShaderKind::Terrain || m.shader == ShaderKind::Water) {
            ops_.push_back({static_cast<int>(i), false, 0, 0, 1});
            // Ends the current run: if glass, water and glass lie behind one another, joining the
            // two panes would blend one of them on the wrong side of the water.
            lastBlendedOp = -1;
            continue;
        }
        GLuint texture = whiteTexture_.get();
        // An unknown texture and none at all both end as white, so such materials can share a
        // draw. Asking for the texture also marks it as used this frame.
        if (!m.mainTexture.empty()) {
            if (const GLuint t = TextureFor(FindTexture(m.mainTexture)))
                texture = t;
        }
        BatchKey key;
        key.mesh = item.mesh;
        key.indexStart = item.range.indexStart;
        key.indexCount = item.range.indexCount;
        key.texture = texture;
        key.uvST = {m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                    m.mainTextureOffset.y};
        key.gloss = std::clamp(m.smoothness, 0.0f, 1.0f);
        key.emission = {m.emissionColor.r, m.emissionColor.g, m.emissionColor.b};
        key.lit = m.shader != ShaderKind::Unlit;
        key.receivesShadows = item.receivesShadows;
        int op = -1;
        if (!item.transparent) {
            // The number a new draw would get is offered with the key; if the key is known, the
            // earlier number comes back and nothing is added. Opaque items may join a draw from
            // anywhere in the list, as the depth buffer settles their order.
            const auto [it, fresh] = opaqueOps.try_emplace(key, static_cast<int>(ops_.size()));
            if (fresh)
                ops_.push_back({static_cast<int>(i), true, texture, 0, 0});
            op = it->second;
        } else if (lastBlendedOp >= 0 && key == lastKey) {
            op = lastBlendedOp;
        } else {
            op = static_cast<int>(ops_.size());
            ops_.push_back({static_cast<int>(i), true, texture, 0, 0});
            lastKey = key;
            lastBlendedOp = op;
        }
        // Counts the item that opened the draw as well, which is why new draws start at 0.
        ++ops_[static_cast<std::size_t>(op)].instanceCount;
        opOfItem_[i] = op;
    }
    // Each draw's instances one after another, in the order of its items (near to far, or far
    // to near when see-through).
    int next = 0;
    // Running sums: draws with 3, 1 and 2 instances start at 0, 3 and 4. Ground and water take no
    // place in the array.
    for (DrawOp& op : ops_) {
        if (!op.instanced)
            continue;
        op.instanceFirst = next;
        next += op.instanceCount;
    }
    instances_.resize(static_cast<std::size_t>(next));
    std::vector<int>& cursor = instanceCursor_;
    cursor.assign(ops_.size(), 0);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int op = opOfItem_[i];
        if (op < 0)
            continue;
        const DrawOp& o = ops_[static_cast<std::size_t>(op)];
        // The cursor counts how many of the draw's instances are placed, so each item gets the
        // next free slot and the sorted order is kept within the draw.
        InstanceData& d = instances_[static_cast<std::size_t>(
            o.instanceFirst + cursor[static_cast<std::size_t>(op)]++)];
        const DrawItem& item = items_[i];
        std::copy_n(item.model.m, 16, d.model);
        const auto normal = NormalMatrix(item.model);
        std::copy(normal.begin(), normal.end(), d.normal);
        // Taken from the item's own material, not from the one that opened the draw, as merged
        // items may differ in colour.
        const Color c = materialOf(item).color;
        d.color[0] = c.r;
        d.color[1] = c.g;
        d.color[2] = c.b;
        d.color[3] = c.a;
    }
}

// Sends instances_ to the next buffer of the ring, and callers then bind the one instanceRing_
// names. Taking turns avoids writing into a buffer that the GPU may still be reading for an
// earlier pass. With nothing to send the ring does not move.
void SceneRenderer::UploadInstances() {
    if (instances_.empty())
        return;
    instanceRing_ = (instanceRing_ + 1) % instanceBuffers_.size();
    const std::size_t bytes = instances_.size() * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffers_[instanceRing_].get());
    std::size_t& capacity = instanceCapacity_[instanceRing_];
    // 100 instances take 11600 bytes and reserve 17400, so growing by up to half again needs no
    // new storage. The smallest reserve is 64 instances.
    if (capacity < bytes) {
        // Grown in steps, so the buffer is not made anew each frame as the count changes.
        capacity = std::max<std::size_t>(bytes * 3 / 2, 64 * sizeof(InstanceData));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Builds the quads for this camera and draws them in one call, already sorted far to near. The
// lighting uniforms must have been set before; only the view matrix is set here.
void SceneRenderer::DrawParticles(const Matrix4x4& viewProjection, const Camera& camera) {
    const Transform* t = camera.transform();
    particles_.BuildQuads(t->position(), t->right(), t->up(), particleVertices_);
    if (particleVertices_.empty())
        return;
    particleProgram_.Use();
    glUniformMatrix4fv(particleProgram_.Uniform("uViewProj"), 1, GL_FALSE, viewProjection.m);
    glBindVertexArray(particleVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_.get());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth is tested, so hills hide the dust, but not written, so one puff does not cut a square
    // out of the next. Culling is off because a streak's quad can face either way.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size()));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++stats_.drawCalls;
    // Six vertices make one particle, as BuildQuads lays them out.
    stats_.particles += static_cast<int>(particleVertices_.size() / 6);
}

}  // namespace kestrel::frontend

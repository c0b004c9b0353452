#include "platform/render/GlMeshPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/render/Frustum.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/GlShader.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/ShadowRegion.h"

namespace ot {

namespace {

using namespace render_config;

// --- shaders ----------------------------------------------------------------------------------

// Lighting is worked out per vertex (one sun, no highlights: exact on flat faces, smooth enough on
// round ones) into two terms, the part the sun adds and the rest; the shadow lookup, the texture
// and the fog are per pixel. Fog and the shadow's fade go by the depth along the view, which is
// linear in the position and so exact when interpolated across the long flat boxes of the streets
// (a distance worked out at their far corners fogged a whole street). Software GL sets up every
// output for every triangle, so the fewer the better. Each program is built with or without
// shadows and texture, since software GL runs both sides of a branch.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iFlags;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec2 uBaseShade;  // x: darkening of upright faces at the ground, y: 1 / its height
out vec4 vBase;  // w: the depth along the view
out vec3 vDirect;
#ifdef SHADOWED
out vec3 vShadow;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec4 world = vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
    // Rotation times scale: dividing the normal by the squared scales gives the inverse transpose.
    vec3 n = aNormal * iFlags.yzw;
    n = normalize(vec3(dot(iRow0.xyz, n), dot(iRow1.xyz, n), dot(iRow2.xyz, n)));
    vDirect = iColor.rgb * uLightColor * max(dot(n, -uLightDirection), 0.0);
    // Ambient from ground to sky by the normal; upright faces darker near the ground.
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    float upright = 1.0 - abs(n.y);
    float base = 1.0 - uBaseShade.x * upright * (1.0 - clamp(world.y * uBaseShade.y, 0.0, 1.0));
    vBase = vec4(iColor.rgb * ambient * base, dot(world.xyz - uCameraPosition, uCameraForward));
    vDirect *= base;
#ifdef TEXTURED
    float tile = abs(iFlags.x) - 1.0;
    vec2 worldUv = abs(n.y) > 0.5 ? world.xz : vec2(world.x + world.z, world.y);
    vUv = tile > 0.0 ? worldUv / tile : aUv;
#endif
#ifdef SHADOWED
    // A receiver that takes no shadows looks it up outside the map, where the border reads as lit.
    vShadow = iFlags.x > 0.0 ? (uShadowMatrix * world).xyz : vec3(-1.0, -1.0, 0.0);
#endif
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec4 vBase;
in vec3 vDirect;
// Both kept fractions are clamp(x - depth * y): the fog's (x = 1, y = 0 without fog) and the
// shadow's, which fades out over the map's margin beyond the shadowed distance so the map's edge
// never shows when its box moves on.
uniform vec2 uFog;
uniform vec3 uFogColor;
#ifdef SHADOWED
in vec3 vShadow;
uniform vec2 uShadowFade;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
    vec3 direct = vDirect;
#ifdef SHADOWED
    // One lookup: the depth compare with linear filtering blends the four nearest texels. Points
    // beyond the map's far side are below every caster.
    float lit = vShadow.z < 1.0 ? texture(uShadowMap, vShadow) : 1.0;
    float shows = clamp(uShadowFade.x - vBase.w * uShadowFade.y, 0.0, 1.0);
    direct *= 1.0 - uShadowStrength * shows * (1.0 - lit);
#endif
    vec3 color = vBase.rgb + direct;
#ifdef TEXTURED
    color *= texture(uTexture, vUv).rgb;
#endif
    fragColor = vec4(mix(uFogColor, color, clamp(uFog.x - vBase.w * uFog.y, 0.0, 1.0)), 1.0);
}
)";

// Casters come into the shadow map in world space, moved and culled on the CPU.
constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

/// Per-instance data of the main pass (attributes 3..7): few attributes, since software GL
/// fetches every one of them for every vertex.
struct InstanceData {
    Vec4 rows[3];  // the world matrix's top three rows
    Vec4 color;
    Vec4 flags;  // x: receives shadows; yzw: 1 / scale² per axis (for normals)
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
};

constexpr std::size_t kGpuMeshes = static_cast<std::size_t>(PrimitiveMesh::Count) * kDetailLevels;

std::uint32_t GpuIndex(PrimitiveMesh mesh, MeshDetail detail) {
    return static_cast<std::uint32_t>(mesh) * kDetailLevels + static_cast<std::uint32_t>(detail);
}

/// One run of instances of the same mesh and texture.
struct Batch {
    std::uint32_t mesh;  // GpuIndex
    GLuint texture;
    bool textured;
    bool flat;
    float top;  // the highest point of its instances
    std::uint32_t first;
    std::uint32_t count;
};

/// A visible mesh of the main pass, in drawing order, so software GL's early depth test skips
/// shading hidden pixels: upright parts first, then the flat ones lying on the ground (road, marks,
/// pavements, grass), highest first since each covers the one below; within each, by program, mesh
/// and texture, then near to far. Key bits: 63 flat, 47..62 how far the top lies below the highest
/// (flat parts only), 46 textured, 32..45 mesh, 0..31 texture. EmitMain then orders the upright
/// runs by height.
struct MainKey {
    std::uint64_t key;
    float distance;
    std::uint32_t index;
    bool operator<(const MainKey& o) const { return key != o.key ? key < o.key : distance < o.distance; }
};

/// A primitive's corners and triangles for the shadow map, which is drawn from the CPU's copy.
struct ShadowMesh {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
};

/// A run of caster triangles in the frame's shadow stream.
struct ShadowRange {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int casters = 0;
};

/// What culling and detail choice need of a mesh, worked out once a frame.
struct Bounds {
    Vec3 centre;
    float radius;       // bounding sphere
    float roundRadius;  // radius of a round primitive's cross-section; 0 for boxes and planes
    float top;          // highest point
    bool flat;          // lies flat: at most render_config::kFlatPartHeight from bottom to top
};

/// The same triangles over one corner per distinct position: the shadow map needs no normals or
/// texture coordinates, so the corners that only differ by those are moved once instead of thrice.
ShadowMesh Welded(const ShadowMesh& mesh) {
    ShadowMesh w;
    std::vector<std::uint32_t> remap(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const auto found = std::find(w.positions.begin(), w.positions.end(), mesh.positions[i]);
        remap[i] = static_cast<std::uint32_t>(found - w.positions.begin());
        if (found == w.positions.end()) w.positions.push_back(mesh.positions[i]);
    }
    w.indices.reserve(mesh.indices.size());
    for (const std::uint32_t i : mesh.indices) w.indices.push_back(remap[i]);
    return w;
}

bool IsRound(PrimitiveMesh m) {
    return m == PrimitiveMesh::Sphere || m == PrimitiveMesh::Capsule || m == PrimitiveMesh::Cylinder;
}

float AxisLength(const Mat4& m, int axis) {
    return glm::length(Vec3(m[axis]));
}

/// Half the world-space height of a part's box.
float HalfHeight(const MeshDraw& d) {
    const Vec3 e = PrimitiveMeshes::HalfExtents(d.mesh);
    return std::abs(d.model[0][1]) * e.x + std::abs(d.model[1][1]) * e.y + std::abs(d.model[2][1]) * e.z;
}

InstanceData MakeInstance(const MeshDraw& d) {
    const Mat4 rows = glm::transpose(d.model);
    Vec3 inv2(1.0f);
    for (int k = 0; k < 3; ++k) {
        const float s2 = glm::dot(Vec3(d.model[k]), Vec3(d.model[k]));
        inv2[k] = s2 > 1e-12f ? 1.0f / s2 : 0.0f;
    }
    return {{rows[0], rows[1], rows[2]},
            Vec4(d.color.r, d.color.g, d.color.b, d.color.a),
            // x: the sign says whether it receives shadows, the size the texture's world scale.
            Vec4((d.receiveShadows ? 1.0f : -1.0f) * (1.0f + std::max(d.textureScale, 0.0f)), inv2)};
}

/// One lit program variant and its uniforms.
struct LitProgram {
    GLuint id = 0;
    GLint viewProjection = -1, shadowMatrix = -1, cameraPosition = -1, cameraForward = -1, shadowFade = -1,
          lightDirection = -1, lightColor = -1, ambient = -1, groundAmbient = -1, baseShade = -1, fogColor = -1,
          fog = -1, shadowStrength = -1, texture = -1, shadowMap = -1;
};

/// A rectangle of shadow-map texels, [x0, x1) × [y0, y1).
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    void Add(const TexelRect& r) {
        if (r.empty()) return;
        if (empty()) {
            *this = r;
            return;
        }
        x0 = std::min(x0, r.x0);
        y0 = std::min(y0, r.y0);
        x1 = std::max(x1, r.x1);
        y1 = std::max(y1, r.y1);
    }
};

/// A depth texture the main pass can read with hardware compare, and its framebuffer.
struct DepthTarget {
    GLuint texture = 0;
    GLuint fbo = 0;
};

}  // namespace

struct GlMeshPass::Impl {
    TextureLookup textureFor;
    GLuint whiteTexture = 0;

    std::array<std::array<LitProgram, 2>, 2> lit{};  // [shadowed][textured]
    GLuint shadowProgram = 0;
    GLint shadowLightViewProjection = -1;

    std::array<GpuMesh, kGpuMeshes> meshes{};               // the main pass's details
    std::array<ShadowMesh, kGpuMeshes> shadowMeshes;        // the shadow map's details
    std::array<ShadowMesh, kGpuMeshes> weldedShadowMeshes;  // the same with shared corners
    MeshPassOptions options;
    GLuint shadowVao = 0, shadowVbo = 0, shadowEbo = 0;
    std::array<float, static_cast<std::size_t>(PrimitiveMesh::Count)> meshRadius{};
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;

    // The main pass reads `shadowMap`: the cached map of still casters with the moving ones drawn
    // over a copy of it, or the cached map itself when nothing moving casts.
    DepthTarget shadowMap;
    DepthTarget cachedMap;
    ShadowRegion region;
    bool cacheValid = false;
    std::uint64_t cacheVersion = 0;
    int cachedCasters = 0;
    // Outside `stale` (where last frame's moving casters fell) the map equals the cached map, so
    // only that part is copied back before this frame's movers are drawn.
    bool mapInSync = false;
    TexelRect stale;
    TexelRect moving;  // where this frame's moving casters fall

    // Reused every frame.
    std::vector<Bounds> bounds;
    std::vector<MainKey> mainKeys;
    std::vector<InstanceData> instances;
    std::vector<Batch> mainBatches;
    // The casters of this frame's shadow draws: the moving ones, and the still ones when the cache
    // is redrawn. Only the faces turned towards the light are kept: half the triangles, and the
    // depth stored is the near side's, so a shadow reaches right up to the foot of its caster
    // (the depth offset keeps lit faces from shadowing themselves).
    std::vector<Vec3> shadowVertices;
    std::vector<std::uint32_t> shadowIndices;
    ShadowRange movingCasters;
    ShadowRange stillCasters;

    bool Init(std::string& error);
    void Destroy();
    bool MakeDepthTarget(DepthTarget& t, std::string& error);
    void Prepare(const RenderFrame& frame);
    void EmitMain(const RenderFrame& frame, const Frustum& view, float pixelsPerUnitAtOne);
    ShadowRange EmitShadow(const RenderFrame& frame, bool settled, const Frustum* view);
    void AppendCaster(const MeshDraw& d, const ShadowMesh& mesh, const Vec3& lightDirection);
    void UploadShadowStream();
    void DrawShadow(const ShadowRange& range) const;
    void UploadInstances();
    void BindInstances(std::uint32_t first) const;
    int DrawBatches(const std::vector<Batch>& batches, const std::array<LitProgram, 2>& programs, RenderStats& stats);
    void BeginShadowDraw(const DepthTarget& target) const;
    void SetLitUniforms(const LitProgram& p, const RenderFrame& frame, const Mat4& viewProjection,
                        const Mat4& shadowMatrix) const;
};

bool GlMeshPass::Impl::Init(std::string& error) {
    for (int shadowed = 0; shadowed < 2; ++shadowed) {
        for (int textured = 0; textured < 2; ++textured) {
            std::string head = "#version 330 core\n";
            if (shadowed != 0) head += "#define SHADOWED\n";
            if (textured != 0) head += "#define TEXTURED\n";
            LitProgram& p = lit[static_cast<std::size_t>(shadowed)][static_cast<std::size_t>(textured)];
            p.id = gl::LinkProgram((head + kLitVertex).c_str(), (head + kLitFragment).c_str(), error);
            if (p.id == 0) return false;
            auto u = [&](const char* name) { return glGetUniformLocation(p.id, name); };
            p.viewProjection = u("uViewProjection");
            p.shadowMatrix = u("uShadowMatrix");
            p.cameraPosition = u("uCameraPosition");
            p.cameraForward = u("uCameraForward");
            p.shadowFade = u("uShadowFade");
            p.lightDirection = u("uLightDirection");
            p.lightColor = u("uLightColor");
            p.ambient = u("uAmbient");
            p.groundAmbient = u("uGroundAmbient");
            p.baseShade = u("uBaseShade");
            p.fogColor = u("uFogColor");
            p.fog = u("uFog");
            p.shadowStrength = u("uShadowStrength");
            p.texture = u("uTexture");
            p.shadowMap = u("uShadowMap");
        }
    }
    shadowProgram = gl::LinkProgram(kShadowVertex, kShadowFragment, error);
    if (shadowProgram == 0) return false;
    shadowLightViewProjection = glGetUniformLocation(shadowProgram, "uLightViewProjection");

    glGenBuffers(1, &instanceBuffer);
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const auto kind = static_cast<PrimitiveMesh>(i / kDetailLevels);
        const auto detail = static_cast<MeshDetail>(i % kDetailLevels);
        const MeshData data = PrimitiveMeshes::Build(kind, detail);
        meshRadius[i / kDetailLevels] = PrimitiveMeshes::BoundingRadius(kind);
        if (detail == MeshDetail::Small || detail == MeshDetail::Silhouette || detail == MeshDetail::Sliver) {
            ShadowMesh& sm = shadowMeshes[i];
            for (const MeshVertex& v : data.vertices) sm.positions.push_back(v.position);
            sm.indices = data.indices;
            weldedShadowMeshes[i] = Welded(sm);
        }
        if (detail == MeshDetail::Silhouette || detail == MeshDetail::Sliver) continue;
        GpuMesh& m = meshes[i];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        for (GLuint a = 3; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glGenVertexArrays(1, &shadowVao);
    glBindVertexArray(shadowVao);
    glGenBuffers(1, &shadowVbo);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glGenBuffers(1, &shadowEbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowEbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glBindVertexArray(0);
    return MakeDepthTarget(shadowMap, error) && MakeDepthTarget(cachedMap, error);
}

bool GlMeshPass::Impl::MakeDepthTarget(DepthTarget& t, std::string& error) {
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // 16 bits keep millimetres over the box's depth and halve what the copy and the lookups move.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map reads as the far plane: lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) error = "the shadow map target is not supported";
    return complete;
}

void GlMeshPass::Impl::Destroy() {
    for (GpuMesh& m : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        m = {};
    }
    const GLuint buffers[] = {instanceBuffer, shadowVbo, shadowEbo};
    glDeleteBuffers(3, buffers);
    instanceBuffer = shadowVbo = shadowEbo = 0;
    glDeleteVertexArrays(1, &shadowVao);
    shadowVao = 0;
    for (DepthTarget* t : {&shadowMap, &cachedMap}) {
        glDeleteTextures(1, &t->texture);
        glDeleteFramebuffers(1, &t->fbo);
        *t = {};
    }
    for (auto& row : lit) {
        for (LitProgram& p : row) {
            glDeleteProgram(p.id);
            p = {};
        }
    }
    glDeleteProgram(shadowProgram);
    shadowProgram = 0;
}

void GlMeshPass::Impl::Prepare(const RenderFrame& frame) {
    bounds.resize(frame.meshes.size());
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshDraw& d = frame.meshes[i];
        Bounds& b = bounds[i];
        if (d.mesh >= PrimitiveMesh::Count) {
            b = {Vec3(0.0f), -1.0f, 0.0f, 0.0f, false};  // no such primitive: never drawn
            continue;
        }
        const Mat4& m = d.model;
        const float sx = AxisLength(m, 0);
        const float sy = AxisLength(m, 1);
        const float sz = AxisLength(m, 2);
        b.centre = Vec3(m[3]);
        b.radius = meshRadius[static_cast<std::size_t>(d.mesh)] * std::max({sx, sy, sz});
        // Capsules and cylinders are round across x and z; a sphere's thinnest side is its largest
        // axis here too, since detail only has to follow the roundest outline.
        b.roundRadius = !IsRound(d.mesh)                  ? 0.0f
                        : d.mesh == PrimitiveMesh::Sphere ? 0.5f * std::max({sx, sy, sz})
                                                          : 0.5f * std::max(sx, sz);
        const float halfHeight = HalfHeight(d);
        b.top = m[3].y + halfHeight;
        b.flat = 2.0f * halfHeight <= kFlatPartHeight;
    }
}

void GlMeshPass::Impl::EmitMain(const RenderFrame& frame, const Frustum& view, float pixelsPerUnitAtOne) {
    // Textures are resolved (uploaded on first use) and the detail chosen once per visible mesh.
    mainKeys.clear();
    const Vec3 eye = frame.camera.position;
    for (std::uint32_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshDraw& d = frame.meshes[i];
        const Bounds& b = bounds[i];
        if (b.radius < 0.0f || !view.SphereVisible(b.centre, b.radius)) continue;
        const float dist = std::max(glm::length(b.centre - eye), 1e-3f);
        if (options.dropSpecks && b.radius * pixelsPerUnitAtOne < kSmallestPartPixels * dist) continue;
        MeshDetail detail = MeshDetail::Full;
        if (IsRound(d.mesh)) {
            const float pixelsPerUnit = pixelsPerUnitAtOne / dist;
            const float pixels = b.roundRadius * pixelsPerUnit;
            detail = pixels < kSmallBelowPixels    ? MeshDetail::Small
                     : pixels < kCoarseBelowPixels ? MeshDetail::Coarse
                                                   : MeshDetail::Full;
        }
        const GLuint tex = textureFor(d.texture);
        const std::uint64_t textured = tex != whiteTexture ? 1 : 0;
        std::uint64_t layer = 0;
        if (b.flat) {
            const float mm = std::clamp((b.top + kFlatHeightRange) * 1000.0f, 0.0f, 65534.0f);
            layer = (std::uint64_t{1} << 16) | (65535u - static_cast<std::uint64_t>(mm));
        }
        const std::uint64_t key =
            (layer << 47) | (textured << 46) | (static_cast<std::uint64_t>(GpuIndex(d.mesh, detail)) << 32) | tex;
        mainKeys.push_back({key, dist, i});
    }
    std::sort(mainKeys.begin(), mainKeys.end());
    mainBatches.clear();
    for (const MainKey& k : mainKeys) {
        const auto gpu = static_cast<std::uint32_t>((k.key >> 32) & 0x3fffu);
        const auto tex = static_cast<GLuint>(k.key & 0xffffffffu);
        const bool flat = (k.key >> 63) != 0;
        if (mainBatches.empty() || mainBatches.back().mesh != gpu || mainBatches.back().texture != tex ||
            mainBatches.back().flat != flat) {
            mainBatches.push_back({gpu, tex, ((k.key >> 46) & 1u) != 0, flat, bounds[k.index].top,
                                   static_cast<std::uint32_t>(instances.size()), 0});
        }
        Batch& b = mainBatches.back();
        b.top = std::max(b.top, bounds[k.index].top);
        instances.push_back(MakeInstance(frame.meshes[k.index]));
        b.count++;
    }
    // The upright runs the highest first: seen from above, as the rig sees the town, roofs cover
    // the walls' tops and houses the roles behind them.
    const auto upright = std::find_if(mainBatches.begin(), mainBatches.end(), [](const Batch& b) { return b.flat; });
    std::sort(mainBatches.begin(), upright,
              [](const Batch& a, const Batch& b) { return a.top != b.top ? a.top > b.top : a.first < b.first; });
}

ShadowRange GlMeshPass::Impl::EmitShadow(const RenderFrame& frame, bool settled, const Frustum* view) {
    ShadowRange range;
    range.firstIndex = static_cast<std::uint32_t>(shadowIndices.size());
    const Frustum& box = region.volume();
    const float texel = region.texelSize();
    // Moving casters count only when their shadow can reach the view: it falls from the caster
    // along the light, at most down to the lowest thing in the scene.
    float floorY = 1e30f;
    if (view != nullptr) {
        for (const MeshDraw& d : frame.meshes) floorY = std::min(floorY, d.model[3].y - HalfHeight(d));
    }
    const Vec3 ldir = math::SafeNormalize(frame.light.direction);
    const float down = std::max(-ldir.y, 0.1f);
    // Each moving caster covers at most its bounding sphere's outline in the map (plus a texel of
    // filtering); the orthographic projection scales x and y by its rows' lengths.
    const Mat4& lvp = region.lightViewProjection();
    const float half = 0.5f * static_cast<float>(kShadowMapSize);
    const float sx = glm::length(Vec3(lvp[0][0], lvp[1][0], lvp[2][0])) * half;
    const float sy = glm::length(Vec3(lvp[0][1], lvp[1][1], lvp[2][1])) * half;
    auto toTexel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(kShadowMapSize))); };
    if (!settled) moving = {};
    for (std::uint32_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshDraw& d = frame.meshes[i];
        if (!d.castShadows || d.settled != settled) continue;
        const Bounds& b = bounds[i];
        if (b.radius < texel * kSmallestCasterTexels) continue;
        if (!box.SphereVisible(b.centre, b.radius)) continue;
        if (view != nullptr) {
            const float reach = std::min((b.centre.y + b.radius - floorY) / down, kShadowBackoff);
            if (!view->SweptSphereVisible(b.centre, ldir * std::max(reach, 0.0f), b.radius)) continue;
        }
        // Only the outline shows in the map; thin round parts cast with coarser meshes still.
        const float texels = b.roundRadius / texel;
        const MeshDetail detail = !IsRound(d.mesh)                    ? MeshDetail::Silhouette
                                  : texels < kSliverShadowBelowTexels ? MeshDetail::Sliver
                                  : texels < kSmallShadowBelowTexels  ? MeshDetail::Small
                                                                      : MeshDetail::Silhouette;
        const std::uint32_t index = GpuIndex(d.mesh, detail);
        AppendCaster(d, options.weldedCasters ? weldedShadowMeshes[index] : shadowMeshes[index], ldir);
        range.casters++;
        if (!settled) {
            const Vec4 c = lvp * Vec4(b.centre, 1.0f);
            const float cx = (c.x + 1.0f) * half;
            const float cy = (c.y + 1.0f) * half;
            moving.Add({toTexel(std::floor(cx - b.radius * sx) - 1.0f), toTexel(std::floor(cy - b.radius * sy) - 1.0f),
                        toTexel(std::ceil(cx + b.radius * sx) + 1.0f), toTexel(std::ceil(cy + b.radius * sy) + 1.0f)});
        }
    }
    range.indexCount = static_cast<std::uint32_t>(shadowIndices.size()) - range.firstIndex;
    return range;
}

void GlMeshPass::Impl::AppendCaster(const MeshDraw& d, const ShadowMesh& mesh, const Vec3& ldir) {
    const Mat4& m = d.model;
    const auto base = static_cast<std::uint32_t>(shadowVertices.size());
    for (const Vec3& p : mesh.positions) shadowVertices.emplace_back(m * Vec4(p, 1.0f));
    // A mirroring transform turns the winding, and with it the cross product.
    const float side = glm::determinant(glm::mat3(m)) < 0.0f ? -1.0f : 1.0f;
    const Vec3* v = &shadowVertices[base];
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t];
        const std::uint32_t b = mesh.indices[t + 1];
        const std::uint32_t c = mesh.indices[t + 2];
        const Vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(n, ldir) * side >= 0.0f) continue;  // turned away from the light
        shadowIndices.push_back(base + a);
        shadowIndices.push_back(base + b);
        shadowIndices.push_back(base + c);
    }
}

void GlMeshPass::Impl::UploadShadowStream() {
    glBindVertexArray(shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowVertices.size() * sizeof(Vec3)), shadowVertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowIndices.size() * sizeof(std::uint32_t)),
                 shadowIndices.data(), GL_STREAM_DRAW);
}

void GlMeshPass::Impl::DrawShadow(const ShadowRange& range) const {
    if (range.indexCount == 0) return;
    glBindVertexArray(shadowVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(range.firstIndex) * sizeof(std::uint32_t)));
}

void GlMeshPass::Impl::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t bytes = instances.size() * sizeof(InstanceData);
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GlMeshPass::Impl::BindInstances(std::uint32_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(InstanceData);
    for (GLuint r = 0; r < 3; ++r) {
        glVertexAttribPointer(3 + r, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, rows) + r * sizeof(Vec4)));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, flags)));
}

int GlMeshPass::Impl::DrawBatches(const std::vector<Batch>& batches, const std::array<LitProgram, 2>& programs,
                                  RenderStats& stats) {
    int triangles = 0;
    GLuint current = 0;
    for (const Batch& b : batches) {
        const GpuMesh& m = meshes[b.mesh];
        glBindVertexArray(m.vao);
        BindInstances(b.first);
        const GLuint program = programs[b.textured ? 1 : 0].id;
        if (program != current) {
            glUseProgram(program);
            current = program;
        }
        if (b.textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
        }
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        stats.drawCalls++;
        triangles += m.indexCount / 3 * static_cast<int>(b.count);
    }
    return triangles;
}

void GlMeshPass::Impl::BeginShadowDraw(const DepthTarget& target) const {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDisable(GL_CULL_FACE);  // culled on the CPU already
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowOffsetFactor, kShadowOffsetUnits);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowLightViewProjection, 1, GL_FALSE, &region.lightViewProjection()[0][0]);
}

void GlMeshPass::Impl::SetLitUniforms(const LitProgram& p, const RenderFrame& frame, const Mat4& viewProjection,
                                      const Mat4& shadowMatrix) const {
    const LightView& light = frame.light;
    const RenderEnvironment& env = frame.environment;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
    glUniform3fv(p.cameraPosition, 1, &frame.camera.position[0]);
    const Vec3 forward = math::SafeNormalize(frame.camera.forward);
    glUniform3fv(p.cameraForward, 1, &forward[0]);
    const float fadeRange = std::max(kShadowCacheMargin, 1e-3f);
    const float shadowed = std::min(frame.camera.farClip, kShadowDistance);
    glUniform2f(p.shadowFade, (shadowed + fadeRange) / fadeRange, 1.0f / fadeRange);
    const Vec3 ldir = light.present ? math::SafeNormalize(light.direction) : Vec3(0, -1, 0);
    const float li = light.present ? light.intensity : 0.0f;
    const Vec3 lcolor(light.color.r * li, light.color.g * li, light.color.b * li);
    glUniform3fv(p.lightDirection, 1, &ldir[0]);
    glUniform3fv(p.lightColor, 1, &lcolor[0]);
    glUniform3f(p.ambient, env.ambientColor.r, env.ambientColor.g, env.ambientColor.b);
    const Color& ground = env.groundAmbientColor.a > 0.0f ? env.groundAmbientColor : env.ambientColor;
    glUniform3f(p.groundAmbient, ground.r, ground.g, ground.b);
    glUniform2f(p.baseShade, std::clamp(env.baseShade, 0.0f, 1.0f), 1.0f / std::max(env.baseShadeHeight, 1e-3f));
    glUniform3f(p.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
    if (env.fog) {
        const float width = std::max(env.fogEnd - env.fogStart, 1e-4f);
        glUniform2f(p.fog, env.fogEnd / width, 1.0f / width);
    } else {
        glUniform2f(p.fog, 1.0f, 0.0f);
    }
    glUniform1f(p.shadowStrength, light.shadowStrength);
    glUniform1i(p.texture, 0);
    glUniform1i(p.shadowMap, 1);
}

// --- the pass ---------------------------------------------------------------------------------

GlMeshPass::GlMeshPass() : impl_(std::make_unique<Impl>()) {}
GlMeshPass::~GlMeshPass() = default;

bool GlMeshPass::Init(TextureLookup textures, std::uint32_t whiteTexture, std::string& error) {
    impl_->textureFor = std::move(textures);
    impl_->whiteTexture = whiteTexture;
    return impl_->Init(error);
}

void GlMeshPass::Destroy() {
    impl_->Destroy();
}

void GlMeshPass::SetOptions(const MeshPassOptions& options) {
    impl_->options = options;
}

void GlMeshPass::Draw(const RenderFrame& frame, int w, int h, RenderStats& stats) {
    Impl& m = *impl_;
    const CameraView& cam = frame.camera;
    const Mat4 viewProjection = cam.projection * cam.view;
    const Frustum view = Frustum::FromMatrix(viewProjection);
    const LightView& light = frame.light;
    const bool shadows = light.present && light.shadows && light.shadowStrength > 0.0f;

    bool rebuild = false;
    if (shadows) {
        const bool refitted = m.region.Update(cam, light.direction, kShadowMapSize);
        rebuild = refitted || !m.cacheValid || m.cacheVersion != frame.settledVersion;
    } else {
        m.cacheValid = false;
    }

    m.Prepare(frame);
    stats.shadowInstances = 0;
    GLuint sampled = m.shadowMap.texture;
    if (shadows) {
        m.shadowVertices.clear();
        m.shadowIndices.clear();
        m.movingCasters = m.EmitShadow(frame, false, &view);
        m.stillCasters = rebuild ? m.EmitShadow(frame, true, nullptr) : ShadowRange{};
        m.UploadShadowStream();
        stats.shadowInstances = m.movingCasters.casters + m.stillCasters.casters;
        stats.shadowTriangles = static_cast<int>(m.shadowIndices.size() / 3);
        GLint target = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        if (rebuild) {
            m.BeginShadowDraw(m.cachedMap);
            glClear(GL_DEPTH_BUFFER_BIT);
            m.DrawShadow(m.stillCasters);
            m.cacheValid = true;
            m.cacheVersion = frame.settledVersion;
            m.cachedCasters = m.stillCasters.casters;
            m.mapInSync = false;
            stats.shadowCacheRebuilt = true;
        }
        stats.cachedShadowCasters = m.cachedCasters;
        if (m.movingCasters.casters == 0) {
            sampled = m.cachedMap.texture;  // nothing moving casts: the cached map is the map
        } else {
            m.BeginShadowDraw(m.shadowMap);
            if (m.cachedCasters == 0) {
                glClear(GL_DEPTH_BUFFER_BIT);
            } else {
                const TexelRect copy = m.mapInSync ? m.stale : TexelRect{0, 0, kShadowMapSize, kShadowMapSize};
                if (!copy.empty()) {
                    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.cachedMap.fbo);
                    glBlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1,
                                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
                    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowMap.fbo);
                }
            }
            m.DrawShadow(m.movingCasters);
            m.mapInSync = true;
            m.stale = m.moving;
        }
        stats.drawCalls += (rebuild ? 1 : 0) + (m.movingCasters.casters > 0 ? 1 : 0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, w, h);
    }

    // Software GL draws the shadow map on its worker threads meanwhile.
    const float pixelsPerUnitAtOne =
        static_cast<float>(h) * 0.5f / std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad);
    m.instances.clear();
    m.EmitMain(frame, view, pixelsPerUnitAtOne);
    m.UploadInstances();
    stats.meshInstances = static_cast<int>(m.instances.size());

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are wound counter-clockwise in our left-handed world; the view's z flip mirrors them.
    glFrontFace(GL_CW);
    const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    const Mat4 shadowMatrix = bias * m.region.lightViewProjection();
    const auto& programs = m.lit[shadows ? 1 : 0];
    for (const LitProgram& p : programs) m.SetLitUniforms(p, frame, viewProjection, shadowMatrix);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sampled);
    glActiveTexture(GL_TEXTURE0);
    stats.triangles += m.DrawBatches(m.mainBatches, programs, stats);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

}  // namespace ot

#include "platform/render/GlRenderBackend.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Sprite.h"

namespace ot {

namespace {

using namespace render_config;

std::string g_lastError;

// --- shaders ----------------------------------------------------------------------------------

// Lighting is worked out per vertex (one sun, no highlights: exact on flat faces, smooth enough on
// round ones); only the shadow lookup and the texture are per pixel, which keeps software GL fast.
constexpr const char* kLitVertex = R"(#version 330 core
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
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uFog;
out vec2 vUv;
out vec4 vColor;
out vec3 vDirect;
out vec4 vShadow;
out float vFogKeep;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec4 world = vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
    // Rotation times scale: dividing the normal by the squared scales gives the inverse transpose.
    vec3 n = aNormal * iFlags.yzw;
    n = normalize(vec3(dot(iRow0.xyz, n), dot(iRow1.xyz, n), dot(iRow2.xyz, n)));
    vDirect = uLightColor * max(dot(n, -uLightDirection), 0.0);
    vUv = aUv;
    vColor = iColor;
    // A receiver that takes no shadows looks it up outside the map, which reads as lit.
    vShadow = iFlags.x > 0.5 ? uShadowMatrix * world : vec4(-1.0, -1.0, 0.0, 1.0);
    float d = length(world.xyz - uCameraPosition);
    vFogKeep = uFog.z > 0.5 ? clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0) : 1.0;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vDirect;
in vec4 vShadow;
in float vFogKeep;
uniform sampler2D uTexture;
uniform float uTextured;
uniform sampler2DShadow uShadowMap;
uniform vec3 uAmbient;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 albedo = uTextured > 0.5 ? texture(uTexture, vUv).rgb * vColor.rgb : vColor.rgb;
    float lit = 1.0;
    if (uShadowOn > 0.5 && vDirect != vec3(0.0)) {
        vec3 p = vShadow.xyz / vShadow.w;
        if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
            // One lookup: the depth compare with linear filtering blends the four nearest texels.
            lit = mix(1.0, texture(uShadowMap, p), uShadowStrength);
        }
    }
    vec3 color = albedo * (uAmbient + vDirect * lit);
    fragColor = vec4(mix(uFogColor, color, vFogKeep), 1.0);
}
)";

constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
uniform mat4 uLightViewProjection;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    gl_Position = uLightViewProjection * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

constexpr const char* kUnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

constexpr const char* kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (v == 0) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (f == 0) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

/// Per-instance data of the mesh passes (matches attributes 3..8).
/// Per-instance data of the mesh passes (attributes 3..7): few attributes, since software GL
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

/// One run of instances of the same mesh and texture.
struct Batch {
    std::uint32_t mesh;  // index into the GPU meshes: primitive × kDetailLevels + detail
    GLuint texture;
    std::uint32_t first;
    std::uint32_t count;
};

struct Plane {
    Vec4 p;
};

void ExtractFrustum(const Mat4& m, std::array<Vec4, 6>& planes) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : planes) {
        const float len = glm::length(Vec3(p));
        if (len > 0.0f) p /= len;
    }
}

/// True when a sphere moved from c along `sweep` may touch the volume (shadow casters: the shadow
/// runs from the caster along the light).
bool SweptSphereVisible(const std::array<Vec4, 6>& planes, const Vec3& c, const Vec3& sweep, float r) {
    for (const Vec4& p : planes) {
        const float a = glm::dot(Vec3(p), c) + p.w;
        const float b = a + glm::dot(Vec3(p), sweep);
        if (a < -r && b < -r) return false;
    }
    return true;
}

bool SphereVisible(const std::array<Vec4, 6>& planes, const Vec3& c, float r) {
    for (const Vec4& p : planes) {
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

float MaxScale(const Mat4& m) {
    const float x = glm::dot(Vec3(m[0]), Vec3(m[0]));
    const float y = glm::dot(Vec3(m[1]), Vec3(m[1]));
    const float z = glm::dot(Vec3(m[2]), Vec3(m[2]));
    return std::sqrt(std::max({x, y, z}));
}

std::uint32_t g_nextTextureHandle = 1;  // process-wide, so a stale handle never names another texture

/// Keeps the GL driver the context loaded (Mesa's *_dri.so) in memory for the rest of the
/// process. The driver holds process-wide state it never frees; unloaded with the last context,
/// that state would be lost (and reported as leaked), and the next window would load it afresh.
void PinLoadedGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.size() > 7 && name.substr(name.size() - 7) == "_dri.so") {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace

struct GlRenderBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;

    GLuint litProgram = 0;
    GLuint shadowProgram = 0;
    GLuint unlitProgram = 0;
    struct {
        GLint viewProjection, shadowMatrix, cameraPosition, texture, shadowMap, lightDirection, lightColor, ambient,
            shadowOn, shadowStrength, fogColor, fog, textured;
    } lit{};
    GLint shadowLightViewProjection = -1;
    GLint unlitMatrix = -1;
    GLint unlitTexture = -1;

    std::array<GpuMesh, static_cast<std::size_t>(PrimitiveMesh::Count) * kDetailLevels> meshes{};
    std::array<float, static_cast<std::size_t>(PrimitiveMesh::Count)> meshRadius{};
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;

    GLuint effectVao = 0, effectVbo = 0, effectEbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayEbo = 0;

    GLuint shadowFbo = 0, shadowTexture = 0;
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameWidth = 0, frameHeight = 0;
    bool keepLastFrame = false;
    bool haveFrame = false;

    GLuint whiteTexture = 0;
    GLuint softDiscTexture = 0;
    GLuint repeatSampler = 0;
    GLuint clampSampler = 0;
    struct Texture {
        GLuint id = 0;
        int width = 0;
        int height = 0;
    };
    std::unordered_map<TextureHandle, Texture> textures;

    // Reused every frame.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sortKeys;
    std::vector<InstanceData> instances;
    std::vector<Batch> mainBatches;
    std::vector<Batch> shadowBatches;
    std::vector<std::pair<float, std::uint32_t>> effectOrder;

    RenderStats stats;

    bool Init(const WindowSettings& s, std::string& error);
    void Destroy();
    GLuint TextureFor(const Sprite* sprite);
    GLuint Resolve(TextureHandle h) const {
        auto it = textures.find(h);
        return it != textures.end() ? it->second.id : whiteTexture;
    }
    void EnsureFrameTarget(int w, int h);
    void UploadInstances();
    void BindInstances(std::uint32_t first) const;
    void DrawBatches(const std::vector<Batch>& batches, bool textured);
    void BuildBatches(const RenderFrame& frame, const std::array<Vec4, 6>* mainPlanes,
                      const std::array<Vec4, 6>* shadowPlanes, float pixelsPerUnitAtOne, float shadowTexel);
    void DrawScene(const RenderFrame& frame, int w, int h);
    void DrawEffects(const RenderFrame& frame);
    void DrawOverlay(const UiDrawList& list, int w, int h);
};

bool GlRenderBackend::Impl::Init(const WindowSettings& s, std::string& error) {
    if (s.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video cannot start: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(s.width, 1),
                              std::max(s.height, 1), flags);
    if (window == nullptr) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version());
        return false;
    }
    PinLoadedGlDriver();
    vsync = s.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!s.vsync) SDL_GL_SetSwapInterval(0);

    litProgram = Link(kLitVertex, kLitFragment, error);
    shadowProgram = litProgram != 0 ? Link(kShadowVertex, kShadowFragment, error) : 0;
    unlitProgram = shadowProgram != 0 ? Link(kUnlitVertex, kUnlitFragment, error) : 0;
    if (unlitProgram == 0) return false;
    auto u = [&](const char* name) { return glGetUniformLocation(litProgram, name); };
    lit = {u("uViewProjection"), u("uShadowMatrix"), u("uCameraPosition"), u("uTexture"),  u("uShadowMap"),
           u("uLightDirection"), u("uLightColor"),   u("uAmbient"),        u("uShadowOn"), u("uShadowStrength"),
           u("uFogColor"),       u("uFog"),          u("uTextured")};
    shadowLightViewProjection = glGetUniformLocation(shadowProgram, "uLightViewProjection");
    unlitMatrix = glGetUniformLocation(unlitProgram, "uMatrix");
    unlitTexture = glGetUniformLocation(unlitProgram, "uTexture");

    glGenBuffers(1, &instanceBuffer);
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const auto kind = static_cast<PrimitiveMesh>(i / kDetailLevels);
        const MeshData data = PrimitiveMeshes::Build(kind, static_cast<int>(i % kDetailLevels));
        meshRadius[i / kDetailLevels] = PrimitiveMeshes::BoundingRadius(kind);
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

    auto makeDynamic = [](GLuint& vao, GLuint& vbo, GLuint& ebo, int positionSize, GLsizei stride, std::size_t uvOffset,
                          std::size_t colorOffset) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glGenBuffers(1, &ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(uvOffset));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(colorOffset));
    };
    makeDynamic(effectVao, effectVbo, effectEbo, 3, sizeof(EffectVertex), offsetof(EffectVertex, uv),
                offsetof(EffectVertex, rgba));
    makeDynamic(overlayVao, overlayVbo, overlayEbo, 2, sizeof(UiVertex), offsetof(UiVertex, uv),
                offsetof(UiVertex, rgba));
    glBindVertexArray(0);

    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map target is not supported";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    auto makeTexture = [](int w, int h, const std::uint8_t* px) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return t;
    };
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture = makeTexture(1, 1, white);
    std::vector<std::uint8_t> disc(static_cast<std::size_t>(kParticleTextureSize * kParticleTextureSize) * 4);
    for (int y = 0; y < kParticleTextureSize; ++y) {
        for (int x = 0; x < kParticleTextureSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kParticleTextureSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kParticleTextureSize * 2.0f - 1.0f;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* p = &disc[static_cast<std::size_t>(y * kParticleTextureSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
        }
    }
    softDiscTexture = makeTexture(kParticleTextureSize, kParticleTextureSize, disc.data());

    glGenSamplers(1, &repeatSampler);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &clampSampler);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

void GlRenderBackend::Impl::Destroy() {
    if (context != nullptr) {
        for (auto& [h, t] : textures)
            glDeleteTextures(1, &t.id);
        textures.clear();
        for (GpuMesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        const GLuint buffers[] = {instanceBuffer, effectVbo, effectEbo, overlayVbo, overlayEbo};
        glDeleteBuffers(5, buffers);
        const GLuint arrays[] = {effectVao, overlayVao};
        glDeleteVertexArrays(2, arrays);
        const GLuint tex[] = {shadowTexture, whiteTexture, softDiscTexture, frameColor};
        glDeleteTextures(4, tex);
        glDeleteRenderbuffers(1, &frameDepth);
        const GLuint fbos[] = {shadowFbo, frameFbo};
        glDeleteFramebuffers(2, fbos);
        const GLuint samplers[] = {repeatSampler, clampSampler};
        glDeleteSamplers(2, samplers);
        glDeleteProgram(litProgram);
        glDeleteProgram(shadowProgram);
        glDeleteProgram(unlitProgram);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GLuint GlRenderBackend::Impl::TextureFor(const Sprite* sprite) {
    if (sprite == nullptr || sprite->width <= 0 || sprite->height <= 0) return whiteTexture;
    auto it = textures.find(sprite->textureId);
    if (sprite->textureId != 0 && it != textures.end()) return it->second.id;
    const std::size_t need = static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4;
    if (sprite->pixels.size() < need) return whiteTexture;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite->pixels.data());
    const TextureHandle h = g_nextTextureHandle++;
    textures[h] = {t, sprite->width, sprite->height};
    sprite->textureId = h;
    return t;
}

void GlRenderBackend::Impl::EnsureFrameTarget(int w, int h) {
    if (frameFbo != 0 && frameWidth == w && frameHeight == h) return;
    if (frameFbo == 0) {
        glGenFramebuffers(1, &frameFbo);
        glGenTextures(1, &frameColor);
        glGenRenderbuffers(1, &frameDepth);
    }
    glBindTexture(GL_TEXTURE_2D, frameColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    frameWidth = w;
    frameHeight = h;
    haveFrame = false;
}

void GlRenderBackend::Impl::BuildBatches(const RenderFrame& frame, const std::array<Vec4, 6>* mainPlanes,
                                         const std::array<Vec4, 6>* shadowPlanes, float pixelsPerUnitAtOne,
                                         float shadowTexel) {
    const auto n = static_cast<std::uint32_t>(frame.meshes.size());
    // Textures are resolved (uploaded on first use) and the detail chosen once per mesh, then
    // meshes are sorted by (mesh, detail, texture). Round parts small on screen use the coarse mesh.
    sortKeys.resize(n);
    const Vec3 eye = frame.camera.position;
    for (std::uint32_t i = 0; i < n; ++i) {
        const MeshDraw& d = frame.meshes[i];
        const bool round = d.mesh != PrimitiveMesh::Box && d.mesh != PrimitiveMesh::Plane;
        const float r = meshRadius[static_cast<std::size_t>(d.mesh)] * MaxScale(d.model);
        const float dist = std::max(glm::length(Vec3(d.model[3]) - eye), 1e-3f);
        const bool coarse = round && r * pixelsPerUnitAtOne / dist < kCoarseBelowPixels;
        const auto gpu = static_cast<std::uint64_t>(d.mesh) * kDetailLevels + (coarse ? 1 : 0);
        sortKeys[i] = {(gpu << 32) | TextureFor(d.texture), i};
    }
    std::sort(sortKeys.begin(), sortKeys.end());
    instances.clear();
    mainBatches.clear();
    shadowBatches.clear();
    // Shadows fall from a caster along the light, at most down to the lowest thing in the scene.
    float floorY = 1e30f;
    for (const MeshDraw& d : frame.meshes) {
        const Vec3 e = PrimitiveMeshes::HalfExtents(d.mesh);
        const float below =
            std::abs(d.model[0][1]) * e.x + std::abs(d.model[1][1]) * e.y + std::abs(d.model[2][1]) * e.z;
        floorY = std::min(floorY, d.model[3].y - below);
    }
    const Vec3 ldir = math::SafeNormalize(frame.light.direction);
    const float down = std::max(-ldir.y, 0.1f);
    auto emit = [&](std::vector<Batch>& batches, bool shadow) {
        for (const auto& [sortKey, i] : sortKeys) {
            const MeshDraw& d = frame.meshes[i];
            if (shadow && !d.castShadows) continue;
            const std::array<Vec4, 6>* planes = shadow ? shadowPlanes : mainPlanes;
            const float r = meshRadius[static_cast<std::size_t>(d.mesh)] * MaxScale(d.model);
            const Vec3 c(d.model[3]);
            if (planes != nullptr && !SphereVisible(*planes, c, r)) continue;
            if (shadow && r < shadowTexel * kSmallestCasterTexels) continue;
            if (shadow && mainPlanes != nullptr) {
                const float reach = std::min((c.y + r - floorY) / down, kShadowBackoff);
                if (!SweptSphereVisible(*mainPlanes, c, ldir * std::max(reach, 0.0f), r)) continue;
            }
            const GLuint tex = shadow ? 0 : static_cast<GLuint>(sortKey & 0xffffffffu);
            // The shadow map takes the silhouette mesh: its outline is all that shows.
            const auto gpu = shadow ? static_cast<std::uint32_t>(d.mesh) * kDetailLevels + 2
                                    : static_cast<std::uint32_t>(sortKey >> 32);
            if (batches.empty() || batches.back().mesh != gpu || batches.back().texture != tex) {
                batches.push_back({gpu, tex, static_cast<std::uint32_t>(instances.size()), 0});
            }
            const Mat4 rows = glm::transpose(d.model);
            Vec3 inv2(1.0f);
            for (int k = 0; k < 3; ++k) {
                const float s2 = glm::dot(Vec3(d.model[k]), Vec3(d.model[k]));
                inv2[k] = s2 > 1e-12f ? 1.0f / s2 : 0.0f;
            }
            instances.push_back({{rows[0], rows[1], rows[2]},
                                 Vec4(d.color.r, d.color.g, d.color.b, d.color.a),
                                 Vec4(d.receiveShadows ? 1.0f : 0.0f, inv2)});
            batches.back().count++;
        }
    };
    emit(mainBatches, false);
    if (shadowPlanes != nullptr) emit(shadowBatches, true);
    stats.meshInstances = 0;
    for (const Batch& b : mainBatches)
        stats.meshInstances += static_cast<int>(b.count);
    stats.shadowInstances = 0;
    for (const Batch& b : shadowBatches)
        stats.shadowInstances += static_cast<int>(b.count);
}

void GlRenderBackend::Impl::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t bytes = instances.size() * sizeof(InstanceData);
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GlRenderBackend::Impl::BindInstances(std::uint32_t first) const {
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

void GlRenderBackend::Impl::DrawBatches(const std::vector<Batch>& batches, bool textured) {
    for (const Batch& b : batches) {
        const GpuMesh& m = meshes[b.mesh];
        glBindVertexArray(m.vao);
        BindInstances(b.first);
        if (textured) {
            // Plain colours skip the texture fetch: most of the town is untextured.
            glUniform1f(lit.textured, b.texture != whiteTexture ? 1.0f : 0.0f);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
        }
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        stats.drawCalls++;
        stats.triangles += m.indexCount / 3 * static_cast<int>(b.count);
    }
}

void GlRenderBackend::Impl::DrawScene(const RenderFrame& frame, int w, int h) {
    const CameraView& cam = frame.camera;
    const Mat4 viewProjection = cam.projection * cam.view;
    std::array<Vec4, 6> mainPlanes{};
    ExtractFrustum(viewProjection, mainPlanes);

    const LightView& light = frame.light;
    const bool shadows = light.present && light.shadows && light.shadowStrength > 0.0f;
    Mat4 lightViewProjection(1.0f);
    std::array<Vec4, 6> shadowPlanes{};
    float shadowTexel = 0.0f;  // world units per shadow-map texel
    if (shadows) {
        // Shadows cover the part of the view frustum nearer than the shadow distance.
        const float nearD = cam.nearClip;
        const float farD = std::min(cam.farClip, kShadowDistance);
        const float t = std::tan(cam.fieldOfView * 0.5f * math::kDeg2Rad);
        const Mat4 invView = glm::inverse(cam.view);
        Vec3 corners[8];
        int k = 0;
        for (float d : {nearD, farD}) {
            for (float sx : {-1.0f, 1.0f}) {
                for (float sy : {-1.0f, 1.0f}) {
                    corners[k++] = Vec3(invView * Vec4(sx * t * d * cam.aspect, sy * t * d, -d, 1.0f));
                }
            }
        }
        // Fit a box around the slice in the light's axes. The light's view turns but never moves,
        // and the box's size and position snap to whole texels, so edges stay still as the camera
        // travels.
        const Vec3 dir = math::SafeNormalize(light.direction);
        const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const Mat4 lightView = glm::lookAt(Vec3(0.0f), dir, up);
        Vec3 lo(1e30f);
        Vec3 hi(-1e30f);
        for (const Vec3& c : corners) {
            const Vec3 p(lightView * Vec4(c, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const float size = static_cast<float>(kShadowMapSize);
        const Vec2 extent = glm::ceil(Vec2(hi.x - lo.x, hi.y - lo.y));
        const Vec2 texel = extent / size;
        shadowTexel = std::max(texel.x, texel.y);
        const Vec2 mid = glm::floor(Vec2(lo.x + hi.x, lo.y + hi.y) * 0.5f / texel) * texel;
        const Mat4 lightProjection =
            glm::ortho(mid.x - extent.x * 0.5f, mid.x + extent.x * 0.5f, mid.y - extent.y * 0.5f,
                       mid.y + extent.y * 0.5f, -hi.z - kShadowBackoff, -lo.z);
        lightViewProjection = lightProjection * lightView;
        ExtractFrustum(lightViewProjection, shadowPlanes);
    }

    const float pixelsPerUnitAtOne =
        static_cast<float>(h) * 0.5f / std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad);
    BuildBatches(frame, &mainPlanes, shadows ? &shadowPlanes : nullptr, pixelsPerUnitAtOne, shadowTexel);
    UploadInstances();

    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Only the faces turned away from the light go into the map: half the triangles, and the
        // depth stored is the far side's, so lit faces do not shadow themselves.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glFrontFace(GL_CW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(kShadowOffsetFactor, kShadowOffsetUnits);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowLightViewProjection, 1, GL_FALSE, &lightViewProjection[0][0]);
        const int before = stats.triangles;
        DrawBatches(shadowBatches, false);
        stats.shadowTriangles = stats.triangles - before;
        stats.triangles = before;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, w, h);
    }

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are wound counter-clockwise in our left-handed world; the view's z flip mirrors them.
    glFrontFace(GL_CW);
    glUseProgram(litProgram);
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    const Mat4 shadowMatrix = bias * lightViewProjection;
    glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
    glUniform3fv(lit.cameraPosition, 1, &cam.position[0]);
    const Vec3 ldir = light.present ? math::SafeNormalize(light.direction) : Vec3(0, -1, 0);
    const float li = light.present ? light.intensity : 0.0f;
    const Vec3 lcolor(light.color.r * li, light.color.g * li, light.color.b * li);
    glUniform3fv(lit.lightDirection, 1, &ldir[0]);
    glUniform3fv(lit.lightColor, 1, &lcolor[0]);
    const Color& amb = frame.environment.ambientColor;
    glUniform3f(lit.ambient, amb.r, amb.g, amb.b);
    glUniform1f(lit.shadowOn, shadows ? 1.0f : 0.0f);
    glUniform1f(lit.shadowStrength, light.shadowStrength);
    const RenderEnvironment& env = frame.environment;
    glUniform3f(lit.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
    glUniform3f(lit.fog, env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f);
    glUniform1i(lit.texture, 0);
    glUniform1i(lit.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glBindSampler(0, repeatSampler);
    DrawBatches(mainBatches, true);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void GlRenderBackend::Impl::DrawEffects(const RenderFrame& frame) {
    if (frame.effects.empty() || frame.effectIndices.empty()) return;
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.effectVertices.size() * sizeof(EffectVertex)),
                 frame.effectVertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.effectIndices.size() * sizeof(std::uint32_t)),
                 frame.effectIndices.data(), GL_STREAM_DRAW);
    glUseProgram(unlitProgram);
    const Mat4 viewProjection = frame.camera.projection * frame.camera.view;
    glUniformMatrix4fv(unlitMatrix, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(unlitTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, repeatSampler);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Farthest batch first, so nearer smoke covers farther smoke.
    effectOrder.clear();
    for (std::uint32_t i = 0; i < frame.effects.size(); ++i) {
        const EffectBatch& b = frame.effects[i];
        if (b.indexCount == 0) continue;
        const Vec3 p = frame.effectVertices[frame.effectIndices[b.firstIndex]].position;
        effectOrder.emplace_back(-glm::length(p - frame.camera.position), i);
    }
    std::sort(effectOrder.begin(), effectOrder.end());
    for (const auto& [dist, i] : effectOrder) {
        const EffectBatch& b = frame.effects[i];
        glBindTexture(GL_TEXTURE_2D, b.softDisc ? softDiscTexture : TextureFor(b.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
        stats.drawCalls++;
        stats.effectBatches++;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::Impl::DrawOverlay(const UiDrawList& list, int w, int h) {
    if (list.commands.empty() || list.indices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glUseProgram(unlitProgram);
    const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
    glUniformMatrix4fv(unlitMatrix, 1, GL_FALSE, &ortho[0][0]);
    glUniform1i(unlitTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler);
    const auto indexTotal = static_cast<std::uint32_t>(list.indices.size());
    for (const UiDrawCommand& c : list.commands) {
        if (c.indexCount == 0 || c.firstIndex >= indexTotal) continue;
        const std::uint32_t count = std::min(c.indexCount, indexTotal - c.firstIndex);
        // Clip rectangles are in pixels with a lower-left origin, as GL's scissor box.
        const float x0 = std::clamp(c.clip.x, 0.0f, static_cast<float>(w));
        const float y0 = std::clamp(c.clip.y, 0.0f, static_cast<float>(h));
        const float x1 = std::clamp(c.clip.x + c.clip.z, 0.0f, static_cast<float>(w));
        const float y1 = std::clamp(c.clip.y + c.clip.w, 0.0f, static_cast<float>(h));
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(static_cast<GLint>(std::floor(x0)), static_cast<GLint>(std::floor(y0)),
                  static_cast<GLsizei>(std::ceil(x1) - std::floor(x0)),
                  static_cast<GLsizei>(std::ceil(y1) - std::floor(y0)));
        glBindTexture(GL_TEXTURE_2D, c.texture == 0 ? whiteTexture : Resolve(c.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
        stats.drawCalls++;
        stats.overlayCommands++;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// --- the backend ------------------------------------------------------------------------------

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlRenderBackend::~GlRenderBackend() {
    if (&Graphics::backend() == this) Graphics::SetBackend(nullptr);
    impl_->Destroy();
}

const std::string& GlRenderBackend::lastError() {
    return g_lastError;
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(const WindowSettings& settings) {
    auto impl = std::make_unique<Impl>();
    std::string error;
    if (!impl->Init(settings, error)) {
        impl->Destroy();
        g_lastError = error;
        Log::Warning("renderer: ", error);
        return nullptr;
    }
    g_lastError.clear();
    Log::Info("renderer: OpenGL ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), impl->vsync ? ", vsync on" : ", vsync off");
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

TextureHandle GlRenderBackend::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0) return 0;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const TextureHandle h = g_nextTextureHandle++;
    impl_->textures[h] = {t, width, height};
    return h;
}

void GlRenderBackend::UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                                    const std::uint8_t* rgba) {
    auto it = impl_->textures.find(texture);
    if (it == impl_->textures.end() || rgba == nullptr || width <= 0 || height <= 0) return;
    const int tw = it->second.width;
    const int th = it->second.height;
    if (x < 0 || y < 0 || x > tw - width || y > th - height) {
        Log::Error("renderer: texture update outside the texture (", x, ",", y, " ", width, "x", height, " in ", tw,
                   "x", th, "); ignored");
        return;
    }
    glBindTexture(GL_TEXTURE_2D, it->second.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GlRenderBackend::DestroyTexture(TextureHandle texture) {
    auto it = impl_->textures.find(texture);
    if (it == impl_->textures.end()) return;
    glDeleteTextures(1, &it->second.id);
    impl_->textures.erase(it);
}

int GlRenderBackend::screenWidth() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int GlRenderBackend::screenHeight() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

void GlRenderBackend::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(impl_->window, &width, &height);
}

bool GlRenderBackend::vsyncEnabled() const {
    return impl_->vsync;
}

void GlRenderBackend::SetKeepLastFrame(bool keep) {
    impl_->keepLastFrame = keep;
    impl_->haveFrame = false;
}

void GlRenderBackend::ApplySleepTimeout(int seconds) {
    // SDL has no timeout of its own: "never" keeps the screen saver off, anything else hands the
    // decision back to the system.
    if (seconds == Screen::kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

const RenderStats& GlRenderBackend::lastFrameStats() const {
    return impl_->stats;
}

void GlRenderBackend::Finish() const {
    glFinish();
}

void GlRenderBackend::DrawFrame(const RenderFrame& frame) {
    Impl& m = *impl_;
    m.stats = {};
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m.window, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised
    if (m.keepLastFrame) {
        m.EnsureFrameTarget(w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, m.frameFbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, w, h);
    const Color clear = frame.camera.valid ? frame.camera.clearColor : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (frame.camera.valid) {
        m.DrawScene(frame, w, h);
        m.DrawEffects(frame);
    }
    if (frame.overlay != nullptr) m.DrawOverlay(*frame.overlay, w, h);
    glBindSampler(0, 0);
    glBindVertexArray(0);
    if (m.keepLastFrame) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frameFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m.haveFrame = true;
    }
    SDL_GL_SwapWindow(m.window);
}

bool GlRenderBackend::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    const Impl& m = *impl_;
    if (!m.keepLastFrame || !m.haveFrame) return false;
    width = m.frameWidth;
    height = m.frameHeight;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frameFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; images are stored top row first.
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &rgba[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

bool GlRenderBackend::SaveScreenshot(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    if (!ReadFrame(rgba, w, h)) {
        Log::Error("screenshot ", file.string(), ": no frame has been drawn");
        return false;
    }
    if (stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) == 0) {
        Log::Error("screenshot ", file.string(), ": the file cannot be written");
        return false;
    }
    return true;
}

}  // namespace ot

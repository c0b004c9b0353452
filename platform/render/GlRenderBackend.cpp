/*
 * Draws a frame's meshes, sky, effects and interface with OpenGL 3.3 core into an SDL window.
 * Create makes an Impl and runs its Init; if that fails, the half-built state is torn down and the
 * reason is left in a process-wide string. DrawFrame runs the passes in a fixed order, into the
 * window or into a kept framebuffer that ReadFrame and SaveScreenshot read later. Sprites and
 * plain textures share one handle table, and a count of texture edits tells the interface's cached
 * layer when its picture may be stale. The GL calls need the context current.
 */
#include "platform/render/GlRenderBackend.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/PrivateFiles.h"
#include "platform/render/GlMeshPass.h"
#include "platform/render/GlShader.h"
#include "platform/render/GlSkyPass.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Sprite.h"

namespace ot {

namespace {

using namespace render_config;

// Create stores the reason for a failure here and clears it on success. lastError hands out a
// reference, so the text a caller holds changes with the next Create.
std::string g_lastError;

// --- shaders ----------------------------------------------------------------------------------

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

// With the white texture this would give the vertex colour unchanged, which is why draws that
// resolve to that texture can use the colour program instead.
constexpr const char* kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Plain-colour runs (bars, panels without a sprite, lines) skip the texture: on software GL the
// filtered read is a good part of each pixel's cost.
constexpr const char* kColourFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Copies the kept interface layer (premultiplied colour) onto the frame, pixel for pixel.
constexpr const char* kLayerVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * vec4(aPosition, 0.0, 1.0); }
)";

// Fetches the texel at the fragment's own window position, so the layer must have the size of the
// framebuffer it is laid on; DrawOverlayLayer reallocates it when the size changes.
constexpr const char* kLayerFragment = R"(#version 330 core
uniform sampler2D uLayer;
out vec4 fragColor;
void main() { fragColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0); }
)";

// Counting starts at 1 because handle 0 stands for no texture in TextureFor, CreateTexture and
// DrawOverlayCommands.
std::uint32_t g_nextTextureHandle = 1;  // process-wide, so a stale handle never names another texture

/// Keeps the GL driver the context loaded (Mesa's *_dri.so) in memory for the rest of the
/// process. The driver holds process-wide state it never frees; unloaded with the last context,
/// that state would be lost (and reported as leaked), and the next window would load it afresh.
void PinLoadedGlDriver() {
    // Visits each object loaded in the process; it can find the driver only after a context has
    // been created, so Init calls this late.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            // The suffix is seven characters long. The size is tested first because size() - 7
            // would wrap round for a shorter name and substr would throw.
            if (name.size() > 7 && name.substr(name.size() - 7) == "_dri.so") {
                // RTLD_NOLOAD opens a library only if it is already in memory, and RTLD_NODELETE
                // makes it stay there even after its last close, so the returned handle need not
                // be kept.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero tells dl_iterate_phdr to go on to the next object.
            return 0;
        },
        nullptr);
}

}  // namespace

// Owns the window, the context and the GL objects. The null and zero defaults matter: Destroy may
// run after an Init that stopped at any step, and GL ignores a delete of name 0.
struct GlRenderBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Whether the driver accepted the swap interval, not merely whether it was asked for.
    bool vsync = false;

    GlMeshPass meshPass;
    bool meshPassReady = false;
    GlSkyPass skyPass;
    GLuint unlitProgram = 0;
    GLint unlitMatrix = -1;
    GLint unlitTexture = -1;
    GLuint colourProgram = 0;
    GLint colourMatrix = -1;

    GLuint effectVao = 0, effectVbo = 0, effectEbo = 0;
    // Shared by DrawOverlayCommands and DrawOverlayLayer, which both feed it UiVertex data and
    // upload their own contents before drawing.
    GLuint overlayVao = 0, overlayVbo = 0, overlayEbo = 0;

    // The off-window target, created by the first DrawFrame that runs with keepLastFrame set; the
    // sizes below are those of its present storage.
    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int frameWidth = 0, frameHeight = 0;
    bool keepLastFrame = false;
    // True once a whole frame has been drawn into the target; a resize or SetKeepLastFrame clears
    // it, and ReadFrame refuses until it is set again.
    bool haveFrame = false;

    // Also serves as a marker: a draw whose texture turns out to be this one goes to the colour
    // program.
    GLuint whiteTexture = 0;
    GLuint softDiscTexture = 0;
    // A sampler object overrides the filter and wrap settings of the texture it is bound over.
    // World passes start with the repeating one, the interface uses the clamped one.
    GLuint repeatSampler = 0;
    GLuint clampSampler = 0;
    struct Texture {
        GLuint id = 0;
        int width = 0;
        int height = 0;
    };
    // The size is kept beside the GL name so that UpdateTexture can check its rectangle.
    std::unordered_map<TextureHandle, Texture> textures;

    // Reused every frame.
    std::vector<std::pair<float, std::uint32_t>> effectOrder;

    // The interface kept drawn in a layer while its triangles stay the same (DrawOverlay).
    struct OverlayLayer {
        GLuint program = 0;
        GLint matrix = -1;
        GLint texture = -1;
        GLuint fbo = 0, color = 0;
        int width = 0, height = 0;
        std::size_t drawnCommands = 0;  // the leading commands of `seen` the layer holds (0: none)
        std::size_t heldCommands = 0;   // the leading commands unchanged for `stillFrames` frames
        int stillFrames = 0;            // frames the held commands have not changed
        int wholeStillFrames = 0;       // frames the whole interface has not changed
        // The value of textureEdits when the lists below were copied; a difference makes
        // OverlayHeldStill count no command as unchanged.
        std::uint64_t seenTextureEdits = 0;
        // These three lists are a copy of the interface as last seen to differ, against which the
        // next frame is compared byte by byte.
        std::vector<UiVertex> seenVertices;
        std::vector<std::uint32_t> seenIndices;
        std::vector<UiDrawCommand> seenCommands;
        std::vector<std::uint8_t> tiles;  // touched tiles, row by row
        std::vector<UiVertex> spans;      // the touched tiles as quads, a run of a row each
        std::vector<std::uint32_t> spanIndices;
    } layer;
    std::uint64_t textureEdits = 0;  // any texture made, changed or freed

    // Zeroed at the start of DrawFrame and added to by the passes.
    RenderStats stats;

    bool Init(const WindowSettings& s, std::string& error);
    void Destroy();
    GLuint TextureFor(const Sprite* sprite);
    // A handle that is not in the table, such as one already destroyed, gives the white texture,
    // so the draw shows its plain vertex colours.
    GLuint Resolve(TextureHandle h) const {
        auto it = textures.find(h);
        return it != textures.end() ? it->second.id : whiteTexture;
    }
    void EnsureFrameTarget(int w, int h);
    void DrawEffects(const RenderFrame& frame);
    void DrawOverlay(const UiDrawList& list, int w, int h);
    void DrawOverlayCommands(const UiDrawList& list, std::size_t first, std::size_t end, int w, int h);
    std::size_t OverlayHeldStill(const UiDrawList& list);
    bool DrawOverlayLayer(const UiDrawList& list, std::size_t commands, int w, int h);
    void FindLayerSpans(const UiDrawList& list, std::size_t commands, int w, int h);
};

// Builds everything in order of dependence: video, window, context, then GL objects. It returns at
// the first failure without undoing earlier steps; Create calls Destroy for that.
bool GlRenderBackend::Impl::Init(const WindowSettings& s, std::string& error) {
    // SDL picks its driver while the video subsystem starts, so the hint has to come first.
    if (s.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video cannot start: ") + SDL_GetError();
        return false;
    }
    // With no display SDL falls back to a driver that draws nowhere: a window nobody can see is
    // an error, unless that driver was asked for (SDL_VIDEODRIVER, offscreen screenshots).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // With SDL_VIDEODRIVER=dummy the driver matches the request and passes. With the variable
    // unset and dummy chosen by SDL, a window meant to be seen is refused.
    if (invisible && !s.offscreen && !s.hidden && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
        error = "there is no display to open a window on (no X11 or Wayland session); run with --headless";
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so setting them later
    // would have no effect on this one.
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
    const int left = s.x == WindowSettings::kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : s.x;
    const int top = s.y == WindowSettings::kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : s.y;
    // A width or height of zero or less is raised to 1.
    window = SDL_CreateWindow(s.title.c_str(), left, top, std::max(s.width, 1), std::max(s.height, 1), flags);
    if (window == nullptr) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    // epoxy reports ten times the major version plus the minor, so 3.3 is 33. The query needs a
    // current context, which SDL_GL_CreateContext has just provided.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version());
        return false;
    }
    PinLoadedGlDriver();
    // SDL returns 0 when it accepts the interval. A refusal is not an error here: vsync simply
    // stays false.
    vsync = s.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!s.vsync) SDL_GL_SetSwapInterval(0);

    unlitProgram = gl::LinkProgram(kUnlitVertex, kUnlitFragment, error);
    if (unlitProgram == 0) return false;
    unlitMatrix = glGetUniformLocation(unlitProgram, "uMatrix");
    unlitTexture = glGetUniformLocation(unlitProgram, "uTexture");
    // Reuses the textured vertex shader; its vUv output has no reader in this fragment shader,
    // which GL allows.
    colourProgram = gl::LinkProgram(kUnlitVertex, kColourFragment, error);
    if (colourProgram == 0) return false;
    colourMatrix = glGetUniformLocation(colourProgram, "uMatrix");
    layer.program = gl::LinkProgram(kLayerVertex, kLayerFragment, error);
    if (layer.program == 0) return false;
    layer.matrix = glGetUniformLocation(layer.program, "uMatrix");
    layer.texture = glGetUniformLocation(layer.program, "uLayer");

    // Records the layout shared by effects and interface: position at 0, uv at 1, colour at 2. The
    // vertex array remembers the element buffer binding and, through each attribute pointer, the
    // vertex buffer. A two-float position is completed by GL with z = 0, so the same shader takes
    // both.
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
        // Normalised: a colour byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(colorOffset));
    };
    makeDynamic(effectVao, effectVbo, effectEbo, 3, sizeof(EffectVertex), offsetof(EffectVertex, uv),
                offsetof(EffectVertex, rgba));
    makeDynamic(overlayVao, overlayVbo, overlayEbo, 2, sizeof(UiVertex), offsetof(UiVertex, uv),
                offsetof(UiVertex, rgba));
    // Unbound so that a later element buffer binding does not change the overlay's vertex array.
    glBindVertexArray(0);

    // Makes a single-level texture. The filter must be set, since GL's default minifying filter
    // expects mipmaps and the texture would count as incomplete without them.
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
            // Maps pixel centres to the range -1 to 1, which keeps the disc symmetric. In a
            // texture 64 wide, x = 0 gives -0.984 and x = 63 gives 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / kParticleTextureSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kParticleTextureSize * 2.0f - 1.0f;
            // One at the centre, falling to zero on the inscribed circle; the clamp holds the
            // corners, about 1.41 away, at zero.
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* p = &disc[static_cast<std::size_t>(y * kParticleTextureSize + x) * 4];
            // White, so the vertex colour alone tints the disc.
            p[0] = p[1] = p[2] = 255;
            // Smoothstep flattens the fall-off at both ends. For a = 0.5 the weight is 0.25 * 2 =
            // 0.5, stored as 128; for a = 0.25 it is 0.0625 * 2.5 = 0.156, stored as 40.
            p[3] = static_cast<std::uint8_t>(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
        }
    }
    softDiscTexture = makeTexture(kParticleTextureSize, kParticleTextureSize, disc.data());
    // The callback captures this Impl. Moving the unique_ptr that owns it does not move the Impl
    // itself, so the pointer holds until the backend is destroyed.
    meshPassReady = meshPass.Init([this](const Sprite* sprite) { return TextureFor(sprite); }, whiteTexture, error);
    if (!meshPassReady) return false;
    if (!skyPass.Init(error)) return false;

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

    // GL holds an error until somebody reads it, so this one check catches failures of the
    // unchecked setup calls above.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

// Must be called explicitly, by Create after a failure or by the backend's destructor, since Impl
// has no destructor that does it. GL objects go before their context, and the context before its
// window.
void GlRenderBackend::Impl::Destroy() {
    if (context != nullptr) {
        // Sprites keep the handles TextureFor wrote into them. A later backend does not find those
        // numbers in its own table and uploads the sprites again.
        for (auto& [h, t] : textures) glDeleteTextures(1, &t.id);
        textures.clear();
        meshPass.Destroy();
        skyPass.Destroy();
        const GLuint buffers[] = {effectVbo, effectEbo, overlayVbo, overlayEbo};
        glDeleteBuffers(4, buffers);
        const GLuint arrays[] = {effectVao, overlayVao};
        glDeleteVertexArrays(2, arrays);
        const GLuint tex[] = {whiteTexture, softDiscTexture, frameColor};
        glDeleteTextures(3, tex);
        glDeleteRenderbuffers(1, &frameDepth);
        glDeleteFramebuffers(1, &frameFbo);
        const GLuint samplers[] = {repeatSampler, clampSampler};
        glDeleteSamplers(2, samplers);
        glDeleteProgram(unlitProgram);
        glDeleteProgram(colourProgram);
        glDeleteProgram(layer.program);
        glDeleteTextures(1, &layer.color);
        glDeleteFramebuffers(1, &layer.fbo);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns the GL texture of a sprite, uploading it on first use and caching the handle in the
// sprite itself. A null sprite, an empty size or too few pixels give the white texture.
GLuint GlRenderBackend::Impl::TextureFor(const Sprite* sprite) {
    if (sprite == nullptr || sprite->width <= 0 || sprite->height <= 0) return whiteTexture;
    auto it = textures.find(sprite->textureId);
    // A non-zero handle is not enough: its texture may have been destroyed or belong to another
    // backend, and then the sprite is uploaded anew.
    if (sprite->textureId != 0 && it != textures.end()) return it->second.id;
    const std::size_t need = static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4;
    // GL would read width * height * 4 bytes whatever the vector holds, so a 10 by 10 sprite with
    // fewer than 400 bytes must stop here.
    if (sprite->pixels.size() < need) return whiteTexture;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // No filter is set: drawing relies on a bound sampler object, as GL's default filter would
    // look for mipmaps that this texture lacks.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite->pixels.data());
    const TextureHandle h = g_nextTextureHandle++;
    textures[h] = {t, sprite->width, sprite->height};
    sprite->textureId = h;
    return t;
}

// Gives the kept frame target the size w by h and does nothing when it already fits. On a resize
// the GL names stay and only their storage is replaced.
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
    // The new storage has no defined contents, so ReadFrame must wait for the next finished frame.
    haveFrame = false;
}

// Draws the blended effects after the opaque passes: they are tested against the depth those left,
// and batches are sorted by distance.
void GlRenderBackend::Impl::DrawEffects(const RenderFrame& frame) {
    if (frame.effects.empty() || frame.effectIndices.empty()) return;
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    // Replacing the whole store each frame lets the driver hand out fresh memory instead of
    // waiting for draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.effectVertices.size() * sizeof(EffectVertex)),
                 frame.effectVertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.effectIndices.size() * sizeof(std::uint32_t)),
                 frame.effectIndices.data(), GL_STREAM_DRAW);
    const Mat4 viewProjection = frame.camera.projection * frame.camera.view;
    // Uniforms belong to a program, so both get the matrix up front and the loop can switch
    // between them freely.
    glUseProgram(colourProgram);
    glUniformMatrix4fv(colourMatrix, 1, GL_FALSE, &viewProjection[0][0]);
    glUseProgram(unlitProgram);
    glUniformMatrix4fv(unlitMatrix, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(unlitTexture, 0);
    GLuint program = unlitProgram;
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, repeatSampler);
    glEnable(GL_BLEND);
    // Colour is weighted by the source alpha, while alpha adds up as coverage: 0.5 over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Effects leave the depth buffer alone, or a transparent one would hide others drawn after it.
    // The depth test itself stays on.
    glDepthMask(GL_FALSE);
    // Farthest batch first, so nearer smoke covers farther smoke.
    effectOrder.clear();
    for (std::uint32_t i = 0; i < frame.effects.size(); ++i) {
        const EffectBatch& b = frame.effects[i];
        if (b.indexCount == 0) continue;
        // The first vertex stands for the whole batch, so a wide batch is sorted by one corner.
        // firstIndex and the index it leads to must be in range, as nothing checks them here.
        const Vec3 p = frame.effectVertices[frame.effectIndices[b.firstIndex]].position;
        // The distance is negated so that an ascending sort puts far batches first: distances 2
        // and 10 become -2 and -10. Equal distances fall back to the batch number, which keeps
        // their order fixed.
        effectOrder.emplace_back(-glm::length(p - frame.camera.position), i);
    }
    std::sort(effectOrder.begin(), effectOrder.end());
    for (const auto& [dist, i] : effectOrder) {
        const EffectBatch& b = frame.effects[i];
        const GLuint texture = b.softDisc ? softDiscTexture : TextureFor(b.texture);
        const GLuint wanted = texture == whiteTexture ? colourProgram : unlitProgram;
        if (wanted != program) glUseProgram(program = wanted);
        glBindTexture(GL_TEXTURE_2D, texture);
        // GL wants a byte offset into the element buffer: firstIndex 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
        stats.drawCalls++;
        stats.effectBatches++;
    }
    // Turned back on because clearing the depth buffer also obeys this mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::Impl::DrawOverlay(const UiDrawList& list, int w, int h) {
    // Runs before the empty check so that an empty interface is recorded too; otherwise the next
    // one would be compared with an older frame.
    const std::size_t held = OverlayHeldStill(list);
    if (list.commands.empty() || list.indices.empty()) return;
    // The leading widgets that hold still come from the layer, the ones that move (a mark at the
    // screen's edge, a rising label) are drawn straight over it.
    std::size_t first = 0;
    // If the layer cannot be made, first stays 0 and the whole list is drawn directly. If it holds
    // 5 of 8 commands, the loop draws commands 5 to 7 over it, which keeps the list's order.
    if (held > 0 && DrawOverlayLayer(list, held, w, h)) first = layer.drawnCommands;
    if (first < list.commands.size()) DrawOverlayCommands(list, first, list.commands.size(), w, h);
}

// Compares the interface with the last one seen and returns how many leading commands may come
// from the layer, 0 while they have not been still long enough. It also marks the layer stale, so
// it must run before DrawOverlayLayer in each frame.
std::size_t GlRenderBackend::Impl::OverlayHeldStill(const UiDrawList& list) {
    OverlayLayer& l = layer;
    // How many leading commands are the same as last frame's, with their indices and vertices.
    std::size_t same = 0;
    // Commands name textures by handle, so an edited texture changes the picture without changing
    // a byte here; such an edit therefore rules out the whole comparison.
    if (l.seenTextureEdits == textureEdits) {
        const std::size_t n = std::min(l.seenCommands.size(), list.commands.size());
        std::uint32_t vertexEnd = 0;
        std::size_t checkedIndices = 0;
        std::size_t checkedVertices = 0;
        for (; same < n; ++same) {
            const UiDrawCommand& c = list.commands[same];
            // Equal bytes mean an equal command. Bytes can differ where values do not, as with 0
            // and -0, but that costs a redraw and not a wrong picture.
            if (std::memcmp(&c, &l.seenCommands[same], sizeof c) != 0) break;
            // Widened before adding, so the sum does not wrap round at 32 bits.
            const std::size_t indexEnd = std::size_t{c.firstIndex} + c.indexCount;
            // The range must lie inside both lists before it is compared. Index ranges must also
            // ascend without overlapping; a command that reaches back before checkedIndices ends
            // the unchanged part.
            if (indexEnd > list.indices.size() || indexEnd > l.seenIndices.size() || c.firstIndex < checkedIndices ||
                std::memcmp(list.indices.data() + c.firstIndex, l.seenIndices.data() + c.firstIndex,
                            std::size_t{c.indexCount} * sizeof(std::uint32_t)) != 0) {
                break;
            }
            checkedIndices = indexEnd;
            // One past the highest vertex used so far: indices 0, 1, 2, 0, 2, 3 give 4.
            for (std::size_t i = c.firstIndex; i < indexEnd; ++i) vertexEnd = std::max(vertexEnd, list.indices[i] + 1);
            if (vertexEnd > list.vertices.size() || vertexEnd > l.seenVertices.size()) break;
            // Compares just the vertices not yet covered. If the first command used 0 to 3 and the
            // second reaches 7, the second compares 4 to 7, so shared vertices are not compared
            // again.
            if (vertexEnd > checkedVertices &&
                std::memcmp(list.vertices.data() + checkedVertices, l.seenVertices.data() + checkedVertices,
                            (vertexEnd - checkedVertices) * sizeof(UiVertex)) != 0) {
                break;
            }
            checkedVertices = std::max<std::size_t>(checkedVertices, vertexEnd);
        }
    }
    // The sizes are compared too, since the loop looks only at data that the commands reach.
    const bool unchanged = same == list.commands.size() && same == l.seenCommands.size() &&
                           list.vertices.size() == l.seenVertices.size() && list.indices.size() == l.seenIndices.size();
    if (!unchanged) {
        // Assigned into the kept capacity: a steady interface allocates nothing.
        l.seenVertices.assign(list.vertices.begin(), list.vertices.end());
        l.seenIndices.assign(list.indices.begin(), list.indices.end());
        l.seenCommands.assign(list.commands.begin(), list.commands.end());
        l.seenTextureEdits = textureEdits;
    }
    // The layer holds a prefix of the list, so a change beyond that prefix leaves it valid. With 3
    // commands drawn, a change in command 4 does not matter and one in command 2 does.
    if (same < l.drawnCommands) l.drawnCommands = 0;  // the layer no longer shows what is drawn
    // Both still counters stop at the threshold, so they cannot overflow on an interface that
    // stays unchanged for long.
    l.wholeStillFrames = unchanged ? std::min(l.wholeStillFrames + 1, kOverlayLayerAfterFrames) : 0;
    // Nothing at the front survived: start waiting again, with the whole new list as the
    // candidate.
    if (same == 0) {
        l.stillFrames = 0;
        l.heldCommands = list.commands.size();
        return 0;
    }
    l.stillFrames = std::min(l.stillFrames + 1, kOverlayLayerAfterFrames);
    // A change part-way down keeps the widgets before it in the layer; once everything has held
    // still again, the layer takes it all back.
    l.heldCommands =
        l.wholeStillFrames >= kOverlayLayerAfterFrames ? list.commands.size() : std::min(l.heldCommands, same);
    // Say 5 commands have been held long enough and command 3 changes. Then same is 3,
    // heldCommands drops to 3, and 3 is returned at once because stillFrames is not reset. Once
    // the whole list has been unchanged for the full count, 5 is returned again.
    return l.stillFrames >= kOverlayLayerAfterFrames ? l.heldCommands : 0;
}

// Brings the layer up to date with the first commands of the list, then lays it over the bound
// framebuffer. False means the layer framebuffer is incomplete and nothing was drawn; the caller
// then draws the commands itself.
bool GlRenderBackend::Impl::DrawOverlayLayer(const UiDrawList& list, std::size_t commands, int w, int h) {
    OverlayLayer& l = layer;
    GLint target = 0;
    // The destination is the window or the kept frame target, depending on the caller, so it is
    // asked for here and bound again after each detour to the layer.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    if (l.fbo == 0 || l.width != w || l.height != h) {
        if (l.fbo == 0) {
            glGenFramebuffers(1, &l.fbo);
            glGenTextures(1, &l.color);
        }
        glBindTexture(GL_TEXTURE_2D, l.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, l.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, l.color, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        if (!complete) {
            glDeleteTextures(1, &l.color);
            glDeleteFramebuffers(1, &l.fbo);
            // Zeroed so that the next call tries again from the start and Destroy does not delete
            // old names.
            l.fbo = l.color = 0;
            return false;
        }
        l.width = w;
        l.height = h;
        // New storage is blank, which forces the redraw below.
        l.drawnCommands = 0;
    }
    // OverlayHeldStill sets drawnCommands to 0 when the content changes, so comparing counts is
    // enough to notice both a change of content and a longer or shorter prefix.
    if (l.drawnCommands != commands) {
        // Drawn from clear with the frame's own blending, the layer holds premultiplied colour:
        // laid over the frame with (one, one minus its alpha) it gives what drawing straight would.
        glBindFramebuffer(GL_FRAMEBUFFER, l.fbo);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        // A clear is cut by the scissor box if that test is on; DrawOverlayCommands leaves it off
        // when it ends.
        glClear(GL_COLOR_BUFFER_BIT);
        DrawOverlayCommands(list, 0, commands, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        // Found from the same commands just drawn, and kept with the layer until it is drawn
        // again.
        FindLayerSpans(list, commands, w, h);
        l.drawnCommands = commands;
    }
    // The commands touch no pixel. This is still a success, so the caller skips them.
    if (l.spanIndices.empty()) return true;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // White at alpha 0.5 is held as colour 0.5, alpha 0.5. Over a frame value of 0.2 that gives
    // 0.5 + 0.2 * 0.5 = 0.6, the same as blending it there directly.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(l.spans.size() * sizeof(UiVertex)), l.spans.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(l.spanIndices.size() * sizeof(std::uint32_t)),
                 l.spanIndices.data(), GL_STREAM_DRAW);
    glUseProgram(layer.program);
    const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
    glUniformMatrix4fv(l.matrix, 1, GL_FALSE, &ortho[0][0]);
    glUniform1i(l.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, l.color);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(l.spanIndices.size()), GL_UNSIGNED_INT, nullptr);
    // Laying the layer counts as one draw call; overlayCommands grows only when
    // DrawOverlayCommands issues a command.
    stats.drawCalls++;
    glDisable(GL_BLEND);
    return true;
}

// Finds which tiles of the screen the commands can touch, so that laying the layer blends those
// and skips the empty rest. It marks tiles by each triangle's clipped bounding box, then joins
// marked neighbours in a row into quads.
void GlRenderBackend::Impl::FindLayerSpans(const UiDrawList& list, std::size_t commands, int w, int h) {
    OverlayLayer& l = layer;
    // Rounds up so that a partial tile at the edge counts: with tiles of 64, a width of 800 gives
    // 863 / 64 = 13 columns.
    const int cols = (w + kOverlayLayerTile - 1) / kOverlayLayerTile;
    const int rows = (h + kOverlayLayerTile - 1) / kOverlayLayerTile;
    l.tiles.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0);
    const auto indexTotal = static_cast<std::uint32_t>(list.indices.size());
    const auto vertexTotal = list.vertices.size();
    const auto tile = static_cast<float>(kOverlayLayerTile);
    for (std::size_t n = 0; n < commands && n < list.commands.size(); ++n) {
        const UiDrawCommand& c = list.commands[n];
        if (c.indexCount == 0 || c.firstIndex >= indexTotal) continue;
        // Cuts a range that runs past the index list. Subtracting from the total cannot wrap, as
        // firstIndex is known to be smaller: first 90, count 30, total 100 ends at 100.
        const std::uint32_t end = c.firstIndex + std::min(c.indexCount, indexTotal - c.firstIndex);
        const Vec2 clipLo(std::max(c.clip.x, 0.0f), std::max(c.clip.y, 0.0f));
        const Vec2 clipHi(std::min(c.clip.x + c.clip.z, static_cast<float>(w)),
                          std::min(c.clip.y + c.clip.w, static_cast<float>(h)));
        // Takes whole triangles only: from 90 to 100 it visits 90, 93 and 96 and leaves index 99.
        for (std::uint32_t i = c.firstIndex; i + 2 < end; i += 3) {
            // Starts inside out, so the first vertex sets both corners.
            Vec2 lo(1e30f), hi(-1e30f);
            bool valid = true;
            for (std::uint32_t k = 0; k < 3; ++k) {
                const std::uint32_t v = list.indices[i + k];
                if (v >= vertexTotal) {
                    valid = false;
                    break;
                }
                lo = glm::min(lo, list.vertices[v].position);
                hi = glm::max(hi, list.vertices[v].position);
            }
            lo = glm::max(lo, clipLo);
            hi = glm::min(hi, clipHi);
            // Boxes without area after clipping mark nothing. Written as a negation, the test also
            // rejects bounds that are NaN.
            if (!valid || !(hi.x > lo.x && hi.y > lo.y)) continue;
            // A pixel is drawn when its centre is inside: widened by half a pixel, whatever the rounding.
            const int x0 = std::clamp(static_cast<int>(std::floor((lo.x - 0.5f) / tile)), 0, cols - 1);
            // With tiles of 64, hi.x = 64 gives 64.5 / 64 and marks column 1 as well. The clamp
            // keeps a box that ends on the frame's right edge within the last column.
            const int x1 = std::clamp(static_cast<int>(std::floor((hi.x + 0.5f) / tile)), 0, cols - 1);
            const int y0 = std::clamp(static_cast<int>(std::floor((lo.y - 0.5f) / tile)), 0, rows - 1);
            const int y1 = std::clamp(static_cast<int>(std::floor((hi.y + 0.5f) / tile)), 0, rows - 1);
            for (int y = y0; y <= y1; ++y) {
                // Both end columns are included, hence the plus one.
                std::fill_n(l.tiles.begin() + y * cols + x0, x1 - x0 + 1, std::uint8_t{1});
            }
        }
    }
    l.spans.clear();
    l.spanIndices.clear();

    // A row marked 0 1 1 0 1 gives two quads, over columns 1 to 2 and column 4. Quads must not
    // overlap: the layer is blended, and a pixel laid twice would come out wrong.
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols;) {
            if (l.tiles[static_cast<std::size_t>(y * cols + x)] == 0) {
                ++x;
                continue;
            }
            int run = x;
            while (run < cols && l.tiles[static_cast<std::size_t>(y * cols + run)] != 0) ++run;
            const float x0 = static_cast<float>(x) * tile;
            // The last tile may stick out past the frame: 13 tiles of 64 end at 832 and are cut to
            // 800.
            const float x1 = std::min(static_cast<float>(run) * tile, static_cast<float>(w));
            const float y0 = static_cast<float>(y) * tile;
            const float y1 = std::min(static_cast<float>(y + 1) * tile, static_cast<float>(h));
            const auto base = static_cast<std::uint32_t>(l.spans.size());
            // Only the position matters, since the layer's vertex shader does not read uv or
            // colour.
            l.spans.push_back({{x0, y0}, {0.0f, 0.0f}, 0});
            l.spans.push_back({{x1, y0}, {0.0f, 0.0f}, 0});
            l.spans.push_back({{x1, y1}, {0.0f, 0.0f}, 0});
            l.spans.push_back({{x0, y1}, {0.0f, 0.0f}, 0});
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) l.spanIndices.push_back(base + k);
            x = run;
        }
    }
}

// Draws commands first up to but not including end, in list order, so later ones cover earlier
// ones. The whole vertex and index lists are uploaded even for a part, because firstIndex counts
// from the start of the full list. The target is whatever framebuffer is bound.
void GlRenderBackend::Impl::DrawOverlayCommands(const UiDrawList& list, std::size_t first, std::size_t end, int w,
                                                int h) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The alpha factor of one is what makes the cached layer work: alpha 0.5 on a cleared layer
    // stays 0.5, where a source alpha factor would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    // One unit is one pixel, with the origin at the lower left: (0, 0) maps to (-1, -1) and (w, h)
    // to (1, 1).
    const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
    glUseProgram(colourProgram);
    glUniformMatrix4fv(colourMatrix, 1, GL_FALSE, &ortho[0][0]);
    glUseProgram(unlitProgram);
    glUniformMatrix4fv(unlitMatrix, 1, GL_FALSE, &ortho[0][0]);
    glUniform1i(unlitTexture, 0);
    GLuint program = unlitProgram;
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler);
    const auto indexTotal = static_cast<std::uint32_t>(list.indices.size());
    for (std::size_t n = first; n < end && n < list.commands.size(); ++n) {
        const UiDrawCommand& c = list.commands[n];
        if (c.indexCount == 0 || c.firstIndex >= indexTotal) continue;
        // A count that runs past the index list is shortened to what is there.
        const std::uint32_t count = std::min(c.indexCount, indexTotal - c.firstIndex);
        // Clip rectangles are in pixels with a lower-left origin, as GL's scissor box.
        const float x0 = std::clamp(c.clip.x, 0.0f, static_cast<float>(w));
        const float y0 = std::clamp(c.clip.y, 0.0f, static_cast<float>(h));
        const float x1 = std::clamp(c.clip.x + c.clip.z, 0.0f, static_cast<float>(w));
        const float y1 = std::clamp(c.clip.y + c.clip.w, 0.0f, static_cast<float>(h));
        // Nothing is left of the clip on screen, and glScissor does not accept a negative size.
        if (x1 <= x0 || y1 <= y0) continue;
        // Rounded outwards so that partly covered pixels stay in: a clip from 10.3 to 20.2 starts
        // at 10 and is 21 - 10 = 11 wide.
        glScissor(static_cast<GLint>(std::floor(x0)), static_cast<GLint>(std::floor(y0)),
                  static_cast<GLsizei>(std::ceil(x1) - std::floor(x0)),
                  static_cast<GLsizei>(std::ceil(y1) - std::floor(y0)));
        const GLuint texture = c.texture == 0 ? whiteTexture : Resolve(c.texture);
        const GLuint wanted = texture == whiteTexture ? colourProgram : unlitProgram;
        if (wanted != program) glUseProgram(program = wanted);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(c.firstIndex) * sizeof(std::uint32_t)));
        stats.drawCalls++;
        stats.overlayCommands++;
    }
    // Left on, the scissor would also cut later clears and the blit in DrawFrame.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// --- the backend ------------------------------------------------------------------------------

GlRenderBackend::GlRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Unregisters first, so that Graphics does not keep pointing at a dead backend, and only if this
// is the one registered. Then it frees the GL and SDL state while the Impl still exists.
GlRenderBackend::~GlRenderBackend() {
    if (&Graphics::backend() == this) Graphics::SetBackend(nullptr);
    impl_->Destroy();
}

const std::string& GlRenderBackend::lastError() {
    return g_lastError;
}

// Returns null on failure, with the reason in lastError. Whatever Init had built by then is
// released before returning.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(const WindowSettings& settings) {
    auto impl = std::make_unique<Impl>();
    std::string error;
    if (!impl->Init(settings, error)) {
        impl->Destroy();
        // The caller reports it (lastError), in its own words.
        g_lastError = error;
        return nullptr;
    }
    g_lastError.clear();
    Log::Note("renderer: OpenGL ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), impl->vsync ? ", vsync on" : ", vsync off");
    return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(std::move(impl)));
}

// Returns 0, the handle for no texture, when a side is not positive. Null pixels reserve the
// storage with undefined contents, to be filled by UpdateTexture.
TextureHandle GlRenderBackend::CreateTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0) return 0;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const TextureHandle h = g_nextTextureHandle++;
    impl_->textures[h] = {t, width, height};
    // Makes the interface layer count as changed on the next frame.
    impl_->textureEdits++;
    return h;
}

// Replaces a rectangle of a texture; rgba holds just that rectangle, packed in rows of width * 4
// bytes. An unknown handle, null pixels or an empty size do nothing.
void GlRenderBackend::UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                                    const std::uint8_t* rgba) {
    auto it = impl_->textures.find(texture);
    if (it == impl_->textures.end() || rgba == nullptr || width <= 0 || height <= 0) return;
    const int tw = it->second.width;
    const int th = it->second.height;
    // Subtracts instead of adding x and width, which could overflow. In a texture 256 wide, a 64
    // wide update may start at 192 at most, so x = 200 is refused.
    if (x < 0 || y < 0 || x > tw - width || y > th - height) {
        Log::Error("renderer: texture update outside the texture (", x, ",", y, " ", width, "x", height, " in ", tw,
                   "x", th, "); ignored");
        return;
    }
    glBindTexture(GL_TEXTURE_2D, it->second.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    impl_->textureEdits++;
}

// Also covers textures that TextureFor uploaded: the sprite keeps its old handle, misses in the
// table and is uploaded again at its next use.
void GlRenderBackend::DestroyTexture(TextureHandle texture) {
    auto it = impl_->textures.find(texture);
    if (it == impl_->textures.end()) return;
    glDeleteTextures(1, &it->second.id);
    impl_->textures.erase(it);
    impl_->textureEdits++;
}

// Measured in drawable pixels, which on a high-DPI display can be more than the window units that
// windowSize reports.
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

void GlRenderBackend::windowPosition(int& x, int& y) const {
    SDL_GetWindowPosition(impl_->window, &x, &y);
}

bool GlRenderBackend::fullscreen() const {
    // SDL's desktop fullscreen value includes this bit, so the test holds for both kinds of
    // fullscreen.
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Ignores an icon whose pixel count does not match its size exactly, since the surface is laid
// straight over the sprite's memory with a row length of width * 4.
void GlRenderBackend::SetWindowIcon(const Sprite& icon) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.pixels.size() != static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height) * 4) {
        return;
    }
    // The RGBA32 format means bytes in the order R, G, B, A on either endianness. The surface
    // borrows the pixels, so freeing it leaves the sprite intact.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.pixels.data()), icon.width,
                                                              icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(impl_->window, surface);  // SDL copies the pixels
    SDL_FreeSurface(surface);
}

bool GlRenderBackend::vsyncEnabled() const {
    return impl_->vsync;
}

bool GlRenderBackend::SetFullscreen(bool on) {
    if (impl_->window == nullptr) return false;
    return SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

// Returns whether vsync ended up as asked. If the driver refuses to turn it on, vsync is recorded
// as off and the result is false.
bool GlRenderBackend::SetVsync(bool on) {
    impl_->vsync = on && SDL_GL_SetSwapInterval(1) == 0;
    if (!on) SDL_GL_SetSwapInterval(0);
    return impl_->vsync == on;
}

// Forgets the held frame even when the setting does not change, so ReadFrame fails until another
// frame has been drawn.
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

// The reference points at live counters, which the next DrawFrame resets.
const RenderStats& GlRenderBackend::lastFrameStats() const {
    return impl_->stats;
}

void GlRenderBackend::SetMeshPassOptions(const MeshPassOptions& options) {
    impl_->meshPass.SetOptions(options);
}

// Blocks until GL has completed the commands issued so far.
void GlRenderBackend::Finish() const {
    glFinish();
}

// Clears, draws meshes, sky, effects and then the interface, and swaps. Effects need the depth
// left by the meshes, and the interface goes last because it ignores depth and covers the rest.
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
    // The clear below skips the depth buffer while its mask is off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets through a fragment at exactly the cleared depth of 1.0, which plain less
    // would reject.
    glDepthFunc(GL_LEQUAL);
    if (frame.camera.valid) {
        glBindSampler(0, m.repeatSampler);
        m.meshPass.Draw(frame, w, h, m.stats);
        m.skyPass.Draw(frame, m.stats);
        m.DrawEffects(frame);
    }
    // The interface is drawn even without a valid camera, then over plain black.
    if (frame.overlay != nullptr) m.DrawOverlay(*frame.overlay, w, h);
    glBindSampler(0, 0);
    glBindVertexArray(0);
    if (m.keepLastFrame) {
        // After a swap the window's back buffer is undefined, so the picture is kept in its own
        // target and copied to the window. Both have the same size, so each pixel is copied
        // unchanged.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frameFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m.haveFrame = true;
    }
    SDL_GL_SwapWindow(m.window);
}

// Gives the last kept frame as opaque RGBA, top row first. It needs SetKeepLastFrame(true) and a
// frame drawn since; otherwise it returns false and leaves the outputs untouched.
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
    // Swaps rows from the outside in. With a height of 5 it swaps 0 with 4 and 1 with 3, and the
    // middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &rgba[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending leaves other alpha values in the target, which would make the saved image partly
    // transparent.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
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
    // Encoded in memory, then written like every file of ours: never through a link, whole or not at all.
    std::string png;
    // Captures nothing, so it converts to the plain function pointer stb wants; the string travels
    // through the context argument and grows with each chunk.
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // The last argument is the row length in bytes, matching the packed rows from ReadFrame. Zero
    // means failure.
    if (stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4) == 0) {
        Log::Error("screenshot ", file.string(), ": the image cannot be encoded");
        return false;
    }
    std::string error;
    if (!PrivateFiles::WriteAtomically(file, png, error)) {
        Log::Error("screenshot: ", error);
        return false;
    }
    return true;
}

}  // namespace ot

/*
 * Paints the sky with a single screen-covering triangle whose fragments turn their far-plane point
 * into a view direction and pick a colour from it. Init builds the program and looks up its
 * uniforms, Draw uploads the camera, colours and sun for the frame, and Destroy releases the GL
 * objects. A program of 0 marks the pass as unusable, and Draw then returns at once.
 */
#include "platform/render/GlSkyPass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/GlShader.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"

namespace ot {

namespace {

// One triangle over the whole screen at the far plane; each corner carries the far point it sees
// (homogeneous, so its interpolation across the screen stays exact).
constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vFar = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The far point minus the camera gives the ray through the pixel, and its y alone sets the
// gradient. With up = 0.2 the height is 1 - 0.8^3 = 0.488, so the sky's colour already has nearly
// half the mix. The glow reaches full strength only from up = 0.25.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec4 vFar;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uFogColor;
uniform vec4 uSunGlow;  // rgb: its colour, a: how much of it next to the sun
uniform vec3 uTowardSun;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(vFar.xyz / vFar.w - uCameraPosition);
    // Overhead the sky's own colour, thinning to the fog's in a band above the horizon; below it
    // the fog's colour itself, which is what far meshes fade to, so they meet the sky without a seam.
    float up = clamp(direction.y, 0.0, 1.0);
    float height = 1.0 - (1.0 - up) * (1.0 - up) * (1.0 - up);
    // The glow round the sun: broad (the cube of the cosine), and gone at the horizon too.
    float toward = max(dot(direction, uTowardSun), 0.0);
    float glow = uSunGlow.a * toward * toward * toward * smoothstep(0.0, 0.25, up);
    fragColor = vec4(mix(mix(uFogColor, uSkyColor, height), uSunGlow.rgb, glow), 1.0);
}
)";

}  // namespace

bool GlSkyPass::Init(std::string& error) {
    program_ = gl::LinkProgram(kSkyVertex, kSkyFragment, error);
    if (program_ == 0) return false;
    inverseViewProjection_ = glGetUniformLocation(program_, "uInverseViewProjection");
    cameraPosition_ = glGetUniformLocation(program_, "uCameraPosition");
    skyColor_ = glGetUniformLocation(program_, "uSkyColor");
    fogColor_ = glGetUniformLocation(program_, "uFogColor");
    sunGlow_ = glGetUniformLocation(program_, "uSunGlow");
    towardSun_ = glGetUniformLocation(program_, "uTowardSun");
    glGenVertexArrays(1, &vao_);  // core profile draws need a vertex array, even one without attributes
    return true;
}

// Zeroing the names lets this run twice or after a failed Init, since GL ignores deletes of 0, and
// makes a later Draw return early.
void GlSkyPass::Destroy() {
    glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
    glDeleteProgram(program_);
    program_ = 0;
}

void GlSkyPass::Draw(const RenderFrame& frame, RenderStats& stats) {
    const RenderEnvironment& env = frame.environment;
    if (!env.sky || !frame.camera.valid || program_ == 0) return;
    const Mat4 inverse = glm::inverse(frame.camera.projection * frame.camera.view);
    glUseProgram(program_);
    glUniformMatrix4fv(inverseViewProjection_, 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(cameraPosition_, 1, &frame.camera.position[0]);
    glUniform3f(skyColor_, env.skyColor.r, env.skyColor.g, env.skyColor.b);
    glUniform3f(fogColor_, env.fogColor.r, env.fogColor.g, env.fogColor.b);
    const Color& glow = env.sunGlowColor;
    // Without a light the amount is 0, which removes the glow from the mix.
    const float amount = frame.light.present ? std::clamp(glow.a, 0.0f, 1.0f) : 0.0f;
    glUniform4f(sunGlow_, glow.r, glow.g, glow.b, amount);
    // The light's direction is the way it travels, so it is negated to point at the sun.
    const Vec3 toward = -math::SafeNormalize(frame.light.direction);
    glUniform3fv(towardSun_, 1, &toward[0]);
    // Only where the depth is still the cleared far plane; the depth buffer is left as it was.
    glEnable(GL_DEPTH_TEST);
    // The triangle's depth is exactly 1.0, equal to the cleared value; GL_LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Depth writes come back on because glClear obeys the mask too. The depth function and the
    // disabled culling stay as set here.
    glDepthMask(GL_TRUE);
    stats.drawCalls++;
}

}  // namespace ot

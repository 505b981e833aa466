// What a fragment costs the renderer by the kind of draw a level frame
// makes: full-view quads drawn with the GL device's own programs into a
// 1280×720 render target, a texture sampled one texel a pixel (sprites at
// zoom 1), and the process's CPU time per million fragments. Run it with
// LP_NUM_THREADS=1 (and SDL_VIDEODRIVER=offscreen) for figures of one core.
//
//   fragment_cost [--draws N]

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_gl.h"
#include "compat/d3d/gl/gl_programs.h"

namespace {

// A full-view quad covers 1280 × 720 = 921600 pixels once, and the figure printed for a kind
// divides by that count, so the target, the viewport and the quad have to keep to these two values
// together.
constexpr int kWidth = 1280, kHeight = 720;
// The full-size texture the view samples a part of; a fitted one keeps that
// part, framed by a texel on each side.
constexpr int kTexWidth = 2048, kTexHeight = 1024;

using VekBenchGl::CpuSeconds;

// The attribute pointers in main name this layout by literal byte offsets: position at 0, colour
// at 12 after three floats, texture coordinates at 16. A field added or moved here has to be
// followed there.
struct Vertex {
    float x, y, z;
    uint8_t bgra[4];
    float u, v;
};

// The rows below fill this by position, so the order of the flags matters. Only opaque has a
// default, which lets the blended rows be written without it.
struct Kind {
    const char* name;
    bool fitted, linear, lit, clamp, additive, alphaTest, opaque = false;
};

const Kind kKinds[] = {
    {"sprite, blended, linear", false, true, false, false, false, false},
    {"sprite, blended, nearest", false, false, false, false, false, false},
    {"sprite, blended, alpha test, linear", false, true, false, false, false, true},
    {"fitted sprite, wrapped, linear", true, true, false, false, false, false},
    {"fitted sprite, clamped, linear", true, true, false, true, false, false},
    {"fitted sprite, wrapped, nearest", true, false, false, false, false, false},
    {"fitted sprite, clamped, nearest", true, false, false, true, false, false},
    {"lit sprite, linear", false, true, true, false, false, false},
    {"lit fitted sprite, clamped, linear", true, true, true, true, false, false},
    {"lit fitted sprite, clamped, nearest", true, false, true, true, false, false},
    {"lit fitted sprite, clamped, linear, opaque", true, true, true, true, false, false, true},
    {"lit fitted sprite, clamped, nearest, opaque", true, false, true, true, false, false, true},
    {"additive sprite, linear", false, true, false, false, true, false},
    {"additive fitted sprite, clamped, linear", true, true, false, true, true, false},
};

// Leaves the new texture bound to its target on the active unit. The caller keeps the name.
GLuint NewTexture(GLenum target, int w, int h) {
    std::vector<uint32_t> texels(size_t(w) * h);
    // The multiplication scatters the colours so that neighbouring texels differ. On a
    // little-endian machine the top byte is alpha, and the OR keeps it at 128 or more: texel 0 is
    // black with alpha 128, texel 1 is 0x9E3779B1 with alpha 158.
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint32_t(i * 2654435761u) | 0x80000000u;
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(target, id);
    gl.TexImage2D(target, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    // Only level 0 is uploaded, so the mip chain is ended there and the texture is complete under
    // a mipmapping filter too. Rectangle textures have no mip levels to limit.
    if (target == GL_TEXTURE_2D) gl.TexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
    return id;
}

// One filter both ways and one address mode on both axes.
void SetSampler(GLuint sampler, GLint filter, GLint wrap) {
    const GLenum names[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
    // The first two names are filters and the last two address modes, so the order of the array
    // decides which value each one gets.
    for (int i = 0; i < 4; ++i) gl.SamplerParameteri(sampler, names[i], i < 2 ? filter : wrap);
}

}  // namespace

int main(int argc, char** argv) {
    int draws = 40;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--draws") == 0 && i + 1 < argc) {
            // Text that is no number reads as 0 and is raised to 1, which keeps the division at
            // the end from having zero draws.
            draws = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--draws N]\n", argv[0]);
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fragment_cost: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    VekBenchGl::Window gl3;
    if (!VekBenchGl::OpenWindow("fragment_cost", 64, 64, SDL_WINDOW_HIDDEN, &gl3)) return 1;
    SDL_Window* window = gl3.m_Window;
    SDL_GLContext context = gl3.m_Context;

    GLuint target = NewTexture(GL_TEXTURE_2D, kWidth, kHeight), fbo = 0;
    gl.GenFramebuffers(1, &fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    // The viewport starts out at the window's size, and 64×64 would shade 4096 pixels a draw while
    // the result still counted 921600.
    gl.Viewport(0, 0, kWidth, kHeight);
    const GLuint full = NewTexture(GL_TEXTURE_2D, kTexWidth, kTexHeight);
    const GLuint fitted = NewTexture(GL_TEXTURE_RECTANGLE, kWidth + 2, kHeight + 2);
    const GLuint light = NewTexture(GL_TEXTURE_2D, kWidth, kHeight);
    GLuint sampler = 0, lightSampler = 0;
    gl.GenSamplers(1, &sampler);
    gl.GenSamplers(1, &lightSampler);
    SetSampler(lightSampler, GL_LINEAR, GL_REPEAT);

    // The view in the device's clip space, each pixel on one texel.
    const float u1 = float(kWidth) / kTexWidth, v1 = float(kHeight) / kTexHeight;
    // The corners are in strip order: top left, top right, bottom left, bottom right. With u1 =
    // 0.625 and v1 = 0.703125, a step of one pixel is 1/2048 across and 1/1024 down, one texel of
    // the full texture.
    const Vertex quad[4] = {{-1, 1, 0, {255, 255, 255, 255}, 0, 0},
                            {1, 1, 0, {255, 255, 255, 255}, u1, 0},
                            {-1, -1, 0, {255, 255, 255, 255}, 0, v1},
                            {1, -1, 0, {255, 255, 255, 255}, u1, v1}};
    GLuint vao = 0, vbo = 0;
    gl.GenVertexArrays(1, &vao);
    gl.BindVertexArray(vao);
    gl.GenBuffers(1, &vbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
    // GL takes BGRA order for an attribute only as normalized unsigned bytes, so the 255s arrive
    // as 1.0.
    gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(12));
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(16));
    for (GLuint a = 0; a < 3; ++a) gl.EnableVertexAttribArray(a);

    GfxGlPrograms programs;
    std::printf("fragment cost at %dx%d, %d draws a kind (ms·core per million fragments):\n", kWidth, kHeight, draws);
    for (const Kind& k : kKinds) {
        GfxGlPixelSetup setup;
        setup.m_HasTex = true;
        setup.m_Fitted = k.fitted;
        setup.m_Lit = k.lit;
        setup.m_FitClamp[0] = setup.m_FitClamp[1] = k.clamp;
        setup.m_AlphaFunc = k.alphaTest ? 5 : 0;  // greater
        const int modulate[4] = {4, 0, 2, 0}, disable[4] = {1, 0, 0, 0};
        std::memcpy(setup.m_ColorOps[0], modulate, sizeof(modulate));
        std::memcpy(setup.m_AlphaOps[0], modulate, sizeof(modulate));
        std::memcpy(setup.m_ColorOps[1], disable, sizeof(disable));
        std::memcpy(setup.m_AlphaOps[1], disable, sizeof(disable));
        std::string errors;
        GfxGlProgram* p = programs.Get(kGlVsFixed, kGlPsFixed, setup, &errors);
        if (!p) {
            std::fprintf(stderr, "fragment_cost: %s: %s\n", k.name, errors.c_str());
            return 1;
        }
        // Uniforms belong to the program in use, so it is made current before they are set, and
        // they are set again for each kind because the setup may select another program.
        gl.UseProgram(p->m_Id);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float planes[16] = {};
        gl.UniformMatrix4fv(p->Location(kGlUWorldViewProj), 1, GL_FALSE, identity);
        gl.UniformMatrix4fv(p->Location(kGlUWorld), 1, GL_FALSE, identity);
        gl.Uniform4fv(p->Location(kGlUClipPlanes), 4, planes);
        gl.Uniform2f(p->Location(kGlUPixelAdjust), 1.0f / kWidth, 1.0f / kHeight);
        gl.Uniform1f(p->Location(kGlUFlipY), -1.0f);
        gl.Uniform1f(p->Location(kGlUAlphaRef), 0.0f);
        const float constants[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        gl.Uniform4fv(p->Location(kGlUConst), 2, constants);
        gl.Uniform1i(p->Location(kGlUTex), 0);
        // Fitted kinds keep the coordinates of the full-size texture, but a rectangle texture is
        // addressed in texels. The full size links the two: 0.625 × 2048 = 1280.
        gl.Uniform2f(p->Location(kGlUFitSize), float(kTexWidth), float(kTexHeight));
        // A lit kind leaves unit 1 active, so unit 0 is chosen again before the sprite's texture
        // is bound.
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(k.fitted ? GL_TEXTURE_RECTANGLE : GL_TEXTURE_2D, k.fitted ? fitted : full);
        // Rectangle textures do not accept GL_REPEAT, so a fitted kind clamps here even when it is
        // a wrapped one. Wrapped and clamped fitted kinds differ only in the m_FitClamp given to
        // the program.
        SetSampler(sampler, k.linear ? GL_LINEAR : GL_NEAREST, k.fitted || k.clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        gl.BindSampler(0, sampler);
        if (k.lit) {
            gl.Uniform1i(p->Location(kGlULight), 1);
            const float map[4] = {1.0f / kWidth, 0, 1.0f / kHeight, 0};
            const float viewport[4] = {0, 0, float(kWidth), float(kHeight)};
            const float ambient[4] = {0.25f, 0.25f, 0.25f, 1};
            gl.Uniform4fv(p->Location(kGlULightMap), 1, map);
            gl.Uniform4fv(p->Location(kGlUViewport), 1, viewport);
            gl.Uniform4fv(p->Location(kGlUAmbient), 1, ambient);
            gl.ActiveTexture(GL_TEXTURE1);
            gl.BindTexture(GL_TEXTURE_2D, light);
            gl.BindSampler(1, lightSampler);
        }
        // Blending state carries over from one kind to the next, so both cases set it: the
        // additive rows follow the opaque ones and need it on again.
        if (k.opaque) gl.Disable(GL_BLEND);
        else gl.Enable(GL_BLEND);
        if (k.additive) gl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
        else gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // One draw first, so that the program is compiled for these states.
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // Waits for the warm-up draw to end, so that none of its work falls into the measured
        // time.
        gl.Finish();
        const double cpu0 = CpuSeconds();
        // An opaque draw over a whole tile makes the renderer drop what the
        // tile held: each one is drawn on its own.
        for (int d = 0; d < draws; ++d) {
            gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            if (k.opaque) gl.Finish();
        }
        // GL may return from a draw before it is carried out. Without this wait the clock would be
        // read with fragments still to be shaded.
        gl.Finish();
        const double ms = (CpuSeconds() - cpu0) * 1e3;
        // With 40 draws the divisor is 36.864 million fragments, so 500 ms of CPU time prints as
        // 13.56.
        std::printf("  %-44s %6.2f\n", k.name, ms / (double(draws) * kWidth * kHeight * 1e-6));
    }
    // Done while the context still exists, since deleting GL programs needs a current one.
    programs.Destroy();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

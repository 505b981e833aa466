// The least the idle menu asks of the renderer, with nothing of the engine:
// a window of the desktop's size (the offscreen driver's when
// SDL_VIDEODRIVER=offscreen), an OpenGL 3.3 context as the GL device makes it,
// vertical sync asked for, and at the idle menu's film rate (12.5 times a
// second, or --fps) a new 640×360 film frame uploaded into a 1024×512
// texture and drawn once across the whole window, filtered, then presented.
// Reports the cores and the resident memory of this process over a span, in
// the form idle_bench reads.
//
//   renderer_floor [--settle SECONDS] [--span SECONDS] [--fps FRAMES]

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_gl.h"
#include "compat/d3d/gl/gl_functions.h"

namespace {

using Clock = std::chrono::steady_clock;

using VekBenchGl::CpuSeconds;

// Scans the process status for its resident set line and gives the number on it, in kB. Returns 0
// when the file or the line is not there.
long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Ends the process on a compile error, so main can attach the result without checking it.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = gl.CreateShader(kind);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(s, sizeof(log), nullptr, log);
        std::fprintf(stderr, "renderer_floor: shader: %s\n", log);
        std::exit(1);
    }
    return s;
}

// Derives the texture coordinate from the corner itself, so the quad needs no second attribute. Y
// is negated because clip space points up while the first uploaded row lies at coordinate 0: the
// top left corner (-1, 1) reads (0, 0) and the bottom right (1, -1) reads (0.625, 0.703), the edge
// of the 640 x 360 film inside the 1024 x 512 texture.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_Position;
out vec2 v_TexCoord;
void main() {
    v_TexCoord = (vec2(a_Position.x, -a_Position.y) * 0.5 + 0.5) * vec2(640.0 / 1024.0, 360.0 / 512.0);
    gl_Position = vec4(a_Position, 0.0, 1.0);
}
)";

const char* const kPixel = R"(#version 330 core
in vec2 v_TexCoord;
out vec4 o_Color;
uniform sampler2D u_Tex;
void main() { o_Color = texture(u_Tex, v_TexCoord); }
)";

}  // namespace

int main(int argc, char** argv) {
    double settle = 3.0, span = 10.0, fps = 12.5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option at the end of the line gets an empty value, which atof turns into 0.
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        double* target = a == "--settle" ? &settle : a == "--span" ? &span : a == "--fps" ? &fps : nullptr;
        if (!target) {
            std::fprintf(stderr, "usage: %s [--settle SECONDS] [--span SECONDS] [--fps FRAMES]\n", argv[0]);
            return 2;
        }
        *target = std::atof(value);
        ++i;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "renderer_floor: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = 1024, desktop.h = 768;
    VekBenchGl::Window gl3;
    if (!VekBenchGl::OpenWindow("renderer_floor", desktop.w, desktop.h, 0, &gl3)) return 1;
    SDL_Window* window = gl3.m_Window;
    SDL_GLContext context = gl3.m_Context;
    SDL_GL_SetSwapInterval(1);

    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    gl.AttachShader(program, Compile(GL_FRAGMENT_SHADER, kPixel));
    gl.LinkProgram(program);
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "u_Tex"), 0);
    GLuint vao = 0, vbo = 0;
    gl.GenVertexArrays(1, &vao);
    gl.BindVertexArray(vao);
    gl.GenBuffers(1, &vbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
    // Corners in strip order, bottom pair then top pair, so four vertices make the two triangles
    // that cover the window.
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.EnableVertexAttribArray(0);
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 512, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 has storage; ending the range there keeps the texture complete without mipmaps.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.Viewport(0, 0, desktop.w, desktop.h);

    std::vector<uint32_t> frame(640 * 360);
    // Written as a negated range so that NaN fails it too, as do 0 and negative rates. The upper
    // bound keeps the period at 1000 microseconds or more; the default 12.5 gives 80,000.
    if (!(fps > 0 && fps <= 1000)) fps = 12.5;
    const auto period = std::chrono::microseconds(int64_t(1e6 / fps));
    const auto start = Clock::now();
    auto next = start;
    double cpu0 = 0.0;
    Clock::time_point t0;
    long sumKb = 0;
    int samples = 0, n = 0;
    for (bool measuring = false;; ++n) {
        const auto now = Clock::now();
        // The settling time leaves start-up work out of the figures. Processor time and wall clock
        // start together here, since the result is the quotient of their differences.
        if (!measuring && now - start >= std::chrono::duration<double>(settle)) {
            measuring = true;
            cpu0 = CpuSeconds();
            t0 = now;
        }
        if (measuring && now - t0 >= std::chrono::duration<double>(span)) break;
        SDL_Event e;
        // Events are thrown away, a request to quit included; the loop ends only when the span is
        // over.
        while (SDL_PollEvent(&e)) {}
        // The frame number adds the same step to blue, green and red, so each upload differs from
        // the one before: pixel 2 of frame 1 is 0xff01010f. The OR keeps alpha full even when the
        // sum carries into the top byte.
        for (size_t i = 0; i < frame.size(); ++i) frame[i] = 0xff000000u | (uint32_t(i) * 7u + uint32_t(n) * 0x10101u);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 640, 360, GL_BGRA, GL_UNSIGNED_BYTE, frame.data());
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        gl.Flush();
        // Reading the status file costs time of its own, so only every tenth frame does it, about
        // every 0.8 seconds at the default rate.
        if (measuring && n % 10 == 0) sumKb += ResidentKb(), ++samples;
        // Counts on from the planned time and not from now, so a late frame does not shift the
        // ones after it; a time already past makes the sleep return at once.
        next += period;
        std::this_thread::sleep_until(next);
    }
    // Half a second of processor time over a 10 second span prints as 0.050 cores; several busy
    // threads can push the figure above 1.
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("renderer floor %dx%d at %g frames a second: %.3f cores, resident %.1f MB\n", desktop.w, desktop.h, fps,
                (CpuSeconds() - cpu0) / wall, samples ? double(sumKb) / samples / 1024.0 : 0.0);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

/*
 * Assembles GLSL programs from text pieces at run time and caches them under a 64-bit key.
 * GfxGlPrograms::Get cuts the setup down to what affects the output, packs it into the key and, on
 * a miss, writes the shader heads, compiles, links and looks up the uniform locations. The fixed
 * pixel stage is generated op by op, while the other stages have constant bodies placed after the
 * same common code. Whatever changes the generated text must also change the key, or a setup would
 * be handed another setup's program. GfxGlProgram::Changed then spares the caller repeated
 * uploads. Get and Destroy call GL, so they need a current context.
 */
#include "compat/d3d/gl/gl_programs.h"

#include <cstring>
#include <vector>

namespace {

// Positions arrive in Direct3D clip space. Rows of every render target are
// stored top row first (so textures, render targets and read-backs share one
// orientation; u_FlipY -1), the window's bottom row first (u_FlipY 1), pixel
// centres sit at whole coordinates, and depth runs 0..1.
const char* const kVertexCommon = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_TexCoord;
uniform mat4 u_WorldViewProj;
uniform mat4 u_World;
uniform mat4 u_TexTransform;
uniform vec4 u_ClipPlanes[4];
uniform vec2 u_PixelAdjust;
uniform float u_FlipY;
out vec4 v_Color;
out vec2 v_TexCoord;
out float gl_ClipDistance[4];

// Coordinates that stay inside a fitted texture's picture are moved here
// from the full size (u_FitSize) onto the fitted texture (u_FitTexels), one
// texel in for its frame; the pixels then sample them as they come.
#if FITDIRECT
uniform vec2 u_FitSize;
uniform vec2 u_FitTexels;
vec2 TexCoord(vec2 uv) { return (uv * u_FitSize + 1.0) / u_FitTexels; }
#else
vec2 TexCoord(vec2 uv) { return uv; }
#endif

vec4 ToGl(vec4 p) {
    p.y *= u_FlipY;
    p.xy += u_PixelAdjust * p.w;
    p.z = 2.0 * p.z - p.w;
    return p;
}

// The scene light's coordinate from the vertex's window position (the GL
// viewport x, y, width, height in u_Viewport): u = x * [0] + [1],
// v = y * [2] + [3], as the fragments between take it.
#if LIT
uniform vec4 u_LightMap;
uniform vec4 u_Viewport;
out vec2 v_LightCoord;
vec4 Lit(vec4 p) {
    vec2 window = (p.xy / p.w * 0.5 + 0.5) * u_Viewport.zw + u_Viewport.xy;
    v_LightCoord = window * u_LightMap.xz + u_LightMap.yw;
    return p;
}
#else
vec4 Lit(vec4 p) { return p; }
#endif
)";

// Fixed-function vertex stage: user clip planes are in world space.
const char* const kVertexFixed = R"(
void main() {
    vec4 pos = vec4(a_Position, 1.0);
    vec4 world = u_World * pos;
    for (int i = 0; i < 4; ++i) gl_ClipDistance[i] = dot(u_ClipPlanes[i], world);
    v_Color = a_Color;
    v_TexCoord = TexCoord(a_TexCoord);
    gl_Position = Lit(ToGl(u_WorldViewProj * pos));
}
)";

// The 3D shader: matWorldViewProj3D and the texture transform
// (u * _11 + _31, v * _22 + _32); clip planes are in clip space.
const char* const kVertexShader3D = R"(
void main() {
    vec4 clip = u_WorldViewProj * vec4(a_Position, 1.0);
    for (int i = 0; i < 4; ++i) gl_ClipDistance[i] = dot(u_ClipPlanes[i], clip);
    v_Color = a_Color;
    v_TexCoord = vec2(a_TexCoord.x * u_TexTransform[0][0] + u_TexTransform[2][0],
                      a_TexCoord.y * u_TexTransform[1][1] + u_TexTransform[2][1]);
    gl_Position = Lit(ToGl(clip));
}
)";

// After a head that sets kHasTex and kAlphaFunc for the program.
const char* const kPixelCommon = R"(
in vec4 v_Color;
in vec2 v_TexCoord;
out vec4 o_Color;
#if FITTED && !FITDIRECT
// The texture keeps only its picture's extent, framed by one texel on each
// side that holds what a wrap reaches: coordinates of the full size (in
// u_FitSize) are wrapped or clamped here as the full-size texture's sampler
// does, in texels (exact for sizes that are powers of two), then scaled to
// the fitted texture's size (u_FitTexels).
uniform sampler2D u_Tex;
uniform vec2 u_FitSize;
uniform vec2 u_FitTexels;
float FitAxis(float c, float size, bool clamped) {
    if (clamped) return clamp(c, 0.5, size - 0.5) + 1.0;
    c -= size * floor(c / size);
    return (c >= size - 0.5 ? c - size : c) + 1.0;
}
vec4 Sample(vec2 uv) {
    vec2 c = uv * u_FitSize;
    return texture(u_Tex, vec2(FitAxis(c.x, u_FitSize.x, kFitClampU), FitAxis(c.y, u_FitSize.y, kFitClampV)) /
                              u_FitTexels);
}
#else
uniform sampler2D u_Tex;
vec4 Sample(vec2 uv) { return kHasTex != 0 ? texture(u_Tex, uv) : vec4(1.0); }
#endif
uniform float u_AlphaRef;
uniform vec2 u_TexRes;
uniform float u_BlurStrength;
uniform float u_Saturation;
#if LIT
uniform sampler2D u_Light;
uniform vec4 u_Ambient;
in vec2 v_LightCoord;
#endif

const float kWeights[7] = float[7](0.00598, 0.060626, 0.241843, 0.383103, 0.241843, 0.060626, 0.00598);

bool Passes(int f, float a, float ref) {
    if (f == 1) return false;
    if (f == 2) return a < ref;
    if (f == 3) return a == ref;
    if (f == 4) return a <= ref;
    if (f == 5) return a > ref;
    if (f == 6) return a != ref;
    if (f == 7) return a >= ref;
    return true;
}

// The alpha test (kAlphaFunc 0 = off) compares 8-bit alpha with the reference.
// A lit program multiplies the colour by the light, plus the ambient colour
// unless it is black (a light map that holds the ambient colour already
// leaves a multiply alone, which the software rasteriser's fast path takes).
// GL's minimum and maximum blends take no factors: a source factor of the
// source alpha is applied here (kSourceByAlpha). OutputClamped takes a colour
// already within 0..1.
void OutputClamped(vec4 c) {
#if LIT && AMBIENT
    c.rgb *= clamp(texture(u_Light, v_LightCoord).rgb + u_Ambient.rgb, 0.0, 1.0);
#elif LIT
    c.rgb *= texture(u_Light, v_LightCoord).rgb;
#endif
    if (kAlphaFunc != 0 && !Passes(kAlphaFunc, floor(c.a * 255.0 + 0.5), u_AlphaRef)) discard;
    o_Color = kSourceByAlpha ? c * c.a : c;
}

void Output(vec4 c) { OutputClamped(clamp(c, 0.0, 1.0)); }

vec4 SumX(vec2 uv, float step) {
    vec4 s = vec4(0.0);
    for (int i = 0; i < 7; ++i) s += kWeights[i] * Sample(uv + vec2(float(i - 3) * step, 0.0));
    return s;
}

vec4 SumY(vec2 uv, float step) {
    vec4 s = vec4(0.0);
    for (int i = 0; i < 7; ++i) s += kWeights[i] * Sample(uv + vec2(0.0, float(i - 3) * step));
    return s;
}

vec4 Saturate(vec4 c, float s) {
    float l = dot(c.rgb, vec3(0.2126, 0.7152, 0.0722));
    return vec4(c.rgb * (1.0 - s) + vec3(l) * s, c.a);
}
)";

// The fixed-function stage as written for one setup: ops are kept when the
// stage knows them (1 disable, 2 and 3 select, 7 add, 25 multiply-add) and
// read as modulate otherwise; arguments are diffuse (0), texture (2),
// constant (6) or the current colour.
int FixedOp(int op) { return op == 1 || op == 2 || op == 3 || op == 7 || op == 25 ? op : 4; }
// Unlisted argument values become 1, the current colour, so the key and the generated text agree
// on how to read them.
int FixedArg(int a) { return a == 0 || a == 2 || a == 6 ? a : 1; }

// Small codes of the kept ops (1..6) and arguments (0..3) for program keys.
uint64_t OpCode(int op) { return op == 25 ? 6 : op == 7 ? 5 : uint64_t(FixedOp(op)); }
// Constant (6) becomes 3 so that an argument fits the two bits FixedKey gives it.
uint64_t ArgCode(int a) { return a == 6 ? 3 : uint64_t(FixedArg(a)); }

// Values outside 1..7 become 0, which switches the test off and keeps the result within the three
// bits it has in the program key. An always-passing function needs no test, so it can share the
// program without one.
int AlphaFunc(const GfxGlPixelSetup& p) { return p.m_AlphaFunc >= 1 && p.m_AlphaFunc <= 7 ? p.m_AlphaFunc : 0; }

// The setup reduced to what its stages read, so that setups computing the
// same colour share one program: arguments the op does not use are cleared,
// and the current colour read by the first stage is the diffuse colour.
GfxGlPixelSetup Reduced(const GfxGlPixelSetup& setup) {
    GfxGlPixelSetup r = setup;
    for (int s = 0; s < 2; ++s) {
        for (int* ops : {r.m_ColorOps[s], r.m_AlphaOps[s]}) {
            const int op = FixedOp(ops[0]);
            // Indexed by argument position; entry 0 is the op itself and must not be cleared.
            // Multiply-add alone reads position 1, select 2 reads only position 2 and select 3
            // only position 3. So {2, 6, 2, 6} becomes {2, 0, 2, 0}, and a disabled op loses all
            // three arguments.
            const bool reads[4] = {false, op == 25, op != 1 && op != 3, op != 1 && op != 2};
            for (int a = 1; a < 4; ++a) {
                // Clearing to 0 also spells diffuse, which is harmless because the op never reads
                // that position. In stage 0, {4, 0, 2, 1} becomes {4, 0, 2, 0}: the generated code
                // starts cur as v_Color, so both mean texture times diffuse.
                if (!reads[a]) ops[a] = 0;
                else if (s == 0 && FixedArg(ops[a]) == 1) ops[a] = 0;
            }
        }
    }
    return r;
}

// Stages after a disabled one and alpha ops after a disabled colour op are
// never read, so they do not tell programs apart.
uint64_t FixedKey(const GfxGlPixelSetup& f) {
    // Each op takes nine bits: three for its code, then two for each argument at offsets 3, 5 and
    // 7. Modulate with texture and diffuse, {4, 0, 2, 0}, gives 4 | 2 << 5 = 68. Two stages of
    // colour and alpha fill at most 36 bits, which is the room Get leaves for them.
    uint64_t key = 0;
    int shift = 0;
    for (int s = 0; s < 2; ++s) {
        // Op codes start at 1, so the zero bits left here cannot be mistaken for an active stage.
        if (FixedOp(f.m_ColorOps[s][0]) == 1) break;
        for (const int* ops : {f.m_ColorOps[s], f.m_AlphaOps[s]}) {
            key |= OpCode(ops[0]) << shift;
            for (int a = 1; a < 4; ++a) key |= ArgCode(ops[a]) << (shift + 1 + 2 * a);
            shift += 9;
        }
    }
    return key;
}

// Returns the expression as text for a whole vec4; the caller appends .rgb or .a. The parentheses
// around sums and products make that suffix apply to the full result, as in (tex0 * v_Color).rgb.
std::string FixedCombine(const int* ops, const std::string& tex, const std::string& k) {
    auto arg = [&](int a) -> std::string {
        switch (FixedArg(ops[a])) {
            case 0: return "v_Color";
            case 2: return tex;
            case 6: return k;
            default: return "cur";
        }
    };
    // A disabled op would fall into the default and come out as a modulate, so callers test for op
    // 1 first.
    switch (FixedOp(ops[0])) {
        case 2: return arg(2);
        case 3: return arg(3);
        case 7: return "(" + arg(2) + " + " + arg(3) + ")";
        case 25: return "(" + arg(1) + " + " + arg(2) + " * " + arg(3) + ")";
        default: return "(" + arg(2) + " * " + arg(3) + ")";
    }
}

// Add and multiply-add: the only ops that can take a colour past 1.
bool Sums(const int* ops) { return FixedOp(ops[0]) == 7 || FixedOp(ops[0]) == 25; }

// The texture is sampled once, before the stages, and cur carries the colour from one stage to the
// next. The loop must stop and choose its inputs just as FixedKey and GfxGlFixedAlphaIsOne do.
std::string FixedPixelBody(const GfxGlPixelSetup& f) {
    std::string b = "uniform vec4 u_Const[2];\nvoid main() {\n    vec4 tex0 = Sample(v_TexCoord);\n    vec4 cur = v_Color;\n";
    for (int s = 0; s < 2; ++s) {
        if (FixedOp(f.m_ColorOps[s][0]) == 1) break;
        // Only stage 0 has a texture; stage 1 reads white, which leaves a modulate unchanged.
        const std::string tex = s == 0 ? "tex0" : "vec4(1.0)", k = "u_Const[" + std::to_string(s) + "]";
        // A disabled alpha op passes the current alpha on, whereas a disabled colour op ends the
        // whole chain above. Colour and alpha go into one vec4 assignment, so both read cur as it
        // was before the stage.
        const std::string alpha =
            FixedOp(f.m_AlphaOps[s][0]) == 1 ? "cur.a" : FixedCombine(f.m_AlphaOps[s], tex, k) + ".a";
        // Every input lies within 0..1, so only a sum is clamped: without a
        // clamp the software rasteriser draws the common stages by its fast path.
        const std::string combined = "vec4(" + FixedCombine(f.m_ColorOps[s], tex, k) + ".rgb, " + alpha + ")";
        // One summing op is enough to clamp all four components. For example, adding 0.7 and 0.6
        // gives 1.3, which must return to 1 before the next stage multiplies it.
        b += Sums(f.m_ColorOps[s]) || Sums(f.m_AlphaOps[s]) ? "    cur = clamp(" + combined + ", 0.0, 1.0);\n"
                                                            : "    cur = " + combined + ";\n";
    }
    // What each stage gives lies within 0..1; the diffuse colour alone is clamped.
    return b + (FixedOp(f.m_ColorOps[0][0]) == 1 ? "    Output(cur);\n}\n" : "    OutputClamped(cur);\n}\n");
}

}  // namespace

// Runs the stages on booleans instead of colours, each saying whether an alpha is known to be 1.
// False means only that this is not known. With a texture of alpha 1 and unknown diffuse alpha, a
// modulate gives false, and a later stage selecting a constant of alpha 1 gives true again.
bool GfxGlFixedAlphaIsOne(const GfxGlPixelSetup& f, bool diffuse, bool texture, const bool constants[2]) {
    bool cur = diffuse;
    for (int s = 0; s < 2; ++s) {
        if (FixedOp(f.m_ColorOps[s][0]) == 1) break;
        const int* ops = f.m_AlphaOps[s];
        auto arg = [&](int a) {
            switch (FixedArg(ops[a])) {
                case 0: return diffuse;
                // The generated code reads vec4(1.0) as the texture of stage 1, so its alpha is 1
                // whatever the caller passed.
                case 2: return s == 0 ? texture : true;
                case 6: return constants[s];
                default: return cur;
            }
        };
        // Inputs run 0..1 and results are clamped: a sum is 1 when a part is.
        switch (FixedOp(ops[0])) {
            case 1: break;
            case 2: cur = arg(2); break;
            case 3: cur = arg(3); break;
            case 7: cur = arg(2) || arg(3); break;
            // The first argument alone can bring the clamped sum to 1; otherwise both factors have
            // to be 1.
            case 25: cur = arg(1) || (arg(2) && arg(3)); break;
            default: cur = arg(2) && arg(3); break;
        }
    }
    return cur;
}

namespace {

// OutputClamped does not clamp, so this relies on both factors lying within 0..1, where their
// product stays too.
const char* const kPixelSimple = "void main() { OutputClamped(Sample(v_TexCoord) * v_Color); }\n";
const char* const kPixelSimpleNoTex = "void main() { OutputClamped(v_Color); }\n";
// The seven weights add up to about 1, so h and v are each a full average and the 0.5 takes the
// mean of the two. The strength divides the step here: with u_TexRes.x 256 and u_BlurStrength 2
// the samples lie 1/512 apart, while kPixelBlurX puts them 2/256 apart.
const char* const kPixelBlur = R"(
void main() {
    vec4 h = SumX(v_TexCoord, 1.0 / (u_TexRes.x * u_BlurStrength));
    vec4 v = SumY(v_TexCoord, 1.0 / (u_TexRes.y * u_BlurStrength));
    Output(v_Color * (h + v) * 0.5);
}
)";
// Leaves out v_Color, which kPixelBlurY applies, so a picture drawn through both takes the vertex
// colour once.
const char* const kPixelBlurX = "void main() { Output(SumX(v_TexCoord, u_BlurStrength / u_TexRes.x)); }\n";
const char* const kPixelBlurY =
    "void main() { Output(SumY(v_TexCoord, u_BlurStrength / u_TexRes.y) * v_Color); }\n";
// Saturate mixes towards grey: 0 keeps the colour and 1 leaves only its luminance. The vertex
// colour goes in before the mix, so at 1 its tint turns grey as well.
const char* const kPixelBlurLuminance = R"(
void main() {
    vec4 h = SumX(v_TexCoord, u_BlurStrength / u_TexRes.x);
    vec4 v = SumY(v_TexCoord, u_BlurStrength / u_TexRes.y);
    Output(Saturate(v_Color * (h + v) * 0.5, u_Saturation));
}
)";
// The vertex colour is applied after the mix, so its tint survives even at full grey. Saturate
// would return the colour unchanged for 0, so the test only saves work.
const char* const kPixelBlurYLuminance = R"(
void main() {
    vec4 s = SumY(v_TexCoord, u_BlurStrength / u_TexRes.y);
    if (u_Saturation != 0.0) s = Saturate(s, u_Saturation);
    Output(s * v_Color);
}
)";
const char* const kPixelSaturation = R"(
void main() {
    vec4 t = Saturate(Sample(v_TexCoord) * v_Color, u_Saturation);
    Output(t * v_Color);
}
)";

// Get calls this for every stage but kGlPsFixed, whose text comes from FixedPixelBody. Without a
// default case, a compiler that warns about unhandled enum values can point out a new stage; at
// run time it would draw as kGlPsSimple.
const char* PixelBody(GfxGlPixelStage ps) {
    switch (ps) {
        case kGlPsFixed: break;  // written for each setup
        case kGlPsSimple: return kPixelSimple;
        case kGlPsSimpleNoTex: return kPixelSimpleNoTex;
        case kGlPsBlur: return kPixelBlur;
        case kGlPsBlurX: return kPixelBlurX;
        case kGlPsBlurY: return kPixelBlurY;
        case kGlPsBlurLuminance: return kPixelBlurLuminance;
        case kGlPsBlurYLuminance: return kPixelBlurYLuminance;
        case kGlPsSaturation: return kPixelSaturation;
    }
    return kPixelSimple;
}

// The compiler's or linker's messages about a shader or program.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint id, GetIv getIv, GetLog getLog) {
    GLint len = 0;
    getIv(id, GL_INFO_LOG_LENGTH, &len);
    // The vector starts zeroed and has one byte more than asked for, so the text is terminated
    // even when the length is 0 and nothing is written.
    std::vector<char> log(size_t(len) + 1);
    getLog(id, len, nullptr, log.data());
    return log.data();
}

// Returns a shader the caller must delete, or 0 after adding the messages to errors. GL joins the
// two strings in order, so head has to begin with the #version line.
GLuint Compile(GLenum kind, const char* head, const char* body, std::string* errors) {
    GLuint s = gl.CreateShader(kind);
    const char* parts[2] = {head, body};
    gl.ShaderSource(s, 2, parts, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (errors) *errors += InfoLog(s, gl.GetShaderiv, gl.GetShaderInfoLog);
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// The result points into m_Programs. A std::map does not move its elements on insertion, so the
// pointer holds until Destroy.
GfxGlProgram* GfxGlPrograms::Get(GfxGlVertexStage vs, GfxGlPixelStage ps, const GfxGlPixelSetup& given,
                                  std::string* errors) {
    // The other pixel stages never read the ops, so they need no reduction and leave those key
    // bits at 0.
    const GfxGlPixelSetup setup = ps == kGlPsFixed ? Reduced(given) : given;
    const int alphaFunc = AlphaFunc(setup);
    const bool fitted = setup.m_HasTex && setup.m_Fitted;
    // Only kVertexFixed calls TexCoord. With the 3D vertex stage nothing would move the
    // coordinates, so the pixel stage keeps doing it.
    const bool direct = fitted && setup.m_FitDirect && vs == kGlVsFixed;
    // Flags the program would ignore are dropped here and for the ambient colour, so that they do
    // not build duplicates.
    const bool clampU = fitted && !direct && setup.m_FitClamp[0], clampV = fitted && !direct && setup.m_FitClamp[1];
    const bool ambient = setup.m_Lit && setup.m_Ambient;
    // The vertex stage takes bit 0, the pixel stage bits 1 to 4, the texture flag bit 5, the alpha
    // function bits 6 to 8, the fixed ops bits 9 to 44 and single flags bits 45 to 51. A textured
    // kGlPsSimple on the fixed vertex stage gives 2 + 32 = 34. Four bits hold at most 16 pixel
    // stages; a wider field would need the rest shifted.
    const uint64_t key = uint64_t(vs) | uint64_t(ps) << 1 | uint64_t(setup.m_HasTex) << 5 | uint64_t(alphaFunc) << 6 |
                         (ps == kGlPsFixed ? FixedKey(setup) << 9 : 0) | uint64_t(fitted) << 45 |
                         uint64_t(setup.m_Lit) << 46 | uint64_t(clampU) << 47 | uint64_t(clampV) << 48 |
                         uint64_t(setup.m_SourceByAlpha) << 49 | uint64_t(ambient) << 50 | uint64_t(direct) << 51;
    auto it = m_Programs.find(key);
    if (it != m_Programs.end()) return &it->second;
    if (m_Failed.count(key)) return nullptr;

    std::string log;
    // LIT and FITDIRECT must have the same values in both heads. LIT declares v_LightCoord on both
    // sides, and FITDIRECT decides which stage moves the coordinates, so a mismatch would move
    // them twice or not at all.
    const std::string vertexHead = std::string("#version 330 core\n#define LIT ") + (setup.m_Lit ? "1" : "0") +
                                   "\n#define FITDIRECT " + (direct ? "1" : "0") + "\n" + kVertexCommon;
    GLuint v = Compile(GL_VERTEX_SHADER, vertexHead.c_str(), vs == kGlVsFixed ? kVertexFixed : kVertexShader3D, &log);
    // These are compile-time constants rather than uniforms, so the GLSL compiler can drop the
    // branches not taken. They come before kPixelCommon because its functions use them.
    const std::string head = std::string("#version 330 core\n#define FITTED ") + (fitted ? "1" : "0") +
                             "\n#define FITDIRECT " + (direct ? "1" : "0") +
                             "\n#define LIT " + (setup.m_Lit ? "1" : "0") +
                             "\n#define AMBIENT " + (ambient ? "1" : "0") +
                             "\nconst int kHasTex = " + std::to_string(int(setup.m_HasTex)) +
                             ";\nconst int kAlphaFunc = " + std::to_string(alphaFunc) +
                             ";\nconst bool kFitClampU = " + (clampU ? "true" : "false") +
                             ";\nconst bool kFitClampV = " + (clampV ? "true" : "false") +
                             ";\nconst bool kSourceByAlpha = " + (setup.m_SourceByAlpha ? "true" : "false") + ";\n" +
                             kPixelCommon;
    const std::string body = ps == kGlPsFixed ? FixedPixelBody(setup) : PixelBody(ps);
    // Compiled even if the vertex shader failed, so that log holds the messages of both.
    GLuint f = Compile(GL_FRAGMENT_SHADER, head.c_str(), body.c_str(), &log);
    GLuint id = 0;
    if (v && f) {
        id = gl.CreateProgram();
        gl.AttachShader(id, v);
        gl.AttachShader(id, f);
        gl.LinkProgram(id);
        GLint ok = 0;
        gl.GetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            log += InfoLog(id, gl.GetProgramiv, gl.GetProgramInfoLog);
            gl.DeleteProgram(id);
            id = 0;
        }
    }
    // An attached shader is only marked for deletion and lives as long as its program, so this is
    // right after a successful link too.
    if (v) gl.DeleteShader(v);
    if (f) gl.DeleteShader(f);
    // id is 0 after a failed compile as well as a failed link, and both are remembered under the
    // key.
    if (!id) {
        m_Failed.insert(key);
        if (errors) *errors += log;
        return nullptr;
    }

    // The order must follow GfxGlUniform, since the enum value indexes both this table and
    // m_Locations. An enum value added without a name would leave a null pointer here.
    static const char* const kNames[kGlUniformCount] = {
        "u_WorldViewProj", "u_World",  "u_TexTransform", "u_ClipPlanes", "u_PixelAdjust",
        "u_Tex",           "u_AlphaRef", "u_Const", "u_TexRes",   "u_BlurStrength", "u_Saturation", "u_FlipY",
        "u_FitSize", "u_FitTexels", "u_Light", "u_LightMap", "u_Ambient", "u_Viewport"};
    GfxGlProgram p;
    p.m_Id = id;
    // GL gives -1 for a uniform the program does not declare or does not use, and Changed relies
    // on that.
    for (int u = 0; u < kGlUniformCount; ++u) p.m_Locations[u] = gl.GetUniformLocation(id, kNames[u]);
    return &(m_Programs[key] = p);
}

// Uniform values belong to a program, so each one keeps its own copies. The value is stored before
// the caller uploads it, so an upload skipped after true would not be asked for again until the
// value changes.
bool GfxGlProgram::Changed(GfxGlUniform u, const void* value, size_t bytes) {
    if (m_Locations[u] < 0) return false;
    std::string& last = m_Last[u];
    // The stored string starts empty, so the first value of any nonzero size counts as changed,
    // even if it is all zeros.
    if (last.size() == bytes && std::memcmp(last.data(), value, bytes) == 0) return false;
    last.assign(static_cast<const char*>(value), bytes);
    return true;
}

// Pointers handed out by Get dangle after this. Clearing m_Failed too lets a later Get try those
// setups again.
void GfxGlPrograms::Destroy() {
    for (auto& [key, p] : m_Programs) gl.DeleteProgram(p.m_Id);
    m_Programs.clear();
    m_Failed.clear();
}

// The GL device's held-back draws: their kept states, their order and
// those that need not run.
#include "compat/d3d/gl/gl_convert.h"
#include "compat/d3d/gl/gl_device.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

using namespace gfx_gl;

void GfxGlDevice::CopyDrawState(GfxGlDrawState& s) {
    static_cast<GfxGlStates&>(s) = *this;
    if (GfxTexture* t = s.m_EffectConstants.m_Texture) {
        t->AddRef();
        static_cast<GfxGlTexture*>(t)->Hold(1);
    }
    for (int i = 0; i < 2; ++i) {
        s.m_Textures[i] = m_Textures[i];
        if (s.m_Textures[i]) {
            s.m_Textures[i]->AddRef();
            static_cast<GfxGlTexture*>(s.m_Textures[i])->Hold(1);
        }
    }
    s.m_RenderTarget = m_RenderTarget;
    if (s.m_RenderTarget) s.m_RenderTarget->AddRef();
    s.m_DepthStencil = m_DepthStencil;
    if (s.m_DepthStencil) s.m_DepthStencil->AddRef();
    // Uploaded now: what the texture holds when drawn is what the draw shows.
    bool fitted = false;
    GfxGlTexture* sampled = SampledTexture(&fitted);
    s.m_TextureName = sampled ? sampled->Id() : 0;
    s.m_TextureFitted = fitted;
    s.m_TextureFitSize[0] = sampled ? sampled->FitWidth() : 0;
    s.m_TextureFitSize[1] = sampled ? sampled->FitHeight() : 0;
}

void GfxGlDevice::ReleaseDrawState(GfxGlDrawState& s) {
    for (GfxTexture** t : {&s.m_EffectConstants.m_Texture, &s.m_Textures[0], &s.m_Textures[1]}) {
        if (*t) static_cast<GfxGlTexture*>(*t)->Hold(-1);
        GfxSafeRelease(*t);
    }
    GfxSafeRelease(s.m_RenderTarget);
    GfxSafeRelease(s.m_DepthStencil);
}

void GfxGlDevice::SwapDrawState(GfxGlDrawState& s) {
    std::swap(static_cast<GfxGlStates&>(*this), static_cast<GfxGlStates&>(s));
    std::swap(m_Textures, s.m_Textures);
    std::swap(m_RenderTarget, s.m_RenderTarget);
    std::swap(m_DepthStencil, s.m_DepthStencil);
    std::swap(m_TextureName, s.m_TextureName);
    std::swap(m_TextureFitted, s.m_TextureFitted);
    std::swap(m_TextureFitSize, s.m_TextureFitSize);
}

void GfxGlDevice::HoldBack(GfxGlHeldBack&& held) {
    CopyDrawState(held.m_State);
    if (!held.m_Clear && m_RenderStates[kGfxRsAlphaBlendEnable]) {
        GfxGlPixelSetup setup;
        if (DrawProgram(&setup, held.m_Vertices.data(), held.m_Vertices.size(), held.m_Stride))
            held.m_Opaque = WritesOpaque(setup, held.m_Vertices.data(), held.m_Vertices.size(), held.m_Stride);
    }
    // Where a lit draw lands bounds what it reads of the light.
    if (!held.m_Clear && m_Textures[1]) {
        held.m_HasFootprint =
            Footprint(held.m_Vertices.data(), held.m_Vertices.size(), held.m_Stride, &held.m_Footprint);
        GfxRect clip;
        if (held.m_HasFootprint && ClipPlanesArea(&clip)) {
            GfxRect& f = held.m_Footprint;
            f = {std::max(f.m_Left, clip.m_Left), std::max(f.m_Top, clip.m_Top), std::min(f.m_Right, clip.m_Right),
                 std::min(f.m_Bottom, clip.m_Bottom)};
        }
    }
    if (m_RenderTarget != m_BackBuffer) m_HeldBackOffscreen = true;
    m_HeldBack.push_back(std::move(held));
}

namespace {

// A part of a texture in texels, [x0, x1) x [y0, y1).
struct GfxGlTexels {
    int64_t m_X0 = 0, m_Y0 = 0, m_X1 = 0, m_Y1 = 0;
    bool Meets(const GfxGlTexels& o) const { return m_X0 < o.m_X1 && o.m_X0 < m_X1 && m_Y0 < o.m_Y1 && o.m_Y0 < m_Y1; }
    void Join(const GfxGlTexels& o) {
        m_X0 = std::min(m_X0, o.m_X0);
        m_Y0 = std::min(m_Y0, o.m_Y0);
        m_X1 = std::max(m_X1, o.m_X1);
        m_Y1 = std::max(m_Y1, o.m_Y1);
    }
};

constexpr GfxGlTexels kGlAllTexels{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

GfxGlTexels ViewportTexels(const GfxViewport& vp) {
    return {vp.m_X, vp.m_Y, int64_t(vp.m_X) + vp.m_Width, int64_t(vp.m_Y) + vp.m_Height};
}

// The texels of the scene light that the draw's fragments can read: its
// mapping of the centres of the pixels the draw reaches (the viewport's when
// unknown), a texel each way for the linear filter and one more against
// rounding.
GfxGlTexels LightTexels(const GfxGlHeldBack& h, const GfxTexture* light) {
    const GfxGlDrawState& s = h.m_State;
    const GfxSurfaceDesc& desc = static_cast<const GfxGlTexture*>(light)->Desc();
    const float* m = s.m_LightMap;
    const GfxViewport& vp = s.m_Viewport;
    float x0 = 0, y0 = 0, x1 = float(vp.m_Width) - 1, y1 = float(vp.m_Height) - 1;
    if (h.m_HasFootprint) {
        x0 = std::max(x0, float(h.m_Footprint.m_Left - int64_t(vp.m_X)));
        y0 = std::max(y0, float(h.m_Footprint.m_Top - int64_t(vp.m_Y)));
        x1 = std::min(x1, float(h.m_Footprint.m_Right - int64_t(vp.m_X)) - 1);
        y1 = std::min(y1, float(h.m_Footprint.m_Bottom - int64_t(vp.m_Y)) - 1);
    }
    if (x0 > x1 || y0 > y1) return {};
    auto range = [](float scale, float offset, float p0, float p1, float texels, int64_t& lo, int64_t& hi) {
        const float a = (scale * p0 + offset) * texels, b = (scale * p1 + offset) * texels;
        if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 1e9f || std::fabs(b) > 1e9f) return false;
        lo = int64_t(std::floor(std::min(a, b) - 0.5f)) - 1;
        hi = int64_t(std::floor(std::max(a, b) - 0.5f)) + 3;
        return true;
    };
    GfxGlTexels t;
    if (!range(m[0], m[1], x0, x1, float(desc.m_Width), t.m_X0, t.m_X1) ||
        !range(m[2], m[3], y0, y1, float(desc.m_Height), t.m_Y0, t.m_Y1))
        return kGlAllTexels;
    return t;
}

// The texels of stage 0's texture that a fixed-function draw can read: the
// span of its vertices' coordinates, two texels more each way for the
// linear filter and rounding. All of them when a coordinate is not a
// number, or when the span reaches past an edge the sampler does not clamp
// at (the filter then reads the opposite edge).
GfxGlTexels SampledTexels(const GfxGlHeldBack& h, const GfxTexture* texture) {
    const GfxGlDrawState& s = h.m_State;
    if (s.m_Vs != kGlVsFixed || s.m_Ps != kGlPsFixed || h.m_Stride < 24 || h.m_Vertices.size() < h.m_Stride)
        return kGlAllTexels;
    const GfxSurfaceDesc& desc = static_cast<const GfxGlTexture*>(texture)->Desc();
    const float w = float(desc.m_Width), hh = float(desc.m_Height);
    float u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
    for (size_t at = 0; at + h.m_Stride <= h.m_Vertices.size(); at += h.m_Stride) {
        float uv[2];
        std::memcpy(uv, h.m_Vertices.data() + at + 16, sizeof uv);
        if (!std::isfinite(uv[0]) || !std::isfinite(uv[1]) || std::fabs(uv[0]) > 1e4f || std::fabs(uv[1]) > 1e4f)
            return kGlAllTexels;
        u0 = std::min(u0, uv[0]);
        u1 = std::max(u1, uv[0]);
        v0 = std::min(v0, uv[1]);
        v1 = std::max(v1, uv[1]);
    }
    GfxGlTexels t{int64_t(std::floor(u0 * w)) - 2, int64_t(std::floor(v0 * hh)) - 2, int64_t(std::floor(u1 * w)) + 3,
                  int64_t(std::floor(v1 * hh)) + 3};
    const bool clampU = s.m_SamplerStates[kGfxSampAddressU] == kGfxAddressClamp,
               clampV = s.m_SamplerStates[kGfxSampAddressV] == kGfxAddressClamp;
    if ((!clampU && (t.m_X0 < 0 || t.m_X1 > int64_t(desc.m_Width))) ||
        (!clampV && (t.m_Y0 < 0 || t.m_Y1 > int64_t(desc.m_Height))))
        return kGlAllTexels;
    return t;
}

// What one held-back clear or draw writes and reads.
struct GfxGlWork {
    const GfxSurface* m_Target = nullptr;
    GfxGlTexels m_Written;
    const GfxSurface* m_Depth = nullptr;
    // Textures read, with the part of each.
    std::pair<const GfxTexture*, GfxGlTexels> m_Reads[3];
    size_t m_ReadCount = 0;
};

// Work into one target that runs together: what all of it writes and reads.
struct GfxGlRun {
    const GfxSurface* m_Target = nullptr;
    const GfxTexture* m_Texture = nullptr;
    GfxGlTexels m_Written;
    std::vector<const GfxSurface*> m_Depths;
    std::vector<std::pair<const GfxTexture*, GfxGlTexels>> m_Reads;
    std::vector<size_t> m_Items;

    bool Reads(const GfxTexture* t, const GfxGlTexels& part) const {
        for (const auto& [read, texels] : m_Reads)
            if (read == t && texels.Meets(part)) return true;
        return false;
    }
    bool MustPrecede(const GfxGlWork& w, const GfxTexture* texture) const {
        if (m_Target == w.m_Target && m_Written.Meets(w.m_Written)) return true;
        if (Reads(texture, w.m_Written)) return true;
        for (size_t i = 0; i < w.m_ReadCount; ++i)
            if (w.m_Reads[i].first == m_Texture && w.m_Reads[i].second.Meets(m_Written)) return true;
        return w.m_Depth && std::find(m_Depths.begin(), m_Depths.end(), w.m_Depth) != m_Depths.end();
    }
    void Add(const GfxGlWork& w, size_t item) {
        if (m_Items.empty())
            m_Written = w.m_Written;
        else
            m_Written.Join(w.m_Written);
        if (w.m_Depth && std::find(m_Depths.begin(), m_Depths.end(), w.m_Depth) == m_Depths.end())
            m_Depths.push_back(w.m_Depth);
        for (size_t i = 0; i < w.m_ReadCount; ++i) {
            const auto* t = w.m_Reads[i].first;
            const auto& part = w.m_Reads[i].second;
            auto it = std::find_if(m_Reads.begin(), m_Reads.end(), [t](const auto& r) { return r.first == t; });
            if (it == m_Reads.end())
                m_Reads.emplace_back(t, part);
            else
                it->second.Join(part);
        }
        m_Items.push_back(item);
    }
};

// The position from n on of the first draw of the run into held[order[n]]'s
// target that samples one of the textures; order.size() when none does.
size_t FirstDrawSampling(const std::vector<GfxGlHeldBack>& held, const std::vector<size_t>& order, size_t n,
                         const std::vector<const GfxTexture*>& textures) {
    const GfxSurface* target = held[order[n]].m_State.m_RenderTarget;
    for (size_t k = n; k < order.size() && held[order[k]].m_State.m_RenderTarget == target; ++k) {
        if (held[order[k]].m_Clear) continue;
        const GfxGlDrawState& s = held[order[k]].m_State;
        for (const GfxTexture* t : {s.m_Textures[0], s.m_Textures[1], s.m_EffectConstants.m_Texture})
            if (t && std::find(textures.begin(), textures.end(), t) != textures.end()) return k;
    }
    return order.size();
}

}  // namespace

std::vector<size_t> GfxGlDevice::HeldBackOrder(const std::vector<GfxGlHeldBack>& held) const {
    // Work goes as early as what it depends on lets it, into the first run
    // of work for its target from there: after all work that writes what it
    // reads or reads what it writes, that writes where it writes, or that
    // uses its depth surface. The pictures stay the same, and the
    // rasteriser, which starts over on each change of target, changes fewer
    // times: parts of one target drawn around other targets' work join up.
    std::vector<GfxGlRun> runs;
    for (size_t i = 0; i < held.size(); ++i) {
        const GfxGlDrawState& s = held[i].m_State;
        GfxGlWork w;
        w.m_Target = s.m_RenderTarget;
        w.m_Written = ViewportTexels(s.m_Viewport);
        w.m_Depth = s.m_DepthStencil;
        if (!held[i].m_Clear) {
            if (const GfxTexture* t = s.m_Textures[0]) w.m_Reads[w.m_ReadCount++] = {t, SampledTexels(held[i], t)};
            if (const GfxTexture* t = s.m_EffectConstants.m_Texture) w.m_Reads[w.m_ReadCount++] = {t, kGlAllTexels};
            // Stage 1 holds only the scene light, read through its mapping.
            if (const GfxTexture* light = s.m_Textures[1])
                w.m_Reads[w.m_ReadCount++] = {light, LightTexels(held[i], light)};
        }
        const GfxTexture* texture = TextureOf(const_cast<GfxSurface*>(w.m_Target));
        // The last run it must follow; it joins the first run for its target
        // from there (that one too), else starts one right after it.
        std::ptrdiff_t last = -1;
        for (std::ptrdiff_t r = std::ptrdiff_t(runs.size()); r-- > 0;)
            if (runs[size_t(r)].MustPrecede(w, texture)) {
                last = r;
                break;
            }
        size_t at = size_t(std::max<std::ptrdiff_t>(last, 0));
        while (at < runs.size() && runs[at].m_Target != w.m_Target) ++at;
        if (at == runs.size()) {
            at = size_t(last + 1);
            GfxGlRun run;
            run.m_Target = w.m_Target;
            run.m_Texture = texture;
            runs.insert(runs.begin() + std::ptrdiff_t(at), std::move(run));
        }
        runs[at].Add(w, i);
    }
    std::vector<size_t> order;
    order.reserve(held.size());
    for (const GfxGlRun& run : runs) order.insert(order.end(), run.m_Items.begin(), run.m_Items.end());
    return order;
}

void GfxGlDevice::RunUnseenDraw(GfxGlHeldBack& h) {
    if (h.m_Stride < 12 || h.m_Vertices.size() < h.m_Stride) return;
    // Every vertex at the first one's place: no triangle has an area.
    std::vector<uint8_t> vertices = h.m_Vertices;
    for (size_t at = h.m_Stride; at + h.m_Stride <= vertices.size(); at += h.m_Stride)
        std::memcpy(vertices.data() + at, vertices.data(), 12);
    SwapDrawState(h.m_State);
    RunDraw(h.m_Mode, vertices.data(), vertices.size(), h.m_Stride, h.m_Count, !h.m_Indices.empty(), h.m_Indices.data(),
            0, h.m_MinIndex, h.m_Opaque);
    SwapDrawState(h.m_State);
}

void GfxGlDevice::RunHeldBack() {
    if (m_HeldBack.empty()) return;
    std::vector<GfxGlHeldBack> held;
    held.swap(m_HeldBack);
    const std::vector<size_t> order = HeldBackOrder(held);
    // The targets drawn so far in this frame.
    std::vector<const GfxTexture*> drawn;
    const GfxSurface* target = nullptr;
    for (size_t n = 0; n < order.size(); ++n) {
        GfxGlHeldBack& h = held[order[n]];
        if (h.m_State.m_RenderTarget != target) {
            target = h.m_State.m_RenderTarget;
            // The software rasteriser waits for the drawing of a picture
            // when a draw first samples it, and sends off first what is
            // queued for the target then: a run that begins with a clear
            // would have it drawn on its own. A draw that reaches no pixel,
            // with the state of the run's first draw that samples such a
            // picture, takes that wait while nothing is queued.
            const size_t first = FirstDrawSampling(held, order, n, drawn);
            if (first != n && first < order.size()) RunUnseenDraw(held[order[first]]);
            if (const GfxTexture* t = TextureOf(const_cast<GfxSurface*>(target))) drawn.push_back(t);
        }
        SwapDrawState(h.m_State);
        if (h.m_Clear)
            RunClear(h.m_ClearFlags, h.m_ClearColor, h.m_ClearZ);
        else
            RunDraw(h.m_Mode, h.m_Vertices.data(), h.m_Vertices.size(), h.m_Stride, h.m_Count, !h.m_Indices.empty(),
                    h.m_Indices.data(), 0, h.m_MinIndex, h.m_Opaque);
        SwapDrawState(h.m_State);
        ReleaseDrawState(h.m_State);
    }
    m_HeldBackRan = true;
}

void GfxGlDevice::DropHeldBack() {
    for (GfxGlHeldBack& h : m_HeldBack) ReleaseDrawState(h.m_State);
    m_HeldBack.clear();
}

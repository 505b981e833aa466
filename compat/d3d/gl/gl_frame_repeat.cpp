/*
 * Hashes the work of a frame and compares it with that of the frame last presented, to tell
 * whether a present can be left out. Mix folds data into m_Hash, while the BackBuffer calls track
 * whether the frame depends on older pixels or depth; EndFrame weighs both and resets them for the
 * next frame. Coverage has to be reported before the draws that rely on it, as a draw is judged
 * when it is reported.
 */
#include "compat/d3d/gl/gl_frame_repeat.h"

#include <algorithm>
#include <cstring>

namespace {

uint64_t Step(uint64_t h, uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

}  // namespace

void GfxFrameRepeat::Mix(const void* data, size_t bytes) {
    if (!m_On) return;
    const auto* p = static_cast<const unsigned char*>(data);
    // The length goes in first: the tail is padded with zeros, so the bytes 1 2 and 1 2 0 would
    // otherwise hash alike.
    uint64_t h = Step(m_Hash, bytes);
    for (; bytes >= 8; p += 8, bytes -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = Step(h, word);
    }
    if (bytes) {
        uint64_t word = 0;
        std::memcpy(&word, p, bytes);
        h = Step(h, word);
    }
    m_Hash = h;
}

void GfxFrameRepeat::BackBufferCleared(bool whole) {
    if (whole) m_AllCovered = true;
    m_BackBufferTouched = true;
}

void GfxFrameRepeat::BackBufferOverwritten(const GfxRect& area) {
    // A few rectangles are kept: more only make the answer "not covered".
    constexpr size_t kMostKept = 16;
    if (!m_AllCovered && m_Covered.size() < kMostKept && area.m_Left < area.m_Right && area.m_Top < area.m_Bottom)
        m_Covered.push_back(area);
    m_BackBufferTouched = true;
}

void GfxFrameRepeat::BackBufferDrawn(bool readsOldDepth, const GfxRect* reads) {
    // A frame that draws on what the last one left, or tests against its
    // depth, can differ from it with the very same work.
    if (readsOldDepth || !(m_AllCovered || (reads && Covered(*reads)))) m_SelfContained = false;
    m_BackBufferTouched = true;
}

bool GfxFrameRepeat::Covered(const GfxRect& area) const {
    // What is left of area after taking away each covered rectangle.
    std::vector<GfxRect> left{area}, next;
    for (const GfxRect& c : m_Covered) {
        next.clear();
        for (const GfxRect& r : left) {
            if (c.m_Right <= r.m_Left || c.m_Left >= r.m_Right || c.m_Bottom <= r.m_Top || c.m_Top >= r.m_Bottom) {
                next.push_back(r);
                continue;
            }
            // The strips above and below take the full width, those at the sides only the shared
            // rows, so no pieces overlap: (4,4,6,6) out of (0,0,10,10) leaves (0,0,10,4),
            // (0,6,10,10), (0,4,4,6) and (6,4,10,6).
            if (r.m_Top < c.m_Top) next.push_back({r.m_Left, r.m_Top, r.m_Right, c.m_Top});
            if (c.m_Bottom < r.m_Bottom) next.push_back({r.m_Left, c.m_Bottom, r.m_Right, r.m_Bottom});
            const int32_t top = std::max(r.m_Top, c.m_Top), bottom = std::min(r.m_Bottom, c.m_Bottom);
            if (r.m_Left < c.m_Left) next.push_back({r.m_Left, top, c.m_Left, bottom});
            if (c.m_Right < r.m_Right) next.push_back({c.m_Right, top, r.m_Right, bottom});
        }
        left.swap(next);
        if (left.empty()) return true;
    }
    for (const GfxRect& r : left)
        if (r.m_Left < r.m_Right && r.m_Top < r.m_Bottom) return false;
    return true;
}

bool GfxFrameRepeat::EndFrame(uint64_t presentKey, Clock::time_point now, bool on) {
    const uint64_t key = Step(m_Hash, presentKey);
    const bool selfContained = m_SelfContained && m_BackBufferTouched;
    const bool same = m_On && selfContained && m_HaveLast && !m_Forced && key == m_Last &&
                      now - m_LastShown < kLongestRepeat;
    // A left-out frame does not move m_LastShown, so the limit runs from the last real present:
    // with a frame every 100 ms, those at 100 to 400 can be left out and the one at 500 is shown.
    if (!same) {
        m_HaveLast = m_On && selfContained;
        m_Last = key;
        m_LastShown = now;
    }
    m_On = on;
    m_Hash = kSeed;
    m_BackBufferTouched = m_Forced = m_AllCovered = false;
    m_SelfContained = true;
    m_Covered.clear();
    return same;
}

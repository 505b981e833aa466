#include "compat/d3d/gl/gl_frame_repeat.h"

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
    if (!m_BackBufferTouched) m_SelfContained = whole;
    m_BackBufferTouched = true;
}

void GfxFrameRepeat::BackBufferDrawn(bool readsOldDepth, bool overwritesAll) {
    // A frame that draws on what the last one left, or tests against its
    // depth, can differ from it with the very same work.
    if (!m_BackBufferTouched) m_SelfContained = overwritesAll && !readsOldDepth;
    else if (readsOldDepth) m_SelfContained = false;
    m_BackBufferTouched = true;
}

bool GfxFrameRepeat::EndFrame(uint64_t presentKey, Clock::time_point now, bool on) {
    const uint64_t key = Step(m_Hash, presentKey);
    const bool same = m_On && m_SelfContained && m_HaveLast && !m_Forced && key == m_Last &&
                      now - m_LastShown < kLongestRepeat;
    if (!same) {
        m_HaveLast = m_On && m_SelfContained;
        m_Last = key;
        m_LastShown = now;
    }
    m_On = on;
    m_Hash = kSeed;
    m_BackBufferTouched = m_SelfContained = m_Forced = false;
    return same;
}

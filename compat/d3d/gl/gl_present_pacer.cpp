#include "compat/d3d/gl/gl_present_pacer.h"

void GfxPresentPacer::Reset(bool vsync, int refreshHz, bool ignoresInterval) {
    m_VSync = vsync;
    m_Pacing = vsync && ignoresInterval;
    m_Period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
        1.0 / double(refreshHz > 0 ? refreshHz : 60)));
    m_Last = Clock::time_point{};
    m_ProbeCount = 0;
}

GfxPresentPacer::Clock::duration GfxPresentPacer::BeforePresent(Clock::time_point now) {
    if (!m_VSync) return Clock::duration::zero();
    if (!m_Pacing) {
        // A driver that syncs never presents faster than the display
        // refreshes; one that comes in well under the period does not sync.
        if (m_ProbeCount == 0) m_ProbeStart = now;
        if (++m_ProbeCount <= kProbePresents) return Clock::duration::zero();
        m_Pacing = now - m_ProbeStart < m_Period * (kProbePresents * 4) / 5;
        m_ProbeCount = 0;
        m_Last = now;
        return Clock::duration::zero();
    }
    const Clock::time_point due = m_Last + m_Period;
    if (now >= due) {
        m_Last = now;
        return Clock::duration::zero();
    }
    m_Last = due;
    return due - now;
}

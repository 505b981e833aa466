#pragma once
// Whether a frame shows again the picture of the frame presented before it,
// so that a present which only costs (a software renderer copies the whole
// picture into the window) can be left out. A frame counts as the same when
// it reads no pixel of the back buffer that it has not first given a value
// of its own (by a clear of all of it, or by opaque rectangles) and makes
// the same clears and draws, with the same states, vertices and texture
// contents, as the frame presented last. The window is shown again after a
// while whatever the frames hold, and whenever it was asked to.

#include "compat/d3d/gfx_types.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

class GfxFrameRepeat {
public:
    using Clock = std::chrono::steady_clock;
    // The longest time between two presents that are made.
    static constexpr std::chrono::milliseconds kLongestRepeat{500};

    // Off, nothing is fed and every frame is presented (EndFrame turns it on).
    bool IsOn() const { return m_On; }
    // What the present of this frame depends on.
    void Mix(const void* data, size_t bytes);
    template <class T>
    void MixValue(const T& value) {
        Mix(&value, sizeof value);
    }
    // A clear of the back buffer: of all of it or a part.
    void BackBufferCleared(bool whole);
    // The pixels of area get new values whatever they held (a partial clear,
    // an opaque rectangle).
    void BackBufferOverwritten(const GfxRect& area);
    // A draw into the back buffer that may read the pixels of reads (null:
    // any); readsOldDepth: it tests against a depth surface that this frame
    // has not cleared.
    void BackBufferDrawn(bool readsOldDepth, const GfxRect* reads = nullptr);
    // The next frame is presented whatever it holds.
    void Force() { m_Forced = true; }

    // At the present of a frame, with what else decides how it shows (the
    // rectangles, the window size): true when the frame may be left out.
    // Starts the next frame, fed only when on.
    bool EndFrame(uint64_t presentKey, Clock::time_point now, bool on);

private:
    static constexpr uint64_t kSeed = 0x243F6A8885A308D3ull;
    bool m_On = false;
    uint64_t m_Hash = kSeed;
    // Whether every pixel of area has a value of this frame's own.
    bool Covered(const GfxRect& area) const;

    bool m_BackBufferTouched = false;
    bool m_SelfContained = true;
    bool m_AllCovered = false;
    std::vector<GfxRect> m_Covered;
    bool m_Forced = true;
    bool m_HaveLast = false;
    uint64_t m_Last = 0;
    Clock::time_point m_LastShown{};
};

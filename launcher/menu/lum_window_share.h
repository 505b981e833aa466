#pragma once
// The launcher's share window: buttons that open the game's share page on
// Facebook, Twitter or Reddit (addresses of the settings) and close it, and
// an exit button; a click outside closes it too.

#include "engine/gui/gui_frame.h"

class LumWindowShare : public Vek::GUIFrame {
    VEK_DECLARE_CLASS(LumWindowShare)
    static constexpr s32 kExitEvent = 101;
    static constexpr s32 kFacebookEvent = 102;
    static constexpr s32 kTwitterEvent = 103;
    static constexpr s32 kRedditEvent = 104;

    explicit LumWindowShare(const VekString& name = VekString("unnamed"));

    bool Import(u32 format, const VekString& path) override;
    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    // Where pages are opened (tests listen here).
    static inline void (*s_OpenUrl)(const VekString& address) = nullptr;
};

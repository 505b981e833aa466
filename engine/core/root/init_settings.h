#pragma once
// The display and window settings handed to the root's init hooks.

#include "engine/core/types.h"

namespace Vek {

enum DisplayMode : u8 {
    kDisplayWindowed = 0,
    kDisplayFullScreen = 1,
    kDisplayBorderless = 2,
};

struct InitSettings {
    s32 m_WindowWidth = 1280;
    s32 m_WindowHeight = 720;
    s32 m_RefreshRate = 60;
    VekString m_Caption;
    VekString m_Version;
    u8 m_DisplayMode = kDisplayWindowed;
    u8 m_VSync = 1;
    u8 m_DepthBuffer = 0;
    u8 m_ProportionalScaling = 1;
    u8 m_Resizable = 0;
    // The coordinate space of all drawing; 0 means the window size.
    s32 m_LogicalWidth = 0;
    s32 m_LogicalHeight = 0;
};

}  // namespace Vek

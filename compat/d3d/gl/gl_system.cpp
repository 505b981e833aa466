/*
 * Answers questions about display 0 through SDL and creates the OpenGL device. The mode list is
 * read once, at the first count or enumeration, and later calls serve that stored copy. Creating a
 * device also fills m_Identifier with the renderer and version strings of its context, so an
 * identifier asked for afterwards carries them. The display name is looked up anew at each
 * request.
 */
#include "compat/d3d/gl/gl_device.h"

#include <algorithm>

namespace {

bool SameMode(const GfxDisplayModeDesc& a, const GfxDisplayModeDesc& b) {
    return a.m_Width == b.m_Width && a.m_Height == b.m_Height && a.m_RefreshRate == b.m_RefreshRate;
}

}  // namespace

void GfxGlSystem::ReadModes() {
    if (m_ModesRead) return;
    // Set before the reading, so a list that came out empty is not read again.
    m_ModesRead = true;
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
        GfxDisplayModeDesc d{uint32_t(m.w), uint32_t(m.h), uint32_t(std::max(m.refresh_rate, 0)), kGfxFmtX8R8G8B8};
        // SDL can list one size and rate in several pixel formats. SameMode leaves the format out,
        // so 1920x1080 at 60 in two formats becomes one entry.
        if (std::none_of(m_Modes.begin(), m_Modes.end(), [&](const GfxDisplayModeDesc& e) { return SameMode(e, d); }))
            m_Modes.push_back(d);
    }
    // Some video drivers list no usable mode; the desktop's own always is one.
    GfxDisplayModeDesc desktop;
    if (m_Modes.empty() && GfxSucceeded(GetAdapterDisplayMode(&desktop)) && desktop.m_Width && desktop.m_Height)
        m_Modes.push_back(desktop);
}

uint32_t GfxGlSystem::GetAdapterModeCount(GfxFormat format) {
    if (format != kGfxFmtX8R8G8B8) return 0;
    ReadModes();
    return uint32_t(m_Modes.size());
}

GfxResult GfxGlSystem::EnumAdapterModes(GfxFormat format, uint32_t index, GfxDisplayModeDesc* mode) {
    ReadModes();
    if (format != kGfxFmtX8R8G8B8 || index >= m_Modes.size() || !mode) return kGfxErrInvalidCall;
    *mode = m_Modes[index];
    return kGfxOk;
}

GfxResult GfxGlSystem::GetAdapterDisplayMode(GfxDisplayModeDesc* mode) {
    SDL_DisplayMode m;
    if (!mode || SDL_GetDesktopDisplayMode(0, &m) != 0) return kGfxErrNotAvailable;
    *mode = GfxDisplayModeDesc{uint32_t(m.w), uint32_t(m.h), uint32_t(std::max(m.refresh_rate, 0)), kGfxFmtX8R8G8B8};
    return kGfxOk;
}

GfxResult GfxGlSystem::GetDeviceCaps(GfxCaps* caps) {
    if (!caps) return kGfxErrInvalidCall;
    // What every OpenGL 3.3 implementation offers.
    *caps = GfxCaps{};
    caps->m_MaxTextureWidth = caps->m_MaxTextureHeight = 1024;
    caps->m_VertexShaderVersion = caps->m_PixelShaderVersion = 0x300;
    return kGfxOk;
}

GfxResult GfxGlSystem::GetAdapterIdentifier(GfxAdapterIdentifier* id) {
    if (!id) return kGfxErrInvalidCall;
    *id = m_Identifier;
    const char* name = SDL_GetDisplayName(0);
    id->m_DeviceName = name ? name : "display 0";
    return kGfxOk;
}

GfxResult GfxGlSystem::CreateDevice(SDL_Window* window, uint32_t, GfxPresentParams* params, GfxDevice** device) {
    if (!params || !device) return kGfxErrInvalidCall;
    std::string error;
    GfxGlDevice* dev = GfxGlDevice::Create(window, params, &error);
    if (!dev) {
        GfxLog().Write(0, "OpenGL device: %s", error.c_str());
        return kGfxErrNotAvailable;
    }
    // Needs the context current on this thread, so it runs after Create. A null answer becomes an
    // empty string, as building a std::string from null is undefined.
    auto text = [](GLenum what) {
        const GLubyte* s = gl.GetString(what);
        return std::string(s ? reinterpret_cast<const char*>(s) : "");
    };
    m_Identifier.m_Description = text(GL_RENDERER);
    m_Identifier.m_Driver = text(GL_VERSION);
    *device = dev;
    return kGfxOk;
}

int32_t GfxGlSystem::GetDesktopRefreshRate() {
    SDL_DisplayMode m;
    return SDL_GetDesktopDisplayMode(0, &m) == 0 ? m.refresh_rate : 0;
}

void GfxGlSystem::GetScreenSize(int32_t* width, int32_t* height) {
    SDL_DisplayMode m;
    // On failure both sizes come out as 0, never as unset memory.
    if (SDL_GetDesktopDisplayMode(0, &m) != 0) m.w = m.h = 0;
    *width = m.w;
    *height = m.h;
}

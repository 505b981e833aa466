#pragma once
// The life of the device: context and device creation for the display
// settings, display modes and picture geometry, device loss and restore,
// shutdown, and the conversion between window pixels and the virtual size.

#include "compat/d3d/gfx_device.h"
#include "engine/core/root/init_settings.h"
#include "engine/graphics/graphics_types.h"

#include <functional>
#include <vector>

namespace Vek {
namespace DX8Graphics {

// Starts the device layer and creates its system object.
bool CreateContext();
// First creation of the device (the root's graphics init hook).
bool Init(const InitSettings& settings);
// Applies new settings to the device (the root's graphics re-init hook).
bool ReInit(const InitSettings& settings);
// Releases everything; always true.
bool ShutDown();

}  // namespace DX8Graphics

namespace Graphics {

// The adapter's X8R8G8B8 modes sorted by width, height and refresh rate.
std::vector<DisplayMode> EnumDisplayModes();
// Fullscreen mode and refresh choice, presentation parameters and picture
// geometry; modes must not be empty.
void ChooseDisplayMode(const InitSettings& settings, const std::vector<DisplayMode>& modes);
void SetWindowedPresentParams(const InitSettings& settings);
void SetWindowStretchPresentParams(const InitSettings& settings);
void SetupVistaStretch(const InitSettings& settings);
void OnDeviceLost();
void OnDeviceRestored(const InitSettings& settings);
void ReleaseDeviceResources();
// The device-loss check at the start of a frame: false when no frame can be
// drawn now; restores the device when it can be reset.
bool HandleDeviceLoss();
u32 GetRefreshRate();
// The special stretch path and the mouse-delay fix need a compositing
// desktop, which every supported system has.
bool IsVistaOrLater();
// Where the game picture sits inside the screen in the window-covering mode
// with kept aspect ratio; all zero otherwise.
ScreenFitRect ScaledImageRect();
void WindowToVirtual(s32& x, s32& y);
void VirtualToWindow(s32& x, s32& y);
void ClipCursorToPicture(bool confine);
void SetFatalErrorCallback(std::function<void(int)> callback);
void PaintWindowBlack(s32 left, s32 top, s32 right, s32 bottom);
// The page offered when the device layer cannot start.
void SetDownloadPageUrl(const VekString& url);
// The window the device draws into, set by the window system when it creates
// the window and cleared (null) before it destroys it. A device stays with its
// window: changing or clearing the window shuts the device down first.
// Without a window, Init makes a hidden one of its own.
void SetWindow(SDL_Window* window);
SDL_Window* GetWindow();

// The device is used by one thread at a time: a thread that stops drawing
// releases it, the thread that draws next acquires it (the frame presenter
// of scene transitions and the main thread hand it over this way).
bool AcquireDevice();
void ReleaseDevice();

}  // namespace Graphics
}  // namespace Vek

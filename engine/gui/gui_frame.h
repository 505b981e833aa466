#pragma once
// The dialog window of the engine. A frame animates in and out through a
// small state machine whose speeds come from the current drawer, can hand
// itself over to another frame (swap) and come back to it on Close, blocks
// input to what lies beneath it, asks the application to blur or desaturate
// the background, closes on Escape, and keeps a pad-navigation layer so that
// a game pad can move between its buttons. Frames load from ".proto_frm"
// files (gui_frame_file.cpp).
//
// States: 0 appearing (progress 0 -> 1), 1 shown, 2 disappearing (1 -> 0,
// then the frame leaves its parents), 3 being swapped in (driven by the
// outgoing frame), 4 swapping out (the frame leaves when done).
//
// Record (after the drawer setter's): u8 version 7; u8 has-font and the
// font's name; u32 filter colour; u8 fade background; u8 close on Escape;
// v3: u8 block input; v4-5: u8 blur and desaturate switches (1.0 or 0.0),
// v6: f32 blur, f32 desaturate; u32 post-process colour; v5: u32 no-shader
// fade colour; v7: u8 fake pad as mouse.

#include "engine/gui/gui_drawer_setter_widget.h"

namespace Vek {

class File;
struct PadEmuLayer;

enum GUIFrameState : s32 {
    kFrameAppearing = 0,
    kFrameShown = 1,
    kFrameDisappearing = 2,
    kFrameSwappedIn = 3,
    kFrameSwappingOut = 4,
};

// The largest place or size a frame file may give (in pixels, either sign).
constexpr f32 kLargestFrameCoordinate = 1.0e6f;

class GUIFrame : public GUIDrawerSetterWidget, public IExportable, public IImportable {
    VEK_DECLARE_CLASS(GUIFrame)
    explicit GUIFrame(const VekString& name = VekString("unnamed"), f32 x = 300, f32 y = 200, f32 z = 0,
                      bool openingAnnounced = false);
    ~GUIFrame() override;

    // Always true.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;

    // Centres the frame on the screen (whole pixels), z 0.
    virtual s32 CenterFrame();
    // The children and the tooltip (the widget's own update).
    virtual bool UpdateContents(VekTime dt, f32 x, f32 y, f32 z);
    // The children through the current drawer; drawers call it from DrawFrame.
    virtual bool RenderContents(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip);
    virtual bool RenderBackground(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip);
    // Without force, a frame with a return frame swaps back to it (only
    // while shown; otherwise the return frame is kept); else it starts to
    // disappear.
    virtual void Close(bool force);
    // Hands over to the target, only while shown; with copyLook the target
    // takes this frame's background settings; noReturn keeps the target from
    // coming back here on its Close.
    virtual bool SwapFrame(GUIFrame* target, bool copyLook, s32 style, bool noReturn);
    virtual void SetState(s32 state) { m_State = state; }
    // The pad targets: every enabled button and checkbox among the direct
    // children, or the whole tree when deep.
    virtual void RebuildPadNavigation(bool deep);

    // A named widget of the frame as a pad target, its area extended by the margins.
    void AddPadNavigationTarget(const VekString& name, bool selected, f32 centerOffsetX, f32 centerOffsetY,
                                f32 extendLeft, f32 extendTop, f32 extendRight, f32 extendBottom);
    // Kept with a reference; its post-process request is suspended meanwhile.
    void SetReturnFrame(GUIFrame* frame);
    // The return frame with its reference for the caller (request resumed), or null.
    GUIFrame* TakeReturnFrame();
    GUIFrame* GetReturnFrame() const { return m_ReturnFrame.Get(); }
    // Keeps the application's post-process counter in step with this frame's wish.
    void UpdatePostProcessRequest();
    void SuspendPostProcessRequest();
    void ResumePostProcessRequest();
    void RefreshAnimationSpeeds();
    void SetFont(Font* font) { m_Font = font; }
    Font* GetFont() const { return m_Font.Get(); }

    // Property setters that keep the counters in step.
    void SetFadeBackground(const bool& on);
    void SetBlur(const f32& blur);
    void SetDesaturate(const f32& desaturate);
    // On: the frame holds one count of the root's pad-cursor counter.
    void SetFakePadAsMouse(const bool& on);
    bool GetFadeBackground() const { return m_FadeBackground; }
    f32 GetBlur() const { return m_Blur; }
    f32 GetDesaturate() const { return m_Desaturate; }
    bool GetFakePadAsMouse() const { return m_FakePadAsMouse; }

    // ".proto_frm" (gui_frame_file.cpp). Export writes a temporary file and
    // puts it in place only when all of it was written.
    u32 GetExportFormatCount() override { return 1; }
    bool GetExportFlag(bool& flag) override;
    VekString GetExportCaption(u32 format) override;
    VekString GetExportExtension(u32 format) override;
    bool Export(u32 format, const VekString& path) override;
    bool ExportToFile(u32 format, File* file);
    u32 GetImportFormatCount() override { return 1; }
    VekString GetImportCaption(u32 format) override;
    VekString GetImportExtension(u32 format) override;
    // The path is opened through the root's packages.
    bool Import(u32 format, const VekString& path) override;
    // Reads the whole file before it changes the frame: a file it cannot
    // read leaves the frame as it was.
    bool ImportFromFile(u32 format, File* file);

    f32 m_Progress = 0;
    s32 m_State = kFrameAppearing;
    RefPtr<Font> m_Font;
    RefPtr<GUIFrame> m_SwapTarget;
    RefPtr<GUIFrame> m_ReturnFrame;
    Color m_FilterColor;
    Color m_PostProcessColor;
    Color m_NoShaderFadeColor;
    f32 m_AppearSpeed = 0;
    f32 m_DisappearSpeed = 0;
    f32 m_SwapSpeed = 0;
    s32 m_AppearDisappearStyle = 0;
    PadEmuLayer* m_PadLayer = nullptr;
    f32 m_Blur = 0;
    f32 m_Desaturate = 0;
    bool m_PostProcessRegistered = false;
    bool m_FadeBackground = true;
    bool m_PostProcessSuspended = false;
    bool m_NoReturn = false;
    bool m_BlockInput = true;
    bool m_CloseOnEscape = true;
    bool m_OpeningAnnounced;
    bool m_ClosingAnnounced = false;
    bool m_FakePadAsMouse = true;
    // Whether this frame holds its count of the pad-cursor counter.
    bool m_HoldsPadCursor = false;

private:
    void ApplyLoadedSettings(bool fakePadAsMouse);
    void FinishSwap();
};

}  // namespace Vek

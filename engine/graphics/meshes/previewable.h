#pragma once
// The preview interface of editing tools, and the variant that carries the
// preview settings as editable properties (meshes, their animations and
// frames carry it).

#include "engine/core/object/class.h"
#include "engine/core/root/color.h"

#include <memory>

namespace Vek {

class IPreviewable {
    VEK_DECLARE_INTERFACE(IPreviewable)
    virtual void PreviewUpdate(VekTime dt, s32 unused) {}
    virtual void PreviewRender(VekTime frame, s32 unused) {}
};

class CPreviewable : public IPreviewable {
    VEK_DECLARE_CLASS(CPreviewable)
    static constexpr u16 kPauseApp = 0x01;
    static constexpr u16 kHideEditor = 0x08;
    static constexpr u16 kBlockInput = 0x10;

    struct Settings {
        u16 m_Flags = 0;
        u16 m_BackgroundMode = 0;
        Color m_BackColor;
        Point2D_s32 m_WorkplaceOffset;
    };

    CPreviewable() = default;
    // A copy carries its own settings.
    CPreviewable(const CPreviewable& o) : m_Settings(o.m_Settings ? new Settings(*o.m_Settings) : nullptr) {}

    // Without a settings record every value reads as zero; setting one makes it.
    u16 GetBackgroundMode() const { return Read().m_BackgroundMode; }
    void SetBackgroundMode(const u16& v) { Write().m_BackgroundMode = v; }
    Color GetBackColor() const { return Read().m_BackColor; }
    void SetBackColor(const Color& v) { Write().m_BackColor = v; }
    Point2D_s32 GetWorkplaceOffset() const { return Read().m_WorkplaceOffset; }
    void SetWorkplaceOffset(const Point2D_s32& v) { Write().m_WorkplaceOffset = v; }
    u16 GetPreviewFlags() const { return Read().m_Flags; }
    bool GetHideEditor() const { return (Read().m_Flags & kHideEditor) != 0; }
    void SetHideEditor(const bool& on) { SetFlag(kHideEditor, on); }
    bool GetPauseApp() const { return (Read().m_Flags & kPauseApp) != 0; }
    void SetPauseApp(const bool& on) { SetFlag(kPauseApp, on); }
    bool GetBlockInput() const { return (Read().m_Flags & kBlockInput) != 0; }
    void SetBlockInput(const bool& on) { SetFlag(kBlockInput, on); }
    void SetPreviewFlags(u16 flags) { Write().m_Flags = flags; }

private:
    const Settings& Read() const;
    Settings& Write();
    void SetFlag(u16 bit, bool on);

    std::unique_ptr<Settings> m_Settings;
};

}  // namespace Vek

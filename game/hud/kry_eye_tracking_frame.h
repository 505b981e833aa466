#pragma once
// The eye-tracking options ("frames\eytracking_menu.proto_frm"): a master
// switch, which also puts the display into the window mode eye tracking
// needs, and the gold and look options, changeable only while it is on. The
// three values are kept with the game's settings. Made by class name only.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"

namespace Vek {
class PadEmuLayer;
}

class KryEyeTrackingFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryEyeTrackingFrame> {
    VEK_DECLARE_CLASS(KryEyeTrackingFrame)
    enum : s32 { kEventApply = 1, kEventClose = 3, kEventMaster = 6 };

    explicit KryEyeTrackingFrame(const VekString& name = VekString("unnamed"));
    ~KryEyeTrackingFrame() override;
    static KryEyeTrackingFrame* Get() { return Vek::SingletonEx<KryEyeTrackingFrame>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    void RebuildPadNavigation();
    void UpdateEnabledStates();

    Vek::PadEmuLayer* m_Layer = nullptr;
};

#pragma once
// The record the game root keeps of a daredevil hero that died for good
// (when and where, what killed it, its type and level), and the widget that
// shows a film inside a frame.
//
// Record: u8 version 1; the date as "YYYYMMDDhhmmss" (any other length loads
// as the zero date); killer; s32 depth; u8 type, level, reserved; bool died
// in a quest.

#include "engine/gui/gui_widget.h"
#include "engine/platform/media/video_player.h"
#include "launcher/core/lum_utils.h"

class KryDaredevil : public Vek::Object {
    VEK_DECLARE_CLASS(KryDaredevil)
    explicit KryDaredevil(const VekString& name = VekString("unnamed"), const LumDateTime& date = {},
                          const VekString& killer = VekString());

    bool Serialize(Vek::ObjectSerializator* ser) override;

    static constexpr u8 kVersion = 1;

    LumDateTime m_Date;
    VekString m_Killer;
    s32 m_Depth = 0;
    u8 m_Type = 0;
    u8 m_Level = 0;
    u8 m_Reserved = 0;
    bool m_DiedInQuest = false;
};

class KryVideoWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryVideoWidget)
    explicit KryVideoWidget(const VekString& name = VekString("unnamed"));

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // The look's drawing of the widget, then the film's picture over its rectangle.
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // Each does nothing without an open film.
    s32 Pause();
    // A stopped film starts again (with its last loop setting), a paused one goes on.
    s32 Resume();
    s32 Stop();

    Vek::RefPtr<Vek::VekVideoPlayer2> m_Player;
};

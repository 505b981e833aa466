#pragma once
// The full-screen paged tutorial: a title and one to three sections (a
// picture with its text under it). Opened by the game, the sections appear
// one after another with a glow and a rising chime; opened from the in-game
// menu (browse), back and next buttons and a counter page through the
// tutorials 100 to 134 in a ring. While it is open its update answers
// false, so the game behind it stands still. A skip-all box opens the
// tutorial options when the frame closes.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_text_widget.h"
#include "game/gui/widgets/kry_hud_effect.h"

#include <memory>
#include <vector>

class KryDungObj;

class KryFramelessTutorialFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryFramelessTutorialFrame> {
    VEK_DECLARE_CLASS(KryFramelessTutorialFrame)
    explicit KryFramelessTutorialFrame(const VekString& name = VekString("unnamed"),
                                       const Vek::Point3D_f32& position = {}, s32 id = 100, bool browse = false);
    ~KryFramelessTutorialFrame() override;
    static KryFramelessTutorialFrame* Get() { return Vek::SingletonEx<KryFramelessTutorialFrame>::Get(); }

    enum : s32 { kFirst = 100, kLast = 134, kCount = 35 };
    // The buttons' GUI events.
    enum : s32 { kClose = 1, kPrevious = 7, kNext = 9 };

    void SetTutorial(s32 id);
    void ShowPrevious();
    void ShowNext();

    bool Update(VekTime dt) override;
    bool OnEvent(Vek::Event& event) override;
    bool Render(VekTime dt) override;
    void Close(bool force) override;

    // A glow played in the frame's coordinates.
    struct Glow {
        std::unique_ptr<KryHudEffect> m_Effect;
        f32 m_X = 0, m_Y = 0;
    };

    std::vector<Vek::RefPtr<Vek::GUIWidget>> m_Hidden;
    std::vector<Vek::GUITextWidget*> m_Texts;
    std::vector<f32> m_TextFades;
    std::vector<Vek::GUIFrame*> m_Pictures;
    s32 m_Id = kFirst;
    s32 m_SectionCount = 1;
    f32 m_ButtonFade = 1;
    f32 m_ButtonDrop = 0;
    f32 m_ButtonRestY = 0;
    f32 m_RevealTimer = 1.25f;
    std::vector<Glow> m_Effects;
    Vek::WeakPtr<KryDungObj> m_ParkedPadTarget;
    s32 m_RevealCount = 0;
    bool m_ShowAll = false;
    bool m_Browse = false;

private:
    void AddGlow(Vek::GUIWidget* section);
    void CloseGroupLast();
    Vek::GUIWidget* Child(const char* name) const;
};

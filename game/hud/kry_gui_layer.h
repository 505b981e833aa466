#pragma once
// The in-dungeon HUD's layer ("KryGUI") as far as the game root and its
// scene transitions use it for now: it holds its own screens and frames
// (the character select screen among them), is hidden or shown with a fade,
// and keeps the lower bar. The lower bar keeps its shown state; the tutorial
// manager ("KryTutorial") keeps the tutorials asked for.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"

#include <vector>

class KryGUILowerBar : public Vek::AppObject, public Vek::SingletonEx<KryGUILowerBar> {
    VEK_DECLARE_CLASS(KryGUILowerBar)
    explicit KryGUILowerBar(const VekString& name = VekString("unnamed"));
    static KryGUILowerBar* Get() { return Vek::SingletonEx<KryGUILowerBar>::Get(); }

    void SyncSlotCards() {}
    void ReapplySlotCards() {}
    // Shown, with the value kept, the timer at -5 s.
    void Show(f32 value);
    // Hidden (at once for 0.001 s or less).
    void Hide(f32 seconds);
    void CheckLevelUp(bool reset) {}

    bool m_Shown = false;
    f32 m_ShowValue = 0;
    f32 m_ShowTime = 0;
    f32 m_OverlayFade = 0;
};

class KryGUILayer : public Vek::AppObject, public Vek::SingletonEx<KryGUILayer> {
    VEK_DECLARE_CLASS(KryGUILayer)
    explicit KryGUILayer(const VekString& name = VekString("unnamed"));
    ~KryGUILayer() override;
    static KryGUILayer* Get() { return Vek::SingletonEx<KryGUILayer>::Get(); }

    // The layer's screens are updated first to last and drawn last to first.
    // While a level exists, its automap is updated with them and its HUD
    // overlay, dialogue subtitles and automap are drawn beneath them; and,
    // where the in-game menu will open, Escape saves and hands back while the
    // layer shows no screen.
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // The point where flying keys and stars land.
    void GetKeyCounterPos(f32& x, f32& y) const;

    Vek::AppObjectGroup m_Screens;
    Vek::RefPtr<Vek::AppObject> m_LowerBar;
    Vek::RefPtr<Vek::Object> m_ExtraFrame;
    bool m_Hidden = false;
    f32 m_HideAmount = 0;
    f32 m_RevealTimer = 0;
    bool m_LowerBarHidden = false;
    f32 m_LowerBarOffset = 0;
};

class KryTutorial : public Vek::AppObject, public Vek::SingletonEx<KryTutorial> {
    VEK_DECLARE_CLASS(KryTutorial)
    explicit KryTutorial(const VekString& name = VekString("unnamed"));
    static KryTutorial* Get() { return Vek::SingletonEx<KryTutorial>::Get(); }

    // Seen when the game root's bit is set or the tutorial waits in the queue.
    bool IsTutorialSeen(u32 id) const;
    // Queued (its frame comes with the tutorials themselves).
    void ShowTutorial(u32 id, f32 delay);

    std::vector<u32> m_Queue;
};

// The HUD's start-up call: fills the game root's slots for it.
void KryInstallHud();

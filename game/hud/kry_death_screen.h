#pragma once
// The death screen ("Death Screen"): it darkens the view, shows a shaking
// death title, who the hero was and what killed it, a banner saying that
// the hero is dead, the price of the death, and a button that shares the
// death; the archdemon laughs again and again. A key press leads on: back
// to town, to the quest-death frame, or to the hall of fame while the
// character is erased when the resurrection cannot be paid.

#include "engine/core/object/app_object.h"
#include "engine/core/object/ref_obj.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_button.h"
#include "game/gui/look/kry_laughter_obj.h"

namespace Vek {
class SoundStream;
}

class KryGuiDeathScreen : public Vek::AppObject, public Vek::SingletonEx<KryGuiDeathScreen> {
    VEK_DECLARE_CLASS(KryGuiDeathScreen)
    explicit KryGuiDeathScreen(const VekString& name = VekString("unnamed"), const VekString& killer = VekString(),
                               bool questDeath = false);
    ~KryGuiDeathScreen() override;
    static KryGuiDeathScreen* Get() { return Vek::SingletonEx<KryGuiDeathScreen>::Get(); }

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    bool OnEvent(Vek::Event& event) override;

    f32 GetLaughIntensity(f32 t) const;
    void UpdateLaughter(VekTime dt);
    void DrawBanner(f32 l, f32 t, f32 r, f32 b, Vek::Color c, f32 t0);
    // The leading on after a key press.
    void LeadOn();
    // The banner's message key (without the pad's ending).
    const char* MessageKey() const;
    // The quest death frame over this screen, handed the transition's two
    // values; false when it cannot be made.
    bool OpenQuestDeathFrame(s32 daredevilLost, s32 modReached);
    // The main game current again and the way down to the town.
    void ToTownAfterQuest(s32 daredevilLost);

    VekString m_LaughPath;
    Vek::WeakPtr<Vek::SoundStream> m_LaughStream;
    Vek::RefPtr<Vek::Texture> m_DungeonTexture, m_GuiTexture;
    Vek::WeakPtr<Vek::GUIButton> m_ShareButton;
    // Group 20: the share button.
    Vek::StdListDynGroup<Vek::AppObject> m_Widgets;
    struct Point {
        f32 m_Time = -1, m_Intensity = 0;
    };
    Point m_Envelope[64];
    VekString m_Killer;
    VekString m_ShareTexts[7];
    VekString m_Info;
    f32 m_Timer = -2.3f;
    s32 m_Gold = 0, m_GoldLost = 0, m_Toll = 0;
    // What the death leaves at the tombstone for the hero to take back.
    u32 m_TombstoneGold = 0;
    f32 m_LaughTimer = 999999.0f, m_LaughLength = 1.0f, m_Shake = 0;
    s32 m_CardsLost = 0;
    bool m_QuestDeath = false, m_QuestFrameOpened = false, m_TownAfterQuest = false;
    Vek::WeakPtr<Vek::AppObject> m_QuestFrame;
    u32 m_Deaths = 0, m_Unrecovered = 0;
    u8 m_Mode = 1;
    u8 m_GameDifficulty = 0;
    bool m_LedOn = false;
    f32 m_ScreenTimer = 0;
};

#pragma once
// The game screens as far as the game root and its scene transitions use
// them for now: the crosscut screen ("CrossCut") between levels, shown or
// hidden, and the character select screen ("SelectScreen") in the HUD layer.
// The crosscut screen has no page yet: shown after a level was left, it
// starts the character's current level at once.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"

class KryCrosscutScreen : public Vek::AppObject, public Vek::SingletonEx<KryCrosscutScreen> {
    VEK_DECLARE_CLASS(KryCrosscutScreen)
    explicit KryCrosscutScreen(const VekString& name = VekString("unnamed"));
    static KryCrosscutScreen* Get() { return Vek::SingletonEx<KryCrosscutScreen>::Get(); }

    bool Update(VekTime dt) override;
    void Show(bool shown) {
        m_Shown = shown;
        m_StartLevel = shown;
    }
    void MarkLevelAdvance() { ++m_LevelAdvances; }
    void SyncQuestState() {}
    void StartHeroEntryWalk() { m_HeroEntryWalk = true; }
    s32 GetProgressPosition() const { return m_ProgressPosition; }

    bool m_Shown = false;
    // Set when shown; the level starts once the transition that showed the
    // screen has ended.
    bool m_StartLevel = false;
    s32 m_LevelAdvances = 0;
    bool m_HeroEntryWalk = false;
    s32 m_ProgressPosition = 0;
};

class KrySelectScreenGUI : public Vek::AppObject, public Vek::SingletonEx<KrySelectScreenGUI> {
    VEK_DECLARE_CLASS(KrySelectScreenGUI)
    explicit KrySelectScreenGUI(const VekString& name = VekString("unnamed"));
    static KrySelectScreenGUI* Get() { return Vek::SingletonEx<KrySelectScreenGUI>::Get(); }

    void RefreshCharacter() { ++m_Refreshes; }
    // The chat game bot's connection (when the settings ask for it) comes
    // with the bot.
    void StartChatAutoconnect() {}

    s32 m_Refreshes = 0;
};

// The game screens' start-up call: fills the game root's slots for them.
void KryInstallScreens();

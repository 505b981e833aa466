#pragma once
// The game screens as far as the game root and its scene transitions use
// them for now: the crosscut screen ("CrossCut") between levels, shown or
// hidden (the character select screen is kry_select_screen.h). The crosscut
// screen has no page yet: shown after a level was left, it starts the
// character's current level (once the last level of a game was passed, the
// first level of the next game), after the warnings of a start the hero
// asks for; declining them leads back to the select screen.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"

class KryCharacter;

class KryCrosscutScreen : public Vek::AppObject, public Vek::SingletonEx<KryCrosscutScreen> {
    VEK_DECLARE_CLASS(KryCrosscutScreen)
    explicit KryCrosscutScreen(const VekString& name = VekString("unnamed"));
    static KryCrosscutScreen* Get() { return Vek::SingletonEx<KryCrosscutScreen>::Get(); }

    bool Update(VekTime dt) override;
    // A start warning's answer: 7 starts the level, 8 goes back to the
    // select screen.
    bool OnEvent(Vek::Event& event) override;
    // The open game closed as finished and the next one set up, as the run
    // summary and the game-length screen do.
    static void CloseFinishedGame(KryCharacter* character);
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
    // A start warning is open; the player said yes to it.
    bool m_AwaitingConfirm = false;
    // Opens the warning the hero's start needs; false when none.
    bool OpenStartWarning(KryCharacter& hero);
    bool m_StartConfirmed = false;
};

// The game screens' start-up call: fills the game root's slots for them.
void KryInstallScreens();

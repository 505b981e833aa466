#pragma once
// The slots through which level entry reaches the live level and the HUD,
// which stand above the game root: the dungeon library, the game look (the
// progress bar) and the HUD fill them from their start-up calls. An empty slot skips its step (without a
// current-level slot no level counts as shown).

#include "engine/core/object/app_object.h"
#include "engine/core/root/slot_list.h"

struct KryLevelEntryHooks {
    // ---- the dungeon
    // The live level, or null.
    Vek::Object* (*m_CurrentDungeon)() = nullptr;
    // A level read from its file drops the temporary wall colliders it saved.
    void (*m_RemoveTempWallColliders)(Vek::Object* dungeon) = nullptr;
    // The seed the dungeon was made with (the generator's after its attempts).
    u32 (*m_DungeonSeed)(Vek::Object* dungeon) = nullptr;
    // A level read from its file and then refused is let go without saving
    // itself over that file.
    void (*m_ForgoSave)(Vek::Object* dungeon) = nullptr;
    // A level the player had been in was made anew.
    void (*m_MarkRegenerated)(Vek::Object* dungeon) = nullptr;
    // 1: the animated lava background with its fire.
    void (*m_SetBackgroundMode)(Vek::Object* dungeon, u8 mode) = nullptr;
    void (*m_NotifyStartGame)(Vek::Object* dungeon, bool loaded) = nullptr;

    // ---- the HUD
    // The tips screen shown while the level starts; it takes the dungeon and
    // starts it. Null when there is none.
    Vek::AppObject* (*m_CreateTipsScreen)(Vek::Object* dungeon, bool loaded, bool firstVisit) = nullptr;
    // The game progress bar hides at once.
    void (*m_HideGameProgressBar)() = nullptr;
};

KryLevelEntryHooks& KryGetLevelEntryHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryLevelEntryHookSlots[] = {
    VEK_SLOT(KryLevelEntryHooks, m_CurrentDungeon),      VEK_SLOT(KryLevelEntryHooks, m_RemoveTempWallColliders),
    VEK_SLOT(KryLevelEntryHooks, m_DungeonSeed),         VEK_SLOT(KryLevelEntryHooks, m_ForgoSave),
    VEK_SLOT(KryLevelEntryHooks, m_MarkRegenerated),     VEK_SLOT(KryLevelEntryHooks, m_SetBackgroundMode),
    VEK_SLOT(KryLevelEntryHooks, m_NotifyStartGame),     VEK_SLOT(KryLevelEntryHooks, m_CreateTipsScreen),
    VEK_SLOT(KryLevelEntryHooks, m_HideGameProgressBar),
};
VEK_SLOT_LIST_COVERS(KryLevelEntryHooks, kKryLevelEntryHookSlots);

// The level entry's slots of the game root: the live level, and what entry
// asks of a level it read or made; the level's part of the game's save; and
// the running game the level asks.

#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/dungeon/dungeon_startup.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_running_game.h"

namespace {

KryDungeonBase* AsLevel(Vek::Object* o) { return Vek::VekCast<KryDungeonBase>(o); }

Vek::Object* CurrentDungeon() { return KryDungeonBase::GetCurrent(); }

void RemoveTempWallColliders(Vek::Object* o) {
    if (KryDungeonBase* d = AsLevel(o)) d->RemoveTempWallColliders();
}

u32 DungeonSeed(Vek::Object* o) {
    const KryDungeonBase* d = AsLevel(o);
    return d ? d->m_MapGenParams.m_Seed : 0;
}

void ForgoSave(Vek::Object* o) {
    if (KryDungeon* d = Vek::VekCast<KryDungeon>(o)) d->m_SaveOnExit = false;
}

void MarkRegenerated(Vek::Object* o) {
    if (KryDungeon* d = Vek::VekCast<KryDungeon>(o)) d->MarkRegenerated();
}

void SetBackgroundMode(Vek::Object* o, u8 mode) {
    if (KryDungeonBase* d = AsLevel(o)) d->m_BackgroundMode = mode;
}

void NotifyStartGame(Vek::Object* o, bool loaded) {
    if (KryDungeonBase* d = AsLevel(o)) d->NotifyStartGame(loaded);
}

// A left object that is no dungeon level counts as retraced.
bool PathRetraced(Vek::Object* o) {
    const KryDungeon* d = Vek::VekCast<KryDungeon>(o);
    return !d || d->m_PathRetraced;
}

bool HasCurrentLevel() { return KryDungeon::Get() != nullptr; }

bool SaveCurrentLevel() {
    KryDungeon* d = KryDungeon::Get();
    return d && d->SaveLevel();
}

template <class F>
void Fill(F& slot, F value) {
    if (!slot) slot = value;
}

}  // namespace

void KryInstallLevelEntry() {
    KryLevelEntryHooks& h = KryGetLevelEntryHooks();
    Fill(h.m_CurrentDungeon, &CurrentDungeon);
    Fill(h.m_RemoveTempWallColliders, &RemoveTempWallColliders);
    Fill(h.m_DungeonSeed, &DungeonSeed);
    Fill(h.m_ForgoSave, &ForgoSave);
    Fill(h.m_MarkRegenerated, &MarkRegenerated);
    Fill(h.m_SetBackgroundMode, &SetBackgroundMode);
    Fill(h.m_NotifyStartGame, &NotifyStartGame);
    Fill(KryGetGameHooks().m_DungeonPathRetraced, &PathRetraced);
    Fill(KryGetGameHooks().m_PrepareLevelSounds, &KryDungeonBase::PrepareSoundFiles);
    KrySaveHooks& saves = KryGetSaveHooks();
    Fill(saves.m_HasCurrentLevel, &HasCurrentLevel);
    Fill(saves.m_SaveCurrentLevel, &SaveCurrentLevel);
    if (!KryDungeonGame::IsInstalled()) KryDungeonGame::Install(&KryRunningGame::Instance());
}

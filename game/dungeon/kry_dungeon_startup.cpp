/*
 * Fills the empty slots of the level entry hooks with functions that cast the object they are
 * handed to KryDungeonBase and act on it. Where the cast gives null, the setters and notifiers do
 * nothing.
 */
#include "game/dungeon/kry_dungeon_startup.h"

#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"

namespace {

KryDungeonBase* AsDungeon(Vek::Object* o) { return Vek::VekCast<KryDungeonBase>(o); }

Vek::Object* CurrentDungeon() { return KryDungeonBase::GetCurrent(); }

void RemoveTempWallColliders(Vek::Object* o) {
    if (KryDungeonBase* d = AsDungeon(o)) d->RemoveTempWallColliders();
}

void SetBackgroundMode(Vek::Object* o, u8 mode) {
    if (KryDungeonBase* d = AsDungeon(o)) d->m_BackgroundMode = mode;
}

void NotifyStartGame(Vek::Object* o, bool loaded) {
    if (KryDungeonBase* d = AsDungeon(o)) d->NotifyStartGame(loaded);
}

// A slot that is already set keeps its function, so repeating the installation changes nothing.
template <class F>
void Fill(F& slot, F value) {
    if (!slot) slot = value;
}

}  // namespace

void KryInstallDungeon() {
    KryLevelEntryHooks& h = KryGetLevelEntryHooks();
    Fill(h.m_CurrentDungeon, &CurrentDungeon);
    Fill(h.m_RemoveTempWallColliders, &RemoveTempWallColliders);
    Fill(h.m_SetBackgroundMode, &SetBackgroundMode);
    Fill(h.m_NotifyStartGame, &NotifyStartGame);
}

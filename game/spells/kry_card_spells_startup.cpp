/*
 * Connects the spell objects with the hook tables of the player, monster and dungeon code and with
 * the scripts. The small functions here adapt each spell's start function to its slot, by dropping
 * an argument, fixing a value or supplying the current dungeon. KryInstallCardSpells then hands
 * them over, and the spells are reached through those slots.
 */
#include "game/spells/kry_card_spells_startup.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"
#include "game/app/kry_script_interface.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/spells/kry_avalanche.h"
#include "game/spells/kry_cursor_darkness.h"
#include "game/spells/kry_electric_objs.h"
#include "game/spells/kry_golden_shower.h"
#include "game/spells/kry_golem_obj.h"
#include "game/spells/kry_knock_gfx_ctrl.h"
#include "game/spells/kry_level_up_ctrl.h"
#include "game/spells/kry_reserved_space.h"

namespace {

// The hero's electric attack: a chain of three hops.
void HeroElectricChain(KryDungeonBase* dungeon, KryPlayerObj*, f32 x, f32 y, f32 dx, f32 dy) {
    KryStartElectricChain(dungeon, 3, x, y, dx, dy);
}

KryDungObj* StandingGolem() { return KryGolemObj::GetStanding(); }

void StartElectricField(KryDungeonBase* dungeon, f32 x, f32 y) { KryStartElectricField(dungeon, x, y); }

// The slot passes no dungeon, so the current one is used.
KryDungObj* StartLevelUp(KryPlayerObj* player, bool newRank) {
    return KryStartLevelUpSequence(KryDungeonBase::GetCurrent(), player, newRank);
}

// True tells the caller that a rewind was started. An hourglass that exists but is no longer in
// the grid counts as none.
bool HourglassRewind() {
    KryHourglassLegendCtrlObj* hourglass = KryHourglassLegendCtrlObj::Get();
    if (!hourglass || !hourglass->IsInGrid()) return false;
    hourglass->Rewind(KryDungeonBase::GetCurrent());
    return true;
}

void KnockGfx(KryDungeonBase* dungeon, KryPlayerObj* player, f32 offset, const char* effect, u32 cardId) {
    if (!dungeon || !player) return;
    // The effect name is put in a string of its own, and the local reference holds the controller
    // until the dungeon has been offered it.
    Vek::RefPtr<KryKnockGFXCtrl> ctrl(new KryKnockGFXCtrl(offset, VekString(effect), s32(cardId)));
    ctrl->SetFollowPlayer(player);
    dungeon->AddObject(ctrl.Get(), false);
}

void StartDarkness(KryDungeonBase* dungeon) { KryStartDarkness(dungeon); }

// The scripts' flash: lifts the darkness for a moment; refused without one
// or while the last flash still runs.
void ScriptFlash(AngelScript::asIScriptGeneric*) {
    // The three tests run in order, so Flash is tried only on a darkness that is in the grid. The
    // script function returns nothing, which leaves the log as the only sign of failure.
    KryDarknessControlObj* darkness = KryDarknessControlObj::Get();
    if (!darkness || !darkness->IsInGrid() || !darkness->Flash()) Vek::Log(Vek::kLogWarning, "Script: flash failed");
}

void StartGoldenShower(KryDungeonBase* dungeon, u8 size, u16 amount, f32 x, f32 y) {
    KryStartGoldenShower(dungeon, size, amount, x, y);
}

}  // namespace

// Functions whose signature already fits, such as KryBreakAvalanche and KryKnockCursor, go into
// their slots without a wrapper.
void KryInstallCardSpells() {
    KryPlayerHooks& player = KryGetPlayerHooks();
    Vek::SetHookIfEmpty(player.m_ElectricChain, &HeroElectricChain);
    Vek::SetHookIfEmpty(player.m_StartLevelUp, &StartLevelUp);
    Vek::SetHookIfEmpty(player.m_HourglassRewind, &HourglassRewind);
    Vek::SetHookIfEmpty(player.m_KnockGfx, &KnockGfx);
    Vek::SetHookIfEmpty(player.m_BreakAvalanche, &KryBreakAvalanche);
    Vek::SetHookIfEmpty(player.m_KnockCursor, &KryKnockCursor);
    Vek::SetHookIfEmpty(KryGetMonsterHooks().m_StartDarkness, &StartDarkness);
    KryScript::Bind("", "void Flash()", &ScriptFlash);
    KryDungeonHooks& dungeon = KryGetDungeonHooks();
    Vek::SetHookIfEmpty(dungeon.m_GetGolem, &StandingGolem);
    Vek::SetHookIfEmpty(dungeon.m_StartElectricField, &StartElectricField);
    Vek::SetHookIfEmpty(dungeon.m_StartGoldenShower, &StartGoldenShower);
}

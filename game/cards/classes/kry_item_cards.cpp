/*
 * Implements the item cards that the player uses: each checks whether it can start, sets something
 * going on the player or in the dungeon, and takes it back at the end if it lasts. Table values
 * are read in LoadMatrixData or looked up by CardInt and CardFloat when needed. MakeEffect starts
 * most effects and reports success, while the hourglass replaces Use as a whole. UpdateActive and
 * UpdateCard keep a running effect in step with the player, and OnEffectEnd undoes it. Counted
 * cards run on remaining uses instead of time. Most effects need a current dungeon with a player
 * and do nothing without them.
 */
#include "game/cards/classes/kry_item_cards.h"

#include <cmath>
#include "engine/animation/hier_instance.h"
#include "engine/core/object/event.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_record.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card_util.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_trap_control.h"
#include "game/spells/kry_bomb_ctrl.h"
#include "game/spells/kry_cursed_monsters.h"
#include "game/spells/kry_knock_gfx_ctrl.h"
#include "game/spells/kry_spell_kit.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_app.h"

#include <algorithm>

// Registers a class under its own spelled name with KryItemCard as its base. The base is fixed
// here, so cards derived from KryCountedUseCard are registered in full below.
#define KRY_IMPLEMENT_ITEM_CARD(Cls) \
    VEK_IMPLEMENT_CLASS(             \
        Cls, #Cls, Vek::ClassSpec<Cls>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<KryItemCard>())

KRY_IMPLEMENT_ITEM_CARD(KryHourGlassCard)
KRY_IMPLEMENT_ITEM_CARD(KryTownPortalCard)
KRY_IMPLEMENT_ITEM_CARD(KryBombCard)
VEK_IMPLEMENT_CLASS(
    KryCountedUseCard, "KryCountedUseCard",
    Vek::ClassSpec<KryCountedUseCard>().Stored().Props(&KryRegisterCardVariantsGroup).Base<KryItemCard>())
VEK_IMPLEMENT_CLASS(
    KrySpeedCard, "KrySpeedCard",
    Vek::ClassSpec<KrySpeedCard>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<KryCountedUseCard>())
VEK_IMPLEMENT_CLASS(
    KryWhetstoneCard, "KryWhetstoneCard",
    Vek::ClassSpec<KryWhetstoneCard>().ByName().Stored().Props(&KryRegisterCardVariantsGroup).Base<KryCountedUseCard>())
KRY_IMPLEMENT_ITEM_CARD(KryTrapCard)
KRY_IMPLEMENT_ITEM_CARD(KryCurseCard)
KRY_IMPLEMENT_ITEM_CARD(KryInvisibilityPotion)
KRY_IMPLEMENT_ITEM_CARD(KryAntidoteCard)

using namespace KryCards;

// ---- hourglass -------------------------------------------------------------------------------

KryHourGlassCard::KryHourGlassCard(const VekString& name) : KryItemCard(name) { ClearUseFlags(this); }

void KryHourGlassCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryItemCard::LoadMatrixData(cards, row);
    // The limit keeps the factor from FactorAt between 0 and 1: strength 0 leaves the game speed
    // alone, and strength 1 can bring it to a stop.
    if (ReadFloat(cards, row, "var3", m_SlowStrength)) m_SlowStrength = std::clamp(m_SlowStrength, 0.0f, 1.0f);
}

bool KryHourGlassCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    if (!KryItemCard::SerializeFields(ser, version)) return false;
    if (version >= 6) return true;
    // Older records keep one more word after the charges.
    KryRecord r(ser, "KryHourGlassCard::SerializeFields");
    // Read only to move the stream past the word, so that whatever follows is read from the right
    // place; the value is not kept.
    u32 dropped = 0;
    r.U32(dropped);
    return r.Ok();
}

// The charge is spent and the active phase begun before the variant is asked, so a false answer
// from the variant changes the result but undoes nothing.
bool KryHourGlassCard::Use(KryCharacter* character) {
    if (!CanUse(character)) return false;
    PlayTriggerEffect();
    NotifyCardUsed(this);
    if (m_Charges > 0) --m_Charges;
    StartActive();
    AddFxToPlayer("effects\\mage_hourglass_on.vek");
    return m_CurrentVariant ? m_CurrentVariant->NotifyUsed(character) : true;
}

// Ramps the slowdown in and out over one unit of effect time at each end, with full speed at a = 1
// and a = 0. With an effect time of 10 and strength 0.6, a = 0.95 gives 1 - 0.5 * 0.6 = 0.7, the
// middle gives 0.4, and a = 0.05 gives 0.7 again.
f32 KryHourGlassCard::FactorAt(f32 a) const {
    const f32 e = GetEffectTime(nullptr);
    const f32 in = 1.0f - std::max(0.0f, e * a - (e - 1.0f));
    const f32 out = std::min(1.0f, e * a);
    return 1.0f - out * in * m_SlowStrength;
}

void KryHourGlassCard::StartLoopMusic() {
    LumApp* app = LumApp::Get();
    // The position has to be read before PlayMusic puts the loop in place of the dungeon's music.
    // It is held at 0 or more so that it can't be confused with the -1 that StopLoopMusic stores.
    m_MusicPosition = app && app->m_Music ? std::max(0.0f, app->m_Music->GetPlayedTime()) : 0.0f;
    if (app) app->PlayMusic("sound_kry\\crd_hourglass_loop.ogg", 0.0f, nullptr, false, 0.0f, 0.0f);
}

bool KryHourGlassCard::StopLoopMusic() {
    // Makes repeated calls harmless, which UpdateActive relies on while the card stays disabled.
    if (!IsLoopPlaying()) return false;
    const f32 position = m_MusicPosition;
    // Cleared even when there is no app or dungeon, in which case no music is started in place of
    // the loop.
    m_MusicPosition = -1.0f;
    KryDungeonBase* dungeon = Dungeon();
    if (LumApp* app = LumApp::Get(); app && dungeon)
        app->PlayMusic(dungeon->GetMusicName(), position, dungeon, false, 0.0f, 0.0f);
    return true;
}

void KryHourGlassCard::UpdateActive(VekTime dt) {
    KryDungeonBase* dungeon = Dungeon();
    if (!dungeon) return;
    KryPlayerObj* player = Player(dungeon);
    if (m_Slot >= 0 && IsDisabled()) {
        // Time and music come back at once; the phase itself runs on.
        StopLoopMusic();
        dungeon->m_GameSpeedFactor = m_TimeFactor = 1.0f;
        return;
    }
    // During a cinematic the speed climbs back by dt per update up to 1, and the card neither
    // slows the game nor starts its loop.
    if (dungeon->m_CinematicMode) {
        dungeon->m_GameSpeedFactor = std::min(1.0f, dungeon->m_GameSpeedFactor + dt);
        return;
    }
    // Starting the loop here, past the checks above, also brings it back when a disabled card is
    // enabled again in mid-phase.
    if (!IsLoopPlaying()) StartLoopMusic();
    if (player) ApplyPlayerState(player, player->m_State != 0 ? "hourglass_on" : "hourglass_off");
    f32 f = FactorAt(m_ActiveFraction);
    const f32 s = dungeon->m_GameSpeedFactor;
    // Limits only the drop: from speed 1 with a target of 0.4 and dt 0.05 the result is 0.95. This
    // smooths the return from a cinematic or a disabled spell, when the target may lie far below
    // the current speed. A rising factor is taken as it is.
    if (f < s) f = std::max(f, s - dt);
    dungeon->m_GameSpeedFactor = m_TimeFactor = f;
}

// UpdateActive writes the speed factor into the dungeon, where it would stay after the phase, so
// the end has to set it back to 1 together with the music and the player state.
void KryHourGlassCard::OnEffectEnd() {
    KryDungeonBase* dungeon = Dungeon();
    if (!dungeon) return;
    StopLoopMusic();
    dungeon->m_GameSpeedFactor = m_TimeFactor = 1.0f;
    ApplyPlayerState(Player(dungeon), "hourglass_off");
}

// ---- town portal -----------------------------------------------------------------------------

KryTownPortalCard::KryTownPortalCard(const VekString& name) : KryItemCard(name) { ClearUseFlags(this); }

void KryTownPortalCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryItemCard::LoadMatrixData(cards, row);
    ReadLevelFloats(cards, row, m_PortalTimes, 0.0f, 60.0f);
}

// Shared by the portal, bomb, trap and curse cards. The card needs a place where it works, at
// least one charge, a finished recharge and a player in position to cast. The character is not
// looked at.
bool KryTownPortalCard::PortalTest(KryItemCard* card, KryCharacter*) {
    return (card->IsUsableInTown() || Dungeon()) && card->m_Charges > 0 && card->m_RechargeFraction <= 0 &&
           PlayerInSpellPosition();
}

bool KryTownPortalCard::CanUse(KryCharacter* character) { return PortalTest(this, character); }

bool KryTownPortalCard::MakeEffect(KryCharacter*) {
    if (KryPlayerObj* player = Player(Dungeon())) {
        // Only starts the cast on the player: the elapsed time must return to 0, or a new cast
        // would carry on from the previous one.
        player->m_PortalCastTime = GetPortalTime();
        player->m_PortalCastElapsed = 0;
    }
    return true;
}

// ---- bombs -----------------------------------------------------------------------------------

KryBombCard::KryBombCard(const VekString& name) : KryItemCard(name) { ClearUseFlags(this); }

void KryBombCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryItemCard::LoadMatrixData(cards, row);
    // Taken from the shared base row and not from the row passed in, as are the count and the
    // other volley values.
    m_ThrowRange = std::clamp(CardFloat(kBaseRow, "var3"), 0.0f, 2048.0f);
}

bool KryBombCard::CanUse(KryCharacter* character) { return KryTownPortalCard::PortalTest(this, character); }

// The nearest monster must be strictly closer than the throw range. Any dungeon that is not a
// KryDungeon has no target. CanUse does not ask this, so a bomb can be thrown with no monster
// near.
bool KryBombCard::HasTarget() const {
    auto* dungeon = dynamic_cast<KryDungeon*>(Dungeon());
    return dungeon && m_ThrowRange > dungeon->m_NearestMonsterDist;
}

// Every id other than 58 and 60 falls through to kind 7.
u32 KryBombCard::GetBombKind() const { return m_Id == 58 ? 5 : m_Id == 60 ? 6 : 7; }

f32 KryBombCard::GetBlastRadius() const {
    const u8 state = StateOf(nullptr);
    // One float step above 115.5 at level 2.
    return state == 2 ? 82.5f : state == 3 ? 115.50001f : 165.0f;
}

s32 KryBombCard::GetBombCount() const {
    // Grows by var1 per level: with var0 = 3 and var1 = 2 the levels throw 3, 5 and 7.
    return std::clamp(CardInt(kBaseRow, "var0") + CardInt(kBaseRow, "var1") * s32(LevelIndex()), 0, 100);
}

bool KryBombCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    // Leaves before the sound and the achievement, so a failed throw counts for neither. A
    // successful one adds 1 whatever the number of bombs.
    if (!player) return false;
    KryThrowBombVolley(dungeon, player, CardFloat(kBaseRow, "var2"), m_ThrowRange, GetBombCount(), GetBombKind(),
                       GetBlastRadius());
    PlaySound("sound_kry\\crd_bomb_throw.ogg");
    if (LumAchievManager* achievements = LumAchievManager::Get()) achievements->AddProgress(51, 1);
    return true;
}

// ---- counted uses ----------------------------------------------------------------------------

KryCountedUseCard::KryCountedUseCard(const VekString& name) : KryItemCard(name) { ClearUseFlags(this); }

bool KryCountedUseCard::SerializeFields(Vek::ObjectSerializator* ser, u8 version) {
    if (!KryItemCard::SerializeFields(ser, version)) return false;
    KryRecord r(ser, "KryCountedUseCard::SerializeFields");
    r.S32(m_UsesLeft);
    if (r.IsLoading()) m_UsesLeft = std::clamp(m_UsesLeft, 0, 1000);
    return r.Ok();
}

s32 KryCountedUseCard::GetLevelUses() const {
    // At least 1, because UpdateCard divides by this and a fresh start must have a use to spend.
    return std::max(1, CardInt(m_Id, "var0") + CardInt(m_Id, "var1") * s32(LevelIndex()));
}

bool KryCountedUseCard::MakeEffect(KryCharacter*) {
    if (!Player(Dungeon())) return false;
    // Sets the full number instead of adding to what is left, so starting again refills the card
    // but never stacks uses.
    m_UsesLeft = GetLevelUses();
    OnCountedStart();
    return true;
}

// Spends one use and ends the effect with the last one. The count drops first, so Deactivate
// already sees 0. A call with 0 left goes to -1 and is brought back to 0 below.
void KryCountedUseCard::ReleaseActiveUse() {
    const s32 before = m_UsesLeft--;
    if (m_ActiveFraction > 0 && before == 1) Deactivate();
    m_UsesLeft = std::max(m_UsesLeft, 0);
}

// While uses remain, the base update is skipped, so time does not wear the effect down. Once they
// are gone, the base update takes over again.
void KryCountedUseCard::UpdateCard(VekTime dt) {
    if (m_ActiveFraction > 0 && m_UsesLeft == 0) Deactivate();
    if (m_UsesLeft <= 0) {
        KryItemCard::UpdateCard(dt);
        return;
    }
    // Both fractions show the share of uses left: 3 of 4 gives 0.75. The cap at 1 covers a stored
    // count above what the current level grants.
    m_RechargeFraction = m_ActiveFraction = std::min(1.0f, f32(m_UsesLeft) / f32(GetLevelUses()));
}

void KrySpeedCard::OnCountedStart() {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    if (!player) return;
    // Blue wins if both variant parameters are present.
    const bool blue = FindVariantParam(107) != nullptr, red = !blue && FindVariantParam(122) != nullptr;
    const char* upper = blue  ? "effects\\crystalspeed_blue_fx.vek"
                        : red ? "effects\\crystalspeed_red_fx.vek"
                              : "effects\\crystalspeed_fx.vek";
    const char* lower = blue  ? "effects\\crystalspeed_blue2_fx.vek"
                        : red ? "effects\\crystalspeed_red2_fx.vek"
                              : "effects\\crystalspeed2_fx.vek";
    // The effects carry the card's id, by which UpdateCard later checks whether they still exist.
    KryStartKnockGfxPair(dungeon, player, upper, lower, blue ? -23.0f : -32.0f, s32(m_Id));
    PlaySound("sound_kry\\crd_speed.ogg");
}

void KrySpeedCard::UpdateCard(VekTime dt) {
    KryCountedUseCard::UpdateCard(dt);
    // A new level gets the effects back.
    if (m_UsesLeft > 0 && Player(Dungeon()) && !KryKnockGFXCtrl::ExistsForCard(s32(m_Id))) OnCountedStart();
}

s32 KryWhetstoneCard::GetExtraHits() const { return CardInt(m_Id, "var2") + CardInt(m_Id, "var3") * s32(LevelIndex()); }

void KryWhetstoneCard::OnCountedStart() {
    // The ring goes off once when the uses are granted, not with each use, and only for this
    // variant.
    if (!FindVariantParam(124)) return;
    KryDungeonBase* dungeon = Dungeon();
    ShootMissileRing(dungeon, Player(dungeon), 12, 7, 3);
}

// ---- traps -----------------------------------------------------------------------------------

KryTrapCard::KryTrapCard(const VekString& name) : KryItemCard(name) { ClearUseFlags(this); }

void KryTrapCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryItemCard::LoadMatrixData(cards, row);
    ReadLevelInts(cards, row, m_Counts, 0, 50);
    // The kind set here decides the flags in GetTrapFlags and is passed on to the trap control.
    m_TrapKind = m_Id == 72 ? 14 : 13;
}

bool KryTrapCard::CanUse(KryCharacter* character) {
    // Unlike a bomb, a trap needs a target, because MakeEffect takes its direction and distance
    // from one.
    return KryTownPortalCard::PortalTest(this, character) && HasTarget();
}

// Places the traps between two thirds and three quarters of the way to the target, but no nearer
// than 180 and with a band at least 10 deep. A distance of 400 gives 268 to 300; a distance of 100
// gives 180 to 190.
void KryTrapCard::Distances(f32 d, f32& nearest, f32& farthest) {
    nearest = std::max(0.67f * d, 180.0f);
    farthest = std::max(0.75f * d, nearest + 10.0f);
}

// Kind 13 has bit 1, and bit 2 as well with its bonus. Kind 14 has bit 4, and its bonus adds one
// element bit by level, so level index 1 gives 4 | 16 = 20. Without a game no bonus applies.
u32 KryTrapCard::GetTrapFlags() const {
    KryvaneGame* game = Game();
    const KryPassiveBonusRecord* bonus = game ? &game->m_PassiveBonus : nullptr;
    if (m_TrapKind == 13) return bonus && bonus->Int(86) != 0 ? 3 : 1;
    if (m_TrapKind != 14) return 0;
    static const u32 kElements[3] = {8, 16, 32};
    return bonus && bonus->Int(87) != 0 ? 4 | kElements[LevelIndex()] : 4;
}

bool KryTrapCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    KryDungObj* target = player ? player->m_Target.Get() : nullptr;
    if (!target) return false;
    Vek::Point2D_f32 v{target->m_X - player->m_X, target->m_Y - player->m_Y};
    const f32 d = std::sqrt(v.m_X * v.m_X + v.m_Y * v.m_Y);
    // Turns the offset into a unit direction: (300, 400) has length 500 and becomes (0.6, 0.8). If
    // both stand on the same spot the vector stays zero, which avoids a division by zero.
    if (d > 0) v = {v.m_X / d, v.m_Y / d};
    f32 nearest = 0, farthest = 0;
    Distances(d, nearest, farthest);
    Vek::RefPtr<KryTrapsCtrlObj> traps(
        new KryTrapsCtrlObj(m_TrapKind, m_Counts[LevelIndex()], v.m_X, v.m_Y, nearest, farthest, 0.5f, GetTrapFlags()));
    // The control is tied to the player; the monster has served only for direction and distance.
    traps->SetTarget(player);
    dungeon->AddObject(traps.Get(), false);
    return true;
}

// ---- curse ---------------------------------------------------------------------------------

KryCurseCard::KryCurseCard(const VekString& name) : KryItemCard(name) { ClearUseFlags(this); }

void KryCurseCard::LoadMatrixData(Vek::DataMatrix* cards, s32 row) {
    KryItemCard::LoadMatrixData(cards, row);
    ReadFloat(cards, row, "var0", m_Radius);
    ReadFloat(cards, row, "var1", m_RadiusStep);
    ReadInt(cards, row, "var2", m_Count);
    ReadInt(cards, row, "var3", m_CountStep);
}

bool KryCurseCard::CanUse(KryCharacter* character) {
    return KryTownPortalCard::PortalTest(this, character) && HasTarget();
}

bool KryCurseCard::MakeEffect(KryCharacter*) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    KryDungObj* target = player ? player->m_Target.Get() : nullptr;
    if (!target) return false;
    PlaySound("sound_kry\\crd_voodoo.ogg");
    // One control serves every cast, so links from earlier casts are still known to HasLink below.
    KryCursedMonstersCtrlObj* curse = KryCursedMonstersCtrlObj::Get();
    if (!curse) {
        Vek::RefPtr<KryCursedMonstersCtrlObj> made(new KryCursedMonstersCtrlObj());
        made->BindToPlayer(player);
        if (!dungeon->AddObject(made.Get(), false)) return true;
        // The plain pointer is taken only after AddObject has accepted the object, because made
        // gives up its reference when this block ends.
        curse = made.Get();
    }
    std::vector<KryDungObj*> near;
    KrySpellKit::CollectMonstersInRadius(dungeon, Radius(), near, target->m_X, target->m_Y);
    // The target lies within its own radius and must not be linked to itself.
    std::erase(near, target);
    auto distSq = [target](const KryDungObj* o) {
        const f32 dx = o->m_X - target->m_X, dy = o->m_Y - target->m_Y;
        return dx * dx + dy * dy;
    };
    // Squared distances sort the same as real ones and save the root. The stable sort keeps
    // monsters at equal distance in the order they were collected.
    std::stable_sort(near.begin(), near.end(), [&](auto* a, auto* b) { return distSq(a) < distSq(b); });
    // The farthest first.
    s32 left = LinkCount();
    // Walks the ascending list backwards. With 5 monsters and 2 links it takes entries 4 and 3;
    // one that is already linked is passed over without using up a link.
    for (size_t i = near.size(); i-- > 0 && left > 0;) {
        if (curse->HasLink(near[i], target)) continue;
        curse->AddLink(near[i], target);
        --left;
    }
    return true;
}

// ---- invisibility ----------------------------------------------------------------------------

KryInvisibilityPotion::KryInvisibilityPotion(const VekString& name) : KryItemCard(name) {
    // The listeners are weak: a gone potion leaves the list.
    AddCardUsedListener(this);
}

bool KryInvisibilityPotion::OnEvent(Vek::Event& event) {
    if (!event.Is(kKryCardUsedEvent)) return KryItemCard::OnEvent(event);
    // Using any other card breaks a running invisibility, unless variant parameter 104 is present.
    // The potion's own use is left out, or it could end the effect it has just started.
    if (event.m_Sender != this && !FindVariantParam(104) && m_ActiveFraction > 0) Deactivate();
    return true;
}

bool KryInvisibilityPotion::MakeEffect(KryCharacter*) {
    KryPlayerObj* player = Player(Dungeon());
    if (!player) return false;
    player->StartInvisibility(m_Id);
    return true;
}

void KryInvisibilityPotion::UpdateActive(VekTime) {
    KryPlayerObj* player = Player(Dungeon());
    // The player may lose the invisibility by some other way than this card, and the active phase
    // then has to end with it.
    if (player && !player->m_Invisibility.Get()) Deactivate();
}

void KryInvisibilityPotion::OnEffectEnd() {
    if (KryPlayerObj* player = Player(Dungeon())) player->EndInvisibility();
}

// ---- antidote --------------------------------------------------------------------------------

bool KryAntidoteCard::MakeEffect(KryCharacter* character) {
    KryDungeonBase* dungeon = Dungeon();
    KryPlayerObj* player = Player(dungeon);
    // The health ball shows the bottle's flight and cures the poison; without
    // it what is left of the poison ends at its next tick without a sting.
    const KryCardHooks& hooks = KryGetCardHooks();
    if (hooks.m_StartAntidoteFlight) hooks.m_StartAntidoteFlight();
    // The cure hook is called only for a poisoned character. The short time is set if the hook is
    // absent or reports that it did not cure.
    if (character && character->m_PoisonTimer > 0 && !(hooks.m_CurePoison && hooks.m_CurePoison()))
        character->SetPoisonTime(0.02f);
    // Frost and slowness are lifted whether or not there was any poison, and the card reports
    // success even if there was nothing to cure.
    if (player) {
        if (player->IsFrozen()) player->SetFrozen(nullptr, false);
        if (player->IsSlowed()) player->SetSlowed(nullptr, false);
    }
    PlaySound("sound_kry\\remedy.ogg");
    return true;
}


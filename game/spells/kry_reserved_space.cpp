/*
 * Holds a spot of the floor and uses it to bring the hero back to an earlier moment.
 * KryStartHourglassLegend makes the controller, whose SetFollowObject takes the snapshot and sets
 * a reserved space at the hero's feet. Update then trails the hero and ends the controller when
 * the card no longer backs it, while Rewind puts the snapshot back. The controller refers to hero
 * and space only weakly, and its removal from the level takes the space along.
 */
#include "game/spells/kry_reserved_space.h"

#include "engine/core/root/log.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/spells/kry_spell_kit.h"

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryReservedSpaceObj, "KryReservedSpaceObj",
                    Vek::ClassSpec<KryReservedSpaceObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryHourglassLegendCtrlObj, "KryHourglassLegendCtrlObj",
                    Vek::ClassSpec<KryHourglassLegendCtrlObj>().UnnamedOnly().Base<KryDungObj>())

// ---- reserved space ---------------------------------------------------------------

void KryReservedSpaceObj::Setup(f32 radius, f32 life, const char* label, u32 flags) {
    m_Radius = radius;
    m_Life = life;
    m_Tag = label ? label : "";
    m_Flags = flags;
}

void KryReservedSpaceObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    // Testing before the subtraction is what makes a space permanent: one set up with -1 leaves
    // here in each update and never reaches the removal.
    if (m_Life <= 0) return;
    m_Life -= dt;
    if (m_Life <= 0 && dungeon) dungeon->RemoveObject(this, 0);
}

bool KryReservedSpaceObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // A life of 0 or less keeps the space; a longer one counts down to its end.
    return io.Bool(m_PassThrough).F32(m_Life).String(m_Tag).Ok() &&
           KrySavedRange(io.Loading(), "KryReservedSpaceObj::Serialize").Real("life", m_Life, -1.0e6f, 600.0f).Ok();
}

// ---- hourglass legend ---------------------------------------------------------------

KryHourglassLegendCtrlObj::KryHourglassLegendCtrlObj() {
    m_Flags = 0x1940;
    m_Radius = 20.0f;
}

KryHourglassLegendCtrlObj::~KryHourglassLegendCtrlObj() = default;

void KryHourglassLegendCtrlObj::SetFollowObject(KryDungeonBase* dungeon, KryDungObj* obj) {
    auto* player = Vek::VekCast<KryPlayerObj>(obj);
    // An object that is not a player leaves this reference empty; Rewind then gives back health
    // and mana but moves nobody.
    m_Followed.Reset(player);
    if (player) {
        const Vek::Point2D_f32 p = player->GetRenderPos();
        SetPos(p.m_X, p.m_Y);
        player->GetPathPlace(m_SavedNode, m_SavedNextNode, m_SavedProgress);
    }
    if (KryCharacter* ch = Character()) {
        m_SavedMana = ch->m_Mana;
        m_SavedHealth = ch->m_HitPoints;
    }
    // The spot comes from the level's own player object, not from obj, so a space can be set even
    // when nobody is followed.
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!hero) return;
    Vek::RefPtr<KryReservedSpaceObj> space(new KryReservedSpaceObj);
    space->Setup(hero->m_Radius, -1.0f, "KryHourglassLegendCtrlObj::SetFollowObject", 0x4903);
    space->m_PassThrough = true;
    space->SetPos(hero->m_X, hero->m_Y);
    // The reference is kept only for a space the level took in. A refused one dies with the local
    // pointer, and Rewind then has no spot to return to.
    if (dungeon->AddObject(space.Get(), false))
        m_Space.Reset(space.Get());
    else
        Vek::Log(Vek::kLogError, "Can't insert reserved!");
}

void KryHourglassLegendCtrlObj::Rewind(KryDungeonBase* dungeon) {
    // The level may hold the last other reference to this controller, and the code still runs
    // after the removal below.
    Vek::RefPtr<KryDungObj> hold(this);
    if (KryCharacter* ch = Character()) {
        ch->m_HitPoints = u16(m_SavedHealth);
        ch->m_Mana = u16(m_SavedMana);
    }
    KryDungObj* space = m_Space.Get();
    if (auto* player = Vek::VekCast<KryPlayerObj>(m_Followed.Get()); player && dungeon && space) {
        Vek::RefPtr<KryDungObj> keep(player);
        // The hero leaves the level before his place changes and is added again afterwards, so he
        // enters at the kept spot instead of being moved across the floor. The reference above
        // keeps him alive in between.
        dungeon->RemoveObject(player, 0);
        player->SetPos(space->m_X, space->m_Y);
        player->SetPathPlace(m_SavedNode, m_SavedNextNode, m_SavedProgress);
        dungeon->AddObject(player, false);
        m_Followed.Reset();
    }
    // This has to follow the hero's return, because the controller's removal also takes away the
    // space whose position was used there.
    if (dungeon) dungeon->RemoveObject(this, 0);
    if (auto play = KryGetGameHooks().m_LowerBarPlayHourglass) play();
}

void KryHourglassLegendCtrlObj::OnRemoveFromDungeon(KryDungeonBase* dungeon) {
    if (KryDungObj* space = m_Space.Get(); space && dungeon) dungeon->RemoveObject(space, 0);
    m_Space.Reset();
}

void KryHourglassLegendCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    IKryCard* card = CardOfClass(kHourglassCard, "KryHourGlassCard");
    if (!card) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    if (!HasParam(card, kLegendParam) || !card->IsActive() || card->IsDisabled()) {
        // The removal may leave the controller out of the grid, and then neither marker nor
        // movement may follow.
        if (dungeon) dungeon->RemoveObject(this, 0);
        if (!dungeon || !IsInGrid()) return;
    }
    // The timer starts at 0, so the first marker shows in the first update that passes any time,
    // and later ones about a second apart.
    m_MarkerTimer -= dt;
    if (m_MarkerTimer < 0) {
        m_MarkerTimer = 1.0f;
        KryDungObj* space = m_Space.Get();
        if (KryDungeon* level = Level(dungeon); level && space)
            if (KryDungObj* marker = level->AddTargetMarker(0.6f, 1.0f, 0, 1, space->m_X, space->m_Y))
                marker->m_Flags = (marker->m_Flags & ~u32(kDungObjSerializable)) | kDungObjPlayerStep;
    }
    if (KryDungObj* f = m_Followed.Get(); f && f->IsInGrid() && IsInGrid()) {
        const Vek::Point2D_f32 p = f->GetRenderPos();
        const f32 dx = p.m_X - m_X, dy = p.m_Y - m_Y;
        // The limit is a squared distance: steps under about 0.32 units are left to add up instead
        // of moving the object each frame.
        if (dx * dx + dy * dy > 0.1f) dungeon->MoveObject(this, dx, dy);
    }
}

bool KryHourglassLegendCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.U32(m_SavedMana).U32(m_SavedHealth).F32(m_SavedProgress).S32(m_SavedNode).S32(m_SavedNextNode);
    if (!io.Ok() || !SerializeRef(dungeon, ser, m_Followed) || !SerializeRef(dungeon, ser, m_Space)) return false;
    // The rewind gives the hero these points back as they were kept.
    return KrySavedRange(io.Loading(), "KryHourglassLegendCtrlObj::Serialize")
        .Int("kept mana", m_SavedMana, 0, 0xFFFF)
        .Int("kept hit points", m_SavedHealth, 0, 0xFFFF)
        .Real("kept path progress", m_SavedProgress, 0, 1.0f)
        .Ok();
}

// The snapshot is taken before the controller enters the level. The returned pointer owns nothing,
// so it is given out only when the level has taken the controller in.
KryHourglassLegendCtrlObj* KryStartHourglassLegend(KryDungeonBase* dungeon, KryDungObj* player) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryHourglassLegendCtrlObj> ctrl(new KryHourglassLegendCtrlObj);
    ctrl->SetFollowObject(dungeon, player);
    return dungeon->AddObject(ctrl.Get(), false) ? ctrl.Get() : nullptr;
}

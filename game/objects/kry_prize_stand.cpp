/*
 * Keeps a level's prize entries and runs the stands behind them, and also the corpse of a quest
 * boss. A stand is set up by Init, gets its prize index in MapGenNotify, is marked seen and
 * watches the input in Update, and gives up its contents once in Use. After a load, Serialize
 * brings the index back and OnLoaded binds the level's handle to the new object. That index, 255
 * for none, is the only link from a stand to its prize. The corpse takes no part in this: it waits
 * out a delay, drops in and lies still.
 */
#include "game/objects/kry_prize_stand.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_level_objects_base.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryPrizeStandObj, "KryPrizeStandObj",
                    Vek::ClassSpec<KryPrizeStandObj>().UnnamedOnly().Base<KryVisualBaseObj>())
VEK_IMPLEMENT_CLASS(KryQuestBossCorpse, "KryQuestBossCorpse",
                    Vek::ClassSpec<KryQuestBossCorpse>().UnnamedOnly().Base<KryVisualBaseObj>())

namespace KryObj {

// Asks the game for a new entry under the level's id, then binds the object to it. Usable indices
// are 0 to 254, because 255 means no prize to the functions below.
u8 RegisterPrize(KryDungeonBase* dungeon, KryDungObj* obj, u8 code) {
    KryDungeon* level = Level(dungeon);
    if (!level || level->m_LevelID < 0) return 255;
    KryDungeonGame& game = KryDungeonGame::Get();
    const s32 index = game.AddLevelPrize(level->m_LevelID, code);
    if (index < 0 || index > 254) return 255;
    ReattachPrize(dungeon, obj, u8(index));
    // The byte is logged in two parts, its low six bits and its top two: 0x83 would show as 3 and
    // 2.
    const u8 prize = game.GetLevelPrize(level->m_LevelID, u32(index));
    Vek::Log(Vek::kLogInfo, "Prize registered: %d = %d, %d", index, prize & 0x3F, prize >> 6);
    return u8(index);
}

void ReattachPrize(KryDungeonBase* dungeon, KryDungObj* obj, u8 index) {
    KryDungeon* level = Level(dungeon);
    if (!level || index == 255) return;
    // The list may be shorter than the index, as after a load. Index 4 with two handles grows it
    // to five, and those between stay empty until their own objects bind.
    if (level->m_PrizeObjects.size() <= index) level->m_PrizeObjects.resize(size_t(index) + 1);
    level->m_PrizeObjects[index].Reset(obj);
}

void SetPrizeState(KryDungeonBase* dungeon, u8 index, u8 state) {
    // A stand that got no prize passes 255 and changes nothing, so callers needn't check.
    if (KryDungeon* level = Level(dungeon); level && index != 255) level->SetPrizeState(index, state);
}

void SetBodyState(KryVisualBaseObj* obj, const char* state, f32 fade) {
    // Without a body this does nothing, so it can be called for an object whose hierarchy failed
    // to load.
    if (obj && obj->m_HierInst) obj->m_HierInst->SetState(VekString(state), fade);
}

void ShowSelectParts(KryVisualBaseObj* obj, bool show) {
    if (obj && obj->m_HierInst) obj->m_HierInst->SetBodyPartShow("select", show, 0);
}

}  // namespace KryObj

// ---- prize stands ----------------------------------------------------------------------

KryPrizeStandObj::KryPrizeStandObj() { m_Flags = 0x1D8; }

void KryPrizeStandObj::Init(u8 type, Vek::RandomEngine& random, s8 direction, bool consumed, f32 x, f32 y) {
    static const struct {
        u8 m_Type;
        const char* m_Hierarchy;
    } kBodies[] = {{0, "props\\maze_bookcase.vek"},      {1, "props\\cat_bookcase.vek"},
                   {2, "props\\hell_bookcase_v2.vek"},   {10, "props\\maze_shrine.vek"},
                   {11, "props\\cat_shrine.vek"},        {12, "props\\hell_shrine.vek"},
                   {20, "props\\maze_ancient_tome.vek"}, {21, "props\\cat_ancient_tome.vek"},
                   {22, "props\\hell_ancient_tome.vek"}};
    SetPos(x, y);
    m_Consumed = consumed;
    m_Flags = 0x1D8;
    m_Radius = 100.0f;
    m_Kind = type;
    m_Seen = false;
    // A type not in the table leaves this null: the stand then has no body, and Update and both
    // render methods return at once.
    const char* body = nullptr;
    for (const auto& b : kBodies)
        if (b.m_Type == type) body = b.m_Hierarchy;
    // Settled before the body is loaded, so a failed load doesn't change how this call uses the
    // shared random engine.
    const bool mirrored = KryPropFacesLeft(direction, random);
    if (body && SetHierarchy(body, 0)) {
        // A body of one direction has no mirrored one: facing left would draw nothing.
        if (mirrored && m_HierInst->GetHierarchy()->m_DirectionCount > 1) SetInstanceDirection(1);
        m_HierInst->Update(0, x, y);
        if (consumed) KryObj::SetBodyState(this, "consumed", 0);
    }
    // Only an unused stand glows; Use puts the light out.
    if (!consumed) SetLightParams(4.0f, Vek::Color(IsShrine() ? 0xB24080FFu : 0x80FFE1B9u), 6, false, true);
}

void KryPrizeStandObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    // Kind 11 enters code 3, kind 21 code 5 and a bookcase such as kind 1 code 4. The kind must be
    // set by Init before this.
    m_PrizeIndex = KryObj::RegisterPrize(dungeon, this, IsShrine() ? 3 : IsTome() ? 5 : 4);
    m_Seen = false;
}

// The save holds the index but not the level's handle, which has to be pointed at this newly
// loaded object.
void KryPrizeStandObj::OnLoaded(KryDungeonBase* dungeon) { KryObj::ReattachPrize(dungeon, this, m_PrizeIndex); }

void KryPrizeStandObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!m_HierInst || !dungeon) return;
    const f32 dt = f32(vdt);
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    m_HierInst->Update(dt, m_X, m_Y / vs);
    // The distance is squared: 1440000 is 1200 units. Nothing counts as seen during a cinematic,
    // and m_Seen keeps the state from being sent again.
    if (!m_Seen && !dungeon->m_CinematicMode && KryObj::HeroWithin(dungeon, m_X, m_Y, 1440000.0f)) {
        KryObj::SetPrizeState(dungeon, m_PrizeIndex, 1);
        m_Seen = true;
    }
    const bool hovered = KryObj::IsHovered(dungeon, this);
    // The parts are switched only when the hover changes, not on each frame.
    if (hovered != m_Hovered) KryObj::ShowSelectParts(this, hovered);
    m_Hovered = hovered;
    if (hovered) KryObj::SetCursor(104);
    const bool selected = KryObj::IsPadSelected(dungeon, this);
    if (!hovered && !selected) {
        // A stand that is neither hovered nor selected loses its progress at once, while letting
        // go of the button only drains it.
        m_HoldProgress = 0;
        return;
    }
    KryDungObj* hero = KryObj::Hero(dungeon);
    const bool holding = hero && !hero->IsDead() && KryObj::IsPadUseHeld() && !KryObj::HeroInAction(dungeon, 2);
    // Fills and drains at 2 per second, so a full hold takes half a second. Held for 0.3 s it
    // reaches 0.6; let go for 0.1 s it falls to 0.4. A dead or busy hero counts as not holding.
    m_HoldProgress = std::clamp(m_HoldProgress + (holding ? 2.0f : -2.0f) * dt, 0.0f, 1.0f);
    if (m_HoldProgress >= 1.0f || (hovered && (KryObj::ActionHeld(0) || KryObj::ActionHeld(2)))) Use(dungeon);
}

// Resets the hold first, so a button still down has to fill the ring again. The hero turns even to
// a used stand, but everything after the m_Consumed test happens once.
void KryPrizeStandObj::Use(KryDungeonBase* dungeon) {
    m_HoldProgress = 0;
    KryObj::TurnHeroTo(dungeon, m_X, m_Y);
    if (m_Consumed) return;
    KryObj::SetPrizeState(dungeon, m_PrizeIndex, 2);
    // A click can come before Update has marked the stand seen. Without this, Update would later
    // put the prize back from state 2 to 1.
    m_Seen = true;
    SetLightParams(0, Vek::Color(0u), 0, false, false);
    KryObj::ConsumeInput();
    if (IsTome()) {
        if (KryDungeon* level = KryObj::Level(dungeon)) {
            // The hook may be unset; the tome is then used up without an awakening.
            if (auto awaken = KryGetDungeonHooks().m_StartErectusAwakening) awaken(level);
            level->AddLevelClearCount(1);
            level->DecLevelClearCount();
        }
    } else {
        DropStuff(dungeon, 0, 0.2f, true);
        if (IsShrine() && dungeon) dungeon->PlayDungSoundByName("sound_kry\\shrine.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    }
    m_Consumed = true;
    KryObj::SetBodyState(this, "consumed", 0.5f);
    // Stops the hover on a used stand. Serialize clears the same flag after loading, so the two
    // must stay in step.
    m_Flags &= ~u32(kDungObjHoverable);
    KryObj::PlaySound("sound_kry\\other_click.ogg");
    if (KryObj::PadWithoutCursor())
        if (KryDungeon* level = KryObj::Level(dungeon)) level->ClearPadSelection();
}

void KryPrizeStandObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_HierInst || !dungeon) return;
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    // The remainder keeps the colour index inside the table for any stored value.
    DrawHierarchy(dungeon, Vek::Color(0xFFFFFFFFu), kOutlineColors[m_OutlineColor % kOutlineColorCount], m_X, m_Y / vs,
                  dt);
}

void KryPrizeStandObj::RenderFront(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_HierInst || !dungeon) return;
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    m_HierInst->Render(dt, 2, Vek::Color(0xFFFFFFFFu), false, 1, m_X, m_Y / vs);
    if (KryObj::IsPadSelected(dungeon, this)) KryObj::DrawHoldRing(dungeon, m_X - 30.0f, m_Y / vs - 50.0f, m_HoldProgress);
}

bool KryPrizeStandObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryVisualBaseObj::Serialize(ser, dungeon) || !SerializeHolderSlots(ser)) return false;
    Vek::BlockIO io(ser);
    // Loading reads these in the same order as saving writes them, so a changed order or a new
    // field breaks older saves.
    io.U8(m_Kind).Bool(m_Consumed).U8(m_PrizeIndex).Bool(m_Seen);
    if (!io.Ok()) return false;
    if (io.Loading() && m_Consumed) {
        // A loaded used stand is put straight into its end state, with no fade, so the change
        // doesn't play again.
        KryObj::SetBodyState(this, "consumed", 0);
        m_Flags &= ~u32(kDungObjHoverable);
    }
    return true;
}

// ---- quest boss corpse -----------------------------------------------------------------

KryQuestBossCorpse::KryQuestBossCorpse(u32 bossId, f32 delay) : m_BossId(bossId), m_Delay(delay) {
    // The constructor only stores the id and the delay; the body comes from SetupFromBossId.
    m_Flags = 0x908 | 0x1000;
    m_Radius = 25.0f;
}

bool KryQuestBossCorpse::SetupFromBossId(u32 bossId) {
    m_BossId = bossId;
    KryvaneGame* game = KryObj::Game();
    Vek::DataMatrix* table = game ? game->m_BossesTable.Get() : nullptr;
    // Both columns are checked before the loop, so a table without them fails here and no row is
    // read.
    if (!table || table->GetCol("BID") < 0 || table->GetCol("hier") < 0) return false;
    for (s32 row = 1; row < table->GetRowCount(); ++row) {
        char label[16];
        std::snprintf(label, sizeof label, "%d", row);
        // Rows are looked up by number as text, "1", "2" and so on; a number the table lacks is
        // skipped.
        if (table->GetRow(label, true) < 0 || table->GetIntByLabel(label, "BID") != s32(bossId)) continue;
        const char* hier = table->GetStringByLabel(label, "hier");
        if (!hier || !SetHierarchy(hier, 0)) return false;
        KryObj::SetBodyState(this, "death", 0);
        return true;
    }
    return false;
}

void KryQuestBossCorpse::Appear(KryDungeonBase* dungeon) {
    // The figure drops in from 100 units with a bounce over a second.
    m_BounceTime = 0;
    if (!dungeon) return;
    struct Fx {
        const char* m_Name;
        f32 m_Dy;
    };
    for (const Fx fx : {Fx{"effects\\stomp_b.vek", -1.0f}, Fx{"effects\\stomp_f.vek", 1.0f},
                        Fx{"effects\\tombstone_blood.vek", -1.0f}}) {
        // The offsets put one stomp effect and the blood a unit before the corpse in y, and the
        // other stomp a unit after it.
        KryDungObj* made = dungeon->AddFxOnPos(fx.m_Name, {m_X, m_Y + fx.m_Dy});
        if (!made) continue;
        made->m_Flags |= m_Flags & kDungObjPlayerStep;
        // Character 9 is the second letter after "effects\", so 't' picks the two stomp effects;
        // in tombstone_blood it is 'o'. Renaming an effect can change which ones get these flags.
        if (fx.m_Name[9] == 't') made->m_Flags = (made->m_Flags & ~u32(kDungObjRenderMain)) | 0x20 | 0x1000;
    }
}

void KryQuestBossCorpse::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (m_NoUpdate) return;
    const f32 dt = f32(vdt);
    // Appear runs once, on the update where the delay crosses zero. A corpse made with no delay
    // never gets here: it lies in place from the start, without effects or bounce, unless Appear
    // is called directly.
    if (m_Delay > 0) {
        m_Delay -= dt;
        if (m_Delay <= 0) Appear(dungeon);
    }
    if (m_BounceTime >= 0 && m_BounceTime < 1.0f) m_BounceTime = std::min(1.0f, m_BounceTime + dt);
    const f32 vs = dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    if (m_HierInst) m_HierInst->Update(dt, m_X, m_Y / vs);
}

void KryQuestBossCorpse::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (m_NoDraw || m_Delay > 0) return;
    const f32 vs = dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    // At bounce time 0 the figure is drawn 100 units up, at 1 on the ground. Only the drawing is
    // lifted; the corpse's position stays put. A negative time means no drop, so no lift.
    const f32 lift = m_BounceTime >= 0 ? 100.0f * (1.0f - Vek::EaseOutBounce(m_BounceTime)) : 0.0f;
    DrawHierarchy(dungeon, Vek::Color(0xFFFFFFFFu), kOutlineColors[m_OutlineColor % kOutlineColorCount], m_X,
                  m_Y / vs - lift, dt);
}

bool KryQuestBossCorpse::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.U32(m_BossId).Ok()) return false;
    // Only the id is saved. The delay and bounce are not, so a loaded corpse lies at rest, and an
    // id the table lacks gives one without a body.
    if (io.Loading()) SetupFromBossId(m_BossId);
    return true;
}

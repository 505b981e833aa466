/*
 * Runs the life of barrels and chests, told apart by m_Kind: below kFirstChest a barrel, from
 * there on a chest. A click travels from Update through ActOnClick to Act or Open, while hits and
 * poison enter at Damage, which goes on to Break or BreakCookBarrel. Both breaks finish in the
 * same order: outcome, debris, a chance of staff lightning, removal from the dungeon. The level's
 * clear count is adjusted along the way and has to match what is left to clear. Cook-quest barrels
 * reach their door area and polygon through the dungeon hooks, which may be unset.
 */
#include "game/objects/kry_container_obj.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_cook_pot.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_dropped_orb.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_prize_stand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryContainerObj, "KryContainerObj", Vek::ClassSpec<KryContainerObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// The legend whose chance sums the staff of lightning's barrel bolts.
constexpr u32 kBarrelLightningLegend = 50;

constexpr u32 kContainerFlags = 395;
constexpr u32 kStaffOfLightning = 32;
constexpr u32 kBarrelAchievement = 30;

// The static inside the function is built at its first use, so operator new and delete can rely on
// it whatever the order of static initialization.
Vek::Allocator<KryContainerObj, KryContainerObj::kPoolChunk>& ContainerPool() {
    static Vek::Allocator<KryContainerObj, KryContainerObj::kPoolChunk> pool;
    return pool;
}

}  // namespace

// A type without a sheet gives null; LoadTextures then leaves m_Texture null, and drawing and hit
// testing return early on that.
const char* KryContainerObj::SheetOf(u8 type) {
    switch (type) {
        case 0: case 3: case 10: return "textures\\maze.tex";
        case 1: case 11: return "textures\\cat.tex";
        case 2: case 12: return "textures\\hell.tex";
        case KryContainerObj::kGoldenChest: return "textures\\dungeon.tex";
        default: return nullptr;
    }
}

namespace {

// A new monster of the type at the point in the appear state, added to the
// level; null when monsters cannot be made.
KryDungObj* ReleaseMonster(KryDungeonBase* dungeon, u16 type, s32 level, f32 x, f32 y) {
    // The local RefPtr lets go on return, so the raw pointer is handed out only once AddObject has
    // accepted the monster. Callers must be ready for null.
    Vek::RefPtr<KryDungObj> made = KryCreateDungObj(KryClassName::kMonster);
    KryIMonster* monster = KryAs<KryIMonster>(made.Get());
    if (!monster) return nullptr;
    monster->Init(type, u8(KryObj::Draw() & 15), Vek::GetRandomEngine(), DMS_APPEAR, false, 0, level, false, x, y);
    return dungeon->AddObject(made.Get(), false) ? made.Get() : nullptr;
}

void ClearHeroClick(KryDungeonBase* dungeon) {
    if (KryIPlayer* hero = KryObj::HeroPart(dungeon)) hero->ClearPendingClick();
}

// A summoning spark from the point to the place, bringing a monster of the
// type at the level (for a boss, the boss of that id at the level).
void SendSpark(KryDungeonBase* dungeon, u16 type, s32 level, bool boss, f32 fromX, f32 fromY, f32 toX, f32 toY) {
    // A boss level must fit a byte, so it is clamped to 1..255, and 0 marks an ordinary monster.
    // For a boss the ordinary level argument becomes -100. A negative radius means the boss has no
    // definition, and then no spark is sent.
    const u8 bossLevel = boss ? u8(std::clamp(level, 1, 255)) : 0;
    const f32 r = KrySparkSummonObj::SummonRadius(type, boss ? -100 : level, bossLevel);
    if (r < 0) {
        Vek::Log(Vek::kLogWarning, "Boss definition for type <%d> not found", s32(type));
        return;
    }
    KrySparkSummonObj::SendTo(dungeon, type, nullptr, boss ? -100 : level, 0, bossLevel, {fromX, fromY}, {}, {toX, toY},
                              r, 0);
}

// A quest-table cell of the difficulty column (0..4).
s32 QuestCell(const char* row, s32 column) {
    // The difficulty column is clamped before it becomes the column name, so a difficulty of 7
    // reads column "4". The cell is cut to a whole number.
    KryvaneGame* game = KryObj::Game();
    Vek::DataMatrix* t = game ? game->m_QuestsTable.Get() : nullptr;
    char col[8];
    std::snprintf(col, sizeof col, "%d", std::clamp(column, 0, 4));
    return s32(KryObj::TableCell(t, row, col));
}

}  // namespace

KryContainerObj::KryContainerObj() { m_Flags = kContainerFlags; }

KryContainerObj::~KryContainerObj() = default;

void* KryContainerObj::operator new(size_t) { return ContainerPool().Allocate(); }

void KryContainerObj::operator delete(void* p) { ContainerPool().Free(p); }

// The variant source is a signed direction when it comes through Setup, so -1 arrives as 255, has
// bit 7 set and draws a random variant 0 or 1. Without that bit, 3 to 10 give variant 1 and other
// values 0. A barrel takes one random word and a chest with a fixed direction takes none, which
// matters wherever the same engine drives later rolls.
void KryContainerObj::Init(u8 type, Vek::RandomEngine& random, u8 variantSource, bool opened, f32 x, f32 y) {
    SetPos(x, y);
    m_Flags = kContainerFlags;
    m_Opened = opened;
    m_Kind = type;
    m_Radius = type < kFirstChest ? 25.0f : 35.0f;
    if (type < 4) {
        m_Variant = u8(random.Next() % 3);
    } else if (type < kFirstChest) {
        // Types 4 to 9 are logged but the object still lives on, with no sheet and so nothing to
        // draw.
        Vek::Log(Vek::kLogError, "Unsupported container type");
    } else {
        m_OutlineColor = 2;
        m_Flags |= kDungObjMissilesPass;
        if (variantSource & 0x80)
            m_Variant = u8(random.Next() & 1);
        else
            m_Variant = variantSource >= 3 && variantSource <= 10 ? 1 : 0;
    }
    if (type == kGoldenChest && !opened) {
        if (KryDungObjLight* light = KryDungObjLight::Alloc()) {
            light->m_Color = Vek::Color(255, 225, 185, 255);
            light->m_Radius = 2.0f;
            light->m_Flicker = 6;
            light->m_Time = Vek::RandFloat(-20000.0f, -19000.0f);
            light->m_Fade = 0;
            light->m_Flags = 0;
            SetLight(light);
        }
        m_OutlineColor = 0;
    }
    // This comes last because the sheet and the glow are chosen from m_Kind and m_Opened set
    // above.
    LoadTextures();
}

// Called from Init and again after a load. GetResource hands over a reference and the RefPtr takes
// its own, so the first is given back. The glow is made for a closed golden chest and cleared for
// everything else.
void KryContainerObj::LoadTextures() {
    m_Texture = nullptr;
    if (const char* name = SheetOf(m_Kind)) {
        Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString(name), true);
        m_Texture = t;
        if (t) t->Release();
    }
    m_Glow = m_Kind == kGoldenChest && !m_Opened ? KryObj::MakeEffect("effects\\chest_glow.vek") : nullptr;
}

// Chest sprites lie in closed and opened pairs, hence 2 * v + o: a type 10 chest of variant 1 that
// is opened draws body 626 + 2 + 1 = 629 over underlay 633. Barrels have no opened picture and
// share one underlay for their three variants, so type 3 with variant 2 is 889 over 625.
u32 KryContainerObj::GetSpriteIndex(u32& underlay) const {
    const u32 v = m_Variant, o = m_Opened ? 1 : 0;
    switch (m_Kind) {
        case 0: underlay = 625; return 622 + v;
        case 1: underlay = 123; return 120 + v;
        case 2: underlay = 57; return 54 + v;
        case 3: underlay = 625; return 887 + v;
        case 10: underlay = 630 + 2 * v + o; return 626 + 2 * v + o;
        case 11: underlay = 116 + 2 * v + o; return 112 + 2 * v + o;
        case 12: underlay = 64 + 2 * v + o; return 60 + 2 * v + o;
        case kGoldenChest: underlay = 80 + 2 * v + o; return 1 + 2 * v + o;
        default: underlay = 0; return 0;
    }
}

f32 KryContainerObj::GetSlotWeight() {
    KryvaneGame* game = KryObj::Game();
    if (!game) return 1.0f;
    if (m_Kind < kFirstChest) return game->GetBarrelSlotWeight();
    return m_Kind == kGoldenChest ? game->GetBossSlotWeight() : game->GetChestSlotWeight();
}

void KryContainerObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32 refIndex) {
    if (m_Kind != kGoldenChest) return;
    RegisterPrize(dungeon, refIndex);
}

// The returned index is kept because later state changes and the reattachment after a load go
// through it. A valid reference point also replaces the variant chosen in Init by the same 3 to 10
// rule, but without the random bit; a negative or too large index leaves Init's choice.
void KryContainerObj::RegisterPrize(KryDungeonBase* dungeon, s32 recordIndex) {
    m_PrizeIndex = KryObj::RegisterPrize(dungeon, this, 2);
    m_PrizeSeen = false;
    if (recordIndex >= 0 && size_t(recordIndex) < dungeon->m_RefPoints.size()) {
        const u8 kind = dungeon->m_RefPoints[size_t(recordIndex)].m_Direction;
        m_Variant = kind >= 3 && kind <= 10 ? 1 : 0;
    }
}

// The saved record holds the prize index but no link from the table back to this object, so the
// link is made anew once the level is loaded.
void KryContainerObj::OnLoaded(KryDungeonBase* dungeon) {
    if (m_Kind == kGoldenChest) KryObj::ReattachPrize(dungeon, this, m_PrizeIndex);
}

void KryContainerObj::NotifyStartGame(KryDungeonBase* dungeon) {
    // A cook-quest barrel outside every cook door has nothing to do in the level.
    if (m_Kind != kCookBarrel || !dungeon) return;
    // With the hook unset no barrel can be placed in an area, so the cook barrels are removed then
    // too. The clear count is lowered along with the removal, or the level would go on counting a
    // barrel that is gone.
    auto area = KryGetDungeonHooks().m_FindCookDoorArea;
    if (area && area(m_X, m_Y)) return;
    if (KryDungeon* level = KryObj::Level(dungeon)) level->DecLevelClearCount();
    dungeon->RemoveObject(this, 0);
}

// Two time steps are in use: the range fade follows the plain dt, while the glow and the hold
// progress follow the dungeon's scaled step, or dt when that step is not positive. At 5 per time
// unit the fade runs its full range in 0.2.
void KryContainerObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    const f32 step = dungeon->m_LastScaledDt > 0 ? dungeon->m_LastScaledDt : dt;
    m_RangeFade = std::clamp(m_RangeFade + (dungeon->IsInActivationRange(this) ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    if (m_Glow) KryObj::StepEffect(m_Glow.get(), step, m_X, m_Y / vs);
    // m_PrizeSeen is a latch, so state 1 is reported once. While the unfolding is active the
    // report waits for a later update.
    if (m_Kind == kGoldenChest && !m_PrizeSeen && !dungeon->m_UnfoldActive &&
        KryObj::HeroWithin(dungeon, m_X, m_Y, 1440000.0f)) {
        KryObj::SetPrizeState(dungeon, m_PrizeIndex, 1);
        m_PrizeSeen = true;
    }
    const bool hovered = KryObj::IsHovered(dungeon, this), selected = KryObj::IsPadSelected(dungeon, this);
    if (!hovered && !selected) return;
    KryObj::SetCursor(m_Kind == 10 || m_Kind == 11 || m_Kind == kGoldenChest ? 104 : 103);
    if (m_Kind == kGoldenChest && !m_Opened) {
        KryDungObj* hero = KryObj::Hero(dungeon);
        const bool holding = hero && KryObj::IsPadUseHeld() && Vek::Root::Get()->IsMouseInputActive() &&
                             !KryObj::HeroInAction(dungeon, 2);
        // At 2 per time unit a hold of 0.5 fills the ring, and letting go drains it at the same
        // rate. A use press while hovered opens the chest without waiting for the ring.
        m_HoldProgress = std::clamp(m_HoldProgress + (holding ? 2.0f : -2.0f) * step, 0.0f, 1.0f);
        if (m_HoldProgress >= 1.0f || (hovered && KryObj::IsUsePressed())) ActOnClick(dungeon);
        return;
    }
    const bool padConfirm = selected && KryObj::IsPadUsePressed() && !KryObj::IsInputBlocked();
    if ((hovered && KryObj::IsUsePressed()) || padConfirm) ActOnClick(dungeon);
}

// A closed golden chest opens here directly, without the achievement step that Act makes. Once
// opened it goes through Act like the others, which skips Open.
void KryContainerObj::ActOnClick(KryDungeonBase* dungeon) {
    if (m_Kind == kGoldenChest && !m_Opened) {
        Open(dungeon);
        KryObj::TurnHeroTo(dungeon, m_X, m_Y);
        return;
    }
    Act(dungeon);
}

void KryContainerObj::Act(KryDungeonBase* dungeon) {
    // Damage may take the barrel out of the dungeon and with it the last outside reference; this
    // one keeps the object alive until the method returns.
    Vek::RefPtr<KryContainerObj> hold(this);
    KryObj::TurnHeroTo(dungeon, m_X, m_Y);
    KryDungeon* level = KryObj::Level(dungeon);
    if (m_Kind < kFirstChest) {
        // Class 0 breaks the barrel at once, with the barrel itself as the source of the hit. The
        // other classes pass it to the hero's attack instead. The achievement sequence advances by
        // the click, whether or not the barrel broke.
        if (KryDungeonGame::Get().GetCharacterClass() == 0) {
            KryDamageRecord hit{1, 0, 0};
            Damage(this, hit, dungeon, 0, 0);
            KryObj::ConsumeInput();
        } else if (KryIPlayer* hero = KryObj::HeroPart(dungeon)) {
            hero->AttackObject(this);
        }
        if (level) level->AdvanceAchievementSequence(1);
        return;
    }
    if (!m_Opened) Open(dungeon);
    if (level) level->AdvanceAchievementSequence(0);
}

// An opened golden chest is not stopped by the first test; for it ActOnClick and Act check
// m_Opened before they call. A new caller has to do the same.
void KryContainerObj::Open(KryDungeonBase* dungeon) {
    if (m_Opened && m_Kind != kGoldenChest) return;
    KryDungeon* level = KryObj::Level(dungeon);
    const bool golden = m_Kind == kGoldenChest;
    if (golden) {
        KryObj::SetPrizeState(dungeon, m_PrizeIndex, 2);
        // Without this, a chest opened before Update had reported it would have its prize set back
        // from state 2 to state 1.
        m_PrizeSeen = true;
        KryCharacter* c = KryObj::Character();
        // The extra card belongs to a character whose reached mod is exactly 0. A failed pick is
        // logged and the chest opens all the same.
        if (c && c->GetReachedMod() == 0.0f) {
            IKryCard* card = c->m_ModeFlag == 2 ? c->PickRandomVariantCard(Vek::GetRandomEngine())
                                                : c->PickRandomCardDrop(Vek::GetRandomEngine());
            if (!card) {
                Vek::Log(Vek::kLogWarning, "Could not create card drop.");
            } else if (dungeon) {
                Vek::RefPtr<KryDropObj> drop(new KryDropObj());
                drop->InitCardDrop(card->GetCardObject(), false);
                drop->SetPos(m_X - 50.0f, m_Y + 40.0f);
                // The card is one more object in the level, so the clear count grows by one before
                // it is added.
                if (level) level->AddLevelClearCount(1);
                dungeon->AddObject(drop.Get(), false);
            }
        }
    }
    KryObj::PlaySound("sound_kry\\chest_open.ogg");
    m_Opened = true;
    DropStuff(dungeon, 0, 0.2f, golden);
    KryObj::ConsumeInput();
    // An opened chest stays in the level but no longer answers to hovering.
    m_Flags &= ~u32(kDungObjHoverable);
    if (golden) {
        SetLightParams(0, Vek::Color(0u), 0, false, false);
        // The glow is flagged rather than destroyed, so Update and Render keep running it. After a
        // load, LoadTextures makes none for an opened chest.
        if (m_Glow) m_Glow->m_Flags |= 1;
    }
}

// Poison acts as one ordinary hit: a barrel breaks at once, a chest ignores it because Damage
// returns 0. The result is false in both cases, whatever the hit did.
bool KryContainerObj::Poison(KryDungObj* source, u8, KryDungeonBase* dungeon, bool) {
    KryDamageRecord hit{1, 0, 0};
    Damage(source, hit, dungeon, 0, 0);
    return false;
}

// The damage record is not read, so a hit of any size breaks a barrel. The result is 1 when it
// broke and 0 when the hit was refused: for a chest, without a dungeon, outside the grid, or when
// the cook-barrel budget is spent.
s32 KryContainerObj::Damage(KryDungObj* source, KryDamageRecord&, KryDungeonBase* dungeon, f32, f32) {
    if (m_Kind >= kFirstChest || !dungeon || !IsInGrid()) return 0;
    if (m_Kind == kCookBarrel) return BreakCookBarrel(source, dungeon);
    return Break(dungeon);
}

// Rolls decide between three ends: an explosion, released drops, or a monster. The reference held
// here keeps the object valid past RemoveObject.
s32 KryContainerObj::Break(KryDungeonBase* dungeon) {
    Vek::RefPtr<KryContainerObj> hold(this);
    KryDungeon* level = KryObj::Level(dungeon);
    const f32 explodeChance = KryObj::DungeonGlobal("barrel_exp_chance");
    const f32 skeletonChance = KryObj::DungeonGlobal("barrel_skel_chance");
    // A barrel with drop slots is kept from exploding, so its loot cannot vanish with it. The slot
    // test comes first, so such a barrel does not use up a random draw here.
    if (m_DropSlots.empty() && KryObj::Draw01() <= explodeChance) {
        dungeon->PlayRandomSoundOfType(KDST_BARREL_EXP, 0, m_X, m_Y, 1.0f, 1.0f);
        KryObj::AddRingShockwave(dungeon, 9, 3, 0, 1, 1, 0, -50.0f, 0, -1.0f, m_X, m_Y);
        if (level) level->DecLevelClearCount();
        LeaveDebris(dungeon, true);
        TryStaffLightning(dungeon);
        KryGameData::AddAchievementProgress(kBarrelAchievement, 1);
        dungeon->RemoveObject(this, 0);
        return 1;
    }
    dungeon->PlayRandomSoundOfType(KDST_BARREL_CRASH, 0, m_X, m_Y, 1.0f, 1.0f);
    // A draw above the chance releases the drops, one at or below it the monster: with a chance of
    // 0.1, a draw of 0.5 drops and 0.05 brings the monster. Achievement progress is given here for
    // a barrel without slots, and not in the monster branch.
    if (KryObj::Draw01() > skeletonChance) {
        if (m_DropSlots.empty()) KryGameData::AddAchievementProgress(kBarrelAchievement, 1);
        DropStuff(dungeon, 1.0f, 0.2f, false);
    } else {
        // Indexed by the barrel type, so type 0 gives 401, type 1 gives 201 and type 2 gives 107.
        // A new barrel type needs its own entry, or the index runs past the array.
        static const u16 kTypes[4] = {401, 201, 107, 401};
        if (KryDungObj* monster = ReleaseMonster(dungeon, kTypes[m_Kind], -100, m_X, m_Y)) {
            // A barrel has a single slot, so passing slot 0 hands over all its loot. Clearing the
            // slots and setting the flag keep the barrel from releasing the same loot again. If no
            // monster was made, the barrel keeps its slots.
            if (!m_DropSlots.empty()) monster->AddDropSlot(GetDropSlot(0));
            m_DropSlots.clear();
            m_Flags |= kDungObjDropsReleased;
        }
        if (level) level->DecLevelClearCount();
        ClearHeroClick(dungeon);
    }
    // The debris copies its position from this object, and so it is made before the barrel is
    // removed.
    LeaveDebris(dungeon, false);
    TryStaffLightning(dungeon);
    dungeon->RemoveObject(this, 0);
    return 1;
}

s32 KryContainerObj::BreakCookBarrel(KryDungObj* source, KryDungeonBase* dungeon) {
    KryDungeon* level = KryObj::Level(dungeon);
    KryFlexiGame* game = KryObj::OpenGame();
    const s32 d = game ? s32(game->GetQuestLevel()) : 0;
    // For difficulties above 1 this is how far the player's starting level lies above the
    // recommended one: level 20 against a cell of 15 gives 5, which is added to monster levels. It
    // is negative for a player below the recommendation.
    const s32 levelOffset = d > 1 ? s32(game->m_PlayerLevelOnStart) - QuestCell("0_min_recomend_lvl", std::min(d, 4)) : 0;
    // Breaks not caused by the player draw on a budget kept by the level, 0.3 apiece. At d = 1 the
    // limit is 0.5, so the budget goes from 0 to 0.3 to 0.6 and a third break is refused, unless
    // the budget has been lowered meanwhile. A refused barrel stays whole; a player's own hit
    // skips the test.
    if (level && !KryAs<KryIPlayer>(source)) {
        if (level->m_ContainerBreakBudget >= 0.4f + 0.1f * f32(d)) return 0;
        level->m_ContainerBreakBudget += 0.3f;
    }
    Vek::RefPtr<KryContainerObj> hold(this);
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    const s32 kind = hooks.m_RollCookBarrelOutcome ? hooks.m_RollCookBarrelOutcome(this) : -1;
    KryDungObj* controller = hooks.m_FindCookDoorArea ? hooks.m_FindCookDoorArea(m_X, m_Y) : nullptr;
    if (kind == 10 || (kind >= 4 && kind <= 9))
        dungeon->PlayRandomSoundOfType(KDST_BARREL_CRASH, 0, m_X, m_Y, 1.0f, 1.0f);
    else if (kind == 2 || kind == 3)
        dungeon->PlayRandomSoundOfType(KDST_BARREL_EXP, 0, m_X, m_Y, 1.0f, 1.0f);
    // The outcome runs while the barrel is still in the dungeon, since missiles and spores are
    // launched from it. Drops and new barrels add themselves to the clear count; the line after
    // takes off the broken barrel, so a dropped key leaves the total unchanged.
    RunCookOutcome(dungeon, kind, controller, d, levelOffset);
    if (level) level->DecLevelClearCount();
    LeaveDebris(dungeon, false);
    TryStaffLightning(dungeon);
    dungeon->RemoveObject(this, 0);
    return 1;
}

// An outcome outside 1..10, such as the -1 used without a roll hook, does nothing and the barrel
// merely breaks.
void KryContainerObj::RunCookOutcome(KryDungeonBase* dungeon, s32 kind, KryDungObj* controller, s32 d,
                                     s32 levelOffset) {
    KryDungeon* level = KryObj::Level(dungeon);
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    // Kind, value and sprite are written after SetGoldAmount, so these are the values that stand.
    auto addDrop = [&](u16 value, u16 sprite, u8 type) {
        Vek::RefPtr<KryDropObj> drop(new KryDropObj());
        drop->SetGoldAmount(1);
        drop->m_Kind = type;
        drop->m_Value = value;
        drop->m_Sprite = sprite;
        drop->SetPos(m_X, m_Y);
        dungeon->AddObject(drop.Get(), false);
        if (level) level->AddLevelClearCount(1);
    };
    switch (kind) {
        case 10: {
            u32 k = rng.NextBelow(3);
            KryCharacter* c = KryObj::Character();
            // A character at full health gets mana orbs, even when mana is full too, because
            // health is tested first. Full mana alone gives health orbs. Otherwise the roll
            // stands, with 2 meaning an even mix. The number of orbs is 5 to 24.
            if (c && c->m_HitPoints >= c->GetEffectiveMaxHitPoints())
                k = 1;
            else if (c && c->m_Mana >= c->GetEffectiveMaxMana())
                k = 0;
            const u32 n = 5 + rng.NextBelow(20);
            for (u32 i = 0; i < n; ++i) {
                const bool health = k == 0 ? true : k == 1 ? false : rng.NextBelow(10) < 5;
                Vek::RefPtr<KryDroppedOrbObj> orb(new KryDroppedOrbObj());
                orb->Launch(health, 0, m_X, m_Y, 10.0f, 40.0f);
                dungeon->AddObject(orb.Get(), false);
            }
            break;
        }
        case 1: addDrop(0, 117, KryDropObj::kQuestKey); break;
        case 2:
        case 3: {
            KryObj::AddRingShockwave(dungeon, 1, 3, 0, kind == 2 ? f32(d) : 1.0f, 1, 0, -50.0f, 0, -1.0f, m_X, m_Y);
            dungeon->AddDecalOnPos({m_X, m_Y}, DECAL_CRATER, 10.0f, 0.0f, true, false);
            if (kind == 3) {
                const s32 damage = QuestCell("cook_fireball_dmg", std::min(d, 4));
                // A ring of eight fireballs, counted exactly in every build.
                for (s32 i = 0; i < 8; ++i) {
                    // 0.785 is about an eighth of a turn in radians. For i = 2 the angle is 1.57,
                    // so the aim point lies one unit from the barrel along x.
                    const f32 a = 0.785f * f32(i);
                    Vek::RefPtr<KryDungObj> made = KryCreateDungObj(KryClassName::kMissile);
                    if (KryIMissile* missile = KryAs<KryIMissile>(made.Get())) {
                        // The damage is passed as a signed byte, so it is capped at 127 to keep it
                        // from wrapping to a negative number.
                        missile->ShootFrom(this, 7, s8(std::min<s32>(damage, 127)), false, 0, 0, 1.0f,
                                           {m_X + std::sin(a), m_Y + std::cos(a)});
                        dungeon->AddObject(made.Get(), false);
                    }
                }
            }
            break;
        }
        case 4: {
            const s32 placed = SpawnQuestBarrels(dungeon, d + 2, controller, m_X, m_Y, kCookBarrel, 120.0f);
            // The controller is told the net change, the new barrels less the one breaking now: at
            // d = 1 three are asked for, and if all find room the count rises by 2.
            if (auto add = KryGetDungeonHooks().m_AddCookBarrels; add && controller) add(controller, placed - 1);
            break;
        }
        case 5: {
            std::vector<u16> candidates = {605, 409, 408};
            if (d >= 2) candidates.push_back(504);
            if (d >= 3) candidates.push_back(107);
            if (d >= 4) candidates.push_back(613);
            const u16 type = candidates[rng.NextBelow(u32(candidates.size()))];
            KryFlexiGame* game = KryObj::OpenGame();
            s32 lvl = levelOffset + std::min(s32(game ? game->m_PlayerLevelOnStart : 0) - d, 13);
            // Each candidate above has its own level here, raised by the offset: type 107 with an
            // offset of 5 gives 29. A candidate added without a case would keep the level computed
            // before the switch.
            switch (type) {
                case 605: lvl = levelOffset + 8; break;
                case 409: lvl = levelOffset + 11; break;
                case 408: lvl = levelOffset + 10; break;
                case 504: lvl = levelOffset + 17; break;
                case 107: lvl = levelOffset + 24; break;
                case 613: lvl = levelOffset + 29; break;
                default: break;
            }
            auto radiusOf = KryGetDungeonHooks().m_GetMonsterTypeRadius;
            const f32 r = radiusOf ? radiusOf(type) : 20.0f;
            // The monster appears on the spot if it fits there. Otherwise a spark carries it to a
            // point up to 140 to either side and 80 to 180 further along y. One random word serves
            // both axes: 300 gives -121 and +178.
            if (!dungeon->IsPointOnFloor(m_X, m_Y) || dungeon->TestWallsInRadius(m_X, m_Y, r) ||
                dungeon->FindObjectInRadius(0, m_X, m_Y, r)) {
                const u32 w = KryObj::Draw();
                SendSpark(dungeon, type, lvl, false, m_X, m_Y, m_X + f32(w % 281) - 140.0f, m_Y + f32(w % 101) + 80.0f);
            } else {
                ReleaseMonster(dungeon, type, lvl, m_X, m_Y);
            }
            ClearHeroClick(dungeon);
            break;
        }
        case 6: {
            // Rolled once for the three sparks: with an offset of 3 and d = 3 the level is 7 or 5.
            // It can fall below 1 for a low offset, hence the lower bound at the call.
            const s32 bossLevel = (rng.NextBelow(100) < 50 ? levelOffset + 6 : levelOffset + 4) + 1 - d;
            std::vector<Vek::Point2D_s32> area;
            if (auto poly = KryGetDungeonHooks().m_GetCookDoorPolygon; poly && controller) poly(controller, area);
            for (s32 i = 0; i < 3; ++i) {
                f32 px = m_X, py = m_Y;
                // Points are drawn in a square and rejected outside the circle or the door
                // polygon; an offset of (110, 110) is about 156 away and fails. After 100 misses
                // the last point drawn is used anyway. Fewer than three polygon points switch the
                // area test off.
                for (s32 tries = 0; tries < 100; ++tries) {
                    px = m_X + Vek::RandFloat(-120.0f, 120.0f);
                    py = m_Y + Vek::RandFloat(-120.0f, 120.0f);
                    const f32 dx = px - m_X, dy = py - m_Y;
                    if (dx * dx + dy * dy > 120.0f * 120.0f) continue;
                    if (area.size() >= 3 && !Kry::PointInPolygon({px, py}, area.data(), u32(area.size()))) continue;
                    break;
                }
                const u32 w = KryObj::Draw();
                SendSpark(dungeon, 1, std::max(1, bossLevel), true, px, py, m_X + f32(w % 281) - 140.0f,
                          m_Y + f32(w % 101) + 80.0f);
            }
            ClearHeroClick(dungeon);
            break;
        }
        case 7:
            if (level) level->ThrowSpores(this, 1, false, m_X, m_Y, 0, 0);
            break;
        case 8:
            ClearHeroClick(dungeon);
            if (level) level->SpawnMonstersAroundPointJump(150.0f, 501, 2 * d + 4, true, -100, m_X, m_Y);
            break;
        case 9: addDrop(1, 121, KryDropObj::kGoldCoin); break;
        default: break;
    }
}

void KryContainerObj::LeaveDebris(KryDungeonBase* dungeon, bool exploded) {
    Vek::RefPtr<KryBarrelCrushObj> crush(new KryBarrelCrushObj());
    crush->Init(this, exploded, dungeon);
    dungeon->AddObject(crush.Get(), false);
}

// The bolts number one less than the staff card's state: state 4 throws 3, states 0 and 1 throw
// none. Without a game the chance is 0.
void KryContainerObj::TryStaffLightning(KryDungeonBase* dungeon) {
    KryvaneGame* game = KryObj::Game();
    const f32 chance = game ? game->m_PassiveBonus.Float(KryPassiveBonusRecord::LegendChanceWord(kBarrelLightningLegend)) : 0.0f;
    if (KryObj::Draw01() > chance) return;
    IKryCard* staff = KryObj::CardOfClass(kStaffOfLightning, "KryStaffOfLightning");
    if (!staff) return;
    const u8 state = KryObj::CardState(staff);
    const s32 n = state >= 2 ? s32(state) - 1 : 0;
    if (n > 0)
        if (KryDungeon* level = KryObj::Level(dungeon)) level->ThrowElectricBolts(nullptr, true, n, GetPos(), true);
}

// Every barrel gets up to four rings of ten attempts, and one that finds no room is left out, so
// the result may be below the count. Callers must use the result, not the number they asked for.
s32 KryContainerObj::SpawnQuestBarrels(KryDungeonBase* dungeon, s32 count, KryDungObj* controller, f32 x, f32 y,
                                       u8 type, f32 radius) {
    if (!dungeon || count <= 0) return 0;
    dungeon->PlayDungSoundByName("sound_kry\\cast_cast.ogg", 0, x, y, 0.7f, 1.0f);
    std::vector<Vek::Point2D_s32> area;
    if (auto poly = KryGetDungeonHooks().m_GetCookDoorPolygon; poly && controller) poly(controller, area);
    const f32 typeRadius = type >= kFirstChest ? 35.0f : 25.0f;
    s32 placed = 0;
    for (s32 n = 0; n < count; ++n) {
        f32 r = std::min(radius, 120.0f);
        bool done = false;
        for (s32 ring = 0; ring < 4 && !done; ++ring) {
            for (s32 attempt = 0; attempt < 10 && !done; ++attempt) {
                f32 px = x, py = y;
                for (s32 draw = 0; draw < 64; ++draw) {
                    px = Vek::RandFloat(x - r, x + r);
                    py = Vek::RandFloat(y - r, y + r);
                    const f32 dx = px - x, dy = py - y;
                    if (dx * dx + dy * dy > r * r) continue;
                    if (area.size() >= 3 && !Kry::PointInPolygon({px, py}, area.data(), u32(area.size()))) continue;
                    break;
                }
                // This test also catches a point left over when the 64 draws above found none
                // inside the circle and area, but it checks floor, walls and other objects, not
                // the area.
                if (!dungeon->IsPointOnFloor(px, py) || dungeon->TestWallsInRadius(px, py, typeRadius) ||
                    dungeon->FindObjectInRadius(0, px, py, typeRadius))
                    continue;
                Vek::RefPtr<KryContainerObj> barrel(new KryContainerObj());
                barrel->Init(type, Vek::GetRandomEngine(), 0, false, px, py);
                if (!dungeon->AddObject(barrel.Get(), false)) continue;
                if (KryDungObj* fx = dungeon->AddFxToObj("effects\\barrel_collect.vek", barrel.Get(), true, true))
                    fx->m_Flags |= barrel->m_Flags & kDungObjPlayerStep;
                ++placed;
                done = true;
            }
            // The search widens by a quarter of what the radius has beyond 120: a radius of 200 is
            // searched at 120, 140, 160 and 180. With the cook quest's 120 the four rings are the
            // same size.
            if (!done) r += (radius - 120.0f) * 0.25f;
        }
    }
    // The clear count is raised here for the whole batch, so callers must not add the new barrels
    // again.
    if (KryDungeon* level = KryObj::Level(dungeon)) level->AddLevelClearCount(placed);
    return placed;
}

void KryContainerObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon) return;
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    const f32 y = m_Y / vs;
    u32 underlay = 0;
    const u32 body = GetSpriteIndex(underlay);
    // An opened chest is drawn at full brightness, while barrels and closed chests take their grey
    // from the range fade.
    const u8 b = m_Opened && IsChest() ? 255 : KryObj::HighlightGrey(m_RangeFade);
    m_Texture->DrawSprite(m_X, y, underlay, 0, 2.0f, 2.0f, 0, Vek::Color(0xFFFFFFFFu));
    if (KryObj::IsHovered(dungeon, this) || KryObj::IsPadSelected(dungeon, this)) {
        // The outline is the body drawn four times in a constant colour, one unit off in each
        // direction, and the real body then covers the middle. The combine mode has to go back to
        // 1 first, or the body would be drawn in the outline's mode.
        Vek::Graphics::SetTextureCombineMode(2);
        Vek::Graphics::SetTextureConstantColor(kOutlineColors[m_OutlineColor % kOutlineColorCount].m_Value);
        for (const Vek::Point2D_f32 d : {Vek::Point2D_f32{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            m_Texture->DrawSprite(m_X + d.m_X, y + d.m_Y, body, 0, 1.0f, 1.0f, 0, Vek::Color(0xFF000000u));
        Vek::Graphics::SetTextureCombineMode(1);
    }
    m_Texture->DrawSprite(m_X, y, body, 0, 1.0f, 1.0f, 0, Vek::Color(b, b, b, 255));
    if (m_Glow) {
        Vek::Graphics::SetBlendMode(1);
        m_Glow->FlushPendingUpdate(0, m_X, y, 0, 1.0f);
    }
    if (m_Kind == kGoldenChest && !m_Opened && KryObj::IsPadSelected(dungeon, this))
        KryObj::DrawHoldRing(dungeon, m_X - 30.0f, y - 30.0f, m_HoldProgress);
}

// No dungeon is at hand here, so the vertical scale comes from the target's proportions: 1600 by
// 800 gives 2 and halves y. A target of zero height is refused because it would be the divisor.
void KryContainerObj::RenderPreview(VekTime, const Vek::Point2D_s32& target) {
    if (!m_Texture || target.m_Y == 0) return;
    const f32 y = m_Y / (f32(target.m_X) / f32(target.m_Y));
    u32 underlay = 0;
    const u32 body = GetSpriteIndex(underlay);
    m_Texture->DrawSprite(m_X, y, underlay, 0, 2.0f, 2.0f, 0, Vek::Color(0xFFFFFFFFu));
    m_Texture->DrawSprite(m_X, y, body, 0, 1.0f, 1.0f, 0, Vek::Color(0xFFFFFFFFu));
}

bool KryContainerObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    if (!m_Texture) return false;
    u32 underlay = 0;
    return HitTestSprite(dungeon, boundsTest, pixelTest, m_Texture.Get(), GetSpriteIndex(underlay), 15, 1.0f, 1.0f, x, y);
}

// One chain of calls both saves and loads, so the order of fields is the save format.
bool KryContainerObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon) || !SerializeHolderSlots(ser)) return false;
    Vek::BlockIO io(ser);
    io.U8(m_Kind).U8(m_Variant).Bool(m_Opened);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // Loaded types must be 0 to 3, 10 to 12 or the golden chest, and variants at most 2. The
        // check stands before LoadTextures so that a damaged record fails instead of picking a
        // sheet or sprite from bad numbers.
        if ((m_Kind >= 4 && m_Kind < kFirstChest) || (m_Kind > 12 && m_Kind != kGoldenChest) || m_Variant > 2) {
            Vek::Log(Vek::kLogError, "KryContainerObj::Serialize -> bad type %u or variant %u", m_Kind, m_Variant);
            return false;
        }
        LoadTextures();
    }
    return io.U8(m_PrizeIndex).Bool(m_PrizeSeen).Ok();
}

/*
 * Serves spell code with table values, easing curves, effects and searches for objects round a
 * point. Values are read from the dungeon's globals table first and from the general one after it,
 * and CachedDungeonValue remembers them between calls. MonstersWithin and IntactContainersWithin
 * filter the result of ObjectsWithin, while NearestMonster makes its own pass and keeps one
 * candidate. The functions that add objects give back the level's object, or null when there is no
 * level or it refuses the object.
 */
#include "game/spells/kry_spell_support.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "launcher/core/lum_mod_config.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace KrySpells {

// The one instance is made on the first call and handed out by reference, so a change made through
// it is seen by later callers.
GameValues& Values() {
    static GameValues values;
    return values;
}

namespace {

f32 Cell(Vek::DataMatrix* table, const char* row) {
    // A missing table or row reads as 0, the same as a cell that holds 0.
    if (!table || table->GetRow(row, true) < 0) return 0.0f;
    return table->GetFloatByLabel(row, "Value");
}

}  // namespace

f32 DungeonValue(const char* row) {
    KryvaneGame* game = KryvaneGame::Get();
    if (!game) return 0.0f;
    // The presence of the row decides, not its value: a dungeon row holding 0 still hides the row
    // of the same name in the general table.
    if (Vek::DataMatrix* t = game->m_DungeonGlobalsTable.Get(); t && t->GetRow(row, true) >= 0) return Cell(t, row);
    return Cell(game->m_GlobalsTable.Get(), row);
}

f32 CachedDungeonValue(const char* row, f32 fallback) {
    struct Entry {
        const void* m_Table = nullptr;
        f32 m_Value = 0;
    };
    static std::map<std::string, Entry> cache;
    KryvaneGame* game = KryvaneGame::Get();
    const void* table = game ? static_cast<const void*>(game->m_DungeonGlobalsTable.Get()) : nullptr;
    // Each row name has its own entry, which starts with a null table, so the first lookup with a
    // table loaded reads the value.
    Entry& e = cache[row];
    if (!table) return fallback;
    // The table's address marks the age of the entry: another table makes the value be read again,
    // but a cell changed within the same table goes unnoticed.
    if (e.m_Table != table) {
        e.m_Table = table;
        e.m_Value = DungeonValue(row);
    }
    // A value of 0 or less counts as missing. The fallback is not stored, so callers may pass
    // different ones for the same row.
    return e.m_Value > 0 ? e.m_Value : fallback;
}

f32 GlobalValue(const char* row) {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? Cell(game->m_GlobalsTable.Get(), row) : 0.0f;
}

// A draw of 0.25 between 2 and 6 gives 3.
f32 Rand(f32 lo, f32 hi) { return lo + (hi - lo) * Vek::GetRandomEngine().NextFloat01(); }

// A bound of 0 gives 0 without touching the random engine.
u32 RandBelow(u32 n) { return n ? Vek::GetRandomEngine().NextBelow(n) : 0; }

f32 DistSq(Vek::Point2D_f32 a, Vek::Point2D_f32 b) {
    const f32 dx = a.m_X - b.m_X, dy = a.m_Y - b.m_Y;
    return dx * dx + dy * dy;
}

f32 Length(Vek::Point2D_f32 v) { return std::sqrt(v.m_X * v.m_X + v.m_Y * v.m_Y); }

Vek::Point2D_f32 Unit(Vek::Point2D_f32 v) {
    const f32 len = Length(v);
    return len > 0 ? Vek::Point2D_f32{v.m_X / len, v.m_Y / len} : v;
}

// Takes progress from 0 to 1, unlike KrySpellKit::EaseInOut2, which runs to 2. A quarter of the
// way gives 0.125, half 0.5 from either branch, and three quarters 0.875.
f32 EaseInOutQuad(f32 u) { return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u); }

// The same curve as KrySpellKit::BackOut, but taking the plain progress: 0 gives 0, 0.5 about
// 1.088 and 1 gives 1.
f32 EaseOutBack(f32 u) {
    const f32 v = u - 1.0f;
    return v * v * (2.70158f * v + 1.70158f) + 1.0f;
}

f32 VerticalScale(const KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

KryDungeon* Level(KryDungeonBase* dungeon) { return Vek::VekCast<KryDungeon>(dungeon); }

KryDungObj* Player(KryDungeonBase* dungeon) { return dungeon ? dungeon->GetPlayer() : nullptr; }

void PlayCategory(KryDungeonBase* dungeon, s32 category, Vek::Point2D_f32 at, f32 volume, f32 pitch) {
    if (!dungeon) return;
    KryDungSoundEntry entry = dungeon->GetRandomSound(category);
    if (!entry.m_Sound) return;
    dungeon->PlayDungSound(entry.m_Sound.Get(), at, volume, pitch, 0.0f, entry.m_Priority);
}

void PlayAt(KryDungeonBase* dungeon, const char* file, Vek::Point2D_f32 at, f32 volume, f32 pitch, f32 delay) {
    // The delay is the last parameter here but the second one of the level's call.
    if (dungeon) dungeon->PlayDungSoundByName(file, delay, at.m_X, at.m_Y, volume, pitch);
}

KryDungObj* FxOnObj(KryDungeonBase* dungeon, const char* effect, KryDungObj* obj, bool inFront, u32 addFlags) {
    if (!dungeon || !obj) return nullptr;
    KryDungObj* fx = dungeon->AddFxToObj(effect, obj, true, inFront, 0.0f, false);
    // The flags are added to those the level has set on the effect, none of which is cleared.
    if (fx) fx->m_Flags |= addFlags;
    return fx;
}

KryDungObj* FxAt(KryDungeonBase* dungeon, const char* effect, Vek::Point2D_f32 at, u32 addFlags) {
    if (!dungeon) return nullptr;
    KryDungObj* fx = dungeon->AddFxOnPos(effect, at, 0.0f, false);
    if (fx) fx->m_Flags |= addFlags;
    return fx;
}

KryShockwave2Obj* Shockwave(KryDungeonBase* dungeon, u8 kind, u8 sizeClass, u8 options, u8 damage, u8 owner,
                            f32 delay, f32 extraSize, f32 extraSpeed, Vek::Point2D_f32 at, KryDungObj* tracked1,
                            KryDungObj* tracked2) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj());
    wave->Setup(dungeon, kind, sizeClass, options, damage, owner, delay, extraSize, extraSpeed, -1.0f, at.m_X,
                at.m_Y);
    // The flag and the tracked objects are set before AddObject, so the wave enters the level
    // complete.
    wave->m_Flags |= kDungObjIgnoreGameSpeed;
    if (tracked1) wave->AddTrackedObj(tracked1);
    if (tracked2) wave->AddTrackedObj(tracked2);
    return dungeon->AddObject(wave.Get(), false) ? wave.Get() : nullptr;
}

void SwingOver(KryDungeonBase* dungeon, KryDungObj* monster, u32 look, u32 flags, u16 amount, u8 element, f32 value) {
    KryDungeon* level = Level(dungeon);
    if (!level || !monster) return;
    // The level takes the five values as floats in this fixed order. Whole numbers in look and
    // flags stay exact up to 16777216; larger ones may be rounded.
    const f32 values[5] = {f32(look), f32(flags), f32(amount), f32(element), value};
    level->AddSwistOverEnemy(1.0f, monster, values);
}

void FloatingText(KryDungeonBase* dungeon, KryDungObj* at, const char* key, u32 color, f32 height, f32 time) {
    if (!dungeon || !at) return;
    Vek::RefPtr<KryTextObj> text(new KryTextObj(KryHero::Text(key), Vek::Color(color), height, time));
    text->SetPos(at->m_X, at->m_Y - 1.0f);
    dungeon->AddObject(text.Get(), false);
}

bool IsTargetableMonster(KryDungObj* obj) { return KryHero::IsTargetable(obj); }

bool IsIntactContainer(KryDungObj* obj) {
    KryIContainer* c = KryAs<KryIContainer>(obj);
    return c && c->GetContainerKind() <= 3 && !c->IsOpened();
}

void SetFireAt(KryDungeonBase* dungeon, Vek::Point2D_f32 at) {
    KryDungeon* level = Level(dungeon);
    if (!level) return;
    // Raising the maximum to at least the minimum keeps the span below at 1 or more, so the
    // unsigned conversion cannot wrap. With 5 and 8 the draw is below 4 and the fire lasts 5 to 8
    // ticks.
    const s32 lo = s32(GlobalValue("fire_ticks_min")), hi = std::max(lo, s32(GlobalValue("fire_ticks_max")));
    const s32 ticks = lo + s32(RandBelow(u32(hi - lo + 1)));
    level->AddFireOnPos(ticks, true, false, at.m_X, at.m_Y, 1.0f);
}

void Shake(KryDungeonBase* dungeon, f32 amount, f32 time) {
    if (!dungeon) return;
    const LumModConfig* config = LumModConfig::GetIfExists();
    // Shaking is suppressed only by a config that turns it off; without a config it stays on.
    if (config && !config->m_DungeonShaking) return;
    // Amounts add up while the kick time is replaced: two shakes of 0.5 leave 1.0 on the quake
    // timer and the second call's time.
    dungeon->m_QuakeTimer += amount;
    dungeon->m_ShakeKickTimer = time;
}

std::vector<KryDungObj*> ObjectsWithin(KryDungeonBase* d, Vek::Point2D_f32 at, f32 radius, bool touching,
                                       u32 excludeFlags) {
    std::vector<KryDungObj*> out;
    // With touching set, the search is widened by 200 so that large objects centred outside the
    // radius are visited too. The test then allows the sum of both radii: 100 and an object of 30
    // reach 130.
    ForObjectsNear(d, at, radius + (touching ? 200.0f : 0.0f), [&](KryDungObj* o) {
        if (o->m_Flags & excludeFlags) return;
        const f32 r = radius + (touching ? o->m_Radius : 0.0f);
        if (DistSq(o->GetPos(), at) <= r * r) out.push_back(o);
    });
    return out;
}

KryDungObj* NearestMonster(KryDungeonBase* d, Vek::Point2D_f32 at, f32 radius, bool targetable) {
    KryDungObj* best = nullptr;
    f32 bestSq = radius * radius;
    ForObjectsNear(d, at, radius, [&](KryDungObj* o) {
        if (!KryAs<KryIMonster>(o) || (targetable && !IsTargetableMonster(o))) return;
        const f32 q = DistSq(o->GetPos(), at);
        // The bound shrinks with each find. Since equality passes, a monster exactly on the radius
        // counts, and of two equally near the later one visited wins.
        if (q <= bestSq) {
            best = o;
            bestSq = q;
        }
    });
    return best;
}

std::vector<KryDungObj*> MonstersWithin(KryDungeonBase* d, Vek::Point2D_f32 at, f32 radius) {
    std::vector<KryDungObj*> out;
    // Touching is false, so a monster counts by its centre; its size plays no part.
    for (KryDungObj* o : ObjectsWithin(d, at, radius, false))
        if (KryAs<KryIMonster>(o)) out.push_back(o);
    return out;
}

std::vector<KryDungObj*> IntactContainersWithin(KryDungeonBase* d, Vek::Point2D_f32 at, f32 radius) {
    std::vector<KryDungObj*> out;
    for (KryDungObj* o : ObjectsWithin(d, at, radius, false))
        if (IsIntactContainer(o)) out.push_back(o);
    return out;
}

bool IsSegmentClear(KryDungeonBase* d, Vek::Point2D_f32 a, Vek::Point2D_f32 b) {
    return KryMonsterLevel::IsLineClear(d, a.m_X, a.m_Y, b.m_X, b.m_Y);
}

f32 PathDistanceSq(KryDungeonBase* d, Vek::Point2D_f32 at) {
    // Without a path the result is a huge distance, so a comparison for nearness to the path fails
    // and does not take the point as lying on it.
    if (!d || d->m_PathNodes.empty()) return 1e30f;
    return DistSq(d->GetNearestPointOnPath(at.m_X, at.m_Y), at);
}

}  // namespace KrySpells

/*
 * Flies a carrot along an arc to a pot and turns the landing into a wave of monsters. Launch works
 * out the start, arc and flight time and passes them to Setup; Update then raises the progress
 * from 0 to 1 and moves the object along the line to the pot, while Height lifts only what is
 * drawn. The step that reaches 1 calls Land, which splits the pot, spawns the parts listed by
 * ComposeWave and removes the carrot. If the pot is lost on the way, the carrot goes without a
 * wave.
 */
#include "game/quests/kry_cook_carrot.h"

#include "engine/core/root/random.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_cook_pot.h"
#include "game/objects/kry_object_services.h"
#include "game/quests/kry_quest_summon.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryCookCarrotObj, "KryCookCarrotObj",
                    Vek::ClassSpec<KryCookCarrotObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// The column of a quest level in the tables by quest level: 0 for the
// levels outside 2..5.
size_t Column(u8 q) { return q >= 2 && q <= 5 ? size_t(q - 1) : 0; }

// With no character or no open game the level is 0, which Column maps to the first column of the
// wave tables.
u8 QuestLevel() {
    KryCharacter* ch = Character();
    KryFlexiGame* game = ch ? ch->GetOpenGame() : nullptr;
    return game ? game->GetQuestLevel() : 0;
}

// b - (s - r): the quest's level against the hero's level at the start.
s32 LevelAdjustment(u8 q) {
    static const s32 kBase[6] = {0, 0, 2, 3, 4, 4};
    const s32 b = q <= 5 ? kBase[q] : 0;
    if (q <= 1) return b;
    KryCharacter* ch = Character();
    KryFlexiGame* game = ch ? ch->GetOpenGame() : nullptr;
    KryvaneGame* root = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    char col[8];
    // The column stops at 4, so quest level 5 reads the same recommended level as 4. Land
    // subtracts the result from each part's term: at quest level 3, a recommended level of 20 and
    // a hero who started at 25 give 3 - (25 - 20) = -2, and a term of 7 becomes 9.
    std::snprintf(col, sizeof col, "%d", std::min<s32>(q, 4));
    const s32 r = root ? s32(KryObj::TableCell(root->m_QuestsTable.Get(), "0_min_recomend_lvl", col)) : 0;
    const s32 s = game ? s32(game->m_PlayerLevelOnStart) : 0;
    return b - (s - r);
}

}  // namespace

KryCookCarrotObj::KryCookCarrotObj() {
    m_Radius = 20.0f;
    m_Flags = 0x1950;
    m_Glow = KryObj::MakeEffect("effects\\mana_orb_fx.vek");
}

KryCookCarrotObj::~KryCookCarrotObj() = default;

u8 KryCookCarrotObj::BoundKind(u8 kind) {
    // The cook's count runs below zero as a byte: those are the first kind.
    if (kind >= 128) return 0;
    // 6 to 127 become 5, so ComposeWave can index its tables with the result unchecked.
    return std::min(kind, kLastKind);
}

void KryCookCarrotObj::Setup(KryDungObj* pot, Vek::Point2D_f32 start, u8 kind, f32 height, f32 flightTime) {
    m_Pot.Reset(pot);
    m_Start = start;
    SetPos(start.m_X, start.m_Y);
    m_Kind = BoundKind(kind);
    m_ArcHeight = height;
    m_Duration = flightTime;
    m_Progress = 0;
}

// The flight starts 50 above the given point. A distance of 600 gives an arc of 360 and a flight
// of 2 seconds. Without a pot both are zero, and the first Update removes the carrot.
void KryCookCarrotObj::Launch(KryDungObj* pot, u8 kind, f32 x, f32 y) {
    const Vek::Point2D_f32 start{x, y - 50.0f};
    const f32 d = pot ? std::sqrt((pot->m_X - start.m_X) * (pot->m_X - start.m_X) +
                                  (pot->m_Y - start.m_Y) * (pot->m_Y - start.m_Y))
                      : 0.0f;
    Setup(pot, start, kind, 0.6f * d, d / 300.0f);
}

// The sine is zero at both ends and the linear term ends at 80, so the carrot comes in 80 above
// the floor point, the height at which Land places its explosion. With an arc of 360, halfway is
// 360 + 40 = 400.
f32 KryCookCarrotObj::Height() const { return m_ArcHeight * std::sin(kPi * m_Progress) + 80.0f * m_Progress; }

bool KryCookCarrotObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_Progress).Point(m_Start).F32(m_ArcHeight).F32(m_Duration).U8(m_Kind);
    if (!io.Ok() || !SerializeRef(dungeon, ser, m_Pot)) return false;
    // The carrot flies until its progress, at one per duration, reaches 1.
    if (!KrySavedRange(io.Loading(), "KryCookCarrotObj::Serialize")
             .Real("duration", m_Duration, -1.0e6f, 60.0f)
             .Place("start", m_Start)
             .Place("arc height", m_ArcHeight)
             .Ok())
        return false;
    // The kind is bounded again because a loaded byte did not pass through Setup, and the progress
    // is clamped because Update and Height expect 0 to 1.
    if (io.Loading()) {
        m_Kind = BoundKind(m_Kind);
        m_Progress = std::clamp(m_Progress, 0.0f, 1.0f);
    }
    return true;
}

void KryCookCarrotObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    KryDungObj* pot = m_Pot.Get();
    const f32 before = m_Progress;
    // A duration of zero or less completes the flight in a single step instead of dividing by it.
    m_Progress += m_Duration > 0 ? dt / m_Duration : 1.0f;
    // This comes before the landing test, so a pot that vanishes in the very last step still
    // cancels the wave.
    if (!pot || !pot->IsInGrid()) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    // The value from before the step lets Land run only when the progress crosses 1. Land removes
    // the carrot, hence the return straight after it.
    if (before < 1.0f && m_Progress >= 1.0f) {
        m_Progress = 1.0f;
        Land(dungeon);
        return;
    }
    m_Progress = std::min(m_Progress, 1.0f);
    m_Spin += 8.0f * dt;
    if (m_Glow) m_Glow->Update(dt, 0, m_X, m_Y / VerticalScale(dungeon) - Height(), 0, 1.0f);
    // The end point is read from the pot on each step, so the path bends towards a pot that has
    // moved.
    const Vek::Point2D_f32 at{m_Start.m_X + (pot->m_X - m_Start.m_X) * m_Progress,
                              m_Start.m_Y + (pot->m_Y - m_Start.m_Y) * m_Progress};
    if (IsInGrid())
        dungeon->MoveObject(this, at.m_X - m_X, at.m_Y - m_Y);
    else
        SetPos(at.m_X, at.m_Y);
}

void KryCookCarrotObj::RenderFront(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->m_DungeonTexture) return;
    // The same formula places the glow in Update; change both together, or the glow drifts off the
    // sprite.
    const f32 y = m_Y / VerticalScale(dungeon) - Height();
    dungeon->m_DungeonTexture->DrawSprite(m_X, y, 389, m_Spin, 1.0f, 1.0f, 0, Vek::Color(0xFFFFFFFFu));
    KryDungeonBase::QueueSpriteDraw(m_X, y, 255, 2.0f, 0xFFFF9B9Bu);
    if (m_Glow) m_Glow->FlushPendingUpdate(0, m_X, y, 0, 1.0f);
}

// Only lists the parts and touches no dungeon. The terms are raw, and Land applies the level
// adjustment. A count may be zero, as for type 301 in the first column, and Land then spawns
// nothing for that part.
std::vector<KryCarrotWavePart> KryCookCarrotObj::ComposeWave(u8 kind, u8 q) {
    std::vector<KryCarrotWavePart> out;
    auto group = [&](u16 type, s32 count, s32 term, f32 radius) { out.push_back({false, type, count, term, radius}); };
    auto sparks = [&](u16 type, s32 n, s32 term) { out.push_back({true, type, n, term, 0}); };
    const size_t c = Column(q);
    switch (BoundKind(kind)) {
        case 0:
            group(606, 3, 12, 300);
            if (q == 2) group(604, 3, 7, 320);
            if (q == 3) {
                group(604, 4, 7, 320);
                group(610, 4, 20, 340);
            }
            if (q == 4) {
                group(604, 4, 5, 320);
                group(610, 4, 20, 340);
                group(611, 4, 20, 340);
                group(606, 4, 20, 340);
            }
            if (q == 5) {
                group(604, 3, 32, 320);
                group(610, 3, 32, 340);
                group(611, 3, 20, 360);
                group(506, 3, 20, 380);
                group(606, 3, 32, 300);
            }
            sparks(403, q == 3 || q == 4 ? 4 : 3, 6);
            break;
        case 1: {
            static const s32 kSparks[5] = {2, 5, 7, 10, 10}, k502[5] = {3, 6, 8, 10, 10}, k301[5] = {0, 2, 4, 4, 4},
                             k501a[5] = {0, 5, 8, 8, 12}, k501b[5] = {0, 2, 4, 6, 6};
            // Quest level 3 is column 2: 7 sparks, 8 of type 502, 4 of type 301, and 8 plus 4 of
            // type 501.
            sparks(406, kSparks[c], 10);
            group(502, k502[c], 16, 300);
            group(301, k301[c], 20, 320);
            group(501, k501a[c], 5, 340);
            group(501, k501b[c], 5, 340);
            break;
        }
        case 2: {
            static const s32 k202[5] = {0, 4, 6, 6, 8}, k205[5] = {0, 2, 3, 4, 5};
            sparks(408, q < 2 ? 3 : 5, 12);
            group(202, k202[c], 15, 300);
            group(205, k205[c], 16, 300);
            break;
        }
        default: {
            struct Series {
                u16 m_Type;
                s32 m_Term;
            };
            static const std::vector<Series> kSeries[3] = {
                {{408, 10}, {403, 4}, {402, 2}, {408, 10}},
                {{604, 6}, {610, 20}, {602, 12}, {602, 12}, {613, 29}},
                {{705, 30}, {703, 9}, {703, 9}, {702, 6}, {408, 9}, {409, 12}}};
            static const s32 kCounts[3][5] = {{2, 2, 3, 3, 4}, {2, 0, 2, 3, 4}, {2, 0, 3, 3, 4}};
            // Kinds 3 to 5 become rows 0 to 2. Each series of the row gives n sparks: kind 3 at
            // quest level 4 has 4 series of 3, so 12 sparks.
            const size_t k = size_t(BoundKind(kind) - 3);
            const s32 n = kCounts[k][c];
            // Kinds 4 and 5 have a zero at quest level 2, and the wave is then empty.
            if (n == 0) break;
            for (const Series& s : kSeries[k]) sparks(s.m_Type, n, s.m_Term);
            break;
        }
    }
    return out;
}

void KryCookCarrotObj::Land(KryDungeonBase* dungeon) {
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    if (auto* pot = Vek::VekCast<KryCookPot>(m_Pot.Get())) pot->Split(dungeon);
    if (KryDungObj* fx = dungeon->AddFxOnPos("effects\\cook_pot_exp.vek", {m_X, m_Y - 80.0f})) fx->m_Flags |= 0x10;
    for (int i = 0; i < 14; ++i) {
        // The craters fall up to 140 to either side and 50 to 140 below the landing point.
        const f32 dx = f32(s32(rng.NextBelow(281)) - 140), dy = f32(50 + s32(rng.NextBelow(91)));
        dungeon->AddDecalOnPos({m_X + dx, m_Y + dy}, DECAL_CRATER);
    }
    dungeon->AddEarthshake(1.0f);
    dungeon->AddShrapnelsOnPos({m_X, m_Y - 80.0f}, 300.0f, 1.0f, 425, 425, DECAL_CRATER, "effects\\shrapnel_smoke.vek",
                               0, 0, 5, 0, 0, false);
    PlayCategoryAt(dungeon, 8, m_X, m_Y);
    const u8 q = QuestLevel();
    const s32 a = LevelAdjustment(q);
    KryDungeon* level = Level(dungeon);
    for (const KryCarrotWavePart& part : ComposeWave(m_Kind, q)) {
        if (!part.m_Sparks) {
            // Groups need a full level to spawn in and are skipped without one; the sparks below
            // need only the dungeon.
            if (level && part.m_Count > 0)
                level->SpawnMonstersAroundPointJump(part.m_Radius, part.m_Type, part.m_Count, true, part.m_LevelTerm - a,
                                                    m_X, m_Y);
            continue;
        }
        for (s32 i = 0; i < part.m_Count; ++i) {
            KryQuestSpark spark;
            spark.m_Type = part.m_Type;
            spark.m_Attempts = 20;
            spark.m_Spread = 150.0f;
            spark.m_Rescale = part.m_LevelTerm - a;
            spark.m_Start = GetPos();
            // The sparks aim 80 to 180 below the carrot and up to 140 to either side. Swapping
            // these two draws would change the outcome for the same random sequence.
            const f32 dy = f32(80 + s32(rng.NextBelow(101)));
            const f32 dx = f32(s32(rng.NextBelow(281)) - 140);
            spark.m_Point = {m_X + dx, m_Y + dy};
            KryCreateQuestSpark(dungeon, spark);
        }
    }
    dungeon->RemoveObject(this, 0);
    // Being static, this reads nothing from the carrot that has just been removed.
    PlayCastVoice();
}

void KryCookCarrotObj::PlayCastVoice() {
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    if (!sounds) return;
    char name[32];
    std::snprintf(name, sizeof name, "voices\\cook_cast%u.ogg", Vek::GetRandomEngine().Next() & 1);
    sounds->PlayStream(1.0f, VekString(name), 0);
}

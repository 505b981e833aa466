/*
 * Brings a card to a spot on the floor, waits for the hero to walk up or click, then returns the
 * card and summons monsters around the place. Init sets the delay and the kind of flight: kSingle
 * eases to a given point, other modes spiral around the hero, pick a spot and drift off before
 * landing there. Update drives this through m_Timer, m_Placed and m_Landed. Once landed, TakeBack
 * runs Collect, which clears the stolen mark before SummonGuards counts the returned cards. Init
 * raises the level's clear count and Collect lowers it.
 */
#include "game/objects/kry_stolen_card.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_path.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_small_objects.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

VEK_IMPLEMENT_CLASS(KryStolenCardObj, "KryStolenCardObj",
                    Vek::ClassSpec<KryStolenCardObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// Card and glow are runs of seven frames, 459 to 465 and 467 to 473, indexed by m_Frame.
constexpr u32 kCardSprite = 459, kCardGlowSprite = 467, kHitSprite = 466, kShadowSprite = 255;
constexpr u32 kCursorSprite = 104;
constexpr u32 kFallbackType = 601, kExcludedType = 401;
constexpr f32 kPi = 3.14159265f;

// The first wall found, or null in a level without one, which callers have to check.
KryPopeWallObj* ArenaWall(KryDungeonBase* dungeon) {
    KryPopeWallObj* wall = nullptr;
    if (dungeon)
        dungeon->ForEachObject([&](KryDungObj* o) {
            if (!wall) wall = Vek::VekCast<KryPopeWallObj>(o);
        });
    return wall;
}

f32 DistanceSq(Vek::Point2D_f32 a, Vek::Point2D_f32 b) {
    const f32 dx = a.m_X - b.m_X, dy = a.m_Y - b.m_Y;
    return dx * dx + dy * dy;
}

// Rotates by an angle in radians: {0, 1} turned by half of pi becomes {-1, 0}.
Vek::Point2D_f32 Turned(Vek::Point2D_f32 v, f32 angle) {
    const f32 c = std::cos(angle), s = std::sin(angle);
    return {v.m_X * c - v.m_Y * s, v.m_X * s + v.m_Y * c};
}

}  // namespace

KryStolenCardObj::KryStolenCardObj() {
    m_Flags = kFlags;
    m_Radius = 10.0f;
    m_Texture = KryLoadPropTexture("textures\\dungeon.tex");
    m_SpinSpeed = Vek::RandFloat(0.5f, 2.0f);
}

void KryStolenCardObj::Init(f32 delay, u8 mode, f32 fromX, f32 fromY, f32 toX, f32 toY) {
    SetPos(fromX, fromY);
    m_Mode = mode;
    m_Start = {fromX, fromY};
    m_Target = {toX, toY};
    // A negative delay is a wait: at -2 the card stays undrawn for two seconds.
    m_Timer = delay;
    KryDungObjLight* light = KryDungObjLight::Alloc();
    if (light) {
        light->m_Color = Vek::Color(255, 0, 150, 255);
        light->m_Radius = 2.0f;
        light->m_Sprite = 6;
        light->m_Time = Vek::RandFloat(-20000.0f, -19000.0f);
        light->m_Flags = 0;
        SetLight(light);
    }
    // Matched by the decrement in Collect; without both, the level's clear count would not
    // balance.
    if (KryDungeon* level = KryObj::Level(KryDungeonBase::GetCurrent())) level->AddLevelClearCount(1);
}

void KryStolenCardObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    if (!dungeon) return;
    if (m_Timer < kStopped) m_Timer += dt;
    if (m_Mode == kWhirlwind && m_Timer < 0) return;
    // The top pass draws the label, so it is selected only while labels are shown.
    if (KryObj::LabelsShown())
        m_Flags |= kDungObjRenderTop;
    else
        m_Flags &= ~u32(kDungObjRenderTop);
    m_FrameTimer += dt;
    // Rises or falls by 5 per second, so a full change takes 0.2 seconds.
    m_Highlight = dungeon->IsInActivationRange(this) ? std::min(1.0f, m_Highlight + 5.0f * dt)
                                                     : std::max(0.0f, m_Highlight - 5.0f * dt);
    const bool hovered = KryObj::IsHovered(dungeon, this), selected = KryObj::IsPadSelected(dungeon, this);
    if (hovered) KryObj::SetCursor(kCursorSprite);
    // A cinematic holds the hero still: a card he stands on waits until it is over, so that
    // the wall cannot open in the middle of one.
    if (m_Landed && !dungeon->m_CinematicMode) {
        if ((hovered && KryObj::ActionPressed(0)) || (selected && KryObj::IsPadUsePressed())) {
            ActOnClick(dungeon);
            // The card has left the dungeon by now, so nothing below may run.
            return;
        }
        if (KryObj::HeroWithin(dungeon, m_X, m_Y, kReachDistanceSq)) {
            TakeBack(dungeon);
            return;
        }
    }
    KryPopeWallObj* wall = nullptr;
    if (m_Mode == kSingle) {
        if (m_Timer < 1.0f) {
            const f32 u = KryObj::EaseInOut2(2.0f * m_Timer);
            // MoveObject takes a shift, hence the current position is subtracted from the eased
            // one.
            dungeon->MoveObject(this, m_Start.m_X + (m_Target.m_X - m_Start.m_X) * u - m_X,
                                m_Start.m_Y + (m_Target.m_Y - m_Start.m_Y) * u - m_Y);
            m_Height = (1.0f - Vek::EaseOutBounce(m_Timer)) * 80.0f;
        } else if (!m_Landed) {
            // The last eased step may stop short of the target, so landing sets the exact point.
            // The timer is parked at kStopped and no longer counts.
            dungeon->MoveObject(this, m_Target.m_X - m_X, m_Target.m_Y - m_Y);
            m_Height = 0;
            m_Timer = kStopped;
            m_Landed = true;
            if ((wall = ArenaWall(dungeon))) wall->AddLock();
        }
        return;
    }
    if (m_Landed) return;
    if (!m_Placed) {
        // The angle counts in units of pi. The radius grows by 50 a second while the centre rises
        // by 140: at 1 second and angle 0 the offset is {0, -190}.
        m_SpiralAngle += m_SpinSpeed * m_Timer * dt;
        const f32 a = m_SpiralAngle * kPi;
        const Vek::Point2D_f32 next{m_Timer * 50.0f * std::sin(a), -std::cos(a) * m_Timer * 50.0f - m_Timer * 140.0f};
        // In this mode m_Start holds the speed of the latest step, not a position; after placing,
        // the card drifts on in a straight line with it.
        if (dt > 0) m_Start = {(next.m_X - m_Offset.m_X) / dt, (next.m_Y - m_Offset.m_Y) / dt};
        m_Offset = next;
        if (m_Timer <= kPlaceTime) {
            if (KryDungObj* hero = KryObj::Hero(dungeon)) {
                // Sorted one unit behind the hero on the far half of the turn and one unit in
                // front on the near half.
                const f32 y = hero->m_Y + (std::cos(a) > 0 ? -1.0f : 1.0f);
                dungeon->MoveObject(this, hero->m_X - m_X, y - m_Y);
            }
            return;
        }
        // From here the object stays where the hero last was and only m_Offset moves, until
        // landing shifts the object to m_Target and clears the offset.
        m_Placed = true;
        m_Target = ChooseLandingSpot(dungeon);
        m_Flags = (m_Flags & ~u32(kDungObjRenderMain)) | kDungObjRenderFront;
        if ((wall = ArenaWall(dungeon))) wall->AddLock();
        return;
    }
    m_Offset = {m_Offset.m_X + m_Start.m_X * dt, m_Offset.m_Y + m_Start.m_Y * dt};
    if (m_Timer <= kLandTime) return;
    m_Landed = true;
    m_Placed = false;
    m_Flags = (m_Flags & ~u32(kDungObjRenderFront)) | kDungObjRenderMain;
    dungeon->MoveObject(this, m_Target.m_X - m_X, m_Target.m_Y - m_Y);
    m_Offset = {};
}

// Tries random path points against the rules in refused, then relaxes the spacing between cards,
// and finally takes a point along the player's path.
Vek::Point2D_f32 KryStolenCardObj::ChooseLandingSpot(KryDungeonBase* dungeon) {
    std::vector<KryStolenCardObj*> cards;
    const KryDungObj* cook = nullptr;
    dungeon->ForEachObject([&](KryDungObj* o) {
        if (auto* card = Vek::VekCast<KryStolenCardObj>(o); card && card != this) cards.push_back(card);
        if (!cook && KryIsExactly(o, "KryCookQuestCtrlObj")) cook = o;
    });
    const KryPopeWallObj* wall = ArenaWall(dungeon);
    const KryDungObj* hero = KryObj::Hero(dungeon);
    const Vek::Point2D_f32 heroPos = hero ? hero->GetPos() : GetPos();
    f32 spacing = 400.0f;
    // Reads spacing by reference, so the later loop loosens this one rule while the others stay.
    // Cards are compared by m_Target, so one still drifting already holds its spot.
    auto refused = [&](Vek::Point2D_f32 p) {
        if (cook && DistanceSq(p, cook->GetPos()) < 840.0f * 840.0f) return true;
        if (DistanceSq(p, heroPos) < 800.0f * 800.0f) return true;
        if (wall && !wall->m_Polygon.empty() &&
            Kry::PointInPolygon(p, wall->m_Polygon.data(), u32(wall->m_Polygon.size())))
            return true;
        // Every other card counts, the last one found as well.
        for (const KryStolenCardObj* c : cards)
            if (DistanceSq(p, c->m_Target) < spacing * spacing) return true;
        return false;
    };
    for (s32 i = 0; i < 230; ++i) {
        const Vek::Point2D_f32 p = dungeon->GetRandomPathPoint();
        if (!refused(p)) return p;
    }
    // One try for each spacing from 350 down to 50, seven in all.
    while (spacing > 50.0f) {
        spacing -= 50.0f;
        const Vek::Point2D_f32 p = dungeon->GetRandomPathPoint();
        if (!refused(p)) return p;
    }
    Vek::Log(Vek::kLogWarning, "Stolen card couldn't be inserted, emergency near player pos insert");
    KryDungeon* level = KryObj::Level(dungeon);
    if (!level) return heroPos;
    // The last resort is not put through refused, so it may lie near another card.
    Vek::Point2D_f32 p = level->GetPointAlongPlayerPath(700.0f, nullptr, nullptr, nullptr);
    if (DistanceSq(p, heroPos) > 700.0f * 700.0f) p = level->GetPointAlongPlayerPath(800.0f, nullptr, nullptr, nullptr);
    return p;
}

// Searches six rings of 16 directions, with radii from 250 to 625 and steps of an eighth of pi.
// The index turns the starting direction, so cards placed one after another begin on different
// sides. No chance is involved, and out is left alone when the answer is false.
bool KryStolenCardObj::FindSpotNear(KryDungeonBase* dungeon, Vek::Point2D_f32 from, u32 index, Vek::Point2D_f32& out) {
    if (!dungeon) return false;
    std::vector<Vek::Point2D_f32> taken;
    dungeon->ForEachObject([&](KryDungObj* o) {
        if (auto* card = Vek::VekCast<KryStolenCardObj>(o)) taken.push_back(card->m_Target);
    });
    constexpr f32 kNear = 150.0f, kFar = 700.0f, kSpacing = 100.0f, kClear = 30.0f;
    for (u32 attempt = 0; attempt < 96; ++attempt) {
        const f32 radius = 250.0f + 75.0f * f32(attempt / 16);
        const f32 angle = 0.7f + 1.1f * f32(index) + 0.3926991f * f32(attempt);
        // The path is where the hero walks: the nearest point of it is floor he reaches.
        const Vek::Point2D_f32 p =
            dungeon->GetNearestPointOnPath(from.m_X + radius * std::cos(angle), from.m_Y + radius * std::sin(angle));
        // Measured again after moving to the path, since the nearest path point can lie far off
        // the ring.
        const f32 d = DistanceSq(p, from);
        if (d < kNear * kNear || d > kFar * kFar) continue;
        if (!dungeon->IsPointOnFloor(p.m_X, p.m_Y) || dungeon->TestWallsInRadius(p.m_X, p.m_Y, kClear)) continue;
        if (std::any_of(taken.begin(), taken.end(),
                        [&](Vek::Point2D_f32 t) { return DistanceSq(p, t) < kSpacing * kSpacing; }))
            continue;
        out = p;
        return true;
    }
    return false;
}

void KryStolenCardObj::ActOnClick(KryDungeonBase* dungeon) {
    if (!dungeon || !m_Landed || dungeon->m_CinematicMode) return;
    KryObj::TurnHeroTo(dungeon, m_X, m_Y);
    TakeBack(dungeon);
}

// The extra reference keeps the object alive until this returns, even if the dungeon held the last
// one. Callers must not touch the card afterwards.
void KryStolenCardObj::TakeBack(KryDungeonBase* dungeon) {
    Vek::RefPtr<KryStolenCardObj> hold(this);
    Collect(dungeon);
    dungeon->RemoveObject(this, 0);
}

void KryStolenCardObj::Collect(KryDungeonBase* dungeon) {
    KryObj::PlaySound("sound_kry\\drop_pickup.ogg");
    KryCharacter* character = KryObj::Character();
    // A card id that is not one of the character's cards gives nothing back.
    IKryCard* card = character ? KryObj::Card(m_CardId) : nullptr;
    if (!card && character)
        Vek::Log(Vek::kLogError, "KryStolenCardObj::Collect -> card %u is not one of the character's cards",
                 unsigned(m_CardId));
    // Has to come before SummonGuards, which counts the cards that are no longer stolen, this one
    // included.
    if (card) card->SetStolen(false);
    KryObj::ConsumeInput();
    if (dungeon)
        if (KryDungObj* fx = dungeon->AddFxOnPos("effects\\stolen_card_collect.vek", GetPos())) fx->m_Flags |= 0x1000;
    if (KryPopeWallObj* wall = ArenaWall(dungeon)) wall->OnCardReturned();
    if (KryDungeon* level = KryObj::Level(dungeon)) {
        level->DecLevelClearCount();
        if (character) SummonGuards(dungeon, character);
        // The fade object takes the light over, so the glow lasts five seconds beyond the card
        // itself.
        if (HasLight()) {
            Vek::RefPtr<KryDungObj> fade(new KryLightFadeObj(5.0f, this));
            dungeon->AddObject(fade.Get(), false);
        }
        if (KryIPlayer* player = KryObj::HeroPart(dungeon); player && player->GetPlayerState() == 1)
            player->StandStill(0);
    }
    // With no card to hand over, the wall, the clear count and the guards have still been dealt
    // with, so the level can go on.
    if (!card) return;
    // The old form of the hand's bag comes back as its newer card.
    if (m_CardId == 57)
        if (IKryCard* newer = KryObj::Card(79)) card = newer;
    const auto toBar = KryGetGameHooks().m_ReturnCardToBar;
    // A true answer means the bar took the card; otherwise it is shown as a new one, provided it
    // has a current variant.
    if (toBar && toBar(card)) return;
    const auto show = KryGetCharacterRunHooks().m_ShowNewCard;
    const s32 v = card->GetCurrentVariantIndex();
    if (show && v >= 0) show(card->GetVariant(u32(v)), card->GetCardId());
}

// A base plus a part growing with the share of cards returned, rounded down; the last card uses
// the larger base. Kind 3 gives 4 + 3 = 7 at half and 10 + 6 = 16 when all are back.
u32 KryStolenCardObj::GuardCount(u32 kind, f32 share, bool allBack) {
    const auto part = [&](f32 k) { return u32(std::floor(k * share)); };
    switch (kind) {
        case 2: return (allBack ? 8 : 3) + part(5);
        case 3: return (allBack ? 10 : 4) + part(6);
        case 4:
        case 5: return (allBack ? 10 : 4) + part(8);
        default: return (allBack ? 6 : 2) + part(2);
    }
}

void KryStolenCardObj::SummonGuards(KryDungeonBase* dungeon, KryCharacter* character) {
    KryFlexiGame* game = KryObj::OpenGame();
    KryvaneGame* root = KryObj::Game();
    if (!dungeon || !character || !game || !root) return;
    const f32 mod = game->GetCurrentMod();
    // Cards, not variants: each card counts once by its current variant.
    const u32 total = character->CountCardsByLevel(2, 4);
    u32 returned = 0;
    for (u32 i = 0; i < character->GetCardCount(); ++i) {
        IKryCard* c = character->GetCard(i);
        if (c && !c->IsStolen() && KryObj::CardState(c) > 1) ++returned;
    }
    if (total == 0) return;
    // The two counts are made by different rules, so the cap keeps the share at 1 or below.
    returned = std::min(returned, total);
    const f32 share = f32(returned) / f32(total);
    const u32 kind = game->GetQuestLevel();
    const u32 n = GuardCount(kind, share, returned == total);
    // Each returned card stands for one slice of the difficulty. With mod 12 and 4 cards, the
    // second return draws monsters from 3 to 6 and takes its level from 3.
    const f32 slice = mod / f32(total);
    // The count is made signed before subtracting, as an unsigned 0 would wrap to a huge number.
    const std::vector<s32> types = DrawMonsterTypes(n, f32(s32(returned) - 1) * slice, f32(returned) * slice);
    s32 level = root->GetLevelForMod(f32(s32(returned) - 1) * slice);
    // Low kinds get monsters three levels weaker, but not below 0. Higher kinds shift by how far
    // the player's starting level lies above the table's minimum: 30 against 25 adds 5.
    if (kind < 2) {
        level = std::max(level - 3, 0);
    } else {
        const std::string column = std::to_string(std::min<u32>(kind, 4));
        const s32 v = s32(KryObj::TableCell(root->m_QuestsTable.Get(), "1_min_recomend_lvl", column.c_str()));
        level += s32(game->m_PlayerLevelOnStart) - v;
    }
    const f32 radius = n < 5 ? 250.0f : n <= 8 ? 350.0f : 450.0f;
    // Points from the hero to the card; straight along y if there is no hero or he stands exactly
    // on it.
    Vek::Point2D_f32 dir{0, 1};
    if (const KryDungObj* hero = KryObj::Hero(dungeon)) {
        const f32 dx = m_X - hero->m_X, dy = m_Y - hero->m_Y, len = std::sqrt(dx * dx + dy * dy);
        if (len > 0) dir = {dx / len, dy / len};
    }
    SummonEvenlyAround(dungeon, radius, types, level, GetPos(), {0, 0}, GetPos(), dir);
}

// Returns n types in every case. Draws are independent, so a type can repeat.
std::vector<s32> KryStolenCardObj::DrawMonsterTypes(u32 n, f32 fromMod, f32 toMod) {
    std::vector<s32> out;
    KryvaneGame* root = KryObj::Game();
    KryFlexiGame* game = KryObj::OpenGame();
    const std::vector<KryBalansTileset*> tilesets =
        root ? root->GetBalanceTilesets() : std::vector<KryBalansTileset*>();
    std::map<s32, f32> weights;
    if (game && !tilesets.empty()) {
        KryBalansTileset* tileset = tilesets[0];
        auto [lo, hi] = root->GetTilesetModRange(tileset);
        // A start beyond the first tileset moves to the beginning of the second; otherwise the end
        // is cut to the first one's range.
        if (fromMod >= hi && tilesets.size() > 1) {
            tileset = tilesets[1];
            std::tie(lo, hi) = root->GetTilesetModRange(tileset);
            fromMod = lo;
        } else {
            toMod = std::min(toMod, hi);
        }
        const f32 span = hi - lo;
        // Maps the stretch onto 0 to 1 of the tileset: 15 to 20 within 10 to 30 becomes 0.25 to
        // 0.5. An empty range gives 0 instead of dividing by zero.
        const f32 a = span > 0 ? std::clamp((fromMod - lo) / span, 0.0f, 1.0f) : 0.0f;
        const f32 b = span > 0 ? std::clamp((toMod - lo) / span, 0.0f, 1.0f) : 0.0f;
        KryCharacter* character = KryObj::Character();
        const s32 position = character ? game->GetLevelNumber(character->GetCurrentLevel()) : -1;
        const u32 seed = u32(position) ^ game->m_RandomSeed;
        KryBalansShares shares;
        for (KryBalansPath* path : tileset->m_Paths.Members()) {
            // A new engine for each path from the same seed, so a path's random sequence does not
            // depend on those before it.
            Vek::RandomEngine random(seed);
            path->AccumulateMonsterShares(a, b, random, shares);
        }
        for (const auto& [monster, weight] : shares)
            if (monster && monster->m_Type != kExcludedType) weights[s32(monster->m_Type)] += weight;
    }
    f32 total = 0;
    for (const auto& [type, weight] : weights) total += weight;
    if (weights.empty() || total <= 0) {
        Vek::Log(Vek::kLogWarning, "critical: failed to draw a monster, spawning zombie corpse");
        return std::vector<s32>(n, s32(kFallbackType));
    }
    for (u32 i = 0; i < n; ++i) out.push_back(KryObj::DrawWeighted(weights, total));
    return out;
}

void KryStolenCardObj::SummonEvenlyAround(KryDungeonBase* dungeon, f32 radius, const std::vector<s32>& types, s32 level,
                                          Vek::Point2D_f32 start, Vek::Point2D_f32 offset, Vek::Point2D_f32 centre,
                                          Vek::Point2D_f32 dir) {
    if (types.empty()) return;
    const f32 step = 2.0f * kPi / f32(types.size());
    // For an even count one monster would land exactly opposite dir, which is the hero's side when
    // SummonGuards calls. Half a step leaves a gap there: four monsters stand at 45, 135, 225 and
    // 315 degrees from dir.
    if (types.size() % 2 == 0) dir = Turned(dir, step / 2);
    for (s32 type : types) {
        bool placed = false;
        // Up to eleven tries, each 10 units farther out. A monster that fits nowhere is logged and
        // left out, and the others keep their directions.
        for (s32 a = 0; a <= 10 && !placed; ++a) {
            const f32 d = radius + 10.0f * f32(a);
            const Vek::Point2D_f32 at{centre.m_X + dir.m_X * d, centre.m_Y + dir.m_Y * d};
            placed = KrySparkSummonObj::CreateSummoningSpark(dungeon, type, 4, nullptr, level, 0, 0, start, offset, at,
                                                             20.0f * f32(a) + 1.0f, 0) != nullptr;
        }
        if (!placed) Vek::Log(Vek::kLogError, "SUMMON EVENLY AROUND: Could not find place.");
        dir = Turned(dir, step);
    }
}

void KryStolenCardObj::Draw(KryDungeonBase* dungeon, f32 alpha) {
    if (!m_Texture || !dungeon) return;
    const u8 g = KryObj::HighlightGrey(m_Highlight);
    const Vek::Color colour(g, g, g, u8(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    // The height is subtracted after the vertical scaling, so a bounce of 80 is 80 units in drawn
    // space.
    const f32 x = m_X + m_Offset.m_X, y = (m_Y + m_Offset.m_Y - 30.0f) / dungeon->m_VerticalScale - m_Height;
    m_Texture->DrawSprite(x, y, kCardSprite + m_Frame, 0, 1.0f, 1.0f, 0, colour);
    if (KryObj::IsHovered(dungeon, this) || KryObj::IsPadSelected(dungeon, this))
        m_Texture->DrawSprite(x, y, kCardGlowSprite + m_Frame, 0, 1.0f, 1.0f, 0, colour);
}

void KryStolenCardObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (m_Timer <= 0 || !dungeon) return;
    m_FrameTimer += f32(dt);
    // A loop rather than a single step, so a long frame advances several pictures and loses no
    // time.
    while (m_FrameTimer >= 0.1f) {
        m_FrameTimer -= 0.1f;
        m_Frame = u8((m_Frame + 1) % 7);
    }
    Draw(dungeon, Alpha());
    if (KryObj::IsPadSelected(dungeon, this))
        KryObj::DrawPadGlyph(dungeon, m_X - 30.0f, (m_Y - 30.0f) / dungeon->m_VerticalScale);
}

void KryStolenCardObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    // While a card circles, its object stands at the hero, so a shadow there would be misplaced;
    // it appears only after landing.
    if (!dungeon || !m_Texture || (m_Mode != kSingle && !m_Landed) || m_Timer <= 0) return;
    // The shadow shrinks and pales with height: at 80 the factor is 0.6, giving scale 0.84 and
    // alpha 93 instead of 1.4 and 155.
    const f32 s = 1.0f - m_Height / 80.0f * 0.4f;
    const u8 a = u8(std::clamp(s * 155.0f * Alpha(), 0.0f, 255.0f));
    m_Texture->DrawSprite(m_X, m_Y / dungeon->m_VerticalScale, kShadowSprite, 0, 1.4f * s, 1.4f * s, 0,
                          Vek::Color(0, 0, 0, a));
}

void KryStolenCardObj::RenderTop(VekTime dt, KryDungeonBase* dungeon) {
    if (m_Timer <= 0 || !dungeon) return;
    Draw(dungeon, Alpha());
    KryObj::DrawPickUpLabel(dungeon, m_X, m_Y, KryObj::Text("pick_up_stolen"));
}

// Tests one fixed sprite instead of the current frame, so the clickable shape does not change with
// the animation.
bool KryStolenCardObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    if (!m_Texture) return false;
    return HitTestSprite(dungeon, boundsTest, pixelTest, m_Texture.Get(), kHitSprite, 0, 1.0f, 1.0f, x, y);
}

bool KryStolenCardObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.U16(m_CardId).Bool(m_Landed).Ok()) return false;
    if (!io.Loading()) return true;
    // Older records use the earlier card numbers, which must be translated before the check below
    // looks the card up.
    if (dungeon && dungeon->m_RecordVersion < KryDungeonBase::kMovedCardIdsVersion)
        m_CardId = u16(KryMovedCardId(m_CardId));
    // A card the character does not have cannot come back.
    KryCharacter* character = KryObj::Character();
    // Without a character there is nothing to check against, and the id is accepted as read.
    if (character && !character->GetCardById(m_CardId)) {
        Vek::Log(Vek::kLogError, "KryStolenCardObj::Serialize -> card %u is not one of the character's cards",
                 unsigned(m_CardId));
        return false;
    }
    return true;
}

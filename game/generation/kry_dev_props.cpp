/*
 * Adds props, monsters, stolen cards and falling rocks around the hero of a level, as environment
 * settings ask. Each entry point leaves the level alone when its setting is unset or malformed, or
 * when there is no dungeon or no hero. Props go through a populator made for each of them, while
 * the other three build their objects here and hand them to the dungeon directly. The outcome is
 * logged, not returned to the caller. Props and monsters draw from local generators with constant
 * seeds.
 */
#include "game/generation/kry_dev_props.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_dung_populator.h"
#include "game/generation/kry_game_elements.h"
#include "game/generation/kry_tileset.h"
#include "game/objects/kry_drop_holder.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_sarcophagus.h"
#include "game/objects/kry_stolen_card.h"
#include "game/objects/kry_object_services.h"
#include "game/spells/kry_avalanche.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

// Each round reads a type, an optional "!" and then the slots, in that order, so "200/6!" is
// refused. A bad entry drops the whole list, with the entries already read. A comma at the end is
// accepted, since p then stands on the terminator, while "5,,6" fails because strtol finds no
// digits at the second comma.
std::vector<KryDevProp> KryDevReadProps(const char* text) {
    std::vector<KryDevProp> props;
    for (const char* p = text; *p;) {
        char* end = nullptr;
        const long type = std::strtol(p, &end, 10);
        if (end == p || type < 0 || type > 0xFFFF) {
            Vek::Log(Vek::kLogWarning, "KRY_DEV_PROPS: \"%s\" is not a list of prop types", text);
            return {};
        }
        KryDevProp prop;
        prop.m_Type = u16(type);
        if (*end == '!') {
            prop.m_Cursed = true;
            ++end;
        }
        while (*end == '/') {
            const long kind = std::strtol(end + 1, &end, 10);
            const long value = *end == '=' ? std::strtol(end + 1, &end, 10) : 0;
            // An upgrade's value (the rune or an unidentified card) is kept, not rolled.
            const bool upgrade = kind == KryDropObj::kCardUpgrade;
            // The kind and the value share one 32-bit word, so each has to fit 16 bits; an
            // upgrade's value gets one bit less because kFixedUpgrade is added to it.
            if (kind < 0 || kind > 0xFFFF || value < 0 || value > (upgrade ? 0x7FFF : 0xFFFF)) {
                Vek::Log(Vek::kLogWarning, "KRY_DEV_PROPS: a drop slot of \"%s\" is out of range", text);
                return {};
            }
            // The kind goes into the high half and the value into the low half: "/6=0" gives
            // 0x60000 and "/0=600" gives 0x258.
            prop.m_Slots.push_back(u32(upgrade ? value | KryDropHolder::kFixedUpgrade : value) | u32(kind) << 16);
        }
        props.push_back(prop);
        p = *end == ',' ? end + 1 : end;
        if (*end && *end != ',') {
            Vek::Log(Vek::kLogWarning, "KRY_DEV_PROPS: \"%s\" is not a list of prop types", text);
            return {};
        }
    }
    return props;
}

namespace {

// The count of things a developer's setting asks for, 1 to max; 0 when it
// is unset or not such a count (logged).
u32 DevCount(const char* setting, const char* things, long max) {
    const char* text = std::getenv(setting);
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // Testing *end refuses text after the number, such as "3x". A number too large for long comes
    // back from strtol as the largest long and fails the upper bound.
    if (end == text || *end || n < 1 || n > max) {
        Vek::Log(Vek::kLogWarning, "%s: \"%s\" is not a count of %s (1 to %ld)", setting, text, things, max);
        return 0;
    }
    return u32(n);
}

}  // namespace

// Each prop gets a populator with a single element. EnsureCandidates makes its objects, the ring
// loop finds them a spot, and only then do they get their slots and curse. A prop that fails is
// logged and skipped, and the next is still tried.
void KryDevPlaceProps(KryDungeonBase* dungeon, KryTileset* tileset) {
    const char* text = std::getenv("KRY_DEV_PROPS");
    if (!text || !*text || !dungeon) return;
    KryDungObj* hero = dungeon->GetPlayerObj();
    if (!hero) {
        Vek::Log(Vek::kLogWarning, "KRY_DEV_PROPS: the level has no hero to place props around");
        return;
    }
    // A generator of its own: the level's draws stay as they were.
    Vek::RandomEngine random(1);
    u32 ring = 0;
    for (const KryDevProp& prop : KryDevReadProps(text)) {
        Vek::RefPtr<KryRefPointPopulator> populator(new KryRefPointPopulator("dev_props"));
        auto* element = new KryObjPropElement("dev_prop");
        element->m_Type = prop.m_Type;
        element->m_Direction = -1;
        element->m_OpenConsumed = false;
        element->m_CollideWithWalls = true;
        populator->InsertObject(element, KryPopulatorBase::kElementsGroup);
        KryLevelGeometryBuilder context(&random, false, false, false, tileset);
        KryPopulatorBase::MakeContext(context);
        if (!populator->EnsureCandidates(&context)) {
            Vek::Log(Vek::kLogWarning, "KRY_DEV_PROPS: prop type %u makes no object", u32(prop.m_Type));
            continue;
        }
        // PlaceCandidates releases the candidates and clears their list once one is in the level,
        // so the objects needed afterwards are held here.
        std::vector<Vek::RefPtr<KryDungObj>> made;
        for (auto& [obj, from] : context.m_ElementObjects) made.emplace_back(obj);
        bool placed = false;
        // Rings around the hero, from near to far, each prop a step further round.
        for (u32 attempt = 0; attempt < 96 && !placed; ++attempt, ++ring) {
            const f32 radius = 220.0f + 60.0f * f32(attempt / 16);
            const f32 angle = f32(ring % 16) * 0.3926991f + 0.2f * f32(attempt / 16);
            const f32 x = hero->m_X + radius * std::cos(angle), y = hero->m_Y + radius * std::sin(angle);
            if (!dungeon->IsPointOnFloor(x, y)) continue;
            // After a refusal the candidates are moved back to where they were made, so the same
            // objects serve the next attempt.
            placed = populator->PlaceCandidates(s32(x), s32(y), &context, dungeon, -1);
        }
        if (!placed) {
            Vek::Log(Vek::kLogWarning, "KRY_DEV_PROPS: prop type %u found no floor near the hero", u32(prop.m_Type));
            continue;
        }
        // The slots go to each object of the prop, but the cast finds only sarcophagi, so "!" does
        // nothing on another type.
        for (const Vek::RefPtr<KryDungObj>& obj : made) {
            for (u32 slot : prop.m_Slots) obj->AddDropSlot(slot);
            if (auto* sarcophagus = Vek::VekCast<KrySarcophagusObj>(obj.Get()); sarcophagus && prop.m_Cursed)
                sarcophagus->MakeCursed();
        }
        Vek::Log(Vek::kLogInfo, "KRY_DEV_PROPS: prop type %u placed at %.0f, %.0f", u32(prop.m_Type),
                 made.empty() ? 0.0 : f64(made.front()->m_X), made.empty() ? 0.0 : f64(made.front()->m_Y));
    }
}

namespace {

// Whether the id is a boss's number ("BID") in the bosses table.
bool IsBossNumber(long id) {
    Vek::DataMatrix* bosses = KryMonsterValues::BossesTable();
    const s32 col = bosses ? bosses->GetCol("BID") : -1;
    for (s32 r = 1; col >= 0 && r < bosses->GetRowCount(); ++r)
        if (bosses->IsCellOfType(r, col, Vek::DataMatrix::kCellInt) && bosses->GetInt(r, col) == id) return true;
    return false;
}

}  // namespace

// The whole list is read before the first monster is made, so a malformed one places nothing. An
// id that is well formed but unknown is only logged and left out, and the rest are placed.
void KryDevPlaceMonsters(KryDungeonBase* dungeon) {
    const char* text = std::getenv("KRY_DEV_MONSTERS");
    if (!text || !*text || !dungeon) return;
    KryDungObj* hero = dungeon->GetPlayerObj();
    if (!hero) {
        Vek::Log(Vek::kLogWarning, "KRY_DEV_MONSTERS: the level has no hero to place monsters around");
        return;
    }
    std::vector<u16> types;
    for (const char* p = text; *p;) {
        char* end = nullptr;
        const long type = std::strtol(p, &end, 10);
        if (end == p || type < 1 || type > 0x7FFF || (*end && *end != ',')) {
            Vek::Log(Vek::kLogWarning, "KRY_DEV_MONSTERS: \"%s\" is not a list of monster types", text);
            return;
        }
        // Only rows of the monsters table and bosses of the bosses table: a
        // monster of another id would be saved with a type its level cannot
        // be read back with.
        Vek::DataMatrix* table = KryMonsterValues::MonstersTable();
        if ((!table || table->GetRow(std::to_string(type), true) < 0) && !IsBossNumber(type))
            Vek::Log(Vek::kLogError, "KRY_DEV_MONSTERS: %ld is not a monster of the monsters table nor a boss", type);
        else
            types.push_back(u16(type));
        p = *end ? end + 1 : end;
    }
    Vek::RandomEngine random(2);
    u32 count = 0;
    // Beyond a monster's wake-up reach of the hero's start (520), asleep
    // until the hero comes near; none on another's spot.
    auto place = [&](u16 type, f32 x, f32 y) {
        if (!dungeon->IsPointOnFloor(x, y) || dungeon->TestWallsInRadius(x, y, 40.0f) ||
            dungeon->FindObjectInRadius(0, x, y, 60.0f))
            return false;
        Vek::RefPtr<KryMonsterObj> monster(new KryMonsterObj());
        // A boss at its first stage.
        const s32 level = IsBossNumber(type) ? 1 : 0;
        monster->Init(type, u8(random.Next() & 0x0F), random, 0, false, level, -100, false, x, y);
        // AddObject comes before MapGenNotify, as in PlaceCandidates; a refused monster is dropped
        // with its RefPtr, and the next spot gets a new one.
        if (!dungeon->AddObject(monster.Get(), false)) return false;
        monster->MapGenNotify(nullptr, dungeon, -1);
        Vek::Log(Vek::kLogInfo, "KRY_DEV_MONSTERS: monster type %u placed at %.0f, %.0f", u32(type), f64(x), f64(y));
        ++count;
        return true;
    };
    // Six rings of 16 spots first; where walls take them, the floor's spots
    // of a grid 80 units apart, nearest first, out to 8000.
    std::vector<Vek::Point2D_f32> spots;
    // Shared by all monsters and never set back: a grid spot is tried once, whether it was taken
    // or refused, and a later monster continues behind it.
    size_t next = 0;
    u32 ring = 0;
    for (u16 type : types) {
        bool placed = false;
        for (u32 attempt = 0; attempt < 96 && !placed; ++attempt, ++ring) {
            const f32 radius = 620.0f + 60.0f * f32(attempt / 16);
            const f32 angle = f32(ring % 16) * 0.3926991f + 0.1f * f32(attempt / 16);
            placed = place(type, hero->m_X + radius * std::cos(angle), hero->m_Y + radius * std::sin(angle));
        }
        if (!placed && spots.empty()) {
            constexpr s32 kReach = 100;
            for (s32 gy = -kReach; gy <= kReach; ++gy)
                for (s32 gx = -kReach; gx <= kReach; ++gx) {
                    // The 201 by 201 points are cut to a ring around the hero: along an axis the
                    // 7th point at 560 is too near and the 8th at 640 is the first to count.
                    const f32 d = 80.0f * std::sqrt(f32(gx * gx + gy * gy));
                    const f32 x = hero->m_X + 80.0f * f32(gx), y = hero->m_Y + 80.0f * f32(gy);
                    if (d >= 620.0f && d <= 8000.0f && dungeon->IsPointOnFloor(x, y)) spots.push_back({x, y});
                }
            std::stable_sort(spots.begin(), spots.end(), [&](const Vek::Point2D_f32& a, const Vek::Point2D_f32& b) {
                return std::hypot(a.m_X - hero->m_X, a.m_Y - hero->m_Y) <
                       std::hypot(b.m_X - hero->m_X, b.m_Y - hero->m_Y);
            });
        }
        while (!placed && next < spots.size()) {
            placed = place(type, spots[next].m_X, spots[next].m_Y);
            ++next;
        }
        if (!placed) Vek::Log(Vek::kLogWarning, "KRY_DEV_MONSTERS: monster type %u found no floor near the hero", u32(type));
    }
    Vek::Log(Vek::kLogInfo, "KRY_DEV_MONSTERS: %u of %u monsters placed", count, u32(types.size()));
}

// Walks the hero's cards and takes those of state 2 or more that are not stolen yet, until n are
// gone or no spot is left. Each is replaced by an object in the level that carries its card id.
void KryDevStealCards(KryDungeonBase* dungeon) {
    const u32 n = DevCount("KRY_DEV_STOLEN", "cards", 32);
    if (!n || !dungeon) return;
    KryDungObj* hero = dungeon->GetPlayerObj();
    KryCharacter* character = KryObj::Character();
    if (!hero || !character) {
        Vek::Log(Vek::kLogWarning, "KRY_DEV_STOLEN: the level has no hero to take cards from");
        return;
    }
    u32 taken = 0;
    for (u32 i = 0; i < character->GetCardCount() && taken < n; ++i) {
        IKryCard* card = character->GetCard(i);
        if (!card || card->IsStolen() || KryObj::CardState(card) < 2) continue;
        Vek::Point2D_f32 spot;
        if (!KryStolenCardObj::FindSpotNear(dungeon, hero->GetPos(), taken, spot)) {
            Vek::Log(Vek::kLogWarning, "KRY_DEV_STOLEN: no free floor near the hero for another card");
            break;
        }
        Vek::RefPtr<KryStolenCardObj> stolen(new KryStolenCardObj());
        stolen->Init(0, KryStolenCardObj::kSingle, hero->m_X, hero->m_Y, spot.m_X, spot.m_Y);
        stolen->m_CardId = card->GetCardId();
        // Nothing has been changed on the hero's card yet, so if the level refuses the object he
        // keeps the card and the loop ends.
        if (!dungeon->AddObject(stolen.Get(), false)) break;
        const s8 slot = card->GetSlot();
        if (slot >= 0) character->SetCardSlot(slot, nullptr, nullptr, 0, true, false);
        card->SetStolen(true);
        ++taken;
    }
    Vek::Log(Vek::kLogInfo, "KRY_DEV_STOLEN: %u cards taken from the hero", taken);
}

void KryDevDropRocks(KryDungeonBase* dungeon) {
    const u32 n = DevCount("KRY_DEV_ROCKS", "rocks", 8);
    if (!n || !dungeon) return;
    KryDungObj* hero = dungeon->GetPlayerObj();
    if (!hero) {
        Vek::Log(Vek::kLogWarning, "KRY_DEV_ROCKS: the level has no hero to drop rocks around");
        return;
    }
    // The rock reaches the level it falls in as the current one.
    KryDungeonBase* was = KryDungeonBase::GetCurrent();
    // Set for the whole loop and put back after it; a return added in between would leave the
    // wrong level current.
    KryDungeonBase::SetCurrent(dungeon);
    u32 dropped = 0;
    // A dropped rock moves attempt on by four in all, a quarter turn, so on open floor the first
    // four rocks come down at 260 units and the next four at 340. Refused spots move on by one,
    // and 64 attempts cover four circles.
    for (u32 attempt = 0; attempt < 64 && dropped < n; ++attempt) {
        const f32 radius = 260.0f + 80.0f * f32(attempt / 16);
        const f32 angle = f32(attempt % 16) * 0.3926991f + 0.1f;
        const f32 x = hero->m_X + radius * std::cos(angle), y = hero->m_Y + radius * std::sin(angle);
        if (!dungeon->IsPointOnFloor(x, y) || dungeon->TestWallsInRadius(x, y, 60.0f) ||
            dungeon->FindObjectInRadius(0, x, y, 80.0f))
            continue;
        Vek::RefPtr<KryAvalangeObj> rock(new KryAvalangeObj());
        // The first argument grows with each rock dropped, from 2.0 to 4.8 for an eighth, so that
        // no two rocks share it.
        rock->Init(2.0f + 0.4f * f32(dropped), false, 3, KryAvalangeObj::kQuiet, false, x, y);
        if (!dungeon->AddObject(rock.Get(), false)) continue;
        ++dropped;
        attempt += 3;
    }
    KryDungeonBase::SetCurrent(was);
    Vek::Log(Vek::kLogInfo, "KRY_DEV_ROCKS: %u rocks falling round the hero", dropped);
}

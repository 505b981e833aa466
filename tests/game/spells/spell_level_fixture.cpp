/*
 * Sets up a complete game level with a warrior already in it, so tests can place monsters, slot
 * cards and step frames straight away. The card and global tables are small ones built in code,
 * which keeps the numbers a test relies on next to it. Frame steps the level's objects and then
 * puts held monsters back where they were. RoundTripRecord works on a single object instead of a
 * whole level: it writes the record, reads it into a fresh object and links its references to the
 * objects of the same level.
 */
#include "tests/game/spells/spell_level_fixture.h"

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_cards_startup.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/objects/kry_small_objects.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/record_serializator.h"

#include <cstring>

namespace KryTest {

namespace {

// The cards the spells read, at the values of the game's own table.
std::string SpellCards() {
    // The order of these 19 columns is the order in which the row helper below lists its values; a
    // column added here needs a value at the same place there.
    const std::vector<std::string> header = {"id",        "Class",    "Name",     "Klasa",     "Req",
                                             "L1 Coold",  "L2 Coold", "L3 Coold", "L1 Effect", "L2 Effect",
                                             "L3 Effect", "L1 Cost",  "L2 Cost",  "L3 Cost",   "targeted",
                                             "var0",      "var1",     "var2",     "var3"};
    // Only the id, the class and var0 to var2 differ between cards. The rest is shared: cooldowns
    // 8, 7, 6, effects 6, 8, 10, cost 1 at each level, not targeted, var3 0. The class name also
    // serves as the card's name.
    auto row = [](const char* id, const char* cls, const char* v0, const char* v1, const char* v2) {
        return std::vector<std::string>{id,   cls, cls, "0", "1", "8", "7", "6", "6", "8",
                                        "10", "1", "1", "1", "0", v0,  v1,  v2,  "0"};
    };
    // The three last arguments are var0, var1 and var2, so the row of id 19 reads var0 3, var1 1,
    // var2 0. Several ids share KryArtifactCard, so a card is told apart by its id and not by its
    // class.
    return CsvTable(
        header, {row("2", "KryArtifactCard", "0", "0", "0"),       row("12", "KryArtifactCard", "0", "0", "0"),
                 row("18", "KryArtifactCard", "0", "0", "0"),      row("19", "KryFearCard", "3", "1", "0"),
                 row("20", "KryQuiverCard", "0", "0", "0"),        row("23", "KryArrowRainCard", "12", "6", "0"),
                 row("35", "KryArtifactCard", "0", "0", "0"),      row("36", "KryBookOfFireCard", "0.3", "0.1", "0"),
                 row("37", "KryHourGlassCard", "0", "0", "0"),     row("39", "KryGolemCard", "20", "0", "0"),
                 row("41", "KryMassDispellCard", "600", "0", "0"), row("42", "KryMeteorCard", "3", "0", "0"),
                 row("56", "KryClusterCard", "300", "0.5", "0"),   row("77", "KryWhetstoneCard", "5", "2", "1"),
                 row("44", "KryLightningCard", "3", "4", "5"),     row("45", "KryBookOfIceCard", "0.3", "0.1", "0"),
                 row("53", "KryBombCard", "2", "1", "3"),          row("59", "KryDisarmorCard", "0", "0", "0"),
                 row("62", "KryFrozenFlailCard", "0", "0", "0"),   row("66", "KrySpeedCard", "20", "10", "0"),
                 row("69", "KryCurseCard", "300", "50", "2"),
                 row("73", "KryBarrageCard", "2", "3", "4"),       row("75", "KryIceBlastCard", "0.2", "0.1", "0")});
}

}  // namespace

// The dungeon hooks are copied before KryInstallObjects runs, because TearDown restores that copy.
// Tables and cells are in place before the hero and the level are built from them.
void SpellLevelTest::SetUp() {
    MonsterTest::SetUp();
    m_SavedDungeonHooks = KryGetDungeonHooks();
    KryInstallObjects();
    // The golem's three distances from the player step down, 700 in a fight, 350 in general and
    // 250 when wandering; a test that changes one should keep the others in mind.
    UseTable(&KryvaneGame::m_DungeonGlobalsTable, GlobalsTable({{"golem_attack_range", 120.0f},
                                                                {"golem_max_dist_from_player_fight", 700.0f},
                                                                {"golem_max_dist_from_player", 350.0f},
                                                                {"golem_max_dist_from_player_wander", 250.0f},
                                                                {"golem_move_speed", 260.0f},
                                                                {"golem_attack_time", 1.2f},
                                                                {"golem_health", 10.0f},
                                                                {"exp_bomb_range", 150.0f},
                                                                {"spear_rng", 60.0f},
                                                                {"fire_radius", 50.0f},
                                                                {"fire_ticks_min", 3.0f},
                                                                {"fire_ticks_max", 5.0f}}));
    UseTable(&KryvaneGame::m_CardsTable, SpellCards());
    // These cells point at members of the fixture, so a test can alter the speeds through m_Speed
    // and m_SlowTime.
    m_Game->m_Cells.m_PlayerBaseMoveSpeed = &m_Speed;
    m_Game->m_Cells.m_PlayerSlowSpeed = &m_Speed;
    m_Game->m_Cells.m_IceSlowTimePlayer = &m_SlowTime;
    m_Hero = new KryCharacter("warrior", 0);
    m_Hero->m_MaxHitPoints = m_Hero->m_HitPoints = 10;
    m_Hero->m_MaxMana = m_Hero->m_Mana = 20;
    m_Game->InsertObject(m_Hero.Get());
    // The hero has to be the current character before the key table is reset and before the player
    // object is initialised.
    m_Game->m_CurrentCharacter = m_Hero.Get();
    m_Game->ResetKeyTable();

    // Takes the base fixture's player out of its level, as the hero here is m_Obj in m_Dungeon.
    m_Level->RemoveObject(m_Player.Get(), 0);
    m_Dungeon = new KryDungeon("game_level");
    BuildFixtureRoom(*m_Dungeon);
    m_Dungeon->m_ViewRect[2] = 1280;
    m_Dungeon->m_ViewRect[3] = 720;
    m_Dungeon->m_CameraX = 600;
    m_Dungeon->m_CameraY = 400;
    KryDungeonBase::SetCurrent(m_Dungeon.Get());
    m_Obj = new KryPlayerObj;
    // The level knows its player before Init and AddObject run, so code called from either can
    // find the hero through the level.
    m_Dungeon->m_Player = m_Obj.Get();
    m_Obj->Init(m_Dungeon.Get(), m_Dungeon->GetPathNodeFromPoint(200, 400), 8, 0);
    m_Obj->m_InputLockTime = -1;
    m_Dungeon->AddObject(m_Obj.Get(), false);
    std::memset(Vek::Root::Get()->GetInput().m_Keys, 0, sizeof(Vek::Root::Get()->GetInput().m_Keys));
}

// SetUp always makes the hero, so there is no null check. Cards go first, while the level is still
// there; the current level is switched back before the base TearDown, and the saved hooks are
// written through the reference that KryGetDungeonHooks returns.
void SpellLevelTest::TearDown() {
    m_Hero->ResetCardsAndSlots();
    m_Dungeon->ClearAllObjects();
    m_Dungeon->m_Player = nullptr;
    m_Dungeon->m_DeferredRelease.clear();
    m_Dungeon->m_PurgeMonsterTypes = false;
    m_Dungeon = nullptr;
    KryDungeonBase::SetCurrent(m_Level.Get());
    m_Game->m_CurrentCharacter = nullptr;
    m_Obj = nullptr;
    KryGetDungeonHooks() = m_SavedDungeonHooks;
    MonsterTest::TearDown();
}

// Returns null when the level refuses the monster, which then dies with the local reference.
// Otherwise the pointer is good only while something else, such as the level, keeps the monster.
KryMonsterObj* SpellLevelTest::Place(s32 type, f32 x, f32 y, u8 hearts) {
    Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
    m->Init(u16(type), 0, Vek::GetRandomEngine(), DMS_IDLE, false, 0, -100, false, x, y);
    m->m_Hearts = m->m_MaxHearts = hearts;
    m->Unpack(false);
    return m_Dungeon->AddObject(m.Get(), false) ? m.Get() : nullptr;
}

// The null cast also covers a monster that could not be placed, so m is not touched in that case.
// When only the cast or its first bubble is missing, the monster stays in the level in its former
// state.
KryMonsterCastingObj* SpellLevelTest::PlaceCaster(f32 x, f32 y) {
    KryMonsterObj* m = Place(101, x, y);
    KryMonsterCastingObj* cast = m ? KryMonsterCastingObj::Create(m, false, BMS_AXE_THROW) : nullptr;
    if (!cast || !cast->m_Bubbles[0]) return nullptr;
    // State and cast are set together by hand, since the monster did not start this cast through
    // its own update.
    m->m_State = DMS_CASTING;
    m->m_CastingObj.Reset(cast);
    return cast;
}

// Card levels are one below the stored state: level 1 is written as state 2 and level 3 as state
// 4. The level is set even on a card that already had a variant, so calling again with another
// level changes it.
IKryCard* SpellLevelTest::Slot(u32 id, u8 level, s32 slot) {
    IKryCard* card = m_Hero->GetCardById(id);
    if (!card) card = m_Hero->CreateCard(id);
    if (!card) return nullptr;
    if (card->GetCurrentVariantIndex() < 0) card->CreateRandomVariant(0, u8(level + 1), Vek::GetRandomEngine());
    card->SetVariantLevel(u32(card->GetCurrentVariantIndex()), u8(level + 1));
    m_Hero->SetCardSlot(slot, card, nullptr, 1, true, true);
    return card;
}

void SpellLevelTest::Frame(f32 dt) {
    m_Dungeon->m_LastScaledDt = dt;
    m_Dungeon->UpdateGridObjects(dt);
    // MoveObject takes an offset, not a target: a monster held at x 600 that walked to 612 is
    // moved by -12. Monsters that are gone or out of the grid are skipped. This follows the
    // update, so within a frame they may still move.
    for (const auto& [held, at] : m_Held)
        if (KryDungObj* m = held.Get(); m && m->IsInGrid()) m_Dungeon->MoveObject(m, at.m_X - m->m_X, at.m_Y - m->m_Y);
    m_Dungeon->m_DeferredRelease.clear();
}

// Returns null when writing, creating or reading fails. The copy is not added to the level; the
// caller's reference is what keeps it.
Vek::RefPtr<KryDungObj> RoundTripRecord(KryDungObj* obj, KryDungeonBase* dungeon) {
    VekTest::RecordSerializator out(false);
    if (!obj->Serialize(&out, dungeon)) return {};
    Vek::RefPtr<KryDungObj> copy = KryCreateDungObj(obj->GetClass()->GetName().c_str());
    if (!copy) return {};
    // Every object of the level answers to the id it was written under.
    dungeon->ForEachObject([dungeon](KryDungObj* o) { dungeon->m_ObjectsById[dungeon->GetSaveId(o)] = o; });
    // Reads the very bytes just written. Ending anywhere but at their end counts as failure, which
    // catches a reader that takes fewer or more fields than the writer put out.
    VekTest::RecordSerializator in(true);
    in.m_File->m_Data = out.m_File->m_Data;
    if (!copy->Serialize(&in, dungeon) || in.m_File->m_Position != s32(out.m_File->m_Data.size())) return {};
    // References are read as ids and can be linked only now. Just those of mode 2 are set here, as
    // weak pointers; an id without an object gives null.
    for (const KryPendingObjRef& ref : dungeon->m_PendingObjRefs) {
        KryDungObj* target = dungeon->m_ObjectsById[ref.m_Id];
        if (ref.m_Mode == 2) static_cast<Vek::WeakPtr<KryDungObj>*>(ref.m_Slot)->Reset(target);
    }
    // The entries hold plain addresses and ids of this one round trip, so they are dropped before
    // another record is read.
    dungeon->m_PendingObjRefs.clear();
    dungeon->m_ObjectsById.clear();
    return copy;
}

}  // namespace KryTest

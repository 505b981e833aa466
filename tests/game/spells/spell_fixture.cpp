/*
 * Puts a second, full game level beside the one of the monsters' fixture and makes it current, so
 * spells run against a real hero, real cards and monsters. A test calls MakeHero before SlotCard,
 * because the card is looked up and created on the hero. Frame then drives everything by hand, and
 * SaveAndLoad sends the level through the serializer. TearDown unwinds the globals that SetUp
 * changed.
 */
#include "tests/game/spells/spell_fixture.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_cards_startup.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/dungeon/kry_running_game.h"
#include "game/spells/kry_missile_obj.h"
#include "tests/game/dungeon/dungeon_fixture.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace KryTest {

// A file that cannot be opened gives an empty string, not an error, so a wrong content directory
// shows up later as missing cards.
std::string SpellCardsTable() {
    std::ifstream in(std::string(VEK_CONTENT_DIR) + "/kry_demo/data/kryvane_cards.csv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The base SetUp comes first because the game, the level and the player used below belong to it.
void SpellTest::SetUp() {
    MonsterTest::SetUp();
    // The cells are pointers into this fixture's own members, so a test can change m_Speed or
    // m_SlowTime and the game reads the new value at once.
    m_Game->m_Cells.m_PlayerBaseMoveSpeed = &m_Speed;
    m_Game->m_Cells.m_PlayerSlowSpeed = &m_Speed;
    m_Game->m_Cells.m_IceSlowTimePlayer = &m_SlowTime;
    UseTable(&KryvaneGame::m_CardsTable, SpellCardsTable());
    // Set a second time so the cells point at the fixture's values whatever the table load did to
    // them.
    m_Game->m_Cells.m_PlayerBaseMoveSpeed = &m_Speed;
    m_Game->m_Cells.m_PlayerSlowSpeed = &m_Speed;
    m_Game->m_Cells.m_IceSlowTimePlayer = &m_SlowTime;
    // The base fixture's player leaves its level; the hero of these tests is the one MakeHero puts
    // into m_Dungeon.
    m_Level->RemoveObject(m_Player.Get(), 0);
    m_Dungeon = new KryDungeon("spell_level");
    BuildFixtureRoom(*m_Dungeon);
    m_Dungeon->m_ViewRect[2] = 1280;
    m_Dungeon->m_ViewRect[3] = 720;
    m_Dungeon->m_CameraX = 600;
    m_Dungeon->m_CameraY = 400;
    KryDungeonBase::SetCurrent(m_Dungeon.Get());
    // The level reads the game root through the running game, as in the program.
    m_SavedGame = KryDungeonGame::IsInstalled() ? &KryDungeonGame::Get() : nullptr;
    // Installed only after the former game was saved, since TearDown puts m_SavedGame back.
    KryDungeonGame::Install(&KryRunningGame::Instance());
    KryMissileObj::s_UnblockedHits = 0;
    Vek::Root::Get()->m_CursorInWindow = 1;
    // Key states live in the global root, so a key pressed by an earlier test would otherwise
    // still count here.
    std::memset(Vek::Root::Get()->GetInput().m_Keys, 0, sizeof(Vek::Root::Get()->GetInput().m_Keys));
}

// Cards leave the hero while the level still exists, then the level is emptied and dropped. The
// current level goes back to m_Level before the base TearDown runs. The hero checks cover tests
// that never called MakeHero.
void SpellTest::TearDown() {
    if (m_Hero) m_Hero->ResetCardsAndSlots();
    m_Dungeon->ClearAllObjects();
    m_Dungeon->m_Player = nullptr;
    m_Dungeon->m_DeferredRelease.clear();
    m_Dungeon->m_PurgeMonsterTypes = false;
    m_Dungeon = nullptr;
    KryDungeonBase::SetCurrent(m_Level.Get());
    m_Game->m_CurrentCharacter = nullptr;
    m_Obj = nullptr;
    if (m_Hero) m_Game->RemoveObject(m_Hero.Get());
    m_Hero = nullptr;
    Vek::Root::Get()->m_CursorInWindow = 0;
    KryMissileObj::s_UnblockedHits = 0;
    KryDungeonGame::Install(m_SavedGame);
    MonsterTest::TearDown();
}

// The class wraps at 3, so 4 makes a rogue. The character becomes current before the key table and
// cards are set up, and the object starts from the path node found for (x, 400), with x cut to a
// whole number.
void SpellTest::MakeHero(u8 heroClass, u8 level, f32 x) {
    static const char* kNames[3] = {"warrior", "rogue", "mage"};
    m_Hero = new KryCharacter(kNames[heroClass % 3], heroClass % 3);
    m_Game->InsertObject(m_Hero.Get());
    m_Game->m_CurrentCharacter = m_Hero.Get();
    m_Game->ResetKeyTable();
    KryInstallCards();
    m_Hero->m_Level = level;
    m_Hero->m_MaxHitPoints = m_Hero->m_HitPoints = 10;
    m_Hero->m_MaxMana = m_Hero->m_Mana = 20;
    m_Obj = new KryPlayerObj;
    m_Dungeon->m_Player = m_Obj.Get();
    m_Obj->Init(m_Dungeon.Get(), m_Dungeon->GetPathNodeFromPoint(s32(x), 400), 8, 0);
    m_Obj->m_InputLockTime = -1;
    m_Dungeon->AddObject(m_Obj.Get(), false);
}

// A card the hero already has is reused, so a second call with another state changes that card's
// level instead of adding a card.
IKryCard* SpellTest::SlotCard(u32 id, u8 state, u32 slot) {
    IKryCard* card = m_Hero->GetCardById(id);
    if (!card) card = m_Hero->CreateCard(id);
    if (!card) return nullptr;
    if (card->GetCurrentVariantIndex() < 0) card->CreateRandomVariant(0, state, Vek::GetRandomEngine());
    card->SetVariantLevel(u32(card->GetCurrentVariantIndex()), state);
    if (auto* usable = dynamic_cast<KryUsableCard*>(card)) usable->m_RechargeFraction = 0;
    m_Hero->SetCardSlot(slot, card, nullptr, 1, true, true);
    return card;
}

// The local reference ends on return, so the plain pointer relies on the level keeping the
// monster. Hearts are set after Init so that the argument wins.
KryMonsterObj* SpellTest::Place(s32 type, f32 x, f32 y, u8 hearts) {
    Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
    m->Init(u16(type), 0, Vek::GetRandomEngine(), DMS_IDLE, false, 0, -100, false, x, y);
    m->m_Hearts = m->m_MaxHearts = hearts;
    m->Unpack(false);
    return m_Dungeon->AddObject(m.Get(), false) ? m.Get() : nullptr;
}

void SpellTest::Frame(f32 dt) {
    m_Dungeon->m_LastScaledDt = dt;
    if (m_Obj && m_Obj->IsInGrid()) m_Obj->Update(dt, m_Dungeon.Get(), 0);
    m_Dungeon->UpdateGridObjects(dt);
    m_Dungeon->m_DeferredRelease.clear();
    // Only the down bit survives the frame: a fresh press is seen once, while a held key stays
    // held.
    for (u8& k : Vek::Root::Get()->GetInput().m_Keys) k = (k & Vek::kKeyDown) ? u8(Vek::kKeyDown) : u8(0);
}

// Time is rounded up to whole frames: 0.6 s at 0.25 runs three. The small tolerance keeps rounding
// in the sum from adding a frame, so 1 s at 0.25 runs four.
void SpellTest::Run(f32 seconds, f32 dt) {
    for (f32 t = 0; t < seconds - 1e-5f; t += dt) Frame(dt);
}

Vek::RefPtr<KryDungeon> SpellTest::SaveAndLoad() {
    GenerationHooks hooks;
    m_Dungeon->m_MapGenParams.m_TilesetName = "tilesets\\test_cat.vek";
    m_Dungeon->m_MapGenParams.m_RuleSetName = "default";
    m_Dungeon->m_Templates = {{"room", 0, 0, 1}};
    const std::string bytes = SaveFile(m_Dungeon.Get());
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(bytes.begin(), bytes.end());
    Vek::BasicSerializator ser(file.Get(), false);
    Vek::Object* root = ser.LoadHierarchyOfClass(KryDungeon::StaticGetClass(), true, false);
    Vek::RefPtr<KryDungeon> d(Vek::VekCast<KryDungeon>(root));
    // Gives up the loader's reference only after d has taken its own; a root of another class is
    // released and null returned.
    if (root) root->Release();
    return d;
}

// A null level means m_Dungeon. Derived classes are not counted here, whereas ObjectsOf takes them
// too through its dynamic_cast.
u32 SpellTest::Count(const char* className, KryDungeonBase* d) {
    u32 n = 0;
    (d ? d : m_Dungeon.Get())->ForEachObject([&](KryDungObj* o) { n += KryIsExactly(o, className); });
    return n;
}

}  // namespace KryTest

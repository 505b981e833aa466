/*
 * Builds the controlled world of the level tests and carries out the fakes' answers. LevelSetup
 * puts the fake game, screen size and input into global state, MakeLevel builds a room with two
 * entrances on top of that, and the destructor takes the global parts down again. While a level
 * runs, it calls into the fakes, which answer from plain fields and note what was asked. Game,
 * monster and player can write to one shared trace, which shows the order of calls across them.
 * Monster and player also add their own fields to the saved record, so levels holding them can be
 * written and read back.
 */
#include "tests/game/dungeon/level_fixture.h"

#include "engine/core/root/root.h"
#include "engine/particles/particle_io.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_small_objects.h"

namespace KryTest {

// The string is the name the class is registered under, so it has to match the one the level asks
// for; the C++ name plays no part in that lookup.
VEK_IMPLEMENT_CLASS(TestMonster, "KryMonsterObj",
                    Vek::ClassSpec<TestMonster>().UnnamedOnly().Base<KryVisualBaseSmoothedObj>())
VEK_IMPLEMENT_CLASS(TestPlayer, "KryPlayerObj",
                    Vek::ClassSpec<TestPlayer>().UnnamedOnly().Base<KryVisualBaseSmoothedObj>())
VEK_IMPLEMENT_CLASS(TestFire, "KryFireObj", Vek::ClassSpec<TestFire>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(TestIcicle, "KryIcicleObj", Vek::ClassSpec<TestIcicle>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(TestMissile, "KryMissileObj", Vek::ClassSpec<TestMissile>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(TestBossCamera, "KryCamCtrlBossFight",
                    Vek::ClassSpec<TestBossCamera>().UnnamedOnly().Base<KryDungObj>())

void TestFire::Init(s32 ticks, f32 size, f32 x, f32 y) {
    SetPos(x, y);
    // Stacks and radius are kept at 1 or more. With "fire_radius" at 40 and a size of 1.5 the
    // radius is 60; with the constant unset it is 0 times the size, raised to 1.
    m_Stacks = std::max(1, ticks);
    m_Radius = std::max(1.0f, KryDungeonGame::Get().GetConstant("fire_radius") * size);
}

// Refused, with nothing changed, until half a second of updates has passed since the last growth
// or since the fire was made. Growth is added to the radius, not multiplied.
bool TestFire::Grow(f32 growth, s32 n) {
    if (m_SinceGrowth < 0.5f) return false;
    m_Radius += growth;
    m_Stacks += n;
    m_SinceGrowth = 0;
    return true;
}

// Keeps the shooter, the kind and the starting point; the remaining arguments are dropped.
void TestMissile::Launch(KryDungObj* shooter, u8 kind, s8, bool, u8, u8, f32, bool, Vek::Point2D_f32 start,
                         Vek::Point2D_f32) {
    m_Shooter.Reset(shooter);
    m_Kind = kind;
    SetPos(start.m_X, start.m_Y);
}

void TestMissile::ShootFrom(KryDungObj* shooter, u8 kind, s8, bool, u8, u8, f32, Vek::Point2D_f32) {
    m_Shooter.Reset(shooter);
    m_Kind = kind;
    // Without a shooter the missile stays where it was.
    if (shooter) SetPos(shooter->m_X, shooter->m_Y);
}

void TestBossCamera::Init(KryDungObj* boss, f32 x, f32 y) {
    SetPos(x, y);
    // A second Init starts a new list, so the boss given here is the first entry and queued ones
    // follow it.
    m_Bosses.clear();
    m_Bosses.emplace_back(boss);
}

// ---- game ---------------------------------------------------------------------

f32 FakeGame::GetConstant(const char* name) {
    auto it = m_Constants.find(name);
    // A constant the test did not set reads as 0, and asking for it adds no entry.
    return it == m_Constants.end() ? 0.0f : it->second;
}

void FakeGame::SaveGame(bool overrideSaveSystem, bool deleteDungeonSaves) {
    m_Saves.push_back({overrideSaveSystem, deleteDungeonSaves});
}

// The map holds the latest state, the list holds each call, so raising the same id twice can be
// told from raising it once.
void FakeGame::SetGossipState(u32 id, u8 state) {
    m_Gossip[id] = state;
    m_GossipRaised.push_back({id, state});
}

// The bounds are written even when the answer is false. The range counts only if its end lies
// above its start, so the default 0 to 0 means none.
bool FakeGame::GetCurrentPathModRange(f32& start, f32& end) {
    start = m_PathModStart;
    end = m_PathModEnd;
    return m_PathModEnd > m_PathModStart;
}

void FakeGame::ClearPortalLevel() {
    ++m_PortalCleared;
    // From here on IsPortalLevelCurrent() answers false, so the level sees the effect of its own
    // call.
    m_PortalHere = false;
}

u32 FakeGame::GetLevelPrizeCount(s32 level) {
    auto it = m_Prizes.find(level);
    return it == m_Prizes.end() ? 0 : u32(it->second.size());
}

u8 FakeGame::GetLevelPrize(s32 level, u32 index) {
    auto it = m_Prizes.find(level);
    // An unknown level or an index past the end gives code 0.
    return it != m_Prizes.end() && index < it->second.size() ? it->second[index] : 0;
}

// Changes an existing prize only; an unknown level or index is ignored and nothing is created.
void FakeGame::SetLevelPrize(s32 level, u32 index, u8 code) {
    auto it = m_Prizes.find(level);
    if (it != m_Prizes.end() && index < it->second.size()) it->second[index] = code;
}

// Creates the level's list on first use and returns the index of the new prize: 2 if there were
// two before. A negative level gives -1.
s32 FakeGame::AddLevelPrize(s32 level, u8 code) {
    if (level < 0) return -1;
    std::vector<u8>& prizes = m_Prizes[level];
    prizes.push_back(code);
    return s32(prizes.size()) - 1;
}

void FakeGame::AddGameTime(f32 seconds) {
    m_GameTime += seconds;
    if (m_Trace) m_Trace->push_back("game time");
}

bool FakeGame::FindMonsterCount(u32 lid, s32& count) {
    auto it = m_MonsterCounts.find(lid);
    if (it == m_MonsterCounts.end()) return false;
    count = it->second;
    return true;
}

bool FakeGame::GetCardsWindow(KryHudWindow& out) {
    // When the optional is empty the caller's window is left untouched. The getters below follow
    // the same pattern.
    if (m_Cards) out = *m_Cards;
    return m_Cards.has_value();
}

bool FakeGame::GetStatsWindow(KryHudWindow& out) {
    if (m_Stats) out = *m_Stats;
    return m_Stats.has_value();
}

bool FakeGame::GetLowerBarShown(f32& fraction) {
    if (m_LowerBar) fraction = *m_LowerBar;
    return m_LowerBar.has_value();
}

bool FakeGame::GetStunValue(f32& value) {
    // Traced before the value is looked at, so the query shows up even when no stun is set.
    if (m_Trace) m_Trace->push_back("stun");
    if (m_Stun) value = *m_Stun;
    return m_Stun.has_value();
}

bool FakeGame::AddLevelClearNotification() {
    // A refused notification is not counted.
    if (!m_HasNotifications) return false;
    ++m_Notifications;
    return true;
}

bool FakeGame::GetPadPointer(Vek::Point2D_f32& pos, f32& fade, KryDungObj*& obj) {
    if (!m_PadPointer) return false;
    pos = *m_PadPointer;
    fade = m_PadPointerFade;
    obj = nullptr;
    return true;
}

// ---- monster ------------------------------------------------------------------

TestMonster::TestMonster(f32 x, f32 y) {
    SetPos(x, y);
    m_Radius = 20.0f;
    // The serializable flag is what lets the monster into the round-trip dumps.
    m_Flags = kDungObjSolid | kDungObjRenderMain | kDungObjHoverable | kDungObjSerializable;
    m_Type.m_TypeId = 7;
    m_Type.m_TriggerRadius = 500;
    m_Type.m_AttackRadius = 100;
}

// Only changes made through this call land in m_Entered; a test that writes m_State itself leaves
// no entry.
void TestMonster::EnterState(KryMonsterState state, f32, s32) {
    m_State = state;
    m_Entered.push_back(state);
}

void TestMonster::SetHearts(u8 hearts, u8 fullHearts) {
    m_Hearts = hearts;
    m_FullHearts = fullHearts;
}

bool TestMonster::GetTypeInfo(KryMonsterTypeInfo& out) const {
    // The info is copied out even when m_HasType is false, so callers have to go by the result.
    out = m_Type;
    return m_HasType;
}

bool TestMonster::GetSpiderSpawnPlace(s32& node, s32& link, f32& fraction) const {
    if (!m_SpiderPlace) return false;
    std::tie(node, link, fraction) = *m_SpiderPlace;
    return true;
}

void TestMonster::CallOnTimer(s32 id) {
    m_Timers.push_back(id);
    if (m_Trace) m_Trace->push_back("timer");
}

bool TestMonster::CallOnTrigger(KryDungObj*, bool) {
    ++m_Triggers;
    return true;
}

void TestMonster::Init(u16 type, u8 direction, Vek::RandomEngine&, KryMonsterState state, bool, s32, s32, bool, f32 x,
                       f32 y) {
    // Only the type id is replaced; the trigger and attack radii from the constructor stay.
    m_Type.m_TypeId = type;
    m_State = state;
    SetPos(x, y);
}

bool TestMonster::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryVisualBaseSmoothedObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // One code path serves reading and writing. The state passes through a u16 because it is
    // stored as one: when writing, the same value goes back into m_State, when reading, the stored
    // one. Fields not listed here come back with their constructor values.
    u16 state = m_State;
    io.U16(state).U32(m_MonsterFlags).U8(m_Hearts).U8(m_FullHearts).U16(m_Type.m_TypeId);
    m_State = KryMonsterState(state);
    return io.Ok();
}

// ---- player -------------------------------------------------------------------

TestPlayer::TestPlayer() {
    m_Radius = 25.0f;
    m_Flags = kDungObjCollideWalls | kDungObjRenderMain | kDungObjSerializable | kDungObjPlayerStep;
}

void TestPlayer::Init(KryDungeonBase* dungeon, s32 node, u8 direction, f32 start) {
    ++m_Inits;
    m_From = node;
    m_To = -1;
    m_Direction = direction;
    m_Start = start;
    // The sign is tested before the cast, as -1 would turn into a huge index. Without a valid node
    // the position stays as it was.
    if (node >= 0 && size_t(node) < dungeon->m_PathNodes.size())
        SetPos(f32(dungeon->m_PathNodes[size_t(node)].m_X), f32(dungeon->m_PathNodes[size_t(node)].m_Y));
}

void TestPlayer::PlayerUpdate(VekTime dt, KryDungeonBase* dungeon) {
    // Count and step are noted before the early return, so a player that stands still is seen to
    // be updated too.
    ++m_Updates;
    m_LastStep = dt;
    if (m_Trace) m_Trace->push_back("player");
    if (m_StepX == 0) return;
    dungeon->MoveObject(this, m_StepX, 0);
    SetPos(m_X, m_Y);
}

Vek::Point2D_f32 TestPlayer::GetAimPos() {
    // Marks in the trace when the aim point was asked for; the answer is that of the base class.
    if (m_Trace) m_Trace->push_back("camera");
    return KryVisualBaseSmoothedObj::GetAimPos();
}

void TestPlayer::GetPathPlace(s32& from, s32& to, f32& fraction) const {
    from = m_From;
    to = m_To;
    fraction = m_Fraction;
}

void TestPlayer::SetPathPlace(s32 from, s32 to, f32 fraction) {
    m_From = from;
    m_To = to;
    m_Fraction = fraction;
}

bool TestPlayer::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryVisualBaseSmoothedObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // Only the place on the path follows the base record; direction and start value are not saved.
    return io.S32(m_From).S32(m_To).F32(m_Fraction).Ok();
}

// ---- fixture ------------------------------------------------------------------

LevelSetup::LevelSetup() : m_SavedHooks(KryGetDungeonHooks()) {
    // The hooks were copied in the initializer list, ahead of this line, so the copy holds what
    // stood before the test.
    KryInstallObjects();
    KryDungeonGame::Install(&m_Game);
    SetScreen(1280, 720);
    Vek::Root::Get()->GetInput().Reset();
    // The counter is static and would otherwise carry over from one test to the next.
    KryDungeon::s_AchievementStep = 0;
}

// Uninstalls the game first, because the global pointer refers to a member of this object.
LevelSetup::~LevelSetup() {
    KryDungeonGame::Install(nullptr);
    KryGetDungeonHooks() = m_SavedHooks;
    Vek::Root::Get()->GetInput().Reset();
    SetScreen(0, 0);
}

void LevelSetup::SetScreen(s32 w, s32 h) {
    Vek::Root::Get()->m_Settings.m_LogicalWidth = w;
    Vek::Root::Get()->m_Settings.m_LogicalHeight = h;
}

Vek::RefPtr<KryDungeon> LevelSetup::MakeLevel(bool withPlayer) {
    Vek::RefPtr<KryDungeon> d(new KryDungeon("dungeon"));
    // The room comes before the entrances and the player, because both are tied to its path nodes.
    BuildFixtureRoom(*d);
    d->UpdateViewRect();
    Vek::RefPtr<KryEntranceObj> main(new KryEntranceObj), other(new KryEntranceObj);
    main->m_Kind = 1;
    main->m_PathNode = 0;
    main->SetPos(200, 400);
    other->m_Kind = 0;
    other->m_PathNode = 2;
    other->SetPos(1000, 400);
    d->AddObject(main.Get(), false);
    d->AddObject(other.Get(), false);
    d->m_SecondEntrance = other.Get();
    // The player comes in through the main entrance, so that one has to be in the level by now.
    if (withPlayer) d->PlayerEnterLevel(main.Get(), nullptr, true);
    return d;
}

TestMonster* LevelSetup::AddMonster(KryDungeon& d, f32 x, f32 y) {
    Vek::RefPtr<TestMonster> m(new TestMonster(x, y));
    d.AddObject(m.Get(), false);
    // The local reference ends here and the level keeps the monster alive. The pointer is good
    // only while the monster stays in the level.
    return m.Get();
}

}  // namespace KryTest

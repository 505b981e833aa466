// Monster scripts: built once per file through the script host, only from
// files inside the packages; the callbacks get their arguments, missing
// ones answer their defaults, and a failing script is logged once.

#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_module.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/creatures/monsters/monster_level.h"
#include "tests/engine/core/resources/resource_test_support.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;
using namespace AngelScript;

// Runs the monster script callbacks through real script files: the fixture writes them to a
// mounted folder, fills the monster table with types that name them, and the tests look up or
// spawn those types. What a callback received is read back from the script's own global variables,
// which live in the module. Types 101 and 102 share that module, so a call made through one shows
// in the globals read through the other. The fixture takes the modules out of the script manager
// after each test, so counters start afresh.
constexpr const char* kRecordingScript = R"(
int triggers = 0;
bool lastTriggered = false;
int sourceWasNull = -1;
int deaths = 0;
int lastResult = -1;
int lastAmount = -1;
bool lastFire = false;
int timerId = -1;
class Monster
{
    bool OnTrigger(KryMonsterObj@ m, KryDungObj@ source, bool triggered)
    {
        triggers++;
        lastTriggered = triggered;
        sourceWasNull = source is null ? 1 : 0;
        return true;
    }
    bool OnDamage(KryMonsterObj@ m, KryMonsterDmgResult r, u16 amount, bool fire, bool ice)
    {
        if (r == BMDR_DEATH) deaths++;
        lastResult = int(r);
        lastAmount = amount;
        lastFire = fire;
        return true;
    }
    f32 OnAttack(KryMonsterObj@ m, KryDungObj@ target, KryMonsterAttMode mode)
    {
        array<int> none;
        return f32(none[3]);
    }
    void OnTimer(KryMonsterObj@ m, int id) { timerId = id; }
}
)";

class MonsterScripts : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        m_Folder.Write("scripts\\recording.as", kRecordingScript);
        m_Folder.Write("scripts\\broken.as", "class Monster { bool OnDamage( }");
        // The rows come in pairs: 101 and 102 share a good file, 103 and 104 share one that does
        // not compile, 105 climbs out of its folder and 106 is absolute. 107 names no script and
        // serves as the plain monster.
        UseTable(&KryvaneGame::m_MonstersTable, MonstersTable({
                                                    {101, {{"script", "scripts\\recording.as"}}},
                                                    {102, {{"script", "scripts\\recording.as"}}},
                                                    {103, {{"script", "scripts\\broken.as"}}},
                                                    {104, {{"script", "scripts\\broken.as"}}},
                                                    {105, {{"script", "..\\scripts\\recording.as"}}},
                                                    {106, {{"script", "/etc/recording.as"}}},
                                                    {107, {}},
                                                }));
    }
    void TearDown() override {
        MonsterTest::TearDown();
        // The manager is reached through a static Get and finds modules by path, so one left here
        // could be found by the next test with its old counts. The lookup is checked because a
        // test need not have built both files, and the broken one leaves no module.
        for (const char* name : {"scripts\\recording.as", "scripts\\broken.as"})
            if (Vek::Object* m = Vek::ScriptManager::Get()->FindObject(VekString(name)))
                Vek::ScriptManager::Get()->RemoveObject(m);
    }
    // A global of the module that types 101 and 102 share.
    template <class T>
    T Global(KryMonsterTypeData* t, const char* name) {
        // Reads the live variable by address, so each call sees the latest value. The name must
        // exist in the script and T must match its declared type, since the cast checks neither.
        asIScriptModule* m = t->m_ScriptModule->GetEngineModule();
        return *static_cast<T*>(m->GetAddressOfGlobalVar(m->GetGlobalVarIndexByName(name)));
    }
    VekTest::MountedFolder m_Folder;
};

TEST_F(MonsterScripts, TriggerAndDeathHandlersGetTheirArguments) {
    KryMonsterObj* m = Spawn(101, 600, 400);
    ASSERT_TRUE(m && m->m_ScriptObject);
    KryMonsterTypeData* t = m->m_TypeData.Get();
    m->Trigger(0, m_Player.Get(), false);
    EXPECT_EQ(Global<int>(t, "triggers"), 1);
    EXPECT_TRUE(Global<bool>(t, "lastTriggered"));
    // The script starts this at -1, so 0 shows both that the handler ran and that it was given a
    // source.
    EXPECT_EQ(Global<int>(t, "sourceWasNull"), 0);
    m->Untrigger();
    EXPECT_EQ(Global<int>(t, "triggers"), 2);
    EXPECT_FALSE(Global<bool>(t, "lastTriggered"));
    EXPECT_EQ(Global<int>(t, "sourceWasNull"), 1);

    // A sleeping monster of 4 hearts hit for 5: the first point wakes it,
    // the remaining 4 kill it.
    KryDamageRecord hit{5, 0x01, 0};
    EXPECT_EQ(m->Damage(m_Player.Get(), hit, m_Level.Get(), 0, 0), 2);
    EXPECT_EQ(m->m_State, DMS_DEAD);
    EXPECT_EQ(Global<int>(t, "deaths"), 1);
    EXPECT_EQ(Global<int>(t, "lastResult"), BMDR_DEATH);
    // The script is told what was left after waking, 5 - 1 = 4, not the 5 of the record.
    EXPECT_EQ(Global<int>(t, "lastAmount"), 4);
    EXPECT_TRUE(Global<bool>(t, "lastFire"));

    // Timer calls scheduled through the level reach the script with their id.
    KryMonsterObj* other = Spawn(102, 400, 400);
    // Counted down while the monster's cell is in the active window.
    Frames(0.05f);
    KryMonsterLevel::ScheduleMonsterTimerCall(m_Level.Get(), other, 0.5f, 17);
    // Two steps of 0.3 s straddle the 0.5 s delay: 0.2 s remain after the first, and the second
    // reaches 0.6 s and fires the call.
    KryMonsterLevel::RunMonsterTimerCalls(m_Level.Get(), 0.3f);
    EXPECT_EQ(Global<int>(t, "timerId"), -1);
    KryMonsterLevel::RunMonsterTimerCalls(m_Level.Get(), 0.3f);
    EXPECT_EQ(Global<int>(t, "timerId"), 17);
    EXPECT_EQ(KryMonsterLevel::PendingTimerCalls(m_Level.Get()), 0u);
}

TEST_F(MonsterScripts, CallbacksAnswerTheirDefaults) {
    KryMonsterObj* scripted = Spawn(101, 600, 400);
    KryMonsterObj* plain = Spawn(107, 400, 400);
    ASSERT_TRUE(scripted && plain);
    EXPECT_EQ(plain->m_ScriptObject, nullptr);
    EXPECT_EQ(plain->m_TypeData->CallOnAttack(plain, m_Player.Get(), BMAM_NORMAL), 0.0f);
    EXPECT_EQ(plain->m_TypeData->CallGetStarsScale(plain), 1.0f);
    {
        // The script's attack callback throws: the call answers 20.
        VekTest::LogCapture log;
        // OnAttack indexes an empty array, which raises a script exception. The answer differs
        // from the 0 of a monster without a script.
        EXPECT_EQ(scripted->m_TypeData->CallOnAttack(scripted, m_Player.Get(), BMAM_NORMAL), 20.0f);
    }
    // Declared callbacks bind, the others stay unbound.
    EXPECT_TRUE(scripted->m_TypeData->HasScriptFunction(KryMonsterTypeData::kFnOnDamage));
    // The script has no OnSlow or stars scale function, so these calls answer as they would with
    // no script at all.
    EXPECT_FALSE(scripted->m_TypeData->HasScriptFunction(KryMonsterTypeData::kFnOnSlow));
    EXPECT_FALSE(scripted->m_TypeData->CallOnSlow(scripted, true));
    EXPECT_EQ(scripted->m_TypeData->CallGetStarsScale(scripted), 1.0f);
}

TEST_F(MonsterScripts, TypesNamingOneFileShareItsModule) {
    KryMonsterTypeData* a = KryMonsterTypeData::Get(101, 0, -100);
    KryMonsterTypeData* b = KryMonsterTypeData::Get(102, 0, -100);
    ASSERT_TRUE(a->HasScript());
    EXPECT_EQ(a->m_ScriptModule.Get(), b->m_ScriptModule.Get());
    // Holds type 102 through the purge. Type 101 has no such holder here, so its pointer must not
    // be used afterwards.
    Vek::RefPtr<KryMonsterTypeData> keep(b);
    KryMonsterTypeData::Purge();
    // The type that goes leaves the module to the other.
    EXPECT_NE(Vek::ScriptManager::Get()->FindObject(VekString("scripts\\recording.as")), nullptr);
}

TEST_F(MonsterScripts, OnlyPackageScriptsAreBuiltAndAFailureIsLoggedOnce) {
    // Looking a type up is what builds its script, so the capture has to start before the first
    // Get to see the one failure line.
    VekTest::LogCapture log;
    KryMonsterTypeData* broken = KryMonsterTypeData::Get(103, 0, -100);
    KryMonsterTypeData* again = KryMonsterTypeData::Get(104, 0, -100);
    EXPECT_FALSE(broken->HasScript());
    EXPECT_FALSE(again->HasScript());
    EXPECT_EQ(log.Count("Monster script scripts\\broken.as does not compile"), 1);
    // A file that failed to compile leaves no module registered under its path.
    EXPECT_EQ(Vek::ScriptManager::Get()->FindObject(VekString("scripts\\broken.as")), nullptr);
    for (s16 id : {105, 106}) {
        KryMonsterTypeData* t = KryMonsterTypeData::Get(id, 0, -100);
        EXPECT_FALSE(t->HasScript()) << id;
    }
    // One refusal for each of 105 and 106.
    EXPECT_EQ(log.Count("(only files inside the packages are read)"), 2);
    EXPECT_FALSE(log.Contains("File Opened: ..\\scripts"));
    // Two dots inside a name, as in x..y, are allowed; only a whole path part of two dots is
    // refused. Either slash separates parts.
    for (const char* path : {"scripts\\a.as", "a/b.as", "x..y\\z.as"})
        EXPECT_TRUE(KryMonsterTypeData::IsPackageScriptPath(path)) << path;
    // The last path is refused although it would resolve inside the folder: the parts are judged
    // as written.
    for (const char* path : {"", "..\\a.as", "a\\..\\..\\b.as", "/abs.as", "\\abs.as", "c:\\x.as", "a/../b"})
        EXPECT_FALSE(KryMonsterTypeData::IsPackageScriptPath(path)) << path;
}

}  // namespace

/*
 * Writes a dungeon level to a record and reads it back, checking what survives and which damaged
 * records are refused. SaveFile and LoadFile carry a level through an object file, while
 * SaveRecord and LoadRecord drive Serialize directly on bytes in memory, so a test can alter or
 * cut them first. Object data travels in two ways: LinkObj is stored whole with the level and made
 * anew on loading, while StateObj must already be scheduled in the loading level and gets back
 * just its state. Saving also edits the level's own generation text, so comparisons with the
 * source level hold after the save, not before it.
 */
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/particles/particle_io.h"
#include "launcher/core/lum_globals.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using KryTest::LoadFile;
using KryTest::SaveFile;
using KryTest::TestDungeon;
using KryTest::TestObj;

// A saved object that refers to two others: a plain pointer and a weak handle.
class LinkObj : public KryDungObj {
    VEK_DECLARE_CLASS(LinkObj)
    LinkObj() { m_Flags = kDungObjSerializable; }
    // Runs for both saving and loading, so the order of the calls is the layout of the record:
    // base data, value, partner, weak handle. The first step that fails ends it, and the whole
    // record then counts as failed.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override {
        if (!KryDungObj::Serialize(ser, dungeon)) return false;
        Vek::BlockIO io(ser);
        if (!io.U32(m_Value).Ok()) return false;
        // The members' addresses are passed, so loading can fill them in. Both may be null: other
        // tests save a LinkObj that refers to nothing.
        return dungeon->SerializeObjectRef(&m_Partner, ser, 0, false) && dungeon->SerializeObjectRef(&m_Weak, ser);
    }
    u32 m_Value = 0;
    // A plain pointer that keeps nothing alive. Two objects may point at each other without
    // forming an ownership cycle.
    KryDungObj* m_Partner = nullptr;
    Vek::WeakPtr<KryDungObj> m_Weak;
};
// The quoted name is what the record stores for the class. RefusesBadVersionsTemplatesAndClasses
// searches the saved bytes for this text, so the two must change together.
VEK_IMPLEMENT_CLASS(LinkObj, "KryTestLinkObj", Vek::ClassSpec<LinkObj>().UnnamedOnly().Base<KryDungObj>())

// A state kept through the level's state pass.
class StateObj : public TestObj {
public:
    bool SerializeState(Vek::ObjectSerializator* ser, KryDungeonBase*) override {
        return ser->Serialize32(&m_State, 1) == 1;
    }
    u32 m_State = 0;
};

// Gives an empty string when Serialize fails, which is why callers can test the result with
// empty().
std::string SaveRecord(KryDungeonBase* d) {
    VekTest::RecordSerializator ser(false);
    if (!d->Serialize(&ser)) return {};
    return std::string(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end());
}

// The bytes must be in the memory file before Serialize runs. The return value is the level's own
// verdict on the record.
bool LoadRecord(KryDungeonBase* d, const std::string& bytes) {
    VekTest::RecordSerializator ser(true);
    ser.m_File->m_Data.assign(bytes.begin(), bytes.end());
    return d->Serialize(&ser);
}

// A level as generation leaves it: the fixture room from one tile record.
void MakeLevel(KryDungeonBase& d) {
    d.m_MapGenParams.m_TilesetName = "tilesets\\test_cat.vek";
    d.m_MapGenParams.m_RuleSetName = "default";
    d.m_MapGenParams.m_Seed = 1234;
    d.m_MapGenParams.m_RequestedPathLength = 5000;
    d.m_MapGenParams.m_StandCountA = 2;
    d.m_MapGenParams.m_ExitFunction = 4;
    d.m_MapGenParams.m_ExtraKinds[1] = 7;
    // The template's name is looked up in the tileset when the record is read, so it has to be one
    // the tileset holds; "hall" in a later test is not.
    d.m_Templates = {{"room", 0, 0, 1}};
    KryTest::BuildFixtureRoom(d);
}

class DungeonRecord : public ::testing::Test {
protected:
    // Built anew for each test and alive for its whole body. A loaded level must end up with this
    // very tileset object, not an equal copy.
    KryTest::GenerationHooks m_Hooks;
};

// Saved and read back through an object file: settings, trail, objects in
// their cells, references between objects whatever the order of their
// cells, weak references to unsaved objects left empty, and OnLoaded.
TEST_F(DungeonRecord, RoundTripResolvesReferences) {
    Vek::RefPtr<TestDungeon> a(new TestDungeon);
    MakeLevel(*a);
    a->m_LevelClock = 123.5f;
    a->m_WindowCountdown = 2.5f;
    a->m_WindowMargin = 450;
    a->m_GenerationInfo = "gen";
    KryPathLink& walked = a->m_PathNodes[0].m_Links[0];
    walked.SetTrodden(500);
    walked.m_Completed = 1;
    a->m_PathNodes[1].m_Visited = true;
    a->Cell(2, 1).m_ActiveStamp = 77;

    auto* first = new LinkObj;
    // (1000, 600) falls in cell (2, 1) and second's (150, 150) in cell (0, 0). Since each refers
    // to the other, whichever cell is read first holds a reference to an object that does not
    // exist yet.
    first->SetPos(1000, 600);
    first->m_Value = 11;
    auto* second = new LinkObj;
    second->SetPos(150, 150);
    second->m_Value = 22;
    // Stands in cell (1, 1), which must come back empty, and second's weak handle to it must come
    // back null.
    auto* unsaved = new TestObj(600, 400);
    first->m_Partner = second;
    first->m_Weak = second;
    second->m_Partner = first;
    second->m_Weak = unsaved;
    a->AddObject(first, false);
    a->AddObject(second, false);
    a->AddObject(unsaved, false);

    const std::string bytes = SaveFile(a.Get());
    ASSERT_FALSE(bytes.empty());
    // The save changed the source level too: "gen" became "gen," plus the running version.
    EXPECT_EQ(a->m_GenerationInfo, "gen," + LumGetVersion());

    Vek::RefPtr<TestDungeon> b(new TestDungeon("loaded"));
    ASSERT_TRUE(LoadFile(b.Get(), bytes));
    EXPECT_EQ(b->m_GenerationInfo, a->m_GenerationInfo);
    EXPECT_EQ(b->m_MapGenParams.m_Seed, 1234u);
    EXPECT_EQ(b->m_MapGenParams.m_RuleSetName, "default");
    EXPECT_EQ(b->m_MapGenParams.m_StandCountA, 2);
    EXPECT_EQ(b->m_MapGenParams.m_ExitFunction, 4);
    EXPECT_EQ(b->m_MapGenParams.m_ExtraKinds[1], 7);
    EXPECT_EQ(b->m_LevelClock, 123.5f);
    EXPECT_EQ(b->m_WindowCountdown, 2.5f);
    EXPECT_EQ(b->m_WindowMargin, 450);
    EXPECT_EQ(b->m_Tileset.Get(), m_Hooks.m_Tileset.Get());
    EXPECT_EQ(b->m_TilesetKind, 1);
    EXPECT_EQ(b->m_LightLayer.m_AmbientColor.m_Value, 0xff203040u);
    ASSERT_EQ(b->m_GridWidth, 4);
    EXPECT_EQ(b->Cell(2, 1).m_ActiveStamp, 77);
    EXPECT_TRUE(b->m_PathNodes[1].m_Visited);
    EXPECT_EQ(b->m_PathNodes[0].m_Links[0].Trodden(), 500);
    EXPECT_TRUE(b->m_PathNodes[0].m_Links[0].IsCompleted());
    // The trail's footprints are laid again: 28, 56, ..., 196 of 200 units.
    EXPECT_EQ(b->Cell(0, 1).m_Footprints.size() + b->Cell(0, 0).m_Footprints.size(), 7u);

    // The cast gives null for an empty cell as well as for an object of another class, so the
    // asserts below catch both.
    auto* b2 = dynamic_cast<LinkObj*>(b->Cell(0, 0).m_Head);
    auto* b1 = dynamic_cast<LinkObj*>(b->Cell(2, 1).m_Head);
    ASSERT_NE(b1, nullptr);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b1->m_Value, 11u);
    EXPECT_EQ(b2->m_Value, 22u);
    EXPECT_EQ(b1->m_Partner, b2);
    EXPECT_EQ(b1->m_Weak.Get(), b2);
    EXPECT_EQ(b2->m_Partner, b1);
    EXPECT_EQ(b2->m_Weak.Get(), nullptr);
    EXPECT_EQ(b->Cell(1, 1).m_Head, nullptr);
    EXPECT_TRUE(b->m_PendingObjRefs.empty());
    EXPECT_TRUE(b->m_ObjectsById.empty());

    // Saving again keeps one mark of the version; a text an earlier save
    // grew is cut back to one, and another version's mark stays before it.
    const std::string once = "gen," + LumGetVersion();
    for (const std::string& before : {once, once + "," + LumGetVersion() + "," + LumGetVersion(),
                                      std::string("gen,0.9")}) {
        a->m_GenerationInfo = before;
        const std::string saved = SaveFile(a.Get());
        EXPECT_EQ(a->m_GenerationInfo, before == "gen,0.9" ? before + "," + LumGetVersion() : once);
        Vek::RefPtr<TestDungeon> c(new TestDungeon("again"));
        ASSERT_TRUE(LoadFile(c.Get(), saved));
        EXPECT_EQ(c->m_GenerationInfo, a->m_GenerationInfo);
    }
    // Saving an unchanged level twice must not make it grow.
    EXPECT_EQ(SaveFile(a.Get()).size(), SaveFile(a.Get()).size());
}

// A long run's saves keep the level the size of a few saves, whatever
// versions wrote it; a file earlier saves grew to thousands of marks still
// reads, and its next save is cut back.
TEST_F(DungeonRecord, TheSavingVersionsStayBounded) {
    Vek::RefPtr<TestDungeon> a(new TestDungeon);
    MakeLevel(*a);
    a->m_GenerationInfo = "(0.8)";
    // This save already adds its own version mark, so the baseline includes one.
    const size_t first = SaveFile(a.Get()).size();
    for (int i = 0; i < 200; ++i) {
        a->m_GenerationInfo += i % 2 ? ",0.9" : ",1.0";
        SaveFile(a.Get());
    }
    // What remains is the opening text and the marks of the last two rounds: i = 198 added 1.0 and
    // i = 199 added 0.9, each followed by the saving version.
    EXPECT_EQ(a->m_GenerationInfo, "(0.8),1.0," + LumGetVersion() + ",0.9," + LumGetVersion());
    EXPECT_LT(SaveFile(a.Get()).size(), first + 16);

    const std::string stored = VekTest::ReadFileBytes(VEK_TEST_DATA_DIR "/levels/long_history.dung");
    ASSERT_GT(stored.size(), 50000u);
    Vek::RefPtr<TestDungeon> b(new TestDungeon("stored"));
    ASSERT_TRUE(LoadFile(b.Get(), stored));
    // Loading keeps the long text as it was stored; the cut comes with the save below.
    EXPECT_GT(b->m_GenerationInfo.size(), 50000u);
    EXPECT_EQ(b->m_MapGenParams.m_Seed, 1234u);
    const std::string saved = SaveFile(b.Get());
    const std::string last = "1.00.18135";
    // When the running version equals the last stored mark, no further mark is added; otherwise
    // one follows it.
    EXPECT_EQ(b->m_GenerationInfo,
              "(1.00.18100),1.00.18100," + last + (LumGetVersion() == last ? "" : "," + LumGetVersion()));
    EXPECT_LT(saved.size(), 4096u);
    Vek::RefPtr<TestDungeon> c(new TestDungeon("again"));
    ASSERT_TRUE(LoadFile(c.Get(), saved));
    EXPECT_EQ(c->m_GenerationInfo, b->m_GenerationInfo);
}

TEST_F(DungeonRecord, RefusesBadVersionsTemplatesAndClasses) {
    Vek::RefPtr<TestDungeon> a(new TestDungeon);
    MakeLevel(*a);
    a->AddObject(new LinkObj, false);
    const std::string good = SaveRecord(a.Get());
    ASSERT_FALSE(good.empty());
    // The version is the first byte of the record, which lets the loops below forge it by writing
    // index 0.
    EXPECT_EQ(u8(good[0]), KryDungeonBase::kRecordVersion);
    for (u8 version : {u8(0), u8(KryDungeonBase::kRecordVersion + 1)}) {
        std::string bad = good;
        bad[0] = char(version);
        Vek::RefPtr<TestDungeon> b(new TestDungeon);
        VekTest::LogCapture log;
        EXPECT_FALSE(LoadRecord(b.Get(), bad));
        EXPECT_TRUE(log.Contains("unknown level record version"));
    }
    for (u8 version : {u8(1), u8(10)}) {
        std::string old = good;
        // Only the version byte changes. The rest stays as the current version wrote it and must
        // still be accepted.
        old[0] = char(version);
        Vek::RefPtr<TestDungeon> b(new TestDungeon);
        EXPECT_TRUE(LoadRecord(b.Get(), old));
    }
    {
        Vek::RefPtr<TestDungeon> c(new TestDungeon);
        MakeLevel(*c);
        // Saving writes the name unchecked, so the failure shows only on loading.
        c->m_Templates[0].m_TemplateName = "hall";
        const std::string bytes = SaveRecord(c.Get());
        Vek::RefPtr<TestDungeon> b(new TestDungeon);
        VekTest::LogCapture log;
        EXPECT_FALSE(LoadRecord(b.Get(), bytes));
        EXPECT_TRUE(log.Contains("Could not find hall template in tilesets\\test_cat.vek"));
    }
    // A record naming a class that is no dungeon object makes nothing.
    for (const char* cls : {"KryTestDungeon", "KryDungObj", "NoSuchClass"}) {
        std::string bytes = good;
        const std::string from = "KryTestLinkObj";
        const size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos);
        const std::string to = cls;
        u32 len = u32(to.size());
        // The name is stored as a four-byte length followed by its characters, so both must be
        // changed or the reader would take the wrong number of bytes. For "NoSuchClass" the length
        // goes from 14 to 11 and the record shrinks by three bytes.
        std::memcpy(&bytes[at - 4], &len, 4);
        bytes.replace(at, from.size(), to);
        Vek::RefPtr<TestDungeon> b(new TestDungeon);
        VekTest::LogCapture log;
        EXPECT_FALSE(LoadRecord(b.Get(), bytes));
        EXPECT_TRUE(log.Contains(std::string("Could not ") +
                                 (std::string(cls) == "NoSuchClass" ? "find class: " : "create class instance: ") +
                                 cls))
            << cls;
    }
    // Cut anywhere, a record fails without crashing.
    for (size_t n = 0; n + 1 < good.size(); n += 7) {
        // A fresh level for each cut, so nothing left from a half-read record reaches the next.
        // The first cut, n = 0, is an empty record.
        Vek::RefPtr<TestDungeon> b(new TestDungeon);
        EXPECT_FALSE(LoadRecord(b.Get(), good.substr(0, n))) << n;
    }
}

// The state pass: scheduled objects keep their state when they are
// scheduled again in the same order before loading; a different number is
// reported and skipped while the rest of the level loads.
TEST_F(DungeonRecord, ScheduledStates) {
    Vek::RefPtr<TestDungeon> a(new TestDungeon);
    MakeLevel(*a);
    Vek::RefPtr<StateObj> s1(new StateObj), s2(new StateObj);
    s1->m_State = 5;
    s2->m_State = 6;
    // States are matched by the order of scheduling: 5 goes to whichever object is scheduled first
    // in the loading level, 6 to the second.
    a->ScheduleObjSerialize(s1.Get());
    a->ScheduleObjSerialize(s2.Get());
    {
        // Lives only to the end of this block, so the level must refuse it and not hold its
        // pointer until the save. The count of 2 reported further down shows it was not added.
        LinkObj serializable;
        VekTest::LogCapture log;
        a->ScheduleObjSerialize(&serializable);
        EXPECT_TRUE(log.Contains("Schedule obj serialize not compatible with serializable objects (KryTestLinkObj)"));
    }
    a->AddObject(new LinkObj, false);
    const std::string bytes = SaveRecord(a.Get());

    Vek::RefPtr<TestDungeon> b(new TestDungeon);
    Vek::RefPtr<StateObj> t1(new StateObj), t2(new StateObj);
    b->ScheduleObjSerialize(t1.Get());
    b->ScheduleObjSerialize(t2.Get());
    ASSERT_TRUE(LoadRecord(b.Get(), bytes));
    EXPECT_EQ(t1->m_State, 5u);
    EXPECT_EQ(t2->m_State, 6u);

    Vek::RefPtr<TestDungeon> c(new TestDungeon);
    Vek::RefPtr<StateObj> u1(new StateObj);
    c->ScheduleObjSerialize(u1.Get());
    VekTest::LogCapture log;
    ASSERT_TRUE(LoadRecord(c.Get(), bytes));
    EXPECT_TRUE(log.Contains("DungObj serialize state count mismatch (2, 1). Skipping this part."));
    // The one scheduled object does not receive the first saved state, 5: on a mismatch no state
    // is handed out.
    EXPECT_EQ(u1->m_State, 0u);
    // The LinkObj was never given a position and is found in cell (0, 0), which shows that the
    // objects were still read.
    EXPECT_NE(c->Cell(0, 0).m_Head, nullptr);
}

}  // namespace

// The level file's records of the spells, objects, quests and creatures as
// outside input: cut short they fail, read without a level they still read
// whole, and values that would keep an update looping, waiting or counting
// for ever, or past what a whole number holds, are refused by name.

#include "engine/core/object/class.h"
#include "game/app/character/kry_card_interface.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/ai/kry_spawn_controllers.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_sarcophagus.h"
#include "game/objects/kry_shockwave.h"
#include "game/objects/kry_small_objects.h"
#include "game/objects/kry_spider_thread.h"
#include "game/objects/kry_stolen_card.h"
#include "game/objects/kry_stun_objs.h"
#include "game/objects/kry_throw_card_obj.h"
#include "game/objects/kry_throw_control.h"
#include "game/objects/kry_trap_control.h"
#include "game/objects/kry_web_trap_objs.h"
#include "game/quests/kry_archdemon_obelisk.h"
#include "game/quests/kry_archdemon_undead.h"
#include "game/quests/kry_cleansweep.h"
#include "game/quests/kry_cook_carrot.h"
#include "game/quests/kry_cook_quest.h"
#include "game/quests/kry_quest_finale.h"
#include "game/spells/kry_arrow_rain.h"
#include "game/spells/kry_avalanche.h"
#include "game/spells/kry_bomb_ctrl.h"
#include "game/spells/kry_cluster_ctrl.h"
#include "game/spells/kry_cursed_monsters.h"
#include "game/spells/kry_cursor_darkness.h"
#include "game/spells/kry_death_rage.h"
#include "game/spells/kry_disarmor_dispel.h"
#include "game/spells/kry_electric_objs.h"
#include "game/spells/kry_fire_obj.h"
#include "game/spells/kry_following_objs.h"
#include "game/spells/kry_golden_shower.h"
#include "game/spells/kry_golem_obj.h"
#include "game/spells/kry_hero_spell_objects.h"
#include "game/spells/kry_ice_objs.h"
#include "game/spells/kry_knock_gfx_ctrl.h"
#include "game/spells/kry_linked_ctrl_obj.h"
#include "game/spells/kry_lob_obj.h"
#include "game/spells/kry_magic_robe_orb.h"
#include "game/spells/kry_mass_dispel_bolt.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_reserved_space.h"
#include "game/spells/kry_rogue_decoys.h"
#include "tests/game/spells/spell_level_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace KryTest {
namespace {

// Infinity stays infinity whatever frame time is added or taken away, so a countdown that holds it
// never ends.
constexpr f32 kInf = std::numeric_limits<f32>::infinity();
// Not-a-number fails every ordering comparison, so a check that only asks whether a value is too
// small or too large lets it through. It has to be caught by asking whether the value lies in
// range, or by a test of its own.
constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();

// Turns level objects into record bytes and back, so that tests can cut, patch or reread a record
// outside a level file. LevelClasses lists what can be made by name, Made gives one object of a
// class in a state that can be saved, Write returns its bytes, and Read tells whether a fresh
// object of the class takes exactly those bytes. Both Write and Read accept a null dungeon, which
// stands for reading and writing without a level.
class LevelRecordsTest : public SpellLevelTest {
protected:
    // The record the object writes in the fixture's level.
    std::string Write(KryDungObj* obj, KryDungeonBase* dungeon) {
        // The flag sets the direction: false writes, true reads. An object that fails to write
        // gives an empty string, which callers must tell apart from a record.
        VekTest::RecordSerializator out(false);
        if (!obj->Serialize(&out, dungeon)) return {};
        // Built from iterators, the string keeps zero bytes, and its length is that of the record.
        return std::string(out.m_File->m_Data.begin(), out.m_File->m_Data.end());
    }
    // Reads the bytes into a fresh object of the class; true when its
    // Serialize succeeds and reads every byte.
    bool Read(const char* cls, const std::string& bytes, KryDungeonBase* dungeon) {
        // A fresh object made by name, so nothing of the written object can leak into the result.
        // A name that makes no object counts as a failed read.
        Vek::RefPtr<KryDungObj> copy = KryCreateDungObj(cls);
        if (!copy) return false;
        VekTest::RecordSerializator in(true);
        in.m_File->m_Data.assign(bytes.begin(), bytes.end());
        // Success alone is not enough. If Serialize took fewer bytes than were written, the next
        // record of a level file would start in the wrong place, so the position must be exactly
        // at the end.
        const bool ok = copy->Serialize(&in, dungeon) && in.m_File->m_Position == s32(bytes.size());
        // The copy goes when this call returns, so the references waiting in the dungeon are
        // dropped here and do not pile up over thousands of reads.
        if (dungeon) dungeon->m_PendingObjRefs.clear();
        return ok;
    }
    // An object of the class in a state the game saves: made by name, and
    // given what the class's record requires (a throw's way, a card of the
    // hero's, a monster of the tables).
    Vek::RefPtr<KryDungObj> Made(const std::string& cls) {
        // A monster is placed in the level as kind 101 and not made bare by name, because its
        // record needs a kind from the monster tables.
        if (cls == "KryMonsterObj") return Vek::RefPtr<KryDungObj>(Place(101, 400, 400));
        Vek::RefPtr<KryDungObj> obj = KryCreateDungObj(cls.c_str());
        obj->SetPos(400, 400);
        // The cast to the base class covers every kind of throw control. 100 units at a speed of
        // 500 make a throw of 0.2 s; a speed close to zero would be refused when the record is
        // read.
        if (auto* t = Vek::VekCast<KryThrowControlBaseObj>(obj.Get())) {
            t->m_Distance = 100;
            t->m_Speed = 500;
        }
        // The id comes from a card that the hero really has, since the record has to name one.
        // Without a card the id is left as made.
        if (auto* stolen = Vek::VekCast<KryStolenCardObj>(obj.Get()))
            if (IKryCard* card = Slot(23, 1)) stolen->m_CardId = u16(card->GetCardId());
        return obj;
    }
    // Every class a level file can name: the level objects made by name.
    std::vector<std::string> LevelClasses() {
        // The names come from the run-time class list, so a new level class is tested without
        // being added here. A class counts when it derives from KryDungObj, is not abstract and
        // can really be made by its name; the object made to find that out is dropped at once.
        std::vector<std::string> names;
        for (Vek::Class* c : Vek::Class::AllClasses())
            if (c->IsKindOf(KryDungObj::StaticGetClass()) && !c->IsAbstract())
                if (Vek::RefPtr<KryDungObj> made = KryCreateDungObj(c->GetName().c_str()))
                    names.push_back(c->GetName());
        return names;
    }
};

// Every record a made object writes reads back whole; cut anywhere short of
// its end it fails, down to a reference missing its last bytes.
TEST_F(LevelRecordsTest, EveryRecordCutShortFailsToLoad) {
    const std::vector<std::string> classes = LevelClasses();
    // Guards the loop: with an empty or badly shortened list it would pass without having tested
    // much.
    EXPECT_GT(classes.size(), 100u);
    for (const std::string& cls : classes) {
        // Names the class in every failure below, since all classes share the same checks.
        SCOPED_TRACE(cls);
        Vek::RefPtr<KryDungObj> obj = Made(cls);
        const std::string record = Write(obj.Get(), m_Dungeon.Get());
        ASSERT_FALSE(record.empty());
        // The whole record is the control. If it did not read, the failures of its shortened forms
        // would prove nothing, so the class is reported and skipped and the loop goes on with the
        // others.
        if (!Read(cls.c_str(), record, m_Dungeon.Get())) {
            ADD_FAILURE() << "does not read its own record";
            continue;
        }
        // Every length from 0 to one byte short of the whole is tried: a record of 20 bytes is
        // read 20 times, with 0 to 19 bytes. Cutting at each byte and not only between fields also
        // catches a field that is accepted half read.
        for (size_t cut = 0; cut < record.size(); ++cut)
            EXPECT_FALSE(Read(cls.c_str(), record.substr(0, cut), m_Dungeon.Get())) << "cut at " << cut;
    }
}

// A level saved before the knock spell, the invisibility potion and the
// quickening bracer moved holds them by their old ids: a drop, a stolen card,
// the knock's effect and a boss's blocked cards come back with the card the
// id means now; a level of today keeps its ids.
TEST_F(LevelRecordsTest, CardsOfALevelSavedBeforeTheCardsMovedComeBackByTheirNewIds) {
    // A row of the cards table in which only the id varies, so the three cards differ in nothing
    // else.
    auto row = [](const char* id) {
        return std::vector<std::string>{
            id, "KryArtifactCard", "Card", "0", "1", "0", "0", "0", "0", "0", "0", "1", "2", "3", "0", "0", "0", "0",
            "0"};
    };
    UseTable(&KryvaneGame::m_CardsTable, CardsTable({row("17"), row("64"), row("81")}));
    // The hero needs all three cards, because a drop is made from the card of the written id and
    // must come back as the card of the new one.
    for (u32 id : {17u, 64u, 81u}) ASSERT_TRUE(m_Hero->CreateCard(id));
    // The object's record written and read again in a level of the version.
    auto copy = [&](KryDungObj* obj, const char* cls) {
        // Writing and reading both go through m_Dungeon, whose version each case sets beforehand.
        // The record is therefore of that version from end to end.
        VekTest::RecordSerializator in(true);
        const std::string bytes = Write(obj, m_Dungeon.Get());
        in.m_File->m_Data.assign(bytes.begin(), bytes.end());
        Vek::RefPtr<KryDungObj> back = KryCreateDungObj(cls);
        const bool read = back && back->Serialize(&in, m_Dungeon.Get());
        m_Dungeon->m_PendingObjRefs.clear();
        // A failed read becomes a null pointer, which the assertions after each call turn into a
        // failure of that case.
        return read ? back : Vek::RefPtr<KryDungObj>();
    };
    // In version 11 the three ids change places in a ring: 64 becomes 17, 81 becomes 64 and 17
    // becomes 81. Each id must be changed once only; replacing one after the other could take 81
    // to 64 and then on to 17. In version 12 each id stays as written.
    const struct {
        u8 m_Version;
        u32 m_Written, m_Read;
    } cases[] = {{11, 64, 17}, {11, 81, 64}, {11, 17, 81}, {12, 64, 64}, {12, 81, 81}, {12, 17, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << u32(c.m_Version) << ", card " << c.m_Written);
        m_Dungeon->m_RecordVersion = c.m_Version;
        Vek::RefPtr<KryDropObj> drop(new KryDropObj());
        drop->InitCardDrop(m_Hero->GetCardById(c.m_Written)->GetCardObject(), false);
        Vek::RefPtr<KryDungObj> dropBack = copy(drop.Get(), "KryDropObj");
        ASSERT_TRUE(dropBack);
        // The drop holds a card object and not an id, so the id is asked of the card that it found
        // again on loading.
        IKryCard* dropped = KryAsCard(static_cast<KryDropObj*>(dropBack.Get())->GetCard());
        ASSERT_TRUE(dropped);
        EXPECT_EQ(dropped->GetCardId(), c.m_Read);

        Vek::RefPtr<KryStolenCardObj> stolen(new KryStolenCardObj());
        // The stolen card keeps its id in 16 bits, unlike the boss's list below, which holds 32.
        stolen->m_CardId = u16(c.m_Written);
        Vek::RefPtr<KryDungObj> stolenBack = copy(stolen.Get(), "KryStolenCardObj");
        ASSERT_TRUE(stolenBack);
        EXPECT_EQ(static_cast<KryStolenCardObj*>(stolenBack.Get())->m_CardId, c.m_Read);

        Vek::RefPtr<KryKnockGFXCtrl> knock(new KryKnockGFXCtrl(0, VekString(), s32(c.m_Written)));
        Vek::RefPtr<KryDungObj> knockBack = copy(knock.Get(), "KryKnockGFXCtrl");
        ASSERT_TRUE(knockBack);
        EXPECT_EQ(static_cast<KryKnockGFXCtrl*>(knockBack.Get())->m_CardNumber, s32(c.m_Read));

        // The boss's data is not a level object: it comes from Alloc, is given the version
        // directly instead of a dungeon, and has to go back through Free.
        KryMonsterBossData* boss = KryMonsterBossData::Alloc();
        KryMonsterBossData* bossBack = KryMonsterBossData::Alloc();
        // 2 is not one of the moved cards and must come back as 2 in both versions, which shows
        // that only the listed ids are changed.
        boss->m_BlockedCards = {c.m_Written, 2};
        VekTest::RecordSerializator out(false), in(true);
        ASSERT_TRUE(boss->Serialize(&out, c.m_Version));
        in.m_File->m_Data = out.m_File->m_Data;
        EXPECT_TRUE(bossBack->Serialize(&in, c.m_Version));
        EXPECT_EQ(bossBack->m_BlockedCards, (std::vector<u32>{c.m_Read, 2}));
        KryMonsterBossData::Free(boss);
        KryMonsterBossData::Free(bossBack);
    }
    // Back to the current version, so that nothing done with this dungeon afterwards uses an old
    // one.
    m_Dungeon->m_RecordVersion = KryDungeonBase::kRecordVersion;
}

// Without a level a reference is written and read as none: the fields after
// it still come from their place.
TEST_F(LevelRecordsTest, RecordsReadWithoutALevelReadWhole) {
    for (const std::string& cls : LevelClasses()) {
        SCOPED_TRACE(cls);
        Vek::RefPtr<KryDungObj> obj = Made(cls);
        const std::string record = Write(obj.Get(), m_Dungeon.Get());
        // The same bytes are first read with the level, as a control. A failure in the checks
        // after it then comes from the missing level and not from the record.
        ASSERT_TRUE(Read(cls.c_str(), record, m_Dungeon.Get()));
        EXPECT_TRUE(Read(cls.c_str(), record, nullptr));
        // Here the level is missing on both sides. This is a case of its own, because the bytes
        // written without a level need not equal those written with one.
        EXPECT_TRUE(Read(cls.c_str(), Write(obj.Get(), nullptr), nullptr));
    }
}

// An object of the class with a value set that the game never writes.
template <class T>
Vek::RefPtr<KryDungObj> With(void (*damage)(T&)) {
    // The object is made by its class name, as Read does it, and placed before the value is set.
    // The parameter is a plain function pointer, so only lambdas without captures fit, and T has
    // to be named by the caller because a generic lambda cannot supply it.
    Vek::RefPtr<KryDungObj> obj = KryCreateDungObj(T::StaticGetClass()->GetName().c_str());
    obj->SetPos(400, 400);
    damage(*Vek::VekCast<T>(obj.Get()));
    return obj;
}

// Each such value is refused as the record is read, with the record and the
// field named: what would loop without end in one update, never reach the
// end of a wait or a flight, or overflow a whole number.
TEST_F(LevelRecordsTest, ValuesNoGameWritesAreRefusedByName) {
    // The object is built by a function and not stored ready-made, so each one comes into being
    // only in its own turn of the loop, and a monster enters the level no earlier than it is
    // needed.
    struct Case {
        const char* m_Logged;
        std::function<Vek::RefPtr<KryDungObj>()> m_Make;
    };
    using M = KryMonsterObj;
    // An AI controller is saved inside its monster's record, so these cases need a real monster of
    // the level. The outer lambda takes the change to make; the inner one, run later by the loop,
    // places the monster and applies it.
    auto monster = [this](void (*damage)(M&)) {
        return [this, damage] {
            Vek::RefPtr<KryDungObj> m(Place(101, 400, 400));
            damage(*Vek::VekCast<M>(m.Get()));
            return m;
        };
    };
    // Each row sets one field wrong and gives the fields around it usable values, so that the
    // named field is the one refused. 1e30 stands for a time that no frame can move: neighbouring
    // floats there lie about 7.6e22 apart, so adding or taking 0.05 changes nothing. 0x7FFFFFFF is
    // the largest 32-bit signed number, and one more overflows it. An interval of 0 with 500
    // arrows left would never let the clock advance between arrows.
    const Case cases[] = {
        // Spells.
        {"KryArrowRainCtrlObj::Serialize -> interval",
         [] { return With<KryArrowRainCtrlObj>([](auto& o) { o.m_ArrowsLeft = 500, o.m_Interval = 0; }); }},
        {"KryArrowRainCtrlObj::Serialize -> arrows left",
         [] { return With<KryArrowRainCtrlObj>([](auto& o) { o.m_ArrowsLeft = 0x7FFFFFFF, o.m_Interval = 1; }); }},
        {"KryBarrageCtrlObj::Serialize -> rate",
         [] { return With<KryBarrageCtrlObj>([](auto& o) { o.m_LobsLeft = 30, o.m_Rate = 3.0e9f, o.m_Carry = 1; }); }},
        {"KryBarrageCtrlObj::Serialize -> carry",
         [] { return With<KryBarrageCtrlObj>([](auto& o) { o.m_LobsLeft = 30, o.m_Rate = 30, o.m_Carry = 1e30f; }); }},
        {"KryArrowLegendCtrlObj::Serialize -> timer",
         [] { return With<KryArrowLegendCtrlObj>([](auto& o) { o.m_FanWidth = 4, o.m_Timer = kInf; }); }},
        {"KryArrowLegendCtrlObj::Serialize -> fan width",
         [] { return With<KryArrowLegendCtrlObj>([](auto& o) { o.m_FanWidth = 0x7FFFFFFF; }); }},
        {"KryElectricBoltObj::Serialize -> life",
         [] { return With<KryElectricBoltObj>([](auto& o) { o.m_Life = 1e30f; }); }},
        {"KryElectricChainObj::Serialize -> hops",
         [] { return With<KryElectricChainObj>([](auto& o) { o.m_Hops = 0x7FFFFFFF; }); }},
        {"KryLobObj::Serialize -> flight time",
         [] { return With<KryLobObj>([](auto& o) { o.m_FlightTime = 1e30f; }); }},
        {"KryLobObj::Serialize -> elapsed",
         [] { return With<KryLobObj>([](auto& o) { o.m_FlightTime = 1, o.m_Elapsed = -1e30f; }); }},
        {"KryLobObjThrowCtrl::Serialize -> duration",
         [] { return With<KryLobObjThrowCtrl>([](auto& o) { o.m_Total = 5, o.m_Duration = kNaN; }); }},
        {"KryMassDispellObj::Serialize -> time",
         [] { return With<KryMassDispellObj>([](auto& o) { o.m_Time = -1e30f; }); }},
        {"KryGoldenShowerObj::Serialize -> coins left",
         [] { return With<KryGoldenShowerObj>([](auto& o) { o.m_CoinsLeft = 60000; }); }},
        {"KryKnockGFXCtrl::Serialize -> y offset",
         [] { return With<KryKnockGFXCtrl>([](auto& o) { o.m_OffsetY = 1e30f; }); }},
        {"KryReservedSpaceObj::Serialize -> life",
         [] { return With<KryReservedSpaceObj>([](auto& o) { o.m_Life = kNaN; }); }},
        {"KryHourglassLegendCtrlObj::Serialize -> kept hit points",
         [] { return With<KryHourglassLegendCtrlObj>([](auto& o) { o.m_SavedHealth = 1000000; }); }},
        {"KryBombCtrlObj::Serialize -> target index",
         [] { return With<KryBombCtrlObj>([](auto& o) { o.m_Index = -1; }); }},
        {"KryBombCtrlObj::Serialize -> timer", [] { return With<KryBombCtrlObj>([](auto& o) { o.m_Timer = kInf; }); }},
        {"KryClusterCtrlObj::Serialize -> elapsed",
         [] { return With<KryClusterCtrlObj>([](auto& o) { o.m_Elapsed = -1e30f; }); }},
        {"KryDarknessControlObj::Serialize -> time left",
         [] { return With<KryDarknessControlObj>([](auto& o) { o.m_Remaining = 1e30f; }); }},
        {"KryDisarmorCtrlObj::Serialize -> timer",
         [] { return With<KryDisarmorCtrlObj>([](auto& o) { o.m_Timer = kNaN; }); }},
        {"KryDispelCtrlObj::Serialize -> dispelled",
         [] { return With<KryDispelCtrlObj>([](auto& o) { o.m_Dispelled = -30; }); }},
        {"KryMagicRobeOrbObj::Serialize -> phase",
         [] { return With<KryMagicRobeOrbObj>([](auto& o) { o.m_Phase = 1e30f; }); }},
        {"KryFireObj::Serialize -> flame countdown",
         [] { return With<KryFireObj>([](auto& o) { o.m_SpawnCountdown = -1e30f; }); }},
        {"KryFireObj::Serialize -> tick timer", [] { return With<KryFireObj>([](auto& o) { o.m_TickTimer = kNaN; }); }},
        {"KryFireWalkerObj::Serialize -> progress",
         [] { return With<KryFireWalkerObj>([](auto& o) { o.m_Progress = 1e30f; }); }},
        {"KryLinkedCtrlObj::Serialize -> break fade",
         [] { return With<KryLinkedCtrlObj>([](auto& o) { o.m_Links.resize(1), o.m_Links[0].m_BreakFade = 1e30f; }); }},
        {"KryRogueDecoyObj::Serialize -> timer",
         [] { return With<KryRogueDecoyObj>([](auto& o) { o.m_Timer = 1e30f; }); }},
        {"KryIcewallCtrlObj::Serialize -> step",
         [] { return With<KryIcewallCtrlObj>([](auto& o) { o.m_Step = -1e30f; }); }},
        {"KryIcewallCtrlObj::Serialize -> level",
         [] { return With<KryIcewallCtrlObj>([](auto& o) { o.m_Level = 0x7FFFFFFF; }); }},
        {"KryIceBlastCtrlObj::Serialize -> progress",
         [] { return With<KryIceBlastCtrlObj>([](auto& o) { o.m_Progress = -1e30f; }); }},
        {"KryAvalangeObj::Serialize -> clock",
         [] { return With<KryAvalangeObj>([](auto& o) { o.m_Clock = -1e30f; }); }},
        {"KryDeathrageWarriorCtrlObj::Serialize -> end",
         [] { return With<KryDeathrageWarriorCtrlObj>([](auto& o) { o.m_EndTime = 1e30f; }); }},
        {"KryDeathrageRogueCtrlObj::Serialize -> elapsed",
         [] { return With<KryDeathrageRogueCtrlObj>([](auto& o) { o.m_Elapsed = kNaN; }); }},
        {"KryMageBallCtrlObj::Serialize -> speed",
         [] { return With<KryMageBallCtrlObj>([](auto& o) { o.m_Speed = 1e30f; }); }},
        {"KryGolemObj::Serialize -> timer", [] { return With<KryGolemObj>([](auto& o) { o.m_Timer = kNaN; }); }},
        {"KryMissileObj::Serialize -> life", [] { return With<KryMissileObj>([](auto& o) { o.m_Life = 1e30f; }); }},
        // Objects.
        {"KrySpiderThreadObj::Serialize -> clock",
         [] { return With<KrySpiderThreadObj>([](auto& o) { o.m_Clock = -1e30f; }); }},
        {"KryTrapsCtrlObj::Serialize -> lay timer",
         [] { return With<KryTrapsCtrlObj>([](auto& o) { o.m_LayTimer = 1e30f; }); }},
        {"KryThrowCardObj::Serialize -> sweep",
         [] { return With<KryThrowCardObj>([](auto& o) { o.m_Sweep = kNaN; }); }},
        {"KryThrowCardObj::Serialize -> level",
         [] { return With<KryThrowCardObj>([](auto& o) { o.m_LevelIndex = 255; }); }},
        {"KryPartFXObj::Serialize -> start delay",
         [] { return With<KryPartFXObj>([](auto& o) { o.m_StartDelay = 1e30f; }); }},
        {"KryTrapObj::Serialize -> fuse", [] { return With<KryTrapObj>([](auto& o) { o.m_Fuse = kNaN; }); }},
        {"KryStunObj::Serialize -> elapsed", [] { return With<KryStunObj>([](auto& o) { o.m_Elapsed = 1e30f; }); }},
        {"KryThrowControlBaseObj::Serialize -> speed",
         [] { return With<KryThrowControlObj>([](auto& o) { o.m_Distance = 100, o.m_Speed = 1e-30f; }); }},
        {"KryThrowControlBaseObj::Serialize -> travelled",
         [] {
             // Distance and speed are those of an ordinary throw, so only the way already
             // travelled is wrong. At 500 a frame of 0.05 s adds 25, which is lost in -1e30, and
             // the throw would never reach 100.
             return With<KryThrowControlObj>(
                 [](auto& o) { o.m_Distance = 100, o.m_Speed = 500, o.m_Travelled = -1e30f; });
         }},
        {"KryArchdemonThrowControlObj::Serialize -> lift phase",
         [] {
             // The base class's fields are valid here, so its checks pass and the refusal comes
             // from the derived class's own field.
             return With<KryArchdemonThrowControlObj>(
                 [](auto& o) { o.m_Distance = 100, o.m_Speed = 500, o.m_LiftPhase = -1e30f; });
         }},
        {"KryShrapnelObj::Serialize -> flight time",
         [] { return With<KryShrapnelObj>([](auto& o) { o.m_FlightTime = 1e30f; }); }},
        {"KryDialogObj::Serialize -> rate", [] { return With<KryDialogObj>([](auto& o) { o.m_Rate = -1; }); }},
        {"KrySoundwaveObj::Serialize -> speed",
         [] { return With<KrySoundwaveObj>([](auto& o) { o.m_Speed = 1e-30f; }); }},
        {"KryShockwave2Obj::Serialize -> progress",
         [] { return With<KryShockwave2Obj>([](auto& o) { o.m_Speed = 1, o.m_Progress = -1e30f; }); }},
        {"KrySparkSummonObj::Serialize -> delay",
         [] { return With<KrySparkSummonObj>([](auto& o) { o.m_Delay = 1e30f; }); }},
        {"KryTargetMarkerObj::Serialize -> duration",
         [] { return With<KryTargetMarkerObj>([](auto& o) { o.m_Duration = 1e30f; }); }},
        {"KryLightFXObj::Serialize -> time", [] { return With<KryLightFXObj>([](auto& o) { o.m_Timer = 1e30f; }); }},
        {"KryStarObj::Serialize -> phase", [] { return With<KryStarObj>([](auto& o) { o.m_Phase = -1e30f; }); }},
        {"KryDropObj::Serialize -> appearance", [] { return With<KryDropObj>([](auto& o) { o.m_Appear = -1e30f; }); }},
        {"KrySarcophagusObj::Serialize -> state time",
         [] { return With<KrySarcophagusObj>([](auto& o) { o.m_StateTime = -1e30f; }); }},
        // Quests.
        {"KryArchdemonObeliskCtrlObj::Serialize -> duration",
         [] { return With<KryArchdemonObeliskCtrlObj>([](auto& o) { o.m_Duration = 1e30f; }); }},
        {"KryArchdemonObeliskCtrlObj::Serialize -> rate",
         [] { return With<KryArchdemonObeliskCtrlObj>([](auto& o) {
                  // One schedule entry is enough; its third value is the rate that must be
                  // refused.
                  o.m_Schedule = {{0, 10, 1e30f, 201, 0, 1}};
              }); }},
        {"KryArchdemonCleansweepCtrlObj::Serialize -> timer",
         [] { return With<KryArchdemonCleansweepCtrlObj>([](auto& o) { o.m_Timer = -1e30f; }); }},
        {"KryCookCarrotObj::Serialize -> duration",
         [] { return With<KryCookCarrotObj>([](auto& o) { o.m_Duration = 1e30f; }); }},
        {"KryCookQuestCtrlObj::Serialize -> zoom",
         [] { return With<KryCookQuestCtrlObj>([](auto& o) { o.m_SavedZoom = kNaN; }); }},
        // Creatures.
        {"KryPlayerObj::Serialize -> sequence time",
         [] { return With<KryPlayerObj>([](auto& o) { o.m_SequenceTime = 1e5f; }); }},
        {"KryPlayerObj::Serialize -> charge",
         [] { return With<KryPlayerObj>([](auto& o) { o.m_ChargeValue = 1e5f; }); }},
        {"KryAIStationaryAttack::Serialize -> volleys left", monster([](M& m) {
             // Made with new and handed to the monster, which is why nothing here deletes it. The
             // bad count is set before the controller is pushed.
             auto* attack = new KryAIStationaryAttack(0);
             attack->m_VolleysLeft = 0x7FFFFFFF;
             m.PushAIController(attack);
         })},
        {"KryAISpiderSpit::Serialize -> interval", monster([](M& m) {
             auto* spit = new KryAISpiderSpit(4.0f, 6);
             // Set after construction, because the constructor's two arguments are ordinary ones
             // and the interval is a field of its own.
             spit->m_Interval = kInf;
             m.PushAIController(spit);
         })},
        {"KryAISpiderSpawn::Serialize -> timer",
         monster([](M& m) { m.PushAIController(new KryAISpiderSpawn(0, 0, -1, 0.5f, 1e30f)); })},
        {"KryMonsterCastingObj::Serialize -> fill rate",
         [] {
             return With<KryMonsterCastingObj>([](auto& o) {
                 // The count must cover the one bubble made below, or the record would hold no
                 // bubble whose fill rate could be refused.
                 o.m_Count = 1;
                 // Built from three zeros, the bubble has no usable fill rate: one that adds
                 // nothing per frame would never be full.
                 o.m_Bubbles[0] = new KrySkillBubble(0, 0, 0);
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Logged);
        Vek::RefPtr<KryDungObj> obj = c.m_Make();
        ASSERT_TRUE(obj);
        // Capturing starts after the object is made, so a message logged while building it cannot
        // pass for the refusal.
        VekTest::LogCapture log;
        EXPECT_FALSE(RoundTripRecord(obj.Get(), m_Dungeon.Get()));
        // A failed round trip alone could have any cause. The message shows that it failed at the
        // intended field.
        EXPECT_TRUE(log.Contains(c.m_Logged));
    }
}

// A bolt whose saved chain, or a chain whose saved bolt, names an object of
// another class leaves that object alone: the bolt wanders as a free one,
// the chain drops the stranger.
TEST_F(LevelRecordsTest, AnElectricChainOfAnotherClassIsLeftAlone) {
    Vek::RefPtr<KryReservedSpaceObj> stranger(new KryReservedSpaceObj);
    // The life of 5 and the tag are kept to be compared at the end; a write through the wrong
    // class would be likely to disturb them.
    stranger->Setup(20, 5.0f, "stranger", 0x4903);
    stranger->SetPos(700, 400);
    // The stranger must be in the level, or the saved references to it could not be found again
    // and the test would only see empty ones.
    ASSERT_TRUE(m_Dungeon->AddObject(stranger.Get(), false));
    Vek::RefPtr<KryElectricBoltObj> bolt(new KryElectricBoltObj);
    bolt->SetPos(400, 400);
    bolt->m_Chain.Reset(stranger.Get());
    Vek::RefPtr<KryElectricBoltObj> copy = RoundTrip(bolt.Get());
    ASSERT_TRUE(copy);
    // Loading does not look at the class: the stranger really comes back as the chain. The check
    // therefore has to be made where the chain is used, as in the wall collision that follows.
    ASSERT_EQ(copy->m_Chain.Get(), stranger.Get());
    EXPECT_EQ(copy->OnWallCollision(m_Dungeon.Get(), 1, 0, false), 0);
    // The bolt is left with a life of its own of 1 s, as one that belongs to no chain.
    EXPECT_FLOAT_EQ(copy->m_Life, 1.0f);
    Vek::RefPtr<KryElectricChainObj> chain(new KryElectricChainObj);
    chain->SetPos(400, 400);
    chain->m_Hops = 3;
    // The list accepts the stranger as it would a bolt, so both StopBolts and Update meet it when
    // they go through the bolts.
    chain->m_Bolts.emplace_back(stranger.Get());
    Vek::RefPtr<KryElectricChainObj> chainCopy = RoundTrip(chain.Get());
    ASSERT_TRUE(chainCopy);
    ASSERT_TRUE(m_Dungeon->AddObject(chainCopy.Get(), false));
    chainCopy->StopBolts();
    // Update is called on the chain alone and not through Frame. The stranger's own 5 s therefore
    // do not run down, and any change in its life would come from the chain.
    chainCopy->Update(0.05f, m_Dungeon.Get());
    EXPECT_TRUE(chainCopy->m_Bolts.empty());
    EXPECT_FLOAT_EQ(stranger->m_Life, 5.0f);
    EXPECT_EQ(stranger->m_Tag, "stranger");
    EXPECT_TRUE(stranger->IsInGrid());
}

// Where the game itself may write an odd value the record is kept and the
// value made harmless: a cinematic's saved countdown restarts within two
// seconds, a ring or wave of no growth ends, a fire's flames come no faster
// than the largest fire's.
TEST_F(LevelRecordsTest, OddValuesTheGameMayWriteAreMadeHarmless) {
    Vek::RefPtr<KryArchdemonSarcoCtrlObj> sarco(new KryArchdemonSarcoCtrlObj);
    sarco->SetPos(400, 400);
    // The object saves m_Timer, but the copy is checked in m_SavedTimer, where the loaded value is
    // kept. Counting up from -1e30 would never get anywhere; from the limit of -2 it takes two
    // seconds.
    sarco->m_Timer = -1e30f;
    Vek::RefPtr<KryArchdemonSarcoCtrlObj> sarcoCopy = RoundTrip(sarco.Get());
    ASSERT_TRUE(sarcoCopy);
    EXPECT_FLOAT_EQ(sarcoCopy->m_SavedTimer, -2.0f);
    // The lockdown's countdown is its record's last field: stored as not a number.
    Vek::RefPtr<KryCookLockdownCtrlObj> lockdown(new KryCookLockdownCtrlObj);
    lockdown->SetPos(400, 400);
    std::string record = Write(lockdown.Get(), m_Dungeon.Get());
    // The subtraction below is unsigned: with fewer than four bytes it would wrap round to a huge
    // offset.
    ASSERT_GE(record.size(), 4u);
    // The float's own four bytes replace the last four, so the record keeps its length and the
    // fields before it stay in place.
    record.replace(record.size() - 4, 4, reinterpret_cast<const char*>(&kNaN), 4);
    Vek::RefPtr<KryCookLockdownCtrlObj> lockdownCopy(new KryCookLockdownCtrlObj);
    VekTest::RecordSerializator in(true);
    in.m_File->m_Data.assign(record.begin(), record.end());
    ASSERT_TRUE(lockdownCopy->Serialize(&in, m_Dungeon.Get()));
    // Not-a-number ends at the same limit as the huge countdown above, although no comparison
    // would call it too small.
    EXPECT_FLOAT_EQ(lockdownCopy->m_SavedTimer, -2.0f);

    // Ring and wave are saved as made, without a speed or size being set, which gives the records
    // of no growth.
    Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj);
    ring->SetPos(400, 400);
    Vek::RefPtr<KrySoundwaveObj> wave(new KrySoundwaveObj);
    wave->SetPos(400, 400);
    Vek::RefPtr<KryShockwave2Obj> ringCopy = RoundTrip(ring.Get());
    Vek::RefPtr<KrySoundwaveObj> waveCopy = RoundTrip(wave.Get());
    ASSERT_TRUE(ringCopy && waveCopy);
    // Only the copies join the level, since it is the loaded objects whose first update is in
    // question.
    ASSERT_TRUE(m_Dungeon->AddObject(ringCopy.Get(), false) && m_Dungeon->AddObject(waveCopy.Get(), false));
    // One frame must be enough. Without growth they would never reach their full size and would
    // stay in the level for ever.
    Frame(0.05f);
    EXPECT_FALSE(ringCopy->IsInGrid());
    EXPECT_FALSE(waveCopy->IsInGrid());

    Vek::RefPtr<KryFireObj> fire(new KryFireObj);
    fire->Init(3, 1.0f, 400, 400);
    // At this interval a frame of 0.05 s would be due some 5e28 flames in one update.
    fire->m_SpawnInterval = 1e-30f;
    Vek::RefPtr<KryFireObj> fireCopy = RoundTrip(fire.Get());
    ASSERT_TRUE(fireCopy);
    // The fixture's fire radius is 50: the largest fire is 100 across.
    EXPECT_FLOAT_EQ(fireCopy->m_SpawnInterval, 300.0f / (100.0f * 100.0f));
}

// A cursed-monsters record claiming more groups than its bytes hold is
// refused before the groups are made.
TEST_F(LevelRecordsTest, CurseGroupsBeyondTheRecordAreNotMade) {
    Vek::RefPtr<KryCursedMonstersCtrlObj> ctrl(new KryCursedMonstersCtrlObj);
    ctrl->SetPos(400, 400);
    std::string record = Write(ctrl.Get(), m_Dungeon.Get());
    // The count sits eight bytes before the end, so a shorter record would make the offset below
    // wrap round.
    ASSERT_GE(record.size(), 8u);
    // The group count follows the base record; four groups of none is 4 x 8 bytes.
    const size_t at = record.size() - 8;
    // Only four bytes are left in the record after the count, far too few for 4000 groups.
    const u32 claimed = 4000;
    record.replace(at, 4, reinterpret_cast<const char*>(&claimed), 4);
    Vek::RefPtr<KryCursedMonstersCtrlObj> copy(new KryCursedMonstersCtrlObj);
    VekTest::RecordSerializator in(true);
    in.m_File->m_Data.assign(record.begin(), record.end());
    EXPECT_FALSE(copy->Serialize(&in, m_Dungeon.Get()));
    // The empty list is the point of the test. A read that first made 4000 groups and then ran out
    // of bytes would also fail, but would leave them behind.
    EXPECT_TRUE(copy->m_Groups.empty());
    // The failed read may have left references waiting for a copy that is about to go.
    m_Dungeon->m_PendingObjRefs.clear();
}

}  // namespace
}  // namespace KryTest

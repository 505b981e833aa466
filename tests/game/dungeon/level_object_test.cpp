// The level object: its place in the open game, the invisible player, the
// properties, the scheme colour, the destruction's save, the entrance and
// fountain scans, and the player entering and leaving.

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "game/objects/kry_level_objects.h"
#include "tests/game/dungeon/level_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using namespace KryTest;

class LevelObject : public LevelTest {};

// The list holds the levels in reverse play order: the last element is the
// first level played.
TEST_F(LevelObject, LevelIdFromTheOpenGame) {
    struct Case {
        bool m_OpenGame;
        s32 m_Count, m_Number, m_Id;
    };
    for (const Case& c : {Case{true, 3, 3, 0}, Case{true, 3, 1, 2}, Case{true, 3, -1, -2}, Case{true, 3, 4, -2},
                          Case{false, 3, 3, -1}}) {
        m_Game.m_HasOpenGame = c.m_OpenGame;
        m_Game.m_LevelCount = c.m_Count;
        m_Game.m_LevelNumber = c.m_Number;
        m_Game.m_Prizes[c.m_Id] = {1, 2};
        Vek::RefPtr<KryDungeon> d(new KryDungeon("dungeon"));
        EXPECT_EQ(d->m_LevelID, c.m_Id) << c.m_Number;
        EXPECT_EQ(d->m_PrizeObjects.size(), c.m_Id >= 0 ? 2u : 0u);
        EXPECT_EQ(KryDungeon::Get(), d.Get());
    }
    EXPECT_EQ(KryDungeon::Get(), nullptr);
}

TEST_F(LevelObject, InvisiblePlayerAndProperties) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    ASSERT_TRUE(d->GetPlayer());
    Vek::Class* cls = Vek::Class::FindClass("KryDungeon");
    ASSERT_TRUE(cls);
    Vek::ValueProperty* invisible = cls->FindValueProperty("Player Invisible");
    ASSERT_TRUE(invisible);
    EXPECT_TRUE(invisible->SetValueString(d.Get(), "7"));
    EXPECT_TRUE(d->m_PlayerInvisible);
    EXPECT_EQ(d->GetPlayer(), nullptr);
    EXPECT_EQ(d->GetPlayerObj(), d->m_Player.Get());
    EXPECT_TRUE(invisible->SetValueString(d.Get(), "0"));
    EXPECT_FALSE(d->m_PlayerInvisible);
    EXPECT_TRUE(cls->FindValueProperty("Player Invisible Blinking"));
    VekTest::LogCapture log;
    Vek::RefPtr<Vek::Object> other(new Vek::Object("x"));
    EXPECT_FALSE(invisible->SetValueString(other.Get(), "1"));
    EXPECT_TRUE(log.Contains("GetSetMemberProp -> SetValue failed"));
}

TEST_F(LevelObject, SchemeColours) {
    struct Case {
        u8 m_Scheme, m_Tileset;
        u32 m_Color;
    };
    for (const Case& c :
         {Case{0, 0, 0xff0080ffu}, Case{0, 1, 0xffffdc14u}, Case{0, 2, 0xffdc1e05u}, Case{3, 1, 0xffc85050u},
          Case{7, 2, 0xff00a2ecu}, Case{5, 0x12, 0xff00d175u}, Case{9, 0, 0xffffffffu}, Case{9, 2, 0xffffffffu}}) {
        m_Game.m_ColorScheme = c.m_Scheme;
        m_Game.m_TilesetByte = c.m_Tileset;
        Vek::RefPtr<KryDungeon> d(new KryDungeon("dungeon"));
        EXPECT_EQ(d->GetSchemeColor().m_Value, c.m_Color) << int(c.m_Scheme) << " " << int(c.m_Tileset);
        EXPECT_EQ(d->GetColorVariant(), c.m_Scheme);
    }
    m_Game.m_HasOpenGame = false;
    Vek::RefPtr<KryDungeon> d(new KryDungeon("dungeon"));
    EXPECT_EQ(d->GetSchemeColor().m_Value, 0xffffffffu);
    EXPECT_EQ(d->GetColorVariant(), 0u);
}

// A complete level saves the game when it goes, with dungeon-save deletion
// when asked; its own save then writes nothing.
TEST_F(LevelObject, DestructionSavesTheGame) {
    { Vek::RefPtr<KryDungeon> d = MakeLevel(); }
    EXPECT_TRUE(m_Game.m_Saves.empty());
    {
        Vek::RefPtr<KryDungeon> d = MakeLevel();
        d->m_SaveOnExit = true;
        d->m_DeleteDungeonSaves = true;
        VekTest::LogCapture log;
        d->SaveLevel();
        EXPECT_FALSE(log.Contains("Dungeon saved"));
    }
    ASSERT_EQ(m_Game.m_Saves.size(), 1u);
    EXPECT_FALSE(m_Game.m_Saves[0].first);
    EXPECT_TRUE(m_Game.m_Saves[0].second);
}

TEST_F(LevelObject, EntranceAndFountainScans) {
    Vek::RefPtr<KryDungeon> d = MakeLevel(false);
    KryDungObj* main = d->FindMainEntrance();
    ASSERT_TRUE(main);
    EXPECT_EQ(KryAs<KryIEntrance>(main)->GetEntranceKind(), 1);
    // Fountains of the last column and row are not collected.
    Vek::RefPtr<KryFountainObj> inner(new KryFountainObj), edge(new KryFountainObj);
    inner->SetPos(500, 300);
    edge->SetPos(1300, 300);
    d->AddObject(inner.Get(), false);
    d->AddObject(edge.Get(), false);
    std::vector<Vek::WeakPtr<KryDungObj>> fountains;
    d->CollectFountains(fountains);
    ASSERT_EQ(fountains.size(), 1u);
    EXPECT_EQ(fountains[0].Get(), inner.Get());
}

// Entering through the main entrance places the player at its node; the
// portal of a level not entered through it is taken away.
TEST_F(LevelObject, PlayerEntersAtTheEntranceOrThePortal) {
    Vek::RefPtr<KryDungeon> d = MakeLevel(false);
    Vek::RefPtr<KryTownPortalObj> portal(new KryTownPortalObj);
    portal->SetPos(600, 420);
    portal->m_From = 1;
    portal->m_To = 2;
    portal->m_Fraction = 0.25f;
    d->AddObject(portal.Get(), false);
    m_Game.m_PortalHere = true;
    m_Game.m_CorpseHere = true;
    d->PlayerEnterLevel(d->FindMainEntrance(), portal.Get(), true);
    auto* player = dynamic_cast<TestPlayer*>(d->m_Player.Get());
    ASSERT_TRUE(player);
    EXPECT_FLOAT_EQ(player->m_Start, -1.1f);
    EXPECT_EQ(player->m_From, 0);
    EXPECT_FALSE(portal->IsInGrid());
    EXPECT_EQ(m_Game.m_PortalCleared, 1);
    EXPECT_EQ(m_Game.m_TombstoneFound, 1);
    EXPECT_EQ(player->m_AttackLooks, 1);
    EXPECT_EQ(d->m_CameraTarget.Get(), player);
    EXPECT_EQ(d->m_Entrance.Get(), d->FindMainEntrance());
    VekTest::LogCapture log;
    d->PlayerEnterLevel(d->FindMainEntrance(), nullptr, false);
    EXPECT_TRUE(log.Contains("Player object already created"));
    EXPECT_EQ(d->m_Player.Get(), player);

    // Back from the town through the portal: the player stands at it.
    Vek::RefPtr<KryDungeon> e = MakeLevel(false);
    Vek::RefPtr<KryTownPortalObj> back(new KryTownPortalObj);
    back->SetPos(640, 410);
    back->m_From = 1;
    back->m_To = 2;
    back->m_Fraction = 0.1f;
    e->AddObject(back.Get(), false);
    m_Game.m_LevelState = 4;
    m_Game.m_PortalHere = true;
    e->PlayerEnterLevel(e->FindMainEntrance(), back.Get(), false);
    auto* returned = dynamic_cast<TestPlayer*>(e->m_Player.Get());
    ASSERT_TRUE(returned);
    EXPECT_FLOAT_EQ(returned->m_X, 640);
    EXPECT_EQ(returned->m_To, 2);
    EXPECT_FLOAT_EQ(returned->m_Fraction, 0.1f);
    EXPECT_EQ(back->m_Arrivals, 1);
    EXPECT_FALSE(back->IsInGrid());
}

// Leaving through the other stairs advances; the main entrance or another
// object does not. Either way the level keeps the name of its own file (the
// character's current level moves on before the level goes).
TEST_F(LevelObject, PlayerLeaves) {
    for (const bool throughStairs : {true, false}) {
        Vek::RefPtr<KryDungeon> d = MakeLevel();
        KryDungObj* exit = throughStairs ? d->m_SecondEntrance.Get() : d->FindMainEntrance();
        Vek::RefPtr<KryDungObj> player = d->m_Player;
        d->ExitPlayer(exit);
        EXPECT_FALSE(d->m_Player);
        EXPECT_FALSE(player->IsInGrid());
        EXPECT_EQ(m_Game.m_LevelState, 1);
        EXPECT_EQ(m_Game.m_Crosscuts.back(), throughStairs);
        EXPECT_EQ(d->GetLevelFileName(), "dung\\2_maze_lvl_a.dung");
    }
    {
        // The character's current level moved on: the level still saves as itself.
        Vek::RefPtr<KryDungeon> d = MakeLevel();
        m_Game.m_LevelName = "lvl_b";
        EXPECT_EQ(d->GetLevelFileName(), "dung\\2_maze_lvl_a.dung");
        m_Game.m_LevelName = "lvl_a";
    }
    Vek::RefPtr<KryDungeon> d = MakeLevel(false);
    VekTest::LogCapture log;
    d->ExitPlayer(nullptr);
    EXPECT_TRUE(log.Contains("KryDungeon::ExitPlayer -> No player in level"));
}

TEST_F(LevelObject, ActivationRangeByClass) {
    m_Game.m_Constants["click_dist_sqr"] = 10000;
    m_Game.m_Constants["door_stairs_click_dist_sqr"] = 90000;
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    Vek::RefPtr<KryDoorObj> door(new KryDoorObj);
    Vek::RefPtr<KryContainerObj> chest(new KryContainerObj);
    struct Case {
        KryDungObj* m_Obj;
        f32 m_Dx;
        bool m_In;
    };
    TestMonster* monster = AddMonster(*d, 0, 0);
    for (const Case& c : {Case{door.Get(), 250, true}, Case{door.Get(), 350, false}, Case{chest.Get(), 90, true},
                          Case{chest.Get(), 120, false}, Case{monster, 450, true}, Case{monster, 550, false},
                          Case{d->m_SecondEntrance.Get(), 600, true}, Case{d->m_SecondEntrance.Get(), 700, false}}) {
        c.m_Obj->SetPos(200 + c.m_Dx, 400);
        EXPECT_EQ(d->IsInActivationRange(c.m_Obj), c.m_In) << c.m_Obj->GetClass()->GetName() << " " << c.m_Dx;
    }
    monster->SetPos(250, 400);
    d->m_PlayerInvisible = true;
    EXPECT_FALSE(d->IsInActivationRange(monster));
    EXPECT_TRUE(d->IsInActivationRange(chest.Get()) == (d->DistanceSqToPlayer(chest.Get()) < 10000));
}

// A door between two dead ends of the level's path, (200..500, 400) and
// (700..1000, 400), at (600, 400); MapGenNotify joins their inner nodes.
class Doors : public LevelTest {
protected:
    Vek::RefPtr<KryDoorObj> AddDoor(KryDungeon& d, f32 lockState) {
        d.m_PathNodes.clear();
        d.AddPathSegment(200, 400, 500, 400);
        d.AddPathSegment(700, 400, 1000, 400);
        Vek::RefPtr<KryDoorObj> door(new KryDoorObj);
        door->Setup(0, 8, 0, nullptr, Vek::Color(0xffffffffu), 7, false, false, lockState, 600, 400, 1, 1, 0, 0, 0,
                    0, 0, 0, 0, 0);
        door->m_NodeOffsets[0] = {-100, 0};
        door->m_NodeOffsets[1] = {100, 0};
        door->SetHitPolygon({{-40, -120}, {40, -120}, {40, 10}, {-40, 10}}, 600, 400);
        d.AddObject(door.Get(), false);
        door->MapGenNotify(nullptr, &d, -1);
        return door;
    }
    s32 Node(KryDungeon& d, s32 x) { return d.GetPathNodeFromPoint(f32(x), 400); }
};

// Only an unlocked door joins its sides, through the nodes' door links; a
// locked one leaves them cut.
TEST_F(Doors, TheDoorLinkIsTheOnlyWayAcross) {
    for (f32 lock : {-2.0f, 2.0f}) {
        Vek::RefPtr<KryDungeon> d = MakeLevel(false);
        Vek::RefPtr<KryDoorObj> door = AddDoor(*d, lock);
        const s32 b = Node(*d, 500), c = Node(*d, 700);
        EXPECT_EQ(door->GetDoorNode(0), b);
        EXPECT_EQ(door->GetDoorNode(1), c);
        EXPECT_EQ(d->FindLinkIndex(b, c), -1);
        EXPECT_EQ(d->m_PathNodes[size_t(b)].m_Paired, lock < 0 ? c : -c - 100) << lock;
        EXPECT_EQ(d->m_PathNodes[size_t(c)].m_Paired, lock < 0 ? b : -b - 100) << lock;
        const f32 across = d->GetPathDistance(Node(*d, 200), Node(*d, 1000));
        if (lock < 0)
            EXPECT_FLOAT_EQ(across, 800.0f);
        else
            EXPECT_EQ(across, FLT_MAX);
        d->ClearAllObjects();
    }
}

// A click on the door under the cursor: an unlocked one opens and sends the
// hero through (in a hell game it only sends him), a locked one has him say
// so once a second; holding position or no click does nothing.
TEST_F(Doors, AClickOpensAnUnlockedDoorAndSendsTheHeroThrough) {
    struct Case {
        f32 m_Lock;
        bool m_Hell, m_Hold, m_Click;
        bool m_Open, m_Acted;
        std::vector<u32> m_Lines;
    };
    const Case cases[] = {
        {-2.0f, false, false, true, true, true, {5}},
        {-2.0f, true, false, true, false, true, {5}},
        {-2.0f, false, true, true, false, false, {}},
        {-2.0f, false, false, false, false, false, {}},
        {2.0f, false, false, true, false, false, {1}},
        {2.0f, true, false, true, false, false, {38}},
    };
    for (const Case& c : cases) {
        Vek::RefPtr<KryDungeon> d = MakeLevel();
        Vek::RefPtr<KryDoorObj> door = AddDoor(*d, c.m_Lock);
        door->m_VoiceLine = 5;
        auto* hero = dynamic_cast<TestPlayer*>(d->m_Player.Get());
        ASSERT_TRUE(hero);
        m_Game.m_TilesetByte = c.m_Hell ? 2 : 0;
        m_Game.m_Pressed.clear();
        m_Game.m_Held.clear();
        if (c.m_Click) m_Game.m_Pressed.insert(0);
        if (c.m_Hold) m_Game.m_Held.insert(8);
        m_Game.m_VoiceLines.clear();
        d->m_HoveredInRange.Reset(door.Get());
        // Twice within the locked voice's second: it speaks once; the first
        // click's line is played once as well.
        for (int frame = 0; frame < 2; ++frame) {
            door->Update(0.1f, d.Get());
            Vek::Root::Get()->GetInput().m_InputBlocked = 0;
        }
        const std::string label = std::to_string(c.m_Lock) + (c.m_Hell ? " hell" : "") + (c.m_Hold ? " hold" : "") +
                                  (c.m_Click ? " click" : "");
        EXPECT_EQ(door->m_Open, c.m_Open) << label;
        EXPECT_EQ(hero->m_ActedOn.size(), c.m_Acted ? 2u : 0u) << label;
        EXPECT_EQ(m_Game.m_VoiceLines, c.m_Lines) << label;
        EXPECT_EQ(door->m_HighlightFade > 0, c.m_Lock < 0 && !c.m_Hold) << label;
        // Away from the cursor the highlight fades.
        d->m_HoveredInRange.Reset();
        door->Update(1.0f, d.Get());
        EXPECT_EQ(door->m_HighlightFade, 0.0f);
        d->ClearAllObjects();
    }
    m_Game.m_TilesetByte = 0;
}

// The click consumes the frame's input; an unlock runs down and opens the
// door; while the hero acts on something the door is not hit.
TEST_F(Doors, UnlockingOpensAndABusyHeroDoesNotPickTheDoor) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    Vek::RefPtr<KryDoorObj> door = AddDoor(*d, -2.0f);
    m_Game.m_Pressed = {0};
    d->m_HoveredInRange.Reset(door.Get());
    door->Update(0.1f, d.Get());
    EXPECT_TRUE(Vek::Root::Get()->GetInput().m_InputBlocked);
    Vek::Root::Get()->GetInput().m_InputBlocked = 0;
    m_Game.m_Pressed.clear();

    door->m_Open = false;
    door->m_LockState = 1.0f;
    door->Update(0.5f, d.Get());
    EXPECT_FALSE(door->m_Open);
    door->Update(0.6f, d.Get());
    EXPECT_TRUE(door->m_Open);
    EXPECT_FLOAT_EQ(door->m_LockState, -2.0f);

    auto* hero = dynamic_cast<TestPlayer*>(d->m_Player.Get());
    ASSERT_TRUE(hero);
    EXPECT_TRUE(door->HitTest(d.Get(), 600, 380, true, false));
    hero->m_ActionObj.Reset(door.Get());
    EXPECT_FALSE(door->HitTest(d.Get(), 600, 380, true, false));
    d->ClearAllObjects();
}

// Every level object class registers under its name with its base.
TEST(LevelObjects, ClassesRegister) {
    VekTest::ExpectClassesRegistered({
        {"KryDungeon", {"KryDungeonBase"}, false},
        {"KryLevelPropObj", {"KryVisualBaseObj"}, false},
        {"KryEntranceObj", {"KryLevelPropObj"}, false},
        {"KryDoorObj", {"KryLevelPropObj"}, false},
        {"KryFountainObj", {"KryLevelPropObj"}, false},
        {"KryContainerObj", {"KryDungObj"}, false},
        {"KryPrizeStandObj", {"KryVisualBaseObj"}, false},
        {"KrySarcophagusObj", {"KryVisualBaseObj"}, false},
        {"KryDropObj", {"KryDungObj"}, false},
        {"KryStolenCardObj", {"KryDungObj"}, false},
        {"KrySparkSummonObj", {"KryDungObj"}, false},
        {"KryPlayerTombstoneObj", {"KryVisualBaseObj"}, false},
        {"KryTownPortalObj", {"KryLevelPropObj"}, false},
        {"KryStaticSpriteObj", {"KryDungObj"}, false},
        {"KryTargetFadeOutObj", {"KryDungObj"}, false},
        {"KryTargetMarkerObj", {"KryDungObj"}, false},
        {"KryDroppedOrbObj", {"KryDungObj"}, false},
        {"KryShockwave2Obj", {"KryDungObj"}, false},
        {"KryGroundSpriteFXObj", {"KryDungObj"}, false},
        {"KryLighningObj", {"KryDungObj"}, false},
        {"KryLightFXObj", {"KryDungObj"}, false},
        {"KrySpiderThreadObj", {"KryDungObj"}, false},
        {"KrySwistObj", {"KryDungObj"}, false},
        {"KryThrowControlObj", {"KryThrowControlBaseObj"}, false},
    });
}

}  // namespace

#include "game/app/kryvane_game.h"

#include "game/app/character/kry_character.h"
#include "launcher/core/lum_front_end.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(KryvaneGame, IsTheHostedGameAndItsOwnSingleton) {
    VekTest::ExpectClassesRegistered({
        {"KryvaneGame", {"Object", "IExportable", "IImportable", "LumGameBase", "ITask"}, false},
        {"KryvaneGameBase", {"LumGameBase"}, true},
    });
    EXPECT_EQ(LumGetFrontEndHooks().m_StartGame, &KryvaneGame::StartKryvaneGame);
    {
        Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
        EXPECT_EQ(KryvaneGame::Get(), game.Get());
        EXPECT_EQ(LumGameBase::Get(), static_cast<LumGameBase*>(game.Get()));
        EXPECT_EQ(KryvaneGameBase::GetGameBase(), static_cast<KryvaneGameBase*>(game.Get()));
        EXPECT_EQ(game->GetGameObject(), game.Get());
        EXPECT_EQ(game->m_GameId, 1);
        EXPECT_EQ(game->GetGroupCount(), 4u);
        EXPECT_EQ(game->CastTo(Vek::ITask::StaticGetClass()), static_cast<Vek::ITask*>(game.Get()));
        EXPECT_FALSE(static_cast<Vek::ITask*>(game.Get())->IsOwnedByQueue());
    }
    EXPECT_EQ(KryvaneGame::Get(), nullptr);
    EXPECT_EQ(LumGameBase::Get(), nullptr);
    EXPECT_EQ(KryvaneGameBase::GetGameBase(), nullptr);
}

TEST(KryvaneGame, InsertsCharactersIntoTheirGroupOnly) {
    Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
    Vek::RefPtr<KryCharacter> hero(new KryCharacter("warrior", 0));
    EXPECT_EQ(game->InsertObject(hero.Get()), VekGroup(kKryGroupCharacters));
    EXPECT_EQ(hero->m_SlotNumber, 1);
    Vek::RefPtr<Vek::Object> other(new Vek::Object("other"));
    EXPECT_EQ(game->InsertObject(other.Get()), VEK_GROUP_NONE);
}

}  // namespace

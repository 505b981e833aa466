#include "game/app/kryvane_game.h"

#include "launcher/core/lum_front_end.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

Vek::Object* g_Returned = nullptr;
void RecordReturn(Vek::Object* game) { g_Returned = game; }

// The least game: installed as the hosted game's start, game 1, and it hands
// control back to the launcher at its first update after the start.
TEST(KryvaneGame, HandsBackToTheLauncherOnItsFirstUpdate) {
    VekTest::ExpectClassesRegistered({{"KryvaneGame", {"AppObject", "LumGameBase"}, false}});
    EXPECT_EQ(LumGetFrontEndHooks().m_StartGame, &KryvaneGame::StartKryvaneGame);
    LumGameBase::s_ReturnHook = &RecordReturn;
    g_Returned = nullptr;
    {
        Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
        EXPECT_EQ(LumGameBase::Get(), game.Get());
        EXPECT_EQ(game->m_GameId, 1);
        EXPECT_EQ(game->GetGameObject(), game.Get());
        game->Update(0.1f);
        EXPECT_EQ(g_Returned, nullptr);
        game->StartLoading(nullptr);
        game->Update(0.1f);
        EXPECT_EQ(g_Returned, game.Get());
        g_Returned = nullptr;
        game->Update(0.1f);
        EXPECT_EQ(g_Returned, nullptr);
    }
    EXPECT_EQ(LumGameBase::Get(), nullptr);
    LumGameBase::s_ReturnHook = nullptr;
}

}  // namespace

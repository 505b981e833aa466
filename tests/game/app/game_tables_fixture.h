#pragma once
// A game root with small tables of a test's own.

#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "game/app/kryvane_game.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace VekTest {

// A table loaded from text (records end with ";" and CR LF).
inline Vek::DataMatrix* MakeTable(const std::string& text, const VekString& name = "data\\test.csv") {
    auto* table = new Vek::DataMatrix(name);
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(text.begin(), text.end());
    table->Load(file.Get());
    return table;
}

class GameTablesTest : public ::testing::Test {
protected:
    void SetUp() override { m_Game = new KryvaneGame("Kryvane Game"); }
    // The game loaded no packages: it neither saves nor releases lists when it goes.
    void TearDown() override {
        m_Game->SetPacksComplete(false);
        m_Game = nullptr;
    }

    // Another game root beside the test's, which loads no packages either.
    static Vek::RefPtr<KryvaneGame> OtherGame(const char* name) {
        Vek::RefPtr<KryvaneGame> game(new KryvaneGame(name));
        game->SetPacksComplete(false);
        return game;
    }

    // Replaces one table of the game and rebuilds what depends on the tables.
    void Use(Vek::RefPtr<Vek::DataMatrix> KryvaneGame::*member, const std::string& text) {
        m_Game.Get()->*member = Vek::RefPtr<Vek::DataMatrix>(MakeTable(text));
        m_Game->OnTablesChanged();
    }

    Vek::RefPtr<KryvaneGame> m_Game;
};

}  // namespace VekTest

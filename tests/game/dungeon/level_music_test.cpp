// The level's music on OpenAL Soft's loopback device: the battle layer is
// opened once per level, however often the music is asked for, and its
// volume follows the battle test.

#include "tests/engine/platform/media/audio_fixture.h"
#include "tests/game/dungeon/level_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

class LevelMusic : public VekTest::AudioTest, public LevelSetup {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        AddFile("music\\maze_battle.ogg", VekTest::EncodeOggTone(2, kRate, 1.0));
    }
};

TEST_F(LevelMusic, BattleLayerStartsOnceAndFollowsTheFight) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->UpdateMusic();
    Vek::SoundStream* battle = d->m_BattleMusic.Get();
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->GetVolume(), 0);
    EXPECT_TRUE(battle->IsPlaying());
    // Asked again (and over many frames): the same stream keeps playing.
    d->UpdateMusic();
    EXPECT_EQ(d->m_BattleMusic.Get(), battle);
    EXPECT_EQ(Manager()->FindStream("music\\maze_battle.ogg", d.Get()), battle);
    for (int i = 0; i < 10; ++i) d->Update(0.05f);
    EXPECT_EQ(d->m_BattleMusic.Get(), battle);
    EXPECT_EQ(battle->GetVolume(), 0) << "no fight, no battle layer";
    // Four monsters around the camera make a fight: the layer rises.
    for (f32 x : {300.0f, 400.0f, 500.0f, 600.0f}) AddMonster(*d, x, 300);
    for (int i = 0; i < 30; ++i) d->Update(0.05f);
    EXPECT_GT(battle->GetVolume(), 0.5f);
}

}  // namespace

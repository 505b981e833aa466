#pragma once
// A hosted game for the tests: a game root object with the hosted-game base,
// recording what the launcher asks of it.

#include "engine/core/object/object.h"
#include "launcher/core/lum_game_base.h"

#include <utility>
#include <vector>

namespace LumTest {

class TestGame : public Vek::Object, public LumGameBase {
    VEK_DECLARE_CLASS(TestGame)
    explicit TestGame(const VekString& name = VekString("game")) : Vek::Object(name) {}

    void StartLoading(Vek::Object* backdrop) override { ++m_Starts; }
    s32 GetAchievementValue() override { return 42; }
    void OnAchievementUnlocked(s32 achievement, s32 level) override { m_Unlocked.emplace_back(achievement, level); }
    s32 GetCursorSprite() override { return m_CursorSprite; }
    void ReloadLanguage() override { ++m_LanguageReloads; }
    void GetFeedbackFields(std::map<VekString, VekString>& fields) override { fields["game"] = GetName(); }

    std::vector<std::pair<s32, s32>> m_Unlocked;
    s32 m_CursorSprite = 3;
    s32 m_Starts = 0;
    s32 m_LanguageReloads = 0;
};

}  // namespace LumTest

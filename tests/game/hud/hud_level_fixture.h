#pragma once
// The HUD layer over a game level: the fixture room of walls as the current
// dungeon, seen through a 1280 x 720 view, with the hero's player object on
// it, and the HUD's start-up run; all taken away again.

#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/game/hud/hud_layer_fixture.h"

namespace KryTest {

class HudLevelTest : public HudLayerTest {
protected:
    HudLevelTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        KryInstallHud();
        m_Saved = KryDungeonBase::GetCurrent();
        m_Dungeon = new KryDungeon("game_level");
        BuildFixtureRoom(*m_Dungeon);
        m_Dungeon->m_ViewRect[2] = 1280;
        m_Dungeon->m_ViewRect[3] = 720;
        m_Dungeon->m_CameraX = 200;
        m_Dungeon->m_CameraY = 400;
        KryDungeonBase::SetCurrent(m_Dungeon.Get());
        m_Player = new KryPlayerObj;
        m_Dungeon->m_Player = m_Player.Get();
        m_Player->Init(m_Dungeon.Get(), m_Dungeon->GetPathNodeFromPoint(200, 400), 8, 0);
        m_Dungeon->AddObject(m_Player.Get(), false);
    }
    ~HudLevelTest() override {
        m_Dungeon->ClearAllObjects();
        m_Dungeon->m_Player = nullptr;
        m_Dungeon->m_DeferredRelease.clear();
        KryDungeonBase::SetCurrent(m_Saved);
    }

    KryDungeonBase* m_Saved = nullptr;
    Vek::RefPtr<KryDungeon> m_Dungeon;
    Vek::RefPtr<KryPlayerObj> m_Player;
};

}  // namespace KryTest

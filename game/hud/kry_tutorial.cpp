#include "game/hud/kry_tutorial.h"

#include "game/app/kryvane_game.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryTutorial, "KryTutorial", Vek::ClassSpec<KryTutorial>().ByName().Base<Vek::AppObject>())

KryTutorial::KryTutorial(const VekString& name) : Vek::AppObject(name) {}

bool KryTutorial::IsTutorialSeen(u32 id) const {
    if (std::find(m_Queue.begin(), m_Queue.end(), id) != m_Queue.end()) return true;
    KryvaneGame* game = KryvaneGame::Get();
    return game && id < kKryTutorialCount && game->m_SeenTutorials.test(id);
}

void KryTutorial::ShowTutorial(u32 id, f32 delay) {
    if (!IsTutorialSeen(id)) m_Queue.push_back(id);
}

#include "game/town/kry_town.h"

#include "game/app/kry_game_hooks.h"

VEK_IMPLEMENT_CLASS(KryTown, "KryTown", Vek::ClassSpec<KryTown>().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryTownClassic, "KryTownClassic", Vek::ClassSpec<KryTownClassic>().ByName().Base<KryTown>())

KryTown::KryTown(const VekString& name) : Vek::AppObject(name) {}

bool KryTown::Update(VekTime dt) { return m_Active ? Vek::AppObject::Update(dt) : true; }

bool KryTown::Render(VekTime dt) { return true; }

KryTownClassic::KryTownClassic(const VekString& name) : KryTown(name) {}

void KryInstallTown() {
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_TownMoveToCameraFrame = [](Vek::Object* town, s32 frame) {
        if (auto* t = Vek::VekCast<KryTown>(town)) t->MoveToCameraFrame(frame);
    };
    hooks.m_SetTownActive = [](Vek::Object* town, bool active) {
        if (auto* t = Vek::VekCast<KryTown>(town)) t->m_Active = active;
    };
}

#include "game/gui/kry_gui_install.h"

#include "game/app/kry_game_hooks.h"
#include "game/gui/kry_icon_helper.h"
#include "game/gui/look/kry_gui_drawer.h"

namespace {

KryGUIDrawerBase* AsGameDrawer(Vek::IGUIDrawer* drawer) { return Vek::VekCast<KryGUIDrawerBase>(drawer); }

}  // namespace

void KryInstallGui() {
    KryInstallIconHelper();
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_GameDrawerBase = []() -> Vek::IGUIDrawer* { return KryGUIDrawerBase::s_Instance; };
    hooks.m_CreateGameDrawerBase = []() -> Vek::IGUIDrawer* { return new KryGUIDrawerBase(); };
    hooks.m_GameDrawer = []() -> Vek::IGUIDrawer* { return KryGUIDrawer::Get(); };
    hooks.m_CreateGameDrawer = []() -> Vek::IGUIDrawer* { return new KryGUIDrawer(); };
    hooks.m_RefreshInputGlyphs = [](Vek::IGUIDrawer* drawer, s32 kind) {
        if (KryGUIDrawerBase* game = AsGameDrawer(drawer)) game->PrepareInlineIcons(kind);
    };
    hooks.m_GetInlineIcons = [](Vek::IGUIDrawer* drawer, u32& count, const Vek::SpriteInfo*& icons) {
        count = 0;
        icons = nullptr;
        KryGUIDrawerBase* game = AsGameDrawer(drawer);
        if (Vek::SpriteInfoArray* table = game ? game->GetInlineIcons() : nullptr) {
            count = table->m_Count;
            icons = table->m_Entries;
        }
    };
}

#include "game/screens/kry_game_screens.h"

#include "engine/core/root/root.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "launcher/core/lum_app.h"

VEK_IMPLEMENT_CLASS(KryCrosscutScreen, "KryCrosscutScreen",
                    Vek::ClassSpec<KryCrosscutScreen>().ByName().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KrySelectScreenGUI, "KrySelectScreenGUI",
                    Vek::ClassSpec<KrySelectScreenGUI>().ByName().Base<Vek::AppObject>())

KryCrosscutScreen::KryCrosscutScreen(const VekString& name) : Vek::AppObject(name) {}

bool KryCrosscutScreen::Update(VekTime dt) {
    if (!m_StartLevel || KryDungeonCrosscutTransition::Get()) return Vek::AppObject::Update(dt);
    LumApp* app = LumApp::Get();
    if (!app) return Vek::AppObject::Update(dt);
    m_StartLevel = false;
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryCrosscutScreen -> starting the current level");
    app->InsertObject(new KryDungeonCrosscutTransition(false, false), VEK_GROUP_DEFAULT, 0);
    return Vek::AppObject::Update(dt);
}

KrySelectScreenGUI::KrySelectScreenGUI(const VekString& name) : Vek::AppObject(name) {}

namespace {

template <class T>
T* As(Vek::Object* obj) {
    return Vek::VekCast<T>(obj);
}

}  // namespace

void KryInstallScreens() {
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_CrosscutShow = [](Vek::Object* screen, bool shown) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->Show(shown);
    };
    hooks.m_CrosscutMarkLevelAdvance = [](Vek::Object* screen) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->MarkLevelAdvance();
    };
    hooks.m_CrosscutSyncQuestState = [](Vek::Object* screen) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->SyncQuestState();
    };
    hooks.m_CrosscutStartHeroEntryWalk = [](Vek::Object* screen) {
        if (auto* crosscut = As<KryCrosscutScreen>(screen)) crosscut->StartHeroEntryWalk();
    };
    hooks.m_CrosscutGetProgressPosition = [](Vek::Object* screen) {
        auto* crosscut = As<KryCrosscutScreen>(screen);
        return crosscut ? crosscut->GetProgressPosition() : 0;
    };
    hooks.m_SelectScreenStartChatAutoconnect = [](Vek::Object* screen) {
        if (auto* select = As<KrySelectScreenGUI>(screen)) select->StartChatAutoconnect();
    };
    hooks.m_SelectScreenRefreshCharacter = [](Vek::Object* screen) {
        if (auto* select = As<KrySelectScreenGUI>(screen)) select->RefreshCharacter();
    };
}

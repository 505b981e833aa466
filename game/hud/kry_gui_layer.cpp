#include "game/hud/kry_gui_layer.h"

#include "game/app/kry_empty_game_scene.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryGUILowerBar, "KryGUILowerBar", Vek::ClassSpec<KryGUILowerBar>().ByName().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryGUILayer, "KryGUILayer", Vek::ClassSpec<KryGUILayer>().ByName().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryTutorial, "KryTutorial", Vek::ClassSpec<KryTutorial>().ByName().Base<Vek::AppObject>())

KryGUILowerBar::KryGUILowerBar(const VekString& name) : Vek::AppObject(name) {}

void KryGUILowerBar::Show(f32 value) {
    m_Shown = true;
    m_ShowValue = value;
    m_ShowTime = -5.0f;
}

void KryGUILowerBar::Hide(f32 seconds) {
    m_Shown = false;
    if (seconds <= 0.001f) m_OverlayFade = 0;
    if (KryGUILayer* layer = KryGUILayer::Get()) layer->m_ExtraFrame = nullptr;
}

KryGUILayer::KryGUILayer(const VekString& name) : Vek::AppObject(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Screens);
    m_LowerBar = new KryGUILowerBar("LowerBar");
}

KryGUILayer::~KryGUILayer() { ReleaseGroups(true); }

bool KryGUILayer::Update(VekTime dt) {
    const bool alive = Vek::AppObject::Update(dt);
    KryDungeon* level = KryDungeon::Get();
    if (level) level->m_Automap.Update(dt, level);
    // The in-game menu's way out, while the layer shows no screen of its own.
    if (level && m_Screens.Size() == 0) KryLeaveGameOnEscape("KryGUILayer");
    return alive;
}

bool KryGUILayer::Render(VekTime dt) {
    if (KryDungeon* level = KryDungeon::Get()) {
        level->RenderHudOverlay();
        KryDungeonBase::RenderDialogSubtitles();
        level->m_Automap.Render(dt, level);
    }
    return m_Screens.RenderAll(dt);
}

void KryGUILayer::GetKeyCounterPos(f32& x, f32& y) const {
    x = 27;
    y = 27;
}

KryTutorial::KryTutorial(const VekString& name) : Vek::AppObject(name) {}

bool KryTutorial::IsTutorialSeen(u32 id) const {
    if (std::find(m_Queue.begin(), m_Queue.end(), id) != m_Queue.end()) return true;
    KryvaneGame* game = KryvaneGame::Get();
    return game && id < kKryTutorialCount && game->m_SeenTutorials.test(id);
}

void KryTutorial::ShowTutorial(u32 id, f32 delay) {
    if (!IsTutorialSeen(id)) m_Queue.push_back(id);
}

void KryInstallHud() {
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_HudLayer = []() -> Vek::AppObject* { return KryGUILayer::Get(); };
    hooks.m_SetHudHidden = [](bool hidden, f32 amount) {
        if (KryGUILayer* layer = KryGUILayer::Get()) {
            layer->m_Hidden = hidden;
            layer->m_HideAmount = amount;
        }
    };
    hooks.m_SetHudRevealTimer = [](f32 seconds) {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->m_RevealTimer = seconds;
    };
    hooks.m_DropHudExtraFrame = [] {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->m_ExtraFrame = nullptr;
    };
    hooks.m_SetLowerBarPlacement = [](bool hidden, f32 offset) {
        if (KryGUILayer* layer = KryGUILayer::Get()) {
            layer->m_LowerBarHidden = hidden;
            layer->m_LowerBarOffset = offset;
        }
    };
    hooks.m_GetKeyCounterPos = [](f32& x, f32& y) {
        KryGUILayer* layer = KryGUILayer::Get();
        if (layer) layer->GetKeyCounterPos(x, y);
        return layer != nullptr;
    };
    hooks.m_LowerBarSyncSlotCards = [] {
        if (KryGUILowerBar* bar = KryGUILowerBar::Get()) bar->SyncSlotCards();
    };
    hooks.m_LowerBarReapplySlotCards = [] {
        if (KryGUILowerBar* bar = KryGUILowerBar::Get()) bar->ReapplySlotCards();
    };
    hooks.m_LowerBarShow = [](f32 value) {
        if (KryGUILowerBar* bar = KryGUILowerBar::Get()) bar->Show(value);
    };
    hooks.m_LowerBarHide = [](f32 seconds) {
        if (KryGUILowerBar* bar = KryGUILowerBar::Get()) bar->Hide(seconds);
    };
    hooks.m_LowerBarReveal = [](f32 showTime, f32 overlayFade) {
        if (KryGUILowerBar* bar = KryGUILowerBar::Get()) {
            bar->m_Shown = true;
            bar->m_ShowTime = showTime;
            bar->CheckLevelUp(true);
            bar->m_OverlayFade = overlayFade;
        }
    };
    hooks.m_IsTutorialSeen = [](u32 id) {
        KryTutorial* tutorial = KryTutorial::Get();
        return tutorial && tutorial->IsTutorialSeen(id);
    };
    hooks.m_ShowTutorial = [](u32 id, f32 delay) {
        if (KryTutorial* tutorial = KryTutorial::Get()) tutorial->ShowTutorial(id, delay);
    };
}

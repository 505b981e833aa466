/*
 * Looks up HUD windows by class name through Find, which tries the HUD layer before the
 * application, and can take a frame out of its parents at once; the lookups give plain pointers,
 * so a caller that keeps one must hold its own reference.
 */
#include "game/hud/kry_hud_windows.h"

#include "game/app/kry_game_hooks.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_level_up_frame.h"
#include "launcher/core/lum_front_end.h"

namespace KryHudWindows {

Vek::Object* Find(const char* className) {
    Vek::Class* cls = KryHud::ClassOf(className);
    if (!cls) return nullptr;
    if (KryGUILayer* layer = KryGUILayer::Get())
        if (Vek::Object* o = layer->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE)) return o;
    return KryHud::FindInApp(className);
}

Vek::GUIFrame* FindOpenFrame(const char* className) {
    auto* frame = Vek::VekCast<Vek::GUIFrame>(Find(className));
    return frame && frame->m_State != Vek::kFrameDisappearing ? frame : nullptr;
}

Vek::Object* HudCauldron() {
    Vek::Object* mgr = Find(kCauldronMgr);
    Vek::Class* cls = KryHud::ClassOf("KryCauldron");
    return mgr && cls ? mgr->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE) : nullptr;
}

Vek::GUIFrame* CardsWindow() { return Vek::VekCast<Vek::GUIFrame>(Find(kCardsFrame)); }

Vek::GUIFrame* StatsWindow() { return Vek::VekCast<Vek::GUIFrame>(Find(kStatsFrame)); }

Vek::GUIFrame* NpcWindow() { return Vek::VekCast<Vek::GUIFrame>(Find(kNpcFrame)); }

Vek::GUIFrame* LevelUpWindow() { return KryGUILevelUpFrame::Get(); }

void Release(Vek::Object* frame) {
    if (!frame) return;
    // Holds the frame while its parents let go of it; without this the last reference could vanish
    // in the middle of RemoveFromParents.
    Vek::RefPtr<Vek::Object> hold(frame);
    frame->RemoveFromParents();
}

}  // namespace KryHudWindows

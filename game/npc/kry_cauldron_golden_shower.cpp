/*
 * Runs a short-lived object in the application that hands its timer and remaining count to the
 * shared coin emitter on each update. It ends when no coins remain or when the HUD layer is gone,
 * whichever comes first.
 */
#include "game/npc/kry_cauldron_golden_shower.h"

#include "engine/core/root/log.h"
#include "game/app/kry_game_hooks.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/spells/kry_golden_shower.h"
#include "launcher/core/lum_app.h"

VEK_IMPLEMENT_CLASS(KryCauldronGoldenShower, "KryCauldronGoldenShower",
                    Vek::ClassSpec<KryCauldronGoldenShower>().Factories(nullptr, nullptr).Base<Vek::AppObject>())

namespace {

bool HudLayerExists() {
    LumApp* app = LumApp::Get();
    // The class is looked up by name; an unregistered class counts as no layer.
    Vek::Class* layer = Vek::Class::FindClassQuietly("KryGUILayer");
    return app && layer && app->FindObject(VekString(), layer, VEK_GROUP_MULTIPLE);
}

}  // namespace

KryCauldronGoldenShower::KryCauldronGoldenShower(f32 x, f32 y, f32 startX, f32 startY, f32 motionA, f32 motionB,
                                                 f32 spreadX, f32 spreadY)
    : Vek::AppObject(VekString("gold_shower")), m_X(x), m_Y(y), m_StartX(startX), m_StartY(startY), m_MotionA(motionA),
      m_MotionB(motionB), m_SpreadX(spreadX), m_SpreadY(spreadY) {
    m_Texture = KrySelectScreen::LoadGuiTexture("textures\\dungeon.tex");
}

bool KryCauldronGoldenShower::Update(VekTime dt) {
    if (m_Remaining == 0 || !HudLayerExists()) {
        // Removal from the parents may drop the last reference, so this one keeps the object alive
        // until the return.
        Vek::RefPtr<KryCauldronGoldenShower> hold(this);
        RemoveFromParents();
        return false;
    }
    // Every coin flies from its place in the area to the prize.
    const f32 pairs[8] = {m_SpreadX, m_SpreadY, m_MotionA, m_MotionB, -m_StartX, -m_StartY, 0, 0};
    // The start offset is added here and its negative is the third pair, so the two cancel at the
    // prize: for a prize at 500, 400 and offsets -200, -250 the origin is 300, 150 and the pair
    // 200, 250.
    KryEmitFlyingCoins(dt, m_Timer, m_Remaining, m_Texture.Get(), m_X + m_StartX, m_Y + m_StartY, pairs,
                       KryGetGameHooks().m_AddFlyingCoin);
    return true;
}

void KryStartCauldronGoldenShower(f32 x, f32 y) {
    LumApp* app = LumApp::Get();
    if (!app) return;
    // The start offsets are relative to the prize.
    Vek::RefPtr<KryCauldronGoldenShower> shower(new KryCauldronGoldenShower(x, y, -200, -250, 20, 15, 70, 60));
    app->InsertObject(shower.Get(), VEK_GROUP_DEFAULT, 0);
    Vek::Log(Vek::kLogInfo, "KryCauldronGoldenShower -> coins from %.0f %.0f", double(x), double(y));
}

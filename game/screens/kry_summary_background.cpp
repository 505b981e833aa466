/*
 * Draws the dimmed backdrop behind the close question and the run summary, and brings the summary
 * on. Open puts the layer into the HUD, and from then on Update drives it by m_Active and
 * m_SummaryRequested: m_Fade sets the darkness, m_Intro the embers and the under-frame effect.
 * When m_Intro reaches 1 the summary frame is created, and the layer then takes its position from
 * that frame. Once m_Active is cleared both values run down and the layer takes itself out of its
 * parents. Render handles the picture below first, then draws effects and embers over it.
 */
#include "game/screens/kry_summary_background.h"

#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/kry_game_hooks.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/screens/kry_summary_frame.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KrySummaryBackgroundLayer, "KrySummaryBackgroundLayer",
                    Vek::ClassSpec<KrySummaryBackgroundLayer>().ByName().Base<Vek::AppObject>())

Vek::RefPtr<Vek::EffectInstObj> KrySummaryEffect(const char* path, const char* name) {
    Vek::EffectManager* effects = Vek::EffectManager::Get();
    Vek::RefPtr<Vek::EffectInstObj> fx(
        effects ? effects->CreateObjInstance(VekString(path), VekString(name), 0, 0, 0, false, false) : nullptr);
    if (!fx) {
        Vek::Root::Get()->Log(Vek::kLogWarning, "EffectManager::CreateObjInstance -> Could not load effect: %s", path);
        return fx;
    }
    fx->Kill(-1, 0, false);
    return fx;
}

// The finished test makes repeated calls harmless: Update calls this on every frame while m_Intro
// rises, and a reset each time would hold the effect at its first moment.
void KryRunSummaryEffect(Vek::EffectInstObj* fx) {
    if (fx && fx->IsFinished()) fx->Reset(false);
}

namespace {

Vek::RefPtr<Vek::EffectInstObj> StoppedEffect(const char* path) { return KrySummaryEffect(path, "under_frame_fx"); }

void Run(Vek::EffectInstObj* fx) { KryRunSummaryEffect(fx); }

}  // namespace

KrySummaryBackgroundLayer::KrySummaryBackgroundLayer(const VekString& name) : Vek::AppObject(name) {
    // Blurred and desaturated where the device can; darkened by a grey sheet otherwise.
    m_PostProcess = Vek::Graphics::AreShadersSupported();
    // A shared count, raised here and lowered in the destructor under the same stored flag, so the
    // two stay balanced.
    if (m_PostProcess) ++Vek::Graphics::PostProcessRequests;
    m_UnderFrame = StoppedEffect("effects\\summary_back_fx.vek");
    m_Texture = KrySelectScreen::LoadGuiTexture("textures\\effects.tex");
}

void KrySummaryBackgroundLayer::StartEndEffect() {
    // The stored effect doubles as the "already started" mark.
    if (m_EndEffect) return;
    m_EndEffect = StoppedEffect("effects\\summary_back_end_fx.vek");
    Run(m_EndEffect.Get());
}

void KrySummaryBackgroundLayer::StopEffects() {
    // m_EndEffect is left out on purpose: it starts as the summary closes and has to play on while
    // the darkness lifts.
    for (Vek::EffectInstObj* fx : {m_UnderFrame.Get(), m_StartEffect.Get()})
        if (fx) fx->Kill(-1, 0, false);
}

KrySummaryBackgroundLayer::~KrySummaryBackgroundLayer() {
    if (m_PostProcess) --Vek::Graphics::PostProcessRequests;
}

KrySummaryBackgroundLayer* KrySummaryBackgroundLayer::Open(bool summaryRequested) {
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
    if (!hud) {
        Vek::Root::Get()->Log(Vek::kLogError, "KrySummaryBackgroundLayer::Open -> no HUD layer");
        return nullptr;
    }
    Vek::RefPtr<KrySummaryBackgroundLayer> layer(new KrySummaryBackgroundLayer());
    layer->m_SummaryRequested = summaryRequested;
    // Last in the group: the question in front of it is updated first and
    // drawn on top.
    hud->InsertObject(layer.Get(), 0, 1);
    // The caller gets a plain pointer without a reference; after this return it is the HUD layer
    // that keeps the object.
    return layer.Get();
}

void KrySummaryBackgroundLayer::ShowSummary() {
    // Update comes here whenever m_Intro arrives at 1, which can happen again while the request
    // stands, so an existing summary ends the call.
    if (KrySummaryFrame::Get()) return;
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
    if (!hud) {
        Vek::Root::Get()->Log(Vek::kLogError, "KrySummaryBackgroundLayer -> no HUD layer for the summary");
        // Without a place for the summary the layer gives up and fades out; left active it would
        // go on blocking input with nothing to close it.
        m_Active = false;
        m_SummaryRequested = false;
        return;
    }
    Vek::RefPtr<KrySummaryFrame> summary(new KrySummaryFrame(VekString("Summary Frame")));
    hud->InsertObject(summary.Get(), 0, 0);
}

bool KrySummaryBackgroundLayer::Update(VekTime dt) {
    const f32 step = f32(dt);
    Vek::Root* root = Vek::Root::Get();
    if (KrySummaryFrame* summary = KrySummaryFrame::Get()) {
        m_X = summary->m_Position.m_X;
        m_Y = summary->m_Position.m_Y;
    } else {
        // Before the summary exists a frame of 704 by 930 is assumed, centred: on a 1920 by 1080
        // screen that gives 608, 75.
        m_X = f32((root->GetScreenWidth() - 704) / 2);
        m_Y = f32((root->GetScreenHeight() - 930) / 2);
    }
    for (Vek::EffectInstObj* fx : {m_UnderFrame.Get(), m_StartEffect.Get(), m_EndEffect.Get()}) {
        if (!fx) continue;
        // About the middle of the frame's foot.
        fx->m_Position = Vek::Point3D_f32(m_X + 351, m_Y + 880, 0);
        // The start effect plays at full strength from the first frame; the other two swell and
        // sink with m_Intro.
        fx->m_Power = fx == m_StartEffect.Get() ? 1.0f : m_Intro;
        fx->Update(dt);
    }
    if (m_Active) {
        // Full darkness takes half a second. m_Intro needs two thirds of a second and runs
        // alongside, so the darkness is complete before the summary comes.
        m_Fade = std::min(1.0f, m_Fade + 2 * step);
        if (m_SummaryRequested && m_Intro < 1) {
            Run(m_UnderFrame.Get());
            if (!m_JinglePlayed) {
                m_JinglePlayed = true;
                m_StartEffect = StoppedEffect("effects\\summary_back_init_fx.vek");
                Run(m_StartEffect.Get());
                if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
                    sounds->PlayStream(1.0f, VekString("music\\jingle_summary.ogg"), 1);
            }
            m_Intro += 1.5f * step;
            if (m_Intro >= 1) {
                m_Intro = 1;
                ShowSummary();
            }
        } else {
            m_Intro = std::max(0.0f, m_Intro - 2 * step);
        }
    } else {
        if (m_UnderFrame) m_UnderFrame->Kill(-1, 0, false);
        m_Fade = std::max(0.0f, m_Fade - step);
        m_Intro = std::max(0.0f, m_Intro - step);
        if (m_Fade <= 0 && m_Intro <= 0) {
            // Removal may drop the last reference, so one is held until the return.
            Vek::RefPtr<KrySummaryBackgroundLayer> self(this);
            RemoveFromParents();
            return true;
        }
    }
    m_Clock += step / 5;
    // What lies below the darkness takes no input while it lasts.
    Vek::Root::Get()->GetInput().BlockForFrame();
    return Vek::AppObject::Update(dt);
}

bool KrySummaryBackgroundLayer::Render(VekTime dt) {
    if (m_PostProcess) {
        // What is already batched must be drawn before the post-process ends, so that it belongs
        // to the treated picture; effects and embers come after and stay sharp.
        Vek::Graphics::FlushBatch();
        if (m_Fade > 0) {
            Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, m_Fade);
            Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSeparableBlur, m_Fade);
        }
        // At fade 0 the colour is plain white, at fade 1 the grey 0x64.
        Vek::Graphics::SetPostProcessColor(Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF646464u), m_Fade).m_Value);
        Vek::Graphics::EndPostProcess();
    } else if (m_Fade > 0) {
        Vek::Root* root = Vek::Root::Get();
        const u32 alpha = u32(m_Fade * 255.0f);
        Vek::Graphics::DrawRect(0, 0, f32(root->GetScreenWidth()), f32(root->GetScreenHeight()), 0,
                                (alpha << 24) | 0x646464u);
    }
    for (Vek::EffectInstObj* fx : {m_UnderFrame.Get(), m_StartEffect.Get(), m_EndEffect.Get()})
        if (fx) fx->Render(dt);
    RenderEmbers();
    return true;
}

void KrySummaryBackgroundLayer::RenderEmbers() {
    if (!m_Texture || m_Intro <= 0) return;
    namespace G = Vek::Graphics;
    // Three glows turning slowly about the frame's middle, each flickering
    // by its own noise.
    const f32 cx = m_X + 351, cy = m_Y + 440;
    struct Pass {
        f32 m_X, m_Angle, m_Noise;
    };
    const Pass passes[] = {{10, m_Clock, 0.5f}, {23, m_Clock * 1.33f, 3.5f}, {23, -m_Clock * 1.33f, 7.5f}};
    G::SetBlendMode(G::kBlendAdditiveAlpha);
    for (const Pass& pass : passes) {
        const f32 flicker = 0.6f + 0.4f * Vek::PerlinNoise3D(m_Clock * 4, pass.m_Noise, 0.5f);
        // Flicker 0.8 at m_Intro 0.5 gives 0.4, alpha 102. The clamp keeps a noise peak from
        // spilling past the eight alpha bits.
        const u32 alpha = u32(std::clamp(flicker * m_Intro, 0.0f, 1.0f) * 255);
        m_Texture->DrawSprite(cx + pass.m_X, cy + 15, 34, pass.m_Angle, 6, 6, 0, Vek::Color(alpha << 24 | 0x9B1905u));
    }
    G::SetBlendMode(G::kBlendAlpha);
}

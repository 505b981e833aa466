#include "game/screens/kry_summary_background.h"

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/kry_game_hooks.h"
#include "game/screens/kry_summary_frame.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KrySummaryBackgroundLayer, "KrySummaryBackgroundLayer",
                    Vek::ClassSpec<KrySummaryBackgroundLayer>().ByName().Base<Vek::AppObject>())

KrySummaryBackgroundLayer::KrySummaryBackgroundLayer(const VekString& name) : Vek::AppObject(name) {
    // Blurred and desaturated where the device can; darkened by a grey sheet otherwise.
    m_PostProcess = Vek::Graphics::AreShadersSupported();
    if (m_PostProcess) ++Vek::Graphics::PostProcessRequests;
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
    return layer.Get();
}

void KrySummaryBackgroundLayer::ShowSummary() {
    if (KrySummaryFrame::Get()) return;
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::AppObject* hud = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
    if (!hud) {
        Vek::Root::Get()->Log(Vek::kLogError, "KrySummaryBackgroundLayer -> no HUD layer for the summary");
        m_Active = false;
        m_SummaryRequested = false;
        return;
    }
    Vek::RefPtr<KrySummaryFrame> summary(new KrySummaryFrame(VekString("Summary Frame")));
    hud->InsertObject(summary.Get(), 0, 0);
}

bool KrySummaryBackgroundLayer::Update(VekTime dt) {
    const f32 step = f32(dt);
    if (m_Active) {
        m_Fade = std::min(1.0f, m_Fade + 2 * step);
        if (m_SummaryRequested && m_Intro < 1) {
            if (!m_JinglePlayed) {
                m_JinglePlayed = true;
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
        m_Fade = std::max(0.0f, m_Fade - step);
        m_Intro = std::max(0.0f, m_Intro - step);
        if (m_Fade <= 0 && m_Intro <= 0) {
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
        Vek::Graphics::FlushBatch();
        if (m_Fade > 0) {
            Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, m_Fade);
            Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSeparableBlur, m_Fade);
        }
        Vek::Graphics::SetPostProcessColor(Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF646464u), m_Fade).m_Value);
        Vek::Graphics::EndPostProcess();
    } else if (m_Fade > 0) {
        Vek::Root* root = Vek::Root::Get();
        const u32 alpha = u32(m_Fade * 255.0f);
        Vek::Graphics::DrawRect(0, 0, f32(root->GetScreenWidth()), f32(root->GetScreenHeight()), 0,
                                (alpha << 24) | 0x646464u);
    }
    return true;
}

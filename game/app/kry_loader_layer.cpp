/*
 * Steps the loading in Update and paints it in Render, with m_FadeOut as the phase: 2 while tasks
 * run, 1 once they have ended, then down to 0, where the layer leaves its parents. Render changes
 * none of the layer's members; it derives background, logo and tip from the two fades, the elapsed
 * time and the task counts. The constructor takes a post-process request, the feedback-hide hook
 * and possibly the current GUI drawer, and the destructor gives them back. The task list is shared
 * with a worker thread, so RemoveTask stops that thread before it changes the list.
 */
#include "game/app/kry_loader_layer.h"

#include "engine/core/files/file.h"
#include "engine/core/resources/res_list_parser.h"
#include "engine/core/resources/resource_task.h"
#include "engine/core/root/color.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game_base.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_gui_drawer.h"

#include <algorithm>
#include <cmath>

using Vek::Root;

VEK_IMPLEMENT_CLASS(KryLoaderLayer, "KryLoaderLayer", Vek::ClassSpec<KryLoaderLayer>().Base<Vek::AppLoaderLayer>())

const Vek::EventKind KryLoaderLayer::LoadingFinished{"KryLoaderLayer::LoadingFinished"};

namespace {

constexpr const char* kLogoPath = "textures\\loader_logo.tex";
constexpr const char* kTipFontPath = "fonts\\fontin15ptbold.vek_fnt";
constexpr u32 kLogoSprite = 1;
constexpr u32 kFillSprite = 2;
constexpr u32 kGlowSprite = 3;
// The fade-out value while loading; completion sets it to 1.
constexpr f32 kLoading = 2.0f;

u32 AlphaByte(f32 value) { return u32(s32(value * 255.0f)) & 0xFFu; }

}  // namespace

KryLoaderLayer::KryLoaderLayer(Vek::Object* notifyTarget, Vek::Texture* picture, bool bringDrawer)
    : Vek::AppLoaderLayer("loader") {
    if (notifyTarget) m_NotifyTarget = notifyTarget;
    m_Picture = picture;
    // The managers' fallback for a missing font is the built-in one, which
    // a player never sees: the tip is left out then.
    if (Vek::Font* font = Vek::FontManager::Get()->GetFont(kTipFontPath, true)) {
        if (font->GetName() != Vek::kDebugFontName) m_TipFont = font;
        font->Release();
    }
    m_FadeOut = kLoading;
    if (Vek::Texture* logo = Vek::TextureManager::Get()->GetResource(kLogoPath, true)) {
        m_Logo = logo;
        logo->Release();
    }
    // Raised once here and lowered once in the destructor; m_PostProcessHeld records that this
    // layer has a share in the count.
    ++Vek::Graphics::PostProcessRequests;
    m_PostProcessHeld = true;
    if (auto hide = LumGetFrontEndHooks().m_RequestFeedbackHide) hide(false);
    if (bringDrawer) BringGameDrawer();
}

// A drawer that exists already only has its input glyphs refreshed. One made here is registered,
// made current and kept in m_OwnDrawer, which tells the destructor that it has a drawer to take
// back.
void KryLoaderLayer::BringGameDrawer() {
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::IGUIDrawer* drawer = hooks.m_GameDrawerBase ? hooks.m_GameDrawerBase() : nullptr;
    if (!drawer && hooks.m_CreateGameDrawerBase) {
        drawer = hooks.m_CreateGameDrawerBase();
        if (drawer) {
            Vek::IGUIDrawer::Register(drawer);
            Vek::IGUIDrawer::SetCurrent(drawer);
            m_OwnDrawer = drawer;
        }
    }
    if (drawer && hooks.m_RefreshInputGlyphs) hooks.m_RefreshInputGlyphs(drawer, 0);
}

KryLoaderLayer::~KryLoaderLayer() {
    if (m_PostProcessHeld) --Vek::Graphics::PostProcessRequests;
    if (m_OwnDrawer) {
        // The drawer goes with the list's reference: a current drawer that
        // went would leave the GUI without a look, so the launcher's returns.
        const bool current = Vek::IGUIDrawer::GetCurrentIfSet() == m_OwnDrawer;
        m_OwnDrawer->Unregister();
        m_OwnDrawer = nullptr;
        if (current) Vek::IGUIDrawer::SetCurrent(LumGUIDrawer::Get());
    }
    if (auto release = LumGetFrontEndHooks().m_ReleaseFeedbackHide) release();
}

bool KryLoaderLayer::Update(VekTime dt) {
    StepTask();
    if (HasEnded()) {
        // True only until the end is first seen, so the join and the event happen once; from then
        // on m_FadeOut falls from 1. With a live target the step stops at the event, otherwise the
        // tip and the fade-in still advance.
        if (m_FadeOut >= kLoading) {
            if (m_SystemThread && m_Running.load()) Join();
            m_FadeOut = 1.0f;
            if (Vek::Object* target = m_NotifyTarget.Get()) {
                Vek::Event finished(LoadingFinished, 0, this);
                target->OnEvent(finished);
                return true;
            }
        } else {
            m_FadeOut -= 1.25f * dt;
            if (m_FadeOut <= 0) {
                // The walk that updates the layer holds it across this step.
                RemoveFromParents();
                return true;
            }
        }
    }
    // Asked again on each step while the count is 0, so tips that become known during loading are
    // still shown. Once set, the index stays.
    if (m_TipIndex < 0) {
        const s32 count = KryvaneGameBase::GetGameTipCount();
        if (count > 1)
            m_TipIndex = s32(Vek::GetRandomEngine().NextBelow(u32(count)));
        else if (count == 1)
            m_TipIndex = 0;
    }
    if (m_FadeIn < 1.0f) m_FadeIn = std::min(1.0f, m_FadeIn + 2.0f * dt);
    m_Elapsed += dt;
    return true;
}

bool KryLoaderLayer::Render(VekTime dt) {
    Root* root = Root::Get();
    const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
    Vek::Graphics::SetClipRect(nullptr);

    const f32 f = m_FadeOut;
    if (f > 0) {
        const f32 e = Vek::EaseInOutQuad(std::min(f, 1.0f));
        const u32 a = AlphaByte(e);
        // The picture fills the width at 16:9. On 1920 x 1200 it is 1080 high with bars of 60
        // above and below; on 2560 x 1080 it is 1440 high, top is -180 and no bars are drawn.
        const f32 pictureHeight = w * 9.0f * 0.0625f, top = (h - pictureHeight) * 0.5f;
        if (m_Picture) {
            if (top > 0) {
                Vek::Graphics::SetTexture(nullptr);
                Vek::Graphics::DrawRect(0, 0, w, top, 0, a << 24);
                Vek::Graphics::DrawRect(0, top + pictureHeight, w, h, 0, a << 24);
            }
            Vek::Graphics::SetTexture(m_Picture->GetDeviceTexture());
            const Vek::SpriteEntry* frame = m_Picture->GetSprite(1);
            const f32 u1 = frame ? frame->m_LeftU : 0, u2 = frame ? frame->m_RightU : 1;
            const f32 v1 = frame ? frame->m_TopV : 0, v2 = frame ? frame->m_BottomV : 1;
            Vek::Graphics::DrawRect(0, top, w, top + pictureHeight, 0, (a << 24) | 0xFFFFFFu, u1, v1, u2, v2);
        } else {
            Vek::Graphics::FillScreen(true, 0, a << 24);
        }
        // The effects follow e, so they ease off as the layer fades. Without shaders a black cover
        // of alpha a takes their place, which hides the picture until the fade-out starts.
        if (e > 0 && Vek::Graphics::AreShadersSupported()) {
            Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSeparableBlur, e);
            Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, e);
            Vek::Graphics::SetPostProcessColor(Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF646464u), e).m_Value);
            Vek::Graphics::EndPostProcess();
        } else if (e > 0) {
            Vek::Graphics::SetTexture(nullptr);
            Vek::Graphics::DrawRect(0, 0, w, h, 0, a << 24);
        }
    }

    // The logo swells slightly past full size as it comes in and as it goes.
    const f32 cx = w * 0.5f, cy = h * 5.0f / 12.0f;
    const f32 s = std::min(m_FadeIn, m_FadeOut) - 1.0f;
    // While loading m_FadeOut is 2, so m_FadeIn decides s. From s = -1 to 0 the scale runs from 0
    // to 1 and overshoots on the way: s = -0.5 gives 1 + 0.25 * 0.35 = 1.09. The alpha below is
    // clamped because of that.
    const f32 scale = 1.0f + s * s * (2.70158f * s + 1.70158f);
    const u32 alpha = AlphaByte(std::min(scale, 1.0f));
    const Vek::Color color((alpha << 24) | 0xFFFFFFu);
    const u32 tasks = GetTaskCount(), done = GetDoneCount();
    const f32 progress = tasks ? f32(done) / f32(tasks) : 1.0f;
    if (m_Logo) {
        const f32 pulse = std::sin(m_Elapsed) + 5.0f;
        const u32 glow = AlphaByte(f32(alpha) * (0.5f * progress + 0.5f) / 255.0f);
        m_Logo->DrawSprite(cx, cy, kGlowSprite, 0, pulse, pulse, 0, Vek::Color((glow << 24) | 0xFFFFFFu));
        m_Logo->DrawSprite(cx, cy, kLogoSprite, 0, scale, scale, 0, color);
        const Vek::SpriteEntry* fill = m_Logo->GetSprite(kFillSprite);
        // With a sprite 185 high and a quarter of the tasks done, the clip starts 200 * 0.75 = 150
        // below the sprite's top and ends at 200. At full progress no clip is set, so the swelling
        // on the way out is not cut.
        if (progress < 1.0f && fill) {
            const f32 height = f32(fill->Height()), top = cy - f32(fill->m_HotY);
            const Vek::ClipRect clip{0, top + (height + 15.0f) * (1.0f - progress), 2000, top + height + 15.0f};
            Vek::Graphics::SetClipRect(&clip);
        }
        m_Logo->DrawSprite(cx, cy, kFillSprite, 0, scale, scale, 0, color);
        Vek::Graphics::SetClipRect(nullptr);
    }

    if (m_TipFont && m_TipIndex >= 0) {
        const s32 sw = root->GetScreenWidth(), sh = root->GetScreenHeight();
        const s32 w3 = (2 * sw) / 3, h3 = sh / 3, x1 = (sw - w3) / 2;
        const Vek::TextRect rect{f32(x1), f32(sh - h3), f32(x1 + w3), f32(sh)};
        // Before easing, f = 0.75 gives 0.5 and f = 0.5 gives 0, so the tip is gone when half of
        // the fade-out is over.
        const f32 shown = Vek::EaseInOutQuad(std::min(std::max(0.0f, 2.0f * (f - 0.5f)), m_FadeIn));
        const Vek::InputState& input = root->GetInput();
        const bool pad = input.m_PadInput && input.m_PadCursorCounter >= 0;
        const VekString text = KryvaneGameBase::GetGameTipText(m_TipIndex, pad);
        u32 iconCount = 0;
        const Vek::SpriteInfo* icons = nullptr;
        const KryGameHooks& hooks = KryGetGameHooks();
        Vek::IGUIDrawer* drawer = hooks.m_GameDrawerBase ? hooks.m_GameDrawerBase() : nullptr;
        if (drawer && hooks.m_GetInlineIcons) hooks.m_GetInlineIcons(drawer, iconCount, icons);
        m_TipFont->RenderTextInRect(rect, 0, Vek::kTextCenter | Vek::kTextCenterVertically | Vek::kTextWrap,
                                    text.c_str(), Vek::Color((AlphaByte(shown) << 24) | 0xFFFFFFu), 1.2f,
                                    icons ? iconCount : 0, icons);
    }
    return true;
}

// Parsing in release mode only collects tasks; they run and are deleted here, on the calling
// thread. The result counts tasks.
s32 KryLoaderLayer::ReleaseResourceList(const VekString& path) {
    Vek::File* file = Root::Get()->OpenFile(path, true);
    if (!file) return 0;
    std::list<Vek::ITask*> tasks;
    Vek::ResListParser::ParseResourceList(file, Vek::kResourceRelease, &tasks);
    file->Release();
    for (Vek::ITask* task : tasks) {
        task->Execute();
        delete task;
    }
    return s32(tasks.size());
}

void KryLoaderLayer::RemoveTask(Vek::ITask* task) {
    if (!task) return;
    // The worker walks the list: it stops before the list changes.
    if (m_Running.load()) {
        m_Error = true;
        Join();
    }
    // Taken after Join: a worker waiting for this mutex while Join waits for the worker would hang
    // both. The task is unlinked but not deleted, so it stays with the caller.
    std::lock_guard<std::mutex> lock(m_TaskMutex);
    m_Tasks.remove(task);
}

/*
 * Fades one centred line of text in and out by elapsed time. After Start arms it, Update spends
 * the delay, then the hold, raising alpha during the hold and lowering it afterwards; Render draws
 * with the alpha Update left and skips the text at zero.
 */
#include "launcher/menu/lum_welcome_label.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/graphics/transforms.h"
#include "launcher/core/lum_profile.h"
#include "launcher/menu/lum_menu_common.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(LumWelcomeLabel, "LumWelcomeLabel", Vek::ClassSpec<LumWelcomeLabel>().ByName().Base<Vek::AppObject>())

LumWelcomeLabel::LumWelcomeLabel(const VekString& name) : Vek::AppObject(name) {
    m_Font = LumLoadFont("fonts\\tiresias24pt.vek_fnt");
    UpdateLayout();
}

LumWelcomeLabel::~LumWelcomeLabel() = default;

void LumWelcomeLabel::Start(f32 delay) {
    m_bActive = true;
    m_fDelay = delay;
}

void LumWelcomeLabel::UpdateLayout() {
    m_fScale = f32(LumScreenW()) / 1920.0f;
    m_fOffsetY = (f32(LumScreenH()) - m_fScale * 1080.0f) * 0.5f;
}

bool LumWelcomeLabel::Update(VekTime dt) {
    const f32 aspect = f32(LumScreenW()) / f32(std::max(1, LumScreenH()));
    if (std::fabs(aspect - m_fAspect) >= 0.01f) {
        UpdateLayout();
        m_fAspect = aspect;
    }
    if (!m_bActive) return true;
    m_fDelay = std::max(0.0f, m_fDelay - dt);
    if (m_fDelay > 0) return true;
    // The hold includes the fade in: alpha gains 2 a second, so it is full after 0.5 s and stays
    // so for about 3.5 of the 4 seconds.
    m_fHold -= dt;
    if (m_fHold >= 0) {
        m_fAlpha = std::min(1.0f, m_fAlpha + 2 * dt);
    } else {
        m_fAlpha = std::max(0.0f, m_fAlpha - 2 * dt);
        if (m_fAlpha <= 0) m_fVisible = 0;
    }
    return true;
}

VekString LumWelcomeLabel::GetText() {
    LumProfile* profile = LumProfile::GetCurrent();
    const VekString name = profile ? LumEscapeMarkup(profile->GetName()) : VekString();
    return Vek::FormatText(Vek::Root::Get()->GetString("welcome_player"), 1, name);
}

bool LumWelcomeLabel::Render(VekTime) {
    const f32 alpha = m_fVisible * m_fAlpha;
    if (!m_Font || alpha <= 0) return true;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // The offset lifts the line to the bottom of the centred 16:9 area. At 1920x1200 the scale is
    // 1 and the offset 60, so a top of 1050 is drawn at 990.
    Vek::Graphics::TranslateTransform(0, -m_fOffsetY);
    const f32 top = f32(LumScreenH() - s32(m_fScale * 150.0f));
    const VekString text = GetText();
    m_Font->RenderTextInRectScale(Vek::TextRect{0, top, f32(LumScreenW()), top + 50}, 0, Vek::kTextCenter,
                                  text.c_str(), 1.2f, LumWhite(alpha));
    Vek::Graphics::SetTransform(saved);
    return true;
}

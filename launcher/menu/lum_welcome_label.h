#pragma once
// The greeting near the bottom of the main menu ("Label"): the current
// profile's name in the text of "welcome_player", fading in after a delay,
// held four seconds, then fading out for good.

#include "engine/core/object/app_object.h"
#include "engine/graphics/text/font.h"

class LumWelcomeLabel : public Vek::AppObject {
    VEK_DECLARE_CLASS(LumWelcomeLabel)
    explicit LumWelcomeLabel(const VekString& name = VekString("unnamed"));
    ~LumWelcomeLabel() override;

    void Start(f32 delay);
    void UpdateLayout();
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // The greeting with the profile's name, escaped against markup.
    static VekString GetText();

    f32 m_fDelay = 0;
    f32 m_fOffsetY = 0;
    f32 m_fScale = 1;
    Vek::RefPtr<Vek::Font> m_Font;
    f32 m_fAlpha = 0;
    f32 m_fHold = 4.0f;
    f32 m_fVisible = 1.0f;
    f32 m_fAspect = 0;
    bool m_bActive = false;
};

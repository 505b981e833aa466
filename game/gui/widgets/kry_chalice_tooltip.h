#pragma once
// A tooltip line with an achievement's three chalices, those of the levels
// reached lit and glowing; an achievement of a single level shows only the
// gold one.

#include "engine/graphics/textures/texture.h"
#include "engine/gui/base/tooltip.h"

class KryChaliceTooltipContainer : public Vek::ToolTipContainer {
public:
    static constexpr s32 kWidth = 158;
    static constexpr s32 kHeight = 40;

    // The achievement's single-level flag comes from the achievement manager.
    KryChaliceTooltipContainer(u32 achievement, s32 level);

    s32 GetHeight() override { return kHeight; }
    void Render(f32 alpha) override;

    s32 m_Level;
    bool m_Single = false;
    Vek::RefPtr<Vek::Texture> m_Texture;
};

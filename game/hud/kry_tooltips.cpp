/*
 * Starts tooltips with the game's drawer and fills them line by line in the order of the calls.
 * Start returns null when there is no tooltip system, and Add and Delimiter ignore a null tooltip,
 * which is why Line and TwoLines can pass the result on without a test.
 */
#include "game/hud/kry_tooltips.h"

#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/hud/kry_hud_common.h"

namespace KryTooltips {

Vek::ToolTip* Start(f32 x, f32 y, f32 width, s32 placement, s32 height) {
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    if (!tips) return nullptr;
    // Position and width lose their fractions here: 10.9 becomes 10.
    return tips->StartTooltip(s32(x), s32(y), s32(width), height, KryHud::Drawer(), u8(placement));
}

void Add(Vek::ToolTip* tip, const VekString& text, s32 font, s32 flags, u32 color, s32 left, s32 top, s32 right,
         s32 bottom) {
    if (tip) tip->AddText(text.c_str(), font, flags, Vek::Color(color), nullptr, left, top, right, bottom, 1.2f);
}

void Delimiter(Vek::ToolTip* tip) {
    if (tip) tip->AddDelimiter(-10000, -10000, -10000, -10000);
}

void Line(f32 x, f32 y, f32 width, s32 placement, const VekString& text, s32 font, s32 flags, u32 color) {
    Add(Start(x, y, width, placement), text, font, flags, color);
}

void TwoLines(f32 x, f32 y, f32 width, s32 placement, const VekString& title, const VekString& second) {
    Vek::ToolTip* tip = Start(x, y, width, placement);
    Add(tip, title, 0, 22, kWhite);
    Delimiter(tip);
    Add(tip, second, 0, 22, kGrey);
}

}  // namespace KryTooltips

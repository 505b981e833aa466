/*
 * Picks the sprites for four inline icons to suit the input device in use. Update asks the store
 * controller which origins each action is bound to and advances a clock; GetOriginIcon uses that
 * clock to choose one origin, and FillInlineIcons writes the outcome into the caller's sprite
 * table. Origins keep their last values while no such controller is active, so the store glyphs
 * depend on Update having run with one.
 */
#include "launcher/core/lum_icon_helper.h"

#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/platform/input/steam_input_source.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr const char* kActionSetName = "Launcher";
constexpr const char* kSkin = "textures\\launcher_gui.tex";
constexpr f32 kClockWrap = 100000.0f;
constexpr u32 kStoreGlyphs = 458;

// One entry: its sprite and the layout values to set (none: left alone).
struct IconLook {
    u32 m_Sprite;
    // In order: spacing before, spacing after, X offset, Y offset. Apply matches them to the
    // entry's fields by this position.
    std::optional<f32> m_Layout[4];
};

void Apply(Vek::SpriteInfoArray* table, u32 index, Vek::Texture* skin, const IconLook& look) {
    // An index past the end is skipped, so a short table just gets the entries it has room for.
    if (!table || index >= table->m_Count) return;
    Vek::SpriteInfo& entry = table->m_Entries[index];
    entry.m_Texture = skin;
    entry.m_Sprite = look.m_Sprite;
    entry.m_Color = Vek::Color(0xFFFFFFFFu);
    f32* layout[4] = {&entry.m_SpacingBefore, &entry.m_SpacingAfter, &entry.m_OffsetX, &entry.m_OffsetY};
    for (u32 i = 0; i < 4; ++i)
        if (look.m_Layout[i]) *layout[i] = *look.m_Layout[i];
}

}  // namespace

LumIconHelper::LumIconHelper() {
    if (store::Controller* pads = Vek::SteamInputSource::GetInterface())
        m_ActionSet = pads->GetActionSetHandle(kActionSetName);
}

void LumIconHelper::Update(VekTime dt) {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    auto* pad = Vek::VekCast<Vek::VekSteamController>(input.m_ActiveController);
    Vek::SteamInputSource* source = Vek::SteamInputSource::Get();
    store::Controller* pads = Vek::SteamInputSource::GetInterface();
    if (pad && source && pads) {
        for (u32 a = 0; a < kActionCount; ++a) {
            int origins[store::kMaxActionOrigins] = {};
            const int count =
                pads->GetDigitalActionOrigins(pad->m_Handle, m_ActionSet, source->m_DigitalActions[a], origins);
            // The library may report more origins than m_Origins keeps for an action: 10 is cut to
            // 8, and a negative count becomes 0.
            m_OriginCounts[a] = u32(std::clamp(count, 0, int(kMaxOrigins)));
            for (u32 k = 0; k < m_OriginCounts[a]; ++k) m_Origins[a][k] = u32(origins[k]);
        }
    }
    m_Clock += dt;
    // Floats grow coarser with size, about 0.008 apart near 100000, so the clock is wound back
    // before small frame times get lost in rounding.
    if (m_Clock > kClockWrap) m_Clock -= kClockWrap;
}

u32 LumIconHelper::GetOriginIcon(u32 action) const {
    if (action >= kActionCount || m_OriginCounts[action] == 0) return 0;
    const u32 count = m_OriginCounts[action];
    // With 3 origins each shows for 2 seconds: a clock of 9.5 is 3.5 into the cycle, and 3.5 / 2
    // gives index 1. The min below catches a quotient rounded up to the count.
    const u32 k = u32(std::fmod(m_Clock, kCycleSeconds) / (kCycleSeconds / f32(count)));
    return m_Origins[action][std::min(k, count - 1)];
}

void LumIconHelper::FillInlineIcons(Vek::SpriteInfoArray* table, bool forcePad) {
    Vek::Texture* skin = Vek::TextureManager::Get()->GetResource(kSkin, true);
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const bool keyboard = !forcePad && (!input.m_PadInput || input.m_PadCursorCounter < 0);
    LumApp* app = LumApp::Get();
    IconLook looks[4];
    if (keyboard) {
        looks[0] = {170, {0.0f, 2.0f, 0.0f, 3.0f}};
        // The empty third value leaves the entry's X offset as the table had it.
        looks[1] = {169, {0.0f, 0.0f, std::nullopt, 4.0f}};
        looks[2] = {247, {0.0f, 0.0f, std::nullopt, 0.0f}};
        looks[3] = {247, {0.0f, 0.0f, std::nullopt, 0.0f}};
    } else if (app && app->m_StorePad) {
        // Origin glyphs follow one another from kStoreGlyphs, so origin 5 is sprite 463. An
        // unbound action counts as origin 0 and shows sprite 458.
        looks[0] = {kStoreGlyphs + GetOriginIcon(2), {0.0f, 2.0f, 0.0f, 3.0f}};
        looks[1] = {kStoreGlyphs + GetOriginIcon(1), {0.0f, 0.0f, std::nullopt, 4.0f}};
        looks[2] = {kStoreGlyphs + GetOriginIcon(0), {0.0f, 1.0f, std::nullopt, 5.0f}};
        looks[3] = {kStoreGlyphs + GetOriginIcon(1), {0.0f, 1.0f, std::nullopt, 5.0f}};
    } else {
        looks[0] = {173, {0.0f, 2.0f, 0.0f, 3.0f}};
        looks[1] = {246, {0.0f, 0.0f, std::nullopt, 4.0f}};
        looks[2] = {245, {0.0f, 1.0f, std::nullopt, 3.0f}};
        looks[3] = {246, {0.0f, 1.0f, std::nullopt, 3.0f}};
    }
    // Looks 0 to 3 go to these table entries; entries 2 and 3 are left untouched.
    const u32 indices[4] = {0, 1, 4, 5};
    for (u32 i = 0; i < 4; ++i) Apply(table, indices[i], skin, looks[i]);
    if (skin) skin->Release();
}

/*
 * Keeps the table of button glyphs shown inside texts in step with the input device in use.
 * Refresh rewrites the game drawer's table, then asks Steam which physical inputs are bound to
 * each action, then advances a clock. FillGlyphTable chooses between three sets: no pad, store
 * glyphs looked up by binding, and fixed pad sprites. Where an action has several bindings, Cycled
 * shows them in turn by the clock. KryInstallIconHelper makes the shared helper reachable through
 * the game hooks.
 */
#include "game/gui/kry_icon_helper.h"

#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/platform/input/steam_input_source.h"
#include "game/app/kry_game_hooks.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kActionSetName = "KrYControls";
constexpr const char* kSkinPath = "textures\\gui_kry.tex";
constexpr f32 kClockWrap = 100000.0f;

// What a look sets of one entry; the values it leaves out stay as they are.
struct Glyph {
    u32 m_Entry;
    u32 m_Frame;
    bool m_Layout = false;  // y offset and spacing given
    f32 m_OffsetY = 0, m_Before = 0, m_After = 0;
};

class TableWriter {
public:
    TableWriter(Vek::SpriteInfoArray* table, Vek::Texture* skin) : m_Table(table), m_Skin(skin) {}
    // Null for a missing table or an index past its end, which turns Set into a no-op there. A
    // table of 60 entries is thus filled up to 59, and the higher numbers are skipped.
    Vek::SpriteInfo* Entry(u32 n) const {
        return m_Table && m_Table->m_Entries && n < m_Table->m_Count ? &m_Table->m_Entries[n] : nullptr;
    }
    // The frame, the skin and white; with a layout also the y offset, the
    // spacing and no shift.
    void Set(u32 n, u32 frame, bool layout = false, f32 offsetY = 0, f32 before = 0, f32 after = 0) const {
        Vek::SpriteInfo* e = Entry(n);
        if (!e) return;
        e->m_Texture = m_Skin;
        e->m_Sprite = frame;
        e->m_Color = Vek::Color(0xFFFFFFFFu);
        // Without a layout the offsets and spacings passed in are ignored, and the entry keeps
        // those it had.
        if (!layout) return;
        e->m_OffsetY = offsetY;
        e->m_SpacingBefore = before;
        e->m_SpacingAfter = after;
        e->m_OffsetX = 0;
    }

private:
    Vek::SpriteInfoArray* m_Table;
    Vek::Texture* m_Skin;
};

// Gives each origin an equal share of kCycleSeconds. The fraction of the current cycle times count
// is the slot: with 3 origins, halfway through, 0.5 * 3 = 1.5 and slot 1 is taken. Without origins
// the answer is 0.
s32 Cycled(const s32* origins, s32 count, f32 clock) {
    if (count <= 0) return 0;
    const f32 n = f32(count);
    const f32 frac = clock / KryIconHelper::kCycleSeconds - std::floor(clock / KryIconHelper::kCycleSeconds);
    const s32 slot = s32(std::floor(frac * KryIconHelper::kCycleSeconds / (KryIconHelper::kCycleSeconds / n)));
    // Rounding can lift a fraction just below 1 to a slot equal to count, one past the last
    // origin, hence the clamp.
    return origins[std::clamp(slot, 0, count - 1)];
}

}  // namespace

// The handle is fetched only here. If the Steam interface is not available at construction,
// m_ActionSet keeps its initial value, and Refresh does not ask for it again.
KryIconHelper::KryIconHelper() {
    if (store::Controller* pads = Vek::SteamInputSource::GetInterface())
        m_ActionSet = pads->GetActionSetHandle(kActionSetName);
}

bool KryIconHelper::IsPadActive() {
    Vek::Root* root = Vek::Root::Get();
    if (!root) return false;
    const Vek::InputState& input = root->GetInput();
    return input.m_PadInput && input.m_PadCursorCounter >= 0;
}

bool KryIconHelper::UsesStoreGlyphs() {
    LumApp* app = LumApp::Get();
    return app && app->m_StorePad;
}

s32 KryIconHelper::GetActionGlyph(u32 action) const {
    if (action >= kDigitalActions) return 0;
    return Cycled(m_DigitalOrigins[action], std::min(m_DigitalCount[action], s32(kMaxOrigins)), m_Clock);
}

s32 KryIconHelper::GetAnalogActionGlyph(u32 action) const {
    if (action >= kAnalogActions) return 0;
    return Cycled(m_AnalogOrigins[action], std::min(m_AnalogCount[action], s32(kMaxOrigins)), m_Clock);
}

// Returns 0 while no pad is active. With store glyphs the action's current origin is added to the
// base sprite, so an action out of range gives the base itself; the fixed set knows three actions
// and returns 0 for the others.
s32 KryIconHelper::GetPadIconSprite(u32 action) const {
    if (!IsPadActive()) return 0;
    if (UsesStoreGlyphs()) return s32(kStoreGlyphs) + GetActionGlyph(action);
    switch (action) {
        case kPadX: return kGlyphX;
        case kPadY: return kGlyphY;
        case kPadB: return kGlyphB;
        default: return 0;
    }
}

void KryIconHelper::FillGlyphTable(Vek::SpriteInfoArray* table, bool forcePad) const {
    if (!table) return;
    Vek::Texture* skin = Vek::TextureManager::Get()->GetResource(kSkinPath, true);
    const TableWriter t(table, skin);
    // forcePad fills in pad glyphs even while no pad is active.
    if (!forcePad && !IsPadActive()) {
        // This branch rewrites five entries, 9, 10, 49, 52 and 57; the others keep what an earlier
        // call put there.
        for (u32 n : {9u, 49u}) t.Set(n, 365, true, 4);
        t.Set(10, 366, true, 4);
        for (u32 n : {52u, 57u}) t.Set(n, 1156, true, 0);
    } else if (UsesStoreGlyphs()) {
        auto g = [this](u32 a) { return u32(GetActionGlyph(a)); };
        auto an = [this](u32 a) { return u32(GetAnalogActionGlyph(a)); };
        // Origins serve as offsets into two runs of sprites: origin 3 is sprite inl + 3 in one and
        // big + 3 in the other. Both runs in the skin therefore have to follow the order of the
        // origin values.
        const u32 inl = kStoreInlineGlyphs, big = kStoreGlyphs;
        t.Set(9, inl + g(2), true, 5, 0, 2);
        t.Set(10, inl + g(1), true, 4);
        t.Set(48, inl + g(11), true, 5, 2, 2);
        // Set never touches the scale, so it is written separately.
        if (Vek::SpriteInfo* e = t.Entry(48)) e->m_Scale = 1;
        const u32 laid[][2] = {{49, g(3)}, {50, g(8)}, {51, g(9)}, {52, g(0)}, {53, g(7)}, {54, g(6)},
                               {55, an(0)}, {56, an(1)}, {57, g(1)}, {58, g(4)}, {59, g(5)}};
        for (const auto& [n, o] : laid) t.Set(n, inl + o, true, 4);
        const u32 framed[][2] = {{67, big + g(2)}, {68, big + g(3)},  {69, big + g(0)},  {70, big + g(1)},
                                 {71, big + g(8)}, {72, big + g(9)},  {73, big + g(10)}, {75, big + g(7)},
                                 {76, big + g(6)}, {77, big + g(5)},  {78, big + g(4)},  {79, big + an(0)},
                                 {80, big + an(1)}, {81, big + g(12)}, {82, big + g(13)}, {83, big + g(11)},
                                 {84, inl + g(10)}, {85, inl + g(11)}, {90, inl + g(6)}};
        for (const auto& [n, f] : framed) t.Set(n, f);
    } else {
        t.Set(9, 1074, true, 3, 0, 2);
        const u32 laid[][2] = {{10, 1149}, {48, 1150}, {49, 1075}, {50, 1152}, {51, 1153}, {52, 1148}, {53, 1152},
                               {54, 727},  {55, 1146}, {56, 1147}, {57, 1149}, {58, 1154}, {59, 1155}, {66, 1151}};
        for (const auto& [n, f] : laid) t.Set(n, f, true, 4);
        t.Set(60, 804, true, -12, 9, 11);
        if (Vek::SpriteInfo* e = t.Entry(60)) {
            // Has to come after Set, which writes white into the colour.
            e->m_Color = Vek::Color(0xFFFF0000u);
            e->m_Scale = -0.85f;
        }
        const u32 framed[][2] = {{67, 1055}, {68, 1056}, {69, 1066}, {70, 1067}, {71, 1068}, {72, 1071},
                                 {73, 1069}, {75, 1059}, {76, 1063}, {77, 1060}, {78, 1064}, {79, 1058},
                                 {80, 1062}, {81, 1061}, {82, 1065}, {83, 1069}, {84, 727},  {85, 728},
                                 {90, 1153}};
        for (const auto& [n, f] : framed) t.Set(n, f);
    }
    // Stays behind the last Set call, since each of them writes this pointer into an entry.
    if (skin) skin->Release();
}

void KryIconHelper::Refresh(VekTime dt) {
    // The table is filled before the origins and the clock are updated, so it shows the bindings
    // gathered by the previous call; a changed binding appears one refresh later.
    if (KryGUIDrawer* drawer = KryGUIDrawer::Get()) FillGlyphTable(drawer->GetInlineIcons(), false);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    auto* pad = Vek::VekCast<Vek::VekSteamController>(input.m_ActiveController);
    Vek::SteamInputSource* source = Vek::SteamInputSource::Get();
    // Without an active Steam controller the origins of the last one are kept, not cleared.
    if (pad && source) {
        store::Controller* pads = Vek::SteamInputSource::GetInterface();
        for (u32 a = 0; a < kDigitalActions; ++a) {
            // Sized by the API's own maximum and not by kMaxOrigins, so the call has room for its
            // full result; the clamp below then limits what is copied into the smaller or equal
            // member array.
            s32 origins[store::kMaxActionOrigins] = {};
            const s32 count =
                pads ? pads->GetDigitalActionOrigins(pad->m_Handle, m_ActionSet, source->m_DigitalActions[a], origins)
                     : 0;
            m_DigitalCount[a] = std::clamp(count, 0, s32(kMaxOrigins));
            for (s32 k = 0; k < m_DigitalCount[a]; ++k) m_DigitalOrigins[a][k] = origins[k];
        }
        for (u32 a = 0; a < kAnalogActions; ++a) {
            s32 origins[store::kMaxActionOrigins] = {};
            // Passes the plain index a, while the digital query above passes a handle taken from
            // m_DigitalActions.
            const s32 count = pads ? source->GetAnalogActionOrigins(pad->m_Handle, m_ActionSet, a, origins) : 0;
            m_AnalogCount[a] = std::clamp(count, 0, s32(kMaxOrigins));
            for (s32 k = 0; k < m_AnalogCount[a]; ++k) m_AnalogOrigins[a][k] = origins[k];
        }
    }
    m_Clock += dt;
    // Keeps the float fine enough to add small steps: near 100000 neighbouring values lie 1/128 s
    // apart, about 0.008, and the gap would grow with the clock.
    if (m_Clock > kClockWrap) m_Clock -= kClockWrap;
}

void KryInstallIconHelper() {
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_GetPadIconSprite = [](u32 action) { return KryIconHelper::Get().GetPadIconSprite(action); };
    hooks.m_UpdateIconHelper = [](VekTime dt) { KryIconHelper::Get().Refresh(dt); };
}

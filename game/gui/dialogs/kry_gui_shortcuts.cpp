/*
 * Keeps a list of key shortcuts, fires their callbacks from Update and draws the help panel from
 * Render. The constructor registers two shortcuts on the slash key whose callbacks only flip
 * m_Visible, and Render draws nothing until that flag is set. An entry's help text decides whether
 * it is listed: the panel's height and its rows both rest on that same test.
 */
#include "game/gui/dialogs/kry_gui_shortcuts.h"

#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "game/gui/look/kry_gui_drawer.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryGUIShortcuts, "KryGUIShortcuts", Vek::ClassSpec<KryGUIShortcuts>().ByName().Base<Vek::AppObject>())

namespace {

constexpr u32 kVkShift = 0x10, kVkControl = 0x11, kVkAlt = 0x12;
constexpr f32 kPanelWidth = 930;
constexpr u32 kRowColor = 0xFFDCF0DCu;

}  // namespace

// The label is stored with its prefix already in place, so changing m_Modifiers later does not
// change the text shown.
KryShortcut::KryShortcut(u32 key, u32 modifiers, u32 trigger, const VekString& label, const VekString& help,
                         std::function<void()> callback)
    : m_Key(key), m_Modifiers(modifiers), m_Trigger(trigger), m_Label(GetDisplayText(label, modifiers)), m_Help(help),
      m_Callback(std::move(callback)) {}

// With kAlt and kShift the label "X" becomes "Alt + Shift + X". The any-modifiers bit wins over
// the others and leaves the label bare.
VekString KryShortcut::GetDisplayText(const VekString& label, u32 modifiers) {
    if (modifiers == 0 || (modifiers & kAnyModifiers)) return label;
    VekString prefix;
    if (modifiers & kAlt) prefix += "Alt + ";
    if (modifiers & kCtrl) prefix += "Ctrl + ";
    if (modifiers & kShift) prefix += "Shift + ";
    return prefix + label;
}

// The match is exact, so an extra modifier blocks it: a shortcut that needs Ctrl does not fire
// while Shift is down as well.
bool KryShortcut::ModifiersMatch(const Vek::InputState& input) const {
    if (m_Modifiers & kAnyModifiers) return true;
    return input.IsKeyDown(kVkAlt) == ((m_Modifiers & kAlt) != 0) &&
           input.IsKeyDown(kVkControl) == ((m_Modifiers & kCtrl) != 0) &&
           input.IsKeyDown(kVkShift) == ((m_Modifiers & kShift) != 0);
}

KryGUIShortcuts::KryGUIShortcuts(const VekString& name) : Vek::AppObject(name) {
    AddShortcut(KryShortcut(kSlashKey, KryShortcut::kShift, 0, "/", "Hold to show help", [this] { m_Visible = true; }));
    // Hides the panel with any modifiers, because Shift may be let go before the slash key; if it
    // were required here, the panel would then stay up. The empty help text keeps this entry off
    // the panel.
    AddShortcut(KryShortcut(kSlashKey, KryShortcut::kAnyModifiers, 1, "", "", [this] { m_Visible = false; }));
    // Without a drawer both fonts stay null, and DrawRow leaves out the text it has no font for.
    if (KryGUIDrawer* drawer = KryGUIDrawer::Get()) {
        m_KeyFont = drawer->GetFont(7);
        m_TextFont = drawer->GetFont(8);
    }
}

KryGUIShortcuts::~KryGUIShortcuts() {
    m_KeyFont = nullptr;
    m_TextFont = nullptr;
}

// Ids start at 1. The built-in pair takes 1 and 2, so the first shortcut added from outside gets
// 3.
u32 KryGUIShortcuts::AddShortcut(const KryShortcut& shortcut) {
    u32 id = 0;
    for (const auto& [existing, entry] : m_Entries) id = std::max(id, existing);
    m_Entries.emplace_back(id + 1, shortcut);
    return id + 1;
}

bool KryGUIShortcuts::Update(VekTime dt) {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    // A callback may add shortcuts, since a std::list keeps its iterators valid, and this same
    // pass reaches them. It must not remove its own entry, which is still in use here.
    for (auto& [id, s] : m_Entries) {
        const bool event = s.m_Trigger == 0 ? input.IsKeyPressed(s.m_Key) : input.IsKeyReleased(s.m_Key);
        // An empty callback is skipped, as calling an empty std::function throws.
        if (event && s.ModifiersMatch(input) && s.m_Callback) s.m_Callback();
    }
    return Vek::AppObject::Update(dt);
}

u32 KryGUIShortcuts::CountListed() const {
    return u32(std::count_if(m_Entries.begin(), m_Entries.end(), [](const auto& e) { return !e.second.m_Help.empty(); }));
}

Vek::TextRect KryGUIShortcuts::GetPanelRect() const {
    Vek::Root* root = Vek::Root::Get();
    // Three listed shortcuts give 3 * 30 + 27 = 117. Render starts the rows 25 below the top, so
    // the last row's box ends at 90 and 27 stay free beneath it.
    const f32 h = f32(CountListed()) * 30 + 27;
    const f32 left = (f32(root->GetScreenWidth()) - kPanelWidth) / 2, top = (f32(root->GetScreenHeight()) - h) / 2;
    return Vek::TextRect{left, top, left + kPanelWidth, top + h};
}

void KryGUIShortcuts::DrawPanel(const Vek::TextRect& r) const {
    // No texture, so that the panel is filled with its plain colour.
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    Vek::Graphics::DrawRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, 0, 0xC00A0A00u);
    Vek::Graphics::DrawRectOutline(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom, 0, 4, 0xFF282828u);
}

// The label takes the column from 15 to 225 and the help text the rest of the row.
void KryGUIShortcuts::DrawRow(const Vek::TextRect& box, const KryShortcut& s) const {
    const Vek::Color color(kRowColor);
    if (m_KeyFont)
        m_KeyFont->RenderTextInRect(Vek::TextRect{box.m_Left + 15, box.m_Top, box.m_Left + 225, box.m_Bottom}, 0,
                                    Vek::kTextCenterVertically, s.m_Label.c_str(), color, 1.2f);
    if (m_TextFont)
        m_TextFont->RenderTextInRect(Vek::TextRect{box.m_Left + 225, box.m_Top, box.m_Right, box.m_Bottom}, 0,
                                     Vek::kTextCenterVertically, s.m_Help.c_str(), color, 1.2f);
}

bool KryGUIShortcuts::Render(VekTime) {
    if (!m_Visible) return true;
    const Vek::TextRect r = GetPanelRect();
    DrawPanel(r);
    u32 row = 0;
    for (const auto& [id, s] : m_Entries) {
        // The same test as in CountListed; if the two differed, the rows would no longer fit the
        // panel.
        if (s.m_Help.empty()) continue;
        const f32 top = r.m_Top + 25 + 30 * f32(row);
        // The box is only 5 high: the text is centred on it, so it sets the row's middle line and
        // not its bounds.
        DrawRow(Vek::TextRect{r.m_Left, top, r.m_Left + kPanelWidth, top + 5}, s);
        ++row;
    }
    return true;
}

/*
 * Turns a mouse drag, the wheel or a pad stick into a mod value and draws it as a knob on a
 * vertical track. KryFlexiScale converts between mods and shares of the scale, and KryFlexiTrack
 * bends those shares so that the marks become wide enough to hit. ComputeLimits has to run before
 * ClampValue, which works with the limits it leaves behind. UpdateAt changes m_Value and lets
 * m_Displayed glide after it; RenderAt places the knob by m_Displayed.
 */
#include "game/screens/kry_flexi_slider.h"

#include "engine/core/object/property.h"
#include "engine/core/root/input_state.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"

#include <algorithm>
#include <cmath>

namespace {

// Value and Boss go through their setters so that the clamping runs. The bottom margin is kept as
// m_TrackEnd, worked out from the height at that moment: height 300 and margin 30 give 270.
void RegisterSliderProps(Vek::CppClass* c) {
    using S = KryFlexiSlider;
    c->AddValueProperty(Vek::MakeGetSetProp<&S::GetEnabled, &S::SetEnabled>("Enabled"));
    c->AddValueProperty(Vek::MakeGetSetProp<&S::GetValue, &S::SetValue>("Value"));
    c->AddValueProperty(Vek::MakeGetSetProp<&S::GetBoss, &S::SetBoss>("Boss"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&S::m_Key>("Key"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&S::m_KnobSnapping>("Knob snapping"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&S::m_TopMargin>("Knob margin\\Top"));
    c->AddValueProperty(Vek::MakeGetSetProp<&S::GetBottomMargin, &S::SetBottomMargin>("Knob margin\\Bottom"));
}

// The two ends are tested separately. These must stay at the quarters, since the mappings find the
// start of a stretch with floor(4 * x) / 4.
constexpr f32 kMarks[] = {0.25f, 0.5f, 0.75f};

}  // namespace

VEK_IMPLEMENT_CLASS(KryFlexiSlider, "KryFlexiSlider",
                    Vek::ClassSpec<KryFlexiSlider>().ByName().Props(&RegisterSliderProps).Base<KryFlexiSliderBase>())

f32 KryFlexiScale::Fraction(f32 mod) const {
    // With 10 played and games of 2 to 6 the scale runs from 12 to 16, so mod 13 gives (13 - 10 -
    // 2) / 4 = 0.25. The result is not clamped; the marker tests need to see values off the scale.
    const f32 range = m_MaxLength - m_MinLength;
    return range != 0 ? (mod - m_Played - m_MinLength) / range : 0.0f;
}

f32 KryFlexiScale::ModAt(f32 fraction) const { return m_Played + m_MinLength + (m_MaxLength - m_MinLength) * fraction; }

KryFlexiScale KryFlexiScale::Current() {
    KryFlexiScale scale;
    KryvaneGame* game = KryvaneGame::Get();
    // Without a hero the played part stays 0.
    if (KryCharacter* hero = game ? game->m_CurrentCharacter : nullptr) scale.m_Played = hero->GetTotalMod();
    scale.m_MinLength = KryGameData::GlobalFloat("g_game_mod_min");
    scale.m_MaxLength = KryGameData::GlobalFloat("g_game_mod_max");
    return scale;
}

// The marks take snap from both ends of a quarter, and the values between are squeezed into the
// rest. With snap 0.05, 0.3 lands at 0.25 + 0.05 + 0.05 * 4 * 0.15 = 0.33. Snap must stay below
// 0.125, where neighbouring bands meet. Shares outside 0 to 1 are pinned to the ends.
f32 KryFlexiTrack::ToTrack(f32 f, f32 snap) {
    if (f < 0.0001f) return 0.0f;
    for (f32 mark : kMarks)
        if (f > mark - 0.0001f && f < mark + 0.0001f) return mark;
    if (f > 0.9999f) return 1.0f;
    const f32 q = std::floor(4 * f) / 4;
    return q + snap + (f - q) * 4 * (0.25f - 2 * snap);
}

// Undoes ToTrack between the bands: 0.33 with snap 0.05 gives 0.25 + 0.03 * 0.25 / 0.15 = 0.3.
// Inside a band the mark itself comes back, so 0.28 gives 0.25.
f32 KryFlexiTrack::ToValue(f32 t, f32 snap) {
    if (t <= snap) t = 0;
    for (f32 mark : kMarks)
        if (t >= mark - snap && t <= mark + snap) t = mark;
    if (t >= 1 - snap) t = 1;
    if (t < snap) return 0.0f;
    for (f32 mark : kMarks)
        if (t > mark - snap && t < mark + snap) return mark;
    if (t > 1 - snap) return 1.0f;
    const f32 q = std::floor(4 * t) / 4;
    return q + (t - q - snap) * 0.25f / (0.25f - 2 * snap);
}

KryFlexiSlider::KryFlexiSlider(const VekString& name) : KryFlexiSliderBase(name) {
    m_Texture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    m_TrackEnd = m_Size.m_Y - 30;
    const KryFlexiScale scale = KryFlexiScale::Current();
    if (KryvaneGame* game = KryvaneGame::Get()) {
        KryBalansTileset* tileset = nullptr;
        if (KryCharacter* hero = game->m_CurrentCharacter) hero->GetCurrentPath(&tileset);
        if (tileset) m_Boss = game->GetTilesetModRange(tileset).second;
        m_UnlockedShare = game->GetMaxCharacterProgress();
    }
    // On a scale of nonzero length this is fraction -1, so RenderAt draws no key marker until Key
    // is set to a mod on the scale.
    m_Key = scale.m_Played + scale.m_MinLength - (scale.m_MaxLength - scale.m_MinLength);
    // Reads m_Boss and m_UnlockedShare, so it has to follow the block above.
    ComputeLimits(scale);
    m_Value = m_Lower;
}

void KryFlexiSlider::ComputeLimits() { ComputeLimits(KryFlexiScale::Current()); }

void KryFlexiSlider::ComputeLimits(const KryFlexiScale& scale) {
    const f32 lower = scale.m_Played + scale.m_MinLength;
    const f32 upper = lower + (scale.m_MaxLength - scale.m_MinLength) * m_UnlockedShare;
    // A boss within reach becomes the upper limit. One just out of reach pushes the limit back to
    // leave room for a shortest game; one far ahead or already passed leaves it alone. With lower
    // 12, upper 14 and a shortest game of 2, boss 13 gives 13, boss 15 gives 13 and boss 20 gives
    // 14.
    if (lower < m_Boss + 0.01f && upper >= m_Boss - 0.01f)
        m_Upper = m_Boss;
    else if (m_Boss + 0.01f > upper)
        m_Upper = upper + scale.m_MinLength > m_Boss - 0.01f ? m_Boss - scale.m_MinLength : upper;
    else
        m_Upper = upper;
    // The push back can end below the usual lower limit. Lower then follows, because std::clamp
    // requires its low bound not to exceed the high one.
    m_Lower = std::min(m_Upper, lower);
}

void KryFlexiSlider::ClampValue() { ClampValue(KryFlexiScale::Current()); }

void KryFlexiSlider::ClampValue(const KryFlexiScale& scale) {
    m_Value = std::clamp(m_Value, m_Lower, m_Upper);
    const f32 shortest = scale.m_MinLength;
    // Closer to the boss than a shortest game there are two choices, and the nearer wins. With
    // boss 16 and a shortest game of 2, 14.5 falls back to 14 while 15.2 goes on to 16.
    if (m_Boss > m_Lower - 0.01f && m_Value + 0.01f > m_Boss - shortest)
        m_Value = m_Value >= m_Boss - shortest / 2 ? m_Boss : m_Boss - shortest;
}

// Moves the shown knob along at once, without the glide that SetValue leaves to UpdateAt, and
// returns the value after clamping.
f32 KryFlexiSlider::SetValueImmediate(f32 value) {
    m_Value = value;
    ClampValue();
    m_Displayed = m_Value;
    m_Velocity = 0;
    return m_Value;
}

f32 KryFlexiSlider::KnobY(const KryFlexiScale& scale, f32 mod) const {
    const f32 track = m_TrackEnd - m_TopMargin;
    // The snapping distance is in pixels, the mapping wants a share of the track: 15 pixels on a
    // track of 300 give 0.05.
    const f32 snap = track > 0 ? m_KnobSnapping / track : 0.0f;
    return m_TopMargin + track * KryFlexiTrack::ToTrack(scale.Fraction(mod), snap);
}

f32 KryFlexiSlider::GetHandleOffset() const { return KnobY(KryFlexiScale::Current(), m_Displayed); }

void KryFlexiSlider::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    // UpdateAt raises the fade only while enabled, so a disabled slider keeps its track but its
    // knob is drawn with alpha 0.
    m_AppearFade = 0;
}

void KryFlexiSlider::SetValue(f32 value) {
    m_Value = value;
    ClampValue();
}

void KryFlexiSlider::SetBoss(f32 boss) {
    m_Boss = boss;
    // The limits depend on the boss and the value on the limits, hence this order.
    ComputeLimits();
    ClampValue();
}

bool KryFlexiSlider::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (!m_Texture) return true;
    const f32 step = f32(dt);
    const KryFlexiScale scale = KryFlexiScale::Current();
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    const f32 mx = f32(input.m_CursorX), my = f32(input.m_CursorY);
    const f32 left = x + m_Position.m_X, top = y + m_Position.m_Y;
    // The grab area sits where the knob is heading, not where the glide shows it.
    const f32 knobY = top + KnobY(scale, m_Value);
    const bool overKnob = mx >= left && mx < left + m_Size.m_X && my >= knobY - 18 && my < knobY + 18;
    bool consumed = false;
    if (m_Enabled) {
        // While the pad drives the GUI its right stick moves the knob too.
        KryvaneGame* game = KryvaneGame::Get();
        const f32 axis = game && game->GetPadControlMode() == 2 && input.m_ActiveController && !input.m_InputBlocked
                             ? input.m_ActiveController->m_RightStickY
                             : 0.0f;
        const f32 d = -20.0f * step * axis - 0.5f * input.GetWheelDelta();
        if (d != 0) m_Value = std::clamp(m_Value + d, m_Lower, m_Upper);
        // Ending the drag before the drag step keeps the frame of the release from moving the
        // knob.
        if (input.IsKeyReleased(Vek::VK_LBUTTON)) EndDrag();
        if (m_Dragging) {
            const f32 track = m_TrackEnd - m_TopMargin;
            const f32 snap = track > 0 ? m_KnobSnapping / track : 0.0f;
            f32 t = track > 0 ? (my - top - m_GrabOffset - m_TopMargin) / track : 0.0f;
            // Clamping happens in track space, so the limits go through the same bend as the
            // cursor position.
            t = std::clamp(t, KryFlexiTrack::ToTrack(scale.Fraction(m_Lower), snap),
                           KryFlexiTrack::ToTrack(scale.Fraction(m_Upper), snap));
            const f32 value = scale.ModAt(KryFlexiTrack::ToValue(t, snap));
            if (value != m_Value) {
                m_Value = value;
                ClampValue(scale);
            }
            consumed = true;
        }
        if (overKnob && input.IsKeyPressed(Vek::VK_LBUTTON)) {
            m_Dragging = true;
            // Remembering where the knob was gripped keeps it from jumping to centre itself on the
            // cursor.
            m_GrabOffset = my - knobY;
            consumed = true;
        }
        m_AppearFade = std::min(1.0f, m_AppearFade + 1.5f * step);
    } else {
        EndDrag();
    }
    const bool glow = m_Enabled && (overKnob || m_Dragging || m_Highlighted);
    m_HoverGlow = std::clamp(m_HoverGlow + (glow ? 2.0f : -4.0f) * step, 0.0f, 1.0f);
    m_DragGlow = std::clamp(m_DragGlow + (m_Dragging ? 4.0f : -8.0f) * step, 0.0f, 1.0f);
    // The shown knob follows the value on a critically damped spring.
    const f32 omega = 2.0f / m_SmoothTime, k = omega * step;
    // Approximates e^-k. With a smooth time of 0.05 and a step of 0.016, k is 0.64 and decay about
    // 0.527; a resting knob 1 mod behind is then about 0.86 behind after the step. The smooth time
    // must not be zero.
    const f32 decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const f32 change = m_Displayed - m_Value;
    const f32 move = (m_Velocity + omega * change) * step;
    m_Velocity = (m_Velocity - omega * move) * decay;
    m_Displayed = m_Value + (change + move) * decay;
    // The spring only creeps towards its target, so the last hundredth is closed here and the
    // leftover speed dropped.
    if (m_Displayed <= 0 || std::fabs(m_Displayed - m_Value) < 0.01f) {
        m_Displayed = m_Value;
        m_Velocity = 0;
    }
    ShowBossTooltip(scale, left, top, mx, my);
    // Comes after the slider has done its own reading of the input. Only a grab or a drag gets
    // here, not a wheel step.
    if (consumed) input.BlockForFrame();
    return Vek::GUIWidget::UpdateAt(dt, x, y, z);
}

void KryFlexiSlider::ShowBossTooltip(const KryFlexiScale& scale, f32 left, f32 top, f32 mx, f32 my) {
    const f32 f = scale.Fraction(m_Boss);
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    // Written as a negated range so that a NaN fraction is turned away too.
    if (!(f > -0.01f && f <= 1.01f) || !tips) return;
    // The marker is drawn centred on the track.
    const Vek::SpriteEntry* track = m_Texture ? m_Texture->GetSprite(kTrack) : nullptr;
    const f32 px = left + (m_Size.m_X - (track ? f32(track->m_Width & Vek::SpriteEntry::kWidthMask) : 0.0f)) * 0.5f;
    const f32 py = top + KnobY(scale, m_Boss);
    if (mx < px + 4 || mx > px + 50 || my < py - 20 || my > py + 18) return;
    Vek::ToolTip* tip = tips->StartTooltip(s32(px + 50), s32(py + 26), 200, 100, Vek::IGUIDrawer::GetCurrent(), 0);
    const VekString text = Vek::Root::Get()->GetString(VekString("cc_flexi_quest_entrance"));
    if (tip) tip->AddText(text.c_str(), 0, 0x10, Vek::Color(0xFFFFFFFFu), nullptr, 12, 4, 12, 4, 1.2f);
}

bool KryFlexiSlider::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::Texture* tex = m_Texture.Get();
    if (!tex) return true;
    const KryFlexiScale scale = KryFlexiScale::Current();
    const f32 left = x + m_Position.m_X, top = y + m_Position.m_Y, cx = left + m_Size.m_X * 0.5f;
    // Cuts to whole pixels, so the track pieces and the knob share the same edges: 100.7 becomes
    // 101, 100.5 becomes 100.
    auto at = [&](f32 mod) { return f32(s32(top + KnobY(scale, mod) + 0.375f)); };
    const Vek::SpriteEntry* track = tex->GetSprite(kTrack);
    const f32 unit = track && track->m_Height ? f32(track->m_Height) : 1.0f;
    auto segment = [&](f32 from, f32 to, u32 colour) {
        if (to <= from) return;
        // The sprite is stretched from its own height to the length of the piece; a 10 pixel
        // sprite over 50 pixels gets scale 5.
        tex->DrawSprite(cx, from, kTrack, 0, 1.0f, (to - from) / unit, z, Vek::Color(colour));
    };
    const f32 start = top + m_TopMargin, end = top + m_TrackEnd;
    const f32 lower = at(m_Lower), knob = at(m_Displayed), upper = at(m_Upper);
    Vek::Graphics::SetBlendMode(1);
    segment(start, lower, lower > start ? 0xffc03436u : 0xffcdba92u);
    // A knob at the end leaves nothing below it to draw. Otherwise the part below the knob is
    // split at the upper limit, unless that limit reaches the end.
    if (knob >= end) {
        segment(lower, end, 0xffcdba92u);
    } else if (upper >= end) {
        segment(lower, knob, 0xffcdba92u);
        segment(knob, end, 0x80000000u);
    } else {
        segment(lower, knob, 0xffcdba92u);
        segment(knob, upper, 0x80000000u);
        segment(upper, end, 0xffc03436u);
    }
    for (auto [mod, sprite] : {std::pair{m_Boss, u32(kBossMarker)}, std::pair{m_Key, u32(kKeyMarker)}}) {
        // KnobY pins mods off the scale to the ends, so without this test a distant marker would
        // show up at the top or bottom.
        const f32 f = scale.Fraction(mod);
        if (f > -0.01f && f <= 1.01f) tex->DrawSprite(cx, at(mod), sprite, 0, 1.0f, 1.0f, z, Vek::Color(0xffffffffu));
    }
    const u8 alpha = u8(std::clamp(m_AppearFade, 0.0f, 1.0f) * 255);
    tex->DrawSprite(cx, knob, kKnob, 0, 1.0f, 1.0f, z, Vek::Color(255, 255, 255, alpha));
    if (m_HoverGlow > 0) {
        Vek::Graphics::SetBlendMode(2);
        tex->DrawSprite(cx, knob, kKnobGlow, 0, 4.0f, 4.0f, z, Vek::Color(255, 255, 255, u8(m_HoverGlow * 255)));
        // The glow alone uses the other blend mode; the base class draws after this and gets mode
        // 1 back.
        Vek::Graphics::SetBlendMode(1);
    }
    return Vek::GUIWidget::RenderAt(dt, x, y, z, clip);
}

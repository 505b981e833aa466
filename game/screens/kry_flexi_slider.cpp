#include "game/screens/kry_flexi_slider.h"

#include "engine/core/object/property.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"

#include <algorithm>
#include <cmath>

namespace {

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

constexpr f32 kMarks[] = {0.25f, 0.5f, 0.75f};

}  // namespace

VEK_IMPLEMENT_CLASS(KryFlexiSlider, "KryFlexiSlider",
                    Vek::ClassSpec<KryFlexiSlider>().ByName().Props(&RegisterSliderProps).Base<Vek::GUIWidget>())

f32 KryFlexiScale::Fraction(f32 mod) const {
    const f32 range = m_MaxLength - m_MinLength;
    return range != 0 ? (mod - m_Played - m_MinLength) / range : 0.0f;
}

f32 KryFlexiScale::ModAt(f32 fraction) const { return m_Played + m_MinLength + (m_MaxLength - m_MinLength) * fraction; }

KryFlexiScale KryFlexiScale::Current() {
    KryFlexiScale scale;
    KryvaneGame* game = KryvaneGame::Get();
    if (KryCharacter* hero = game ? game->m_CurrentCharacter : nullptr) scale.m_Played = hero->GetTotalMod();
    scale.m_MinLength = KryGameData::GlobalFloat("g_game_mod_min");
    scale.m_MaxLength = KryGameData::GlobalFloat("g_game_mod_max");
    return scale;
}

f32 KryFlexiTrack::ToTrack(f32 f, f32 snap) {
    if (f < 0.0001f) return 0.0f;
    for (f32 mark : kMarks)
        if (f > mark - 0.0001f && f < mark + 0.0001f) return mark;
    if (f > 0.9999f) return 1.0f;
    const f32 q = std::floor(4 * f) / 4;
    return q + snap + (f - q) * 4 * (0.25f - 2 * snap);
}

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

KryFlexiSlider::KryFlexiSlider(const VekString& name) : Vek::GUIWidget(name) {
    m_TrackEnd = m_Size.m_Y - 30;
    const KryFlexiScale scale = KryFlexiScale::Current();
    if (KryvaneGame* game = KryvaneGame::Get()) {
        KryBalansTileset* tileset = nullptr;
        if (KryCharacter* hero = game->m_CurrentCharacter) hero->GetCurrentPath(&tileset);
        if (tileset) m_Boss = game->GetTilesetModRange(tileset).second;
        m_UnlockedShare = game->GetMaxCharacterProgress();
    }
    m_Key = scale.m_Played + scale.m_MinLength - (scale.m_MaxLength - scale.m_MinLength);
    ComputeLimits(scale);
    m_Value = m_Lower;
}

void KryFlexiSlider::ComputeLimits() { ComputeLimits(KryFlexiScale::Current()); }

void KryFlexiSlider::ComputeLimits(const KryFlexiScale& scale) {
    const f32 lower = scale.m_Played + scale.m_MinLength;
    const f32 upper = lower + (scale.m_MaxLength - scale.m_MinLength) * m_UnlockedShare;
    if (lower < m_Boss + 0.01f && upper >= m_Boss - 0.01f)
        m_Upper = m_Boss;
    else if (m_Boss + 0.01f > upper)
        m_Upper = upper + scale.m_MinLength > m_Boss - 0.01f ? m_Boss - scale.m_MinLength : upper;
    else
        m_Upper = upper;
    m_Lower = std::min(m_Upper, lower);
}

void KryFlexiSlider::ClampValue() { ClampValue(KryFlexiScale::Current()); }

void KryFlexiSlider::ClampValue(const KryFlexiScale& scale) {
    m_Value = std::clamp(m_Value, m_Lower, m_Upper);
    const f32 shortest = scale.m_MinLength;
    if (m_Boss > m_Lower - 0.01f && m_Value + 0.01f > m_Boss - shortest)
        m_Value = m_Value >= m_Boss - shortest / 2 ? m_Boss : m_Boss - shortest;
}

f32 KryFlexiSlider::SetValueImmediate(f32 value) {
    m_Value = value;
    ClampValue();
    m_Displayed = m_Value;
    m_Velocity = 0;
    return m_Value;
}

f32 KryFlexiSlider::KnobY(const KryFlexiScale& scale, f32 mod) const {
    const f32 track = m_TrackEnd - m_TopMargin;
    const f32 snap = track > 0 ? m_KnobSnapping / track : 0.0f;
    return m_TopMargin + track * KryFlexiTrack::ToTrack(scale.Fraction(mod), snap);
}

void KryFlexiSlider::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    m_AppearFade = 0;
}

void KryFlexiSlider::SetValue(f32 value) {
    m_Value = value;
    ClampValue();
}

void KryFlexiSlider::SetBoss(f32 boss) {
    m_Boss = boss;
    ComputeLimits();
    ClampValue();
}

#include "game/objects/kry_skill_bubble.h"

#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kSprBack = 168, kSprRim = 169, kSprHighlight = 174, kSprSpecial = 171;
// How long the burst of a finished bubble keeps it alive.
constexpr f32 kFinishBurst = 0.5f;

const char* FinishEffect(u8 kind) {
    switch (kind) {
        case KrySkillBubble::kComplete: return "effects\\skill_complete.vek";
        case KrySkillBubble::kDispel: return "effects\\skill_dispell.vek";
        case KrySkillBubble::kLightningDispel: return "effects\\skill_dispell_lightning.vek";
        default: return nullptr;
    }
}

f32 BackOut(f32 s) {
    const f32 u = s - 1.0f;
    return 1.0f + 2.70158f * u * u * u + 1.70158f * u * u;
}

// An effect at a point of the bubble row (screen height, so the level's
// vertical scale brings it back to the floor's units).
void EffectAt(const char* effect, Vek::Point2D_f32 p) {
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent())
        dungeon->AddFxOnPos(effect, {p.m_X, p.m_Y * dungeon->m_VerticalScale});
}

u8 Grey(f32 v) { return u8(std::clamp(v, 0.0f, 255.0f)); }

}  // namespace

KrySkillBubble::KrySkillBubble(s32 skill, u8 state, f32 fillRate)
    : m_FillRate(fillRate), m_Icon(IconOf(skill)), m_Skill(skill), m_State(state) {
    if (state == 1) m_Fill = 1.0f;
}

u16 KrySkillBubble::IconOf(s32 skill) {
    if (skill == -2) return 223;
    if (skill < 0) return 172;
    KryvaneGame* game = KryvaneGame::Get();
    Vek::DataMatrix* table = game ? game->m_SkillsTable.Get() : nullptr;
    const s32 col = table ? table->GetCol("Spr") : -1;
    if (col < 0 || skill + 1 >= table->GetRowCount() || !table->IsCellOfType(skill + 1, col, Vek::DataMatrix::kCellInt))
        return 172;
    return u16(std::clamp(table->GetInt(skill + 1, col), 0, 0xFFFF));
}

void KrySkillBubble::Finish(u8 kind) {
    m_Finished = true;
    const char* effect = FinishEffect(kind);
    if (!effect) return;
    m_FinishTime = kFinishBurst;
    EffectAt(effect, m_Pos);
}

bool KrySkillBubble::Update(bool paused, f32 speedFactor, KryDungObj* owner, f32 dt, f32 x, f32 y) {
    m_Pos = {x, y};
    if (m_FinishTime > 0) m_FinishTime = std::max(0.0f, m_FinishTime - dt);
    if (m_Finished) {
        m_Scale = std::max(0.0f, m_Scale - 3.0f * dt);
        return m_Scale <= 0 && m_FinishTime <= 0;
    }
    if (m_Scale < 1.0f) {
        if (m_Scale <= 0) EffectAt("effects\\skill_appear.vek", m_Pos);
        if (m_SoundOnAppear && m_Scale < 0.1f && m_Scale + 2.0f * dt > 0.1f) {
            KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
            if (owner && dungeon)
                dungeon->PlayDungSoundByName("sound_kry\\cast_bubble.ogg", 0, owner->m_X, owner->m_Y, 1.0f, 1.0f);
            else
                KryDungeonBase::PlaySoundFile("sound_kry\\cast_bubble.ogg");
        }
        m_Scale = std::min(1.0f, m_Scale + 2.0f * dt);
    }
    if (m_Fill < 1.0f && !paused) {
        switch (m_State) {
            case 1: m_Fill = 1.0f; break;
            case 2: m_Fill += 2.0f * dt; break;
            case 3: m_Fill += 1.5f * dt; break;
            default: m_Fill += m_FillRate * dt * speedFactor; break;
        }
        m_Fill = std::min(m_Fill, 1.0f);
    }
    return false;
}

void KrySkillBubble::Render(Vek::Texture* texture, f32 x, f32 y, bool highlighted, bool special, f32 brightness) {
    if (!texture || m_Scale <= 0) return;
    if (m_Fill > 0.6f) {
        x += Vek::RandFloat(-1.0f, 1.0f) * (m_Fill - 0.6f) * 3.0f;
        y += Vek::RandFloat(-1.0f, 1.0f) * (m_Fill - 0.6f) * 3.0f;
    }
    const f32 c = BackOut(m_Scale);
    const u8 grey = Grey(50.0f * brightness);
    texture->DrawSprite(x, y, kSprBack, 0, c, c, 0, Vek::Color(grey, grey, grey, 255));
    const u8 red = Grey((m_Fill <= 0.5f ? 128.0f : 128.0f + (m_Fill - 0.5f) * 255.0f) * brightness);
    const u8 low = Grey(128.0f * brightness);
    // The charge: the back drawn again in the fill's colour, growing with it.
    const f32 fs = c * std::sqrt(m_Fill);
    if (fs > 0) texture->DrawSprite(x, y, kSprBack, 0, fs, fs, 0, Vek::Color(red, low, low, 255));
    const u8 g = Grey(255.0f * brightness);
    const f32 icon = (0.5f + m_Fill / 2.0f) * c;
    texture->DrawSprite(x, y, m_Icon, (1.0f - c) * 2.0f, icon, icon, 0, Vek::Color(g, g, g, 255));
    texture->DrawSprite(x, y, kSprRim, 0, c, c, 0, Vek::Color(g, g, g, 255));
    if (highlighted) texture->DrawSprite(x, y, kSprHighlight, 0, c, c, 0, Vek::Color(64, 225, 255, 255));
    if (special) texture->DrawSprite(x, y, kSprSpecial, 0, c, c, 0, Vek::Color(255, 225, 255, 255));
}

/*
 * Draws a skill as a round bubble that pops up, fills while it charges, and plays a short swap or
 * flip when its state changes. Two numbers drive everything: m_Scale is how far the bubble has
 * grown, and m_Fill is the progress of the current state, whether charge or animation. Update
 * advances both along with the two owned effects, and Render turns them into layered sprites.
 * SetState restarts m_Fill, while Finish switches Update to shrinking until it returns true.
 */
#include "game/objects/kry_skill_bubble.h"

#include "engine/core/root/random.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_manager.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kSprBack = 168, kSprRim = 169, kSprDisc = 170, kSprSpecial = 171, kSprRest = 173, kSprHighlight = 174,
              kSprGlow = 179;
constexpr f32 kTwoPi = 6.2831855f;

const char* FinishEffect(u8 kind) {
    switch (kind) {
        case KrySkillBubble::kComplete: return "effects\\skill_complete.vek";
        case KrySkillBubble::kDispel: return "effects\\skill_dispell.vek";
        case KrySkillBubble::kLightningDispel: return "effects\\skill_dispell_lightning.vek";
        default: return nullptr;
    }
}

// Maps 0..1 to 0..1 with an overshoot: about 1.1 at s = 0.58, then back to 1. A growing bubble
// therefore swells past its size and settles, and a finished one swells briefly before it shrinks
// away.
f32 BackOut(f32 s) {
    const f32 u = s - 1.0f;
    return 1.0f + 2.70158f * u * u * u + 1.70158f * u * u;
}

// Takes 0..2, not 0..1: u = 1 gives 0.5 from either half and u = 2 gives 1.
f32 EaseInOutQuad2(f32 u) { return u < 1.0f ? 0.5f * u * u : 1.0f - 0.5f * (2.0f - u) * (2.0f - u); }

// Clamps before the cast, so brightness above 1 saturates at 255 instead of wrapping.
u8 Byte(f32 v) { return u8(std::clamp(v, 0.0f, 255.0f)); }

// One frame of an owned effect; a finished one with no particles left goes.
void StepEffect(std::unique_ptr<Vek::EffectInstanceBase>& fx, f32 dt) {
    if (!fx) return;
    KryObj::StepEffect(fx.get(), dt, 0, 0);
    if (KryObj::IsEffectDone(fx.get())) fx.reset();
}

void DrawEffect(Vek::EffectInstanceBase* fx, f32 x, f32 y) {
    if (!fx) return;
    fx->FlushPendingUpdate(0, x, y, 0, 1.0f);
    Vek::Graphics::SetBlendMode(1);
}

// A sector of the fill, textured from the picture of a sprite.
void DrawSector(Vek::Texture* t, u32 sprite, f32 x, f32 y, f32 radius, f32 texels, f32 fill, Vek::Color color) {
    const Vek::SpriteEntry* e = t->GetSprite(sprite);
    // Also keeps the divisions by the texture's size below from dividing by zero.
    if (!e || fill <= 0 || t->GetWidth() == 0 || t->GetHeight() == 0) return;
    // The sector is textured outwards from the middle of the sprite; texels is the radius in the
    // picture, independent of the drawn radius.
    const f32 uc = 0.5f * (e->m_LeftU + e->m_RightU), vc = 0.5f * (e->m_TopV + e->m_BottomV);
    Vek::Graphics::SetTexture(t->GetDeviceTexture());
    Vek::Graphics::DrawDisc(16, x, y, 0, radius, 0, fill * kTwoPi, color.m_Value, uc, vc, texels / f32(t->GetWidth()),
                            texels / f32(t->GetHeight()));
}

}  // namespace

// Both states start equal, so a bubble created in kSwap or kFlip shows its end picture at once,
// with no animation from an earlier state.
KrySkillBubble::KrySkillBubble(s32 skill, u8 state, f32 fillRate)
    : m_FillRate(fillRate), m_Icon(IconOf(skill)), m_Skill(skill), m_State(state), m_PrevState(state) {
    if (state <= kFlip) SetState(state);
}

KrySkillBubble::~KrySkillBubble() = default;

// Skill n is read from row n + 1 of the table. A missing game, table, column or row, or a cell
// that is no integer, gives sprite 172, as do negative skills other than -2.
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

// Leaves m_PrevState, m_PrevIcon, m_Scale and m_Finished alone. The swap and flip pictures depend
// on the first two, and a finished bubble goes on shrinking whatever state it is given.
void KrySkillBubble::SetState(u8 state) {
    m_State = state;
    switch (state) {
        case kCharging:
            m_AppearEffect.reset();
            m_FinishEffect.reset();
            m_Fill = 0;
            m_AppearEffect = KryObj::MakeEffect("effects\\skill_appear.vek");
            break;
        case kResting: m_Fill = 1.0f; break;
        default: m_Fill = 0; break;
    }
}

// A kind without an effect just shrinks the bubble, and an effect already running is kept.
void KrySkillBubble::Finish(u8 kind) {
    m_Finished = true;
    if (const char* effect = FinishEffect(kind)) m_FinishEffect = KryObj::MakeEffect(effect);
}

bool KrySkillBubble::Update(bool paused, f32 speedFactor, KryDungObj* owner, f32 dt, f32 x, f32 y) {
    m_Pos = {x, y};
    if (m_Finished) {
        // A full-size bubble is gone in a third of a second, but true is returned only when both
        // effects have run out too.
        m_Scale = std::max(0.0f, m_Scale - 3.0f * dt);
        StepEffect(m_FinishEffect, dt);
        StepEffect(m_AppearEffect, dt);
        return m_Scale <= 0 && !m_FinishEffect && !m_AppearEffect;
    }
    if (m_Scale < 1.0f) {
        // The sound plays in the frame that carries the scale past 0.1: with dt = 0.02 the scale
        // goes 0.04, 0.08, 0.12, so in the third.
        if (m_SoundOnAppear && m_Scale < 0.1f && m_Scale + 2.0f * dt > 0.1f) {
            KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
            if (owner && dungeon)
                dungeon->PlayDungSoundByName("sound_kry\\cast_bubble.ogg", 0, owner->m_X, owner->m_Y, 1.0f, 1.0f);
            else
                KryDungeonBase::PlaySoundFile("sound_kry\\cast_bubble.ogg");
        }
        m_Scale = std::min(1.0f, m_Scale + 2.0f * dt);
    }
    // Pausing holds back only the fill; growth and effects go on. The speed factor applies to
    // charging alone, while a swap takes half a second and a flip two thirds.
    if (m_Fill < 1.0f && !paused) {
        switch (m_State) {
            case kResting: m_Fill = 1.0f; break;
            case kSwap: m_Fill += 2.0f * dt; break;
            case kFlip: m_Fill += 1.5f * dt; break;
            default: m_Fill += m_FillRate * dt * speedFactor; break;
        }
        m_Fill = std::min(m_Fill, 1.0f);
    }
    StepEffect(m_FinishEffect, dt);
    StepEffect(m_AppearEffect, dt);
    return false;
}

Vek::Point2D_f32 KrySkillBubble::ShakeOffset() const {
    // The shake grows from nothing at fill 0.6 to at most 1.2 each way at fill 1, with new random
    // values on every call.
    if (m_Fill <= 0.6f || !m_Shake) return {0, 0};
    const f32 dx = Vek::RandFloat(-1.0f, 1.0f) * (m_Fill - 0.6f) * 3.0f;
    const f32 dy = Vek::RandFloat(-1.0f, 1.0f) * (m_Fill - 0.6f) * 3.0f;
    return {dx, dy};
}

void KrySkillBubble::DrawMarks(Vek::Texture* t, f32 x, f32 y, f32 c, bool highlighted, bool special, f32 sx,
                               f32 sy) {
    if (highlighted) t->DrawSprite(x, y, kSprHighlight, 0, c * sx, c * sy, 0, Vek::Color(64, 225, 255, 255));
    if (special) t->DrawSprite(x, y, kSprSpecial, 0, c * sx, c * sy, 0, Vek::Color(255, 225, 255, 255));
}

void KrySkillBubble::DrawResting(Vek::Texture* t, f32 x, f32 y, f32 c, u16 icon, bool highlighted, bool special,
                                 f32 sx, f32 sy) {
    const Vek::Color white(0xFFFFFFFFu);
    t->DrawSprite(x, y, kSprBack, 0, c * sx, c * sy, 0, Vek::Color(192, 80, 80, 255));
    t->DrawSprite(x, y, icon, (1.0f - c) * 2.0f, c * sx, c * sy, 0, white);
    t->DrawSprite(x, y, kSprRim, 0, c * sx, c * sy, 0, white);
    DrawMarks(t, x, y, c, highlighted, special, sx, sy);
}

void KrySkillBubble::DrawCharging(Vek::Texture* t, f32 x, f32 y, f32 c, f32 b, bool highlighted, bool special,
                                  f32 sx) {
    const f32 f = m_Fill;
    const u8 dark = Byte(50.0f * b), grey = Byte(255.0f * b), mid = Byte(128.0f * b);
    // Red stays at 128 up to half fill, then climbs to 255 at full: fill 0.75 gives 128 + 63 =
    // 191.
    const f32 r = f <= 0.5f ? 128.0f : 128.0f + f32(s32((f - 0.5f) * 255.0f));
    t->DrawSprite(x, y, kSprBack, 0, c * sx, c, 0, Vek::Color(dark, dark, dark, 255));
    DrawSector(t, kSprBack, x, y, 23.0f * c, 26.0f, f, Vek::Color(Byte(r * b), mid, mid, 255));
    // The icon grows from half size when empty to full size when charged.
    const f32 icon = (0.5f + f / 2.0f) * c;
    const Vek::Color g(grey, grey, grey, 255);
    t->DrawSprite(x, y, m_Icon, (1.0f - c) * 2.0f, icon * sx, icon, 0, g);
    // From half fill a second icon fades in with blend mode 2: alpha 127 at fill 0.75, 255 at 1.
    // Mode 1 must return before the rim is drawn.
    if (f > 0.5f) {
        Vek::Graphics::SetBlendMode(2);
        t->DrawSprite(x, y, m_Icon, (1.0f - c) * 2.0f, icon * sx, icon, 0, Vek::Color(grey, grey, grey, Byte((f - 0.5f) * 511.0f)));
        Vek::Graphics::SetBlendMode(1);
    }
    t->DrawSprite(x, y, kSprRim, 0, c * sx, c, 0, g);
    DrawSector(t, kSprDisc, x, y, 26.0f * c, 26.0f, f, g);
    if (f > 0.5f) {
        Vek::Graphics::SetBlendMode(2);
        t->DrawSprite(x, y, kSprGlow, 0, 2.0f * c * sx, 2.0f * c, 0, Vek::Color(255, 255, 255, Byte((f - 0.5f) * 511.0f)));
        // A second glow layer comes in over the last tenth, reaching full alpha at fill 1.
        if (f > 0.9f)
            t->DrawSprite(x, y, kSprGlow, 0, 2.0f * c * sx, 2.0f * c, 0,
                          Vek::Color(255, 255, 255, Byte((f - 0.9f) * 2550.0f)));
        Vek::Graphics::SetBlendMode(1);
    }
    DrawMarks(t, x, y, c, highlighted, special, sx, 1.0f);
}

void KrySkillBubble::DrawUsed(Vek::Texture* t, f32 x, f32 y, f32 c, bool highlighted, bool special, f32 sx) {
    t->DrawSprite(x, y, kSprBack, 0, c * sx, c, 0, Vek::Color(50, 50, 50, 255));
    // Shows m_PrevIcon rather than m_Icon, with a green tint.
    t->DrawSprite(x, y, m_PrevIcon, (1.0f - c) * 2.0f, c * sx, c, 0, Vek::Color(184, 255, 184, 255));
    t->DrawSprite(x, y, kSprRim, 0, c * sx, c, 0, Vek::Color(0xFFFFFFFFu));
    DrawMarks(t, x, y, c, highlighted, special, sx, 1.0f);
}

void KrySkillBubble::Render(Vek::Texture* texture, f32 x, f32 y, bool highlighted, bool special, f32 brightness) {
    // Drawn before the shake is added, so the finish effect stays still beneath the bubble; the
    // appear effect goes on top at the shaken position. Both are drawn even without a texture.
    DrawEffect(m_FinishEffect.get(), x, y);
    const Vek::Point2D_f32 shake = ShakeOffset();
    x += shake.m_X;
    y += shake.m_Y;
    if (texture && m_Scale > 0) {
        const f32 c = BackOut(m_Scale);
        switch (m_State) {
            case kResting: DrawResting(texture, x, y, c, kSprRest, highlighted, special, 1.0f, 1.0f); break;
            case kSwap:
                if (m_PrevState == kResting && m_Fill < 1.0f) {
                    // The size dips from 1 to 0.75 at half fill and returns to 1; the icon changes
                    // at that smallest point.
                    const f32 u = std::fabs(1.0f - 2.0f * m_Fill), s = 0.75f + u * u / 4.0f;
                    DrawResting(texture, x, y, c, m_Fill < 0.5f ? u16(kSprRest) : m_Icon, highlighted, special, s, s);
                } else {
                    DrawResting(texture, x, y, c, m_Icon, highlighted, special, 1.0f, 1.0f);
                }
                break;
            case kFlip:
                if (m_PrevState == kCharging && m_Fill < 1.0f) {
                    // The width goes 1, 0.5, 0 at fills 0, 0.25, 0.5 and then widens again, so the
                    // change from charging to used picture happens at zero width. Here m_Fill is
                    // the flip's progress, so DrawCharging only sees values below 0.5 and skips
                    // its glow layers.
                    const f32 sx = EaseInOutQuad2(2.0f * std::fabs(1.0f - 2.0f * m_Fill));
                    if (m_Fill < 0.5f)
                        DrawCharging(texture, x, y, c, brightness, highlighted, special, sx);
                    else
                        DrawUsed(texture, x, y, c, highlighted, special, sx);
                } else {
                    DrawUsed(texture, x, y, c, highlighted, special, 1.0f);
                }
                break;
            default: DrawCharging(texture, x, y, c, brightness, highlighted, special, 1.0f); break;
        }
    }
    DrawEffect(m_AppearEffect.get(), x, y);
}

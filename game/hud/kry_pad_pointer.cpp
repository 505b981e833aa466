/*
 * Moves the pad's floor pointer around the hero and draws it. UpdatePointer reads the sticks,
 * works out a step, keeps it within range and places the object through MoveTo; m_Alpha and
 * m_IdleTime, which it maintains, then decide how strongly RenderFloor and RenderTop show the
 * mark. While the pad isn't driving the hero, or the hero is invisible or in a cinematic, the
 * pointer only fades, trailing him if he can be seen. A particle effect attached to it takes the
 * same opacity.
 */
#include "game/hud/kry_pad_pointer.h"

#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/hud/kry_hud_common.h"
#include "game/objects/kry_part_fx_obj.h"

#include <algorithm>
#include <cmath>
#include <vector>

VEK_IMPLEMENT_CLASS(KryPadPointerObj, "KryPadPointerObj",
                    Vek::ClassSpec<KryPadPointerObj>().Base<KryVisualBaseObj>())

namespace {

constexpr f32 kRange = 500.0f, kSpeed = 1000.0f, kRest = 0.7f;
constexpr u32 kButtonTrigger = 4, kButtonRightStick = 14;

f32 Length(f32 x, f32 y) { return std::sqrt(x * x + y * y); }
// A zero vector stays zero instead of dividing by its length.
Vek::Point2D_f32 Unit(f32 x, f32 y) {
    const f32 l = Length(x, y);
    return l > 0 ? Vek::Point2D_f32(x / l, y / l) : Vek::Point2D_f32(0, 0);
}

// The pad drives the hero: the last input came from it and no pad cursor runs.
bool PadDirect(const Vek::InputState& in) {
    return in.m_ActiveController && in.m_PadInput && in.m_PadCursorCounter == 0;
}

// Scores of the monsters near the pointer, kept for the whole run.
std::vector<std::pair<f32, Vek::Point2D_f32>>& Candidates() {
    // Static so that its memory is reused from frame to frame; the contents are cleared before
    // each use.
    static std::vector<std::pair<f32, Vek::Point2D_f32>> list;
    return list;
}

}  // namespace

void KryPadPointerObj::Init(f32 x, f32 y) {
    m_Flags = kDungObjRenderFloor | kDungObjIgnoreGameSpeed | kDungObjPlayerStep | kDungObjRenderTop;
    m_Radius = 30;
    // Starts unseen; only a stick movement that ends on free floor raises it.
    m_Alpha = 0;
    SetPos(x, y);
    m_IdleTime = 0;
    m_Colour = Vek::Color(0xFF8000FFu);
}

void KryPadPointerObj::MoveTo(KryDungeonBase* dungeon, f32 x, f32 y) {
    // Removal may drop the dungeon's reference, so this one keeps the object alive until it is
    // added again.
    Vek::RefPtr<KryPadPointerObj> hold(this);
    dungeon->RemoveObject(this, 0);
    SetPos(x, y);
    dungeon->AddObject(this, false);
}

void KryPadPointerObj::UpdatePointer(f32 dt, KryDungeonBase* dungeon) {
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    Vek::VekController* pad = in.m_ActiveController;
    if (!pad || !dungeon) return;
    auto* level = Vek::VekCast<KryDungeon>(dungeon);
    const bool invisible = level && level->m_PlayerInvisible;
    KryDungObj* player = dungeon->GetPlayerObj();
    const bool active = PadDirect(in) && !invisible && player && !dungeon->m_CinematicMode;
    // The trailing step covers a share of the gap: at dt = 0.016 it is 8 * 0.016, about 13
    // percent, so the pointer slows as it closes in.
    if (!active) {
        // Trailing the hero, fading out.
        if (!invisible && player) dungeon->MoveObject(this, (player->m_X - m_X) * 8 * dt, (player->m_Y - m_Y) * 8 * dt);
        m_Alpha = std::max(0.0f, m_Alpha - 8 * dt);
    } else {
        // Made on first use and again if the effect has since gone, but not after a failed
        // attempt.
        if (!m_Effect.Get() && !m_EffectMissing) {
            KryDungObj* fx = dungeon->AddFxToObj("effects\\pad_pointer.vek", this, true, true, 0, false);
            m_EffectMissing = fx == nullptr;
            if (fx) {
                m_Effect.Reset(fx);
                fx->m_Flags &= ~u32(kDungObjSerializable);
            }
        }
        const bool blocked = in.m_InputBlocked != 0;
        const bool trigger = pad->IsButtonDown(kButtonTrigger);
        f32 sx = blocked ? 0 : pad->m_RightStickX, sy = blocked ? 0 : pad->m_RightStickY;
        // With the trigger held and the right stick nearly centred (length under about 0.22), the
        // left stick steers the pointer.
        if (trigger && !blocked && sx * sx + sy * sy < 0.05f) sx = pad->m_LeftStickX, sy = pad->m_LeftStickY;
        // Stick up is positive while the floor's y grows downwards.
        sy = -sy;
        if (sx == 0 && sy == 0) {
            m_IdleTime += dt;
            // After 0.7 s of rest the pointer jumps to the hero each frame, and so stays with him
            // while it fades. Holding the trigger keeps it in place unless input is blocked.
            if (m_IdleTime > kRest && (!trigger || blocked)) {
                m_Alpha = std::max(0.0f, m_Alpha - 8 * dt);
                MoveTo(dungeon, player->m_X, player->m_Y);
            }
        }
        if (pad->IsButtonPressed(kButtonRightStick) && !blocked) {
            MoveTo(dungeon, player->m_X, player->m_Y);
            // Counts as already rested, so the fade begins on the next idle frame without another
            // 0.7 s wait.
            m_IdleTime = kRest;
            return;
        }
        if (sx != 0 || sy != 0) {
            // Against the edge of the range the pointer leans towards the
            // monster ahead of it and slows near monsters.
            f32 mx = sx * kSpeed * dt, my = sy * kSpeed * dt;
            // A trial step: only one that would end at or beyond the range looks for monsters.
            if (Length(m_X + mx - player->m_X, m_Y + my - player->m_Y) >= kRange) {
                std::vector<Vek::WeakPtr<KryDungObj>> near;
                dungeon->CollectMonsterRefsInRadius(m_X, m_Y, 200, 0, near);
                auto& list = Candidates();
                list.clear();
                const Vek::Point2D_f32 d = Unit(sx, sy);
                // The score is how far the monster lies along the stick's direction, negative when
                // it is behind the pointer.
                for (const auto& ref : near)
                    if (KryDungObj* m = ref.Get())
                        list.push_back({d.m_X * (m->m_X - m_X) + d.m_Y * (m->m_Y - m_Y), {m->m_X, m->m_Y}});
                std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                const f32 strength = Length(sx, sy);
                // The lowest score is in front, so the pointer leans only when all the monsters
                // found lie ahead, and then towards the one least far along.
                if (!list.empty() && list.front().first > 0) {
                    const Vek::Point2D_f32 to = Unit(list.front().second.m_X - m_X, list.front().second.m_Y - m_Y);
                    // The new direction halves the angle between stick and monster: stick (1, 0)
                    // and monster (0.6, 0.8) give about (0.89, 0.45). The stick's strength is
                    // kept.
                    const Vek::Point2D_f32 u = Unit(d.m_X + to.m_X, d.m_Y + to.m_Y);
                    sx = u.m_X * strength, sy = u.m_Y * strength;
                }
                if (!list.empty()) sx *= 0.75f, sy *= 0.75f;
            }
            // Worked out again because the lean or the slowing may have changed the stick values.
            mx = sx * kSpeed * dt, my = sy * kSpeed * dt;
            m_IdleTime = 0;
            const f32 tx = m_X + mx - player->m_X, ty = m_Y + my - player->m_Y;
            if (Length(tx, ty) >= kRange) {
                // Beyond the range the pointer is put on the circle around the hero: an offset of
                // (360, 480), 600 long, becomes (300, 400).
                const Vek::Point2D_f32 u = Unit(tx, ty);
                MoveTo(dungeon, player->m_X + u.m_X * kRange, player->m_Y + u.m_Y * kRange);
            } else {
                MoveTo(dungeon, m_X + mx, m_Y + my);
            }
            // Tested at the new position, after the move; a full fade either way takes an eighth
            // of a second.
            const bool free = dungeon->IsPointOnFloor(m_X, m_Y) && !dungeon->TestWallsInRadius(m_X, m_Y, m_Radius);
            m_Alpha = free ? std::min(1.0f, m_Alpha + 8 * dt) : std::max(0.0f, m_Alpha - 8 * dt);
        }
    }
    if (auto* fx = Vek::VekCast<KryPartFXObj>(m_Effect.Get())) fx->m_Opacity = m_Alpha;
}

void KryPadPointerObj::RenderFloor(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->m_DungeonTexture || !PadDirect(Vek::Root::Get()->GetInput())) return;
    const Vek::Point2D_f32 p = GetRenderPos();
    dungeon->m_DungeonTexture->DrawSprite(p.m_X, p.m_Y / dungeon->m_VerticalScale, 168, 0, 1, 1, 0,
                                          m_Colour.ScaleAlpha(m_Alpha));
}

void KryPadPointerObj::RenderTop(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->m_DungeonTexture || !PadDirect(Vek::Root::Get()->GetInput())) return;
    const Vek::Point2D_f32 p = GetRenderPos();
    // The glow holds for the 0.7 s of rest, is at half by 0.8 s and gone by 0.9 s. Alpha alone
    // only lowers it from 0.7 to 0.4.
    const f32 f = 1 - std::min(1.0f, std::max(0.0f, m_IdleTime - kRest) * 5);
    const f32 g = 0.7f - (1 - m_Alpha) * 0.3f;
    KryHud::BlendAdditive();
    dungeon->m_DungeonTexture->DrawSprite(p.m_X, p.m_Y / dungeon->m_VerticalScale, 5, 0, 0.6f, 0.6f, 0,
                                          m_Colour.ScaleAlpha(std::max(0.0f, f * g)));
    KryHud::BlendAlpha();
}

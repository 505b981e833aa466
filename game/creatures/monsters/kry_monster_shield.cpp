// The shield of a monster: armour of three or six stages that loses one
// per hit, or the magic shield that breaks in one hit and comes back.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "game/app/kry_game_hooks.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"
#include "launcher/core/lum_achiev_manager.h"

#include <algorithm>
#include <cmath>

namespace {

// The pool is built on first use and shared by Alloc and Free, so a shield must go back through
// Free and never through a plain delete.
Vek::Allocator<KryMonsterShield, 8>& ShieldPool() {
    static Vek::Allocator<KryMonsterShield, 8> pool;
    return pool;
}

enum ShieldSound : s32 {
    kSoundArmourStage = 48,
    kSoundArmourBlock = 49,
    kSoundMagicBlock = 50,
    kSoundArmourBack = 51,
    kSoundMagicBack = 52,
    kSoundArmourBroken = 53,
    kSoundMagicBroken = 54,
};

// Plays one sound of the category at the monster's position. HasSounds is asked before dungeon is
// dereferenced, so that test has to stay first.
void PlayCategory(KryDungeonBase* dungeon, s32 category, const KryMonsterObj* m) {
    if (KryMonsterLevel::HasSounds(dungeon)) dungeon->PlayRandomSoundOfType(category, 0, m->m_X, m->m_Y, 1.0f, 1.0f);
}

// Rises from 0 at t = 0 to 1 at t = 1 but overshoots on the way: t = 0.5 gives 1 + 0.25 * 0.35079,
// about 1.088. Draw uses it as a scale, so the shield swells past full size and settles.
f32 EaseOutBack(f32 t) { return 1.0f + (t - 1.0f) * (t - 1.0f) * (2.70158f * (t - 1.0f) + 1.70158f); }

f32 EaseInOutQuadF(f32 t) { return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t); }

// Reads the offset out of m_Shield, so it has to run before the shield is freed or given a new
// offset. Without a dungeon or a shield it does nothing.
void EffectAtShield(KryDungeonBase* dungeon, const KryMonsterObj* m, const char* effect) {
    if (!dungeon || !m->m_Shield) return;
    dungeon->AddFxOnPos(effect, {m->m_X + m->m_Shield->m_OffsetX, m->m_Y + m->m_Shield->m_OffsetY});
}

}  // namespace

KryMonsterShield* KryMonsterShield::Alloc() { return ShieldPool().New(); }

void KryMonsterShield::Free(KryMonsterShield* shield) { ShieldPool().Delete(shield); }

// Sets a fresh shield to full pop and zero fade. Because m_Fade starts at 0, the first Update that
// raises it counts as a return and plays the matching sound, whatever withEffect says. The offset
// is picked before the effect, which is placed with it.
void KryMonsterShield::Init(KryMonsterObj* monster, u32 state, bool withEffect) {
    m_State = state;
    m_Flash = m_Fade = m_Phase = 0;
    m_Pop = 1.0f;
    PickOffset(monster, m_OffsetX, m_OffsetY);
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (withEffect && dungeon)
        dungeon->AddFxOnPos("effects\\disarmor_shield_fx.vek", {monster->m_X + m_OffsetX, monster->m_Y + m_OffsetY});
    if (!(monster->m_InvulnerableTimer > 0)) {
        // Both hooks may be unset. Without m_IsTutorialSeen the tutorial counts as unseen and is
        // shown.
        const KryGameHooks& game = KryGetGameHooks();
        if (game.m_ShowTutorial && !(game.m_IsTutorialSeen && game.m_IsTutorialSeen(111)))
            game.m_ShowTutorial(111, 1.0f);
    }
}

// Chooses a random spot on the monster's body, relative to its position. Without an animation
// hierarchy the shield sits at the monster's origin.
void KryMonsterShield::PickOffset(KryMonsterObj* m, f32& x, f32& y) {
    x = y = 0;
    if (!m->m_HierInst || !m->m_HierInst->GetHierarchy()) return;
    const Vek::HierRect r = m->m_HierInst->GetHierarchy()->GetBounds(m->m_HierInst, 0, 0);
    // The bounds lose 5 at each side and 20 at top and bottom, then are cut to a central box of at
    // most 60 by 90. For example, left -50 and right 50 become -45 and 45, which is 90 wide, so x
    // is drawn from -30 to 30.
    f32 x0 = r.m_Left + 5, x1 = r.m_Right - 5, y0 = r.m_Top + 20, y1 = r.m_Bottom - 20;
    if (x1 - x0 > 60) {
        const f32 c = (x0 + x1) * 0.5f;
        x0 = c - 30;
        x1 = c + 30;
    }
    if (y1 - y0 > 90) {
        const f32 c = (y0 + y1) * 0.5f;
        y0 = c - 45;
        y1 = c + 45;
    }
    // A small monster can turn the range inside out: left -4 and right 4 give x0 = 1 and x1 = -1.
    // The midpoint, here 0, is used then instead of a random draw.
    x = x1 > x0 ? Vek::RandFloat(x0, x1) : (x0 + x1) * 0.5f;
    y = y1 > y0 ? Vek::RandFloat(y0, y1) : (y0 + y1) * 0.5f;
}

bool KryMonsterShield::HitTest(KryMonsterObj* m, KryDungeonBase* dungeon, f32 x, f32 y) const {
    if (!dungeon || !dungeon->m_DungeonTexture) return false;
    const f32 vs = dungeon->m_VerticalScale != 0 ? dungeon->m_VerticalScale : 1.0f;
    // Follows the drawn position, not the logical one, and takes off the throw height so that the
    // test moves with a monster in the air. Both y values are divided by the vertical scale to
    // compare in the same space; Draw does the same with its y.
    f32 sx = m->m_DrawnX + m_OffsetX, sy = m->m_DrawnY / vs + m_OffsetY;
    if (auto* t = Vek::VekCast<KryThrowControlBaseObj>(m->m_ThrowControl.Get())) sy -= t->GetHeight();
    return dungeon->m_DungeonTexture->HitTestSprite(359, 0.0f, 1.0f, 1.0f, x, y / vs, true, 200, sx, sy);
}

bool KryMonsterShield::IsAimedAt(KryDungeonBase* dungeon, KryMonsterObj* m) {
    if (!KryMonsterLevel::IsReady(dungeon)) return false;
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    KryDungObj* t = player ? player->m_Target.Get() : nullptr;
    KryMonsterObj* n = KryMonsterLevel::NearestMonster(dungeon);
    // 40000 is 200 squared, so the target is near when it is less than 200 units from the player;
    // comparing squares avoids a root.
    const bool near =
        t && player &&
        (player->m_X - t->m_X) * (player->m_X - t->m_X) + (player->m_Y - t->m_Y) * (player->m_Y - t->m_Y) < 40000.0f;
    // The character's input mode byte (1: the nearest monster is aimed at);
    // 0 until the character carries it.
    const u8 inputMode = 0;
    if (player && inputMode == 1 && n == m && (!t || !near)) return true;
    if (!player || t != m) return false;
    if (inputMode != 1 || !n || n == m) return true;
    return near;
}

// Advances fade, spin, flash and pop, and turns a mouse click into a hit. The result is read at
// the end, so it is already true in the call whose own click broke the armour.
bool KryMonsterShield::Update(KryDungeonBase* dungeon, KryMonsterObj* m, f32 dt) {
    // The old fade is kept so that the step from zero or below to above zero can be seen further
    // down.
    const f32 before = m_Fade;
    // A negative fade is the wait of a broken magic shield: it climbs by dt, so -3 needs 3 units
    // of dt to reach 0, even while the monster is hidden. From 0 up it moves at double speed, a
    // full fade taking 0.5. A dead monster's fade stands still.
    if (!m->IsDead()) {
        if (m_Fade < 0)
            m_Fade = std::min(m_Fade + dt, 1.0f);
        else if (m->m_State == DMS_DISAPPEAR)
            m_Fade = std::max(0.0f, m_Fade - 2.0f * dt);
        else if (m->m_State == DMS_HIDDEN)
            m_Fade = 0;
        else
            m_Fade = std::min(1.0f, m_Fade + 2.0f * dt);
    }
    m_Phase += dt;
    // True just on the update in which the fade rises above zero, so sound and effect come once
    // per return. Armour gets here too, when its monster comes out of hiding.
    if (before <= 0 && m_Fade > 0 && m_State != kBroken) {
        if (IsMagic()) {
            EffectAtShield(dungeon, m, "effects\\dung_mshield_appear.vek");
            PlayCategory(dungeon, kSoundMagicBack, m);
        } else {
            PlayCategory(dungeon, kSoundArmourBack, m);
        }
    }
    Vek::Root* root = Vek::Root::Get();
    // Mouse input counts here only while input is not blocked, no pad is in use and the shield is
    // up. The hit goes through HitShield with card effects on and -1 for no wished stage.
    if (root && !root->GetInput().m_InputBlocked && !root->GetInput().m_PadInput &&
        root->GetInput().m_PadCursorCounter == 0 && IsUp() && (root->GetInput().m_Keys[Vek::VK_LBUTTON] & 2) &&
        IsAimedAt(dungeon, m))
        m->HitShield(0, false, true, -1);
    // The flash set by ShieldBlock dies out in 0.5 units of dt, the pop reset by HitShield
    // recovers in a sixth of one.
    m_Flash = std::max(0.0f, m_Flash - 2.0f * dt);
    m_Pop = std::min(1.0f, m_Pop + 6.0f * dt);
    return m_State == kBroken;
}

void KryMonsterShield::Draw(KryDungeonBase* dungeon, KryMonsterObj* m, bool highlighted, f32 x, f32 y) {
    // The comparison covers every state from DMS_HIDDEN up, so the order of the monster state
    // values matters. A fade of zero or less also hides a magic shield that is waiting to return.
    if (m_Fade <= 0 || m->m_State >= DMS_HIDDEN || !dungeon || !dungeon->m_DungeonTexture) return;
    Vek::Texture* tex = dungeon->m_DungeonTexture.Get();
    const f32 vs = dungeon->m_VerticalScale != 0 ? dungeon->m_VerticalScale : 1.0f;
    f32 s = EaseOutBack(m_Fade);
    // After a hit the size starts again at 0.7 of normal and springs back to 1, passing it
    // slightly on the way.
    if (m_Pop < 1) s *= 0.7f + 0.3f * EaseOutBack(m_Pop);
    f32 px = x + m_OffsetX, py = y / vs + m_OffsetY;
    u8 r = 255, g = 255, b = 255;
    const f32 f = m_Flash;
    // The flash shakes the sprite by up to 3 units each way and takes out green and blue: at f = 1
    // the shield is pure red, at 0.5 both channels are 127.
    if (f > 0) {
        px += 3.0f * Vek::RandFloat(-f, f);
        py += 3.0f * Vek::RandFloat(-f, f);
        g = b = u8((1.0f - f) * 255.0f);
    }
    // An inactive monster's shield is drawn at 128/255, about half brightness, and reaches full
    // brightness as m_Activation goes to 1.
    const f32 bright = (128.0f + 127.0f * EaseInOutQuadF(m->m_Activation)) / 255.0f;
    r = u8(f32(r) * bright);
    g = u8(f32(g) * bright);
    b = u8(f32(b) * bright);
    const Vek::Color c(0xFF000000u | u32(r) << 16 | u32(g) << 8 | b);
    const Vek::Color halfC = c.ScaleAlpha(0.5f);
    const bool magic = IsMagic();
    // Row 0 holds the normal colours and row 1 the highlighted ones; the columns are the three
    // glow layers, which turn at different speeds.
    static const u32 kArmour[2][3] = {{0xFFFF3200u, 0xFFFF6400u, 0xFFFF3200u}, {0xFFFF6400u, 0xFFFFFF00u, 0xFFFF6400u}};
    static const u32 kMagic[2][3] = {{0xFF1964FFu, 0xFF3296FFu, 0xFF1964FFu}, {0xFFFF64FFu, 0xFFFF96FFu, 0xFFFF64FFu}};
    // Only the first half of a flash enlarges the glow: with s = 1, f = 1 and highlight, it is (1
    // + 0.5) * 1.1 = 1.65.
    const f32 glow = (s + std::max(0.0f, f - 0.5f)) * (highlighted ? 1.1f : 1.0f);
    const f32 turns[3] = {0.33f, 1.25f, 0.8f};
    // Blend mode 3 serves the glow and highlight passes. Each path sets mode 1 again before it
    // leaves, so that later drawing does not inherit mode 3.
    Vek::Graphics::SetBlendMode(3);
    for (u32 i = 0; i < 3; ++i)
        tex->DrawSprite(px, py, 480, m_Phase * turns[i], glow, glow, 0,
                        Vek::Color((magic ? kMagic : kArmour)[highlighted ? 1 : 0][i]));
    Vek::Graphics::SetBlendMode(1);
    if (!magic) {
        // The stage picks the sprite: 1 gives 354 and 6 gives 359. Stages 4 and 5 first lay the
        // sprite of stage 3, 356, underneath, darker at 5 than at 4.
        u32 sprite = 353 + m_State;
        if (m_State == 4 || m_State == 5)
            tex->DrawSprite(px, py, 356, 0, s, s, 0,
                            Vek::Color::Modulate(c, m_State == 4 ? Vek::Color(0xFFC8C8C8u) : Vek::Color(0xFF808080u)));
        if (m_State == 6) sprite = 359;
        tex->DrawSprite(px, py, sprite, 0, s, s, 0, c);
        if (highlighted) {
            Vek::Graphics::SetBlendMode(3);
            tex->DrawSprite(px, py, sprite, 0, s, s, 0, halfC);
            tex->DrawSprite(px, py, 360, 0, s, s, 0, Vek::Color(0xFFFFFFFFu));
            Vek::Graphics::SetBlendMode(1);
        }
    } else {
        tex->DrawSprite(px, py, 363, 0, 2 * s, 2 * s, 0, c);
        tex->DrawSprite(px, py, 361, 0, s, s, 0, c);
        Vek::Graphics::SetBlendMode(3);
        tex->DrawSprite(px, py, 362, 0, s, s, 0, c);
        if (highlighted) {
            tex->DrawSprite(px, py, 364, 0, s, s, 0, Vek::Color(0xFFFFFFFFu));
            tex->DrawSprite(px, py, 361, 0, s, s, 0, halfC);
            tex->DrawSprite(px, py, 362, 0, s, s, 0, halfC);
        }
        Vek::Graphics::SetBlendMode(1);
    }
}

// ---- the monster's shield operations ------------------------------------------------

bool KryMonsterObj::AddShield(u8 kind, bool withEffect) {
    // A second shield is refused, since replacing the pointer would lose the first one to the
    // pool.
    if (m_Shield) {
        Vek::Log(Vek::kLogWarning, "Monster already has a shiled");
        return false;
    }
    u32 state = KryMonsterShield::kMagic;
    // Kind 1 starts with 3 stages, kind 2 with 6, and another kind gives the magic shield. The
    // status flag overrides the kind.
    if (!(m_Status & kMnstAlwaysMagicShield)) state = kind == 1 ? 3u : kind == 2 ? 6u : u32(KryMonsterShield::kMagic);
    m_Shield = KryMonsterShield::Alloc();
    m_Shield->Init(this, state, withEffect);
    return true;
}

void KryMonsterObj::ReleaseShieldCardOrbs(f32 factor, bool magic) {
    const KryMonsterCard card = KryMonsterCardOf(15);
    if (!card.m_Ready) return;
    // With a level 2 card the draw is 0 to 3, so 2 to 5 pieces come out; factor scales that and
    // the fraction is dropped. A magic shield throws them as bolts, armour drops them as orbs.
    const u32 n = u32(f32(Vek::GetRandomEngine().NextBelow(2u * card.m_Level) + 2) * factor);
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (magic)
        KryMonsterLevel::ThrowElectricBolts(dungeon, this, 0, s32(n), m_X, m_Y, nullptr);
    else
        DropOrbs(dungeon, 1, n);
}

// Applies one hit. A magic shield goes down for a while and keeps its object; armour loses stages
// until none are left. Negative targetState means one stage down.
void KryMonsterObj::HitShield(f32 extraTime, bool silent, bool cardEffects, s32 targetState) {
    if (!m_Shield) return;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryMonsterShield& s = *m_Shield;
    const KryMonsterCard card = KryMonsterCardOf(15);
    if (s.IsMagic()) {
        if (cardEffects && card.m_Ready && card.m_Level == 4) {
            // A wait this long means the shield does not come back in practice, so its aura effect
            // is ended too.
            s.m_Fade = -100000.0f;
            if (m_HierInst) m_HierInst->KillEffectByName("effects\\dung_mshield_aura.vek", true);
        } else {
            // The wait is stored as a negative fade for Update to count up. A draw of 4 with
            // extraTime 1 gives -6.
            s.m_Fade = -(Vek::RandFloat(KryMonsterValues::Global("magic_shield_time_min"),
                                        KryMonsterValues::Global("magic_shield_time_max")) +
                         2.0f * extraTime);
        }
        if (!silent) EffectAtShield(dungeon, this, "effects\\dung_mshield_break.vek");
        PlayCategory(dungeon, kSoundMagicBroken, this);
        if (LumAchievManager::Exists()) LumAchievManager::Get()->AddProgress(23, 1);
        // The new spot is for the shield's return. It is picked after the break effect, which
        // still needs the old one.
        KryMonsterShield::PickOffset(this, s.m_OffsetX, s.m_OffsetY);
        ReleaseShieldCardOrbs(1.0f, true);
        return;
    }
    // Stops a hit on broken armour before the unsigned stage could be counted down below zero.
    if (s.m_State == KryMonsterShield::kBroken) return;
    const u32 old = s.m_State;
    u32 next;
    // A ready card below level 3 breaks one layer of three, so 6 goes to 3 and 3 to 0; from level
    // 3 on it breaks everything. Without it, a wished stage counts only if it is lower than the
    // current one: from 5, a target of 3 gives 3, but a target of 5 gives 4.
    if (cardEffects && card.m_Ready)
        next = card.m_Level < 3 ? (old < 4 ? 0 : 3) : 0;
    else
        next = (targetState < 0 || u32(targetState) >= old) ? old - 1 : u32(targetState);
    s.m_State = next;
    // Leaving the upper layer releases orbs, and so does the final break below. A hit from 6
    // straight to 0 therefore releases twice.
    if (old >= 4 && next <= 3) ReleaseShieldCardOrbs(1.0f, false);
    if (extraTime == 0) s.m_Pop = 0;
    if (next > 0) {
        if (!silent) PlayCategory(dungeon, kSoundArmourStage, this);
    } else {
        ReleaseShieldCardOrbs(1.0f, false);
        if (!silent) {
            EffectAtShield(dungeon, this, "effects\\dung_shield_crush_fx.vek");
            PlayCategory(dungeon, kSoundArmourBroken, this);
        }
    }
}

void KryMonsterObj::HitActiveShield(bool cardEffects, s32 targetState) {
    if (HasActiveShield()) HitShield(0, false, cardEffects, targetState);
}

// Shows a blocked hit: the flash makes Draw shake and redden the shield, but its stage stays as it
// is.
void KryMonsterObj::ShieldBlock() {
    if (!m_Shield) return;
    m_Shield->m_Flash = 1.0f;
    ShowFloatingText("dung_block", 0xFFFF8080u, false);
    PlayCategory(KryDungeonBase::GetCurrent(), m_Shield->IsMagic() ? kSoundMagicBlock : kSoundArmourBlock, this);
}

void KryMonsterObj::BreakShieldWithoutHearts() {
    if (!HasActiveShield()) return;
    // With the stage set to 1, the plain one-stage step in HitShield lands on 0 and runs the full
    // break, with its sound, effect and a single orb release.
    if (!m_Shield->IsMagic()) m_Shield->m_State = 1;
    HitShield(0, false, false, -1);
}

// Takes the shield away when the current type has none of its own, unless the status flag demands
// a magic one. It frees the object directly, without the sound or orbs of a hit.
void KryMonsterObj::DropShieldForNewType() {
    if (!m_Shield || !m_TypeData || m_TypeData->m_Shield != 0 || (m_Status & kMnstAlwaysMagicShield)) return;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (m_Shield->IsMagic()) {
        EffectAtShield(dungeon, this, "effects\\dung_mshield_break.vek");
        if (m_HierInst) m_HierInst->KillEffectByName("effects\\dung_mshield_aura.vek", true);
    } else {
        EffectAtShield(dungeon, this, "effects\\dung_shield_crush_fx.vek");
    }
    // The effects above read m_Shield, so the free comes last. The pointer is cleared to let
    // AddShield work again.
    KryMonsterShield::Free(m_Shield);
    m_Shield = nullptr;
}

bool KryMonsterObj::CanReceiveShield() const {
    // A type with a shield of its own can get another only after it is unpacked and its own shield
    // object is gone.
    if (m_TypeData && m_TypeData->m_Shield != 0 && (!IsUnpacked() || m_Shield)) return false;
    if ((m_Status & kMnstAlwaysMagicShield) || IsBoneSkin() || HasActiveShield()) return false;
    return !m_BossData && m_State != DMS_STONESKIN && m_State != DMS_DEAD && m_State != DMS_DEAD_PRE_EXP;
}

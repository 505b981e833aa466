/*
 * Runs the boss health bar as two cooperating state machines. AddBoss makes the manager on demand
 * and queues the monster; the manager's UpdateAt then picks a boss, builds or reuses its bar,
 * moves it clear of windows and cursor, and updates the bars it owns. A bar steps itself from
 * m_State 0 (appear) to 1 (fight) to 2 (boss dead) and waits there; the manager starts 3
 * (collect), after which the bar goes on to 4 (disappear) and sets m_Done so the manager drops it.
 * Drawing relies on the timers and positions left by the last update.
 */
#include "game/hud/kry_boss_bar.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_hud_windows.h"
#include "game/objects/kry_skill_bubble.h"

#include <algorithm>
#include <cmath>

using namespace KryHud;

VEK_IMPLEMENT_CLASS(KryGUIBossBar, "KryGUIBossBar", Vek::ClassSpec<KryGUIBossBar>().ByName().Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(KryGUIBossBarMgr, "KryGUIBossBarMgr",
                    Vek::ClassSpec<KryGUIBossBarMgr>().ByName().Base<Vek::GUIWidget>())

namespace {

// Gives 0 at u = 0 and 1 at u = 1 but overshoots in between: u = 0.5 gives about 1.09. Callers
// must accept scales and offsets slightly past their end value.
f32 EaseOutBack(f32 u) { return 1 + 2.70158f * (u - 1) * (u - 1) * (u - 1) + 1.70158f * (u - 1) * (u - 1); }

// Null when there is no game or no table; SetMonster then leaves each state type at -1.
Vek::DataMatrix* Bosses() {
    KryvaneGame* game = Game();
    return game ? game->m_BossesTable.Get() : nullptr;
}

}  // namespace

// ---- one bar ---------------------------------------------------------------------------------

KryGUIBossBar::KryGUIBossBar(const VekString& name) : Vek::GUIWidget(name) {
    // The width is a placeholder that SetMonster replaces according to the number of stages; the
    // height of 84 stays.
    SetSize(500, 84);
    m_GuiTexture = LoadTexture("textures\\gui_kry.tex");
    m_DungeonTexture = LoadTexture("textures\\dungeon.tex");
    m_NameFont = LoadFont("fonts\\fontin14pt.vek_fnt");
}

// Pays whatever the bubbles have not paid yet. This matters when a dead boss's bar slides away for
// another boss and is erased without going through the collecting state.
KryGUIBossBar::~KryGUIBossBar() {
    if (m_ExpReward > 0) PayReward(m_ExpReward);
}

// Null once the boss object is gone, because the bar holds it weakly; callers have to check.
KryMonsterObj* KryGUIBossBar::GetMonster() const { return m_Monster.Get(); }

// Maps stage index n and health fraction f onto the bar so that a full-health stage starts exactly
// under its own bubble. With 3 stages, n = 0 and f = 1 give 0.5 / 4 = 0.125; on a bar 480 wide
// that is 60 pixels, the centre of the first bubble. Half health in the same stage gives 0.25, the
// first marker.
f32 KryGUIBossBar::ProgressOf(KryMonsterObj* m) {
    if (!m || !m->m_BossData) return 0;
    const s32 s = s32(m->m_BossData->m_Stages.size()), n = m->m_BossData->m_StageIndex;
    const f32 f = m->GetBossBarFraction();
    // A negative index means no stage has begun, so the bar is empty.
    if (n < 0) return 0;
    // The formula alone would end the last stage at the last bubble (3.5 / 4 with 3 stages), so a
    // beaten last stage is forced to a full bar.
    if (n >= s || (n == s - 1 && f <= 0)) return 1;
    return (f32(n) + 1.5f - f) / f32(s + 1);
}

// Rebuilds everything that depends on the boss: width, name, marker types and bubbles. A null
// monster or one without boss data is logged and leaves the bar as it was.
void KryGUIBossBar::SetMonster(KryMonsterObj* m, bool animate) {
    if (!m || !m->m_BossData) {
        Vek::Log(Vek::kLogWarning, "BossBar::SetMonster(): not a boss");
        return;
    }
    const KryMonsterBossData& boss = *m->m_BossData;
    const s32 states = s32(boss.m_Stages.size());
    // 120 pixels per bubble, and there is one bubble more than there are stages. UpdateAt,
    // DrawMarkers and ProgressOf all depend on this spacing, so change them together.
    m_Size.m_X = f32(states + 1) * 120;
    m_Name = Text(m->GetNameKey().c_str());
    Vek::Texture* t = m_GuiTexture.Get();
    const f32 inner = m_Size.m_X - 2 * (2 * SpriteW(t, 781) + SpriteW(t, 777) + 4);
    const f32 nameWidth = m_NameFont ? m_NameFont->GetTextRect(0, 0, m_Name.c_str()).m_Right : 0;
    // Half of the width by which the name exceeds the room between the corner pieces. DrawPlate
    // and DrawFrame widen each side by it, while the fill keeps the unwidened width.
    m_NameOverflow = nameWidth > inner ? (nameWidth - inner) / 2 : 0;
    m_StateTypes.clear();
    m_Bubbles.clear();
    Vek::DataMatrix* table = Bosses();
    const s32 idCol = table ? table->GetCol("ID") : -1, typeCol = table ? table->GetCol("type") : -1;
    for (u32 id : boss.m_Stages) {
        // Stays -1 when the id is not found or its type cell is empty; DrawMarkers then skips that
        // marker but keeps its slot, so later markers do not shift.
        s32 type = -1;
        if (table && idCol >= 0)
            for (s32 row = 1; row < table->GetRowCount(); ++row)
                if (!table->IsCellEmpty(row, idCol) && u32(table->GetInt(row, idCol)) == id) {
                    if (typeCol >= 0 && !table->IsCellEmpty(row, typeCol)) type = table->GetInt(row, typeCol);
                    break;
                }
        m_StateTypes.push_back(type);
        m_Bubbles.emplace_back(new KrySkillBubble(-1, 2, 0));
    }
    // The extra last bubble has no stage of its own; UpdateAt switches it to state 3 when the boss
    // dies.
    m_Bubbles.emplace_back(new KrySkillBubble(-2, 2, 0));
    // The appearing animation is kept for a fight that has not progressed: stage index below 1 and
    // full health. Otherwise the bar opens directly at the current progress, so the fill does not
    // sweep up from zero.
    if (animate && boss.m_StageIndex < 1 && m->GetBossBarFraction() >= 1) {
        m_ShownProgress = 0;
        m_State = 0;
        m_Timer = 0;
    } else {
        m_ShownProgress = ProgressOf(m);
        m_State = 1;
        m_Timer = 0;
    }
    const s32 n = boss.m_StageIndex;
    for (s32 i = 0; i < s32(m_Bubbles.size()); ++i) {
        KrySkillBubble& b = *m_Bubbles[size_t(i)];
        // Bubbles of stages already passed start out filled, and the one after the current stage
        // is put in state 2, the same state UpdateAt gives to the next bubble when one fills up.
        // With n = 1, bubble 0 is filled and bubble 2 is in state 2.
        if (i < n) {
            b.m_State = 3;
            b.m_Fill = 1;
        }
        if (i == n + 1) b.m_State = 2;
    }
    m_Monster.Reset(m);
}

// Starts the bubble of the boss's current stage filling, so that it is full after castTime
// seconds. UpdateAt notices the full bubble and passes the turn to the next one.
void KryGUIBossBar::CastStarted(s32 skill, f32 castTime) {
    KryMonsterObj* m = GetMonster();
    if (!m) {
        Vek::Log(Vek::kLogInfo, "CastStarted: monster is null");
        return;
    }
    if (!m->m_BossData) {
        Vek::Log(Vek::kLogInfo, "CastStarted: boss is null");
        return;
    }
    const s32 n = m->m_BossData->m_StageIndex;
    // The index is checked against the bubbles, not the stages, so an index one past the last
    // stage is still accepted and addresses the extra bubble.
    if (n < 0 || n >= s32(m_Bubbles.size())) {
        Vek::Log(Vek::kLogInfo, "CastStarted: incorrect skill (%u/%u)", u32(std::max(n, 0)), u32(m_Bubbles.size()));
        return;
    }
    KrySkillBubble& b = *m_Bubbles[size_t(n)];
    // State 0 means the bubble is already filling; a repeated call must not restart it.
    if (b.m_State == 0) return;
    b.m_State = 0;
    b.m_Fill = 0;
    // The rate is per second: a cast of 2 seconds gives 0.5. A zero or negative cast time would
    // divide badly, so it fills in one second instead.
    b.m_FillRate = castTime > 0 ? 1.0f / castTime : 1.0f;
    // A negative skill keeps the icon the bubble already has; the manager's CastStarted passes -1.
    if (skill >= 0) b.m_Icon = KrySkillBubble::IconOf(skill);
}

// Replaces the amount still owed rather than adding to it.
void KryGUIBossBar::SetExpReward(s32 amount) { m_ExpReward = amount; }

// Adds experience to the hero and subtracts it from the amount owed. Without a hero nothing is
// subtracted, so the amount stays owed and a later call or the destructor can try again.
void KryGUIBossBar::PayReward(s32 amount) {
    KryCharacter* ch = Character();
    if (!ch || amount <= 0) return;
    ch->SetExp(ch->m_Exp + u32(amount));
    ch->UpdateLevelFromExp();
    m_ExpReward -= amount;
}

bool KryGUIBossBar::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    KryMonsterObj* m = GetMonster();
    const f32 cx = m_Position.m_X + x, cy = m_Position.m_Y + y;
    const f32 t = dt / 0.75f;
    KryGUIBossBarMgr* mgr = KryGUIBossBarMgr::Get();
    // The effect is handed to the manager's group, not kept by the bar, so it can go on playing
    // after this bar is erased.
    auto spark = [&](const char* path, f32 scale) {
        if (Vek::RefPtr<Vek::EffectInstObj> fx{
                Vek::EffectManager::Get()->CreateObjInstance(VekString(path), "sparks", cx, cy, 0, true, false)}) {
            fx->m_Scale = {scale, scale};
            if (mgr) mgr->AddEffect(fx.Get());
        }
    };
    switch (m_State) {
        case 0:
            if (!m_SparksSpawned) {
                m_SparksSpawned = true;
                spark("effects\\boss_bar_appear_fx.vek", 1);
            }
            // Runs at twice real time, so appearing takes half a second.
            m_Timer += 2 * dt;
            if (m_Timer >= 1) {
                m_Timer = 0;
                m_State = 1;
            }
            break;
        case 1:
            m_Timer += dt;
            // In this state the timer is a free-running clock that staggers the bubbles and
            // markers; it is reset on death because state 2 uses it as a 0 to 1 progress.
            if (m && m->IsDead()) {
                m_Timer = 0;
                m_State = 2;
                if (!m_Bubbles.empty()) m_Bubbles.back()->m_State = 3;
            }
            break;
        // Reaches 1 after 0.75 seconds and then holds. The bar does not leave this state by
        // itself: the manager either starts collecting or slides to another living boss.
        case 2: m_Timer = std::min(1.0f, m_Timer + t); break;
        case 3: {
            const f32 before = m_Timer;
            // Collecting lasts longer with more bubbles: 4 bubbles take 2.5 seconds.
            m_Timer = std::min(1.0f, m_Timer + dt / (0.5f * f32(m_Bubbles.size()) + 0.5f));
            // Bubbles finish one after another from the left over the first part of the timer.
            // With 4 bubbles the thresholds are 0, 0.2, 0.4 and 0.6, that is 0, 0.5, 1 and 1.5
            // seconds in. The call repeats each frame until m_Finished is set.
            for (size_t i = 0; i < m_Bubbles.size(); ++i)
                if (!m_Bubbles[i]->m_Finished && m_Timer >= 0.8f * f32(i) / f32(m_Bubbles.size()))
                    m_Bubbles[i]->Finish(KrySkillBubble::kComplete);
            // Tests the value from before this step, so the bar spends one more update in state 3
            // after the timer reaches 1.
            if (before >= 1) {
                m_Timer = 0;
                m_State = 4;
            }
            break;
        }
        case 4:
            m_Timer += t;
            if (m_Timer > 0.25f && !m_DisappearStarted) {
                m_DisappearStarted = true;
                spark("effects\\boss_bar_disappear_fx.vek", 2);
            }
            if (m_Timer >= 1) {
                // m_Done makes RenderAt draw nothing and lets the manager erase the bar in the
                // same update.
                m_Monster.Reset(nullptr);
                m_Done = true;
            }
            break;
        default: break;
    }
    // Progress stands still while the bar appears, so after the animation the fill grows from 0 to
    // its real place.
    if (m && m_State != 0 && m->m_BossData) {
        // A change of stage restarts the half-second cross-fade of the marker just passed.
        if (m->m_BossData->m_StageIndex != m_ShownStateIndex) {
            m_ShownStateIndex = m->m_BossData->m_StageIndex;
            m_MarkerTimer = 0;
        }
        m_MarkerTimer = std::min(1.0f, m_MarkerTimer + 2 * dt);
        DampedFollow(m_ShownProgress, m_ProgressVelocity, ProgressOf(m), 20, dt);
    }
    KryDungeon* level = KryDungeon::Get();
    // Bubbles freeze during a cinematic, while the bar's own timers keep running.
    const f32 bubbleDt = level && level->m_CinematicMode ? 0.0f : dt;
    const size_t count = m_Bubbles.size();
    f32 v = 0;
    for (size_t i = 1; i <= count; ++i) {
        KrySkillBubble& b = *m_Bubbles[i - 1];
        const f32 bx = cx - f32(count - 1) * 60 + 120 * f32(i - 1);
        // In state 1 each bubble wakes 0.125 seconds after the one to its left, so the fifth
        // starts at 0.5. In later states v stays 0 and they all update at once.
        if (m_State != 0 && v <= m_Timer) {
            const bool wasFinished = b.m_Finished;
            b.Update(false, 1.0f, nullptr, bubbleDt, bx, cy);
            // Pays a share at the moment a bubble becomes finished, and not while the bar's left
            // edge is off the screen. Dividing what is left by the bubbles left keeps the shares
            // even, and the last takes the remainder: 10 over 4 bubbles pays 2, 2, 3 and 3.
            if (b.m_Finished && !wasFinished && m_ExpReward > 0 && m_Position.m_X - m_Size.m_X / 2 > 0)
                PayReward(i == count ? m_ExpReward : m_ExpReward / s32(count - i + 1));
            // i counts from 1, so m_Bubbles[i] is the bubble after b; the i < count test keeps it
            // in range.
            if (i < count && b.m_State == 0 && b.m_Fill >= 1) {
                b.m_State = 3;
                m_Bubbles[i]->m_State = 2;
            }
        } else {
            // A bubble still waiting is not updated, so its place and fill are advanced by hand;
            // otherwise it would be drawn at a stale position and a cast would lose time.
            b.m_Pos = {bx, cy};
            b.m_Fill = std::min(1.0f, b.m_Fill + bubbleDt * (b.m_State == 3 ? 1.5f : b.m_FillRate));
        }
        if (m_State == 1) v += 0.125f;
    }
    return true;
}

// Builds the bar's shape from two caps and a stretched middle in a shared render target, then
// draws that picture in coloured strips. This lets one gradient run across the joins between
// sprites. The height comes from the sprite, not from r, which just supplies the centre line.
void KryGUIBossBar::DrawFill(const Vek::TextRect& r, f32 alpha, f32 progress) {
    Vek::Texture* t = m_GuiTexture.Get();
    if (!t) return;
    const f32 W = ScreenW(), H = ScreenH();
    const f32 P = r.m_Right - r.m_Left, h4 = 4 * SpriteH(t, 789);
    LumSharedRenderTargetBase& target = LumSharedRenderTarget<2>::Get();
    if (target.BeginRender(s32(W), s32(H), {0, 0, s32(W), s32(H)})) {
        Vek::Graphics::Clear(false, 0.0f, 0x00000000u);
        Vek::Graphics::SetClipRect(nullptr);
        BlendAlpha();
        const f32 capL = 4 * SpriteW(t, 788), capR = 4 * SpriteW(t, 790);
        const Vek::SpriteEntry* e788 = t->GetSprite(788);
        const Vek::SpriteEntry* e789 = t->GetSprite(789);
        const Vek::SpriteEntry* e790 = t->GetSprite(790);
        if (e788 && e789 && e790) {
            const Vek::Color white(0xFFFFFFFFu);
            t->DrawSprite(f32(e788->m_HotX) * 4, f32(e788->m_HotY) * 4, 788, 0, 4, 4, 0, white);
            // On a bar narrower than both caps the middle vanishes instead of getting a negative
            // scale.
            const f32 mid = std::max(0.0f, P - capL - capR);
            const f32 sw = SpriteW(t, 789) > 0 ? mid / SpriteW(t, 789) : 0;
            t->DrawSprite(capL + f32(e789->m_HotX) * sw, f32(e789->m_HotY) * 4, 789, 0, sw, 4, 0, white);
            t->DrawSprite(capL + mid + f32(e790->m_HotX) * 4, f32(e790->m_HotY) * 4, 790, 0, 4, 4, 0, white);
        }
        target.EndRender();
    }
    GfxTexture* tex = target.GetTexture();
    if (!tex) return;
    const f32 tw = f32(std::max<u32>(1, target.GetTextureWidth())), th = f32(std::max<u32>(1, target.GetTextureHeight()));
    const f32 top = (r.m_Top + r.m_Bottom) / 2 - h4 / 2;
    const f32 V = P * std::clamp(progress, 0.0f, 1.0f);
    const u32 a = u32(std::clamp(192 * alpha, 0.0f, 255.0f)) << 24;
    // Each strip samples the same pixels of the target that it covers on the bar, so neighbouring
    // strips join without a seam. Strips with no width are dropped, which lets the calls below
    // skip range checks.
    auto quad = [&](f32 from, f32 to, u32 c0, u32 c1) {
        if (to <= from) return;
        Vek::Graphics::SetTexture(tex);
        Vek::Graphics::DrawRectGradient(r.m_Left + from, top, r.m_Left + to, top + h4, 0, a | c0, a | c1, a | c1, a | c0,
                                        from / tw, 0, to / tw, h4 / th);
    };
    const u32 dark = 0x084800, bright = 0x088C00, red0 = 0x200600, red1 = 0x7C0600;
    // The green brightens over the last 92 pixels before the fill's edge, and the red beyond it
    // changes over the next 92.
    const f32 g0 = std::max(0.0f, V - 92);
    if (V >= 92) {
        quad(0, g0, dark, dark);
        quad(g0, V, dark, bright);
    } else {
        // When the fill is shorter than the ramp, the ramp is cut off at the left rather than
        // squeezed. At V = 46, k is 0.5 and green starts at 106, halfway from 72 to 140.
        const f32 k = (92 - V) / 92;
        auto mix = [&](u32 p, u32 q, f32 f) {
            // Blends one 8-bit channel at a time, so that no channel carries into its neighbour.
            auto ch = [&](s32 s) { return u32(f32((p >> s) & 255) + (f32((q >> s) & 255) - f32((p >> s) & 255)) * f) << s; };
            return ch(16) | ch(8) | ch(0);
        };
        quad(0, V, mix(dark, bright, k), bright);
    }
    quad(V, std::min(P, V + 92), red0, red1);
    quad(std::min(P, V + 92), P, red1, red1);
}

// Draws one marker per stage, halfway between two bubbles, growing in one after another as b goes
// from 0 to 1, or shrinking away in the same order when collecting.
void KryGUIBossBar::DrawMarkers(const Vek::TextRect& r, f32 alpha, f32 b, f32 c, bool collecting) {
    Vek::Texture* t = m_GuiTexture.Get();
    const s32 k = s32(m_StateTypes.size());
    if (!t || k == 0) return;
    // Caps the total stagger at 0.75 so each marker keeps at least a quarter of the time to grow.
    // With 8 stages, 7 * 0.125 is 0.875, so c drops to about 0.107.
    if (k > 1 && f32(k - 1) * c > 0.75f) c = 0.75f / f32(k - 1);
    const f32 span = std::clamp(1 - f32(k - 1) * c, 0.1f, 1.0f);
    const f32 cx = (r.m_Left + r.m_Right) / 2, cy = (r.m_Top + r.m_Bottom) / 2;
    const s32 n = m_ShownStateIndex;
    for (s32 i = 0; i < k; ++i) {
        const s32 type = m_StateTypes[size_t(i)];
        // The sprite numbers below are paired by type: 782/783, 784/785 and 786/787. A type of 3
        // would run into 788, which DrawFill uses for a cap.
        if (type < 0 || type > 2) continue;
        // With 3 stages span is 0.75, so the markers run over 0 to 0.75, 0.125 to 0.875 and 0.25
        // to 1. Clamping matters because state 1 passes a timer that keeps growing.
        const f32 u = std::clamp((b - f32(i) * c) / span, 0.0f, 1.0f);
        const f32 s = collecting ? EaseOutBack(1 - u) : EaseOutBack(u);
        if (s <= 0) continue;
        const f32 x = cx - f32(k - 1) * 60 + 120 * f32(i);
        const u32 beaten = u32(782 + 2 * type), pending = u32(783 + 2 * type);
        const f32 a = 224.0f / 255.0f * alpha;
        // Stages before the last one passed are shown beaten, the current and later ones pending,
        // and stage n - 1 is in transition. With n = 2, marker 0 is beaten, marker 1 cross-fades
        // and marker 2 is pending.
        if (n >= 0 && i < n - 1) {
            t->DrawSprite(x, cy, beaten, 0, s, s, 0, WithAlpha(0xDEFFDE, a));
        } else if (n < 0 || i >= n) {
            t->DrawSprite(x, cy, pending, 0, s, s, 0, White(a));
        } else {
            const f32 g = InOutQuad(m_MarkerTimer);
            // Swells to 1.25 times the size halfway through the fade and is back to normal at both
            // ends.
            const f32 pop = s * (1 + 0.25f * (1 - std::fabs(2 * m_MarkerTimer - 1)));
            t->DrawSprite(x, cy, pending, 0, pop, pop, 0, White(a * (1 - g)));
            t->DrawSprite(x, cy, beaten, 0, pop, pop, 0, WithAlpha(0xDEFFDE, a * g));
        }
    }
}

// Draws the name and the top edge, leaving a gap in the edge from x0 to x1 where the text stands.
// Negative horizontal scales mirror the left pieces for the right side.
void KryGUIBossBar::DrawPlate(const Vek::TextRect& r, f32 a) {
    Vek::Texture* t = m_GuiTexture.Get();
    if (!t) return;
    const f32 l = r.m_Left - m_NameOverflow, rr = r.m_Right + m_NameOverflow;
    // The lower limit of 1 keeps the divisions by w780 below valid when the sprite has no width.
    const f32 w777 = SpriteW(t, 777), w780 = std::max(1.0f, SpriteW(t, 780));
    const f32 tw = m_NameFont ? m_NameFont->GetTextRect(0, 0, m_Name.c_str()).m_Right : 0;
    const f32 x0 = (l + rr - tw) / 2 - 4, x1 = x0 + tw + 8;
    if (m_NameFont)
        m_NameFont->RenderText(x0 + 4, r.m_Top + 3 + f32(m_NameFont->GetMaxBearingY()), 0, m_Name.c_str(),
                               ScaleAlpha(DrawerColor(20), a));
    const f32 xL = l + w777 + 5, xR = rr - w777 - 5, y = r.m_Top;
    t->DrawSprite(xL, y, 777, 0, 1, 1, 0, White(a));
    t->DrawSprite(xR, y, 777, 0, -1, 1, 0, White(a));
    DrawTiledH(t, 778, xL, x0, y, 1, White(a));
    DrawTiledH(t, 778, x1, xR, y, 1, White(a));
    BlendAdditive();
    t->DrawSprite(xL, y, 779, 0, 2, 2, 0, White(a));
    t->DrawSprite(xR, y, 779, 0, -2, 2, 0, White(a));
    // A long name can leave no room between corner and text; the glow is then left out rather than
    // drawn with a negative stretch.
    if ((x0 - xL - 11) / w780 > 0) {
        t->DrawSprite(xL + (x0 - xL - 11) / 2, y, 780, 0, (x0 - xL - 11) / w780, 2, 0, White(a));
        t->DrawSprite(x0 - 11, y, 781, 0, 2, 2, 0, White(a));
    }
    if ((xR - x1 - 11) / w780 > 0) {
        t->DrawSprite(x1 + 11 + (xR - x1 - 11) / 2, y, 780, 0, (xR - x1 - 11) / w780, 2, 0, White(a));
        t->DrawSprite(x1 + 11, y, 781, 0, -2, 2, 0, White(a));
    }
    // The glow pieces switched to additive blending, and later drawing expects normal alpha
    // blending.
    BlendAlpha();
}

// Draws the bottom edge as a vertical mirror of the top one, but unbroken. It must use the same
// m_NameOverflow as DrawPlate or the corners would not line up.
void KryGUIBossBar::DrawFrame(const Vek::TextRect& r, f32 a) {
    Vek::Texture* t = m_GuiTexture.Get();
    if (!t) return;
    const f32 l = r.m_Left - m_NameOverflow, rr = r.m_Right + m_NameOverflow;
    const f32 w777 = SpriteW(t, 777), w780 = std::max(1.0f, SpriteW(t, 780));
    const f32 xL = l + w777 + 5, xR = rr - w777 - 5, y = r.m_Bottom;
    t->DrawSprite(xL, y, 777, 0, 1, -1, 0, White(a));
    t->DrawSprite(xR, y, 777, 0, -1, -1, 0, White(a));
    DrawTiledH(t, 778, xL, xR, y, -1, White(a));
    BlendAdditive();
    t->DrawSprite(xL, y, 779, 0, 2, -2, 0, White(a));
    t->DrawSprite(xR, y, 779, 0, -2, -2, 0, White(a));
    t->DrawSprite((xL + xR) / 2, y, 780, 0, (xR - xL) / w780, -2, 0, White(a));
    BlendAlpha();
}

// The order sets the layering: the fill lies at the back and the bubbles on top. Bubbles use the
// positions stored by UpdateAt, so they do not follow a squeezed r.
void KryGUIBossBar::DrawBody(const Vek::TextRect& r, f32 alpha, f32 markerTime, bool collecting, bool bubbles) {
    DrawFill(r, alpha, m_ShownProgress);
    DrawMarkers(r, alpha, markerTime, 0.125f, collecting);
    DrawPlate(r, alpha);
    DrawFrame(r, alpha);
    if (bubbles && m_DungeonTexture)
        for (const auto& b : m_Bubbles) b->Render(m_DungeonTexture.Get(), b->m_Pos.m_X, b->m_Pos.m_Y, false, false, 1.0f);
}

bool KryGUIBossBar::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (m_Done) return true;
    BlendAlpha();
    const f32 W = m_Size.m_X, H = m_Size.m_Y;
    const f32 cx = m_Position.m_X + x, cy = m_Position.m_Y + y;
    const Vek::TextRect bar{cx - W / 2, cy - H / 2, cx + W / 2, cy + H / 2};
    // Appearing and disappearing draw the body twice, as a left and a right half. s shifts the
    // halves towards the centre and g sets the height. Appearing first widens a flat band from the
    // centre line and then opens it vertically; disappearing runs the same steps backwards.
    if (m_State == 0 || m_State == 4) {
        f32 s = 0, g = 1, alpha = 1;
        if (m_State == 0) {
            alpha = InOutQuad(std::min(1.0f, 12 * m_Timer));
            if (m_Timer < 0.5f) {
                s = InOutQuad(1 - 2 * m_Timer);
                g = 0;
            } else {
                g = InOutQuad(2 * m_Timer - 1);
            }
        } else {
            if (m_Timer < 0.5f) {
                g = InOutQuad(1 - 2 * m_Timer);
            } else {
                g = 0;
                s = InOutQuad(2 * m_Timer - 1);
            }
        }
        // At g = 0 the band is 10 pixels high; at g = 1 it is the full bar. With a height of 84
        // and g = 0.5 the top lies 23.5 above the centre.
        const Vek::TextRect band{bar.m_Left, (cy - 5) + (bar.m_Top - cy + 5) * g, bar.m_Right,
                                 (cy + 5) + (bar.m_Bottom - cy - 5) * g};
        const GfxMatrix saved = Vek::Graphics::GetTransform();
        Vek::Graphics::SavedClip savedClip;
        Vek::ClipRect left{0, 0, cx, ScreenH()};
        Vek::Graphics::SetClipRect(&left);
        // At s = 1 the left half has moved by W / 2, which puts it wholly beyond its clip edge at
        // cx, so nothing shows yet. The right half mirrors this.
        Vek::Graphics::TranslateTransform(s * W / 2, 0);
        DrawBody(band, alpha, 0, false, m_State == 4);
        Vek::Graphics::SetTransform(saved);
        Vek::ClipRect right{cx, 0, ScreenW(), ScreenH()};
        Vek::Graphics::SetClipRect(&right);
        Vek::Graphics::TranslateTransform(-s * W / 2, 0);
        DrawBody(band, alpha, 0, false, m_State == 4);
        Vek::Graphics::SetTransform(saved);
        return true;
    }
    // While collecting, the markers run 1.5 times faster than the timer and are gone after two
    // thirds of it; in state 2 they stand at full size.
    const f32 m = m_State == 1 ? m_Timer : m_State == 3 ? std::min(1.0f, 1.5f * m_Timer) : 1.0f;
    DrawBody(bar, 1, m, m_State == 3, true);
    return true;
}

// ---- the manager -------------------------------------------------------------------------------

KryGUIBossBarMgr::KryGUIBossBarMgr(const VekString& name) : Vek::GUIWidget(name) {
    // Registers m_Effects as group 2, the index AddEffect inserts into.
    SetGroupCount(3);
    SetGroup(2, &m_Effects);
}

KryGUIBossBarMgr::~KryGUIBossBarMgr() = default;

void KryGUIBossBarMgr::AddBoss(KryMonsterObj* monster) {
    KryGUIBossBarMgr* mgr = Get();
    if (!mgr) {
        KryGUILayer* layer = KryGUILayer::Get();
        // Without a HUD layer there is nowhere to attach a manager, so the boss is not recorded.
        if (!layer) return;
        Vek::RefPtr<KryGUIBossBarMgr> made(new KryGUIBossBarMgr("bossbar"));
        layer->InsertObject(made.Get(), KryGUILayer::kGroupObjects, 1);
        mgr = made.Get();
    }
    mgr->AddMonster(monster);
}

void KryGUIBossBarMgr::AddMonster(KryMonsterObj* monster) {
    if (!monster || !monster->m_BossData) {
        Vek::Log(Vek::kLogWarning, "BossBar::SetMonster(): not a boss");
        return;
    }
    // A boss already listed is not added again. New ones go to the end, and UpdateAt searches from
    // the end, so the latest boss is preferred.
    for (const auto& b : m_Bosses)
        if (b.Get() == monster) return;
    m_Bosses.emplace_back(monster);
}

// Passing null finds a bar whose boss no longer exists, if there is one.
KryGUIBossBar* KryGUIBossBarMgr::FindBossBar(KryMonsterObj* monster) const {
    for (const auto& bar : m_Bars)
        if (bar->GetMonster() == monster) return bar.Get();
    return nullptr;
}

void KryGUIBossBarMgr::CastStarted(KryMonsterObj* monster) {
    for (const auto& bar : m_Bars)
        if (bar->GetMonster() == monster) bar->CastStarted(-1, 2.0f);
}

Vek::TextRect KryGUIBossBarMgr::GetCurrentBarRect() const {
    KryGUIBossBar* bar = m_Current.Get();
    // An inverted rectangle, right of -1 against left of 0, tells callers that no bar is shown.
    if (!bar) return {0, 0, -1, -1};
    const Vek::Point3D_f32 p = bar->GetPosition();
    return {p.m_X - bar->m_Size.m_X / 2, p.m_Y - bar->m_Size.m_Y / 2, p.m_X + bar->m_Size.m_X / 2,
            p.m_Y + bar->m_Size.m_Y / 2};
}

void KryGUIBossBarMgr::AddEffect(Vek::AppObject* effect) {
    if (effect) InsertObject(effect, 2, 1);
}

void KryGUIBossBarMgr::ReleaseSelf() {
    // Removal from the parents may drop the last reference, so this one keeps the object alive
    // until the function ends.
    Vek::RefPtr<KryGUIBossBarMgr> hold(this);
    RemoveFromParents();
}

bool KryGUIBossBarMgr::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<KryGUIBossBarMgr> self(this);
    KryDungeon* level = KryDungeon::Get();
    if (!level) {
        ReleaseSelf();
        return true;
    }
    // 2. The layout.
    const f32 W = ScreenW();
    // The bar is centred in the space left free: the middle of the screen with neither or both
    // windows open, otherwise the middle of the strip beside the open one. With a width of 1920
    // and the stats window ending at 600, the centre is 1260.
    f32 target = f32(s32(W) / 2);
    Vek::GUIFrame* cards = KryHudWindows::CardsWindow();
    Vek::GUIFrame* stats = KryHudWindows::StatsWindow();
    if (cards && !stats) target = cards->m_Position.m_X / 2;
    if (stats && !cards) target = (stats->m_Position.m_X + stats->m_Size.m_X + W) / 2;
    // The first placement jumps straight there; later changes glide from the current position in a
    // quarter of a second.
    if (!m_Placed) {
        m_Placed = true;
        m_Position.m_X = m_MoveTargetX = m_MoveStartX = target;
        m_MoveTimer = 0;
    } else if (std::fabs(target - m_MoveTargetX) > 0.1f) {
        m_MoveStartX = m_Position.m_X;
        m_MoveTargetX = target;
        m_MoveTimer = 1;
    }
    if (m_MoveTimer > 0) {
        m_MoveTimer = std::max(0.0f, m_MoveTimer - 4 * dt);
        m_Position.m_X = m_MoveTargetX - (m_MoveTargetX - m_MoveStartX) * InOutQuad(m_MoveTimer);
    }
    KryGUIBossBar* current = m_Current.Get();
    const f32 w = (current ? current->m_Size.m_X : 500.0f) + 200;
    // While the bar is appearing, collecting or disappearing it must stay visible, so the cursor
    // cannot hide it.
    const bool busy = current && (current->m_State == 0 || ((current->m_State == 3 || current->m_State == 4) &&
                                                            current->m_Timer < 1));
    const bool mayHide = !level->m_CinematicMode && !busy;
    const bool cursorIn = Vek::Root::Get()->IsCursorInRect(m_Position.m_X - w / 2, 0, m_Position.m_X + w / 2, 204);
    // The timer rises to 1.5 but the position uses no more than 1, so after the cursor leaves, the
    // bar stays away another quarter second before returning. This stops flicker at the edge of
    // the area.
    m_HideTimer = mayHide && cursorIn ? std::min(1.5f, m_HideTimer + 4 * dt) : std::max(0.0f, m_HideTimer - 2 * dt);
    // The centre moves from 120 to -80, which puts a bar 84 high fully above the screen.
    m_Position.m_Y = 120 - 200 * InOutQuad(std::min(m_HideTimer, 1.0f));
    // 3. Placing the bars.
    for (const auto& bar : m_Bars) bar->SetPosition(m_Position);
    // 4. Sliding.
    KryGUIBossBar* previous = m_Previous.Get();
    // While two bars slide, the function returns early, so no boss is chosen and no finished bar
    // is erased until the slide is over.
    if (previous && current) {
        m_SlideTimer = std::min(1.0f, m_SlideTimer + 4 * dt);
        // The bars move away from the side of the new boss: with m_SlideDirection -1 the old bar
        // leaves to the left and the new one comes in from 400 pixels to the right.
        const f32 dir = f32(m_SlideDirection);
        previous->SetPosition({m_Position.m_X + EaseOutBack(m_SlideTimer / 2) * 800 * dir, m_Position.m_Y, 0});
        current->SetPosition({m_Position.m_X + (EaseOutBack(m_SlideTimer) - 1) * 400 * dir, m_Position.m_Y, 0});
        // Iterates over a copy, whose references keep each bar alive even if an update were to
        // change m_Bars.
        for (const auto& bar : std::vector<Vek::RefPtr<KryGUIBossBar>>(m_Bars)) bar->UpdateAt(dt, 0, 0, 0);
        if (m_SlideTimer >= 1) {
            KryMonsterObj* pm = previous->GetMonster();
            // The bar of a living boss is kept, hidden, so barFor can reuse it with its state
            // intact; one for a dead or vanished boss is dropped.
            if (!pm || pm->IsDead())
                m_Bars.erase(std::remove_if(m_Bars.begin(), m_Bars.end(),
                                            [&](const Vek::RefPtr<KryGUIBossBar>& b) { return b.Get() == previous; }),
                             m_Bars.end());
            m_Previous.Reset(nullptr);
            for (const auto& bar : m_Bars) bar->SetPosition(m_Position);
        }
        return true;
    }
    // 5. The boss list and the bars.
    m_Bosses.erase(std::remove_if(m_Bosses.begin(), m_Bosses.end(),
                                  [](const Vek::WeakPtr<KryMonsterObj>& b) {
                                      KryMonsterObj* m = b.Get();
                                      return !m || !m->IsInGrid();
                                  }),
                   m_Bosses.end());
    for (const auto& bar : std::vector<Vek::RefPtr<KryGUIBossBar>>(m_Bars)) bar->UpdateAt(dt, 0, 0, 0);
    m_Bars.erase(std::remove_if(m_Bars.begin(), m_Bars.end(),
                                [](const Vek::RefPtr<KryGUIBossBar>& b) { return b->m_Done; }),
                 m_Bars.end());
    // m_Bars owns the bars and m_Current is weak, so erasing a finished bar above may have cleared
    // it; the earlier pointer must not be used any more.
    current = m_Current.Get();
    // 6. The boss to show.
    KryMonsterObj* show = nullptr;
    // A living boss keeps the bar; a newer one takes over after it dies or disappears.
    if (current && current->GetMonster() && !current->GetMonster()->IsDead()) show = current->GetMonster();
    if (!show)
        for (auto it = m_Bosses.rbegin(); it != m_Bosses.rend(); ++it)
            if (KryMonsterObj* m = it->Get(); m && !m->IsDead()) {
                show = m;
                break;
            }
    // 7, 8.
    auto barFor = [&](KryMonsterObj* m, bool animate) {
        KryGUIBossBar* bar = FindBossBar(m);
        if (!bar) {
            Vek::RefPtr<KryGUIBossBar> made(new KryGUIBossBar("bar"));
            made->SetMonster(m, animate);
            made->SetPosition(m_Position);
            m_Bars.push_back(made);
            bar = made.Get();
        }
        return bar;
    };
    if (!current) {
        if (show) {
            m_Current.Reset(barFor(show, true));
            Vek::Root::Get()->Log(Vek::kLogInfo, "KryGUIBossBarMgr -> a bar for the boss");
        } else if (m_Effects.Size() == 0) {
            ReleaseSelf();
            return true;
        }
    } else {
        // Another boss may not cut into the death pause or the collecting and closing phases.
        const bool barBusy = (current->m_State == 2 && current->m_Timer < 1) || current->m_State == 3 ||
                             (current->m_State == 4 && current->m_Timer < 1);
        if (!barBusy) {
            if (show && show != current->GetMonster()) {
                KryMonsterObj* old = current->GetMonster();
                m_Previous.Reset(current);
                m_Current.Reset(barFor(show, false));
                m_SlideTimer = 0;
                m_SlideDirection = old && show && old->m_X < show->m_X ? -1 : 1;
            } else if (!show) {
                // With no other boss alive, the finished death pause leads to collecting, where
                // the bubbles pay the experience.
                if (current->m_State == 2 && current->m_Timer >= 1) {
                    current->m_State = 3;
                    current->m_Timer = 0;
                } else if (current->m_State != 3 && current->m_State != 4) {
                    current->m_Done = true;
                    m_Current.Reset(nullptr);
                }
            }
        }
    }
    m_Effects.Update(dt);
    return true;
}

bool KryGUIBossBarMgr::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    BlendAlpha();
    // The fade is complete at a hide timer of 0.75, before the movement ends at 1.
    const f32 v = 1 - InOutQuad(std::min(std::max(m_HideTimer, 0.0f), 0.75f) * 4 / 3);
    const u32 savedMode = Vek::Graphics::GetTextureCombineMode();
    const u32 savedConstant = Vek::Graphics::GetTextureConstantColor();
    auto drawWith = [&](KryGUIBossBar* bar, f32 alpha) {
        if (!bar) return;
        Vek::Graphics::SetTextureCombineMode(3);
        Vek::Graphics::SetTextureConstantColor((u32(std::clamp(alpha, 0.0f, 255.0f)) << 24) | 0xFFFFFF);
        bar->RenderAt(dt, 0, 0, 0, clip);
        // Draws what is queued while this bar's constant alpha is still set, since the next bar
        // changes it.
        Vek::Graphics::FlushBatch();
    };
    if (m_Previous.Get() && m_Current.Get()) {
        // Cross-fades during the slide: the old bar's share falls from 255 to 0 while the new
        // one's rises by the same amount.
        const f32 m = InOutQuad(1 - m_SlideTimer) * 255;
        drawWith(m_Previous.Get(), m * v);
        drawWith(m_Current.Get(), (255 - m) * v);
    } else {
        drawWith(m_Current.Get(), 255 * v);
    }
    Vek::Graphics::SetTextureCombineMode(savedMode);
    Vek::Graphics::SetTextureConstantColor(savedConstant);
    // Effects are drawn after the combine mode is restored, so they do not fade with the hidden
    // bar.
    RenderReverse(std::vector<Vek::AppObject*>(m_Effects.Members().begin(), m_Effects.Members().end()), dt);
    Vek::Graphics::SetTextureCombineMode(savedMode);
    BlendAlpha();
    return true;
}

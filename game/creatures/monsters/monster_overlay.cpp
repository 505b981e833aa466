// What a monster draws over its body: the row of hearts, the anger meter of
// angry types and the rings that mark its skills and links. The hearts and
// the meter are frames of the level's interface sheet, the rings frames of
// its dungeon sheet.

#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/kry_creatures.h"
#include "game/creatures/monsters/kry_hearts_pop_helper.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>

namespace {

// Frames of the interface sheet ("textures\gui_kry.tex").
enum OverlaySprite : u32 {
    kSprHeartFull = 1300,
    kSprHeartEmpty = 1301,
    kSprHeartPoison = 1302,
    kSprHeartStone = 1303,
    // The cracked quarters of a fire or ice heart: one to three lost.
    kSprHeartQuarter1 = 1304,
    // 1305 and 1306 have no names because DrawHeartsRow reaches them by adding to
    // kSprHeartQuarter1, so the three quarter frames must stay consecutive.
    kSprHeartBoneCracked = 1307,
    kSprHeartGlow = 1308,
    kSprPoisonDrop = 1309,
    kSprAngerBack = 1310,
    kSprAngerBar = 1311,
    kSprAngerCap = 1312,
};
// Rings of the dungeon sheet.
constexpr u32 kSprSkillRing = 384;
constexpr u32 kSprDisarmorRing = 388;
constexpr u32 kSprLinkRing = 669;
constexpr u32 kSprLinkGlow = 353;
// These colours carry no opacity; Alpha() supplies the top byte when a sprite is drawn.
constexpr u32 kLinkColor = 0xFF4020;
constexpr u32 kHitFlashColor = 0xFF4020;
// The light map's spot, lit under a flashing monster.
constexpr u32 kSprLightSpot = 255;
// The card whose fire turns a monster's hit flash pure red.
constexpr u32 kEmbersCard = 2;

// Each function here that switches to additive blending sets alpha blending again straight after
// its additive sprites. An early return added between the two calls would leave later sprites
// additive.
constexpr u32 kBlendAlpha = 1, kBlendAdditive = 2;

// Pure red in fire while the boots of embers are slotted and usable.
u32 HitFlashColor(bool inFire) {
    // The mask keeps just the red channel of the usual flash colour, so 0xFF4020 becomes 0xFF0000.
    if (!inFire) return kHitFlashColor;
    const KryMonsterCard embers = KryMonsterCardOf(kEmbersCard);
    return embers.m_Ready && embers.m_Usable ? kHitFlashColor & 0xFF0000u : kHitFlashColor;
}

// Bosses never get this display. A monster without any of the four tags still gets it when its
// status holds the poison immunity bit.
bool ElementalDisplay(const KryMonsterObj* m) {
    const KryMonsterValues::Switches& s = KryMonsterValues::GameSwitches();
    return s.m_ElementalDisplay && !m->m_BossData &&
           (m->HasTag(kTagStone) || m->HasTag(kTagFire) || m->HasTag(kTagIce) || m->HasTag(kTagPoison) ||
            (m->m_Status & kMnstPoisonImmune));
}

// The order decides for a monster that is both poison and stone: it shows poison hearts, unless
// the universal status switch is on for a non-boss, and then stone ones. That switch does not hide
// stone hearts. With the elemental display on, the result is the ordinary full heart.
u32 HeartSprite(const KryMonsterObj* m, bool elemental) {
    const bool plain = KryMonsterValues::GameSwitches().m_UniversalStatus && !m->m_BossData;
    if ((m->HasTag(kTagPoison) || (m->m_Status & kMnstPoisonImmune)) && !plain && !elemental) return kSprHeartPoison;
    if (m->HasTag(kTagStone) && !elemental) return kSprHeartStone;
    return kSprHeartFull;
}

// The mask drops whatever the top byte of rgb holds, so it cannot mix with the requested opacity.
Vek::Color Alpha(u8 a, u32 rgb = 0xFFFFFF) { return Vek::Color((u32(a) << 24) | (rgb & 0xFFFFFFu)); }

// The stored width shares its field with other bits, hence the mask. A missing frame counts as
// zero wide, so callers that divide by the result need a lower bound.
f32 SpriteWidth(Vek::Texture* texture, u32 n) {
    const Vek::SpriteEntry* e = texture->GetSprite(n);
    return e ? f32(e->m_Width & Vek::SpriteEntry::kWidthMask) : 0.0f;
}

// Runs from 0 at t = 0 to 1 at t = 1 and overshoots on the way, peaking at about 1.1 near t =
// 0.58. Input outside 0 to 1 is clamped, so a heart whose turn has not come gets zero and a
// finished one stays at 1.
f32 EaseOutBack(f32 t) {
    const f32 u = std::clamp(t, 0.0f, 1.0f) - 1.0f;
    return u * u * (2.70158f * u + 1.70158f) + 1.0f;
}

}  // namespace

// Long rows are squeezed by one unit for each heart beyond three: 3 hearts give 16, 4 give 15 and
// 10 give 9. From 14 hearts on the spacing stays at 5.
f32 KryMonsterObj::GetHeartSpacing(u8 maxHearts) {
    if (maxHearts <= 3) return 16.0f;
    return std::max(16.0f - f32(maxHearts - 3), 5.0f);
}

// With an anger controller the fill follows its phase; without one it follows the hit count. The
// result is not clamped here, as DrawAngerMeter does that.
f32 KryMonsterObj::GetAngerFill() const {
    if (!m_Anger) return 0.0f;
    const f32 max = f32(std::max(m_Anger->m_Max, 1));
    if (auto* ctrl = Vek::VekCast<KryAIAnger>(m_AngerController.Get())) {
        switch (ctrl->m_Phase) {
            case 0: return (max - 1.0f) / max;
            // The last step fills during the first 0.2 of the timer. With a maximum of 5, a timer
            // of 0.1 gives (4 + 0.5) / 5 = 0.9.
            case 1: return ctrl->m_Timer < 1.0f ? (max - 1.0f + std::min(5.0f * ctrl->m_Timer, 1.0f)) / max : 1.0f;
            case 2: return 1.0f - ctrl->m_Timer;
            case 3: return 0.0f;
            default: return 1.0f;
        }
    }
    const f32 count = f32(m_Anger->m_Count);
    if (count < 1.0f) return count / max;
    // The newest step slides in over the first 0.125 after a hit: with a count of 3 out of 5 the
    // fill goes from 0.4 to 0.6. Once 0.5555556 has passed, the decay timer's share takes over,
    // and below one eighth it draws that same step back: a share of 0.0625 gives 0.5. Without a
    // decay time the step stays full.
    f32 d = m_Anger->m_SinceLastHit;
    if (d >= 0.5555556f) d = m_Anger->m_DecayTime > 0 ? m_Anger->m_Timer / m_Anger->m_DecayTime : 1.0f;
    return (std::min(8.0f * d, 1.0f) - 1.0f) / max + count / max;
}

void KryMonsterObj::DrawAngerMeter(KryDungeonBase* dungeon, f32 fill, f32 x, f32 y) {
    Vek::Texture* gui = dungeon ? dungeon->m_GuiTexture.Get() : nullptr;
    if (!gui) return;
    fill = std::clamp(fill, 0.0f, 1.0f);
    // The cap stays invisible up to half fill and then fades in; a fill of 0.75 gives a glow of
    // 0.5.
    const f32 glow = std::clamp((fill - 0.5f) * 2.0f, 0.0f, 1.0f);
    const f32 my = y - 14.0f;
    gui->DrawSprite(x, my, kSprAngerBack, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    const f32 w = SpriteWidth(gui, kSprAngerBack), bar = std::max(SpriteWidth(gui, kSprAngerBar), 1.0f);
    if (fill > 0) {
        // The bar is inset by 2 on both sides of the back and stretched around the midpoint of its
        // filled part. With a back 44 wide, half fill covers 20 units.
        const f32 left = x - w * 0.5f + 2.0f, right = left + (w - 4.0f) * fill;
        const f32 sx = (right - left) / bar + 0.2f;
        gui->DrawSprite((left + right) * 0.5f, my, kSprAngerBar, 0, sx, 2.0f, 0, Vek::Color(0xFFFFFFFFu));
        gui->DrawSprite(right, my, kSprAngerCap, 0, 2.0f, 2.0f, 0, Alpha(u8(255.0f * glow)));
    }
}

// DrawMarks and RenderAdditive both ask this, so the ring and its glow appear and vanish together.
// A boss in a linked stage shows neither, whatever its link holds.
bool KryMonsterObj::ShowsLinkMark() const {
    const bool linkedStage = m_BossData && m_BossData->m_StageKind == kBossStageLinked;
    return (m_Link.m_Count != 0 || m_Link.m_Timer > 0) && !linkedStage;
}

// The rings sit at the monster's ground position, taken from m_Y and the dungeon's vertical scale,
// while x comes from the caller. Later sprites cover earlier ones, so the order of the blocks is
// the stacking order.
void KryMonsterObj::DrawMarks(KryDungeonBase* dungeon, f32 x, f32 y) {
    if (!dungeon || !dungeon->m_DungeonTexture) return;
    Vek::Texture* tex = dungeon->m_DungeonTexture.Get();
    const bool casting = m_State == DMS_CASTING;
    const bool counted = IsShieldCounted(dungeon);
    // A monster that is still packed shows its skill ring only if it is shield-counted, and
    // casting hides the ring in either case.
    const bool ring = m_TypeData && !m_TypeData->m_Skills.empty() && !casting &&
                      KryMonsterValues::GameSwitches().m_SkillRings && (IsUnpacked() || counted);
    const f32 fy = m_Y / dungeon->m_VerticalScale;
    if (ring) tex->DrawSprite(x, fy, kSprSkillRing, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    // The disarmor and linked-group rings fade with the activation of a
    // monster that shows neither its hearts nor its skill ring.
    const u8 alpha = (IsUnpacked() || ring) ? 255 : u8(std::clamp(m_Activation, 0.0f, 1.0f) * 255.0f);
    if (counted) tex->DrawSprite(x, fy, kSprDisarmorRing, 0, 1, 1, 0, Alpha(alpha));
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    if (hooks.m_LinkedCtrlHolds && hooks.m_LinkedCtrlHolds(this))
        tex->DrawSprite(x, fy, kSprLinkRing, 0, 1, 1, 0, Alpha(alpha));
    if (const f32 e = HitFlashEnvelope(); e > 0) {
        // A cubic ease-out makes the ring open quickly: an envelope of 0.5 already gives k =
        // 0.875, which at intensity 1 is a scale of 2.625.
        const f32 k = 1.0f - (1.0f - e) * (1.0f - e) * (1.0f - e);
        const f32 scale = (m_HitFlashIntensity + 2.0f) * k;
        const bool inFire = KryMonsterLevel::FindFireAt(dungeon, m_X, m_Y) != nullptr;
        const u32 color = HitFlashColor(inFire);
        Vek::Graphics::SetBlendMode(kBlendAdditive);
        // An intensity above 1 can push the sum past 255, so it is clamped before the narrowing to
        // a byte.
        const u8 a = u8(std::clamp(0xBC + 67.0f * m_HitFlashIntensity * e, 0.0f, 255.0f));
        tex->DrawSprite(x, fy, kSprSkillRing, 0, scale, scale, 0, Alpha(a, color));
        tex->DrawSprite(x, fy, kSprLinkGlow, 0, scale * 0.5f, scale * 0.5f, 0, Alpha(u8(0x80 * e), 0xFFFFFFu));
        Vek::Graphics::SetBlendMode(kBlendAlpha);
        // A bone skin in fire shows its crack.
        if (inFire && IsBoneSkin() && dungeon->m_GuiTexture)
            dungeon->m_GuiTexture->DrawSprite(x, fy - m_HeartsHeight * 0.5f, kSprHeartBoneCracked, 0, 1.0f + k,
                                              1.0f + k, 0, Alpha(u8(255.0f * e)));
        KryDungeonBase::QueueSpriteDraw(x, fy, kSprLightSpot, scale, Alpha(u8(255.0f * e), color).m_Value);
    }
    if (ShowsLinkMark()) {
        // A timer of 1 draws the ring at its own size with opacity 188; a timer of 2 draws it a
        // third larger at 255.
        const f32 t = m_Link.m_Timer;
        Vek::Graphics::SetBlendMode(kBlendAdditive);
        tex->DrawSprite(x, fy, kSprSkillRing, 0, (t - 1.0f) / 3.0f + 1.0f, (t - 1.0f) / 3.0f + 1.0f, 0,
                        Alpha(u8(0xBC + s32(67.0f * (t - 1.0f))), kLinkColor));
        Vek::Graphics::SetBlendMode(kBlendAlpha);
    }
    (void)y;
}

void KryMonsterObj::StartHitFlash(f32 duration, f32 intensity) {
    m_HitFlashDuration = duration;
    m_HitFlashIntensity = intensity;
    // The timer starts just above zero because HitFlashEnvelope reads zero as no flash. A duration
    // of zero or less therefore ends a running flash.
    m_HitFlashTimer = duration > 0 ? 1e-4f : 0.0f;
}

u32 KryMonsterObj::GetHitFlashColor(KryDungeonBase* dungeon) const {
    return HitFlashColor(KryMonsterLevel::FindFireAt(dungeon, m_X, m_Y) != nullptr);
}

f32 KryMonsterObj::HitFlashEnvelope() const {
    const f32 t = m_HitFlashTimer, d = m_HitFlashDuration;
    if (t <= 0 || t >= d) return 0;
    return std::clamp(std::min({4.0f * t, 1.0f, (d - t) * 4.0f}), 0.0f, 1.0f);
}

void KryMonsterObj::RenderAdditive(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->m_DungeonTexture || !ShowsLinkMark()) return;
    const f32 t = m_Link.m_Timer;
    // Up to a timer of 1 the glow grows from nothing to its own size, 0.875 at 0.5, with steady
    // opacity. Beyond 1 the other two factors enlarge it, to about 1.47 at 2, while the opacity
    // climbs to 255.
    const f32 c = std::max(t - 1.0f, 0.0f), u = std::min(t, 1.0f) - 1.0f;
    const f32 scale = (u * u * u + 1.0f) * (0.1f * c + 1.0f) * (c / 3.0f + 1.0f);
    dungeon->m_DungeonTexture->DrawSprite(m_DrawnX, m_DrawnY / dungeon->m_VerticalScale, kSprLinkGlow, 0, scale, scale,
                                          0, Alpha(u8(0xBC + s32(67.0f * c)), kLinkColor));
}

void KryMonsterObj::DrawGoatHearts(Vek::Texture* gui, u32 sprite, f32 x, f32 y) {
    const u32 typeHearts = m_TypeData ? m_TypeData->m_Hearts : m_MaxHearts;
    // The row has four slots more than the type's hearts, however many this monster has: with 5
    // for the type and 3 here, extra is 6 and n is 9. Extra stops at zero when the monster exceeds
    // its type by more than four.
    const u32 extra = u32(std::max(s32(typeHearts) - s32(m_MaxHearts) + 4, 0));
    const u32 n = u32(m_MaxHearts) + extra;
    // The count is capped before the cast, as a larger one would wrap in the byte and give too
    // wide a spacing.
    const f32 s = GetHeartSpacing(u8(std::min<u32>(n, 255)));
    const f32 x0 = x - f32(n - 1) * s * 0.5f;
    for (u32 i = 0; i < n; ++i) {
        for (u32 layer = 0; layer < 2; ++layer) {
            f32 fraction = 0;
            if (!KryHeartsPopHelper::IsShown(i, n, m_HeartbeatTimer + 1.0f, extra, m_HeartsSeed, layer, fraction))
                continue;
            // The two layers fade against each other: at a fraction of 0.25 the first is drawn at
            // opacity 191 and the second at 63.
            const f32 a = layer == 0 ? 1.0f - std::fabs(fraction) : std::fabs(fraction);
            gui->DrawSprite(x0 + f32(i) * s, y, sprite, 0, 1, 1, 0, Alpha(u8(std::clamp(a, 0.0f, 1.0f) * 255.0f)));
        }
    }
}

// The marks come first and do not depend on the interface sheet or on having hearts, so they must
// stay above the early return.
void KryMonsterObj::DrawHeartsRow(KryDungeonBase* dungeon, f32 x, f32 y) {
    DrawMarks(dungeon, x, y);
    Vek::Texture* gui = dungeon ? dungeon->m_GuiTexture.Get() : nullptr;
    if (!gui || m_MaxHearts == 0) return;
    const bool elemental = ElementalDisplay(this);
    const f32 s = GetHeartSpacing(m_MaxHearts);
    // Centres the row on x: three hearts land at x - 16, x and x + 16.
    const f32 x0 = x - f32(m_MaxHearts - 1) * s * 0.5f;
    if (elemental && m_Hearts > 0) {
        Vek::Graphics::SetBlendMode(kBlendAdditive);
        gui->DrawSprite(x, y, kSprHeartGlow, 0, std::max(1.3f, f32(m_MaxHearts) * s / 32.0f), 1.3f, 0,
                        Vek::Color(0xFFFF64FFu));
        Vek::Graphics::SetBlendMode(kBlendAlpha);
    }
    if (m_PoisonMark) gui->DrawSprite(x, y - 16.0f, kSprPoisonDrop, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    if (m_Anger) DrawAngerMeter(dungeon, GetAngerFill(), x, y);

    const u32 full = HeartSprite(this, elemental);
    // Goats have their own opening animation, which replaces the whole heart loop while the timer
    // is negative. The glow, the poison drop and the meter are already drawn by then.
    if (HasTag(kTagGoat) && m_HeartbeatTimer < 0) {
        DrawGoatHearts(gui, full, x, y);
        return;
    }
    const bool plain = KryMonsterValues::GameSwitches().m_UniversalStatus && !m_BossData;
    const bool quarters = (IsFireMonster() || IsIceMonster()) && !plain;
    const bool bone = IsBoneSkin() && m_QuarterDamage >= 2;
    for (u32 i = 0; i < m_MaxHearts; ++i) {
        f32 hx = x0 + f32(i) * s, hy = y, scale = 1.0f;
        // A negative timer counts the opening from -1 up to 0. At -0.5 with three hearts the
        // progress values are 1.5, 0.5 and -0.5: the first heart is done, the second is at scale
        // 1.09 and the third is skipped.
        if (m_HeartbeatTimer < 0) {
            // The hearts pop in one after another.
            const f32 progress = (1.0f + m_HeartbeatTimer) * f32(m_MaxHearts) - f32(i);
            scale = EaseOutBack(progress);
        } else if (m_HeartbeatTimer > 0 && i + 1 == m_Hearts) {
            // A positive timer shakes just the last full heart, with a new random offset at each
            // draw.
            hx += Vek::RandFloat(-3.0f, 3.0f);
            hy += Vek::RandFloat(-3.0f, 3.0f);
        }
        if (scale <= 0) continue;
        if (i >= m_Hearts) {
            gui->DrawSprite(hx, hy, kSprHeartEmpty, 0, scale, scale, 0, Vek::Color(0xFFFFFFFFu));
            continue;
        }
        const bool last = i + 1 == m_Hearts;
        // The cracked bone heart replaces the full one, whereas the fire and ice cracks below are
        // laid over it.
        if (last && bone) {
            gui->DrawSprite(hx, hy, kSprHeartBoneCracked, 0, 0.8f * scale, 0.8f * scale, 0, Vek::Color(0xFFFFFFFFu));
            continue;
        }
        gui->DrawSprite(hx, hy, full, 0, scale, scale, 0, Vek::Color(0xFFFFFFFFu));
        // The test for damage above zero matters: zero would select the frame before the first
        // quarter, the stone heart. Damage of 3 or more uses the third crack.
        if (last && quarters && m_QuarterDamage > 0)
            gui->DrawSprite(hx, hy, kSprHeartQuarter1 + std::min<u32>(m_QuarterDamage, 3) - 1, 0, scale, scale, 0,
                            Vek::Color(0xFFFFFFFFu));
        if (elemental) gui->DrawSprite(hx, hy, full, 0, scale, scale, 0, Vek::Color(0xFFB4B4B4u));
    }
}

// Both hooks are overwritten without a test. DrawHeartsRow already calls DrawMarks, so calling
// both hooks for one monster in the same draw would paint the rings twice.
void KryInstallMonsterOverlay() {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    hooks.m_DrawHeartsRow = [](KryMonsterObj* m, KryDungeonBase* d, f32 x, f32 y) { m->DrawHeartsRow(d, x, y); };
    hooks.m_DrawMarks = [](KryMonsterObj* m, KryDungeonBase* d, f32 x, f32 y) { m->DrawMarks(d, x, y); };
}

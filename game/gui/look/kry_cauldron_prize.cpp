/*
 * Takes one gem from the merging of its children through growing in and idling to opening and
 * paying out. UpdatePrize advances the clocks that Draw and DrawContent turn into sprites, and
 * ScreenPos gives the drawing and the hover test the same point. StartReveal sets the opening
 * clock going, and UpdatePrize pays the contents through Collect in the step that crosses kPayOut.
 * The collected flag on a content keeps it from being paid again when the destructor hands out
 * what is left.
 */
#include "game/gui/look/kry_cauldron_prize.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"

#include <algorithm>
#include <string>

VEK_IMPLEMENT_CLASS(KryCauldronPrize, "KryCauldronPrize",
                    Vek::ClassSpec<KryCauldronPrize>().Factories(nullptr, nullptr).Base<Vek::AppObject>())

namespace {

KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

void PlaySound(const char* file) {
    if (Vek::Audio::IsAvailable())
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlaySound(VekString(file), 1.0f);
}

f32 Wrap(f32 clock) { return clock > 1000.0f ? clock - 1000.0f : clock; }

// 2u^2 below a half, 1 - 2(1 - u)^2 above.
f32 EaseInOut(f32 u) { return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u); }

}  // namespace

u32 KryUnitIndex(f32 unit, u32 n) {
    if (n == 0) return 0;
    // With n = 3 a draw of 0.5 gives 1.5, cut to 1, and a draw of 1 gives 3, which the cap lowers
    // to 2. The max comes before the cast because converting a float of -1 or less to an unsigned
    // type is undefined.
    return std::min(u32(std::max(unit, 0.0f) * f32(n)), n - 1);
}

void KryCauldronPrizeContent::Set(s32 type, s32 amount, IKryCard* card) {
    m_Type = type;
    m_Amount = amount;
    // The card is a plain pointer that the content does not own. It has to stay valid until the
    // payout, which can be as late as the gem's destructor.
    m_Card = card;
    m_Collected = false;
}

// The tier is clamped because it indexes the three-entry tables of sprites and hover radii: a tier
// of 5 becomes 2.
KryCauldronPrize::KryCauldronPrize(s32 tier, Vek::Object* owner)
    : Vek::AppObject(VekString("prize")), m_Owner(owner), m_Tier(std::clamp(tier, 0, 2)) {
    m_GuiTexture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    m_DungeonTexture = KrySelectScreen::LoadGuiTexture("textures\\dungeon.tex");
    m_IconSprite = kGemSprite[m_Tier];
}

KryCauldronPrize::~KryCauldronPrize() { ApplyRemainingContents(); }

u32 KryCauldronPrize::GetContentSprite(s32 type, s32 variant, IKryCard* card) {
    switch (type) {
        case kKryPrizeGold: return variant == 0 ? 91 : variant == 1 ? 113 : 115;
        case kKryPrizeCharges: {
            KryvaneGame* game = KryvaneGame::Get();
            Vek::DataMatrix* cards = game ? game->m_CardsTable.Get() : nullptr;
            if (!card || !cards) return 0;
            // A negative table value would become a huge sprite index in the cast, so it is raised
            // to 0 first.
            return u32(std::max(0, cards->GetIntByLabel(std::to_string(card->GetCardId()), "DSpr")));
        }
        case kKryPrizeBonusExp: return 153;
        case kKryPrizeHitPoints: return 149;
        case kKryPrizeManaPoints: return 151;
        case kKryPrizeMagicCard:
        case kKryPrizeDiscovery: return 530;
        case kKryPrizeLegendaryCard: return 129;
        case kKryPrizeGoldenKeys: return 119;
        case kKryPrizeUpgradeNormal:
        case kKryPrizeUpgradeMagic: return 131;
        default: return 0;
    }
}

void KryCauldronPrize::ScreenPos(f32 originX, f32 originY, f32& x, f32& y) const {
    x = originX + m_X * m_Scale;
    y = originY + m_Y * m_Scale;
    if (m_Wobble) {
        // The gem's own coordinates go into the noise, so gems in different places drift out of
        // step, and the different arguments give y a path of its own.
        x += Vek::PerlinNoise3D(m_X + m_WobbleClock, -m_WobbleClock, 1.67f) * 12.0f;
        y += Vek::PerlinNoise3D(-m_WobbleClock, m_Y + m_WobbleClock, 1.67f) * 12.0f;
    }
}

void KryCauldronPrize::StartReveal() {
    // A gem that is already opening keeps its clock, so a second call cannot rewind it.
    if (m_OpenTimer < 0) m_OpenTimer = 0;
}

void KryCauldronPrize::SkipReveal() {
    if (m_OpenTimer >= 0 && m_OpenTimer < kPayOut) m_OpenTimer = kPayOut;
}

void KryCauldronPrize::Collect(KryCauldronPrizeContent& content, f32 x, f32 y) {
    if (content.m_Collected) return;
    content.m_Collected = true;
    KryCharacter* ch = Character();
    if (!ch || content.m_Type == 0) return;
    if (content.m_Type == kKryPrizeGold) {
        PlaySound("sound_kry\\gold_fly.ogg");
        if (KryGetGameHooks().m_StartCauldronGoldenShower) KryGetGameHooks().m_StartCauldronGoldenShower(x, y);
    } else {
        PlaySound("sound_kry\\item_fly.ogg");
    }
    Vek::Root::Get()->Log(Vek::kLogInfo, "REVEAL: %d --> %d", content.m_Type, content.m_Amount);
    ch->ApplyPrize(u8(content.m_Type), u32(std::max(content.m_Amount, 0)), content.m_Card);
}

// Pays without the sounds and the golden shower of Collect, and also runs from the destructor. The
// waves are emptied and the content is marked at the end, so a second call finds nothing to pay.
void KryCauldronPrize::ApplyRemainingContents() {
    KryCharacter* ch = Character();
    for (std::vector<KryCauldronPrizeContent>* wave : {&m_FirstWave, &m_SecondWave})
        for (KryCauldronPrizeContent& c : *wave)
            if (!c.m_Collected && ch && c.m_Type != 0) {
                c.m_Collected = true;
                ch->ApplyPrize(u8(c.m_Type), u32(std::max(c.m_Amount, 0)), c.m_Card);
            }
    m_FirstWave.clear();
    m_SecondWave.clear();
    if (!m_Content.m_Collected && ch && m_Content.m_Type != 0)
        ch->ApplyPrize(u8(m_Content.m_Type), u32(std::max(m_Content.m_Amount, 0)), m_Content.m_Card);
    m_Content.m_Collected = true;
}

void KryCauldronPrize::UpdatePrize(f32 dt, f32 originX, f32 originY) {
    m_WobbleClock = Wrap(m_WobbleClock + dt * 0.5f);
    // The merge and the growth run one after the other, each taking half a second at this rate.
    // Both values start at 1, which means finished. A merge needs m_AppearProgress below 1 as
    // well, or its own clock stands still.
    if (m_AppearProgress < 1) {
        if (m_MergeProgress < 1) {
            m_MergeProgress = std::min(1.0f, m_MergeProgress + dt * 2.0f);
            if (m_MergeProgress >= 1) m_Children.clear();
        } else {
            m_AppearProgress = std::min(1.0f, m_AppearProgress + dt * 2.0f);
        }
    }
    for (const Vek::RefPtr<KryCauldronPrize>& child : m_Children) child->UpdatePrize(dt, originX, originY);
    f32 x = 0, y = 0;
    ScreenPos(originX, originY, x, y);
    if (m_OpenTimer >= 0) {
        const f32 before = m_OpenTimer;
        m_OpenTimer += dt;
        // True in the step that crosses kPayOut: 0.49 before and 0.51 after pays, 0.51 before and
        // 0.53 after does not.
        if (before < kPayOut && m_OpenTimer >= kPayOut) {
            PlaySound(m_Tier == 0 ? "sound_kry\\exp_magic_1.ogg" : "sound_kry\\exp_magic_3.ogg");
            Collect(m_Content, x, y);
            for (std::vector<KryCauldronPrizeContent>* wave : {&m_FirstWave, &m_SecondWave})
                for (size_t i = 0; i < wave->size(); ++i) {
                    // Spreads the wave over an ellipse round the area's centre, not round the gem:
                    // of four contents, the one with i = 1 is a quarter turn on, at originY + 60.
                    const f32 a = 6.2831853f * f32(i) / f32(wave->size());
                    Collect((*wave)[i], originX + std::cos(a) * 90.0f, originY + std::sin(a) * 60.0f);
                }
        }
        m_Glow = std::max(0.0f, m_Glow - dt * 6.0f);
        return;
    }
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const f32 r = kHoverRadius[m_Tier] * m_DrawScale, dx = f32(input.m_CursorX) - x, dy = f32(input.m_CursorY) - y;
    m_Hovered = dx * dx + dy * dy <= r * r;
    // The glow fills in a quarter of a second and fades in a sixth.
    m_Glow = std::clamp(m_Glow + (m_Hovered ? 4.0f : -6.0f) * dt, 0.0f, 1.0f);
}

void KryCauldronPrize::Draw(f32 originX, f32 originY) {
    if (!m_GuiTexture) return;
    f32 x = 0, y = 0;
    ScreenPos(originX, originY, x, y);
    // Until the merge ends the children stand in for the gem, which is not drawn itself. At a
    // progress of 0.5 each has covered half the way and is at 75 percent of its size.
    if (m_MergeProgress < 1) {
        // The children glide into the new gem's place and shrink.
        const f32 e = EaseInOut(m_MergeProgress);
        for (const Vek::RefPtr<KryCauldronPrize>& child : m_Children) {
            f32 cx = 0, cy = 0;
            child->ScreenPos(originX, originY, cx, cy);
            const f32 s = child->m_DrawScale * (1 - 0.5f * e);
            m_GuiTexture->DrawSprite(cx + (x - cx) * e, cy + (y - cy) * e, kGemSprite[child->m_Tier], 0, s, s, 0,
                                     Vek::Color(0xFFFFFFFFu));
        }
        return;
    }
    const f32 s = m_DrawScale * EaseInOut(m_AppearProgress) * (1 + 0.1f * m_Glow);
    m_GuiTexture->DrawSprite(x, y, 545, 0, s, s, 0, Vek::Color(0x80000000u));
    m_GuiTexture->DrawSprite(x, y, kGemSprite[m_Tier], 0, s, s, 0, Vek::Color(0xFFFFFFFFu));
    if (m_Glow > 0) {
        Vek::Graphics::SetBlendMode(2);
        m_GuiTexture->DrawSprite(x, y, kGemSprite[m_Tier], 0, s, s, 0,
                                 Vek::Color((u32(m_Glow * 160.0f) << 24) | 0xFFFFFFu));
        // The blend mode outlives this call, so it is set to 1 for the sprites drawn next.
        Vek::Graphics::SetBlendMode(1);
    }
}

void KryCauldronPrize::DrawContent(f32 originX, f32 originY) {
    if (!m_DungeonTexture || m_OpenTimer < 0) return;
    f32 x = 0, y = 0;
    ScreenPos(originX, originY, x, y);
    // The content rises out of the gem and fades.
    const f32 t = std::clamp((m_OpenTimer - kPayOut * 0.5f) / (kOpened - kPayOut * 0.5f), 0.0f, 1.0f);
    // t goes from 0 at a clock of 0.25 to 1 at 1.2. At 0.725 it is about 0.5, so the icon has lost
    // half its alpha, moved by 20 and grown to 1.5 times its size.
    const u32 alpha = u32(255.0f * (1 - EaseInOut(t)));
    if (alpha == 0) return;
    const f32 s = 1.0f + t;
    m_DungeonTexture->DrawSprite(x, y - 40.0f * t, m_IconSprite, 0, s, s, 0, Vek::Color((alpha << 24) | 0xFFFFFFu));
}

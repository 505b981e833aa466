/*
 * Shows a character's cauldron drops as a pile of gems, gives the gems prizes and collects them.
 * SyncPrizes compares the drops still held with the units in m_Gems and adds the difference,
 * merging gems by threes. MarkAllForSync merely flags cauldrons, and the next UpdateAt outside a
 * collection does the work. RollPrizes fills the gems that exist at that moment, so it belongs
 * after a sync. Collecting swaps the gems for breaking padlocks and then records the drops as
 * taken, since the character's own counter is left alone.
 */
#include "game/gui/look/kry_cauldron.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_fields.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using C = KryCauldron;

constexpr f32 kTwoPi = 6.2831853f;

// The radius, size and animation values are copied into the gems by SyncPrizes, so a change made
// here reaches gems already in the pile at the next sync.
void RegisterProps(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&C::m_GemsAreaYOffset>("Gems area Y offset"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&C::m_GemsAreaRadius>("Gems area radius"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&C::m_GemsSizeScale>("Gems size scale"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&C::m_DrawCauldron>("Draw Cauldron"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&C::m_DrawSteam>("Draw Steam"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&C::m_DrawGems>("Draw Gems"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&C::m_GemsAnimation>("Gems animation"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&C::m_GemsAddingAnimation>("Gems adding animation"));
}

// The live cauldrons, entered by the constructor and removed by the destructor. The pointers own
// nothing. Being a local static, the list exists from its first use, whatever the order of static
// initialisation.
std::vector<KryCauldron*>& List() {
    static std::vector<KryCauldron*> list;
    return list;
}

// Drawn from the engine's generator by the first cauldron: rebuilding the
// same count gives the same layout for the rest of the run.
u32& LayoutSeed() {
    static u32 seed = 0;
    return seed;
}
// A separate flag, because 0 is also a seed that can be drawn.
bool& LayoutSeedDrawn() {
    static bool drawn = false;
    return drawn;
}

// Null without a game or a current character; callers have to test it.
KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

void PlaySound(const char* file, f32 pitch = 1.0f) {
    if (Vek::Audio::IsAvailable())
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
            sounds->PlaySound(VekString(file), 1.0f, 0.0f, pitch);
}

f32 EaseInOut(f32 u) { return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u); }

// The chargeable item cards that the roll has not given yet.
std::vector<IKryCard*> ChargeCandidates(KryCharacter* ch, const std::vector<u32>& won) {
    std::vector<IKryCard*> out;
    for (u32 i = 0; i < ch->GetCardCount(); ++i) {
        IKryCard* c = ch->GetCard(i);
        // Leaves out cards that are full and, on the next line, cards above the character's level.
        // Cards already won are matched by id, not by pointer.
        if (!c || c->GetCardKind() != kKryItemCard || c->GetCharges() >= c->GetChargeCap()) continue;
        if (ch->GetRequiredLevel(c) > ch->m_Level) continue;
        if (std::find(won.begin(), won.end(), u32(c->GetCardId())) == won.end()) out.push_back(c);
    }
    return out;
}

// What one RollPrizes pass has handed out so far, so that later gems depend on earlier ones. The
// card counts run down from the number of candidates; the hit point and mana point counts run up.
struct RollContext {
    std::vector<u32> m_Won;
    u32 m_Magic = 0, m_Legendary = 0;
    u32 m_Health = 0, m_Mana = 0;

    void Count(u8 type, IKryCard* card) {
        if (type == kKryPrizeCharges && card) m_Won.push_back(card->GetCardId());
        if (type == kKryPrizeHitPoints) ++m_Health;
        if (type == kKryPrizeManaPoints) ++m_Mana;
        // The test for zero keeps the unsigned count from wrapping round to a huge number of
        // candidates.
        if (type == kKryPrizeMagicCard && m_Magic > 0) --m_Magic;
        if (type == kKryPrizeLegendaryCard && m_Legendary > 0) --m_Legendary;
    }
};

// Tries for a card charge half the time and gives gold otherwise, also when no card can take a
// charge. It enters the charge into the context itself, so callers must not count it again.
KryCauldronPrizeContent PlainExtra(KryCharacter* ch, RollContext& ctx) {
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    if (random.NextFloat01() < 0.5f) {
        const std::vector<IKryCard*> cards = ChargeCandidates(ch, ctx.m_Won);
        if (!cards.empty()) {
            IKryCard* card = cards[KryUnitIndex(random.NextFloat01(), u32(cards.size()))];
            ctx.Count(kKryPrizeCharges, card);
            return {kKryPrizeCharges, 1, card};
        }
    }
    KryvaneGame* game = KryvaneGame::Get();
    const u32 a = game ? game->m_MaxGoldPile : 0;
    // With a largest pile of 100 the amount is drawn from 40 to 100; without a game it is 0. The
    // cap keeps the unsigned amount within the signed count.
    return {kKryPrizeGold, s32(std::min<u32>(random.NextInRange(u32(0.4f * f32(a)), a), INT32_MAX)), nullptr};
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryCauldron, "KryCauldron",
                    Vek::ClassSpec<KryCauldron>().ByName().Stored().Props(&RegisterProps).Base<Vek::GUIWidget>())

KryCauldron::KryCauldron(const VekString& name, f32 x, f32 y) : Vek::GUIWidget(name, x, y, 0) {
    m_Size = Vek::Point2D_f32(200, 200);
    List().push_back(this);
    if (!LayoutSeedDrawn()) {
        LayoutSeed() = Vek::GetRandomEngine().Next() & 0x7FFFFFFFu;
        LayoutSeedDrawn() = true;
    }
    m_Texture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    m_Steam.Load("effects\\cauldron_steam.vek", true);
    m_Stars.Load("effects\\cauldron_stars.vek", true);
    auto* icon = new Vek::SpriteInfo[1];
    icon[0].m_Texture = m_Texture;
    icon[0].m_Sprite = 330;
    icon[0].m_SpacingBefore = 5.0f;
    // The temporary reference keeps the new array alive until the end of this statement, and so
    // throughout the call.
    SetSpriteInfoArray(Vek::RefPtr<Vek::SpriteInfoArray>(new Vek::SpriteInfoArray(icon, 1)).Get());
    // Comes last because it needs the members set above; the cauldron then has its gems before its
    // first update.
    SyncPrizes();
}

// The gems were built with a pointer to this cauldron, so they are let go while its members still
// exist. Leaving the list keeps MarkAllForSync from reaching a dead object.
KryCauldron::~KryCauldron() {
    m_Padlocks.clear();
    m_Gems.clear();
    std::erase(List(), this);
}

const std::vector<KryCauldron*>& KryCauldron::Instances() { return List(); }

// Setting a flag is cheap, so several calls between two frames cost one sync. Cauldrons with
// m_AutoSync off are passed over.
void KryCauldron::MarkAllForSync() {
    for (KryCauldron* c : List())
        if (c->m_AutoSync) c->m_SyncPending = true;
}

// The effects are moved by the difference, which has to be taken before m_Position gets its new
// value.
void KryCauldron::SetPosition(const Vek::Point3D_f32& position) {
    const f32 dx = position.m_X - m_Position.m_X, dy = position.m_Y - m_Position.m_Y;
    m_Steam.Translate(dx, dy);
    m_Stars.Translate(dx, dy);
    m_Position = position;
}

// The radius is subtracted so that centre plus radius stays at the widget's middle plus
// m_GemsAreaYOffset. With an offset of 40 and a radius of 60 the centre is at -20 and that edge at
// 40; a radius of 50 moves the centre to -10 and leaves the edge at 40.
Vek::Point2D_f32 KryCauldron::GemAreaCentre(f32 x, f32 y) const {
    return {x + m_Position.m_X + m_Size.m_X / 2 + 5.0f,
            y + m_Position.m_Y + m_Size.m_Y / 2 + (m_GemsAreaYOffset - m_GemsAreaRadius)};
}

u32 KryCauldron::HeldDrops() const {
    const KryCharacter* ch = Character();
    if (!ch) return 0;
    const u32 drops = ch->m_CauldronDrops;
    // With 12 drops counted and 9 taken in, 3 are held. If the character is another one, or its
    // counter has fallen below what was taken, the old mark no longer applies and the whole
    // counter counts.
    return m_TakenFrom.Get() == ch && drops >= m_TakenIn ? drops - m_TakenIn : drops;
}

// The pile's worth in drops. SyncPrizes relies on a tier being worth three of the tier below;
// otherwise a merge would change this sum and the pile would no longer match the counter.
u32 KryCauldron::ShownUnits() const {
    u32 units = 0;
    for (const auto& g : m_Gems) units += KryCauldronPrize::kUnits[g->m_Tier];
    return units;
}

// A gem counts once its reveal has finished; one still opening adds nothing.
s32 KryCauldron::GetOpenedUnits() const {
    s32 units = 0;
    for (const auto& g : m_Gems)
        if (g->RevealProgress() >= 1) units += s32(KryCauldronPrize::kUnits[g->m_Tier]);
    return units;
}

// True for an empty pile as well.
bool KryCauldron::AreAllGemsOpen() const {
    return std::all_of(m_Gems.begin(), m_Gems.end(), [](const auto& g) { return g->RevealProgress() >= 1; });
}

// Picks a point in the unit circle, which the gem's scale later stretches to the gem area. The
// radius is drawn evenly, so points lie denser towards the middle.
Vek::Point2D_f32 KryCauldron::PickGemPosition() {
    f32 minDistance = 0.5f;
    for (u32 rejected = 0;;) {
        const f32 r = m_Generator.NextFloat01(), a = m_Generator.NextFloat01() * kTwoPi;
        const f32 x = r * std::cos(a), y = r * std::sin(a);
        const bool close = std::any_of(m_Gems.begin(), m_Gems.end(), [&](const auto& g) {
            const f32 dx = g->m_X - x, dy = g->m_Y - y;
            return dx * dx + dy * dy < minDistance * minDistance;
        });
        if (!close) return {x, y};
        // After 11 rejected points the required distance drops by a tenth, from 0.5 to 0.45 to
        // 0.405 and so on, so that the search also ends in a crowded pile.
        if (++rejected >= 11) {
            minDistance *= 0.9f;
            rejected = 0;
        }
    }
}

// Relies on the pile's order: the three gems to be merged must be the last ones, which holds
// because SyncPrizes merges as soon as it has three. The position is picked before they are
// removed, so the new gem also keeps its distance from them.
void KryCauldron::AddGem(s32 tier, bool animated, Vek::Point2D_f32 centre) {
    Vek::RefPtr<KryCauldronPrize> gem(new KryCauldronPrize(tier, this));
    const Vek::Point2D_f32 p = PickGemPosition();
    gem->m_X = p.m_X;
    gem->m_Y = p.m_Y;
    gem->m_Scale = m_GemsAreaRadius;
    if (tier > 0) {
        // The last three gems of the tier below merge into the new one.
        for (u32 k = 0; k < 3 && !m_Gems.empty(); ++k) {
            // An animated merge keeps the old gems as children of the new one; otherwise the
            // pile's reference to them is simply dropped.
            if (animated) gem->m_Children.push_back(m_Gems.back());
            m_Gems.pop_back();
        }
    }
    if (animated) {
        gem->m_AppearProgress = 0;
        // A gem of the lowest tier has nothing to merge, so its merge counts as done from the
        // start.
        gem->m_MergeProgress = tier > 0 ? 0.0f : 1.0f;
        if (tier == 0)
            if (Vek::EffectManager* effects = Vek::EffectManager::Get()) {
                f32 sx = 0, sy = 0;
                gem->ScreenPos(centre.m_X, centre.m_Y, sx, sy);
                Vek::RefPtr<Vek::EffectInstObj> fx(effects->CreateObjInstance(
                    VekString("effects\\cauldron_new_prize_fx.vek"), VekString("splash"), sx, sy, 0, true, false));
                if (fx)
                    InsertObject(fx.Get(), Vek::kGuiObjects, 0);
                else
                    Vek::Root::Get()->Log(Vek::kLogWarning,
                                          "EffectManager::CreateObjInstance -> Could not load effect: %s",
                                          "effects\\cauldron_new_prize_fx.vek");
            }
    }
    m_Gems.push_back(gem);
}

// Brings the pile in line with the held drops. Missing units are added one at a time, so a pile
// that grew step by step has the same tiers as one built in one go.
void KryCauldron::SyncPrizes() {
    KryCharacter* ch = Character();
    m_AddingInProgress = m_GemsAddingAnimation;
    const u32 target = HeldDrops();
    u32 shown = ShownUnits();
    // Merged gems cannot be taken apart, so a smaller target starts over from an empty pile, with
    // the generator back at the shared seed.
    if (target < shown) {
        m_Gems.clear();
        m_Generator.Seed(LayoutSeed());
        shown = 0;
    }
    // Recovers the loose gems of the two lower tiers from the total. For 14 units: 14 % 3 = 2 of
    // the lowest, (14 % 9) / 3 = 1 of the middle one, and the remaining 9 are one top gem.
    u32 bronze = shown % 3, silver = (shown % 9) / 3;
    const Vek::Point2D_f32 centre = GemAreaCentre(0, 0);
    bool animatedAny = false;
    for (u32 u = shown; u < target; ++u) {
        const bool animated = m_GemsAddingAnimation;
        animatedAny = animatedAny || animated;
        AddGem(0, animated, centre);
        // A single drop can set off both merges: at 8 units there are 2 and 2 loose gems, and the
        // ninth completes three of the lowest, then three of the middle tier, leaving one top gem.
        if (++bronze == 3) {
            AddGem(1, animated, centre);
            bronze = 0;
            if (++silver == 3) {
                AddGem(2, animated, centre);
                silver = 0;
            }
        }
    }
    // Runs over the whole pile, not just the new gems, so that older ones take up changed settings
    // too.
    for (const auto& g : m_Gems) {
        g->m_Wobble = m_GemsAnimation;
        g->m_Scale = m_GemsAreaRadius;
        g->m_DrawScale = m_GemsSizeScale;
    }
    if (ch) SetBallBalance(ch->m_CauldronLifePoints, ch->m_CauldronManaPoints);
    if (animatedAny) PlaySplash();
    // With nothing animated the adding is over at once; otherwise UpdateGems clears the flag when
    // no gem is still appearing.
    if (!animatedAny) m_AddingInProgress = false;
}

void KryCauldron::SetBallBalance(u32 health, u32 mana) {
    // The new fade starts from the mix shown right now, so a change during a running fade does not
    // make the colour jump.
    m_BalanceFrom = m_BalanceFrom + (m_BalanceTarget - m_BalanceFrom) * m_BalanceProgress;
    // The share of mana: 30 health and 10 mana give 0.25. With neither, the middle value avoids a
    // division by zero.
    m_BalanceTarget = health + mana > 0 ? f32(mana) / f32(health + mana) : 0.5f;
    m_BalanceProgress = 0;
}

Vek::Color KryCauldron::GetSteamTint() const {
    const f32 u = 2 * (m_BalanceFrom + (m_BalanceTarget - m_BalanceFrom) * m_BalanceProgress);
    // Eases the mix at both ends: a balance of 0.25 gives u = 0.5 and e = 0.125, 0.5 gives 0.5,
    // and 1 gives 1. Health pulls towards the red tint, mana towards the blue one.
    const f32 e = u < 1 ? u * u / 2 : -((u - 1) * (u - 3) - 1) / 2;
    return Vek::Color(0xFFFF4848u).Lerp(Vek::Color(0xFF6060FFu), e);
}

// Called once per sync, however many gems were added. The effect becomes a member object, which
// UpdateAt advances and RenderAt draws.
void KryCauldron::PlaySplash() {
    Vek::EffectManager* effects = Vek::EffectManager::Get();
    if (!effects) return;
    const Vek::Point3D_f32 at(m_Position.m_X + m_Size.m_X / 2, m_Position.m_Y + m_Size.m_Y / 2 - 25, 0);
    Vek::RefPtr<Vek::EffectInstObj> fx(effects->CreateObjInstance(VekString("effects\\cauldron_splash_fx.vek"),
                                                                  VekString("splash"), at.m_X, at.m_Y, 0, true, false));
    if (fx)
        InsertObject(fx.Get(), Vek::kGuiObjects, 0);
    else
        Vek::Root::Get()->Log(Vek::kLogWarning, "EffectManager::CreateObjInstance -> Could not load effect: %s",
                              "effects\\cauldron_splash_fx.vek");
}

// Goes through the gems in pile order with one shared context, so the outcome of a gem depends on
// those before it. Without a character the gems keep what they have.
void KryCauldron::RollPrizes() {
    KryCharacter* ch = Character();
    if (!ch) return;
    Vek::LogScope scope(Vek::kLogInfo, "PRIZE");
    RollContext ctx;
    ctx.m_Magic = ch->CountVariantCandidates(1);
    ctx.m_Legendary = ch->CountVariantCandidates(2);
    for (const Vek::RefPtr<KryCauldronPrize>& gem : m_Gems) {
        u8 type = 0;
        u32 count = 0;
        IKryCard* card = nullptr;
        if (gem->m_Tier == 0)
            ch->GetRandomPrizeBronze(type, count, card, ctx.m_Won);
        else if (gem->m_Tier == 1)
            ch->GetRandomPrizeSilver(type, count, card);
        else
            ch->GetRandomPrizeGold(type, count, card, ctx.m_Magic, ctx.m_Legendary, ctx.m_Health, ctx.m_Mana);
        gem->m_Content.Set(type, s32(std::min<u32>(count, INT32_MAX)), card);
        // A sprite of 0 means there is none for this content, and the gem keeps its present icon.
        if (const u32 sprite = KryCauldronPrize::GetContentSprite(type, gem->m_Tier, card)) gem->m_IconSprite = sprite;
        ctx.Count(type, card);
        // Rolling again replaces the extras instead of adding to them.
        gem->m_FirstWave.clear();
        gem->m_SecondWave.clear();
        // A middle gem gets 3 plain extras; a top gem gets 3 prizes of the middle kind and 9 plain
        // ones, matching the gems that were merged into it.
        if (gem->m_Tier == 1) {
            for (u32 k = 0; k < 3; ++k) gem->m_FirstWave.push_back(PlainExtra(ch, ctx));
        } else if (gem->m_Tier == 2) {
            for (u32 k = 0; k < 3; ++k) {
                // Reuses the variables of the gem's own prize, which is why that prize was stored
                // and counted first. These prizes need their own Count call, unlike those from
                // PlainExtra.
                ch->GetRandomPrizeSilver(type, count, card);
                gem->m_FirstWave.emplace_back(type, s32(std::min<u32>(count, INT32_MAX)), card);
                ctx.Count(type, card);
            }
            for (u32 k = 0; k < 9; ++k) gem->m_SecondWave.push_back(PlainExtra(ch, ctx));
        }
    }
}

// Takes the lowest tier that still has a closed gem and picks one of its gems at random, so higher
// tiers open last. With no closed gem left it does nothing.
void KryCauldron::OpenRandomGem() {
    std::vector<KryCauldronPrize*> byTier[3];
    for (const auto& g : m_Gems)
        if (!g->IsOpen()) byTier[g->m_Tier].push_back(g.Get());
    for (std::vector<KryCauldronPrize*>& closed : byTier) {
        if (closed.empty()) continue;
        closed[KryUnitIndex(Vek::GetRandomEngine().NextFloat01(), u32(closed.size()))]->StartReveal();
        return;
    }
}

void KryCauldron::StartCollecting() {
    m_Collecting = true;
    // A negative timer tells UpdateCollecting that the padlocks have yet to be built.
    m_CollectTimer = -1;
}

void KryCauldron::UpdateCollecting(VekTime dt, Vek::Point2D_f32 centre) {
    if (m_CollectTimer < 0) {
        m_Padlocks.clear();
        // Built from the back, so padlock 0 stands for the last gem and the lowest tiers break
        // first. RenderAt walks the padlocks backwards to keep the pile's drawing order.
        for (size_t i = m_Gems.size(); i-- > 0;) {
            const KryCauldronPrize* gem = m_Gems[i].Get();
            char name[16];
            std::snprintf(name, sizeof name, "prize_%02d", unsigned(i % 100));
            f32 x = 0, y = 0;
            gem->ScreenPos(centre.m_X, centre.m_Y, x, y);
            const f32 scale = kPadlockScale[gem->m_Tier];
            // The lock gets its full screen position, so it is later updated and drawn with a zero
            // offset. It has no parent here and m_Padlocks holds it; with AutoRelease off it stays
            // there to be counted when finished.
            Vek::RefPtr<KryBreakWidget> lock(new KryBreakWidget(
                VekString(name), "textures\\gui_kry.tex", "textures\\gui_kry.tex",
                KryCauldronPrize::kGemSprite[gem->m_Tier], 550, scale, x, y, 0, 0xFFFFFFFFu, 0, scale, scale));
            m_Padlocks.push_back(lock);
        }
        m_PadlockBroken.assign(m_Padlocks.size(), false);
        m_CollectTimer = 0;
    }
    m_CollectTimer += dt;
    size_t finished = 0;
    for (size_t i = 0; i < m_Padlocks.size(); ++i) {
        KryBreakWidget* lock = m_Padlocks[i].Get();
        lock->UpdateAt(dt, 0, 0, 0);
        // HasShattered stays true after the break, so the entry in m_PadlockBroken limits the
        // sound to one per lock.
        if (lock->HasShattered() && !m_PadlockBroken[i]) {
            m_PadlockBroken[i] = true;
            u32 k = 0;
            // Counts the locks before this one with the same sprite that have already shattered.
            // Each raises the pitch by a semitone: 0 gives 1.0, 3 about 1.19 and 12 gives 2.0.
            for (size_t j = 0; j < i; ++j) k += m_PadlockBroken[j] && m_Padlocks[j]->m_SpriteId == lock->m_SpriteId;
            const char* sound = lock->m_SpriteId == 472   ? "sound_kry\\exp_magic_1.ogg"
                                : lock->m_SpriteId == 515 ? "sound_kry\\exp_magic_2.ogg"
                                                          : "sound_kry\\exp_magic_3.ogg";
            PlaySound(sound, std::pow(2.0f, f32(k) / 12.0f));
        }
        // Starts the locks an eighth of a second apart; lock 8 starts once a second has passed.
        if (!lock->IsBreaking() && !lock->IsFinished() && m_CollectTimer > 0.125f * f32(i)) lock->PlayLockLoad();
        finished += lock->IsFinished();
    }
    // An empty pile passes this test at once, so collecting nothing ends in the same update.
    if (finished < m_Padlocks.size()) return;
    m_Collecting = false;
    m_Padlocks.clear();
    m_PadlockBroken.clear();
    // The character's counters stay as they are: the barmaid sells what the
    // cauldron took in.
    KryCharacter* ch = Character();
    m_TakenFrom.Reset(ch);
    // From here on HeldDrops is 0 for this character, so the sync below empties the pile. It must
    // come after both marks are set, or the collected gems would stay.
    m_TakenIn = ch ? ch->m_CauldronDrops : 0;
    SyncPrizes();
    m_SyncPending = false;
}

void KryCauldron::UpdateGems(VekTime dt, Vek::Point2D_f32 centre) {
    // Worked out afresh at each update: the active gem is one that has been opened but whose
    // reveal is still running.
    m_ActiveGem.Reset(nullptr);
    bool appearing = false;
    KryCauldronPrize* hovered = nullptr;
    for (size_t i = m_Gems.size(); i-- > 0;) {
        KryCauldronPrize* gem = m_Gems[i].Get();
        gem->UpdatePrize(dt, centre.m_X, centre.m_Y);
        appearing = appearing || gem->m_AppearProgress < 1;
        if (gem->IsOpen() && gem->RevealProgress() < 1) m_ActiveGem.Reset(gem);
        // The walk runs from the last gem, which is drawn on top, so where gems overlap the upper
        // one takes the hover.
        if (!hovered && !gem->IsOpen() && gem->m_Hovered) hovered = gem;
    }
    // The next gem waits until the fade left by a higher-tier gem has nearly gone, about 0.9 s
    // from a full fade, since it falls by 1 per second.
    if (m_AutoOpen && !m_ActiveGem && m_OpenFade <= 0.1f) OpenRandomGem();
    KryvaneGame* game = KryvaneGame::Get();
    // One press does one thing: with no reveal running it opens the hovered gem, otherwise it
    // skips the running reveal.
    if (game && game->IsActionPressed(0) && !Vek::Root::Get()->GetInput().m_InputBlocked) {
        if (!m_ActiveGem && hovered) {
            hovered->StartReveal();
            PlaySound("sound_kry\\other_click.ogg");
        } else if (KryCauldronPrize* active = m_ActiveGem.Get()) {
            active->SkipReveal();
        }
    }
    if (m_AddingInProgress && !appearing) m_AddingInProgress = false;
}

bool KryCauldron::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (!m_Texture) return true;
    // A sync during collecting would change the gems that the padlocks stand for, so it is held
    // back; the flag stays set until the collection's own sync clears it.
    if (m_SyncPending && !m_Collecting) {
        SyncPrizes();
        m_SyncPending = false;
    }
    // Brings both shake offsets back to zero, faster when they are large: at 10 the speed is 10 *
    // 2 + 200 = 220 per second. The max and min stop them at zero, so they do not swing past it.
    for (f32* s : {&m_Shake.m_X, &m_Shake.m_Y}) {
        const f32 step = (std::fabs(*s) * 2 + 200) * dt;
        *s = *s > 0 ? std::max(0.0f, *s - step) : std::min(0.0f, *s + step);
    }
    const Vek::Point2D_f32 centre = GemAreaCentre(x, y);
    if (m_Collecting) UpdateCollecting(dt, centre);
    UpdateGems(dt, centre);
    const KryCauldronPrize* active = m_ActiveGem.Get();
    // Rises over one second while a gem above the lowest tier is opening and falls again
    // afterwards; a lowest-tier gem does not raise it.
    m_OpenFade = std::clamp(m_OpenFade + (active && active->m_Tier > 0 ? dt : -dt), 0.0f, 1.0f);
    m_Clock += dt;
    // Keeps the clock small, so that a frame's short step is not lost to f32 rounding.
    if (m_Clock > 1000.0f) m_Clock -= 1000.0f;
    m_BalanceProgress = std::min(1.0f, m_BalanceProgress + dt);
    const f32 cx = x + m_Position.m_X + m_Size.m_X / 2, cy = y + m_Position.m_Y + m_Size.m_Y / 2;
    m_Steam.Update(dt * 0.25f, cx, cy - 27);
    m_Stars.Update(dt * 0.34f, centre.m_X, centre.m_Y);
    // The group's own walk: it starts each frame afresh after a member left.
    m_Objects.Update(dt);
    return true;
}

// Draws from back to front: the cauldron's back with its glow, steam, stars, gems or padlocks, the
// effect objects, the contents of opened gems, and at last the front sprite over everything.
bool KryCauldron::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (!m_Texture) return true;
    const f32 cx = x + m_Position.m_X + m_Size.m_X / 2, cy = y + m_Position.m_Y + m_Size.m_Y / 2;
    const Vek::Point2D_f32 g = GemAreaCentre(x, y);
    if (m_DrawCauldron) {
        m_Texture->DrawSprite(cx, cy, 547, -m_TiltAngle, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
        Vek::Graphics::SetBlendMode(2);
        // Brings the noise from about -1..1 to 0..1 for use as the glow's alpha: 0.5 becomes 127.
        // The clamp below catches values slightly outside, which would spill over the alpha byte.
        const f32 v = (Vek::PerlinNoise3D(0.33f - m_Clock, 0.5f, 0.13f) + 1) / 2;
        m_Texture->DrawSprite(cx, cy, 549, -m_TiltAngle, 1, 1, 0, Vek::Color(0x7FFFFFFFu));
        m_Texture->DrawSprite(cx, cy, 549, -m_TiltAngle, 1, 1, 0,
                              Vek::Color((u32(std::clamp(v, 0.0f, 1.0f) * 255.0f) << 24) | 0xFFFFFFu));
        Vek::Graphics::SetBlendMode(1);
    }
    if (m_DrawSteam) {
        // The steam takes the colour of the balls thrown in.
        const u32 mode = Vek::Graphics::GetTextureCombineMode();
        // The combine mode and constant colour are shared render state, so both are saved here and
        // put back after the steam; otherwise later sprites would be tinted too.
        const u32 constant = Vek::Graphics::GetTextureConstantColor();
        Vek::Graphics::SetTextureCombineMode(3);
        Vek::Graphics::SetTextureConstantColor(GetSteamTint().m_Value);
        m_Steam.Draw(cx, cy - 27, 1.0f);
        Vek::Graphics::SetTextureConstantColor(constant);
        Vek::Graphics::SetTextureCombineMode(mode);
    }
    if (m_DrawGems) {
        m_Stars.Draw(g.m_X, g.m_Y, 1.0f - m_OpenFade);
        if (m_Collecting) {
            for (size_t i = m_Padlocks.size(); i-- > 0;) m_Padlocks[i]->Draw(0, 0, 0);
        } else {
            // A gem passes from Draw to DrawContent once its open timer reaches 0.5, and so moves
            // from below the effect objects to above them.
            for (const auto& gem : m_Gems)
                if (gem->m_OpenTimer < 0.5f) gem->Draw(g.m_X, g.m_Y);
        }
    }
    for (Vek::Object* o : m_Objects.Members())
        if (auto* app = Vek::VekCast<Vek::AppObject>(o)) app->Render(dt);
    if (m_DrawGems && !m_Collecting)
        for (const auto& gem : m_Gems)
            if (gem->m_OpenTimer >= 0.5f) gem->DrawContent(g.m_X, g.m_Y);
    if (m_DrawCauldron) m_Texture->DrawSprite(cx, cy, 548, -m_TiltAngle, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    return true;
}

// The hook is a static function rather than a cauldron's method, so it can be called with no
// cauldron alive; the list is then empty and nothing happens.
void KryInstallCauldronWidgets() { KryGetCharacterRunHooks().m_RefreshCauldronWidgets = &KryCauldron::MarkAllForSync; }

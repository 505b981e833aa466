/*
 * Chooses the whole hand up front and then plays it out in timed steps. KryStartCardImposing runs
 * PickCards before the sequence enters the HUD layer; Update then calls EmptySlot once per step
 * until the open slots are through, and DealCard once per step until m_Cards is empty. The list
 * holds card ids, which DealCard looks up again when their turn comes, so a card gone meanwhile is
 * passed over. Hero and bar widgets are fetched afresh as well, and either may be null.
 */
#include "game/npc/kry_lock_card_sequence.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryLockCardSequence, "KryLockCardSequence",
                    Vek::ClassSpec<KryLockCardSequence>().Base<Vek::AppObject>())

namespace {

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

KryCardWidget* BarWidget(s32 slot) {
    auto bar = KryGetCardHooks().m_BarWidget;
    return bar ? bar(slot) : nullptr;
}

// The cap at kCardSlots keeps the loops over m_CardSlots inside the array. The hero must not be
// null here.
s32 OpenSlots(const KryCharacter* hero) { return std::min<s32>(hero->m_OpenCardSlots, KryCharacter::kCardSlots); }

// A card the hero may hold in the bar now: not in the grave, identified,
// and for a magic or legendary variant the level it asks for.
bool IsCandidate(const KryCard* card, const KryCharacter* hero) {
    if (!card || card->m_PreDeathSlot >= 0) return false;
    const KryCardVariant* variant = card->GetCurrentVariant();
    if (!variant || variant->GetState() <= 1) return false;
    // Rarity 1 asks for three levels more than the card itself, rarity 2 for five: a card of
    // requirement 10 and rarity 2 needs a hero of level 15.
    const u32 extra = variant->GetRarity() == 1 ? 3 : variant->GetRarity() == 2 ? 5 : 0;
    return u32(card->GetReq()) + extra <= hero->m_Level;
}

}  // namespace

KryLockCardSequence::KryLockCardSequence() : Vek::AppObject("locker") {}

KryLockCardSequence::~KryLockCardSequence() = default;

void KryLockCardSequence::PickCards() {
    m_Cards.clear();
    KryCharacter* hero = Hero();
    if (!hero) return;
    const KryFlexiGame* open = hero->GetOpenGame();
    const s32 level = open ? s32(open->m_FreeplayLevel) : 0;
    // With m_ModeFlag 0 the hand is the level less one, but at least 1, so level 5 gives 4 cards.
    // Otherwise levels up to 2 give 2 cards, level 3 gives 3 and higher ones 5.
    s32 n = hero->m_ModeFlag == 0 ? (level > 2 ? level - 1 : 1) : (level == 3 ? 3 : level > 3 ? 5 : 2);
    n = std::min(n, OpenSlots(hero));
    std::vector<u32> ids;
    for (u32 i = 0; i < hero->GetCardCount(); ++i)
        if (const auto* card = dynamic_cast<const KryCard*>(hero->GetCard(i)); IsCandidate(card, hero))
            ids.push_back(card->GetCardId());
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    for (size_t i = ids.size(); i > 1; --i) std::swap(ids[i - 1], ids[random.NextBelow(u32(i))]);
    s32 budget = s32(0.8f * f32(hero->GetEffectiveMaxMana()));
    for (size_t i = ids.size(); i-- > 0 && n > 0;) {
        if (const auto* artifact = Vek::VekCast<KryArtifactCard>(hero->GetCardById(ids[i]))) {
            // With a maximum mana of 100 the budget is 80: an artifact of 50 leaves 30, and
            // another of exactly 30 is then passed over without using up one of the n places.
            const s32 value = artifact->GetLevelValue(nullptr);
            if (value >= budget) continue;
            budget -= value;
        }
        m_Cards.push_back(ids[i]);
        --n;
    }
    Vek::Log(Vek::kLogInfo, "KryLockCardSequence -> %u cards imposed at freeplay level %d", unsigned(m_Cards.size()),
             level);
}

void KryLockCardSequence::EmptySlot(s32 slot) {
    KryCharacter* hero = Hero();
    KryCardWidget* widget = BarWidget(slot);
    if (widget) widget->LaunchFlyingCopy();
    if (hero && hero->m_CardSlots[slot]) hero->SetCardSlot(slot, nullptr, nullptr, 0, false, false);
    if (widget) widget->SetCard(nullptr);
}

void KryLockCardSequence::DealCard(u32 id) {
    KryCharacter* hero = Hero();
    auto* card = hero ? dynamic_cast<KryCard*>(hero->GetCardById(id)) : nullptr;
    if (!card) return;
    const s32 open = OpenSlots(hero);
    s32 slot = -1;
    // Artifacts fill the bar from its last open slot down, other cards from the first one up.
    if (auto* artifact = Vek::VekCast<KryArtifactCard>(card)) {
        for (s32 k = open - 1; k >= 0 && slot < 0; --k)
            if (!hero->m_CardSlots[k]) slot = k;
        const u16 value = artifact->GetLevelValue(nullptr);
        if (hero->m_Mana < value) hero->m_Mana = value;
    } else {
        for (s32 k = 0; k < open && slot < 0; ++k)
            if (!hero->m_CardSlots[k]) slot = k;
    }
    KryCardWidget* widget = slot >= 0 ? BarWidget(slot) : nullptr;
    if (widget && widget->CanAssignToFreeSlot(card, true))
        hero->SetCardSlot(slot, card, widget, -kStepTime, false, false);
    card->m_Imposed = true;
}

bool KryLockCardSequence::Finish() {
    Vek::RefPtr<KryLockCardSequence> hold(this);
    Vek::Log(Vek::kLogInfo, "KryLockCardSequence -> the hand is dealt");
    const KryGameHooks& hooks = KryGetGameHooks();
    if (hooks.m_ShowTutorial && !(hooks.m_IsTutorialSeen && hooks.m_IsTutorialSeen(kTutorial)))
        hooks.m_ShowTutorial(kTutorial, 0);
    RemoveFromParents();
    return false;
}

bool KryLockCardSequence::Update(VekTime dt) {
    // RemoveFromParents may drop the last reference to this object, so a local one keeps it alive
    // until the return.
    Vek::RefPtr<KryLockCardSequence> hold(this);
    // No act of the player's while the hand is dealt.
    Vek::Root::Get()->GetInput().BlockForFrame();
    KryCharacter* hero = Hero();
    m_Timer += f32(dt);
    if (m_Timer <= kStepTime) return true;
    // The surplus over the step time is dropped, so one update makes at most one step, however
    // long the frame took.
    m_Timer = 0;
    if (m_Phase == 0) {
        if (hero && m_Slot < OpenSlots(hero)) EmptySlot(m_Slot);
        // With three open slots the third step clears slot 2 and switches the phase; the fourth
        // deals the first card.
        if (!hero || ++m_Slot >= OpenSlots(hero)) m_Phase = 1;
        return true;
    }
    // The list is empty here when PickCards chose nothing: the sequence then leaves without the
    // tutorial that Finish may show.
    if (m_Cards.empty()) {
        RemoveFromParents();
        return false;
    }
    const u32 id = m_Cards.back();
    m_Cards.pop_back();
    DealCard(id);
    return m_Cards.empty() ? Finish() : true;
}

bool KryStartCardImposing() {
    auto layer = KryGetGameHooks().m_HudLayer;
    Vek::AppObject* hud = layer ? layer() : nullptr;
    if (!hud || KryLockCardSequence::Get()) {
        Vek::Log(Vek::kLogError, "KryLockCardSequence -> start: %s", hud ? "one runs already" : "no HUD layer");
        return false;
    }
    Vek::RefPtr<KryLockCardSequence> sequence(new KryLockCardSequence());
    sequence->PickCards();
    hud->InsertObject(sequence.Get(), VEK_GROUP_DEFAULT, 0);
    return true;
}

/*
 * Keeps a list of doomed cards, each with its own timer, and plays every entry out before the real
 * card pays. Update moves the entries, starts burst effects and takes finished entries off the
 * list; Render draws whatever the list and the effects hold at that moment. The loss itself goes
 * through DestroyEntry, which finds the character's card again by id, so the weak pointer in an
 * entry serves only the drawing. The destructor settles entries that are still waiting. Once the
 * list is empty the object stays for about a second more and then leaves its parents.
 */
#include "game/cards/kry_destroy_card_sequence.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryDestroyCardSequence, "KryDestroyCardSequence",
                    Vek::ClassSpec<KryDestroyCardSequence>().Base<Vek::AppObject>())

namespace {

// Null without a game, without a current character, or when the id yields no KryCard, so callers
// have to test the result.
KryCard* CharacterCard(u8 id) {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    KryCharacter* ch = game ? game->m_CurrentCharacter : nullptr;
    return ch ? dynamic_cast<KryCard*>(ch->GetCardById(id)) : nullptr;
}

// The card's picture where no card widget draws it: its drop on the floor
// ("textures\dungeon.tex": 123 artifact, 125 item, 127 spell, 129 rare), twice as big.
void DrawCardPicture(Vek::Texture* texture, KryCard* card, const Vek::Point3D_f32& at, f32 rotation, f32 alpha) {
    // A card that is gone draws nothing here, though its entry goes on running.
    if (!texture || !card) return;
    const bool rare = card->GetCurrentVariant() && card->GetCurrentVariant()->m_Rarity != 0;
    // Rarity wins over kind. Otherwise the kinds lie two sprites apart: kind 2 gives 123 + 4 =
    // 127.
    const u32 sprite = rare ? 129 : 123 + 2 * u32(card->GetKind());
    texture->DrawSprite(at.m_X, at.m_Y, sprite, rotation, 2.0f, 2.0f, 0,
                        Vek::Color(255, 255, 255, Vek::Color::ToChannel(255.0f * alpha)));
}

}  // namespace

KryDestroyCardSequence::KryDestroyCardSequence() : Vek::AppObject("destroyer") {
    if (Vek::TextureManager* textures = Vek::TextureManager::Get()) {
        Vek::Texture* t = textures->GetResource(VekString("textures\\dungeon.tex"), true);
        // The member takes its own reference before Release gives back the one from GetResource;
        // the other order could free the texture in between.
        m_Texture = t;
        if (t) t->Release();
    }
}

KryDestroyCardSequence::~KryDestroyCardSequence() {
    // An early end doesn't spare the cards. Entries that Update has finished are already off the
    // list, so none is charged twice.
    for (const Entry& e : m_Cards) DestroyEntry(e);
    m_Cards.clear();
    m_Effects.clear();
}

f32 KryDestroyCardSequence::Ease(f32 u) { return u < 1.0f ? 0.5f * u * u : -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f); }

void KryDestroyCardSequence::AddCard(KryCard* card, Vek::Point3D_f32 slotPosition) {
    if (!card) return;
    Entry e;
    e.m_Card = card;
    e.m_CardId = card->m_Id;
    e.m_Start = e.m_Position = slotPosition;
    // Cards added later start further on: the last one bursts first.
    e.m_Timer = 0.3f * f32(m_Cards.size());
    m_Cards.push_back(e);
}

void KryDestroyCardSequence::DestroyCard(KryCard* card, KryCardVariant* variant) {
    if (!card) return;
    // Keeps the card alive until its last field is written, whatever the variant change lets go
    // of.
    Vek::RefPtr<KryCard> hold(card);
    // Must come before the charges: the limit below is read from the variant that is current after
    // this call. With 5 charges and a new maximum of 3, the item keeps 3.
    card->SetVariantState(0, variant);
    if (auto* item = Vek::VekCast<KryItemCard>(card))
        item->SetCharges(item->GetCurrentVariant() ? std::min(item->m_Charges, item->GetMaxCharges(nullptr)) : u8(1));
    card->m_PreDeathSlot = -1;
    card->m_Imposed = false;
}

void KryDestroyCardSequence::DestroyEntry(const Entry& e) {
    if (KryCard* card = CharacterCard(e.m_CardId)) DestroyCard(card, card->GetCurrentVariant());
}

bool KryDestroyCardSequence::Update(VekTime dt) {
    // RemoveFromParents below may drop the last outside reference; this one keeps the object valid
    // until the return.
    Vek::RefPtr<KryDestroyCardSequence> hold(this);
    for (Entry& e : m_Cards) {
        const f32 old = e.m_Timer;
        e.m_Timer += dt;
        // The climb takes one second and covers 200 units: at 0.5 s Ease(1) is 0.5, so the card is
        // 100 up. The cap at 1 then holds it there.
        const f32 ease = Ease(2.0f * std::min(e.m_Timer, 1.0f));
        e.m_Position = {e.m_Start.m_X, e.m_Start.m_Y - 200.0f * ease, e.m_Start.m_Z};
        e.m_Rotation = -Ease(2.0f * e.m_Tilt);
        // Tests the crossing of 1, not the value, so a step from 0.98 to 1.02 starts the effect
        // and later frames don't repeat it.
        if (old <= 1.0f && e.m_Timer > 1.0f)
            if (Vek::EffectManager* effects = Vek::EffectManager::Get()) {
                Vek::RefPtr<Vek::EffectInstObj> fx(effects->CreateObjInstance(
                    "effects\\card_daredevil_dest.vek", "", e.m_Position.m_X, e.m_Position.m_Y, 0, false, false));
                if (fx) m_Effects.push_back(fx);
            }
        // Fades out within an eighth of a second: at 1.55 the alpha is 0.6, from 1.625 on it is 0.
        if (e.m_Timer > 1.5f) e.m_Alpha = std::max(0.0f, 1.0f - (e.m_Timer - 1.5f) * 8.0f);
    }
    for (const Vek::RefPtr<Vek::EffectInstObj>& fx : m_Effects) fx->Update(dt);
    // Runs backwards, so an erase shifts only entries that were already looked at.
    for (size_t i = m_Cards.size(); i-- > 0;)
        if (m_Cards[i].m_Timer > 2.0f) {
            // Copied and erased first, so the entry is off the list before its card changes.
            const Entry e = m_Cards[i];
            m_Cards.erase(m_Cards.begin() + std::ptrdiff_t(i));
            DestroyEntry(e);
        }
    if (!m_Cards.empty()) {
        // No act of the player's while cards are being destroyed.
        Vek::Root::Get()->GetInput().BlockForFrame();
        return true;
    }
    // Counts only while no card is left, which gives the effects time to play out.
    m_ClosingTime += dt;
    if (m_ClosingTime > 1.0f) {
        RemoveFromParents();
        return false;
    }
    return true;
}

bool KryDestroyCardSequence::Render(VekTime dt) {
    auto draw = KryGetCardHooks().m_DrawCard;
    for (const Entry& e : m_Cards) {
        KryCard* card = e.m_Card.Get();
        if (draw)
            draw(card, e.m_Position.m_X, e.m_Position.m_Y, e.m_Rotation, e.m_Alpha);
        else
            DrawCardPicture(m_Texture.Get(), card, e.m_Position, e.m_Rotation, e.m_Alpha);
    }
    for (const Vek::RefPtr<Vek::EffectInstObj>& fx : m_Effects) fx->Render(dt);
    return true;
}

KryDestroyCardSequence* KryStartCardDestruction() {
    if (KryDestroyCardSequence* running = KryDestroyCardSequence::Get()) {
        Vek::Log(Vek::kLogError, "Card destruction singleton exists");
        return running;
    }
    auto layer = KryGetGameHooks().m_HudLayer;
    Vek::AppObject* hud = layer ? layer() : nullptr;
    Vek::RefPtr<KryDestroyCardSequence> sequence(new KryDestroyCardSequence());
    // The HUD layer has to hold the object from here on, as the local reference ends with this
    // function. Without a layer that reference was the only one: the new sequence dies and the
    // caller gets null.
    if (hud) hud->InsertObject(sequence.Get(), VEK_GROUP_DEFAULT, 1);
    return hud ? sequence.Get() : nullptr;
}

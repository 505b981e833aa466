#pragma once
// The loss of slotted cards at the hero's death in the hardest freeplay
// games: a copy of each doomed card rises out of its slot, bursts and fades,
// and at the end of its animation the card loses its current variant. The
// lower bar chooses the cards and hands each slot over; one sequence at a
// time; input is held back while cards are being destroyed.

#include "engine/core/object/app_object.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"

#include <vector>

namespace Vek {
class EffectInstObj;
class Texture;
}  // namespace Vek

class KryCard;
class KryCardVariant;

class KryDestroyCardSequence : public Vek::AppObject, public Vek::SingletonEx<KryDestroyCardSequence> {
    VEK_DECLARE_CLASS(KryDestroyCardSequence)
    KryDestroyCardSequence();
    // Every card still in the sequence is destroyed now.
    ~KryDestroyCardSequence() override;
    static KryDestroyCardSequence* Get() { return Vek::SingletonEx<KryDestroyCardSequence>::Get(); }

    // The card of a lower-bar slot at the slot's screen point; the timer of
    // the i-th card added starts at 0.3 i.
    void AddCard(KryCard* card, Vek::Point3D_f32 slotPosition);
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    // The variant goes (the card picks another current one); an item keeps
    // at most the charges of its new level (1 without a variant); the death
    // slot and the imposed mark are cleared.
    static void DestroyCard(KryCard* card, KryCardVariant* variant);
    // 0.5 u^2 below 1, -0.5 ((u - 1)(u - 3) - 1) from 1: 0 at 0, 1 at 2.
    static f32 Ease(f32 u);

    struct Entry {
        Vek::WeakPtr<KryCard> m_Card;
        u8 m_CardId = 255;
        Vek::Point3D_f32 m_Start;
        Vek::Point3D_f32 m_Position;
        f32 m_Tilt = 0;
        f32 m_Rotation = 0;
        f32 m_Timer = 0;
        f32 m_Alpha = 1.0f;
    };
    Vek::RefPtr<Vek::Texture> m_Texture;
    std::vector<Vek::RefPtr<Vek::EffectInstObj>> m_Effects;
    std::vector<Entry> m_Cards;
    f32 m_ClosingTime = 0;

private:
    // The character's card of the entry's id, with its current variant.
    static void DestroyEntry(const Entry& entry);
};

// The lower bar's way in: the running sequence, else a new one in the HUD
// layer (logged when one runs already).
KryDestroyCardSequence* KryStartCardDestruction();

#pragma once
// The imposed hand of a freeplay run: the sequence empties every open slot
// of the lower bar one after another, 0.2 s apart, then deals cards chosen
// at random from the hero's usable ones into the slots, each marked
// Imposed, and removes itself from the HUD layer. It takes all input while
// it runs. At most one exists.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"

#include <vector>

class KryLockCardSequence : public Vek::AppObject, public Vek::SingletonEx<KryLockCardSequence> {
    VEK_DECLARE_CLASS(KryLockCardSequence)
    static constexpr f32 kStepTime = 0.2f;
    static constexpr u32 kTutorial = 129;

    KryLockCardSequence();
    ~KryLockCardSequence() override;
    static KryLockCardSequence* Get() { return Vek::SingletonEx<KryLockCardSequence>::Get(); }

    // Chooses the cards to deal by the open game's freeplay level and the
    // hero's mode: artifacts only while their mana fits 80 % of the hero's.
    void PickCards();
    // True while running; false on the step that removes it.
    bool Update(VekTime dt) override;

    s32 m_Phase = 0;
    f32 m_Timer = 0;
    s32 m_Slot = 0;
    // The last is dealt first.
    std::vector<u32> m_Cards;

private:
    void EmptySlot(s32 slot);
    void DealCard(u32 id);
    bool Finish();
};

// Starts the imposed hand on the HUD layer; false without one or while one runs.
bool KryStartCardImposing();

#pragma once
// A drop lying on the dungeon floor: gold, a card, a charge, a scroll, keys
// or ingredients. One small pooled object for all of them; its kind byte
// decides the sprite and what picking it up does. It appears in an arc
// (appear 0..1 in 0.4 s; a negative start delays it) and is picked up when
// the hero hovers it within reach: gold at once, the others on a click.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryDropObj : public KryDungObj, public KryIDrop {
    VEK_DECLARE_CLASS(KryDropObj)
    static constexpr u32 kPoolChunk = 32;
    // Wall collision, main pass, saved, player step.
    static constexpr u32 kDropFlags = 0x1109;
    // Appear progress per second.
    static constexpr f32 kAppearRate = 2.5f;
    // Drop kinds.
    enum Kind : u8 {
        kGoldCoin = 0,
        kGoldLarge = 3,
        kChalice = 4,
        kChaliceLarge = 5,
        kCard = 6,
        kCardCharge = 7,
        kCardUpgrade = 8,
        kStar = 16,
        kLegendaryCard = 19,
    };

    KryDropObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    u8 GetDropKind() const override { return m_Kind; }
    Vek::Object* GetCard() const override { return m_Card.Get(); }
    // "pick_up_card" for card drops, "pick_up_crap" for a single coin, else
    // "pick_up_gold".
    VekString GetPickUpText() const override;

    // Gold of the amount: a coin, piles by the game's gold-pile limits, or
    // chalices.
    void SetGoldAmount(u16 amount);
    // A card drop of the card: kind 7 (a charge) or 6.
    void InitCardDrop(Vek::Object* card, bool charge);
    // Kinds 8 to 19 except 16.
    void InitOtherType(u8 type);
    // Applies the drop and removes it from the level.
    void PickUp(KryDungeonBase* dungeon, bool turnHero);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // The game's gold-pile limits: the largest pile (also the gold base of
    // the drop rules) and the chalice amount; 100 and 500 without a game.
    static u16 LargestGoldPile();
    static u16 ChaliceGold();

    f32 m_Highlight = 0;
    f32 m_Appear = 0;
    Vek::RefPtr<Vek::Object> m_Card;
    u16 m_Value = 0;
    u16 m_Sprite = 0;
    u8 m_Kind = 0;
    bool m_PickedUp = false;

private:
    void Prepare();
};

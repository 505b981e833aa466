#pragma once
// A drop lying on the dungeon floor: gold, a card, a charge for an item card,
// a card upgrade, a scroll, ingredients, keys or a quest stone. One small
// pooled object for all of them; its kind byte decides the sprite, the
// sounds, the effects, the label and what picking it up does. It appears in
// an arc (appear 0..1 in 0.4 s; a negative start delays it), lies, and is
// picked up: gold piles by hovering them, the others by a click, the
// highlight action or the pad's pointer.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class IKryCard;

class KryDropObj : public KryDungObj, public KryIDrop, public KryIClickTarget {
    VEK_DECLARE_CLASS(KryDropObj)
    static constexpr u32 kPoolChunk = 32;
    // Wall collision, main pass, saved, player step.
    static constexpr u32 kDropFlags = 0x1109;
    // Appear progress per second.
    static constexpr f32 kAppearRate = 2.5f;
    // Drop kinds (the drop slots' types use the same numbers).
    enum Kind : u8 {
        kGoldCoin = 0,
        kGoldSmall = 1,
        kGoldMedium = 2,
        kGoldLarge = 3,
        kChalice = 4,
        kChaliceLarge = 5,
        kCard = 6,
        kCardCharge = 7,
        kCardUpgrade = 8,
        kHealthScroll = 9,
        kManaScroll = 10,
        kExpScroll = 11,
        kIngredient = 12,
        kGoldenKey = 13,
        kQuestKey = 14,
        kQuestStone = 15,
        kStar = 16,
        kIngredients = 17,
        kMagicCard = 18,
        kLegendaryCard = 19,
    };

    KryDropObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    u8 GetDropKind() const override { return m_Kind; }
    Vek::Object* GetCard() const override { return m_Card.Get(); }
    VekString GetPickUpText() const override { return GetName(); }
    // The label: the string-table text of the kind (of the card for a charge).
    VekString GetName() const;
    // The label's string id of a charge of the card; null for a card whose
    // charges have no label.
    static const char* ChargeLabelKey(u32 cardId);
    // The label's string id of a drop kind that names itself alone; null
    // for a kind named by its card, or by nothing.
    static const char* KindLabelKey(u8 kind);

    // Gold of the amount: a coin, piles by the game's gold-pile limits, or
    // chalices (corrected, with a warning, where the amount does not fit).
    void SetGoldAmount(u16 amount);
    // A card drop of the card: kind 7 (a charge) or 6.
    void InitCardDrop(Vek::Object* card, bool charge);
    // Kinds 8 to 19 except 16; false (logged, the drop unusable) for any
    // other type.
    bool InitOtherType(u8 type);
    // A card upgrade, unidentified (value 4) or of the type the game picks.
    void InitCardUpgrade(bool unidentified);
    // Value and sprite of an upgrade whose kind is set.
    void RollCardUpgrade();
    // Applies the drop and removes it from the level.
    void PickUp(KryDungeonBase* dungeon, bool turnHero);
    // Once it has appeared; gold piles are taken without turning the hero.
    bool TakesClick() override { return m_Appear >= 1.0f; }
    void ActOnClick(KryDungeonBase* dungeon) override { PickUp(dungeon, m_Kind > kGoldLarge); }

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // The game's gold-pile limits: the largest pile and the chalice amount;
    // 100 and 500 without a game.
    static u16 LargestGoldPile();
    static u16 ChaliceGold();
    // The sound category a drop plays as it appears (67 with a warning for
    // kinds that have none).
    static s32 AppearSoundCategory(u8 kind, u16 sprite);

    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_Highlight = 0;
    f32 m_Appear = 0;
    Vek::RefPtr<Vek::Object> m_Card;
    u16 m_Value = 0;
    u16 m_Sprite = 0;
    u8 m_Kind = 0;
    bool m_PickedUp = false;

private:
    void Prepare();
    void AddAppearEffects(KryDungeonBase* dungeon);
    void PlayAppearSound(KryDungeonBase* dungeon);
    void PlayPickUpSound(KryDungeonBase* dungeon);
    void CollectCharge(KryDungeonBase* dungeon);
    // A card the hero found shows its reveal 30 pixels above the drop
    // (the variant shown: the given one, else the card's current one).
    void RevealFoundCard(KryDungeonBase* dungeon, IKryCard* card, bool unidentified, Vek::Object* variant = nullptr);
    void DrawBody(KryDungeonBase* dungeon);
};

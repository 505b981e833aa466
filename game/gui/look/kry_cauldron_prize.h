#pragma once
// One prize gem of the cauldron: bronze (0), silver (1) or gold (2). A
// silver or gold gem is made of three gems of the tier below, kept as its
// children while they glide into it. The gem wobbles in place, glows under
// the cursor and, once opened, pays out its content and the contents of
// its waves (silver and gold gems) to the character. The owner (the
// cauldron) places, fills, updates and draws it.

#include "engine/core/object/app_object.h"
#include "engine/core/object/ref_obj.h"
#include "engine/graphics/textures/texture.h"

#include <vector>

class IKryCard;

struct KryCauldronPrizeContent {
    KryCauldronPrizeContent() = default;
    KryCauldronPrizeContent(s32 type, s32 amount, IKryCard* card) { Set(type, amount, card); }
    void Set(s32 type, s32 amount, IKryCard* card);

    s32 m_Type = 0;
    s32 m_Amount = 0;
    IKryCard* m_Card = nullptr;
    bool m_Collected = false;
};

class KryCauldronPrize : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryCauldronPrize)
    static constexpr f32 kHoverRadius[3] = {24, 26, 30};
    static constexpr u32 kGemSprite[3] = {472, 515, 516};
    static constexpr u32 kUnits[3] = {1, 3, 9};
    // The opening's clock when the content is paid out, and when it ends.
    static constexpr f32 kPayOut = 0.5f, kOpened = 1.2f;

    explicit KryCauldronPrize(s32 tier = 0, Vek::Object* owner = nullptr);
    // Pays out what was not collected yet, so a gem gone mid-opening loses nothing.
    ~KryCauldronPrize() override;

    // One step; (originX, originY) is the gem area's centre on screen.
    void UpdatePrize(f32 dt, f32 originX, f32 originY);
    void Draw(f32 originX, f32 originY);
    void DrawContent(f32 originX, f32 originY);
    // The gem's point on screen, wobble included.
    void ScreenPos(f32 originX, f32 originY, f32& x, f32& y) const;
    void StartReveal();
    // The opening jumps to its payout.
    void SkipReveal();
    // Every content not yet collected goes to the character.
    void ApplyRemainingContents();
    bool IsOpen() const { return m_OpenTimer >= 0; }
    // 0..1 through the opening; 0 while closed.
    f32 RevealProgress() const { return m_OpenTimer < 0 ? 0 : std::min(m_OpenTimer / kOpened, 1.0f); }
    // The content icon in the dungeon texture: by type, the variant (the
    // gem's tier) and the card (its "DSpr" column).
    static u32 GetContentSprite(s32 type, s32 variant, IKryCard* card);

    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    Vek::RefPtr<Vek::Texture> m_DungeonTexture;
    Vek::WeakPtr<Vek::Object> m_Owner;
    std::vector<Vek::RefPtr<KryCauldronPrize>> m_Children;
    KryCauldronPrizeContent m_Content;
    std::vector<KryCauldronPrizeContent> m_FirstWave, m_SecondWave;
    f32 m_WobbleClock = 0;
    f32 m_Scale = 85.0f;
    f32 m_DrawScale = 1.0f;
    bool m_Wobble = true;
    s32 m_Tier;
    f32 m_X = 0, m_Y = 0;
    u32 m_IconSprite;
    f32 m_OpenTimer = -1.0f;
    f32 m_Glow = 0;
    f32 m_MergeProgress = 1.0f;
    f32 m_AppearProgress = 1.0f;
    bool m_Hovered = false;

private:
    void Collect(KryCauldronPrizeContent& content, f32 x, f32 y);
};

// An index in [0, n) from a unit draw in [0, 1]: a draw of 1 picks the last.
u32 KryUnitIndex(f32 unit, u32 n);

#pragma once
// The pedestals of the main menu, one per product of the family: a book on
// a stand with a glow, effects, a title, click hints and a wavy title
// picture. Selected (by the pad cursor, a first click, or by itself 2 s
// after it appears) the book opens; a primary click then starts the game,
// with its intro the first time the profile plays it; a secondary click
// opens the game management window. The manager ("Pedestals") lays them out
// in a 1920 x 1080 reference space scaled to the screen.

#include "engine/core/object/app_object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_instance.h"

#include <memory>

namespace Vek {
struct PadEmuLayer;
class ParticleEffect;
}  // namespace Vek
class LumGameIntroPlayer;

// An effect instance with the effect it plays.
struct LumPedestalFx {
    LumPedestalFx() = default;
    ~LumPedestalFx();
    LumPedestalFx(const LumPedestalFx&) = delete;
    LumPedestalFx& operator=(const LumPedestalFx&) = delete;
    // The effect from its manager in a new instance; stopped: not emitting.
    void Load(const char* path, bool stopped);
    void SetEmitting(bool on);
    void Update(VekTime dt);
    void Render(f32 x, f32 y, f32 alpha);
    std::unique_ptr<Vek::EffectInstanceBase> m_Instance;
    Vek::ParticleEffect* m_Effect = nullptr;
};

class LumPedestal : public Vek::AppObject {
    VEK_DECLARE_CLASS(LumPedestal)
    explicit LumPedestal(const VekString& name = VekString("unnamed"));
    ~LumPedestal() override;

    void Setup(s32 id, u32 bookSprite, u32 shaftSprite, u32 highlightSprite, u32 glowClosed, u32 glowOpen,
               f32 showDelay, f32 x, f32 y, f32 hx, f32 hy, f32 sx, f32 sy);
    // With sound the book's page turns as it is chosen.
    void Select(bool sound = true);
    void Deselect();
    // Button 0 primary, 1 secondary.
    void OnClick(s32 button);
    void PlayGame(bool playIntro);
    void RefreshBookState();
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    void RenderLabels();
    // The cursor in reference space.
    Vek::Point2D_f32 GetReferenceCursor() const;
    bool IsCursorInHitBox(const Vek::Point2D_f32& p) const;

    void SetBooksTexture(Vek::Texture* const& texture) { m_BooksTexture = texture; }
    Vek::Texture* GetBooksTexture() const { return m_BooksTexture.Get(); }
    void SetShaftTarget(const Vek::Color& c) { m_ShaftTarget = c; }
    Vek::Color GetShaftTarget() const { return m_ShaftTarget; }
    void SetHighlightTarget(const Vek::Color& c) { m_HighlightTarget = c; }
    Vek::Color GetHighlightTarget() const { return m_HighlightTarget; }
    void SetPintal(const bool& on) { m_Pintal = on; }
    bool GetPintal() const { return m_Pintal; }

    s32 m_GameId = 8;
    Vek::RefPtr<Vek::Texture> m_BooksTexture;
    Vek::RefPtr<Vek::Texture> m_pPedestalsTexture;
    u32 m_ShaftSprite = 0;
    u32 m_BookSprite = 0;
    u32 m_HighlightSprite = 0;
    Vek::Point2D_f32 m_Pos;
    Vek::Point2D_f32 m_HomePos;
    Vek::Point2D_f32 m_RiseStartPos;
    Vek::Point2D_f32 m_PosHighlight;
    Vek::Point2D_f32 m_PosShaft;
    f32 m_fRiseDuration = 1.0f;
    f32 m_fRiseTime = 1.0f;
    f32 m_fGlow = 0;
    f32 m_fFade = 0;
    f32 m_fShowDelay = 0;
    f32 m_fDelayLeft = 0;
    Vek::Color m_ShaftTarget = Vek::Color(0xFFFFFFFFu);
    Vek::Color m_HighlightTarget = Vek::Color(0xFFFFFFFFu);
    Vek::Color m_HighlightColor = Vek::Color(0xFFFFFFFFu);
    Vek::Color m_HighlightFrom = Vek::Color(0xFFFFFFFFu);
    Vek::Color m_HighlightTo = Vek::Color(0xFFFFFFFFu);
    Vek::Color m_IdleColor = Vek::Color(247, 214, 235, 153);
    Vek::Color m_ShaftFrom = Vek::Color(0xFFFFFFFFu);
    Vek::Color m_ShaftColor = Vek::Color(0xFFFFFFFFu);
    Vek::Color m_ShaftTo = Vek::Color(247, 214, 235, 153);
    f32 m_fColorBlend = 0;
    f32 m_fRiseRate = 1.0f;
    f32 m_fFallRate = 1.5f;
    LumPedestalFx m_pGlowFx;
    LumPedestalFx m_pBookFx;
    LumPedestalFx m_pDustFx;
    f32 m_fGlowFxAlpha = 0;
    f32 m_fOpen = 0;
    f32 m_fLift = 15.0f;
    f32 m_fBobPhase = 0;
    f32 m_fPulsePhase = 0;
    u32 m_GlowSpriteClosed = 0;
    u32 m_GlowSpriteOpen = 0;
    Vek::Point2D_f32 m_BoxLT;
    Vek::Point2D_f32 m_BoxRB;
    f32 m_fWavePhase = 0;
    f32 m_fLabelFade = 0;
    f32 m_fLabelScale = 0;
    s32 m_TitleSprite = 0;
    f32 m_fAutoSelectDelay = -1.0f;
    Vek::RefPtr<LumGameIntroPlayer> m_pIntroPlayer;
    Vek::RefPtr<Vek::Font> m_TitleFont;
    Vek::RefPtr<Vek::Font> m_HintFont;
    f32 m_fStartFadeBook = 0;
    f32 m_fStartFadeOverlay = 0;
    bool m_bStarted = false;
    bool m_bBookOpen = false;
    bool m_bShown = false;
    bool m_bHovered = false;
    bool m_bSelected = false;
    bool m_bLocked = false;
    bool m_bCloseSoundDone = true;
    // Deselected while a launcher window opened: selected again once every
    // window has gone, so that its title and hints come back.
    bool m_bReselect = false;
    bool m_Pintal = false;
    // Whether the profile had played the game at the last book refresh.
    bool m_PlayedSeen = false;
    // The film frame the idle motions last moved on at (see LumFilmStep).
    s64 m_FilmTick = -1;

private:
    void LoadBookEffects(bool open);
    void RenderTitleArt(f32 alpha);
};

class LumPedestalsManager : public Vek::AppObject, public Vek::SingletonEx<LumPedestalsManager> {
    VEK_DECLARE_CLASS(LumPedestalsManager)
    explicit LumPedestalsManager(const VekString& name = VekString("unnamed"));
    ~LumPedestalsManager() override;

    void ShowPedestals();
    void ShowPedestalsAtOnce();
    void HideOthers(LumPedestal* pedestal);
    void DeselectAll();
    // Adds each playable pedestal's hit box as a target (once per layer).
    void AddPadTargets(Vek::PadEmuLayer* layer);
    void UpdateLayout();
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // The pedestal of a product, or null.
    LumPedestal* GetPedestal(s32 gameId);

    Vek::StdVectorDynGroup<Vek::AppObject> m_Pedestals;
    f32 m_fScale = 1;
    f32 m_fOffsetY = 0;
};

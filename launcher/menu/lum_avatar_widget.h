#pragma once
// One avatar of the launcher's collection in its frame: drawn beyond the
// capacity (a placeholder), locked (a dark silhouette, or hidden while no
// neighbour is unlocked) or unlocked, with the researched and current
// markers, a light sweep, the reveal cross-fade and the unlock pop, and a
// tooltip with the avatar's name, quote, origin and cost. A click tells the
// parents (GUI notification with the widget's event id).
//
// Record (after the widget's): u8 version 1, u8 active.

#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"

namespace Vek {
class EffectInstanceBase;
class ToolTip;
}  // namespace Vek

// The text with the letters of each word shuffled by a generator seeded
// with the number of code points: the same text always gives the same
// result; separators (" .,?!:;") and one-letter words stay. Text that is not
// UTF-8 comes back unchanged.
VekString LumScrambleText(const VekString& text);

// The avatar's picture (the placeholder "textures\avatar_00.tex" when it has
// none), with a reference for the caller.
Vek::Texture* LumLoadAvatarPicture(s32 avatar);

class LumAvatarWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(LumAvatarWidget)
    enum State : s32 { kBeyondCapacity = 0, kLocked = 1, kUnlocked = 2 };
    static constexpr u8 kVersion = 1;

    explicit LumAvatarWidget(const VekString& name = VekString("unnamed"));
    ~LumAvatarWidget() override;

    void SetupAvatar(s32 id, bool ownGame, bool beyondCapacity, bool loadPicture);
    // Only the picture changes.
    void SetAvatar(s32 id);
    // The picture again, fading in over the placeholder.
    void ReloadPicture();

    // Refuses every event (the widget's lifetime stays with its parent).
    bool OnEvent(Vek::Event& event) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // The light sweep over the square around the centre.
    static void DrawShine(f32 cx, f32 cy, f32 visibility, f32 shine);
    // The tooltip's lines for the widget's looks.
    void BuildTooltip(Vek::ToolTip* tip);
    // Whether the avatar is the current one (the manager's with
    // m_bTracksManager, else the current mark).
    bool IsCurrent() const;
    bool IsResearched() const;

    Vek::RefPtr<Vek::Texture> m_pGuiTexture;
    Vek::RefPtr<Vek::Texture> m_pPicture;
    Vek::RefPtr<Vek::Texture> m_pPlaceholder;
    s32 m_AvatarId = 0;
    f32 m_fVisibility = 0;
    Vek::EffectInstanceBase* m_pEffect = nullptr;
    f32 m_fPopTime = 0;
    f32 m_fRevealTime = 0;
    f32 m_fHoverTime = 0;
    f32 m_fPressed = 0;
    f32 m_fShine = 0;
    f32 m_fPictureFade = 1;
    s32 m_State = kBeyondCapacity;
    u8 m_bActive = 1;
    u8 m_bShining = 0;
    u8 m_bHoverLatched = 0;
    u8 m_bOtherProduct = 0;
    u8 m_bHidden = 0;
    u8 m_bResearchedMark = 0;
    u8 m_bCurrentMark = 0;
    u8 m_bTracksManager = 0;
    u8 m_bShineOnHover = 0;
    u8 m_bPressable = 1;
    u8 m_bPopping = 0;
    u8 m_bRevealing = 0;

private:
    void DrawBadge(f32 cx, f32 cy, bool withIcon, f32 factor);
};

// Whether a pad drives the input (pad in use, a pad cursor not below 0).
bool LumPadDrivesInput();

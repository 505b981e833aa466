/*
 * Runs short timed animations from their parents' update and render calls: a sprite flown along a
 * Bezier curve, a drifting label and a pointer that demonstrates a slider. Each keeps its own
 * clock, advances it in the update step and derives position, scale or opacity from it. When the
 * clock runs out, the object removes itself from its parents. The collectible adds a payout to the
 * current character, made at most once whether it lands or is destroyed on the way. The preview
 * does not own its slider: it looks it up through a weak frame pointer on each step and writes its
 * value.
 */
#include "game/gui/widgets/kry_flying_sprite.h"

#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"

#include <algorithm>

// The collectible needs factories of its own: its constructor takes the delay ahead of the name,
// so creation by name has to pass a delay of 0.
VEK_IMPLEMENT_CLASS(KryFlyingSprite, "KryFlyingSprite",
                    Vek::ClassSpec<KryFlyingSprite>().ByName().Base<Vek::AppObject>().Base<Vek::IPositionable>())
VEK_IMPLEMENT_CLASS(KryFlyingCollectible, "KryFlyingCollectible",
                    Vek::ClassSpec<KryFlyingCollectible>()
                        .Factories([](const VekString& name) -> Vek::RefObj* { return new KryFlyingCollectible(0, name); },
                                   []() -> Vek::RefObj* { return new KryFlyingCollectible(0, VekString("unnamed")); })
                        .Base<KryFlyingSprite>())
VEK_IMPLEMENT_CLASS(KryFloatingTextWidget, "KryFloatingTextWidget",
                    Vek::ClassSpec<KryFloatingTextWidget>().ByName().Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(KryFlexiSliderBase, "KryFlexiSliderBase", Vek::ClassSpec<KryFlexiSliderBase>().Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(KryFlexiFrameController, "KryFlexiFrameController",
                    Vek::ClassSpec<KryFlexiFrameController>().ByName().Base<Vek::AppObject>())

namespace {

// Maps 0..1 to 0..1, slow at both ends, the halves meeting at 0.5: 0.25 gives 0.125 and 0.75 gives
// 0.875.
f32 EaseInOutQuad(f32 t) {
    const f32 u = 2 * t;
    if (u < 1) return 0.5f * u * u;
    const f32 v = u - 1;
    return -0.5f * (v * (v - 2) - 1);
}

// The RefPtr takes its reference before the one from GetResource is released, so the order
// matters. A null result is passed on as a null pointer.
Vek::RefPtr<Vek::Texture> TextureOf(const char* path) {
    Vek::RefPtr<Vek::Texture> t(Vek::TextureManager::Get()->GetResource(path, true));
    if (t) t->Release();
    return t;
}

}  // namespace

// --- flying sprites ------------------------------------------------------------------------

KryFlyingSprite::KryFlyingSprite(const VekString& name, Vek::Texture* texture, s32 sprite, f32 startX, f32 startY,
                                 f32 targetX, f32 targetY, f32 delay)
    : Vek::AppObject(name), m_Texture(texture), m_Sprite(sprite), m_Start(startX, startY),
      m_Control((startX + targetX) / 2, (startY + targetY) / 2 - 200), m_Target(targetX, targetY),
      m_Position(startX, startY), m_Progress(-std::max(delay, 0.0f)) {}

Vek::Texture* KryFlyingSprite::GetAtlasTexture(s8 kind) {
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(kind == 2 ? "textures\\gui_kry.tex" : "textures\\dungeon.tex",
                                                                true);
    // The manager keeps the texture; the caller takes its own reference.
    if (t) t->Release();
    return t;
}

// One clock covers delay and flight: with a delay of 0.5 it starts at -0.5, takes off at 0 and
// lands at 1. The landing step returns early, skipping the trail and the base update.
bool KryFlyingSprite::Update(VekTime dt) {
    // The walk that updates this object holds it across the step.
    Vek::RefPtr<KryFlyingSprite> hold(this);
    m_Progress += dt;
    if (m_Progress < 1) {
        if (m_Progress >= 0) {
            m_Position = Vek::QuadraticBezier(m_Start, m_Control, m_Target, m_Progress);
        }
    } else {
        m_Position = m_Target;
        // Keeps a sprite that is updated again after landing from calling OnArrive a second time.
        if (!m_Arrived) {
            OnArrive();
            m_Arrived = true;
            // Its creators keep no reference: it leaves the layer and goes.
            RemoveFromParents();
            return true;
        }
    }
    if (m_Progress >= 0.1f) m_Trail.AddPoint(dt, 0, m_Progress < 1, m_Position.m_X, m_Position.m_Y);
    return Vek::AppObject::Update(dt);
}

bool KryFlyingSprite::Render(VekTime) {
    if (m_Progress < 0 || !m_Texture) return true;
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    m_Trail.Draw(m_Texture.Get(), 16, 1.0f, 0.1f, 0x40808080u);
    // The scale grows from 0 to 1.5 in the first quarter of the flight, then shrinks evenly to
    // 1.25 at the end: 0.1 gives 0.6 and 0.625 gives 1.375.
    const f32 s = m_Progress <= 0.25f ? 6 * m_Progress : 1.5f - (std::min(m_Progress, 1.0f) - 0.25f) * 0.25f / 0.75f;
    m_Texture->DrawSprite(m_Position.m_X, m_Position.m_Y, u32(m_Sprite), 0, s, s, 0, Vek::Color(0xFFFFFFFFu));
    return true;
}

// The sheet and the sprite index are both chosen from kind and belong together, so a further kind
// has to set both. The parameter is read here because m_Kind is not set until the base is built.
KryFlyingCollectible::KryFlyingCollectible(f32 delay, const VekString& name, s8 kind, f32 startX, f32 startY,
                                           f32 targetX, f32 targetY)
    : KryFlyingSprite(name, GetAtlasTexture(kind), kind == 1 ? 549 : kind == 2 ? 363 : 173, startX, startY, targetX,
                      targetY, delay),
      m_Kind(kind) {}

// Pays for a collectible that goes in mid-flight; after a landing, m_Credited turns this into a
// no-op.
KryFlyingCollectible::~KryFlyingCollectible() { Credit(); }

void KryFlyingCollectible::OnArrive() { Credit(); }

void KryFlyingCollectible::Credit() {
    if (m_Credited) return;
    // Set before the character is looked up: the credit counts as used even without a game or a
    // current character, and the destructor does not try again.
    m_Credited = true;
    KryvaneGame* game = KryvaneGame::Get();
    KryCharacter* character = game ? game->m_CurrentCharacter : nullptr;
    if (!character) return;
    if (m_Kind == 1) ++character->m_Stars;
    if (m_Kind == 2) {
        ++character->m_GoldenKeys;
        ++character->m_CollectedGoldenKeys;
    }
}

// --- floating text ------------------------------------------------------------------------

KryFloatingTextWidget::KryFloatingTextWidget(const VekString& name, const Vek::Point3D_f32& position, Vek::Font* font)
    : Vek::GUIWidget(name, position.m_X, position.m_Y, position.m_Z, name, 0, false), m_Font(font) {}

// Moves the label by its own velocity and ignores the position passed in. At most one phase ends
// per update and time beyond its end is dropped, so a label can outlast the sum of its durations
// by up to a step per phase.
bool KryFloatingTextWidget::UpdateAt(VekTime dt, f32, f32, f32) {
    m_Position.m_X += m_Velocity.m_X * dt;
    m_Position.m_Y += m_Velocity.m_Y * dt;
    m_PhaseTimer += dt;
    const f32 duration = m_Phase == 0 ? m_FadeIn : m_Phase == 1 ? m_Hold : m_FadeOut;
    if (m_Phase < 3 && m_PhaseTimer >= duration) {
        m_PhaseTimer = 0;
        ++m_Phase;
    }
    // No member is touched after this, as it may drop the last reference to the label.
    if (m_Phase >= 3) RemoveFromParents();
    return true;
}

bool KryFloatingTextWidget::RenderAt(VekTime, f32, f32, f32 z, const Vek::ClipRect* clip) {
    if (!m_Font) return true;
    Vek::Graphics::SavedClip saved;
    if (clip) {
        Vek::ClipRect current;
        const bool had = Vek::Graphics::GetClipRect(&current);
        // Intersecting with the clip in force keeps the text from spilling past an outer clip.
        const Vek::ClipRect narrowed = Vek::Graphics::IntersectClip(*clip, had ? &current : nullptr);
        Vek::Graphics::SetClipRect(&narrowed);
    }
    f32 f = 0;
    // A zero duration counts as a finished fade, which avoids dividing by zero.
    if (m_Phase == 0) f = EaseInOutQuad(m_FadeIn > 0 ? m_PhaseTimer / m_FadeIn : 1);
    if (m_Phase == 1) f = 1;
    // Eases over the time left: 0.125 into a fade of 0.5 leaves 0.75, an opacity of 0.875.
    if (m_Phase == 2) f = EaseInOutQuad(1 - (m_FadeOut > 0 ? m_PhaseTimer / m_FadeOut : 1));
    const Vek::TextRect r{m_Position.m_X - m_Size.m_X / 2, m_Position.m_Y - m_Size.m_Y / 2, m_Position.m_X + m_Size.m_X / 2,
                          m_Position.m_Y + m_Size.m_Y / 2};
    Vek::SpriteInfoArray* icons = GetSpriteInfoArray();
    m_Font->RenderTextInRect(r, z, Vek::kTextCenter | Vek::kTextCenterVertically, GetLabel().c_str(),
                             m_Color.ScaleAlpha(std::clamp(f, 0.0f, 1.0f)), 1.2f, icons ? icons->m_Count : 0,
                             icons ? icons->m_Entries : nullptr);
    return true;
}

// --- the game-length preview ------------------------------------------------------------------

KryFlexiSliderBase::KryFlexiSliderBase(const VekString& name) : Vek::GUIWidget(name) {}

// The minimum must not exceed the maximum, as std::clamp is undefined then.
void KryFlexiSliderBase::ApplyValue() { m_Value = std::clamp(m_Value, m_Minimum, m_Maximum); }

KryFlexiFrameController::KryFlexiFrameController(const VekString& name)
    : Vek::AppObject(name), m_Texture(TextureOf("textures\\launcher_gui.tex")) {}

KryFlexiFrameController::~KryFlexiFrameController() {
    // The slider can outlive the preview, so its driven mark is cleared here.
    if (KryFlexiSliderBase* slider = GetSlider()) slider->m_Driven = 0;
}

// Looked up afresh on each call, so no pointer to the slider is kept that could dangle. The cast
// relies on the search being limited to the slider class.
KryFlexiSliderBase* KryFlexiFrameController::GetSlider() const {
    Vek::GUIWidget* frame = m_Frame.Get();
    if (!frame) return nullptr;
    return static_cast<KryFlexiSliderBase*>(frame->FindObject(VekString(), KryFlexiSliderBase::StaticGetClass()));
}

// With the default speed the fade in takes 1 unit of time, the drag 2 and the fade out about 1.33.
// The slider is written in all three states, so it rests at m_From before the drag and at m_To
// after it.
bool KryFlexiFrameController::Update(VekTime dt) {
    Vek::RefPtr<KryFlexiFrameController> hold(this);
    switch (m_State) {
        case 0:
            m_Alpha += dt;
            if (m_Alpha >= 1) {
                m_State = 1;
                m_Progress = 0;
                m_Alpha = 1;
            }
            break;
        case 1:
            m_Progress += m_Speed * dt;
            if (m_Progress >= 1) {
                m_State = 2;
                m_Progress = 1;
            }
            break;
        default:
            m_Alpha -= 0.75f * dt;
            if (m_Alpha <= 0) {
                m_Alpha = 0;
                RemoveFromParents();
                // Leaves before the slider write and the input block, so this last step no longer
                // holds input back.
                return true;
            }
            break;
    }
    if (KryFlexiSliderBase* slider = GetSlider()) {
        // From 10 to 50, a progress of 0.25 gives 20; ApplyValue then clamps it to the slider's
        // own limits.
        slider->m_Value = m_From + (m_To - m_From) * m_Progress;
        slider->ApplyValue();
    }
    Vek::Root::Get()->GetInput().BlockForFrame();
    return true;
}

bool KryFlexiFrameController::Render(VekTime) {
    KryFlexiSliderBase* slider = GetSlider();
    if (!slider || !m_Texture) return true;
    const Vek::Point3D_f32 at = slider->GetAbsolutePosition();
    // While fading out, the pointer stays opaque until m_Alpha falls below 0.5, then fades over
    // the remaining half.
    const f32 a = m_State == 2 ? std::min(2 * m_Alpha, 1.0f) : m_Alpha;
    m_Texture->DrawSprite(at.m_X + slider->m_Size.m_X / 2 - 13, at.m_Y + slider->GetHandleOffset() - 13, m_Sprite, 0,
                          1.5f, 1.5f, 0, Vek::Color(0xFFFFFFFFu).ScaleAlpha(std::clamp(a, 0.0f, 1.0f)));
    return true;
}

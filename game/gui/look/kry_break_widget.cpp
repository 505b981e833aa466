/*
 * Runs a padlock's break from a single clock. PlayLockLoad just raises m_Breaking; from then on
 * UpdateAt adds to m_Time and derives the shake, glow, effects and shattering from it. One-shot
 * flags keep a step from running again on later frames. Drawing changes none of that state:
 * RenderAt goes through the base drawer's entry or straight to Draw. Reset has to come between two
 * breaks, because a finished widget no longer advances.
 */
#include "game/gui/look/kry_break_widget.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_fields.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/look/kry_gui_drawer_base.h"

#include <algorithm>

namespace {

using W = KryBreakWidget;

// The highest record version Serialize accepts and the one it writes. A new field needs a higher
// number and a version test around its read, or older records would be read out of step.
constexpr u8 kVersion = 3;
// The times of the break, in seconds from "Break!".
constexpr f32 kBackFxStart = 0.5f, kMainFxStart = 1.7f, kShatter = 1.9f, kBackFxStop = 2.5f, kEnd = 3.7f;
// The lock is cut into pieces of about this many texels a side.
constexpr u32 kPieceSize = 15;

void RegisterProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Children", 0, Vek::kGuiWidgets, Vek::GUIWidget::StaticGetClass()));
    c->AddValueProperty(Vek::MakeGetSetProp<&W::GetTexture, &W::SetTexture>("Texture", Vek::Texture::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&W::m_SpriteId>("Sprite ID"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&W::m_Color>("Color"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&W::m_Rotation>("Rotation"));
    c->AddValueProperty(
        Vek::MakeGetSetProp<&W::GetGlowTexture, &W::SetGlowTexture>("GlowTexture", Vek::Texture::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&W::m_GlowScale>("GLowScale"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&W::m_GlowSprite>("GlowSprite"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&W::m_AutoRelease>("AutoRelease"));
    c->AddFunctionProperty(new Vek::FunctionProperty<W>("Break!", &W::PlayLockLoad));
    c->AddFunctionProperty(new Vek::FunctionProperty<W>("Reset!", &W::Reset));
}

// A null or empty name gives a null reference, which Draw and the shattering step test for before
// using the texture.
Vek::RefPtr<Vek::Texture> TextureByName(const char* name) {
    return name && *name ? KrySelectScreen::LoadGuiTexture(name) : Vek::RefPtr<Vek::Texture>();
}

// Without an audio device or a sound manager this does nothing, so the break runs the same in
// silence.
void PlaySound(const char* file) {
    if (Vek::Audio::IsAvailable())
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlaySound(VekString(file), 1.0f);
}

// 2u^2 below a half, 1 - 2(1 - u)^2 above.
f32 EaseInOut(f32 u) { return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u); }

// The callback given to the base drawer. It gets a plain widget pointer, so the cast is checked;
// x, y and z are the parents' offset, as Draw expects.
bool DrawBreakHalf(Vek::GUIWidget* w, VekTime, f32 x, f32 y, f32 z, const Vek::ClipRect*) {
    if (auto* lock = Vek::VekCast<KryBreakWidget>(w)) lock->Draw(x, y, z);
    return true;
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryBreakWidget, "KryBreakWidget",
                    Vek::ClassSpec<KryBreakWidget>().ByName().Stored().Props(&RegisterProps).Base<Vek::GUIWidget>())

KryBreakWidget::KryBreakWidget(const VekString& name, const char* texture, const char* glowTexture, u32 spriteId,
                               u32 glowSprite, f32 glowScale, f32 x, f32 y, f32 z, u32 color, f32 rotation, f32 width,
                               f32 height)
    : Vek::GUIWidget(name, x, y, z), m_Texture(TextureByName(texture)), m_SpriteId(spriteId), m_Color(color),
      m_Rotation(rotation), m_GlowTexture(TextureByName(glowTexture)), m_GlowScale(glowScale),
      m_GlowSprite(glowSprite) {
    m_Size = Vek::Point2D_f32(width, height);
    m_MainFx.Load("effects\\break_widget_fx.vek", false);
    m_BackFx.Load("effects\\break_widget_back_fx.vek", false);
}

KryBreakWidget::~KryBreakWidget() = default;

// The clock is not touched, so a second call during a break repeats the sound without restarting
// the animation.
s32 KryBreakWidget::PlayLockLoad() {
    m_Breaking = true;
    PlaySound("sound_kry\\lock_load.ogg");
    return 0;
}

// The shattered and effect flags are cleared along with the clock because each guards a step that
// runs once per break; one left set would make the next break skip that step.
s32 KryBreakWidget::Reset() {
    m_Breaking = m_Shattered = m_MainFxStarted = m_BackFxStarted = false;
    m_Time = 0;
    m_ShakeInterval = 0.2f;
    m_ShakeTimer = 0;
    m_Finished = false;
    m_Crash = nullptr;
    return 0;
}

bool KryBreakWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (m_Finished) {
        if (!m_AutoRelease) return true;
        // Its parents held it; the walk that updates it holds it across this step.
        Vek::RefPtr<KryBreakWidget> hold(this);
        RemoveFromParents();
        return false;
    }
    const f32 px = x + m_Position.m_X, py = y + m_Position.m_Y;
    if (m_Breaking) {
        m_Time += dt;
        const f32 t = m_Time;
        m_ShakeTimer += dt;
        // A new offset is picked only when the interval has passed. Each axis gets a whole number
        // from -2 to 2: a remainder of 0 gives -2 and 4 gives 2, with the cast keeping the
        // subtraction signed.
        if (m_ShakeTimer >= m_ShakeInterval) {
            Vek::RandomEngine& random = Vek::GetRandomEngine();
            m_ShakeY = f32(s32(random.Next() % 5) - 2);
            m_ShakeX = f32(s32(random.Next() % 5) - 2);
            m_ShakeTimer = 0;
        }
        // The interval shrinks from 0.1 s at the start to 0 at one second. At t = 0.5 the ease
        // gives 0.5, so the interval is 0.05 s; from t = 1 the offset changes at each update.
        m_ShakeInterval = 0.1f * (1 - EaseInOut(std::min(t, 1.0f)));
        // With no base glow this is 0 until 0.5 s, 0.5 at 1 s and full at 1.5 s.
        m_Glow = std::min(1.0f, std::max(0.0f, t - 0.5f) + m_BaseGlow);
        if (t >= kBackFxStart && !m_BackFxStarted) {
            m_BackFxStarted = true;
            m_BackFx.Reset(true);
        }
        if (t >= kMainFxStart) {
            // Replaces the swelling glow from here on. The clamp holds it at 1 until 1.9 s; at 2.0
            // s the ratio is 0.5 and the glow 0.5, at 2.1 s it is 0.
            m_Glow = 1 - EaseInOut(std::clamp(t - kShatter, 0.0f, 0.2f) / 0.2f);
            if (!m_MainFxStarted) {
                m_MainFxStarted = true;
                m_MainFx.Reset(true);
            }
        }
        // The flag is set before the sprite is looked up, so a lock without texture or sprite
        // still counts as shattered and plays its sound, just without pieces.
        if (t > kShatter && !m_Shattered) {
            m_Shattered = true;
            const Vek::SpriteEntry* e = m_Texture ? m_Texture->GetSprite(m_SpriteId) : nullptr;
            if (e) {
                // A sprite 64 texels wide gives 64 / 15 = 4 columns. One of 20 would give 1, so
                // the minimum of 2 makes sure that it is really split.
                const u32 columns = std::max(u32(e->Width()) / kPieceSize, 2u);
                const u32 rows = std::max(u32(e->Height()) / kPieceSize, 2u);
                m_Crash = new Vek::CrashSprite("test");
                // The pieces are this widget's: it lets them go when they are done.
                m_Crash->m_ReleaseWhenDone = false;
                m_Crash->BreakSprite(m_Texture.Get(), m_SpriteId, columns, rows, px, py, m_Rotation, m_Size.m_X,
                                     m_Size.m_Y, m_Color, 60, 90);
                m_Crash->StartCrash(-35, 35, -35, 35, -0.7f, 0.7f, 1, 1, Vek::Color(0xFFFFFFFFu),
                                    Vek::Color(0x00FFFFFFu), 1, 1, true);
            }
            if (m_PlayBreakSound) PlaySound("sound_kry\\lock_break.ogg");
        }
    }
    if (m_Time > kBackFxStop) m_BackFx.Stop();
    // Draw stops at once, while leaving the parents waits for the next update, which tests the
    // flag on entry.
    if (m_Time > kEnd) m_Finished = true;
    if (m_Crash) {
        m_Crash->Update(dt);
        if (m_Crash->m_Remaining <= 0 || m_Crash->m_Pieces.empty()) m_Crash = nullptr;
    }
    m_MainFx.Update(dt, px, py);
    m_BackFx.Update(dt, px, py);
    return true;
}

bool KryBreakWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet();
    KryGUIDrawerBase* base = KryGUIDrawerBase::s_Instance;
    if (drawer && base && drawer->GetClass() == KryGUIDrawerBase::StaticGetClass())
        return base->DrawBreakWidgetEntry(this, &DrawBreakHalf, dt, x, y, z, clip);
    Draw(x, y, z);
    return true;
}

// Assumes nothing about the blend mode it finds: it sets mode 1 first and returns to it after the
// glow, so what is drawn next does not inherit mode 2.
void KryBreakWidget::Draw(f32 x, f32 y, f32 z) {
    if (m_Finished) return;
    Vek::Graphics::SetBlendMode(1);
    const f32 px = x + m_Position.m_X, py = y + m_Position.m_Y;
    // The shake moves the lock and the glow; the effects stay at the unshaken position.
    const f32 lx = px + m_ShakeX, ly = py + m_ShakeY;
    auto drawLock = [&] {
        if (m_Texture) m_Texture->DrawSprite(lx, ly, m_SpriteId, m_Rotation, m_Size.m_X, m_Size.m_Y, 0, m_Color);
    };
    if (!m_Breaking) {
        drawLock();
        return;
    }
    m_MainFx.Draw(px, py, 1.0f);
    // The last factor falls from 1 at 1.7 s to 0 at 2.0 s, so the back effect has faded out before
    // UpdateAt stops it at 2.5 s.
    m_BackFx.Draw(px, py, 1.0f - std::clamp(m_Time - kMainFxStart, 0.0f, 0.3f) / 0.3f);
    if (!m_Shattered) drawLock();
    if (m_Crash) m_Crash->Render(0);
    if (m_GlowTexture) {
        Vek::Graphics::SetBlendMode(2);
        // Once shattered, the glow is up to 0.2 larger and shrinks as it fades: at 2.0 s, with
        // m_Glow at 0.5, it is 0.1 above m_GlowScale.
        const f32 scale = m_GlowScale + (m_Shattered ? m_Glow * 0.2f : 0.0f);
        const u8 alpha = u8(std::clamp(m_Glow, 0.0f, 1.0f) * 255);
        m_GlowTexture->DrawSprite(lx, ly, m_GlowSprite, m_Rotation, scale, scale, 0,
                                  Vek::Color(0xFF, 0xFF, 0xFF, alpha));
        Vek::Graphics::SetBlendMode(1);
    }
}

// The same calls read and write, so their order is the record's layout. The clock and the effect
// flags are not stored.
bool KryBreakWidget::Serialize(Vek::ObjectSerializator* ser) {
    if (!Vek::GUIWidget::Serialize(ser)) return false;
    Vek::GUIFields f(ser);
    u8 version = kVersion;
    // When saving this writes kVersion; when loading it is overwritten with the record's version,
    // which the tests below then use.
    f.U8(version);
    if (!f.Ok()) return false;
    if (version == 0 || version > kVersion) {
        Vek::Log(Vek::kLogError, "KryBreakWidget::Serialize -> %s: version %u is not read", GetName().c_str(),
                 u32(version));
        return false;
    }
    f.TextureRef(m_Texture);
    f.U32(m_Color.m_Value).F32(m_Rotation).U32(m_SpriteId);
    f.TextureRef(m_GlowTexture);
    f.F32(m_GlowScale);
    f.Bool(m_Breaking).Bool(m_Shattered);
    f.U32(m_GlowSprite);
    f.Bool(m_AutoRelease);
    // Records older than version 3 leave the member at the value it already has.
    if (version >= 3) f.Bool(m_PlayBreakSound);
    if (!f.Ok()) return false;
    // A break does not resume: what was stored breaking is over.
    if (f.IsLoading() && m_Breaking) m_Finished = true;
    return true;
}

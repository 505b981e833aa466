/*
 * Runs the small timed objects of a dungeon: floor decals, flying pieces that leave a decal where
 * they land, a light that shrinks away and the spoken-line bubble, plus a passive rectangle for
 * drops. KryInstallObjects puts factory functions into the dungeon hooks, and the created objects
 * come back with one reference already added for the caller. From then on Update advances an
 * object's clock, drawing derives the look from that clock, and Update asks the dungeon to remove
 * the object when its time is up. Dialogue bubbles also find each other through a shared instance
 * list, so a starting line can close the current one or give way to it. The Serialize methods run
 * the base class first and refuse loaded values that the timers could not work with.
 */
#include "game/objects/kry_small_objects.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/core/root/root_hooks.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound_manager.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_part_fx_obj.h"
#include "launcher/core/lum_gui_drawer.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryDecalObj, "KryDecalObj", Vek::ClassSpec<KryDecalObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryShrapnelObj, "KryShrapnelObj", Vek::ClassSpec<KryShrapnelObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryLightFadeObj, "KryLightFadeObj",
                    Vek::ClassSpec<KryLightFadeObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryDialogObj, "KryDialogObj", Vek::ClassSpec<KryDialogObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryDropColliderObj, "KryDropColliderObj",
                    Vek::ClassSpec<KryDropColliderObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// The pool is built on first use, so a decal can be created during start-up whatever the order of
// static initialisation. Memory from here must go back through the matching operator delete.
Vek::Allocator<KryDecalObj, 32>& DecalPool() {
    static Vek::Allocator<KryDecalObj, 32> pool;
    return pool;
}

Vek::Allocator<KryShrapnelObj, 32>& ShrapnelPool() {
    static Vek::Allocator<KryShrapnelObj, 32> pool;
    return pool;
}

// A divisor for y when drawing, so without a dungeon it falls back to 1 and leaves y unchanged.
f32 VerticalScale(KryDungeonBase* dungeon) { return dungeon ? dungeon->m_VerticalScale : 1.0f; }

}  // namespace

// ---- decal ----------------------------------------------------------------------

KryDecalObj::KryDecalObj() {
    m_Flags = kDungObjRenderFloor | kDungObjSerializable | kDungObjNeverTarget;
    m_Radius = 10.0f;
}

// The requested size is ignored because the pool hands out blocks for exactly this class. A
// derived class that adds fields needs its own pair of operators.
void* KryDecalObj::operator new(size_t) { return DecalPool().Allocate(); }

void KryDecalObj::operator delete(void* p) { DecalPool().Free(p); }

// The delay is stored as a negative age: with a delay of 0.5 the decal starts at -0.5, stays
// hidden until its age passes 0, and its lifetime counts from that moment. A negative lifetime
// means the decal never expires.
void KryDecalObj::Setup(f32 scale, f32 rotation, u32 sprite, f32 lifetime, u8 style, bool quickFade, f32 delay, f32 x,
                        f32 y) {
    SetPos(x, y);
    m_Scale = scale;
    m_Rotation = rotation;
    m_Sprite = sprite;
    m_Lifetime = lifetime;
    m_Style = style;
    m_QuickFade = quickFade;
    m_Age = -delay;
}

void KryDecalObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    // Freezing stops the age, so a frozen decal holds its current look and comes no nearer to its
    // end.
    if (!m_Frozen) m_Age += dt;
    if (dungeon && m_Lifetime >= 0 && m_Lifetime <= m_Age) dungeon->RemoveObject(this, 0);
}

// Works out the whole appearance from age and lifetime without changing the decal, so drawing
// twice in a frame gives the same result. The styles differ in how they appear during the first
// moments and how they vanish in the last seconds; a lifetime shorter than the two together makes
// both effects overlap.
KryDecalObj::Look KryDecalObj::GetLook() const {
    Look look;
    if (m_Age <= 0 || (m_Lifetime >= 0 && m_Age >= m_Lifetime)) return look;
    look.m_Shown = true;
    look.m_ScaleX = look.m_ScaleY = m_Scale;
    // Seconds left; a decal that lies forever never fades.
    const f32 left = m_Lifetime >= 0 ? m_Lifetime - m_Age : 1e30f;
    f32 alpha = 255.0f;
    switch (m_Style) {
        case 1: {
            // Pops up to full size in 0.1 seconds along a cubic: at age 0.05 u is -0.5, giving a
            // scale factor of 1 - 0.125 = 0.875.
            if (m_Age < 0.1f) {
                const f32 u = 10 * m_Age - 1;
                look.m_ScaleX = look.m_ScaleY = m_Scale * (1 + u * u * u);
            }
            if (left < 3.0f) alpha = left * 255.0f / 3;
            break;
        }
        case 2: {
            if (m_Age < 0.2f) look.m_ScaleX = look.m_ScaleY = m_Scale * Vek::EaseOutBack(5 * m_Age);
            // Over the last four seconds the tint moves from white towards 0xFF804040, being
            // halfway there with two seconds left, which is when the shrinking below sets in.
            if (left < 4.0f) look.m_Color = Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF804040u), 1 - left / 4);
            if (left < 2.0f) {
                // w falls from 1 to 0 slowly at first and then quickly: with one second left v is
                // -0.5 and w is 0.9375. Scale and alpha both take this factor, so the decal
                // shrinks and fades together.
                const f32 v = left / 2 - 1, w = 1 - v * v * v * v;
                look.m_ScaleX *= w;
                look.m_ScaleY *= w;
                alpha *= w;
            }
            break;
        }
        case 3: {
            // This style grows and shrinks in height alone; the width keeps m_Scale throughout.
            if (m_Age < 0.3f) look.m_ScaleY = m_Scale * Vek::EaseOutBack(m_Age / 0.3f);
            if (left < 3.0f) {
                const f32 v = left / 3 - 1;
                look.m_ScaleY *= 1 + v * v * v;
                alpha = left * 255.0f / 3;
            }
            if (m_Age < 0.6f) {
                // One glow pulse over 0.6 seconds: the cosine starts at -1, peaks at 1 at age 0.3
                // and is back at -1 at 0.6, so e runs 0, 1, 0 and the added colour begins and ends
                // at black.
                const f32 e = (std::cos(m_Age / 0.3f * 3.14159265f - 3.14159265f) + 1) / 2;
                look.m_AddColor = true;
                look.m_Added = Vek::Color(0, Vek::Color::ToChannel(e * 128), Vek::Color::ToChannel(e * 255), 255);
            }
            break;
        }
        default: {
            // Both slopes start from exactly 255, so the fade begins without a jump: 0.5 * 510 for
            // the quick one and 3 * 255 / 3 for the slow one.
            if (m_QuickFade ? left < 0.5f : left < 3.0f) alpha = m_QuickFade ? left * 510.0f : left * 255.0f / 3;
            // The decal appears through the alpha test instead of scaling: the threshold drops
            // from 255 at age 0 to about 127 at 0.25 and reaches 0 at 0.5, where the test is
            // switched off.
            if (m_Age < 0.5f) {
                look.m_AlphaTest = true;
                look.m_AlphaRef = Vek::Color::ToChannel((1 - Vek::EaseInOutQuad(2 * m_Age)) * 255);
            }
            break;
        }
    }
    // Multiplies the fade into whatever alpha the tint already has, so a style may set both its
    // colour and its fade.
    look.m_Color.SetA(Vek::Color::ToChannel(alpha * f32(look.m_Color.A()) / 255.0f));
    return look;
}

void KryDecalObj::Draw(KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->m_DungeonTexture) return;
    const Look look = GetLook();
    if (!look.m_Shown) return;
    if (look.m_AlphaTest) Vek::Graphics::SetAlphaTest(true, look.m_AlphaRef);
    if (look.m_AddColor) {
        Vek::Graphics::SetTextureCombineMode(2);
        Vek::Graphics::SetTextureConstantColor(look.m_Added.m_Value);
    }
    dungeon->m_DungeonTexture->DrawSprite(m_X, m_Y / VerticalScale(dungeon), m_Sprite, m_Rotation, look.m_ScaleX,
                                          look.m_ScaleY, 0.0f, look.m_Color);
    // The combine mode and alpha test are shared render state, so both are put back here;
    // otherwise whatever is drawn next would inherit this decal's glow or threshold.
    if (look.m_AddColor) Vek::Graphics::SetTextureCombineMode(1);
    if (look.m_AlphaTest) Vek::Graphics::SetAlphaTest(false, 0);
}

bool KryDecalObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // The same chain reads and writes, so the order of the fields is the saved layout. Moving,
    // adding or removing one changes how existing saves are read.
    io.U32(m_Sprite).F32(m_Rotation).F32(m_Scale).F32(m_Age).F32(m_Lifetime).U8(m_Style).Bool(m_QuickFade);
    io.Bool(m_Frozen);
    if (!io.Ok()) return false;
    if (io.Loading() && (m_Style > 3 || !std::isfinite(m_Rotation) || !std::isfinite(m_Scale) ||
                         !std::isfinite(m_Age) || !std::isfinite(m_Lifetime))) {
        Vek::Log(Vek::kLogError, "KryDecalObj::Serialize -> style %u or times out of range", m_Style);
        return false;
    }
    return true;
}

// ---- shrapnel -------------------------------------------------------------------

KryShrapnelObj::KryShrapnelObj() {
    m_Flags = kDungObjRenderFront | kDungObjMissilesPass | kDungObjPassLowWalls;
    m_Radius = 20.0f;
}

void* KryShrapnelObj::operator new(size_t) { return ShrapnelPool().Allocate(); }

void KryShrapnelObj::operator delete(void* p) { ShrapnelPool().Free(p); }

// Prepares a straight flight at the constant kSpeed from start to end; the height and arc are
// added later by Lift and do not touch the floor position. The unnamed bool is ignored.
void KryShrapnelObj::Setup(f32 scale, u32 sprite, Vek::Texture* texture, s32 preset, const char* effect, f32 delay,
                           f32 height, bool, f32 startX, f32 startY, f32 endX, f32 endY) {
    m_Scale = scale;
    m_Sprite = sprite;
    m_Preset = preset;
    m_Height = height;
    m_Effect = effect ? effect : "";
    m_Texture = texture;
    m_Time = -delay;
    const f32 dx = endX - startX, dy = endY - startY;
    m_Distance = std::sqrt(dx * dx + dy * dy);
    // Start and end may coincide. The direction is then zero instead of a division by zero, the
    // flight time is 0, and the piece lands on its first step after the delay.
    const Vek::Point2D_f32 dir = m_Distance > 0 ? Vek::Point2D_f32(dx / m_Distance, dy / m_Distance) : Vek::Point2D_f32(0, 0);
    m_FlightTime = m_Distance / kSpeed;
    m_Velocity = {dir.m_X * kSpeed, dir.m_Y * kSpeed};
    m_StartX = startX;
    m_StartY = startY;
    m_LandX = endX;
    m_LandY = endY;
    KryDungObj::SetPos(startX, startY);
    m_Flags |= kDungObjRenderTop;
    m_Arc = 0;
}

// Height above the floor: the arc plus a start height that drains away evenly during the flight.
// With a start height of 100, a quarter of the way along, 75 plus the arc remains. A zero flight
// time counts as finished.
f32 KryShrapnelObj::Lift() const {
    const f32 done = m_FlightTime > 0 ? std::clamp(m_Time / m_FlightTime, 0.0f, 1.0f) : 1.0f;
    return m_Arc + (1 - done) * m_Height;
}

void KryShrapnelObj::StartTrail(KryDungeonBase* dungeon) {
    // A live trail is kept. Update can get here more than once, since a piece with no flight time
    // has its clock held at 0 and so passes the "before" test again on later steps.
    if (m_Effect.empty() || m_EffectObj.Get()) return;
    KryDungObj* fx = dungeon->AddFxToObj(m_Effect.c_str(), this, true, false, 0.0f);
    auto* part = Vek::VekCast<KryPartFXObj>(fx);
    if (!part) return;
    // The trail takes over the piece's kDungObjPlayerStep bit, as does the decal left on landing,
    // so what a piece spawns agrees with it on that flag.
    part->m_Flags |= kDungObjSerializable | (m_Flags & kDungObjPlayerStep);
    part->m_OffsetY = (m_FlightTime > 0 ? m_Time / m_FlightTime - 1 : 0) * m_Height;
    part->m_SplitRange = 200.0f;
    m_EffectObj = part;
}

// Goes through delay, flight and fade in turn. The clock is negative during the delay, m_Fade is
// negative during the flight, and m_Fade runs from 0 to 1 after landing.
void KryShrapnelObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Keeps the piece alive until this method returns, even if RemoveObject drops the last other
    // reference.
    Vek::RefPtr<KryShrapnelObj> self(this);
    const f32 dt = f32(vdt);
    const f32 before = m_Time;
    m_Time += dt;
    if (m_Time < 0) return;
    if (before <= 0) StartTrail(dungeon);
    // The step that ends the flight moves only what is left of it, so the piece lands on its point.
    const f32 moved = std::min(m_Time, m_FlightTime) - std::clamp(before, 0.0f, m_FlightTime);
    // Cutting the clock at the flight time keeps the sine below from going past half a turn, so
    // the arc ends at about 0 and never dips under the floor.
    m_Time = std::min(m_Time, m_FlightTime);
    // With a flight of 1.0 seconds, a clock at 0.9 and a step of 0.25, moved is 0.1. At the other
    // end, a clock at -0.05 and a step of 0.1 gives 0.05, as the rest of the step still belongs to
    // the delay.
    if (moved > 0) dungeon->MoveObject(this, m_Velocity.m_X * moved, m_Velocity.m_Y * moved);
    // Half a sine wave whose peak is 30 % of the distance: a 200 unit throw rises 60 units at its
    // midpoint, so longer throws fly higher.
    m_Arc = m_Distance * std::sin((m_FlightTime > 0 ? m_Time / m_FlightTime : 1.0f) * 3.14159265f) * 0.3f;
    if (auto* part = Vek::VekCast<KryPartFXObj>(m_EffectObj.Get())) {
        part->m_OffsetX = 0;
        part->m_OffsetY = -Lift();
    }
    if (m_Time >= m_FlightTime && m_Fade < 0) {
        if (KryDungObj* decal = dungeon->AddDecalOnPos(GetPos(), m_Preset, 10.0f, 0.0f))
            decal->m_Flags |= m_Flags & kDungObjPlayerStep;
        // Leaving the negative range marks the landing, so the decal is requested once. Fading
        // starts on the next step and, at 4 per second, takes a quarter of a second.
        m_Fade = 0;
    } else if (m_Fade >= 0) {
        m_Fade = std::min(1.0f, m_Fade + 4 * dt);
        if (m_Fade >= 1) {
            dungeon->RemoveObject(this, 0.5f);
            return;
        }
    }
    // The spin follows the horizontal direction of travel and stops on landing, as m_Fade is no
    // longer negative.
    if (m_Fade < 0) m_Angle += m_Velocity.m_X > 0 ? 12 * dt : -12 * dt;
}

void KryShrapnelObj::Draw(KryDungeonBase* dungeon) {
    if (!m_Texture || m_Time < 0) return;
    const f32 alpha = m_Fade >= 0 ? (1 - m_Fade) : 1.0f;
    m_Texture->DrawSprite(m_X, m_Y / VerticalScale(dungeon) - Lift(), m_Sprite, m_Angle, m_Scale, m_Scale, 0,
                          Vek::Color(255, 255, 255, Vek::Color::ToChannel(alpha * 255)));
}

bool KryShrapnelObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.Point(m_Velocity).F32(m_Time).F32(m_Distance).F32(m_FlightTime).F32(m_Fade).F32(m_Scale).U32(m_Sprite);
    io.S32(m_Preset).F32(m_Angle).F32(m_Height).String(m_Effect);
    // The texture is stored by name, since a pointer means nothing in a later run; an empty name
    // stands for no texture.
    VekString texture = m_Texture ? m_Texture->GetName() : VekString();
    io.String(texture);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        const f32 values[] = {m_Velocity.m_X, m_Velocity.m_Y, m_Time, m_Distance, m_FlightTime, m_Fade,
                              m_Scale,        m_Angle,        m_Height};
        // NaN and infinity are refused before the range checks. m_Fade has an upper limit but no
        // lower one, because a negative value is the normal state in flight.
        if (!std::all_of(std::begin(values), std::end(values), [](f32 v) { return std::isfinite(v); }) ||
            m_FlightTime < 0 || m_Fade > 1) {
            Vek::Log(Vek::kLogError, "KryShrapnelObj::Serialize -> flight values out of range");
            return false;
        }
        // A piece flies until its time reaches its flight time.
        if (!KrySavedRange(true, "KryShrapnelObj::Serialize")
                 .Real("flight time", m_FlightTime, 0, 60.0f)
                 .Real("time", m_Time, -60.0f, m_FlightTime)
                 .Place("velocity", m_Velocity)
                 .Place("distance", m_Distance)
                 .Ok())
            return false;
        m_Texture = nullptr;
        if (!texture.empty())
            if (Vek::TextureManager* textures = Vek::TextureManager::GetIfExists()) {
                Vek::Texture* t = textures->GetResource(texture, true);
                m_Texture = t;
                // Gives back the reference that came with GetResource once m_Texture holds the
                // texture.
                if (t) t->Release();
            }
    }
    return KryObj::SerializeRef(ser, dungeon, m_EffectObj);
}

// ---- light fade -----------------------------------------------------------------

KryLightFadeObj::KryLightFadeObj(f32 fadeTime, KryDungObj* obj) : m_FadeTime(std::max(fadeTime, 0.001f)) {
    m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest;
    m_Left = m_FadeTime;
    if (!obj) return;
    SetPos(obj->m_X, obj->m_Y);
    m_Light = obj->m_Light;
    obj->m_Light = nullptr;
    if (m_Light) m_StartRadius = m_Light->m_Radius;
}

void KryLightFadeObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Left -= dt;
    // The radius shrinks in a straight line: a light of 200 with a fade time of 2 seconds and 0.5
    // left has radius 50. The clamp keeps the last step from making it negative.
    if (m_Light) m_Light->m_Radius = m_StartRadius * std::max(m_Left, 0.0f) / m_FadeTime;
    if (m_Left <= 0 && dungeon) dungeon->RemoveObject(this, 0);
}

// ---- dialogue -------------------------------------------------------------------

namespace {

// The constructor measures the text and RenderSubtitle draws it through this one choice of font,
// so the bubble's height fits what is shown, also when font 8 is unavailable and font 1 steps in.
Vek::Font* DialogFont() {
    LumGUIDrawer* drawer = LumGUIDrawer::Get();
    if (!drawer) return nullptr;
    Vek::Font* font = drawer->GetFont(8);
    return font ? font : drawer->GetFont(1);
}

// Fades from the stream's current volume, so a fade that interrupts another one does not jump. A
// null voice or a missing sound manager makes it do nothing.
void FadeVoice(Vek::SoundStream* voice, f32 to, f32 seconds) {
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    if (voice && sounds) sounds->FadeStream(voice, voice->GetVolume(), to, seconds);
}

}  // namespace

KryDialogObj::KryDialogObj(const VekString& text, const VekString& voice, u32 portrait, Vek::Color color,
                           f32 appearTime, s32 priority)
    : m_Text(text), m_Priority(priority), m_Portrait(portrait), m_Color(color) {
    m_Flags = kDungObjRenderTop | kDungObjSerializable | kDungObjNoFloorTest | kDungObjNeverTarget |
              kDungObjPlayerStep | kDungObjIgnoreGameSpeed;
    m_Radius = 20.0f;
    if (Vek::TextureManager* textures = Vek::TextureManager::GetIfExists()) {
        Vek::Texture* t = textures->GetResource(VekString("textures\\gui_kry.tex"), true);
        m_Texture = t;
        if (t) t->Release();
    }
    const Vek::Point2D_f32 anchor = GetAnchor();
    m_ScreenX = anchor.m_X;
    m_ScreenY = anchor.m_Y;
    if (!voice.empty()) {
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
            m_Voice = sounds->GetStream(voice, this, true, false);
        // Unplayed until the line starts talking.
        if (m_Voice) {
            // The volume must be zeroed before the fade is requested, because FadeVoice reads the
            // current volume as its starting point.
            m_Voice->SetVolume(0);
            FadeVoice(m_Voice.Get(), 1.0f, 0.5f);
        } else {
            Vek::Log(Vek::kLogWarning, "Audio dialogue not found %s", voice.c_str());
        }
    }
    f32 textHeight = 0;
    if (Vek::Font* font = DialogFont())
        textHeight = font->GetTextHeightInRect({0, 0, kTextWidth, 10000.0f}, 0, 16, m_Text.c_str());
    // Short texts share a minimum bubble: a height of 30 gives 50 + 40 = 90, while 120 gives 160.
    m_BubbleHeight = std::max(50.0f, textHeight) + 40.0f;
    // Progress runs from 0 to 1 at m_Rate per second, so an appear time of 0.5 gives a rate of 2.
    // With no appear time progress starts complete, and the first Update goes straight on to the
    // opening decision.
    if (appearTime > 0) {
        m_Rate = 1.0f / appearTime;
        m_Progress = 0;
    } else {
        m_Rate = 1.0f;
        m_Progress = 1.0f;
    }
}

// A bubble destroyed before it finished still fades its voice out; one that is already done has
// been through Close.
KryDialogObj::~KryDialogObj() {
    if (m_Voice && m_State != kDone) Close();
}

Vek::Point2D_f32 KryDialogObj::GetAnchor() {
    Vek::Root* root = Vek::Root::Get();
    // Without a root the size is taken as 1280 x 720, which puts the anchor at 430, 390. Rounding
    // down keeps the bubble on whole pixels.
    const f32 w = root ? f32(root->GetScreenWidth()) : 1280.0f, h = root ? f32(root->GetScreenHeight()) : 720.0f;
    // Centred above the lower bar.
    return {std::floor(w / 2 - 210.0f), std::floor(h - 330.0f)};
}

// Ends the line from whatever state it is in. It does not remove the object, since another
// dialogue may call it from its own Update; the bubble's own next Update sees kDone and asks for
// removal.
void KryDialogObj::Close() {
    m_State = kDone;
    m_Rate = 1.0f;
    m_Progress = 1.0f;
    FadeVoice(m_Voice.Get(), 0.0f, 0.1f);
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists(); sounds && m_Voice)
        sounds->SetReleaseWhenStopped(m_Voice.Get(), true);
}

void KryDialogObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    Vek::RefPtr<KryDialogObj> self(this);
    if (dungeon) dungeon->MoveObject(this, f32(dungeon->m_CameraX) - m_X, f32(dungeon->m_CameraY) - m_Y);
    // The bubble follows the anchor in y with a critically damped spring.
    const Vek::Point2D_f32 target = GetAnchor();
    // Close enough to the target, the spring is cut off and its speed cleared, so it does not
    // creep on for tiny distances. The x position is taken over here too, without a spring.
    if (std::fabs(target.m_Y - m_ScreenY) < 0.1f) {
        m_ScreenX = target.m_X;
        m_ScreenY = target.m_Y;
        m_SpeedY = 0;
    } else {
        const f32 s = 20.0f * f32(dt);
        // The polynomial stands in for e to the power s and stays stable for long steps. With a
        // step of 0.05, s is 1 and k about 0.368; an offset of 10 at rest gives e = 10, a new
        // offset of about 7.4 and a speed of about -74. Position and speed must both use the e
        // computed from the old values.
        const f32 k = 1.0f / (1.0f + s + 0.48f * s * s + 0.235f * s * s * s);
        const f32 e = ((m_ScreenY - target.m_Y) * 20.0f + m_SpeedY) * f32(dt);
        m_SpeedY = (m_SpeedY - 20.0f * e) * k;
        m_ScreenY = target.m_Y + (m_ScreenY - target.m_Y + e) * k;
    }
    m_Progress = std::clamp(m_Progress + m_Rate * f32(dt), 0.0f, 1.0f);
    if (m_State == kDone) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    // A state lasts until its progress is full, and each Update makes at most one change of state.
    // Time beyond the end is dropped, because the next state starts again from 0.
    if (m_Progress < 1.0f) return;
    switch (m_State) {
        case kAppearing: {
            std::vector<KryDialogObj*> others;
            for (auto* entry : Vek::AutoInstanceList<KryDialogObj>::Instances())
                if (KryDialogObj* d = Vek::AutoInstanceList<KryDialogObj>::Of(entry); d != this) others.push_back(d);
            // Just a strictly higher priority that is opening or talking blocks this line. On
            // equal priority the newcomer wins and the loop below closes the older one; a higher
            // line that is already closing no longer counts.
            const bool outranked = std::any_of(others.begin(), others.end(), [this](KryDialogObj* d) {
                return d->m_Priority > m_Priority && (d->m_State == kOpening || d->m_State == kTalking);
            });
            if (outranked) {
                Close();
                return;
            }
            for (KryDialogObj* d : others)
                if (d->m_State >= kOpening && d->m_State <= kClosing) d->Close();
            m_State = kOpening;
            m_Rate = 4.0f;
            m_Progress = 0;
            // The voice starts with the opening animation, not with the talking state that
            // follows.
            if (m_Voice) m_Voice->Play(false, 1, false);
            return;
        }
        case kOpening: {
            // The opening takes 0.25 seconds with the voice already running. A 6 second voice
            // therefore gets 6.5 seconds of talking, if that exceeds kMinTalkTime, and the bubble
            // starts closing 0.75 seconds after the voice ends.
            const f32 talk = m_Voice ? std::max(f32(m_Voice->GetDuration()) + 0.5f, kMinTalkTime) : kMinTalkTime;
            m_State = kTalking;
            m_Rate = 1.0f / talk;
            m_Progress = 0;
            return;
        }
        case kTalking:
            m_State = kClosing;
            m_Rate = 2.0f;
            m_Progress = 0;
            return;
        case kClosing:
            Close();
            return;
        default:
            Vek::Log(Vek::kLogError, "KryDialog: Wrong state");
            Close();
            return;
    }
}

bool KryDialogObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.String(m_Text).S32(m_Priority).U32(m_Portrait).F32(m_BubbleHeight).S32(m_State).F32(m_Rate).F32(m_Progress);
    io.F32(m_ScreenX).F32(m_ScreenY).F32(m_SpeedY);
    if (!io.Ok()) return false;
    // The comparison relies on kAppearing being the lowest state and kDone the highest, so a new
    // state has to be numbered between them.
    if (ser->IsLoading() && (m_State < kAppearing || m_State > kDone || !std::isfinite(m_Rate) ||
                             !std::isfinite(m_Progress) || !std::isfinite(m_BubbleHeight))) {
        Vek::Log(Vek::kLogError, "KryDialogObj::Serialize -> state %d or timing out of range", m_State);
        return false;
    }
    // Each state lasts until the progress, at its rate, reaches 1.
    return KrySavedRange(io.Loading(), "KryDialogObj::Serialize")
        .Real("rate", m_Rate, 1.0f / 3600.0f, 1000.0f)
        .Real("progress", m_Progress, 0, 1.0f)
        .Place("bubble height", m_BubbleHeight)
        .Place("screen x", m_ScreenX)
        .Place("screen y", m_ScreenY)
        .Place("speed", m_SpeedY)
        .Ok();
}

// The braces fill Look in its declared order, so reordering its fields silently changes the
// animation. Opening reaches its full first value at progress 0.28, about 0.07 seconds in; while
// talking, the third value is full after about 24 % of the time. Appearing and done keep the
// default look.
KryDialogObj::Look KryDialogObj::GetLook() const {
    Look look;
    const f32 p = m_Progress;
    switch (m_State) {
        case kOpening:
            look = {Vek::EaseOutBack(std::min(3.6f * p, 1.0f)), 1.0f, 0.0f, 1.0f, p};
            break;
        case kTalking:
            look = {1.0f, 1.0f, std::min(4.15f * p, 1.0f), 1.0f, 1.0f};
            break;
        case kClosing:
            look = {Vek::EaseOutBack(1 - p), 1.0f, 1.0f, 1 - p, 1 - p};
            break;
        default:
            break;
    }
    return look;
}

void KryDialogObj::RenderSubtitle(KryDialogObj* dialog) {
    if (!dialog || !dialog->IsShown()) return;
    const Look look = dialog->GetLook();
    const f32 ax = dialog->m_ScreenX, ay = dialog->m_ScreenY, h = dialog->m_BubbleHeight;
    if (Vek::Texture* t = dialog->m_Texture.Get()) {
        // The offset of 210 undoes the one in GetAnchor, so the bubble sits on the middle of the
        // screen. Its vertical scale follows the height: the minimum of 90 gives 4.0 and 180 gives
        // 8.0.
        t->DrawSprite(ax + 210.0f, ay + h - 17.0f, 753, 0, 5.0f, h * 4.0f / 90.0f, 0,
                      dialog->m_Color.ScaleAlpha(look.m_Bubble));
    }
    if (Vek::Font* font = DialogFont())
        font->RenderTextInRectFade({ax + 82.0f, ay, ax + 400.0f, ay + h - 20.0f}, 0, 24, dialog->m_Text.c_str(),
                                   look.m_Chars, 1, Vek::Color(0xFFD6D3C0u).ScaleAlpha(look.m_TextAlpha));
    if (Vek::Texture* t = dialog->m_Texture.Get())
        t->DrawSprite(ax + 42.0f, ay, dialog->m_Portrait, 0, look.m_Scale, look.m_Scale, 0,
                      Vek::Color(0xFFFFFFFFu).ScaleAlpha(look.m_Portrait));
}

namespace {

void RenderSubtitles() {
    // Taken first: a panel's draw never changes the set, but stay safe.
    std::vector<KryDialogObj*> live;
    for (auto* entry : Vek::AutoInstanceList<KryDialogObj>::Instances())
        live.push_back(Vek::AutoInstanceList<KryDialogObj>::Of(entry));
    for (KryDialogObj* dialog : live) KryDialogObj::RenderSubtitle(dialog);
}

}  // namespace

// ---- drop collider --------------------------------------------------------------

KryDropColliderObj::KryDropColliderObj() {
    m_Flags = kDungObjMissilesPass | kDungObjSerializable | kDungObjNeverTarget;
    m_Radius = 20.0f;
}

bool KryDropColliderObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.F32(m_Width).F32(m_Height).Ok()) return false;
    // Written as a negated "all good" test so that NaN, which fails every comparison, is refused
    // along with negative sizes.
    if (io.Loading() && !(m_Width >= 0 && m_Height >= 0 && std::isfinite(m_Width) && std::isfinite(m_Height))) {
        Vek::Log(Vek::kLogError, "KryDropColliderObj::Serialize -> size %g x %g", m_Width, m_Height);
        return false;
    }
    return true;
}

// The position is the centre of the rectangle: at 100, 50 with a size of 40 x 20 the result is 80,
// 40, 120, 60, in the order left, top, right, bottom.
void KryDropColliderObj::GetRect(f32 rect[4]) const {
    rect[0] = m_X - m_Width / 2;
    rect[1] = m_Y - m_Height / 2;
    rect[2] = rect[0] + m_Width;
    rect[3] = rect[1] + m_Height;
}

// ---- start-up -------------------------------------------------------------------

namespace {

KryDungObj* MakeDecal(f32 scale, f32 rotation, u32 sprite, f32 lifetime, u8 mode, bool flag, f32 delay, f32 x, f32 y) {
    auto* decal = new KryDecalObj;
    decal->AddRef();
    decal->Setup(scale, rotation, sprite, lifetime, mode, flag, delay, x, y);
    return decal;
}

// The drawn integer is the sprite, the first range the start delay, the
// second the start height and the value the scale.
KryDungObj* MakeShrapnel(s32 n, Vek::Texture* texture, s32 preset, const char* effect, f32 b, f32 a, bool flag,
                         f32 startX, f32 startY, f32 landX, f32 landY, f32 value) {
    auto* piece = new KryShrapnelObj;
    piece->AddRef();
    // A negative sprite number becomes 0, as the plain cast would turn -1 into 4294967295.
    piece->Setup(value, u32(std::max(n, 0)), texture, preset, effect, b, a, flag, startX, startY, landX, landY);
    return piece;
}

KryDungObj* MakeLightFade(f32 fadeTime, KryDungObj* obj) {
    auto* fade = new KryLightFadeObj(fadeTime, obj);
    fade->AddRef();
    return fade;
}

// Null strings become empty ones, and an empty voice means a silent line. The flag arrives as the
// priority, so lines made here have priority 0 or 1: a flagged line closes an unflagged one, while
// an unflagged one gives way to a flagged line that is opening or talking.
KryDungObj* MakeDialog(const char* text, const char* voice, u32 speaker, Vek::Color color, f32 fadeTime, bool flag) {
    auto* dialog =
        new KryDialogObj(VekString(text ? text : ""), VekString(voice ? voice : ""), speaker, color, fadeTime, flag);
    dialog->AddRef();
    return dialog;
}

// On false the rectangle is left as it was, so the caller has to check the result before reading
// it.
bool DropColliderRect(KryDungObj* obj, f32 rect[4]) {
    auto* collider = Vek::VekCast<KryDropColliderObj>(obj);
    if (!collider) return false;
    collider->GetRect(rect);
    return true;
}

}  // namespace

// Has to run before the dungeon code asks the hooks for these objects, since the factories above
// are private to this place and are reached through the hooks.
void KryInstallObjects() {
    KryDungeonHooks& h = KryGetDungeonHooks();
    Vek::SetHookIfEmpty(h.m_MakeDecal, &MakeDecal);
    Vek::SetHookIfEmpty(h.m_MakeShrapnel, &MakeShrapnel);
    Vek::SetHookIfEmpty(h.m_MakeLightFade, &MakeLightFade);
    Vek::SetHookIfEmpty(h.m_MakeDialog, &MakeDialog);
    Vek::SetHookIfEmpty(h.m_GetDropColliderRect, &DropColliderRect);
    Vek::SetHookIfEmpty(h.m_RenderDialogSubtitles, &RenderSubtitles);
    KryPartFXObj::InstallHooks();
}

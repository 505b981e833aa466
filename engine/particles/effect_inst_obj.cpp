/*
 * Puts a playing effect into a scene as an object: Update runs the kill countdown and hands scaled
 * time to the instance base, and Render spends that pending time while it draws. The advanced
 * object wraps both calls, putting a swung and noisy place into m_Position while they run and
 * restoring the anchor afterwards. Removal runs on two bits in m_Flags: one remembers that the
 * object should go once playing ends, the other lets Update take it out of its parents when the
 * particle count is zero.
 */
#include "engine/particles/effect_inst_obj.h"

#include "engine/core/object/property.h"
#include "engine/core/root/noise.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_effect.h"

#include <cmath>
#include <numbers>

namespace Vek {

namespace {

void RegisterInstObjProps(CppClass* c) {
    using O = EffectInstObj;
    c->AddValueProperty(new MemberProp<f32>("Playback Speed", MemberOffset(&O::m_PlaybackSpeed)));
    c->AddValueProperty(new MemberProp<f32>("Rotation", MemberOffset(&O::m_Rotation)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Scale", MemberOffset(&O::m_Scale)));
    c->AddValueProperty(new MemberProp<f32>("Power", MemberOffset(&O::m_Power)));
}

void RegisterAdvInstObjProps(CppClass* c) {
    using O = EffectAdvInstObj;
    c->AddValueProperty(new MemberProp<Point2D_f32>("Harmonic Radius", MemberOffset(&O::m_HarmonicRadius)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Harmonic Period", MemberOffset(&O::m_HarmonicPeriod)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Harmonic T. Offset", MemberOffset(&O::m_HarmonicTimeOffset)));
    c->AddValueProperty(new MemberProp<f32>("Auto Rot. Speed", MemberOffset(&O::m_AutoRotationSpeed)));
    // The switch is a bit in m_Flags without a member of its own, so it goes through the getter
    // and setter instead of an offset.
    c->AddValueProperty(MakeGetSetProp<&O::GetAutoOrient, &O::SetAutoOrient>("Auto Orient To Motion"));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Noise movement", MemberOffset(&O::m_NoiseMovement)));
    c->AddValueProperty(new MemberProp<f32>("Noise speed", MemberOffset(&O::m_NoiseSpeed)));
    c->AddValueProperty(new MemberProp<f32>("Delay", MemberOffset(&O::m_Delay)));
}

RefObj* NewAdvInstObj(const VekString& name) { return new EffectAdvInstObj(name); }
RefObj* NewUnnamedAdvInstObj() { return new EffectAdvInstObj(VekString("unnamed")); }

// One axis of the harmonic swing; a period of 0 leaves the axis at rest.
f32 Swing(f32 radius, f32 period, f32 phase, bool cosine) {
    if (period == 0) return 0;
    // One period is one full turn: radius 10, period 4 and phase 1 give an angle of pi/2, so the
    // sine answers 10 and the cosine about 0.
    const f32 a = 2.0f * std::numbers::pi_v<f32> * phase / period;
    return radius * (cosine ? std::cos(a) : std::sin(a));
}

}  // namespace

VEK_IMPLEMENT_CLASS(EffectInstObj, "EffectInstObj",
                    ClassSpec<EffectInstObj>().ByName().Stored().Props(&RegisterInstObjProps).Base<AppObject>()
                        .Base<EffectInstanceBase>().Base<IPositionable>().Base<IDuplicatable>())
VEK_IMPLEMENT_CLASS(EffectAdvInstObj, "EffectAdvInstObj",
                    ClassSpec<EffectAdvInstObj>().Factories(&NewAdvInstObj, &NewUnnamedAdvInstObj).Stored()
                        .Props(&RegisterAdvInstObjProps).Base<EffectInstObj>())

EffectInstObj::EffectInstObj(const VekString& name, f32 x, f32 y, f32 z) : AppObject(name), m_Position(x, y, z) {}

// The base destructor calls SetEffect(nullptr) again and then finds no effect to let go.
EffectInstObj::~EffectInstObj() { SetEffect(nullptr); }

void EffectInstObj::Kill(f32 time, f32 fadeTime, bool removeWhenDone) {
    if (time > 0) {
        // The wish to be removed is parked in kRemoveWhenFinished until the countdown ends.
        // Kill(3, 1, true) leaves the power alone for two seconds and fades it during the third.
        m_KillCountdown = time;
        m_FadeTime = fadeTime;
        m_Flags = u8(removeWhenDone ? m_Flags | kRemoveWhenFinished : m_Flags & ~kRemoveWhenFinished);
    } else {
        m_Flags |= kFinished;
        m_Flags = u8(removeWhenDone ? m_Flags | kRemoveWhenEmpty : m_Flags & ~kRemoveWhenEmpty);
    }
}

void EffectInstObj::LeaveScene() {
    AddRef();
    RemoveFromParents();
    // This may delete the object, so a caller without a reference of its own must not touch a
    // member afterwards.
    Release();
}

bool EffectInstObj::Update(VekTime dt) {
    if (!m_Effect) return true;
    if (m_KillCountdown > 0) {
        // The countdown runs on the unscaled dt, so m_PlaybackSpeed does not change when the
        // object dies.
        m_KillCountdown -= dt;
        if (m_FadeTime > 0 && m_KillCountdown < m_FadeTime) m_Power = SmoothFade(m_KillCountdown / m_FadeTime);
        if (m_KillCountdown <= 0) {
            // The last step can take the countdown below zero, so the power is set to exactly 0
            // instead of relying on the fade of a negative ratio.
            if (m_FadeTime > 0) m_Power = 0;
            // The time of -1 picks the immediate branch of Kill, and the bit parked by the first
            // call says whether to remove the object.
            Kill(-1, 0, (m_Flags & kRemoveWhenFinished) != 0);
        }
    }
    EffectInstanceBase::Update(dt * m_PlaybackSpeed, m_Rotation, m_Position.m_X, m_Position.m_Y, m_Position.m_Z,
                               m_Power);
    if ((m_Flags & kRemoveWhenEmpty) && m_ParticleCount == 0) {
        // Last thing done: the walk that updates the object removes it after
        // its step, or the last reference goes here.
        LeaveScene();
        return true;
    }
    // This comes after the removal test, so an object whose time line has just ended stays at
    // least until the next Update, which counts its particles again.
    if (m_RemainingLoops == kLastPassEnded && (m_Flags & kRemoveWhenFinished)) m_Flags |= kRemoveWhenEmpty;
    return true;
}

bool EffectInstObj::Render(VekTime frame) {
    // Written as a negated test so that a power that is not a number draws nothing either. The
    // pending time is left alone, and the next Update steps it undrawn.
    if (!(m_Power > 0)) return true;
    if (m_Scale == Point2D_f32(1.0f, 1.0f)) {
        FlushPendingUpdate(m_Rotation, m_Position.m_X, m_Position.m_Y, m_Position.m_Z, m_Power);
        return true;
    }
    const GfxMatrix saved = Graphics::GetTransform();
    Graphics::TranslateTransform(m_Position.m_X, m_Position.m_Y);
    Graphics::ScaleTransform(m_Scale.m_X, m_Scale.m_Y);
    if (m_Effect) {
        // The transform already holds the x and y position, so the elements step around 0, 0;
        // passing the position here too would apply it twice.
        StepElements(m_PendingDt, m_Rotation + m_Effect->m_RotationOffset, 0, 0, m_Position.m_Z, m_Power, true);
        m_PendingDt = 0;
    }
    Graphics::SetTransform(saved);
    return true;
}

EffectAdvInstObj::EffectAdvInstObj(const VekString& name, Point3D_f32 position, Point2D_f32 harmonicRadius,
                                   Point2D_f32 harmonicPeriod, Point2D_f32 harmonicTimeOffset)
    : EffectInstObj(name, position.m_X, position.m_Y, position.m_Z),
      m_HarmonicRadius(harmonicRadius),
      m_HarmonicPeriod(harmonicPeriod),
      m_HarmonicTimeOffset(harmonicTimeOffset) {}

void EffectAdvInstObj::SetAutoOrient(const bool& on) {
    m_Flags = u8(on ? m_Flags | kAutoOrient : m_Flags & ~kAutoOrient);
}

bool EffectAdvInstObj::Update(VekTime dt) {
    m_Delay -= dt;
    // While waiting, neither the clock nor the effect moves. The step that ends the delay counts
    // in full.
    if (m_Delay > 0) return true;
    m_Time += dt;
    m_Rotation += m_AutoRotationSpeed * dt * m_PlaybackSpeed;

    const Point2D_f32 previous = m_Offset;
    // The offset is worked out afresh from m_Time on each step, not added up, so the swing does
    // not drift from its anchor.
    m_Offset = Point2D_f32();
    if (!(m_HarmonicRadius == Point2D_f32())) {
        m_Offset.m_X = Swing(m_HarmonicRadius.m_X, m_HarmonicPeriod.m_X, m_HarmonicTimeOffset.m_X + m_Time, false);
        // Sine on x and cosine on y make a circle when radii, periods and time offsets match: with
        // radius 10 it starts at (0, 10) and reaches (10, 0) after a quarter period.
        m_Offset.m_Y = Swing(m_HarmonicRadius.m_Y, m_HarmonicPeriod.m_Y, m_HarmonicTimeOffset.m_Y + m_Time, true);
    }
    if (!(m_NoiseMovement == Point2D_f32())) {
        const f32 m = m_NoiseSpeed * m_Time;
        m_Offset.m_X += m_NoiseMovement.m_X * PerlinNoise3D(m, 0.5f * m, 0.1f * m);
        m_Offset.m_Y += m_NoiseMovement.m_Y * PerlinNoise3D(0.1f * m + 0.1f, 0.2f - 0.6f * m, 0.33f - m);
    }
    const f32 dx = m_Offset.m_X - previous.m_X, dy = m_Offset.m_Y - previous.m_Y;
    // Angle 0 points towards negative y: a move of (0, -1) gives 0 and a move of (1, 0) gives
    // pi/2. Without movement the last rotation stays.
    if (GetAutoOrient() && (dx != 0 || dy != 0)) m_Rotation = std::atan2(dx, -dy);

    // The base Update may take the object out of its parents and drop their references; this one
    // keeps it alive until m_Position is written back.
    RefPtr<Object> self(this);
    const Point3D_f32 saved = m_Position;
    m_Position.m_X += m_Offset.m_X;
    m_Position.m_Y += m_Offset.m_Y;
    EffectInstObj::Update(dt);
    m_Position = saved;
    return true;
}

bool EffectAdvInstObj::Render(VekTime frame) {
    if (m_Delay > 0) return true;
    const Point3D_f32 saved = m_Position;
    m_Position.m_X += m_Offset.m_X;
    m_Position.m_Y += m_Offset.m_Y;
    EffectInstObj::Render(frame);
    m_Position = saved;
    return true;
}

void EffectAdvInstObj::SetPosition(const Point3D_f32& position) {
    // The direction needs the old position, so it is taken before the assignment. An unchanged
    // position has no direction and keeps the rotation.
    if (GetAutoOrient() && !(position == m_Position))
        m_Rotation = std::atan2(position.m_X - m_Position.m_X, -(position.m_Y - m_Position.m_Y));
    m_Position = position;
}

}  // namespace Vek

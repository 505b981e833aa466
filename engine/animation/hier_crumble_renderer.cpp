/*
 * Turns the plain sprites of an instance into pieces, then moves them apart or back together until
 * the renderer can leave the instance. InitEx, or the first layer 1 Render when InitEx has not
 * run, builds m_Pieces once. StartCrumble and ScatterReassemble then configure the pieces that
 * already exist, so they must come after creation. Update moves each piece through Fall or
 * Reassemble, ages the debris and fades the normally drawn entries. Positions, floors and scatter
 * areas are all measured from m_Origin, which has to be set before the InitEx route uses it.
 */
#include "engine/animation/hier_crumble_renderer.h"

#include "engine/animation/hier_element_instance.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vek {

VEK_IMPLEMENT_CLASS(HierCrumbleRenderer, "HierCrumbleRenderer", ClassSpec<HierCrumbleRenderer>().Base<HierRenderer>())

namespace {

f32 Uniform() { return GetRandomEngine().NextFloat01(); }
// The bounds may come in either order: Between(5, -5) covers the same range as Between(-5, 5).
f32 Between(f32 a, f32 b) { return a + Uniform() * (b - a); }

// Runs past the end and returns: t = 0.5 gives 0.25 * 0.35079 + 1, about 1.088, while t = 0 and t
// = 1 give 0 and 1.
f32 Back(f32 t) {
    const f32 s = t - 1;
    return s * s * (2.70158f * s + 1.70158f) + 1;
}

f32 Elastic(f32 t) {
    if (t == 0) return 0;
    // The damped sine has not fully settled at t = 1 and would give about 1.0005, so the end value
    // is fixed here to land exactly on the target.
    if (t == 1) return 1;
    return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * 2 * std::numbers::pi_v<f32> / 0.3f) + 1;
}

f32 Quart(f32 t) {
    const f32 s = t - 1;
    return 1 - s * s * s * s;
}

}  // namespace

f32 HierEase(s32 type, f32 t) {
    switch (type) {
        case EASE_LINEAR: return t;
        case EASE_SCURVE: return EaseInOutQuad(t);
        case EASE_BACK: return Back(t);
        case EASE_QUAD: return t * (2 - t);
        case EASE_CUBIC: return (t - 1) * (t - 1) * (t - 1) + 1;
        case EASE_BOUNCE: return EaseOutBounce(t);
        case EASE_QUART: return Quart(t);
        case EASE_ELASTIC: return Elastic(t);
        case 8: return 1 - t;
        // Two halves that meet at 0.5 when t = 0.5. The first dips below 0 (t = 0.25 gives about
        // -0.1) and the second rises above 1, so callers must accept values outside 0 to 1.
        case 16: {
            const f32 g = 2 * t, k = 3.5949094f;
            if (g < 1) return 0.5f * g * g * (k * g - 2.5949094f);
            const f32 h = g - 2;
            return 0.5f * (h * h * (k * h + 2.5949094f) + 2);
        }
        default:
            // Runs the base curve backwards from its end, turning an ease-out into an ease-in.
            // Type 11 at t = 0.5 is 1 - quad(0.5) = 1 - 0.75 = 0.25. The recursion is one level
            // deep, since type - 8 is 1 to 7.
            if (type >= 9 && type <= 15) return 1 - HierEase(type - 8, 1 - t);
            return 0;
    }
}

HierCrumbleRenderer::~HierCrumbleRenderer() = default;

Texture* HierCrumbleRenderer::HierarchyTexture() const {
    HierHierarchy* h = m_Instance ? m_Instance->GetHierarchy() : nullptr;
    return h ? h->GetTexture() : nullptr;
}

// ---- set-up -------------------------------------------------------------------

void HierCrumbleRenderer::InitEx(HierDrawList& entries, HierHierarchyInstance* instance) {
    // The first instance seen is kept as a plain pointer; a later call with another instance does
    // not replace it, and CreatePieces works from the kept one.
    if (!m_Instance) m_Instance = instance;
    if (!m_Pieces.empty()) Log(kLogError, "HierCrumbleRenderer::InitEx -> m_iNumSprites != 0");
    if (!m_Initialised) {
        CreatePieces(entries, false);
        m_Initialised = true;
    }
    m_Started = true;
}

// Makes one piece per drawable sprite, so a composite sprite yields several pieces from one entry.
// Without an instance or hierarchy it makes none, yet both callers still mark the renderer as
// initialised.
void HierCrumbleRenderer::CreatePieces(HierDrawList& entries, bool automatic) {
    HierHierarchy* h = m_Instance ? m_Instance->GetHierarchy() : nullptr;
    if (!h) return;
    Texture* texture = h->GetTexture();
    const u32 parts = u32(h->BodyParts().size());
    for (const HierDrawEntry& entry : entries) {
        const u32 k = entry.m_Element->m_PartIndex;
        // The index is checked against the hierarchy before GetPartData is asked for it. Only the
        // InitEx route logs the mismatch; the automatic one skips the entry silently.
        if (k >= parts) {
            if (!automatic) {
                Log(kLogError, "ERROR BodyPart id: %d total : %d", s32(k), s32(parts));
                Log(kLogError, "m_pInst = %s", h->GetName().c_str());
            }
            continue;
        }
        HierIBodyPartInstance* datum = m_Instance->GetPartData(k);
        HierSpriteInstance* sprite = entry.m_Element->AsSprite();
        // Parts of any other kind get no piece; Render draws the emitters among them itself. The
        // negated comparison also turns away an alpha that is NaN.
        if (!datum || !sprite || datum->m_Part->m_Kind != HierBodyPart::kPlain || !(datum->m_Alpha > 0) ||
            !datum->m_Visible)
            continue;
        const s32 id = sprite->Sprite()->m_SpriteId;
        const SpriteEntry* e = texture && id >= 0 ? texture->GetSprite(u32(id)) : nullptr;
        // A sprite that is not composite gives a range of one. A negative id skips the table
        // lookup and makes one pass: -1 becomes 0xFFFFFFFF here and is cast back to -1 for
        // SetUpPiece.
        u32 first = u32(id), last = u32(id);
        if (e && e->IsComposite()) {
            // Parts beyond the table draw nothing and make no pieces.
            first = e->FirstPart();
            last = std::min(e->LastPart(), texture->GetSpriteCount() - 1);
        }
        for (u32 s = first; s <= last && s >= first; ++s) {
            auto piece = std::make_unique<HierCrumblePiece>();
            SetUpPiece(*piece, entry, s32(s), automatic);
            m_Pieces.push_back(std::move(piece));
            // Leaving at the last index keeps the unsigned counter from wrapping to 0 and starting
            // again when last is the largest u32.
            if (s == last) break;
        }
    }
}

void HierCrumbleRenderer::SetUpPiece(HierCrumblePiece& piece, const HierDrawEntry& entry, s32 sprite, bool automatic) {
    const HierElementSprite* element = entry.m_Element->AsSprite()->Sprite();
    const HierIBodyPartInstance* datum = entry.m_Element->PartData(m_Instance);
    Color color = element->m_Color;
    // The part's alpha scales the element's own and the fraction is cut off: 255 * 0.5 gives 127.
    // The entry's colour is multiplied in afterwards.
    color.SetA(u8(s32(f32(color.A()) * datum->m_Alpha)));
    color = Color::Modulate(color, entry.m_Color);
    const Point2D_f32 base = automatic ? m_Instance->GetDrawOffset() : m_Origin;
    const f32 x = base.m_X + entry.m_X + f32(element->m_Offset.m_X);
    const f32 y = base.m_Y + entry.m_Y + f32(element->m_Offset.m_Y);
    CrumbleSprite& cs = *piece.m_Sprite;
    cs.Init(HierarchyTexture(), sprite, 0, 0, 0, x, y, entry.m_Rotation, entry.m_ScaleX * element->m_Scale.m_X,
            entry.m_ScaleY * element->m_Scale.m_Y, color, Between(m_SetupRange[0], m_SetupRange[1]), entry.m_AddColor,
            m_PieceParameter);
    // This is the piece's home position. Scatter later moves it into m_Target as the place to
    // return to.
    piece.m_Start = cs.GetPosition();
    if (!automatic) {
        piece.m_Delay = Uniform() * m_StartDelaySpread;
        cs.m_Spin = Between(m_SpinRange[0], m_SpinRange[1]);
        return;
    }
    const f32 vx = (1.5f - Uniform() * 3) * 60;
    const f32 vy = (-2.0f - Uniform() * 3) * 60;
    piece.m_Target = Point3D_f32(vx, vy, 0);
    piece.m_Acceleration = Point3D_f32(0, 98, 0);
    piece.m_Physics = piece.m_Shatter = true;
    piece.m_ShatterTimer = -1;
    piece.m_Delay = Uniform() * m_StartDelaySpread;
    cs.m_ScaleRamp = cs.m_ScaleRampStepped = true;
    cs.m_StartScale = 1.0f;
    cs.m_ScaleStart = 0.3f;
    cs.m_ScaleEnd = 0.5f;
    cs.m_EndScale = 0.6f;
    cs.m_SpareSwitch = false;
    cs.m_ColorStepped = true;
    cs.m_ColorStart = 0.2f;
    cs.m_ColorEnd = 0.4f;
    cs.m_RampColor = Color(0xFF505050u);
    cs.m_Spin = std::numbers::pi_v<f32> - Uniform() * 2 * std::numbers::pi_v<f32>;
    cs.m_SteppedMotion = false;
    cs.m_MotionStop = 0.7f;
}

// Makes the piece's present start its destination and picks a new random start in a box centred on
// m_Origin. A spread of 100 reaches 50 to each side.
void HierCrumbleRenderer::Scatter(HierCrumblePiece& piece, f32 spreadX, f32 spreadY) {
    CrumbleSprite& cs = *piece.m_Sprite;
    cs.ResetPieces();
    // Must come before m_Start is overwritten, or the home position is lost. For the same reason a
    // second Scatter of the same piece would take the scattered place as its home.
    piece.m_Target = piece.m_Start;
    const f32 y = m_Origin.m_Y + Between(-spreadY / 2, spreadY / 2);
    const f32 x = m_Origin.m_X + Between(-spreadX / 2, spreadX / 2);
    piece.m_Start = Point3D_f32(x, y, 0);
    cs.SetPosition(piece.m_Start);
}

void HierCrumbleRenderer::StartCrumble(const GenericEffectParams& s) {
    if (s.m_Flags & HGEF_BACKWARDS) {
        m_ReassembleCallback = true;
        m_DrawAlpha = 0;
        m_Reassemble = true;
        m_FadeTarget = 0;
        m_EaseX = s.m_EaseX;
        m_EaseY = s.m_EaseY;
        m_FadeDelay = s.m_ShadowFadeDelay;
    } else {
        m_Reassemble = false;
    }
    if (s.m_Flags & HGEF_FORWARD_CRASH)
        m_Shatter = {{s.m_CrashMaxX, s.m_CrashMinX},
                     {s.m_CrashMaxY, s.m_CrashMinY},
                     {s.m_CrashMaxOmega, s.m_CrashMinOmega},
                     s.m_CrashEffectSpeed,
                     s.m_CrashDuration,
                     s.m_CrashColorStart,
                     s.m_CrashColorEnd,
                     {s.f32CrashScaleMax, s.f32CrashScaleMin}};
    // Update multiplies dt by this factor, so the step rate is divided by it to keep its pace in
    // real time: 12 FPS at speed 2 becomes 6 steps per scaled second.
    m_TimeScale = s.m_SpeedMult;
    // A speed of 0 would give no step rate at all.
    const f32 rate = s.m_SpeedMult != 0 ? s.m_FPS / s.m_SpeedMult : 0;
    // Converting a NaN, an infinity or an out-of-range float to an integer is undefined in C++, so
    // those are filtered or clamped before the cast. The fraction is dropped: 2.4 becomes 2.
    const s32 stepRate = std::isfinite(rate) ? s32(std::clamp(rate, -1e6f, 1e6f)) : 0;
    f32 height = 0;
    if ((s.m_Flags & HGEF_DELAY_FROM_TOP) && m_Instance) {
        const HierRect bounds = m_Instance->GetBounds();
        height = bounds.m_Bottom - bounds.m_Top;
    }
    for (auto& p : m_Pieces) {
        HierCrumblePiece& piece = *p;
        CrumbleSprite& cs = *piece.m_Sprite;
        cs.m_FadeStart = s.m_FadeStart;
        cs.m_FadeEnd = s.m_FadeEnd;
        cs.m_Fade = (s.m_Flags & HGEF_FADE_OUT) != 0;
        cs.m_FadeStepped = (s.m_Flags & HGEF_FADE_FPS_LIMIT) != 0;
        cs.m_ColorStart = s.m_ColorStart;
        cs.m_ColorEnd = s.m_ColorEnd;
        cs.m_RampColor = s.m_ColorEndVal;
        cs.m_SpareSwitch = (s.m_Flags & HGEF_COLOR) != 0;
        cs.m_ColorStepped = (s.m_Flags & HGEF_COLOR_FPS_LIMIT) != 0;

        piece.m_Bounce = (s.m_Flags & HGEF_FORWARD_BOUNCE) != 0;
        // Y grows downward, so subtracting the random share lifts the floor by up to the
        // variation, and each piece gets a floor of its own.
        piece.m_FloorY = m_Origin.m_Y + s.m_BounceFloorOffset - Uniform() * s.m_BounceFloorOffsetVar;
        piece.m_Shatter = (s.m_Flags & HGEF_FORWARD_CRASH) != 0;
        piece.m_ShatterTimer = s.m_CrashTime;
        piece.m_Physics = (s.m_Flags & HGEF_FORWARD_GRAVITY) != 0;
        const f32 vy = Between(s.m_SimYMin, s.m_SimYMax);
        const f32 vx = Between(s.m_SimXMin, s.m_SimXMax);
        // With gravity m_Target holds a velocity, and with pull it holds an end position. Gravity
        // wins when both flags are set.
        if (s.m_Flags & HGEF_FORWARD_GRAVITY) {
            piece.m_Acceleration = Point3D_f32(s.m_SimGrav.m_X, s.m_SimGrav.m_Y, 0);
            piece.m_Target = Point3D_f32(vx, vy, 0);
        } else if (s.m_Flags & HGEF_FORWARD_PULL) {
            const Point3D_f32 p0 = cs.GetPosition();
            piece.m_Start = p0;
            const f32 f = s.m_SimPullPower;
            const Point2D_f32 o = m_Instance ? m_Instance->GetDrawOffset() : Point2D_f32();
            const f32 ox = o.m_X, oy = o.m_Y + s.m_SimPullYOffset;
            // Scales the distance from the pull point: 0 gathers the pieces there, 1 leaves them
            // in place and larger values push them out. With ox = 100, x = 140 and power 0.5 the
            // target x is 120.
            piece.m_Target = Point3D_f32(ox + (p0.m_X - ox) * f, oy + (p0.m_Y - oy) * f, p0.m_Z * f);
        } else {
            piece.m_Target = Point3D_f32(vx, vy, 0);
        }
        if (m_Reassemble) Scatter(piece, s.m_StartSpreadX, s.m_StartSpreadY);
        // Delays grow from the top down, measured against m_Origin. With a height of 100, a piece
        // 100 above the origin waits 0, one 50 above waits half of m_MaxDelay and one level with
        // it the whole. Scatter has already run, so a reassembling piece is judged by its
        // scattered start. A height of 0 would divide by zero and takes the random delay instead.
        if ((s.m_Flags & HGEF_DELAY_FROM_TOP) && height > 0)
            piece.m_Delay = ((piece.m_Start.m_Y - m_Origin.m_Y) / height + 1) * s.m_MaxDelay;
        else
            piece.m_Delay = Uniform() * s.m_MaxDelay;
        cs.m_ScaleRamp = (s.m_Flags & HGEF_SCALING) != 0;
        cs.m_ScaleRampStepped = (s.m_Flags & HGEF_SCALING_FPS_LIMIT) != 0;
        cs.m_StartScale = 1.0f;
        cs.m_ScaleStart = s.m_ScaleStart;
        cs.m_ScaleEnd = s.m_ScaleEnd;
        cs.m_EndScale = s.m_ScaleEndVal;
        cs.m_StepRate = stepRate;
        cs.m_SteppedMotion = (s.m_Flags & HGEF_CRUMBLE_FPS_LIMIT) != 0;
        cs.m_MotionStop = s.m_CrumbeEnd;
        // A power of 1 keeps the grid's directions at their own lengths; any other value gives
        // them all that length, so (3, 4) at power 2 becomes (1.2, 1.6). Zero directions are
        // skipped, as they cannot be normalised.
        if (s.m_CrumblePower != 1)
            for (CrumbleSprite::GridPoint& g : cs.m_Grid) {
                const f32 length = std::sqrt(g.m_DirX * g.m_DirX + g.m_DirY * g.m_DirY);
                if (length == 0) continue;
                g.m_DirX = g.m_DirX / length * s.m_CrumblePower;
                g.m_DirY = g.m_DirY / length * s.m_CrumblePower;
            }
    }
}

// Works on existing pieces only and leaves their delays and the time scale as they were.
void HierCrumbleRenderer::ScatterReassemble(f32 spreadX, f32 spreadY, f32 fadeDelay) {
    m_ReassembleCallback = true;
    m_DrawAlpha = 0;
    m_Reassemble = true;
    m_FadeTarget = 0;
    m_EaseX = EASE_CUBIC;
    m_EaseY = EASE_QUAD;
    for (auto& piece : m_Pieces) Scatter(*piece, spreadX, spreadY);
    m_FadeDelay = fadeDelay;
}

// ---- update -------------------------------------------------------------------

void HierCrumbleRenderer::Fall(HierCrumblePiece& piece, f32 dt) {
    piece.m_Delay -= dt;
    if (piece.m_Delay > 0) return;
    CrumbleSprite& cs = *piece.m_Sprite;
    // A sprite without a duration counts as finished, which puts a piece without physics straight
    // at its target and avoids dividing by zero.
    const f32 p = cs.m_Duration > 0 ? std::min(cs.m_Progress / cs.m_Duration, 1.0f) : 1.0f;
    if (piece.m_Physics) {
        Point3D_f32 pos = cs.GetPosition();
        Point3D_f32& v = piece.m_Target;
        // The floor lies at a larger y, so the piece is moved only while it is above it. Velocity
        // is advanced before position, so the new speed already counts in this step.
        if (piece.m_FloorY > pos.m_Y) {
            v = Point3D_f32(v.m_X + piece.m_Acceleration.m_X * dt, v.m_Y + piece.m_Acceleration.m_Y * dt,
                            v.m_Z + piece.m_Acceleration.m_Z * dt);
            pos = Point3D_f32(pos.m_X + v.m_X * dt, pos.m_Y + v.m_Y * dt, pos.m_Z + v.m_Z * dt);
            cs.SetPosition(pos);
        }
        if ((piece.m_Bounce || piece.m_Shatter) && pos.m_Y > piece.m_FloorY) {
            if (piece.m_Bounce) {
                v.m_Y = -v.m_Y;
                v = Point3D_f32(v.m_X * 0.7f, v.m_Y * 0.7f, v.m_Z * 0.7f);
                cs.m_Spin *= -0.5f;
            }
            // A timer below -0.5 means that touching the floor breaks the piece; the default of -1
            // selects this.
            if (piece.m_Shatter && piece.m_ShatterTimer < -0.5f && !piece.m_Shattered) SpawnDebris(piece);
        }
    } else {
        const Point3D_f32& a = piece.m_Start;
        const Point3D_f32& b = piece.m_Target;
        cs.SetPosition(
            Point3D_f32(a.m_X + (b.m_X - a.m_X) * p, a.m_Y + (b.m_Y - a.m_Y) * p, a.m_Z + (b.m_Z - a.m_Z) * p));
    }
    cs.Update(dt);
    if (piece.m_Shatter && !piece.m_Shattered) {
        // The countdown stops at -0.5 so that a long step cannot jump past the window tested next:
        // 0.1 with dt = 2 would reach -1.9 and never break the piece. A timer that starts at 0
        // breaks it on the first update after its delay.
        if (piece.m_ShatterTimer > 0) piece.m_ShatterTimer = std::max(piece.m_ShatterTimer - dt, -0.5f);
        if (piece.m_ShatterTimer > -1 && piece.m_ShatterTimer <= 0) SpawnDebris(piece);
    }
}

void HierCrumbleRenderer::Reassemble(HierCrumblePiece& piece, f32 dt) {
    piece.m_Delay -= dt;
    if (piece.m_Delay > 0) return;
    CrumbleSprite& cs = *piece.m_Sprite;
    // Progress is read as what is left to run, matching AllDone, which waits for it to reach 0.
    // Duration 2 with progress 0.5 gives c = 0.75, which EASE_QUAD turns into 0.9375 of the way
    // home. A missing duration gives 1, the home position itself.
    const f32 c = std::min(1 - (cs.m_Duration > 0 ? cs.m_Progress / cs.m_Duration : 0.0f), 1.0f);
    const Point3D_f32& a = piece.m_Start;
    const Point3D_f32& b = piece.m_Target;
    cs.SetPosition(Point3D_f32(HierEase(m_EaseX, c) * (b.m_X - a.m_X) + a.m_X,
                               HierEase(m_EaseY, c) * (b.m_Y - a.m_Y) + a.m_Y, a.m_Z));
    cs.Update(dt);
}

void HierCrumbleRenderer::SpawnDebris(HierCrumblePiece& piece) {
    RefPtr<CrashSprite> debris(new CrashSprite("test"));
    const CrumbleSprite& cs = *piece.m_Sprite;
    debris->m_TintColor = cs.m_AddColor;
    // Without a texture nothing is broken up, but the debris is still started and stored.
    if (Texture* texture = HierarchyTexture()) debris->BreakCrumbleSprite(texture, Color(0xFFFFFFFFu), cs);
    debris->m_ReleaseWhenDone = false;
    const ShatterParams& s = m_Shatter;
    debris->StartCrash(s.m_VelX[0], s.m_VelX[1], s.m_VelY[0], s.m_VelY[1], s.m_Spin[0], s.m_Spin[1], s.m_TimeScale,
                       s.m_Duration, s.m_StartColor, s.m_EndColor, s.m_EndScale[0], s.m_EndScale[1], false);
    m_Debris.push_back(debris);
    // Prevents a second break and hides the piece in Render. Fall goes on updating its sprite,
    // because AllDone still waits for its progress to reach the duration.
    piece.m_Shattered = true;
}

bool HierCrumbleRenderer::AllDone() const {
    if (m_Reassemble) {
        for (const auto& p : m_Pieces)
            if (p->m_Sprite->m_Progress > 0) return false;
        return true;
    }
    // A forward run with no pieces is over at once, so the first Update lets the instance go.
    if (m_Pieces.empty()) return true;
    if (!m_Debris.empty()) return false;
    for (const auto& p : m_Pieces)
        if (p->m_Sprite->m_Progress < p->m_Sprite->m_Duration) return false;
    return true;
}

void HierCrumbleRenderer::Update(f32 dt) {
    // Everything below runs on scaled time: delays, movement, debris and fades.
    dt *= m_TimeScale;
    for (auto& piece : m_Pieces) {
        if (m_ReassembleCallback)
            Reassemble(*piece, dt);
        else
            Fall(*piece, dt);
    }
    // Goes from back to front, so erasing an entry does not shift those still to be visited. The
    // raw pointer is not used after the erase, which drops the reference held here.
    for (size_t i = m_Debris.size(); i-- > 0;) {
        CrashSprite* d = m_Debris[i].Get();
        d->Update(dt);
        if (!d->m_Running || !(d->m_Remaining > 0)) m_Debris.erase(m_Debris.begin() + std::ptrdiff_t(i));
    }
    if (m_Reassemble) {
        m_FadeDelay -= dt;
        // Once the delay has run out the fade takes half a scaled second, at 2 per second.
        if (m_FadeDelay < 0) m_FadeTarget = std::min(m_FadeTarget + 2 * dt, 1.0f);
    } else {
        m_FadeTarget = std::max(m_FadeTarget - 2 * dt, 0.0f);
    }
    // The drawn alpha is one step below the target. Fading out from 1 with dt = 0.1 sets the
    // target to 0.8 and draws at 0.6.
    m_DrawAlpha = std::max(m_FadeTarget - 2 * dt, 0.0f);
    // m_Done is never cleared, so the renderer detaches at most once. The check on GetRenderer
    // leaves a renderer that has since taken its place alone.
    if (m_Done || !AllDone()) return;
    m_Done = true;
    // The instance's reference goes: the instance draws normally again. The
    // caller of this update holds a reference across it.
    if (m_Instance && m_Instance->GetRenderer() == this) m_Instance->SetRenderer(nullptr);
}

// ---- drawing ------------------------------------------------------------------

bool HierCrumbleRenderer::Render(f32 frame, HierDrawList& entries, HierHierarchyInstance* instance, Texture* texture,
                                 s32 layer, f32 x, f32 y) {
    if (!m_Instance) m_Instance = instance;
    // Reached only if InitEx has not run. The origin is set first because Scatter centres on it,
    // and the pieces must exist before ScatterReassemble loops over them.
    if (!m_Initialised && layer == 1) {
        m_Origin = Point2D_f32(x, y);
        CreatePieces(entries, true);
        m_Initialised = true;
        ScatterReassemble(100, 50, 0.75f);
    }
    if (layer == 0 || layer == 1)
        for (HierDrawEntry& e : entries) {
            // On layer 1 only visible emitters are drawn here, since the pieces stand in for the
            // plain sprites. Layer 0 entries are all drawn, faded by the same alpha.
            if (layer == 1) {
                const HierIBodyPartInstance* d = e.m_Element->PartData(m_Instance);
                if (!d || !d->m_Part->IsEmitter() || !d->m_Visible || !(d->m_Alpha > 0)) continue;
            }
            e.m_Color.SetA(u8(s32(f32(e.m_Color.A()) * m_DrawAlpha)));
            e.m_Element->Draw(frame, texture, m_Instance, e);
        }
    // One colour serves all pieces: that of the first entry, or white if there is none. The loop
    // above writes the faded alpha into the entries it draws, and this reads the entry afterwards.
    const Color first = entries.empty() ? Color(0xFFFFFFFFu) : entries.front().m_Color;
    for (auto& piece : m_Pieces)
        if (!piece->m_Shattered) piece->m_Sprite->Draw(first);
    for (auto& d : m_Debris) d->Render(frame);
    return true;
}

}  // namespace Vek

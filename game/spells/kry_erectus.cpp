/*
 * Runs a statue that rises from the floor, later burns away into a portal, and the camera flight
 * that accompanies both changes. The statue keeps a state and two countdowns; its update steps
 * them and its drawing derives offsets, fades and clip bands from them. The cutscene flies from
 * the camera position to the statue, starts the rise or the burn according to the state it finds
 * there, and waits. The statue reports back through m_StatueDone after a rise or ReturnToPlayer
 * after a burn, and then the camera flies to the hero and the cutscene removes itself.
 */
#include "game/spells/kry_erectus.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/dungeon/dungeon_dev.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_object_services.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryErectusObj, "KryErectusObj", Vek::ClassSpec<KryErectusObj>().UnnamedOnly().Base<KryEntranceObj>())
VEK_IMPLEMENT_CLASS(KryErectusCutsceneCtrlObj, "KryErectusCutsceneCtrlObj",
                    Vek::ClassSpec<KryErectusCutsceneCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

constexpr u32 kStatueFlags = 0x4F8;
constexpr u32 kCutsceneFlags = kDungObjNoFloorTest | kDungObjNeverTarget;
const Vek::Color kLitColor(0xB2B8B8B8u);

// One row per statue type, indexed by m_Type. There are rows for 0 to 2 only, so code that indexes
// with m_Type must first reject anything above 2.
struct TypeProps {
    const char* m_Statue;
    const char* m_Portal;
    const char* m_Texture;
    u32 m_Sprites[8];
    u32 m_StatueComment, m_PortalComment;
};

// By sprite: statue glow, ground base, ground front, pedestal, glow under
// the statue, portal glow, halo, clipped statue glow.
const TypeProps kTypes[3] = {
    {"props\\maze_erectus_statue.vek", "props\\maze_erectus_portal.vek", "textures\\maze.tex",
     {454, 421, 422, 451, 455, 456, 457, 458}, 7, 8},
    {"props\\cat_erectus_statue.vek", "props\\cat_erectus_portal.vek", "textures\\cat.tex",
     {487, 492, 493, 484, 488, 489, 490, 491}, 9, 10},
    {"props\\hell_erectus_statue.vek", "props\\hell_erectus_portal.vek", "textures\\hell.tex",
     {234, 226, 273, 228, 231, 233, 230, 232}, 11, 12},
};

// Callers divide world y by this to get drawing y, so a missing dungeon or a scale of zero or less
// falls back to 1 rather than causing a division by zero.
f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

// Prefers the dungeon's own scaled step to the caller's time, so the statue's countdowns and the
// cutscene's flight advance by the same amount in a frame.
f32 FrameStep(KryDungeonBase* dungeon, VekTime dt) {
    return dungeon && dungeon->m_LastScaledDt > 0 ? dungeon->m_LastScaledDt : f32(dt);
}

// Returns null when there is no manager or the hierarchy is not found. The statue keeps the result
// as a raw pointer and deletes it itself, so each instance must have one owner.
Vek::HierHierarchyInstance* MakeInstance(const char* name) {
    Vek::HierarchyManager* manager = Vek::HierarchyManager::Get();
    Vek::HierHierarchy* h = manager ? manager->GetHierarchy(VekString(name), false) : nullptr;
    return h ? h->CreateInstance() : nullptr;
}

// White with the given alpha in the top byte. The clamp keeps an alpha outside 0 to 1 from
// spilling over: 0.5 gives 127, so 0x7FFFFFFF.
Vek::Color White(f32 alpha) { return Vek::Color(u32(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24 | 0xFFFFFFu); }

void DrawEffect(Vek::EffectInstanceBase* effect) {
    if (effect) effect->FlushPendingUpdate(0, 0, 0, 0, 1.0f);
}

void SetCursorHidden(bool hidden) {
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(hidden);
}

Vek::SoundManager* Sounds() { return Vek::SoundManager::GetIfExists(); }

// Clips to a rectangle of drawing coordinates within the clip set before
// (the level's view): where the clip is taken in screen units, as the level
// draws, the rectangle's corners go through the transform first.
void ClipWithin(const Vek::ClipRect& rect, const Vek::ClipRect* before) {
    Vek::ClipRect r = rect;
    if (Vek::Graphics::IsClipInScreenSpace()) {
        const GfxMatrix m = Vek::Graphics::GetTransform();
        const GfxVector3 a = GfxVec3TransformCoord(GfxVector3{rect.m_Left, rect.m_Top, 0}, m);
        const GfxVector3 b = GfxVec3TransformCoord(GfxVector3{rect.m_Right, rect.m_Bottom, 0}, m);
        // The transform may swap the order of the corners, so minimum and maximum are taken again
        // to keep left below right and top below bottom.
        r = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // Intersecting with the earlier clip keeps the new rectangle from opening areas that the
    // level's view had closed.
    r = Vek::Graphics::IntersectClip(r, before);
    Vek::Graphics::SetClipRect(&r);
}

}  // namespace

// ---- the statue -----------------------------------------------------------------

KryErectusObj::KryErectusObj() {
    m_Kind = 0;
    m_Color = Vek::Color(0xFFFFFFFFu);
    m_SpriteScale = {1.0f, 1.0f};
    // Type 0's sprites fill the table until Init chooses a type, so the indices are defined from
    // the start.
    std::copy(std::begin(kTypes[0].m_Sprites), std::end(kTypes[0].m_Sprites), m_Sprites);
}

KryErectusObj::~KryErectusObj() {
    delete m_Statue;
    delete m_PortalHier;
}

// Sets the statue up for one type: position and flags first, then models, texture and sprites,
// then effects. An unsupported type stops after the flags and keeps whatever models were there.
// Calling it again replaces the old models.
void KryErectusObj::Init(u32 type, u32, u32 sprite, Vek::Texture* texture, f32 x, f32 y, s32 spriteX, s32 spriteY) {
    SetPos(x, y);
    m_Radius = 100.0f;
    m_Type = type;
    if (texture) {
        m_Sprite = sprite;
        m_Texture = texture;
        m_SpritePos = {spriteX, spriteY};
    }
    m_Flags = kStatueFlags;
    if (type > 2) {
        Vek::Log(Vek::kLogWarning, "Erectus type not supported");
        return;
    }
    const TypeProps& props = kTypes[type];
    // Both old instances go before new ones are made, as the raw pointers would otherwise be
    // overwritten and leaked. Deleting null on the first call does nothing.
    delete m_Statue;
    delete m_PortalHier;
    m_Statue = MakeInstance(props.m_Statue);
    m_PortalHier = MakeInstance(props.m_Portal);
    m_StatueTexture = KryLoadPropTexture(props.m_Texture);
    std::copy(std::begin(props.m_Sprites), std::end(props.m_Sprites), m_Sprites);
    // Without a current dungeon the models exist but the effects stay unset; DrawEffect and the
    // burn's flag changes test for null for that reason.
    if (!KryDungeonBase::GetCurrent()) return;
    m_Glow1 = KryObj::MakeEffect("effects\\erectus_glow.vek");
    m_Glow2 = KryObj::MakeEffect("effects\\erectus_glow.vek");
    m_BackGlow = KryObj::MakeEffect("effects\\erectus_glow_back.vek");
    m_BigBurn = KryObj::MakeEffect("effects\\erectus_big_burn_fx.vek");
    // The burn effect is made ahead of time but marked finished, and StepBurn clears the mark when
    // the countdown passes 2.3.
    if (m_BigBurn) m_BigBurn->m_Flags |= Vek::EffectInstanceBase::kFinished;
    m_PortalBackdrop = KryObj::MakeEffect("effects\\erectus_portal_backdrop_fx.vek");
    m_Portal = KryObj::MakeEffect("effects\\erectus_portal_fx.vek");
}

f32 KryErectusObj::GetSlotWeight() {
    KryvaneGame* game = KryObj::Game();
    return game ? game->GetBarrelSlotWeight() : 1.0f;
}

void KryErectusObj::MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) {
    KryEntranceObj::MapGenNotify(element, dungeon, refIndex);
    // Set after the base call so that these flags are the ones that remain, whatever the base does
    // with them.
    m_Flags = kStatueFlags;
    if (dungeon) dungeon->ScheduleObjSerialize(this);
}

void KryErectusObj::NotifyStartGame(KryDungeonBase* dungeon) {
    KryEntranceObj::NotifyStartGame(dungeon);
    // The development switch starts the awakening with the level, but only for a dormant statue
    // and only when no cutscene exists, so two flights cannot compete for the camera.
    if (KryDevWakeStatue() && m_State == kDormant && !KryErectusCutsceneCtrlObj::Exists())
        KryStartErectusAwakening(dungeon);
}

// Called by the cutscene when it reaches a dormant statue. The state becomes kRisen at once, so
// during the climb it is m_RiseCountdown, not the state, that tells a rising statue from one at
// rest.
void KryErectusObj::StartRising(KryErectusCutsceneCtrlObj* cutscene) {
    m_Cutscene.Reset(cutscene);
    m_RiseCountdown = kRiseTime;
    m_Highlighted = m_Awakened = true;
    m_State = kRisen;
}

// Called by the cutscene when it reaches a statue that is no longer dormant. The state is kPortal
// from the first frame of the burn; drawing reads m_BurnCountdown to decide how much of the statue
// is still there.
void KryErectusObj::StartBurning(KryErectusCutsceneCtrlObj* cutscene) {
    m_Cutscene.Reset(cutscene);
    m_BurnCountdown = kBurnTime;
    m_Highlighted = true;
    m_State = kPortal;
}

void KryErectusObj::PlayStatueComment() {
    // The cooldown is shared with PlayPortalComment, so either line silences both until it runs
    // out in Update.
    if (!KryObj::Hero(KryDungeonBase::GetCurrent()) || m_CommentCooldown > 0 || m_Type > 2) return;
    m_CommentCooldown = 2.0f;
    KryDungeonGame::Get().PlayCharacterSound(kTypes[m_Type].m_StatueComment);
}

void KryErectusObj::PlayPortalComment() {
    if (!KryObj::Hero(KryDungeonBase::GetCurrent()) || m_CommentCooldown > 0 || m_Type > 2) return;
    m_CommentCooldown = 1.0f;
    KryDungeonGame::Get().PlayCharacterSound(kTypes[m_Type].m_PortalComment);
}

void KryErectusObj::RestoreState(u32 state) {
    m_State = state;
    // Both countdowns rest at -1, their finished value, so a restored statue stands complete or
    // open at once and no cutscene is notified.
    m_RiseCountdown = m_BurnCountdown = -1.0f;
    if (state == kRisen) {
        if (!m_Light) m_Light = KryDungObjLight::Alloc();
        if (m_Light) {
            m_Light->m_Color = kLitColor;
            m_Light->m_Radius = 9.0f;
            m_Light->m_Flicker = 5;
            m_Light->m_Time = KryObj::Draw01() * 100.0f;
            m_Light->m_Fade = 1.0f;
        }
        m_Highlighted = m_Awakened = true;
    } else if (state == kPortal) {
        SetLightParams(9.0f, kLitColor, 0, true, false);
        m_Highlighted = true;
    }
}

// Writes or reads the state and the awakened flag through the same calls. Reading goes into locals
// first, so a failed read or an unknown state returns false with the object untouched.
bool KryErectusObj::SerializeState(Vek::ObjectSerializator* ser, KryDungeonBase*) {
    Vek::BlockIO io(ser);
    u32 state = m_State;
    bool awakened = m_Awakened;
    io.U32(state).Bool(awakened);
    if (!io.Ok()) return false;
    if (!io.Loading()) return true;
    if (state > kPortal) {
        Vek::Log(Vek::kLogError, "KryErectusObj::SerializeState -> unknown state %u", state);
        return false;
    }
    m_Awakened = awakened;
    // Starts from dormant, then lets RestoreState build the light and flags that go with the
    // loaded state. A risen statue ends up awakened even if the saved flag was false.
    m_State = kDormant;
    if (state != kDormant) RestoreState(state);
    return true;
}

void KryErectusObj::SetSelectShown(bool shown) {
    if (m_Statue) m_Statue->SetBodyPartShow("select", shown, 0);
}

bool KryErectusObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    const f32 vs = VerticalScale(dungeon);
    switch (m_State) {
        case kDormant:
            // Both sides are divided by the same positive scale, so this is a plain box in world
            // units: with m_Y at 1000, y from 550 to 1420 counts as a hit.
            return x >= m_X - 360.0f && x <= m_X + 360.0f && y / vs >= (m_Y - 450.0f) / vs &&
                   y / vs <= (m_Y + 420.0f) / vs;
        case kRisen: {
            if (!m_Statue || !m_Statue->GetHierarchy()) return false;
            Vek::HierHierarchy* h = m_Statue->GetHierarchy();
            // The same offsets of 6 and 112 as in DrawBody, so the tested shape lies where the
            // statue is drawn. Change them together.
            const f32 sx = m_X + 6.0f, sy = (m_Y + 112.0f) / vs;
            const Vek::Point2D_f32 p(x, y / vs);
            // The cheap bounds test comes first; the finer test against the model runs only for
            // points inside it and only when the caller asks for it.
            if (!h->IsPointInBounds(m_Statue, p, sx, sy)) return false;
            return !pixelTest || h->HitTest(m_Statue, true, sx, sy, p);
        }
        case kPortal: return m_HitPolygon.IsUsable() && m_HitPolygon.Contains(dungeon, x, y);
        default: return false;
    }
}

// Counts the burn down to -1 and fires events as it crosses fixed times. Once finished, the value
// rests at -1 exactly, and a later call does nothing unless a cutscene is still attached.
void KryErectusObj::StepBurn(f32 dt) {
    if (m_BurnCountdown <= -1.0f) {
        // A value just below -1 marks a burn that ended in the previous frame. It is set to -1 and
        // the cutscene dropped, so ReturnToPlayer is called once for the burn.
        if (m_BurnCountdown < -1.0f || m_Cutscene.Get()) {
            m_BurnCountdown = -1.0f;
            if (auto* cutscene = Vek::VekCast<KryErectusCutsceneCtrlObj>(m_Cutscene.Get())) cutscene->ReturnToPlayer();
            m_Cutscene.Reset(nullptr);
        }
        return;
    }
    const f32 before = m_BurnCountdown;
    const f32 after = before - dt;
    m_BurnCountdown = after;
    // True only in the frame that crosses the threshold, so each event fires once however long the
    // frame is. A step from 2.05 to 1.65 crosses both 2.0 and 1.7.
    auto passed = [&](f32 threshold) { return before >= threshold && after < threshold; };
    if (passed(2.3f)) {
        if (m_BigBurn) m_BigBurn->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
        KryObj::PlaySound("sound_kry\\erectus\\statue_flames_portal_opens.ogg");
    }
    static const struct {
        f32 m_At;
        const char* m_State;
    } kStates[] = {{2.0f, "Burn_0"}, {1.7f, "Burn_1"}, {1.4f, "Burn_2"},
                   {0.8f, "Noburn_0"}, {0.6f, "Noburn_1"}, {0.4f, "Noburn_2"}};
    // The table runs from the highest time to the lowest, so a long frame that crosses several
    // entries sets them in order and the last one set is the latest.
    for (const auto& s : kStates)
        if (passed(s.m_At) && m_Statue) m_Statue->SetState(VekString(s.m_State), 0.3f);
    if (passed(-0.5f) && m_BigBurn) m_BigBurn->m_Flags |= Vek::EffectInstanceBase::kFinished;
    // Below -1 the countdown is pinned and the cutscene released on the next frame.
    if (after <= -1.0f) m_BurnCountdown = -1.0f - 1e-4f;
}

void KryErectusObj::UpdateLight() {
    if (!m_Light) return;
    if (m_RiseCountdown >= 0) {
        // The light grows in while the countdown goes from 18 to 17: at 17.5, w is 0.5 and the
        // radius 7.5; from 17 on it stays at 9. Opacity uses the same ramp, so statue and light
        // appear together.
        const f32 w = 1.0f - std::max(0.0f, m_RiseCountdown - 17.0f);
        m_Light->m_Radius = 6.0f + 3.0f * w;
        m_Light->m_Color = Vek::Color(0xB2545454u).Lerp(kLitColor, w);
    }
    if (m_State == kPortal) {
        const f32 c = std::max(m_BurnCountdown, -1.0f);
        // The light swells and settles: v goes from 0 to 1 as the countdown runs from 2 to 1,
        // holds until 0, then falls back to 0 at -1. At 1.5 the radius is 10, at its peak 11, and
        // at rest 9.
        const f32 v = c >= 0 ? 1.0f - std::min(1.0f, std::max(0.0f, c - 1.0f)) : c + 1.0f;
        const Vek::Color target(c >= 0 ? 0xB2E6DCDCu : 0xB2E6E6E6u);
        m_Light->m_Radius = 9.0f + 2.0f * v;
        m_Light->m_Color = kLitColor.Lerp(target, v);
    }
}

// Handles a click or a completed hold according to the state: a dormant statue gets a spoken line,
// a risen one starts the flight that burns it, and a portal is handed to the hero. The risen case
// uses the dungeon unchecked, which holds because Update returns early without one.
void KryErectusObj::Click(KryDungeonBase* dungeon) {
    KryObj::TurnHeroTo(dungeon, m_X, m_Y);
    const bool padSelection = dungeon && dungeon->GetPadSelectedObject();
    switch (m_State) {
        case kDormant:
            if (!m_Awakened) PlayStatueComment();
            break;
        case kRisen: {
            Vek::RefPtr<KryErectusCutsceneCtrlObj> cutscene(
                new KryErectusCutsceneCtrlObj(0.2f, 0.0f, f32(dungeon->m_CameraX), f32(dungeon->m_CameraY)));
            // The camera follows the cutscene only if the level accepted it; otherwise it would be
            // tied to an object that is not updated.
            if (dungeon->AddObject(cutscene.Get(), false)) dungeon->m_CameraTarget.Reset(cutscene.Get());
            // Emptied so that a button still held has to fill the ring again before it counts as
            // another click.
            m_HoldProgress = 0;
            break;
        }
        default:
            // The portal case returns before the click sound, since using the portal is left to
            // the hero's ActOnObject.
            m_HoldProgress = 0;
            KryObj::ConsumeInput();
            if (KryIPlayer* hero = KryObj::HeroPart(dungeon)) hero->ActOnObject(this);
            return;
    }
    if (!padSelection) KryObj::PlaySound("sound_kry\\other_click.ogg");
}

void KryErectusObj::PlaceEffects(KryDungeonBase* dungeon, f32 dt) {
    const f32 vs = VerticalScale(dungeon);
    KryObj::StepEffect(m_Glow1.get(), dt, m_X - 170.0f, (m_Y + 400.0f) / vs);
    KryObj::StepEffect(m_Glow2.get(), dt, m_X + 50.0f, (m_Y + 440.0f) / vs);
    // The back glow waits until the countdown is below 16. The resting value of -1 also passes, so
    // it keeps running for a risen or restored statue.
    if (m_RiseCountdown < 16.0f) KryObj::StepEffect(m_BackGlow.get(), dt, m_X, (m_Y + 100.0f) / vs);
    if (m_State != kPortal) return;
    KryObj::StepEffect(m_BigBurn.get(), dt, m_X + 10.0f, (m_Y + 120.0f) / vs);
    KryObj::StepEffect(m_Portal.get(), dt, m_X + 10.0f, (m_Y - 110.0f) / vs);
    KryObj::StepEffect(m_PortalBackdrop.get(), dt, m_X + 10.0f, (m_Y - 110.0f) / vs);
}

// Steps clocks, noise, pointer, rise, light, burn, click and effects in that order. The light and
// burn come before the early returns, so a click cannot stall them, while effects miss the frame
// in which a click or portal use is handled.
void KryErectusObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!m_Statue || !dungeon) return;
    const f32 dt = FrameStep(dungeon, vdt);
    const f32 vs = VerticalScale(dungeon);
    // Holds a reference for the whole update, as the hero's action or a click may lead to this
    // object being removed while its code is still running.
    Vek::RefPtr<KryErectusObj> self(this);
    // 1. Clocks.
    m_CommentCooldown = std::max(0.0f, m_CommentCooldown - dt);
    m_Statue->Update(dt, m_X, m_Y / vs);
    if (m_PortalHier) m_PortalHier->Update(dt, m_X, m_Y / vs);
    m_Clock += dt;
    // The clock wraps because f32 loses fine steps as it grows: near 100000 neighbouring values
    // are already 1/128 apart.
    if (m_Clock > 100000.0f) m_Clock = 0;
    // 2. The open portal is found on the automap.
    if (m_State == kPortal && KryObj::HeroWithin(dungeon, m_X, m_Y, 810000.0f))
        if (KryDungeon* level = KryObj::Level(dungeon)) level->m_ExitDiscovered = true;
    // 3. Flicker and wobble.
    m_Flicker = 0.5f + 0.5f * Vek::PerlinNoise3D(m_Clock / 3.0f, m_Clock, m_Clock / 100.0f);
    // Runs at a quarter of real time, so the wobble that DrawBody adds to the statue drifts
    // slowly.
    m_NoiseClock += dt * 0.25f;
    const f32 e = m_NoiseClock;
    m_WobbleX = Vek::PerlinNoise3D(e, 1.0f - e, e * 0.5f);
    m_WobbleY = Vek::PerlinNoise3D(2.0f * e, -5.0f * e, e);
    // 4. Pointer and highlight.
    const bool selected = KryObj::IsPadSelected(dungeon, this);
    const bool pointed = KryObj::IsHovered(dungeon, this) || selected;
    const bool mouseActive = Vek::Root::Get() && Vek::Root::Get()->IsMouseInputActive();
    bool acted = false;
    if (m_State == kPortal) {
        SetSelectShown(false);
        if (pointed) {
            KryObj::SetCursor(105);
            // Fades in ten times per unit of time and out at half that rate, so the highlight is
            // full after 0.1 s and gone 0.2 s after the pointer leaves.
            m_HighlightFade = std::min(1.0f, m_HighlightFade + 10.0f * dt);
            if (KryObj::ActionPressed(0)) {
                KryObj::ConsumeInput();
                if (KryIPlayer* hero = KryObj::HeroPart(dungeon)) hero->ActOnObject(this);
                acted = true;
            }
            const bool holding = KryObj::IsPadUseHeld() && !KryObj::IsInputBlocked();
            // A held button fills the ring in half a second and letting go drains it at the same
            // rate, so a short press does not trigger the portal.
            m_HoldProgress = std::clamp(m_HoldProgress + (holding ? 2.0f : -2.0f) * dt, 0.0f, 1.0f);
            if (!acted && m_HoldProgress >= 1.0f) {
                m_HoldProgress = 0;
                if (KryIPlayer* hero = KryObj::HeroPart(dungeon)) hero->ActOnObject(this);
                acted = true;
            }
        } else {
            m_HighlightFade = std::max(0.0f, m_HighlightFade - 5.0f * dt);
        }
    } else {
        // The select part of the model is switched only when pointing starts or ends, not each
        // frame; m_Highlighted remembers which was last applied.
        if (m_Highlighted) {
            KryObj::SetCursor(104);
            if (!pointed) {
                m_Highlighted = false;
                SetSelectShown(false);
            }
        } else if (pointed) {
            m_Highlighted = true;
            SetSelectShown(true);
        }
        const bool holding = selected && KryObj::IsPadUseHeld() && mouseActive;
        m_HoldProgress = std::clamp(m_HoldProgress + (holding ? 2.0f : -2.0f) * dt, 0.0f, 1.0f);
    }
    // 5. The rise and its screen shake.
    if (m_State == kRisen && m_RiseCountdown > -1.0f) {
        m_RiseCountdown -= dt;
        if (m_RiseCountdown > -1.0f) {
            // The shake stays at 0.2 until two seconds are left, then fades evenly: 0.1 with one
            // second left and 0 from zero on, while the countdown runs out to -1.
            dungeon->SetEarthshake(m_RiseCountdown < 2.0f ? std::max(0.0f, m_RiseCountdown) / 10.0f : 0.2f);
        } else {
            m_RiseCountdown = -1.0f;
            // This releases the cutscene from its waiting phase. Without it the camera would stay
            // at the statue.
            if (auto* cutscene = Vek::VekCast<KryErectusCutsceneCtrlObj>(m_Cutscene.Get())) cutscene->m_StatueDone = true;
        }
    }
    // 6. Light. 7. The burn.
    UpdateLight();
    if (m_State == kPortal) StepBurn(dt);
    // Keeps a portal use from also reaching Click, whose default case would call ActOnObject a
    // second time in the same frame.
    if (acted) return;
    // 8. Click.
    const bool hovered = KryObj::IsHovered(dungeon, this);
    const bool clicked = (hovered && (KryObj::ActionPressed(0) || KryObj::ActionPressed(2))) ||
                         (selected && m_HoldProgress >= 1.0f);
    // Cinematic mode blocks clicks, so a second cutscene cannot be started from the statue while
    // one is running.
    if (clicked && !dungeon->m_CinematicMode) {
        Click(dungeon);
        return;
    }
    // 9. Effects.
    if (m_State != kDormant) PlaceEffects(dungeon, dt);
}

// ---- drawing

f32 KryErectusObj::Opacity() const {
    return m_RiseCountdown >= 0 ? 1.0f - std::max(0.0f, m_RiseCountdown - 17.0f) : 1.0f;
}

// Draws one entry of the type's sprite table, and nothing when the texture is missing or the index
// is out of range. Blend mode 1 is set again after an additive sprite, which the next plain draw
// relies on.
void KryErectusObj::DrawSprite(u32 which, f32 x, f32 y, f32 scale, f32 alpha, bool additive) {
    if (!m_StatueTexture || which >= 8) return;
    if (additive) Vek::Graphics::SetBlendMode(2);
    m_StatueTexture->DrawSprite(x, y, m_Sprites[which], 0, scale, scale, 0, White(alpha));
    if (additive) Vek::Graphics::SetBlendMode(1);
}

void KryErectusObj::DrawGlows(f32 alpha, f32 vs) {
    DrawSprite(kClippedGlow, m_X + 6.0f, (m_Y + 112.0f) / vs, 2.0f, alpha, true);
    DrawEffect(m_Glow1.get());
    DrawEffect(m_Glow2.get());
}

// Draws the pedestal, halo, statue and portal for the current state inside the clip that Render
// has set. The order of the branches follows the burn countdown from above 2 down to -1.
void KryErectusObj::DrawBody(f32 dt, f32 vs) {
    const f32 opacity = Opacity();
    // How far below its final place the statue stands. The cube makes it rush up at first and slow
    // at the end: 810 units at the start, about 101 with half the time left, and 0 when done.
    const f32 o = m_State == kRisen && m_RiseCountdown > 0 ? 810.0f * std::pow(m_RiseCountdown / kRiseTime, 3.0f) : 0;
    const f32 sx = m_X + 6.0f, sy = (m_Y + 112.0f + o) / vs;
    const f32 c = m_BurnCountdown;
    const f32 glow = 0.8f + 0.2f * m_Flicker;
    // Shifts all that follows by the wobble. The opposite shift at the end must stay matched, or
    // the offset would build up on later drawing.
    Vek::Graphics::TranslateTransform(m_WobbleX, m_WobbleY);
    if (m_State != kDormant) {
        DrawSprite(kPedestal, m_X, (m_Y + o) / vs, 1.0f, 1.0f, false);
        if (m_StatueTexture) m_StatueTexture->DrawSprite(m_X, m_Y / vs, m_Sprites[kHalo], 0, 2.0f, 2.0f, 0,
                                                         Vek::Color(0x9BFFFFFFu));
        if (m_State == kPortal && c < 0) DrawEffect(m_PortalBackdrop.get());
    }
    auto statue = [&](s32 layer, f32 alpha) {
        if (m_Statue) m_Statue->Render(dt, layer, White(alpha), false, 1, sx, sy);
    };
    auto portal = [&](s32 layer) {
        if (m_PortalHier) m_PortalHier->Render(dt, layer, White(1.0f), false, 1, sx, sy);
    };
    if (m_State == kRisen) {
        statue(0, opacity);
        statue(1, opacity);
        DrawSprite(kStatueGlow, sx, sy, 2.0f, glow * opacity, true);
    } else if (m_State == kPortal && c >= 2.0f) {
        statue(0, 1.0f);
        statue(1, 1.0f);
        DrawEffect(m_BigBurn.get());
        DrawSprite(kStatueGlow, sx, sy, 2.0f, glow, true);
    } else if (m_State == kPortal && c > 0) {
        // The burn line moves down the statue: statue above, portal below.
        const f32 k = c * 0.5f;
        // k falls from 1 to 0 as the countdown goes from 2 to 0, so the line starts at the bottom
        // bound and ends at the top one. At 1 it lies halfway, with statue above it and portal
        // below.
        Vek::HierRect b = m_Statue ? m_Statue->GetBounds() : Vek::HierRect{};
        const f32 top = sy + b.m_Top, bottom = sy + b.m_Bottom;
        const f32 line = top + (bottom - top) * k;
        // Both within the band of the floor line that is drawn.
        Vek::ClipRect band;
        const Vek::ClipRect* within = Vek::Graphics::GetClipRect(&band) ? &band : nullptr;
        // The margin of 600 leaves room for parts that reach beyond the model's bounds, so only
        // the burn line itself cuts the picture.
        const f32 left = sx + b.m_Left - 600.0f, right = sx + b.m_Right + 600.0f;
        ClipWithin({left, top - 600.0f, right, line}, within);
        statue(0, 1.0f);
        ClipWithin({left, line, right, bottom + 600.0f}, within);
        portal(0);
        portal(1);
        // The earlier clip returns before the second statue layer, the flames and the glows, which
        // are meant to cover both halves.
        Vek::Graphics::SetClipRect(within);
        statue(1, 1.0f);
        DrawEffect(m_BigBurn.get());
        DrawSprite(kStatueGlow, sx, sy, 2.0f, glow * k, true);
        DrawSprite(kPortalGlow, sx, sy, 2.0f, glow * (1.0f - k), true);
    } else if (m_State == kPortal) {
        portal(0);
        portal(1);
        // The statue's second layer outlives the first and fades over half a second after zero: at
        // -0.25 its alpha is 0.5, and from -0.5 on it is 0.
        if (c > -1.0f) statue(1, 1.0f - 2.0f * std::min(0.5f, -c));
        DrawSprite(kPortalGlow, sx, sy, 2.0f,
                   0.8f + 0.2f * Vek::PerlinNoise3D(m_Clock / 3.0f, m_Clock, m_Clock / 100.0f), true);
        DrawEffect(m_BigBurn.get());
    }
    if (m_State == kPortal && c < 0) DrawEffect(m_Portal.get());
    Vek::Graphics::TranslateTransform(-m_WobbleX, -m_WobbleY);
}

// Draws from back to front: ground base, glows, the clipped statue, the portal highlight, then the
// ground front, which must come last to cover the statue's foot.
void KryErectusObj::Render(VekTime vdt, KryDungeonBase* dungeon) {
    if (!m_StatueTexture || m_Type > 2) return;
    const f32 dt = f32(vdt);
    const f32 vs = VerticalScale(dungeon);
    DrawSprite(kGroundBase, m_X, m_Y / vs, 1.0f, 1.0f, false);
    const f32 opacity = Opacity();
    if (m_State != kDormant) {
        DrawSprite(kGlowUnder, m_X, m_Y / vs, 2.0f,
                   (0.8f + 0.2f * Vek::PerlinNoise3D(m_Clock, 1.0f - m_Clock, m_Clock / 300.0f)) * opacity, true);
        DrawEffect(m_BackGlow.get());
    }
    {
        // Nothing of the statue shows below the floor line.
        Vek::Graphics::SavedClip saved;
        Vek::ClipRect view;
        // Null when no clip was set. Each band is intersected with this same starting clip, not
        // with the band before, which would leave nothing.
        const Vek::ClipRect* before = Vek::Graphics::GetClipRect(&view) ? &view : nullptr;
        const f32 glow = (0.8f + 0.2f * m_Flicker) * opacity;
        if (m_State < kPortal && m_RiseCountdown > -0.9f) {
            // The floor edge is not level, so the statue is drawn three times, in side-by-side
            // bands with different lower limits: 355 on the left, 450 in the middle, 338 on the
            // right. The bands share edges without overlapping, so translucent parts are not
            // blended twice.
            const Vek::ClipRect bands[3] = {{m_X - 175.0f, (m_Y - 800.0f) / vs, m_X + 199.0f, (m_Y + 450.0f) / vs},
                                            {m_X - 400.0f, (m_Y - 800.0f) / vs, m_X - 175.0f, (m_Y + 355.0f) / vs},
                                            {m_X + 199.0f, (m_Y - 800.0f) / vs, m_X + 400.0f, (m_Y + 338.0f) / vs}};
            for (const Vek::ClipRect& band : bands) {
                ClipWithin(band, before);
                DrawBody(dt, vs);
                if (m_State != kDormant) DrawGlows(glow, vs);
            }
        } else {
            ClipWithin({m_X - 400.0f, (m_Y - 800.0f) / vs, m_X + 400.0f, (m_Y + 450.0f) / vs}, before);
            if (m_State != kDormant) DrawBody(dt, vs);
            if (m_State != kDormant) DrawGlows(glow, vs);
        }
    }
    if (m_State == kPortal && m_HighlightFade > 0 && m_Texture) {
        Vek::Graphics::SetBlendMode(2);
        m_Texture->DrawSprite(m_X + f32(m_SpritePos.m_X), m_Y / vs + f32(m_SpritePos.m_Y), m_Sprite, 0,
                              m_SpriteScale.m_X, m_SpriteScale.m_Y, 0, m_Color.ScaleAlpha(std::min(m_HighlightFade, 1.0f)));
        Vek::Graphics::SetBlendMode(1);
    }
    DrawSprite(kGroundFront, m_X, m_Y / vs, 1.0f, 1.0f, false);
}

void KryErectusObj::RenderAdditive(VekTime, KryDungeonBase* dungeon) {
    if (m_State != kPortal || m_BurnCountdown > 0 || !dungeon) return;
    Vek::Texture* light = dungeon->m_DungeonTexture.Get();
    if (!light) return;
    const f32 c = std::max(m_BurnCountdown, -1.0f);
    // The light on the floor fades in as the burn goes from 0 to -1: at -0.5 the alpha is 127, and
    // it stays at 255 once the countdown rests.
    const u32 alpha = u32(std::clamp(-c, 0.0f, 1.0f) * 255.0f);
    light->DrawSprite(m_X, (m_Y - 40.0f) / VerticalScale(dungeon), 6, 0, 2.0f, 5.0f, 0,
                      Vek::Color(alpha << 24 | 0xC814FAu));
}

void KryErectusObj::RenderFront(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon || !KryObj::IsPadSelected(dungeon, this)) return;
    const f32 vs = VerticalScale(dungeon);
    KryObj::DrawHoldRing(dungeon, m_X + 70.0f, (m_Y - 30.0f) / vs, m_HoldProgress);
}

void KryErectusObj::RenderPreview(VekTime dt, const Vek::Point2D_s32& target) {
    if (!m_StatueTexture || target.m_Y == 0) return;
    // Here the vertical scale comes from the target's proportions rather than a dungeon: a target
    // of 800 by 400 gives 2. A height of 0 was rejected above because of this division.
    const f32 s = f32(target.m_X) / f32(target.m_Y);
    DrawSprite(kGroundBase, m_X, m_Y / s, 1.0f, 1.0f, false);
    if (m_State != kDormant)
        DrawSprite(kGlowUnder, m_X, m_Y / s, 2.0f, 0.4f + 0.6f * m_Flicker, true);
    DrawSprite(kPedestal, m_X, m_Y / s, 1.0f, 1.0f, false);
    DrawSprite(kHalo, m_X, m_Y / s, 2.0f, 0.6f, false);
    Vek::Graphics::SavedClip saved;
    Vek::ClipRect view;
    const bool clipped = Vek::Graphics::GetClipRect(&view);
    ClipWithin({m_X - 300.0f, (m_Y - 400.0f) / s, m_X + 300.0f, (m_Y + 450.0f) / s}, clipped ? &view : nullptr);
    if (m_PortalHier)
        for (s32 layer = 0; layer < 2; ++layer)
            m_PortalHier->Render(f32(dt), layer, White(1.0f), false, 1, m_X + 4.0f, (m_Y + 113.0f) / s);
    if (m_Statue && m_State != kPortal)
        for (s32 layer = 0; layer < 2; ++layer)
            m_Statue->Render(f32(dt), layer, White(1.0f), false, 1, m_X + 4.0f, (m_Y + 113.0f) / s);
}

// ---- the cutscene ---------------------------------------------------------------

KryErectusCutsceneCtrlObj::KryErectusCutsceneCtrlObj(f32 smoothTime, f32 delay, f32 x, f32 y)
    : m_SmoothTime(smoothTime > 0 ? smoothTime : 0.5f), m_Delay(std::max(delay, 0.01f)) {
    // The initialiser raises the delay to at least 0.01 because Update starts the flight when the
    // delay crosses from above 0; a delay of exactly 0, as Click passes, would not be seen
    // crossing.
    m_Flags = kCutsceneFlags;
    SetPos(x, y);
    m_Home = m_FlightStart = {x, y};
    KryErectusObj* statue = KryErectusObj::GetInstance();
    if (!statue) {
        Vek::Log(Vek::kLogError, "Erectile dysfunction, no erectus present. Insertion fail.");
        // Without a statue the object still works: its first step past the delay turns straight
        // into the flight back, which ends the cutscene normally.
        m_NoStatue = true;
        m_FlightTarget = m_Home;
        return;
    }
    m_FlightTarget = statue->GetPos();
    // Verses belong to the awakening only, so a cutscene that burns a risen statue opens no
    // stream, and later code treats a null m_Poem as nothing to play or wait for.
    if (statue->m_State == KryErectusObj::kDormant && statue->m_Type <= 2)
        if (Vek::SoundManager* sounds = Sounds()) {
            char path[40];
            std::snprintf(path, sizeof(path), "voices\\poem_%u.ogg", statue->m_Type);
            m_Poem = sounds->GetStream(VekString(path), this, true, false);
        }
}

KryErectusCutsceneCtrlObj::~KryErectusCutsceneCtrlObj() {
    // Undoes what the cutscene may have left on, so the cursor, the subtitles, the rumble and the
    // hero's step flag are put right even when the object goes without reaching Finish.
    StopRumbleLoop();
    SetCursorHidden(false);
    if (m_SubtitlesShown) KryDungeonGame::Get().StopSubtitles();
    if (KryDungObj* hero = KryObj::Hero(KryDungeonBase::GetCurrent())) hero->m_Flags &= ~u32(kDungObjPlayerStep);
    m_Poem = nullptr;
}

void KryErectusCutsceneCtrlObj::StartRumbleLoop() {
    // One loop at a time: a second stream would replace the first in m_Rumble, and the first would
    // miss its fade and Release.
    if (m_Rumble.Get()) return;
    Vek::SoundManager* sounds = Sounds();
    Vek::SoundStream* s = sounds ? sounds->GetStream(VekString("sound_kry\\erectus\\rumble_loop.ogg"), nullptr, true, true)
                                 : nullptr;
    if (!s) return;
    m_Rumble.Reset(s);
    s->Play(true, 1, false);
    sounds->FadeStream(s, 0.0f, 1.0f, 1.0f);
}

void KryErectusCutsceneCtrlObj::StopRumbleLoop() {
    Vek::SoundStream* s = m_Rumble.Get();
    // Finish and the destructor both come here. The pointer is cleared at the end, so the second
    // call stops at this test and the stream is released once.
    if (!s) return;
    if (Vek::SoundManager* sounds = Sounds()) sounds->FadeStream(s, 1.0f, 0.0f, 1.0f);
    // The reference taken when it was opened: the fade holds the stream
    // while it runs, then it goes.
    s->Release();
    m_Rumble.Reset(nullptr);
}

void KryErectusCutsceneCtrlObj::FadePoem() {
    if (!m_Poem) return;
    // Starts from the current volume, so a fade begun while another is running does not jump back
    // to full loudness.
    if (Vek::SoundManager* sounds = Sounds()) sounds->FadeStream(m_Poem.Get(), m_Poem->GetVolume(), 0.0f, 0.5f);
}

void KryErectusCutsceneCtrlObj::StartFlightBack() {
    // The verses end with the flight to the statue; the hero's line at the
    // end of the flight back shows its own subtitles.
    if (m_SubtitlesShown) KryDungeonGame::Get().StopSubtitles();
    m_SubtitlesShown = false;
    // Clears the speed left from the flight out, which the smoothing would otherwise carry into
    // the first steps back.
    m_Velocity = {0, 0};
    m_FlightStart = GetPos();
    m_FlightTarget = m_Home;
    m_Progress = 0;
    m_Phase = kBack;
}

// Performs what belongs to entering a phase, then stores it. What happens on arrival depends on
// the statue's state: dormant leads to the rise, anything else to the burn.
void KryErectusCutsceneCtrlObj::SetPhase(s32 phase) {
    KryErectusObj* statue = m_NoStatue ? nullptr : KryErectusObj::GetInstance();
    if (phase == kToStatue) {
        if (statue) m_FlightTarget = statue->GetPos();
        SetCursorHidden(true);
        if (statue && statue->m_State == KryErectusObj::kDormant) {
            if (m_Poem) m_Poem->Play(false, 1, false);
            if (LumApp* app = LumApp::Get()) app->PlayMusic("music\\incantation.ogg", 0.0f, this, false, 1.0f, 1.0f);
            if (auto play = KryGetMonsterHooks().m_PlaySubtitles) {
                char name[24];
                std::snprintf(name, sizeof(name), "erectus_%u", statue->m_Type);
                play(name);
                m_SubtitlesShown = true;
            }
        }
    } else if (phase == kWaiting) {
        if (statue && statue->m_State == KryErectusObj::kDormant) {
            statue->StartRising(this);
        } else if (statue) {
            // From here on the flag marks a burn: the waiting phase leaves the return to the
            // statue, the flight back takes half as long, and Finish takes its portal branch.
            m_PortalFlag = true;
            statue->StartBurning(this);
        }
    } else if (phase == kBack) {
        FadePoem();
        StartFlightBack();
    }
    m_Phase = phase;
}

void KryErectusCutsceneCtrlObj::ReturnToPlayer() {
    // A flight back already under way is left alone, as starting it again would reset its
    // progress.
    if (m_Phase == kBack) return;
    FadePoem();
    StartFlightBack();
}

// Moves the camera object by one smoothed step toward the goal. m_Velocity carries over between
// calls, so the steps of one flight must all go through the same object.
void KryErectusCutsceneCtrlObj::StepTowards(KryDungeonBase* dungeon, Vek::Point2D_f32 goal, f32 dt) {
    const Vek::Point2D_f32 p = Kry::SmoothDamp2D(GetPos(), goal, m_Velocity, dt, m_SmoothTime);
    f32 sx = p.m_X - m_X, sy = p.m_Y - m_Y;
    // A step of at least 1 unit, so that the approach ends.
    const f32 len = std::sqrt(sx * sx + sy * sy);
    // A step of 0.2 is stretched to 1 in the same direction, while a zero step stays zero and is
    // left out by the next test.
    if (len > 0 && len < 1.0f) sx /= len, sy /= len;
    if (sx * sx + sy * sy > 0.01f) dungeon->MoveObject(this, sx, sy);
}

// Ends the cutscene: music, camera and cursor go back to normal play, the hero comments on the
// outcome, and removal comes last because the lines before it still use the object.
void KryErectusCutsceneCtrlObj::Finish(KryDungeonBase* dungeon) {
    StopRumbleLoop();
    dungeon->UpdateMusic();
    dungeon->SetCinematicMode(false, 0);
    dungeon->m_CameraTarget.Reset(dungeon->GetPlayerObj());
    SetCursorHidden(false);
    KryErectusObj* statue = m_NoStatue ? nullptr : KryErectusObj::GetInstance();
    if (m_PortalFlag) {
        if (KryDungeon* level = KryObj::Level(dungeon)) level->DecLevelClearCount();
        if (statue) statue->PlayPortalComment();
    } else if (statue && statue->m_State != KryErectusObj::kDormant && statue->m_Type <= 2) {
        KryDungeonGame::Get().PlayCharacterSound(57 + statue->m_Type);
    }
    dungeon->RemoveObject(this, 0);
}

void KryErectusCutsceneCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    Vek::RefPtr<KryErectusCutsceneCtrlObj> self(this);
    const f32 dt = FrameStep(dungeon, vdt);
    // 1. A menu pauses the poem and shows the cursor.
    const bool menu = KryDungeonGame::Get().IsInGameMenuOpen();
    if (m_Poem && Sounds()) {
        // The pause count is tested so that an open menu pauses the poem once, not every frame; a
        // single Resume then sets it going again.
        if (menu && m_Poem->GetPauseCount() == 0) m_Poem->Pause();
        if (!menu && m_Delay <= 0 && m_Poem->GetPauseCount() > 0) m_Poem->Resume();
    }
    SetCursorHidden(!menu && m_Delay <= 0);
    // 2. Cinematic mode; 3. the delay; 4. a skipped cutscene drops the poem.
    if (!dungeon->m_CinematicMode) dungeon->SetCinematicMode(true, 0);
    const f32 before = m_Delay;
    m_Delay -= dt;
    KryDungeon* level = KryObj::Level(dungeon);
    // Dropping the poem also removes the wait for its end in the waiting phase, so a skipped
    // awakening is held only by the rise itself.
    if (level && level->m_SkipTimer >= 5.0f && m_Poem) {
        FadePoem();
        m_Poem = nullptr;
    }
    // 5. The flight starts on the delay's crossing of 0.
    if (m_Delay > 0) return;
    // The old and new delay lie on both sides of 0 in one frame only, so the flight starts once
    // although the delay keeps falling afterwards.
    if (before > 0) SetPhase(kToStatue);
    KryErectusObj* statue = m_NoStatue ? nullptr : KryErectusObj::GetInstance();
    // A statue that has gone turns the flight around. This must precede the switch, whose flight
    // phase uses the statue without testing it.
    if (!statue && m_Phase != kBack) StartFlightBack();
    switch (m_Phase) {
        case kToStatue: {
            const Vek::Point2D_f32 t = statue->GetPos();
            // Progress per second: a dormant statue is reached in about nine seconds, which leaves
            // time for the verses, a risen one in about four.
            const f32 rate = m_PortalFlag ? 1.0f : statue->m_State != KryErectusObj::kDormant ? 0.25f : 1.0f / 9.0f;
            m_Progress = std::min(1.0f, m_Progress + dt * rate);
            const Vek::Point2D_f32 l{m_FlightStart.m_X + (t.m_X - m_FlightStart.m_X) * m_Progress,
                                     m_FlightStart.m_Y + (t.m_Y - m_FlightStart.m_Y) * m_Progress};
            m_FlightTarget = l;
            // The goal itself slides along the straight line and the camera chases it, so the
            // flight has an even pace with soft ends.
            StepTowards(dungeon, l, dt);
            const f32 dx = m_X - t.m_X, dy = m_Y - t.m_Y;
            // Compares squares, so arrival means within 5 units of the statue.
            if (dx * dx + dy * dy < 25.0f) {
                SetPhase(kWaiting);
                // The extra rumble sounds only when the loop is running, which
                // KryStartErectusAwakening begins and Click does not.
                if (m_Rumble.Get())
                    if (Vek::SoundManager* sounds = Sounds())
                        sounds->PlayStream(1.0f, VekString("sound_kry\\erectus\\statue_rumble.ogg"), 1);
            }
            return;
        }
        case kWaiting:
            // After a burn the statue ends the wait through ReturnToPlayer. After a rise the wait
            // ends here, once the statue has finished and the poem is no longer playing.
            if (m_PortalFlag || !m_StatueDone) return;
            if (m_Poem && m_Poem->IsPlaying()) return;
            SetPhase(kBack);
            return;
        case kBack: {
            KryDungObj* hero = dungeon->GetPlayerObj();
            if (!hero) return;
            // Read anew each frame, so the camera ends at the hero even if he has moved since the
            // flight began.
            const Vek::Point2D_f32 t = hero->GetAimPos();
            m_Progress = std::min(1.0f, m_Progress + (m_PortalFlag ? dt : dt * 0.5f));
            const Vek::Point2D_f32 l{m_FlightStart.m_X + (t.m_X - m_FlightStart.m_X) * m_Progress,
                                     m_FlightStart.m_Y + (t.m_Y - m_FlightStart.m_Y) * m_Progress};
            StepTowards(dungeon, l, dt);
            const f32 dx = m_X - t.m_X, dy = m_Y - t.m_Y;
            if (dx * dx + dy * dy < 25.0f) Finish(dungeon);
            return;
        }
        default: return;
    }
}

// Starts the flight that awakens the statue, after a delay of two seconds. Returns false when
// there is no dungeon or the level refuses the object.
bool KryStartErectusAwakening(KryDungeonBase* dungeon) {
    if (!dungeon) return false;
    Vek::RefPtr<KryErectusCutsceneCtrlObj> cutscene(
        new KryErectusCutsceneCtrlObj(0.5f, 2.0f, f32(dungeon->m_CameraX), f32(dungeon->m_CameraY)));
    if (!dungeon->AddObject(cutscene.Get(), false)) return false;
    dungeon->m_CameraTarget.Reset(cutscene.Get());
    // Only begun once the level holds the cutscene, so a refused one makes no sound and leaves the
    // camera where it was.
    cutscene->StartRumbleLoop();
    dungeon->SetCinematicMode(true, 0);
    return true;
}

// The hero's ground pass (the charge cone, the rogue's ring, the movement
// cards' landing markers), junction arrows, the town-portal cast bar, the idle
// voice, the status looks, the level-up state, the kill streak and the small
// queries.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/object/class.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/player/kry_player_cards.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"

#include <algorithm>
#include <cstdio>

using namespace KryHero;

namespace {

// Draws the hero's markers on the dungeon floor and runs several of his smaller state changes.
// RenderGround picks by class what to draw and has a movement card compute its target before the
// landing marker is drawn. World y is corrected by the dungeon's vertical scale, with 1 used when
// that scale is not positive. The two floor rings share one set of twelve fade values, updated
// just before a ring is drawn. Legend checks and the level-up sequence go through optional hooks
// that are tested before use. The level-up spans several calls, and kills are counted in a ring of
// time buckets.
constexpr u32 kChargeCardId = 52, kTeleportCardId = 34;

}  // namespace

// ComputeTarget has to come before DrawMoveTarget, which asks the same card whether the move is
// possible. During the charge or the teleport itself the target is not computed again, so a move
// already under way is not re-aimed from here. The card range ring comes last and applies to every
// class.
void KryPlayerObj::RenderGround(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const u8 cls = Class();
    if (cls == 0) {
        if (m_State == kStateActing && m_Action == kActionCharge)
            DrawChargeCone(dungeon);
        else if (KryIMoveCard* charge = MoveCard(kChargeCardId))
            charge->ComputeTarget(dungeon, this);
        if (IsCardSlotted(kChargeCardId)) DrawMoveTarget(dungeon, kChargeCardId);
    } else if (cls == 1) {
        if (m_RingAlpha > 0) DrawRogueRing(dt, dungeon);
    } else if (cls == 2 && IsCardSlotted(kTeleportCardId)) {
        if (!(m_State == kStateActing && m_Action == kActionTeleport))
            if (KryIMoveCard* teleport = MoveCard(kTeleportCardId)) teleport->ComputeTarget(dungeon, this);
        DrawMoveTarget(dungeon, kTeleportCardId);
    }
    DrawCardRangeRing(f32(dt), dungeon);
}

void KryPlayerObj::DrawChargeCone(KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon->m_DungeonTexture.Get();
    if (!tex || !m_HierInst) return;
    // While m_ChargeValue is below 100 the cone's strength follows it, so 40 gives 0.4. From 100
    // on the strength follows m_SequenceTime instead, capped at 1. The outer max keeps a negative
    // value from reaching the alpha.
    const f32 a = std::max(0.0f, m_ChargeValue < 100.0f ? m_ChargeValue / 100.0f : std::min(1.0f, m_SequenceTime));
    // The facing is one of 16 steps of pi/8, and the added 3*pi/4 turns the sprite's own axis onto
    // it. Direction 2 gives 0.785 + 2.356 = 3.14 radians.
    const f32 angle = f32(m_HierInst->GetCurrentDir()) * 0.39269908f + 2.35619449f;
    const f32 t = m_SequenceTime;
    // Moves the noise from the range -1 to 1 into 0 to 1. It drives the flicker of the second cone
    // layer's alpha, size and offset.
    const f32 w = (Vek::PerlinNoise3D(200.0f * t, 1.0f - 20.0f * t, 23.0f * t) + 1.0f) * 0.5f;
    const u8 level = CardState(kChargeCardId);
    // The card state widens the cone in half steps around state 2: state 2 adds 0, state 4 adds 1,
    // so the scale 4 by 3 becomes 5 by 4.
    const f32 s = (f32(level) - 2.0f) * 0.5f;
    u32 color = level == 3 ? 0xff9ec8c8u : level == 4 ? 0xffc6ffffu : 0xff809b9bu;
    // The draws below work around the hero as origin, so the transform is saved here and put back
    // at the end. Without that, whatever is drawn next would inherit the squeeze and the shift.
    const auto saved = Vek::Graphics::GetTransform();
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    Vek::Graphics::ScaleTransform(1.0f, 1.0f / vs);
    Vek::Graphics::TranslateTransform(m_DrawnX, m_DrawnY);
    auto draw = [&](u32 c, f32 alpha, f32 sx, f32 sy, f32 dx) {
        Vek::Color col(c);
        col.SetA(u8(std::clamp(alpha * 255.0f, 0.0f, 255.0f)));
        tex->DrawSprite(dx * std::cos(angle), dx * std::sin(angle), 458, angle, sx, sy, 0, col);
    };
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    const bool slowLegend = hooks.m_LegendSum && hooks.m_LegendSum(102) > 0;
    // The first legend takes precedence: the second is looked up only when the first is not in
    // effect, so the cone has a single colour. Either one also adds a white layer in blend mode 1
    // beneath the coloured ones.
    const bool refundLegend = !slowLegend && hooks.m_LegendCount && hooks.m_LegendCount(69) > 0;
    if (slowLegend || refundLegend) {
        color = slowLegend ? 0xff0000e8u : 0xff5f0000u;
        Vek::Graphics::SetBlendMode(1);
        draw(0xffffffffu, a * 0.89f, 4.0f + s, 3.0f + s, 0);
    }
    // Additive by alpha: the cone shows only where its sprite does.
    Vek::Graphics::SetBlendMode(2);
    const f32 ca = f32(color >> 24) / 255.0f;
    draw(color, a * 0.89f * ca, 4.0f + s, 3.0f + s, 0);
    draw(color, (0.78f + 0.21f * 0.4f * w * a) * ca, 4.0f + 0.4f * w + s, 3.0f + 0.4f * w + s, (2.0f * w - 1.0f) * 10.0f);
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTransform(saved);
}

// Draws a soft sprite through the queue and the marker itself at once. The marker is sprite 457
// when the card says the move is possible and 456 when it is not. Without a texture or the card
// nothing is drawn.
void KryPlayerObj::DrawMoveTarget(KryDungeonBase* dungeon, u32 cardId) {
    Vek::Texture* tex = dungeon->m_DungeonTexture.Get();
    KryIMoveCard* card = MoveCard(cardId);
    if (!tex || !card) return;
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    KryDungeonBase::QueueSpriteDraw(m_LandingX, m_LandingY - 15.0f, 255, 2.0f, 0xff646464u);
    tex->DrawSprite(m_LandingX, m_LandingY / vs, card->IsPossible() ? 457 : 456, 0, 1.0f, 1.0f, 0,
                    Vek::Color(0xffffffffu));
}

// Tests twelve points, 30 degrees apart, on a circle of the given radius around the hero. A point
// on the floor fades in over 0.2 seconds and one off it fades out over 0.1, so the ring dissolves
// softly where it runs past the floor. The radius must be the one drawn, or the fades would not
// match the ring's edge.
void KryPlayerObj::UpdateRingAlphas(f32 dt, KryDungeonBase* dungeon, f32 radius) {
    for (u32 i = 0; i < 12; ++i) {
        const f32 a = f32(i) * 0.52359878f;
        const f32 x = m_X - std::sin(a) * radius, y = m_Y - std::cos(a) * radius;
        f32& alpha = m_RingAlphas[i];
        alpha = dungeon->IsPointOnFloor(x, y) ? std::min(1.0f, alpha + 5.0f * dt) : std::max(0.0f, alpha - 10.0f * dt);
    }
}

// Builds the ring from twelve quads between the inner and outer radius. Alpha is on the 0 to 255
// scale and is multiplied by the fade of each corner's direction, so call UpdateRingAlphas first.
// A null dungeon, texture or sprite draws nothing.
void KryPlayerObj::DrawGroundRing(KryDungeonBase* dungeon, u32 frame, f32 inner, f32 outer, u32 rgb, f32 alpha) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    const Vek::SpriteEntry* e = tex ? tex->GetSprite(frame) : nullptr;
    if (!e) return;
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    const f32 cx = m_X, cy = m_Y / vs;
    Vek::Graphics::SetTexture(tex->GetDeviceTexture());
    auto vertex = [&](u32 i, f32 r, f32 u, f32 v) {
        // The index wraps at 12, so the last quad ends on exactly the corner where the first
        // began, with the same fade, and no seam shows.
        const f32 a = f32(i % 12) * 0.52359878f;
        Vek::Color color(rgb & 0x00FFFFFFu);
        color.SetA(u8(std::clamp(alpha * m_RingAlphas[i % 12], 0.0f, 255.0f)));
        return Vek::BasicVertex{cx - std::sin(a) * r, cy - std::cos(a) * r / vs, 0, color.m_Value, u, v};
    };
    for (u32 i = 0; i < 12; ++i) {
        const Vek::BasicVertex q[4] = {vertex(i, outer, e->m_LeftU, e->m_TopV), vertex(i + 1, outer, e->m_RightU, e->m_TopV),
                                       vertex(i + 1, inner, e->m_RightU, e->m_BottomV),
                                       vertex(i, inner, e->m_LeftU, e->m_BottomV)};
        Vek::Graphics::AddQuad(q);
    }
}

void KryPlayerObj::DrawRogueRing(f32 dt, KryDungeonBase* dungeon) {
    const f32 c = m_RingAlpha - 1.0f;
    // An ease-out that overshoots before it settles. With m_RingAlpha 0 the radius is 0, with 0.5
    // it is about 217.5, and with 1 it comes to rest at 200.
    const f32 outer = 200.0f * (c * c * (2.70158f * c + 1.70158f) + 1.0f);
    UpdateRingAlphas(dt, dungeon, outer);
    DrawGroundRing(dungeon, 238, 0.9f * outer, outer, 0xFF4040u, m_RingAlpha * 205.0f);
}

// Returns 0, meaning no ring, unless the hovered card has a range and the variant in question has
// a level above 1. A hovered variant is looked up among the card's own; if it is not found the
// level stays 0. Without one, the card's current variant counts, where a negative index means
// there is none.
f32 KryPlayerObj::GetHoveredCardRange() const {
    auto* card = dynamic_cast<IKryCard*>(m_HoveredCard.Get());
    auto* range = dynamic_cast<KryICardRange*>(m_HoveredCard.Get());
    if (!card || !range) return 0.0f;
    u8 state = 0;
    if (Vek::Object* shown = m_HoveredVariant.Get()) {
        for (u32 i = 0; i < card->GetVariantCount(); ++i)
            if (card->GetVariant(i) == shown) state = card->GetVariantInfo(i).m_Level;
    } else if (const s32 v = card->GetCurrentVariantIndex(); v >= 0) {
        state = card->GetVariantInfo(u32(v)).m_Level;
    }
    return state > 1 ? range->GetRange(m_HoveredVariant.Get()) : 0.0f;
}

void KryPlayerObj::DrawCardRangeRing(f32 dt, KryDungeonBase* dungeon) {
    const f32 r = GetHoveredCardRange();
    if (r <= 0 || !dungeon) return;
    UpdateRingAlphas(dt, dungeon, r);
    DrawGroundRing(dungeon, 551, r - 10.0f, r, 0xFF8C00u, 255.0f);
}

// m_JunctionTime drives the whole animation. The walk sets it to a negative value on reaching a
// junction, and nothing shows until it rises above 0, which delays the arrows. The node index is
// checked against the path nodes because -1 stands for no junction.
void KryPlayerObj::DrawJunctionArrows(KryDungeonBase* dungeon) {
    const f32 t = m_JunctionTime;
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex || t <= 0 || m_JunctionNode < 0 || size_t(m_JunctionNode) >= dungeon->m_PathNodes.size()) return;
    const f32 g = t < 0.25f ? 4.0f * t : 1.0f;
    // The arrows ease in over the first quarter. From 0.7 on they fade and shrink: at 0.85 h is
    // 0.5 and h * (2 - h) is 0.75, which leaves a quarter of the strength and a scale of 0.625.
    f32 f = g * (2.0f - g), scale = 1.0f;
    if (t > 0.7f) {
        const f32 h = (t - 0.7f) * 3.33333f;
        f *= 1.0f - h * (2.0f - h);
        scale = 1.0f - h * (2.0f - h) * 0.5f;
    }
    const KryPathNode& node = dungeon->m_PathNodes[size_t(m_JunctionNode)];
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    Vek::Color color(0x00E1EBFFu);
    color.SetA(u8(std::clamp(f * 235.0f, 0.0f, 255.0f)));
    for (const KryPathLink& l : node.m_Links) {
        if (l.m_Target >= dungeon->m_PathNodes.size()) continue;
        const KryPathNode& o = dungeon->m_PathNodes[l.m_Target];
        const Vek::Point2D_f32 u = Unit(f32(o.m_X - node.m_X), f32(o.m_Y - node.m_Y));
        // The arrows slide outward from 50 to 100 units as the time runs from 0 to 1. Each takes
        // its sprite from the 16 direction frames that start at 25.
        const f32 r = 50.0f + 50.0f * t;
        tex->DrawSprite(f32(node.m_X) + u.m_X * r, (f32(node.m_Y) + u.m_Y * r) / vs,
                        25 + Kry::GetDirectionSector16FromDelta(u.m_X, u.m_Y), 0, scale, scale, 0, color);
    }
}

void KryPlayerObj::DrawPortalCastBar(KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex || m_PortalCastTime <= 0) return;
    const f32 c = std::clamp(m_PortalCastElapsed / m_PortalCastTime, 0.0f, 1.0f);
    // Fades the bar in over the first tenth of the cast and out over the last twentieth. At c =
    // 0.05 and at c = 0.975 b is 0.5. The early return on a cast time of 0 or less guards the
    // division above.
    const f32 b = c < 0.1f ? 10.0f * c : c > 0.95f ? 1.0f - 20.0f * (c - 0.95f) : 1.0f;
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    const f32 x = m_DrawnX, y = m_DrawnY / vs;
    Vek::Graphics::SetBlendMode(2);
    Vek::Color glow(0x004080FFu);
    glow.SetA(u8(255.0f * std::clamp(b, 0.0f, 1.0f)));
    tex->DrawSprite(x, y, 195, 0, 2.2f, 2.2f, 0, glow);
    Vek::Graphics::SetBlendMode(1);
    const u32 white = Vek::Color(0xFFFFFFFFu).ScaleAlpha(std::clamp(b, 0.0f, 1.0f)).m_Value;
    DrawSpriteFill(tex, 194, x, y - 100.0f, 1.0f, 1.0f, 1.0f, white);
    DrawSpriteFill(tex, 193, x, y - 100.0f, 1.0f, c, 1.0f, white);
    // The extra glow grows over the last quarter, so c = 0.9 gives 0.6, and it is multiplied by b
    // so that it vanishes together with the bar. Blend mode 1 is set again after each additive
    // draw.
    if (c > 0.75f) {
        Vek::Graphics::SetBlendMode(2);
        tex->DrawSprite(x, y - 100.0f, 196, 0, 2.0f, 2.0f, 0,
                        Vek::Color(0xFFFFFFFFu).ScaleAlpha(std::clamp((c - 0.75f) * 4.0f * b, 0.0f, 1.0f)));
        Vek::Graphics::SetBlendMode(1);
    }
}

// Picks one of three lines for the class. A class above 2 returns before the word table is
// indexed. The name is stored only once the stream plays, because StopIdleVoice needs it to find
// the stream again.
void KryPlayerObj::PlayIdleVoice(u8 heroClass) {
    static const char* kWords[3] = {"war", "rogue", "mage"};
    if (heroClass > 2 || !Vek::Audio::IsAvailable()) return;
    Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
    if (!sounds) return;
    char name[64];
    std::snprintf(name, sizeof(name), "voices\\%s_idle%u.ogg", kWords[heroClass], Vek::GetRandomEngine().Next() % 3);
    // A line our packages hold no recording of is not played (nor warned of).
    Vek::File* file = Vek::Root::Get()->OpenFile(VekString(name), false);
    if (!file) return;
    file->Release();
    // Ends the previous line first. m_IdleVoice holds a single name, so an older stream could no
    // longer be found once it is overwritten.
    StopIdleVoice();
    Vek::SoundStream* stream = sounds->GetStream(VekString(name), this, true, false);
    if (!stream) return;
    stream->Play(false, 1, true);
    m_IdleVoice = VekString(name);
}

// The stream is looked up by name and by the hero as owner. The name is cleared even when audio is
// gone or the stream has ended, so a second call does nothing.
void KryPlayerObj::StopIdleVoice() {
    if (m_IdleVoice.empty()) return;
    Vek::SoundManager* sounds = Vek::Audio::IsAvailable() ? Vek::SoundManager::GetIfExists() : nullptr;
    if (Vek::SoundStream* stream = sounds ? sounds->FindStream(m_IdleVoice, this) : nullptr)
        if (stream->IsPlaying()) stream->Close();
    m_IdleVoice = VekString();
}

// Switches the slowed or the frozen look on or off. The user id, 123 or 124, is what lets the
// later off call find its own colour mover. Sound and floor decal belong to freezing alone and do
// not depend on the hero having an animation instance.
void KryPlayerObj::SetStatusLook(bool slow, bool on) {
    const u8 id = slow ? 123 : 124;
    if (m_HierInst) {
        ApplyHierState(slow ? (on ? "slow_on" : "slow_off") : (on ? "ice_on" : "ice_off"), 0.3f);
        if (on) {
            auto* mover = slow ? new KryColorizeMover(-1.0f, Vek::Color(0xffb9e1ffu), Vek::Color(0xff002040u), 0.1f, 0)
                               : new KryColorizeMover(-1.0f, Vek::Color(0xff4080c4u), Vek::Color(0xff004080u), 0.1f, 0);
            mover->SetUserID(id);
            m_HierInst->InsertMover(mover, true);
        } else if (Vek::HierMover* m = m_HierInst->FindMover(id, KryColorizeMover::StaticGetClass())) {
            // The id is taken off before the mover fades out. Otherwise, if the look came back
            // within that 0.1 second, a later search by id could find the dying mover instead of
            // the new one.
            m->SetUserID(0);
            m->Kill(0.1f);
        }
    }
    if (slow) return;
    PlaySound(on ? "sound_kry\\pl_freeze.ogg" : "sound_kry\\pl_freeze_over.ogg");
    if (on)
        if (KryDungeonBase* dungeon = CurrentLevel()) dungeon->AddDecalOnPos({m_X, m_Y}, 5, GetSlowDuration() * 0.5f);
}

namespace {

KryDungObj* FindNearestOfClass(KryDungeonBase* dungeon, const char* className, f32 radius, f32 x, f32 y) {
    if (!dungeon || !dungeon->HasGrid()) return nullptr;
    // One lookup for the whole search.
    const Vek::Class* cls = Vek::Class::FindClass(className);
    if (!cls) return nullptr;
    // Objects count up to 100 units beyond the radius. A radius of 50 gives a reach of 150 and a
    // starting limit of 22501, so an object at exactly 150 still passes the strict comparison. The
    // cells scanned form a square, and the distance test cuts it to a circle.
    const f32 reach = radius + 100.0f;
    KryDungObj* best = nullptr;
    f32 bestSq = reach * reach + 1.0f;
    const s32 x0 = dungeon->CellXOf(x - reach), x1 = dungeon->CellXOf(x + reach);
    const s32 y0 = dungeon->CellYOf(y - reach), y1 = dungeon->CellYOf(y + reach);
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = dungeon->Cell(u32(cx), u32(cy)).m_Head; o; o = o->m_Next) {
                if (!o->GetClass()->IsKindOf(cls)) continue;
                const f32 d = DistSq(o->m_X, o->m_Y, x, y);
                if (d < bestSq) {
                    bestSq = d;
                    best = o;
                }
            }
    return best;
}

}  // namespace

KryDungObj* KryPlayerObj::FindNearestDoor(KryDungeonBase* dungeon, f32 radius, f32 x, f32 y) {
    return FindNearestOfClass(dungeon, KryClassName::kDoor, radius, x, y);
}

KryDungObj* KryPlayerObj::FindNearestEntrance(KryDungeonBase* dungeon, f32 radius, f32 x, f32 y) {
    return FindNearestOfClass(dungeon, KryClassName::kEntrance, radius, x, y);
}

// Moves the live, visible and unpacked monsters to the front in their old order and returns the
// end of that part. The rest stay in the array behind it, so callers must use the returned end and
// not the old one.
KryDungObj** KryPlayerObj::KeepLiveMonsters(KryDungObj** first, KryDungObj** last) {
    return std::stable_partition(first, last, [](KryDungObj* o) {
        auto* m = Vek::VekCast<KryMonsterObj>(o);
        return m && !m->IsDead() && m->GetState() != DMS_HIDDEN && m->IsUnpacked();
    });
}

void KryPlayerObj::SetHoveredCard(IKryCard* card, Vek::Object* variant) {
    // The cast crosses from the card interface to the object that carries it. A null card gives
    // null and so clears the hover.
    m_HoveredCard = dynamic_cast<Vek::Object*>(card);
    m_HoveredVariant = variant;
}

// ---- the jump and the level-up state ------------------------------------------------

void KryPlayerObj::EnterMoveState(KryDungeonBase* dungeon) {
    if (m_State == kStateActing || !dungeon || dungeon->m_CinematicMode) return;
    if (m_State == kStateLevelUp)
        if (KryDungeon* level = Level(dungeon)) level->FadeLevelMusic(1.0f, 1.0f);
    m_State = kStateActing;
    KryDungeon::s_PlayerMoved = true;
}

// Called repeatedly while the hero levels up. The first call sets the flag and starts the
// sequence, later calls wait while m_LevelUpCtrl still holds something, and the call that finds it
// empty finishes up. Without a start hook nothing is put into it here.
void KryPlayerObj::UpdateLevelUp(KryDungeonBase* dungeon) {
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    if (!m_LevelUpStarted) {
        m_LevelUpStarted = true;
        m_Flags |= 0x1000;
        KryCharacter* ch = Character();
        bool newLook = false;
        if (ch && m_HierInst && m_HierInst->GetHierarchy())
            newLook = ch->GetAppearanceFile() != m_HierInst->GetHierarchy()->GetName();
        if (hooks.m_StartLevelUp) m_LevelUpCtrl.Reset(hooks.m_StartLevelUp(this, newLook));
        return;
    }
    if (m_LevelUpCtrl.Get()) return;
    m_LevelUpStarted = false;
    m_Flags &= ~0x1000u;
    m_SequenceTime = -1.0f;
    if (KryCharacter* ch = Character()) {
        if (ch->GetGossipState(4) == 0) ch->SetGossipState(4, 1);
        if (ch->m_Level >= 5 && ch->GetGossipState(5) == 0) ch->SetGossipState(5, 1);
    }
    if (hooks.m_ShowTutorialDelayed) hooks.m_ShowTutorialDelayed(109, 0.3f);
    SetState(0.2f, kStateStanding);
    ReloadAppearance();
    (void)dungeon;
}

void KryPlayerObj::PlayJumpVoice(KryDungeonBase* dungeon) {
    static const char* kVoices[3] = {"voices\\war_jump.ogg", "voices\\rogue_jump.ogg", "voices\\mage_jump.ogg"};
    const u8 cls = Class();
    if (!dungeon || cls > 2) return;
    dungeon->PlayDungSoundByName(kVoices[cls], 0, m_X, m_Y, 1.0f, 1.0f);
}

// Counts kills in buckets, one per whole unit of m_LevelTime, and raises achievement 26: 200 kills
// in 10 buckets give level 3, 150 in 15 level 2, and 100 in 20 level 1. The highest level is
// tested first, and levels already held are skipped.
void KryPlayerObj::CountKill() {
    const u32 current = KryGameData::GetAchievementLevel(26);
    if (current > 2) return;
    const f32 clock = m_LevelTime;
    if (clock > 40.0f) {
        std::fill(std::begin(s_StreakBuckets), std::end(s_StreakBuckets), 0);
        s_StreakIndex = 0;
        m_LevelTime = 0;
        s_StreakBuckets[0] = 1;
        return;
    }
    const s32 whole = s32(clock);
    // Clears the buckets passed over since the last kill, so old counts do not leak into the new
    // sums. With the index at 5 and a kill at 8.2, buckets 6, 7 and 8 are zeroed and this kill
    // then goes into 8.
    while (s_StreakIndex < whole) {
        ++s_StreakIndex;
        s_StreakBuckets[s_StreakIndex % kStreakBuckets] = 0;
    }
    s_StreakIndex %= s32(kStreakBuckets);
    if (clock > 20.0f) m_LevelTime -= 20.0f;
    ++s_StreakBuckets[s_StreakIndex];
    auto sum = [](s32 from, s32 count) {
        s32 s = 0;
        // The added multiple of the ring size keeps the index from going negative. From index 3,
        // ten buckets reach back to -6, which wraps to the far end of the ring.
        for (s32 i = 0; i < count; ++i) s += s_StreakBuckets[(from - i + 20 * s32(kStreakBuckets)) % kStreakBuckets];
        return s;
    };
    const s32 s10 = sum(s_StreakIndex, 10);
    if (s10 >= 200) {
        KryGameData::RaiseAchievement(26, 3);
        return;
    }
    if (current > 1) return;
    const s32 s15 = s10 + sum(s_StreakIndex - 10, 5);
    if (s15 >= 150) {
        KryGameData::RaiseAchievement(26, 2);
        return;
    }
    if (current > 0) return;
    if (s15 + sum(s_StreakIndex - 15, 5) >= 100) KryGameData::RaiseAchievement(26, 1);
}

void KryPlayerObj::AttachJumpMover(f32 height, f32 duration) {
    if (!m_HierInst) return;
    auto* jump = new KryJumpMover(height, duration, true);
    m_HierInst->InsertMover(jump, true);
}

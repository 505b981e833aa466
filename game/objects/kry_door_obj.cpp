/*
 * One number, m_LockState, carries both a door's lock and its animation: from 3 to 2 the door
 * closes and its padlock drops in, 2 is locked, from 1 to 0 the padlock fades, from 0 to -1 the
 * picture slides away, and -2 is unlocked. Lock and SetStartStateForGame set it and change the
 * path link at once; Update then runs it to a resting value, which DrawClosed and Render follow on
 * the way. m_Open is a separate flag that decides whether the shut picture is drawn. Setup has to
 * come before MapGenNotify, which reads the lock state to join or cut the link.
 */
#include "game/objects/kry_door_obj.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_instance.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryDoorObj, "KryDoorObj", Vek::ClassSpec<KryDoorObj>().UnnamedOnly().Base<KryLevelPropObj>())
VEK_IMPLEMENT_CLASS(KryMagicalDoorObj, "KryMagicalDoorObj", Vek::ClassSpec<KryMagicalDoorObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

constexpr u32 kDoorFlags = 4312;
constexpr s32 kDoorCursor = 106;
constexpr u32 kLockedLine = 1, kHellLockedLine = 38;
constexpr f32 kTwoPi = 6.2831855f;

// The result is always above zero, so callers can divide by it: world y 300 at a scale of 0.75 is
// drawn at 400.
f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

}  // namespace

namespace KryObj {

s32 GameKind() {
    KryDungeonGame& game = KryDungeonGame::Get();
    return game.HasOpenGame() ? (game.GetGameTilesetByte() & 0x0F) : 0;
}

// A type byte of 0x12 is kind 2 with a nonzero high half, so it is special; 0x02 is kind 2 as well
// but not special.
bool IsSpecialHellGame() {
    KryDungeonGame& game = KryDungeonGame::Get();
    return game.HasOpenGame() && (game.GetGameTilesetByte() >> 4) != 0 && (game.GetGameTilesetByte() & 0x0F) == 2;
}

}  // namespace KryObj

KryDoorObj::KryDoorObj() {
    m_Flags = kDoorFlags;
    m_GuiTexture = KryLoadPropTexture("textures\\gui_kry.tex");
    m_DungeonTexture = KryLoadPropTexture("textures\\dungeon.tex");
}

KryDoorObj::~KryDoorObj() = default;

void KryDoorObj::Setup(u8 doorDir, u8 passageDir, u32 highlightSprite, Vek::Texture* texture,
                       Vek::Color highlightColor, u32 closedSprite, bool startsOpen, bool flipArrow, f32 lockState,
                       f32 x, f32 y, f32 scaleX, f32 scaleY, s32 highlightX, s32 highlightY, s32 closedX, s32 closedY,
                       s32 arrowX, s32 arrowY, s32 lockX, s32 lockY) {
    m_Flags = kDoorFlags;
    m_DoorDir = doorDir;
    m_PassageDir = passageDir;
    m_HighlightSprite = highlightSprite;
    m_Texture = texture;
    m_HighlightColor = highlightColor;
    m_ClosedSprite = closedSprite;
    m_Open = startsOpen;
    m_FlipArrow = flipArrow;
    m_LockState = lockState;
    // This has to follow the assignments above, since it overrides both the lock state and the
    // open flag that the caller passed.
    if (closedSprite == 642 || closedSprite == 644) {
        m_LockState = kUnlocked;
        m_Open = true;
    }
    m_HighlightScale = {scaleX, scaleY};
    m_HighlightPos = {highlightX, highlightY};
    m_ClosedPos = {closedX, closedY};
    m_ArrowPos = {arrowX, arrowY};
    m_LockOffset = {lockX, lockY};
    SetPos(x, y);
    if (m_LockState > 0) m_Padlock = KryObj::MakeEffect("effects\\stairs_padlock_fx.vek");
}

void KryDoorObj::SetHitPolygon(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY) {
    m_HitPolygon.Set(points, baseX, baseY);
}

void KryDoorObj::LinkNodes(KryDungeonBase* dungeon, bool linked) {
    if (!dungeon) return;
    const s32 a = m_Nodes[0], b = m_Nodes[1], count = s32(dungeon->m_PathNodes.size());
    // Nodes that were not found (-1), lie outside the list or are one and the same are left alone,
    // so no node is ever paired with itself.
    if (a < 0 || b < 0 || a >= count || b >= count || a == b) return;
    // A cut link still remembers its partner: node 5 is stored as -105, which is negative yet
    // gives 5 back as -(-105) - 100. Linking again overwrites it from m_Nodes.
    dungeon->m_PathNodes[size_t(a)].m_Paired = linked ? b : -b - 100;
    dungeon->m_PathNodes[size_t(b)].m_Paired = linked ? a : -a - 100;
}

void KryDoorObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    if (!dungeon) return;
    KryNearestNodesAt(dungeon, this, m_NodeOffsets, m_Nodes);
    for (s32 node : m_Nodes) KryReserveNodeSpace(dungeon, node, "KryDoorObj::MapGenNotify");
    // The test is strict: a door set up with a lock state of 0 starts with its link cut, while
    // kUnlocked (-2) starts joined.
    LinkNodes(dungeon, m_LockState < 0.0f);
    dungeon->ScheduleObjSerialize(this);
}

void KryDoorObj::Lock(KryDungeonBase* dungeon) {
    // Special hell games get no new padlock effect, but the link is still cut and the state still
    // runs from 3 down to 2.
    if (!KryObj::IsSpecialHellGame()) m_Padlock = KryObj::MakeEffect("effects\\stairs_padlock_fx.vek");
    LinkNodes(dungeon, false);
    m_Open = false;
    m_LockState = kJustLocked;
}

void KryDoorObj::SetStartStateForGame(KryDungeonBase* dungeon) {
    if (KryObj::IsSpecialHellGame()) {
        LinkNodes(dungeon, true);
        m_Open = true;
        // Starting from 0 skips the padlock's fade; Update brings the state to kUnlocked half a
        // second later, with the door already open.
        m_LockState = 0;
        return;
    }
    // From 1.0 the state falls by 2 a second: half a second of padlock fade, then half a second of
    // sliding. The path link below is restored at once, before the door is drawn open.
    m_LockState = 1.0f;
    if (m_Padlock) m_Padlock->m_Flags |= 1;
    LinkNodes(dungeon, true);
}

s32 KryDoorObj::GetNearNode(Vek::Point2D_f32 p, KryDungeonBase* dungeon) const {
    if (!dungeon) return m_Nodes[1];
    auto distSq = [&](s32 node) {
        // A node that is not in the list counts as farther than any real one, so a valid node
        // wins; if both are missing, the tie gives m_Nodes[1].
        if (node < 0 || size_t(node) >= dungeon->m_PathNodes.size()) return 3.4e38f;
        const f32 dx = f32(dungeon->m_PathNodes[size_t(node)].m_X) - p.m_X;
        const f32 dy = f32(dungeon->m_PathNodes[size_t(node)].m_Y) - p.m_Y;
        return dx * dx + dy * dy;
    };
    // A tie goes to the passage side, so the far query (the other node)
    // never answers the same one.
    return distSq(m_Nodes[0]) < distSq(m_Nodes[1]) ? m_Nodes[0] : m_Nodes[1];
}

s32 KryDoorObj::GetFarNode(Vek::Point2D_f32 p, KryDungeonBase* dungeon) const {
    return GetNearNode(p, dungeon) == m_Nodes[0] ? m_Nodes[1] : m_Nodes[0];
}

void KryDoorObj::Act(KryDungeonBase* dungeon) {
    // Kind 2 plays its own sound on every act and leaves m_Open as it is; Render draws no door
    // picture in that kind.
    if (KryObj::GameKind() == 2) {
        KryObj::PlaySound("sound_kry\\dung_door_hell.ogg");
    } else if (!m_Open) {
        KryObj::PlaySound("sound_kry\\dung_door.ogg");
        m_Open = true;
    }
    if (!m_VoicePlayed && m_VoiceLine >= 0) {
        KryDungeonGame::Get().PlayCharacterSound(u32(m_VoiceLine));
        m_VoicePlayed = true;
    }
    KryObj::ConsumeInput();
    if (KryIPlayer* hero = KryObj::HeroPart(dungeon)) hero->ActOnObject(this);
}

void KryDoorObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    // The cooldown runs down even without a dungeon, as it comes before the null check.
    m_LockedVoiceCooldown = std::max(0.0f, m_LockedVoiceCooldown - dt);
    if (!dungeon) return;
    // Only the pad hold uses the dungeon's scaled step; the fades, the bob and the lock animation
    // run on the plain dt.
    const f32 step = dungeon->m_LastScaledDt > 0 ? dungeon->m_LastScaledDt : dt;
    const s32 kind = KryObj::GameKind();
    const bool selected = KryObj::IsHovered(dungeon, this) || KryObj::IsPadSelected(dungeon, this);
    const bool hold = KryObj::HoldPositionActive();
    // States above 0 and up to 1, while the padlock fades, match neither this branch nor the
    // locked one, so a selected door takes no input then and its highlight fades out.
    if (selected && m_LockState <= 0.0f) {
        if (!hold) {
            KryObj::SetCursor(kDoorCursor);
            m_HighlightFade = std::min(1.0f, m_HighlightFade + 10.0f * dt);
        }
        if (KryObj::ActionPressed(0) && !hold) {
            Act(dungeon);
        } else {
            const bool holding = KryObj::IsPadUseHeld() && KryObj::Hero(dungeon) && !KryObj::HeroInAction(dungeon, 2);
            // A full hold takes half a second, and letting go drains it at the same rate: 0.3
            // seconds held gives 0.6, which is gone 0.3 seconds after release.
            m_HoldProgress = std::clamp(m_HoldProgress + (holding ? 2.0f : -2.0f) * step, 0.0f, 1.0f);
            if (m_HoldProgress >= 1.0f) {
                // The progress is reset before acting, so a button that stays down must fill the
                // ring again before the next act.
                m_HoldProgress = 0;
                Act(dungeon);
            }
        }
    } else if (selected && m_LockState > 1.0f) {
        if (kind != 2 && !hold) KryObj::SetCursor(kDoorCursor);
        if (KryObj::ActionPressed(0) || (KryObj::IsPadUsePressed() && Vek::Root::Get()->IsMouseInputActive())) {
            if (KryIPlayer* hero = KryObj::HeroPart(dungeon); hero && hero->GetPlayerState() == 1) hero->StandStill(0.2f);
            // Repeated clicks on a locked door speak the line at most once a second.
            if (m_LockedVoiceCooldown <= 0.0f) {
                m_LockedVoiceCooldown = 1.0f;
                KryDungeonGame::Get().PlayCharacterSound(kind == 2 ? kHellLockedLine : kLockedLine);
            }
        }
    } else {
        m_HighlightFade = std::max(0.0f, m_HighlightFade - 5.0f * dt);
    }
    m_BobPhase += dt;
    // Taking off a whole turn keeps the phase small without a jump, as the sine has the same value
    // there.
    if (m_BobPhase >= kTwoPi) m_BobPhase -= kTwoPi;
    if (m_LockState > -1.0f && m_LockState < 2.0f) {
        // States between 1 and 2 fall twice as fast as those from 1 down. At -1 the state jumps to
        // kUnlocked, which is outside this range and so stays put.
        m_LockState = std::max(-1.0f, m_LockState - (m_LockState > 1.0f ? 4.0f : 2.0f) * dt);
        if (m_LockState <= -1.0f) {
            m_LockState = kUnlocked;
            m_Open = true;
        }
    } else if (m_LockState >= 2.0f && m_LockState <= 3.0f) {
        // A locking door settles at exactly 2.0 after half a second; the lower bound keeps it from
        // slipping into the unlocking range above.
        m_Open = false;
        m_LockState = std::max(2.0f, m_LockState - 2.0f * dt);
    }
    if (m_Padlock) KryObj::StepEffect(m_Padlock.get(), dt, m_X, m_Y / VerticalScale(dungeon));
}

void KryDoorObj::DrawClosed(KryDungeonBase*, f32 y) {
    const f32 x = m_X + f32(m_ClosedPos.m_X), sy = y + f32(m_ClosedPos.m_Y);
    const Vek::Color white(0xFFFFFFFFu);
    // Sprite 757 fades with the door's movement: state -0.25 gives an alpha of 0.75 and state 2.75
    // gives 0.25. Setup opens sprites 642 and 644, so they get here only after m_Open has been
    // cleared, as Lock does.
    if (m_ClosedSprite == 642) {
        const f32 a = m_LockState >= -1.0f && m_LockState < 0.0f ? m_LockState + 1.0f
                      : m_LockState > 2.0f                        ? 1.0f - (m_LockState - 2.0f)
                                                                  : 1.0f;
        m_Texture->DrawSprite(x, sy, 757, 0, 1.0f, 1.0f, 0, white.ScaleAlpha(std::clamp(a, 0.0f, 1.0f)));
    }
    // The picture stands still when the door is unlocked but not yet opened (-2) and from locked
    // down to the end of the padlock's fade (2 to 0).
    if (m_LockState <= -2.0f || (m_LockState >= 0.0f && m_LockState <= 2.0f)) {
        m_Texture->DrawSprite(x, sy, m_ClosedSprite, 0, 1.0f, 1.0f, 0, white);
    } else {
        // The door slides into the floor as it opens (and up as it closes):
        // its picture moves down by (1 - t) of its height, cut at its base.
        const f32 t = m_LockState > 2.0f ? 1.0f - (m_LockState - 2.0f) : m_LockState + 1.0f;
        const Vek::SpriteEntry* e = m_Texture->GetSprite(m_ClosedSprite);
        // A missing sprite entry gives a height of 0, so the picture is not shifted.
        const f32 h = e ? f32(e->Height()) : 0.0f;
        // The base is the picture's top edge plus its height: sy 200, hot point 80 and height 100
        // give 220. At t = 0.75 the picture is drawn 25 lower and the part below 220 is clipped.
        // The clip's other sides are just set far out.
        const f32 base = e ? sy - f32(e->m_HotY) + h : sy;
        Vek::Graphics::SavedClip saved;
        Vek::ClipRect clip{x - 1000.0f, base - 2000.0f, x + 1000.0f, base};
        Vek::Graphics::SetClipInScreenSpace(false);
        Vek::Graphics::SetClipRect(&clip);
        m_Texture->DrawSprite(x, sy + h * (1.0f - std::clamp(t, 0.0f, 1.0f)), m_ClosedSprite, 0, 1.0f, 1.0f, 0, white);
    }
    // These pieces come after the door picture so that they cover it, and they do not slide with
    // it.
    if (m_ClosedSprite == 642) m_Texture->DrawSprite(x, sy, 769, 0, 1.0f, 1.0f, 0, white);
    if (m_ClosedSprite == 644) m_Texture->DrawSprite(x, sy, 768, 0, 1.0f, 1.0f, 0, white);
}

void KryDoorObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!m_Texture || !dungeon || KryObj::GameKind() == 2) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    if (!m_Open) DrawClosed(dungeon, y);
    if (m_HighlightFade > 0.0f && m_HighlightSprite) {
        Vek::Graphics::SetBlendMode(2);
        m_Texture->DrawSprite(m_X + f32(m_HighlightPos.m_X), y + f32(m_HighlightPos.m_Y), m_HighlightSprite, 0,
                              m_HighlightScale.m_X, m_HighlightScale.m_Y, 0,
                              m_HighlightColor.ScaleAlpha(std::min(m_HighlightFade, 1.0f)));
        Vek::Graphics::SetBlendMode(1);
    }
    // The padlock's sprite and its effect share this point, so they bob together, 3 units up and
    // down.
    const f32 lx = m_X + f32(m_LockOffset.m_X), ly = y + f32(m_LockOffset.m_Y) + 3.0f * std::sin(m_BobPhase);
    if (m_GuiTexture && m_LockState > 0.0f && m_LockState <= 2.0f) {
        m_GuiTexture->DrawSprite(lx, ly, 259, 0, 1.0f, 1.0f, 0, Vek::Color(0xFFFFFFFFu).ScaleAlpha(std::min(m_LockState, 1.0f)));
    } else if (m_GuiTexture && m_LockState > 2.0f && m_LockState < 3.0f) {
        // As the state goes from 3 to 2, u goes from 0 to 1: the padlock shrinks from double to
        // normal size with a bounce while it fades in.
        const f32 u = 1.0f - std::min(m_LockState - 2.0f, 1.0f);
        const f32 s = 2.0f - Vek::EaseOutBounce(u);
        m_GuiTexture->DrawSprite(lx, ly, 259, 0, s, s, 0, Vek::Color(0xFFFFFFFFu).ScaleAlpha(u));
    }
    if (m_Padlock) m_Padlock->FlushPendingUpdate(0, lx, ly, 0, 1.0f);
}

void KryDoorObj::RenderFront(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    if (m_DungeonTexture && m_HighlightFade > 0.0f) {
        f32 sx = m_FlipArrow ? -1.0f : 1.0f, sy = 1.0f;
        // With the hero nearer the passage side both axes are mirrored, a half turn, so the arrow
        // points the other way through the door.
        if (KryDungObj* hero = KryObj::Hero(dungeon); hero && GetNearNode(hero->GetPos(), dungeon) == m_Nodes[1]) {
            sx = -sx;
            sy = -sy;
        }
        Vek::Graphics::SetBlendMode(2);
        m_DungeonTexture->DrawSprite(m_X + f32(m_ArrowPos.m_X), y + f32(m_ArrowPos.m_Y), 84, 0, sx, sy, 0,
                                     m_HighlightColor.ScaleAlpha(std::min(m_HighlightFade, 1.0f)));
        Vek::Graphics::SetBlendMode(1);
    }
    if (KryObj::IsPadSelected(dungeon, this)) KryObj::DrawHoldRing(dungeon, m_X, y - 30.0f, m_HoldProgress);
}

bool KryDoorObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    if (!dungeon) return false;
    if (KryIPlayer* hero = KryAs<KryIPlayer>(dungeon->GetPlayer()); hero && hero->GetActionObject()) return false;
    // Without a usable polygon the base class's own hit test decides.
    if (!m_HitPolygon.IsUsable()) return KryLevelPropObj::HitTest(dungeon, x, y, boundsTest, pixelTest);
    return m_HitPolygon.Contains(dungeon, x, y);
}

bool KryDoorObj::SerializeState(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    Vek::BlockIO io(ser);
    // Only locked or not is saved, and an animation in progress is dropped: state 2.6 loads as
    // 2.0, and 0.4 loads as -2.
    bool locked = m_LockState > 1.0f && m_LockState < 4.0f;
    io.Bool(m_Open);
    // The read order is fixed by the stream, and older records lack this flag, so reading it from
    // them would shift the lock flag. No dungeon counts as the current version.
    if (!dungeon || dungeon->m_RecordVersion > 6) io.Bool(m_VoicePlayed);
    io.Bool(locked);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        if (locked) {
            m_LockState = kLocked;
            m_Padlock = KryObj::MakeEffect("effects\\stairs_padlock_fx.vek");
            LinkNodes(dungeon, false);
        } else {
            m_LockState = kUnlocked;
            m_Padlock.reset();
        }
    }
    return true;
}

// ---- magical door ---------------------------------------------------------------------

void KryMagicalDoorObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    if (!dungeon) return;
    // The nodes have to be looked up first, as m_Nodes holds -1 until then.
    KryNearestNodesAt(dungeon, this, m_NodeOffsets, m_Nodes);
    KryLinkPathNodes(dungeon, m_Nodes[0], m_Nodes[1]);
}

void KryMagicalDoorObj::Update(VekTime, KryDungeonBase* dungeon) {
    if (dungeon) dungeon->RemoveObject(this, 0);
}

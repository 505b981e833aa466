/*
 * Runs the stairs of a level: their lock, their highlight and the ways to hand them to the hero,
 * by click, by pad hold or by walking onto them. m_LockState governs all of it: 0 is open, values
 * between 0 and 2 run down to 0 by themselves, and 2 or more stays locked until BreakLock sets 1.
 * MapGenNotify has to find m_PathNode before WalkedOnto can measure the hero's distance from it.
 * Update advances the fades, the hold and the padlock that Render and RenderFront draw.
 */
#include "game/objects/kry_entrance_obj.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/effect_instance.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_door_obj.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryEntranceObj, "KryEntranceObj", Vek::ClassSpec<KryEntranceObj>().UnnamedOnly().Base<KryLevelPropObj>())

namespace {

constexpr u32 kEntranceFlags = 6360 | kDungObjSerializable;
constexpr s32 kStairsCursor = 105;

// Falls back to 1 without a dungeon or a positive scale, so callers can divide by the result.
f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

}  // namespace

KryEntranceObj::KryEntranceObj() {
    m_Flags = kEntranceFlags;
    m_GuiTexture = KryLoadPropTexture("textures\\gui_kry.tex");
}

KryEntranceObj::~KryEntranceObj() = default;

void KryEntranceObj::Setup(u8 type, u8 startingDir, u32 sprite, Vek::Texture* texture, Vek::Color color,
                           f32 lockState, f32 x, f32 y, f32 scaleX, f32 scaleY, s32 spriteX, s32 spriteY, s32 lockX,
                           s32 lockY) {
    m_Flags = kEntranceFlags;
    m_Kind = type;
    m_Direction = startingDir;
    m_Sprite = sprite;
    m_Texture = texture;
    m_Color = color;
    m_LockState = lockState;
    m_SpriteScale = {scaleX, scaleY};
    m_SpritePos = {spriteX, spriteY};
    m_LockOffset = {lockX, lockY};
    SetPos(x, y);
    // The padlock effect exists only for stairs that start locked, so its users test the pointer
    // first.
    if (lockState > 0) m_Padlock = KryObj::MakeEffect("effects\\stairs_padlock_fx.vek");
}

void KryEntranceObj::SetHitPolygon(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY) {
    m_HitPolygon.Set(points, baseX, baseY);
}

// Sets the state to 1 without looking at the old one, and Update runs it down at 2 per second.
// Called on stairs already open, it would close them again for half a second.
void KryEntranceObj::BreakLock() {
    m_LockState = 1.0f;
    if (m_Padlock) m_Padlock->m_Flags |= 1;
    KryObj::PlaySound("sound_kry\\lock_load.ogg");
}

void KryEntranceObj::MapGenNotify(Vek::Object*, KryDungeonBase* dungeon, s32) {
    if (!dungeon) return;
    // The node search is given a pair of offsets; the stairs have one, so it fills both places and
    // only the first result is used.
    const Vek::Point2D_s32 offsets[2] = {m_NodeOffset, m_NodeOffset};
    s32 nodes[2];
    KryNearestNodesAt(dungeon, this, offsets, nodes);
    // When no node is found the previous m_PathNode stays.
    if (nodes[0] >= 0) m_PathNode = nodes[0];
    KryReserveNodeSpace(dungeon, nodes[0], "KryEntranceObj::MapGenNotify");
    // Only the stairs leading on, kind 0, register with the level.
    if (auto* level = Vek::VekCast<KryDungeon>(dungeon); level && m_Kind == 0) level->m_SecondEntrance = this;
}

void KryEntranceObj::NotifyStartGame(KryDungeonBase*) {
    if (KryObj::GameKind() == 2 && m_Kind == 1) SetLightParams(3.0f, Vek::Color(255, 128, 128, 255), 1, false, false);
}

void KryEntranceObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    KryLevelPropObj::Update(vdt, dungeon);
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    // The dungeon's scaled step drives the pad hold; the plain frame time replaces it when no
    // scaled step is set. The fades and the lock use the plain time.
    const f32 step = dungeon->m_LastScaledDt > 0 ? dungeon->m_LastScaledDt : dt;
    // The limit is a squared distance: 810000 is 900 units.
    if (auto* level = KryObj::Level(dungeon); level && m_Kind == 0 && KryObj::HeroWithin(dungeon, m_X, m_Y, 810000.0f))
        level->m_ExitDiscovered = true;
    // Once the walk has given the order, the rest of the frame is skipped so that a click cannot
    // give a second one. As the call stands last, m_HeroAway is not updated while the stairs are
    // locked or a cinematic runs.
    if (m_Kind == 0 && m_LockState <= 0.0f && !dungeon->m_CinematicMode && WalkedOnto(dungeon)) return;
    const bool hovered = KryObj::IsHovered(dungeon, this) && !KryObj::HoldPositionActive();
    const bool selected = KryObj::IsPadSelected(dungeon, this);
    if ((hovered || selected) && m_LockState <= 0.0f && !dungeon->m_CinematicMode) {
        KryObj::SetCursor(kStairsCursor);
        m_HighlightFade = std::min(1.0f, m_HighlightFade + 10.0f * dt);
        KryIPlayer* hero = KryObj::HeroPart(dungeon);
        const bool holding = selected && hero && KryObj::IsPadUseHeld() && Vek::Root::Get()->IsMouseInputActive() &&
                             !KryObj::HeroInAction(dungeon, 2) && !KryObj::HeroInAction(dungeon, 0);
        // The hold fills in half a second and drains at the same rate when let go: after 0.3
        // seconds it stands at 0.6, and 0.1 seconds of release brings it to 0.4.
        m_HoldProgress = std::clamp(m_HoldProgress + (holding ? 2.0f : -2.0f) * step, 0.0f, 1.0f);
        if (m_HoldProgress >= 1.0f || (hovered && KryObj::ActionPressed(0))) {
            // Starting over from zero makes a button that stays down fill the ring again before it
            // gives another order.
            m_HoldProgress = 0;
            KryObj::ConsumeInput();
            if (hero) hero->ActOnObject(this);
        }
    } else {
        m_HighlightFade = std::max(0.0f, m_HighlightFade - 5.0f * dt);
    }
    m_BobPhase += dt;
    // Wraps by a full turn, so the sine that moves the padlock runs on without a jump.
    if (m_BobPhase >= 6.2831855f) m_BobPhase -= 6.2831855f;
    // Only states between 0 and 2 run down: from 1 it takes half a second, from 1.5 three
    // quarters, while 2 does not move.
    if (m_LockState > 0.0f && m_LockState < 2.0f) m_LockState = std::max(0.0f, m_LockState - 2.0f * dt);
    if (m_Padlock) KryObj::StepEffect(m_Padlock.get(), dt, m_X, m_Y / VerticalScale(dungeon));
}

bool KryEntranceObj::WalkedOnto(KryDungeonBase* dungeon) {
    KryDungObj* hero = dungeon->GetPlayerObj();
    KryIPlayer* player = KryObj::HeroPart(dungeon);
    // The node index may come from a loaded record, so it is checked against the path nodes before
    // use.
    if (!hero || !player || m_PathNode < 0 || size_t(m_PathNode) >= dungeon->m_PathNodes.size()) return false;
    const KryPathNode& node = dungeon->m_PathNodes[size_t(m_PathNode)];
    const f32 dx = hero->m_X - f32(node.m_X), dy = hero->m_Y - f32(node.m_Y);
    const f32 apart = dx * dx + dy * dy;
    // Two distances keep the order from repeating: beyond 100 the hero counts as away, and only
    // then does coming within 10 trigger. Starting on the node does nothing; going out to 120 and
    // back to 8 does. Between the two limits nothing changes.
    if (apart > 100.0f * 100.0f) {
        m_HeroAway = true;
        return false;
    }
    // Standing or walking only: an act under way (a door, these stairs) goes on.
    if (!m_HeroAway || apart >= 10.0f * 10.0f || player->GetPlayerState() > 1) return false;
    // Cleared before the order, so the stairs stay quiet until the hero has been away again.
    m_HeroAway = false;
    player->ActOnObject(this);
    return true;
}

void KryEntranceObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Stairs without a sprite of their own are drawn as an ordinary prop. With one, only the
    // highlight is drawn here, and nothing at all once it has faded.
    if (!m_Texture) {
        KryLevelPropObj::Render(dt, dungeon);
        return;
    }
    if (m_HighlightFade <= 0.0f) return;
    Vek::Graphics::SetBlendMode(2);
    m_Texture->DrawSprite(m_X + f32(m_SpritePos.m_X), m_Y / VerticalScale(dungeon) + f32(m_SpritePos.m_Y), m_Sprite, 0,
                          m_SpriteScale.m_X, m_SpriteScale.m_Y, 0, m_Color.ScaleAlpha(std::min(m_HighlightFade, 1.0f)));
    Vek::Graphics::SetBlendMode(1);
}

void KryEntranceObj::RenderFront(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    if (KryObj::IsPadSelected(dungeon, this)) KryObj::DrawHoldRing(dungeon, m_X, y - 30.0f, m_HoldProgress);
    if (m_LockState <= 0.0f || !m_GuiTexture) return;
    const f32 lx = m_X + f32(m_LockOffset.m_X), ly = y + f32(m_LockOffset.m_Y) + 3.0f * std::sin(m_BobPhase);
    // Fully opaque while locked; from 1 down the lock state itself is the opacity, so a broken
    // padlock fades out in its half second.
    m_GuiTexture->DrawSprite(lx, ly, 259, 0, 1.0f, 1.0f, 0, Vek::Color(0xFFFFFFFFu).ScaleAlpha(std::min(m_LockState, 1.0f)));
    if (m_Padlock) m_Padlock->FlushPendingUpdate(0, lx, ly, 0, 1.0f);
}

bool KryEntranceObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    // Without a usable polygon, or without a dungeon, the test of the ordinary prop decides.
    if (!m_HitPolygon.IsUsable() || !dungeon) return KryLevelPropObj::HitTest(dungeon, x, y, boundsTest, pixelTest);
    return m_HitPolygon.Contains(dungeon, x, y);
}

bool KryEntranceObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryLevelPropObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // The same calls save and load, so their order is the record's layout; moving one breaks
    // existing saves.
    io.U8(m_Kind).S32(m_PathNode).U8(m_Direction).U32(m_Sprite).ColorValue(m_Color);
    io.F32(m_SpriteScale.m_X).F32(m_SpriteScale.m_Y).S32(m_SpritePos.m_X).S32(m_SpritePos.m_Y).F32(m_LockState);
    bool hasTexture = m_Texture.Get() != nullptr;
    VekString texture = m_Texture ? m_Texture->GetName() : VekString();
    io.OptionalString(hasTexture, texture);
    if (io.Loading() && io.Ok()) {
        // The name comes from the record, so it must be a package entry before it is loaded;
        // otherwise the whole load fails.
        if (hasTexture && !KryObj::IsPackageEntryName(texture)) {
            Vek::Log(Vek::kLogError, "KryEntranceObj::Serialize -> the texture %s is no entry of the packages",
                     texture.c_str());
            return false;
        }
        m_Texture = hasTexture ? KryLoadPropTexture(texture) : nullptr;
        // The effect is not part of the record and is made anew from the loaded lock state.
        m_Padlock = m_LockState > 0 ? KryObj::MakeEffect("effects\\stairs_padlock_fx.vek") : nullptr;
    }
    return m_HitPolygon.Serialize(io);
}

/*
 * Runs the two kinds of hell wall and the rocks, columns, door effects and markers around them.
 * Objects find their wall through its static Get() rather than a stored link: rocks of the older
 * wall wait for its m_Stage, and reservation markers go when the newer wall is missing or reaches
 * state 2. Open on the newer wall raises its state and bursts the columns on one side. Particle
 * effects are advanced in Update and drawn in Render, both at y divided by the vertical scale, so
 * the two must use the same position. Looping effects are ended by a flag, while the owner keeps
 * advancing them.
 */
#include "game/spells/kry_hell_objects.h"

#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_lighning_obj.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_small_objects.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryHellGateBase, "KryHellGateBase", Vek::ClassSpec<KryHellGateBase>().Base<KryDungObj>())
#define KRY_HELL_CLASS(Type, Parent) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<Parent>())
KRY_HELL_CLASS(KryHellWall2Obj, KryHellGateBase)
KRY_HELL_CLASS(KryHellWallObj, KryHellGateBase)
KRY_HELL_CLASS(KryHellWallRockObj, KryDungObj)
KRY_HELL_CLASS(KryHellWallColumnObj, KryDungObj)
KRY_HELL_CLASS(KryHellDoorFxObj, KryDungObj)
KRY_HELL_CLASS(KryHellReervationObj, KryDungObj)

namespace {

constexpr const char* kBrimstone = "effects\\archdemon_brimstone.vek";

// Gives null for a null name or an effect the manager does not find. The helpers below accept a
// null effect, so an object without one still updates and draws its sprites.
std::unique_ptr<Vek::EffectInstanceBase> MakeEffect(const char* name) {
    Vek::ParticleEffect* effect = name ? Vek::EffectManager::Get()->GetEffect(VekString(name), false) : nullptr;
    if (!effect) return nullptr;
    auto instance = std::make_unique<Vek::EffectInstanceBase>();
    instance->SetEffect(effect);
    return instance;
}

void Advance(Vek::EffectInstanceBase* effect, f32 dt, f32 x, f32 y) {
    if (effect) effect->Update(dt, 0, x, y, 0, 1.0f);
}

// Leaves blend mode 1 behind for whatever is drawn next. With a null effect it returns first and
// the mode stays as it was, so a caller that needs mode 1 in that case must set it itself.
void DrawEffect(Vek::EffectInstanceBase* effect, f32 x, f32 y) {
    if (!effect) return;
    effect->FlushPendingUpdate(0, x, y, 0, 1.0f);
    Vek::Graphics::SetBlendMode(1);
}

// Works both ways, because the door effect can be finished and then resumed. The complement is
// computed as an int, and the cast cuts it back to a byte so that only the one flag is cleared.
void SetFinishing(Vek::EffectInstanceBase* effect, bool finishing) {
    if (!effect) return;
    if (finishing)
        effect->m_Flags |= Vek::EffectInstanceBase::kFinished;
    else
        effect->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
}

// A fading copy of the object's light, added to the level (none without a light).
void FadeLight(KryDungeonBase* dungeon, KryDungObj* obj, f32 seconds) {
    // Call it before the object is removed, since the fading light is built from the object
    // itself.
    if (!dungeon || !obj->HasLight()) return;
    Vek::RefPtr<KryLightFadeObj> fade(new KryLightFadeObj(seconds, obj));
    dungeon->AddObject(fade.Get(), false);
}

f32 R(f32 a, f32 b) { return Vek::RandFloat(a, b); }

}  // namespace

// ---- both walls -----------------------------------------------------------------------

void KryHellGateBase::SetOutline(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context,
                                 Vek::Point2D_f32 base) {
    // The outline is kept in world coordinates, so the newer wall can test it directly against the
    // mouse position in the world.
    m_Outline = KryWorldPolygon(polygon, context, base);
}

// Picks the name by m_Left, so the side must be set, by Setup or by loading, before the effect is
// started. Starting again replaces the effect already held.
void KryHellGateBase::StartEffect(const char* left, const char* right) { m_Effect = MakeEffect(m_Left ? left : right); }

void KryHellGateBase::SetWallLight() { SetLightParams(5.0f, Vek::Color(255, 0, 150, 255), 2, false, false); }

void KryHellGateBase::AdvanceEffect(KryDungeonBase* dungeon, f32 dt) {
    Advance(m_Effect.get(), dt, m_X, m_Y / VerticalScale(dungeon));
}

void KryHellGateBase::FinishEffect() { SetFinishing(m_Effect.get(), true); }

void KryHellGateBase::NotifyStartGame(KryDungeonBase*) {
    // A loaded wall may already have started its effect in Serialize, and a second start would
    // throw that one away. The light is set in either case.
    if (!m_Effect && !m_Gone) StartOwnEffect();
    SetWallLight();
}

void KryHellGateBase::Render(VekTime, KryDungeonBase* dungeon) {
    DrawEffect(m_Effect.get(), m_X, m_Y / VerticalScale(dungeon));
}

// ---- the wall in use -------------------------------------------------------------------

KryHellWall2Obj::KryHellWall2Obj() {
    m_Radius = 50.0f;
    m_Flags = 0x194A;
}

void KryHellWall2Obj::Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, bool left,
                            f32 x, f32 y, Vek::Point2D_f32 base, f32 nodeX, f32 nodeY) {
    SetPos(x, y);
    SetOutline(polygon, context, base);
    // The casts drop the fraction towards zero, so a node at 12.9 is stored as 12.
    m_Node = {s32(nodeX), s32(nodeY)};
    m_Left = left;
}

// The s point is the start, the e point the end and the b point the bend between them. Setup takes
// the end before the start, which is easy to swap by mistake. The flags are changed before the
// bolt enters the level.
void KryHellWall2Obj::Bolt(KryDungeonBase* dungeon, const char* preset, f32 sx, f32 sy, f32 ex, f32 ey, f32 bx,
                           f32 by) {
    Vek::RefPtr<KryLighningObj> bolt(new KryLighningObj);
    bolt->m_Flags = (bolt->m_Flags & ~u32(kDungObjRenderMain)) | 0x1010;
    bolt->Setup(this, VekString(preset), ex, ey, sx, sy, bx, by);
    dungeon->AddObject(bolt.Get(), false);
}

// States 0 and 1 are the closed wall, which sparks and answers the mouse; state 2 is the opening,
// which ends with the wall's removal. A wall marked m_Gone is removed before anything else
// happens.
void KryHellWall2Obj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (m_Gone) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    if (m_VoiceCooldown > 0) m_VoiceCooldown -= dt;
    if (m_State == 0 || m_State == 1) {
        m_ZapCooldown = std::max(0.0f, m_ZapCooldown - dt);
        m_SparkTimer -= dt;
        if (KryDungeonGame::Get().IsActionPressed(0) && m_VoiceCooldown <= 0) {
            const Vek::Point2D_f32 m = dungeon->GetMouseWorldPos();
            // The mouse position is cut to whole units, like the integer points of the outline. A
            // press outside the outline does not start the cooldown, so the next press can still
            // bring the voice line; one inside blocks it for ten seconds.
            const Vek::Point2D_f32 p{f32(s32(m.m_X)), f32(s32(m.m_Y))};
            if (Kry::PointInPolygon(p, m_Outline.data(), u32(m_Outline.size()))) {
                if (KryvaneGame* game = KryvaneGame::Get()) game->PlayVoiceLine(11, 0, VekString("angel_2_find"), 0.1f);
                m_VoiceCooldown = 10.0f;
            }
        }
        if (m_SparkTimer <= 0) {
            // The timer is set afresh instead of having 0.2 added, so one long frame gives a
            // single bolt and not a burst to catch up.
            m_SparkTimer = 0.2f;
            f32 sx, sy, ex, ey;
            // The bolt runs along the wall's diagonal, which leans the other way on the right
            // side. For a left wall at (1000, 1000) the start lies in x 820 to 880, y 800 to 900,
            // and the end in x 1075 to 1095, y 1100 to 1200.
            if (m_Left) {
                sx = m_X - 150 + R(-30, 30), sy = m_Y - 150 + R(-50, 50);
                ex = m_X + 85 + R(-10, 10), ey = m_Y + 150 + R(-50, 50);
            } else {
                sx = m_X + 150 + R(-30, 30), sy = m_Y - 150 + R(-50, 50);
                ex = m_X - 150 + R(-30, 30), ey = m_Y + 150 + R(-50, 50);
            }
            // The bend is the midpoint lifted by 100 to 300. With ends at (850, 850) and (1085,
            // 1150) the midpoint is (967.5, 1000), so the bend's y falls between 700 and 900.
            Bolt(dungeon, "HellGate", sx, sy, ex, ey, (sx + ex) / 2, (sy + ey) / 2 - 100 - R(0, 200));
        }
    } else if (m_State == 2) {
        m_SparkTimer -= dt;
        // Bolts appear only in the first second of the opening, at uneven gaps of 0.1 to 0.3
        // seconds.
        if (m_SparkTimer <= 0 && m_OpeningTime < 1.0f) {
            m_SparkTimer = R(0.1f, 0.3f);
            const f32 sx = m_X + R(-50, 50), sy = m_Y + R(-50, 50);
            const f32 ex = m_X + R(-60, 60), ey = m_Y - 150 + R(-60, 60);
            const f32 bx = (sx + ex) / 2 + R(-200, 200), by = (sy + ey) / 2 - 100 - R(0, 200);
            Bolt(dungeon, "HellGate", sx, sy, ex, ey, bx, by);
        }
        m_OpeningTime += dt;
        // Open has already told the effect to finish; it is still advanced during these five
        // seconds, so its remaining particles can play out. The light is handed to a fading copy
        // before the wall leaves the level.
        if (m_OpeningTime > 5.0f) {
            FadeLight(dungeon, this, 5.0f);
            dungeon->RemoveObject(this, 0);
            return;
        }
    }
    AdvanceEffect(dungeon, dt);
}

// Each call raises the state by one, so a wall in state 0 opens on the second call. Every call,
// the first included, also bursts the columns on the side where fromX lies. Without a current
// dungeon the state still rises, but there is no effect and no column is found.
void KryHellWall2Obj::Open(f32 fromX) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    ++m_State;
    if (m_State == 2 && dungeon) {
        if (KryDungObj* fx =
                dungeon->AddFxOnPos(m_Left ? "effects\\hell_wall_open.vek" : "effects\\hell_wall_open_r.vek", GetPos()))
            fx->m_Flags |= kDungObjPlayerStep;
        FinishEffect();
    }
    for (KryHellWallColumnObj* column : ColumnsOnSide(dungeon, fromX)) column->Burst(dungeon);
}

// Picks the columns within 700 that stand on the same side of the wall as fromX. For a wall at x
// 1000, fromX 800 selects columns with x below 1000 and fromX 1200 those above. If fromX equals
// the wall's x, nothing is selected. The pointers returned are raw, so use them at once and do not
// keep them.
std::vector<KryHellWallColumnObj*> KryHellWall2Obj::ColumnsOnSide(KryDungeonBase* dungeon, f32 fromX) const {
    std::vector<Vek::WeakPtr<KryDungObj>> near;
    KryCollectColumnsInRadius(dungeon, 700.0f, near, m_X, m_Y);
    std::vector<KryHellWallColumnObj*> out;
    for (const Vek::WeakPtr<KryDungObj>& h : near) {
        auto* column = static_cast<KryHellWallColumnObj*>(h.Get());
        if (column && ((m_X > fromX && column->m_X < m_X) || (fromX > m_X && column->m_X > m_X))) out.push_back(column);
    }
    return out;
}

// Returns 1 on every path, whether or not the player is zapped. The cooldown runs down only in
// states 0 and 1, so during the opening one zap blocks any further ones.
s32 KryHellWall2Obj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    if (!dungeon || !Vek::VekCast<KryPlayerObj>(other) || m_ZapCooldown > 0) return 1;
    m_ZapCooldown = 0.2f;
    const Vek::Point2D_f32 p = other->GetPos();
    const f32 starts[2][2] = {{m_Left ? m_X - 150 : m_X - 150, m_Left ? m_Y - 150 : m_Y + 150},
                              {m_Left ? m_X + 85 : m_X + 150, m_Left ? m_Y + 150 : m_Y - 150}};
    // Both ends of the wall strike at the player twice, which makes four bolts; the random bend
    // keeps the two from the same end apart.
    for (int pair = 0; pair < 2; ++pair) {
        for (const auto& s : starts)
            Bolt(dungeon, m_Left ? "HellGate" : "Antipope", s[0], s[1], p.m_X, p.m_Y, (s[0] + p.m_X) / 2,
                 (s[1] + p.m_Y) / 2 - 100 - R(0, 200));
        KryDungeonBase::PlaySoundFile("sound_kry\\magic_lightning.ogg");
    }
    KryCharacter* ch = Character();
    KryDamageRecord zap;
    // The amount is 1 with two or more hit points and 0 with one left or no character, so the zap
    // never asks for the last hit point. Damage is called even with 0.
    zap.m_Amount = ch && ch->m_HitPoints > 1 ? 1 : 0;
    other->Damage(this, zap, dungeon, 0, 0);
    return 1;
}

bool KryHellWall2Obj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.Bool(m_Gone);
    u32 n = u32(m_Outline.size());
    // Each point takes two 32-bit values, hence 8 bytes. The count is checked against the data
    // before the resize, so a damaged save cannot ask for a huge outline.
    if (!io.U32(n).Ok() || !io.Fits(n, 8)) return false;
    if (io.Loading()) m_Outline.resize(n);
    for (Vek::Point2D_s32& p : m_Outline) io.S32(p.m_X).S32(p.m_Y);
    io.U32(m_Spare).Bool(m_Left).S32(m_State);
    if (!io.Ok()) return false;
    // Must come after m_Left is read, because the side decides which effect is started. The order
    // of the fields is the save format, and moving one makes existing saves unreadable.
    if (io.Loading() && !m_Gone) StartOwnEffect();
    return io.S32(m_Node.m_X).S32(m_Node.m_Y).Ok();
}

// ---- the older wall --------------------------------------------------------------------

KryHellWallObj::KryHellWallObj() {
    m_Radius = 100.0f;
    m_Flags = 0x094A;
}

void KryHellWallObj::Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, bool left,
                           f32 x, f32 y, Vek::Point2D_f32 base, Vek::Point2D_s32 node) {
    SetPos(x, y);
    SetOutline(polygon, context, base);
    m_Node = {f32(node.m_X), f32(node.m_Y)};
    m_Left = left;
}

// Does nothing unless the state is 2. The wall is not removed: it loses its solid flag and its
// effect is told to finish, but it stays in the level until m_Gone is set.
void KryHellWallObj::Open() {
    if (m_State != 2) return;
    m_Flags &= ~u32(kDungObjSolid);
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent())
        if (KryDungObj* fx =
                dungeon->AddFxOnPos(m_Left ? "effects\\pope_wall_open.vek" : "effects\\pope_wall_open_r.vek", GetPos()))
            fx->m_Flags |= kDungObjPlayerStep;
    FinishEffect();
}

void KryHellWallObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (m_Gone && dungeon) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    AdvanceEffect(dungeon, dt);
}

bool KryHellWallObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.Bool(m_Gone);
    u32 n = u32(m_Outline.size());
    if (!io.U32(n).Ok() || !io.Fits(n, 8)) return false;
    if (io.Loading()) m_Outline.resize(n);
    for (Vek::Point2D_s32& p : m_Outline) io.S32(p.m_X).S32(p.m_Y);
    io.U32(m_Spare).Bool(m_Left);
    if (!io.Ok()) return false;
    // An effect that is already running is kept, unlike in the newer wall, which starts a new one
    // on each load.
    if (io.Loading() && !m_Gone && !m_Effect) StartOwnEffect();
    io.F32(m_Node.m_X).F32(m_Node.m_Y).U8(m_Stage);
    if (!io.Ok()) return false;
    if (io.Loading() && m_Stage == 1) {
        m_State = 1;
        Open();
    }
    return true;
}

// ---- rocks ------------------------------------------------------------------------------

KryHellWallRockObj::KryHellWallRockObj() {
    m_Radius = 40.0f;
    m_Flags = 0x1908;
    m_Texture = KryLoadPropTexture(VekString(kTexture));
    m_Brimstone = MakeEffect(kBrimstone);
}

// m_FallTime also serves as the rock's state. Below -9 the rock waits for the wall's stage, from
// -0.5 to 0 it holds for a short random delay, and from 0 to 1 it fades out. A rock with stage 2
// starts once the wall's m_Stage is 2 or more. Without the older wall the rock is removed at once.
void KryHellWallRockObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    KryHellWallObj* wall = KryHellWallObj::Get();
    if (m_Done || !wall) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    // The random delay keeps rocks of the same stage from all going in the same frame.
    if (m_FallTime < -9.0f && s32(wall->m_Stage) >= m_Stage) m_FallTime = R(-0.5f, 0);
    if (m_FallTime > -9.0f) {
        const f32 before = m_FallTime;
        m_FallTime = std::min(1.0f, m_FallTime + dt);
        if (before < 0 && m_FallTime >= 0) SetFinishing(m_Brimstone.get(), true);
    }
    Advance(m_Brimstone.get(), dt, m_X, m_Y / VerticalScale(dungeon));
    // Waits for the fade and for the last brimstone particle, so the smoke is not cut off. A rock
    // whose effect was not found goes as soon as it has faded.
    if (m_FallTime >= 1.0f && (!m_Brimstone || m_Brimstone->GetParticleCount() == 0)) dungeon->RemoveObject(this, 0);
}

void KryHellWallRockObj::DrawAt(f32 x, f32 y) {
    // Stays opaque through the wait and the delay, then fades with the fall time: at 0.25 the
    // alpha is 0.75, stored as 191 in the top byte over white.
    const f32 alpha = m_FallTime < 0 ? 1.0f : std::min(1.0f, 1.0f - m_FallTime);
    const Vek::Color color(u32(std::clamp(alpha, 0.0f, 1.0f) * 255.0f) << 24 | 0xFFFFFFu);
    if (m_Texture) {
        m_Texture->DrawSprite(x, y, u32(m_Shadow), 0, 2.0f, 2.0f, 0, color);
        m_Texture->DrawSprite(x, y, u32(m_Sprite), 0, 1, 1, 0, color);
    }
    DrawEffect(m_Brimstone.get(), x, y);
}

void KryHellWallRockObj::Render(VekTime, KryDungeonBase* dungeon) { DrawAt(m_X, m_Y / VerticalScale(dungeon)); }

void KryHellWallRockObj::RenderPreview(VekTime, const Vek::Point2D_s32& target) {
    // The target's height over its width stands in for the dungeon's vertical scale: with a target
    // of 4 by 3, y 400 is drawn at 300. The max prevents a division by zero, and a height of zero
    // draws nothing.
    if (target.m_Y != 0) DrawAt(m_X, m_Y * f32(target.m_Y) / f32(std::max(target.m_X, 1)));
}

bool KryHellWallRockObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.S32(m_Sprite).S32(m_Shadow).S32(m_Stage).F32(m_FallTime);
    // A rock saved after it had started to go is not resumed but dropped at its next Update. One
    // still waiting, below -9, keeps waiting.
    if (io.Ok() && io.Loading() && m_FallTime >= -9.0f) m_Done = true;
    return io.Ok();
}

// ---- columns ------------------------------------------------------------------------------

KryHellWallColumnObj::KryHellWallColumnObj() {
    m_Radius = 40.0f;
    m_Flags = 0x11908;
    m_Texture = KryLoadPropTexture(VekString(KryHellWallRockObj::kTexture));
    m_GuiTexture = KryLoadPropTexture(VekString("textures\\gui_kry.tex"));
    m_Brimstone = MakeEffect(kBrimstone);
}

void KryHellWallColumnObj::Setup(s32 sprite, s32 shadow, s32 stage, f32 x, f32 y) {
    SetPos(x, y);
    m_Radius = 40.0f;
    m_Flags = 0x11908;
    m_Sprite = sprite;
    m_Shadow = shadow;
    m_Stage = stage;
    SetLightParams(7.0f, Vek::Color(255, 200, 0, 255), 2, true, false);
}

// Takes effect once, so Open may reach the same column again. The column stays in the level and
// keeps its sprite; only the floating sprite and the brimstone end. Without a dungeon those two
// still end, but there is no explosion and no fading light. The offset of -190 puts the explosion
// where the floating sprite hung.
void KryHellWallColumnObj::Burst(KryDungeonBase* dungeon) {
    if (m_Burst) return;
    m_Burst = true;
    if (dungeon) {
        Vek::RefPtr<KryPartFXObj> fx(new KryPartFXObj);
        if (fx->SetEffect(0, "effects\\hell_column_boom.vek", 0, -190.0f)) {
            fx->SetPos(m_X, m_Y + 1.0f);
            fx->m_Flags |= m_Flags & kDungObjPlayerStep;
            dungeon->AddObject(fx.Get(), false);
        }
        FadeLight(dungeon, this, 0.25f);
    }
    SetFinishing(m_Brimstone.get(), true);
}

void KryHellWallColumnObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_BobTime += dt;
    Advance(m_Brimstone.get(), dt, m_X, m_Y / VerticalScale(dungeon));
}

void KryHellWallColumnObj::DrawAt(f32 x, f32 y) {
    // Set here as well because the column's sprite is drawn before DrawEffect, which would set the
    // mode only afterwards, and only if there is an effect.
    Vek::Graphics::SetBlendMode(1);
    if (m_Texture) m_Texture->DrawSprite(x, y, u32(m_Sprite), 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    DrawEffect(m_Brimstone.get(), x, y);
    if (!m_Burst && m_GuiTexture)
        m_GuiTexture->DrawSprite(x, y - 190.0f + 3.0f * std::sin(m_BobTime), 259, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
}

void KryHellWallColumnObj::Render(VekTime, KryDungeonBase* dungeon) { DrawAt(m_X, m_Y / VerticalScale(dungeon)); }

void KryHellWallColumnObj::RenderPreview(VekTime, const Vek::Point2D_s32& target) {
    if (target.m_Y != 0) DrawAt(m_X, m_Y * f32(target.m_Y) / f32(std::max(target.m_X, 1)));
}

void KryHellWallColumnObj::RenderFloor(VekTime, KryDungeonBase* dungeon) {
    KryDungObj* player = dungeon ? dungeon->GetPlayer() : nullptr;
    if (!player || dungeon->m_CinematicMode || !dungeon->m_DungeonTexture) return;
    const f32 dx = player->m_X - m_X, dy = player->m_Y - m_Y;
    // Taking off a quarter turn makes the angle zero when the player is straight along positive y
    // from the column.
    const f32 angle = std::atan2(dy, dx) - 1.5707964f;
    const f32 m = std::clamp(std::sqrt(dx * dx + dy * dy) / 100.0f, 0.0f, 4.0f);
    const f32 vs = VerticalScale(dungeon);
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::RotateTransform(m_X, m_Y, -angle);
    Vek::Graphics::ScaleTransform(1.0f, 1.0f / vs);
    const u32 alpha = u32(s32((1.0f - 0.25f * m) * 128.0f) + 32);
    dungeon->m_DungeonTexture->DrawSprite(m_X, m_Y, 553, 0, 1.6f, 0.72f * m + 0.72f, 0,
                                          Vek::Color(20, 20, 20, u8(std::min<u32>(alpha, 255))));
    // The rotation and scale would otherwise carry over to everything drawn afterwards.
    Vek::Graphics::SetTransform(saved);
    Vek::Graphics::SetBlendMode(1);
}

bool KryHellWallColumnObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.S32(m_Sprite).S32(m_Shadow).S32(m_Stage).F32(m_BobTime).Bool(m_Burst);
    // The constructor has already made a fresh brimstone effect, so a column saved after its burst
    // must end it again.
    if (io.Ok() && io.Loading() && m_Burst) SetFinishing(m_Brimstone.get(), true);
    return io.Ok();
}

// ColumnsOnSide casts the results to columns without a check and relies on this filter, so do not
// widen it. The entries are weak, and a caller must test each one before use. A null dungeon gives
// 0 and leaves the list untouched.
s32 KryCollectColumnsInRadius(KryDungeonBase* dungeon, f32 radius, std::vector<Vek::WeakPtr<KryDungObj>>& out, f32 x,
                              f32 y) {
    if (!dungeon) return 0;
    return dungeon->CollectRefsInRadius(x, y, radius, out,
                                        [](KryDungObj* o) { return Vek::VekCast<KryHellWallColumnObj>(o) != nullptr; });
}

// ---- door effect ------------------------------------------------------------------------

KryHellDoorFxObj::KryHellDoorFxObj() {
    m_Radius = 40.0f;
    m_Flags = 0xC948;
}

void KryHellDoorFxObj::Setup(const VekString& effect, f32 x, f32 y, f32 doorX, f32 doorY) {
    SetPos(x, y);
    m_Door = {doorX, doorY};
    m_Radius = 40.0f;
    m_Flags = 0xC948;
    m_Effect = effect;
}

// Takes the first door listed within 400 of the stored door position. If there is none, the
// earlier reference stays. Setup does not call this, so it has to be run separately before the
// effect can follow a door.
void KryHellDoorFxObj::FindDoor(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    std::vector<Vek::WeakPtr<KryDungObj>> doors;
    if (dungeon->CollectDoorsInRadius(400.0f, doors, m_Door.m_X, m_Door.m_Y) > 0) m_DoorObj = doors.front();
}

void KryHellDoorFxObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    // Made here because the name is known only after Setup or loading. If the effect is not found,
    // the lookup is repeated at each Update.
    if (!m_Instance) m_Instance = MakeEffect(m_Effect.c_str());
    auto* door = Vek::VekCast<KryDoorObj>(m_DoorObj.Get());
    if (!door) return;
    // Checked at every update, so the effect finishes while the lock state is above 1 and resumes
    // when it drops back to 1 or less.
    SetFinishing(m_Instance.get(), door->m_LockState > 1.0f);
    Advance(m_Instance.get(), dt, m_X, m_Y / VerticalScale(dungeon));
}

void KryHellDoorFxObj::Render(VekTime, KryDungeonBase* dungeon) {
    DrawEffect(m_Instance.get(), m_X, m_Y / VerticalScale(dungeon));
}

bool KryHellDoorFxObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_Door.m_X).F32(m_Door.m_Y).String(m_Effect);
    // Only the door's position is saved, so the reference itself has to be found again from it.
    FindDoor(dungeon);
    return io.Ok();
}

// ---- reservation markers -------------------------------------------------------------------

void KryHellReervationObj::Update(VekTime, KryDungeonBase* dungeon) {
    KryHellWall2Obj* wall = KryHellWall2Obj::Get();
    if ((!wall || wall->m_State == 2) && dungeon) dungeon->RemoveObject(this, 0);
}

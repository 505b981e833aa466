/*
 * Throws a volley of bombs from the hero, one at a time and with growing waits, while the
 * controller follows the object it is attached to. KryThrowBombVolley creates, attaches and adds
 * it; after that Update counts the timer down and chooses where the next bomb goes: the hero's own
 * target, then the listed monsters in turn, then a spot picked by the level. RefreshTargets renews
 * that list once a second and ThrowBomb finds the landing point. The controller removes itself on
 * the update after the last bomb.
 */
#include "game/spells/kry_bomb_ctrl.h"

#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryBombCtrlObj, "KryBombCtrlObj", Vek::ClassSpec<KryBombCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// A saved volley: the bomb cards throw a handful, the waits a few seconds.
constexpr s32 kMostBombs = 100;
// Far above a real wait: the longest comes with three bombs, where the step is 1.6 and the third
// throw sets 3 * 1.6 + 0.4 = 5.2 seconds.
constexpr f32 kLongestWait = 600.0f;

}  // namespace

KryBombCtrlObj::KryBombCtrlObj(f32 cardValue, f32 range, s32 bombs, u32 lobKind, f32 scatter)
    : m_LobKind(lobKind), m_BombsLeft(bombs), m_CardValue(cardValue), m_Range(range), m_Step(StepFor(bombs)),
      m_Scatter(scatter) {
    m_Radius = 20.0f;
    m_Flags = 0x940;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (KryDungObj* hero = dungeon ? dungeon->GetPlayer() : nullptr)
        dungeon->CollectMonsterRefsInRadius(hero->m_X, hero->m_Y, range, kDungObjNeverTarget, m_Targets);
}

// Ten bombs give a step of 0.2, so Update waits 0.6 seconds after the first throw, 0.8 after the
// second and so on.
f32 KryBombCtrlObj::StepFor(s32 bombs) {
    // Fewer than three bombs would divide by zero or go back in time.
    return bombs > 2 ? 1.6f / f32(bombs - 2) : 1.6f;
}

// Sets the position directly, which suits a controller not yet added to the dungeon; Update uses
// MoveObject later. Null ends the following and leaves the position as it is.
void KryBombCtrlObj::AttachTo(KryDungObj* obj) {
    m_Followed.Reset(dynamic_cast<KryDungObj*>(obj));
    if (!obj) return;
    const Vek::Point2D_f32 p = obj->GetRenderPos();
    SetPos(p.m_X, p.m_Y);
}

void KryBombCtrlObj::RefreshTargets(KryDungeonBase* dungeon) {
    m_Targets.clear();
    KryDungObj* hero = dungeon ? dungeon->GetPlayer() : nullptr;
    if (!hero) return;
    CollectScreenMonsters(dungeon, hero->m_X, hero->m_Y, m_Targets);
    std::sort(m_Targets.begin(), m_Targets.end(),
              [hero](const Vek::WeakPtr<KryDungObj>& a, const Vek::WeakPtr<KryDungObj>& b) {
                  // Farthest first, so the volley works its way in towards the hero. m_Index is
                  // not reset here and goes on counting in the new list.
                  return DistSq(a.Get(), hero) > DistSq(b.Get(), hero);
              });
}

void KryBombCtrlObj::ThrowBomb(KryDungeonBase* dungeon, f32 r, KryDungObj* target, Vek::Point2D_f32 origin) {
    KryDungObj* hero = dungeon->GetPlayer();
    const f32 range = KryHero::DungeonGlobal("exp_bomb_range");
    // Keeps the hero out of his own blast with a tenth to spare: a range of 100 and a hero radius
    // of 20 ask for more than 130 units from the origin.
    const f32 safe = range * 1.1f + (hero ? hero->m_Radius : 0);
    auto outside = [&](f32 x, f32 y) {
        const f32 dx = x - origin.m_X, dy = y - origin.m_Y;
        return dungeon->IsPointOnFloor(x, y) && dx * dx + dy * dy > safe * safe;
    };
    f32 x = target->m_X + r - Vek::GetRandomEngine().NextFloat01() * 2 * r;
    f32 y = target->m_Y + r - Vek::GetRandomEngine().NextFloat01() * 2 * r;
    bool found = false;
    // Tests up to 100 random points in a square reaching r to each side of the target. When none
    // fits, found stays false and the last draw is overwritten below.
    for (int i = 0; i < 100 && !(found = outside(x, y)); ++i) {
        y = target->m_Y + r - Vek::GetRandomEngine().NextFloat01() * 2 * r;
        x = target->m_X + r - Vek::GetRandomEngine().NextFloat01() * 2 * r;
    }
    if (!found) {
        // The target's own point, unless the point beyond it by the blast's
        // reach (from the hero through the target) lies on the floor.
        const Vek::Point2D_f32 u = Unit(target->m_X - origin.m_X, target->m_Y - origin.m_Y);
        x = target->m_X + u.m_X * range;
        y = target->m_Y + u.m_Y * range;
        if (!dungeon->IsPointOnFloor(x, y)) {
            x = target->m_X;
            y = target->m_Y;
        }
    }
    Vek::RefPtr<KryDungObj> obj = KryCreateDungObj(KryClassName::kLob);
    KryILob* lob = KryAs<KryILob>(obj.Get());
    if (!lob) return;
    lob->SetMarked(true);
    lob->ThrowToPosition(u8(m_LobKind), 1, 1, nullptr, 0, origin, {x, y});
    dungeon->AddObject(obj.Get(), false);
}

void KryBombCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryDungObj* hero = dungeon ? dungeon->GetPlayer() : nullptr;
    if (!hero) return;
    m_RefreshTimer -= dt;
    if (m_RefreshTimer < 0) {
        m_RefreshTimer = 1.0f;
        RefreshTargets(dungeon);
    } else {
        // Runs backwards so that erasing an entry does not shift those still to be checked.
        for (size_t i = m_Targets.size(); i-- > 0;) {
            KryIMonster* m = KryAs<KryIMonster>(m_Targets[i].Get());
            if (!m || m->GetState() >= DMS_HIDDEN || (m_Targets[i].Get()->m_Flags & kDungObjPlayerStep))
                m_Targets.erase(m_Targets.begin() + s32(i));
        }
    }
    if (m_BombsLeft < 1) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    m_Timer -= dt;
    if (m_Timer <= 0) {
        ++m_Thrown;
        m_Timer = f32(m_Thrown) * m_Step + 0.4f;
        KryIPlayer* player = KryAs<KryIPlayer>(hero);
        KryDungObj* target = player ? player->GetTarget() : nullptr;
        if (target && !target->IsDead()) {
            ThrowBomb(dungeon, m_Scatter, target, hero->GetPos());
            --m_BombsLeft;
        } else if (m_Index < s32(m_Targets.size())) {
            if (KryDungObj* t = m_Targets[size_t(m_Index)].Get()) ThrowBomb(dungeon, m_Scatter, t, hero->GetPos());
            ++m_Index;
            --m_BombsLeft;
        } else {
            // The list is used up, so this bomb goes to the level and the next one starts again at
            // the first monster.
            m_Index = 0;
            KryDungeon* level = Level(dungeon);
            if (level && level->ThrowExpBomb(u8(m_LobKind), 1, hero->m_X, hero->m_Y, m_Range)) {
                --m_BombsLeft;
            } else {
                // Nothing was thrown: the count is taken back so the waits do not grow, and the
                // zero timer makes the next frame try again.
                --m_Thrown;
                m_Timer = 0;
            }
        }
    }
    if (KryDungObj* f = m_Followed.Get(); f && IsInGrid()) {
        const Vek::Point2D_f32 p = f->GetRenderPos();
        const f32 dx = p.m_X - m_X, dy = p.m_Y - m_Y;
        // Moves smaller than about 0.32 units are skipped, since the squared distance is compared
        // with 0.1.
        if (dx * dx + dy * dy > 0.1f) dungeon->MoveObject(this, dx, dy);
    }
}

bool KryBombCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    u32 spare = 0;
    // The order of the fields is the save format, and spare only keeps a place in it.
    io.S32(m_BombsLeft).F32(m_Timer).F32(m_Range).F32(m_CardValue).U32(m_LobKind).U32(spare).S32(m_Index);
    if (!io.Ok() || !SerializeRefList(dungeon, io, m_Targets) || !SerializeRef(dungeon, ser, m_Followed)) return false;
    io.F32(m_Step).S32(m_Thrown);
    // Written as a negated range so that a NaN step fails it too. The size of the full volley is
    // not saved, so the step is rebuilt from the bombs left.
    if (io.Ok() && io.Loading() && !(m_Step >= 0 && m_Step < 1000.0f)) m_Step = StepFor(m_BombsLeft);
    // One bomb per wait, the waits growing by the step: counts beyond a
    // volley's never end, and the index reads the targets.
    return io.Ok() && KrySavedRange(io.Loading(), "KryBombCtrlObj::Serialize")
                          .Int("bombs left", m_BombsLeft, 0, kMostBombs)
                          .Int("bombs thrown", m_Thrown, 0, kMostBombs)
                          .Int("target index", m_Index, 0, s64(m_Targets.size()))
                          .Real("timer", m_Timer, -kLongestWait, kLongestWait)
                          .Distance("range", m_Range)
                          .Ok();
}

KryBombCtrlObj* KryThrowBombVolley(KryDungeonBase* dungeon, KryDungObj* player, f32 cardValue, f32 range, s32 bombs,
                                   u32 lobKind, f32 scatter) {
    if (!dungeon || !player) return nullptr;
    Vek::RefPtr<KryBombCtrlObj> ctrl(new KryBombCtrlObj(cardValue, range, bombs, lobKind, scatter));
    ctrl->AttachTo(player);
    // On success the dungeon keeps the controller and the raw pointer is only borrowed. If it is
    // refused, the local reference frees it on return and the caller gets null.
    return dungeon->AddObject(ctrl.Get(), false) ? ctrl.Get() : nullptr;
}

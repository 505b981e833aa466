/*
 * Drops a limited number of rocks on a timer while trailing a monster. Each Update counts the
 * timer down, asks PickLanding for a spot, creates a rock there and then moves the controller onto
 * its target. With no target left it stays put, and its own position becomes the centre of the
 * remaining rocks.
 */
#include "game/spells/kry_meteor_ctrl.h"

#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/spells/kry_spell_follow.h"
#include "game/spells/kry_spell_kit.h"

#include <cmath>

VEK_IMPLEMENT_CLASS(KryMeteorCtrlObj, "KryMeteorCtrlObj", Vek::ClassSpec<KryMeteorCtrlObj>().UnnamedOnly().Base<KryDungObj>())

KryMeteorCtrlObj::KryMeteorCtrlObj(s32 rocks) : m_RocksLeft(rocks) {
    m_Radius = 20.0f;
    m_Flags = 0x940;
}

void KryMeteorCtrlObj::SetTarget(KryDungObj* obj) {
    KryTakeTarget<KryMonsterObj>(this, m_Target, obj);
}

bool KryMeteorCtrlObj::PickLanding(KryDungeonBase* dungeon, Vek::Point2D_f32& at) {
    auto* monster = Vek::VekCast<KryMonsterObj>(m_Target.Get());
    if (monster && !monster->IsDead()) {
        const f32 dx = monster->m_DestX - monster->m_X, dy = monster->m_DestY - monster->m_Y;
        const f32 len = std::sqrt(dx * dx + dy * dy);
        // A standing monster has length 0, so the division is skipped and the rock lands on it.
        // For a monster at (100, 100) walking to (400, 500) the direction is (0.6, 0.8) and the
        // rock lands at (136, 148).
        const f32 ux = len > 0 ? dx / len : dx, uy = len > 0 ? dy / len : dy;
        at = {monster->m_X + 60.0f * ux, monster->m_Y + 60.0f * uy};
    } else {
        at = GetPos();
        Vek::RandomEngine& rnd = Vek::GetRandomEngine();
        // If none of the 30 tries finds floor, the controller's own spot is kept and tested below.
        for (int i = 0; i < 30; ++i) {
            const f32 oy = rnd.NextFloat01() * 200.0f - 100.0f, ox = rnd.NextFloat01() * 200.0f - 100.0f;
            if (dungeon->IsPointOnFloor(m_X + ox, m_Y + oy)) {
                at = {m_X + ox, m_Y + oy};
                break;
            }
        }
    }
    return dungeon->IsPointOnFloor(at.m_X, at.m_Y);
}

void KryMeteorCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (m_RocksLeft <= 0) {
        dungeon->RemoveObject(this, 0);
    } else {
        m_Timer -= f32(dt);
        if (m_Timer <= 0) {
            // The rock is spent and the timer restarted before the landing is known, so a spot off
            // the floor costs one rock.
            --m_RocksLeft;
            m_Timer = kInterval;
            Vek::Point2D_f32 at;
            if (PickLanding(dungeon, at)) {
                Vek::RefPtr<KryDungObj> rock = KryCreateDungObj(KryClassName::kAvalanche);
                if (KryIAvalanche* a = KryAs<KryIAvalanche>(rock.Get())) {
                    // The card's meteor: no monster inside, fire of the card on impact.
                    a->Setup(1.0f, 0, 3, 1, 1, at);
                    dungeon->AddObject(rock.Get(), false);
                }
            }
        }
    }
    if (KryDungObj* target = m_Target.Get()) KryMoveOnto(this, target->GetRenderPos(), dungeon, 0.1f);
}

bool KryMeteorCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.S32(m_RocksLeft).F32(m_Timer).Ok()) return false;
    // A timer that is not a number would never compare as due, and the controller would never
    // finish. Counts above 3 are refused, so a controller built with more could not be loaded.
    if (io.Loading() && (m_RocksLeft > 3 || !std::isfinite(m_Timer))) return false;
    return KrySpellKit::SerializeRef(dungeon, ser, m_Target);
}

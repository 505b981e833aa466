// Services on the monsters of the whole level: hearts taken after a
// level-up, bosses put back when the hero leaves, the boss-fight camera, the
// threat measure at a point and along the path, the card drops on the floor,
// the card a drop steals, the hidden achievement sequence and the hero's
// line on entering a new level.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "launcher/core/lum_achiev_manager.h"

#include <algorithm>
#include <cmath>

namespace {

// The monsters of the grid, held across the calls made on them.
std::vector<Vek::RefPtr<KryDungObj>> GridMonsters(KryDungeon& d) {
    // Holding references in a separate list lets the callers change states and fire triggers
    // without walking a cell chain that those calls may alter.
    std::vector<Vek::RefPtr<KryDungObj>> list;
    d.ForEachObject([&list](KryDungObj* o) {
        if (KryAs<KryIMonster>(o)) list.emplace_back(o);
    });
    return list;
}

}  // namespace

void KryDungeon::MonsterHeartsUpdated(s32 n) {
    Vek::Log(Vek::kLogInfo, "KryDungeon::MonsterHeartsUpdated(%d)", n);
    for (const Vek::RefPtr<KryDungObj>& obj : GridMonsters(*this)) {
        KryIMonster* m = KryAs<KryIMonster>(obj.Get());
        // A boss entry count of 0 or more marks a boss; bosses keep their hearts.
        if (m->GetBossEntryCount() >= 0) continue;
        // Stops at 0 instead of wrapping the byte: with n = 2, 3 hearts become 1 and 1 becomes 0.
        // Current and full hearts are lowered alike.
        auto less = [n](u8 v) { return n > s32(v) ? u8(0) : u8(s32(v) - n); };
        m->SetHearts(less(m->GetHearts()), less(m->GetFullHearts()));
        if ((m->GetMonsterFlags() & kMonsterDiesWithHearts) && m->GetHearts() == 0 && m->IsAcceptingDamage(false)) {
            // Placed before the dead state is entered, so that death starts from the smoothed
            // position.
            if (auto* smoothed = dynamic_cast<KryVisualBaseSmoothedObj*>(obj.Get()))
                smoothed->TryPlaceAtSmoothedPos(this);
            m->EnterState(DMS_DEAD, 0, -1);
        }
    }
}

void KryDungeon::UntriggerBosses() {
    Vek::Log(Vek::kLogInfo, "KryDungeon::UntriggerBosses()");
    auto linked = KryGetDungeonHooks().m_IsLinkedMonster;
    for (const Vek::RefPtr<KryDungObj>& obj : GridMonsters(*this)) {
        KryIMonster* m = KryAs<KryIMonster>(obj.Get());
        if (m->GetBossEntryCount() < 0 || obj->IsDead() || !(m->GetMonsterFlags() & kMonsterTriggered)) continue;
        KryMonsterTypeInfo type;
        const bool hasType = m->GetTypeInfo(type);
        // Without type information neither type flag applies: the boss is still untriggered, but
        // gets no stoneskin.
        if (hasType && (type.m_Flags & kMonsterTypeStaysTriggered)) continue;
        // Cleared before CallOnTrigger, so the callback already finds the monster untriggered.
        m->SetMonsterFlags(m->GetMonsterFlags() & ~u32(kMonsterTriggered));
        if (hasType && (type.m_Flags & kMonsterTypeStoneskinWhenPutBack) && !(linked && linked(obj.Get()))) {
            m->EnterState(DMS_STONESKIN, 0, -1);
            // Set after EnterState so that this time is the one that stands when the state has
            // been entered.
            m->SetStateTime(3.5f);
        }
        m->CallOnTrigger(nullptr, false);
    }
}

KryDungObj* KryDungeon::StartBossFightCamera(KryDungObj* boss) {
    if (!boss) return nullptr;
    if (KryDungObj* player = GetPlayer())
        if (auto* visual = dynamic_cast<KryVisualBaseObj*>(boss); visual && visual->GetHierInst()) {
            visual->GetHierInst()->SetCurrentDir(
                Kry::GetDirectionSector16(player->m_X, player->m_Y, boss->m_X, boss->m_Y));
        }
    KryDungObj* result = nullptr;
    // One controller serves several bosses: while it is the camera target, a further boss joins
    // its queue and no second controller is made.
    if (KryICamCtrlBossFight* running = KryAs<KryICamCtrlBossFight>(m_CameraTarget.Get())) {
        running->QueueBoss(boss);
        result = m_CameraTarget.Get();
    } else {
        Vek::RefPtr<KryDungObj> made = KryCreateDungObj(KryClassName::kCamCtrlBossFight);
        if (KryICamCtrlBossFight* control = KryAs<KryICamCtrlBossFight>(made.Get())) {
            // Starts from the present camera position, so the controller can take over without a
            // jump. It becomes the camera target only if the level accepts the object.
            control->Init(boss, f32(m_CameraX), f32(m_CameraY));
            if (AddObject(made.Get(), false)) m_CameraTarget.Reset(made.Get());
            result = made.Get();
        }
    }
    if (KryIMonsterCasting* casting = KryAs<KryIMonsterCasting>(FindActiveCastingObj())) casting->Dispel(this);
    return result;
}

f32 KryDungeon::GetThreatAt(f32 x, f32 y) {
    if (!m_Cells) return 0;
    const s32 w = m_GridWidth, h = m_GridHeight;
    // The window reaches at least two cells of 400 to either side, cut to the grid: 2000 gives
    // first 3 and end 8, so cells 3 to 7. The inner clamp keeps the float within integer range
    // before the conversion.
    auto first = [](f32 v) { return std::max(0, s32(std::clamp(v / 400.0f - 2.0f, -1.0e6f, 1.0e6f))); };
    auto end = [](f32 v, s32 n) { return std::min(n, s32(std::clamp(v / 400.0f + 3.0f, -1.0e6f, 1.0e6f))); };
    const f32 multiplier = Game().GetTriggerRangeMultiplier();
    f32 sum = 0;
    for (s32 cy = first(y); cy < end(y, h); ++cy)
        for (s32 cx = first(x); cx < end(x, w); ++cx)
            for (KryDungObj* o = m_Cells[cx][cy].m_Head; o; o = o->m_Next) {
                KryIMonster* m = KryAs<KryIMonster>(o);
                KryMonsterTypeInfo type;
                if (!m || !m->GetTypeInfo(type)) continue;
                f32 r = f32(type.m_TriggerRadius);
                // Families 3 and 7 keep their plain trigger radius; the game's multiplier scales
                // the others.
                if (type.m_Family != 3 && type.m_Family != 7) r *= multiplier;
                const f32 dx = o->m_X - x, dy = o->m_Y - y;
                if (!(r * r > dx * dx + dy * dy)) continue;
                const s32 entries = m->GetBossEntryCount();
                // A boss with 3 entries weighs 24. Other monsters weigh their hearts plus one, at
                // least 3, so 5 hearts give 6; a long attack radius and a second skill then raise
                // that to 10.
                f32 threat = entries >= 0 ? 8.0f * f32(entries % 256) : f32(std::max(s32(m->GetHearts()) + 1, 3));
                if (type.m_AttackRadius > 400) threat += 2;
                if (type.m_SkillCount > 1) threat += 2;
                sum += threat;
            }
    return sum;
}

f32 KryDungeon::GetPathThreat() {
    f32 threat = 0;
    // The result is the highest threat at a sampled point, not a sum along the path, so a longer
    // path is not rated worse for its length alone.
    for (const KryPathNode& node : m_PathNodes) threat = std::max(threat, GetThreatAt(f32(node.m_X), f32(node.m_Y)));
    for (size_t k = 0; k < m_PathNodes.size(); ++k) {
        const KryPathNode& node = m_PathNodes[k];
        for (u32 l = 0; l < m_PathNodes.size(); ++l) {
            // Looks at pairs with the higher index second, so a link stored at both of its nodes
            // is sampled once.
            if (l <= k) continue;
            const bool linked = std::any_of(node.m_Links.begin(), node.m_Links.end(),
                                            [l](const KryPathLink& link) { return link.m_Target == l; });
            if (!linked) continue;
            const KryPathNode& other = m_PathNodes[l];
            const f32 dx = f32(other.m_X - node.m_X), dy = f32(other.m_Y - node.m_Y);
            const f32 d = std::sqrt(dx * dx + dy * dy);
            // The ends were measured above, so only inner points are left: a distance of 700 is
            // sampled at 200, 400 and 600. At 200 or less the loop does not run, which also keeps
            // a zero distance out of the division.
            for (f32 s = 200.0f; s < d; s += 200.0f)
                threat = std::max(threat, GetThreatAt(f32(node.m_X) + dx / d * s, f32(node.m_Y) + dy / d * s));
        }
    }
    return threat;
}

s32 KryDungeon::CountDropsOfKind(u8 kind) {
    const u8 dropKind = kind == 1 ? 18 : kind == 2 ? 19 : 0;
    // Kinds other than 1 and 2 have no matching drop and return 0 without walking the level.
    if (!dropKind) return 0;
    s32 n = 0;
    ForEachObject([&](KryDungObj* o) {
        if (KryIDrop* d = KryAs<KryIDrop>(o); d && d->GetDropKind() == dropKind) ++n;
    });
    return n;
}

void KryDungeon::CollectDroppedCardIds(std::vector<Vek::Object*>& out) {
    ForEachObject([&out](KryDungObj* o) {
        if (KryIDrop* d = KryAs<KryIDrop>(o); d && d->GetDropKind() == 6 && d->GetCard()) out.push_back(d->GetCard());
    });
}

Vek::Object* KryDungeon::PickCardToSteal() {
    std::vector<KryItemCardInfo> cards;
    Game().GetItemCards(cards);
    const u32 level = Game().GetCharacterLevel();
    std::vector<Vek::Object*> eligible;
    for (const KryItemCardInfo& c : cards) {
        if (!c.m_Card || !c.m_HasVariant || c.m_State < 2) continue;
        const u32 base = c.m_State == 4 ? 12 : c.m_State == 3 ? 8 : 4;
        // A card qualifies only while below its full charges: state 3 with 2 extra charges is full
        // at 10. A required level of 7 at rarity 1 counts as 10 against the character's level.
        const u8 full = u8(base + c.m_ExtraCharges);
        const u32 effective = u32(c.m_RequiredLevel) + (c.m_Rarity == 0 ? 0 : c.m_Rarity == 1 ? 3 : 5);
        if (c.m_Charges < full && effective <= level) eligible.push_back(c.m_Card);
    }
    // Must come before the modulo below, which would otherwise divide by zero.
    if (eligible.empty()) return nullptr;
    return eligible[Vek::GetRandomEngine().Next() % u32(eligible.size())];
}

void KryDungeon::AdvanceAchievementSequence(s32 kind) {
    LumAchievManager* achievements = LumAchievManager::Get();
    if (achievements)
        if (const LumAchievManager::Record* r = achievements->GetRecord(4); r && r->m_Level >= 3) return;
    s32& step = s_AchievementStep;
    switch (kind) {
        // The order that completes the sequence is 1, 1, 2, 1, 1, 1, 2, 3, taking the step from 0
        // to 8. A kind out of turn sends it back to 0, so a third 1 at step 2 starts over.
        case 1: step = (step <= 1 || (step >= 3 && step <= 5)) ? step + 1 : 0; break;
        case 2:
            if (step == 2 || step == 6)
                ++step;
            else if (step != 3 && step != 7)
                step = 0;
            break;
        case 3:
            if (step == 7) {
                step = 8;
                if (achievements) achievements->SetAchievementLevel(4, 3);
            } else {
                step = 0;
            }
            break;
        case 99:
            // Asks for the award again at step 8 without moving the step, which also covers a
            // manager that was absent when the step was reached.
            if (step == 8 && achievements) achievements->SetAchievementLevel(4, 3);
            break;
        default: step = 0; break;
    }
}

void KryDungeon::PlayLevelEntryVoice() {
    KryDungeonGame& game = Game();
    if (!game.HasCharacter() || !game.HasOpenGame()) return;
    const u8 packed = game.GetGameTilesetByte();
    if (packed >> 4) return;
    // Sign-extends the low four bits: 2 stays 2 and picks sound 15 below, while 15 becomes -1 and
    // picks 12.
    const s32 tileset = s32(s8(u8(packed << 4))) >> 4;
    if (game.IsFirstGameOfTileset()) {
        game.PlayCharacterSound(u32(13 + tileset));
        return;
    }
    const u8 freeplay = game.GetFreeplayLevel();
    // The first game of a tileset takes precedence over this; when neither applies, a line plays
    // in 15 of 100 cases.
    if (freeplay != 0 && game.IsFirstGameOfFreeplayLevel(freeplay)) {
        game.PlayCharacterSound(15u + freeplay);
        return;
    }
    if (Vek::GetRandomEngine().Next() % 100 < 15) game.PlayCharacterSound(u32(20 + tileset));
}

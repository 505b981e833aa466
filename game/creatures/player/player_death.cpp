// The hero's death: the hourglass rewind, the death rage or real death with
// the death screen, the gold spill and the tombstone; and the town portal.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_transitions.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_level_objects.h"
#include "launcher/core/lum_app.h"

#include <vector>

using namespace KryHero;

namespace {

// This bit is cleared from m_Flags with a mask, so the object's other flags stay as they are.
constexpr u32 kCollisionFlag = 0x100;

}  // namespace

// False means the hero lives on. True means dead or queued, because a queued death returns before
// the rewind and the death rage have been tried.
bool KryPlayerObj::Die(KryDungeonBase* dungeon, const VekString& killerText) {
    // A death in a paused level waits so that it is handled whole.
    KryDungeon* paused = Level(dungeon);
    // A null dungeon is queued too, which lets DieNow use the pointer without a check. A dungeon
    // that is not a KryDungeon gives a null level and has no pause to wait for.
    if (!dungeon || (paused && paused->m_Paused)) {
        m_PendingDeath = true;
        m_PendingKiller = killerText;
        return true;
    }
    return DieNow(dungeon, killerText);
}

// Tries the rewind first, then the death rage, then the real death; the first two return false.
// The dungeon must not be null, while the character and the level may be.
bool KryPlayerObj::DieNow(KryDungeonBase* dungeon, const VekString& killerText) {
    KryCharacter* ch = Character();
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    KryDungeon* level = Level(dungeon);
    // Asked before the rage flag is looked at, so a rewind leaves an armed death rage unspent.
    if (hooks.m_HourglassRewind && hooks.m_HourglassRewind()) return false;
    if (ch && ch->m_StateFlags[0]) {
        Vek::Log(Vek::kLogInfo, "Player killed - saved by death rage");
        if (ch->m_PoisonTimer > 0) ch->SetPoisonTime(0.01f);
        SetFrozen(nullptr, false);
        SetSlowed(nullptr, false);
        KryStunLayer::CatchAll();
        ch->m_BurnTimer = 0.01f;
        u8 tier = LevelTier(ch->m_Level);
        // Levels below 10 give tier 0. Such a hero is treated as tier 1: half health and no mana.
        if (tier == 0) {
            Vek::Log(Vek::kLogWarning, "Death rage should not be set on rank 0!");
            tier = 1;
        }
        const u32 maxHp = ch->GetEffectiveMaxHitPoints(), maxMana = ch->GetEffectiveMaxMana();
        // Health is set outright, while mana is only ever raised. With maxima of 300 health and
        // 100 mana and 70 mana left, a level 20 hero (tier 2) gets 150 health and keeps 70 mana,
        // since 70 beats 50. At level 35 (tier 3) he gets 225 health and 75 mana.
        if (tier <= 2) {
            ch->m_HitPoints = u16(maxHp / 2);
            if (tier == 2) ch->m_Mana = u16(std::max<u32>(ch->m_Mana, maxMana / 2));
        } else {
            ch->m_HitPoints = u16(f32(maxHp) * 0.75f);
            ch->m_Mana = u16(std::max<u32>(ch->m_Mana, u32(f32(maxMana) * 0.75f)));
        }
        StartDeathRage(dungeon, true);
        if (KryvaneGame* game = Game()) game->PlayCharacterSound(41);
        // The flag is used up here, so the next deadly blow kills unless something arms it again.
        ch->m_StateFlags[0] = false;
        return false;
    }
    Vek::Log(Vek::kLogInfo, "Player killed");
    // The old state has to be read before it is overwritten, since only a death during a level-up
    // fades the level's music here.
    if (m_State != kStateDead) {
        if (m_State == kStateLevelUp && level) level->FadeLevelMusic(1.0f, 1.0f);
        m_State = kStateDead;
    }
    if (KryvaneGame* game = Game()) game->PlayCharacterSound(24);
    if (level) level->UntriggerBosses();
    if (m_HierInst) m_HierInst->KillAllMovers(0.2f);
    if (ch) ch->ResetStayAliveCounter();
    m_Flags &= ~kCollisionFlag;
    // Without a character the difficulty counts as 1, so the branches for 0 and 2 below are both
    // skipped.
    const u8 difficulty = ch ? ch->m_Difficulty : 1;
    // When this hook says yes the death is final: the gold spill, the character's notice and the
    // removal of older tombstones are all passed over.
    if (hooks.m_CloseGameOnDeath && hooks.m_CloseGameOnDeath()) {
        if (hooks.m_CloseHudFrames) hooks.m_CloseHudFrames(false);
        ShowDeathScreen(killerText, true, false);
    } else {
        bool spill = false;
        // The spill has to start before the death screen opens, because its result is handed to
        // the screen. A hero with 5 gold or less spills nothing.
        if (difficulty != 0 && ch && ch->m_Gold > 5 && hooks.m_StartGoldSpill) {
            const Vek::Point2D_f32 s = dungeon->WorldToScreen(m_X, m_Y);
            static const f32 kPairs[8] = {20, 15, -200, -250, 80, 80, 40, 60};
            spill = hooks.m_StartGoldSpill(s.m_X, s.m_Y, kPairs);
        }
        ShowDeathScreen(killerText, false, spill);
        if (ch) ch->PlayerDeadNotify();
        if (difficulty != 0 && hooks.m_LowerBarDeathAnimation) {
            const Vek::Root* root = Vek::Root::Get();
            hooks.m_LowerBarDeathAnimation(f32(root->GetScreenWidth()) * 0.5f, f32(root->GetScreenHeight()) * 0.5f);
        }
        SetTarget(nullptr);
        // Older tombstones are gathered first and removed after the walk, so that nothing is taken
        // out while ForEachObject is still visiting. The new stone is added later and so is not
        // caught by this.
        std::vector<KryDungObj*> stones;
        dungeon->ForEachObject([&](KryDungObj* o) {
            if (KryIsKindOf(o, KryClassName::kPlayerTombstone)) stones.push_back(o);
        });
        for (KryDungObj* o : stones) dungeon->RemoveObject(o, 0);
    }
    {
        // Position, mover and flags are all set before AddObject, so the stone enters the dungeon
        // complete. Final deaths get one too.
        Vek::RefPtr<KryPlayerTombstoneObj> stone(new KryPlayerTombstoneObj);
        stone->Init(m_X, m_Y);
        // The body drops onto the floor over a second.
        if (Vek::HierHierarchyInstance* body = stone->GetHierInst())
            body->InsertMover(new KryAppearBounceMover(100.0f, 1.0f), true);
        if (difficulty == 0) stone->m_Flags &= ~kCollisionFlag;
        if (difficulty == 2 && hooks.m_SetDeathFlags) hooks.m_SetDeathFlags();
        dungeon->AddObject(stone.Get(), false);
    }
    m_PortalCastTime = m_PortalCastElapsed = -1.0f;
    return true;
}

// A missing hook and a hook that returns false are handled alike: the hero is led on at once. The
// music fade and the jingle follow in either case.
void KryPlayerObj::ShowDeathScreen(const VekString& killerText, bool final, bool keepSpill) {
    auto show = KryGetPlayerHooks().m_ShowDeathScreen;
    if (!show || !show(killerText.c_str(), final, keepSpill)) LeadOnWithoutDeathScreen(final);
    if (KryDungeon* level = Level(CurrentLevel())) level->FadeLevelMusic(0.5f, 1.0f);
    PlayJingle("music\\jingle_death.ogg");
}

void KryPlayerObj::LeadOnWithoutDeathScreen(bool final) {
    // The choice the death screen's key press makes, at once: to the town,
    // or after a final death to the character select screen.
    // Only for a level the application shows.
    LumApp* app = LumApp::Get();
    KryDungeonBase* level = CurrentLevel();
    if (!app || !level || !app->HoldsChild(level, VEK_GROUP_MULTIPLE)) return;
    Vek::Log(Vek::kLogInfo, "KryPlayerObj -> no death screen: %s", final ? "the run ends" : "back to the town");
    Vek::RefPtr<Vek::AppObject> transition;
    if (final)
        transition = new KryPermaDeathSelectTransition;
    else if (!KryDeathTownTransition::Get())
        transition = new KryDeathTownTransition;
    if (transition) app->InsertObject(transition.Get(), VEK_GROUP_DEFAULT, 0);
}

// The state changes before the controller is made. If no controller results, UpdateDeathRage finds
// the reference empty and puts the hero back on his feet.
void KryPlayerObj::StartDeathRage(KryDungeonBase* dungeon, bool showTutorial) {
    SetWalkAnimation(0.2f, false);
    KryDungeon* level = Level(dungeon);
    if (m_State != kStateDeathRage && dungeon && !dungeon->m_CinematicMode) {
        if (m_State == kStateLevelUp && level) level->FadeLevelMusic(1.0f, 1.0f);
        m_State = kStateDeathRage;
    }
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    if (showTutorial && hooks.m_ShowTutorialDelayed) hooks.m_ShowTutorialDelayed(113, 2.5f);
    // Indexed by the class number, so the order must match classes 0 to 2. Class() gives 0 when
    // there is no character, which picks the first entry.
    static const char* kControllers[3] = {"KryDeathrageWarriorCtrlObj", "KryDeathrageRogueCtrlObj",
                                          "KryDeathrageMageCtrlObj"};
    const u8 cls = Class();
    if (cls > 2 || !dungeon) return;
    Vek::RefPtr<KryDungObj> ctrl = Make(kControllers[cls]);
    if (!ctrl) return;
    ctrl->SetPos(m_X, m_Y);
    // The controller learns its hero before it joins the dungeon. The reference stored next is
    // what UpdateDeathRage watches.
    if (KryIDeathRage* rage = KryAs<KryIDeathRage>(ctrl.Get())) rage->SetPlayer(this);
    m_DeathRageCtrl.Reset(ctrl.Get());
    dungeon->AddObject(ctrl.Get(), false);
}

void KryPlayerObj::UpdateDeathRage(KryDungeonBase* dungeon) {
    // The rage's controller hands the hero back; a hero whose controller has
    // gone (or never came back with a saved level) is not left in the rage.
    if (m_DeathRageCtrl.Get()) return;
    SetState(0.2f, kStateStanding);
    // Covers the case where SetState has left the rage state in place; without it this fallback
    // would run again on the next call.
    if (m_State == kStateDeathRage) m_State = kStateStanding;
    Vek::Log(Vek::kLogInfo, "Death rage without its controller: the hero stands");
    (void)dungeon;
}

void KryPlayerObj::CastTownPortal(KryDungeonBase* dungeon) {
    KryDungeon* level = Level(dungeon);
    if (!level) return;
    // The level keeps one current portal, so the old one is removed before the new one takes its
    // place in m_TownPortal.
    if (KryDungObj* old = level->m_TownPortal) level->RemoveObject(old, 0);
    Vek::RefPtr<KryTownPortalObj> portal(new KryTownPortalObj);
    portal->SetPos(m_X, m_Y - 1.0f);
    // Node, next node and fraction together record where on the path the hero stood when he cast.
    portal->m_From = m_PathNode;
    portal->m_To = m_PathNextNode;
    portal->m_Fraction = m_EdgeFraction;
    portal->Open();
    level->AddObject(portal.Get(), false);
    level->m_TownPortal = portal.Get();
    level->PlayDungSoundByName("sound_kry\\pl_special_spell.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    if (hooks.m_SetTownPortalLevel) hooks.m_SetTownPortalLevel();
    Vek::Log(Vek::kLogInfo, "Town Portal casted.");
    level->UntriggerBosses();
    if (m_HierInst) {
        // The old movers go first; the other way round, this call would also hit the fade just
        // inserted.
        m_HierInst->KillAllMovers(0.2f);
        auto* fade = new KryDirectionalFadeMover(3.5f, 0.0f, -20.0f, false);
        fade->m_T = -2.25f;
        fade->m_Hold = true;
        m_HierInst->InsertMover(fade, true);
    }
    m_Flags &= ~kCollisionFlag;
    m_State = kStateActing;
    m_Action = kActionTownPortal;
    SetTarget(nullptr);
    if (hooks.m_SetLevelExitKind) hooks.m_SetLevelExitKind(1);
}

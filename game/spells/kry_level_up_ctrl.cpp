/*
 * Plays the hero's level-up: the game slows while the hero rises, spins and comes down again.
 * Update follows the hero and runs either Basic, about 1.5 seconds, or NewRank, about 7.4, which
 * also swaps in a new body model. Both are stage machines on m_Stage and m_StageTime, while m_Time
 * drives the spin across stages. Effects, lights and movers are held by weak pointers; m_NewModel
 * is owned until the swap. When the run is over, or the hero leaves the level-up state, End puts
 * speed and light back and removes the controller.
 */
#include "game/spells/kry_level_up_ctrl.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/root/noise.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/movers/sequence_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryLevelUpCtrlObj, "KryLevelUpCtrlObj",
                    Vek::ClassSpec<KryLevelUpCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

const Vek::Color kRestColor(205, 205, 205, 255);
constexpr f32 kRestSize = 8.0f;
// Stage time in Basic runs from 0 to 1 in 0.75 seconds.
constexpr f32 kStageRate = 1.3333334f;

KryPlayerObj* AsPlayer(KryDungObj* obj) { return Vek::VekCast<KryPlayerObj>(obj); }

// The direction of the hero's body (11 without one).
u8 BodyDirection(KryDungObj* player) {
    auto* visual = dynamic_cast<KryVisualBaseObj*>(player);
    return visual && visual->m_HierInst ? visual->m_HierInst->GetCurrentDir() : 11;
}

// Directions wrap at 16, so callers may pass running totals: 35 becomes 3.
void TurnBody(KryDungObj* player, s32 direction) {
    if (auto* visual = dynamic_cast<KryVisualBaseObj*>(player)) visual->SetInstanceDirection(u8(direction & 15));
}

// The cast is unchecked, so pass only pointers that were filled with a KryControllMover.
KryControllMover* Lift(const Vek::WeakPtr<Vek::HierMover>& mover) {
    return static_cast<KryControllMover*>(mover.Get());
}

// Lets the mover end over the given time and forgets it, so later SetLift calls no longer reach
// it.
void FadeMover(Vek::WeakPtr<Vek::HierMover>& mover, f32 time) {
    if (Vek::HierMover* m = mover.Get()) m->Kill(time);
    mover.Reset();
}

// The rank of a level: 0 below 10, 1 for 10..19, 2 for 20..34, 3 from 35.
u8 RankOf(u8 level) { return KryHero::LevelTier(level); }

}  // namespace

KryLevelUpCtrlObj::KryLevelUpCtrlObj(KryDungObj* player, bool newRank) : m_Player(player), m_NewRank(newRank) {
    m_Flags = 0x3848;
    m_Radius = 20.0f;
    m_StartDirection = BodyDirection(player);
    if (player) {
        // Stays set on the hero for the controller's whole life; the destructor clears it.
        player->m_Flags |= 0x2000;
        SetPos(player->m_X, player->m_Y);
    }
    KryDungeonGame::Get().AddSwipeEffect(Vek::Color(0xFFFFFFFFu));
}

KryLevelUpCtrlObj::~KryLevelUpCtrlObj() {
    if (KryDungObj* player = m_Player.Get()) player->m_Flags &= ~u32(0x2000);
    // Null once the hero has taken the model over or End has deleted it.
    delete m_NewModel;
}

void KryLevelUpCtrlObj::SetTimeScale(KryDungeonBase* dungeon, f32 scale) {
    if (dungeon) dungeon->m_GameSpeedFactor = scale;
}

void KryLevelUpCtrlObj::TintHeroLight(f32 t, f32 size) {
    KryDungObj* player = m_Player.Get();
    if (!player || !player->m_Light) return;
    player->m_Light->m_Color = kRestColor.Lerp(Vek::Color(0xFFFFFFFFu), std::clamp(t, 0.0f, 1.0f));
    player->m_Light->m_Radius = size;
}

void KryLevelUpCtrlObj::SetupLight(KryDungeonBase* dungeon, f32 size) {
    if (!dungeon) return;
    Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj);
    light->Init(size, -1.0f, 0.5f, 3.0f, Vek::Color(240, 225, 255, 128));
    light->m_Flags = (light->m_Flags | 0x3000) & ~u32(kDungObjSerializable);
    light->AttachToObj(m_Player.Get(), true);
    if (dungeon->AddObject(light.Get(), false)) m_Light.Reset(light.Get());
}

void KryLevelUpCtrlObj::DropLight() {
    if (auto* light = Vek::VekCast<KryLightFXObj>(m_Light.Get())) light->SetDuration(0);
    m_Light.Reset();
}

void KryLevelUpCtrlObj::SetupPlayerEffects(KryDungeonBase* dungeon) {
    KryDungObj* player = m_Player.Get();
    if (!dungeon || !player) return;
    for (bool front : {false, true}) {
        KryDungObj* fx = dungeon->AddFxToObj("effects\\levelup_player_basic.vek", player, true, front);
        if (fx) fx->m_Flags |= 0x3000;
        (front ? m_FrontEffect : m_BackEffect).Reset(fx);
    }
}

void KryLevelUpCtrlObj::FinishEffect(Vek::WeakPtr<KryDungObj>& effect) {
    if (auto* fx = Vek::VekCast<KryPartFXObj>(effect.Get())) fx->Kill();
    effect.Reset();
}

void KryLevelUpCtrlObj::StartLift() {
    auto* player = AsPlayer(m_Player.Get());
    if (!player || !player->m_HierInst) return;
    auto* lift = new KryControllMover;
    m_LiftMover.Reset(lift);
    player->m_HierInst->InsertMover(lift);
}

// Gives the hero's body and the waiting model one height so that they stay together; negative
// values lift.
void KryLevelUpCtrlObj::SetLift(f32 dy) {
    for (const Vek::WeakPtr<Vek::HierMover>* mover : {&m_LiftMover, &m_ModelLiftMover})
        if (KryControllMover* lift = Lift(*mover)) lift->m_Dy = dy;
}

void KryLevelUpCtrlObj::Basic(VekTime dt, KryDungeonBase* dungeon) {
    auto* player = AsPlayer(m_Player.Get());
    // At 16 steps a turn, 32 steps make two full turns within a second. When the ease reaches 1,
    // the sum is cut to the start plus 32, which is the starting direction again. The spare 0.375
    // absorbs an ease that ends slightly short: 0.99 still gives 32.05.
    TurnBody(player, m_StartDirection + s32(EaseInOut2(2.0f * std::clamp(m_Time, 0.0f, 1.0f)) * 32.375f));
    switch (m_Stage) {
        case 0:
            SetupLight(dungeon, 0.5f);
            StartLift();
            SetupPlayerEffects(dungeon);
            m_StageTime = 0;
            m_Stage = 1;
            break;
        case 1:
            m_StageTime += dt * kStageRate;
            if (m_StageTime <= 1.0f) {
                // Speed and light finish in the first half of the stage, at 0.375 seconds, while
                // the lift uses all of it. With the eases at 1, the game speed is 1 - 0.85 = 0.15
                // and the light radius 8 - 2 = 6.
                const f32 b = std::clamp(2.0f * m_StageTime, 0.0f, 1.0f);
                SetTimeScale(dungeon, 1.0f - BackOut(b - 1.0f) * 0.85f);
                const f32 e = EaseInOut2(2.0f * b);
                TintHeroLight(e, kRestSize - 2.0f * e);
                SetLift(EaseInOut2(2.0f * m_StageTime) * -90.0f);
            } else {
                m_StageTime = 0;
                m_Stage = 2;
                // The fading mover brings the hero down, so stage 2 sets no height.
                FadeMover(m_LiftMover, 0.5f);
                FinishEffect(m_FrontEffect);
                FinishEffect(m_BackEffect);
            }
            break;
        case 2: {
            const f32 before = m_StageTime;
            m_StageTime += dt * kStageRate;
            // Comparing with the earlier time inserts the flex mover once, even when a long step
            // goes from 0.4 to 1.1.
            if (before <= 0.5f && m_StageTime > 0.5f && player && player->m_HierInst)
                player->m_HierInst->InsertMover(new KryJumpFlexMover(0.15f, 1.1f, true, 0));
            if (m_StageTime < 1.0f) {
                const f32 d = EaseInOut2(2.0f * m_StageTime);
                SetTimeScale(dungeon, 0.85f * d);
                TintHeroLight(1.0f - d, kRestSize - 2.0f * EaseInOut2(2.0f * (1.0f - d)));
                if (m_StageTime >= 0.5f) DropLight();
            } else {
                // End runs on the next Update; it also drops the light if a long step jumped over
                // the branch above.
                m_Stage = kDone;
            }
            break;
        }
        default: break;
    }
}

void KryLevelUpCtrlObj::NewRank(VekTime dt, KryDungeonBase* dungeon) {
    auto* player = AsPlayer(m_Player.Get());
    // ceil(6.5) * 32 is 224 steps, 14 whole turns over 6.5 seconds, so the hero again ends in the
    // starting direction. That is just before the landing, at about 1 + 5.4 + 0.25 = 6.65 seconds.
    const s32 dir = s32(std::ceil(6.5f) * 32.0f * EaseInOut2(2.0f * std::clamp(m_Time / 6.5f, 0.0f, 1.0f)) +
                        m_StartDirection + 0.375f);
    TurnBody(player, dir);
    // The waiting model is not yet part of the hero, so it is turned and updated here, at the
    // hero's drawn position.
    if (m_NewModel) {
        m_NewModel->SetCurrentDir(u8(dir & 15));
        m_NewModel->Update(dt, player ? player->m_DrawnX : m_X,
                           (player ? player->m_DrawnY : m_Y) / VerticalScale(dungeon));
    }
    // The hero's mover sets the pace: copying its m_T keeps the leaving and the arriving body in
    // step. After the swap both pointers name one mover.
    if (auto* rank = static_cast<KryLeveUpMover*>(m_RankMover.Get()))
        if (auto* model = static_cast<KryLeveUpMover*>(m_ModelRankMover.Get())) model->m_T = rank->m_T;
    const f32 noise = Vek::PerlinNoise3D(m_Time * -0.25f, m_Time * 0.125f, 0.333f);
    switch (m_Stage) {
        case 0: {
            SetupLight(dungeon, 1.5f);
            if (dungeon && player)
                if (KryDungObj* fx =
                        dungeon->AddFxToObj("effects\\levelup_floor_fx.vek", player, true, true, 0, true)) {
                    fx->m_Flags = (fx->m_Flags & ~u32(kDungObjRenderMain)) | 0x13000;
                    m_FloorEffect.Reset(fx);
                }
            StartLift();
            SetupPlayerEffects(dungeon);
            m_StageTime = 0;
            m_Stage = 1;
            break;
        }
        case 1: {
            m_StageTime += dt;
            const f32 b = std::clamp(m_StageTime, 0.0f, 1.0f);
            SetTimeScale(dungeon, 1.0f - BackOut(b - 1.0f) * 0.85f);
            const f32 e = EaseInOut2(2.0f * b);
            TintHeroLight(e, kRestSize - 2.0f * e);
            // Until one second has passed just the rise runs; everything below the break happens
            // once, on the frame that enters stage 2.
            if (m_StageTime < 1.0f) {
                SetLift(-100.0f * EaseInOut2(2.0f * m_StageTime));
                break;
            }
            m_Stage = 2;
            m_StageTime = 0;
            // The hover is 100 up with a slow wobble: noise of 0.5 gives 15 - 100 = -85.
            SetLift(noise * 30.0f - 100.0f);
            KryCharacter* ch = Character();
            const u8 cls = ch ? ch->m_Class : 0, rank = RankOf(ch ? ch->m_Level : 1);
            if (player && player->m_HierInst) {
                auto* mover = new KryLeveUpMover;
                mover->Setup(cls, rank, false, 3.5f, 0);
                m_RankMover.Reset(mover);
                player->m_HierInst->InsertMover(mover);
            }
            // If the appearance file yields no hierarchy, no model is made and the sequence plays
            // through without a swap.
            if (ch)
                if (Vek::HierHierarchy* h =
                        Vek::HierarchyManager::Get()->GetHierarchy(ch->GetAppearanceFile(), false)) {
                    m_NewModel = h->CreateInstance();
                    if (m_NewModel) {
                        m_NewModel->SetCurrentDir(BodyDirection(player));
                        auto* lift = new KryControllMover;
                        // SetLift ran before this mover existed, so the hero's height is copied;
                        // otherwise the model would miss it on this frame.
                        if (KryControllMover* heroLift = Lift(m_LiftMover)) lift->m_Dy = heroLift->m_Dy;
                        m_ModelLiftMover.Reset(lift);
                        m_NewModel->InsertMover(lift);
                        auto* arrive = new KryLeveUpMover;
                        arrive->Setup(cls, rank, true, 3.5f, 0);
                        m_ModelRankMover.Reset(arrive);
                        m_NewModel->InsertMover(arrive);
                    }
                }
            for (bool front : {true, false})
                if (KryDungObj* fx =
                        dungeon ? dungeon->AddFxToObj("effects\\levelup_new_rank_fx.vek", player, true, front, 3.25f)
                                : nullptr) {
                    fx->m_Flags |= 0x3000;
                    if (auto* part = Vek::VekCast<KryPartFXObj>(fx)) part->m_Scale = 0.5f;
                }
            break;
        }
        case 2:
            m_StageTime += dt;
            SetLift(noise * 30.0f * std::clamp(7.0f - m_StageTime, 0.0f, 1.0f) - 100.0f);
            if (m_StageTime >= 2.7f && !m_Swapped && m_NewModel && player) {
                m_Swapped = true;
                // Read before the swap, as the hero's body is the new model afterwards.
                const u8 d = BodyDirection(player);
                // The hero owns the model from here. Clearing the pointer keeps End and the
                // destructor from deleting it and stops Render from drawing it a second time.
                player->ReplaceHierarchyInstance(m_NewModel);
                m_NewModel = nullptr;
                player->SetInstanceDirection(d);
                // From now on the hero's movers are the ones inserted in the model, so the landing
                // fades the right one.
                m_LiftMover = m_ModelLiftMover;
                m_RankMover = m_ModelRankMover;
            }
            if (m_StageTime >= 5.4f) {
                m_Stage = 3;
                m_StageTime = 0;
                DropLight();
                FinishEffect(m_FrontEffect);
                FinishEffect(m_BackEffect);
            }
            break;
        case 3: {
            m_StageTime += dt;
            const f32 c = EaseInOut2(2.0f * std::clamp(m_StageTime, 0.0f, 1.0f));
            if (m_StageTime < 0.25f) {
                // The fall takes a quarter of a second: the argument goes from 0 to -1 and the
                // height from -100 to 0.
                SetLift(BackOut(-4.0f * m_StageTime) * -100.0f);
            } else if (!m_Landed) {
                // The flag makes the landing happen once; a step that jumps past 0.25 still gets
                // here.
                m_Landed = true;
                FadeMover(m_LiftMover, 0.2f);
                FadeMover(m_ModelLiftMover, 0.2f);
                if (dungeon) {
                    dungeon->AddDecalOnPos(GetPos(), DECAL_CRATER_BIG, 10.0f, 0, true, false);
                    dungeon->AddEarthshake(0.75f);
                }
                if (player) {
                    PlayAt(dungeon, "sound_kry\\land.ogg", player->m_X, player->m_Y);
                    if (player->m_HierInst)
                        player->m_HierInst->InsertMover(new KryJumpFlexMover(0.25f, 0.75f, true, 0));
                }
            }
            SetTimeScale(dungeon, 0.85f * c);
            TintHeroLight(1.0f - c, kRestSize - 2.0f * EaseInOut2(2.0f * (1.0f - c)));
            if (m_StageTime >= 1.0f) m_Stage = kDone;
            break;
        }
        default: break;
    }
}

void KryLevelUpCtrlObj::End(KryDungeonBase* dungeon) {
    // RemoveObject may drop the last reference, and members are still used after it.
    Vek::RefPtr<KryDungObj> hold(this);
    DropLight();
    if (KryDungObj* player = m_Player.Get(); player && player->m_Light) {
        player->m_Light->m_Color = kRestColor;
        player->m_Light->m_Radius = kRestSize;
    }
    FadeMover(m_LiftMover, 0.2f);
    FadeMover(m_ModelLiftMover, 0.2f);
    delete m_NewModel;
    m_NewModel = nullptr;
    // A sequence cut short leaves the game slowed, so full speed is set here on every path.
    SetTimeScale(dungeon, 1.0f);
    if (dungeon) dungeon->RemoveObject(this, 0);
    const KryGameHooks& hooks = KryGetGameHooks();
    const u8 level = Character() ? Character()->m_Level : 1;
    // These are the levels where the rank steps up. The rank-up hook goes before the charge hook,
    // and at level 10 both run if they are set.
    if ((level == 10 || level == 20 || level == 35) && hooks.m_LowerBarDeathRageRankUp)
        hooks.m_LowerBarDeathRageRankUp();
    if (level > 9 && hooks.m_LowerBarDeathRageCharge) hooks.m_LowerBarDeathRageCharge();
    FinishEffect(m_FrontEffect);
    FinishEffect(m_BackEffect);
    FinishEffect(m_FloorEffect);
    if (dungeon) dungeon->ClearSnapshot();
}

void KryLevelUpCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Time += dt;
    KryDungObj* player = m_Player.Get();
    KryIPlayer* hero = KryAs<KryIPlayer>(player);
    // The sequence ends when the hero leaves its level-up, and once it has
    // run: the hero's level-up waits for the controller to go.
    if (!hero || hero->GetPlayerState() != kPlayerLevelUpState || m_Stage == kDone) {
        End(dungeon);
        return;
    }
    if (IsInGrid() && dungeon) dungeon->MoveObject(this, player->m_X - m_X, player->m_Y - m_Y);
    if (m_NewRank)
        NewRank(dt, dungeon);
    else
        Basic(dt, dungeon);
}

void KryLevelUpCtrlObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    auto* player = AsPlayer(m_Player.Get());
    // There is a model to draw only from the end of the rise until the swap; after that it is the
    // hero's own body.
    if (!m_NewModel || !player) return;
    const f32 x = player->m_DrawnX, y = player->m_DrawnY / VerticalScale(dungeon);
    for (s32 pass = 0; pass < 2; ++pass) m_NewModel->Render(dt, pass, Vek::Color(0xFFFFFFFFu), false, 1, x, y);
}

// The hero must be in kPlayerLevelUpState before the first Update, which otherwise ends the
// sequence at once. The dungeon keeps the returned controller alive. If it refuses the controller,
// the result is null, the RefPtr destroys the controller and the hero's flag is cleared with it.
KryLevelUpCtrlObj* KryStartLevelUpSequence(KryDungeonBase* dungeon, KryDungObj* player, bool newRank) {
    if (!dungeon || !player) return nullptr;
    Vek::RefPtr<KryLevelUpCtrlObj> ctrl(new KryLevelUpCtrlObj(player, newRank));
    return dungeon->AddObject(ctrl.Get(), false) ? ctrl.Get() : nullptr;
}

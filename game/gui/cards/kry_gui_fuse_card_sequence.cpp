/*
 * Animates two rune cards fusing into one and carries out the fusion itself. The constructor moves
 * the runes from the source widgets onto flying copies; Update then advances one clock through
 * approach, charge and merge, and SetStage does the work due on entering each stage. Gold and
 * runes are settled on entering kMerge, and the target widget gets its new rune on entering
 * kLanded. Rendering only reads the positions, shake, squash and fade that the update left behind.
 * The lightning's anchor points and timers are file statics, so successive sequences share them.
 */
#include "game/gui/cards/kry_gui_fuse_card_sequence.h"

#include "engine/core/root/color.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/lightning_fx.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/cards/kry_cards_save.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "launcher/core/lum_achiev_manager.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryGUIFuseCardSequence, "KryGUIFuseCardSequence",
                    Vek::ClassSpec<KryGUIFuseCardSequence>().Base<Vek::AppObject>())

namespace {

constexpr u32 kCombineModulate = 1, kCombineAddConstant = 2;
constexpr u32 kFusionAchievement = 41;
// Rune card widgets' bits the flying copies and the target drop.
constexpr u32 kCopyFlagsOff = KryCardWidget::kFlagPickUp | KryCardWidget::kFlagHoverGlow |
                              KryCardWidget::kFlagExtendedTooltip | KryCardWidget::kFlagAvailable |
                              KryCardWidget::kFlagSelect;
constexpr u32 kTargetFlagsOff =
    KryCardWidget::kFlagHoverGlow | KryCardWidget::kFlagExtendedTooltip | KryCardWidget::kFlagSelect;

f32 Clamp01(f32 t) { return std::clamp(t, 0.0f, 1.0f); }
// Runs from 0 at t = 0 to 1 at t = 1 but overshoots on the way: t = 0.5 gives about 1.09. Callers
// must therefore cope with results above 1.
f32 EaseOutBack(f32 t) { return 1 + 2.70158f * std::pow(t - 1, 3.0f) + 1.70158f * (t - 1) * (t - 1); }
// Slow at both ends and symmetric about the middle: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives
// 0.875.
f32 EaseInOutQuad(f32 t) {
    const f32 d = 2 * t;
    return d < 1 ? 0.5f * d * d : -0.5f * ((d - 1) * (d - 3) - 1);
}

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

// Null when there is no audio device or no sound manager; the helpers below then stay silent, so
// the animation runs the same without sound.
Vek::SoundManager* Sounds() { return Vek::Audio::IsAvailable() ? Vek::SoundManager::GetIfExists() : nullptr; }

void PlaySound(const char* file, f32 delay = 0) {
    if (Vek::SoundManager* sounds = Sounds()) sounds->PlaySound(VekString(file), 1.0f, 0.0f, 1.0f, 0, delay);
}

Vek::SoundStream* PlayStream(const char* file, void* owner) {
    Vek::SoundManager* sounds = Sounds();
    Vek::SoundStream* stream = sounds ? sounds->GetStream(VekString(file), owner, true, false) : nullptr;
    if (stream) stream->Play(false, 0, true);
    return stream;
}

// Fades to silence instead of cutting off. The handle is dropped at once, even when there is
// nothing to fade, so a second call for the same sound does nothing; the destructor relies on that
// after a normal run.
void FadeOut(Vek::WeakPtr<Vek::SoundStream>& handle) {
    Vek::SoundStream* stream = handle.Get();
    if (Vek::SoundManager* sounds = stream ? Sounds() : nullptr)
        sounds->FadeStream(stream, stream->GetVolume(), 0.0f, 1.0f);
    handle.Reset(nullptr);
}

// The four corners and the centre of a card, and three points on the
// result slot's column; filled from the first result slot's size.
Vek::Point2D_f32 s_Spark[5];
Vek::Point2D_f32 s_Arc[8];
bool s_AnchorsSet = false;
f32 s_SparkTimer = 0, s_ArcTimer = 0;

// Turns an anchor given relative to a card's centre into the sequence's coordinates by way of that
// card's matrix.
Vek::Point2D_f32 Map(const GfxMatrix& m, const Vek::Point2D_f32& p) {
    const GfxVector3 out = GfxVec3TransformCoord(GfxVector3{p.m_X, p.m_Y, 0}, m);
    return {out.x, out.y};
}

}  // namespace

// Throws one bolt through three points and plays a sound chosen by its random life. The limit lies
// two thirds up the range: for 0.125 to 0.5 it is (1.0 + 0.125) / 3 = 0.375, so about two bolts in
// three play sound1 and the longer ones sound2. Without an object to insert into, it only logs.
void KryFireLightning(Vek::Object* insert, VekGroup group, f32 lifeMin, f32 lifeMax, const char* sound1,
                      const char* sound2, const Vek::Point2D_f32& p0, const Vek::Point2D_f32& p1,
                      const Vek::Point2D_f32& p2) {
    if (!insert) {
        Vek::Log(Vek::kLogError, "FireLightning: no insert obj");
        return;
    }
    Vek::RefPtr<Vek::VekLightningFX> bolt(new Vek::VekLightningFX(VekString("lfx"), VekString("Rune Fusion"), p0.m_X,
                                                                  p0.m_Y, p1.m_X, p1.m_Y, p2.m_X, p2.m_Y));
    const f32 life = lifeMin + Vek::GetRandomEngine().NextFloat01() * (lifeMax - lifeMin);
    bolt->m_Life = life;
    bolt->m_RemoveWhenFaded = true;
    insert->InsertObject(bolt.Get(), group, 0);
    PlaySound(life < (2 * lifeMax + lifeMin) / 3 ? sound1 : sound2);
}

// Takes over the fusion's state at once: after construction the source widgets no longer carry
// their runes, the copies do. The offset x, y, z is added to the widgets' own positions, so that
// copies and landing point share one coordinate space. Null sources or a null target are skipped,
// and the later stages check for them.
KryGUIFuseCardSequence::KryGUIFuseCardSequence(KryCardWidget* a, KryCardWidget* b, KryCardWidget* target, u8 kind,
                                               u32 cost, f32 x, f32 y, f32 z)
    : Vek::AppObject(VekString("fusion")), m_Cost(cost), m_Kind(kind) {
    SetGroupCount(4);
    m_CardTransform[0] = m_CardTransform[1] = GfxMatrixIdentity();
    for (u32 g = 0; g < 4; ++g) SetGroup(g, &m_Groups[g]);
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    // Just one of the two cards, picked at random, gets a lag of up to 0.125, so that the pair
    // does not move in lockstep.
    m_Delay[random.NextBelow(2)] = random.NextFloat01() * 0.125f;
    KryCharacter* ch = Hero();
    KryCardWidget* sources[2] = {a, b};
    for (u32 i = 0; i < 2; ++i) {
        KryCardWidget* src = sources[i];
        if (!src) continue;
        Vek::RefPtr<KryCardWidget> copy(new KryCardWidget(VekString("fusion"), src->m_Position.m_X + x,
                                                          src->m_Position.m_Y + y, src->m_Position.m_Z + z));
        copy->SetLocation(src->m_Location);
        copy->SetType(src->m_Type);
        copy->m_RuneKind = src->m_RuneKind;
        copy->AssignRune(src->m_Rune, false, false);
        copy->m_Flags &= ~kCopyFlagsOff;
        // Gives up the source's claim on the rune, since the copy holds the rune from here on. The
        // test against 0 keeps the count from dropping below zero, and 255 marks the widget as
        // empty because it fails every "rune < 5" test.
        if (src->m_Rune < 5 && ch && ch->m_RunesInUse[src->m_Rune] > 0) --ch->m_RunesInUse[src->m_Rune];
        src->m_Rune = 255;
        m_Copy[i] = copy;
    }
    if (target) {
        m_SlotPos = {target->m_Position.m_X + x, target->m_Position.m_Y + y, target->m_Position.m_Z + z};
        target->m_Flags &= ~kTargetFlagsOff;
        m_Target = target;
        if (!s_AnchorsSet) {
            const f32 w = target->m_Size.m_X / 2, h = target->m_Size.m_Y / 2;
            const Vek::Point2D_f32 corners[5] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}, {0, 0}};
            std::copy(corners, corners + 5, s_Spark);
            std::copy(corners, corners + 5, s_Arc);
            s_AnchorsSet = true;
        }
    }
    // The highest kinds get a heavier show. m_Speed scales the clock in all three animated stages,
    // so their 2.2 + 1.0 + 1.5 = 4.7 clock units take about 6.3 units of dt at 0.75.
    if (kind >= 4) {
        m_Tint = 0xFF200000u;
        m_SparkInterval = 0.05f;
        m_ShakeAmplitude = 45.0f;
        m_Speed = 0.75f;
    }
    // A global count, so this increment needs exactly one matching decrement; m_HoldsBackground
    // remembers that it is still owed.
    ++Vek::Graphics::PostProcessRequests;
    m_HoldsBackground = 1;
    KryDungeonGame::Get().ShowSkipHint();
}

KryGUIFuseCardSequence::~KryGUIFuseCardSequence() {
    StopBuildupSound();
    StopRiserSound();
    // The base was given the addresses of m_Groups, so the groups are detached here, while they
    // still exist.
    SetGroupCount(0);
    ReleaseBackground();
    m_DustEffect.Reset(nullptr);
    m_Target = nullptr;
    m_Copy[0] = m_Copy[1] = nullptr;
}

// Can be called repeatedly: both landing and the destructor call it, and the flag lets only the
// first call lower the count. A sequence destroyed halfway thus still gives its request back.
void KryGUIFuseCardSequence::ReleaseBackground() {
    if (!m_HoldsBackground) return;
    m_HoldsBackground = 0;
    --Vek::Graphics::PostProcessRequests;
}

// The last stage alone is not enough: the landing dust must have finished and lost its last
// particle, or destroying the sequence would cut it short. If no dust was created, or it is
// already gone, there is nothing to wait for.
bool KryGUIFuseCardSequence::IsDone() const {
    const Vek::EffectInstObj* dust = m_DustEffect.Get();
    return m_Stage == kFinished && !(dust && (!dust->IsFinished() || dust->GetParticleCount() > 0));
}

// All lasting changes to runes, gold and the target are made here, not in the per-stage updates.
// Skipping can therefore call this for each remaining stage in turn and reach the same result as
// watching.
void KryGUIFuseCardSequence::SetStage(s32 stage) {
    m_Stage = stage;
    switch (stage) {
        case kApproach:
            m_Clock = 0;
            for (u32 i = 0; i < 2; ++i)
                if (m_Copy[i]) m_Start[i] = m_Copy[i]->m_Position;
            PlayBuildupSound();
            PlayRiserSound();
            break;
        case kCharge:
            // Subtracts the length of the stage just ended instead of resetting, so the overshoot
            // of a long frame carries over: 2.23 becomes 0.03. The amounts here and in the next
            // two cases must match the end times tested in UpdateApproach, UpdateCharge and
            // UpdateMerge.
            m_Clock -= 2.2f;
            for (u32 i = 0; i < 2; ++i)
                if (m_Copy[i]) m_Start[i] = m_Copy[i]->m_Position;
            break;
        case kMerge: {
            m_Clock -= 1.0f;
            if (m_Copy[0] && m_Copy[1]) {
                const Vek::Point3D_f32 &p = m_Copy[0]->m_Position, &q = m_Copy[1]->m_Position;
                m_Start[0] = {(p.m_X + q.m_X) / 2, (p.m_Y + q.m_Y) / 2, (p.m_Z + q.m_Z) / 2};
            }
            for (u32 i = 0; i < 2; ++i) {
                m_Shake[i] = m_Tilt[i] = 0;
                m_Squash[i] = 1.0f;
            }
            KryCharacter* ch = Hero();
            // Checked before anything is consumed, so a refusal leaves the gold and the copies'
            // runes as they are. A cost equal to the gold passes and leaves 0; a larger one never
            // reaches the subtraction below.
            if (!ch || m_Cost > ch->m_Gold) {
                Vek::Log(Vek::kLogError, "Card fusion: insufficient gold!");
                m_Stage = kAbandoned;
                m_Clock = 0;
                break;
            }
            ch->NotifyUpgrade(m_Kind, s32(ch->m_UpgradeCounters[m_Kind]) + 1);
            // Both old runes are used up before the first copy takes on the resulting kind; from
            // here a single card flies on.
            for (auto& copy : m_Copy)
                if (copy) copy->ConsumeRune();
            m_Copy[1] = nullptr;
            if (m_Copy[0]) {
                m_Copy[0]->AssignRune(m_Kind, false, false);
                m_Copy[0]->m_RuneKind = m_Kind;
            }
            ch->m_Gold -= m_Cost;
            ch->UpdateSlotPurchaseHint();
            // Comes after the runes and the gold have changed, so that the window is rebuilt from
            // the new state.
            if (KryGUICardsFrame* window = KryGUICardsFrame::Get()) window->Refresh();
            // Progress grows by the gold spent, not by one per fusion.
            if (LumAchievManager::Exists()) LumAchievManager::Get()->AddProgress(kFusionAchievement, s32(m_Cost));
            // The runes and the gold are kept at once.
            KrySaveGameAfterCardChange();
            break;
        }
        case kLanded:
            m_Clock -= 1.5f;
            m_Fade = 0;
            ReleaseBackground();
            if (m_Copy[0]) {
                KryCharacter* ch = Hero();
                const u8 rune = m_Copy[0]->m_Rune;
                // The copy gives up its claim before the target is assigned the same kind, so the
                // flying card and the slot do not both count for one rune.
                if (ch && rune < 5 && ch->m_RunesInUse[rune] > 0) --ch->m_RunesInUse[rune];
                m_Copy[0]->m_Rune = 255;
                m_Copy[0] = nullptr;
            }
            if (m_Target) {
                m_Target->AssignRune(m_Kind, false, false);
                m_Target->StartFlash();
            }
            break;
        default: m_Clock = 0; break;
    }
}

// Runs one tick: the current stage's step, then the lightning matrices, then the stage change,
// then the effects in the groups. Stages without a step of their own keep done at true and so last
// a single tick.
bool KryGUIFuseCardSequence::Update(VekTime dt) {
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    // The key test comes before the input is blocked below. Skipping enters every remaining stage
    // at once, so the fusion is still paid for and delivered, only without the landing dust and
    // its sound.
    if (m_Stage < kFinished && in.IsAnyKeyPressed()) {
        Vek::Log(Vek::kLogDebug, "break animation");
        while (m_Stage < kFinished) SetStage(m_Stage + 1);
        StopBuildupSound();
        StopRiserSound();
        in.m_InputBlocked = 1;
        in.m_UnblockAtEndOfFrame = 1;
        return false;
    }
    in.m_InputBlocked = 1;
    in.m_UnblockAtEndOfFrame = 1;
    bool done = true;
    if (m_Stage == kApproach)
        done = UpdateApproach(dt);
    else if (m_Stage == kCharge)
        done = UpdateCharge(dt);
    else if (m_Stage == kMerge)
        done = UpdateMerge(dt);
    for (u32 i = 0; i < 2; ++i)
        if (KryCardWidget* copy = m_Copy[i].Get()) {
            copy->m_TurnFactor = 2.0f + m_Tilt[i];
            // The lightning's anchors follow the card's centre, size, shake and squash.
            const Vek::Point2D_f32 d = ShakeOffset(i);
            const f32 s = copy->m_ScaleMod, y = copy->m_Position.m_Y;
            // Scales a card-relative point, moves it to the shaken card, then squashes it about
            // the card's own height. DrawScene squashes the card the same way, so the two must
            // change together or the bolts drift off the card. As this follows the stage's step,
            // bolts fired in that step use the matrices of the previous update.
            m_CardTransform[i] = GfxMatrixMultiply(
                GfxMatrixMultiply(GfxMatrixScaling(s, s, 1),
                                  GfxMatrixTranslation(copy->m_Position.m_X + d.m_X, y + d.m_Y, 0)),
                GfxMatrixMultiply(
                    GfxMatrixMultiply(GfxMatrixTranslation(0, -y, 0), GfxMatrixScaling(1, m_Squash[i], 1)),
                    GfxMatrixTranslation(0, y, 0)));
        }
    if (done) SetStage(std::min<s32>(m_Stage + 1, kFinished));
    // Walks a copy of each group's list, because an object may leave its group during its own
    // update, as faded lightning does, and that would upset a loop over the live list.
    for (auto& group : m_Groups)
        for (Vek::AppObject* obj : std::vector<Vek::AppObject*>(group.Members().begin(), group.Members().end()))
            obj->Update(dt);
    return true;
}

// Brings the copies side by side, 150 to either side of the result slot, while they grow to twice
// their size. Both use card 0's start for the height, halfway to the slot, so they end level.
bool KryGUIFuseCardSequence::UpdateApproach(VekTime dt) {
    m_Clock += m_Speed * dt;
    // The background is fully faded at clock 0.83, well before the cards arrive.
    m_Fade = EaseInOutQuad(std::min(1.0f, 1.2f * m_Clock));
    const f32 ty = (m_SlotPos.m_Y + m_Start[0].m_Y) / 2;
    const Vek::Point3D_f32 target[2] = {{m_SlotPos.m_X - 150, ty, 0}, {m_SlotPos.m_X + 150, ty, 0}};
    for (u32 i = 0; i < 2; ++i) {
        KryCardWidget* copy = m_Copy[i].Get();
        if (!copy) continue;
        if (m_Clock < 2.0f + m_Delay[0] + m_Delay[1]) {
            const f32 e = EaseOutBack(Clamp01(m_Clock / 2 - m_Delay[i]));
            copy->m_Position = {m_Start[i].m_X + (target[i].m_X - m_Start[i].m_X) * e,
                                m_Start[i].m_Y + (target[i].m_Y - m_Start[i].m_Y) * e, 0};
            // Squash is strongest halfway, 0.9 at e = 0.5, and gone at both ends. While e
            // overshoots 1 the card is stretched slightly instead.
            m_Squash[i] = 1 - 0.1f * (1 - std::fabs(2 * e - 1));
            m_Tilt[i] = (i == 0 ? 0.2f : -0.2f) * e;
            copy->m_ScaleMod = 1 + e;
        }
        // The shake builds up over one clock unit and is not lowered here; it lasts through the
        // charge until SetStage clears it on entering kMerge.
        if (m_Clock > 0.5f) m_Shake[i] = m_ShakeAmplitude * EaseInOutQuad(Clamp01(m_Clock - 0.5f - m_Delay[i]));
    }
    if (m_Clock > 0.5f) SparkOverCard(dt, Vek::GetRandomEngine().NextBelow(2));
    for (auto& copy : m_Copy)
        if (copy) copy->Update(dt);
    return m_Clock >= 2.2f;
}

// Holds the cards apart until 0.5, then slams them together by 1.0. The sound and puff checks
// stand before the early return, so a frame that jumps past the end still triggers them.
bool KryGUIFuseCardSequence::UpdateCharge(VekTime dt) {
    const f32 before = m_Clock;
    m_Clock += m_Speed * dt;
    const Vek::Point3D_f32 centre{(m_Start[0].m_X + m_Start[1].m_X) / 2, (m_Start[0].m_Y + m_Start[1].m_Y) / 2,
                                  (m_Start[0].m_Z + m_Start[1].m_Z) / 2};
    // True only on the update that crosses 0.65, so the join sounds play once without needing a
    // flag.
    if (before < 0.65f && m_Clock >= 0.65f) {
        PlayJoinSounds();
        StopBuildupSound();
        StopRiserSound();
    }
    if (m_Clock >= 0.9f && !m_PuffDone) {
        SpawnPuff(centre);
        m_PuffDone = 1;
    }
    if (m_Clock >= 1.0f) {
        for (u32 i = 0; i < 2; ++i) {
            if (m_Copy[i]) m_Copy[i]->m_Position = centre;
            m_Tilt[i] = 0;
        }
        return true;
    }
    if (m_Clock >= 0.5f) {
        const f32 u = 2 * (m_Clock - 0.5f);
        // The reversed ease is negative at first, which drives the cards apart before they
        // collide, and the factor 5 exaggerates that. At clock 0.75, u is 0.5 and k is about
        // -0.09, hence -0.44: a card 150 from the centre backs off by some 66. At u = 1, k is 1
        // and the cards meet.
        f32 k = 1 - EaseOutBack(1 - u);
        if (k < 0) k *= 5;
        for (u32 i = 0; i < 2; ++i) {
            if (!m_Copy[i]) continue;
            m_Copy[i]->m_Position = {m_Start[i].m_X + (centre.m_X - m_Start[i].m_X) * k,
                                     m_Start[i].m_Y + (centre.m_Y - m_Start[i].m_Y) * k,
                                     m_Start[i].m_Z + (centre.m_Z - m_Start[i].m_Z) * k};
            m_Tilt[i] = (i == 0 ? 0.2f : -0.2f) * (1 - k);
        }
    }
    SparkOverCard(dt, Vek::GetRandomEngine().NextBelow(2));
    ArcBetweenCards(dt);
    return false;
}

// Holds the fused card in place until 1.0, then speeds it into the slot by 1.5. The squared
// progress makes it accelerate: at clock 1.25, c is 0.25, the scale 1.75 and the background still
// three quarters faded.
bool KryGUIFuseCardSequence::UpdateMerge(VekTime dt) {
    m_Clock += m_Speed * dt;
    KryCardWidget* copy = m_Copy[0].Get();
    if (m_Clock < 0.75f) SparkOverCard(dt, 0);
    if (m_Clock < 1.0f) return false;
    if (m_Clock < 1.5f) {
        const f32 c = std::pow(2 * (m_Clock - 1), 2.0f);
        m_Fade = 1 - c;
        if (copy) {
            copy->m_Position = {m_Start[0].m_X + (m_SlotPos.m_X - m_Start[0].m_X) * c,
                                m_Start[0].m_Y + (m_SlotPos.m_Y - m_Start[0].m_Y) * c,
                                m_Start[0].m_Z + (m_SlotPos.m_Z - m_Start[0].m_Z) * c};
            copy->m_ScaleMod = 2 - c;
        }
        m_Shake[0] = m_Shake[1] = 0;
        m_Squash[0] = 1 - 0.1f * (1 - std::fabs(2 * c - 1));
        return false;
    }
    // Sets the exact slot position, since the last frame of the flight normally stops short of it.
    if (copy) copy->m_Position = m_SlotPos;
    if (Vek::EffectManager* fx = Vek::EffectManager::Get()) {
        Vek::RefPtr<Vek::EffectInstObj> dust(fx->CreateObjInstance(VekString("effects\\card_identified_dust.vek"),
                                                                   VekString("dust_fx"), m_SlotPos.m_X, m_SlotPos.m_Y,
                                                                   m_SlotPos.m_Z, true, false));
        if (dust) {
            m_DustEffect.Reset(dust.Get());
            InsertObject(dust.Get(), kGroupDust, 0);
        }
    }
    PlaySound("sound_kry\\card_fuse_upgrade\\card_landing_impact.ogg");
    return true;
}

// Works from the clock, the card's amplitude and its index alone, so Update and DrawScene agree
// without storing an offset. The index shifts the noise so that the cards do not shake alike, and
// the casts keep the offset to whole units.
Vek::Point2D_f32 KryGUIFuseCardSequence::ShakeOffset(u32 card) const {
    const f32 t = m_Clock, i = f32(card);
    return {f32(s32(m_Shake[card] * Vek::PerlinNoise3D(19 * t + 0.2f * i, 5 * t - 0.3f * i, t / 11))),
            f32(s32(m_Shake[card] * Vek::PerlinNoise3D(23 * t + 0.2f * i, -7 * t - 0.3f * i, t)))};
}

// Fires at most one bolt per call, after a random wait of up to m_SparkInterval. The group is
// picked by adding the card's index, so the two spark groups must have consecutive numbers.
void KryGUIFuseCardSequence::SparkOverCard(VekTime dt, u32 card) {
    s_SparkTimer -= dt;
    if (s_SparkTimer > 0 || card > 1) return;
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    s_SparkTimer = random.NextFloat01() * m_SparkInterval;
    Vek::Point2D_f32 p[3];
    for (auto& point : p) point = Map(m_CardTransform[card], s_Spark[random.Next() % 5]);
    KryFireLightning(this, kGroupSparks0 + card, 0.125f, 0.5f, "sound_kry\\lightning\\lightning0.ogg",
                     "sound_kry\\lightning\\lightning1.ogg", p[0], p[1], p[2]);
}

// Joins a point on card 0 to one on card 1 through a random middle point. Anchors 0 to 4 lie on a
// card and need its matrix; 5 to 7 lie on the slot's column, are already in the sequence's
// coordinates and are used as they are.
void KryGUIFuseCardSequence::ArcBetweenCards(VekTime dt) {
    s_ArcTimer -= dt;
    if (s_ArcTimer > 0) return;
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    s_ArcTimer = random.NextFloat01() * m_SparkInterval;
    s_Arc[5] = {m_SlotPos.m_X, m_Start[0].m_Y - 200};
    s_Arc[6] = {m_SlotPos.m_X, m_Start[0].m_Y};
    s_Arc[7] = {m_SlotPos.m_X, m_Start[0].m_Y + 200};
    const Vek::Point2D_f32 p0 = Map(m_CardTransform[0], s_Spark[random.NextBelow(5)]);
    const u32 m = random.NextBelow(8);
    const Vek::Point2D_f32 p1 = m < 5 ? Map(m_CardTransform[random.NextBelow(2)], s_Arc[m]) : s_Arc[m];
    const Vek::Point2D_f32 p2 = Map(m_CardTransform[1], s_Spark[random.NextBelow(5)]);
    KryFireLightning(this, kGroupSparks0 + random.NextBelow(2), 0.125f, 0.5f, "sound_kry\\lightning\\lightning2.ogg",
                     "sound_kry\\lightning\\lightning3.ogg", p0, p1, p2);
}

void KryGUIFuseCardSequence::SpawnPuff(const Vek::Point3D_f32& centre) {
    Vek::EffectManager* fx = Vek::EffectManager::Get();
    const VekString path("effects\\rune_fusion_exp.vek");
    Vek::RefPtr<Vek::EffectInstObj> puff(
        fx ? fx->CreateObjInstance(path, VekString("puff"), centre.m_X, centre.m_Y, centre.m_Z, true, false) : nullptr);
    // Also reached without an effect manager. The fusion simply goes on without the puff, and the
    // caller's flag prevents another try.
    if (!puff) {
        Vek::Log(Vek::kLogWarning, "EffectManager::CreateObjInstance -> Could not load effect: %s", path.c_str());
        return;
    }
    puff->m_PlaybackSpeed = m_Speed;
    InsertObject(puff.Get(), kGroupPuff, 0);
}

void KryGUIFuseCardSequence::PlayBuildupSound() {
    m_BuildupSound.Reset(PlayStream("sound_kry\\card_fuse_upgrade\\card_buildup.ogg", this));
}
void KryGUIFuseCardSequence::PlayRiserSound() {
    m_RiserSound.Reset(PlayStream("sound_kry\\card_fuse_upgrade\\card_buildup_riser.ogg", this));
}
void KryGUIFuseCardSequence::StopBuildupSound() { FadeOut(m_BuildupSound); }
void KryGUIFuseCardSequence::StopRiserSound() { FadeOut(m_RiserSound); }

void KryGUIFuseCardSequence::PlayJoinSounds() {
    PlaySound("sound_kry\\card_fuse_upgrade\\card_join_impact.ogg");
    PlaySound("sound_kry\\card_fuse_upgrade\\card_join_impact_last.ogg", 0.15f);
    static const char* const kChoirs[3] = {"sound_kry\\card_fuse_upgrade\\card_choir_life.ogg",
                                           "sound_kry\\card_fuse_upgrade\\card_choir_death.ogg",
                                           "sound_kry\\card_fuse_upgrade\\card_choir_truth.ogg"};
    // Only kinds 2 to 4 have a choir: kind 3, for example, plays entry 1. The test also keeps the
    // index inside the table.
    if (m_Kind >= 2 && m_Kind <= 4) PlaySound(kChoirs[m_Kind - 2], 0.25f);
}

bool KryGUIFuseCardSequence::Render(VekTime dt) {
    // The window is fetched only to learn whether there is one; without it the sequence keeps
    // updating but draws nothing.
    if (KryHudWindow npc; KryDungeonGame::Get().GetNpcWindow(npc)) DrawScene(dt);
    return true;
}

// Fades the background first, then draws from back to front: the first spark group, the dust, the
// cards, the second spark group and the puff.
void KryGUIFuseCardSequence::DrawScene(VekTime dt) {
    Vek::Graphics::SetBlendMode(1);
    if (m_HoldsBackground && Vek::Graphics::AreShadersSupported()) {
        // Whatever is still batched belongs to the background, so it must be drawn before the
        // post-processing is applied.
        Vek::Graphics::FlushBatch();
        if (m_Fade > 0) {
            Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, m_Fade);
            Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSeparableBlur, m_Fade);
        }
        Vek::Graphics::SetPostProcessColor(Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF404040u), m_Fade).m_Value);
        Vek::Graphics::EndPostProcess();
    } else if (m_Fade > 0) {
        // Without shaders a black overlay stands in for the blur, with an alpha of at most 128; a
        // fade of 0.5 gives 64.
        Vek::Graphics::FillScreen(true, 0, u32(128 * EaseInOutQuad(m_Fade)) << 24);
    }
    auto draw = [&](VekGroup g) {
        for (Vek::AppObject* obj : m_Groups[g].Members()) obj->Render(dt);
    };
    Vek::Graphics::SetTextureConstantColor(m_Tint);
    Vek::Graphics::SetTextureCombineMode(kCombineAddConstant);
    draw(kGroupSparks0);
    Vek::Graphics::SetTextureCombineMode(kCombineModulate);
    draw(kGroupDust);
    for (u32 i = 0; i < 2; ++i) {
        KryCardWidget* copy = m_Copy[i].Get();
        if (!copy) continue;
        const Vek::Point2D_f32 d = ShakeOffset(i);
        const f32 y = copy->m_Position.m_Y;
        const GfxMatrix saved = Vek::Graphics::GetTransform();
        Vek::Graphics::TranslateTransform(0, -y);
        Vek::Graphics::ScaleTransform(1, m_Squash[i]);
        Vek::Graphics::TranslateTransform(0, y);
        copy->RenderAt(dt, d.m_X, d.m_Y, 0, nullptr);
        // Without restoring the transform, the first card's squash would carry over to the second
        // card and to the effects drawn after it.
        Vek::Graphics::SetTransform(saved);
    }
    // Set again because drawing the cards may have changed the constant colour.
    Vek::Graphics::SetTextureConstantColor(m_Tint);
    Vek::Graphics::SetTextureCombineMode(kCombineAddConstant);
    draw(kGroupSparks1);
    Vek::Graphics::SetTextureCombineMode(kCombineModulate);
    draw(kGroupPuff);
}

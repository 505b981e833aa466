/*
 * Plays the reveal of a card or rune: it flies in turning and growing, is identified half way,
 * drops into a frame and has its title uncovered. Update runs StepPhase, which moves m_Phase from
 * 0 to 7 with m_Progress restarting at 0 for each phase, then places the particle effects on the
 * card. Until the card arrives the frame is held in m_PendingFrame and the sequence updates the
 * widget itself; on arrival the frame enters the layer and receives the widget. Closing the frame
 * early ends the sequence, and the destructor then completes what the reveal owed and restores the
 * widget.
 */
#include "game/npc/kry_identify_card_sequence.h"

#include "engine/core/root/color.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/dialogs/kry_card_disco_frame.h"
#include "game/npc/kry_gui_identify_controls.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryGuiIdentifyCardSequence, "KryGuiIdentifyCardSequence",
                    Vek::ClassSpec<KryGuiIdentifyCardSequence>().Base<Vek::AppObject>())

namespace {

// The tutorial told after a magic or legendary card was revealed.
constexpr u32 kTutorialRevealed = 132;

// The ease-in-out quadratic curve.
f32 E(f32 t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

void PlaySound(const char* file, f32 delay) {
    // Without an audio device or sound manager the reveal runs on in silence.
    if (!Vek::Audio::IsAvailable()) return;
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString(file), 1.0f, 0.0f, 1.0f, 0, delay);
}

Vek::RefPtr<Vek::EffectInstObj> MakeEffect(const char* path, const char* name) {
    // The result is null when there is no effect manager or it makes no instance, so callers test
    // it before storing it.
    Vek::EffectManager* manager = Vek::EffectManager::Get();
    return Vek::RefPtr<Vek::EffectInstObj>(
        manager ? manager->CreateObjInstance(VekString(path), VekString(name), 0, 0, 0, false, false) : nullptr);
}

void Stop(Vek::EffectInstanceBase* fx) {
    // Marks the effect finished without removing it. Particles already in the air play out, and
    // Alive stays true until the last is gone.
    if (fx) fx->m_Flags |= Vek::EffectInstanceBase::kFinished;
}

bool Alive(const Vek::EffectInstanceBase* fx) {
    return fx && fx->GetEffect() && (!fx->IsFinished() || fx->GetParticleCount() > 0);
}

void RefreshCardsWindow() {
    // The hook may be unset, in which case nothing needs telling.
    if (auto refresh = KryGetCharacterHooks().m_CardsWindowChanged) refresh();
}

}  // namespace

// Takes over the widget, prepares the frame and queues the sounds; nothing is identified yet. The
// origin x, y, z is added to the widget's own position to find where it stands on the screen.
// Without a widget it stops early and leaves m_Frame unset, so the first Update removes the
// sequence.
KryGuiIdentifyCardSequence::KryGuiIdentifyCardSequence(KryCardWidget* widget, f32 x, f32 y, f32 z,
                                                       bool keepUnidentified, bool startSmall)
    : Vek::AppObject(VekString("card_identify_seq")), m_KeepUnidentified(keepUnidentified), m_StartSmall(startSmall) {
    m_Widget = widget;
    if (!widget) {
        Vek::Log(Vek::kLogInfo, "No card");
        return;
    }
    // The title stays hidden until phase 3 uncovers it, and the glow and tooltip flags are off so
    // they do not show during the flight.
    widget->m_TitleRevealed = 0;
    widget->m_Flags &= ~(KryCardWidget::kFlagHoverGlow | KryCardWidget::kFlagExtendedTooltip |
                         KryCardWidget::kFlagBarFull | KryCardWidget::kFlagSelect);
    const u8 rarity = widget->GetShownRarity();
    // Shows that the hero has met an unidentified card: entry 1 for rarity 2, entry 0 for the
    // others.
    if (KryCharacter* hero = Hero(); hero && keepUnidentified) hero->m_NoticeFlags[rarity == 2 ? 1 : 0] = true;
    // The background blurs and darkens while the card flies in.
    if (Vek::Graphics::AreShadersSupported()) {
        // The request count is shared, so m_BlocksPostProcess remembers that this sequence added
        // one and ReleasePostProcess takes off exactly that one.
        ++Vek::Graphics::PostProcessRequests;
        m_BlocksPostProcess = true;
    }
    if (KryGUICardDiscoFrame::Get()) Vek::Log(Vek::kLogInfo, "KryGUICardDiscoFrame already exists, logic error");
    // m_PendingFrame keeps the frame alive until phase 0 puts it in the layer. After that m_Frame
    // is the way to it and turns null once the frame is gone, which is how Update notices an early
    // close.
    m_PendingFrame = new KryGUICardDiscoFrame(VekString("unlock character"));
    m_Frame.Reset(m_PendingFrame.Get());
    m_PendingFrame->RefreshLabels(widget, keepUnidentified);
    // The card's place in the frame, 90 above its middle; it starts where it stood.
    const Vek::Point3D_f32 old = widget->m_Position;
    const Vek::Point3D_f32 place{m_PendingFrame->m_Size.m_X / 2, m_PendingFrame->m_Size.m_Y / 2 - 90, 0};
    widget->SetPosition(place);
    // The widget now has its place inside the frame, so the difference to its old place goes into
    // the offset. A frame of 600 by 400 gives the place (300, 110); a card that stood at (100, 50)
    // with origin 0 gets the offset (-200, -60), and the sum is again (100, 50).
    m_StartOffset = {x + old.m_X - place.m_X, y + old.m_Y - place.m_Y, z + old.m_Z - place.m_Z};
    if (startSmall) widget->m_ScaleMod = 0.2f;
    PlaySound("sound_kry\\card_frame_base.ogg", 0);
    // Must be read before SetLocation below overwrites the location. It decides whether the card
    // is paid for when it is identified.
    m_FromIdentifyPanel = widget->m_Location == KryCardWidget::kLocationIdentify;
    if (m_FromIdentifyPanel) {
        PlaySound(rarity == 1 ? "sound_kry\\card_diamond_1.ogg" : "sound_kry\\card_diamond_2.ogg", 1.5f);
        PlaySound(rarity == 1 ? "sound_kry\\card_fanf_1.ogg" : "sound_kry\\card_fanf_2.ogg", 3.15f);
    } else if (rarity == 0) {
        // A card of rarity 0 from elsewhere gets this single sound, where the other cases queue
        // two with later delays.
        PlaySound("sound_kry\\card_diamond_0.ogg", 1.5f);
    } else {
        PlaySound(rarity == 2 ? "sound_kry\\card_uuu_2.ogg" : "sound_kry\\card_uuu_1.ogg", 1.2f);
        PlaySound(rarity == 2 ? "sound_kry\\card_choir_2.ogg" : "sound_kry\\card_choir_1.ogg", 3.15f);
    }
    widget->SetLocation(KryCardWidget::kLocationScreen);
    // Gives Render a valid position even if it runs before the first Update.
    m_CardPos = GetCardPosition();
    m_LastCardPos = {m_CardPos.m_X, m_CardPos.m_Y};
}

// Brings the widget back to rest whatever phase was reached: no turn, scale 1, title shown.
// m_Identified keeps the price from being taken a second time when phase 0 already did it.
KryGuiIdentifyCardSequence::~KryGuiIdentifyCardSequence() {
    // A reveal cut short (its frame closed early) still identifies the card it was paid for.
    if (m_FromIdentifyPanel && !m_Identified) KryGUIIdentifyControls::PayAndIdentify(m_Widget.Get(), true);
    if (KryCardWidget* w = m_Widget.Get()) {
        w->m_TurnFactor = 0;
        w->m_ScaleMod = 1.0f;
        w->m_TitleRevealed = 1.0f;
        w->m_Flags &= ~KryCardWidget::kFlagSelect;
        // Hover glow and the long tooltip return for a rune, which has no card, and for a card
        // shown in a chosen variant. A card shown in its current variant does not get them here.
        if (!w->GetCard() || w->m_Variant.Get())
            w->m_Flags |= KryCardWidget::kFlagHoverGlow | KryCardWidget::kFlagExtendedTooltip;
        const KryCardVariant* v = w->GetShownVariant();
        auto seen = KryGetGameHooks().m_IsTutorialSeen;
        // The tutorial comes for an identified variant (state above 1) of a rarity other than 0,
        // when the hook says it was not seen. Without the seen hook it is not shown.
        if (v && v->GetRarity() != 0 && v->GetState() > 1 && seen && !seen(kTutorialRevealed))
            if (auto show = KryGetGameHooks().m_ShowTutorial) show(kTutorialRevealed, 0.5f);
    }
    // Needed for a reveal cut short before phase 1 ended; after a full run the call does nothing.
    ReleasePostProcess();
}

bool KryGuiIdentifyCardSequence::IsRareReveal() const { return m_Widget && m_Widget->GetShownRarity() == 2; }

KryGUICardDiscoFrame* KryGuiIdentifyCardSequence::GetFrame() const {
    return Vek::VekCast<KryGUICardDiscoFrame>(m_Frame.Get());
}

// The position of the frame, to which the widget's own place is added when drawing. In phase 0 it
// runs in a straight line from the start offset to the frame: from -200 to 400 at progress 0.25 it
// is -50.
Vek::Point3D_f32 KryGuiIdentifyCardSequence::GetCardPosition() const {
    const KryGUICardDiscoFrame* frame = GetFrame();
    const Vek::Point3D_f32 target = frame ? frame->m_Position : Vek::Point3D_f32{};
    // Progress restarts at 0 in the later phases, so without this test the card would jump back to
    // its start.
    if (m_Phase > 0) return target;
    return {m_StartOffset.m_X + (target.m_X - m_StartOffset.m_X) * m_Progress,
            m_StartOffset.m_Y + (target.m_Y - m_StartOffset.m_Y) * m_Progress,
            m_StartOffset.m_Z + (target.m_Z - m_StartOffset.m_Z) * m_Progress};
}

void KryGuiIdentifyCardSequence::ReleasePostProcess() {
    // Clearing the flag first makes a second call harmless to the shared count, as both phase 1
    // and the destructor call this.
    if (!m_BlocksPostProcess) return;
    m_BlocksPostProcess = false;
    --Vek::Graphics::PostProcessRequests;
}

// Picks the glow by the kind of card, or a neutral one when the card stays unidentified so that
// its kind is not given away. A rune gets none. The lists own the effects, m_Behind for those
// drawn under the card and m_InFront for those over it; m_Glow and m_RareGlow just point at them.
void KryGuiIdentifyCardSequence::LoadGlows() {
    KryCard* card = m_Widget ? m_Widget->GetCard() : nullptr;
    const char* glow = nullptr;
    if (m_KeepUnidentified) {
        glow = IsRareReveal() ? "effects\\card_identify_glow_unidentified_legend.vek"
                              : "effects\\card_identify_glow_unidentified.vek";
    } else if (card) {
        const u32 kind = card->GetCardKind();
        glow = kind == kKryArtifactCard ? "effects\\card_identify_glow_artifact.vek"
               : kind == kKryItemCard   ? "effects\\card_identify_glow_item.vek"
                                        : "effects\\card_identify_glow_spell.vek";
        const KryCardVariant* current = card->m_CurrentVariant;
        // StepPhase calls again on the next update while m_Glow is null, so this test keeps a
        // second rare glow from being added if the main glow could not be made.
        if (current && current->GetRarity() == 2 && !m_RareGlow.Get())
            if (Vek::RefPtr<Vek::EffectInstObj> rare = MakeEffect("effects\\card_identify_glow_rare.vek", "glow_fx")) {
                m_RareGlow.Reset(rare.Get());
                m_InFront.push_back(rare);
            }
    }
    if (!glow) return;
    Vek::RefPtr<Vek::EffectInstObj> made = MakeEffect(glow, "glow_fx");
    if (!made) return;
    m_Glow.Reset(made.Get());
    m_Behind.push_back(made);
}

// Advances one phase at a time. A phase that ends sets the progress back to 0 and the speed of the
// next one, so a new phase must do the same. The caller has checked that the widget exists.
void KryGuiIdentifyCardSequence::StepPhase(VekTime dt, KryGUICardDiscoFrame* frame) {
    KryCardWidget* w = m_Widget.Get();
    KryCard* card = w ? w->GetCard() : nullptr;
    switch (m_Phase) {
        case 0: {
            // Brakes over the last quarter: the speed is 0.7 at progress 0.75, about 0.37 at 0.875
            // and 0.035 at 1. The 0.05 share keeps it above zero, without which the card might
            // stop just short of arriving.
            if (m_Progress > 0.75f) m_Speed = (E(1 - 4 * (m_Progress - 0.75f)) * 0.95f + 0.05f) * 0.7f;
            m_Progress = std::min(m_Progress + m_Speed * dt, 1.0f);
            // The turn eases from 0 to 4 by progress 0.9, then swings slightly over: 4.1 at 0.95
            // and back to 4 at 1.
            w->m_TurnFactor = m_Progress < 0.9f ? 4 * E(m_Progress / 0.9f)
                                                : 4 + 0.1f * (1 - std::fabs(2 * (m_Progress - 0.9f) / 0.1f - 1));
            // Both starts end at the same size: 0.2 + 2.13 and 1 + 1.33 are 2.33.
            w->m_ScaleMod = m_StartSmall ? 0.2f + 2.13f * E(m_Progress) : 1 + 1.33f * E(m_Progress);
            if (m_Progress > 0.5f && !m_Identified) {
                // Set before paying, so that this step runs once and the destructor does not pay
                // again.
                m_Identified = true;
                if (m_FromIdentifyPanel && (card || w->m_Type == KryCardWidget::kTypeRune)) {
                    // The sage's price is taken with the identification.
                    KryGUIIdentifyControls::PayAndIdentify(w, true);
                    w->m_Flags &= ~KryCardWidget::kFlagSelect;
                } else if (card) {
                    KryCardVariant* shown = w->GetShownVariant();
                    // A found card is raised to state 2 without a price, and left as it is when it
                    // is to stay unidentified.
                    if (shown && shown->GetState() < 2 && !m_KeepUnidentified) card->SetVariantState(2, shown);
                    w->m_Flags &= ~KryCardWidget::kFlagSelect;
                }
                RefreshCardsWindow();
            }
            // Comes after the identification above, so the glow is chosen from the identified
            // card.
            if (m_Progress > 0.5f && !m_Glow.Get()) LoadGlows();
            if (m_Progress > 0.8f && card && !m_FlareGiven) {
                m_FlareGiven = true;
                w->StartIdentifyFlare();
            }
            if (m_Progress >= 1) {
                // The card arrives: the frame opens under the sequence and shows it.
                Vek::RefPtr<KryGuiIdentifyCardSequence> self(this);
                const Vek::ParentLink* link = GetParentLinks();
                Vek::Object* layer = link ? link->m_Parent : nullptr;
                if (layer && m_PendingFrame) {
                    const VekGroup group = GetGroupOfParent(layer);
                    // Taking the sequence out and putting it back after the frame changes their
                    // order in the layer, so the sequence is drawn over the frame. The reference
                    // held above keeps it alive between the two calls.
                    layer->RemoveObject(this, group);
                    layer->InsertObject(m_PendingFrame.Get(), group, 0);
                    layer->InsertObject(this, group, 0);
                }
                if (frame) frame->SetCardWidget(w);
                // From here on the layer holds the frame.
                m_PendingFrame = nullptr;
                w->m_Flags |= KryCardWidget::kFlagAlwaysInput | KryCardWidget::kFlagExtendedTooltip;
                // Ends the sequence's own updates of the widget and its blocking of input, both
                // done in Update.
                m_Arrived = true;
                w->m_ScaleMod = 2.33f;
                m_Phase = 1;
                m_Progress = 0;
            }
            break;
        }
        case 1: {
            m_Progress += m_Speed * dt;
            // The speed grows with the distance covered, so the card drops slowly at first and
            // then ever faster. The floor of 0.01 keeps it moving while the progress is still 0.
            m_Speed = std::max(20 * m_Progress, 0.01f);
            // Shrinks from 2.33 to 1, with 1.665 half way. The progress may run past 1 in the last
            // step, so it is capped.
            w->m_ScaleMod = 1 + 1.33f * (1 - std::min(m_Progress, 1.0f));
            if (!m_Dust.Get())
                if (Vek::RefPtr<Vek::EffectInstObj> dust = MakeEffect("effects\\card_identified_dust.vek", "dust_fx")) {
                    if (card && card->m_CurrentVariant && card->m_CurrentVariant->GetRarity() == 2)
                        dust->m_Scale = {0.75f, 0.75f};
                    m_Dust.Reset(dust.Get());
                    m_Behind.push_back(dust);
                }
            const f32 p = std::min(m_Progress, 1.0f);
            // The glows spread as the card falls, the main one to 6 times its size and the rare
            // one to 3, and are stopped at three quarters so they thin out by the landing.
            if (Vek::EffectInstObj* glow = m_Glow.Get()) glow->m_Scale = {1 + 5 * p, 1 + 5 * p};
            if (Vek::EffectInstObj* rare = m_RareGlow.Get()) rare->m_Scale = {1 + 2 * p, 1 + 2 * p};
            if (p > 0.75f) {
                Stop(m_Glow.Get());
                Stop(m_RareGlow.Get());
            }
            if (m_Progress >= 1) {
                // The landing shakes the frame, twice as long and half again as strong for a card
                // of rarity 2.
                if (frame) frame->StartShake(IsRareReveal() ? 1.5f : 0.75f, IsRareReveal() ? 24.0f : 16.0f);
                m_Phase = 2;
                m_Progress = 0;
                // Render stops drawing the card itself from now on and leaves it to the frame,
                // which holds the widget.
                m_DustDone = true;
                m_Speed = 1;
                ReleasePostProcess();
            }
            break;
        }
        case 2:
            m_Progress += m_Speed * dt;
            if (m_Progress >= 1) {
                // A card shown in its current variant shows as new in the collection.
                if (card && !w->m_Variant.Get()) {
                    card->SetVariantSeen(false, nullptr);
                    if (KryCharacter* hero = Hero()) hero->HasUnseenCard();
                }
                w->m_Flags &=
                    ~(KryCardWidget::kFlagLevelTint | KryCardWidget::kFlagHoverGlow | KryCardWidget::kFlagAvailable |
                      KryCardWidget::kFlagBarFull | KryCardWidget::kFlagSelect);
                m_Phase = 3;
                m_Progress = 0;
                // At 0.85 per second the next phase lasts a little under 1.2 seconds.
                m_Speed = 0.85f;
                if (Vek::EffectManager* manager = Vek::EffectManager::Get())
                    if (Vek::ParticleEffect* effect =
                            manager->GetEffect(VekString("effects\\card_identify_spark.vek"), false)) {
                        m_Spark = std::make_unique<Vek::EffectInstanceBase>();
                        m_Spark->SetEffect(effect);
                    }
            }
            break;
        case 3:
            m_Progress = std::min(m_Progress + m_Speed * dt, 1.0f);
            // The title waits for the first fifth and then eases in: progress 0.6 gives (0.6 -
            // 0.2) / 0.8 = 0.5, half uncovered.
            w->m_TitleRevealed = E(std::clamp((m_Progress - 0.2f) / 0.8f, 0.0f, 1.0f));
            m_SparkProgress = E(m_Progress);
            // Stopped early so that its last particles fade while the title finishes.
            if (m_Progress > 0.8f) Stop(m_Spark.get());
            if (m_Progress >= 1) {
                m_Phase = 4;
                m_Progress = 0;
                m_Speed = 1;
            }
            break;
        case 4:
        case 5:
        case 6:
            // Waits: a second, a quarter, a third.
            m_Progress += m_Speed * dt;
            if (m_Progress >= 1) {
                ++m_Phase;
                m_Progress = 0;
                m_Speed = m_Phase == 5 ? 4.0f : m_Phase == 6 ? 3.0f : 1.0f;
            }
            break;
        default:
            // Update waits for this count to pass 1 before it ends the sequence. The count is
            // raised in the Log call's own argument, so the two belong together.
            if (m_FinishFrames < 2) Vek::Log(Vek::kLogInfo, "Finished incremented %d", ++m_FinishFrames);
            break;
    }
}

// Effects follow the centre of the card, which moves with the flight and later with the shaking
// frame.
void KryGuiIdentifyCardSequence::MoveEffects() {
    KryCardWidget* w = m_Widget.Get();
    if (!w) return;
    const Vek::Point3D_f32 at{m_CardPos.m_X + w->m_Position.m_X, m_CardPos.m_Y + w->m_Position.m_Y, 0};
    for (Vek::EffectInstObj* fx : {m_Dust.Get(), m_Glow.Get(), m_RareGlow.Get()})
        if (fx) fx->SetPosition(at);
    // Glows that stopped and have no particles left go.
    auto gone = [](const Vek::RefPtr<Vek::EffectInstObj>& fx) { return !Alive(fx.Get()); };
    std::erase_if(m_Behind, gone);
    std::erase_if(m_InFront, gone);
}

bool KryGuiIdentifyCardSequence::Update(VekTime dt) {
    // RemoveFromParents below may drop the last other reference, so the sequence holds itself
    // until it returns.
    Vek::RefPtr<KryGuiIdentifyCardSequence> self(this);
    KryGUICardDiscoFrame* frame = GetFrame();
    // A missing frame means it was closed before the end. The destructor then identifies a card
    // from the identify panel that is still waiting.
    if (!frame || !m_Widget) {
        Vek::Log(Vek::kLogInfo, "No card disco window, user clicked fast. Deleting sequence.");
        RemoveFromParents();
        return false;
    }
    // Worked out before the step for the widget's own update, and again after it, because the step
    // may change the phase or progress.
    m_CardPos = GetCardPosition();
    if (!m_Arrived) m_Widget->UpdateAt(dt * 0.5f, m_CardPos.m_X, m_CardPos.m_Y, m_CardPos.m_Z);
    StepPhase(dt, frame);
    // Waits until dust and glows have run out, since they go with the sequence and would vanish in
    // mid-air.
    if (m_Phase >= 7 && m_FinishFrames > 1 && !Alive(m_Dust.Get()) && !Alive(m_Glow.Get()) &&
        !Alive(m_RareGlow.Get())) {
        Vek::Log(Vek::kLogInfo, "Releasing");
        RemoveFromParents();
        return false;
    }
    m_CardPos = GetCardPosition();
    if (m_Spark) {
        if (frame->m_State == Vek::kFrameDisappearing) Stop(m_Spark.get());
        const KryCardWidget* w = m_Widget.Get();
        const f32 hw = w->m_Size.m_X * w->m_ScaleMod / 2, hh = w->m_Size.m_Y * w->m_ScaleMod / 2;
        const f32 cx = m_CardPos.m_X + w->m_Position.m_X, cy = m_CardPos.m_Y + w->m_Position.m_Y;
        const f32 t = m_SparkProgress, u = 1 - t;
        // The spark runs along a quadratic curve over the card's top edge, from 7 inside the left
        // side to 7 inside the right. It starts and ends 25 below the top and is 19 below it in
        // the middle, where x is the card's centre.
        const f32 sx = u * u * (cx - hw + 7) + 2 * u * t * cx + t * t * (cx + hw - 7);
        const f32 sy = u * u * (cy - hh + 25) + 2 * u * t * (cy - hh + 13) + t * t * (cy - hh + 25);
        m_Spark->Update(dt, 0, sx, sy, 0, 1.0f);
    }
    MoveEffects();
    for (auto& fx : m_Behind) fx->Update(dt);
    for (auto& fx : m_InFront) fx->Update(dt);
    m_LastCardPos = {m_CardPos.m_X, m_CardPos.m_Y};
    if (!m_Arrived) {
        Vek::InputState& in = Vek::Root::Get()->GetInput();
        // During the flight no click may reach the windows behind; the block is lifted at the end
        // of the frame and set again by the next update.
        in.m_InputBlocked = 1;
        in.m_UnblockAtEndOfFrame = 1;
    }
    return true;
}

bool KryGuiIdentifyCardSequence::Render(VekTime dt) {
    KryCardWidget* w = m_Widget.Get();
    if (!w) return true;
    // The world behind darkens and blurs while the card flies in, and clears as it settles.
    const f32 t = m_Phase == 0 ? E(m_Progress) : m_Phase == 1 ? E(1 - std::min(m_Progress, 1.0f)) : 0.0f;
    Vek::Graphics::SetBlendMode(1);
    if (m_BlocksPostProcess && Vek::Graphics::AreShadersSupported()) {
        // What was drawn so far is flushed first, so that the effect covers it and not the card
        // drawn below.
        Vek::Graphics::FlushBatch();
        Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, t);
        Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSeparableBlur, t);
        Vek::Graphics::SetPostProcessColor(Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF404040u), t).m_Value);
        Vek::Graphics::EndPostProcess();
    } else if (t > 0) {
        // Without shaders a black sheet stands in for the blur, up to alpha 128 at full strength
        // and 64 half way.
        Vek::Graphics::FillScreen(true, 0, u32(128 * E(t)) << 24);
    }
    for (auto& fx : m_Behind) fx->Render(dt);
    Vek::Graphics::SetBlendMode(1);
    // The order makes the layers: effects behind, the card, effects in front. The blend mode is
    // set again after each list because the effects may change it.
    if (!m_DustDone) w->DrawCard(m_CardPos, 1.0f, nullptr);
    for (auto& fx : m_InFront) fx->Render(dt);
    Vek::Graphics::SetBlendMode(1);
    if (m_Spark && m_Spark->GetEffect()) {
        m_Spark->FlushPendingUpdate(0, 0, 0, 0, 1.0f);
        Vek::Graphics::SetBlendMode(1);
    }
    return true;
}

// Shows a card found in play, growing from a fifth of its size at x, y. Returns false, with
// nothing shown, when there is no layer or the object is not a card. A null variant means the
// card's current one is shown.
bool KryRevealFoundCard(Vek::Object* card, Vek::Object* variant, f32 x, f32 y, bool unidentified) {
    auto layerOf = KryGetGameHooks().m_HudLayer;
    Vek::AppObject* layer = layerOf ? layerOf() : nullptr;
    IKryCard* shown = KryAsCard(card);
    if (!layer || !shown) return false;
    Vek::RefPtr<KryCardWidget> widget(new KryCardWidget(VekString("tmp_card_wdgt"), x, y, 0));
    // The screen location also tells the sequence that the card does not come from the identify
    // panel, so no price is taken.
    widget->SetLocation(KryCardWidget::kLocationScreen);
    widget->m_Flags &= ~KryCardWidget::kFlagPickUp;
    widget->SetType(KryCardWidget::kTypeCard);
    widget->SetCard(shown);
    widget->SetVariant(Vek::VekCast<KryCardVariant>(variant));
    Vek::RefPtr<KryGuiIdentifyCardSequence> sequence(
        new KryGuiIdentifyCardSequence(widget.Get(), 0, 0, 0, unidentified, true));
    layer->InsertObject(sequence.Get(), VEK_GROUP_DEFAULT, 0);
    return true;
}

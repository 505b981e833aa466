/*
 * Plays a card's upgrade as a timed sequence and applies the real upgrade at one point inside it.
 * Update runs the step of the current stage, and when that step reports it is done, SetStage moves
 * on and carries the leftover time into most stages. The steps only move widgets, spawn bolts and
 * effects and set decaying values such as m_Pulse and m_Flash; Render turns these into the
 * darkened background, the shakes and the layered drawing. Gold, runes and card level change only
 * in UpgradeCard, which entering kSettle calls. Stages must be entered in order, because skipping
 * walks through the same SetStage calls to reach the upgrade and the clean-up.
 */
#include "game/gui/cards/kry_gui_upgrade_card_sequence.h"

#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/cards/kry_cards_save.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/cards/kry_gui_fuse_card_sequence.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "launcher/core/lum_achiev_manager.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryGUIUpgradeCardSequence, "KryGUIUpgradeCardSequence",
                    Vek::ClassSpec<KryGUIUpgradeCardSequence>().Base<Vek::AppObject>())

namespace {

constexpr u32 kAchievGoldOnCards = 41;
constexpr const char* kConfirmFrameClass = "KryGUIConfirmUpgradeFrame";

// Ease-in-out on [0, 2] and the back ease-out.
f32 Quad(f32 x) { return x < 1 ? 0.5f * x * x : -0.5f * ((x - 1) * (x - 3) - 1); }
// Runs from 0 at x = 0 to 1 at x = 1 but overshoots on the way, peaking at about 1.1 near x =
// 0.58, so whatever it moves swings a little past its goal and comes back. Callers clamp x to at
// most 1.
f32 Back(f32 x) { return (x - 1) * (x - 1) * (2.70158f * (x - 1) + 1.70158f) + 1; }
f32 Clamp01(f32 t) { return std::clamp(t, 0.0f, 1.0f); }

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

void PlaySound(const char* file, f32 pitch = 1.0f) {
    if (!Vek::Audio::IsAvailable()) return;
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString(file), 1.0f, 0.0f, pitch, 0, 0);
}

// Gives null when there is no effect manager, so callers test the result before inserting it.
Vek::RefPtr<Vek::EffectInstObj> MakeEffect(const char* path, const char* name, const Vek::Point3D_f32& at) {
    Vek::EffectManager* fx = Vek::EffectManager::Get();
    return Vek::RefPtr<Vek::EffectInstObj>(
        fx ? fx->CreateObjInstance(VekString(path), VekString(name), at.m_X, at.m_Y, at.m_Z, true, false) : nullptr);
}

// An upgrade confirmation (of the NPC window's library) is open in the HUD layer.
bool ConfirmationOpen() {
    // If the class or the HUD layer can't be found the answer is no, so the sequence starts
    // instead of waiting forever.
    Vek::Class* cls = Vek::Class::FindClassQuietly(kConfirmFrameClass);
    auto layerOf = KryGetGameHooks().m_HudLayer;
    Vek::AppObject* layer = layerOf ? layerOf() : nullptr;
    if (!cls || !layer) return false;
    return layer->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE) != nullptr;
}

}  // namespace

// Missing card, variant or game also gives 0, so a cost of 0 alone doesn't prove that the card is
// at the top. States 0 to 3 can be raised; a negative price is lifted to 0.
s32 KryGUIUpgradeCardSequence::UpgradeCost(const KryCardWidget* target) {
    const KryCard* card = target ? target->GetCard() : nullptr;
    const KryCardVariant* v = card ? card->GetCurrentVariant() : nullptr;
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    // The state is tested before the price lookup, so no price is asked for a level above the top
    // one.
    if (!v || !game || v->GetState() > 3) return 0;
    return std::max(0, game->GetCardUpgradeCost(v->GetRarity(), v->GetState()));
}

KryGUIUpgradeCardSequence::KryGUIUpgradeCardSequence(const Vek::Point3D_f32& offset, const Vek::Point3D_f32& runeOffset,
                                                     KryCardWidget* target, KryCardWidget* const* runes)
    : Vek::AppObject(VekString("upgrade")), m_Offset(offset) {
    SetGroupCount(4);
    // The base class is given pointers to the member groups, so this object has to detach them
    // itself in the destructor.
    for (u32 g = 0; g < 4; ++g) SetGroup(g, &m_Groups[g]);
    m_Skin = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    m_Target = target;
    if (target) m_Home = target->m_Position;
    const KryCard* card = target ? target->GetCard() : nullptr;
    const KryCardVariant* v = card ? card->GetCurrentVariant() : nullptr;
    const u8 state = v ? v->GetState() : 0;
    // The state read here is the one before the upgrade. The last step, from 3 to 4, therefore
    // gets the double strength, which scales shakes, bolt rates and impacts.
    m_Strength = state >= 3 ? 1.4f : 0.7f;
    m_SettleTime = state > 3 ? 3.8f : 2.4f;
    m_FadeTime = state > 3 ? 1.7f : 1.2f;
    for (u32 i = 0; runes && i < 4; ++i)
        if (runes[i]) {
            Input in;
            in.m_Widget = runes[i];
            m_Inputs.push_back(in);
        }
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    // Shuffles the runes, so the order in which they fly in differs from run to run. From here on
    // the index in m_Inputs is the flight order.
    for (size_t i = m_Inputs.size(); i > 1; --i) std::swap(m_Inputs[i - 1], m_Inputs[random.NextBelow(u32(i))]);
    const Vek::Point3D_f32 centre{m_Home.m_X + m_Offset.m_X, m_Home.m_Y + m_Offset.m_Y + 20, 0};
    for (Input& in : m_Inputs) {
        KryCardWidget* w = in.m_Widget.Get();
        // The runes' offset is added into their positions for good, so later code treats them as
        // screen places. The target keeps its page position and needs m_Offset added each time, as
        // TargetAt does.
        w->m_Position = {w->m_Position.m_X + runeOffset.m_X, w->m_Position.m_Y + runeOffset.m_Y, 0};
        in.m_Start = w->m_Position;
        const f32 dx = in.m_Start.m_X - centre.m_X, dy = in.m_Start.m_Y - centre.m_Y;
        const f32 d = std::sqrt(dx * dx + dy * dy);
        // The pull-back point lies 100 units further out on the line from the centre through the
        // rune. With dx = 300 and dy = 400, d is 500 and k is 1.2, giving an offset of (360, 480),
        // which is 600 long. A rune exactly on the centre has no direction and stays where it is.
        const f32 k = d > 0 ? (d + 100) / d : 1;
        in.m_Back = {centre.m_X + dx * k, centre.m_Y + dy * k, 0};
    }
    // A shared counter, so this request must be given back exactly once; m_HoldsBackground
    // remembers that it is still owed.
    ++Vek::Graphics::PostProcessRequests;
    m_HoldsBackground = true;
}

KryGUIUpgradeCardSequence::~KryGUIUpgradeCardSequence() {
    // The target widget outlives the sequence when others hold it, so its turn and scale are put
    // back even if the sequence is destroyed halfway.
    if (KryCardWidget* t = m_Target.Get()) {
        t->m_TurnFactor = 0;
        t->m_ScaleMod = 1.0f;
    }
    ReleaseBackground();
    // m_Groups is destroyed before the base class, which still has the pointers set in the
    // constructor, so they are dropped here first.
    SetGroupCount(0);
}

// Called both on entering kFade and from the destructor; the flag makes the second call do
// nothing, so the counter isn't lowered twice.
void KryGUIUpgradeCardSequence::ReleaseBackground() {
    if (!m_HoldsBackground) return;
    m_HoldsBackground = false;
    --Vek::Graphics::PostProcessRequests;
}

bool KryGUIUpgradeCardSequence::IsDone() const {
    const Vek::EffectInstObj* dust = m_Dust.Get();
    // The dust is held weakly: once it is gone, or if it was never made, only the stage counts. A
    // finished effect with particles left still delays the end.
    return m_Stage == kFinished && !(dust && (!dust->IsFinished() || dust->GetParticleCount() > 0));
}

Vek::Point3D_f32 KryGUIUpgradeCardSequence::TargetAt() const {
    const KryCardWidget* t = m_Target.Get();
    const Vek::Point3D_f32 p = t ? t->m_Position : m_Home;
    return {p.m_X + m_Offset.m_X, p.m_Y + m_Offset.m_Y, p.m_Z + m_Offset.m_Z};
}

void KryGUIUpgradeCardSequence::SetStage(s32 stage) {
    m_Stage = stage;
    KryCardWidget* t = m_Target.Get();
    switch (stage) {
        case kRise: m_Time = 0; break;
        // Subtracting the stage's length instead of zeroing keeps the surplus of a frame: a rise
        // that ends at 3.02 starts the joining at 0.02.
        case kJoin: m_Time -= 3; break;
        case kSettle:
            // Must come before UpgradeCard, which empties m_Inputs. With three runes the joining
            // took 6 seconds, so 6.03 becomes 0.03; after the clearing nothing would be
            // subtracted.
            m_Time -= 2.0f * f32(m_Inputs.size());
            UpgradeCard();
            break;
        case kFade:
            m_Fade = 0;
            m_Time -= m_SettleTime;
            ReleaseBackground();
            // A skipped animation can arrive here with the card still raised and enlarged, so both
            // are set outright.
            if (t) {
                t->m_ScaleMod = 1.0f;
                t->m_Position = m_Home;
            }
            break;
        default:
            m_Time = 0;
            if (t && t->m_Highlight < 0) t->m_Highlight = 1.0f;
            break;
    }
}

// All checks come before the first change, so a refusal leaves card, gold and runes untouched
// while the animation plays on. A failed save is only logged and the upgrade in memory stands.
void KryGUIUpgradeCardSequence::UpgradeCard() {
    if (m_Upgraded) return;
    KryCardWidget* t = m_Target.Get();
    KryCard* card = t ? t->GetCard() : nullptr;
    KryCardVariant* v = card ? card->GetCurrentVariant() : nullptr;
    KryCharacter* hero = Hero();
    if (!v || !hero) return;
    // Taken before the level changes, since the price depends on the current state.
    const s32 cost = UpgradeCost(t);
    // Widened to 64 bits so that the unsigned gold and the signed cost compare correctly.
    if (s64(hero->m_Gold) < cost) {
        Vek::Log(Vek::kLogError, "Upgrade card: not enough gold");
        return;
    }
    // Set only once the upgrade is certain; it then blocks a second payment.
    m_Upgraded = true;
    // An artifact in the bar whose higher level holds more mana than is free
    // goes back to the collection (the reserve counts against the maximum).
    const s32 slot = card->m_Slot;
    // Decided while the variant is still at its old level, because both reserve values are read
    // from it. With 100 mana and 80 reserved, 20 is free; going from 30 to 55 needs 25 more, so
    // the card leaves its slot.
    bool unslot = false;
    if (auto* artifact = Vek::VekCast<KryArtifactCard>(card); artifact && slot >= 0) {
        const s32 free = s32(hero->GetEffectiveMaxMana()) - s32(hero->m_ReservedMana);
        unslot = free < s32(artifact->GetNextLevelReserve(v)) - s32(artifact->GetLevelValue(v));
    }
    for (Input& in : m_Inputs)
        if (in.m_Widget) in.m_Widget->ConsumeRune();
    // Drops the references to the spent runes; Update and Render then find none left to move or
    // draw.
    m_Inputs.clear();
    PlaySound("sound_kry\\card_fuse_upgrade\\card_upgrade_anvil.ogg");
    const u8 state = u8(std::min(v->GetState() + 1, 4));
    card->SetVariantState(state, v);
    hero->m_Gold -= u32(cost);
    hero->UpdateSlotPurchaseHint();
    if (LumAchievManager::Exists()) LumAchievManager::Get()->AddProgress(kAchievGoldOnCards, cost);
    if (unslot) {
        KryCardWidget* bar = KryGetCardHooks().m_BarWidget ? KryGetCardHooks().m_BarWidget(slot) : nullptr;
        // The flying copy is launched while the bar widget still shows the card; only then are the
        // hero's slot and the widget emptied.
        if (bar) bar->LaunchFlyingCopy();
        hero->SetCardSlot(slot, nullptr, nullptr, 1.0f, false, false);
        if (bar) bar->SetCard(nullptr);
        Vek::Log(Vek::kLogInfo, "Upgrade card: card %u leaves slot %d, its mana no longer fits",
                 unsigned(card->GetCardId()), slot);
    }
    if (state == 4) t->m_Flags = (t->m_Flags & ~KryCardWidget::kFlagTooltip) | KryCardWidget::kFlagExtendedTooltip;
    if (KryGUICardsFrame* window = KryGUICardsFrame::Get()) window->Refresh();
    Vek::Log(Vek::kLogInfo, "Upgrade card: card %u to state %u for %d gold", unsigned(card->GetCardId()),
             unsigned(state), cost);
    // The card, the runes and the gold are kept at once.
    if (!KrySaveGameAfterCardChange()) Vek::Log(Vek::kLogError, "Upgrade card: the upgraded card was not saved");
}

void KryGUIUpgradeCardSequence::Impact(f32 s, bool last) {
    // Both start at 0.85 for strength 0.7 and at 1.2 for 1.4. Update lets the pulse run out at 4
    // per second, so 0.85 lasts about 0.21 seconds. While it is above 0, StepJoin starts no other
    // impact.
    m_Pulse = m_Flash = 0.5f * s + 0.5f;
    const Vek::Point3D_f32 at = TargetAt();
    if (last) {
        // The last impact shakes the card harder and longer: 0.85 + 0.7 = 1.55, which takes about
        // 1.2 seconds to fade.
        m_Flash += s;
        if (KryGUICardsFrame* window = KryGUICardsFrame::Get()) {
            window->m_ShakeDuration = 0.5f * s + 1;
            window->m_ShakeAmplitude = 25 * s + 25;
            window->m_ShakeProgress = 1;
        }
        const KryGameHooks& hooks = KryGetGameHooks();
        if (hooks.m_ShakeNpcWindow) hooks.m_ShakeNpcWindow(0.5f * s + 1, 25 * s + 25);
        if (hooks.m_ShakeTownCamera) hooks.m_ShakeTownCamera(0.5f * s + 1, 15 * s + 5);
    }
    if (Vek::RefPtr<Vek::EffectInstObj> bg = MakeEffect("effects\\card_upgrade_bg.vek", "puff", at)) {
        if (last) bg->m_PlaybackSpeed = 1 / s;
        InsertObject(bg.Get(), kGroupBack, 0);
    }
    const char* front = !last   ? "effects\\card_upgrade_fg.vek"
                        : s > 1 ? "effects\\card_upgrade_fg_big2.vek"
                                : "effects\\card_upgrade_fg_big.vek";
    if (Vek::RefPtr<Vek::EffectInstObj> fg = MakeEffect(front, "puff", at)) InsertObject(fg.Get(), kGroupFront, 0);
    ++m_Impacts;
}

// Picks one of the four corners or the centre at random, at the widget's present scale: 200 by 300
// at scale 1.5 puts the corners 150 and 225 from the centre. Each call draws anew, so points of
// one bolt may coincide. Without a widget the place itself is returned.
Vek::Point2D_f32 KryGUIUpgradeCardSequence::Anchor(const KryCardWidget* w, const Vek::Point3D_f32& at) const {
    const f32 s = w ? w->m_ScaleMod : 1.0f;
    const f32 hw = (w ? w->m_Size.m_X : 0) * s / 2, hh = (w ? w->m_Size.m_Y : 0) * s / 2;
    const Vek::Point2D_f32 corners[5] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {0, 0}};
    const Vek::Point2D_f32 c = corners[Vek::GetRandomEngine().NextBelow(5)];
    return {at.m_X + c.m_X, at.m_Y + c.m_Y};
}

// The timer counts down at the given rate, so doubling the rate halves the gaps between bolts. It
// starts at 0, which makes the first call fire at once.
void KryGUIUpgradeCardSequence::CardLightning(VekTime dt, f32 rate) {
    m_CardBoltTimer -= rate * f32(dt);
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    // A loop, since a long frame may owe several bolts. The added 0.01 guarantees progress even
    // when the random part is 0.
    while (m_CardBoltTimer <= 0) {
        m_CardBoltTimer += random.NextFloat01() * 0.375f + 0.01f;
        const Vek::Point3D_f32 at = TargetAt();
        KryFireLightning(this, random.NextBool() ? kGroupBoltsBelow : kGroupBoltsAbove, 0.125f, 0.375f,
                         "sound_kry\\lightning\\lightning0.ogg", "sound_kry\\lightning\\lightning1.ogg",
                         Anchor(m_Target.Get(), at), Anchor(m_Target.Get(), at), Anchor(m_Target.Get(), at));
    }
}

void KryGUIUpgradeCardSequence::InputLightning(VekTime dt, Input& in, f32 rate) {
    in.m_BoltTimer -= rate * f32(dt);
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    while (in.m_BoltTimer <= 0) {
        in.m_BoltTimer += random.NextFloat01() * 0.375f + 0.01f;
        const Vek::Point3D_f32 at = in.m_Widget->m_Position;
        KryFireLightning(this, random.NextBool() ? kGroupBoltsBelow : kGroupBoltsAbove, 0.125f, 0.25f,
                         "sound_kry\\lightning\\lightning0.ogg", "sound_kry\\lightning\\lightning1.ogg",
                         Anchor(in.m_Widget.Get(), at), Anchor(in.m_Widget.Get(), at), Anchor(in.m_Widget.Get(), at));
    }
}

// One timer serves all runes, as only the rune whose turn it is sends these bolts. The middle
// point is halfway between the two ends.
void KryGUIUpgradeCardSequence::JoinLightning(VekTime dt, Input& in, f32 rate) {
    m_JoinBoltTimer -= rate * f32(dt);
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    while (m_JoinBoltTimer <= 0) {
        m_JoinBoltTimer += random.NextFloat01() * 0.2f + 0.01f;
        const Vek::Point2D_f32 from = Anchor(m_Target.Get(), TargetAt());
        const Vek::Point2D_f32 to = Anchor(in.m_Widget.Get(), in.m_Widget->m_Position);
        KryFireLightning(this, random.NextBool() ? kGroupBoltsBelow : kGroupBoltsAbove, 0.125f, 0.25f,
                         "sound_kry\\lightning\\lightning2.ogg", "sound_kry\\lightning\\lightning3.ogg", from,
                         {(from.m_X + to.m_X) / 2, (from.m_Y + to.m_Y) / 2}, to);
    }
}

bool KryGUIUpgradeCardSequence::StepRise(VekTime dt) {
    m_Time += f32(dt);
    KryCardWidget* t = m_Target.Get();
    m_Fade = Quad(2 * std::min(m_Time, 1.0f));
    // Over 1.5 seconds the card rises 100 units and grows to twice its size, a little beyond both
    // on the way because of the overshoot.
    const f32 b = Back(std::min(m_Time / 1.5f, 1.0f));
    m_BaseScale = 1 + b;
    if (t) {
        t->m_Position = {m_Home.m_X, m_Home.m_Y - 100 * b, m_Home.m_Z};
        t->m_TurnFactor = 2 * Back(std::min(m_Time / 3, 1.0f));
    }
    for (size_t i = 0; i < m_Inputs.size(); ++i) {
        Input& in = m_Inputs[i];
        // Each rune starts 0.1 seconds after the one before. The fourth starts at 0.4, arrives at
        // 1.4 when its bolts begin, and shakes fully from 2.1, well within the 3 seconds of the
        // stage.
        const f32 h = 0.1f * f32(i + 1);
        const f32 l = Back(Clamp01(m_Time - h));
        KryCardWidget* w = in.m_Widget.Get();
        w->m_ScaleMod = 1 + 0.5f * l;
        w->m_Position = {in.m_Start.m_X + (in.m_Back.m_X - in.m_Start.m_X) * l,
                         in.m_Start.m_Y + (in.m_Back.m_Y - in.m_Start.m_Y) * l, 0};
        in.m_Jitter = 20 * m_Strength * Clamp01(m_Time - 0.7f - h);
        if (m_Time - h >= 1) InputLightning(dt, in, m_Strength);
    }
    if (m_Time >= 1) CardLightning(dt, m_Strength);
    return m_Time >= 3;
}

bool KryGUIUpgradeCardSequence::StepJoin(VekTime dt) {
    m_Time += f32(dt);
    KryCardWidget* t = m_Target.Get();
    // Each rune has a slot of 2 seconds: k is the rune whose turn it is and u below is the time
    // inside its slot. At 4.5 seconds, k = 2 and u = 0.5.
    const size_t k = size_t(std::max(0.0f, m_Time / 2));
    // Catches runes whose slot ended before their own impact was played, as when a long frame
    // jumps from u = 1.8 into the next slot. The pulse test lets several missed runes share one
    // impact.
    for (size_t i = 0; i < std::min(k, m_Inputs.size()); ++i)
        if (m_Inputs[i].m_Active) {
            m_Inputs[i].m_Active = false;
            if (m_Pulse <= 0) Impact(m_Strength, false);
            if (m_Trail) m_Trail->Kill(0, 0.2f, true);
            m_Trail = nullptr;
        }
    // Also ends the stage at once when there are no runes, and guards the index below.
    if (k >= m_Inputs.size()) return true;
    Input& in = m_Inputs[k];
    KryCardWidget* w = in.m_Widget.Get();
    const f32 u = m_Time - 2 * f32(k);
    const Vek::Point3D_f32 at = TargetAt();
    if (t) {
        // The card turns towards the rune during the first 0.75 seconds, holds, and turns back
        // from 1.5 to 2. A rune 264 units to the left gives 2.25 at full lean. The base of 2 is
        // where StepRise left the turn, so nothing jumps.
        f32 lean = 1;
        if (u < 1)
            lean = Back(std::min(u / 0.75f, 1.0f));
        else if (u > 1.5f)
            lean = Quad(4 * (2 - u));
        t->m_TurnFactor = 2 + (at.m_X - w->m_Position.m_X) * 0.25f / 264 * lean;
    }
    if (u >= 1.5f) {
        if (!m_SwooshPlayed) {
            m_SwooshPlayed = true;
            PlaySound("sound_kry\\card_fuse_upgrade\\card_join_swoosh.ogg");
        }
        // Reaches 1 only at u = 2, so at the impact at 1.875 the rune has covered 0.875 of the way
        // and vanishes just short of the centre.
        const f32 e = Quad(std::min(4 * (u - 1.5f), 2.0f));
        w->m_Position = {in.m_Back.m_X + (at.m_X - in.m_Back.m_X) * e, in.m_Back.m_Y + (at.m_Y - in.m_Back.m_Y) * e, 0};
        // The upper limit matters: the impact clears m_Trail, and without it a new trail would
        // start in the rest of the slot.
        if (u < 1.875f && !m_Trail) {
            m_Trail = MakeEffect("effects\\card_upgrade_trail.vek", "trail", w->m_Position);
            if (m_Trail) InsertObject(m_Trail.Get(), kGroupBack, 0);
        }
        if (m_Trail) m_Trail->SetPosition(w->m_Position);
        // The scale falls from 1.5, where StepRise ended, to 0.75 at u = 1.75, then grows towards
        // 1.25 as the rune strikes.
        if (u < 1.75f)
            w->m_ScaleMod = 0.75f + 0.75f * Quad(8 * (1.75f - u));
        else
            w->m_ScaleMod = 0.75f + 0.5f * Quad(std::min(8 * (u - 1.75f), 2.0f));
        // m_Active limits this to one impact per rune, though the condition on u holds for the
        // rest of the slot.
        if (u >= 1.875f && in.m_Active && m_Pulse <= 0) {
            const bool last = k + 1 == m_Inputs.size();
            Impact(m_Strength, last);
            // Steps in semitones, the base being the twelfth root of 2, so each rune sounds
            // higher: pitches of 1, 1.09, 1.22 and 1.33.
            static const f32 kSteps[4] = {0, 1.5f, 3.5f, 5};
            const f32 pitch = std::pow(1.0594631f, k < 4 ? kSteps[k] : 0.0f);
            PlaySound("sound_kry\\card_fuse_upgrade\\card_join_impact.ogg", pitch);
            if (last) PlaySound("sound_kry\\card_fuse_upgrade\\card_join_impact_last.ogg", pitch);
            if (m_Trail) m_Trail->Kill(0, 0.2f, true);
            m_Trail = nullptr;
            in.m_Active = false;
            m_SwooshPlayed = false;
        }
    }
    CardLightning(dt, (std::min(u, 1.0f) + 1) * m_Strength);
    // Runes still waiting keep sparking, the one in turn at twice the rate; those already joined
    // have stopped.
    for (Input& other : m_Inputs)
        if (other.m_Active) InputLightning(dt, other, &other == &in ? 2 * m_Strength : m_Strength);
    if (u > 0.5f && u < 1.7f) JoinLightning(dt, in, m_Strength);
    return false;
}

bool KryGUIUpgradeCardSequence::StepSettle(VekTime dt) {
    m_Time += f32(dt);
    KryCardWidget* t = m_Target.Get();
    const f32 D = m_SettleTime, c = std::clamp(m_Time, 0.0f, D);
    // The bolt rate starts at D - 1 and drops to half of that over 2 seconds: from 1.4 to 0.7 when
    // D is 2.4.
    CardLightning(dt, (2 - std::min(c / 2, 1.0f)) * (D - 1) / 2);
    // Only the last second moves the card: it shrinks from 2 to 1, sinks the 100 units it rose,
    // and the background clears with it.
    if (c > D - 1) {
        const f32 e = Quad(2 * (c - D + 1));
        m_BaseScale = 2 - e;
        if (t) {
            t->m_Position = {m_Home.m_X, m_Home.m_Y - 100 * (1 - e), m_Home.m_Z};
            t->m_TurnFactor = 2 * c + 2;
        }
        m_Fade = 1 - e;
    }
    if (m_Time < D) return false;
    // At this moment the card is exactly back home, so the dust appears at its resting place. The
    // group owns the effect; m_Dust only watches it for IsDone.
    if (Vek::RefPtr<Vek::EffectInstObj> dust = MakeEffect("effects\\card_identified_dust.vek", "dust_fx", TargetAt())) {
        m_Dust.Reset(dust.Get());
        InsertObject(dust.Get(), kGroupBack, 0);
    }
    PlaySound("sound_kry\\card_fuse_upgrade\\card_landing_impact.ogg");
    return true;
}

bool KryGUIUpgradeCardSequence::Update(VekTime dt) {
    // Keeps the object alive until the method returns, even if something called from here drops
    // the last other reference.
    Vek::RefPtr<KryGUIUpgradeCardSequence> self(this);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    // Skipping enters each remaining stage in turn, so from kRise or kJoin it still passes kSettle
    // and upgrades; from kSettle or later the upgrade has already been tried and isn't repeated.
    // Keys do nothing while waiting for the confirmation.
    if (m_Stage < kFinished && m_Stage > kWaiting && in.IsAnyKeyPressed()) {
        Vek::Log(Vek::kLogDebug, "break animation");
        while (m_Stage < kFinished) SetStage(m_Stage + 1);
        in.BlockForFrame();
        return false;
    }
    in.BlockForFrame();
    bool done = true;
    switch (m_Stage) {
        case kWaiting: done = !ConfirmationOpen(); break;
        case kRise: done = StepRise(dt); break;
        case kJoin: done = StepJoin(dt); break;
        case kSettle: done = StepSettle(dt); break;
        case kFade:
            m_Time += f32(dt);
            if (m_Time < 0.34f) CardLightning(dt, m_FadeTime - 0.5f);
            done = m_Time >= m_FadeTime;
            break;
        default: break;
    }
    if (done) SetStage(std::min<s32>(m_Stage + 1, kFinished));
    // -1 marks a value that has run out, so the tests for above 0 treat it as idle.
    if (m_Pulse > 0 && (m_Pulse -= 4 * f32(dt)) <= 0) m_Pulse = -1;
    if (m_Flash > 0 && (m_Flash -= 4.0f / 3 * f32(dt)) <= 0) m_Flash = -1;
    if (KryCardWidget* t = m_Target.Get()) {
        const f32 p = m_Pulse > 0 ? m_Pulse : 0;
        // Rises and falls once as the pulse passes 0.5, where the card is 6.75 percent larger: a
        // base of 2 becomes 2.135.
        const f32 e = m_Pulse > 0 ? Quad(2 * (1 - std::fabs(2 * p - 1))) : 0;
        // Limited to the stages before kFade, otherwise it would overwrite the scale of 1 that
        // SetStage has just restored.
        if (m_Stage > kWaiting && m_Stage < kFade) t->m_ScaleMod = (0.0675f * e + 1) * m_BaseScale;
        t->UpdateAt(dt, m_Offset.m_X, m_Offset.m_Y, m_Offset.m_Z);
    }
    // No offset here, as the runes' positions already contain theirs.
    for (Input& input : m_Inputs)
        if (input.m_Active && input.m_Widget) input.m_Widget->UpdateAt(dt, 0, 0, 0);
    // Goes through a copy of the list, because an object may leave its group, or add another,
    // during its own update.
    for (auto& group : m_Groups)
        for (Vek::AppObject* obj : std::vector<Vek::AppObject*>(group.Members().begin(), group.Members().end()))
            obj->Update(dt);
    return true;
}

bool KryGUIUpgradeCardSequence::Render(VekTime dt) {
    KryHudWindow npc;
    if (!KryDungeonGame::Get().GetNpcWindow(npc) && !KryGUICardsFrame::Get()) return true;
    Vek::Graphics::SetBlendMode(1);
    // The post-process needs the request counted in the constructor. Without shaders a black fill
    // stands in, at most at half opacity: 128 when m_Fade is 1. After the release m_Fade is 0, so
    // neither branch darkens the screen.
    if (m_HoldsBackground && Vek::Graphics::AreShadersSupported()) {
        Vek::Graphics::FlushBatch();
        Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, m_Fade);
        Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSeparableBlur, m_Fade);
        Vek::Graphics::SetPostProcessColor(Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF404040u), m_Fade).m_Value);
        Vek::Graphics::EndPostProcess();
    } else if (m_Fade > 0) {
        Vek::Graphics::FillScreen(true, 0, u32(128 * Quad(2 * m_Fade)) << 24);
    }
    KryCardWidget* t = m_Target.Get();
    const Vek::Point3D_f32 at = TargetAt();
    if (t && m_Skin && t->m_ScaleMod > 1) {
        // The sprite follows the card's height: at scale 2, g is 1, so it is drawn 20 higher, at
        // size 2.5 and alpha 80. Near scale 1 it is smaller and denser, with alpha close to 160.
        const f32 g = t->m_ScaleMod - 1;
        const u32 alpha = u32(std::clamp(160 - 80 * g, 0.0f, 255.0f));
        m_Skin->DrawSprite(at.m_X, at.m_Y - 20 * g, 425, 0, 2 + 0.5f * g, 2 + 0.5f * g, 0,
                           Vek::Color((alpha << 24) | 0xFFFFFFu));
    }
    for (Vek::AppObject* obj : m_Groups[kGroupBoltsBelow].Members()) obj->Render(dt);
    for (Vek::AppObject* obj : m_Groups[kGroupBack].Members()) obj->Render(dt);
    Vek::Graphics::SetBlendMode(1);
    // Drawn from last to first, so the rune next in turn lies on top of those that wait.
    for (size_t i = m_Inputs.size(); i-- > 0;) {
        Input& in = m_Inputs[i];
        if (!in.m_Active || !in.m_Widget) continue;
        const f32 tt = m_Time, fi = f32(i);
        // The index shifts the noise so that the runes don't shake in step; truncation keeps the
        // shift in whole pixels.
        const f32 jx = std::trunc(Vek::PerlinNoise3D(19 * tt + 0.2f * fi, 5 * tt - 0.3f * fi, tt / 11) * in.m_Jitter);
        const f32 jy = std::trunc(Vek::PerlinNoise3D(23 * tt + 0.2f * fi, -7 * tt - 0.3f * fi, tt) * in.m_Jitter);
        in.m_Widget->DrawCard({jx, jy, 0}, 1.0f, nullptr);
    }
    if (t) {
        f32 jx = 0, jy = 0;
        // The card shakes only after an impact, by up to 30 units times the remaining flash, so
        // the shake dies away with it.
        if (m_Flash > 0) {
            const f32 tt = m_Time;
            jx = std::trunc(Vek::PerlinNoise3D(19 * tt + 0.11f, 5 * tt - 0.31f, tt / 11) * 30 * m_Flash);
            jy = std::trunc(Vek::PerlinNoise3D(23 * tt + 0.23f, -7 * tt - 0.37f, tt) * 30 * m_Flash);
        }
        t->DrawCard({m_Offset.m_X + jx, m_Offset.m_Y + jy, m_Offset.m_Z}, 1.0f, nullptr);
    }
    // These come after the card and the runes, so bolts of this group and the front puffs cover
    // them.
    for (Vek::AppObject* obj : m_Groups[kGroupBoltsAbove].Members()) obj->Render(dt);
    for (Vek::AppObject* obj : m_Groups[kGroupFront].Members()) obj->Render(dt);
    Vek::Graphics::SetBlendMode(1);
    return true;
}

/*
 * Plays the scene in which a boss blocks some of the character's cards: they come out of the
 * screen centre one by one, settle in rows, are marked as blocked and fly to their slots in the
 * lower bar. Update runs it in phases: 0 deals and marks the cards, 1 launches them together, 2
 * waits for the last landing and removes the sequence. Meanwhile each CardHolder goes through its
 * own states of appearing, waiting and flying. m_Flying lists the ids the sequence still draws
 * itself, from AddHolder until the landing.
 */
#include "game/hud/kry_gui_disable_card_sequence.h"

#include "engine/core/root/random.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_tutorial.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryGuiDisableCardSequence, "KryGuiDisableCardSequence",
                    Vek::ClassSpec<KryGuiDisableCardSequence>().Base<Vek::AppObject>())

namespace {

using namespace KryHud;

constexpr u32 kFlagsOff = 0x1918u | 0x380u;
constexpr u32 kTutorial = 130;

Vek::Point2D_f32 ScreenCentre() { return {ScreenW() / 2, ScreenH() / 2}; }

// Halfway between a and b, raised by 200 and moved sideways by dx.
Vek::Point2D_f32 Arc(Vek::Point2D_f32 a, Vek::Point2D_f32 b, f32 dx) {
    return {(a.m_X + b.m_X) / 2 + dx, (a.m_Y + b.m_Y) / 2 - 200};
}

// An effect handed to the HUD layer, which drops it once it has played out.
void HandToLayer(Vek::EffectInstObj* fx) {
    if (KryGUILayer* layer = KryGUILayer::Get(); layer && fx) layer->InsertObject(fx, KryGUILayer::kGroupObjects, 0);
}

}  // namespace

// ---- a card of the sequence ------------------------------------------------------------------

KryGuiDisableCardSequence::CardHolder::CardHolder(u32 cardId, s32 index, Vek::Point2D_f32 start,
                                                  Vek::Point2D_f32 target)
    : m_Texture(LoadTexture("textures\\gui_kry.tex")),
      m_Start(start),
      m_Control(Arc(start, target, 0)),
      m_Target(target),
      m_Position(start),
      m_Flight(-1.0f - 0.1f * f32(index)),
      m_CardId(cardId),
      m_Index(index) {
    m_Widget = new KryCardWidget(VekString("widget"));
    m_Widget->SetLocation(KryCardWidget::kLocationScreen);
    m_Widget->m_Flags &= ~kFlagsOff;
    m_Widget->m_ScaleMod = 1.0f;
    KryCharacter* ch = Character();
    // Without a character the widget gets no card; Render then draws no card and Launch sends the
    // holder to the screen centre.
    m_Widget->SetCard(ch ? ch->GetCardById(cardId) : nullptr);
}

KryGuiDisableCardSequence::CardHolder::~CardHolder() = default;

void KryGuiDisableCardSequence::CardHolder::Launch(KryGuiDisableCardSequence&) {
    m_State = kFlying;
    // A negative flight is a delay: card 0 leaves after 1 s, card 3 after 1.3 s, and each then
    // flies for one second.
    m_Flight = -1.0f - 0.1f * f32(m_Index);
    // Starts from where the card is now, so a launch never makes it jump.
    m_Start = m_Position;
    KryCard* card = m_Widget->GetCard();
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    KryCardWidget* slot = bar && card && card->GetSlot() >= 0 ? bar->FindSlotByCard(card) : nullptr;
    // A card without a slot in the bar flies to the screen centre, bends to the other side and
    // lands without the impact.
    m_NoSlot = slot == nullptr;
    if (slot) {
        // Usable cards stand 25 higher in the bar.
        const f32 lift = Vek::VekCast<KryUsableCard>(card) ? 25.0f : 0.0f;
        m_Target = {slot->m_Position.m_X, slot->m_Position.m_Y - lift};
    } else {
        m_Target = ScreenCentre();
    }
    m_Control = Arc(m_Start, m_Target, m_NoSlot ? -400.0f : 400.0f);
    // Without an effect manager m_Trail stays empty, and the landing then plays neither effect nor
    // sound.
    if (Vek::EffectManager* effects = Vek::EffectManager::Get())
        m_Trail = effects->CreateObjInstance(VekString("effects\\card_boss_disable_trail.vek"), VekString("trail"),
                                             m_Position.m_X, m_Position.m_Y, 0, false, false);
    // Gain between 0.75 and 1 and pitch between 0.9 and 1.1, so the swooshes of cards launched in
    // the same frame differ.
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    const f32 gain = 0.75f + 0.25f * rng.NextFloat01();
    PlaySound("sound_kry\\card_fuse_upgrade\\card_join_swoosh.ogg", gain, 0.9f + 0.2f * rng.NextFloat01());
}

void KryGuiDisableCardSequence::CardHolder::Update(f32 dt, KryGuiDisableCardSequence& sequence) {
    KryCard* card = m_Widget->GetCard();
    const bool blocked = card && card->IsBossBlocked();
    switch (m_State) {
        case kAppearing: {
            m_Appear = Rise(m_Appear, 1, dt);
            m_Scale = Back(m_Appear);
            // Fast at first and slowing down: at m_Appear = 0.5 the card is already 0.75 along the
            // curve.
            m_Position = Vek::QuadraticBezier(m_Start, m_Control, m_Target, m_Appear * (2 - m_Appear));
            if (m_Appear >= 1) {
                // Set to the target itself, so that no rounding from the curve remains.
                m_Position = m_Target;
                m_State = kWaiting;
            }
            m_Glow = Fall(m_Glow, 4, dt);
            break;
        }
        case kWaiting:
            // The blocked look comes in once the card is marked.
            if (blocked) {
                m_Fill = Rise(m_Fill, 2, dt);
                m_Lock = Rise(m_Lock, 8, dt);
                m_Mark = Rise(m_Mark, 8, dt);
            }
            break;
        case kFlying: {
            // Landed() is compared before and after the step, so the landing below runs in one
            // frame only.
            const bool before = Landed();
            m_Flight = std::min(1.0f, m_Flight + dt);
            // The lock fades and the glow rises only once the delay is over.
            if (m_Flight >= 0) {
                m_Lock = Fall(m_Lock, 8, dt);
                m_Glow = Rise(m_Glow, 4, dt);
                const f32 e = InOutQuad(m_Flight);
                // The eased value is squared, so the card starts slowly: at e = 0.5 it is a
                // quarter along the curve.
                m_Position = Vek::QuadraticBezier(m_Start, m_Control, m_Target, e * e);
            }
            if (!before && Landed()) {
                // From here on DrawsCard is false for this card and Render skips its holder.
                sequence.RemoveFlying(m_CardId);
                // A card that flew without its trail lands without the curse.
                if (m_Trail && !m_NoSlot && !m_ImpactDone) {
                    m_ImpactDone = true;
                    if (Vek::EffectManager* effects = Vek::EffectManager::Get()) {
                        Vek::RefPtr<Vek::EffectInstObj> fx(
                            effects->CreateObjInstance(VekString("effects\\card_daredevil_dest.vek"), VekString("impact"),
                                                       m_Position.m_X, m_Position.m_Y, 0, true, false));
                        HandToLayer(fx.Get());
                    }
                    // Forced: the cards land a tenth of a second apart, each a semitone up.
                    if (AudioAvailable())
                        Vek::SoundManager::Get()->PlaySound(VekString("sound_kry\\crd_curse_impact.ogg"), 1.0f, 0,
                                                            std::pow(1.0594631f, f32(m_Index)), 0, 0, true);
                }
                if (m_Trail) {
                    // The trail is ended but handed to the layer before the holder lets go of it,
                    // so that what is left of it can still play out.
                    m_Trail->Kill(0, 0, true);
                    HandToLayer(m_Trail.Get());
                    m_Trail = nullptr;
                }
            }
            break;
        }
        default: break;
    }
    if (m_Trail) {
        // During the delay the trail is updated but not moved, as the card stands still.
        if (m_Flight >= 0) m_Trail->m_Position = {m_Position.m_X, m_Position.m_Y, 0};
        m_Trail->Update(dt);
    }
}

void KryGuiDisableCardSequence::CardHolder::Render(VekTime dt) {
    if (m_Trail) m_Trail->Render(dt);
    KryCard* card = m_Widget->GetCard();
    if (!card) return;
    // The widget is placed in screen coordinates for DrawCard, while the overlays below rely on
    // the transform instead and are drawn at the origin.
    m_Widget->m_Position = {m_Position.m_X, m_Position.m_Y, 0};
    m_Widget->m_ScaleMod = m_Scale;
    m_Widget->DrawCard({0, 0, 0}, 1.0f, nullptr);
    // The glow and the blocked look in the card's space.
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // Moved first and scaled second, so the scale works around the card's own position and leaves
    // that position unchanged.
    Vek::Graphics::TranslateTransform(m_Position.m_X, m_Position.m_Y);
    Vek::Graphics::ScaleTransform(m_Scale, m_Scale);
    const Vek::Point3D_f32 origin{0, 0, 0};
    if (card->IsBossBlocked()) {
        m_Widget->DrawFillOverlay(origin, 1.0f, m_Fill, 1.0f);
        m_Widget->DrawBossLock(0, std::floor(255 * m_Mark), std::floor(255 * m_Lock));
    }
    m_Widget->DrawGlow(origin, WithAlpha(0xFF5030, m_Glow).m_Value);
    // Restores the caller's transform, or the next holder would be drawn relative to this card.
    Vek::Graphics::SetTransform(saved);
}

// ---- the sequence ----------------------------------------------------------------------------

KryGuiDisableCardSequence::KryGuiDisableCardSequence() : Vek::AppObject(VekString("disabler")) {}

KryGuiDisableCardSequence::~KryGuiDisableCardSequence() = default;

void KryGuiDisableCardSequence::Start(const std::vector<u32>& cardIds, KryDungObj* boss) {
    // A boss that is not a monster object leaves the source empty, and the caption is then not
    // drawn.
    m_Source.Reset(Vek::VekCast<KryMonsterObj>(boss));
    m_Pending = cardIds;
    m_Total = s32(cardIds.size());
    m_Clock = 0;
    m_RowCount = m_ColumnCount = 0;
    m_Origin = {ScreenW() * 0.65f, 300.0f};
    // Taken here because m_Pending shrinks as cards are dealt; the caption would otherwise shift
    // with it.
    m_Slots = s32(std::max(m_Holders.size(), cardIds.size()));
}

void KryGuiDisableCardSequence::RemoveFlying(u32 cardId) {
    m_Flying.erase(std::remove(m_Flying.begin(), m_Flying.end(), cardId), m_Flying.end());
}

bool KryGuiDisableCardSequence::DrawsCard(u32 cardId) const {
    return std::find(m_Flying.begin(), m_Flying.end(), cardId) != m_Flying.end();
}

// Each column missing from four moves the centre 60 to the left: four cards put it at the origin
// plus 180, two at plus 60.
Vek::TextRect KryGuiDisableCardSequence::GetCaptionRect() const {
    // Centred over the first row: four columns wide, fewer when fewer cards show.
    const f32 s = f32(std::clamp(m_Slots, 1, 4) - 4) * 60.0f;
    const f32 cx = m_Origin.m_X + 180 + s;
    return {cx - 200, m_Origin.m_Y - 20, cx + 200, m_Origin.m_Y + 40};
}

void KryGuiDisableCardSequence::Block(CardHolder* holder) {
    if (KryCard* card = holder ? holder->m_Widget->GetCard() : nullptr) card->SetBossBlocked(true);
}

// Deals one card from the end of m_Pending, so the ids appear in reverse order. The caller has to
// make sure that one is left.
void KryGuiDisableCardSequence::AddHolder() {
    const s32 shown = m_Total - s32(m_Pending.size());
    // Cards 0, 4, 8 and so on open a row. The row count goes up before it is used, so the first
    // row lies one step below the origin.
    if (shown % 4 == 0) {
        ++m_RowCount;
        m_ColumnCount = 0;
    }
    const Vek::Point2D_f32 target{m_Origin.m_X + f32(m_ColumnCount) * kColumnStep,
                                  m_Origin.m_Y + f32(m_RowCount) * kRowStep};
    const u32 id = m_Pending.back();
    Vek::RefPtr<CardHolder> holder(new CardHolder(id, s32(m_Holders.size()), ScreenCentre(), target));
    // A card is marked when the next one is dealt; the last one has no successor and is marked in
    // Update.
    if (!m_Holders.empty()) Block(m_Holders.back().Get());
    m_Holders.push_back(holder);
    m_Pending.pop_back();
    m_Flying.push_back(id);
    ++m_ColumnCount;
}

bool KryGuiDisableCardSequence::Update(VekTime dt) {
    // RemoveFromParents below may drop the last outside reference; this one keeps the object alive
    // until the call returns.
    Vek::RefPtr<KryGuiDisableCardSequence> hold(this);
    m_Clock += dt;
    if (m_Phase == 0) {
        m_CaptionAlpha = Rise(m_CaptionAlpha, 5, dt);
        if (!m_Pending.empty()) {
            // The clock restarts with every card, so after the last one it measures the pause
            // before the launch.
            if (m_Clock > 0.2f) {
                m_Clock = 0;
                AddHolder();
            }
        } else {
            // The last card is marked about half a second after it was dealt. At 1.2 s the phase
            // changes, and the test below launches in the same call. With no cards at all the
            // phases still run through to the end.
            if (m_Clock > 0.5f && m_Clock < 1.0f && !m_Holders.empty()) Block(m_Holders.back().Get());
            if (m_Clock > 1.2f) m_Phase = 1;
        }
    }
    if (m_Phase == 1 && m_Clock > 1.2f) {
        m_Launched = true;
        for (const Vek::RefPtr<CardHolder>& h : m_Holders) h->Launch(*this);
        m_Clock = 0;
        m_Phase = 2;
    } else if (m_Phase == 2) {
        m_CaptionAlpha = Fall(m_CaptionAlpha, 5, dt);
        // Tested before the holders are updated, so the last landing has played its effects in the
        // frame before the sequence goes. An empty list counts as landed.
        if (std::all_of(m_Holders.begin(), m_Holders.end(), [](const auto& h) { return h->Landed(); })) {
            if (KryTutorial* tutorial = KryTutorial::Get()) tutorial->Request(kTutorial, 0);
            m_Finished = true;
            RemoveFromParents();
            return false;
        }
    }
    for (const Vek::RefPtr<CardHolder>& h : m_Holders) h->Update(dt, *this);
    return true;
}

bool KryGuiDisableCardSequence::Render(VekTime dt) {
    KryMonsterObj* boss = m_Source.Get();
    // The boss may be gone while the sequence runs; only the caption needs it, and the cards go on
    // without it.
    if (Vek::Font* font = DrawerFont(1); font && boss && m_CaptionAlpha > 0) {
        const VekString caption = Format("dung_card_disabled", boss->GetName());
        font->RenderTextInRect(GetCaptionRect(), 0, Vek::kTextCenter | Vek::kTextCenterVertically, caption.c_str(),
                               WithAlpha(kCaptionRgb, m_CaptionAlpha));
    }
    // A card that landed shows in its slot.
    for (const Vek::RefPtr<CardHolder>& h : m_Holders)
        if (!h->Landed()) h->Render(dt);
    return true;
}

// Returns false, with nothing started, when there is no HUD layer or a sequence already exists.
bool KryStartCardDisableSequence(const std::vector<u32>& cardIds, KryDungObj* boss) {
    KryGUILayer* layer = KryGUILayer::Get();
    if (!layer || KryGuiDisableCardSequence::Get()) return false;
    Vek::RefPtr<KryGuiDisableCardSequence> sequence(new KryGuiDisableCardSequence());
    // Filled before it is inserted: an update with nothing pending would take the dealing for
    // finished.
    sequence->Start(cardIds, boss);
    layer->InsertObject(sequence.Get(), VEK_GROUP_DEFAULT, 0);
    return true;
}

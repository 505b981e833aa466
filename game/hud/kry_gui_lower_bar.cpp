/*
 * Builds the bar and keeps its ten slot widgets in step with the character's m_CardSlots, which
 * decide what card lies where. Code here that changes a slot writes the character first and the
 * widget second, and SyncSlotCards brings a lagging widget back in line. At a death,
 * DestroyCardsOnDeath notes a home slot or a lost mark on the surviving cards; ResetSlots later
 * refills the slots from those notes and wipes them. Hiding the bar also closes the windows that
 * go with it.
 */
#include "game/hud/kry_gui_lower_bar.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_events.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/sound.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_destroy_card_sequence.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "game/gui/look/kry_break_widget.h"
#include "game/hud/kry_death_screen.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_health_ball.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_mana_ball.h"

#include <algorithm>
#include <cstdio>

using namespace KryHud;

namespace {

void RegisterLowerBarProps(Vek::CppClass* c) {
    using L = KryGUILowerBar;
    c->AddGroupProperty(new Vek::GroupProperty("Objects", 0, L::kGroupOrbs, Vek::AppObject::StaticGetClass()));
    c->AddGroupProperty(new Vek::GroupProperty("Slots", 0, L::kGroupSlots, KryCardWidget::StaticGetClass()));
    c->AddGroupProperty(new Vek::GroupProperty("Gfx", 0, L::kGroupGfx, Vek::AppObject::StaticGetClass()));
    c->AddValueProperty(Vek::MakeGetSetProp<&L::GetExtraSlotsUnlocked, &L::SetExtraSlotsUnlocked>("ExtraSlotsUnlocked"));
    c->AddValueProperty(new Vek::MemberProp<u8>("Character", Vek::MemberOffset(&L::m_ClassSprite)));
    c->AddValueProperty(new Vek::MemberProp<u8>("RageLvl", Vek::MemberOffset(&L::m_RageRank)));
    c->AddValueProperty(new Vek::MemberProp<f32>("XPProgress", Vek::MemberOffset(&L::m_XpProgress)));
    c->AddFunctionProperty(new Vek::FunctionProperty<L>("Play Level Up", &L::PlayLevelUpProp));
    c->AddFunctionProperty(new Vek::FunctionProperty<L>("Toggle", &L::ToggleProp));
}

constexpr const char* kTiltEffect = "effects\\card_tilt_fx.vek";
constexpr const char* kLowHealthEffects[4] = {
    "effects\\low_health_overlay_top_fx.vek", "effects\\low_health_overlay_bot_fx.vek",
    "effects\\low_health_overlay_left_fx.vek", "effects\\low_health_overlay_right_fx.vek"};

KryCard* CardOf(Vek::Object* o) { return Vek::VekCast<KryCard>(o); }

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUILowerBar, "KryGUILowerBar",
                    Vek::ClassSpec<KryGUILowerBar>().ByName().Props(&RegisterLowerBarProps).Base<Vek::AppObject>())

KryGUILowerBar::KryGUILowerBar(const VekString& name, bool visible) : Vek::AppObject(name) {
    SetGroupCount(4);
    SetGroup(kGroupOrbs, &m_Orbs);
    SetGroup(kGroupSlots, &m_SlotGroup);
    SetGroup(kGroupGfx, &m_Gfx);
    SetGroup(kGroupDisappear, &m_DisappearFx);
    m_Texture = LoadTexture("textures\\gui_kry.tex");
    m_Font = LoadFont("fonts\\fontinsc28pt.vek_fnt");
    m_Wide = IsWideScreen();
    InsertObject(Vek::RefPtr<Vek::AppObject>(new KryGUIHealthBall("Health")).Get(), kGroupOrbs, 1);
    InsertObject(Vek::RefPtr<Vek::AppObject>(new KryGUIManaBall("Mana")).Get(), kGroupOrbs, 1);
    m_ExtraSlots = 0;
    m_LockedCoverAlpha = 1.0f;
    m_Visible = visible;
    for (KryHudEffect& fx : m_TiltFx) fx.Load(kTiltEffect, false);
    const s32 n = NarrowShift();
    const f32 W = ScreenW(), B = f32(UsableHeight());
    for (u32 i = 0; i < kSlots; ++i) {
        char id[16];
        std::snprintf(id, sizeof(id), "slot_%u", i);
        // Slots stand 99 pixels apart. With a width of 1920 and n = 0, slot 0 lies at x 530, slot
        // 3 at 827 and slot 9 at 1421. StartPadlock uses the same grid, so both must change
        // together.
        Vek::RefPtr<KryCardWidget> slot(new KryCardWidget(id, W + n - 1390 + 99.0f * i, B - 71));
        slot->m_Slot = u8(i);
        slot->m_BarSlot = s32(i);
        slot->SetLocation(KryCardWidget::kLocationBar);
        InsertObject(slot.Get(), kGroupSlots, 1);
    }
    m_Shown = visible ? 1.0f : 0.0f;
    m_ShowDuration = 0.6f;
    m_XpProgress = 0.5f;
    m_ClassSprite = 176;
    m_LevelUpGlowActive = true;
    m_DustFx.Load("effects\\slot_unlock_dust_fx.vek", false);
    m_ChargeTimer = m_RankUpTimer = m_BonusTimer = -1.0f;
    m_Tint = Vek::Color(0xFFFFFFFFu);
    m_Overlay = Vek::Color(0xFF000000u);
    // Three open slots count as no extra: five open give 2, all ten give 7. Without a character
    // the 0 set above stays.
    if (KryCharacter* ch = Character(); ch && ch->m_OpenCardSlots - 3 < 8) m_ExtraSlots = u8(ch->m_OpenCardSlots - 3);
    m_VapourHigh.Load("effects\\poisonous_vapour_high_fx.vek", false);
    m_Vapour.Load("effects\\poisonous_vapour_fx.vek", false);
    m_VapourWide.Load("effects\\poisonous_vapour_wide_fx.vek", false);
    for (u32 i = 0; i < 4; ++i) m_LowHealthFx[i].Load(kLowHealthEffects[i], true);
    m_LevelUpGlow.Load("effects\\lvl_up_show.vek", false);
    m_Hourglass.Load("effects\\mage_hourglass_leg.vek", false);
    Vek::Root::Get()->Log(Vek::kLogInfo, "KryGUILowerBar -> made (%s)", visible ? "shown" : "hidden");
}

KryGUILowerBar::~KryGUILowerBar() {
    if (m_Heartbeat && m_HeartbeatInstance) m_Heartbeat->Stop(m_HeartbeatInstance);
    // The base class holds pointers to groups that are members of this class. Members are
    // destroyed before the base destructor runs, so the groups must be let go here.
    ReleaseGroups(true);
}

KryGUIHealthBall* KryGUILowerBar::HealthBall() const { return KryGUIHealthBall::Get(); }

KryGUIManaBall* KryGUILowerBar::ManaBall() const { return KryGUIManaBall::Get(); }

// Null for an index past the end or a member of another class, so callers test the result. Index i
// means slot i because the constructor inserts the slots in order.
KryCardWidget* KryGUILowerBar::GetSlot(u32 i) const {
    return i < m_SlotGroup.Size() ? Vek::VekCast<KryCardWidget>(m_SlotGroup.Members()[i]) : nullptr;
}

// Counts the slots beyond the first three, so 7 opens all ten and 8 or more is ignored. A lower
// count makes the locked cover opaque again; 7 leaves its alpha alone.
void KryGUILowerBar::SetExtraSlotsUnlocked(const u8& value) {
    if (value >= 8) return;
    m_ExtraSlots = value;
    if (value != 7) m_LockedCoverAlpha = 1.0f;
}

// ---- show and hide ----------------------------------------------------------------------

void KryGUILowerBar::Show(f32 duration) {
    m_Visible = true;
    m_ShowDuration = duration;
    CheckLevelUp(true);
    m_LevelUpButtonAlpha = -5.0f;
}

// Closes the bar's windows and drops any held card, so that none stays open or in hand without the
// bar. A duration up to 0.001 counts as instant: the stats window is then released outright
// instead of being asked to close.
void KryGUILowerBar::Hide(f32 duration) {
    const bool instant = duration <= 0.001f;
    m_Visible = false;
    m_StatsOpen = m_CardsOpen = false;
    m_ShowDuration = duration;
    if (Vek::GUIFrame* stats = KryHudWindows::StatsWindow()) {
        if (instant)
            KryHudWindows::Release(stats);
        else
            stats->Close(false);
    }
    if (KryGUILayer* layer = KryGUILayer::Get()) {
        layer->UpdateLayout();
        layer->CloseCardsFrame(instant);
        layer->SetHeldCard(nullptr);
    }
    if (Vek::GUIFrame* levelUp = KryHudWindows::LevelUpWindow()) levelUp->Close(false);
    for (u32 i = 0; i < kSlots; ++i)
        if (KryCardWidget* w = GetSlot(i)) {
            w->CancelPendingMove();
            w->ResetTriggered();
        }
    m_LevelUpGlowActive = false;
}

void KryGUILowerBar::Toggle() {
    if (m_Visible) {
        Hide(1.0f);
        return;
    }
    m_Visible = true;
    m_ShowDuration = 1.0f;
    CheckLevelUp(true);
    m_LevelUpButtonAlpha = -5.0f;
}

bool KryGUILowerBar::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::ScreenChangedEvent::Kind)) Update(0);
    return true;
}

// ---- slot bookkeeping -------------------------------------------------------------------

void KryGUILowerBar::SyncSlotCards() {
    KryCharacter* ch = Character();
    for (u32 i = 0; i < kSlots; ++i) {
        KryCardWidget* w = GetSlot(i);
        if (!w) continue;
        Vek::Object* card = ch ? ch->m_CardSlots[i].Get() : nullptr;
        if (w->m_Card.Get() != card) w->SetCard(KryAsCard(card));
    }
}

// Compares the card's object, because m_Card holds that and an interface pointer can have another
// address. A null card finds nothing, not an empty slot.
KryCardWidget* KryGUILowerBar::FindSlotByCard(IKryCard* card) const {
    if (!card) return nullptr;
    for (u32 i = 0; i < kSlots; ++i)
        if (KryCardWidget* w = GetSlot(i); w && w->m_Card.Get() == card->GetCardObject()) return w;
    return nullptr;
}

void KryGUILowerBar::ReapplySlotCards() {
    KryCharacter* ch = Character();
    if (!ch) return;
    for (u32 i = 0; i < kSlots; ++i)
        if (IKryCard* card = KryAsCard(ch->m_CardSlots[i].Get())) card->SetSlot(s8(i));
}

// Shortens long waits and lengthens none: 3.0 becomes 0.25, while 0.1 stays.
void KryGUILowerBar::CapSlotTimers() {
    KryCharacter* ch = Character();
    if (!ch) return;
    for (f32& t : ch->m_SlotCooldowns) t = std::min(t, 0.25f);
}

// An artifact card in a slot reserves its mana cost unless it is blocked. The first pass blocks
// cards from slot 9 down until the rest fit the maximum; the second tries to bring one back. With
// 100 mana and costs 40, 40 and 30 in slots 0 to 2 the sum is 110, so slot 2 is blocked and 80
// stays reserved. It returns once the maximum reaches 110.
void KryGUILowerBar::UpdateArtifactReservations() {
    KryCharacter* ch = Character();
    if (!ch) return;
    auto reserved = [&]() {
        u32 sum = 0;
        for (const auto& s : ch->m_CardSlots)
            if (KryCard* c = CardOf(s.Get()); c && c->GetCardKind() == kKryArtifactCard && !c->m_ManaBlock)
                sum += c->GetManaCost();
        return sum;
    };
    auto canReserve = [&](KryCard* c) {
        // Both callers test a card whose block is off, so its cost is already in reserved() and is
        // added back here. Signed 64-bit values let the difference go below zero instead of
        // wrapping.
        const s64 cover = s64(ch->GetEffectiveMaxMana()) - s64(reserved()) + (c->m_ManaBlock ? 0 : c->GetManaCost());
        return cover >= s64(c->GetManaCost());
    };
    s32 lowestBlocked = 9;
    for (s32 i = s32(kSlots) - 1; i >= 0; --i) {
        KryCard* c = CardOf(ch->m_CardSlots[i].Get());
        if (!c || c->GetCardKind() != kKryArtifactCard) continue;
        if (!c->m_ManaBlock && !canReserve(c)) {
            c->m_ManaBlock = 1;
            PlaySound("sound_kry\\crd_disable.ogg");
            ch->UpdateGreenMana();
        }
        if (c->m_ManaBlock) lowestBlocked = i;
    }
    for (s32 i = 0; i <= lowestBlocked && i < s32(kSlots); ++i) {
        KryCard* c = CardOf(ch->m_CardSlots[i].Get());
        if (!c || c->GetCardKind() != kKryArtifactCard || !c->m_ManaBlock) continue;
        // The block is lifted on trial so that reserved() counts this card. If it doesn't fit, the
        // block goes back without a sound; if it does, the loop ends, so one call revives at most
        // one card.
        c->m_ManaBlock = 0;
        if (!canReserve(c)) {
            c->m_ManaBlock = 1;
            continue;
        }
        PlaySound("sound_kry\\crd_ass_art.ogg");
        ch->UpdateGreenMana();
        break;
    }
}

// Returns whether any slot held a card before the loss. Cards are destroyed in an open game with a
// freeplay level above 2: one at level 3, up to five from level 4.
bool KryGUILowerBar::DestroyCardsOnDeath() {
    KryCharacter* ch = Character();
    if (!ch) return false;
    bool anyCard = false;
    for (const auto& s : ch->m_CardSlots) anyCard |= s.Get() != nullptr;
    std::vector<s32> doomed;
    const KryFlexiGame* game = ch->GetOpenGame();
    if (game && game->m_FreeplayLevel > 2) {
        std::vector<s32> filled;
        for (u32 i = 0; i < kSlots; ++i)
            if (ch->m_CardSlots[i].Get()) filled.push_back(s32(i));
        Vek::RandomEngine& rng = Vek::GetRandomEngine();
        // Shuffles the filled slots, so the first count entries are a random draw without repeats.
        // NextBelow(i + 1) may give i itself, which leaves that entry in place.
        for (size_t i = 1; i < filled.size(); ++i) std::swap(filled[i], filled[rng.NextBelow(u32(i + 1))]);
        const size_t count = std::min<size_t>(game->m_FreeplayLevel == 3 ? 1 : 5, filled.size());
        doomed.assign(filled.begin(), filled.begin() + count);
    }
    // Home slot 11 marks a card whose slot was lost at an earlier death.
    constexpr u8 kLostSlot = 11;
    // With outOfSlots set, a marked card counts when it lies in no slot. The mark 11 is outside 0
    // to 9, so ResetSlots never matches it to a slot.
    auto markedLost = [&](bool outOfSlots) {
        for (u32 i = 0; i < ch->GetCardCount(); ++i)
            if (IKryCard* c = ch->GetCard(i); c && c->GetPreDeathSlot() == kLostSlot && (!outOfSlots || c->GetSlot() < 0))
                return true;
        return false;
    };
    KryDestroyCardSequence* sequence = nullptr;
    if (anyCard) {
        // Homes still noted here were not cleared by ResetSlots. They become lost marks, unless
        // some card already carries one. The s8 cast makes values from 128 up negative, and those
        // are left alone.
        if (!markedLost(false))
            for (u32 i = 0; i < ch->GetCardCount(); ++i)
                if (IKryCard* c = ch->GetCard(i); c && s8(c->GetPreDeathSlot()) >= 0) c->SetPreDeathSlot(kLostSlot);
        if (!doomed.empty()) {
            sequence = KryStartCardDestruction();
            if (KryGuiDeathScreen* screen = KryGuiDeathScreen::Get()) screen->m_Timer -= 1.5f + 0.2f * f32(doomed.size());
        }
    }
    // Read before the loop, which empties slots and writes marks itself and could change the
    // answer halfway.
    const bool pendingLost = markedLost(true);
    f32 delay = doomed.empty() ? 1.0f : 2.0f;
    for (u32 i = 0; i < kSlots; ++i) {
        IKryCard* card = KryAsCard(ch->m_CardSlots[i].Get());
        KryCardWidget* w = GetSlot(i);
        if (!card) continue;
        if (std::find(doomed.begin(), doomed.end(), s32(i)) != doomed.end()) {
            // Keeps the card alive after the slot and the widget let go of it, since the log line
            // still reads its id.
            Vek::RefPtr<Vek::Object> hold(card->GetCardObject());
            if (sequence)
                sequence->AddCard(CardOf(card->GetCardObject()), w ? w->m_Position : Vek::Point3D_f32{});
            ch->SetCardSlot(s32(i), nullptr, nullptr, 1.0f, true, false);
            if (w) w->SetCard(nullptr);
            Vek::Root::Get()->Log(Vek::kLogInfo, "KryGUILowerBar -> card %u lost at the death", card->GetCardId());
        } else {
            if (w) w->m_ReturnDelay = delay;
            card->SetPreDeathSlot(pendingLost ? kLostSlot : u8(i));
        }
        // Empty slots don't get here, so gaps add no delay: with none doomed, cards in slots 0 and
        // 4 get 1.0 and 1.25.
        delay += 0.25f;
    }
    if (KryGUILayer* layer = KryGUILayer::Get()) {
        if (Vek::GUIFrame* stats = KryHudWindows::StatsWindow()) stats->Close(false);
        layer->CloseCardsFrame(false);
        layer->UpdateLayout();
        layer->UpdateLayout();
    }
    return anyCard;
}

// Without restore this just wipes the notes on the cards. With it, all slots are emptied before
// the first is refilled, because the refill skips a slot that still holds a card.
void KryGUILowerBar::ResetSlots(bool restore) {
    KryCharacter* ch = Character();
    if (!ch) return;
    if (restore) {
        for (u32 i = 0; i < kSlots; ++i) {
            KryCardWidget* w = GetSlot(i);
            if (!ch->m_CardSlots[i].Get()) continue;
            if (w)
                if (Vek::RefPtr<Vek::EffectInstObj> fx{Vek::EffectManager::Get()->CreateObjInstance(
                        "effects\\card_disappear_fx.vek", "disappear", w->m_Position.m_X, w->m_Position.m_Y, 0, true,
                        false)}) {
                    InsertObject(fx.Get(), kGroupDisappear, 1);
                }
            ch->SetCardSlot(s32(i), nullptr, nullptr, 1.0f, true, false);
            if (w) w->SetCard(nullptr);
        }
        ch->UpdateGreenMana();
        f32 flyIn = -0.1f;
        for (u32 i = 0; i < kSlots; ++i)
            for (u32 c = 0; c < ch->GetCardCount(); ++c) {
                IKryCard* card = ch->GetCard(c);
                KryCardWidget* w = GetSlot(i);
                if (!card || card->GetPreDeathSlot() != i || !w || !ch->IsOpenSlot(s32(i)) || ch->m_CardSlots[i].Get()) continue;
                card->SetPreDeathSlot(KryCharacter::kNoSlot);
                ch->SetCardSlot(s32(i), card, w, flyIn, false, false);
                w->SetCard(card);
                // The cards placed get -0.1, -0.3, -0.5 and so on, which staggers their arrival.
                flyIn -= 0.2f;
                break;
            }
    }
    for (u32 c = 0; c < ch->GetCardCount(); ++c)
        if (IKryCard* card = ch->GetCard(c)) card->SetPreDeathSlot(KryCharacter::kNoSlot);
}

// Starts the break and its timers; m_ExtraSlots is not raised here. With two extra slots open
// m_PadlockSlot is 2 and x is W + n - 895, the place of slot 5 in the constructor's grid.
void KryGUILowerBar::StartPadlock() {
    m_Unlocking = true;
    m_PadlockSlot = m_ExtraSlots;
    // The padlock of the next extra slot breaks where the slot's number lay,
    // with its loading sound, and goes once it has broken.
    const f32 x = ScreenW() + f32(NarrowShift()) - 1093 + 99.0f * f32(m_PadlockSlot), y = f32(UsableHeight()) - 71;
    Vek::RefPtr<KryBreakWidget> padlock(
        new KryBreakWidget("breaking padlock", "textures\\gui_kry.tex", "textures\\gui_kry.tex", 555, 171, 2.0f, x, y));
    padlock->m_AutoRelease = true;
    padlock->PlayLockLoad();
    InsertObject(padlock.Get(), kGroupGfx, 1);
    m_UnlockDelay = 2.0f;
    m_UnlockProgress = 0;
}

void KryGUILowerBar::AddSlotPadTargets(Vek::PadEmuLayer* layer, Vek::Object* selected) {
    KryCharacter* ch = Character();
    KryGUILayer* hud = KryGUILayer::Get();
    if (!layer || !ch) return;
    bool first = true;
    for (s32 i = s32(ch->m_OpenCardSlots) - 1; i >= 0; --i) {
        KryCardWidget* w = GetSlot(u32(i));
        // An empty slot is a target just while a card is held, when there is something to put into
        // it.
        if (!w || (!ch->m_CardSlots[i].Get() && !(hud && hud->GetHeldCard()))) continue;
        const f32 x = w->m_Position.m_X, y = w->m_Position.m_Y;
        // The rightmost accepted slot reaches 700 pixels further right, to x + 740. The flag falls
        // after a target was added, so skipped slots don't use up the extension.
        layer->AddTarget(selected == w, std::uintptr_t(w), true, -1.0f, x, y, x - 40, y - 20,
                         x + 40 + (first ? 700.0f : 0.0f), y + 50, 1.0f, 1.0f);
        first = false;
    }
}

/*
 * Runs a timed vote between two card variants and shows its state in a frame. The constructor
 * prepares both candidate boxes and reads the voting time, StartVote fills the boxes, chat vote
 * events raise the counts, and UpdateAt counts the time down until ApplyResult picks the winner.
 * Both variants are in state 2 while the vote runs and in state 1 after it. m_Finished tells the
 * destructor whether there was a result or the grant has to be undone. The bot is reached through
 * game hooks, which may be unset.
 */
#include "game/gui/cards/kry_legendary_vote_frame.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/kry_gui_child.h"

#include <string>

const Vek::EventKind kKryChatVoteEvent{"ChatVote"};

VEK_IMPLEMENT_CLASS(KryLegendaryVoteFrame, "KryLegendaryVoteFrame",
                    Vek::ClassSpec<KryLegendaryVoteFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

constexpr const char* kFrameFile = "frames\\legendary_vote.proto_frm";

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

void Say(const VekString& text) {
    if (auto say = KryGetGameHooks().m_ChatBotSay) say(text);
}

// A missing hook or a negative voting time means that no bot runs; a time of 0 still counts as
// running.
bool BotRuns() {
    auto time = KryGetGameHooks().m_ChatBotVotingTime;
    return time && time() >= 0;
}

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

// The card holding the variant, or null.
KryCard* CardOf(Vek::Object* variant) {
    // A variant can have several parents, so the links are walked until one of them is a card. A
    // null variant skips the loop and gives null.
    for (Vek::ParentLink* link = variant ? variant->GetParentLinks() : nullptr; link; link = link->m_Next)
        if (auto* card = Vek::VekCast<KryCard>(link->m_Parent)) return card;
    return nullptr;
}

}  // namespace

KryLegendaryVoteFrame::KryLegendaryVoteFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    m_Size = {300, 200};
    if (!Import(0, VekString(kFrameFile)))
        Vek::Log(Vek::kLogWarning, "KryLegendaryVoteFrame -> %s could not be read", kFrameFile);
    SetName(name);
    CenterFrame();
    // Needs the widgets of the imported file, and must come before StartVote, which puts the cards
    // into the widgets made here.
    for (s32 i = 0; i < 2; ++i) SetupCandidate(i);
    if (auto enter = KryGetGameHooks().m_ChatBotEnterVote) enter(this);
    auto time = KryGetGameHooks().m_ChatBotVotingTime;
    // Without the hook this is -1. At 0 or below UpdateAt neither counts down nor applies a
    // result, so such a vote ends without a winner when the frame closes.
    m_Remaining = f32(time ? time() : -1);
}

KryLegendaryVoteFrame::~KryLegendaryVoteFrame() {
    // The closed callback runs after a finished vote only, not when the vote was broken off.
    if (m_Finished) {
        if (m_OnClosed) m_OnClosed();
    } else {
        // Closed before the result: the identified card stays unidentified, the granted legend goes.
        SetVariantState(0, 1);
        if (KryCardVariant* granted = m_Candidates[1].m_Variant.Get()) granted->RemoveFromParents();
    }
}

void KryLegendaryVoteFrame::SetupCandidate(s32 index) {
    Candidate& c = m_Candidates[index];
    c.m_Count = 0;
    // The names in the frame file count from 1: candidate 0 is in "vote_1".
    const std::string box = "vote_" + std::to_string(index + 1);
    Vek::GUIWidget* container = KryGuiChild<Vek::GUIWidget>(this, box.c_str());
    if (auto* votes = KryGuiChild<Vek::GUITextWidget>(container, "lbl_votes")) {
        votes->SetLabel(VekString("0"));
        c.m_Votes.Reset(votes);
    }
    Vek::GUIWidget* card = KryGuiChild<Vek::GUIWidget>(container, "card");
    if (!card) {
        Vek::Log(Vek::kLogError, "Legendary vote: failed to setup card %d", index);
        return;
    }
    Vek::RefPtr<KryCardWidget> widget(new KryCardWidget(VekString("card_widget")));
    widget->SetLocation(15);
    widget->m_Flags &= ~u32(0x1 | 0x8 | 0x800);
    if (Vek::GUIWidget* place = KryGuiChild<Vek::GUIWidget>(card, "card_placeholder")) {
        const Vek::Point3D_f32 p = place->GetPosition();
        const Vek::Point2D_f32 s = place->GetSize();
        // The card widget goes to the middle of the placeholder: one at x 10 with a width of 100
        // gives x 60. Position and size are read before the placeholder is removed.
        widget->SetPosition({p.m_X + s.m_X / 2, p.m_Y + s.m_Y / 2, p.m_Z});
        place->RemoveFromParents();
    }
    card->InsertObject(widget.Get(), VEK_GROUP_DEFAULT, 1, nullptr);
    // The candidate holds a weak pointer, so from here on the widget lives by its place in the
    // card container.
    c.m_Widget.Reset(widget.Get());
}

void KryLegendaryVoteFrame::SetVariantState(s32 index, u8 state) {
    KryCardVariant* variant = m_Candidates[index].m_Variant.Get();
    if (!variant) return;
    // The state is set before the two refreshes, so that the hero's counts and the card's charges
    // are worked out from the new state.
    variant->SetState(state);
    if (KryCharacter* hero = Hero()) hero->RefreshUnidentifiedCounts();
    if (KryCard* card = m_Candidates[index].m_Card.Get()) card->ClampCharges();
}

void KryLegendaryVoteFrame::StartVote(KryCardWidget* widget) {
    KryCharacter* hero = Hero();
    // Without a character nothing is granted and candidate 1 stays empty. The card is found
    // afterwards through the parents of the granted variant.
    auto* granted = Vek::VekCast<KryCardVariant>(hero ? hero->GrantLegend(Vek::GetRandomEngine()) : nullptr);
    StartVote(widget ? widget->GetCard() : nullptr, widget ? widget->m_Variant.Get() : nullptr, CardOf(granted),
              granted);
}

void KryLegendaryVoteFrame::StartVote(KryCard* card0, KryCardVariant* variant0, KryCard* card1,
                                      KryCardVariant* variant1) {
    KryCard* cards[2] = {card0, card1};
    KryCardVariant* variants[2] = {variant0, variant1};
    for (s32 i = 0; i < 2; ++i) {
        Candidate& c = m_Candidates[i];
        c.m_Card.Reset(cards[i]);
        c.m_Variant.Reset(variants[i]);
        if (KryCardWidget* w = c.m_Widget.Get()) {
            w->SetCard(cards[i]);
            w->SetVariant(variants[i]);
        }
        SetVariantState(i, 2);
    }
    // Comes after the loop because Describe reads the candidates filled there. The time is cut to
    // whole seconds: 59.7 is announced as 59.
    Say(Vek::FormatText(Text("network_chat_legend_vote_start"), 3, Describe(0), Describe(1),
                        std::to_string(s32(m_Remaining))));
}

VekString KryLegendaryVoteFrame::Describe(s32 index) const {
    VekString out;
    const Candidate& c = m_Candidates[index];
    // A card that no longer exists leaves the text empty.
    if (KryCard* card = c.m_Card.Get()) card->GetDescription(out, c.m_Variant.Get());
    return out;
}

void KryLegendaryVoteFrame::AddVote(s32 index) {
    if (index < 0 || index > 1) return;
    Candidate& c = m_Candidates[index];
    ++c.m_Count;
    if (Vek::GUITextWidget* votes = c.m_Votes.Get()) votes->SetLabel(VekString(std::to_string(c.m_Count)));
    // The count and its label change with or without a bot; just the chat message depends on it.
    // Index 0 is named "vote1" there.
    if (BotRuns())
        Say(Vek::FormatText(Text("network_chat_legend_vote"), 2, "vote" + std::to_string(index + 1), Describe(index)));
}

void KryLegendaryVoteFrame::ApplyResult() {
    Vek::Log(Vek::kLogTemporary, "voting ended");
    const bool tie = m_Candidates[0].m_Count == m_Candidates[1].m_Count;
    // A tie, 0 to 0 included, is settled by the lowest random bit. Otherwise the comparison itself
    // is the index: 3 votes to 5 gives 1, 5 to 3 gives 0.
    const s32 winner = tie ? (Vek::GetRandomEngine().Next() & 1u) : m_Candidates[1].m_Count > m_Candidates[0].m_Count;
    // Both variants leave the voting state before the callback gets the winner, so it receives a
    // variant in state 1.
    for (s32 i = 0; i < 2; ++i) SetVariantState(i, 1);
    if (m_OnWinner) m_OnWinner(m_Candidates[winner].m_Variant.Get());
    if (KryCardVariant* loser = m_Candidates[1 - winner].m_Variant.Get()) loser->RemoveFromParents();
    // From here on the destructor calls the closed callback and no longer takes candidate 1 off
    // its card. UpdateAt stops counting as well.
    m_Finished = 1;
    if (BotRuns())
        Say(Vek::FormatText(Text(tie ? "network_chat_legend_vote_tie" : "network_chat_legend_vote_winner"), 1,
                            Describe(winner)));
}

bool KryLegendaryVoteFrame::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Param == kCloseEvent)
        Close(false);
    else if (event.Is(kKryChatVoteEvent) && (event.m_Param == 0 || event.m_Param == 1))
        AddVote(event.m_Param);
    return true;
}

bool KryLegendaryVoteFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (m_Remaining > 0 && !m_Finished) {
        const f32 before = m_Remaining;
        m_Remaining -= f32(dt);
        // True just in the update that crosses 10 seconds, for example from 10.01 to 9.99, so the
        // message comes once. A vote that starts below 10 seconds goes without it.
        if (before >= 10 && m_Remaining < 10 && BotRuns())
            Say(Vek::FormatText(Text("network_chat_legend_vote_ending"), 1, "10"));
        if (m_Remaining <= 0) {
            // The result must be in place before the close, because the destructor treats an
            // unfinished vote as broken off.
            ApplyResult();
            Close(false);
        }
    }
    // An open game menu ends the vote without a result. The state check keeps Close from being
    // called again while the frame fades out.
    if (auto menu = KryGetGameHooks().m_InGameMenu; menu && menu() && m_State != Vek::kFrameDisappearing) Close(false);
    // One tooltip call compares both cards, placed at the frame's horizontal middle. The time is
    // held at 0 or more, since it can drop below zero in the last step or start at -1.
    if (m_State != Vek::kFrameDisappearing)
        if (KryCardWidget* first = m_Candidates[0].m_Widget.Get())
            first->ShowLegendaryVoteTooltip(m_Candidates[1].m_Widget.Get(), x + m_Position.m_X + m_Size.m_X / 2,
                                            y + m_Position.m_Y + 90, std::max(0.0f, m_Remaining));
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

bool KryLegendaryVoteFrame::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const bool result = Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    // The bot's bar again along the bottom of the screen, over the dimmed game.
    if (auto draw = KryGetGameHooks().m_ChatBotDrawStatus; draw && BotRuns()) {
        const Vek::Root* root = Vek::Root::Get();
        const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
        draw(0, h - 20, w, h);
    }
    return result;
}

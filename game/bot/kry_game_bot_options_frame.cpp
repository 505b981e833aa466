/*
 * Fills a window from a frame file, finds its widgets by name and lets them drive the chat bot.
 * The right panel stays, while the left panel is replaced when the tab changes, so the pointers to
 * its widgets are bound again each time. Button events reach OnEvent, which checks the input
 * before the start methods build options from the widgets, save them and replace the running bot.
 * UpdateAt polls the bot, and RefreshConnectionState turns what it finds into a state from 0 to 3
 * that decides the enabled controls, the connect button and the status text.
 */
#include "game/bot/kry_game_bot_options_frame.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/app/window_system.h"
#include "game/bot/kry_game_bot_start.h"
#include "game/gui/widgets/kry_gui_tabs.h"
#include "launcher/core/lum_settings.h"
#include "launcher/core/lum_utils.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryGameBotOptionsFrame, "KryGameBotOptionsFrame",
                    Vek::ClassSpec<KryGameBotOptionsFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

constexpr const char* kFrameFile = "frames\\network_options.proto_frm";
constexpr const char* kTwitchPanel = "frames\\network_options_tab_twitch.vek";
constexpr const char* kMixerPanel = "frames\\network_options_tab_mixer.vek";

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// The first descendant (any group) of the name and class.
Vek::Object* FindDescendant(Vek::Object* root, const VekString& name, const Vek::Class* cls) {
    // A null root gives null, so callers can pass the result of one search straight into the next,
    // as BindWidgets does with the right panel.
    if (!root) return nullptr;
    std::vector<Vek::Object*> children;
    root->EnumObjects(VEK_GROUP_MULTIPLE, children);
    // Tests the direct children before going deeper, so a direct child wins over a deeper object
    // of the same name. Below that, one branch is searched to its end before the next. A null
    // class accepts any object of the name.
    for (Vek::Object* child : children)
        if (child->GetName() == name && (!cls || child->GetClass()->IsKindOf(cls))) return child;
    for (Vek::Object* child : children)
        if (Vek::Object* found = FindDescendant(child, name, cls)) return found;
    return nullptr;
}

template <class T>
T* Find(Vek::Object* root, const char* name) {
    return Vek::VekCast<T>(FindDescendant(root, VekString(name), T::StaticGetClass()));
}

// A missing checkbox counts as unchecked. Code that must tell the two apart tests the pointer
// first, as AreOptionsValid does.
bool Checked(const Vek::WeakPtr<Vek::GUICheckbox>& box) { return box.Get() && box.Get()->m_Checked; }

LumSettings* Settings() { return LumSettings::Get(); }

VekString Setting(const char* key) { return Settings() ? Settings()->GetNetworkValue(key) : VekString(); }

void SaveSetting(const char* key, const VekString& value) {
    if (Settings()) Settings()->SetNetworkValue(true, key, value);
}

s32 VotingSeconds(s32 position) { return KryGameBotOptions::VotingSecondsOfStep(position); }

}  // namespace

KryGameBotOptionsFrame::KryGameBotOptionsFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    // The steps build on each other: the import creates the widgets, BindWidgets finds them, a
    // Show call needs the bound tabs and fills the left panel, and the refresh adjusts the button
    // that this panel brought.
    if (Vek::File* file = Vek::Root::Get()->OpenFile(kFrameFile, true)) {
        ImportFromFile(0, file);
        file->Release();
    }
    BindWidgets();
    CenterFrame();
    // A bot with a Mixer connection opens the window on its own tab. Another service, no
    // connection or no bot at all leads to the Twitch tab.
    KryGameBot* bot = KryGameBot::Get();
    if (bot && bot->GetConnection() && bot->GetConnection()->GetServiceName() == "Mixer")
        ShowMixerTab();
    else
        ShowTwitchTab();
    // Forced, because m_ConnectionState starts at 0. With no bot running the state found is 0 too,
    // and an unforced call would return before it set the button and the status text.
    RefreshConnectionState(true);
}

KryGameBotOptionsFrame::~KryGameBotOptionsFrame() = default;

// ---- widgets ----------------------------------------------------------------------------------

void KryGameBotOptionsFrame::BindWidgets() {
    m_Tabs.Reset(Find<KryGUITabs>(this, "tabs"));
    if (KryGUITabs* tabs = m_Tabs.Get()) {
        tabs->SetEventID(kEventTabs);
        const std::tuple<const char*, s32, const char*> kTabs[] = {{"twitch", kTabTwitch, "network_tab_twitch"},
                                                                   {"mixer", kTabMixer, "network_tab_mixer"}};
        for (const auto& [name, id, label] : kTabs) {
            // A tab that is already there only gets its id; one that is not found is added with
            // its label. Either way it carries kTabTwitch or kTabMixer, the values that SelectTab
            // is given and that GetTabId's result is compared with.
            if (auto* tab = Vek::VekCast<KryGUITabsTab>(FindDescendant(tabs, name, nullptr)))
                tab->m_EventId = id;
            else
                tabs->AddTab(name, id, Text(label));
        }
    }
    Vek::Object* right = FindDescendant(this, "right_panel", nullptr);
    m_UseNames.Reset(Find<Vek::GUICheckbox>(right, "chk_usenames"));
    m_Positive.Reset(Find<Vek::GUICheckbox>(right, "chk_enablepositive"));
    m_Negative.Reset(Find<Vek::GUICheckbox>(right, "chk_enablenegative"));
    m_PosSpecials.Reset(Find<Vek::GUICheckbox>(right, "chk_enableposspecials"));
    m_NegSpecials.Reset(Find<Vek::GUICheckbox>(right, "chk_enablenegativespecials"));
    m_Influence.Reset(Find<Vek::GUIScrollbar>(right, "scroll_influence"));
    m_InfluenceLabel.Reset(Find<Vek::GUITextWidget>(right, "lbl_influence"));
    m_Voting.Reset(Find<Vek::GUIScrollbar>(right, "scroll_voting"));
    m_VotingLabel.Reset(Find<Vek::GUITextWidget>(right, "lbl_voting"));
    m_Status.Reset(Find<Vek::GUITextWidget>(this, "lbl_status"));
    if (Vek::GUITextWidget* status = m_Status.Get()) status->SetSpriteInfoArray(KryGameBot::CreateServiceIcons().Get());
    m_CloseButton.Reset(Find<Vek::GUIButton>(this, "close"));
    if (Vek::GUIButton* close = m_CloseButton.Get()) close->SetEventID(kEventClose);
    if (Vek::GUIScrollbar* s = m_Influence.Get()) s->SetEventID(kEventInfluence);
    if (Vek::GUIScrollbar* s = m_Voting.Get()) s->SetEventID(kEventVoting);
    const std::pair<Vek::WeakPtr<Vek::GUICheckbox>*, const char*> boxes[] = {
        {&m_UseNames, "viewer_name"},      {&m_Positive, "basic_positive"},   {&m_Negative, "basic_negative"},
        {&m_PosSpecials, "spec_positive"}, {&m_NegSpecials, "spec_negative"},
    };
    // Without settings these boxes start unchecked.
    for (const auto& [box, key] : boxes)
        if (Vek::GUICheckbox* b = box->Get()) b->m_Checked = Settings() && Settings()->GetNetworkFlag(key);
    const std::tuple<Vek::GUIScrollbar*, const char*, s32> scrolls[] = {
        {m_Influence.Get(), "viewer_influence", kEventInfluence}, {m_Voting.Get(), "legend_voting_time", kEventVoting}};
    for (const auto& [scroll, key, id] : scrolls) {
        if (!scroll) continue;
        // Both settings hold scrollbar positions, with a negative value taken as 0. For the vote
        // that is the step, not the seconds: a stored 4 puts the bar at 4, and only the label and
        // the built options turn it into 60 seconds.
        scroll->SetScrollPosition(u32(std::max(0, Settings() ? Settings()->GetNetworkInt(key) : 0)));
        // Sends the window the same event that it handles for a scrollbar, so the label gets its
        // first text from the code that updates it later. The labels must be bound before this
        // point.
        Vek::GUINotifyEvent notify(id, scroll);
        OnEvent(notify);
    }
}

void KryGameBotOptionsFrame::LoadPanel(const char* file) {
    // The old panel goes first, because the callers then look up "left_panel" by name and must
    // find the new one. The widget in the loaded file has to bear that name. If the file can't be
    // opened or loaded, the window is left without a left panel.
    if (Vek::Object* old = FindObject(VekString("left_panel"), nullptr, VEK_GROUP_MULTIPLE)) RemoveObject(old);
    Vek::File* f = Vek::Root::Get()->OpenFile(file, true);
    if (!f) return;
    Vek::GUIWidget* panel = Vek::LoadGUIWidget(f);
    f->Release();
    if (!panel) return;
    InsertObject(panel, VEK_GROUP_DEFAULT);
    // Gives up the local reference once the window holds the panel.
    panel->Release();
}

void KryGameBotOptionsFrame::ShowTwitchTab() {
    if (KryGUITabs* tabs = m_Tabs.Get()) tabs->SelectTab(kTabTwitch);
    LoadPanel(kTwitchPanel);
    Vek::Object* panel = FindObject(VekString("left_panel"), nullptr, VEK_GROUP_MULTIPLE);
    m_PassButton.Reset(Find<Vek::GUIButton>(panel, "btn_pass"));
    m_ConnectButton.Reset(Find<Vek::GUIButton>(panel, "btn_connect"));
    m_User.Reset(Find<Vek::GUIInputbox>(panel, "input_user"));
    m_Password.Reset(Find<Vek::GUIInputbox>(panel, "input_pass"));
    m_OnlySubs.Reset(Find<Vek::GUICheckbox>(panel, "chk_onlysubs"));
    m_AutoConnect.Reset(Find<Vek::GUICheckbox>(panel, "chk_autoconnect"));
    if (Vek::GUIButton* b = m_PassButton.Get()) b->SetEventID(kEventTokenPage);
    if (Vek::GUIButton* b = m_ConnectButton.Get()) b->SetEventID(kEventConnectTwitch);
    if (Vek::GUIInputbox* user = m_User.Get()) {
        user->SetEventID(kEventUser);
        // The allowed characters must be set before the text, since SetFilteredText asks the field
        // which bytes of the saved name it accepts. The password field below follows the same
        // order.
        user->SetAllowedCharacters(Text("twitch_login_user_allowed_chars"));
        SetFilteredText(user, Setting("twitch_username"));
    }
    if (Vek::GUIInputbox* pass = m_Password.Get()) {
        pass->SetEventID(kEventPassword);
        pass->SetAllowedCharacters(Text("twitch_login_pass_allowed_chars"));
        pass->m_Password = true;
        SetFilteredText(pass, Setting("twitch_password"));
    }
    if (Vek::GUICheckbox* b = m_OnlySubs.Get()) b->m_Checked = Setting("twitch_only_subs") == "1";
    // One "autoconnect" value names the service, so the box is ticked on one tab at most: "twitch"
    // ticks it here and leaves it clear on the Mixer tab.
    if (Vek::GUICheckbox* b = m_AutoConnect.Get()) b->m_Checked = Setting("autoconnect") == "twitch";
    if (m_User.Get()) Vek::GUIWidget::SetFocusedWidget(m_User.Get());
    RebuildPadNavigation(true);
}

void KryGameBotOptionsFrame::ShowMixerTab() {
    if (KryGUITabs* tabs = m_Tabs.Get()) tabs->SelectTab(kTabMixer);
    LoadPanel(kMixerPanel);
    Vek::Object* panel = FindObject(VekString("left_panel"), nullptr, VEK_GROUP_MULTIPLE);
    m_ConnectButton.Reset(Find<Vek::GUIButton>(panel, "btn_connect"));
    m_ForgetButton.Reset(Find<Vek::GUIButton>(panel, "btn_forget"));
    m_AutoConnect.Reset(Find<Vek::GUICheckbox>(panel, "chk_autoconnect"));
    if (Vek::GUIButton* b = m_ConnectButton.Get()) b->SetEventID(kEventConnectMixer);
    if (Vek::GUIButton* b = m_ForgetButton.Get()) {
        b->SetEventID(kEventForget);
        // There is something to forget only while a token is stored.
        b->m_Enabled = !Setting("mixer_token").empty();
    }
    if (Vek::GUICheckbox* b = m_AutoConnect.Get()) b->m_Checked = Setting("autoconnect") == "mixer";
    RebuildPadNavigation(true);
}

s32 KryGameBotOptionsFrame::GetTabId() const {
    const KryGUITabs* tabs = m_Tabs.Get();
    // Without a tab widget the window behaves as if the Twitch tab were selected, which matches
    // the constructor's default.
    return tabs ? tabs->GetSelectedTabId() : s32(kTabTwitch);
}

void KryGameBotOptionsFrame::OnTabChanged() {
    const s32 tab = GetTabId();
    if (tab == kTabTwitch)
        ShowTwitchTab();
    else if (tab == kTabMixer)
        ShowMixerTab();
    else
        Vek::Root::Get()->Log(Vek::kLogError, "Network options: no tab (%d)", tab);
}

// ---- events -----------------------------------------------------------------------------------

bool KryGameBotOptionsFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    Vek::Root* root = Vek::Root::Get();
    switch (event.m_Param) {
        case kEventTabs: OnTabChanged(); return false;
        case kEventClose: {
            const s32 tab = GetTabId();
            // A clear box empties the setting, whichever tab is shown. A ticked one stores the
            // service of the selected tab, so ticking it on the Mixer tab replaces a stored
            // "twitch".
            if (!Checked(m_AutoConnect))
                SaveSetting("autoconnect", VekString());
            else if (tab == kTabTwitch || tab == kTabMixer)
                SaveSetting("autoconnect", tab == kTabTwitch ? "twitch" : "mixer");
            // The login fields belong to the Twitch panel, so they are stored only from that tab
            // and a close on the Mixer tab keeps the saved login. This has to happen before Close,
            // which saves only the viewer options.
            if (tab == kTabTwitch) {
                if (m_User.Get()) SaveSetting("twitch_username", m_User.Get()->GetLabel());
                if (m_Password.Get()) SaveSetting("twitch_password", m_Password.Get()->GetLabel());
            }
            Close(false);
            return false;
        }
        case kEventTokenPage: LumOpenUrl(Setting("twitch_token_page")); break;
        case kEventConnectTwitch:
            if (AreTwitchCredentialsValid() && AreOptionsValid())
                StartTwitch();
            else
                root->Log(Vek::kLogError, "Cannot start twitch: Invalid data");
            break;
        case kEventConnectMixer:
            if (AreOptionsValid())
                StartMixer();
            else
                root->Log(Vek::kLogError, "Cannot start mixer: Invalid data");
            break;
        case kEventDisconnect: Disconnect(); break;
        case kEventForget:
            SaveSetting("mixer_token", VekString());
            if (Vek::GUIButton* b = m_ForgetButton.Get()) b->m_Enabled = false;
            // The token is cleared first, then whatever bot is running is stopped, without asking
            // which service it uses.
            if (KryGameBot::Get()) Disconnect();
            break;
        case kEventUser:
        case kEventPassword: root->Log(Vek::kLogError, "not impl."); break;
        case kEventInfluence: {
            const s32 p = m_Influence.Get() ? s32(m_Influence.Get()->GetScrollPosition()) : 0;
            // The position is part of the string's key: position 2 looks up "network_influence_2".
            // A longer scrollbar therefore needs more strings in the table.
            const VekString level = Text(("network_influence_" + std::to_string(p)).c_str());
            UpdateScrollLabel(p, "network_influence", level, m_Influence.Get(), m_InfluenceLabel.Get());
            break;
        }
        case kEventVoting: {
            const s32 p = m_Voting.Get() ? s32(m_Voting.Get()->GetScrollPosition()) : 0;
            // Position 0 means no vote and has a text of its own. Position 1 shows 30 seconds,
            // position 2 shows 40.
            const VekString text = p == 0 ? Text("network_legend_voting_disabled")
                                          : VekString(Vek::FormatText(Text("network_legend_voting_value"), 1,
                                                                      std::to_string(VotingSeconds(p))));
            UpdateScrollLabel(p, "network_legend_voting", text, m_Voting.Get(), m_VotingLabel.Get());
            break;
        }
        default: break;
    }
    return true;
}

void KryGameBotOptionsFrame::UpdateScrollLabel(s32 value, const char* key, const VekString& argument,
                                               Vek::GUIScrollbar* scroll, Vek::GUITextWidget* label) {
    if (!scroll || !label) {
        Vek::Root::Get()->Log(Vek::kLogError, "Network options: missing widget (1)");
        return;
    }
    // Keeps the position between 0 and the scrollbar's range: with a range of 3, a value of 5 ends
    // at 3.
    scroll->SetScrollPosition(u32(std::max(0, std::min(value, scroll->GetRange()))));
    label->SetLabel(Vek::FormatText(Text(key), 1, argument));
}

// ---- options and connecting -------------------------------------------------------------------

KryGameBotOptions KryGameBotOptionsFrame::BuildOptions() const {
    KryGameBotOptions options;
    options.m_ViewerInfluence = u8(m_Influence.Get() ? m_Influence.Get()->GetScrollPosition() : 0);
    options.m_LegendVotingTime = u8(VotingSeconds(m_Voting.Get() ? s32(m_Voting.Get()->GetScrollPosition()) : 0));
    // The Mixer panel binds no such checkbox, so when the box is gone the saved setting stands in
    // for it. StartMixer clears the flag again afterwards.
    options.Set(
        KryGameBotOptions::kOnlySubscribers,
        m_OnlySubs.Get() ? m_OnlySubs.Get()->m_Checked : Settings() && Settings()->GetNetworkFlag("twitch_only_subs"));
    options.Set(KryGameBotOptions::kViewerName, Checked(m_UseNames));
    options.Set(KryGameBotOptions::kBasicPositive, Checked(m_Positive));
    options.Set(KryGameBotOptions::kBasicNegative, Checked(m_Negative));
    options.Set(KryGameBotOptions::kSpecialPositive, Checked(m_PosSpecials));
    options.Set(KryGameBotOptions::kSpecialNegative, Checked(m_NegSpecials));
    return options;
}

bool KryGameBotOptionsFrame::AreOptionsValid() const {
    // These widgets must all exist, or BuildOptions would quietly read a missing one as off or 0.
    if (!m_UseNames.Get() || !m_Positive.Get() || !m_Negative.Get() || !m_PosSpecials.Get() || !m_NegSpecials.Get() ||
        !m_Influence.Get() || !m_Voting.Get())
        return false;
    // The viewers need something to do: at least one kind of effect or the card vote. Showing
    // viewer names alone is not enough to start a bot.
    return Checked(m_Positive) || Checked(m_Negative) || Checked(m_PosSpecials) || Checked(m_NegSpecials) ||
           m_Voting.Get()->GetScrollPosition() != 0;
}

bool KryGameBotOptionsFrame::AreTwitchCredentialsValid() const {
    // The two checkboxes only have to exist, ticked or not, while both login fields must hold
    // text.
    return m_User.Get() && m_Password.Get() && m_AutoConnect.Get() && m_OnlySubs.Get() &&
           !m_User.Get()->GetLabel().empty() && !m_Password.Get()->GetLabel().empty();
}

void KryGameBotOptionsFrame::StartTwitch() {
    const VekString user = m_User.Get() ? m_User.Get()->GetLabel() : VekString();
    const VekString token = m_Password.Get() ? m_Password.Get()->GetLabel() : VekString();
    const KryGameBotOptions options = BuildOptions();
    // Saves the viewer options without the subscribers flag, which is why "twitch_only_subs" is
    // written separately below with the login.
    KryGameBotOptions::SaveToSettings(options);
    if (LumSettings* settings = Settings()) {
        settings->SetNetworkValue(false, "twitch_username", user);
        settings->SetNetworkValue(false, "twitch_password", token);
        settings->SetNetworkValue(false, "autoconnect", Checked(m_AutoConnect) ? "twitch" : "");
        settings->SetNetworkValue(false, "twitch_only_subs", Checked(m_OnlySubs) ? "1" : "0");
        settings->Save();
    }
    // The old bot has to go before the new one is created, as KryCreateGameBot does not look for a
    // running one.
    KryStopGameBot();
    if (KryGameBot* bot = KryCreateGameBot(options)) bot->StartTwitch(user, token, KryGameBot::ChannelOf(user));
    // Set even if no bot could be created. The next refresh then finds state 0 with an attempt
    // pending, and marks the connection as lost.
    m_Started = true;
    m_Lost = false;
}

void KryGameBotOptionsFrame::StartMixer() {
    KryGameBotOptions options = BuildOptions();
    // The flag is dropped for this bot only. SaveToSettings skips it, so the choice saved for
    // Twitch survives a Mixer session.
    options.Set(KryGameBotOptions::kOnlySubscribers, false);
    KryGameBotOptions::SaveToSettings(options);
    if (LumSettings* settings = Settings()) {
        settings->SetNetworkValue(false, "autoconnect", Checked(m_AutoConnect) ? "mixer" : "");
        settings->Save();
    }
    KryStopGameBot();
    if (KryGameBot* bot = KryCreateGameBot(options)) bot->StartMixer();
    m_Started = true;
    m_Lost = false;
}

void KryGameBotOptionsFrame::Disconnect() {
    KryStopGameBot();
    // With no attempt pending, the refresh takes the missing bot for an ordinary change of state,
    // and the status reads as disconnected rather than lost.
    m_Started = false;
    m_Lost = false;
}

// ---- the connection's state -------------------------------------------------------------------

void KryGameBotOptionsFrame::RefreshConnectionState(bool force) {
    const KryGameBot* bot = KryGameBot::Get();
    const Vek::NetworkConnection* c = bot ? bot->GetConnection() : nullptr;
    // The states are 0 for no bot or an idle connection, 1 for connecting, 2 for stopping and 3
    // for connected. Connected is tested first, so it wins even if the bot still reports that it
    // is connecting.
    s32 s = 0;
    if (bot) {
        if (c && c->GetState() == Vek::kConnectionConnected)
            s = 3;
        else if (bot->IsConnecting())
            s = 1;
        else if (c && c->GetState() == Vek::kConnectionStopping)
            s = 2;
    }
    // While a started attempt is pending, each call refreshes the widgets, even if the state stays
    // the same. State 1 keeps waiting; 2 marks the connection as lost but waits on; 0 or 3 ends
    // the attempt. So 1, 1, 3 ends connected with m_Lost false, while 1, 2, 0 ends with m_Lost
    // true.
    if (m_Started) {
        m_Lost = s == 0 || s == 2;
        if (s == 0 || s == 3) {
            m_Started = false;
            // Only a lost Mixer connection takes its authorisation with it.
            if (m_Lost && c && c->GetServiceName() == "Mixer") SaveSetting("mixer_token", VekString());
            // Follows the outcome of the attempt: usable after a connection, disabled after a
            // loss.
            if (Vek::GUIButton* b = m_ForgetButton.Get()) b->m_Enabled = !m_Lost;
        }
    } else if (s == m_ConnectionState && !force) {
        return;
    }
    m_ConnectionState = s;
    SetControlsEnabled(s == 0);
    UpdateConnectButton(s);
    UpdateStatusLabel(s);
}

void KryGameBotOptionsFrame::SetControlsEnabled(bool enabled) {
    // Locked tabs also keep the left panel in place while a bot is active. Showing a tab again
    // binds the connect button to a connect event, and UpdateConnectButton would not restore the
    // disconnect event until the next change of state. The autoconnect box is not in these lists
    // and stays usable while connected.
    if (KryGUITabs* tabs = m_Tabs.Get())
        for (KryGUITabsTab* tab : tabs->Tabs()) tab->m_Enabled = enabled;
    for (auto* input : {&m_User, &m_Password})
        if (input->Get()) input->Get()->m_Enabled = enabled;
    if (m_PassButton.Get()) m_PassButton.Get()->m_Enabled = enabled;
    for (auto* box : {&m_OnlySubs, &m_UseNames, &m_Positive, &m_Negative, &m_PosSpecials, &m_NegSpecials})
        if (box->Get()) box->Get()->m_Enabled = enabled;
    for (auto* scroll : {&m_Influence, &m_Voting})
        if (scroll->Get()) scroll->Get()->m_Enabled = enabled;
}

void KryGameBotOptionsFrame::UpdateConnectButton(s32 state) {
    Vek::GUIButton* button = m_ConnectButton.Get();
    if (!button) {
        Vek::Root::Get()->Log(Vek::kLogError, "Network options: no connect button");
        return;
    }
    button->SetLabel(Text(state >= 2 ? "network_disconnect" : "network_connect"));
    button->m_Table = false;
    // The button works only in the settled states: 0 offers to connect, 3 to disconnect. While
    // connecting or stopping it is disabled, so a second click can't start another bot halfway
    // through.
    button->m_Enabled = state == 0 || state == 3;
    // State 0 needs the event of the selected tab, because the same button may have carried the
    // disconnect event before.
    if (state == 0) button->SetEventID(GetTabId() == kTabMixer ? kEventConnectMixer : kEventConnectTwitch);
    if (state >= 2) button->SetEventID(kEventDisconnect);
}

VekString KryGameBotOptionsFrame::GetStatusText(s32 state) const {
    const KryGameBot* bot = KryGameBot::Get();
    const Vek::NetworkConnection* c = bot ? bot->GetConnection() : nullptr;
    // Connecting and connected have a text for each service. With another service name the code
    // falls through to the general texts below.
    if ((state == 3 || (state == 1 && bot)) && c) {
        const VekString service = c->GetServiceName();
        if (service == "Twitch") return Text(state == 1 ? "network_connecting_twitch" : "network_connected_twitch");
        if (service == "Mixer") return Text(state == 1 ? "network_connecting_mixer" : "network_connected_mixer");
    }
    // A failed attempt is reported before m_Lost is looked at, because the refresh sets m_Lost for
    // it as well. This works only while the bot and its connection still exist.
    if (state == 0 && c && c->HasConnectFailed()) return Text("network_connection_failed");
    return Text(m_Lost ? "network_connection_lost" : "network_disconnected");
}

void KryGameBotOptionsFrame::UpdateStatusLabel(s32 state) {
    if (Vek::GUITextWidget* label = m_Status.Get())
        label->SetLabel(Vek::FormatText(Text("network_status"), 1, GetStatusText(state)));
}

// ---- per frame --------------------------------------------------------------------------------

void KryGameBotOptionsFrame::SetFilteredText(Vek::GUIInputbox* field, const VekString& text) {
    if (!field) return;
    VekString kept;
    // A list that holds the single entry 0 means that the field accepts every byte. Otherwise each
    // byte is tested by itself, and those refused are left out without a message.
    const bool all = field->m_AllowedChars.size() == 1 && field->m_AllowedChars[0] == 0;
    for (char c : text)
        if (all || field->IsCharacterAllowed(u8(c))) kept += c;
    field->SetLabel(kept);
}

void KryGameBotOptionsFrame::PasteClipboard(Vek::GUIInputbox* field, const VekString& clipboard) {
    if (!field) {
        Vek::Root::Get()->Log(Vek::kLogError, "Network options: missing widget (2)");
        return;
    }
    // The cut comes before the filter, so bytes that the field refuses count towards the limit
    // too. From 300 bytes of clipboard the last 44 are never looked at. The result replaces the
    // field's whole text.
    SetFilteredText(field, clipboard.substr(0, kMaxPaste));
}

bool KryGameBotOptionsFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    Vek::GUIWidget* focused = Vek::GUIWidget::GetFocusedWidget();
    // Moves the focus between the two login fields. From the user field it goes to the password;
    // from anywhere else it goes to the user field.
    if (!input.m_InputBlocked && input.IsKeyPressed(9) && GetTabId() == kTabTwitch && m_User.Get() && m_Password.Get())
        Vek::GUIWidget::SetFocusedWidget(focused == m_User.Get() ? m_Password.Get() : m_User.Get());
    if (!input.m_InputBlocked && input.IsKeyDown(17) && input.IsKeyPressed(86)) {
        // The null test matters: with no focus and no user field both pointers would be null and
        // compare equal.
        if (focused && focused == m_User.Get())
            PasteClipboard(m_User.Get(), Vek::GetClipboardText());
        else if (focused && focused == m_Password.Get())
            PasteClipboard(m_Password.Get(), Vek::GetClipboardText());
    }
    RefreshConnectionState(false);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // Comes after the window has read its own keys above and the base class has had its update.
    input.BlockForFrame();
    const VekString user = m_User.Get() ? m_User.Get()->GetLabel() : VekString();
    // A password belongs to one user name, so editing the name clears it: going from "anna" to
    // "annab" empties the field. An empty previous name does not count, which keeps the saved
    // password when the fields are first filled. The comparison comes after the paste above, so a
    // pasted name takes effect in the same call.
    if (!m_LastUser.empty() && m_LastUser != user && m_Password.Get()) m_Password.Get()->SetLabel(VekString());
    m_LastUser = user;
    return true;
}

void KryGameBotOptionsFrame::Close(bool force) {
    // The login and the autoconnect choice are not saved here but in the kEventClose case, so a
    // direct call stores the viewer options alone.
    KryGameBotOptions::SaveToSettings(BuildOptions());
    Vek::GUIFrame::Close(force);
}

#pragma once
// The window in which the player sets the chat game bot up: the service
// (Twitch or Mixer tab), the Twitch login, connecting by itself next time,
// subscribers only, and what the viewers may do. It connects and
// disconnects the bot and shows the connection's state.

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_frame.h"
#include "game/bot/kry_game_bot_options.h"

namespace Vek {
class GUIButton;
class GUICheckbox;
class GUIInputbox;
class GUIScrollbar;
class GUITextWidget;
}  // namespace Vek
class KryGUITabs;

class KryGameBotOptionsFrame : public Vek::GUIFrame, public Vek::SingletonEx<KryGameBotOptionsFrame> {
    VEK_DECLARE_CLASS(KryGameBotOptionsFrame)
    enum : s32 {
        kEventTabs = 90,
        kTabTwitch = 91,
        kTabMixer = 92,
        kEventClose = 100,
        kEventTokenPage = 101,
        kEventConnectTwitch = 102,
        kEventConnectMixer = 103,
        kEventDisconnect = 104,
        kEventForget = 105,
        kEventUser = 201,
        kEventPassword = 202,
        kEventInfluence = 301,
        kEventVoting = 302,
    };
    // Bytes of the clipboard a paste keeps at most.
    static constexpr size_t kMaxPaste = 256;

    explicit KryGameBotOptionsFrame(const VekString& name = VekString("unnamed"));
    ~KryGameBotOptionsFrame() override;
    static KryGameBotOptionsFrame* Get() { return Vek::SingletonEx<KryGameBotOptionsFrame>::Get(); }

    bool OnEvent(Vek::Event& event) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // Saves the viewer options, then closes.
    void Close(bool force) override;

    void BindWidgets();
    void ShowTwitchTab();
    void ShowMixerTab();
    void OnTabChanged();
    s32 GetTabId() const;
    KryGameBotOptions BuildOptions() const;
    bool AreOptionsValid() const;
    bool AreTwitchCredentialsValid() const;
    void StartTwitch();
    void StartMixer();
    void Disconnect();
    void RefreshConnectionState(bool force);
    void SetControlsEnabled(bool enabled);
    void UpdateConnectButton(s32 state);
    void UpdateStatusLabel(s32 state);
    VekString GetStatusText(s32 state) const;
    void UpdateScrollLabel(s32 value, const char* key, const VekString& argument, Vek::GUIScrollbar* scroll,
                           Vek::GUITextWidget* label);
    // Keeps the bytes the field accepts.
    static void SetFilteredText(Vek::GUIInputbox* field, const VekString& text);
    void PasteClipboard(Vek::GUIInputbox* field, const VekString& clipboard);

    s32 m_ConnectionState = 0;
    Vek::WeakPtr<KryGUITabs> m_Tabs;
    Vek::WeakPtr<Vek::GUITextWidget> m_Status;
    Vek::WeakPtr<Vek::GUIButton> m_CloseButton, m_PassButton, m_ConnectButton, m_ForgetButton;
    Vek::WeakPtr<Vek::GUIInputbox> m_User, m_Password;
    Vek::WeakPtr<Vek::GUICheckbox> m_AutoConnect, m_OnlySubs, m_UseNames, m_Positive, m_Negative, m_PosSpecials,
        m_NegSpecials;
    Vek::WeakPtr<Vek::GUIScrollbar> m_Influence;
    Vek::WeakPtr<Vek::GUITextWidget> m_InfluenceLabel;
    Vek::WeakPtr<Vek::GUIScrollbar> m_Voting;
    Vek::WeakPtr<Vek::GUITextWidget> m_VotingLabel;
    VekString m_LastUser;
    bool m_Started = false;
    bool m_Lost = false;

private:
    void LoadPanel(const char* file);
};

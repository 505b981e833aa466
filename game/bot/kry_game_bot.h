#pragma once
// The chat game bot: it owns one chat connection, reads the viewers'
// messages once a frame, runs the commands they name in the current dungeon
// or vote, answers in the chat, pauses while viewers must not interfere and
// draws its status bar along the bottom 20 pixels of the screen.

#include "engine/core/object/app_object.h"
#include "engine/core/object/ref_obj.h"
#include "engine/platform/online/chat_network_connection.h"
#include "game/bot/kry_game_bot_command.h"
#include "game/bot/kry_game_bot_options.h"
#include "game/gui/cards/kry_legendary_vote_frame.h"

#include <memory>
#include <vector>

namespace Vek {
class DataMatrix;
class Font;
class SpriteInfoArray;
}  // namespace Vek

class KryGameBot : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryGameBot)
    enum : u32 { kModeIdle = 0, kModeDungeon = 1, kModeVote = 2 };
    static constexpr f32 kReconnectDelay = 5.0f;
    static constexpr s32 kBarHeight = 20;
    static constexpr s32 kColumnWidth = 156;

    explicit KryGameBot(const VekString& name = VekString("unnamed"));
    ~KryGameBot() override;
    static KryGameBot* Get() { return s_Instance; }

    bool Update(VekTime dt) override;
    // The status bar over the bottom of the screen.
    bool Render(VekTime dt) override;
    bool OnEvent(Vek::Event& event) override;

    void SetOptions(const KryGameBotOptions& options);
    const KryGameBotOptions& GetOptions() const { return m_Options; }
    // False (logged) with an empty user name or password.
    bool StartTwitch(const VekString& user, const VekString& password, const VekString& channel);
    void StartMixer();
    // Makes the connection the bot's (a previous one ends), observes and connects it.
    void StartConnection(std::unique_ptr<Vek::NetworkConnection> connection);
    Vek::NetworkConnection* GetConnection() const { return m_Connection.get(); }
    // One chat line, "[KrY] " first.
    void Say(const VekString& text);

    void EnterDungeon(Vek::Object* dungeon);
    void EnterVote(Vek::Object* voteFrame);
    void LeaveMode();
    void SetMode(u32 mode);
    u32 GetMode() const { return m_Mode; }
    bool IsPaused() const { return m_Paused; }
    bool IsConnecting() const;
    bool WasTooltipShown() const { return m_TooltipShown; }

    // The command a (lower-case) name calls in the current mode, or null.
    KryGameBotCommand* FindCommand(const VekString& name);
    void OnMessage(const Vek::ChatMessage& message);
    void PollConnection(VekTime dt);
    void Reconnect();

    void BuildBasicCommands();
    void BuildSpecialCommands(s32 basicCount);
    void ReshuffleSpecialCommands();
    void BuildVoteCommands(Vek::Object* voteFrame);
    void UpdateBasicCommands(VekTime dt);
    void UpdateSpecialCommands(VekTime dt);
    KryGameBotSpecialCommand* CurrentSpecial(u32 slot) const;
    VekString GetSceneName() const;
    VekString JoinCommandNames() const;

    void DrawStatus(f32 left, f32 top, f32 right, f32 bottom);
    static f32 GetColumnLeft(s32 column);
    bool IsMouseOverColumn(s32 column) const;
    // While connected with the mouse over the command's column: the frame's
    // tooltip-shown flag is set.
    bool IsHovered(const KryGameBotCommand& command);
    static s32 TooltipAnchorY();
    // A rising text at the point.
    void ShowFloatingText(f32 x, f32 y, Vek::Color colour, const VekString& text);
    void ShowCallerName(s32 column, const VekString& text, Vek::Color colour);

    // Two inline icons: 0 the Twitch service, 1 the Mixer service.
    static Vek::RefPtr<Vek::SpriteInfoArray> CreateServiceIcons();
    // The running bot chats over the Mixer service.
    static bool IsOnMixer();
    // One icon: the running bot's service.
    static Vek::RefPtr<Vek::SpriteInfoArray> CreateCurrentServiceIcon();

    static VekString ToLowerCopy(const VekString& text);
    // The lower-case user name behind "#".
    static VekString ChannelOf(const VekString& user);

    // Pause causes; a test may stand in for the game's windows.
    virtual bool IsBossTrigger() const;
    virtual bool IsCinematic() const;
    virtual bool IsWindowOpen() const;
    virtual bool DungeonExists() const;
    // The effect a command's name runs in the game.
    virtual KryGameBotEffect MakeEffect(const VekString& name);
    virtual Vek::DataMatrix* GetCommandTable(bool special) const;

    KryGameBotOptions m_Options;
    std::unique_ptr<Vek::NetworkConnection> m_Connection;
    f32 m_ReconnectTimer = 0;
    std::vector<std::unique_ptr<KryGameBotBasicCommand>> m_BasicCommands;
    std::vector<std::unique_ptr<KryGameBotSpecialCommand>> m_SpecialSlots[2];
    u32 m_CurrentSpecial[2] = {0, 0};
    std::vector<std::unique_ptr<KryGameBotVoteCommand>> m_VoteCommands;
    Vek::WeakPtr<Vek::Object> m_Target;
    u32 m_Mode = kModeIdle;
    bool m_Paused = false;
    bool m_TooltipShown = false;
    f32 m_AnimationClock = 0;
    f32 m_Fade = 0;
    Vek::RefPtr<Vek::SpriteInfoArray> m_ServiceIcons;
    // Messages read in one frame at most; the rest wait for the next.
    static constexpr u32 kMaxMessagesPerFrame = 64;

private:
    void AnnounceDisabled(const char* reason);
    static inline KryGameBot* s_Instance = nullptr;
};

/*
 * Lets the viewers of a stream act on the running game by chat. Update polls the connection and
 * hands its messages to OnMessage, which looks up a command of the current mode, runs it and
 * reports cooldowns and low chances back to the chat. EnterDungeon and EnterVote choose the target
 * and build the commands; SetMode then tells the service which scene and controls to show, so the
 * commands have to exist before it runs. A boss fight, a cinematic or an open window pauses the
 * bot: messages are dropped and cooldowns stand still. Render draws the same command objects as
 * columns of a bar along the bottom of the screen.
 */
#include "game/bot/kry_game_bot.h"

#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/platform/online/chat_twitch_connection.h"
#include "engine/platform/online/streaming_mixer_connection.h"
#include "game/app/kryvane_game.h"
#include "game/bot/kry_game_bot_effects.h"
#include "game/bot/kry_game_bot_options_frame.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/gui/widgets/kry_flying_sprite.h"
#include "game/hud/kry_frameless_tutorial_frame.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_in_game_menu.h"
#include "game/hud/kry_tooltips.h"
#include "game/spells/kry_boss_camera.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_settings.h"
#include "launcher/core/lum_utils.h"

#include <algorithm>
#include <cstdlib>

VEK_IMPLEMENT_CLASS(KryGameBot, "KryGameBot", Vek::ClassSpec<KryGameBot>().ByName().Base<Vek::AppObject>())

namespace {

using KryHud::Text;

// A chat word and the string table key of its description; the key becomes text when the command
// is built.
struct CommandEntry {
    const char* m_Name;
    const char* m_Description;
};

// BuildBasicCommands takes the first three entries as positive and the rest as negative, so an
// entry's place decides which option enables it.
constexpr CommandEntry kBasicCommands[] = {
    {"+heal", "network_cmd_desc_heal"},   {"+hit", "network_cmd_desc_hit"},   {"+drop", "network_cmd_desc_drop"},
    {"-spawn", "network_cmd_desc_spawn"}, {"-card", "network_cmd_desc_card"}, {"-steal", "network_cmd_desc_steal"},
};

// Positive entries have to stay together at the front, because kPositiveSpecials splits the table
// by index.
constexpr CommandEntry kSpecialCommands[] = {
    {"+stun", "network_cmd_desc_spec_stun"},       {"+freeze", "network_cmd_desc_spec_freeze"},
    {"+throw", "network_cmd_desc_spec_throw"},     {"+deathrage", "network_cmd_desc_spec_rage"},
    {"+godmode", "network_cmd_desc_spec_godmode"}, {"+prize", "network_cmd_desc_spec_prize"},
    {"-mouse", "network_cmd_desc_spec_mouse"},     {"-poison", "network_cmd_desc_spec_poison"},
    {"-throw", "network_cmd_desc_spec_throw_neg"}, {"-boss", "network_cmd_desc_spec_boss"},
    {"-stun", "network_cmd_desc_spec_stun_neg"},   {"-freeze", "network_cmd_desc_spec_freeze_neg"},
    {"-burn", "network_cmd_desc_spec_burn"},       {"-icetrap", "network_cmd_desc_spec_icetrap"},
};
// The number of leading "+" entries above; it has to change with them, or a command follows the
// wrong option.
constexpr u32 kPositiveSpecials = 6;

template <class T>
void Shuffle(std::vector<T>& items, size_t first) {
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    // A Fisher-Yates shuffle from the back that leaves the items before first in place. With five
    // items and first 1, i runs 5, 4, 3 and swaps within the indices 1 to 4. An empty or one-item
    // list runs no step.
    for (size_t i = items.size(); i > first + 1; --i)
        std::swap(items[i - 1], items[first + random.NextBelow(u32(i - first))]);
}

bool OptionsWindowOpen() { return KryGameBotOptionsFrame::Get() != nullptr; }

}  // namespace

KryGameBot::KryGameBot(const VekString& name) : Vek::AppObject(name) { s_Instance = this; }

KryGameBot::~KryGameBot() {
    // The connection holds the bot as its observer, so it is stopped and joined before the
    // commands it could reach are destroyed.
    if (m_Connection) {
        m_Connection->RequestStop();
        m_Connection->Join();
    }
    m_Target = nullptr;
    m_VoteCommands.clear();
    m_SpecialSlots[0].clear();
    m_SpecialSlots[1].clear();
    m_BasicCommands.clear();
    m_Connection.reset();
    // Tested because a bot created later has already put itself into s_Instance and must stay
    // there.
    if (s_Instance == this) s_Instance = nullptr;
}

// ---- connection -------------------------------------------------------------------------------

void KryGameBot::SetOptions(const KryGameBotOptions& options) {
    m_Options.Assign(options);
    m_Target = nullptr;
    // Going idle first keeps LeaveMode from announcing the end of a dungeon: it finds no dungeon
    // mode and just clears the vote commands.
    SetMode(kModeIdle);
    LeaveMode();
}

VekString KryGameBot::ChannelOf(const VekString& user) { return "#" + ToLowerCopy(user); }

VekString KryGameBot::ToLowerCopy(const VekString& text) {
    VekString lower = text;
    // Changes ASCII letters alone; the bytes of other UTF-8 characters pass through as they are.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

bool KryGameBot::StartTwitch(const VekString& user, const VekString& password, const VekString& channel) {
    // Refused before a connection is built, so one that is already running goes on undisturbed.
    if (user.empty() || password.empty()) {
        Vek::Root::Get()->Log(Vek::kLogError, "Failed to start twitch bot: username and password cannot be empty");
        return false;
    }
    auto twitch = std::make_unique<Vek::TwitchConnection>(user, user, password, channel);
    // A developer's own chat server ("host:port", plain TCP).
    if (const char* dev = std::getenv("KRY_DEV_CHAT_SERVER")) {
        const VekString server = dev;
        // Split at the last colon: "localhost:6667" gives the host "localhost" and the port 6667.
        // A value without a colon is ignored and the normal server stays.
        const size_t colon = server.rfind(':');
        if (colon != VekString::npos) {
            twitch->SetServer(server.substr(0, colon), u16(std::atoi(server.c_str() + colon + 1)));
            twitch->SetPlainTcp(true);
        }
    }
    StartConnection(std::move(twitch));
    return true;
}

void KryGameBot::StartMixer() {
    LumSettings* settings = LumSettings::Get();
    // The token that OnMessage stored from an earlier authorization; empty when there is none yet.
    const VekString token = settings ? settings->GetNetworkValue("mixer_token") : VekString();
    StartConnection(
        std::make_unique<Vek::MixerConnection>([](const VekString& address) { LumOpenUrl(address); }, token));
}

void KryGameBot::StartConnection(std::unique_ptr<Vek::NetworkConnection> connection) {
    // The old connection is ended before the new one takes its place, so two are not running for
    // one bot. A null argument therefore works as a plain disconnect.
    if (m_Connection) {
        m_Connection->RequestStop();
        m_Connection->Join();
    }
    m_Connection = std::move(connection);
    if (!m_Connection) return;
    // The observer is set before Connect, so the change to the connected state finds the bot
    // listening.
    m_Connection->SetObserver(this);
    m_Connection->Connect();
}

void KryGameBot::Say(const VekString& text) {
    if (m_Connection) m_Connection->Say("[KrY] " + text);
}

bool KryGameBot::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::kConnectionStateChangedEvent) || event.m_Param != Vek::kConnectionConnected) return true;
    Say(Text("network_chat_connected"));
    // A connection can come up in the middle of a level. SetMode sends nothing while disconnected,
    // so the dungeon is entered again here; EnterDungeon first goes back to idle, which keeps
    // SetMode from returning early on an unchanged mode.
    if (KryDungeon* dungeon = KryDungeon::Get()) EnterDungeon(dungeon);
    return false;
}

void KryGameBot::PollConnection(VekTime dt) {
    if (!m_Connection) return;
    if (m_ReconnectTimer > 0) m_ReconnectTimer -= dt;
    // A flood waits for the next frames: the connection keeps at most its
    // bound, the bot reads at most its share a frame.
    for (u32 n = 0; n < kMaxMessagesPerFrame && m_Connection && m_Connection->GetState() == Vek::kConnectionConnected &&
                    m_Connection->HasMessage();
         ++n)
        OnMessage(m_Connection->PopMessage());
    // Tested again because handling the messages above runs command effects.
    if (!m_Connection) return;
    switch (m_Connection->GetState()) {
        case Vek::kConnectionIdle:
            // A failed attempt is stopped and joined without a retry. The automatic retry below is
            // for a connection that went idle without that flag, and it waits while the options
            // window is open.
            if (m_Connection->HasConnectFailed()) {
                m_Connection->RequestStop();
                m_Connection->Join();
            } else if (m_ReconnectTimer <= 0 && !OptionsWindowOpen()) {
                Vek::Root::Get()->Log(Vek::kLogTemporary, "diconnected, trying to reconnect...");
                Reconnect();
            }
            break;
        case Vek::kConnectionConnecting:
        case Vek::kConnectionJoining:
            m_AnimationClock += dt;
            // The bar takes its dots from the clock modulo 10, and 1000 is a multiple of 10, so
            // the wrap does not make them jump.
            if (m_AnimationClock > 1000.0f) m_AnimationClock -= 1000.0f;
            break;
        default: break;
    }
}

void KryGameBot::Reconnect() {
    if (!m_Connection || m_ReconnectTimer > 0) return;
    // Set before the attempt, so a connection that drops at once cannot be retried on the
    // following frames; PollConnection counts it down. The same connection object is used again
    // and keeps its observer.
    m_ReconnectTimer = kReconnectDelay;
    m_Connection->RequestStop();
    m_Connection->Join();
    m_Connection->Connect();
}

bool KryGameBot::IsConnecting() const {
    if (!m_Connection) return false;
    const s32 state = m_Connection->GetState();
    // Idle and stopping count as well while the options window is closed, the same condition
    // PollConnection puts on a retry, so the bar shows its dots between attempts too.
    return state == Vek::kConnectionConnecting || state == Vek::kConnectionJoining ||
           ((state == Vek::kConnectionIdle || state == Vek::kConnectionStopping) && !OptionsWindowOpen());
}

// ---- per frame --------------------------------------------------------------------------------

bool KryGameBot::IsBossTrigger() const { return KryCamCtrlBossFight::Get() != nullptr; }

bool KryGameBot::IsCinematic() const {
    const KryDungeon* dungeon = KryDungeon::Get();
    return dungeon && dungeon->m_CinematicMode;
}

bool KryGameBot::IsWindowOpen() const {
    // The hook may be empty, so it is tested before it is called.
    auto feedback = LumGetFrontEndHooks().m_FeedbackWindowOpen;
    return KryHudWindows::CardsWindow() || KryHudWindows::StatsWindow() || KryInGameMenu::Get() ||
           (feedback && feedback()) || KryFramelessTutorialFrame::Get();
}

bool KryGameBot::DungeonExists() const { return KryDungeon::Get() != nullptr; }

// The reason is a string table key, translated here, not finished text.
void KryGameBot::AnnounceDisabled(const char* reason) {
    Say(Vek::FormatText(Text("network_chat_disabled"), 1, Text(reason)));
}

bool KryGameBot::Update(VekTime dt) {
    // Cleared here and set again by IsHovered when the command updates below find the cursor on a
    // column.
    m_TooltipShown = false;
    // Messages are handled before the pause conditions are read, so they are judged by m_Paused as
    // the previous frame left it.
    PollConnection(dt);
    const bool boss = IsBossTrigger(), cinematic = IsCinematic(), window = IsWindowOpen();
    const bool paused = boss || cinematic || window;
    if (m_Target) {
        // A pause freezes the commands: no cooldown runs down and no special gives way to the next
        // one.
        if (!paused) {
            UpdateBasicCommands(dt);
            UpdateSpecialCommands(dt);
            for (auto& vote : m_VoteCommands) vote->Update(dt);
        }
    } else if (m_Mode != kModeIdle) {
        // The target is gone while a mode is still set, as when the dungeon ended without telling
        // the bot.
        LeaveMode();
    }
    // Chat hears of a pause when it begins and when it ends, not on each frame between. Of several
    // reasons the boss fight is named before the cinematic and that before the window, and a
    // window is announced just while a dungeon exists. The comparison needs the old m_Paused, so
    // it is stored afterwards.
    if (m_Paused && !paused) {
        if (m_Mode == kModeDungeon) Say(Text("network_chat_reenabled"));
    } else if (!m_Paused) {
        if (boss)
            AnnounceDisabled("network_chat_disable_boss_trigger");
        else if (cinematic)
            AnnounceDisabled("network_chat_disable_cinematic");
        else if (window && DungeonExists())
            AnnounceDisabled("network_chat_disable_window");
    }
    m_Paused = paused;
    // Dims at half the speed at which it brightens: a dt of 0.1 adds 0.2 during a pause and takes
    // 0.4 away after it.
    m_Fade = std::clamp(m_Fade + dt * (paused ? 2.0f : -4.0f), 0.0f, 1.0f);
    return true;
}

// ---- messages ---------------------------------------------------------------------------------

void KryGameBot::OnMessage(const Vek::ChatMessage& message) {
    // The Mixer login reports its token as a message from this sender. It is handled before the
    // other tests, so it is stored without a target, during a pause and whatever the subscriber
    // option says.
    if (message.m_Sender == "Mixer Authorize Token") {
        if (LumSettings* settings = LumSettings::Get()) settings->SetNetworkValue(true, "mixer_token", message.m_Text);
        return;
    }
    if (!message.m_Subscriber && m_Options.Has(KryGameBotOptions::kOnlySubscribers)) return;
    if (!m_Target) return;
    // Dropped, not kept for later, so a long pause does not end in a burst of commands.
    if (m_Paused) {
        Vek::Root::Get()->Log(Vek::kLogTemporary, "GameBot: message \"%s\" (sender: %s) discarded due to pause",
                              message.m_Text.c_str(), message.m_Sender.c_str());
        return;
    }
    // Nothing reaches a hero who is not there or is still entering the level.
    if (KryDungeon* dungeon = KryDungeon::Get()) {
        auto* player = dynamic_cast<KryPlayerObj*>(dungeon->GetPlayerObj());
        if (!player ||
            (player->m_State == KryPlayerObj::kStateActing && player->m_Action == KryPlayerObj::kActionEntrance))
            return;
    }
    // The whole message has to be the command: "+HEAL" finds "+heal", "+heal please" finds
    // nothing.
    KryGameBotCommand* command = FindCommand(ToLowerCopy(message.m_Text));
    if (!command) return;
    if (!command->IsReady()) {
        Vek::Root::Get()->Log(Vek::kLogInfo, "GameBot: command %s is on cooldown (caller: %s)", command->m_Name.c_str(),
                              message.m_Sender.c_str());
        return;
    }
    // The sender is passed in any case; the caller name stays empty unless the option to show
    // viewer names is on.
    const VekString caller = m_Options.Has(KryGameBotOptions::kViewerName) ? message.m_Sender : VekString();
    // Taken before the command runs, because running it can lower the chance that is compared
    // below.
    const f32 chanceBefore = command->GetChance();
    if (command->ExecuteFor(message.m_Sender, caller)) {
        command->PlaySound();
        if (!caller.empty() && !command->m_HidesCaller)
            ShowCallerName(command->m_Column, message.m_Sender, Vek::Color(0xFFFFFF00u));
        // A command that went on cooldown by this call is switched off on the service as well; the
        // update functions switch it on again when it is ready.
        if (!command->IsReady()) {
            const VekString cooldown = command->GetCooldownMessage(message.m_Sender);
            if (!cooldown.empty()) Say(cooldown);
            if (m_Connection) m_Connection->SetCommandEnabled(command->GetControlId(), command->IsReady());
        }
        // Announced when the chance crosses 10 percent and not again below it: 0.12 to 0.08 is
        // told, 0.08 to 0.05 is not.
        if (chanceBefore >= 0.1f && command->GetChance() < 0.1f) {
            const VekString low = command->GetLowChanceMessage();
            if (!low.empty()) Say(low);
        }
        command->StartPulse();
        Vek::Root::Get()->Log(Vek::kLogInfo, "GameBot: command %s (caller: %s)", command->m_Name.c_str(),
                              message.m_Sender.c_str());
    } else {
        Vek::Root::Get()->Log(Vek::kLogInfo, "GameBot: failed to execute %s (caller: %s)", command->m_Name.c_str(),
                              message.m_Sender.c_str());
    }
    // Reached after success and failure alike, while the pulse marks success alone. A command on
    // cooldown has returned before either.
    command->StartGlow();
}

KryGameBotSpecialCommand* KryGameBot::CurrentSpecial(u32 slot) const {
    const auto& commands = m_SpecialSlots[slot];
    // Null when the slot has no commands, which callers have to test. The modulo keeps the index
    // inside the list.
    return commands.empty() ? nullptr : commands[m_CurrentSpecial[slot] % commands.size()].get();
}

KryGameBotCommand* KryGameBot::FindCommand(const VekString& name) {
    if (m_Mode == kModeDungeon) {
        for (auto& c : m_BasicCommands)
            if (c->m_Name == name) return c.get();
        // "special0" and "special1" are the control ids of the two slots, so a button press finds
        // whichever special is current there. A special that is waiting its turn is not found
        // under its own name.
        if (name == "special0") return CurrentSpecial(0);
        if (name == "special1") return CurrentSpecial(1);
        for (u32 slot = 0; slot < 2; ++slot)
            if (KryGameBotSpecialCommand* c = CurrentSpecial(slot); c && c->m_Name == name) return c;
    } else if (m_Mode == kModeVote) {
        for (auto& c : m_VoteCommands)
            if (c->m_Name == name) return c.get();
    }
    return nullptr;
}

// ---- modes ------------------------------------------------------------------------------------

VekString KryGameBot::GetSceneName() const {
    // The three digits stand at the indices 6, 9 and 12, so the letters and commas must keep their
    // places. Basic positive and any special commands switched on give "dung:p1,n0,s1".
    VekString scene = "dung:p0,n0,s0";
    if (m_Options.Has(KryGameBotOptions::kBasicPositive)) scene[6] = '1';
    if (m_Options.Has(KryGameBotOptions::kBasicNegative)) scene[9] = '1';
    if (m_Options.Has(KryGameBotOptions::kSpecialPositive) || m_Options.Has(KryGameBotOptions::kSpecialNegative))
        scene[12] = '1';
    return scene;
}

void KryGameBot::SetMode(u32 mode) {
    // An unchanged mode sends nothing; to send a scene again the bot has to pass through idle
    // first.
    if (mode == m_Mode) return;
    m_Mode = mode;
    // The mode is stored even without a connection; OnEvent enters the dungeon again once there is
    // one.
    if (!m_Connection || m_Connection->GetState() != Vek::kConnectionConnected) return;
    if (mode == kModeVote) {
        m_Connection->SetScene("vote");
    } else if (mode == kModeIdle) {
        m_Connection->SetScene("default");
    } else {
        m_Connection->SetScene(GetSceneName());
        // The scene's controls are brought in line with the commands, which may still be on
        // cooldown from an earlier dungeon.
        for (auto& c : m_BasicCommands) m_Connection->SetCommandEnabled(c->GetControlId(), c->IsReady());
        for (u32 slot = 0; slot < 2; ++slot)
            if (KryGameBotSpecialCommand* c = CurrentSpecial(slot))
                m_Connection->SetCommandEnabled(c->GetControlId(), c->IsReady());
    }
}

void KryGameBot::LeaveMode() {
    m_VoteCommands.clear();
    // Comes before SetMode, which would overwrite the mode this test depends on. m_Target is left
    // to the caller.
    if (m_Mode == kModeDungeon) AnnounceDisabled("network_chat_disable_dung_exit");
    SetMode(kModeIdle);
}

VekString KryGameBot::JoinCommandNames() const {
    VekString names;
    // Gives a list such as "+heal, +hit"; the specials are left out.
    for (const auto& c : m_BasicCommands) names += (names.empty() ? "" : ", ") + c->m_Name;
    return names;
}

void KryGameBot::EnterDungeon(Vek::Object* dungeon) {
    LeaveMode();
    m_Target = dungeon;
    if (m_Target) {
        // Basic commands are built once and kept for later dungeons, along with their cooldowns.
        if (m_BasicCommands.empty()) BuildBasicCommands();
        // Both slots are tested because a single special lands in the second one and leaves the
        // first empty. The count of basic commands gives the column at which the specials begin.
        if (m_SpecialSlots[0].empty() && m_SpecialSlots[1].empty())
            BuildSpecialCommands(s32(m_BasicCommands.size()));
        else
            ReshuffleSpecialCommands();
    }
    if (m_Connection && m_Connection->GetState() == Vek::kConnectionConnected) {
        // The service's name picks the text: "Mixer" gives "network_chat_enter_dungeon_mixer".
        const VekString key = "network_chat_enter_dungeon_" + ToLowerCopy(m_Connection->GetServiceName());
        Say(Vek::FormatText(Text(key.c_str()), 1, JoinCommandNames()));
    }
    // Last, because it sends the ready state of the commands built above.
    SetMode(kModeDungeon);
}

void KryGameBot::EnterVote(Vek::Object* voteFrame) {
    LeaveMode();
    m_Target = voteFrame;
    // Without a frame the bot stays idle, as LeaveMode left it.
    if (!m_Target) return;
    BuildVoteCommands(voteFrame);
    SetMode(kModeVote);
}

// ---- commands ---------------------------------------------------------------------------------

Vek::DataMatrix* KryGameBot::GetCommandTable(bool special) const {
    KryvaneGame* game = KryvaneGame::Get();
    if (!game) return nullptr;
    return special ? game->m_SpecialCommandsTable.Get() : game->m_BasicCommandsTable.Get();
}

KryGameBotEffect KryGameBot::MakeEffect(const VekString& name) {
    return KryMakeDungeonEffect(name, m_Options.m_ViewerInfluence);
}

void KryGameBot::BuildBasicCommands() {
    Vek::DataMatrix* table = GetCommandTable(false);
    s32 column = 0;
    for (u32 i = 0; i < std::size(kBasicCommands); ++i) {
        const bool positive = i < 3;
        if (!m_Options.Has(positive ? KryGameBotOptions::kBasicPositive : KryGameBotOptions::kBasicNegative)) continue;
        // The column advances for enabled commands alone, so no gaps appear: with just the
        // negative ones on, "-spawn" stands in column 0.
        auto command = std::make_unique<KryGameBotBasicCommand>(column++, kBasicCommands[i].m_Name,
                                                                Text(kBasicCommands[i].m_Description),
                                                                MakeEffect(kBasicCommands[i].m_Name));
        command->LoadParameters(table, s8(m_Options.m_ViewerInfluence));
        m_BasicCommands.push_back(std::move(command));
    }
}

void KryGameBot::BuildSpecialCommands(s32 basicCount) {
    Vek::DataMatrix* table = GetCommandTable(true);
    std::vector<std::unique_ptr<KryGameBotSpecialCommand>> all;
    for (u32 i = 0; i < std::size(kSpecialCommands); ++i) {
        const bool positive = i < kPositiveSpecials;
        if (!m_Options.Has(positive ? KryGameBotOptions::kSpecialPositive : KryGameBotOptions::kSpecialNegative))
            continue;
        // Column 0 is a placeholder; slot and column are known only after the shuffle.
        auto command = std::make_unique<KryGameBotSpecialCommand>(0, kSpecialCommands[i].m_Name,
                                                                  Text(kSpecialCommands[i].m_Description),
                                                                  MakeEffect(kSpecialCommands[i].m_Name));
        command->LoadParameters(table, s8(m_Options.m_ViewerInfluence));
        all.push_back(std::move(command));
    }
    Shuffle(all, 0);
    // An odd command goes to the second slot: 14 commands give 7 and 7, 5 give 2 and 3.
    const size_t half = all.size() / 2;
    for (size_t i = 0; i < all.size(); ++i) {
        const u32 slot = i < half ? 0 : 1;
        all[i]->m_Column = basicCount + s32(slot);
        // All commands of a slot share one control id, so the service needs a single button for
        // them. The fields are set before the move below, which leaves all[i] empty.
        all[i]->m_ControlId = slot ? "special1" : "special0";
        m_SpecialSlots[slot].push_back(std::move(all[i]));
    }
    m_CurrentSpecial[0] = m_CurrentSpecial[1] = 0;
}

void KryGameBot::ReshuffleSpecialCommands() {
    for (u32 slot = 0; slot < 2; ++slot) {
        auto& commands = m_SpecialSlots[slot];
        if (commands.empty()) continue;
        // The current special moves to the front and stays current with its remaining time or
        // chance; the shuffle from index 1 changes just the order of those that follow it.
        std::swap(commands[0], commands[m_CurrentSpecial[slot] % commands.size()]);
        m_CurrentSpecial[slot] = 0;
        Shuffle(commands, 1);
    }
}

void KryGameBot::BuildVoteCommands(Vek::Object* voteFrame) {
    // The voters are kept by the class, not by the commands, so clearing m_VoteCommands would not
    // remove those of the last vote.
    KryGameBotVoteCommand::Voters().clear();
    m_VoteCommands.clear();
    static const CommandEntry kVotes[2] = {{"+vote1", "network_cmd_desc_vote_1"},
                                           {"+vote2", "network_cmd_desc_vote_2"}};
    for (s32 option = 0; option < 2; ++option) {
        // The effect holds the frame weakly: a vote that arrives after the frame has gone returns
        // false instead of reaching a dead object.
        Vek::WeakPtr<Vek::Object> frame(voteFrame);
        auto effect = [frame, option](const VekString&) {
            Vek::Object* target = frame.Get();
            if (!target) return false;
            // The event carries the option counted from 0, while the command names and the log
            // count from 1.
            Vek::Event vote(kKryChatVoteEvent, option);
            target->OnEvent(vote);
            Vek::Root::Get()->Log(Vek::kLogTemporary, "Voted for %d", option + 1);
            return true;
        };
        auto command = std::make_unique<KryGameBotVoteCommand>(option, kVotes[option].m_Name,
                                                               Text(kVotes[option].m_Description), effect);
        // Keeps OnMessage from showing the voter's name above the column.
        command->m_HidesCaller = true;
        m_VoteCommands.push_back(std::move(command));
    }
}

void KryGameBot::UpdateBasicCommands(VekTime dt) {
    for (auto& c : m_BasicCommands) {
        const bool wasReady = c->IsReady();
        c->Update(dt);
        // Compared with the state before the update, so a change is reported once; chat hears only
        // of a command becoming ready.
        if (c->IsReady() != wasReady) {
            if (m_Connection) m_Connection->SetCommandEnabled(c->GetControlId(), c->IsReady());
            if (c->IsReady()) Say(Vek::FormatText(Text("network_chat_ready_basic"), 1, c->m_Name));
        }
        if (IsHovered(*c)) c->BuildTooltip(GetColumnLeft(c->m_Column) + 78, f32(TooltipAnchorY()));
    }
}

void KryGameBot::UpdateSpecialCommands(VekTime dt) {
    for (u32 slot = 0; slot < 2; ++slot) {
        // Just the current special of a slot is updated; the waiting ones keep their state until
        // their turn.
        KryGameBotSpecialCommand* c = CurrentSpecial(slot);
        if (!c) continue;
        const bool wasReady = c->IsReady();
        c->Update(dt);
        if (c->IsReady() != wasReady) {
            if (m_Connection) m_Connection->SetCommandEnabled(c->GetControlId(), c->IsReady());
            if (c->IsReady()) {
                // m_Level has two meanings: for the time variant it is announced as a plain
                // number, for the other as a percentage, so 0.5 is told as 50.
                if (c->m_Variant == KryGameBotSpecialCommand::kVariantTime) {
                    Say(Vek::FormatText(Text("network_chat_ready_special_time"), 2, c->m_Name,
                                        std::to_string(s32(c->m_Level))));
                    KryHud::PlaySound(c->IsNegative() ? "sound_kry\\game_bot_negative_special.ogg"
                                                      : "sound_kry\\game_bot_positive_special.ogg");
                } else {
                    Say(Vek::FormatText(Text("network_chat_ready_special_chance"), 2, c->m_Name,
                                        std::to_string(s32(c->m_Level * 100.0f))));
                }
            }
        }
        if (IsHovered(*c)) {
            const auto& commands = m_SpecialSlots[slot];
            // With a single command in the slot the modulo leads back to it, so it is named as its
            // own successor.
            const KryGameBotCommand* next = commands[(m_CurrentSpecial[slot] + 1) % commands.size()].get();
            if (Vek::ToolTip* tip = c->BuildTooltip(GetColumnLeft(c->m_Column) + 78, f32(TooltipAnchorY())))
                KryTooltips::Add(tip, KryHud::Format("network_cmd_tip_next", next->m_Name), 8, 2, KryTooltips::kWhite);
        }
        // A special lasts until its time or chance is used up; then it is rotated out and the slot
        // moves on, starting over after its last command.
        if (c->m_Level > 0) continue;
        c->Rotate();
        auto& commands = m_SpecialSlots[slot];
        m_CurrentSpecial[slot] = (m_CurrentSpecial[slot] + 1) % u32(commands.size());
        KryGameBotSpecialCommand* next = CurrentSpecial(slot);
        // Both commands share the slot's control id, so the button has to take over the new one's
        // state at once.
        if (m_Connection) m_Connection->SetCommandEnabled(next->GetControlId(), next->IsReady());
        const VekString cd = std::to_string(s32(next->m_Cooldown));
        if (c->m_Variant == KryGameBotSpecialCommand::kVariantTime)
            Say(Vek::FormatText(Text("network_chat_ended_special_time"), 3, c->m_Name, next->m_Name, cd));
        else
            Say(Vek::FormatText(Text("network_chat_ended_special_chance"), 4, c->m_Name, c->m_LastCaller, next->m_Name,
                                cd));
    }
}

// ---- the status bar ---------------------------------------------------------------------------

namespace {

void FillServiceIcon(Vek::SpriteInfo& icon, bool mixer) {
    icon.m_Texture = KryHud::LoadTexture("textures\\gui_kry.tex");
    icon.m_Sprite = mixer ? 1079 : 1077;
    icon.m_Color = Vek::Color(0xFFFFFFFFu);
    icon.m_Scale = 1.0f;
    icon.m_SpacingBefore = 4.0f;
    icon.m_OffsetY = mixer ? 1.0f : 3.0f;
    icon.m_Alpha = -1.0f;
}

}  // namespace

Vek::RefPtr<Vek::SpriteInfoArray> KryGameBot::CreateServiceIcons() {
    // The icon for Twitch comes first and the one for Mixer second.
    auto* entries = new Vek::SpriteInfo[2];
    FillServiceIcon(entries[0], false);
    FillServiceIcon(entries[1], true);
    return Vek::RefPtr<Vek::SpriteInfoArray>(new Vek::SpriteInfoArray(entries, 2));
}

bool KryGameBot::IsOnMixer() {
    const KryGameBot* bot = Get();
    // False without a bot or a connection, in which case CreateCurrentServiceIcon makes the Twitch
    // icon.
    return bot && bot->m_Connection && bot->m_Connection->GetServiceName() == "Mixer";
}

Vek::RefPtr<Vek::SpriteInfoArray> KryGameBot::CreateCurrentServiceIcon() {
    auto* entry = new Vek::SpriteInfo[1];
    FillServiceIcon(entry[0], IsOnMixer());
    return Vek::RefPtr<Vek::SpriteInfoArray>(new Vek::SpriteInfoArray(entry, 1));
}

bool KryGameBot::IsHovered(const KryGameBotCommand& command) {
    // Without a connection the bar shows no columns, so there is nothing to hover over. A hit also
    // sets m_TooltipShown, so the call is more than a query.
    if (!m_Connection || m_Connection->GetState() != Vek::kConnectionConnected || !IsMouseOverColumn(command.m_Column))
        return false;
    m_TooltipShown = true;
    return true;
}

s32 KryGameBot::TooltipAnchorY() { return Vek::Root::Get()->GetScreenHeight() - kBarHeight - 15; }

f32 KryGameBot::GetColumnLeft(s32 column) {
    // The columns stand in a strip 1600 wide, centred on the screen: at a width of 1920 column 0
    // begins at 160 + 20 + 312 = 492. DrawStatus computes the same place for itself, so the two
    // have to change together.
    return f32((Vek::Root::Get()->GetScreenWidth() - 1600) / 2 + 20 + 312 + kColumnWidth * column);
}

bool KryGameBot::IsMouseOverColumn(s32 column) const {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const f32 left = GetColumnLeft(column);
    // The left edge belongs to the column and the right edge to the next one, so the cursor is
    // over one column at most.
    return input.m_CursorY >= Vek::Root::Get()->GetScreenHeight() - kBarHeight && input.m_CursorX >= left &&
           input.m_CursorX < left + kColumnWidth;
}

void KryGameBot::ShowFloatingText(f32 x, f32 y, Vek::Color colour, const VekString& text) {
    LumApp* app = LumApp::Get();
    if (!app) return;
    Vek::RefPtr<KryFloatingTextWidget> widget(
        new KryFloatingTextWidget("game bot text", Vek::Point3D_f32(x, y, 0), KryHud::DrawerFont(8)));
    widget->SetLabel(text);
    widget->SetSize(300, 40);
    // Screen y grows downward, so the negative speed makes the text rise from the bar.
    widget->m_Velocity = Vek::Point2D_f32(0, -90);
    widget->m_FadeIn = 0.25f;
    widget->m_Hold = 1.0f;
    widget->m_FadeOut = 0.25f;
    widget->m_Color = colour;
    app->InsertObject(widget.Get(), VEK_GROUP_DEFAULT);
}

void KryGameBot::ShowCallerName(s32 column, const VekString& text, Vek::Color colour) {
    ShowFloatingText(GetColumnLeft(column) + 78, f32(Vek::Root::Get()->GetScreenHeight() - kBarHeight - 20), colour,
                     text);
}

bool KryGameBot::Render(VekTime) {
    const f32 W = f32(Vek::Root::Get()->GetScreenWidth()), H = f32(Vek::Root::Get()->GetScreenHeight());
    DrawStatus(0, H - kBarHeight, W, H);
    return true;
}

void KryGameBot::DrawStatus(f32 left, f32 top, f32 right, f32 bottom) {
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::DrawRect(left, top, right, bottom, 0, 0xFF282828u);
    // The tint applies to what is drawn after this point, so the background above keeps its colour
    // while the texts dim with the pause.
    if (m_Fade > 0) {
        Vek::Graphics::SetTextureCombineMode(3);
        Vek::Graphics::SetTextureConstantColor(Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xD4A0A0A0u), m_Fade).m_Value);
    }
    Vek::Font* font = KryHud::DrawerFont(7);
    const Vek::TextRect bar{left, top, right, bottom};
    const u32 centred = Vek::kTextCenter | Vek::kTextCenterVertically;
    const s32 state = m_Connection ? m_Connection->GetState() : -1;
    const bool mixer = m_Connection && m_Connection->GetServiceName() == "Mixer";
    // Without a font just the background is drawn; the empty branch still lets control reach the
    // reset of the combine mode at the end.
    if (!font) {
    } else if (IsConnecting()) {
        // Steps through 0 to 3 dots, four steps for each unit of the clock: 2.6 gives 10, which
        // leaves 2. The missing dots are drawn in colour 000000, so the centred text keeps its
        // width and does not shift.
        const s32 k = s32(4.0f * std::fmod(m_AnimationClock, 10.0f)) % 4;
        const VekString text =
            Text("network_status_connecting") + VekString(size_t(k), '.') + "\\^000000" + VekString(size_t(3 - k), '.');
        font->RenderTextInRect(bar, 0, centred, text.c_str(), Vek::Color(0xFFFFFFFFu), 1.2f);
    } else if (state == Vek::kConnectionConnected && (m_Mode == kModeDungeon || m_Mode == kModeVote)) {
        const f32 x0 = left + ((right - left) - 1600) / 2 + 20;
        const VekString title = Text(mixer ? "network_status_commands_mixer" : "network_status_commands_twitch");
        font->RenderTextInRect({x0, top, x0 + kColumnWidth, bottom}, 0, centred, title.c_str(), Vek::Color(0xFFFFFFFFu),
                               1.2f);
        // Places the columns in drawing order and afterwards tells whether any command was drawn
        // at all.
        s32 n = 0;
        auto column = [&](const KryGameBotCommand* c) {
            const f32 l = x0 + 312 + kColumnWidth * n++;
            c->Draw({l, top, l + kColumnWidth, bottom}, font);
        };
        if (m_Mode == kModeDungeon) {
            for (const auto& c : m_BasicCommands) column(c.get());
            for (u32 slot = 0; slot < 2; ++slot)
                if (const KryGameBotCommand* c = CurrentSpecial(slot)) column(c);
            if (n == 0)
                font->RenderTextInRect({x0 + 312, top, x0 + 468, bottom}, 0, Vek::kTextCenterVertically,
                                       Text("network_all_commands_disabled").c_str(), Vek::Color(0xFFC8C8C8u), 1.2f);
        } else {
            for (const auto& c : m_VoteCommands) column(c.get());
        }
    } else if (state == Vek::kConnectionConnected) {
        const VekString text = Text(mixer ? "network_connected_mixer_town" : "network_connected_twitch_town");
        // Made when first needed and kept, so later frames do not build the array again.
        if (!m_ServiceIcons) m_ServiceIcons = CreateServiceIcons();
        font->RenderTextInRect(bar, 0, centred, text.c_str(), Vek::Color(0xFFFFFFFFu), 1.2f, m_ServiceIcons->m_Count,
                               m_ServiceIcons->m_Entries);
    }
    // Set back whether or not the tint was used, so it does not carry over to what is drawn after
    // the bar.
    Vek::Graphics::SetTextureCombineMode(1);
}

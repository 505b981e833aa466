/*
 * Creates, starts and stops the chat bot and connects it to the game's hooks. The bot lives as an
 * object in the HUD layer: creating it inserts it there, and stopping it removes it. The start
 * functions read the login and options from the settings, while the options window passes its own
 * to KryCreateGameBot.
 */
#include "game/bot/kry_game_bot_start.h"

#include "engine/core/root/root.h"
#include "game/app/kry_game_hooks.h"
#include "game/hud/kry_gui_layer.h"
#include "launcher/core/lum_settings.h"

KryGameBot* KryCreateGameBot(const KryGameBotOptions& options) {
    KryGUILayer* layer = KryGUILayer::Get();
    if (!layer) {
        Vek::Root::Get()->Log(Vek::kLogError, "GameBot: no HUD layer to start in");
        return nullptr;
    }
    Vek::RefPtr<KryGameBot> bot(new KryGameBot("Game Bot"));
    layer->InsertObject(bot.Get(), VEK_GROUP_DEFAULT);
    bot->SetOptions(options);
    // The pointer is borrowed: the local reference ends here and the layer keeps the bot, so
    // callers must not release it.
    return bot.Get();
}

void KryStopGameBot() {
    KryGameBot* bot = KryGameBot::Get();
    if (!bot) return;
    // Without a layer nothing is removed.
    if (KryGUILayer* layer = KryGUILayer::Get()) layer->RemoveObject(bot, VEK_GROUP_MULTIPLE);
}

KryGameBot* KryStartTwitchBot() {
    LumSettings* settings = LumSettings::Get();
    const VekString user = settings ? settings->GetNetworkValue("twitch_username") : VekString();
    const VekString token = settings ? settings->GetNetworkValue("twitch_password") : VekString();
    // Checked before the bot is created, so a missing login leaves no idle bot in the layer.
    if (user.empty() || token.empty()) {
        Vek::Root::Get()->Log(Vek::kLogError, "Failed to start twitch bot: username and password cannot be empty");
        return nullptr;
    }
    KryGameBot* bot = KryCreateGameBot(KryGameBotOptions::LoadFromSettings());
    if (bot) bot->StartTwitch(user, token, KryGameBot::ChannelOf(user));
    return bot;
}

KryGameBot* KryStartMixerBot() {
    KryGameBot* bot = KryCreateGameBot(KryGameBotOptions::LoadFromSettings());
    if (bot) bot->StartMixer();
    return bot;
}

void KryStartChatBotOnLoad() {
    LumSettings* settings = LumSettings::Get();
    const VekString service = settings ? settings->GetNetworkValue("autoconnect") : VekString();
    if (service == "twitch") {
        // KryStartTwitchBot does not look for a running bot, so that is checked here.
        if (!KryGameBot::Get()) KryStartTwitchBot();
    } else if (service == "mixer") {
        KryStartMixerBot();
    }
}

void KryInstallGameBot() {
    // The hooks look the bot up on each call instead of holding a pointer, so they can be
    // installed before a bot exists and still work after it is replaced. Without a bot the actions
    // do nothing.
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_SelectScreenStartChatAutoconnect = [](Vek::Object*) { KryStartChatBotOnLoad(); };
    hooks.m_ChatBotConnection = []() -> const Vek::NetworkConnection* {
        KryGameBot* bot = KryGameBot::Get();
        return bot ? bot->GetConnection() : nullptr;
    };
    hooks.m_ChatBotTooltipShown = [] {
        KryGameBot* bot = KryGameBot::Get();
        return bot && bot->WasTooltipShown();
    };
    hooks.m_ChatBotVotingTime = []() -> s32 {
        KryGameBot* bot = KryGameBot::Get();
        // Here -1 means that no bot is running, while 0 is a bot with voting turned off.
        return bot ? s32(s8(bot->GetOptions().m_LegendVotingTime)) : -1;
    };
    hooks.m_ChatBotSay = [](const VekString& text) {
        if (KryGameBot* bot = KryGameBot::Get()) bot->Say(text);
    };
    hooks.m_ChatBotEnterVote = [](Vek::Object* frame) {
        if (KryGameBot* bot = KryGameBot::Get()) bot->EnterVote(frame);
    };
    hooks.m_ChatBotDrawStatus = [](f32 left, f32 top, f32 right, f32 bottom) {
        if (KryGameBot* bot = KryGameBot::Get()) bot->DrawStatus(left, top, right, bottom);
    };
    hooks.m_BotLevelStart = [](Vek::Object* dungeon) {
        if (KryGameBot* bot = KryGameBot::Get()) bot->EnterDungeon(dungeon);
    };
    hooks.m_BotLevelExit = [] {
        if (KryGameBot* bot = KryGameBot::Get()) bot->LeaveMode();
    };
}

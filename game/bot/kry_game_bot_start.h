#pragma once
// Starting the chat game bot: by itself once the game has loaded (the
// "autoconnect" setting) or from the options window.

#include "game/bot/kry_game_bot.h"

// Connects the service the settings name, if any.
void KryStartChatBotOnLoad();
// A bot named "Game Bot" in the HUD layer with the settings' options and
// their stored login; null (logged) without a login or a HUD layer.
KryGameBot* KryStartTwitchBot();
KryGameBot* KryStartMixerBot();
// A new bot in the HUD layer with the options; null without the layer.
KryGameBot* KryCreateGameBot(const KryGameBotOptions& options);
// Removes the running bot from the HUD layer, which ends it.
void KryStopGameBot();
// Fills the game root's slots of the bot.
void KryInstallGameBot();

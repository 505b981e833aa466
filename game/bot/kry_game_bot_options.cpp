/*
 * Copies the bot's options to and from the settings by way of one table that pairs a flag bit with
 * its settings key. Loading and saving walk the same table, so a flag added to it is handled in
 * both directions. Without settings, loading gives the defaults and saving does nothing.
 */
#include "game/bot/kry_game_bot_options.h"

#include "launcher/core/lum_settings.h"

namespace {

struct FlagKey {
    u8 m_Bit;
    const char* m_Key;
};
constexpr FlagKey kFlagKeys[] = {
    {KryGameBotOptions::kOnlySubscribers, "twitch_only_subs"}, {KryGameBotOptions::kViewerName, "viewer_name"},
    {KryGameBotOptions::kBasicPositive, "basic_positive"},     {KryGameBotOptions::kBasicNegative, "basic_negative"},
    {KryGameBotOptions::kSpecialPositive, "spec_positive"},    {KryGameBotOptions::kSpecialNegative, "spec_negative"},
};

}  // namespace

void KryGameBotOptions::Assign(const KryGameBotOptions& other) {
    m_FirstText = other.m_FirstText;
    m_SecondText = other.m_SecondText;
    m_ViewerInfluence = other.m_ViewerInfluence;
    m_LegendVotingTime = other.m_LegendVotingTime;
    // Drops bit 7, which kAllBits leaves out: 0xFF arrives as 0x7F.
    m_Flags = other.m_Flags & kAllBits;
}

KryGameBotOptions KryGameBotOptions::LoadFromSettings() {
    KryGameBotOptions options;
    LumSettings* settings = LumSettings::Get();
    if (!settings) return options;
    for (const FlagKey& f : kFlagKeys) options.Set(f.m_Bit, settings->GetNetworkFlag(f.m_Key));
    options.m_ViewerInfluence = u8(settings->GetNetworkInt("viewer_influence"));
    // The settings keep a step, the options seconds: step 3 loads as 50, and saving turns 50 back
    // into 3.
    options.m_LegendVotingTime = u8(VotingSecondsOfStep(settings->GetNetworkInt("legend_voting_time")));
    return options;
}

void KryGameBotOptions::SaveToSettings(const KryGameBotOptions& options) {
    LumSettings* settings = LumSettings::Get();
    if (!settings) return;
    // Skips the subscribers flag, so a caller that wants it kept must store "twitch_only_subs"
    // itself.
    for (const FlagKey& f : kFlagKeys)
        if (f.m_Bit != kOnlySubscribers) settings->SetNetworkFlag(f.m_Key, options.Has(f.m_Bit));
    settings->SetNetworkInt("viewer_influence", s8(options.m_ViewerInfluence));
    settings->SetNetworkInt("legend_voting_time", VotingStepOfSeconds(s8(options.m_LegendVotingTime)));
    settings->Save();
}

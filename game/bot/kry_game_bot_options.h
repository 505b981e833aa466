#pragma once
// The options the chat game bot runs with and their place in the settings'
// network section.

#include "engine/core/types.h"

struct KryGameBotOptions {
    enum : u8 {
        kOnlySubscribers = 1u << 1,
        kViewerName = 1u << 2,
        kBasicPositive = 1u << 3,
        kBasicNegative = 1u << 4,
        kSpecialPositive = 1u << 5,
        kSpecialNegative = 1u << 6,
        kAllBits = 0x7F,
    };

    VekString m_FirstText, m_SecondText;
    u8 m_ViewerInfluence = 0;
    // Seconds of a legendary-card vote; 0: no vote.
    u8 m_LegendVotingTime = 0;
    u8 m_Flags = 0;

    void Assign(const KryGameBotOptions& other);
    bool Has(u8 bit) const { return (m_Flags & bit) != 0; }
    void Set(u8 bit, bool on) { m_Flags = on ? u8(m_Flags | bit) : u8(m_Flags & ~bit); }

    // From the settings: flags, influence and the voting step (seconds =
    // step x 10 + 20 for a step above 0).
    static KryGameBotOptions LoadFromSettings();
    // The flags from "viewer_name" on, the influence and the voting step,
    // then the settings file.
    static void SaveToSettings(const KryGameBotOptions& options);
    static s32 VotingSecondsOfStep(s32 step) { return step > 0 ? step * 10 + 20 : 0; }
    static s32 VotingStepOfSeconds(s32 seconds) { return seconds >= 20 ? (seconds - 20) / 10 : 0; }
};

/*
 * Runs the presence wrapper and reads back what reached the presence kit through
 * presence::GetState. The tests fetch the state again after an update, because their local copy
 * does not follow later changes. The kit's state is global, so the wrapper's lifetime decides what
 * it holds.
 */
#include "engine/platform/online/discord_api.h"

#include "compat/presence/presence.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

TEST(DiscordPresence, ThePlaceChoosesTextAndImage) {
    VekDiscord_API discord;
    discord.Init("1234");
    presence::State s = presence::GetState();
    EXPECT_TRUE(s.m_Initialised);
    EXPECT_EQ(s.m_ApplicationId, "1234");
    EXPECT_EQ(s.m_StoreApplicationId, "");
    EXPECT_TRUE(s.m_AutoRegister);
    EXPECT_EQ(s.m_Handlers.m_Ready, nullptr);

    discord.SetPlaceText(3, "In town");
    discord.SetPlaceText(3, "In the dungeon");
    discord.m_CurrentPlace = 3;
    discord.UpdatePresence();
    s = presence::GetState();
    EXPECT_EQ(s.m_Presence.m_State, "Playing Awesome Game");
    EXPECT_EQ(s.m_Presence.m_Details, "In the dungeon");
    EXPECT_EQ(s.m_Presence.m_LargeImageKey, "rp_3");
    EXPECT_EQ(s.m_Presence.m_LargeImageText, "That's what adventure looks like");
    EXPECT_EQ(s.m_Presence.m_SmallImageKey, "rp_small");
    EXPECT_EQ(s.m_Presence.m_SmallImageText, discord.m_SmallImageText);

    // Place 0 was given no text, so its details must come out empty and not keep those of place 3.
    discord.m_CurrentPlace = 0;
    discord.UpdatePresence();
    s = presence::GetState();
    EXPECT_EQ(s.m_Presence.m_LargeImageKey, "rp_0");
    EXPECT_EQ(s.m_Presence.m_Details, "");
    EXPECT_EQ(s.m_Updates, 2);
}

TEST(DiscordPresence, TheStoreApplicationIsPassedAndShutdownEndsTheKit) {
    {
        VekDiscord_API discord;
        EXPECT_EQ(VekDiscord_API::Get(), &discord);
        discord.Init("1", "777");
        EXPECT_EQ(presence::GetState().m_StoreApplicationId, "777");
    }
    // Leaving the inner scope destroys the wrapper, which has to shut down the kit and clear the
    // singleton pointer.
    EXPECT_FALSE(presence::GetState().m_Initialised);
    EXPECT_FALSE(VekDiscord_API::Exists());
}

}  // namespace

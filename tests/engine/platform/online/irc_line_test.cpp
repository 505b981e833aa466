/*
 * Checks the parsing of single IRC lines without any connection. A table pairs each raw line with
 * the kind, sender, text and subscriber flag that ParseIrcLine must return, and a second test
 * covers the helpers for line breaks and tags.
 */
#include "engine/platform/online/irc_line.h"

#include <gtest/gtest.h>

using namespace Vek;

TEST(IrcLine, ParsesKindsSendersTextsAndTags) {
    const struct {
        const char* line;
        // A numeric needs three digits: 001 is kIrcNumeric, 00x is kIrcOther.
        IrcLineKind kind;
        const char* sender;
        // Starts after the first " :" of the parameters, so later colons stay, as in "a: b :)".
        const char* text;
        // The whole key must match: neither nosubscriber=1 nor x=subscriber=1 sets the flag.
        u8 subscriber;
    } cases[] = {
        {"@badge-info=subscriber/3;emotes=25:0-4,6-10;subscriber=1;user-type= "
         ":anna!anna@anna.tmi.twitch.tv PRIVMSG #anna :hello there",
         kIrcChat, "anna", "hello there", 1},
        {":anna!anna@anna.tmi.twitch.tv PRIVMSG #anna :a: b :)", kIrcChat, "anna", "a: b :)", 0},
        {"@subscriber=0 :bob!bob@bob.host PRIVMSG #anna :hi", kIrcChat, "bob", "hi", 0},
        {"@nosubscriber=1;x=subscriber=1 :bob!bob@bob.host PRIVMSG #anna :hi", kIrcChat, "bob", "hi", 0},
        {":bob!mallory@bob.host PRIVMSG #anna :hi", kIrcChat, "", "hi", 0},
        {":bob!bob@other.host PRIVMSG #anna :hi", kIrcChat, "", "hi", 0},
        {":bob PRIVMSG #anna :hi", kIrcChat, "", "hi", 0},
        {":tmi.twitch.tv 001 anna :Welcome, GLHF!", kIrcNumeric, "", "Welcome, GLHF!", 0},
        {":tmi.twitch.tv NOTICE * :Login authentication failed", kIrcNotice, "", "Login authentication failed", 0},
        {"NOTICE * :Improperly formatted auth", kIrcNotice, "", "Improperly formatted auth", 0},
        {":anna!anna@anna.tmi.twitch.tv JOIN #anna", kIrcJoin, "anna", "", 0},
        {":tmi.twitch.tv CAP * ACK :twitch.tv/tags", kIrcOther, "", "twitch.tv/tags", 0},
        {":tmi.twitch.tv 00x anna :x", kIrcOther, "", "x", 0},
        {"garbage", kIrcOther, "", "", 0},
        {"", kIrcOther, "", "", 0},
    };
    for (const auto& c : cases) {
        const IrcLine l = ParseIrcLine(c.line);
        EXPECT_EQ(l.m_Kind, c.kind) << c.line;
        EXPECT_EQ(l.m_Sender, c.sender) << c.line;
        EXPECT_EQ(l.m_Text, c.text) << c.line;
        EXPECT_EQ(l.m_Subscriber, c.subscriber) << c.line;
    }
}

TEST(IrcLine, StripsLineBreaksAndFindsTags) {
    // Breaks are removed, not replaced, so "QUIT" cannot become a line of its own.
    EXPECT_EQ(StripLineBreaks("hi\r\nQUIT\r\n"), "hiQUIT");
    EXPECT_EQ(StripLineBreaks("a\rb\nc"), "abc");
    VekString v;
    EXPECT_TRUE(FindIrcTag("a=1;b=x:y;c", "b", v));
    EXPECT_EQ(v, "x:y");
    // A tag without "=" counts as found, and the value left in v by the call before is cleared.
    EXPECT_TRUE(FindIrcTag("a=1;b=x:y;c", "c", v));
    EXPECT_EQ(v, "");
    EXPECT_FALSE(FindIrcTag("a=1;b=2", "ab", v));
}

/*
 * Checks the string helpers at their edges: in-place ASCII lowering, conversion between UTF-8 and
 * UTF-16 both ways, and refusal of malformed text.
 */
#include "engine/core/root/string_utils.h"

#include <gtest/gtest.h>

TEST(StringUtils, StringToLowerOnlyAsciiCapitals) {
    VekString s = "AZaz@[`{09 \xC3\x84rger";  // "Ärger" in UTF-8
    Vek::StringToLower(s);
    EXPECT_EQ(s, "azaz@[`{09 \xC3\x84rger");
}

TEST(StringUtils, Utf8Utf16RoundTrip) {
    const VekString utf8 = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a, ä, €, U+1F600, z
    const std::u16string utf16 = u"a\u00E4\u20AC\U0001F600z";
    EXPECT_EQ(Vek::Utf8ToWide(utf8), utf16);
    EXPECT_EQ(Vek::WideToUtf8(utf16), utf8);
    EXPECT_EQ(Vek::Utf8ToWide(""), u"");
    EXPECT_EQ(Vek::WideToUtf8(u""), "");
}

TEST(StringUtils, InvalidInputGivesEmpty) {
    // A cut-off sequence, a byte UTF-8 never uses, an overlong slash and an encoded surrogate: one
    // bad spot empties the whole result, even after good characters like "ab".
    for (const VekString& bad : {VekString("ab\xC3"), VekString("\xFFxy"), VekString("\xC0\xAF"), VekString("x\xED\xA0\x80")})
        EXPECT_EQ(Vek::Utf8ToWide(bad), u"") << bad;
    for (const std::u16string& bad : {std::u16string(u"a") + char16_t(0xD800), char16_t(0xDC00) + std::u16string(u"b"),
                                      std::u16string{char16_t(0xD800), u'c'}})
        EXPECT_EQ(Vek::WideToUtf8(bad), "");
}

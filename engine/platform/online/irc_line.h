#pragma once
// Lines of the chat server's IRC protocol.

#include "engine/core/types.h"

namespace Vek {

enum IrcLineKind : s32 {
    kIrcChat = 0,
    kIrcNotice = 1,
    kIrcJoin = 2,
    kIrcNumeric = 4,
    kIrcOther = 5,
};

struct IrcLine {
    IrcLineKind m_Kind = kIrcOther;
    // The tags without the leading "@"; empty when the line has none.
    VekString m_Tags;
    // The nick of a chat or join line whose user and host name match it; else empty.
    VekString m_Sender;
    // The last parameter (after " :"); empty when there is none.
    VekString m_Text;
    u8 m_Subscriber = 0;
};

// Splits a line (without its line end) into tags, prefix, command and text;
// ":" inside tag values or the prefix does not move the text.
IrcLine ParseIrcLine(const VekString& line);

// The text without CR and LF, so that it cannot end a line early.
VekString StripLineBreaks(const VekString& text);

// The value of one tag of a tag list "a=1;b=2"; false when it is missing.
bool FindIrcTag(const VekString& tags, const VekString& key, VekString& value);

}  // namespace Vek

/*
 * Takes one IRC line apart from left to right: tags, prefix, then command and text. ParseIrcLine
 * cuts each piece off the front of the rest, so its steps depend on their order, and the helpers
 * work on the pieces without shared state. No error is reported; missing pieces stay empty or keep
 * their default.
 */
#include "engine/platform/online/irc_line.h"

#include <algorithm>
#include <vector>

namespace Vek {

namespace {

std::vector<VekString> SplitWords(const VekString& text) {
    std::vector<VekString> words;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find(' ', pos);
        if (end == VekString::npos) end = text.size();
        // In "a  b" the empty stretch between the two spaces adds no word, which leaves "a" and
        // "b".
        if (end > pos) words.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return words;
}

bool IsNumber(const VekString& word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The nick of "nick!user@host" when user and the first label of host equal it.
VekString SenderOf(const VekString& prefix) {
    const size_t bang = prefix.find('!');
    // Searched from the '!' on, so the length at - bang - 1 below cannot wrap.
    const size_t at = prefix.find('@', bang == VekString::npos ? 0 : bang);
    if (bang == VekString::npos || at == VekString::npos) return VekString();
    const VekString nick = prefix.substr(0, bang);
    const VekString user = prefix.substr(bang + 1, at - bang - 1);
    const size_t dot = prefix.find('.', at);
    const VekString host = prefix.substr(at + 1, (dot == VekString::npos ? prefix.size() : dot) - at - 1);
    return user == nick && host == nick ? nick : VekString();
}

}  // namespace

bool FindIrcTag(const VekString& tags, const VekString& key, VekString& value) {
    size_t pos = 0;
    while (pos <= tags.size()) {
        size_t end = tags.find(';', pos);
        if (end == VekString::npos) end = tags.size();
        const VekString tag = tags.substr(pos, end - pos);
        const size_t eq = tag.find('=');
        // Without '=' the whole tag is the key and its value is empty. The first match wins; value
        // is left untouched when none is found.
        if (tag.substr(0, eq) == key) {
            value = eq == VekString::npos ? VekString() : tag.substr(eq + 1);
            return true;
        }
        pos = end + 1;
    }
    return false;
}

IrcLine ParseIrcLine(const VekString& line) {
    IrcLine out;
    VekString rest = line;
    if (!rest.empty() && rest[0] == '@') {
        const size_t space = rest.find(' ');
        out.m_Tags = rest.substr(1, space == VekString::npos ? VekString::npos : space - 1);
        rest = space == VekString::npos ? VekString() : rest.substr(space + 1);
    }
    VekString prefix;
    // The prefix must go before the text is looked for, as its leading ':' would make the whole
    // line the text.
    if (!rest.empty() && rest[0] == ':') {
        const size_t space = rest.find(' ');
        prefix = rest.substr(1, space == VekString::npos ? VekString::npos : space - 1);
        rest = space == VekString::npos ? VekString() : rest.substr(space + 1);
    }
    // The text is the trailing parameter: after the first " :" (or a leading ":").
    VekString middle = rest;
    if (!rest.empty() && rest[0] == ':') {
        middle.clear();
        out.m_Text = rest.substr(1);
    } else if (const size_t colon = rest.find(" :"); colon != VekString::npos) {
        middle = rest.substr(0, colon);
        out.m_Text = rest.substr(colon + 2);
    }

    const std::vector<VekString> words = SplitWords(middle);
    const VekString command = words.empty() ? VekString() : words[0];
    if (command == "PRIVMSG")
        out.m_Kind = kIrcChat;
    else if (command == "NOTICE")
        out.m_Kind = kIrcNotice;
    else if (command == "JOIN")
        out.m_Kind = kIrcJoin;
    else if (IsNumber(command))
        out.m_Kind = kIrcNumeric;
    // Other kinds leave the sender empty, even when the prefix would match.
    if (out.m_Kind == kIrcChat || out.m_Kind == kIrcJoin) out.m_Sender = SenderOf(prefix);

    VekString subscriber;
    out.m_Subscriber = FindIrcTag(out.m_Tags, "subscriber", subscriber) && subscriber == "1";
    return out;
}

// An IRC message ends at a line break, so one inside a text would split it in two. "a\r\nb"
// becomes "ab", with no space put in.
VekString StripLineBreaks(const VekString& text) {
    VekString out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

}  // namespace Vek

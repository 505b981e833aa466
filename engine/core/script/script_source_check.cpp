/*
 * Looks through script text for three constructs that the caller refuses to pass on: overlong
 * identifiers, assignments to an initialisation list and assignments as list elements. The
 * engine's tokenizer splits the text, then one pass over the tokens tracks open braces and
 * parentheses; the first finding ends the search with its offset and description. Nothing is
 * compiled, so the check judges by neighbouring tokens and nesting alone.
 */
#include "engine/core/script/script_source_check.h"

#include <string_view>
#include <vector>

namespace Vek {

namespace {

// The script library's own limit on the length of names.
constexpr asUINT kMaxIdentifier = 100;

struct Token {
    // A view into the caller's text, which must outlive the tokens.
    std::string_view m_Text;
    asETokenClass m_Kind;
    size_t m_At;
};

bool IsAssignment(std::string_view t) {
    // Tokens hold whole operators, so "==" or "<=" does not match.
    for (std::string_view op : {"=", "+=", "-=", "*=", "/=", "%=", "**=", "&=", "|=", "^=", "<<=", ">>=", ">>>="})
        if (t == op) return true;
    return false;
}

// A brace after one of these opens an initialisation list, not a block.
bool StartsInitList(const std::vector<Token>& tokens, size_t i, const std::vector<bool>& initLists,
                    const std::vector<size_t>& openBraces) {
    if (i == 0) return false;
    const std::string_view before = tokens[i - 1].m_Text;
    // A nested brace takes the kind of the one around it; the brace being judged is not yet in
    // openBraces.
    if (before == "{") return !openBraces.empty() && initLists[openBraces.back()];
    return before == "=" || before == "(" || before == "," || before == "[" || before == "return" || before == "?" ||
           IsAssignment(before);
}

// A "(" right after these calls or indexes something instead of grouping.
bool IsCallParen(const std::vector<Token>& tokens, size_t i) {
    if (i == 0) return false;
    const Token& before = tokens[i - 1];
    // Keywords are another token class, so the parenthesis in "return (" counts as grouping; ">"
    // covers a constructor call such as "array<int>(3)".
    return before.m_Kind == asTC_IDENTIFIER || before.m_Text == ")" || before.m_Text == "]" || before.m_Text == ">";
}

}  // namespace

bool FindUnsafeScriptSource(asIScriptEngine* engine, const char* text, size_t length, UnsafeScriptSource& found) {
    std::vector<Token> tokens;
    for (size_t p = 0; engine && p < length;) {
        asUINT n = 0;
        const asETokenClass kind = engine->ParseToken(text + p, length - p, &n);
        if (n == 0) break;
        if (kind == asTC_IDENTIFIER && n >= kMaxIdentifier) {
            found = {p, "an identifier of 100 characters or more"};
            return true;
        }
        // Dropping blanks and comments makes tokens[i - 1] the previous meaningful token.
        if (kind != asTC_WHITESPACE && kind != asTC_COMMENT) tokens.push_back({std::string_view(text + p, n), kind, p});
        p += n;
    }
    // Open braces and parentheses, innermost last; what each brace is.
    std::vector<size_t> braces, parens;
    std::vector<bool> initList(tokens.size(), false);
    // Parentheses open inside the innermost initialisation list.
    std::vector<size_t> parensAtList;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view t = tokens[i].m_Text;
        if (t == "{") {
            initList[i] = StartsInitList(tokens, i, initList, braces);
            braces.push_back(i);
            // In the list "{a = 1}" the depth at the "=" equals the one saved here, so the text is
            // refused; in "{f(a = 1)}" it is one deeper and passes.
            parensAtList.push_back(parens.size());
        } else if (t == "}") {
            if (braces.empty()) continue;
            const size_t open = braces.back();
            braces.pop_back();
            parensAtList.pop_back();
            if (!initList[open]) continue;
            // The list, maybe inside grouping parentheses, as an assignment's left side.
            size_t j = i + 1, k = open;
            // In "({a, b}) = x" the walk steps out of the parentheses and meets "="; in "f({a}) =
            // x" it stops at the call.
            while (j < tokens.size() && tokens[j].m_Text == ")" && k > 0 && tokens[k - 1].m_Text == "(" &&
                   !IsCallParen(tokens, k - 1)) {
                ++j;
                --k;
            }
            if (j < tokens.size() && IsAssignment(tokens[j].m_Text)) {
                found = {tokens[open].m_At, "an initialisation list on the left of an assignment"};
                return true;
            }
        } else if (t == "(" || t == "[") {
            parens.push_back(i);
        } else if (t == ")" || t == "]") {
            if (!parens.empty()) parens.pop_back();
        } else if (IsAssignment(t) && !braces.empty() && initList[braces.back()] &&
                   parens.size() == parensAtList.back()) {
            found = {tokens[i].m_At, "an assignment as an element of an initialisation list"};
            return true;
        }
    }
    return false;
}

}  // namespace Vek

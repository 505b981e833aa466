#pragma once
// A translated string file checked against the English one: each of its
// sections (the lines after a "## " heading) holds exactly the keys of the
// English section of the same heading, each text with the same inserted
// values ("\1", "\2", ...) as the English text.

#include "tools/content/content_context.h"

#include <set>
#include <string>

namespace VekContent {

// The keys of a string file's texts ("KEY = \"TEXT\"" lines), in every section.
std::set<std::string> StringFileKeys(const std::string& bytes);

// What keeps the translation from matching the English file, one line
// each; empty when they agree.
std::string TranslationProblems(const std::string& translated, const std::string& english);

// The translated source stored as the entry once it matches the English
// source; a mismatch fails the package with each problem named.
// Once the package is made, the check below runs on the English file's folder.
bool BuildTranslation(Context& ctx, const VekString& entry, const std::string& source, const std::string& english);

// Every text the HUD shows (KryScreenAssets::TextKeys) that a string file of
// the English folder holds is in one of the package's string files: a
// translation falls back to English for what it lacks. A failure names the
// English file and the key.
bool CheckScreenTexts(Context& ctx, const fs::path& english);

}  // namespace VekContent

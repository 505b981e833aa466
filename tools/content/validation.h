#pragma once
// Loads every entry of a written package back through the engine's own
// readers (textures, fonts, frames, string and data tables, logo sequences,
// resource lists, sounds, films, scripts, the game's balancer), with the
// package mounted in the root the way the program mounts it. Any warning or
// error the engine logs while doing so fails the entry.

#include "engine/core/types.h"
#include "tools/content/content_context.h"

#include <string>
#include <vector>

namespace VekContent {

// Catches the engine's warnings and errors from the moment it is made.
void StartLogWatch();
// The warnings and errors logged since the last call.
std::vector<std::string> TakeLoggedProblems();
// Ends the watch; what it caught and did not hand out is dropped.
void StopLogWatch();

// Brings up the renderer on a device that draws nothing, with the built-in
// files and the engine's default look, so that textures, fonts and frames
// load as in the program.
bool StartHeadlessGraphics();
void StopHeadlessGraphics();

// Checks a string file's text: the engine's language-file checks, and no
// escape right before a closing quote (it would swallow the quote and the
// lines after it). The problems, one line each; empty when it is fine.
// The file is read from the disk path.
std::string LintStringFile(const fs::path& path);

// Loads each entry from the archive mounted in the root.
bool ValidatePackage(Context& ctx, const VekString& archive, const std::vector<VekString>& entries);

}  // namespace VekContent

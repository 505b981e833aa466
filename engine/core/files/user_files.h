#pragma once
// The user's own files: settings, markers, crash dumps and reports. They live
// in a folder of the user's ($XDG_CONFIG_HOME), never next to the program,
// whose folder may be read-only; a file of the same name shipped in the
// program's folder is read as the default while the user has none.

#include "engine/core/types.h"

namespace Vek {

// $HOME, else the account's home folder; empty when neither is known.
VekString GetHomeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
VekString GetConfigHome();

// The folder of the user's files, created when missing, and the program's
// folder that holds the shipped defaults; empty keeps either in the working
// folder (as the tools and tests that run in a folder of their own expect).
void SetUserFilesFolder(const VekString& folder, const VekString& shippedFolder = VekString());
VekString GetUserFilesFolder();

// Where the user's copy of the file lives: written there.
VekString UserFilePath(const VekString& name);
// Where the program's own default of the file lies.
VekString ShippedFilePath(const VekString& name);
// The user's copy when it exists, else the shipped one.
VekString UserFileToRead(const VekString& name);
// The marker file exists, in the user's folder or shipped.
bool UserMarkerExists(const VekString& name);

}  // namespace Vek

#pragma once
// The start-up wiring of the game's libraries: one call per library, in the
// order the libraries build on each other.

void KryInstallGameLibraries();

#pragma once
// The dungeon library's start-up call: binds the calls of the game's script
// interface that reach the level and its objects, and fills the level
// entry's slots and installs the running game the level asks
// (KryInstallLevelEntry), and sends the hero's dialogue lines to the
// running level (KryInstallVoiceLines).

void KryInstallDungeon();
void KryInstallLevelEntry();
void KryInstallVoiceLines();

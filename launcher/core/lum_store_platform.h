#pragma once
// Start of the store platform for the launcher.

// Initialises the store platform; false when it cannot be reached.
bool LumInitStorePlatform();

#pragma once
// The launcher's start-up object. So far it offers the scan of the language
// packages next to the program that the settings use.

#include "engine/core/types.h"

#include <vector>

class LumStartupLogic {
public:
    // The codes of the language packages in the working folder: folders
    // "<prefix><code><suffix>", then archives "<prefix><code><suffix>.pac",
    // each code once, in listing order. Replaces the contents of codes.
    static void LoadSupportedMainLanguages(const VekString& prefix, const VekString& suffix,
                                           std::vector<VekString>& codes);
};

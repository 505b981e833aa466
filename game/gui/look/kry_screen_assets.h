#pragma once
// What the HUD and the game's screens draw from the packages, by widget: the
// sprites of each sheet, the frame files they import and the keys of the
// texts they show. The content builder checks a package against these lists,
// so a sheet without a sprite the HUD draws, or a translation without one of
// its texts, fails the build instead of drawing nothing or English.

#include "engine/core/types.h"

#include <string>
#include <vector>

struct KryScreenSprites {
    const char* m_Widget;
    const char* m_Sheet;
    std::vector<u32> m_Sprites;
};

struct KryScreenFile {
    const char* m_Widget;
    const char* m_File;
};

namespace KryScreenAssets {

// Every sprite the widgets draw or measure, by widget and sheet.
const std::vector<KryScreenSprites>& Sprites();
// The frame files and object files the widgets import.
const std::vector<KryScreenFile>& Files();
// The keys of the texts the HUD shows: the lower and top bars, the stairs
// marker, the notifications, the boss bar, the level-up frame, the death
// screen and the game progress bar. A "*" stands for any run of characters
// ("boss_*_name").
const std::vector<const char*>& TextKeys();
// Whether the key is one of TextKeys().
bool IsTextKey(const std::string& key);

}  // namespace KryScreenAssets

#pragma once
// The engine's interface to the store platform.

#include "engine/core/root/root_hooks.h"

namespace Vek {

class VekExtPlatformFeaturesAPI : public IStorePlatform {
public:
    ~VekExtPlatformFeaturesAPI() override = default;

    virtual bool Init() = 0;
    // Per-frame work; the root calls it.
    void Update(VekTime dt) override = 0;
    // Factor for the application's time step: 0 while the overlay stands in front.
    virtual f32 GetTimeScale() = 0;
    virtual bool IsBigPictureWithPad() = 0;
    virtual s32 GetEnteredTextLength() = 0;
    // The text entered on the pad keyboard; emptied by reading it.
    virtual VekString GetEnteredText() = 0;
    virtual bool SetRichPresence(u16 value) = 0;
    virtual u16 GetRichPresence() = 0;
    virtual bool ShowGamepadTextInput(bool password, bool multiLine, u32 maxLength, const VekString& existing) = 0;
};

}  // namespace Vek

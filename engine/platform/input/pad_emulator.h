#pragma once
// Lets a game pad work screens made for the mouse: screens put their
// clickable targets on layers, the left stick moves a selection between the
// targets of the top layer and the cursor follows it.

#include "engine/core/object/object.h"
#include "engine/core/root/singleton.h"

#include <cstdint>
#include <list>
#include <vector>

namespace Vek {

class App;
class VekPadEmulator;

// A move in direction (dx, dy) may leave a target when a dx + b dy >= minimum.
struct PadEmuRule {
    f32 m_A = 0, m_B = 0, m_Minimum = 0;
};

struct PadEmuTarget {
    // A move may leave the target when the list is empty or one rule allows it.
    bool AllowsMove(f32 dx, f32 dy) const;

    std::vector<PadEmuRule> m_Rules;
    // Where the cursor goes, in logical screen pixels.
    f32 m_CenterX = 0, m_CenterY = 0;
    // The area a move may hit.
    f32 m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
    std::uintptr_t m_Id = 0;
    u8 m_Enabled = 0;
};

struct PadEmuLayer {
    PadEmuLayer(VekPadEmulator* emulator, f32 priority);

    // A target; minimum > -1 gives it the rule {a, b, minimum}.
    void AddTarget(bool select, std::uintptr_t id, bool enabled, f32 minimum, f32 centerX, f32 centerY, f32 left,
                   f32 top, f32 right, f32 bottom, f32 a, f32 b);
    // No targets, no selection; while a pad is in use, the emulation is not
    // suspended and pad mode is not kept, the application's pad mode follows
    // the empty-layer cursor flag.
    void Clear();
    void SelectFirstEnabled();
    // Moves the selection to the first enabled target ahead that a probe
    // walking from the selected target's centre comes near.
    void Navigate(f32 dx, f32 dy);

    VekPadEmulator* m_Emulator;
    std::vector<PadEmuTarget> m_Targets;
    f32 m_Priority;
    u8 m_EmptyLayerCursor = 0;
    u8 m_EmptyLayerRelease = 0;
    s32 m_Selected = -1;
};

class VekPadEmulator : public Object, public Singleton<VekPadEmulator> {
    VEK_DECLARE_CLASS(VekPadEmulator)
    VekPadEmulator();
    ~VekPadEmulator() override;

    static VekPadEmulator* Get() { return Singleton<VekPadEmulator>::Get(); }

    // A new empty layer above every layer of lower or equal priority.
    PadEmuLayer* PushLayer(f32 priority);
    // Removes and deletes that layer and nulls the caller's pointer. A layer
    // that is not on the stack (or null) removes nothing.
    void PopLayer(PadEmuLayer*& layer);
    // Switches the application's pad-cursor mode; off only undoes what the
    // emulator itself switched on.
    void SetAppPadMode(bool on);
    // The per-frame step. Always true.
    bool Update(VekTime dt) override;

    // The root's pad-input flag is set and its pad-cursor counter is not negative.
    static bool IsPadInUse();
    static bool IsSuspended();

    PadEmuLayer* GetTopLayer() const { return m_Layers.empty() ? nullptr : m_Layers.back(); }

    WeakPtr<App> m_App;
    u8 m_NavigationStarted = 0;
    // Bottom first; owned.
    std::list<PadEmuLayer*> m_Layers;
    f32 m_RepeatTimer = 0;
    u8 m_PadModeSet = 0;
    // Keeps pad mode on while no layer offers targets; set by game code.
    u8 m_KeepPadMode = 0;
};

}  // namespace Vek

/*
 * Turns left-stick movement into jumps of the cursor between rectangles that a screen has
 * registered. A screen pushes a layer, fills it through AddTarget and pops it when done. Update
 * serves just the top layer: it makes sure something is selected, lets Navigate change the
 * selection, then writes the selected centre into the root's input state. Along the way it
 * switches the application's pad-cursor mode, and m_PadModeSet remembers whether the emulator was
 * the one to turn it on.
 */
#include "engine/platform/input/pad_emulator.h"

#include "engine/core/root/root.h"
#include "engine/platform/app/app.h"

#include <algorithm>
#include <cmath>

namespace Vek {

VEK_IMPLEMENT_CLASS(VekPadEmulator, "VekPadEmulator", ClassSpec<VekPadEmulator>().Base<Object>())

namespace {

constexpr f32 kStickThreshold = 0.5f;
constexpr f32 kRepeatDelay = 0.3f;
constexpr f32 kProbeStep = 30.0f;
constexpr f32 kProbeRadius = 30.0f;
constexpr f32 kProbeRadiusGrowth = 10.0f;

}  // namespace

// Navigate passes a unit vector, so with a unit (a, b) the sum is the cosine of the angle between
// the move and that axis. The rule {1, 0, 0.5} lets through moves within 60 degrees of straight
// right.
bool PadEmuTarget::AllowsMove(f32 dx, f32 dy) const {
    if (m_Rules.empty()) return true;
    for (const PadEmuRule& r : m_Rules)
        if (r.m_A * dx + r.m_B * dy >= r.m_Minimum) return true;
    return false;
}

PadEmuLayer::PadEmuLayer(VekPadEmulator* emulator, f32 priority) : m_Emulator(emulator), m_Priority(priority) {
    m_Targets.reserve(64);
}

void PadEmuLayer::AddTarget(bool select, std::uintptr_t id, bool enabled, f32 minimum, f32 centerX, f32 centerY,
                            f32 left, f32 top, f32 right, f32 bottom, f32 a, f32 b) {
    PadEmuTarget t;
    // The dot product of two unit vectors can't fall below -1, so a rule with that minimum would
    // allow every move and none is stored.
    if (minimum > -1.0f) t.m_Rules.push_back(PadEmuRule{a, b, minimum});
    t.m_CenterX = centerX;
    t.m_CenterY = centerY;
    t.m_Left = left;
    t.m_Top = top;
    t.m_Right = right;
    t.m_Bottom = bottom;
    t.m_Id = id;
    t.m_Enabled = enabled ? 1 : 0;
    m_Targets.push_back(std::move(t));
    if (select) m_Selected = s32(m_Targets.size()) - 1;
}

void PadEmuLayer::Clear() {
    m_Targets.clear();
    m_Selected = -1;
    if (m_Emulator && VekPadEmulator::IsPadInUse() && !VekPadEmulator::IsSuspended() && !m_Emulator->m_KeepPadMode)
        m_Emulator->SetAppPadMode(m_EmptyLayerCursor != 0);
}

void PadEmuLayer::SelectFirstEnabled() {
    m_Selected = -1;
    for (size_t i = 0; i < m_Targets.size(); ++i) {
        if (m_Targets[i].m_Enabled) {
            m_Selected = s32(i);
            return;
        }
    }
}

void PadEmuLayer::Navigate(f32 dx, f32 dy) {
    if (m_Selected < 0 || size_t(m_Selected) >= m_Targets.size()) return;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    // Without a direction the probe would never leave the screen.
    if (!(length > 0)) return;
    dx /= length;
    dy /= length;
    const PadEmuTarget& from = m_Targets[size_t(m_Selected)];
    if (!from.AllowsMove(dx, dy)) return;

    Root* root = Root::Get();
    const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
    f32 x = from.m_CenterX, y = from.m_CenterY;
    f32 radius = kProbeRadius;
    // The walk ends half a screen beyond the edges; a miss keeps the old selection. The reach
    // starts at 30 and grows by 10 a step, widening the search into a cone. Going right from (100,
    // 100) towards a box whose left edge is x = 200 at the same height, the gaps are 70, 40 and 10
    // against reaches of 30, 40 and 50, so the third step hits.
    while (x >= -w * 0.5f && x <= w * 1.5f && y >= -h * 0.5f && y <= h * 1.5f) {
        x += dx * kProbeStep;
        y += dy * kProbeStep;
        for (size_t i = 0; i < m_Targets.size(); ++i) {
            const PadEmuTarget& t = m_Targets[i];
            if (!t.m_Enabled || s32(i) == m_Selected) continue;
            const f32 vx = t.m_CenterX - from.m_CenterX, vy = t.m_CenterY - from.m_CenterY;
            // Ahead: the direction points towards the target's centre.
            if (!(vx * dx + vy * dy > 0)) continue;
            // Clamping the probe to the box gives the box's nearest point; the inner min and max
            // accept edges given in swapped order.
            const f32 nx = std::max(std::min(t.m_Left, t.m_Right), std::min(x, std::max(t.m_Left, t.m_Right)));
            const f32 ny = std::max(std::min(t.m_Top, t.m_Bottom), std::min(y, std::max(t.m_Top, t.m_Bottom)));
            // The first match in list order wins within a step, even if a later target is nearer.
            if (std::hypot(nx - x, ny - y) < radius) {
                m_Selected = s32(i);
                return;
            }
        }
        radius += kProbeRadiusGrowth;
    }
}

VekPadEmulator::VekPadEmulator() : Object("Unnamed object") {}

VekPadEmulator::~VekPadEmulator() {
    for (PadEmuLayer* layer : m_Layers) delete layer;
    m_Layers.clear();
    m_App.Reset();
}

PadEmuLayer* VekPadEmulator::PushLayer(f32 priority) {
    auto* layer = new PadEmuLayer(this, priority);
    // Above every layer of lower or equal priority, below the first higher one.
    auto it = std::find_if(m_Layers.begin(), m_Layers.end(), [&](PadEmuLayer* l) { return l->m_Priority > priority; });
    // Pushing priority 1 onto 0, 1, 2 gives 0, 1, new 1, 2, so the new layer is on top only if no
    // layer has a higher priority.
    m_Layers.insert(it, layer);
    return layer;
}

void VekPadEmulator::PopLayer(PadEmuLayer*& layer) {
    if (m_Layers.empty()) {
        Root::Get()->Log(kLogError, "PadEmu logic error");
        return;
    }
    auto it = std::find(m_Layers.rbegin(), m_Layers.rend(), layer);
    if (!layer || it == m_Layers.rend()) {
        // The top layer belongs to another screen: leave it alone.
        Root::Get()->Log(kLogWarning, "VekPadEmulator::PopLayer -> Layer is not on the stack");
        layer = nullptr;
        return;
    }
    // A reverse iterator's base() is one element past the one it refers to, so it is advanced once
    // to erase the layer that was found.
    m_Layers.erase(std::next(it).base());
    delete layer;
    layer = nullptr;
}

bool VekPadEmulator::IsPadInUse() {
    const InputState& input = Root::Get()->GetInput();
    return input.m_PadInput && input.m_PadCursorCounter >= 0;
}

bool VekPadEmulator::IsSuspended() { return Root::Get()->GetInput().m_PadEmulationSuspended != 0; }

void VekPadEmulator::SetAppPadMode(bool on) {
    if (!m_App) m_App = VekCast<App>(Root::Get()->FindObject(VekString(), App::StaticGetClass(), VEK_GROUP_MULTIPLE));
    App* app = m_App.Get();
    if (!app) return;
    if (on) {
        // A mode that is already on is not marked as the emulator's own, so a later call with
        // false leaves it on.
        if (!app->IsPadCursorMode()) {
            m_PadModeSet = 1;
            app->SetPadCursorMode(true);
        }
    } else if (m_PadModeSet) {
        app->SetPadCursorMode(false);
        m_PadModeSet = 0;
    }
}

bool VekPadEmulator::Update(VekTime dt) {
    // Counts down to the next allowed step; the floor of -1 keeps it from falling without limit
    // while the stick rests.
    m_RepeatTimer = std::max(m_RepeatTimer - dt, -1.0f);
    InputState& input = Root::Get()->GetInput();
    const bool padInUse = IsPadInUse();
    const bool suspended = IsSuspended();
    PadEmuLayer* top = GetTopLayer();

    if (!top) {
        SetAppPadMode(m_KeepPadMode && padInUse);
        return true;
    }
    if (!top->m_Targets.empty() && padInUse) {
        if (suspended) {
            SetAppPadMode(false);
            return true;
        }
        m_NavigationStarted = 1;
        if (top->m_Selected < 0) top->SelectFirstEnabled();
        SetAppPadMode(true);
        VekController* pad = input.m_ActiveController;
        // The pad-input flag can be set without an active controller, for example by
        // XInputSource::SetButton.
        if (!pad) {
            SetAppPadMode(false);
            return true;
        }
        // Screen y grows downwards.
        const f32 x = pad->m_LeftStickX, y = -pad->m_LeftStickY;
        // The length of the stick vector counts, not each axis: (0.4, 0.4) gives 0.57 and passes.
        // The delay restarts even if Navigate found nothing, and a held stick repeats at that
        // pace.
        if (std::sqrt(x * x + y * y) > kStickThreshold && m_RepeatTimer <= 0) {
            top->Navigate(x, y);
            m_RepeatTimer = kRepeatDelay;
        }
        // The selection is still -1 when no target is enabled; the cursor then stays where it was.
        if (top->m_Selected >= 0 && size_t(top->m_Selected) < top->m_Targets.size()) {
            const PadEmuTarget& t = top->m_Targets[size_t(top->m_Selected)];
            input.m_CursorX = s32(t.m_CenterX);
            input.m_CursorY = s32(t.m_CenterY);
        }
        return true;
    }
    if (top->m_Targets.empty() && padInUse && !suspended) {
        if (m_KeepPadMode && !top->m_EmptyLayerRelease) {
            SetAppPadMode(true);
        } else if (top->m_EmptyLayerCursor) {
            input.m_CursorX = 0;
            input.m_CursorY = 0;
            SetAppPadMode(true);
        } else {
            SetAppPadMode(false);
        }
        return true;
    }
    // An empty layer while the emulation is suspended reaches this point too and keeps the current
    // mode.
    if (padInUse && !suspended)
        SetAppPadMode(true);
    else if (!padInUse)
        SetAppPadMode(false);
    return true;
}

}  // namespace Vek

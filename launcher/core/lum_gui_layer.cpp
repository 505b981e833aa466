/*
 * Keeps the launcher's open windows in one group and passes updates, drawing and events on to
 * them. Setting m_Closing changes what an update does: input is blocked each frame, and once the
 * group is empty the layer takes itself out of its parents. The changelog path is worked out from
 * the language setting, checked on disk and handed to an installed factory function, whose window
 * joins the same group.
 */
#include "launcher/core/lum_gui_layer.h"

#include "engine/core/files/disk_utils.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_frame.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_settings.h"

#include <vector>

namespace {

void RegisterLayerProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Windows", 0, LumGUILayer::kWindows, Vek::AppObject::StaticGetClass()));
}

// One relay at a time, whichever layer runs it.
bool g_Relaying = false;

}  // namespace

VEK_IMPLEMENT_CLASS(LumGUILayer, "LumGUILayer",
                    Vek::ClassSpec<LumGUILayer>().ByName().Props(&RegisterLayerProps).Base<Vek::AppObject>())

LumGUILayer::LumGUILayer(const VekString& name) : Vek::AppObject(name) {
    SetGroupCount(1);
    SetGroup(kWindows, &m_Windows);
    m_Windows.m_Flags = Vek::kGroupUpdated | Vek::kGroupHoldsRefs;
}

// m_Windows is a member of this class and is destroyed right after this body, so the groups are
// let go here while it still exists.
LumGUILayer::~LumGUILayer() { ReleaseGroups(true); }

bool LumGUILayer::Update(VekTime dt) {
    if (m_Closing) {
        Vek::Root::Get()->GetInput().BlockForFrame();
        // Windows still open are updated below even while closing, so they can finish on their
        // own.
        if (m_Windows.Size() == 0) {
            // The walk that updates the layer holds it until this step ends.
            RemoveFromParents();
            return true;
        }
    }
    m_Windows.Update(dt);
    return true;
}

bool LumGUILayer::OnEvent(Vek::Event& event) {
    // A window that raises an event from its own handler comes back here; returning at once keeps
    // two windows from sending events to and fro without end.
    if (g_Relaying) return true;
    g_Relaying = true;
    // The copy holds a reference to each window, so a handler may close or open windows without
    // upsetting the loop. A window opened during the relay does not get this event.
    std::vector<Vek::RefPtr<Vek::AppObject>> windows(m_Windows.begin(), m_Windows.end());
    for (const auto& window : windows)
        if (window.Get() != event.m_Sender) window->OnEvent(event);
    g_Relaying = false;
    return true;
}

bool LumGUILayer::Render(VekTime dt) {
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    m_Windows.RenderAll(dt);
    Vek::VekPadEmulator::Get();
    return true;
}

VekString LumGUILayer::ChangelogPath() {
    const VekString english = "changelog.txt";
    const LumSettings* settings = LumSettings::GetIfExists();
    // Missing settings, an empty language and "en" all give the English name. The result may still
    // name a file that does not exist, so OpenChangelog checks it again.
    if (!settings || settings->m_LauncherLanguage.empty() || settings->m_LauncherLanguage == "en") return english;
    const VekString own = "changelog_" + settings->m_LauncherLanguage + ".txt";
    return Vek::DiskUtils::Exists(own) ? own : english;
}

Vek::GUIFrame* LumGUILayer::OpenChangelog() {
    const VekString path = ChangelogPath();
    if (!Vek::DiskUtils::Exists(path)) {
        Vek::Log(Vek::kLogError, "file '%s' not found", path.c_str());
        return nullptr;
    }
    Vek::GUIFrame* window = s_CreateChangelogWindow ? s_CreateChangelogWindow(path) : nullptr;
    if (!window) return Vek::LogFailure(Vek::kLogError, "LumGUILayer::OpenChangelog -> no changelog window");
    InsertObject(window, VEK_GROUP_DEFAULT);
    return window;
}

#pragma once
// The application object that holds the launcher's open windows (options,
// profiles, languages, changelog, message boxes): it updates and draws them
// above the main menu and relays GUI events from one window to the others.
// When a game is about to start (m_Closing) it blocks input below it, waits
// for its windows to close and then leaves its parent.
//
// Windows are opened by inserting them into the newest layer (Get) with
// VEK_GROUP_DEFAULT; the newest window is updated first and drawn on top.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"

namespace Vek {
class GUIFrame;
}

class LumGUILayer : public Vek::AppObject, public Vek::SingletonEx<LumGUILayer> {
    VEK_DECLARE_CLASS(LumGUILayer)
    static constexpr VekGroup kWindows = 0;

    explicit LumGUILayer(const VekString& name = VekString("unnamed"));
    ~LumGUILayer() override;

    // Always true.
    bool Update(VekTime dt) override;
    // Hands the event to every window but its sender; a relay started while
    // one runs (in any layer) relays nothing. Always true.
    bool OnEvent(Vek::Event& event) override;
    bool Render(VekTime dt) override;

    // The changelog window over the release notes of the working folder in
    // the launcher's language ("changelog_de.txt"; "changelog.txt" for
    // English and for a language without its own notes), opened in this
    // layer; null (logged) when the file is missing or no window can be made.
    Vek::GUIFrame* OpenChangelog();
    static VekString ChangelogPath();
    // Makes the changelog window from the file (the launcher menu installs it).
    static inline Vek::GUIFrame* (*s_CreateChangelogWindow)(const VekString& path) = nullptr;

    Vek::AppObjectGroup m_Windows;
    bool m_Closing = false;
};

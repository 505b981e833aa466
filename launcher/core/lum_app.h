#pragma once
// The launcher's application object. So far it keeps which pad was used last
// and whether its cursor is hidden.

#include "engine/core/root/singleton.h"
#include "engine/platform/app/app.h"

class LumApp : public Vek::App, public Vek::SingletonEx<LumApp> {
public:
    explicit LumApp(const VekString& name) : Vek::App(name) {}

    // Set while a launcher or game object shows its own picture (a movie, a
    // cutscene): the cursor sprite is not drawn then.
    void SetCursorHidden(bool hidden) { m_CursorHidden = hidden; }
    bool IsCursorHidden() const { return m_CursorHidden; }

    // True while the store controller is the pad last used.
    u8 m_StorePad = 0;
    bool m_CursorHidden = false;
};

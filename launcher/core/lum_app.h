#pragma once
// The launcher's application object. So far it keeps which pad was used last.

#include "engine/core/root/singleton.h"
#include "engine/platform/app/app.h"

class LumApp : public Vek::App, public Vek::SingletonEx<LumApp> {
public:
    explicit LumApp(const VekString& name) : Vek::App(name) {}

    // True while the store controller is the pad last used.
    u8 m_StorePad = 0;
};

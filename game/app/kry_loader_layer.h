#pragma once
// The game's loading screen ("loader"): runs the game root's table task and
// the tasks of the game's resource lists on its worker thread while it
// draws the darkened (or letterboxed) background, the game logo with a glow
// that brightens and a second logo image that fills from the bottom as
// tasks complete, and one random game tip. When every task is done (or one
// failed) it joins the worker, tells its notify target, fades out over 0.8 s
// and removes itself.

#include "engine/core/files/decoded_files.h"
#include "engine/core/object/event.h"
#include "engine/core/root/singleton.h"
#include "engine/platform/app/app_loader_layer.h"

#include <memory>

namespace Vek {
class Font;
class IGUIDrawer;
class Texture;
}  // namespace Vek

class KryLoaderLayer : public Vek::AppLoaderLayer, public Vek::SingletonEx<KryLoaderLayer> {
    VEK_DECLARE_CLASS(KryLoaderLayer)

    // Sent to the notify target when loading has ended (sender: the layer).
    static const Vek::EventKind LoadingFinished;

    // Without bringDrawer the layer brings the game drawer only when
    // BringGameDrawer is called.
    KryLoaderLayer(Vek::Object* notifyTarget, Vek::Texture* picture, bool bringDrawer = true);
    ~KryLoaderLayer() override;

    static KryLoaderLayer* Get() { return Vek::SingletonEx<KryLoaderLayer>::Get(); }

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    // Makes the game GUI drawer current, made (and owned) by the layer when
    // none exists yet.
    void BringGameDrawer();
    // Drops the references a resource list took; 0 when it cannot be opened.
    static s32 ReleaseResourceList(const VekString& path);
    // Takes a task off the list (stopping the worker first while it runs).
    void RemoveTask(Vek::ITask* task);

    // The game GUI drawer this layer made because none existed, or null.
    Vek::IGUIDrawer* m_OwnDrawer = nullptr;
    Vek::WeakPtr<Vek::Object> m_NotifyTarget;
    Vek::RefPtr<Vek::Texture> m_Picture;
    Vek::RefPtr<Vek::Texture> m_Logo;
    Vek::RefPtr<Vek::Font> m_TipFont;
    // The files the loading reads, decoding on workers; dropped once the
    // game's first screen is built.
    std::unique_ptr<Vek::DecodedFiles::Scope> m_DecodedFiles;
    f32 m_FadeOut = 2.0f;
    f32 m_FadeIn = 0.0f;
    f32 m_Elapsed = 0.0f;
    s32 m_TipIndex = -1;

private:
    bool m_PostProcessHeld = false;
};

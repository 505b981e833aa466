#include "game/app/kry_info_box.h"

#include "engine/core/object/app_object.h"
#include "engine/core/root/root.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_message_box.h"

namespace {

// Holds a box until the launcher's window layer is back, then opens it there.
class PendingInfoBox : public Vek::AppObject {
public:
    explicit PendingInfoBox(Vek::GUIFrame* box) : Vek::AppObject("info_box_pending"), m_Box(box) {}

    bool Update(VekTime dt) override {
        LumGUILayer* layer = LumGUILayer::Get();
        if (!layer) return true;
        layer->InsertObject(m_Box.Get(), VEK_GROUP_DEFAULT, 0);
        // The walk that updates this object holds it across the step.
        RemoveFromParents();
        return true;
    }

private:
    Vek::RefPtr<Vek::GUIFrame> m_Box;
};

}  // namespace

void KryShowInfoBox(const VekString& text, bool whenLauncherIsBack) {
    LumApp* app = LumApp::Get();
    if (!app) return;
    Vek::RefPtr<LumMessageBox2> box(new LumMessageBox2(Vek::Root::Get()->GetString("msg_tit_info")));
    box->Setup(nullptr, text, kLumMessageBoxOkButton, 0, false, true);
    if (whenLauncherIsBack) {
        Vek::RefPtr<PendingInfoBox> pending(new PendingInfoBox(box.Get()));
        app->InsertObject(pending.Get(), VEK_GROUP_DEFAULT, 1);
    } else if (LumGUILayer* layer = LumGUILayer::Get()) {
        layer->InsertObject(box.Get(), VEK_GROUP_DEFAULT, 0);
    } else {
        app->InsertObject(box.Get(), VEK_GROUP_DEFAULT, 0);
    }
}

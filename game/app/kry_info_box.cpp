#include "game/app/kry_info_box.h"

#include "engine/core/object/app_object.h"
#include "engine/core/root/root.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_message_box.h"

namespace {

Vek::RefPtr<LumMessageBox2> MakeBox(const VekString& text) {
    // The box shows its name as a string id: the title.
    Vek::RefPtr<LumMessageBox2> box(new LumMessageBox2("msg_tit_info"));
    box->Setup(nullptr, text, kLumMessageBoxOkButton, 0, false, true);
    return box;
}

// Keeps a message until the launcher's window layer is back, then opens its
// box there (a box is made only where it is drawn: a frame holds the
// background's post-process from its start).
class PendingInfoBox : public Vek::AppObject {
public:
    explicit PendingInfoBox(const VekString& text) : Vek::AppObject("info_box_pending"), m_Text(text) {}

    bool Update(VekTime dt) override {
        LumGUILayer* layer = LumGUILayer::Get();
        if (!layer) return true;
        layer->InsertObject(MakeBox(m_Text).Get(), VEK_GROUP_DEFAULT, 0);
        // The walk that updates this object holds it across the step.
        RemoveFromParents();
        return true;
    }

private:
    VekString m_Text;
};

}  // namespace

namespace {

void ShowBox(LumMessageBox2* box) {
    if (LumGUILayer* layer = LumGUILayer::Get())
        layer->InsertObject(box, VEK_GROUP_DEFAULT, 0);
    else if (LumApp* app = LumApp::Get())
        app->InsertObject(box, VEK_GROUP_DEFAULT, 0);
}

}  // namespace

void KryShowQuestionBox(const VekString& text, const VekString& okLabel, const VekString& cancelLabel,
                        Vek::Object* listener) {
    Vek::RefPtr<LumMessageBox2> box(new LumMessageBox2("msg_tit_info"));
    box->Setup(listener, text, kLumMessageBoxOkButton | kLumMessageBoxCancelButton, 0, false, true);
    box->SetOkText(okLabel);
    box->SetCancelText(cancelLabel);
    ShowBox(box.Get());
    Vek::Root::Get()->GetInput().BlockForFrame();
}

void KryShowInfoBox(const VekString& text, bool whenLauncherIsBack) {
    LumApp* app = LumApp::Get();
    if (!app) return;
    if (whenLauncherIsBack) {
        Vek::RefPtr<PendingInfoBox> pending(new PendingInfoBox(text));
        app->InsertObject(pending.Get(), VEK_GROUP_DEFAULT, 1);
    } else {
        ShowBox(MakeBox(text).Get());
    }
}

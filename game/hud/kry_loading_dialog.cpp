/*
 * Builds its frame from a prototype, turns the spinner on each update and closes itself on the
 * loader's finished event. The base frame updates before input is blocked, so the dialog's own
 * widgets run ahead of the block.
 */
#include "game/hud/kry_loading_dialog.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "game/app/kry_loader_layer.h"
#include "game/hud/kry_in_game_menu.h"

VEK_IMPLEMENT_CLASS(KryLoadingDialog, "KryLoadingDialog",
                    Vek::ClassSpec<KryLoadingDialog>().ByName().Base<Vek::GUIFrame>())

KryLoadingDialog::KryLoadingDialog(const VekString& name, const VekString& message) : Vek::GUIFrame(name, 300, 200, 0) {
    Import(0, VekString("frames\\loading_dialog.proto_frm"));
    SetName(name);
    m_Label = KryFindFrameWidget<Vek::GUITextWidget>(this, "lblMsg");
    m_Spinner = KryFindFrameWidget<Vek::GUISpriteWidget>(this, "sprSpinner");
    SetMessage(message);
    CenterFrame();
}

void KryLoadingDialog::SetMessage(const VekString& text) {
    if (!m_Label) {
        Vek::Log(Vek::kLogError, "Loading dialog: no label.");
        return;
    }
    m_Label->m_Table = false;
    m_Label->SetLabel(text);
}

bool KryLoadingDialog::OnEvent(Vek::Event& event) {
    // The flag lets Close run once, however often the event arrives.
    if (event.Is(KryLoaderLayer::LoadingFinished) && !m_Closing) {
        m_Closing = true;
        Close(false);
    }
    return true;
}

bool KryLoadingDialog::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (m_Spinner) m_Spinner->m_Rotation += kSpinSpeed * f32(dt);
    // Holds a reference, since the base update could drop the last other one while this method
    // still runs.
    Vek::RefPtr<KryLoadingDialog> keep(this);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    Vek::Root::Get()->GetInput().BlockForFrame();
    return true;
}

#include "engine/animation/hier_hierachy_widget.h"

#include "engine/animation/hier_manager.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/transforms.h"

namespace Vek {

namespace {

void RegisterHierWidgetProps(CppClass* c) {
    using W = HierHierachyWidget;
    c->AddValueProperty(MakeGetSetProp<&W::GetHierarchyPath, &W::SetHierarchyPath>("Hierarchy path"));
    c->AddValueProperty(MakeMemberGetSetProp<&W::m_MouseRotateEnable>("Mouse rotate enable"));
    c->AddValueProperty(MakeGetSetProp<&W::GetMoverName, &W::SetMoverName>("MoverName"));
    c->AddValueProperty(MakeMemberGetSetProp<&W::m_IdleAnimSpeedMultiplier>("Idle anim speed multiplier"));
    c->AddValueProperty(MakeGetSetProp<&W::GetDirection, &W::SetDirection>("Direction"));
    c->AddValueProperty(MakeGetSetProp<&W::GetColorizeColor, &W::SetColorizeColor>("ColorizeColor"));
    c->AddValueProperty(MakeGetSetProp<&W::GetColor, &W::SetColor>("Color"));
    c->AddValueProperty(MakeMemberGetSetProp<&W::m_ScaleX>("ScaleX"));
    c->AddValueProperty(MakeMemberGetSetProp<&W::m_ScaleY>("ScaleY"));
}

// A mover of the class of that name, made without a name; null when no class
// has the name (the class lookup logs it) or the class makes no mover. The
// class is checked before anything is made: the name comes from files.
HierMover* MakeMover(const VekString& name) {
    Class* cls = Class::FindClass(name);
    if (!cls || !cls->IsKindOf(HierMover::StaticGetClass()) || cls->IsAbstract() || !cls->IsStored()) return nullptr;
    RefObj* made = cls->CreateObjectUnnamed();
    HierMover* mover = VekCast<HierMover>(made);
    if (!mover && made) made->Release();
    return mover;
}

}  // namespace

VEK_IMPLEMENT_CLASS(HierHierachyWidget, "HierHierachyWidget",
                    ClassSpec<HierHierachyWidget>().ByName().Stored().Props(&RegisterHierWidgetProps).Base<GUIWidget>())

HierHierachyWidget::HierHierachyWidget(const VekString& name) : GUIWidget(name) {}

HierHierachyWidget::~HierHierachyWidget() {
    // The instance's movers go with it; then the colorizer, then the hierarchy.
    delete m_Instance;
    m_Instance = nullptr;
    m_Colorizer = nullptr;
    m_Hierarchy = nullptr;
}

void HierHierachyWidget::RemoveNamedMover() {
    if (HierMover* mover = m_NamedMover.Get(); mover && m_Instance && mover->GetInstance() == m_Instance)
        m_Instance->RemoveMover(mover);
    m_NamedMover.Reset();
}

void HierHierachyWidget::Rebuild(bool keepUnknownMover) {
    // Deleting the instance releases its movers: the named one goes with it.
    delete m_Instance;
    m_Instance = nullptr;
    m_NamedMover.Reset();
    // No path, no hierarchy (and no lookup to warn about).
    m_Hierarchy = m_HierarchyPath.empty() ? nullptr : HierarchyManager::Get()->GetHierarchy(m_HierarchyPath, false);
    if (!m_Hierarchy) return;
    m_Instance = m_Hierarchy->CreateInstance();
    if (!m_Instance) return;
    m_Instance->SetCurrentDir(8);
    HierMover* mover = m_MoverName.empty() ? nullptr : MakeMover(m_MoverName);
    AttachColorizer();
    if (!mover) {
        if (!keepUnknownMover) m_MoverName.clear();
        return;
    }
    // Before the colorizer; the list holds the only reference.
    m_Instance->InsertMover(mover);
    m_NamedMover.Reset(mover);
}

void HierHierachyWidget::SetHierarchyPath(const VekString& path) {
    m_HierarchyPath = path;
    Rebuild(false);
}

void HierHierachyWidget::SetMoverName(const VekString& name) {
    m_MoverName = name;
    if (!m_Instance) return;
    RemoveNamedMover();
    if (name.empty()) return;
    HierMover* mover = MakeMover(name);
    AttachColorizer();
    if (!mover) {
        m_MoverName.clear();
        Log(kLogWarning, "Mover was not found");
        return;
    }
    m_Instance->InsertMover(mover);
    m_NamedMover.Reset(mover);
}

void HierHierachyWidget::AttachColorizer() {
    if (!m_Instance) return;
    // Made once, with its own colours, and reused as it is.
    if (!m_Colorizer) m_Colorizer = new HierMoverColorizer(3.0f);
    // Taken out of the list first when it is in it.
    m_Instance->InsertMover(m_Colorizer.Get());
}

s32 HierHierachyWidget::GetDirection() const { return m_Instance ? s32(m_Instance->GetCurrentDir()) : 0; }

void HierHierachyWidget::SetDirection(s32 direction) {
    if (m_Instance) m_Instance->SetCurrentDir(u8(direction));
}

void HierHierachyWidget::SetColorizeColor(Color color) {
    m_ColorizeColor = color;
    if (m_Colorizer) m_Colorizer->m_AddColor = color;
}

void HierHierachyWidget::SetColor(Color color) {
    m_Color = color;
    if (m_Colorizer) m_Colorizer->m_MultiplyColor = color;
}

bool HierHierachyWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (m_Instance) {
        const s32 count = m_Hierarchy ? s32(m_Hierarchy->Directions().size()) : 0;
        if (m_MouseRotateEnable && count > 0) {
            // The wheel turns the character wherever the cursor is; 0 while input is blocked.
            const s32 wheel = s32(Root::Get()->GetInput().GetWheelDelta());
            s32 d = (s32(m_Instance->GetCurrentDir()) + wheel) % count;
            if (d < 0) d += count;
            if (d != s32(m_Instance->GetCurrentDir())) m_Instance->SetCurrentDir(u8(d));
        }
        m_Instance->SetDrawOffset(Point2D_f32(0, 0));
        m_Instance->Update(dt * m_IdleAnimSpeedMultiplier, 0, 0);
    }
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool HierHierachyWidget::RenderAt(VekTime frame, f32 x, f32 y, f32 z, const ClipRect* clip) {
    const bool screenSpace = Graphics::IsClipInScreenSpace();
    Graphics::SetClipInScreenSpace(true);
    ClipRect saved;
    const bool hadClip = Graphics::GetClipRect(&saved);
    Graphics::SetClipRect(clip);
    const GfxMatrix transform = Graphics::GetTransform();
    Graphics::TranslateTransform(m_Position.m_X + x, m_Position.m_Y + y);
    Graphics::ScaleTransform(m_ScaleX, m_ScaleY);
    if (m_Instance)
        for (s32 layer = 0; layer < 3; ++layer) m_Instance->Render(frame, layer, m_Color, false, 1, 0, 0);
    Graphics::SetTransform(transform);
    Graphics::SetClipInScreenSpace(screenSpace);
    Graphics::SetClipRect(nullptr);
    if (hadClip) Graphics::SetClipRect(&saved);
    return true;
}

bool HierHierachyWidget::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    u8 version = 2;
    if (ser->SerializeBytes(&version, 1) != 1 || version != 2) return false;
    // Read whole before anything is applied.
    bool rotate = m_MouseRotateEnable;
    VekString path = m_HierarchyPath, mover = m_MoverName;
    u8 rotateByte = rotate ? 1 : 0;
    if (ser->SerializeBytes(&rotateByte, 1) != 1 || !ser->SerializeString(path) || !ser->SerializeString(mover))
        return false;
    if (!ser->IsLoading()) return true;
    m_MouseRotateEnable = rotateByte != 0;
    m_HierarchyPath = path;
    m_MoverName = mover;
    // A stored mover name that makes no mover stays as it was stored.
    Rebuild(true);
    return true;
}

}  // namespace Vek

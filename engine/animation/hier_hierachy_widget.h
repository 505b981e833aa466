#pragma once
// A GUI widget that shows one character: a hierarchy loaded by path, one
// instance of it animated by an optional mover chosen by class name and by
// a colour mover the widget keeps across instances, turned through its
// directions by the mouse wheel, and its three layers drawn at the widget's
// position, scaled and clipped. It draws nothing but the character.
//
// Record (after the widget's): u8 version 2 (only 2), u8 mouse rotate
// enable, hierarchy path, mover name. Loading rebuilds the character.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_mover.h"
#include "engine/gui/gui_widget.h"

namespace Vek {

class HierHierachyWidget : public GUIWidget {
    VEK_DECLARE_CLASS(HierHierachyWidget)
    explicit HierHierachyWidget(const VekString& name = VekString("unnamed"));
    ~HierHierachyWidget() override;

    bool Serialize(ObjectSerializator* ser) override;
    // The wheel turns the character, then the instance advances by the
    // scaled time step; then the base update.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // The three layers of the instance; always true.
    bool RenderAt(VekTime frame, f32 x, f32 y, f32 z, const ClipRect* clip) override;

    // A new instance of the hierarchy of that path (none when it cannot be
    // loaded), facing direction 8, with the named mover before the colorizer.
    void SetHierarchyPath(const VekString& path);
    const VekString& GetHierarchyPath() const { return m_HierarchyPath; }
    // Replaces the named mover; a name that makes no mover is cleared with a warning.
    void SetMoverName(const VekString& name);
    const VekString& GetMoverName() const { return m_MoverName; }
    // Puts the widget's colorizer at the head of the instance's movers.
    void AttachColorizer();

    // The instance's requested direction (0 without one).
    s32 GetDirection() const;
    void SetDirection(s32 direction);
    Color GetColorizeColor() const { return m_ColorizeColor; }
    // Also the colorizer's add colour, when there is one.
    void SetColorizeColor(Color color);
    Color GetColor() const { return m_Color; }
    // Also the colorizer's multiply colour, when there is one.
    void SetColor(Color color);

    HierHierarchyInstance* GetInstance() const { return m_Instance; }
    HierMover* GetNamedMover() const { return m_NamedMover.Get(); }
    HierMoverColorizer* GetColorizer() const { return m_Colorizer.Get(); }

    // Owned.
    HierHierarchyInstance* m_Instance = nullptr;
    RefPtr<HierHierarchy> m_Hierarchy;
    VekString m_HierarchyPath;
    VekString m_MoverName;
    // The instance's mover list holds its only reference.
    WeakPtr<HierMover> m_NamedMover;
    RefPtr<HierMoverColorizer> m_Colorizer;
    Color m_Color{0xFFFFFFFFu};
    Color m_ColorizeColor{0x00FF0000u};
    f32 m_IdleAnimSpeedMultiplier = 1.0f;
    f32 m_ScaleX = 1.0f;
    f32 m_ScaleY = 1.0f;
    bool m_MouseRotateEnable = true;

private:
    // The character of the path and the mover name; a name that makes no
    // mover is cleared unless keepUnknownMover.
    void Rebuild(bool keepUnknownMover);
    void RemoveNamedMover();
};

}  // namespace Vek

#pragma once
// Tooltip lines of the launcher: a GUI widget drawn scaled inside a tooltip,
// and an avatar picture in its frame. Both come from one shared pool.

#include "engine/graphics/textures/texture.h"
#include "engine/gui/base/tooltip.h"

namespace Vek {
class GUIWidget;
}

class ToolTipWidgetContainer : public Vek::ToolTipContainer {
public:
    // Takes over one reference to the widget (may be null).
    explicit ToolTipWidgetContainer(Vek::GUIWidget* widget = nullptr);
    ~ToolTipWidgetContainer() override;
    static void* operator new(size_t size);
    static void operator delete(void* storage, size_t size);

    // The scaled widget with the top and bottom margins; 0 without a widget.
    s32 GetHeight() override;
    // The scaled widget without margins; 0 without a widget.
    s32 GetWidth() override;
    void Render(f32 alpha) override;

    Vek::GUIWidget* m_Widget = nullptr;
    f32 m_Scale = 1.0f;
};

class ToolTipAvatarImage : public Vek::ToolTipContainer {
public:
    // Holds a reference to both textures; the picture is sprite 20 of the
    // avatar texture over sprite 0 of the frame texture, square.
    ToolTipAvatarImage(Vek::Texture* avatar, Vek::Texture* frame, f32 scale);
    static void* operator new(size_t size);
    static void operator delete(void* storage, size_t size);

    s32 GetHeight() override;
    s32 GetWidth() override;
    void Render(f32 alpha) override;
    // The side of the picture before scaling.
    s32 GetImageSize() const;

    Vek::RefPtr<Vek::Texture> m_Avatar;
    Vek::RefPtr<Vek::Texture> m_Frame;
    f32 m_Scale;
};

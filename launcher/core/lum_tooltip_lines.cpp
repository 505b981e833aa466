/*
 * Provides two kinds of tooltip line, one that shows a GUI widget and one that shows an avatar
 * picture with an optional frame. Each reports its size and draws itself at the line's position
 * inside its margins. Both take their storage from one shared pool, through their own operator new
 * and delete.
 */
#include "launcher/core/lum_tooltip_lines.h"

#include "engine/core/root/allocator.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_widget.h"

#include <algorithm>

namespace {

constexpr u32 kAvatarSprite = 20;

// One slot fits either line.
struct LineSlot {
    // Size and alignment are the larger of the two classes, so a slot freed by one kind of line
    // can be reused by the other.
    alignas(std::max(alignof(ToolTipWidgetContainer),
                     alignof(ToolTipAvatarImage))) unsigned char m_Bytes[std::max(sizeof(ToolTipWidgetContainer),
                                                                                  sizeof(ToolTipAvatarImage))];
};

Vek::Allocator<LineSlot, 32>& Pool() {
    static Vek::Allocator<LineSlot, 32> pool;
    return pool;
}

// Made before main, so it outlives every line a static holds.
const bool s_PoolMade = (Pool(), true);

// A derived class larger than a slot gets its memory from the general heap.
void* NewLine(size_t size) { return size <= sizeof(LineSlot) ? Pool().Allocate() : ::operator new(size); }

void DeleteLine(void* storage, size_t size) {
    // Must use the same size test as NewLine, or storage would be returned to the wrong allocator.
    if (size <= sizeof(LineSlot))
        Pool().Free(storage);
    else
        ::operator delete(storage);
}

}  // namespace

// --- widget ------------------------------------------------------------------------

ToolTipWidgetContainer::ToolTipWidgetContainer(Vek::GUIWidget* widget)
    : Vek::ToolTipContainer(Vek::kToolTipLineCustom), m_Widget(widget) {}

// Gives up the reference taken over from the caller: the constructor stores the pointer without
// adding one.
ToolTipWidgetContainer::~ToolTipWidgetContainer() {
    if (m_Widget) m_Widget->Release();
}

void* ToolTipWidgetContainer::operator new(size_t size) { return NewLine(size); }
void ToolTipWidgetContainer::operator delete(void* storage, size_t size) { DeleteLine(storage, size); }

s32 ToolTipWidgetContainer::GetHeight() {
    if (!m_Widget) return 0;
    // Only the widget is scaled, not the margins: a height of 100 at scale 0.5 with margins of 4
    // and 6 gives 60.
    return s32(m_Scale * m_Widget->GetSize().m_Y + f32(m_TopMargin) + f32(m_BottomMargin));
}

s32 ToolTipWidgetContainer::GetWidth() { return m_Widget ? s32(m_Scale * m_Widget->GetSize().m_X) : 0; }

void ToolTipWidgetContainer::Render(f32) {
    if (!m_Widget) return;
    // The transform is shared by all drawing, so it is saved here and put back at the end;
    // otherwise later lines would be shifted and scaled too.
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // The widget at the line's place inside the margins, scaled.
    Vek::Graphics::TranslateTransform(f32(m_X + m_LeftMargin), f32(m_Y + m_TopMargin));
    Vek::Graphics::ScaleTransform(m_Scale, m_Scale);
    m_Widget->Render(0);
    Vek::Graphics::SetTransform(saved);
}

// --- avatar ------------------------------------------------------------------------

ToolTipAvatarImage::ToolTipAvatarImage(Vek::Texture* avatar, Vek::Texture* frame, f32 scale)
    : Vek::ToolTipContainer(Vek::kToolTipLineImage), m_Avatar(avatar), m_Frame(frame), m_Scale(scale) {}

void* ToolTipAvatarImage::operator new(size_t size) { return NewLine(size); }
void ToolTipAvatarImage::operator delete(void* storage, size_t size) { DeleteLine(storage, size); }

s32 ToolTipAvatarImage::GetImageSize() const {
    // A missing texture or sprite counts as size 0, leaving only the margins in the line's size.
    const Vek::SpriteEntry* e = m_Avatar ? m_Avatar->GetSprite(kAvatarSprite) : nullptr;
    return e ? s32(e->Width()) : 0;
}

s32 ToolTipAvatarImage::GetHeight() {
    // The sprite's width also serves as its height, so the picture is treated as square.
    return s32(f32(GetImageSize()) * m_Scale + f32(m_TopMargin) + f32(m_BottomMargin));
}

s32 ToolTipAvatarImage::GetWidth() {
    return s32(f32(GetImageSize()) * m_Scale + f32(m_LeftMargin) + f32(m_RightMargin));
}

void ToolTipAvatarImage::Render(f32 alpha) {
    // Half the scaled size leads from the corner to the middle: a 64-pixel sprite at scale 0.5
    // gives 16.
    const s32 half = s32(f32(GetImageSize()) * m_Scale * 0.5f);
    const f32 cx = f32(m_X + m_LeftMargin + half), cy = f32(m_Y + m_TopMargin + half);
    const Vek::Color color = Vek::Color(0xFFFFFFFFu).ScaleAlpha(alpha);
    // Drawn first, so the avatar lies over the frame.
    if (m_Frame) m_Frame->DrawSprite(cx, cy, 0, 0, m_Scale, m_Scale, 0, color);
    if (m_Avatar) m_Avatar->DrawSprite(cx, cy, kAvatarSprite, 0, m_Scale, m_Scale, 0, color);
}

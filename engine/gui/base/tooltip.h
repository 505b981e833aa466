#pragma once
// The content of a tooltip: a block (Vek::ToolTip) of lines, each a
// Vek::ToolTipContainer of a built-in kind (text, image, separator, empty
// space, columns of further blocks) or one made by another subsystem.
// Margins of -10000 stand for the current drawer's defaults (its tooltip
// style table, by the line's kind). Tooltips are rebuilt every frame while
// shown, so the built-in lines come from per-class pools.

#include "engine/core/root/color.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/gui/base/gui_drawer.h"

#include <initializer_list>
#include <vector>

namespace Vek {

class ToolTip;
class ToolTipColumns;

enum ToolTipLineKind : s32 {
    kToolTipLineText = 0,
    kToolTipLineImage = 1,
    kToolTipLineDelimiter = 2,
    kToolTipLineEmpty = 3,
    kToolTipLineColumns = 4,
    // Lines of the launcher and the game.
    kToolTipLineCustom = 5,
};

// A margin given as this takes the drawer's default.
constexpr s32 kToolTipDefaultMargin = -10000;

// Layout flags of a block. Alignment (1 right, 2 centred, 4 centred
// vertically, 8 bottom) works in the columns of a columns line only; the
// clip bit in every block.
enum ToolTipLayoutFlag : u32 {
    kToolTipAlignRight = 1,
    kToolTipCenter = 2,
    kToolTipCenterVertically = 4,
    kToolTipAlignBottom = 8,
    kToolTipClip = 16,
};

class ToolTipContainer {
public:
    explicit ToolTipContainer(s32 kind) : m_Kind(kind) {}
    virtual ~ToolTipContainer() = default;
    ToolTipContainer(const ToolTipContainer&) = delete;
    ToolTipContainer& operator=(const ToolTipContainer&) = delete;

    // The line's height with its top and bottom margins.
    virtual s32 GetHeight() = 0;
    // Left margin + width + right margin.
    virtual s32 GetWidth();
    virtual void SetContentHeight(s32 height) { m_ContentHeight = height; }
    virtual void SetWidth(s32 width) { m_Width = width; }
    // Draws the line relative to its block's content origin; alpha is the
    // tooltip's fade, 0 to 1.
    virtual void Render(f32 alpha) = 0;

    // -10000 for a value takes the current drawer's style row of the line's kind.
    void SetMargins(s32 left, s32 top, s32 right, s32 bottom);

    s32 m_X = 0;
    s32 m_Y = 0;
    s32 m_Width = 0;
    s32 m_LeftMargin = 20;
    s32 m_RightMargin = 20;
    s32 m_TopMargin = 20;
    s32 m_BottomMargin = 20;
    ToolTip* m_Owner = nullptr;
    s32 m_Kind;
    s32 m_ContentHeight = 0;
};

// Text in one font (the current drawer's font of the index), wrapped to the width.
class ToolTipText : public ToolTipContainer {
public:
    ToolTipText() : ToolTipContainer(kToolTipLineText) {}
    ~ToolTipText() override;
    static void* operator new(size_t size);
    static void operator delete(void* storage, size_t size);

    // Measured every time: text + top and bottom margins.
    s32 GetHeight() override;
    void Render(f32 alpha) override;
    // The line holds one reference on the array.
    void SetIcons(SpriteInfoArray* icons);

    f32 m_LineSpacing = 1.2f;
    VekString m_Text;
    s32 m_FontIndex = 0;
    s32 m_TextFlags = 0;
    Color m_Color = Color(0xFFFFFFFFu);
    RefPtr<SpriteInfoArray> m_Icons;
};

// One sprite of a texture; the caller keeps the texture alive.
class ToolTipImage : public ToolTipContainer {
public:
    ToolTipImage() : ToolTipContainer(kToolTipLineImage) {}
    static void* operator new(size_t size);
    static void operator delete(void* storage, size_t size);

    s32 GetHeight() override;
    void Render(f32 alpha) override;

    Texture* m_Texture = nullptr;
    s32 m_Sprite = 0;
    f32 m_Scale = 1.0f;
};

// A separator, optionally with a label (a string-table key).
class ToolTipDelimiter : public ToolTipContainer {
public:
    ToolTipDelimiter() : ToolTipContainer(kToolTipLineDelimiter) {}
    static void* operator new(size_t size);
    static void operator delete(void* storage, size_t size);

    s32 GetHeight() override;
    void Render(f32 alpha) override;

    f32 m_LabelPosition = 0;
    s32 m_LabelFontIndex = 0;
    VekString m_Label;
    bool m_Vertical = false;
};

// Vertical space.
class ToolTipEmpty : public ToolTipContainer {
public:
    ToolTipEmpty() : ToolTipContainer(kToolTipLineEmpty) {}
    static void* operator new(size_t size);
    static void operator delete(void* storage, size_t size);

    s32 GetHeight() override { return m_ContentHeight + m_TopMargin + m_BottomMargin; }
    void Render(f32 alpha) override {}
};

// Blocks side by side; the line is as high as its tallest column.
class ToolTipColumns : public ToolTipContainer {
public:
    ToolTipColumns() : ToolTipContainer(kToolTipLineColumns) {}
    ~ToolTipColumns() override;
    static void* operator new(size_t size);
    static void operator delete(void* storage, size_t size);

    s32 GetHeight() override;
    void Render(f32 alpha) override;

    s32 m_ColumnCount = 0;
    // Owned, each with its parent set to this line.
    ToolTip* m_Columns = nullptr;
};

class ToolTip {
public:
    // Margins from the current drawer's style row 6, the colour from the
    // tooltip system's drawer (its colour kind 4).
    ToolTip();
    ~ToolTip();
    ToolTip(const ToolTip&) = delete;
    ToolTip& operator=(const ToolTip&) = delete;

    void AddText(const char* text, s32 fontIndex, s32 textFlags, Color color, SpriteInfoArray* icons, s32 left, s32 top,
                 s32 right, s32 bottom, f32 lineSpacing);
    void AddImage(Texture* texture, s32 sprite, s32 top);
    void AddDelimiter(s32 left, s32 top, s32 right, s32 bottom);
    void AddEmptyLine(s16 height);
    // The block takes the line over.
    void AddContainer(ToolTipContainer* line, s32 left, s32 top, s32 right, s32 bottom);
    // Columns of the given widths in pixels, or of the given fractions of the
    // block's inner width.
    ToolTipColumns* AddColumns(s32 count, const s32* widths);
    ToolTipColumns* AddColumns(std::initializer_list<s32> widths);
    ToolTipColumns* AddColumnsRelative(s32 count, const f64* fractions);
    ToolTipColumns* AddColumnsRelative(std::initializer_list<f64> fractions);

    // The sum of the line heights, measured with the tooltip system's drawer current.
    s32 GetContentHeight();
    // The fixed height when set and not forced, else the margins and the lines.
    s32 GetHeight(bool force);
    void Render(s32 y, f32 alpha);
    // Deletes the lines in order.
    void Clear();
    s32 GetInnerWidth() const { return m_Width - m_LeftMargin - m_RightMargin; }

    // Zero or more: the block's height, without measuring the lines.
    f32 m_FixedHeight = -1;
    ToolTipColumns* m_Parent = nullptr;
    u32 m_LayoutFlags = 0;
    // The box's screen position for a main block; for a column x is its
    // offset in the columns line.
    s32 m_X = 0;
    s32 m_Y = 0;
    s32 m_Width = 0;
    std::vector<ToolTipContainer*> m_Lines;
    Color m_Color;
    s32 m_LeftMargin = 20;
    s32 m_RightMargin = 20;
    s32 m_TopMargin = 20;
    s32 m_BottomMargin = 20;

private:
    // Width of a text-like line: the inner width less the line's margins.
    s32 LineWidth(const ToolTipContainer* line) const;
    void Append(ToolTipContainer* line);
    ToolTipColumns* StartColumns(s32 count);
    s32 SumLineHeights();
};

}  // namespace Vek

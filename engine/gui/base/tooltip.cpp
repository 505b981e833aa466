/*
 * Builds, measures and draws the lines of a tooltip block. The Add methods create a line, give it
 * margins, a width and a y below the lines already there, and hand it to the block, which owns it
 * from then on. Drawing first measures the lines again, then moves the transform to the content
 * origin and lets them draw at their stored positions. A columns line holds further blocks, so
 * measuring and drawing recurse through it. Fonts, style margins and delimiter heights come from
 * the current drawer, so a block should be measured and drawn under the same one.
 */
#include "engine/gui/base/tooltip.h"

#include "engine/core/root/allocator.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/tooltip_system.h"

#include <algorithm>

namespace Vek {

namespace {

constexpr u32 kLinesPerChunk = 32;

// The pool of a built-in line class. A subclass made elsewhere is larger
// than its base's slots and comes from the ordinary heap.
template <class T>
struct LinePool {
    static Allocator<T, kLinesPerChunk>& Pool() {
        static Allocator<T, kLinesPerChunk> pool;
        return pool;
    }
    // The size decides, not the type: a subclass that adds no data has the size of its base and
    // shares the base's pool.
    static void* New(size_t size) { return size == sizeof(T) ? Pool().Allocate() : ::operator new(size); }
    // The lines have virtual destructors, so size is that of the real object and the branch
    // matches the one taken in New.
    static void Delete(void* storage, size_t size) {
        if (size == sizeof(T))
            Pool().Free(storage);
        else
            ::operator delete(storage);
    }
};

// Keeps the transform of its construction and puts it back when it goes.
class SavedTransform {
public:
    SavedTransform() : m_Saved(Graphics::GetTransform()) {}
    ~SavedTransform() { Graphics::SetTransform(m_Saved); }
    SavedTransform(const SavedTransform&) = delete;
    SavedTransform& operator=(const SavedTransform&) = delete;

private:
    GfxMatrix m_Saved;
};

}  // namespace

#define VEK_POOLED_LINE(Cls)                                                  \
    void* Cls::operator new(size_t size) { return LinePool<Cls>::New(size); } \
    void Cls::operator delete(void* storage, size_t size) { LinePool<Cls>::Delete(storage, size); }

VEK_POOLED_LINE(ToolTipText)
VEK_POOLED_LINE(ToolTipImage)
VEK_POOLED_LINE(ToolTipDelimiter)
VEK_POOLED_LINE(ToolTipEmpty)
VEK_POOLED_LINE(ToolTipColumns)

#undef VEK_POOLED_LINE

namespace {

// The pools are made before main, so they go after every tooltip that a
// static made later (an application object, a benchmark's scene) still holds.
const bool s_PoolsMade = [] {
    // The call alone is enough: it constructs the function's static, and statics are destroyed in
    // the reverse order of their construction.
    LinePool<ToolTipText>::Pool();
    LinePool<ToolTipImage>::Pool();
    LinePool<ToolTipDelimiter>::Pool();
    LinePool<ToolTipEmpty>::Pool();
    LinePool<ToolTipColumns>::Pool();
    return true;
}();

}  // namespace

// --- lines -------------------------------------------------------------------

s32 ToolTipContainer::GetWidth() { return m_LeftMargin + m_Width + m_RightMargin; }

// The arguments run left, top, right, bottom, but a style row runs left, right, top, bottom, hence
// the column numbers 0, 2, 1, 3. A kind past the end of the table takes the last row. With no
// current drawer the values are stored as given.
void ToolTipContainer::SetMargins(s32 left, s32 top, s32 right, s32 bottom) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    const s32* row =
        drawer ? drawer->GetTooltipStyle()->m_Margins[std::clamp<s32>(m_Kind, 0, TooltipStyle::kRows - 1)] : nullptr;
    auto pick = [row](s32 given, s32 column) { return given == kToolTipDefaultMargin && row ? row[column] : given; };
    m_LeftMargin = pick(left, 0);
    m_RightMargin = pick(right, 1);
    m_TopMargin = pick(top, 2);
    m_BottomMargin = pick(bottom, 3);
}

ToolTipText::~ToolTipText() = default;

void ToolTipText::SetIcons(SpriteInfoArray* icons) { m_Icons = icons; }

// Stores the total in m_ContentHeight, margins included, and Render takes the margins off again. A
// text measured at 37.6 with margins 4 and 6 gives 37 + 10 = 47, and Render draws in a height of
// 37. This must therefore run before Render; ToolTip::Render sees to it by summing the line
// heights first. Without a font the line is as high as its margins.
s32 ToolTipText::GetHeight() {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    Font* font = drawer ? drawer->GetFont(m_FontIndex) : nullptr;
    f32 measured = 0;
    if (font) {
        // The bottom of 10000 leaves the height practically open, so that the width alone decides
        // the wrapping.
        const TextRect rect{f32(m_X + m_LeftMargin), f32(m_Y), f32(m_X + m_LeftMargin + m_Width), 10000};
        measured = font->GetTextHeightInRect(rect, 0, u32(m_TextFlags), m_Text.c_str(), m_LineSpacing,
                                             m_Icons ? m_Icons->m_Count : 0, m_Icons ? m_Icons->m_Entries : nullptr);
    }
    m_ContentHeight = s32(measured) + m_TopMargin + m_BottomMargin;
    return m_ContentHeight;
}

void ToolTipText::Render(f32 alpha) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    Font* font = drawer ? drawer->GetFont(m_FontIndex) : nullptr;
    if (!font) return;
    // The rectangle leaves the margins out because the translation below adds them.
    const TextRect rect{f32(m_X), f32(m_Y), f32(m_X + m_Width),
                        f32(m_Y + m_ContentHeight - m_BottomMargin - m_TopMargin)};
    SavedTransform saved;
    Graphics::TranslateTransform(f32(m_LeftMargin), f32(m_TopMargin));
    font->RenderTextInRect(rect, 0, u32(m_TextFlags), m_Text.c_str(), m_Color.ScaleAlpha(alpha), m_LineSpacing,
                           m_Icons ? m_Icons->m_Count : 0, m_Icons ? m_Icons->m_Entries : nullptr);
}

// The sum is truncated once, at the end: a sprite 33 high at scale 0.5 with margins 4 and 4 gives
// 24.5, so 24.
s32 ToolTipImage::GetHeight() { return s32(f32(m_ContentHeight) * m_Scale + f32(m_BottomMargin) + f32(m_TopMargin)); }

void ToolTipImage::Render(f32 alpha) {
    // A negative index must be stopped here, before the cast to u32 turns it into a huge one.
    const SpriteEntry* e = m_Texture && m_Sprite >= 0 ? m_Texture->GetSprite(u32(m_Sprite)) : nullptr;
    if (!e) return;
    const f32 x = f32(m_X + m_LeftMargin + s32(e->Width()) / 2);
    const f32 y = f32(m_Y + m_TopMargin + s32(e->Height()) / 2);
    m_Texture->DrawSprite(x, y, u32(m_Sprite), 0, m_Scale, m_Scale, 0, Color(0xFFFFFFFFu).ScaleAlpha(alpha));
}

s32 ToolTipDelimiter::GetHeight() {
    // A vertical delimiter reports its stored height without margins and must not ask its owner:
    // Render takes the owner's height, which sums every line including this one, and the two would
    // call each other without end.
    if (m_Vertical) return m_ContentHeight;
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return m_TopMargin + m_BottomMargin + (drawer ? s32(drawer->GetDelimiterHeight(this)) : 0);
}

void ToolTipDelimiter::Render(f32 alpha) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    if (!drawer) return;
    const f32 left = f32(m_X + m_LeftMargin), top = f32(m_Y + m_TopMargin);
    const f32 right = f32(m_X + m_LeftMargin + m_Width);
    const f32 bottom =
        m_Vertical ? f32(m_Y + (m_Owner ? m_Owner->GetHeight(false) : 0)) : top + drawer->GetDelimiterHeight(this);
    drawer->DrawTooltipDelimiter(m_Label, m_LabelFontIndex, m_LabelPosition, left, top, right, bottom,
                                 Color(0xFFFFFFFFu), alpha, m_Vertical);
}

// The column blocks go last first, each with its lines.
ToolTipColumns::~ToolTipColumns() { delete[] m_Columns; }

// A column with a fixed height counts with that height. The margins of the line itself are not
// added, and a line with no columns is 0 high.
s32 ToolTipColumns::GetHeight() {
    s32 height = 0;
    for (s32 i = 0; i < m_ColumnCount; ++i) height = std::max(height, m_Columns[i].GetHeight(false));
    return height;
}

void ToolTipColumns::Render(f32 alpha) {
    // The columns get the line's y; each adds its own x offset, and its own m_Y plays no part.
    for (s32 i = 0; i < m_ColumnCount; ++i) m_Columns[i].Render(m_Y, alpha);
}

// --- block -------------------------------------------------------------------

ToolTip::ToolTip() {
    TooltipSystem* system = TooltipSystem::Get();
    IGUIDrawer* current = IGUIDrawer::GetCurrent();
    // The colour prefers the drawer of the tooltip system, while the margins below come from the
    // current drawer, and the two can differ. With neither drawer the members keep their defaults.
    IGUIDrawer* colorFrom = system && system->m_Drawer ? system->m_Drawer : current;
    if (colorFrom) m_Color = colorFrom->GetColor(kGuiColorTooltip);
    if (current) {
        const s32* row = current->GetTooltipStyle()->m_Margins[TooltipStyle::kBlockRow];
        m_LeftMargin = row[0];
        m_RightMargin = row[1];
        m_TopMargin = row[2];
        m_BottomMargin = row[3];
    }
}

ToolTip::~ToolTip() { Clear(); }

// Pointers to lines, such as those returned by AddColumns, are dead after this. Emptying the
// vector keeps its buffer, so shrink_to_fit asks for that memory back too.
void ToolTip::Clear() {
    for (ToolTipContainer* line : m_Lines) delete line;
    m_Lines.clear();
    m_Lines.shrink_to_fit();
}

// The line's margins must be set before this is called. A block 300 wide with side margins 10 and
// 10 has an inner width of 280; line margins of 5 and 5 leave 270.
s32 ToolTip::LineWidth(const ToolTipContainer* line) const {
    return GetInnerWidth() - line->m_RightMargin - line->m_LeftMargin;
}

void ToolTip::Append(ToolTipContainer* line) {
    line->m_Owner = this;
    m_Lines.push_back(line);
}

void ToolTip::AddText(const char* text, s32 fontIndex, s32 textFlags, Color color, SpriteInfoArray* icons, s32 left,
                      s32 top, s32 right, s32 bottom, f32 lineSpacing) {
    auto* line = new ToolTipText();
    line->m_Text = text ? text : "";
    line->m_FontIndex = fontIndex;
    line->m_TextFlags = textFlags;
    line->m_Color = color;
    line->SetIcons(icons);
    line->SetMargins(left, top, right, bottom);
    line->m_LineSpacing = lineSpacing;
    line->m_Width = LineWidth(line);
    line->m_Y = GetContentHeight();
    Append(line);
}

void ToolTip::AddImage(Texture* texture, s32 sprite, s32 top) {
    auto* line = new ToolTipImage();
    line->m_Texture = texture;
    line->m_Sprite = sprite;
    const SpriteEntry* e = texture && sprite >= 0 ? texture->GetSprite(u32(sprite)) : nullptr;
    // Kept unscaled, because GetHeight applies m_Scale itself. A missing sprite leaves a line as
    // high as its margins.
    line->m_ContentHeight = e ? s32(e->Height()) : 0;
    line->m_Y = GetContentHeight();
    line->SetMargins(kToolTipDefaultMargin, top, kToolTipDefaultMargin, kToolTipDefaultMargin);
    line->m_Width = (e ? s32(f32(e->Width()) * line->m_Scale) : 0) - 2 * (m_LeftMargin + m_RightMargin);
    Append(line);
}

void ToolTip::AddDelimiter(s32 left, s32 top, s32 right, s32 bottom) {
    auto* line = new ToolTipDelimiter();
    // A horizontal delimiter asks the drawer for its height, so this value counts only once a
    // caller sets m_Vertical on the line.
    line->m_ContentHeight = 3;
    line->SetMargins(left, top, right, bottom);
    line->m_Vertical = false;
    line->m_Width = LineWidth(line);
    line->m_Y = GetContentHeight();
    Append(line);
}

void ToolTip::AddEmptyLine(s16 height) {
    auto* line = new ToolTipEmpty();
    line->m_ContentHeight = height;
    line->m_Y = GetContentHeight();
    // Zero margins make the line exactly as high as asked, since its GetHeight adds them.
    line->SetMargins(0, 0, 0, 0);
    line->m_Width = m_Width;
    Append(line);
}

void ToolTip::AddContainer(ToolTipContainer* line, s32 left, s32 top, s32 right, s32 bottom) {
    if (!line) return;
    // The position is read before the line joins the block, so a custom line's GetHeight is not
    // called until its own y is known. The width comes last because it depends on the margins.
    line->m_Y = GetContentHeight();
    Append(line);
    line->SetMargins(left, top, right, bottom);
    line->m_Width = LineWidth(line);
}

ToolTipColumns* ToolTip::StartColumns(s32 count) {
    auto* line = new ToolTipColumns();
    line->m_Y = GetContentHeight();
    line->m_ColumnCount = std::max(count, 0);
    // Each column is a full block that takes its own margins from the drawer's style. A negative
    // count has become 0 by now and allocates nothing.
    line->m_Columns = line->m_ColumnCount ? new ToolTip[line->m_ColumnCount] : nullptr;
    for (s32 i = 0; i < line->m_ColumnCount; ++i) line->m_Columns[i].m_Parent = line;
    line->m_Width = m_Width;
    Append(line);
    return line;
}

ToolTipColumns* ToolTip::AddColumns(s32 count, const s32* widths) {
    // Null widths give a line with no columns, so the loop never reads them. Widths of 120 and 80
    // put the columns at x 0 and 120. They have to be known before the caller fills a column,
    // because a text line fixes its width when it is added.
    ToolTipColumns* line = StartColumns(widths ? count : 0);
    s32 x = 0;
    for (s32 i = 0; i < line->m_ColumnCount; ++i) {
        line->m_Columns[i].m_Width = widths[i];
        line->m_Columns[i].m_X = x;
        x += widths[i];
    }
    return line;
}

ToolTipColumns* ToolTip::AddColumns(std::initializer_list<s32> widths) {
    return AddColumns(s32(widths.size()), widths.begin());
}

ToolTipColumns* ToolTip::AddColumnsRelative(s32 count, const f64* fractions) {
    ToolTipColumns* line = StartColumns(fractions ? count : 0);
    const f32 inner = f32(GetInnerWidth());
    s32 x = 0;
    for (s32 i = 0; i < line->m_ColumnCount; ++i) {
        // Each width is cut to whole pixels: an inner width of 101 split 0.5 and 0.5 gives 50 and
        // 50, and one pixel stays free at the right.
        const s32 width = s32(f32(fractions[i]) * inner);
        line->m_Columns[i].m_Width = width;
        line->m_Columns[i].m_X = x;
        x += width;
    }
    return line;
}

ToolTipColumns* ToolTip::AddColumnsRelative(std::initializer_list<f64> fractions) {
    return AddColumnsRelative(s32(fractions.size()), fractions.begin());
}

s32 ToolTip::SumLineHeights() {
    s32 sum = 0;
    for (ToolTipContainer* line : m_Lines) sum += line->GetHeight();
    return sum;
}

s32 ToolTip::GetContentHeight() {
    TooltipSystem* system = TooltipSystem::Get();
    if (!system) return SumLineHeights();
    // TooltipSystem::Render draws under this same drawer, so positions found while building agree
    // with the heights at drawing.
    ScopedGUIDrawer drawer(system->m_Drawer);
    return SumLineHeights();
}

s32 ToolTip::GetHeight(bool force) {
    // Zero counts as a fixed height; a negative value means the lines are measured.
    if (m_FixedHeight >= 0 && !force) return s32(m_FixedHeight);
    return m_TopMargin + m_BottomMargin + SumLineHeights();
}

void ToolTip::Render(s32 y, f32 alpha) {
    const GfxMatrix entry = Graphics::GetTransform();
    SavedTransform outer;
    Graphics::TranslateTransform(f32(m_LeftMargin), f32(m_TopMargin));
    // Needed even when the box height is fixed, because it refreshes the heights that the text
    // lines draw with.
    const s32 natural = SumLineHeights() + m_TopMargin + m_BottomMargin;
    // A column gets the height of the whole columns line, that of its tallest neighbour, which
    // gives vertical alignment room to work.
    const s32 box = m_Parent ? m_Parent->GetHeight() : m_FixedHeight >= 0 ? s32(m_FixedHeight) : natural;

    // Clipping to the content box: its corners are taken to the screen, so
    // the clip holds whatever transform the lines are drawn with.
    const bool clip = (m_LayoutFlags & kToolTipClip) != 0;
    ClipRect savedClip;
    bool hadClip = false, savedScreenSpace = false;
    if (clip) {
        hadClip = Graphics::GetClipRect(&savedClip);
        savedScreenSpace = Graphics::IsClipInScreenSpace();
        const f32 x1 = f32(m_X + m_LeftMargin), y1 = f32(y + m_TopMargin);
        const f32 x2 = x1 + f32(GetInnerWidth()), y2 = y1 + f32(box);
        // The entry transform is used since x1 and y1 already hold the margins; the current
        // transform would add them twice.
        const GfxVector3 a = GfxVec3TransformCoord(GfxVector3{x1, y1, 0}, entry);
        const GfxVector3 b = GfxVec3TransformCoord(GfxVector3{x2, y2, 0}, entry);
        ClipRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        // Cut down to the clip already in force, so a block inside a clipped one cannot draw
        // beyond it: 10 to 200 within 50 to 300 leaves 50 to 200.
        if (hadClip) {
            r.m_Left = std::max(r.m_Left, savedClip.m_Left);
            r.m_Top = std::max(r.m_Top, savedClip.m_Top);
            r.m_Right = std::min(r.m_Right, savedClip.m_Right);
            r.m_Bottom = std::min(r.m_Bottom, savedClip.m_Bottom);
        }
        Graphics::SetClipRect(&r);
        Graphics::SetClipInScreenSpace(true);
    }

    {
        SavedTransform lines;
        // A column with just the clip bit also comes here, and with offset and shift both 0 it
        // draws as in the other branch.
        if (m_Parent && m_LayoutFlags != 0) {
            f32 offset = 0;
            // In a box of 100 with 60 of content, bottom alignment moves the lines down by 40 and
            // centring by 20. Centring wins when both bits are set.
            if (m_LayoutFlags & kToolTipAlignBottom) offset = f32(box - natural);
            if (m_LayoutFlags & kToolTipCenterVertically) offset = f32(box) * 0.5f - f32(natural) * 0.5f;
            Graphics::TranslateTransform(f32(m_X), f32(y) + offset);
            for (ToolTipContainer* line : m_Lines) {
                s32 shift = 0;
                if (m_LayoutFlags & kToolTipCenter)
                    shift = m_Width / 2 - line->GetWidth() / 2;
                else if (m_LayoutFlags & kToolTipAlignRight)
                    shift = m_Width - line->GetWidth();
                if (shift == 0) {
                    line->Render(alpha);
                    continue;
                }
                // Restored after each line, or the shifts would add up from line to line.
                SavedTransform each;
                Graphics::TranslateTransform(f32(shift), 0);
                line->Render(alpha);
            }
        } else {
            Graphics::TranslateTransform(f32(m_X), f32(y));
            for (ToolTipContainer* line : m_Lines) line->Render(alpha);
        }
    }

    if (clip) {
        Graphics::SetClipInScreenSpace(savedScreenSpace);
        Graphics::SetClipRect(hadClip ? &savedClip : nullptr);
    }
}

}  // namespace Vek

#pragma once
// The ground of a level (its background and the floor's tile layers, the
// prints of the trail on them that no longer change, and the still pieces of
// its main pass, the walls, over them) while the view keeps its scale: drawn
// once into a target of the view's pixels and a margin round them, and
// copied from there each frame, lit, over just the part of the screen it
// covers, moved by the whole pixels the view has moved since. It is drawn
// again when the view leaves the margin. The floor's many small pieces shade
// each 4x4 block of pixels along their edges once for every piece that
// touches it, and the walls shade the floor behind them again; the copy's
// few large rectangles shade most blocks once.

#include "engine/graphics/graphics_types.h"
#include "game/dungeon/lum_shared_render_target.h"

#include <functional>
#include <type_traits>
#include <vector>

class KryDungeonBase;
class KryDungObj;
namespace Vek {
class Texture;
}  // namespace Vek

// The cells of a grid that convex polygons touch, and rectangles (in pixels)
// that cover them. A cell is kBlock pixels wide, as the renderer's blocks,
// and kBand rows tall: each rectangle is drawn as two triangles, whose
// shared diagonal shades its blocks twice, so taller rectangles lose fewer
// blocks a row to it, while they overshoot the floor's slanting edges more.
// 32 rows shaded the fewest fragments of 4, 16, 32 and 64.
class KryBlockCover {
public:
    static constexpr s32 kBlock = 4;
    static constexpr s32 kBand = 32;
    // A grid over the pixels [left, right) x [top, bottom), its cells at
    // whole multiples of their size.
    void Reset(s32 left, s32 top, s32 right, s32 bottom);
    // Marks every cell that a pixel within `margin` pixels of the polygon
    // (at most kMaxPoints points in pixels, in order round it) lies in.
    static constexpr u32 kMaxPoints = 8;
    void AddConvex(const f32* xs, const f32* ys, u32 count, f32 margin);
    void AddAll();
    // Rectangles, clipped to the grid's pixels, that together cover exactly
    // the marked cells and do not overlap: runs along each band of cells,
    // joined down the bands while they keep their ends.
    void Rects(std::vector<Vek::ScreenRect>& out) const;

private:
    s32 m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
    // The first cell's column and band and the grid's size in cells.
    s32 m_Col0 = 0, m_Row0 = 0, m_Cols = 0, m_Rows = 0;
    std::vector<u8> m_Marks;
};

class KryGroundCache {
public:
    // Frames the view must stand still before the ground is cached, and
    // frames without a copy after which the target is let go.
    static constexpr u32 kStillFrames = 15;
    static constexpr u32 kIdleFrames = 120;
    // Pixels of ground kept past each side of the view: a walk across the
    // screen draws the ground again about every 40 frames.
    static constexpr s32 kMargin = 96;

    // Draws the ground of the level's visible cells x0..x1, y0..y1 with
    // draw(x0, y0, x1, y1), of those or of more cells, either straight to
    // the current target or through the cache. The transform, projection,
    // clip and light are the level's.
    template <class Draw>
    void Render(KryDungeonBase& d, s32 x0, s32 y0, s32 x1, s32 y1, Draw&& draw) {
        using F = std::remove_reference_t<Draw>;
        const auto call = [](const void* f, s32 a, s32 b, s32 c, s32 e) {
            (*const_cast<F*>(static_cast<const F*>(f)))(a, b, c, e);
        };
        RenderWith(d, x0, y0, x1, y1, DrawFn{call, &draw});
    }
    // Forgets the cached ground and lets the target go.
    void Free();
    // The copies drawn from the cache so far, and the times the ground was
    // drawn into it (for tests and figures).
    u32 Copies() const { return m_Copies; }
    u32 Builds() const { return m_Builds; }
    bool Holds() const { return m_Held; }
    // While the ground is drawn into the target: the caller's draw() then
    // draws the still pieces of the cells too (KryDungObj::StillQuads).
    bool Building() const { return m_Building; }
    // The build being drawn or held: what the caller draws into it besides
    // the ground (KryFootprint::m_Ground) is marked with it, and changes to
    // that draw it again (KryDungeonBase::GroundFootprintsHash).
    u32 BuildNumber() const { return m_BuildNumber; }
    // While building: a quad (in the level's units) the caller drew besides
    // the ground's pieces, which the copy must cover too.
    void Cover(const Vek::BasicVertex* quad) { m_Covered.insert(m_Covered.end(), quad, quad + 4); }
    // Calls piece(object, vertices, texture) for each still piece of the
    // main pass in the cells x0..x1, y0..y1 (cells: x0, y0, x1, y1), in the
    // order of the cells.
    using StillPieceFn =
        std::function<void(KryDungObj* piece, const std::vector<Vek::BasicVertex>& quads, const Vek::Texture* texture)>;
    static void ForEachStillPiece(KryDungeonBase& d, const s32* cells, const StillPieceFn& piece);

private:
    // A call of the caller's draw(), without copying it.
    struct DrawFn {
        void (*m_Call)(const void*, s32, s32, s32, s32);
        const void* m_Draw;
        void operator()(s32 x0, s32 y0, s32 x1, s32 y1) const { m_Call(m_Draw, x0, y0, x1, y1); }
    };
    void RenderWith(KryDungeonBase& d, s32 x0, s32 y0, s32 x1, s32 y1, DrawFn draw);

    // What the ground's picture depends on, but for where the view stands.
    struct Key {
        // What the ground is drawn with, but for its vertices.
        struct View {
            // The transform without its move across the screen.
            f32 m_Transform[16] = {};
            // The screen projection, viewport and view (in pixels): left,
            // top, right, bottom.
            s32 m_Projection[4] = {}, m_Viewport[4] = {}, m_Pixels[4] = {};
            // The view's part of the screen in screen units.
            s32 m_Units[4] = {};
            const void* m_Textures[6] = {};
            u32 m_Flags = 0;
            bool operator==(const View&) const = default;
        } m_View;
        // The transform's move across the screen, in screen units.
        f32 m_Offset[2] = {};
    };
    // What the target holds: the ground of the cells m_Cells as the view
    // stood at m_Offset, over the pixels m_Pixels of the screen as it stood.
    struct Built {
        f32 m_Offset[2] = {};
        s32 m_Pixels[4] = {}, m_Cells[4] = {};
        u64 m_Hash = 0;
    };
    // Pixels of the target a screen unit spans across (x) or down.
    static f32 ScaleOf(const Key::View& k, bool x);
    // The screen unit at pixel px across (x) or down.
    static f32 UnitAt(const Key::View& k, s32 px, bool x);
    bool MakeKey(KryDungeonBase& d, Key& key) const;
    // The whole pixels the view moved from `from` to `to`, or false.
    static bool PixelsMoved(const Key::View& k, const f32* from, const f32* to, s32* moved);
    u64 VertexHash(KryDungeonBase& d, const s32* cells) const;
    bool Build(KryDungeonBase& d, const s32* cells, DrawFn draw);
    // Whether the target holds the view moved by `moved` pixels and its cells.
    bool Covers(const s32* moved, const s32* cells) const;
    void Copy(const s32* moved);

    LumSharedRenderTargetBase m_Target;
    Key m_Last;
    bool m_HaveLast = false;
    // The target holds m_Built, as made m_HeldMade.
    Built m_Built;
    bool m_Held = false, m_Building = false;
    u32 m_HeldMade = 0;
    u32 m_Still = 0, m_Idle = 0, m_Copies = 0, m_Builds = 0, m_BuildNumber = 0;
    std::vector<Vek::BasicVertex> m_Covered;
    KryBlockCover m_Cover;
    std::vector<Vek::ScreenRect> m_Rects;
};

#pragma once
// The ground of a level (its background and the floor's tile layers) while
// the view stands still: drawn once into a target of the view's pixels and
// copied from there each frame, lit, over just the part of the screen it
// covers. The floor's many small pieces shade each 4x4 block of pixels along
// their edges once for every piece that touches it; the copy's few large
// rectangles shade most blocks once.

#include "engine/graphics/graphics_types.h"
#include "game/dungeon/lum_shared_render_target.h"

#include <type_traits>
#include <vector>

class KryDungeonBase;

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

    // Draws the ground of the level's visible cells x0..x1, y0..y1 with
    // draw(), either straight to the current target or through the cache.
    // The transform, projection, clip and light are the level's.
    template <class Draw>
    void Render(KryDungeonBase& d, s32 x0, s32 y0, s32 x1, s32 y1, Draw&& draw) {
        using F = std::remove_reference_t<Draw>;
        const auto call = [](const void* f) { (*const_cast<F*>(static_cast<const F*>(f)))(); };
        RenderWith(d, x0, y0, x1, y1, DrawFn{call, &draw});
    }
    // Forgets the cached ground and lets the target go.
    void Free();
    // The copies drawn from the cache so far (for tests and figures).
    u32 Copies() const { return m_Copies; }
    bool Holds() const { return m_Held; }

private:
    // A call of the caller's draw(), without copying it.
    struct DrawFn {
        void (*m_Call)(const void*);
        const void* m_Draw;
        void operator()() const { m_Call(m_Draw); }
    };
    void RenderWith(KryDungeonBase& d, s32 x0, s32 y0, s32 x1, s32 y1, DrawFn draw);

    // What the ground's picture depends on.
    struct Key {
        // What the ground is drawn with, but for its vertices.
        struct View {
            f32 m_Transform[16] = {};
            // The screen projection, viewport and view (in pixels): left,
            // top, right, bottom.
            s32 m_Projection[4] = {}, m_Viewport[4] = {}, m_Pixels[4] = {};
            // The cache's part of the screen in screen units.
            s32 m_Units[4] = {};
            s32 m_Cells[4] = {};
            const void* m_Textures[6] = {};
            u32 m_Flags = 0;
            bool operator==(const View&) const = default;
        } m_View;
        // A hash of the vertices the ground draws, made only while the view
        // stays the same.
        u64 m_Hash = 0;
        bool m_Hashed = false;
    };
    // Pixels of the target a screen unit spans across (x) or down.
    static f32 ScaleOf(const Key::View& k, bool x);
    bool MakeKey(KryDungeonBase& d, s32 x0, s32 y0, s32 x1, s32 y1, Key& key) const;
    static u64 VertexHash(KryDungeonBase& d, s32 x0, s32 y0, s32 x1, s32 y1);
    bool Build(KryDungeonBase& d, s32 x0, s32 y0, s32 x1, s32 y1, DrawFn draw);
    void Copy();

    LumSharedRenderTargetBase m_Target;
    Key m_Last;
    bool m_HaveLast = false;
    // The target holds the ground of m_Last, as made m_HeldMade.
    bool m_Held = false;
    u32 m_HeldMade = 0;
    u32 m_Still = 0, m_Idle = 0, m_Copies = 0;
    KryBlockCover m_Cover;
    std::vector<Vek::ScreenRect> m_Rects;
};

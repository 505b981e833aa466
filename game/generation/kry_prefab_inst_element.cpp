/*
 * Places prefabs inside other prefabs, either one prefab repeated over a grid or, for the painter,
 * a separate prefab in each cell. Because building and path length recurse through these
 * references without a visited set, the setters and PostLoad first test that a new reference
 * closes no circle. Loaded pointers stay pending until PostLoad, and the reference walks look at
 * pending ones too, so circles are found while a file is only partly resolved. Building shifts the
 * builder's offset for each cell and restores the builder's state afterwards.
 */
#include "game/generation/kry_prefab_inst_element.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_tileset.h"

#include "engine/core/root/log.h"
#include "game/generation/kry_prefab.h"
#include "game/generation/kry_record_io.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryPrefabInstElement, "KryPrefabInstElement",
                    Vek::ClassSpec<KryPrefabInstElement>().ByName().Stored().Base<KryTilesetElement>())
VEK_IMPLEMENT_CLASS(KryPrefabPainterElement, "KryPrefabPainterElement",
                    Vek::ClassSpec<KryPrefabPainterElement>().ByName().Stored().Base<KryPrefabInstElement>())

// --- prefab instance ----------------------------------------------------------

KryPrefabInstElement::KryPrefabInstElement(const VekString& name) : KryTilesetElement(name) {}

KryPrefabInstElement::~KryPrefabInstElement() = default;

KryPrefab* KryPrefabInstElement::FindOwnerPrefab() {
    return Vek::VekCast<KryPrefab>(FindParent(VekString(), KryPrefab::StaticGetClass(), true));
}

// The new reference is circular when the owning prefab can be reached from it. If A holds an
// instance of B, giving an instance inside B the prefab A is refused, since A references B. Null
// passes, and so does any prefab while the instance has no owner, so the test means something only
// once the element sits inside a prefab.
bool KryPrefabInstElement::WouldBeCircular(KryPrefab* prefab) {
    KryPrefab* owner = prefab ? FindOwnerPrefab() : nullptr;
    if (!owner) return false;
    if (prefab == owner) {
        Vek::Log(Vek::kLogError, "Can't instance parent");
        return true;
    }
    if (prefab->References(owner)) {
        Vek::Log(Vek::kLogError, "Can't create circular instances with prefab instances");
        return true;
    }
    return false;
}

// A refusal keeps the current prefab and also the pending pointer; success replaces the one and
// clears the other.
bool KryPrefabInstElement::SetPrefab(KryPrefab* prefab) {
    if (WouldBeCircular(prefab)) return false;
    m_Prefab = prefab;
    m_LoadedPrefab = nullptr;
    return true;
}

// Values below 1 become 1, so (0, -3) gives a single cell. The painter's version ignores such
// values instead.
void KryPrefabInstElement::SetRepeat(s32 columns, s32 rows) {
    m_Columns = std::max(columns, 1);
    m_Rows = std::max(rows, 1);
}

bool KryPrefabInstElement::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    SerializeBase(io);
    if (!io.Version(2, 1, 2)) return false;
    KryRecordIO::Point(io, m_Position);
    s32 columns = m_Columns, rows = m_Rows;
    io.S32(columns).S32(rows);
    if (io.Loading() && io.Ok()) {
        // The sizes are checked in locals before SetRepeat, because a painter allocates its whole
        // grid from them. Zero and negative values pass this test and are dealt with by SetRepeat.
        if (columns > kMaxRepeat || rows > kMaxRepeat) return false;
        // Compares the size with the bytes that would have to follow it, so a damaged count fails
        // before any grid is allocated.
        if (!KryRecordIO::FitsBytes(io, BytesAfterRepeat(columns, rows))) return false;
        SetRepeat(columns, rows);
    }
    if (io.Loading()) m_Prefab = nullptr;
    KryRecordIO::Pointer(io, m_Prefab.Get(), m_LoadedPrefab);
    io.Bool(m_NoGeometry).Bool(m_StoredFlag);
    return io.Ok();
}

void KryPrefabInstElement::PostLoad() {
    KryPrefab* loaded = m_LoadedPrefab;
    if (!loaded) return;
    // A file may name prefabs in a circle; the instance that closes it is dropped.
    m_LoadedPrefab = nullptr;
    if (!SetPrefab(loaded)) KryPrefabInsertion::LogSetToNull();
}

bool KryPrefabInstElement::References(KryPrefab* prefab) {
    KryPrefab* mine = CurrentPrefab();
    return mine && (mine == prefab || mine->References(prefab));
}

void KryPrefabInstElement::Mirror() {
    m_Position.m_X = -m_Position.m_X;
    // On the isometric grid a mirror image exchanges the two directions: the cell two columns
    // down-right lands two rows down-left. Swapping the counts is enough here because the cells
    // share one prefab.
    std::swap(m_Columns, m_Rows);
    // A prefab without a mirror is kept as it is, and so is one whose mirror would close a circle.
    if (KryPrefab* prefab = m_Prefab.Get())
        if (KryPrefab* mirror = prefab->GetMirrorPrefab()) SetPrefab(mirror);
}

void KryPrefabInstElement::Translate(s32 dx, s32 dy) {
    m_Position.m_X += dx;
    m_Position.m_Y += dy;
}

// A prefab of length 50 repeated 3 by 2 counts as 300.
f32 KryPrefabInstElement::GetPathLength() {
    if (m_NoGeometry || !m_Prefab) return 0.0f;
    return m_Prefab->GetPathLength() * f32(m_Columns) * f32(m_Rows);
}

// --- painter --------------------------------------------------------------------

KryPrefabPainterElement::KryPrefabPainterElement(const VekString& name) : KryPrefabInstElement(name) {
    // SetRepeat copies the overlap of the old and new grids. The counts must be zero first, as
    // m_Cells is still empty and any other count would make GetCell index into it.
    m_Columns = m_Rows = 0;
    SetRepeat(5, 5);
}

KryPrefabPainterElement::~KryPrefabPainterElement() = default;

KryPrefab* KryPrefabPainterElement::GetCell(s32 column, s32 row) const {
    if (column < 0 || row < 0 || column >= m_Columns || row >= m_Rows) return nullptr;
    return m_Cells[size_t(row) * size_t(m_Columns) + size_t(column)].Get();
}

// Like GetCell, but falls back to the pointer read from the file while PostLoad has not run. The
// size test matters because m_LoadedCells is empty outside loading.
KryPrefab* KryPrefabPainterElement::CurrentCell(s32 column, s32 row) const {
    if (column < 0 || row < 0 || column >= m_Columns || row >= m_Rows) return nullptr;
    const size_t i = size_t(row) * size_t(m_Columns) + size_t(column);
    if (m_Cells[i]) return m_Cells[i].Get();
    return i < m_LoadedCells.size() ? m_LoadedCells[i] : nullptr;
}

bool KryPrefabPainterElement::SetCell(s32 column, s32 row, KryPrefab* prefab) {
    if (column < 0 || row < 0 || column >= m_Columns || row >= m_Rows) return false;
    if (WouldBeCircular(prefab)) return false;
    m_Cells[size_t(row) * size_t(m_Columns) + size_t(column)] = prefab;
    return true;
}

// Keeps cells by coordinates, since the row width and with it each index changes. Going from 5 by
// 5 to 3 by 6 keeps columns 0 to 2 of the five old rows and adds an empty sixth. The counts are
// updated last because GetCell still needs the old ones.
void KryPrefabPainterElement::SetRepeat(s32 columns, s32 rows) {
    if (columns <= 0 || rows <= 0) return;
    std::vector<Vek::RefPtr<KryPrefab>> cells(size_t(columns) * size_t(rows));
    for (s32 r = 0; r < std::min(rows, m_Rows); ++r)
        for (s32 c = 0; c < std::min(columns, m_Columns); ++c)
            cells[size_t(r) * size_t(columns) + size_t(c)] = GetCell(c, r);
    m_Cells.swap(cells);
    m_Columns = columns;
    m_Rows = rows;
}

u64 KryPrefabPainterElement::BytesAfterRepeat(s32 columns, s32 rows) const {
    // SetRepeat ignores such sizes, so the grid that will be read is the present one.
    if (columns <= 0 || rows <= 0) {
        columns = m_Columns;
        rows = m_Rows;
    }
    // The instance's tail, the painter's version, then Columns copies of the
    // grid; the product is checked step by step so it cannot overflow.
    u64 bytes = 4;
    // Each step starts from at most 0xFFFFFFFF and multiplies by a factor below 2^31, which fits
    // 64 bits. A 5 by 5 grid gives 4 * 5 * 5 * 5 + 7 = 507.
    for (s32 factor : {columns, columns, rows}) {
        bytes *= u64(factor);
        if (bytes > 0xFFFFFFFFull) return bytes;
    }
    return bytes + 7;
}

bool KryPrefabPainterElement::Serialize(Vek::ObjectSerializator* ser) {
    if (!KryPrefabInstElement::Serialize(ser)) return false;
    Vek::BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    const size_t cells = size_t(m_Columns) * size_t(m_Rows);
    if (!io.Loading()) {
        // The format repeats the whole grid once per column, so 5 by 5 cells are written as 125
        // pointers.
        for (s32 copy = 0; copy < m_Columns && io.Ok(); ++copy)
            for (size_t i = 0; i < cells && io.Ok(); ++i) {
                KryPrefab* cell = m_Cells[i].Get();
                KryRecordIO::Pointer(io, cell);
            }
        return io.Ok();
    }
    for (auto& cell : m_Cells) cell = nullptr;
    // Every copy but the last is passed over; the last fills the grid.
    if (!KryRecordIO::Skip(io, u32(u64(m_Columns - 1) * cells * 4))) return false;
    m_LoadedCells.assign(cells, nullptr);
    for (size_t i = 0; i < cells && io.Ok(); ++i) KryRecordIO::Pointer(io, m_LoadedCells[i]);
    return io.Ok();
}

void KryPrefabPainterElement::PostLoad() {
    KryPrefabInstElement::PostLoad();
    std::vector<KryPrefab*> loaded;
    // Taking the list out first removes the pending cells from CurrentCell. The size test below
    // then ends the call when no grid was loaded.
    loaded.swap(m_LoadedCells);
    if (loaded.size() != m_Cells.size()) return;
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (!loaded[i]) continue;
        if (WouldBeCircular(loaded[i]))
            KryPrefabInsertion::LogSetToNull();
        else
            m_Cells[i] = loaded[i];
    }
}

bool KryPrefabPainterElement::References(KryPrefab* prefab) {
    if (KryPrefabInstElement::References(prefab)) return true;
    for (s32 r = 0; r < m_Rows; ++r)
        for (s32 c = 0; c < m_Columns; ++c)
            if (KryPrefab* cell = CurrentCell(c, r); cell && (cell == prefab || cell->References(prefab))) return true;
    return false;
}

// Does not use the instance's Mirror, which swaps the counts without moving cells.
void KryPrefabPainterElement::Mirror() {
    m_Position.m_X = -m_Position.m_X;
    if (KryPrefab* prefab = m_Prefab.Get())
        if (KryPrefab* mirror = prefab->GetMirrorPrefab()) SetPrefab(mirror);
    // The new grid is the old one transposed: new cell (j, i) = old cell (i, j).
    const s32 oldColumns = m_Columns, oldRows = m_Rows;
    std::vector<Vek::RefPtr<KryPrefab>> cells(m_Cells.size());
    for (s32 r = 0; r < oldRows; ++r)
        for (s32 c = 0; c < oldColumns; ++c) {
            KryPrefab* cell = m_Cells[size_t(r) * size_t(oldColumns) + size_t(c)].Get();
            // A cell whose mirror would close a circle keeps its original prefab, still moved to
            // its new place.
            if (cell && cell->GetMirrorPrefab() && !WouldBeCircular(cell->GetMirrorPrefab()))
                cell = cell->GetMirrorPrefab();
            // In a grid of 3 columns and 2 rows, the cell at column 2, row 0 goes to column 0, row
            // 2, which is index 2 * 2 + 0 = 4.
            cells[size_t(c) * size_t(oldRows) + size_t(r)] = cell;
        }
    m_Cells.swap(cells);
    m_Columns = oldRows;
    m_Rows = oldColumns;
}

// Adds up the cells themselves, so there is no multiplication by the counts; empty cells add
// nothing.
f32 KryPrefabPainterElement::GetPathLength() {
    if (m_NoGeometry) return 0.0f;
    f32 sum = 0.0f;
    for (auto& cell : m_Cells)
        if (cell) sum += cell->GetPathLength();
    return sum;
}

namespace KryPrefabInsertion {

void LogConverted() { Vek::Log(Vek::kLogInfo, "Prefab converted to PrefabInstance on the fly"); }

void LogSetToNull() { Vek::Log(Vek::kLogWarning, "Prefab set to NULL to avoid circular prefab references"); }

}  // namespace KryPrefabInsertion

// --- instantiation ------------------------------------------------------------------

void KryPrefabInstElement::Instantiate(KryLevelGeometryBuilder* context) {
    KryTileset* tileset = m_Prefab ? ActiveTileset(context) : nullptr;
    if (!tileset) return;
    const bool geometry = context->m_OutlinesEnabled;
    // The flag is switched off but never on, so an instance nested in one without geometry saves
    // and restores false and stays without it too.
    if (m_NoGeometry) context->m_OutlinesEnabled = false;
    const s32 x = context->m_OffsetX, y = context->m_OffsetY;
    const Vek::Point2D_s32 stride = tileset->m_SubTileStride;
    // Columns run down-right and rows down-left on the isometric grid.
    for (s32 i = 0; i < m_Rows; ++i)
        for (s32 j = 0; j < m_Columns; ++j) {
            KryPrefab* prefab = CellPrefab(j, i);
            if (!prefab) continue;
            // Computed from the saved offset for each cell, not accumulated, and in 64 bits so the
            // products cannot overflow. With stride (64, 32), saved offset (100, 0) and position
            // (0, 0), column 2 of row 1 lands at (164, 96).
            context->m_OffsetX = s32(s64(x) + m_Position.m_X + s64(j - i) * stride.m_X);
            context->m_OffsetY = s32(s64(y) + m_Position.m_Y + s64(j + i) * stride.m_Y);
            const bool record = !prefab->m_SkipPrefabRecord;
            if (record)
                context->BeginRect(prefab->m_RefPointBack.m_X, prefab->m_RefPointBack.m_Y, prefab->m_RefPointFront.m_X,
                                   prefab->m_RefPointFront.m_Y);
            prefab->InstantiateElements(context);
            if (record) context->EndRect();
        }
    // The caller continues with its next element on the same builder, so the offset has to be what
    // it was on entry.
    context->m_OffsetX = x;
    context->m_OffsetY = y;
    context->m_OutlinesEnabled = geometry;
}

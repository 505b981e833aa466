#pragma once
// A walked loop of path nodes for the footprint trail's tests and benchmark.

#include "game/dungeon/kry_dungeon_base.h"

#include <cmath>
#include <utility>

namespace VekTest {

// Lays out a ring of `nodes` path nodes on a fresh grid, with a short spur at
// every eighth node, and marks every link walked whole.
inline void BuildWalkedRing(KryDungeonBase& d, s32 nodes) {
    const f32 radius = f32(nodes) * 20.0f;
    const u32 cells = u32(2 * radius / 400.0f) + 4;
    d.CreateGrid(cells, cells);
    auto at = [&](s32 i) {
        const f32 a = 6.2831853f * f32(i % nodes) / f32(nodes);
        return std::pair<f32, f32>(radius + 600 + radius * std::cos(a), radius + 600 + radius * std::sin(a));
    };
    for (s32 i = 0; i < nodes; ++i) {
        const auto [x0, y0] = at(i);
        const auto [x1, y1] = at(i + 1);
        d.AddPathSegment(x0, y0, x1, y1);
        if (i % 8 == 4) d.AddPathSegment(x0, y0, x0 + 60, y0 + 60);
    }
    for (KryPathNode& node : d.m_PathNodes)
        for (KryPathLink& link : node.m_Links) link.SetTrodden(1000);
}

}  // namespace VekTest

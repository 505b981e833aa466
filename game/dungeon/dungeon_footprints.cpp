// The footprint trail on the path graph: footprints laid along walked links,
// their colours and drawing, and the completion rules that light up walked
// stretches.

#include "engine/core/root/allocator.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

// Searches and walks of the trail give up after this many steps (graphs of
// many loops, or links of length 0).
constexpr u32 kMaxTrailSteps = 100000;
// Bounds the recursion of AdvanceTrailStep: a call deeper than this fails, so the links that lead
// there count as out of reach and stay untrodden.
constexpr u32 kMaxTrailDepth = 256;
// Distance along a link between one print and the next, in the level's units.
constexpr f32 kFootprintSpacing = 28.0f;

// One pool shared by every level, built on first use. Prints taken from it by Alloc must go back
// through Free.
Vek::Allocator<KryFootprint, 512>& FootprintPool() {
    static Vek::Allocator<KryFootprint, 512> pool;
    return pool;
}

// The coordinates are widened before they are subtracted, so far apart nodes cannot overflow the
// difference. Nodes on the same spot give 0, which callers that divide by the length must test
// for.
f32 LinkLength(const KryPathNode& a, const KryPathNode& b) {
    const f64 dx = f64(b.m_X) - f64(a.m_X), dy = f64(b.m_Y) - f64(a.m_Y);
    return f32(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

KryFootprint* KryFootprint::Alloc() { return FootprintPool().New(); }

// Gives back the memory alone: the cell's list and the link's chain still hold the pointer, so the
// print must be taken out of both as well.
void KryFootprint::Free(KryFootprint* fp) { FootprintPool().Delete(fp); }

// Lays prints from where the link's last one stands up to its trodden part and returns how many
// were added, so it can be called again after each bit of walking. Positions are thousandths of
// the link. With a length of 280, 500 trodden and m_NextFootprint 0, prints go down at 28, 56, 84
// and 112, and m_NextFootprint becomes 400.
s32 KryDungeonBase::PlaceFootprints(u32 node, u32 link, u8 growth, f32 timer) {
    if (!m_Cells || node >= m_PathNodes.size() || link >= m_PathNodes[node].m_Links.size()) return 0;
    KryPathNode& a = m_PathNodes[node];
    KryPathLink& l = a.m_Links[link];
    if (l.m_Target >= m_PathNodes.size()) return 0;
    const KryPathNode& b = m_PathNodes[l.m_Target];
    const f32 len = LinkLength(a, b);
    // Also keeps the divisions by the length below from dividing by 0.
    if (!(len > 0)) return 0;
    const f32 dirX = (f32(b.m_X) - f32(a.m_X)) / len, dirY = (f32(b.m_Y) - f32(a.m_Y)) / len;
    const f32 end = f32(l.Trodden()) / 1000.0f * len;
    // Thousandths of a radian, 0 for a walk along +Y and -1570 along +X. The range of about -3141
    // to 3141 fits the 16 bits.
    const s16 angle = s16(s32(std::atan2(-dirX, dirY) * 1000.0f));
    s32 count = 0;
    // m_NextFootprint holds the place of the last print laid, not of the coming one, hence the
    // added spacing. It is negative when SyncFootprintSpacing carried over a gap from the link
    // walked before.
    for (f32 at = f32(l.m_NextFootprint) / 1000.0f * len + kFootprintSpacing; at < end; at += kFootprintSpacing) {
        if (at < 0) continue;
        const f32 px = f32(a.m_X + s32(dirX * at)), py = f32(a.m_Y + s32(dirY * at));
        // A place before the grid is pulled into the first cell, while one past its far edges gets
        // no print and leaves m_NextFootprint as it was.
        const s32 cx = std::max(0, s32(px / kKryCellSize)), cy = std::max(0, s32(py / kKryCellSize));
        if (cx >= s32(m_GridWidth) || cy >= s32(m_GridHeight)) continue;
        KryFootprint* fp = KryFootprint::Alloc();
        fp->m_X = px;
        fp->m_Y = py;
        fp->m_Angle = angle;
        const u32 side = l.m_Side < 0 ? 1 : 0;
        // Bit 0 is the side and the bits above it the sprite variant, 0 to 2: side 1 with variant
        // 2 is stored as 5. DrawFootprints takes it apart the same way.
        fp->m_SideVariant = u8(side | ((Vek::GetRandomEngine().Next() % 3) << 1));
        fp->m_Growth = growth;
        fp->m_Timer = timer;
        fp->m_Brightness = u8(70 + Vek::GetRandomEngine().Next() % 54);
        // Each print is held twice: by its cell, for drawing by area, and by its link's chain, for
        // lighting the link in walking order.
        m_Cells[cx][cy].m_Footprints.push_back(fp);
        fp->m_Prev = l.m_FootTail;
        fp->m_Next = nullptr;
        if (l.m_FootTail)
            l.m_FootTail->m_Next = fp;
        else
            l.m_FootHead = fp;
        // The tail is the print farthest along the link. CompleteLinkStep relies on this order
        // when it runs the flash from the tail back to the head.
        l.m_FootTail = fp;
        l.m_NextFootprint = s16(s32(at / len * 1000.0f));
        l.m_Side = s16(-l.m_Side);
        ++count;
    }
    return count;
}

// The timer runs down and picks the colour: at 1 or more the flash has not begun and the base
// shows, from 1 to 0.66 it turns white, from 0.66 to 0 it turns to the highlight, and at 0 the
// highlight stays. A negative timer means the print was not lit and keeps the base.
Vek::Color KryDungeonBase::GetFootprintColor(const KryFootprintDrawSettings& settings, const KryFootprint& fp) {
    Vek::Color base = settings.m_BaseColor;
    // 65025 is 255 * 255, which brings the product of three bytes back to one byte. A full base
    // alpha with growth 255 and brightness 100 gives 100.
    base.SetA(u8(u32(base.A()) * fp.m_Growth * fp.m_Brightness / 65025u));
    const f32 t = fp.m_Timer;
    const Vek::Color white(0xffffffffu);
    if (t < 0 || t >= 1) return base;
    if (t > 0.66f) return white.Lerp(base, (t - 0.66f) / 0.34f);
    if (t > 0) return settings.m_HighlightColor.Lerp(white, t / 0.66f);
    return settings.m_HighlightColor;
}

namespace {

// A print that no longer grows nor changes colour by itself.
bool Settled(const KryFootprint& fp) { return fp.m_Growth == 255 && fp.m_Timer <= 0; }

// Hands each quad of a print drawn into the ground cache to its cover, in
// the level's units (the prints are drawn with the vertical scale undone).
struct GroundCoverHook {
    KryGroundCache* m_Cache;
    f32 m_VerticalScale;
    // Changes a copy, so the quad being drawn keeps its own coordinates.
    static bool Add(Vek::BasicVertex* quad, void* user) {
        const auto* h = static_cast<const GroundCoverHook*>(user);
        Vek::BasicVertex q[4];
        for (u32 i = 0; i < 4; ++i) {
            q[i] = quad[i];
            q[i].m_Y = quad[i].m_Y / h->m_VerticalScale;
        }
        h->m_Cache->Cover(q);
        return true;
    }
};

}  // namespace

// Works in two passes over the same prints. The pass into the ground cache draws the settled ones
// and stamps them with the ground's number; the ordinary pass moves growth and flash on by dt and
// draws what that ground does not hold. Prints outside the given cells do not age. Returns the
// number drawn.
u32 KryDungeonBase::DrawFootprints(const KryFootprintDrawSettings& settings, f32 dt) {
    if (!m_Cells || !m_DungeonTexture) return 0;
    const bool into = settings.m_IntoGround;
    // Prints of a swaying look change as the view moves.
    if (into && (settings.m_Ground == 0 || settings.m_SizeSway > 0 || settings.m_AlphaSway > 0)) return 0;
    // The cell bounds are inclusive and cut to the grid; a range wholly outside it leaves the
    // loops empty.
    const s32 x0 = std::max(0, settings.m_X0), y0 = std::max(0, settings.m_Y0);
    const s32 x1 = std::min(s32(m_GridWidth) - 1, settings.m_X1), y1 = std::min(s32(m_GridHeight) - 1, settings.m_Y1);
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::ScaleTransform(1.0f, 1.0f / m_VerticalScale);
    GroundCoverHook cover{&m_GroundCache, m_VerticalScale};
    // Gives each drawn print another point of the noise, so neighbours sway differently. It starts
    // at 0 in each call, so a print's sway depends on how many are drawn before it.
    f32 phase = 0;
    u32 drawn = 0;
    for (s32 y = y0; y <= y1; ++y)
        for (s32 x = x0; x <= x1; ++x)
            for (KryFootprint* fp : m_Cells[x][y].m_Footprints) {
                if (into) {
                    // A print still growing or flashing would be frozen half way in the cache, so
                    // it is left to the ordinary pass.
                    if (!Settled(*fp)) continue;
                    fp->m_Ground = settings.m_Ground;
                } else {
                    // The step is at least 1 because the sum is cut to a whole byte: at dt 0.001
                    // the growth of 0.35 would be lost each frame and the print would never appear
                    // fully.
                    if (fp->m_Growth < 255)
                        fp->m_Growth = u8(std::min(f32(fp->m_Growth) + std::max(dt * 350.0f, 1.0f), 255.0f));
                    // Falls by 2 a second and stops at exactly 0, the lit state. Negative timers
                    // are left alone, so unlit prints stay unlit.
                    if (fp->m_Timer > 0) fp->m_Timer = std::max(fp->m_Timer - 2.0f * dt, 0.0f);
                    // The cached ground already shows this print, and a second drawing would lay
                    // its translucent colour on twice. The test comes after the ageing so that a
                    // print lit anew still runs its flash.
                    if (settings.m_Ground != 0 && fp->m_Ground == settings.m_Ground) continue;
                }
                const Vek::Color color = GetFootprintColor(settings, *fp);
                f32 s = settings.m_Size;
                if (settings.m_SizeSway > 0) {
                    // The noise, taken as -1 to 1, is mapped between the reduced size and the full
                    // one: a size of 1 with a sway of 0.25 stays between 0.75 and 1. The alpha
                    // below follows the same rule.
                    const f32 lo = std::clamp(s - s * settings.m_SizeSway, 0.0f, s);
                    s = lo + (s - lo) * (Vek::PerlinNoise3D(phase, 0.3f * phase, 0.7f) + 1.0f) * 0.5f;
                }
                f32 alpha = settings.m_Alpha;
                if (settings.m_AlphaSway > 0) {
                    const f32 lo = std::clamp(alpha - alpha * settings.m_AlphaSway, 0.0f, alpha);
                    alpha = lo + (alpha - lo) * (Vek::PerlinNoise3D(phase, 0.7f * phase, 0.3f) + 1.0f) * 0.5f;
                }
                phase += 0.2708f;
                const bool side1 = (fp->m_SideVariant & 1) != 0;
                const u32 variant = fp->m_SideVariant >> 1;
                // The stored angle goes back to radians, and each side is turned 0.1 outward or
                // inward from the walking line.
                const f32 rotation = f32(fp->m_Angle) / 1000.0f + std::numbers::pi_v<f32> + (side1 ? 0.1f : -0.1f);
                // A negative width mirrors the sprite for side 0, so one set of sprites serves
                // both sides.
                m_DungeonTexture->DrawSpriteWithCallback(fp->m_X, fp->m_Y, 66 + variant, rotation,
                                                         side1 ? 0.9f * s : -0.9f * s, 0.9f * s, 0.0f,
                                                         color.ScaleAlpha(alpha),
                                                         into ? &GroundCoverHook::Add : nullptr, &cover);
                ++drawn;
            }
    // The vertical scale was undone for the prints alone; whatever is drawn next needs the former
    // transform.
    Vek::Graphics::SetTransform(saved);
    return drawn;
}

// A fingerprint of the prints stamped with this ground in the cells {x0, y0, x1, y1}, both ends
// included. A print that is added, removed or lit again changes it, which tells that the cached
// picture is out of date. It mixes addresses, so it means something within one run of the program
// alone.
u64 KryDungeonBase::GroundFootprintsHash(const s32* cells, u32 ground) const {
    u64 h = 0x13198A2E03707344ull;
    // Each word is folded into the result so far, so the order of the calls counts: the same words
    // in another order give another hash.
    const auto mix = [&h](u64 w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    if (!m_Cells || ground == 0) return h;
    // Takes the exact bit pattern, so the smallest change of a value counts, and 0 and -0 differ.
    const auto bits = [](f32 v) {
        u32 b;
        std::memcpy(&b, &v, sizeof b);
        return u64(b);
    };
    // The look comes from the level and not from a parameter: the hash describes the cached prints
    // as long as they are drawn with this same look.
    const KryFootprintDrawSettings& look = m_TrailLook;
    mix(u64(look.m_BaseColor.m_Value) << 32 | look.m_HighlightColor.m_Value);
    mix(bits(look.m_Size) << 32 | bits(look.m_Alpha));
    // Another device texture changes the hash even when the prints stay the same.
    mix(u64(reinterpret_cast<uintptr_t>(m_DungeonTexture ? m_DungeonTexture->GetDeviceTexture() : nullptr)));
    const s32 x0 = std::max(0, cells[0]), y0 = std::max(0, cells[1]);
    const s32 x1 = std::min(s32(m_GridWidth) - 1, cells[2]), y1 = std::min(s32(m_GridHeight) - 1, cells[3]);
    for (s32 y = y0; y <= y1; ++y)
        for (s32 x = x0; x <= x1; ++x)
            for (const KryFootprint* fp : m_Cells[x][y].m_Footprints) {
                if (fp->m_Ground != ground) continue;
                mix(u64(reinterpret_cast<uintptr_t>(fp)));
                mix(bits(fp->m_X) << 32 | bits(fp->m_Y));
                mix(bits(fp->m_Timer) << 32 | u64(u16(fp->m_Angle)) << 24 | u64(fp->m_Growth) << 16 |
                    u64(fp->m_SideVariant) << 8 | fp->m_Brightness);
            }
    return h;
}

namespace {

// Where a link leads when walked through: its target, or, across paired
// nodes, the first node that has none; a link trodden less than whole is a
// leaf (complete when it and its reverse add up to a whole walk).
struct LinkEnd {
    // Set when the walk stopped on a link that is not wholly trodden or cannot be followed; m_Node
    // then has no meaning.
    bool m_Leaf = false;
    // Has a meaning for a leaf alone. A link that could not be followed leaves it false.
    bool m_Complete = false;
    // The node reached when the end is no leaf; it is never one with a partner to pass on to.
    u32 m_Node = 0;
};

// Both completeness tests follow this rule. A link trodden 600 whose reverse has 400 is a complete
// leaf; with 300 on the reverse it is an incomplete one.
LinkEnd FollowLink(const KryDungeonBase& d, u32 n, u32 l) {
    LinkEnd end;
    for (u32 step = 0;; ++step) {
        // Bad indices, and paired nodes that lead round in a ring, end as an incomplete leaf
        // instead of running on.
        if (step >= kMaxTrailSteps || n >= d.m_PathNodes.size() || l >= d.m_PathNodes[n].m_Links.size()) {
            end.m_Leaf = true;
            return end;
        }
        const KryPathLink& L = d.m_PathNodes[n].m_Links[l];
        if (L.m_Target >= d.m_PathNodes.size()) {
            end.m_Leaf = true;
            return end;
        }
        if (L.Trodden() < 1000) {
            // The walk may have come from both ends, so the reverse link's share counts too; a
            // link without a reverse adds 0.
            const s32 r = d.FindLinkIndex(L.m_Target, s32(n));
            const u32 back = r >= 0 ? d.m_PathNodes[L.m_Target].m_Links[r].Trodden() : 0;
            end.m_Leaf = true;
            end.m_Complete = L.Trodden() + back >= 1000;
            return end;
        }
        const u32 t = L.m_Target;
        if (d.m_PathNodes[t].m_Paired < 0) {
            end.m_Node = t;
            return end;
        }
        // A paired node is passed through: the walk goes on from its partner's first link.
        n = u32(d.m_PathNodes[t].m_Paired);
        l = 0;
    }
}

// Holds the completeness of the trail while a completion spreads.
struct TrailCompleteness {
    // The first holder builds the table and the ones nested inside it find it filled and share it,
    // as when CheckNodeCompletion calls CompleteLinkIfSole. The table is not updated, so no link
    // may be trodden while a holder lives.
    explicit TrailCompleteness(KryDungeonBase& d) : m_Dungeon(d), m_Outer(d.m_TrailComplete.empty()) {
        if (m_Outer) d.BuildTrailCompleteness();
    }
    ~TrailCompleteness() {
        // An inner holder must not clear the table the outer one still reads.
        if (!m_Outer) return;
        m_Dungeon.m_TrailComplete.clear();
        m_Dungeon.m_TrailLoopsDone.clear();
        m_Dungeon.m_TrailLoopOf.clear();
    }
    KryDungeonBase& m_Dungeon;
    bool m_Outer;
};

}  // namespace

// Fills m_TrailComplete with one mark per node, so that a spreading completion can look answers up
// instead of walking the graph for each link. Two nodes joined by whole links are both complete;
// if one of them also has a half trodden link, both marks become 0.
void KryDungeonBase::BuildTrailCompleteness() {
    // A node is complete when every link of it ends complete and every node
    // its whole links lead to is complete: over the strongly connected parts
    // of that graph (Tarjan's walk, without recursion), sinks first.
    const u32 count = u32(m_PathNodes.size());
    m_TrailComplete.assign(count, 1);
    // index is the order of discovery, -1 for a node not yet seen; low is the earliest node known
    // to be reachable within the open part; part is the number of the finished part.
    std::vector<s32> index(count, -1), low(count, 0), part(count, -1);
    std::vector<u8> onStack(count, 0);
    std::vector<u32> stack;
    std::vector<u8> partComplete;
    struct Frame {
        u32 m_Node;
        u32 m_Next;
    };
    std::vector<Frame> walk;
    s32 counter = 0;
    for (u32 root = 0; root < count; ++root) {
        // Nodes with a partner are passed through by FollowLink and never end a walk, so they keep
        // their first mark, which is not read.
        if (index[root] >= 0 || m_PathNodes[root].m_Paired >= 0) continue;
        walk.push_back({root, 0});
        index[root] = low[root] = counter++;
        stack.push_back(root);
        onStack[root] = 1;
        while (!walk.empty()) {
            // The reference dies when a frame is pushed below. The frame's next link is therefore
            // counted up beforehand, and f is not used after the push.
            Frame& f = walk.back();
            const u32 v = f.m_Node;
            if (f.m_Next < m_PathNodes[v].m_Links.size()) {
                const LinkEnd e = FollowLink(*this, v, f.m_Next++);
                if (e.m_Leaf) {
                    if (!e.m_Complete) m_TrailComplete[v] = 0;
                    continue;
                }
                const u32 w = e.m_Node;
                if (index[w] < 0) {
                    index[w] = low[w] = counter++;
                    stack.push_back(w);
                    onStack[w] = 1;
                    walk.push_back({w, 0});
                } else if (onStack[w]) {
                    // A node off the stack belongs to a finished part; taking its index would
                    // merge two parts that are separate.
                    low[v] = std::min(low[v], index[w]);
                }
                continue;
            }
            // Nothing in v's subtree reaches an earlier open node, so v and all that lies above it
            // on the stack form one part.
            if (low[v] == index[v]) {
                // A part: complete when none of its nodes fails a link and
                // no part it leads to (finished before it) is incomplete.
                const s32 id = s32(partComplete.size());
                std::vector<u32> members;
                u32 w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = 0;
                    part[w] = id;
                    members.push_back(w);
                } while (w != v);
                bool complete = true;
                for (u32 m : members) {
                    if (!m_TrailComplete[m]) complete = false;
                    for (u32 k = 0; complete && k < m_PathNodes[m].m_Links.size(); ++k) {
                        const LinkEnd e = FollowLink(*this, m, k);
                        // Parts are finished sinks first, so any other part met here already has
                        // its number and its answer.
                        if (!e.m_Leaf && part[e.m_Node] != id && !partComplete[size_t(part[e.m_Node])]) complete = false;
                    }
                }
                partComplete.push_back(complete ? 1 : 0);
                for (u32 m : members) m_TrailComplete[m] = complete ? 1 : 0;
            }
            walk.pop_back();
            if (!walk.empty()) {
                const u32 parent = walk.back().m_Node;
                // What the child can reach, its parent can reach too. Without this step a loop
                // through several nodes would fall apart into single parts.
                low[parent] = std::min(low[parent], low[v]);
            }
        }
    }
}

// True when every way on from the link ends in a complete leaf or returns to a node already taken,
// so a closed ring of whole links passes. The table answers when it is built and visited is empty;
// otherwise the graph is walked. Nodes in visited count as tested, and the walk adds those it
// takes.
bool KryDungeonBase::IsLinkComplete(u32 node, u32 link, std::vector<u32>& visited) const {
    if (!m_TrailComplete.empty() && visited.empty()) {
        const LinkEnd e = FollowLink(*this, node, link);
        return e.m_Leaf ? e.m_Complete : m_TrailComplete[e.m_Node] != 0;
    }
    // The links still to test, with a mark per node already taken: every
    // node is taken once, so the test is linear in the links it reaches.
    std::vector<u8> taken(m_PathNodes.size(), 0);
    for (u32 v : visited)
        if (v < taken.size()) taken[v] = 1;
    std::vector<std::pair<u32, u32>> work{{node, link}};
    while (!work.empty()) {
        auto [n, l] = work.back();
        work.pop_back();
        for (u32 step = 0;; ++step) {
            if (step >= kMaxTrailSteps || n >= m_PathNodes.size() || l >= m_PathNodes[n].m_Links.size()) return false;
            const KryPathLink& L = m_PathNodes[n].m_Links[l];
            if (L.m_Target >= m_PathNodes.size()) return false;
            // The same rule as in FollowLink: both directions together must make up a whole walk.
            if (L.Trodden() < 1000) {
                const s32 r = FindLinkIndex(L.m_Target, s32(n));
                const u32 back = r >= 0 ? m_PathNodes[L.m_Target].m_Links[r].Trodden() : 0;
                if (L.Trodden() + back < 1000) return false;
                break;
            }
            const u32 t = L.m_Target;
            const KryPathNode& target = m_PathNodes[t];
            if (target.m_Paired < 0) {
                if (!taken[t]) {
                    taken[t] = 1;
                    visited.push_back(t);
                    // Pushed from the last to the first, so the node's first link is tested first.
                    for (u32 k = u32(target.m_Links.size()); k-- > 0;) work.push_back({t, k});
                }
                break;
            }
            n = u32(target.m_Paired);
            l = 0;
        }
    }
    return true;
}

// False for an index out of range, true for a node without links.
bool KryDungeonBase::IsNodeComplete(u32 node) const {
    if (node >= m_PathNodes.size()) return false;
    for (u32 k = 0; k < m_PathNodes[node].m_Links.size(); ++k) {
        // Every link from a fresh start: the links of a node share their
        // answers' reach, so this is the same as one shared walk.
        std::vector<u32> visited;
        if (!IsLinkComplete(node, k, visited)) return false;
    }
    return true;
}

// Returns the first loop found through start, as its nodes in walking order with start not
// repeated: links 1 to 2, 2 to 3 and 3 to 1 give {1, 2, 3}. Going to a neighbour and back is no
// loop. Empty when there is none or the budget ran out.
std::vector<u32> KryDungeonBase::FindLoop(u32 start) const {
    std::vector<u32> path;
    if (start >= m_PathNodes.size()) return path;
    // Depth-first over the links in link order, never straight back; a mark
    // per node on the current path. Each frame: its node, the node it came
    // from and the next link to try.
    struct Frame {
        u32 m_Node;
        s32 m_Previous;
        u32 m_Next;
    };
    std::vector<u8> onPath(m_PathNodes.size(), 0);
    std::vector<Frame> stack{{start, -1, 0}};
    path.push_back(start);
    onPath[start] = 1;
    // Nodes are unmarked on the way back and can be entered again by other paths, so a graph of
    // many loops could take exponential time. At 0 the frames unwind and no loop is returned.
    u32 budget = kMaxTrailSteps;
    while (!stack.empty()) {
        Frame& f = stack.back();
        const std::vector<KryPathLink>& links = m_PathNodes[f.m_Node].m_Links;
        if (f.m_Next >= links.size() || budget == 0 || path.size() >= kMaxTrailSteps) {
            onPath[f.m_Node] = 0;
            path.pop_back();
            stack.pop_back();
            continue;
        }
        const u32 t = links[f.m_Next++].m_Target;
        if (s32(t) == f.m_Previous || t >= m_PathNodes.size()) continue;
        // Meeting a path node other than start closes a smaller loop that does not pass through
        // start, so that link is skipped.
        if (onPath[t]) {
            if (t == start) return path;
            continue;
        }
        --budget;
        onPath[t] = 1;
        path.push_back(t);
        stack.push_back({t, s32(f.m_Node), 0});
    }
    path.clear();
    return path;
}

// Each link of the loop must be trodden whole, counting both directions. An empty loop is not
// complete. The links that lead out of the loop are added to leaving even when the answer is
// false, so callers look at them only after a true one.
bool KryDungeonBase::IsLoopComplete(const std::vector<u32>& loop, std::vector<std::pair<u32, u32>>* leaving) const {
    bool complete = !loop.empty();
    std::vector<u8> inLoop(m_PathNodes.size(), 0);
    for (u32 n : loop)
        if (n < inLoop.size()) inLoop[n] = 1;
    for (size_t i = 0; i < loop.size(); ++i) {
        // The remainder closes the ring: {1, 2, 3} is tested as 1-2, 2-3 and 3-1.
        const u32 a = loop[i], b = loop[(i + 1) % loop.size()];
        const s32 ab = FindLinkIndex(s32(a), s32(b)), ba = FindLinkIndex(s32(b), s32(a));
        const u32 sum = (ab >= 0 ? m_PathNodes[a].m_Links[ab].Trodden() : 0) +
                        (ba >= 0 ? m_PathNodes[b].m_Links[ba].Trodden() : 0);
        if (ab < 0 || sum < 1000) complete = false;
        if (leaving)
            for (u32 k = 0; k < m_PathNodes[a].m_Links.size(); ++k) {
                const u32 t = m_PathNodes[a].m_Links[k].m_Target;
                if (t >= inLoop.size() || !inLoop[t]) leaving->push_back({a, k});
            }
    }
    return complete;
}

// The timer is shared by the whole spread and grows with each print lit in view, so later links
// flash later. The spread ends because a link already completed lists nothing further.
void KryDungeonBase::CompleteLink(f32& timer, u32 node, u32 link) {
    // The completion spreads depth first, each link once; the links a step
    // spreads to are taken in the order the recursion of the rules names
    // them, so the flash runs the same way.
    std::vector<std::pair<u32, u32>> stack{{node, link}};
    std::vector<std::pair<u32, u32>> next;
    while (!stack.empty()) {
        const auto [n, l] = stack.back();
        stack.pop_back();
        next.clear();
        CompleteLinkStep(timer, n, l, next);
        // Pushed in reverse so that the first listed link is popped first, and all it leads to
        // runs before the second.
        for (auto it = next.rbegin(); it != next.rend(); ++it) stack.push_back(*it);
    }
}

bool KryDungeonBase::IsLoopDone(const std::vector<u32>& loop) {
    // The same nodes as a loop taken before in this completion: as many, all
    // its own.
    if (m_TrailComplete.empty() || loop.empty()) return false;
    // Also readies the table for completeLoop, which indexes it by node without a test of its own;
    // this function must therefore be asked about a loop first.
    m_TrailLoopOf.resize(m_PathNodes.size(), 0);
    for (const auto& done : m_TrailLoopsDone) {
        const auto id = done.first;
        if (done.second == loop.size() &&
            std::all_of(loop.begin(), loop.end(), [&](u32 n) { return m_TrailLoopOf[n] == id; }))
            return true;
    }
    return false;
}

// Lights the prints of the reverse link, from the target back to the node, and lists in next the
// links to go on with. The checks that may stop the spread come after the lighting, so a link can
// light up although nothing beyond it does.
void KryDungeonBase::CompleteLinkStep(f32& timer, u32 node, u32 link, std::vector<std::pair<u32, u32>>& next) {
    if (node >= m_PathNodes.size() || link >= m_PathNodes[node].m_Links.size()) return;
    const u32 t = m_PathNodes[node].m_Links[link].m_Target;
    const s32 r = FindLinkIndex(s32(t), s32(node));
    if (r < 0) return;
    KryPathLink& reverse = m_PathNodes[t].m_Links[r];
    // Ends the spread where it meets itself; without it a loop would go round for ever.
    if (reverse.IsCompleted()) return;
    reverse.m_Completed |= 1;
    const f32 zoom = GetViewZoom();
    // Half the view in the level's units. With the margin of 300 it bounds the prints that take
    // part in the flash.
    const f32 hw = (m_ViewRect[2] - m_ViewRect[0]) * 0.5f / zoom, hh = (m_ViewRect[3] - m_ViewRect[1]) * 0.5f / zoom;
    const f32 left = f32(m_CameraX) - hw - 300, right = f32(m_CameraX) + hw + 300;
    const f32 top = f32(m_CameraY) - (hh + 300) * m_VerticalScale, bottom = f32(m_CameraY) + (hh + 300) * m_VerticalScale;
    // From the tail to the head, so the flash runs away from the node it came from. With the timer
    // at 1.0, three prints in view get 1.0, 1.1 and 1.2, and the next link starts at 1.3.
    for (KryFootprint* fp = reverse.m_FootTail; fp; fp = fp->m_Prev) {
        if (fp->m_X >= left && fp->m_X <= right && fp->m_Y >= top && fp->m_Y <= bottom) {
            fp->m_Timer = timer;
            timer += 0.1f;
        } else {
            // Out of view a print is lit at once and uses no time, so the wave does not wait for
            // prints nobody sees.
            fp->m_Timer = 0;
        }
    }
    // Every link of every node of the loop whose completion has not run (a
    // link whose reverse is completed already would be passed over); a loop
    // already spread over in this completion is not taken again.
    auto completeLoop = [this, &next](const std::vector<u32>& loop) {
        if (!m_TrailComplete.empty()) {
            // Numbers start at 1, since 0 marks a node that belongs to no loop yet.
            const u32 id = u32(m_TrailLoopsDone.size()) + 1;
            // A node on two loops keeps the first: the second is then never
            // taken for the first (their sizes or members differ).
            for (u32 n : loop)
                if (m_TrailLoopOf[n] == 0) m_TrailLoopOf[n] = id;
            if (std::all_of(loop.begin(), loop.end(), [&](u32 n) { return m_TrailLoopOf[n] == id; }))
                m_TrailLoopsDone.push_back({id, loop.size()});
        }
        for (u32 n : loop)
            for (u32 k = 0; k < m_PathNodes[n].m_Links.size(); ++k) {
                const u32 u = m_PathNodes[n].m_Links[k].m_Target;
                const s32 r = u < m_PathNodes.size() ? FindLinkIndex(s32(u), s32(n)) : -1;
                if (r >= 0 && !m_PathNodes[u].m_Links[r].IsCompleted()) next.push_back({n, k});
            }
    };
    const KryPathNode& target = m_PathNodes[t];
    const size_t links = target.m_Links.size();
    // The node's loop, found once for both rules that ask for it.
    std::vector<u32> loop;
    // At a junction the spread goes on only if each link other than the one it came by is
    // complete. A single open branch returns here, with next still empty.
    if (links > 2) {
        for (u32 k = 0; k < links; ++k) {
            if (m_PathNodes[t].m_Links[k].m_Target == node) continue;
            std::vector<u32> visited;
            if (!IsLinkComplete(t, k, visited)) return;
        }
        loop = FindLoop(t);
        // An emptied loop switches off both loop rules, this one and the one at the end.
        if (IsLoopDone(loop)) loop.clear();
        std::vector<std::pair<u32, u32>> out;
        if (!loop.empty() && IsLoopComplete(loop, &out)) {
            bool leavingComplete = true;
            for (const auto& [n, k] : out) {
                std::vector<u32> visited;
                leavingComplete = leavingComplete && IsLinkComplete(n, k, visited);
            }
            if (leavingComplete) completeLoop(loop);
        }
    } else {
        const s32 paired = target.m_Paired;
        // A partner is coded in two ways: 0 and above is its index, and -100 and below is -100
        // minus the index, so -107 means node 7. Values from -1 to -99 have none.
        const s32 pair = paired >= 0 ? paired : (paired <= -100 ? -100 - paired : -1);
        if (pair >= 0 && u32(pair) < m_PathNodes.size() && !m_PathNodes[pair].m_Links.empty()) {
            const u32 u = m_PathNodes[pair].m_Links[0].m_Target;
            const s32 back = FindLinkIndex(s32(u), pair);
            if (back >= 0 && m_PathNodes[u].m_Links[back].Trodden() > 0) next.push_back({u32(pair), 0});
        }
    }
    // Goes on along the links that were walked from their far side. The link back to the node is
    // among them, so its own direction lights up too if it was trodden.
    for (u32 k = 0; k < m_PathNodes[t].m_Links.size(); ++k) {
        const u32 u = m_PathNodes[t].m_Links[k].m_Target;
        const s32 back = FindLinkIndex(s32(u), s32(t));
        if (back >= 0 && m_PathNodes[u].m_Links[back].Trodden() > 0) next.push_back({t, k});
    }
    // Unlike the rule above, this one does not need the links leaving the loop to be complete. The
    // IsLoopDone test keeps a loop recorded just now from being listed twice.
    if (links >= 3 && !loop.empty() && !IsLoopDone(loop) && IsLoopComplete(loop, nullptr)) completeLoop(loop);
}

// Makes no test of its own: the caller must know that the link may be completed.
void KryDungeonBase::CompleteLinkIfSole(u32 node, u32 link) {
    // A fresh wave: the footprints next to the node flash first.
    TrailCompleteness completeness(*this);
    // At 1 the flash is about to begin, so the first print starts at once. Each call begins here
    // again, so waves started together from one node run side by side.
    f32 timer = 1.0f;
    CompleteLink(timer, node, link);
}

// Starts a wave along every link of the node and returns true if the node, and the loop through it
// if there is one, are complete with all that hangs on them. Nodes with a partner are refused,
// since trails only pass through them.
bool KryDungeonBase::CheckNodeCompletion(u32 node) {
    if (node >= m_PathNodes.size() || m_PathNodes[node].m_Paired >= 0) return false;
    TrailCompleteness completeness(*this);
    const std::vector<u32> loop = FindLoop(node);
    if (!loop.empty()) {
        std::vector<std::pair<u32, u32>> out;
        if (!IsLoopComplete(loop, &out)) return false;
        for (const auto& [n, k] : out) {
            std::vector<u32> visited;
            if (!IsLinkComplete(n, k, visited)) return false;
        }
    }
    if (!IsNodeComplete(node)) return false;
    for (u32 k = 0; k < m_PathNodes[node].m_Links.size(); ++k) CompleteLinkIfSole(node, k);
    return true;
}

// Carries the stride across a node, so that prints do not bunch up or leave a gap there. With the
// last print at 900 on a link of length 100, 10 units are left over; on a next link of length 200
// that is stored as -50, and the first print falls 18 units in.
void KryDungeonBase::SyncFootprintSpacing(u32 from, u32 to) {
    if (from >= m_PathNodes.size() || to >= m_PathNodes.size()) return;
    const s32 w = FindLinkIndex(s32(from), s32(to));
    if (w < 0) return;
    const KryPathLink walked = m_PathNodes[from].m_Links[w];
    const f32 walkedLength = LinkLength(m_PathNodes[from], m_PathNodes[to]);
    for (KryPathLink& l : m_PathNodes[to].m_Links) {
        // A link already trodden has its prints, and moving its start would spoil their spacing.
        if (l.Trodden() != 0 || l.m_Target >= m_PathNodes.size()) continue;
        const f32 length = LinkLength(m_PathNodes[to], m_PathNodes[l.m_Target]);
        if (!(length > 0)) continue;
        l.m_Side = walked.m_Side;
        const f32 next = -(1.0f - f32(walked.m_NextFootprint) / 1000.0f) * walkedLength / length * 1000.0f;
        // A long gap before a very short link can exceed 16 bits: 700 units before a link of
        // length 20 would be -35000.
        l.m_NextFootprint = s16(std::clamp(next, -32768.0f, 32767.0f));
    }
}

// Looks from the node for a link to a or b, directly or over at most depth nodes between, and
// treads the links found from their far ends until both directions make a whole. A link trodden
// 300 gets 700 on its reverse. Returns true at the first way that works.
bool KryDungeonBase::CompleteReverseLink(u32 node, s32 a, s32 b, f32 fraction, s32 depth, s32 exclude) {
    if (node >= m_PathNodes.size()) return false;
    if (s32(node) == a && (b < 0 || fraction <= 0)) return false;
    for (u32 li = 0; li < m_PathNodes[node].m_Links.size(); ++li) {
        const u32 t = m_PathNodes[node].m_Links[li].m_Target;
        // Keeps the search from stepping straight back; longer rings are ended by the depth.
        if (s32(t) == exclude || t >= m_PathNodes.size()) continue;
        const bool direct = s32(t) == a || s32(t) == b;
        if (!direct && !(depth >= 1 && CompleteReverseLink(t, a, b, fraction, depth - 1, s32(node)))) continue;
        const s32 r = FindLinkIndex(s32(t), s32(node));
        if (r < 0) continue;
        KryPathLink& reverse = m_PathNodes[t].m_Links[r];
        const u32 e = m_PathNodes[node].m_Links[li].Trodden();
        // A link already begun from this side, with nothing on its reverse, counts as found and is
        // left as it is.
        if (e > 0 && reverse.Trodden() == 0 && direct) return true;
        if (reverse.Trodden() < 1000 && e < 1000) {
            reverse.SetTrodden(std::max<u32>(reverse.Trodden(), 1000 - e));
            // Growth 0 and timer -1: the new prints fade in with the base colour and do not flash.
            PlaceFootprints(t, u32(r), 0, -1.0f);
            if (reverse.Trodden() >= 1000) SyncFootprintSpacing(node, t);
            return true;
        }
    }
    return false;
}

namespace {

// Spends the distance outward from the node and treads each link it can close against the part
// walked from the far side. With 400 trodden there on a length of 200, the gap is 120: a distance
// of 120 or more treads this side to 600. Returns true if at least one link was reached.
bool AdvanceTrailStep(KryDungeonBase* d, f32 distance, s32 from, u32 node, std::vector<std::pair<u32, u32>>& out,
                      u32 depth) {
    std::vector<KryPathNode>& nodes = d->m_PathNodes;
    if (distance < 0 || node >= nodes.size() || depth > kMaxTrailDepth) return false;
    // A dead end succeeds only with a pairing code from -99 to -1 and when it is complete; it then
    // lists its single link.
    if (nodes[node].m_Links.size() == 1) {
        const s32 paired = nodes[node].m_Paired;
        if (paired >= -99 && paired <= -1 && d->IsNodeComplete(node)) {
            out.push_back({node, 0});
            return true;
        }
        return false;
    }
    bool any = false;
    for (u32 li = 0; li < nodes[node].m_Links.size(); ++li) {
        const u32 t = nodes[node].m_Links[li].m_Target;
        if (s32(t) == from || t >= nodes.size()) continue;
        const s32 r = d->FindLinkIndex(s32(t), s32(node));
        if (r < 0) continue;
        const u32 v = nodes[t].m_Links[r].Trodden();
        const f32 w = LinkLength(nodes[node], nodes[t]);
        bool reachable;
        if (v > 0)
            reachable = distance >= f32(1000 - std::min<u32>(v, 1000)) * w / 1000.0f;
        else
            reachable = distance >= w && AdvanceTrailStep(d, distance - w, s32(node), t, out, depth + 1);
        if (!reachable) continue;
        KryPathLink& l = nodes[node].m_Links[li];
        if (v < 1000 && l.Trodden() < 1000 - v) {
            l.SetTrodden(1000 - v);
            d->PlaceFootprints(node, li, 0, -1.0f);
        }
        const KryPathLink& back = nodes[t].m_Links[r];
        // Tested after the treading above, which may be what completes the two nodes.
        if (!nodes[node].m_Links[li].IsCompleted() && !back.IsCompleted() && d->IsNodeComplete(t) &&
            d->IsNodeComplete(node)) {
            // The far node goes in before the near one, and deeper steps before outer ones;
            // MarkNodesVisited reads the list backwards and so works outward from the start.
            out.push_back({t, u32(r)});
            out.push_back({node, li});
        }
        any = true;
    }
    return any;
}

}  // namespace

bool KryDungeonBase::AdvanceTrail(f32 distance, s32 from, u32 node, std::vector<std::pair<u32, u32>>& out) {
    return AdvanceTrailStep(this, distance, from, node, out, 0);
}

// Uses the node of each pair and ignores the link. A node listed several times is checked once,
// because the visited mark is set before the check.
void KryDungeonBase::MarkNodesVisited(bool flag, const std::vector<std::pair<u32, u32>>& list) {
    if (!flag) return;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const u32 n = it->first;
        if (n >= m_PathNodes.size() || m_PathNodes[n].m_Visited) continue;
        m_PathNodes[n].m_Visited = true;
        CheckNodeCompletion(n);
    }
}

// The layout of a new level: a map grown breadth-first from a start tile by
// joining fitting tiles to every open connector, steered towards the
// requested path length, with the requested function tiles placed once the
// path is long enough.

#include "engine/core/root/log.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/generation/kry_polygons.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_tileset.h"

#include <algorithm>

namespace {

// The function number of sarcophagus rooms: requests of it may stay unplaced.
constexpr u8 kSarcophagusFunction = 5;

// Weighted draw: the first item whose weight exceeds what is left of a draw
// over the total; the first item when the walk runs out.
template <class T, class WeightOf>
T* WeightedDraw(const std::vector<T*>& items, Vek::RandomEngine& random, WeightOf weightOf) {
    // Returns before drawing, so an empty list leaves the generator where it was. Otherwise,
    // weights 1 and 3 with a draw of 0.5 start at 2.0: that is not below 1, 1.0 is left, and this
    // is below 3, so the second item wins.
    if (items.empty()) return nullptr;
    f32 total = 0.0f;
    for (T* item : items) total += weightOf(item);
    f32 r = Vek::WordToUnit(random.Next()) * total;
    for (T* item : items) {
        const f32 w = weightOf(item);
        if (r < w) return item;
        r -= w;
    }
    return items.front();
}

// Works on a copy, since the template's outline is shared by all placements of that tile.
std::vector<Vek::Point2D_s32> OutlineAt(const KryTileTemplate* tile, s32 x, s32 y) {
    std::vector<Vek::Point2D_s32> points = tile->m_Outline;
    for (Vek::Point2D_s32& p : points) {
        p.m_X += x;
        p.m_Y += y;
    }
    return points;
}

bool IsPlainDeadEnd(const KryTileEntry* entry) { return entry->m_Template->m_FunctionKind == 0 && entry->IsDeadEnd(); }

// The index of the entry's link keyed by the connector.
size_t LinkIndex(const KryTileEntry* entry, const KryConnector* connector) {
    // A connector without a link gives the link count, an index no link has; a caller that skips
    // the returned index then skips nothing.
    for (size_t i = 0; i < entry->m_Links.size(); ++i)
        if (entry->m_Links[i].m_Connector == connector) return i;
    return entry->m_Links.size();
}

}  // namespace

// The result points into m_TileTable, as candidates do, so rebuilding the table invalidates it.
KryTileEntry* KryRandomRuleSet::PickStartTile(u8 function, Vek::RandomEngine& random) {
    std::vector<KryTileEntry*> starts;
    for (KryTileEntry& e : m_TileTable)
        if (e.m_Template->ProvidesFunction(function)) starts.push_back(&e);
    return WeightedDraw(starts, random, [](KryTileEntry* e) { return e->m_Weight; });
}

// The link count includes the link that joins the open end, so 1 means a tile that closes it and 2
// a tile that closes one end and opens another. Null means that no candidate fits, and then no
// draw is spent.
const KryTileCandidate* KryRandomRuleSet::PickCandidate(const KryConnectorLink& link, u32 minLinks, u32 maxLinks,
                                                        u8 function, Vek::RandomEngine& random) {
    m_Picks.clear();
    for (const KryTileCandidate& c : link.m_Candidates) {
        const size_t links = c.m_Entry->m_Links.size();
        if (links >= minLinks && links <= maxLinks && c.m_Entry->m_Template->ProvidesFunction(function))
            m_Picks.push_back(&c);
    }
    return WeightedDraw(m_Picks, random, [](const KryTileCandidate* c) { return c->m_Entry->m_Weight; });
}

// Tests a candidate against the tiles already laid, against the room other open ends need to be
// closed, and for room at its own new ends. Bounding boxes are compared first, so the costlier
// polygon test runs just for those that overlap.
bool KryRandomRuleSet::CanPlaceTile(const std::vector<KryPlacedTile>& placed, const KryTileCandidate& candidate,
                                    const std::deque<KryOpenEnd>& queue, const KryBounds& bounds, s32 parentX,
                                    s32 parentY) {
    const KryTileTemplate* tile = candidate.m_Entry->m_Template;
    const s32 x = parentX + candidate.m_Dx, y = parentY + candidate.m_Dy;
    std::vector<Vek::Point2D_s32> outline;
    auto outlineHits = [&](const KryTileTemplate* other, s32 ox, s32 oy) {
        // Built on the first polygon test and then reused; many candidates never need it.
        if (outline.empty()) outline = OutlineAt(tile, x, y);
        return PolygonsIntersect(outline, OutlineAt(other, ox, oy));
    };
    // The tile whose open end it closes is never tested.
    for (const KryPlacedTile& p : placed)
        if ((p.m_X != parentX || p.m_Y != parentY) && p.m_Bounds.Overlaps(bounds) &&
            outlineHits(p.m_Template, p.m_X, p.m_Y))
            return false;
    // The room that every open end needs for its smallest dead end.
    for (const KryOpenEnd& end : queue) {
        // Takes the first candidate as the one that would close the end. This depends on the order
        // of the candidate list: if a plain dead end is not in front, no room is reserved for this
        // end.
        const KryConnectorLink& link = end.m_Tile.m_Entry->m_Links[end.m_Link];
        if (link.m_Candidates.empty()) continue;
        const KryTileCandidate& first = link.m_Candidates.front();
        if (!IsPlainDeadEnd(first.m_Entry)) continue;
        const s32 ex = end.m_Tile.m_X + first.m_Dx, ey = end.m_Tile.m_Y + first.m_Dy;
        if (first.m_Entry->m_Template->GetBounds().Moved(ex, ey).Overlaps(bounds) &&
            outlineHits(first.m_Entry->m_Template, ex, ey))
            return false;
    }
    // The candidate's own other ends must be closable where they open.
    const std::vector<KryConnectorLink>& links = candidate.m_Entry->m_Links;
    for (const KryConnectorLink& link : links) {
        if (link.m_Connector == candidate.m_JoinConnector) continue;
        if (link.m_Candidates.empty()) {
            Vek::Log(Vek::kLogError, "No compatible tiles for connector (tile %s)", tile->GetName().c_str());
            return false;
        }
        const KryTileCandidate& first = link.m_Candidates.front();
        if (!IsPlainDeadEnd(first.m_Entry)) continue;
        const KryBounds endBounds = first.m_Entry->m_Template->GetBounds().Moved(x + first.m_Dx, y + first.m_Dy);
        // The recursion stops one level down, because a dead end has no link besides the one it
        // joins with. Passing the candidate's position as the parent keeps the dead end from being
        // tested against the tile it is attached to.
        if (!CanPlaceTile(placed, first, queue, endBounds, x, y)) return false;
    }
    return true;
}

// Decides before any attempt whether a layout can be finished at all, from the tile table alone
// and without regard to space. An attempt ends well only once each open end is closed, so start
// tiles that all have an unclosable link rule out every seed.
bool KryRandomRuleSet::IsHopeless(const KryMapGenParams& params) {
    // A link can be closed when one of its candidates has only links that
    // can be closed besides the one it joins with (dead ends have none):
    // the least fixpoint over the table.
    std::vector<std::vector<u8>> closable(m_TileTable.size());
    auto index = [this](const KryTileEntry* e) { return size_t(e - m_TileTable.data()); };
    for (size_t i = 0; i < m_TileTable.size(); ++i) closable[i].assign(m_TileTable[i].m_Links.size(), 0);
    // Flags are set and never cleared, so the rounds must come to an end. A dead end makes the
    // links that accept it closable; a corridor whose far link is closable then does the same for
    // the links that accept the corridor, and so on.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < m_TileTable.size(); ++i)
            for (size_t l = 0; l < m_TileTable[i].m_Links.size(); ++l) {
                if (closable[i][l]) continue;
                for (const KryTileCandidate& c : m_TileTable[i].m_Links[l].m_Candidates) {
                    const size_t e = index(c.m_Entry);
                    bool all = true;
                    for (size_t k = 0; k < c.m_Entry->m_Links.size() && all; ++k)
                        all = c.m_Entry->m_Links[k].m_Connector == c.m_JoinConnector || closable[e][k];
                    if (all) {
                        closable[i][l] = changed = true;
                        break;
                    }
                }
            }
    }
    const KryTileEntry* open = nullptr;
    size_t openLink = 0;
    bool anyStart = false;
    for (size_t i = 0; i < m_TileTable.size(); ++i) {
        if (!m_TileTable[i].m_Template->ProvidesFunction(params.m_StartFunction)) continue;
        anyStart = true;
        // One start tile whose links are all closable is enough, and a start tile without links
        // qualifies too. Otherwise the last start tile examined supplies the connector named in
        // the log.
        auto it = std::find(closable[i].begin(), closable[i].end(), 0);
        if (it == closable[i].end()) return false;
        open = &m_TileTable[i];
        openLink = size_t(it - closable[i].begin());
    }
    // Without a start tile the attempt itself says so.
    if (!anyStart) return false;
    Vek::Log(Vek::kLogError,
             "KryRandomRuleSet::GenerateRandomDungeon -> No compatible tiles close connector <%s> of tile <%s>: no "
             "layout can be finished (start function %d, requested path length %1.1f)",
             open->m_Links[openLink].m_Connector->GetName().c_str(), open->m_Template->GetName().c_str(),
             s32(params.m_StartFunction), params.m_RequestedPathLength);
    return true;
}

// Tells whether some attempt could accept a path as long as reach. A reach at or above the
// requested length passes without asking the dungeon.
bool KryRandomRuleSet::CanAccept(const KryMapGenParams& params, KryDungeonBase* dungeon, f32 reach, s32 tries) {
    if (tries <= 0 || reach >= params.m_RequestedPathLength) return true;
    // A start tile without links is a level of any path length.
    for (const KryTileEntry& e : m_TileTable)
        if (e.m_Links.empty() && e.m_Template->ProvidesFunction(params.m_StartFunction)) return true;
    // The accepted window grows with the attempt and holds the length
    // asked: a reach below it at the last attempt is below it at every one.
    // The dungeon judges by the parameters an attempt gives it.
    const KryMapGenParams kept = dungeon->m_MapGenParams;
    dungeon->m_MapGenParams = params;
    // Attempts count from 0, so tries - 1 is the last one. The dungeon's own parameters are
    // swapped out for this call and put back right after it.
    const bool accepted = dungeon->MapGen_IsPathLengthAccepted(reach, tries - 1);
    dungeon->m_MapGenParams = kept;
    return accepted;
}

// Takes an upper bound, as if every tile up to the limit were the longest in the table. Real
// layouts stay at or below it, so a refusal here means that no seed can succeed.
bool KryRandomRuleSet::IsOutOfReach(const KryMapGenParams& params, KryDungeonBase* dungeon, s32 tries) {
    f32 longest = 0.0f;
    for (const KryTileEntry& e : m_TileTable) longest = std::max(longest, e.m_PathLength);
    const f32 reach = f32(kMaxPlacedTiles) * longest;
    if (CanAccept(params, dungeon, reach, tries)) return false;
    Vek::Log(Vek::kLogError,
             "KryRandomRuleSet::GenerateRandomDungeon -> requested path length %1.1f is out of reach: %d tiles lay "
             "out at most %1.1f; giving up",
             params.m_RequestedPathLength, s32(kMaxPlacedTiles), reach);
    return true;
}

// For a request of 10000 this spans 3800 to 22400. For small requests the lower bound turns
// negative, and then short layouts count as near too.
bool KryRandomRuleSet::IsNearPathLength(f32 pathLength, f32 requested) {
    // Twice the slack of the widest window a level accepts (0.8 to 1.4 of the
    // length asked, less 600 and more 1200).
    return pathLength >= 0.5f * requested - 1200.0f && pathLength <= 2.0f * requested + 2400.0f;
}

// Runs attempts with consecutive seeds until one is accepted. When a round of tries fails, one
// prize stand is taken off the request and a new round begins, until no stand is left. Seed and
// stand counts change in the caller's params; on success they hold the values that worked.
KryDungeonBase* KryRandomRuleSet::GenerateRandomDungeon(KryMapGenParams& params, KryDungeonBase* dungeon, s32 tries) {
    Vek::LogScope scope(Vek::kLogInfo, "KryRandomRuleSet::GenerateRandomDungeon(num_tries=%d)", tries);
    if (m_TileTable.empty()) RebuildConnectors();
    Vek::RefPtr<KryDungeonBase> hold(dungeon);
    if (!dungeon) return nullptr;
    Vek::Log(Vek::kLogInfo, "Dung Class: %s", dungeon->GetClassName().c_str());
    if (IsHopeless(params) || IsOutOfReach(params, dungeon, tries)) return nullptr;
    // The attempts' path lengths that came nearest to the one asked for, and
    // whether any came near enough for more attempts to be worth it.
    const f32 asked = params.m_RequestedPathLength;
    // -1 means that no length has been seen yet. These three last over all rounds, not just the
    // current one.
    f32 shortest = -1.0f, longest = -1.0f;
    bool cameNear = false;
    for (;;) {
        for (s32 attempt = 0; attempt < tries; ++attempt) {
            // Cleared before each attempt, because one that fails early sets neither and the
            // values of the attempt before would be counted again.
            m_AttemptHopeless = false;
            m_AttemptPathLength = -1.0f;
            if (KryDungeonBase* done = GenerateRandomRungeon(params, dungeon, attempt)) return done;
            ++params.m_Seed;
            // No other seed changes what made this attempt fail.
            if (m_AttemptHopeless) break;
            if (const f32 p = m_AttemptPathLength; p >= 0.0f) {
                shortest = shortest < 0.0f ? p : std::min(shortest, p);
                longest = std::max(longest, p);
                cameNear = cameNear || IsNearPathLength(p, asked);
            }
            // The lengths are judged once per round, after kGiveUpAttempts attempts, which spares
            // the remaining tries when they have no prospect.
            if (attempt + 1 != kGiveUpAttempts) continue;
            if (!cameNear) {
                Vek::Log(Vek::kLogError,
                         "KryRandomRuleSet::GenerateRandomDungeon -> no layout of %d attempts came near the requested "
                         "path length %1.1f (their path lengths: %1.1f to %1.1f); giving up",
                         s32(kGiveUpAttempts), asked, shortest, longest);
                return nullptr;
            }
            // Attempts stopped at the tile limit tell how far a layout gets.
            if (!CanAccept(params, dungeon, longest, tries)) {
                Vek::Log(Vek::kLogError,
                         "KryRandomRuleSet::GenerateRandomDungeon -> requested path length %1.1f is out of reach: no "
                         "layout of %d attempts laid out more than %1.1f in %d tiles; giving up",
                         asked, s32(kGiveUpAttempts), longest, s32(kMaxPlacedTiles));
                return nullptr;
            }
        }
        // The larger count shrinks first, and B on a tie: (2, 2) goes to (2, 1), (1, 1), (1, 0)
        // and (0, 0). A failed round at (0, 0) ends the search.
        if (params.m_StandCountA == 0 && params.m_StandCountB == 0) return nullptr;
        if (params.m_StandCountB < params.m_StandCountA)
            --params.m_StandCountA;
        else
            --params.m_StandCountB;
    }
}

// One attempt, driven by an engine seeded from params. It sets m_AttemptPathLength when the tile
// limit stops it or the layout is complete; other failures leave it at -1. m_AttemptHopeless marks
// failures that do not depend on the seed.
KryDungeonBase* KryRandomRuleSet::GenerateRandomRungeon(KryMapGenParams& params, KryDungeonBase* dungeon, s32 attempt) {
    Vek::LogScope scope(Vek::kLogInfo, "KryRandomRuleSet::GenerateRandomDungeon...");
    KryTileset* tileset = FindTileset();
    if (!tileset) {
        Vek::Log(Vek::kLogError, "KryRandomRuleSet::GenerateRandomRungeon -> Failed - Could not find parent tileset");
        m_AttemptHopeless = true;
        return nullptr;
    }
    Vek::RandomEngine random(params.m_Seed);
    KryTileEntry* start = PickStartTile(params.m_StartFunction, random);
    if (!start) {
        Vek::Log(Vek::kLogError, "Could not find starting tile (function = %d)", s32(params.m_StartFunction));
        m_AttemptHopeless = true;
        return nullptr;
    }
    dungeon->m_MapGenParams = params;
    dungeon->m_MapGenParams.m_TilesetName = tileset->GetName();
    dungeon->m_MapGenParams.m_RuleSetName = GetName();

    std::vector<KryPlacedTile> placed;
    placed.push_back({start, start->m_Template, start->m_Template->GetBounds(), 0, 0, params.m_StartFunction});
    f32 pathLength = start->m_PathLength;
    std::deque<KryOpenEnd> queue;
    for (u32 l = 0; l < start->m_Links.size(); ++l) queue.push_back({placed.back(), l});

    // A start tile without links is the whole level: no special tiles are requested, the loop
    // below does not run and the path length is not judged.
    const bool singleTile = queue.empty();
    std::vector<KrySpecialTileRequest> requests;
    if (!singleTile) {
        dungeon->MapGen_DrawRandomLists(requests, random);
        // Consumed from the end: smallest threshold first.
        std::stable_sort(
            requests.begin(), requests.end(),
            [](const KrySpecialTileRequest& a, const KrySpecialTileRequest& b) { return a.m_Distance > b.m_Distance; });
        // A function that no tile provides would fail after the whole layout had been tried, so it
        // is caught here. Sarcophagus requests are exempt because they may be dropped.
        for (size_t i = 0; i < requests.size(); ++i) {
            const u8 function = requests[i].m_Function;
            if (function == kSarcophagusFunction) continue;
            bool provided = false;
            for (const KryTileEntry& e : m_TileTable) provided = provided || e.m_Template->ProvidesFunction(function);
            if (provided) continue;
            Vek::Log(Vek::kLogError,
                     "KryRandomRuleSet::GenerateRandomRungeon -> No compatible tiles for function %d (request %d of "
                     "%d, from path length %1.1f of %1.1f)",
                     s32(function), s32(i + 1), s32(requests.size()), requests[i].m_Distance,
                     params.m_RequestedPathLength);
            m_AttemptHopeless = true;
            return nullptr;
        }
    }

    f32 deadEndLength = 0.0f;
    u32 deadEnds = 0;
    for (const KryTileEntry& e : m_TileTable)
        if (e.IsDeadEnd()) {
            deadEndLength += e.m_PathLength;
            ++deadEnds;
        }
    // Without dead ends the average stays 0, and the estimate below then rests on the laid path
    // alone.
    if (deadEnds) deadEndLength /= f32(deadEnds);

    s32 failStreak = 0;
    s32 sarcophagiPlaced = 0;
    while (!queue.empty()) {
        // The streak counts rejected placements in a row and is reset by each tile placed.
        if (failStreak >= 20) break;
        if (placed.size() >= kMaxPlacedTiles) {
            Vek::Log(Vek::kLogWarning, "Map Generation failed... more than %d tiles (path length = %1.1f)",
                     s32(kMaxPlacedTiles), pathLength);
            m_AttemptPathLength = pathLength;
            return nullptr;
        }
        const KryOpenEnd end = queue.front();
        queue.pop_front();
        const s32 left = s32(queue.size());
        // Estimates the final path if all open ends, this one included, were closed now. With 3
        // ends, an average of 100 and 1500 laid, the estimate is 1800: for a request of 2000 the
        // map keeps growing, for one of 1800 tiles are limited to one link.
        const bool shortOfPath = f32(left + 1) * deadEndLength + pathLength < params.m_RequestedPathLength;
        u32 minLinks = 1, maxLinks = shortOfPath ? 100 : 1;
        // Closing the last open end would finish the map too short, so the tile has to open at
        // least one more.
        if (shortOfPath && left == 0) minLinks = 2;
        // Limits the number of open ends: a tile with 3 links adds one on balance, a tile with 2
        // keeps the number as it is.
        if (left >= 9 && left <= 12) maxLinks = std::min(maxLinks, 3u);
        if (left >= 13) maxLinks = std::min(maxLinks, 2u);
        // Requests other than sarcophagi. With 5 requests, 2 of them sarcophagi, this is 3; after
        // one sarcophagus is placed it is 4 - 2 + 1, still 3.
        const s32 pendingOthers = s32(requests.size()) - s32(params.m_SarcophagusCount) + sarcophagiPlaced;
        // Two or more such requests need more than this one end, so it must not be closed, even
        // when the path is already long enough.
        if (left == 0 && pendingOthers >= 2) {
            minLinks = 2;
            maxLinks = shortOfPath ? 100 : 4;
        }

        const KryConnectorLink& link = end.m_Tile.m_Entry->m_Links[end.m_Link];
        const KryTileCandidate* candidate = nullptr;
        s32 request = -1;
        // The last try before the streak ends the attempt: it takes the first candidate regardless
        // of link limits and requests, as a dead end in front has the best chance to fit.
        if (failStreak == 19 && !link.m_Candidates.empty()) {
            candidate = &link.m_Candidates.front();
        } else {
            // After ten failures in a row the requests are set aside, and ordinary tiles are tried
            // until one fits.
            if (failStreak < 10)
                for (s32 i = s32(requests.size()) - 1; i >= 0 && requests[i].m_Distance <= pathLength; --i) {
                    candidate = PickCandidate(link, minLinks, maxLinks, requests[i].m_Function, random);
                    if (candidate) {
                        request = i;
                        break;
                    }
                    // A request that finds no tile here changes places with a sarcophagus request
                    // in front of it. The sarcophagus moves towards the back, where later open
                    // ends start looking.
                    if (i > 0 && requests[i].m_Function != kSarcophagusFunction &&
                        requests[i - 1].m_Function == kSarcophagusFunction)
                        std::swap(requests[i], requests[i - 1]);
                }
            if (!candidate) candidate = PickCandidate(link, minLinks, maxLinks, 0, random);
            if (!candidate) {
                Vek::Log(Vek::kLogWarning, "Map generation failed... no tile found for open end");
                return nullptr;
            }
        }

        const s32 x = end.m_Tile.m_X + candidate->m_Dx, y = end.m_Tile.m_Y + candidate->m_Dy;
        const KryBounds bounds = candidate->m_Entry->m_Template->GetBounds().Moved(x, y);
        if (!CanPlaceTile(placed, *candidate, queue, bounds, end.m_Tile.m_X, end.m_Tile.m_Y)) {
            ++failStreak;
            // Goes to the back of the queue, so the other ends are served before a new draw is
            // made for this one.
            queue.push_back(end);
            continue;
        }
        KryTileEntry* entry = candidate->m_Entry;
        const u8 function = request >= 0 ? requests[request].m_Function : u8(0);
        placed.push_back({entry, entry->m_Template, bounds, x, y, function});
        pathLength += entry->m_PathLength;
        // The joining link is now closed and must not be queued, or the generator would try to
        // attach a tile where the parent already lies.
        const size_t join = LinkIndex(entry, candidate->m_JoinConnector);
        for (u32 l = 0; l < entry->m_Links.size(); ++l)
            if (l != join) queue.push_back({placed.back(), l});
        if (request >= 0) {
            if (function == kSarcophagusFunction) ++sarcophagiPlaced;
            // Removed once its tile is down; a rejected placement leaves the request for another
            // end.
            requests.erase(requests.begin() + request);
        }
        failStreak = 0;
    }
    // Each placed tile resets the streak, so a value above 0 means that the loop was left with
    // ends still open.
    if (failStreak > 0) {
        Vek::Log(Vek::kLogWarning, "Map Generation failed...");
        return nullptr;
    }
    if (!requests.empty()) {
        // The leftovers may be no more than the sarcophagi still unplaced: with 2 asked for and 1
        // placed, one leftover is dropped with a warning, while two fail the attempt.
        if (s32(requests.size()) > s32(params.m_SarcophagusCount) - sarcophagiPlaced) {
            Vek::Log(Vek::kLogWarning,
                     "Map Generation failed... could not place function tiles (num functions: %d, first function "
                     "number: %d)",
                     s32(requests.size()), s32(requests.front().m_Function));
            return nullptr;
        }
        Vek::Log(Vek::kLogWarning, "Map generation warning - %d function tiles (sarcophagi) discarded",
                 s32(requests.size()));
    }
    // Stored before the length is judged, so that the caller also learns the length of a rejected
    // layout.
    m_AttemptPathLength = pathLength;
    if (!singleTile && !dungeon->MapGen_IsPathLengthAccepted(pathLength, attempt)) {
        Vek::Log(Vek::kLogWarning, "Map Generation failed... path length = %1.1f (requested %1.1f)", pathLength,
                 params.m_RequestedPathLength);
        return nullptr;
    }
    Vek::Log(Vek::kLogInfo, "Layout generation success!!!");
    Vek::Log(Vek::kLogInfo, " - Requested path length = %1.1f", params.m_RequestedPathLength);
    Vek::Log(Vek::kLogInfo, " - Generated path length = %1.1f", pathLength);
    // The dungeon's tile list is replaced once the layout is accepted; failed attempts leave it as
    // it was.
    dungeon->m_Templates.clear();
    for (const KryPlacedTile& p : placed)
        dungeon->m_Templates.push_back({p.m_Template->GetName(), p.m_X, p.m_Y, p.m_Function});
    dungeon->SetTileset(tileset);
    // The same engine is passed on, so the finishing work continues the layout's sequence of draws
    // and the seed determines both.
    return dungeon->MapGen_FinalizeMap(placed, random, pathLength, this, singleTile);
}

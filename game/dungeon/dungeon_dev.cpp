#include "game/dungeon/dungeon_dev.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

namespace {

bool Setting(const char* name) {
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}

std::chrono::steady_clock::time_point g_LastReport;

// The hero's values as the report writes them.
std::string HeroValues() {
    KryCharacter* c = KryvaneGame::Exists() ? KryvaneGame::Get()->m_CurrentCharacter : nullptr;
    KryDungeonGame& game = KryDungeonGame::Get();
    std::string line = "level " + std::string(game.GetCurrentLevelName().c_str());
    if (!c)
        line += " no hero";
    else
        line += " health " + std::to_string(c->m_HitPoints) + "/" + std::to_string(c->GetEffectiveMaxHitPoints()) +
                " mana " + std::to_string(c->m_Mana) + "/" + std::to_string(c->GetEffectiveMaxMana()) +
                " experience " + std::to_string(c->m_Exp) + " gold " + std::to_string(c->m_Gold) + " kills " +
                std::to_string(c->CountKills()) + " hero level " + std::to_string(c->m_Level);
    // The game the level belongs to: its name begins with the game's number.
    const VekString name = game.GetGameName();
    return name.empty() ? line : line + " game " + name;
}

// The bottom of the screen where the level takes a click: the HUD's lower
// bar takes the cursor over the screen's bottom 110 units, whatever lies
// under it.
f32 ClickBottom(const KryDungeon* level) {
    return std::min(level->m_ViewRect[3], f32(Vek::Root::Get()->GetScreenHeight()) - 110.0f);
}

// The window point where a click reaches the object: the middle of the
// screen points its bounds hold (the hovered test), taken to the nearest
// point held; false when none in view.
bool ClickPoint(KryDungeon* level, KryDungObj* obj, s32& outX, s32& outY) {
    const Vek::Point2D_f32 base = level->WorldToScreen(obj->m_X, obj->m_Y);
    const f32 l = level->m_ViewRect[0], t = level->m_ViewRect[1], r = level->m_ViewRect[2], b = ClickBottom(level);
    constexpr s32 kStep = 8;
    f32 sumX = 0, sumY = 0;
    u32 count = 0;
    auto held = [&](f32 x, f32 y) {
        const Vek::Point2D_f32 w = level->ScreenToWorld(x, y);
        return obj->HitTest(level, w.m_X, w.m_Y, true, false);
    };
    for (s32 dy = -400; dy <= 80; dy += kStep)
        for (s32 dx = -200; dx <= 200; dx += kStep) {
            const f32 x = base.m_X + f32(dx), y = base.m_Y + f32(dy);
            if (x < l + 4 || x > r - 4 || y < t + 4 || y > b - 4 || !held(x, y)) continue;
            sumX += x, sumY += y, ++count;
        }
    if (count == 0) return false;
    const f32 mx = sumX / f32(count), my = sumY / f32(count);
    f32 best = 1e30f;
    for (s32 dy = -400; dy <= 80; dy += kStep)
        for (s32 dx = -200; dx <= 200; dx += kStep) {
            const f32 x = base.m_X + f32(dx), y = base.m_Y + f32(dy);
            const f32 d = (x - mx) * (x - mx) + (y - my) * (y - my);
            if (d >= best || x < l + 4 || x > r - 4 || y < t + 4 || y > b - 4 || !held(x, y)) continue;
            best = d;
            outX = s32(x), outY = s32(y);
        }
    return true;
}

std::string At(s32 x, s32 y) { return std::to_string(x) + "," + std::to_string(y); }

// Each node's neighbours: its links and, across each door, the node on the
// door's other side.
std::vector<std::vector<u32>> Neighbours(KryDungeon* level) {
    const std::vector<KryPathNode>& nodes = level->m_PathNodes;
    std::vector<std::vector<u32>> next(nodes.size());
    for (size_t n = 0; n < nodes.size(); ++n)
        for (const KryPathLink& link : nodes[n].m_Links)
            if (link.m_Target < nodes.size()) next[n].push_back(link.m_Target);
    level->ForEachObject([&](KryDungObj* o) {
        const KryIDoor* door = KryAs<KryIDoor>(o);
        if (!door) return;
        const s32 a = door->GetDoorNode(0), b = door->GetDoorNode(1);
        if (a < 0 || b < 0 || size_t(a) >= nodes.size() || size_t(b) >= nodes.size() || a == b) return;
        next[size_t(a)].push_back(u32(b));
        next[size_t(b)].push_back(u32(a));
    });
    return next;
}

// Path lengths from a node to every node of the level's path graph, doors
// crossed (negative where none leads).
std::vector<f32> PathLengths(const KryDungeon* level, const std::vector<std::vector<u32>>& next, s32 source) {
    const std::vector<KryPathNode>& nodes = level->m_PathNodes;
    std::vector<f32> length(nodes.size(), -1.0f);
    if (source < 0 || size_t(source) >= nodes.size()) return length;
    using Entry = std::pair<f32, u32>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    length[size_t(source)] = 0;
    open.push({0.0f, u32(source)});
    while (!open.empty()) {
        const auto [d, n] = open.top();
        open.pop();
        if (d > length[n]) continue;
        for (u32 target : next[n]) {
            const KryPathNode& a = nodes[n];
            const KryPathNode& b = nodes[target];
            const f32 l = d + std::hypot(f32(b.m_X - a.m_X), f32(b.m_Y - a.m_Y));
            if (length[target] >= 0 && length[target] <= l) continue;
            length[target] = l;
            open.push({l, target});
        }
    }
    return length;
}

// For each node, the longest path length reached from it by going ever
// farther from the source (the node's own length at a dead end).
std::vector<f32> FarthestReach(const std::vector<std::vector<u32>>& next, const std::vector<f32>& length) {
    std::vector<u32> order;
    for (u32 n = 0; n < length.size(); ++n)
        if (length[n] >= 0) order.push_back(n);
    std::sort(order.begin(), order.end(), [&](u32 a, u32 b) { return length[a] > length[b]; });
    std::vector<f32> reach(length);
    for (u32 n : order)
        for (u32 target : next[n])
            if (length[target] > length[n]) reach[n] = std::max(reach[n], reach[target]);
    return reach;
}

// The steps (pairs of nodes) of the ways that the report's points follow.
struct Ways {
    std::vector<std::pair<s32, s32>> m_On, m_Back, m_Stairs, m_Prize, m_Scroll;
    bool Holds(const std::vector<std::pair<s32, s32>>& steps, s32 a, s32 b) const {
        for (const auto& [x, y] : steps)
            if ((x == a && y == b) || (x == b && y == a)) return true;
        return false;
    }
};

// The points on the path a little way from the hero: on, toward a linked
// node farther from the stairs it came by that leads deepest into the level
// (so a short side branch is not taken for the way on); back, along the
// shortest way to those stairs. Each lies on the path (not beyond a corner in
// a wall); doors count as links.
Ways WayPoints(KryDungeon* level, std::string& line) {
    Ways ways;
    KryIPlayer* player = KryAs<KryIPlayer>(level->m_Player.Get());
    KryIEntrance* came = KryAs<KryIEntrance>(level->m_Entrance.Get());
    if (!player || !came) return ways;
    s32 from = -1, to = -1;
    f32 fraction = 0;
    player->GetPathPlace(from, to, fraction);
    const std::vector<std::vector<u32>> next = Neighbours(level);
    const std::vector<f32> length = PathLengths(level, next, came->GetPathNode());
    const std::vector<f32> reach = FarthestReach(next, length);
    const s32 count = s32(length.size());
    auto known = [&](s32 n) { return n >= 0 && n < count && length[size_t(n)] >= 0; };
    f32 here = -1;
    if (known(from) && known(to))
        here = length[size_t(from)] + (length[size_t(to)] - length[size_t(from)]) * fraction;
    else if (known(from))
        here = length[size_t(from)];
    const f32 hx = level->m_Player->m_X, hy = level->m_Player->m_Y;
    auto nodeAt = [&](s32 n) {
        const KryPathNode& node = level->m_PathNodes[size_t(n)];
        return Vek::Point2D_f32{f32(node.m_X), f32(node.m_Y)};
    };
    auto distance = [](Vek::Point2D_f32 a, Vek::Point2D_f32 b) { return std::hypot(a.m_X - b.m_X, a.m_Y - b.m_Y); };
    auto linked = [&](s32 a, s32 b) {
        return std::find(next[size_t(a)].begin(), next[size_t(a)].end(), u32(b)) != next[size_t(a)].end();
    };
    s32 on = -1;
    bool onAhead = false;
    auto consider = [&](s32 n) {
        if (!known(n) || distance(nodeAt(n), {hx, hy}) < 120.0f) return;
        const size_t i = size_t(n);
        const bool ahead = length[i] > here;
        if (on < 0 || (ahead && !onAhead) ||
            (ahead == onAhead && (ahead ? reach[i] > reach[size_t(on)] : length[i] > length[size_t(on)]))) {
            on = n;
            onAhead = ahead;
        }
    };
    for (s32 node : {from, to}) {
        if (node < 0 || node >= count) continue;
        consider(node);
        for (u32 target : next[size_t(node)]) consider(s32(target));
    }
    // The way on: by the end of the hero's edge that links to the node.
    std::vector<s32> onWay;
    if (on >= 0) {
        s32 via = -1;
        f32 best = 0;
        for (s32 end : {from, to}) {
            if (on == from || on == to || !known(end) || !linked(end, on)) continue;
            const f32 way = distance(nodeAt(end), {hx, hy}) + distance(nodeAt(on), nodeAt(end));
            if (via < 0 || way < best) via = end, best = way;
        }
        if (via >= 0) onWay.push_back(via);
        onWay.push_back(on);
    }
    // A way to stairs by the path lengths from them: from the end of the
    // hero's edge nearer to them, node by node toward them.
    auto wayTo = [&](const std::vector<f32>& lengths) {
        auto reached = [&](s32 n) { return n >= 0 && n < count && lengths[size_t(n)] >= 0; };
        std::vector<s32> way;
        s32 end = -1;
        f32 endCost = 0;
        for (s32 n : {from, to}) {
            if (!reached(n)) continue;
            const f32 cost = distance(nodeAt(n), {hx, hy}) + lengths[size_t(n)];
            if (end < 0 || cost < endCost) end = n, endCost = cost;
        }
        for (f32 walked = 0; end >= 0 && walked < 250.0f && way.size() < 16;) {
            walked += distance(nodeAt(end), way.empty() ? Vek::Point2D_f32{hx, hy} : nodeAt(way.back()));
            way.push_back(end);
            s32 closer = -1;
            for (u32 m : next[size_t(end)])
                if (reached(s32(m)) && lengths[m] < lengths[size_t(end)] &&
                    (closer < 0 || lengths[m] + distance(nodeAt(s32(m)), nodeAt(end)) <
                                       lengths[size_t(closer)] + distance(nodeAt(closer), nodeAt(end))))
                    closer = s32(m);
            end = closer;
        }
        return way;
    };
    // The way back, to the stairs the level counts the hero as come by (a
    // save counts the stairs up, where he started elsewhere); the way to the
    // stairs on.
    const std::vector<s32> backWay = wayTo(length);
    std::vector<s32> stairsWay;
    if (const KryIEntrance* on = KryAs<KryIEntrance>(level->m_SecondEntrance.Get()))
        stairsWay = wayTo(PathLengths(level, next, on->GetPathNode()));
    // A point 250 units along the way (at most its last node), when it lies
    // in view and beyond the hero's reach of a click on himself.
    auto point = [&](const char* name, const std::vector<s32>& way, std::vector<std::pair<s32, s32>>& steps) {
        Vek::Point2D_f32 at{hx, hy};
        f32 left = 250.0f;
        s32 last = -1;
        for (s32 n : way) {
            const Vek::Point2D_f32 p = nodeAt(n);
            if (last >= 0) steps.push_back({last, n});
            last = n;
            const f32 d = distance(p, at);
            if (d >= left) {
                at = {at.m_X + (p.m_X - at.m_X) * left / d, at.m_Y + (p.m_Y - at.m_Y) * left / d};
                left = 0;
                break;
            }
            left -= d;
            at = p;
        }
        if (distance(at, {hx, hy}) < 60.0f) return;
        const Vek::Point2D_f32 s = level->WorldToScreen(at.m_X, at.m_Y);
        if (s.m_X < level->m_ViewRect[0] + 10 || s.m_X > level->m_ViewRect[2] - 10 ||
            s.m_Y < level->m_ViewRect[1] + 10 || s.m_Y > ClickBottom(level) - 10)
            return;
        line += std::string(" ") + name + " " + At(s32(s.m_X), s32(s.m_Y));
    };
    // The way to the nearest object that passes the test, from the path
    // node nearest to it.
    auto wayToNearest = [&](auto&& test) {
        std::vector<s32> way;
        f32 wayCost = -1;
        level->ForEachObject([&](KryDungObj* o) {
            if (!test(o)) return;
            s32 node = -1;
            f32 nearest = 0;
            for (s32 n = 0; n < count; ++n)
                if (const f32 d = distance(nodeAt(n), {o->m_X, o->m_Y}); node < 0 || d < nearest)
                    node = n, nearest = d;
            if (node < 0) return;
            const std::vector<f32> lengths = PathLengths(level, next, node);
            const f32 cost = known(from) && lengths[size_t(from)] >= 0 ? lengths[size_t(from)] : -1;
            if (cost < 0 || (wayCost >= 0 && cost >= wayCost)) return;
            wayCost = cost;
            way = wayTo(lengths);
        });
        return way;
    };
    // A prize holder still shut (a stand or a sarcophagus); a tutorial's
    // scroll still lying there.
    const std::vector<s32> prizeWay = wayToNearest([](KryDungObj* o) {
        const VekString& kind = o->GetClass()->GetName();
        return (o->m_Flags & kDungObjHoverable) && (kind == "KryPrizeStandObj" || kind == "KrySarcophagusObj");
    });
    const std::vector<s32> scrollWay = wayToNearest([](KryDungObj* o) { return KryAs<KryITutorialPickup>(o) != nullptr; });
    point("on", onWay, ways.m_On);
    point("back", backWay, ways.m_Back);
    point("stairs", stairsWay, ways.m_Stairs);
    point("prize", prizeWay, ways.m_Prize);
    point("scroll", scrollWay, ways.m_Scroll);
    return ways;
}

}  // namespace

bool KryDevStartAtExit() { return Setting("KRY_DEV_AT_EXIT"); }

bool KryDevReporting() { return Setting("KRY_DEV_REPORT"); }

bool KryDevWakeStatue() { return Setting("KRY_DEV_WAKE_STATUE"); }

bool KryDevPlayClock::Step(KryDungeon* level, f32 step, f32 after) {
    if (!level) return false;
    // A level counts from its first drawn frame, whether its first update
    // comes before that frame or after it (behind the tips screen, a level
    // is drawn once before it is first updated).
    if (m_Level.Get() != level || !level->m_FirstFrameDrawn) {
        m_Level.Reset(level);
        m_Played = 0;
        m_NextBlow = after;
        if (!level->m_FirstFrameDrawn) return false;
    }
    m_Played += step;
    if (m_Played < m_NextBlow) return false;
    m_NextBlow = m_Played + 0.5f;
    return true;
}

void KryDevStrikeHero(KryDungeon* level, f32 step) {
    static const f32 after = [] {
        const char* text = std::getenv("KRY_DEV_DIE_AFTER");
        if (!text || !*text) return -1.0f;
        char* end = nullptr;
        const f32 seconds = std::strtof(text, &end);
        if (*end || !(seconds >= 0 && seconds < 3600)) {
            Vek::Log(Vek::kLogError, "KRY_DEV_DIE_AFTER: \"%s\" is not a number of seconds", text);
            return -1.0f;
        }
        return seconds;
    }();
    static KryDevPlayClock clock;
    if (after < 0 || !clock.Step(level, step, after)) return;
    KryDungObj* hero = level->m_Player.Get();
    const KryCharacter* c = KryvaneGame::Exists() ? KryvaneGame::Get()->m_CurrentCharacter : nullptr;
    if (!hero || !KryAs<KryIPlayer>(hero) || !c || c->m_HitPoints == 0) return;
    Vek::Log(Vek::kLogInfo, "KRY_DEV_DIE_AFTER: the hero is struck");
    KryDamageRecord blow;
    blow.m_Amount = 0xFFFF;
    hero->Damage(nullptr, blow, level, 0, 0);
}

void KryDevReportFrame(KryDungeon* level) {
    static const bool on = KryDevReporting();
    if (!on || !level) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - g_LastReport < std::chrono::milliseconds(500)) return;
    g_LastReport = now;
    // Lines fit the log's line; the report ends with "KryDev -> end".
    Vek::Log(Vek::kLogInfo, "KryDev -> %s", HeroValues().c_str());
    Vek::Root* root = Vek::Root::Get();
    std::string line = "KryDev -> screen " + At(root->GetScreenWidth(), root->GetScreenHeight());
    if (KryDungObj* hero = level->m_Player.Get()) {
        const Vek::Point2D_f32 s = level->WorldToScreen(hero->m_X, hero->m_Y);
        line += " hero " + At(s32(hero->m_X), s32(hero->m_Y)) + " at " + At(s32(s.m_X), s32(s.m_Y));
        if (const KryIPlayer* p = KryAs<KryIPlayer>(hero)) line += " state " + std::to_string(p->GetPlayerState());
    }
    // What a click would reach now: the object under the cursor, the one in
    // reach, and whether the input is held back this frame.
    const Vek::InputState& input = root->GetInput();
    line += " cursor " + At(input.m_CursorX, input.m_CursorY);
    // The stairs up, where a level made anew is entered: a click there leaves
    // the level the way it came.
    KryDungObj* up = level->FindEntrance(1);
    if (KryDungObj* h = level->GetHoveredObject()) {
        line += std::string(" hovered ") + h->GetClass()->GetName().c_str();
        if (h == up) line += " over entrance";
    }
    if (KryDungObj* h = level->GetHoveredInRangeObject())
        line += std::string(" picked ") + h->GetClass()->GetName().c_str();
    if (input.m_InputBlocked) line += " blocked 1";
    const Ways ways = WayPoints(level, line);
    s32 x = 0, y = 0;
    if (KryDungObj* exit = level->m_SecondEntrance.Get(); exit && ClickPoint(level, exit, x, y))
        line += " exit " + At(x, y);
    if (up && ClickPoint(level, up, x, y)) line += " entrance " + At(x, y);
    Vek::Log(Vek::kLogInfo, "%s", line.c_str());
    level->ForEachObject([&](KryDungObj* o) {
        // A monster hidden out of the view (a spider waiting above the path
        // until the hero has passed) is not reported: nothing of it shows.
        if (KryIMonster* m = KryAs<KryIMonster>(o);
            m && !o->IsDead() && m->GetState() != DMS_HIDDEN && ClickPoint(level, o, x, y)) {
            KryMonsterTypeInfo type;
            const u32 typeId = m->GetTypeInfo(type) ? type.m_TypeId : 0;
            Vek::Log(Vek::kLogInfo, "KryDev -> monster %s type %u%s%s%s", At(x, y).c_str(), typeId,
                     level->IsInActivationRange(o) ? " in reach" : "", m->GetState() == DMS_CASTING ? " casting" : "",
                     o->IsBoss() ? " boss" : "");
        }
        // A door, whose click opens it (the hero walks up to it first),
        // marked when a way of the report leads through it.
        else if (const KryIDoor* door = KryAs<KryIDoor>(o); door && ClickPoint(level, o, x, y))
            Vek::Log(Vek::kLogInfo, "KryDev -> door %s%s%s%s%s%s%s", At(x, y).c_str(),
                     level->IsInActivationRange(o) ? " in reach" : "",
                     ways.Holds(ways.m_On, door->GetDoorNode(0), door->GetDoorNode(1)) ? " on" : "",
                     ways.Holds(ways.m_Back, door->GetDoorNode(0), door->GetDoorNode(1)) ? " back" : "",
                     ways.Holds(ways.m_Stairs, door->GetDoorNode(0), door->GetDoorNode(1)) ? " stairs" : "",
                     ways.Holds(ways.m_Prize, door->GetDoorNode(0), door->GetDoorNode(1)) ? " prize" : "",
                     ways.Holds(ways.m_Scroll, door->GetDoorNode(0), door->GetDoorNode(1)) ? " scroll" : "");
        // A monster's cast: where a click reaches its open bubbles.
        else if (o->GetClass()->GetName() == "KryMonsterCastingObj" && ClickPoint(level, o, x, y))
            Vek::Log(Vek::kLogInfo, "KryDev -> cast %s", At(x, y).c_str());
        // A tutorial scroll, taken by walking onto its place.
        else if (KryAs<KryITutorialPickup>(o)) {
            const Vek::Point2D_f32 p = level->WorldToScreen(o->m_X, o->m_Y);
            if (p.m_X > level->m_ViewRect[0] && p.m_X < level->m_ViewRect[2] && p.m_Y > level->m_ViewRect[1] &&
                p.m_Y < ClickBottom(level))
                Vek::Log(Vek::kLogInfo, "KryDev -> object %s %s", o->GetClass()->GetName().c_str(),
                         At(s32(p.m_X), s32(p.m_Y)).c_str());
        }
        // Whatever else the hero can click or take: chests, barrels,
        // fountains, stands, drops and the like, by class.
        // A chest among the containers is marked, and so is one opened.
        else if ((o->m_Flags & kDungObjHoverable) && o != level->m_Player.Get() && ClickPoint(level, o, x, y)) {
            const KryIContainer* box = KryAs<KryIContainer>(o);
            Vek::Log(Vek::kLogInfo, "KryDev -> object %s %s%s%s%s", o->GetClass()->GetName().c_str(), At(x, y).c_str(),
                     box && box->GetContainerKind() > 3 ? " chest" : "", box && box->IsOpened() ? " opened" : "",
                     level->IsInActivationRange(o) ? " in reach" : "");
        }
    });
    Vek::Log(Vek::kLogInfo, "KryDev -> end");
}

void KryDevReportLeaving(KryDungeon* level) {
    static const bool on = KryDevReporting();
    if (on && level) Vek::Log(Vek::kLogInfo, "KryDev -> leaving %s", HeroValues().c_str());
}

// The level object: its run-time class and properties, construction and
// destruction, the scheme colour, the entrance and fountain scans, the
// textured beam, and the seam to the game.

#include "game/dungeon/kry_dungeon.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/graphics/batch.h"
#include "game/dungeon/dungeon_dev.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_game.h"

namespace {

using Dungeon = KryDungeon;

// The member pointer is a template argument, so the two lambdas need no capture and each
// instantiation gets its own accessor pair.
template <bool Dungeon::*Member>
Vek::ValueProperty* BoolProperty(const char* name) {
    return new Vek::GetSetMemberProp<Dungeon, bool>(
        name, [](Dungeon* d) { return d->*Member; },
        [](Dungeon* d, const bool& on) {
            d->*Member = on;
            return true;
        },
        false, nullptr);
}

void RegisterLevelProperties(Vek::CppClass* c) {
    c->AddValueProperty(BoolProperty<&Dungeon::m_PlayerInvisible>("Player Invisible"));
    c->AddValueProperty(BoolProperty<&Dungeon::m_PlayerInvisibleBlinking>("Player Invisible Blinking"));
}

// Held as a plain pointer: Install neither copies nor deletes the game, so the installer must keep
// it alive until another pointer or null is installed.
KryDungeonGame* g_Game = nullptr;

}  // namespace

VEK_IMPLEMENT_CLASS(
    KryDungeon, "KryDungeon",
    Vek::ClassSpec<KryDungeon>().ByName().Stored().Props(&RegisterLevelProperties).Base<KryDungeonBase>())

KryDungeonGame& KryDungeonGame::Get() {
    // Stands in while no game is installed, so callers can use the reference without a null test.
    // IsInstalled tells the two cases apart.
    static KryDungeonGame absent;
    return g_Game ? *g_Game : absent;
}

void KryDungeonGame::Install(KryDungeonGame* game) { g_Game = game; }

bool KryDungeonGame::IsInstalled() { return g_Game != nullptr; }

// Answers null, with a log line, for an unknown name, a class outside the KryDungObj family or an
// abstract one; callers must test the result.
Vek::RefPtr<KryDungObj> KryCreateDungObj(const char* className) {
    Vek::Class* cls = Vek::Class::FindClass(className);
    if (!cls || !cls->IsKindOf(KryDungObj::StaticGetClass()) || cls->IsAbstract()) {
        Vek::Log(Vek::kLogError, "KryDungeon -> Could not create class instance: %s", className);
        return nullptr;
    }
    // Keeps the new object held until the cast result has a RefPtr of its own.
    Vek::RefPtr<Vek::RefObj> made(cls->CreateObjectUnnamed());
    return Vek::RefPtr<KryDungObj>(Vek::VekCast<KryDungObj>(made.Get()));
}

bool KryIsKindOf(const KryDungObj* obj, const char* className) {
    if (!obj) return false;
    const Vek::Class* cls = Vek::Class::FindClass(className);
    return cls && obj->GetClass()->IsKindOf(cls);
}

const Vek::Class* KryClassRef::Get() {
    // The flag, not the pointer, marks the lookup as done, so a failed search is remembered too: a
    // class registered after the first Get stays null here.
    if (!m_LookedUp) {
        m_Class = Vek::Class::FindClass(m_Name);
        m_LookedUp = true;
    }
    return m_Class;
}

bool KryIsKindOf(const KryDungObj* obj, KryClassRef& cls) {
    const Vek::Class* c = obj ? cls.Get() : nullptr;
    return c && obj->GetClass()->IsKindOf(c);
}

// Compares the object's own class name, so a derived class does not match, unlike in KryIsKindOf.
bool KryIsExactly(const KryDungObj* obj, const char* className) {
    return obj && obj->GetClass()->GetName() == className;
}

KryDungeonGame& KryDungeon::Game() const { return KryDungeonGame::Get(); }

KryDungeon::KryDungeon(const VekString& name) : KryDungeonBase(name) {
    // Comes before the calls into the game, so that code reached from them finds this level as the
    // current one.
    SetCurrent(this);
    KryDungeonGame& game = Game();
    if (game.HasCharacter() && game.HasOpenGame()) {
        const s32 n = game.GetCurrentLevelNumber(), count = game.GetLevelCount();
        // Counts back from the end: with 10 levels, number 1 gives 9 and number 10 gives 0. A
        // number outside 1 to count gives -2.
        m_LevelID = n >= 1 && n <= count ? count - n : -2;
        // The level keeps the file of the level it was made for: the
        // character's current level moves on before a level left goes.
        if (game.IsCurrentLevelAlive())
            m_LevelFileName = "dung\\" + game.GetGameName() + "_" + game.GetCurrentLevelName() + ".dung";
    } else {
        m_LevelID = -1;
    }
    // Needs m_LevelID set above, since GetPrizeCount reads it; a negative index leaves the list
    // empty.
    m_PrizeObjects.resize(GetPrizeCount());
    m_PurgeMonsterTypes = true;
    m_PathRetraced = m_ExitDiscovered = false;
    game.LowerBarCheckLevelUp(true);
    // These counters are static and outlive a level, so each new one starts them again from 0.
    s_FrameCounters[0] = s_FrameCounters[1] = 0;
    s_Counters[0] = s_Counters[1] = 0;
}

KryDungeon::~KryDungeon() {
    Game().NotifyBotLevelExit();
    // Another level's constructor may have taken the current place since, and the teardown below
    // must run with this one.
    SetCurrent(this);
    {
        Vek::LogScope scope(Vek::kLogInfo, "Destroying KryDungeon...");
        KryDevReportLeaving(this);
        // The save has to precede ReleaseGroups, while the level still holds its groups.
        if (m_SaveOnExit) Game().SaveGame(false, m_DeleteDungeonSaves);
        ReleaseGroups(false);
        Game().RemoveStunLayer();
        m_PrizeTimers.clear();
        m_HasPrizeTimers = false;
        if (m_PurgeMonsterTypes)
            if (auto purge = KryGetDungeonHooks().m_PurgeMonsterTypes) purge();
    }
}

// Only the low byte of the game's answer counts, which bounds the result to 0 to 255.
u32 KryDungeon::GetPrizeCount() { return m_LevelID >= 0 ? u32(u8(Game().GetLevelPrizeCount(m_LevelID))) : 0; }

u32 KryDungeon::GetColorVariant() {
    return Game().HasCharacter() && Game().HasOpenGame() ? Game().GetColorScheme() : 0;
}

Vek::Color KryDungeon::GetSchemeColor() {
    // A row per scheme; the columns are for tileset 0, tileset 1 and any other value.
    static constexpr u32 kColors[8][3] = {
        {0xff0080ffu, 0xffffdc14u, 0xffdc1e05u}, {0xffff8000u, 0xffff00ffu, 0xffff0000u},
        {0xff00ff00u, 0xff808080u, 0xffffa014u}, {0xffc81414u, 0xffc85050u, 0xffbee600u},
        {0xff00ffffu, 0xffb432b4u, 0xfff00000u}, {0xff3200ffu, 0xff808080u, 0xff00d175u},
        {0xffff0080u, 0xffb432b4u, 0xffb400f5u}, {0xffc8ff00u, 0xffa000ffu, 0xff00a2ecu},
    };
    KryDungeonGame& game = Game();
    if (!game.HasCharacter() || !game.HasOpenGame()) return Vek::Color(0xffffffffu);
    const u32 scheme = game.GetColorScheme();
    if (scheme >= 8) return Vek::Color(0xffffffffu);
    // Sign-extends the low four bits: 0x21 becomes 0x10 and then 1, while 0x0F becomes 0xF0 and
    // then -1, which takes the third column.
    const s32 tileset = s32(s8(u8(game.GetGameTilesetByte() << 4)) >> 4);
    return Vek::Color(kColors[scheme][tileset == 0 ? 0 : tileset == 1 ? 1 : 2]);
}

KryDungObj* KryDungeon::FindMainEntrance() {
    KryDungObj* found = nullptr;
    ForEachObject([&found](KryDungObj* o) {
        // The visitor cannot stop the walk, so later objects are passed over and the first match
        // stays.
        if (found) return;
        if (KryIEntrance* e = KryAs<KryIEntrance>(o); e && e->GetEntranceKind() == 1) found = o;
    });
    return found;
}

void KryDungeon::CollectFountains(std::vector<Vek::WeakPtr<KryDungObj>>& out) {
    if (!m_Cells) return;
    // Leaves out the last column and row. Adding 1 on the left, rather than subtracting on the
    // right, keeps a width of 0 from wrapping round. Matches are appended; what out already held
    // remains.
    for (u32 x = 0; x + 1 < m_GridWidth; ++x)
        for (u32 y = 0; y + 1 < m_GridHeight; ++y)
            for (KryDungObj* o = m_Cells[x][y].m_Head; o; o = o->m_Next)
                if (KryIsKindOf(o, KryClassName::kFountain)) out.emplace_back(o);
}

// Draws a solid middle and a fading quad at each end. vs divides every y, so it must not be 0.
void KryDungeon::DrawTexturedBeam(Vek::Texture* texture, Vek::Color color, f32 vs, Vek::Point2D_f32 a,
                                  Vek::Point2D_f32 b, Vek::Point2D_f32 d, Vek::Point2D_f32 w, f32 offset) {
    const f32 dx = b.m_X - a.m_X, dy = b.m_Y - a.m_Y;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    // Without a texture or a height, one unit of length is one step of v, and the divisions below
    // stay valid.
    const f32 h = texture && texture->GetHeight() ? f32(texture->GetHeight()) : 1.0f;
    // d points from b to a, so both points lie 10 units inside the beam.
    const Vek::Point2D_f32 a1{a.m_X - 10 * d.m_X, a.m_Y - 10 * d.m_Y}, b1{b.m_X + 10 * d.m_X, b.m_Y + 10 * d.m_Y};
    // Clears the alpha but keeps the colour, so the ends fade without darkening.
    const u32 solid = color.m_Value, clear = color.m_Value & 0x00ffffffu;
    // One quad from p (v = vp, colour cp) to q (v = vq, colour cq).
    auto quad = [&](Vek::Point2D_f32 p, f32 vp, u32 cp, Vek::Point2D_f32 q, f32 vq, u32 cq) {
        const f32 hx = w.m_X / 2, hy = w.m_Y / 2;
        const Vek::BasicVertex v[4] = {{p.m_X - hx, (p.m_Y - hy) / vs, 0, cp, 0, vp},
                                       {p.m_X + hx, (p.m_Y + hy) / vs, 0, cp, 1, vp},
                                       {q.m_X + hx, (q.m_Y + hy) / vs, 0, cq, 1, vq},
                                       {q.m_X - hx, (q.m_Y - hy) / vs, 0, cq, 0, vq}};
        Vek::Graphics::AddQuad(v);
    };
    // v is anchored at b1 and grows towards a. With length 100, h 50 and offset 0 it is -0.2 at b,
    // 0 at b1, 1.6 at a1 and 1.8 at a, so the texture runs on across the three quads.
    quad(b1, offset, solid, a1, offset + (length - 20) / h, solid);
    quad(a1, offset + (length - 20) / h, solid, a, offset + (length - 10) / h, clear);
    quad(b, offset - 10 / h, clear, b1, offset, solid);
}

void KryDungeon::MarkRegenerated() {
    Vek::Log(Vek::kLogInfo, "Previously visitited dungeon was regenerated");
    m_Regenerated = true;
}

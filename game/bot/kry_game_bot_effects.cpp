/*
 * Turns a command name into a callback that runs the matching operation in the current dungeon.
 * The factory at the end looks the name up in a table of plain functions, and the callback it
 * returns fetches the dungeon anew on each call. An operation typically picks a random target or a
 * free place with the helpers at the top, changes the game, then shows the command name and caller
 * there as floating text, often with a light. False goes back to the caller when there is no
 * dungeon, target or place, so an operation has to report honestly what it did. The sign that
 * starts a name selects the colours as well as the table entry.
 */
#include "game/bot/kry_game_bot_effects.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/bot/kry_game_bot.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_monster_type_data.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_hud_common.h"
#include "game/objects/kry_collect_effects.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_dropped_orb.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_stun_objs.h"
#include "game/objects/kry_swist_obj.h"
#include "game/spells/kry_cursor_darkness.h"

#include <cmath>
#include <map>

namespace {

constexpr f32 kPi = 3.14159265f;

f32 Uniform() { return Vek::GetRandomEngine().NextFloat01(); }
// Gives 0 to n - 1, so n has to be at least 1. Callers that pass a list size test for an empty
// list first.
u32 Below(u32 n) { return Vek::GetRandomEngine().NextBelow(n); }

bool Positive(const VekString& name) { return !name.empty() && name[0] == '+'; }

Vek::Point2D_f32 Camera(KryDungeon& d) { return {f32(d.m_CameraX), f32(d.m_CameraY)}; }

// The viewers' reach around the camera.
f32 Reach() {
    // The constant is a squared distance, hence the root; clamping at 0 keeps a negative value
    // from giving NaN. A constant of 40000 gives 200 + 150 = 350.
    const f32 clickDistSqr = KryDungeonGame::Get().GetConstant("click_dist_sqr");
    return std::sqrt(std::max(clickDistSqr, 0.0f)) + 150.0f;
}

// An empty caller, as when names are off, leaves out the bracketed part altogether instead of
// showing empty brackets.
VekString EffectText(const VekString& name, const VekString& caller) {
    VekString text = "\\s0 " + name;
    if (!caller.empty()) text += " \\^FFFFFF(\\^F0E020" + caller + "\\^FFFFFF)";
    return text;
}

// Only a leading '+' counts as positive; a '-' name, an unsigned one and an empty one all get the
// red.
u32 EffectArgb(const VekString& name) { return Positive(name) ? 0xFF20FF20u : 0xFFFF2020u; }

Vek::Color EffectColour(const VekString& name) { return Vek::Color(EffectArgb(name)); }

void ShowText(KryDungeon& d, const VekString& name, const VekString& caller, Vek::Point2D_f32 p) {
    Vek::RefPtr<KryTextObj> text(new KryTextObj(8));
    Vek::RefPtr<Vek::SpriteInfoArray> icon = KryGameBot::CreateCurrentServiceIcon();
    text->Setup(20.0f, EffectText(name, caller), EffectColour(name), 2.0f, icon.Get());
    text->SetPos(p.m_X, p.m_Y);
    d.AddObject(text.Get(), false);
}

void AddLight(KryDungeon& d, bool positive, Vek::Point2D_f32 p) {
    Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj());
    light->Init(0.25f, 1.0f, 0.5f, 1.0f, Vek::Color(positive ? 0xA080FF84u : 0xA0FFA0A0u), false);
    light->SetPos(p.m_X, p.m_Y);
    d.AddObject(light.Get(), false);
}

// The usual last step of an operation. Call it only once the effect has happened, since it
// announces the command to the players.
void Mark(KryDungeon& d, const VekString& name, const VekString& caller, Vek::Point2D_f32 p, bool light = true) {
    if (light) AddLight(d, Positive(name), p);
    ShowText(d, name, caller, p);
}

// The centre must be on floor, and no wall or object may lie within objectRadius. The
// cheap-looking point test alone would accept places where the new object overlaps a wall.
bool IsFreeFloor(KryDungeon& d, f32 x, f32 y, f32 objectRadius) {
    return d.IsPointOnFloor(x, y) && !d.TestWallsInRadius(x, y, objectRadius) &&
           !d.FindObjectInRadius(0, x, y, objectRadius);
}

// A free floor point around the centre; (0, 0) after 100 tries.
Vek::Point2D_f32 FindFreePlaceAround(KryDungeon& d, Vek::Point2D_f32 centre, f32 radius, f32 objectRadius) {
    for (int i = 0; i < 100; ++i) {
        // Distance and angle are drawn separately, so places crowd towards the centre instead of
        // spreading evenly over the disc.
        const f32 dist = Uniform() * radius, a = Uniform() * 2 * kPi;
        const f32 x = centre.m_X - std::sin(a) * dist, y = centre.m_Y + std::cos(a) * dist;
        if (IsFreeFloor(d, x, y, objectRadius)) return {x, y};
    }
    return {0, 0};
}

// The searches report failure as exactly (0, 0), so one coordinate may be 0 in a valid place but
// not both. Test this before placing anything.
bool Found(Vek::Point2D_f32 p) { return p.m_X != 0 || p.m_Y != 0; }

// The living monsters near the camera that pass the test.
template <class Test>
std::vector<KryMonsterObj*> MonstersInReach(KryDungeon& d, Test&& test) {
    // The query fills weak references, and the cast below turns one whose object is gone into
    // null, which is skipped. Dead monsters and those with flag 0x1000 are dropped before the
    // caller's test runs.
    std::vector<Vek::WeakPtr<KryDungObj>> refs;
    d.CollectRefsInRadius(f32(d.m_CameraX), f32(d.m_CameraY), Reach(), refs,
                          [](KryDungObj* o) { return dynamic_cast<KryMonsterObj*>(o) != nullptr; });
    // These are raw pointers that keep nothing alive: use them within the same operation and don't
    // store them.
    std::vector<KryMonsterObj*> out;
    for (auto& ref : refs)
        if (auto* m = dynamic_cast<KryMonsterObj*>(ref.Get()); m && !m->IsDead() && !(m->m_Flags & 0x1000) && test(m))
            out.push_back(m);
    return out;
}

KryPlayerObj* Player(KryDungeon& d) { return dynamic_cast<KryPlayerObj*>(d.GetPlayerObj()); }

// ---- the operations ---------------------------------------------------------------------------

bool Heal(KryDungeon& d, const VekString& name, const VekString& caller) {
    const Vek::Point2D_f32 p = FindFreePlaceAround(d, Camera(d), Reach(), 10);
    if (!Found(p)) return false;
    const KryCharacter* ch = KryHud::Character();
    const u32 level = ch ? ch->m_Level : 1;
    // One orb more for every 13 levels, fixed at 5 from level 50 on. Level 30 gives 30 / 13 + 1 =
    // 3 and level 49 gives 4.
    const u32 k = level < 50 ? level / 13 + 1 : 5;
    // The split is random from 0 to k inclusive: the first health orbs of the loop are launched
    // with true, the rest with false. With k = 3 and a roll of 2, orbs 0 and 1 get true and orb 2
    // gets false.
    const u32 health = Below(k + 1);
    for (u32 i = 0; i < k; ++i) {
        Vek::RefPtr<KryDroppedOrbObj> orb(new KryDroppedOrbObj());
        orb->m_Radius = 20.0f;
        orb->Launch(i < health, 0, p.m_X, p.m_Y, 10.0f, 45.0f);
        d.AddObject(orb.Get(), false);
    }
    Mark(d, name, caller, p);
    return true;
}

// A drop set up by its roll 0..99, at a free place around the camera.
template <class Setup>
bool PlaceDrop(KryDungeon& d, const VekString& name, const VekString& caller, Setup&& setup) {
    const Vek::Point2D_f32 p = FindFreePlaceAround(d, Camera(d), Reach(), 10);
    if (!Found(p)) return false;
    Vek::RefPtr<KryDropObj> drop(new KryDropObj());
    // The setup callback decides the contents before the drop is positioned and added, so the
    // dungeon never receives an unset one.
    setup(*drop, Below(100));
    drop->SetPos(p.m_X, p.m_Y);
    d.AddObject(drop.Get(), false);
    Mark(d, name, caller, p);
    return true;
}

bool Drop(KryDungeon& d, const VekString& name, const VekString& caller) {
    return PlaceDrop(d, name, caller, [&d](KryDropObj& drop, u32 r) {
        const u16 pile = KryDropObj::LargestGoldPile();
        // Rolls 70 to 99 try for a card, 40 to 69 give a random pile and 0 to 39 a single coin.
        // When no card can be picked, the roll is still 70 or more, so the drop falls back to 1
        // gold. With a largest pile of 500 the random amount is 50 + 0..450, that is 50 to 500.
        Vek::Object* card = r >= 70 ? d.PickCardToSteal() : nullptr;
        if (card)
            drop.InitCardDrop(card, true);
        else
            drop.SetGoldAmount(r >= 40 && r < 70 ? u16(pile / 10 + Below(pile - pile / 10 + 1)) : 1);
    });
}

bool Steal(KryDungeon& d, const VekString& name, const VekString& caller) {
    const f32 W = f32(Vek::Root::Get()->GetScreenWidth());
    const f32 H = f32(KryHud::UsableHeight());
    // World corners of the screen area that counts as visible: 50 pixels in from the left, right
    // and top, and 180 above the usable bottom.
    const Vek::Point2D_f32 a = d.ScreenToWorld(50, 50), b = d.ScreenToWorld(W - 50, H - 180);
    // Candidates are gathered first and the chosen one is removed after the walk, so the object
    // list doesn't change while it is being iterated.
    std::vector<KryDropObj*> drops;
    d.ForEachObject([&](KryDungObj* o) {
        auto* drop = dynamic_cast<KryDropObj*>(o);
        if (!drop || (o->m_Flags & 0x800) || drop->m_Kind == 14 || drop->m_Kind == 15) return;
        if (o->m_X >= a.m_X && o->m_X <= b.m_X && o->m_Y >= a.m_Y && o->m_Y < b.m_Y) drops.push_back(drop);
    });
    if (drops.empty()) return false;
    KryDropObj* drop = drops[Below(u32(drops.size()))];
    // Kind 19 gets a second draw, which makes it rarer but not immune. As one of four drops it is
    // taken with a chance of 1/4 * 1/4 = 1/16; as the only drop it is taken for certain.
    if (drop->m_Kind == 19) drop = drops[Below(u32(drops.size()))];
    // The position is copied before removal, because the drop pointer must not be relied on
    // afterwards.
    const Vek::Point2D_f32 p = drop->GetPos();
    d.RemoveObject(drop, 0);
    d.DecLevelClearCount();
    Mark(d, name, caller, p);
    return true;
}

bool Hit(KryDungeon& d, const VekString& name, const VekString& caller) {
    auto monsters = MonstersInReach(d, [](KryMonsterObj*) { return true; });
    if (monsters.empty()) return false;
    KryMonsterObj* m = monsters[Below(u32(monsters.size()))];
    const KryCharacter* ch = KryHud::Character();
    KryDamageRecord strength;
    // The integer division steps the amount up every 25 levels: 1 for levels 1 to 24, 2 from level
    // 25, 3 from level 50. Without a character, level 1 is assumed.
    strength.m_Amount = u16((ch ? ch->m_Level : 1) / 25 + 1);
    KrySwistObj::Strike(&d, m, 14, 0x3000, strength, nullptr, 666, 1.0f);
    Mark(d, name, caller, m->GetPos());
    return true;
}

bool Burn(KryDungeon& d, const VekString& name, const VekString& caller) {
    KryPlayerObj* player = Player(d);
    if (!player) return false;
    d.AddFireOnPos(10, false, false, player->m_X, player->m_Y, 7.0f);
    ShowText(d, name, caller, player->GetPos());
    return true;
}

bool Icetrap(KryDungeon& d, const VekString& name, const VekString& caller) {
    KryPlayerObj* player = Player(d);
    if (!player) return false;
    d.SpawnIcicleRing(150.0f, 12, player->m_X, player->m_Y);
    ShowText(d, name, caller, player->GetPos());
    return true;
}

bool StunMonster(KryDungeon& d, const VekString& name, const VekString& caller) {
    // Monsters already stunned are left out, so a call isn't spent on one that would show no
    // change.
    auto monsters = MonstersInReach(d, [](KryMonsterObj* m) { return !m->IsStunned(); });
    if (monsters.empty()) return false;
    KryMonsterObj* m = monsters[Below(u32(monsters.size()))];
    m->Stun(nullptr, 1.0f);
    Mark(d, name, caller, m->GetPos());
    return true;
}

bool FreezeMonster(KryDungeon& d, const VekString& name, const VekString& caller) {
    // Frozen monsters and those of fire or ice are not candidates. If only such monsters are in
    // reach, the command has no effect and returns false.
    auto monsters = MonstersInReach(
        d, [](KryMonsterObj* m) { return !m->IsFrozen() && !m->IsFireMonster() && !m->IsIceMonster(); });
    if (monsters.empty()) return false;
    KryMonsterObj* m = monsters[Below(u32(monsters.size()))];
    m->SetFrozen(nullptr, true);
    Mark(d, name, caller, m->GetPos());
    return true;
}

bool Deathrage(KryDungeon& d, const VekString& name, const VekString& caller) {
    KryPlayerObj* player = Player(d);
    if (!player) return false;
    player->StartDeathRage(&d, false);
    Mark(d, name, caller, player->GetPos());
    return true;
}

bool Godmode(KryDungeon& d, const VekString& name, const VekString& caller, s32 influence) {
    KryPlayerObj* player = Player(d);
    KryCharacter* ch = KryHud::Character();
    // A shield that is still running refuses the call, so repeated calls can't stack or restart
    // it.
    if (!player || !ch || ch->m_DivineShieldTime > 0) return false;
    // The influence is clamped to 0..4, giving 10 to 18: influence 3 gives 10 + 2 * 3 = 16, and 7
    // is treated as 4.
    ch->StartDivineShield(f32(10 + 2 * std::clamp(influence, 0, 4)));
    Mark(d, name, caller, player->GetPos());
    return true;
}

bool PoisonPlayer(KryDungeon& d, const VekString& name, const VekString& caller) {
    KryPlayerObj* player = Player(d);
    // Poison can refuse, and then no light or text appears.
    if (!player || !player->Poison(nullptr, 2, &d, true)) return false;
    AddLight(d, false, player->GetPos());
    ShowText(d, name, caller, player->GetPos());
    return true;
}

bool StunPlayer(KryDungeon& d, const VekString& name, const VekString& caller) {
    KryPlayerObj* player = Player(d);
    if (!player || !player->Stun(nullptr, 1.0f)) return false;
    KryStunLayer* layer = KryStunLayer::Get();
    if (!layer) {
        Vek::Root::Get()->Log(Vek::kLogError, "GameBot stun: no stun layer");
        return false;
    }
    // The caller's name is put into the localised stun text, so the layer tells the player who did
    // it.
    layer->m_Caption = Vek::FormatText(KryHud::Text("network_stun_description"), 1, caller);
    ShowText(d, name, caller, player->GetPos());
    return true;
}

bool FreezePlayer(KryDungeon& d, const VekString& name, const VekString& caller) {
    KryPlayerObj* player = Player(d);
    // The state is tested here because the result of SetFrozen isn't looked at: a dead or already
    // frozen hero makes the call fail.
    if (!player || player->IsDead() || player->IsFrozen()) return false;
    player->SetFrozen(nullptr, true);
    Mark(d, name, caller, player->GetPos());
    return true;
}

// A throwable monster in reach and the hero, or false.
bool ThrowTarget(KryDungeon& d, KryPlayerObj*& player, KryMonsterObj*& monster) {
    // The monster is written only on success, and callers pass both pointers uninitialised, so
    // they may read them only after true.
    player = Player(d);
    if (!player) return false;
    auto monsters = MonstersInReach(d, [](KryMonsterObj* m) { return m->IsThrowable(); });
    if (monsters.empty()) return false;
    monster = monsters[Below(u32(monsters.size()))];
    return true;
}

bool ThrowAway(KryDungeon& d, const VekString& name, const VekString& caller) {
    KryPlayerObj* player;
    KryMonsterObj* m;
    if (!ThrowTarget(d, player, m)) return false;
    const f32 dx = m->m_X - player->m_X, dy = m->m_Y - player->m_Y;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    // The direction from hero to monster, turned back by 22.5 degrees. Adding up to 45 degrees
    // below gives a cone centred on straight away from the hero. If both stand on the same spot,
    // the angle 0 is used.
    const f32 base = (length > 0 ? std::atan2(dy, dx) : 0.0f) - kPi / 8;
    bool thrown = false;
    // A throw can be refused for one direction, so up to 20 random ones are tried and the first
    // accepted one ends the loop.
    for (int i = 0; i < 20 && !thrown; ++i) {
        const f32 a = base + Uniform() * kPi / 4;
        thrown = m->ThrowTowards(200.0f, 800.0f, nullptr, std::cos(a), std::sin(a));
    }
    if (!thrown) return false;
    Mark(d, name, caller, m->GetPos());
    return true;
}

bool ThrowAtPlayer(KryDungeon& d, const VekString& name, const VekString& caller) {
    KryPlayerObj* player;
    KryMonsterObj* m;
    // The order matters: m has a value only once ThrowTarget has returned true.
    if (!ThrowTarget(d, player, m) || !m->ThrowAround(50.0f, player)) return false;
    Mark(d, name, caller, m->GetPos());
    return true;
}

bool Prize(KryDungeon& d, const VekString& name, const VekString& caller) {
    // The bounds are cumulative, so each share is the gap to the bound before: 17, 15, 15, 15, 10,
    // 10, 10 and 8 percent. A roll of 75 fails r < 72 and passes r < 82, giving twice the chalice
    // gold. Moving one bound changes two neighbouring shares.
    return PlaceDrop(d, name, caller, [](KryDropObj& drop, u32 r) {
        if (r < 17)
            drop.InitOtherType(KryDropObj::kIngredient);
        else if (r < 32)
            drop.SetGoldAmount(KryDropObj::ChaliceGold());
        else if (r < 47)
            drop.InitOtherType(KryDropObj::kIngredients);
        else if (r < 62)
            drop.InitOtherType(KryDropObj::kExpScroll);
        else if (r < 72)
            drop.InitCardUpgrade(false);
        else if (r < 82)
            drop.SetGoldAmount(u16(2 * KryDropObj::ChaliceGold()));
        else
            drop.InitOtherType(r < 92 ? KryDropObj::kMagicCard : KryDropObj::kLegendaryCard);
    });
}

bool Mouse(KryDungeon& d, const VekString& name, const VekString& caller) {
    // The cursor position comes back in screen coordinates, while the text and light need world
    // ones.
    const Vek::Point2D_f32 s = KryJerkCursor(&d);
    Mark(d, name, caller, d.ScreenToWorld(s.m_X, s.m_Y));
    return true;
}

// A free floor point in the visible area; (0, 0) after 100 tries.
Vek::Point2D_f32 FindPlaceOnScreen(KryDungeon& d, f32 objectRadius) {
    const f32 W = f32(Vek::Root::Get()->GetScreenWidth()), H = f32(KryHud::UsableHeight());
    for (int i = 0; i < 100; ++i) {
        // Points are drawn in screen space and then converted, so the search follows whatever part
        // of the level is in view.
        const Vek::Point2D_f32 p = d.ScreenToWorld(Uniform() * W, Uniform() * H);
        if (IsFreeFloor(d, p.m_X, p.m_Y, objectRadius)) return p;
    }
    return {0, 0};
}

// The monster type a viewer sends: one of the level's, or the game kind's own.
s32 SpawnType(KryDungeon& d) {
    // Half of the calls ask the level for a type. Anything but exactly one result gives 0, which
    // the caller treats as a failure.
    if (Below(2) == 0) {
        std::vector<u32> types;
        d.PickSpawnMonsterTypes(2.0f, types, 1, true);
        return types.size() == 1 ? s32(types[0]) : 0;
    }
    static constexpr s32 kByTileset[3] = {401, 201, 107};
    const KryFlexiGame* game = KryObj::OpenGame();
    // The clamp keeps the index inside the three entries: tileset 5 uses the last one, and without
    // an open game the first is used.
    return kByTileset[game ? std::clamp<s32>(game->GetTileset(), 0, 2) : 0];
}

// The viewers' monster named after the caller, placed and added; false
// when the level refuses it.
bool AddViewersMonster(KryDungeon& d, KryMonsterObj& m, Vek::Point2D_f32 p, const VekString& name,
                       const VekString& caller) {
    // The name goes on the monster itself, which is why the floating text below is given an empty
    // caller. With names off, m_OwnName isn't touched.
    if (!caller.empty()) m.m_OwnName = (KryGameBot::IsOnMixer() ? "\\szD " : "\\szC ") + caller;
    m.SetPos(p.m_X, p.m_Y);
    if (!d.AddObject(&m, false)) return false;
    AddLight(d, false, p);
    ShowText(d, name, "", m.GetPos());
    return true;
}

bool Spawn(KryDungeon& d, const VekString& name, const VekString& caller) {
    const s32 type = SpawnType(d);
    // The type data is fetched before the monster is made, because its radius is needed to find a
    // place that fits.
    Vek::RefPtr<KryMonsterTypeData> data(type > 0 ? KryMonsterTypeData::Get(s16(type), 0, -100) : nullptr);
    if (!data) {
        Vek::Root::Get()->Log(Vek::kLogError, "GameBot -spawn: Failed to create monster");
        return false;
    }
    const Vek::Point2D_f32 p = FindPlaceOnScreen(d, data->m_Radius);
    if (!Found(p)) {
        Vek::Root::Get()->Log(Vek::kLogError, "GameBot -spawn: Failed to find place for monster");
        return false;
    }
    Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
    m->Init(type, u8(Below(16)), Vek::GetRandomEngine(), DMS_APPEAR, true, 0, -100, false, p.m_X, p.m_Y);
    return AddViewersMonster(d, *m, p, name, caller);
}

bool Boss(KryDungeon& d, const VekString& name, const VekString& caller) {
    KryFlexiGame* game = KryObj::OpenGame();
    const KryBossPick boss = game ? game->PickBoss() : KryBossPick{};
    if (boss.m_Type <= 0) return false;
    Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
    // The position 0, 0 is provisional: the radius used for the search is read from the
    // initialised monster, and AddViewersMonster sets the real place.
    m->Init(boss.m_Type, u8(Below(16)), Vek::GetRandomEngine(), DMS_APPEAR, true, boss.m_Level, -100, false, 0, 0);
    // The lower limit of 1 keeps the random range from being empty. Chalice gold of 300 gives a
    // limit of 600 and rolls of 1 to 600.
    const u32 gold = std::clamp<u32>(2u * KryDropObj::ChaliceGold(), 1u, 0xFFFFu);
    // The slot count is read once at the start, so slots added in the loop can't prolong it.
    for (u32 i = 0, n = m->GetDropSlotCount(); i < n; ++i) m->AddDropSlot(1 + Below(gold));
    // The place test takes up to 100 points of the visible area.
    const Vek::Point2D_f32 p = FindPlaceOnScreen(d, m->m_Radius);
    return Found(p) && AddViewersMonster(d, *m, p, name, caller);
}

// A random card of the lower bar that passes the test, or null.
template <class Test>
KryCardWidget* PickBarCard(KryGUILowerBar& bar, Test&& test) {
    // Empty slots and widgets without a card are skipped before the test, so the test may assume a
    // card is there.
    std::vector<KryCardWidget*> cards;
    for (u32 i = 0; i < KryGUILowerBar::kSlots; ++i)
        if (KryCardWidget* w = bar.GetSlot(i); w && w->GetCard() && test(*w)) cards.push_back(w);
    return cards.empty() ? nullptr : cards[Below(u32(cards.size()))];
}

bool TiltOrWebCard(KryDungeon&, const VekString& name, const VekString& caller) {
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    if (!bar) return false;
    KryCardWidget* card = nullptr;
    // Half of the calls try to tilt. If each card is tilted already, card stays null and the call
    // goes on to webbing, so it fails only when no card can be webbed either.
    if (Below(2) == 0) {
        card = PickBarCard(*bar, [](KryCardWidget& w) { return !w.IsTilted(); });
        if (card) card->TiltCard();
    }
    if (!card) {
        card = PickBarCard(*bar, [](KryCardWidget& w) { return !w.IsWebbed(); });
        if (!card) return false;
        card->WebCard();
    }
    Vek::RefPtr<Vek::SpriteInfoArray> icon = KryGameBot::CreateCurrentServiceIcon();
    card->ShowBalloon(EffectText(name, caller).c_str(), false, EffectArgb(name), 0, icon.Get());
    return true;
}

using Operation = bool (*)(KryDungeon&, const VekString&, const VekString&);

const std::map<VekString, Operation>& Operations() {
    // Built on the first call and constant afterwards. Keys include the sign, so "+stun" and
    // "-stun" are separate operations, one on a monster and one on the hero.
    static const std::map<VekString, Operation> operations = {
        {"+heal", &Heal},
        {"+drop", &Drop},
        {"-steal", &Steal},
        {"+stun", &StunMonster},
        {"+freeze", &FreezeMonster},
        {"+deathrage", &Deathrage},
        {"-poison", &PoisonPlayer},
        {"-stun", &StunPlayer},
        {"+hit", &Hit},
        {"-burn", &Burn},
        {"-icetrap", &Icetrap},
        {"-freeze", &FreezePlayer},
        {"+throw", &ThrowAway},
        {"-throw", &ThrowAtPlayer},
        {"+prize", &Prize},
        {"-mouse", &Mouse},
        {"-spawn", &Spawn},
        {"-card", &TiltOrWebCard},
        {"-boss", &Boss},
    };
    return operations;
}

}  // namespace

KryGameBotEffect KryMakeDungeonEffect(const VekString& name, s32 influence) {
    // Handled apart from the table because it also needs the influence, which the common function
    // signature doesn't carry.
    if (name == "+godmode")
        return [name, influence](const VekString& caller) {
            KryDungeon* d = KryDungeon::Get();
            return d && Godmode(*d, name, caller, influence);
        };
    auto it = Operations().find(name);
    // An unknown name still gets a callable effect, which logs a warning and returns false on each
    // call, so callers needn't test for an empty function.
    if (it == Operations().end())
        return [name](const VekString&) {
            Vek::Root::Get()->Log(Vek::kLogWarning, "GameBot: %s does nothing in the dungeon yet", name.c_str());
            return false;
        };
    const Operation op = it->second;
    // The name is captured by value, since the effect can outlive the argument. The dungeon is
    // looked up at call time, so an effect made before a dungeon exists works later and returns
    // false while there is none.
    return [name, op](const VekString& caller) {
        KryDungeon* d = KryDungeon::Get();
        return d && op(*d, name, caller);
    };
}

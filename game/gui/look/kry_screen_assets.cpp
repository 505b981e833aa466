#include "game/gui/look/kry_screen_assets.h"

#include <algorithm>

namespace KryScreenAssets {

namespace {

constexpr const char* kGui = "textures\\gui_kry.tex";

// first, first + 1, ..., last.
std::vector<u32> Span(u32 first, u32 last) {
    std::vector<u32> out;
    for (u32 n = first; n <= last; ++n) out.push_back(n);
    return out;
}

std::vector<u32> Join(std::initializer_list<std::vector<u32>> parts) {
    std::vector<u32> out;
    for (const std::vector<u32>& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Whole text against a pattern whose "*" matches any run of characters.
bool Matches(const char* pattern, const char* text) {
    if (!*pattern) return !*text;
    if (*pattern == '*') return Matches(pattern + 1, text) || (*text && Matches(pattern, text + 1));
    return *text == *pattern && Matches(pattern + 1, text + 1);
}

}  // namespace

const std::vector<KryScreenSprites>& Sprites() {
    static const std::vector<KryScreenSprites> kSprites{
        // The bottle, its liquid layers and souls, the poison and frost over it and the antidote.
        {"the health orb", kGui,
         Join({{153, 207, 212, 213, 219, 220},
               Span(226, 229),
               {343, 792, 796, 816},
               Span(825, 832),
               {840, 842, 843},
               Span(845, 850),
               Span(857, 859)})},
        // The bottle, its shards and bands of blue and green mana and their surfaces.
        {"the mana orb", kGui, Join({{206, 209, 211}, Span(214, 218), Span(221, 225), Span(793, 796), Span(833, 839)})},
        {"the mana orb", "textures\\effects.tex", {22}},
        // The frame, the locked slots' cover, the experience bar, the death-rage orb with its
        // rank signs, the bonus icon, the stats and cards buttons, the level-up button, the
        // frost over the bar and the screen's low-health and freeze overlays.
        {"the lower bar", kGui,
         Join({{152},
               Span(154, 166),
               Span(169, 172),
               {175},
               Span(176, 200),
               Span(202, 205),
               {262, 552, 555, 815, 817},
               Span(819, 824),
               {1171, 1172}})},
        // The menu button, the gold and the keys.
        {"the top bar", kGui, {245, 359, 360, 363, 364}},
        {"the stairs marker", kGui, {751, 1176, 1177}},
        // The banner, its glow and icons and the portraits of the gossip and monster notices.
        {"the notifications", kGui, Join({Span(751, 752), Span(754, 760), Span(1192, 1195)})},
        {"the level-up notification", kGui, Join({{43, 44, 753}, Span(761, 774)})},
        {"the achievement notification", "textures\\launcher_gui.tex", Join({Span(126, 128), Span(131, 137)})},
        // The plate, its fill and the stage markers of each kind.
        {"the boss bar", kGui, Span(777, 790)},
        {"the death screen", kGui, Join({{753}, Span(761, 765)})},
        {"the death screen", "textures\\dungeon.tex", Span(224, 227)},
        {"the level-up frame", kGui, {575, 1315}},
        // The tabs' and panes' signs and the variant warning's coin.
        {"the cards window", kGui, {330, 355, 356, 357, 358, 875, 876, 877, 878}},
        // The town, the archdemon (ahead, beyond), the character, the quests
        // (reached, ahead), the frame with its caps, the ways down (travelled,
        // still open) and the crosscut's window.
        {"the game progress bar", kGui, Join({{151, 269, 270}, Span(277, 283), {342}, Span(344, 350), {1173, 1174}})},
        // The padlock and its glow.
        {"the lock-break widget", kGui, {171, 555}},
        // The padlock, the class portraits (casual and daredevil) and the cog of the chosen class.
        {"the character select screen", kGui, Join({{249}, Span(890, 892), {1181}, Span(1186, 1188)})},
        {"the character select screen", "textures\\selscreen.tex", {1}},
        {"the hall of fame", kGui, {102, 246}},
        {"the hall of fame", "textures\\launcher_gui.tex", {10}},
        // The logo, its lit fill and its glow; the arrows beside the tip.
        {"the tips screen", "textures\\loader_logo.tex", {1, 2, 3}},
        {"the tips screen", kGui, {102}},
        // The glow over the pad pointer and its mark on the floor.
        {"the pad pointer", "textures\\dungeon.tex", {5, 168}},
        // The padlock on the way down and its glow, the ways down (open,
        // locked), a level swept clean, the prizes' ring and tick.
        {"the crosscut screen", kGui, {171, 318, 332, 544, 555, 556, 809, 855}},
        // The surface's top sheet and the light over a hovered chamber; a
        // quest chamber's glow, shine, side frame, ornaments, plaque, medals
        // and the play time's hourglass.
        {"the crosscut screen", "textures\\crosscut.tex", Join({{1, 5, 6, 17, 19}, Span(50, 53), {65}, Span(73, 83)})},
        // The band beneath a quest chamber.
        {"the crosscut screen", kGui, Join({Span(55, 61), {812}})},
        // The tiled earth of each theme and the flames of hell.
        {"the crosscut screen", "textures\\cc_bg_maze.tex", {1}},
        {"the crosscut screen", "textures\\cc_bg_cat.tex", {1}},
        {"the crosscut screen", "textures\\cc_bg_hell.tex", {1}},
        {"the crosscut screen", "textures\\cc_bg_hell_flame.tex", {1}},
        {"the crosscut screen", "textures\\maze_back.tex", {1}},
        // A monster's mark and its shadow in a chamber.
        {"the crosscut screen", "textures\\cc_wiz.tex", {18, 19}},
        // The run summary's badges, their glow and an achievement level's frames.
        {"the run summary", "textures\\gui_kry.tex", {701, 702, 703, 704, 718, 719, 720}},
        // The embers' glow behind the run summary.
        {"the run summary", "textures\\effects.tex", {34}},
        // The frame round the avatar under research.
        {"the run summary", "textures\\launcher_gui.tex", {110}},
        // The rank icons beside the rank's name.
        {"the run summary", "textures\\ranks.tex", Span(1, 18)},
        // The munitions row's icons: fire, ice, poison and epic arrows, fire and ice bolts.
        {"the munitions row", kGui, Span(576, 581)},
        // The stats window's icons of life, mana, prizes and gold, its band and the level-up glow.
        {"the stats window", kGui, {207, 336, 337, 359, 517, 518, 704}},
        {"the stats window", "textures\\heroes\\warrior1.tex", {146}},
        {"the stats window", "textures\\heroes\\archer1.tex", {162}},
        {"the stats window", "textures\\heroes\\mage4.tex", {165}},
        // The monster sprite the developer's load test shatters.
        {"the load test", "textures\\monsters\\zombie_normal.tex", {76}},
    };
    return kSprites;
}

const std::vector<KryScreenFile>& Files() {
    static const std::vector<KryScreenFile> kFiles{
        {"the level-up frame", "frames\\level_up.proto_frm"},
        {"the cards window", "frames\\cards_window_close_button.vek"},
        {"the cards window", "frames\\cards_window_scrollbar.vek"},
        {"the cards window", "frames\\cards_window_tabs.vek"},
        {"the cards window", "textures\\paper_treat.tex"},
        {"the variant picker", "frames\\variant_picker.proto_frm"},
        {"the in-game menu", "frames\\in_game_menu.proto_frm"},
        {"the in-game menu", "frames\\options_menu.proto_frm"},
        {"the tutorials", "frames\\tutorial_nopic.proto_frm"},
        {"the tutorials", "frames\\tutorial_template.proto_frm"},
        {"the tutorials", "frames\\tutorial_options.proto_frm"},
        {"the loading dialog", "frames\\loading_dialog.proto_frm"},
        {"the notifications", "textures\\gossip.tex"},
        {"the level-up notification", "textures\\kry_card_icons.tex"},
        {"the achievement notification", "textures\\paper_treat.tex"},
        {"the character select screen", "frames\\char_frame_war.proto_frm"},
        {"the character select screen", "frames\\char_frame_rog.proto_frm"},
        {"the character select screen", "frames\\char_frame_mag.proto_frm"},
        {"the character select screen", "frames\\difficulty_frame.proto_frm"},
        {"the character select screen", "frames\\selscreen_back.vek"},
        {"the character select screen", "frames\\selscreen_bottom.vek"},
        {"the character select screen", "frames\\selscreen_hof.vek"},
        {"the character select screen", "frames\\low_hp_warning.proto_frm"},
        {"the character select screen", "frames\\low_hp_warning_daredevil.proto_frm"},
        {"the character select screen", "frames\\cannot_resurrect_warning.proto_frm"},
        {"the character select screen", "frames\\endgame_complete.proto_frm"},
        {"the character select screen", "frames\\enable_quest_mastering_window.proto_frm"},
        {"the character select screen", "frames\\e3_consideration.proto_frm"},
        {"the character select screen", "frames\\char_unlock_window.proto_frm"},
        {"the lost daredevil's dialog", "frames\\daredevil_lost_dialog.proto_frm"},
        {"the lost daredevil's dialog", "movies\\daredevil_lost.ogv"},
        {"the game-length frame", "frames\\flexiframe.proto_frm"},
        {"the game-length frame", "frames\\flexiframe_freeplay.proto_frm"},
        {"the game-length frame", "frames\\aboutflexi.proto_frm"},
        {"the game-length frame", "frames\\difficulty_unlocked.proto_frm"},
        {"the game-length frame", "frames\\flexiframe_dice_tooltip.proto_frm"},
        {"the game-length frame", "effects\\aboutflexi_back.vek"},
        {"the game-length frame", "music\\jingle_about_flexi.ogg"},
        {"the review question", "frames\\review_frame.proto_frm"},
        {"the review question", "frames\\review_frame_positive.proto_frm"},
        {"the review question", "frames\\review_frame_negative.proto_frm"},
        {"the jump on the mod scale", "frames\\jump_to_mod_dialog.proto_frm"},
        {"the hall of fame", "frames\\selscreen_hof.proto_frm"},
        {"the hall of fame", "frames\\selscreen_hof_filter.proto_frm"},
        {"the tombstone's question", "frames\\restore_dialog.proto_frm"},
        {"the game progress bar", "textures\\paper_treat.tex"},
        {"the crosscut screen", "frames\\cc_back_to_town.vek"},
        {"the close question", "frames\\close_game_corpse_frame.proto_frm"},
        {"the close question", "frames\\close_game_frame.proto_frm"},
        {"the close question", "frames\\close_game_frame_nowarn.proto_frm"},
        {"the close question", "frames\\abandon_quest_corpse.proto_frm"},
        {"the close question", "frames\\abandon_quest.proto_frm"},
        {"the close question", "frames\\abandon_game.proto_frm"},
        {"the run summary", "frames\\summary_frame.proto_frm"},
        {"the run summary", "frames\\summary_frame_todo.proto_frm"},
        {"the run summary", "frames\\nothing.vek"},
        {"the run summary", "sound_kry\\summary_badge.ogg"},
        {"the run summary", "sound_kry\\summary_achie.ogg"},
        {"the run summary", "sound_kry\\summary_points_loop.ogg"},
        {"the run summary", "effects\\summary_back_fx.vek"},
        {"the run summary", "effects\\summary_back_init_fx.vek"},
        {"the run summary", "effects\\summary_back_end_fx.vek"},
        {"the run summary", "effects\\badge_glow.vek"},
        {"the run summary", "effects\\element_stamped_summary_fx.vek"},
        {"the run summary", "effects\\summary_achiev_stamp_fx.vek"},
        {"the run summary", "effects\\avatar_ripe_fx.vek"},
        {"the run summary", "effects\\avatar_new_summary_fx.vek"},
        {"the lock-break widget", "effects\\break_widget_fx.vek"},
        {"the lock-break widget", "effects\\break_widget_back_fx.vek"},
        {"the lock-break widget", "sound_kry\\lock_load.ogg"},
        {"the lock-break widget", "sound_kry\\lock_break.ogg"},
        {"the stats window", "frames\\stats_window.proto_frm"},
        {"the stats window", "frames\\stats_window_tabs.vek"},
        {"the stats window", "frames\\stats_window_expert_content.vek"},
        {"the stats window", "frames\\stats_window_basic_content_tall.vek"},
        {"the stats window", "frames\\stats_window_basic_content_short.vek"},
        {"the stats window", "frames\\stats_window_top_part.vek"},
        {"the stats window", "frames\\stats_window_mid_part.vek"},
        {"the stats window", "frames\\stats_window_cauldron_part.vek"},
        {"the stats window", "frames\\stats_window_no_cauldron_part.vek"},
        {"the eye-tracking options", "frames\\eytracking_menu.proto_frm"},
    };
    return kFiles;
}

const std::vector<const char*>& TextKeys() {
    static const std::vector<const char*> kKeys{
        // The lower bar and its tooltips, the death-rage orb's by class.
        "lbar_*",
        "lvl_up_btn_ttip",
        "network_bar_tip",
        // The top bar and the stairs marker.
        "gold_count_ttip",
        "gold_count_ttip_resurrection",
        "key_count_ttip",
        "direction_stairs_*",
        "press_any_to_skip_anim_*",
        // The notifications, with the ranks a new level gives.
        "notif_*",
        "class_*_rank_*",
        "achiev_unlocked",
        "achiev_lvl_*",
        // The boss bar's titles; monsters by name on the death screen, the notifications and tooltips.
        "boss_*_name",
        "monster_*_name",
        // The level-up frame.
        "wnd_lu_*",
        // The stats window.
        "wnd_stats_*",
        "stats_ex_*",
        // The eye-tracking options.
        "eyetrack_*",
        "btn_eyetrack_set_mode",
        // The death screen: the hero as rank and level, where it fell and the game's difficulty.
        "dung_death_*",
        "class_*_lev_rank_*",
        "cc_flexi_ts_*",
        "cc_quest_*_title",
        "wnd_diff_casual",
        "wnd_diff_normal",
        "wnd_diff_insane",
        // The game progress bar's tooltips.
        "game_prog_*",
    };
    return kKeys;
}

bool IsTextKey(const std::string& key) {
    const std::vector<const char*>& keys = TextKeys();
    return std::any_of(keys.begin(), keys.end(), [&](const char* p) { return Matches(p, key.c_str()); });
}

}  // namespace KryScreenAssets

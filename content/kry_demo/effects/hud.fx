# The HUD's particle effects (each "effects\NAME.vek"): the orbs' eyes,
# flames, gains and the poison bottle, the lower bar's glows, dust and
# vapours, the low-health overlays, the death-rage orb's charge and
# discharge, the notification sparkles, the level-up fireballs and the boss
# bar's sparks. Drawn with the particles of "textures\effects.tex".

# ---- the life orb
effect effects\health_demon_eyes_endless_fx.vek time=1 loops=-1
  radial 1 rate=10 at=-12,0 life=0.3,0.5 speed=0,4 size=0.7,0.4 alpha=230,0.2,0.5 color=FF4020,FF1000 blend=add
  radial 1 rate=10 at=12,0 life=0.3,0.5 speed=0,4 size=0.7,0.4 alpha=230,0.2,0.5 color=FF4020,FF1000 blend=add
effect effects\health_demon_eyes_large_endless_fx.vek time=1 loops=-1
  radial 1 rate=14 at=-12,0 life=0.3,0.6 speed=0,6 size=1.3,0.6 alpha=255,0.2,0.5 color=FF8040,FF2000 blend=add
  radial 1 rate=14 at=12,0 life=0.3,0.6 speed=0,6 size=1.3,0.6 alpha=255,0.2,0.5 color=FF8040,FF2000 blend=add
effect effects\health_demon_back_endless_fx.vek time=1 loops=-1
  radial 4 rate=16 life=0.6,1.1 speed=20,50 angle=-40,40 dist=30,60 scale=1.4,0.6 gravity=0,-40 size=1.6,0.4 alpha=150,0.2,0.5 color=FF5020,801000 spin=30 blend=add
effect effects\health_demon_poison_endless_fx.vek time=1 loops=-1
  radial 9 rate=12 life=0.6,1.2 speed=15,40 angle=-60,60 dist=10,50 gravity=0,-60 size=0.8,1.3 alpha=220,0.2,0.5 color=90FF50,40C020 blend=alpha
  radial 1 burst=1 every=0.4 life=0.8,1.2 speed=0,4 size=4,4 alpha=60,0.3,0.4 color=40FF40 blend=add
effect effects\health_demon_front_fx.vek time=1 loops=-1
  radial 2 rate=12 life=0.3,0.7 speed=40,90 angle=-180,180 dist=70,80 size=0.6,0.1 alpha=255,0,0.6 color=FFD080,FF4010 blend=add
effect effects\health_demon_add_fx.vek time=1 loops=0
  radial 7 burst=14 life=0.4,0.8 speed=60,160 angle=-180,180 dist=0,20 size=0.9,0.2 alpha=255,0,0.5 color=FFFFFF,FFD060 spin=180 blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=3,6 alpha=200,0,0.8 color=FFE0A0 blend=add
effect effects\poison_crushed.vek time=1 loops=0
  radial 6 burst=16 life=0.4,0.8 speed=80,220 angle=-180,180 dist=0,10 gravity=0,300 size=1,0.4 alpha=255,0,0.4 color=B0FF80,40C020 spin=360 blend=alpha
  radial 9 burst=10 life=0.5,0.9 speed=20,60 angle=-180,180 dist=0,16 gravity=0,-60 size=0.7,1.2 alpha=220,0.2,0.6 color=90FF50,40C020 blend=alpha
effect effects\poison_cured_flare.vek time=1 loops=0
  radial 1 burst=1 life=0.5,0.6 speed=0,0 size=2,5 alpha=220,0,0.8 color=C0FFC0 blend=add
  radial 7 burst=10 life=0.4,0.8 speed=40,120 angle=-180,180 size=0.8,0.2 alpha=255,0,0.5 color=FFFFFF,80FF80 spin=180 blend=add
effect effects\health_demon_divine_fx.vek time=1 loops=-1
  radial 8 burst=1 every=0.5 life=1,1 speed=0,0 size=4,5 alpha=120,0.3,0.6 color=FFF0A0 blend=add
  radial 2 rate=20 life=0.5,1 speed=10,30 angle=-180,180 dist=80,90 size=0.6,0.2 alpha=255,0,0.6 color=FFFFFF,FFE080 blend=add
effect effects\antidote_fly_fx.vek time=1 loops=-1
  radial 2 rate=40 life=0.3,0.6 speed=5,20 angle=-180,180 size=0.7,0.1 alpha=255,0,0.6 color=FFFFFF,60A0FF blend=add
effect effects\antidote_hit_fx.vek time=1 loops=0
  radial 7 burst=16 life=0.4,0.8 speed=80,180 angle=-180,180 size=0.9,0.2 alpha=255,0,0.5 color=FFFFFF,60A0FF spin=180 blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=3,6 alpha=200,0,0.8 color=A0D0FF blend=add

# ---- the mana orb
effect effects\mana_demon_eyes_endless_fx.vek time=1 loops=-1
  radial 1 rate=10 at=-12,0 life=0.3,0.5 speed=0,4 size=0.7,0.4 alpha=230,0.2,0.5 color=60C0FF,2060FF blend=add
  radial 1 rate=10 at=12,0 life=0.3,0.5 speed=0,4 size=0.7,0.4 alpha=230,0.2,0.5 color=60C0FF,2060FF blend=add
effect effects\mana_demon_back_endless_fx.vek time=1 loops=-1
  radial 13 rate=12 life=0.6,1.2 speed=15,40 angle=-50,50 dist=30,60 gravity=0,-30 size=1.4,0.4 alpha=150,0.2,0.5 color=60A0FF,1030A0 spin=90 blend=add
effect effects\mana_demon_front_fx.vek time=1 loops=-1
  radial 2 rate=12 life=0.3,0.7 speed=40,90 angle=-180,180 dist=70,80 size=0.6,0.1 alpha=255,0,0.6 color=C0E0FF,2060FF blend=add
effect effects\mana_demon_add_fx.vek time=1 loops=0
  radial 7 burst=14 life=0.4,0.8 speed=60,160 angle=-180,180 dist=0,20 size=0.9,0.2 alpha=255,0,0.5 color=FFFFFF,80C0FF spin=180 blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=3,6 alpha=200,0,0.8 color=A0D0FF blend=add
effect effects\manaball_flame.vek time=1 loops=-1
  radial 4 rate=30 life=0.3,0.6 speed=30,70 angle=-30,30 dist=0,40 scale=1.6,0.6 gravity=0,-80 size=1.4,0.3 alpha=230,0.1,0.5 color=FFE070,FF4010 spin=30 blend=add
effect effects\manashard_flame.vek time=0.6 loops=0
  radial 4 burst=6 life=0.2,0.45 speed=10,30 angle=-30,30 gravity=0,-60 size=0.7,0.2 alpha=230,0.1,0.5 color=FFE070,FF4010 blend=add

# ---- the lock-break widget: embers drawn in towards the shaking lock from
# half a second on, and the burst of sparks and flash as it shatters
effect effects\break_widget_back_fx.vek time=1 loops=-1
  radial 2 rate=40 life=0.3,0.6 speed=-90,-40 angle=-180,180 dist=34,48 size=0.6,0.1 alpha=255,0.1,0.5 color=FFE8A0,FF8020 blend=add
  radial 1 burst=1 every=0.25 life=0.5,0.6 speed=0,0 size=2.2,3.2 alpha=90,0.3,0.5 color=FFC060 blend=add
effect effects\break_widget_fx.vek time=1 loops=0
  radial 7 burst=26 life=0.4,0.9 speed=90,240 angle=-180,180 dist=0,10 gravity=0,220 size=0.8,0.2 alpha=255,0,0.5 color=FFF4C0,FFA030 spin=240 blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=3,7 alpha=230,0,0.8 color=FFE8B0 blend=add

# ---- the lower bar
effect effects\slot_unlock_dust_fx.vek time=1.5 loops=0
  radial 3 burst=18 life=0.6,1.2 speed=20,80 angle=-180,180 dist=0,40 scale=1,0.6 gravity=0,40 size=0.6,1.4 alpha=140,0.1,0.6 color=C8B8A0,706050 spin=40 blend=alpha
  radial 10 burst=20 life=0.5,1.0 speed=40,140 angle=-120,120 dist=0,30 gravity=0,200 size=0.7,0.3 alpha=230,0,0.5 color=D8C8A8,8A7A60 blend=alpha
effect effects\poisonous_vapour_high_fx.vek time=1 loops=-1
  radial 3 rate=6 life=1.6,2.6 speed=20,50 angle=-20,20 dist=0,60 scale=1.2,0.3 gravity=0,-30 size=1.4,3.2 alpha=90,0.2,0.6 color=60D040,204010 spin=20 blend=alpha
effect effects\poisonous_vapour_fx.vek time=1 loops=-1
  radial 3 rate=5 life=1.2,2.0 speed=15,35 angle=-25,25 dist=0,80 scale=1.4,0.3 gravity=0,-20 size=1.2,2.6 alpha=80,0.2,0.6 color=70E050,204010 spin=20 blend=alpha
effect effects\poisonous_vapour_wide_fx.vek time=1 loops=-1
  radial 3 rate=8 life=1.2,2.2 speed=10,30 angle=-15,15 dist=0,400 scale=2,0.1 gravity=0,-20 size=1.4,3 alpha=60,0.2,0.6 color=70E050,204010 spin=10 blend=alpha
effect effects\card_tilt_fx.vek time=1 loops=-1
  radial 2 rate=16 life=0.3,0.6 speed=10,30 angle=-180,180 dist=30,50 size=0.6,0.1 alpha=255,0,0.6 color=FFB060,FF4000 blend=add
effect effects\low_health_overlay_top_fx.vek time=1 loops=-1
  radial 3 rate=10 life=0.8,1.4 speed=10,30 angle=170,190 dist=0,900 scale=1,0.02 size=3,5 alpha=70,0.3,0.5 color=C00000,400000 blend=alpha
effect effects\low_health_overlay_bot_fx.vek time=1 loops=-1
  radial 3 rate=10 life=0.8,1.4 speed=10,30 angle=-10,10 dist=0,900 scale=1,0.02 size=3,5 alpha=70,0.3,0.5 color=C00000,400000 blend=alpha
effect effects\low_health_overlay_left_fx.vek time=1 loops=-1
  radial 3 rate=6 life=0.8,1.4 speed=10,30 angle=80,100 dist=0,500 scale=0.02,1 size=3,5 alpha=70,0.3,0.5 color=C00000,400000 blend=alpha
effect effects\low_health_overlay_right_fx.vek time=1 loops=-1
  radial 3 rate=6 life=0.8,1.4 speed=10,30 angle=260,280 dist=0,500 scale=0.02,1 size=3,5 alpha=70,0.3,0.5 color=C00000,400000 blend=alpha
effect effects\cards_btn_glow.vek time=1 loops=-1
  radial 2 rate=14 life=0.4,0.8 speed=5,20 angle=-180,180 dist=30,36 size=0.6,0.1 alpha=255,0,0.6 color=FFE8A0,FFA020 blend=add
  radial 1 burst=1 every=0.5 life=0.8,1 speed=0,0 size=2.4,2.8 alpha=90,0.3,0.5 color=FFD060 blend=add
effect effects\cards_btn_glow_narrow.vek time=1 loops=-1
  radial 2 rate=12 life=0.4,0.8 speed=5,20 angle=-180,180 dist=25,30 size=0.5,0.1 alpha=255,0,0.6 color=FFE8A0,FFA020 blend=add
effect effects\stats_btn_glow.vek time=1 loops=-1
  radial 2 rate=14 life=0.4,0.8 speed=5,20 angle=-180,180 dist=30,36 size=0.6,0.1 alpha=255,0,0.6 color=FFE8A0,FFA020 blend=add
  radial 1 burst=1 every=0.5 life=0.8,1 speed=0,0 size=2.4,2.8 alpha=90,0.3,0.5 color=FFD060 blend=add
effect effects\stats_btn_glow_narrow.vek time=1 loops=-1
  radial 2 rate=12 life=0.4,0.8 speed=5,20 angle=-180,180 dist=25,30 size=0.5,0.1 alpha=255,0,0.6 color=FFE8A0,FFA020 blend=add
effect effects\lvl_up_show.vek time=1 loops=-1
  radial 7 rate=10 life=0.5,0.9 speed=10,40 angle=-60,60 dist=10,30 gravity=0,-30 size=0.8,0.1 alpha=255,0,0.6 color=FFFFFF,FFD040 spin=180 blend=add
  radial 1 burst=1 every=0.6 life=0.8,1 speed=0,0 size=3,3.6 alpha=110,0.3,0.5 color=FFD060 blend=add
effect effects\mage_hourglass_leg.vek time=2 loops=-1
  radial 13 rate=8 life=1.2,2 speed=5,20 angle=-180,180 dist=100,300 size=2,4 alpha=60,0.3,0.6 color=C0A0FF,4020A0 spin=60 blend=add
  radial 1 burst=1 every=0.5 life=0.8,1 speed=0,0 size=2.4,2.8 alpha=90,0.3,0.5 color=C0A0FF blend=add
effect effects\death_rage_charge.vek time=1 loops=0
  radial 1 burst=1 life=0.5,0.6 speed=0,0 size=5,2 alpha=230,0,0.7 color=FF6020 blend=add
  radial 2 burst=20 life=0.3,0.7 speed=-160,-60 angle=-180,180 dist=60,80 size=0.8,0.1 alpha=255,0,0.5 color=FFC060,FF2000 blend=add
effect effects\death_rage_rank_up.vek time=1.2 loops=0
  radial 8 burst=1 life=0.8,0.8 speed=0,0 size=1,6 alpha=220,0,0.7 color=FFA040 blend=add
  radial 7 burst=16 life=0.5,1 speed=60,180 angle=-180,180 size=1,0.2 alpha=255,0,0.5 color=FFFFFF,FF6020 spin=180 blend=add
effect effects\bonus_xp_charge.vek time=1 loops=0
  radial 7 burst=12 life=0.4,0.8 speed=40,120 angle=-180,180 size=0.8,0.2 alpha=255,0,0.5 color=FFFFFF,60FF60 spin=180 blend=add
  radial 1 burst=1 life=0.4,0.5 speed=0,0 size=2,4 alpha=200,0,0.8 color=A0FFA0 blend=add
effect effects\death_rage_discharge.vek time=1.2 loops=0
  radial 4 burst=24 life=0.3,0.7 speed=80,220 angle=-180,180 dist=0,10 scale=1,0.8 gravity=0,-100 size=1.4,0.3 alpha=240,0.05,0.5 color=FFE070,FF3000 spin=60 blend=add
  radial 1 burst=1 life=0.2,0.3 speed=0,0 size=3,6 alpha=220,0,0.8 color=FFA060 blend=add
effect effects\card_disappear_fx.vek time=1 loops=0
  radial 3 burst=14 life=0.5,1.0 speed=20,70 angle=-180,180 dist=0,40 scale=0.8,1.2 gravity=0,-30 size=0.6,1.6 alpha=140,0.1,0.6 color=C8B0A0,503830 spin=40 blend=alpha
  radial 2 burst=16 life=0.3,0.6 speed=80,200 angle=-180,180 dist=0,30 size=0.8,0.1 alpha=255,0,0.5 color=FFE0A0,FF6020 blend=add

# ---- the pad pointer's sparks
effect effects\pad_pointer.vek time=1 loops=-1
  radial 2 rate=12 life=0.4,0.8 speed=5,20 angle=-180,180 dist=18,26 size=0.5,0.1 alpha=230,0,0.6 color=FFC0FF,C040FF blend=add

# ---- the stairs marker, the notifications, the level-up fireballs, the boss bar
effect effects\stairs_marker_glow_fx.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=2.6,3.2 alpha=90,0.3,0.5 color=FFE080 blend=add
  radial 2 rate=10 life=0.4,0.8 speed=5,20 angle=-180,180 dist=24,30 size=0.5,0.1 alpha=255,0,0.6 color=FFFFFF,FFC040 blend=add
effect effects\achiev_notification_disappear_fx.vek time=1 loops=0
  radial 3 burst=14 life=0.4,0.9 speed=30,90 angle=-180,180 dist=0,20 gravity=0,-30 size=0.5,1.4 alpha=150,0.1,0.6 color=F0E0C0,806040 spin=40 blend=alpha
  radial 7 burst=10 life=0.3,0.6 speed=60,140 angle=-180,180 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FFD060 spin=180 blend=add
effect effects\game_notification_simple_fx.vek time=1.5 loops=0
  radial 7 burst=14 life=0.6,1.2 speed=40,140 angle=-180,180 dist=40,160 scale=1.6,0.5 size=0.8,0.1 alpha=255,0.1,0.5 color=FFFFFF,FFD060 spin=180 blend=add
effect effects\game_notification_fx.vek time=1.5 loops=0
  radial 7 burst=18 life=0.6,1.2 speed=40,160 angle=-180,180 dist=40,180 scale=1.8,0.5 size=0.9,0.1 alpha=255,0.1,0.5 color=FFFFFF,80C0FF spin=180 blend=add name=sparks
effect effects\lvl_up_fireball_health_fx.vek time=1 loops=-1
  radial 4 rate=60 life=0.2,0.45 speed=5,25 angle=-180,180 size=1.1,0.2 alpha=240,0,0.6 color=FFD060,FF2000 spin=60 blend=add
  radial 1 burst=1 every=0.1 life=0.15,0.2 speed=0,0 size=1.6,1.6 alpha=200,0,0.5 color=FF8040 blend=add
effect effects\lvl_up_fireball_mana_fx.vek time=1 loops=-1
  radial 4 rate=60 life=0.2,0.45 speed=5,25 angle=-180,180 size=1.1,0.2 alpha=240,0,0.6 color=A0E0FF,2040FF spin=60 blend=add
  radial 1 burst=1 every=0.1 life=0.15,0.2 speed=0,0 size=1.6,1.6 alpha=200,0,0.5 color=60A0FF blend=add
effect effects\boss_bar_appear_fx.vek time=1.2 loops=0
  rect 2 burst=40 rect=240,4 vel=0,0 spread=120,60 life=0.4,0.9 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FFC040 blend=add name=sparks
effect effects\boss_bar_disappear_fx.vek time=1.2 loops=0
  rect 2 burst=50 rect=240,30 vel=0,0 spread=160,80 life=0.4,1.0 size=0.9,0.1 alpha=255,0,0.5 color=FFFFFF,FF8040 blend=add name=sparks

# ---- the card widget
effect effects\card_unseen_fx.vek time=1 loops=-1
  radial 7 rate=6 life=0.5,0.9 speed=5,20 angle=-180,180 dist=20,50 size=0.5,0.1 alpha=255,0.2,0.5 color=FFFFFF,FF60FF spin=180 blend=add
effect effects\card_unseen_variant_fx.vek time=1 loops=-1
  radial 7 rate=4 at=0,60 life=0.4,0.8 speed=5,15 angle=-180,180 dist=0,30 size=0.4,0.1 alpha=220,0.2,0.5 color=FFFFFF,FF80FF spin=180 blend=add
  radial 7 burst=2 life=0.4,0.8 speed=5,15 angle=-180,180 dist=0,30 size=0.4,0.1 alpha=220,0.2,0.5 color=FFFFFF,FF80FF spin=180 blend=add
effect effects\card_flyby_magic_fx.vek time=1 loops=-1
  radial 2 rate=40 life=0.3,0.5 speed=5,20 angle=-180,180 dist=0,20 size=0.6,0.1 alpha=230,0,0.6 color=C0D8FF,4070FF blend=add
effect effects\card_flyby_legendary_fx.vek time=1 loops=-1
  radial 2 rate=50 life=0.3,0.6 speed=5,25 angle=-180,180 dist=0,24 size=0.7,0.1 alpha=240,0,0.6 color=E8C0FF,9040F0 blend=add
effect effects\card_charged_flare_fx.vek time=1 loops=0
  radial 1 burst=1 at=33,60 life=0.4,0.5 speed=0,0 size=1.5,3 alpha=220,0,0.8 color=C0FFC0 blend=add
  radial 7 burst=8 at=33,60 life=0.3,0.6 speed=30,80 angle=-180,180 size=0.5,0.1 alpha=255,0,0.5 color=FFFFFF,80FF80 spin=180 blend=add
effect effects\card_identify_crystal_flare.vek time=1 loops=0
  radial 1 burst=1 at=34,20 life=0.5,0.6 speed=0,0 size=1.5,3.5 alpha=220,0,0.8 color=A0C0FF blend=add
effect effects\card_identify_crystal_flare_rare.vek time=1 loops=0
  radial 1 burst=1 at=34,20 life=0.5,0.6 speed=0,0 size=1.8,4 alpha=230,0,0.8 color=D0A0FF blend=add
effect effects\card_random_crystal_magic_flare.vek time=1 loops=0
  radial 1 burst=1 at=34,20 life=0.3,0.4 speed=0,0 size=0.6,1.6 alpha=220,0,0.8 color=C0D8FF blend=add
effect effects\card_random_crystal_legend_flare.vek time=1 loops=0
  radial 1 burst=1 at=34,20 life=0.3,0.4 speed=0,0 size=0.7,1.8 alpha=230,0,0.8 color=E0B0FF blend=add
effect effects\card_active_cooldown_fx.vek time=1 loops=-1
  radial 2 rate=12 life=0.5,0.9 speed=10,30 angle=-180,180 dist=30,50 gravity=0,-40 size=0.6,0.1 alpha=200,0.2,0.5 color=FFE8A0,FF9020 blend=add
effect effects\card_spell_trigger_fx.vek time=1 loops=0
  radial 7 burst=14 life=0.3,0.6 speed=60,140 angle=-180,180 dist=10,40 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,6080FF spin=180 blend=add
effect effects\card_item_trigger_fx.vek time=1 loops=0
  radial 7 burst=14 life=0.3,0.6 speed=60,140 angle=-180,180 dist=10,40 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FF8060 spin=180 blend=add
effect effects\card_artifact_trigger_fx.vek time=1 loops=0
  radial 7 burst=14 life=0.3,0.6 speed=60,140 angle=-180,180 dist=10,40 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,60FF80 spin=180 blend=add

# ---- a new card: the notice turning over, the identify sequence, the discovery window
effect effects\new_card_item_fx.vek time=1 loops=0
  radial 7 burst=18 life=0.4,0.8 speed=60,160 angle=-180,180 dist=10,40 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FFD060 spin=180 blend=add
effect effects\new_card_item_back_fx.vek time=1 loops=0
  radial 1 burst=1 life=0.6,0.8 speed=0,0 size=3,5 alpha=200,0,0.8 color=FF8060 blend=add
  radial 7 burst=10 life=0.4,0.8 speed=60,160 angle=-180,180 dist=20,50 size=0.8,0.1 alpha=255,0,0.5 color=FFC0A0,FF6020 spin=180 blend=add
effect effects\new_card_spell_back_fx.vek time=1 loops=0
  radial 1 burst=1 life=0.6,0.8 speed=0,0 size=3,5 alpha=200,0,0.8 color=6080FF blend=add
  radial 7 burst=10 life=0.4,0.8 speed=60,160 angle=-180,180 dist=20,50 size=0.8,0.1 alpha=255,0,0.5 color=C0D0FF,4060FF spin=180 blend=add
effect effects\new_card_artefact_back_fx.vek time=1 loops=0
  radial 1 burst=1 life=0.6,0.8 speed=0,0 size=3,5 alpha=200,0,0.8 color=60FF80 blend=add
  radial 7 burst=10 life=0.4,0.8 speed=60,160 angle=-180,180 dist=20,50 size=0.8,0.1 alpha=255,0,0.5 color=C0FFC0,40C060 spin=180 blend=add
effect effects\new_card_unidentified_fx.vek time=1 loops=0
  radial 7 burst=18 life=0.4,0.8 speed=60,160 angle=-180,180 dist=10,40 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,C060FF spin=180 blend=add
effect effects\new_card_unidentified_back_fx.vek time=1 loops=0
  radial 1 burst=1 life=0.6,0.8 speed=0,0 size=3,5 alpha=200,0,0.8 color=A040FF blend=add
  radial 7 burst=10 life=0.4,0.8 speed=60,160 angle=-180,180 dist=20,50 size=0.8,0.1 alpha=255,0,0.5 color=E0B0FF,8020E0 spin=180 blend=add
effect effects\new_card_unidentified_legend_fx.vek time=1 loops=0
  radial 7 burst=24 life=0.4,0.8 speed=60,160 angle=-180,180 dist=10,40 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FF40FF spin=180 blend=add
effect effects\new_card_unidentified_legend_back_fx.vek time=1 loops=0
  radial 1 burst=1 life=0.7,0.9 speed=0,0 size=4,6 alpha=220,0,0.8 color=FF40E0 blend=add
  radial 7 burst=14 life=0.4,0.8 speed=60,160 angle=-180,180 dist=20,60 size=0.8,0.1 alpha=255,0,0.5 color=FFC0FF,E020C0 spin=180 blend=add
effect effects\card_identify_glow_item.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=2.5,3 alpha=160,0.3,0.5 color=FF8060 blend=add
  radial 7 rate=10 life=0.4,0.8 speed=5,25 angle=-180,180 dist=20,50 size=0.6,0.1 alpha=255,0.1,0.5 color=FFE0C0,FF6020 spin=180 blend=add
effect effects\card_identify_glow_spell.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=2.5,3 alpha=160,0.3,0.5 color=6080FF blend=add
  radial 7 rate=10 life=0.4,0.8 speed=5,25 angle=-180,180 dist=20,50 size=0.6,0.1 alpha=255,0.1,0.5 color=D0E0FF,4060FF spin=180 blend=add
effect effects\card_identify_glow_artifact.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=2.5,3 alpha=160,0.3,0.5 color=60FF80 blend=add
  radial 7 rate=10 life=0.4,0.8 speed=5,25 angle=-180,180 dist=20,50 size=0.6,0.1 alpha=255,0.1,0.5 color=D0FFD0,40C060 spin=180 blend=add
effect effects\card_identify_glow_rare.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=3,3.5 alpha=120,0.3,0.5 color=FF60FF blend=add
  radial 7 rate=14 life=0.4,0.8 speed=5,25 angle=-180,180 dist=30,70 size=0.6,0.1 alpha=255,0.1,0.5 color=FFD0FF,E040E0 spin=180 blend=add
effect effects\card_identify_glow_unidentified.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=2.5,3 alpha=160,0.3,0.5 color=A040FF blend=add
  radial 7 rate=10 life=0.4,0.8 speed=5,25 angle=-180,180 dist=20,50 size=0.6,0.1 alpha=255,0.1,0.5 color=E0C0FF,8030E0 spin=180 blend=add
effect effects\card_identify_glow_unidentified_legend.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=3,3.5 alpha=160,0.3,0.5 color=FF40E0 blend=add
  radial 7 rate=14 life=0.4,0.8 speed=5,25 angle=-180,180 dist=30,70 size=0.6,0.1 alpha=255,0.1,0.5 color=FFC0FF,E020C0 spin=180 blend=add
effect effects\card_identified_dust.vek time=1.2 loops=0
  radial 3 burst=30 life=0.5,1.1 speed=30,120 angle=-180,180 dist=0,50 scale=0.8,1.2 gravity=0,-40 size=0.6,1.6 alpha=170,0.1,0.6 color=F0E0C0,806040 spin=40 blend=alpha
  radial 7 burst=20 life=0.4,0.8 speed=60,160 angle=-180,180 dist=20,60 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FFD060 spin=180 blend=add
effect effects\card_identify_spark.vek time=1 loops=-1
  radial 7 rate=60 life=0.2,0.4 speed=5,30 angle=-180,180 size=0.7,0.1 alpha=255,0,0.5 color=FFFFFF,FFE080 spin=180 blend=add
effect effects\discoframe_back_item_fx.vek time=1 loops=-1
  radial 2 rate=14 life=1.0,2.0 speed=5,20 angle=-180,180 dist=150,260 gravity=0,-15 size=0.7,0.1 alpha=200,0.2,0.5 color=FFC0A0,FF6020 blend=add
effect effects\discoframe_back_spell_fx.vek time=1 loops=-1
  radial 2 rate=14 life=1.0,2.0 speed=5,20 angle=-180,180 dist=150,260 gravity=0,-15 size=0.7,0.1 alpha=200,0.2,0.5 color=C0D0FF,4060FF blend=add
effect effects\discoframe_back_artefact_fx.vek time=1 loops=-1
  radial 2 rate=14 life=1.0,2.0 speed=5,20 angle=-180,180 dist=150,260 gravity=0,-15 size=0.7,0.1 alpha=200,0.2,0.5 color=C0FFC0,40C060 blend=add
effect effects\discoframe_back_rune_fx.vek time=1 loops=-1
  radial 2 rate=14 life=1.0,2.0 speed=5,20 angle=-180,180 dist=150,260 gravity=0,-15 size=0.7,0.1 alpha=200,0.2,0.5 color=FFF0C0,E0B040 blend=add
effect effects\discoframe_back_unidentified_fx.vek time=1 loops=-1
  radial 2 rate=14 life=1.0,2.0 speed=5,20 angle=-180,180 dist=150,260 gravity=0,-15 size=0.7,0.1 alpha=200,0.2,0.5 color=E0C0FF,8030E0 blend=add
effect effects\discoframe_back_magical_fx.vek time=1 loops=-1
  radial 2 rate=14 life=1.0,2.0 speed=5,20 angle=-180,180 dist=150,260 gravity=0,-15 size=0.7,0.1 alpha=200,0.2,0.5 color=C0D8FF,4070FF blend=add
effect effects\discoframe_back_legendary_fx.vek time=1 loops=-1
  radial 2 rate=14 life=1.0,2.0 speed=5,20 angle=-180,180 dist=150,260 gravity=0,-15 size=0.7,0.1 alpha=200,0.2,0.5 color=FFC0FF,C040F0 blend=add
effect effects\card_disc_bg_art.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=2.6,3 alpha=110,0.3,0.5 color=60FF80 blend=add
effect effects\card_disc_bg_item.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=2.6,3 alpha=110,0.3,0.5 color=FF8060 blend=add
effect effects\card_disc_bg_spell.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=2.6,3 alpha=110,0.3,0.5 color=6080FF blend=add
effect effects\card_disc_bg_magic.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=2.6,3 alpha=110,0.3,0.5 color=6090FF blend=add
effect effects\card_disc_bg_legend.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=2.6,3 alpha=110,0.3,0.5 color=E060FF blend=add
effect effects\card_disc_bg_legend_un.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.9,1.1 speed=0,0 size=2.6,3 alpha=110,0.3,0.5 color=C040FF blend=add
effect effects\card_disc_front_art.vek time=1 loops=-1
  radial 7 rate=8 life=0.4,0.8 speed=5,25 angle=-180,180 dist=40,70 size=0.6,0.1 alpha=255,0.1,0.5 color=D0FFD0,40C060 spin=180 blend=add
effect effects\card_disc_front_item.vek time=1 loops=-1
  radial 7 rate=8 life=0.4,0.8 speed=5,25 angle=-180,180 dist=40,70 size=0.6,0.1 alpha=255,0.1,0.5 color=FFE0C0,FF6020 spin=180 blend=add
effect effects\card_disc_front_spell.vek time=1 loops=-1
  radial 7 rate=8 life=0.4,0.8 speed=5,25 angle=-180,180 dist=40,70 size=0.6,0.1 alpha=255,0.1,0.5 color=D0E0FF,4060FF spin=180 blend=add
effect effects\card_disc_spark_b_art.vek time=1 loops=-1
  radial 7 rate=10 life=0.4,0.8 speed=5,25 angle=-180,180 dist=50,90 size=0.6,0.1 alpha=255,0.1,0.5 color=D0FFD0,40C060 spin=180 blend=add
effect effects\card_disc_spark_b_item.vek time=1 loops=-1
  radial 7 rate=10 life=0.4,0.8 speed=5,25 angle=-180,180 dist=50,90 size=0.6,0.1 alpha=255,0.1,0.5 color=FFE0C0,FF6020 spin=180 blend=add
effect effects\card_disc_spark_b_spell.vek time=1 loops=-1
  radial 7 rate=10 life=0.4,0.8 speed=5,25 angle=-180,180 dist=50,90 size=0.6,0.1 alpha=255,0.1,0.5 color=D0E0FF,4060FF spin=180 blend=add
effect effects\card_disc_spark_b_legend.vek time=1 loops=-1
  radial 7 rate=10 life=0.4,0.8 speed=5,25 angle=-180,180 dist=50,90 size=0.6,0.1 alpha=255,0.1,0.5 color=FFD0FF,E040E0 spin=180 blend=add
effect effects\card_disc_spark_f_art.vek time=1 loops=-1
  radial 7 rate=6 life=0.4,0.8 speed=5,25 angle=-180,180 dist=30,60 size=0.6,0.1 alpha=255,0.1,0.5 color=D0FFD0,40C060 spin=180 blend=add
effect effects\card_disc_spark_f_item.vek time=1 loops=-1
  radial 7 rate=6 life=0.4,0.8 speed=5,25 angle=-180,180 dist=30,60 size=0.6,0.1 alpha=255,0.1,0.5 color=FFE0C0,FF6020 spin=180 blend=add
effect effects\card_disc_spark_f_spell.vek time=1 loops=-1
  radial 7 rate=6 life=0.4,0.8 speed=5,25 angle=-180,180 dist=30,60 size=0.6,0.1 alpha=255,0.1,0.5 color=D0E0FF,4060FF spin=180 blend=add
effect effects\card_disc_spark_f_legend.vek time=1 loops=-1
  radial 7 rate=6 life=0.4,0.8 speed=5,25 angle=-180,180 dist=30,60 size=0.6,0.1 alpha=255,0.1,0.5 color=FFD0FF,E040E0 spin=180 blend=add
# The burst where two runes slam together, and a card bursting as it goes
# down a level.
effect effects\rune_fusion_exp.vek time=1 loops=0
  radial 1 burst=1 life=0.5,0.6 speed=0,0 size=2,6 alpha=255,0,0.6 color=FFF8E0 blend=add
  radial 7 burst=40 life=0.4,0.9 speed=150,420 angle=-180,180 dist=0,30 size=1.2,0.1 alpha=255,0,0.5 color=FFFFFF,80C0FF spin=180 blend=add
  radial 3 burst=24 life=0.6,1.2 speed=40,140 angle=-180,180 dist=10,60 gravity=0,-30 size=0.8,2 alpha=150,0.1,0.6 color=F0E0C0,806040 spin=40 blend=alpha
effect effects\card_downgrade_exp.vek time=1 loops=0
  radial 1 burst=1 life=0.4,0.5 speed=0,0 size=2,5 alpha=220,0,0.6 color=FFE8C0 blend=add
  radial 7 burst=30 life=0.4,0.8 speed=120,320 angle=-180,180 dist=0,40 size=1,0.1 alpha=255,0,0.5 color=FFFFFF,FFB040 spin=180 blend=add

# ---- the game-length frame's explanation and the new-difficulty word
effect effects\aboutflexi_back.vek time=1 loops=-1
  radial 2 rate=18 life=1.2,2.0 speed=10,30 angle=-180,180 dist=120,260 gravity=0,-20 size=1.2,0.3 alpha=120,0.3,0.6 color=FFE0A0,C08040 blend=add
  radial 8 burst=1 every=1.5 life=1.5,1.5 speed=0,0 size=14,16 alpha=50,0.3,0.6 color=FFD080 blend=add
# ---- the tutorials: the sparks that run round a note's border, the glow
# behind a picture of the paged tutorial as it appears, and the glow of a
# tutorial scroll lying in the dungeon
effect effects\tutorial_flare.vek time=1 loops=-1
  radial 2 rate=60 life=0.3,0.7 speed=5,25 angle=-180,180 size=0.7,0.1 alpha=255,0,0.6 color=FFF0C0,FF9030 blend=add
effect effects\tutorial_image_glow.vek time=1.2 loops=0
  radial 1 burst=1 life=0.9,1.1 speed=0,0 size=14,20 alpha=120,0.2,0.7 color=FFE0A0 blend=add
  radial 7 burst=24 life=0.5,1.0 speed=80,220 angle=-180,180 dist=60,160 size=0.9,0.2 alpha=255,0,0.5 color=FFFFFF,FFC060 spin=180 blend=add
effect effects\tutorial_pickup_glow.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=1,1 speed=0,0 size=3,4 alpha=110,0.3,0.6 color=FFD070 blend=add
  radial 2 rate=10 life=0.6,1.2 speed=5,20 angle=-120,-60 dist=0,14 gravity=0,-30 size=0.5,0.1 alpha=255,0,0.6 color=FFFFFF,FFC040 blend=add
# ---- the end-game congratulations: a slow glow and rising golden sparks
effect effects\congrats_back_fx.vek time=1 loops=-1
  radial 1 rate=2 life=1.5,2 speed=0,0 size=14,16 alpha=70,0.4,0.4 color=FFD890,C08040 blend=add
  radial 7 rate=30 life=1.2,2.4 speed=30,90 angle=-180,180 dist=120,300 gravity=0,-40 size=0.9,0.2 alpha=230,0.2,0.5 color=FFE8A0,FFA030 spin=90 blend=add
# The card upgrade: the puffs behind and in front of the card at each rune's
# impact (the big ones at the last), the trail of a flying rune; the sage's
# identify-all reveal flash on a listed card.
effect effects\card_upgrade_bg.vek time=1 loops=0
  radial 1 burst=1 life=0.5,0.6 speed=0,0 size=3,3.4 alpha=190,0.1,0.6 color=FFE0A0 blend=add
  radial 3 burst=16 life=0.4,0.8 speed=40,120 angle=-180,180 dist=10,40 size=0.8,1.4 alpha=140,0.1,0.6 color=F0E0C0,806040 spin=40 blend=alpha
effect effects\card_upgrade_fg.vek time=1 loops=0
  radial 7 burst=18 life=0.3,0.6 speed=80,200 angle=-180,180 dist=10,40 size=0.7,0.1 alpha=255,0,0.5 color=FFFFFF,FFD060 spin=180 blend=add
effect effects\card_upgrade_fg_big.vek time=1 loops=0
  radial 1 burst=1 life=0.6,0.7 speed=0,0 size=4,4.6 alpha=210,0.1,0.6 color=FFF0C0 blend=add
  radial 7 burst=36 life=0.4,0.9 speed=120,300 angle=-180,180 dist=10,60 size=0.9,0.1 alpha=255,0,0.5 color=FFFFFF,FFC040 spin=180 blend=add
effect effects\card_upgrade_fg_big2.vek time=1 loops=0
  radial 1 burst=1 life=0.7,0.8 speed=0,0 size=5,5.6 alpha=230,0.1,0.6 color=FFE0FF blend=add
  radial 7 burst=56 life=0.5,1.1 speed=150,380 angle=-180,180 dist=10,70 size=1,0.1 alpha=255,0,0.5 color=FFFFFF,E080FF spin=180 blend=add
effect effects\card_upgrade_trail.vek time=1 loops=-1
  radial 7 rate=60 life=0.2,0.4 speed=5,20 angle=-180,180 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FFE080 spin=180 blend=add
effect effects\card_ident_all.vek time=1 loops=0
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=2.4,2.8 alpha=200,0.1,0.6 color=E0C0FF blend=add
  radial 7 burst=14 life=0.3,0.6 speed=40,120 angle=-180,180 dist=10,40 size=0.6,0.1 alpha=255,0,0.5 color=FFFFFF,C080FF spin=180 blend=add
# The game-length frame's first opening: a warm glow behind the frame while
# its sections are stamped in, and a puff of dust over each section as it lands.
effect effects\flexiframe_glow.vek time=1 loops=-1
  radial 1 rate=3 life=1.2,1.8 speed=0,0 size=16,20 alpha=60,0.3,0.5 color=FFD890,C08040 blend=add
  radial 2 rate=14 life=1.0,2.0 speed=10,40 angle=-180,180 dist=150,320 gravity=0,-25 size=1.0,0.3 alpha=150,0.2,0.6 color=FFE0A0,C08040 blend=add
effect effects\flexiframe_dust_1.vek time=1 loops=0
  radial 3 burst=18 life=0.5,1.0 speed=40,140 angle=-170,-10 dist=0,120 scale=1.6,0.6 gravity=0,60 size=0.6,1.6 alpha=130,0.05,0.6 color=D0C0A0,806848 spin=40 blend=alpha
effect effects\flexiframe_dust_2.vek time=1 loops=0
  radial 3 burst=22 life=0.5,1.0 speed=40,150 angle=-170,-10 dist=0,160 scale=1.6,0.6 gravity=0,60 size=0.6,1.6 alpha=130,0.05,0.6 color=D0C0A0,806848 spin=40 blend=alpha
effect effects\flexiframe_dust_3.vek time=1 loops=0
  radial 3 burst=18 life=0.5,1.0 speed=40,140 angle=-170,-10 dist=0,140 scale=1.6,0.6 gravity=0,60 size=0.6,1.6 alpha=130,0.05,0.6 color=D0C0A0,806848 spin=40 blend=alpha
effect effects\flexiframe_dust_4.vek time=1 loops=0
  radial 3 burst=12 life=0.4,0.8 speed=30,110 angle=-170,-10 dist=0,70 scale=1.6,0.6 gravity=0,60 size=0.5,1.3 alpha=140,0.05,0.6 color=D0C0A0,806848 spin=40 blend=alpha

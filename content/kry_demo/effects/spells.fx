# The spells', missiles' and bosses' particle effects the code starts by name
# (each "effects\NAME.vek"), drawn with the particles of "textures\effects.tex"
# as in effects.fx. Trails and auras loop until their owner ends them; hits,
# bursts and blasts play once.

# Bolts in flight (the missile's trail, three sizes by level) and their bursts.
effect effects\missile_fire_bolt1.vek time=1 loops=-1
  radial 4 rate=40 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,-40 size=1.0,0.2 alpha=235,0.1,0.5 color=FFD060,FF3000 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=FFD060 blend=add
effect effects\missile_fire_bolt2.vek time=1 loops=-1
  radial 4 rate=55 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,-40 size=1.2,0.3 alpha=235,0.1,0.5 color=FFD060,FF3000 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=FFD060 blend=add
effect effects\missile_fire_bolt3.vek time=1 loops=-1
  radial 4 rate=70 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,-40 size=1.5,0.3 alpha=235,0.1,0.5 color=FFD060,FF3000 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=FFD060 blend=add
effect effects\missile_ice_bolt1.vek time=1 loops=-1
  radial 6 rate=36 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=0.8,0.2 alpha=235,0.1,0.5 color=E0F0FF,2080FF blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=E0F0FF blend=add
effect effects\missile_ice_bolt2.vek time=1 loops=-1
  radial 6 rate=50 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=1.0,0.2 alpha=235,0.1,0.5 color=E0F0FF,2080FF blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=E0F0FF blend=add
effect effects\missile_ice_bolt3.vek time=1 loops=-1
  radial 6 rate=64 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=1.2,0.3 alpha=235,0.1,0.5 color=E0F0FF,2080FF blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=E0F0FF blend=add
effect effects\missile_poison_bolt.vek time=1 loops=-1
  radial 9 rate=34 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,-20 size=0.9,0.3 alpha=235,0.1,0.5 color=A0FF80,20A020 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=A0FF80 blend=add
effect effects\missile_poison_bolt_exp.vek time=0.8 loops=0
  radial 9 burst=24 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,-20 size=1.0,0.3 alpha=240,0,0.5 color=A0FF80,20A020 spin=30 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=A0FF80 blend=add
effect effects\missile_holy_bolt.vek time=1 loops=-1
  radial 7 rate=40 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=0.9,0.2 alpha=235,0.1,0.5 color=FFF4D8,FFC870 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=FFF4D8 blend=add
effect effects\missile_holy_bolt_exp.vek time=0.8 loops=0
  radial 7 burst=24 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,0 size=1.0,0.3 alpha=240,0,0.5 color=FFF4D8,FFC870 spin=180 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,6 alpha=220,0,0.8 color=FFF4D8 blend=add
# The holy bolt's light over and under the monster it strikes.
effect effects\missile_holy_bolt_hit_f.vek time=0.8 loops=0
  radial 12 burst=10 life=0.3,0.5 speed=60,140 angle=-30,30 dist=0,10 scale=1,1.5 size=1.2,0.3 alpha=230,0,0.5 color=FFF4D8,FFC870 blend=add
effect effects\missile_holy_bolt_hit_b.vek time=0.8 loops=0
  radial 1 burst=2 life=0.4,0.6 speed=0,4 size=3,5 alpha=160,0,0.7 color=FFF4D8 blend=add
# The stunning bolt.
effect effects\missile_stun.vek time=1 loops=-1
  radial 7 rate=30 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=0.8,0.2 alpha=235,0.1,0.5 color=FFFF80,FFC000 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=FFFF80 blend=add
# The monsters' arcane bolts by element, and their bursts.
effect effects\missile_arcane_bolt.vek time=1 loops=-1
  radial 13 rate=44 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=1.0,0.2 alpha=235,0.1,0.5 color=FF80D0,A020C0 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=FF80D0 blend=add
  radial 2 rate=20 life=0.1,0.2 speed=40,90 angle=-180,180 size=0.5,0.1 alpha=255,0,0.5 color=FFFFFF,FF80D0 blend=add
effect effects\missile_arcane_bolt_exp.vek time=0.7 loops=0
  radial 13 burst=22 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,0 size=1.0,0.3 alpha=240,0,0.5 color=FF80D0,A020C0 spin=30 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=FF80D0 blend=add
effect effects\missile_arcane_bolt_black.vek time=1 loops=-1
  radial 13 rate=44 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=1.0,0.2 alpha=235,0.1,0.5 color=8060A0,100818 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=8060A0 blend=add
  radial 2 rate=20 life=0.1,0.2 speed=40,90 angle=-180,180 size=0.5,0.1 alpha=255,0,0.5 color=FFFFFF,8060A0 blend=add
effect effects\missile_arcane_bolt_black_exp.vek time=0.7 loops=0
  radial 13 burst=22 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,0 size=1.0,0.3 alpha=240,0,0.5 color=8060A0,100818 spin=30 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=8060A0 blend=add
effect effects\missile_arcane_bolt_fire.vek time=1 loops=-1
  radial 13 rate=44 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=1.0,0.2 alpha=235,0.1,0.5 color=FFD060,FF3000 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=FFD060 blend=add
  radial 2 rate=20 life=0.1,0.2 speed=40,90 angle=-180,180 size=0.5,0.1 alpha=255,0,0.5 color=FFFFFF,FFD060 blend=add
effect effects\missile_arcane_bolt_fire_exp.vek time=0.7 loops=0
  radial 13 burst=22 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,0 size=1.0,0.3 alpha=240,0,0.5 color=FFD060,FF3000 spin=30 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=FFD060 blend=add
effect effects\missile_arcane_bolt_ice.vek time=1 loops=-1
  radial 13 rate=44 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=1.0,0.2 alpha=235,0.1,0.5 color=E0F0FF,2080FF blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=E0F0FF blend=add
  radial 2 rate=20 life=0.1,0.2 speed=40,90 angle=-180,180 size=0.5,0.1 alpha=255,0,0.5 color=FFFFFF,E0F0FF blend=add
effect effects\missile_arcane_bolt_ice_exp.vek time=0.7 loops=0
  radial 13 burst=22 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,0 size=1.0,0.3 alpha=240,0,0.5 color=E0F0FF,2080FF spin=30 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=E0F0FF blend=add
effect effects\missile_arcane_bolt_poison.vek time=1 loops=-1
  radial 13 rate=44 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=1.0,0.2 alpha=235,0.1,0.5 color=A0FF80,20A020 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=A0FF80 blend=add
  radial 2 rate=20 life=0.1,0.2 speed=40,90 angle=-180,180 size=0.5,0.1 alpha=255,0,0.5 color=FFFFFF,A0FF80 blend=add
effect effects\missile_arcane_bolt_poison_exp.vek time=0.7 loops=0
  radial 13 burst=22 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,0 size=1.0,0.3 alpha=240,0,0.5 color=A0FF80,20A020 spin=30 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=A0FF80 blend=add
# A missile at the end of its range.
effect effects\missile_evaporate.vek time=0.6 loops=0
  radial 3 burst=8 life=0.3,0.6 speed=10,40 angle=-180,180 dist=0,6 gravity=0,-40 size=0.5,1.2 alpha=150,0.1,0.6 color=C0C8D0,707880 blend=alpha
# Bouncing orbs and axes against walls.
effect effects\missile_fire_orb_wall.vek time=0.7 loops=0
  radial 4 burst=16 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,-40 size=1.0,0.3 alpha=240,0,0.5 color=FFD060,FF3000 spin=30 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=2.5,4 alpha=220,0,0.8 color=FFD060 blend=add
effect effects\missile_ice_orb_wall.vek time=0.7 loops=0
  radial 6 burst=16 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,60 size=1.0,0.3 alpha=240,0,0.5 color=E0F0FF,2080FF spin=30 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=2.5,4 alpha=220,0,0.8 color=E0F0FF blend=add
# The cook's key flying to its lock and its arrival.
effect effects\missile_key_bolt.vek time=1 loops=-1
  radial 7 rate=36 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=0.9,0.2 alpha=235,0.1,0.5 color=FFF0A0,FFB020 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=FFF0A0 blend=add
effect effects\missile_key_bolt_exp.vek time=0.8 loops=0
  radial 7 burst=24 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,0 size=1.0,0.3 alpha=240,0,0.5 color=FFF0A0,FFB020 spin=180 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=FFF0A0 blend=add
# A shard of the hell gate flying to its wall and its burst there.
effect effects\missile_shard_bolt.vek time=1 loops=-1
  radial 7 rate=40 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=0.9,0.2 alpha=235,0.1,0.5 color=FFB0F0,C020A0 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=FFD0F8 blend=add
effect effects\missile_shard_bolt_exp.vek time=0.8 loops=0
  radial 7 burst=28 life=0.25,0.6 speed=80,240 angle=-180,180 dist=0,8 gravity=0,0 size=1.0,0.3 alpha=240,0,0.5 color=FFB0F0,C020A0 spin=180 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=FFD0F8 blend=add
# Arrows and axes striking walls and monsters, by kind.
effect effects\arrow_wall_hit.vek time=0.6 loops=0
  radial 2 burst=10 life=0.2,0.45 speed=40,140 angle=-180,180 dist=0,4 gravity=0,120 size=0.6,0.2 alpha=230,0,0.5 color=FFF0D0,A09070 blend=add
  radial 10 burst=4 life=0.3,0.6 speed=10,40 angle=-180,180 dist=0,6 size=0.5,1.0 alpha=140,0.1,0.5 color=A09070,605040 blend=alpha
effect effects\arrow_fire_wall_hit.vek time=0.6 loops=0
  radial 4 burst=10 life=0.2,0.45 speed=40,140 angle=-180,180 dist=0,4 gravity=0,120 size=0.6,0.2 alpha=230,0,0.5 color=FFD060,FF3000 blend=add
  radial 10 burst=4 life=0.3,0.6 speed=10,40 angle=-180,180 dist=0,6 size=0.5,1.0 alpha=140,0.1,0.5 color=A09070,605040 blend=alpha
effect effects\arrow_ice_wall_hit.vek time=0.6 loops=0
  radial 6 burst=10 life=0.2,0.45 speed=40,140 angle=-180,180 dist=0,4 gravity=0,120 size=0.6,0.2 alpha=230,0,0.5 color=E0F0FF,2080FF blend=add
  radial 10 burst=4 life=0.3,0.6 speed=10,40 angle=-180,180 dist=0,6 size=0.5,1.0 alpha=140,0.1,0.5 color=A09070,605040 blend=alpha
effect effects\arrow_poison_wall_hit.vek time=0.6 loops=0
  radial 9 burst=10 life=0.2,0.45 speed=40,140 angle=-180,180 dist=0,4 gravity=0,120 size=0.6,0.2 alpha=230,0,0.5 color=A0FF80,20A020 blend=add
  radial 10 burst=4 life=0.3,0.6 speed=10,40 angle=-180,180 dist=0,6 size=0.5,1.0 alpha=140,0.1,0.5 color=A09070,605040 blend=alpha
effect effects\arrow_epic_wall_hit.vek time=0.6 loops=0
  radial 2 burst=10 life=0.2,0.45 speed=40,140 angle=-180,180 dist=0,4 gravity=0,120 size=0.6,0.2 alpha=230,0,0.5 color=FFF0C0,FFB040 blend=add
  radial 10 burst=4 life=0.3,0.6 speed=10,40 angle=-180,180 dist=0,6 size=0.5,1.0 alpha=140,0.1,0.5 color=A09070,605040 blend=alpha
effect effects\arrow_axe_hit.vek time=0.6 loops=0
  radial 2 burst=10 life=0.2,0.45 speed=40,140 angle=-180,180 dist=0,4 gravity=0,120 size=0.6,0.2 alpha=230,0,0.5 color=FFFFFF,C0C0C0 blend=add
  radial 10 burst=4 life=0.3,0.6 speed=10,40 angle=-180,180 dist=0,6 size=0.5,1.0 alpha=140,0.1,0.5 color=A09070,605040 blend=alpha
effect effects\arrow_axe_wall_hit.vek time=0.6 loops=0
  radial 2 burst=10 life=0.2,0.45 speed=40,140 angle=-180,180 dist=0,4 gravity=0,120 size=0.6,0.2 alpha=230,0,0.5 color=FFFFFF,A0A0A0 blend=add
  radial 10 burst=4 life=0.3,0.6 speed=10,40 angle=-180,180 dist=0,6 size=0.5,1.0 alpha=140,0.1,0.5 color=A09070,605040 blend=alpha
# The intuition's guided arrow.
effect effects\arrow_intuition.vek time=1 loops=-1
  radial 12 rate=30 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=0.8,0.2 alpha=235,0.1,0.5 color=C0FFC0,40C060 blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=C0FFC0 blend=add
# The arrow rain round the hero (wider by level).
effect effects\arrow_rain.vek time=2.5 loops=0
  radial 12 rate=30 window=0,1.8 life=0.3,0.5 speed=40,90 angle=160,200 dist=20,90 scale=1.6,0.8 size=1.0,0.6 alpha=220,0.1,0.5 color=FFF0D0,C0A070 blend=add
  radial 10 rate=10 window=0,1.8 life=0.4,0.8 speed=5,20 angle=-180,180 dist=20,90 scale=1.6,0.8 size=0.5,1.2 alpha=120,0.1,0.6 color=A09070,605040 blend=alpha
effect effects\arrow_rain_2.vek time=2.5 loops=0
  radial 12 rate=45 window=0,1.8 life=0.3,0.5 speed=40,90 angle=160,200 dist=20,120 scale=1.6,0.8 size=1.0,0.6 alpha=220,0.1,0.5 color=FFF0D0,C0A070 blend=add
  radial 10 rate=15 window=0,1.8 life=0.4,0.8 speed=5,20 angle=-180,180 dist=20,120 scale=1.6,0.8 size=0.5,1.2 alpha=120,0.1,0.6 color=A09070,605040 blend=alpha
effect effects\arrow_rain_3.vek time=2.5 loops=0
  radial 12 rate=60 window=0,1.8 life=0.3,0.5 speed=40,90 angle=160,200 dist=20,150 scale=1.6,0.8 size=1.0,0.6 alpha=220,0.1,0.5 color=FFF0D0,C0A070 blend=add
  radial 10 rate=20 window=0,1.8 life=0.4,0.8 speed=5,20 angle=-180,180 dist=20,150 scale=1.6,0.8 size=0.5,1.2 alpha=120,0.1,0.6 color=A09070,605040 blend=alpha
# The knock's and the speed crystal's glow round the hero (front and back), while the card is active.
effect effects\knock_fx.vek time=1 loops=-1
  radial 7 rate=10 life=0.5,0.8 speed=20,40 angle=-180,180 dist=14,20 scale=1.4,0.5 size=0.7,0.2 alpha=240,0.1,0.5 color=FFFF90,FFB000 spin=360 blend=add
effect effects\knock_fx2.vek time=1 loops=-1
  radial 1 rate=10 life=0.6,0.9 speed=0,6 size=3,3.6 alpha=70,0.3,0.4 color=FFD060 blend=add
effect effects\crystalspeed_fx.vek time=1 loops=-1
  radial 6 rate=16 life=0.3,0.6 speed=30,70 angle=150,210 dist=6,18 scale=1.2,0.5 size=0.6,0.1 alpha=230,0.1,0.5 color=C0FFFF,40C0FF spin=180 blend=add
effect effects\crystalspeed2_fx.vek time=1 loops=-1
  radial 1 rate=10 life=0.5,0.8 speed=0,4 scale=1.6,0.6 size=2.6,3 alpha=80,0.3,0.4 color=40C0FF blend=add
effect effects\crystalspeed_blue_fx.vek time=1 loops=-1
  radial 6 rate=16 life=0.3,0.6 speed=30,70 angle=150,210 dist=6,18 scale=1.2,0.5 size=0.6,0.1 alpha=230,0.1,0.5 color=A0C0FF,3050FF spin=180 blend=add
effect effects\crystalspeed_blue2_fx.vek time=1 loops=-1
  radial 1 rate=10 life=0.5,0.8 speed=0,4 scale=1.6,0.6 size=2.6,3 alpha=80,0.3,0.4 color=3050FF blend=add
effect effects\crystalspeed_red_fx.vek time=1 loops=-1
  radial 6 rate=16 life=0.3,0.6 speed=30,70 angle=150,210 dist=6,18 scale=1.2,0.5 size=0.6,0.1 alpha=230,0.1,0.5 color=FFB0A0,FF3020 spin=180 blend=add
effect effects\crystalspeed_red2_fx.vek time=1 loops=-1
  radial 1 rate=10 life=0.5,0.8 speed=0,4 scale=1.6,0.6 size=2.6,3 alpha=80,0.3,0.4 color=FF3020 blend=add
# The hourglass turned.
effect effects\mage_hourglass_on.vek time=1.5 loops=0
  radial 7 burst=36 life=0.5,0.7 speed=120,160 angle=-180,180 dist=10,14 scale=1.4,0.6 size=1.2,0.6 alpha=230,0,0.5 color=FFF0C0,C0A0FF spin=90 blend=add
  radial 8 burst=1 life=0.4,0.5 speed=0,0 size=2,7 alpha=200,0,0.8 color=FFF0C0 blend=add
# The warrior's death rage and the electric rage's ball, tail and strikes.
effect effects\deathrage_war_fx.vek time=1.2 loops=0
  radial 4 burst=56 life=0.5,0.7 speed=260,320 angle=-180,180 dist=10,14 scale=1.4,0.6 size=1.2,0.6 alpha=230,0,0.5 color=FFA060,FF2000 spin=90 blend=add
  radial 8 burst=1 life=0.4,0.5 speed=0,0 size=2,7 alpha=200,0,0.8 color=FFA060 blend=add
effect effects\electric_rage_ball.vek time=1 loops=-1
  radial 12 rate=30 life=0.5,0.9 speed=20,50 angle=-30,30 dist=0,12 scale=1.4,0.5 gravity=0,-40 size=0.8,0.2 alpha=220,0.2,0.5 color=E0F0FF,4080FF spin=60 blend=add
  radial 1 burst=1 every=0.3 life=0.6,0.9 speed=0,2 size=3,3.4 alpha=60,0.3,0.4 color=E0F0FF blend=add
  radial 2 rate=30 life=0.1,0.2 speed=60,140 angle=-180,180 size=0.6,0.1 alpha=255,0,0.5 color=FFFFFF,80B0FF blend=add
effect effects\electric_rage_ball_tail.vek time=1 loops=-1
  radial 2 rate=60 life=0.15,0.35 speed=10,35 angle=-180,180 dist=0,5 gravity=0,0 size=0.7,0.1 alpha=235,0.1,0.5 color=E0F0FF,4080FF blend=add
  radial 1 burst=1 every=0.1 life=0.2,0.3 speed=0,0 size=2.2,2.6 alpha=110,0.2,0.5 color=E0F0FF blend=add
effect effects\electric_rage_bolt_hit.vek time=0.6 loops=0
  radial 12 burst=16 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,0 size=1.0,0.3 alpha=240,0,0.5 color=E0F0FF,4080FF spin=720 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=2.5,4 alpha=220,0,0.8 color=E0F0FF blend=add
# A short flame of a spreading fire; the bomb's and the cook pot's blasts.
effect effects\fire_simple.vek time=1.2 loops=0
  radial 4 rate=18 window=0,0.8 life=0.3,0.6 speed=20,50 angle=-20,20 dist=0,12 scale=1.4,0.5 gravity=0,-70 size=1.0,0.3 alpha=220,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
effect effects\dung_exp_fx.vek time=1.0 loops=0
  radial 4 burst=36 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,-60 size=1.0,0.3 alpha=240,0,0.5 color=FFD060,FF3000 spin=30 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=4,7 alpha=220,0,0.8 color=FFD060 blend=add
  radial 3 burst=14 life=0.5,1.0 speed=40,140 angle=-180,180 dist=0,20 scale=1.4,0.6 gravity=0,60 size=0.8,1.8 alpha=180,0.1,0.6 color=403830,202020 spin=40 blend=alpha
  radial 11 burst=10 life=0.4,0.8 speed=80,200 angle=-160,-20 dist=0,10 gravity=0,400 size=0.7,0.5 alpha=255,0,0.3 color=C0B8A8,807868 spin=360 blend=alpha
effect effects\cook_pot_exp.vek time=1.0 loops=0
  radial 9 burst=30 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,120 size=1.0,0.3 alpha=240,0,0.5 color=C0FF90,60A030 spin=30 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=C0FF90 blend=add
  radial 3 burst=10 life=0.5,1.0 speed=40,140 angle=-180,180 dist=0,20 scale=1.4,0.6 gravity=0,60 size=0.8,1.8 alpha=180,0.1,0.6 color=807060,403020 spin=40 blend=alpha
  radial 11 burst=10 life=0.4,0.8 speed=80,200 angle=-160,-20 dist=0,10 gravity=0,400 size=0.7,0.5 alpha=255,0,0.3 color=C0B8A8,807868 spin=360 blend=alpha
# Things that break: an icicle, a column, an urn, the archdemon's barrel.
effect effects\icicle_crush.vek time=0.7 loops=0
  radial 6 burst=16 life=0.3,0.6 speed=60,180 angle=-180,180 dist=0,8 gravity=0,300 size=0.8,0.3 alpha=240,0,0.5 color=E0F0FF,2080FF spin=360 blend=add
effect effects\column_debris.vek time=1.4 loops=0
  radial 10 burst=26 life=0.5,1.0 speed=40,140 angle=-180,180 dist=0,20 scale=1.4,0.6 gravity=0,60 size=0.8,1.8 alpha=180,0.1,0.6 color=A09070,605040 spin=40 blend=alpha
  radial 11 burst=10 life=0.4,0.8 speed=80,200 angle=-160,-20 dist=0,10 gravity=0,400 size=0.7,0.5 alpha=255,0,0.3 color=C0B8A8,807868 spin=360 blend=alpha
effect effects\dung_urn_fx.vek time=1.0 loops=0
  radial 10 burst=12 life=0.5,1.0 speed=40,140 angle=-180,180 dist=0,20 scale=1.4,0.6 gravity=0,60 size=0.8,1.8 alpha=180,0.1,0.6 color=B09070,604830 spin=40 blend=alpha
  radial 11 burst=10 life=0.4,0.8 speed=80,200 angle=-160,-20 dist=0,10 gravity=0,400 size=0.7,0.5 alpha=255,0,0.3 color=C0B8A8,807868 spin=360 blend=alpha
  radial 1 burst=1 life=0.3,0.5 speed=0,0 size=3,4 alpha=120,0,0.8 color=FF8040 blend=add
effect effects\prop_arch_barrel.vek time=1 loops=-1
  radial 4 rate=10 life=0.5,0.9 speed=20,50 angle=-30,30 dist=6,20 scale=1.4,0.5 gravity=0,-40 size=0.8,0.2 alpha=220,0.2,0.5 color=FFD060,FF3000 spin=60 blend=add
  radial 1 burst=1 every=0.3 life=0.6,0.9 speed=0,2 size=3,3.4 alpha=60,0.3,0.4 color=FFD060 blend=add
# The archdemon's sarcophagi, his clean sweep, the hellish and the antipope's walls.
effect effects\archemon_sacrophagus_glow.vek time=1 loops=-1
  radial 1 rate=12 life=0.5,0.9 speed=20,50 angle=-30,30 dist=10,40 scale=1.4,0.5 gravity=0,-40 size=0.8,0.2 alpha=220,0.2,0.5 color=FF4030,800000 spin=60 blend=add
  radial 1 burst=1 every=0.3 life=0.6,0.9 speed=0,2 size=3,3.4 alpha=60,0.3,0.4 color=FF4030 blend=add
effect effects\arch_cleansweep_fx.vek time=1.0 loops=0
  radial 4 burst=64 life=0.5,0.7 speed=360,420 angle=-180,180 dist=10,14 scale=1.4,0.6 size=1.2,0.6 alpha=230,0,0.5 color=FF6030,A00000 spin=90 blend=add
  radial 8 burst=1 life=0.4,0.5 speed=0,0 size=2,7 alpha=200,0,0.8 color=FF6030 blend=add
# The hell wall burns along its line: down-right on the screen ("Left"), else down-left.
effect effects\hell_wall.vek time=1 loops=-1
  rect 4 rate=16 rect=20,8 at=-112,-56 vel=0,-70 spread=10,24 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
  rect 4 rate=16 rect=20,8 at=-56,-28 vel=0,-70 spread=10,24 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
  rect 4 rate=16 rect=20,8 at=0,0 vel=0,-70 spread=10,24 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
  rect 4 rate=16 rect=20,8 at=56,28 vel=0,-70 spread=10,24 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
  rect 4 rate=16 rect=20,8 at=112,56 vel=0,-70 spread=10,24 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
  rect 3 rate=10 rect=110,40 vel=0,-30 spread=6,10 life=1.0,1.6 size=0.8,1.6 alpha=70,0.2,0.6 color=302020,100808 blend=alpha
effect effects\hell_wall_r.vek time=1 loops=-1
  rect 4 rate=16 rect=20,8 at=-112,56 vel=0,-70 spread=10,24 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
  rect 4 rate=16 rect=20,8 at=-56,28 vel=0,-70 spread=10,24 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
  rect 4 rate=16 rect=20,8 at=0,0 vel=0,-70 spread=10,24 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
  rect 4 rate=16 rect=20,8 at=56,-28 vel=0,-70 spread=10,24 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
  rect 4 rate=16 rect=20,8 at=112,-56 vel=0,-70 spread=10,24 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
  rect 3 rate=10 rect=110,40 vel=0,-30 spread=6,10 life=1.0,1.6 size=0.8,1.6 alpha=70,0.2,0.6 color=302020,100808 blend=alpha
# The antipope's wall crackles along its line: down-right on the screen
# (mirrored), else down-left.
effect effects\pope_wall.vek time=1 loops=-1
  rect 13 rate=14 rect=20,8 at=-112,-56 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF spin=30 blend=add
  rect 7 rate=4 rect=20,30 at=-112,-86 vel=0,-20 spread=20,20 life=0.2,0.4 size=0.7,0.2 alpha=255,0,0.6 color=FFFFFF,C080FF spin=180 blend=add
  rect 13 rate=14 rect=20,8 at=-56,-28 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF spin=30 blend=add
  rect 7 rate=4 rect=20,30 at=-56,-58 vel=0,-20 spread=20,20 life=0.2,0.4 size=0.7,0.2 alpha=255,0,0.6 color=FFFFFF,C080FF spin=180 blend=add
  rect 13 rate=14 rect=20,8 at=0,0 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF spin=30 blend=add
  rect 7 rate=4 rect=20,30 at=0,-30 vel=0,-20 spread=20,20 life=0.2,0.4 size=0.7,0.2 alpha=255,0,0.6 color=FFFFFF,C080FF spin=180 blend=add
  rect 13 rate=14 rect=20,8 at=56,28 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF spin=30 blend=add
  rect 7 rate=4 rect=20,30 at=56,-2 vel=0,-20 spread=20,20 life=0.2,0.4 size=0.7,0.2 alpha=255,0,0.6 color=FFFFFF,C080FF spin=180 blend=add
  rect 13 rate=14 rect=20,8 at=112,56 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF spin=30 blend=add
  rect 7 rate=4 rect=20,30 at=112,26 vel=0,-20 spread=20,20 life=0.2,0.4 size=0.7,0.2 alpha=255,0,0.6 color=FFFFFF,C080FF spin=180 blend=add
  rect 3 rate=10 rect=110,40 vel=0,-30 spread=6,10 life=1.0,1.6 size=0.8,1.6 alpha=60,0.2,0.6 color=302040,100818 blend=alpha
effect effects\pope_wall_r.vek time=1 loops=-1
  rect 13 rate=14 rect=20,8 at=-112,56 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF spin=30 blend=add
  rect 7 rate=4 rect=20,30 at=-112,26 vel=0,-20 spread=20,20 life=0.2,0.4 size=0.7,0.2 alpha=255,0,0.6 color=FFFFFF,C080FF spin=180 blend=add
  rect 13 rate=14 rect=20,8 at=-56,28 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF spin=30 blend=add
  rect 7 rate=4 rect=20,30 at=-56,-2 vel=0,-20 spread=20,20 life=0.2,0.4 size=0.7,0.2 alpha=255,0,0.6 color=FFFFFF,C080FF spin=180 blend=add
  rect 13 rate=14 rect=20,8 at=0,0 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF spin=30 blend=add
  rect 7 rate=4 rect=20,30 at=0,-30 vel=0,-20 spread=20,20 life=0.2,0.4 size=0.7,0.2 alpha=255,0,0.6 color=FFFFFF,C080FF spin=180 blend=add
  rect 13 rate=14 rect=20,8 at=56,-28 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF spin=30 blend=add
  rect 7 rate=4 rect=20,30 at=56,-58 vel=0,-20 spread=20,20 life=0.2,0.4 size=0.7,0.2 alpha=255,0,0.6 color=FFFFFF,C080FF spin=180 blend=add
  rect 13 rate=14 rect=20,8 at=112,-56 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.2,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF spin=30 blend=add
  rect 7 rate=4 rect=20,30 at=112,-86 vel=0,-20 spread=20,20 life=0.2,0.4 size=0.7,0.2 alpha=255,0,0.6 color=FFFFFF,C080FF spin=180 blend=add
  rect 3 rate=10 rect=110,40 vel=0,-30 spread=6,10 life=1.0,1.6 size=0.8,1.6 alpha=60,0.2,0.6 color=302040,100818 blend=alpha
# The whirlwind that takes the hero's cards up, and his lightning's hit.
effect effects\pope_stealingwhirlwind.vek time=2 loops=0
  radial 13 rate=40 window=0,1.4 life=0.6,1.0 speed=0,10 angle=-180,180 dist=20,70 scale=1.4,0.5 gravity=0,-160 size=1.0,2.2 alpha=150,0.2,0.6 color=E0C0FF,6020A0 spin=420 blend=add
  radial 10 rate=24 window=0,1.5 life=0.8,1.3 speed=20,60 angle=-180,180 dist=10,80 scale=1.4,0.5 gravity=0,-120 size=0.8,1.6 alpha=90,0.2,0.6 color=C8B8D8,403050 spin=240 blend=alpha
  radial 7 rate=16 window=0,1.2 life=0.4,0.8 speed=40,120 angle=-60,60 dist=0,40 gravity=0,-200 size=0.7,0.2 alpha=255,0,0.5 color=FFFFFF,FF80FF spin=360 blend=add
effect effects\pope_light_hit.vek time=0.8 loops=0
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=F0C0FF blend=add
  radial 7 burst=14 life=0.2,0.45 speed=100,260 angle=-180,180 dist=0,8 gravity=0,200 size=0.9,0.2 alpha=255,0,0.5 color=FFFFFF,C060FF spin=180 blend=add
  radial 2 burst=10 life=0.2,0.4 speed=150,300 angle=-180,180 scale=1.4,0.6 size=0.8,0.1 alpha=255,0,0.6 color=E0C0FF,8040FF blend=add
# A stolen card taken back: a pink burst.
effect effects\stolen_card_collect.vek time=1.0 loops=0
  radial 7 burst=20 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,-80 size=1.0,0.3 alpha=240,0,0.5 color=FF80D0,C03090 spin=180 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=FFC0F0 blend=add
# A tombstone's pick-up.
effect effects\tombstone_collect.vek time=1.0 loops=0
  radial 7 burst=20 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,-80 size=1.0,0.3 alpha=240,0,0.5 color=FFF0C0,C0A060 spin=180 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=FFF0C0 blend=add

# The game's particle effects, each written as "effects\NAME.vek" through the
# engine's effect writer. They draw the particles of "textures\effects.tex"
# (1 glow, 2 spark, 3 smoke, 4 flame, 5 drop, 6 shard, 7 star, 8 ring,
# 9 bubble, 10 dust, 11 bone chip, 12 streak, 13 swirl), tinted.

# Status looks of creatures, shown by their hierarchies (poison, ice, electric), and the torches' flames.
effect effects\status_poison.vek time=1 loops=-1
  radial 9 rate=8 life=0.6,1.2 speed=15,40 angle=-35,35 dist=0,25 scale=1.4,0.5 gravity=0,-50 size=0.8,1.2 alpha=220,0.2,0.5 color=90FF50,40C020 blend=alpha
  radial 1 burst=1 every=0.33 life=0.8,1.2 speed=0,4 size=3,3 alpha=50,0.3,0.4 color=40FF40 blend=add
effect effects\status_ice.vek time=1 loops=-1
  radial 7 rate=6 life=0.4,0.8 speed=5,15 angle=-180,180 dist=10,35 scale=1.2,1.4 size=0.6,0.1 alpha=255,0.3,0.5 color=E8F8FF,80C0FF spin=90 blend=add
  radial 6 rate=3 life=0.6,1.0 speed=10,30 angle=160,200 dist=5,30 scale=1.2,1.2 gravity=0,60 size=0.7,0.3 alpha=200,0.2,0.5 color=C0E8FF,6090FF spin=120 blend=add
effect effects\status_electric.vek time=1 loops=-1
  radial 12 rate=10 life=0.08,0.15 speed=0,20 angle=-180,180 dist=10,40 scale=1,1.4 size=0.8,0.4 alpha=255,0,0.5 color=E0F0FF,4080FF spin=720 blend=add
  radial 2 rate=14 life=0.1,0.25 speed=60,160 angle=-180,180 dist=5,30 size=0.6,0.1 alpha=255,0,0.5 color=FFFFFF,60A0FF blend=add
effect effects\torch_flame.vek time=1 loops=-1
  radial 4 rate=28 life=0.35,0.6 speed=30,60 angle=-12,12 dist=0,6 scale=1.4,0.6 gravity=0,-60 size=1.2,0.3 alpha=230,0.1,0.5 color=FFE070,FF4010 spin=30 blend=add
  radial 1 burst=1 every=0.2 life=0.8,1.2 speed=0,4 size=3.5,3 alpha=70,0.3,0.4 color=FFA040 at=0,-12 blend=add
  radial 2 rate=5 life=0.8,1.4 speed=40,90 angle=-25,25 gravity=0,-30 size=0.4,0.1 alpha=255,0,0.5 color=FFC040,FF4000 blend=add
  radial 3 rate=3 at=0,-34 life=1.2,2.0 speed=15,30 angle=-15,15 size=0.5,1.4 alpha=50,0.2,0.6 color=403830,202020 spin=30 blend=alpha

# The select screen's glow over the hero of a locked class: dark smoke
# rising about its body, and a few cold motes.
effect effects\character_locked_fx.vek time=1 loops=-1
  radial 3 rate=16 at=-20,-20 life=1.4,2.4 speed=5,15 angle=-40,40 dist=10,60 scale=1,1.6 gravity=0,-15 size=3,5 alpha=120,0.3,0.6 color=201828,080810 spin=20 blend=alpha
  radial 1 rate=6 at=-20,-40 life=0.8,1.4 speed=5,20 angle=-180,180 dist=20,90 scale=1,1.6 gravity=0,-20 size=0.6,0.2 alpha=160,0.2,0.5 color=A0B0FF,304080 blend=add

# Hits.
effect effects\ice_hit.vek time=0.7 loops=0
  radial 6 burst=12 life=0.3,0.6 speed=120,300 angle=-180,180 dist=0,8 scale=1,0.6 gravity=0,300 size=1.1,0.6 alpha=255,0,0.4 color=E8F8FF,80C0FF spin=360 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2,3 alpha=200,0,0.8 color=C0E8FF blend=add
  radial 2 burst=10 life=0.15,0.35 speed=150,350 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFFFFF,80C0FF blend=add
effect effects\critical_hit_fx.vek time=0.6 loops=0
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=3,5 alpha=230,0,0.8 color=FFFFFF blend=add
  radial 7 burst=1 life=0.35,0.35 speed=0,0 size=3,1 alpha=255,0,0.5 color=FFFFFF,FF4020 spin=180 blend=add
  radial 2 burst=20 life=0.15,0.35 speed=200,420 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFE0A0,FF2000 blend=add
effect effects\electric_bolt_hit.vek time=0.5 loops=0
  radial 2 burst=18 life=0.15,0.35 speed=150,350 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFFFFF,4080FF blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2.5,3.5 alpha=200,0,0.8 color=A0C8FF blend=add
  radial 12 burst=6 life=0.1,0.2 speed=0,30 angle=-180,180 dist=0,20 size=1,0.5 alpha=255,0,0.5 color=E0F0FF,4080FF spin=720 blend=add
effect effects\missile_knock_hit_fx.vek time=0.6 loops=0
  radial 3 burst=6 life=0.3,0.6 speed=20,60 angle=-180,180 dist=0,10 scale=1,0.6 gravity=0,-20 size=0.5,1.4 alpha=110,0.1,0.6 color=C8C0B8,706860 spin=40 blend=alpha
  radial 2 burst=8 life=0.15,0.35 speed=150,350 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFFFFF,FFC060 blend=add
effect effects\missile_stun_hit_fx.vek time=0.8 loops=0
  radial 7 burst=6 life=0.4,0.7 speed=40,90 angle=-180,180 size=0.8,0.3 alpha=255,0,0.5 color=FFFF80,FFC000 spin=360 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2.5,3.5 alpha=200,0,0.8 color=FFFFA0 blend=add
effect effects\dung_shield_crush_fx.vek time=0.6 loops=0
  radial 2 burst=20 life=0.15,0.35 speed=150,350 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFFFFF,C0C0C0 gravity=0,400 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2.5,3.5 alpha=200,0,0.8 color=FFFFFF blend=add

# Blood.
effect effects\tombstone_blood.vek time=2 loops=0
  radial 5 burst=16 life=0.35,0.7 speed=70,200 angle=-100,100 dist=0,6 gravity=0,450 size=1.1,0.7 alpha=255,0,0.3 color=B01010,600606 blend=alpha
  radial 5 rate=4 window=0,1.5 life=0.5,0.9 speed=5,20 angle=150,210 dist=0,12 gravity=0,120 size=0.8,0.5 alpha=230,0,0.4 color=900808,500404 blend=alpha

# Deaths: hearts leaving, bones, booms of the death explosions.
effect effects\heart_disperse.vek time=0.8 loops=0
  radial 1 burst=10 life=0.4,0.7 speed=60,160 angle=-180,180 size=0.8,0.1 alpha=255,0,0.5 color=FF4040,A00000 blend=add
  radial 5 burst=6 life=0.35,0.7 speed=40,120 angle=-100,100 dist=0,6 gravity=0,200 size=1.1,0.7 alpha=255,0,0.3 color=FF3030,800000 blend=alpha
effect effects\heart_disperse_green.vek time=0.8 loops=0
  radial 1 burst=10 life=0.4,0.7 speed=60,160 angle=-180,180 size=0.8,0.1 alpha=255,0,0.5 color=60FF40,008000 blend=add
  radial 5 burst=6 life=0.35,0.7 speed=40,120 angle=-100,100 dist=0,6 gravity=0,200 size=1.1,0.7 alpha=255,0,0.3 color=50D030,206010 blend=alpha
effect effects\arachnoleton_bones_death.vek time=1 loops=0
  radial 11 burst=14 life=0.4,0.8 speed=80,220 angle=-120,120 gravity=0,500 size=1.2,1 alpha=255,0,0.2 color=F0E8D8,C8B898 spin=540 blend=alpha
  radial 3 burst=8 life=0.5,1.0 speed=20,60 angle=-180,180 dist=0,10 scale=1,0.6 gravity=0,-20 size=0.5,1.4 alpha=110,0.1,0.6 color=C8C0B8,706860 spin=40 blend=alpha
effect effects\monst_zombie_exp_small.vek time=0.9 loops=0
  radial 5 burst=16 life=0.35,0.7 speed=80,220 angle=-100,100 dist=0,6 gravity=0,450 size=1.1,0.7 alpha=255,0,0.3 color=70C040,304010 blend=alpha
  radial 3 burst=8 life=0.5,1.0 speed=20,60 angle=-180,180 dist=0,10 scale=1,0.6 gravity=0,-20 size=0.5,1.4 alpha=110,0.1,0.6 color=90B060,405020 spin=40 blend=alpha
effect effects\fire_boom.vek time=1.2 loops=0
  radial 4 burst=26 life=0.3,0.7 speed=80,240 angle=-180,180 dist=0,12 scale=1,0.6 gravity=0,-120 size=1.4,0.3 alpha=240,0.05,0.5 color=FFE070,FF3000 spin=60 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=3,5 alpha=200,0,0.8 color=FFC060 blend=add
  radial 3 burst=10 life=0.8,1.4 speed=30,80 angle=-180,180 dist=0,10 scale=1,0.6 gravity=0,-20 size=0.5,1.4 alpha=110,0.1,0.6 color=504030,202020 spin=40 blend=alpha
  radial 2 burst=16 life=0.3,0.7 speed=150,350 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFE080,FF4000 gravity=0,200 blend=add
effect effects\ice_boom.vek time=1.2 loops=0
  radial 6 burst=22 life=0.3,0.6 speed=150,360 angle=-180,180 dist=0,8 scale=1,0.6 gravity=0,300 size=1.1,0.6 alpha=255,0,0.4 color=E8F8FF,80C0FF spin=360 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=3,5 alpha=200,0,0.8 color=C0E8FF blend=add
  radial 3 burst=10 life=0.6,1.2 speed=20,70 angle=-180,180 size=0.6,1.6 alpha=90,0.1,0.6 color=E0F4FF,A0C8E8 spin=40 blend=alpha
  radial 8 burst=1 life=0.4,0.4 speed=0,0 size=1,5 alpha=220,0,0.7 color=A0D8FF blend=add
effect effects\fire_boom_s.vek time=0.8 loops=0
  radial 4 burst=12 life=0.3,0.6 speed=60,170 angle=-180,180 dist=0,8 scale=1,0.6 gravity=0,-120 size=1.2,0.3 alpha=240,0.05,0.5 color=FFE070,FF3000 spin=60 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2.5,3.5 alpha=200,0,0.8 color=FFC060 blend=add
  radial 2 burst=8 life=0.3,0.6 speed=120,260 angle=-180,180 size=0.9,0.2 alpha=255,0,0.6 color=FFE080,FF4000 gravity=0,200 blend=add
effect effects\ice_boom_s.vek time=0.8 loops=0
  radial 6 burst=10 life=0.3,0.6 speed=90,220 angle=-180,180 dist=0,8 scale=1,0.6 gravity=0,300 size=1.1,0.6 alpha=255,0,0.4 color=E8F8FF,80C0FF spin=360 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2.5,3.5 alpha=200,0,0.8 color=C0E8FF blend=add
  radial 8 burst=1 life=0.4,0.4 speed=0,0 size=0.8,3 alpha=220,0,0.7 color=A0D8FF blend=add
effect effects\toxic_boom.vek time=1.3 loops=0
  radial 3 burst=16 life=0.8,1.4 speed=40,120 angle=-180,180 dist=0,20 scale=1,0.6 size=0.8,2.2 alpha=150,0.1,0.6 color=80E040,305010 spin=40 blend=alpha
  radial 9 burst=14 life=0.5,1.0 speed=60,160 angle=-180,180 gravity=0,-40 size=1,0.6 alpha=255,0,0.5 color=A0FF60,40A020 blend=alpha
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=3,5 alpha=150,0,0.8 color=80FF40 blend=add
effect effects\toxic_boom_s.vek time=0.9 loops=0
  radial 3 burst=8 life=0.6,1.0 speed=30,80 angle=-180,180 size=0.6,1.5 alpha=140,0.1,0.6 color=80E040,305010 spin=40 blend=alpha
  radial 9 burst=8 life=0.4,0.8 speed=40,110 angle=-180,180 size=0.9,0.6 alpha=255,0,0.5 color=A0FF60,40A020 blend=alpha
effect effects\elemental_boom.vek time=1.3 loops=0
  radial 4 burst=14 life=0.3,0.7 speed=80,240 angle=-180,180 dist=0,12 scale=1,0.6 gravity=0,-120 size=1.4,0.3 alpha=240,0.05,0.5 color=FFE070,FF3000 spin=60 blend=add
  radial 6 burst=12 life=0.3,0.6 speed=120,300 angle=-180,180 dist=0,8 scale=1,0.6 gravity=0,300 size=1.1,0.6 alpha=255,0,0.4 color=E8F8FF,80C0FF spin=360 blend=add
  radial 9 burst=10 life=0.5,1.0 speed=60,160 angle=-180,180 size=1,0.6 alpha=255,0,0.5 color=A0FF60,40A020 blend=alpha
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=3,5 alpha=200,0,0.8 color=FFFFFF blend=add
effect effects\elemental_boom_s.vek time=0.9 loops=0
  radial 4 burst=8 life=0.3,0.7 speed=60,160 angle=-180,180 dist=0,12 scale=1,0.6 gravity=0,-120 size=1.4,0.3 alpha=240,0.05,0.5 color=FFE070,FF3000 spin=60 blend=add
  radial 6 burst=6 life=0.3,0.6 speed=80,200 angle=-180,180 dist=0,8 scale=1,0.6 gravity=0,300 size=1.1,0.6 alpha=255,0,0.4 color=E8F8FF,80C0FF spin=360 blend=add
  radial 9 burst=6 life=0.4,0.8 speed=40,110 angle=-180,180 size=0.9,0.6 alpha=255,0,0.5 color=A0FF60,40A020 blend=alpha
effect effects\golem_death.vek time=1 loops=0
  radial 3 burst=12 life=0.5,1.0 speed=40,120 angle=-180,180 dist=0,10 scale=1,0.6 gravity=0,-20 size=0.5,1.4 alpha=110,0.1,0.6 color=C8C0B8,706860 spin=40 blend=alpha
  radial 11 burst=10 life=0.4,0.8 speed=80,200 angle=-120,120 gravity=0,500 size=1.4,1.2 alpha=255,0,0.2 color=A09888,605850 spin=360 blend=alpha

# Dust and debris.
effect effects\charge_dust.vek time=1 loops=-1
  radial 3 rate=18 life=0.5,0.9 speed=10,40 angle=-180,180 dist=0,20 scale=1.4,0.6 gravity=0,-15 size=0.5,1.3 alpha=90,0.1,0.6 color=B8A890,706050 spin=40 blend=alpha
# Dust glimmering in the light of a closet, drifting up slowly over a soft
# pale glow; a few motes and the glow show from the first frame.
effect effects\dung_dust_motes.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=1.6,2.0 speed=0,2 dist=0,6 size=2.4,2.4 alpha=36,0.3,0.4 color=FFE0B8 blend=add
  radial 1 rate=4 life=2.5,4.0 speed=3,10 angle=-180,180 dist=0,40 scale=0.6,0.3 gravity=0,-4 size=0.4,0.8 alpha=140,0.3,0.5 color=FFE8C0,C0A070 blend=add
  radial 1 burst=5 life=2.5,4.0 speed=3,10 angle=-180,180 dist=0,40 scale=0.6,0.3 gravity=0,-4 size=0.5,0.8 alpha=140,0.05,0.5 color=FFE8C0,C0A070 blend=add
effect effects\earthshake_fx.vek time=2 loops=0
  rect 10 name=es_dust rate=40 window=0,1 rect=90,10 vel=0,140 spread=20,50 life=1.0,2.0 gravity=0,60 size=0.8,0.4 alpha=200,0.1,0.4 color=C8B8A0,807060 blend=alpha
  rect 3 rate=6 window=0,1 rect=90,10 vel=0,80 spread=10,20 life=1.0,1.6 size=0.6,1.2 alpha=70,0.2,0.5 color=B0A090,706050 spin=30 blend=alpha
effect effects\earthshake_debris.vek time=1 loops=0
  radial 11 burst=4 life=0.4,0.7 speed=40,120 angle=-70,70 gravity=0,400 size=1,1 alpha=255,0,0.2 color=A09078,605040 spin=360 blend=alpha
  radial 3 burst=4 life=0.4,0.8 speed=10,30 angle=-180,180 dist=0,10 scale=1,0.6 gravity=0,-20 size=0.5,1.4 alpha=110,0.1,0.6 color=C8C0B8,706860 spin=40 blend=alpha

# Fire: flames, bursts, embers and glows, and their arch variants (blue and violet).
effect effects\fire.vek time=1.5 loops=0
  radial 4 rate=24 window=0,1.1 life=0.3,0.6 speed=20,50 angle=-20,20 dist=0,14 scale=1.4,0.5 gravity=0,-70 size=1.2,0.3 alpha=230,0.1,0.5 color=FFE070,FF3000 spin=30 blend=add
  radial 1 burst=1 every=0.25 life=0.8,1.2 speed=0,4 size=3,3 alpha=60,0.3,0.4 color=FF8030 blend=add
effect effects\fire_arch.vek time=1.5 loops=0
  radial 4 rate=24 window=0,1.1 life=0.3,0.6 speed=20,50 angle=-20,20 dist=0,14 scale=1.4,0.5 gravity=0,-70 size=1.2,0.3 alpha=230,0.1,0.5 color=C0A0FF,4020FF spin=30 blend=add
  radial 1 burst=1 every=0.25 life=0.8,1.2 speed=0,4 size=3,3 alpha=60,0.3,0.4 color=8040FF blend=add
effect effects\fire_exp_fx.vek time=0.9 loops=0
  radial 4 burst=16 life=0.3,0.7 speed=60,180 angle=-180,180 dist=0,12 scale=1,0.6 gravity=0,-120 size=1.4,0.3 alpha=240,0.05,0.5 color=FFE070,FF3000 spin=60 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2.5,3.5 alpha=200,0,0.8 color=FFC060 blend=add
  radial 2 burst=10 life=0.15,0.35 speed=150,350 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFE080,FF4000 gravity=0,200 blend=add
effect effects\fire_exp_fx_arch.vek time=0.9 loops=0
  radial 4 burst=16 life=0.3,0.7 speed=60,180 angle=-180,180 dist=0,12 scale=1,0.6 gravity=0,-120 size=1.4,0.3 alpha=240,0.05,0.5 color=C0A0FF,4020FF spin=60 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2.5,3.5 alpha=200,0,0.8 color=A080FF blend=add
  radial 2 burst=10 life=0.15,0.35 speed=150,350 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=E0D0FF,6040FF gravity=0,200 blend=add
effect effects\fire_atmos_fx.vek time=1.5 loops=0
  radial 2 rate=5 window=0,1 life=0.8,1.4 speed=20,60 angle=-30,30 dist=0,30 gravity=0,-40 size=0.5,0.1 alpha=160,0.1,0.5 color=FFC040,FF4000 blend=add
  radial 1 burst=1 every=0.5 life=0.8,1.2 speed=0,4 size=3,3 alpha=16,0.3,0.4 color=FF6020 blend=add
effect effects\fire_atmos_fx_arch.vek time=1.5 loops=0
  radial 2 rate=5 window=0,1 life=0.8,1.4 speed=20,60 angle=-30,30 dist=0,30 gravity=0,-40 size=0.5,0.1 alpha=160,0.1,0.5 color=D0B0FF,6030FF blend=add
  radial 1 burst=1 every=0.5 life=0.8,1.2 speed=0,4 size=3,3 alpha=16,0.3,0.4 color=6030FF blend=add
effect effects\fire_glow_short.vek time=0.8 loops=0
  radial 1 burst=1 life=0.5,0.8 speed=0,5 size=2.5,3 alpha=40,0.2,0.6 color=FF7020 blend=add
effect effects\fire_glow_short_arch.vek time=0.8 loops=0
  radial 1 burst=1 life=0.5,0.8 speed=0,5 size=2.5,3 alpha=40,0.2,0.6 color=7040FF blend=add

# Poison.
effect effects\poison_init.vek time=0.9 loops=0
  radial 9 burst=12 life=0.4,0.9 speed=30,90 angle=-180,180 dist=0,20 gravity=0,-60 size=1,0.6 alpha=255,0,0.5 color=A0FF60,40A020 blend=alpha
  radial 3 burst=6 life=0.5,0.9 speed=10,40 angle=-180,180 size=0.6,1.3 alpha=100,0.1,0.6 color=80D040,305010 spin=40 blend=alpha
effect effects\turn_poison_fx.vek time=1 loops=0
  radial 13 burst=2 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=80FF40 spin=540 blend=add
  radial 9 burst=10 life=0.5,0.9 speed=20,70 angle=-180,180 dist=10,30 gravity=0,-60 size=1,0.5 alpha=255,0,0.5 color=A0FF60,40A020 blend=alpha

# Teleports and portals.
effect effects\teleport_appear.vek time=1 loops=0
  radial 12 burst=24 life=0.5,1.0 speed=60,160 angle=-8,8 dist=0,30 scale=1.4,0.4 size=1,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF blend=add
  radial 13 burst=3 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=C080FF spin=540 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2,4 alpha=200,0,0.8 color=E0C0FF blend=add
effect effects\teleport_disappear.vek time=1 loops=0
  radial 12 burst=24 life=0.5,1.0 speed=60,160 angle=-8,8 dist=0,30 scale=1.4,0.4 size=1,0.3 alpha=230,0.1,0.5 color=E0C0FF,8040FF blend=add
  radial 13 burst=3 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=C080FF spin=-540 blend=add
  radial 2 burst=16 life=0.3,0.6 speed=60,160 angle=-180,180 size=0.6,0.1 alpha=255,0,0.5 color=FFFFFF,A060FF blend=add
effect effects\teleport_appear_blaze.vek time=1 loops=0
  radial 12 burst=24 life=0.5,1.0 speed=60,160 angle=-8,8 dist=0,30 scale=1.4,0.4 size=1,0.3 alpha=230,0.1,0.5 color=FFD080,FF4000 blend=add
  radial 13 burst=3 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=FF8030 spin=540 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2,4 alpha=200,0,0.8 color=FF8030 blend=add
effect effects\teleport_disappear_blaze.vek time=1 loops=0
  radial 12 burst=24 life=0.5,1.0 speed=60,160 angle=-8,8 dist=0,30 scale=1.4,0.4 size=1,0.3 alpha=230,0.1,0.5 color=FFD080,FF4000 blend=add
  radial 13 burst=3 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=FF8030 spin=-540 blend=add
  radial 2 burst=16 life=0.3,0.6 speed=60,160 angle=-180,180 size=0.6,0.1 alpha=255,0,0.5 color=FFFFFF,FF4000 blend=add
effect effects\teleport_appear_freeze.vek time=1 loops=0
  radial 12 burst=24 life=0.5,1.0 speed=60,160 angle=-8,8 dist=0,30 scale=1.4,0.4 size=1,0.3 alpha=230,0.1,0.5 color=E0F8FF,4090FF blend=add
  radial 13 burst=3 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=A0D8FF spin=540 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2,4 alpha=200,0,0.8 color=A0D8FF blend=add
effect effects\teleport_disappear_freeze.vek time=1 loops=0
  radial 12 burst=24 life=0.5,1.0 speed=60,160 angle=-8,8 dist=0,30 scale=1.4,0.4 size=1,0.3 alpha=230,0.1,0.5 color=E0F8FF,4090FF blend=add
  radial 13 burst=3 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=A0D8FF spin=-540 blend=add
  radial 2 burst=16 life=0.3,0.6 speed=60,160 angle=-180,180 size=0.6,0.1 alpha=255,0,0.5 color=FFFFFF,4090FF blend=add
effect effects\teleport_appear_poison.vek time=1 loops=0
  radial 12 burst=24 life=0.5,1.0 speed=60,160 angle=-8,8 dist=0,30 scale=1.4,0.4 size=1,0.3 alpha=230,0.1,0.5 color=C0FF80,40A020 blend=add
  radial 13 burst=3 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=80FF40 spin=540 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2,4 alpha=200,0,0.8 color=80FF40 blend=add
effect effects\teleport_disappear_poison.vek time=1 loops=0
  radial 12 burst=24 life=0.5,1.0 speed=60,160 angle=-8,8 dist=0,30 scale=1.4,0.4 size=1,0.3 alpha=230,0.1,0.5 color=C0FF80,40A020 blend=add
  radial 13 burst=3 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=80FF40 spin=-540 blend=add
  radial 2 burst=16 life=0.3,0.6 speed=60,160 angle=-180,180 size=0.6,0.1 alpha=255,0,0.5 color=FFFFFF,40A020 blend=add
effect effects\town_portal_appear.vek time=1.2 loops=0
  radial 8 burst=1 life=0.6,0.6 speed=0,0 size=0.5,5 alpha=220,0,0.7 color=80B0FF blend=add
  radial 12 burst=30 life=0.5,1.0 speed=60,160 angle=-8,8 dist=0,30 scale=1.4,0.4 size=1,0.3 alpha=230,0.1,0.5 color=C0E0FF,4080FF blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=3,5 alpha=200,0,0.8 color=A0C8FF blend=add
effect effects\town_portal_still.vek time=1 loops=-1
  radial 12 rate=20 life=0.6,1.0 speed=40,90 angle=-6,6 dist=0,40 scale=1.5,0.5 size=1,0.3 alpha=200,0.2,0.5 color=C0E0FF,4080FF blend=add
  radial 13 rate=2 life=1.0,1.4 speed=0,4 size=2.5,3 alpha=150,0.2,0.5 color=80B0FF spin=240 blend=add
  radial 1 burst=1 every=0.33 life=0.8,1.2 speed=0,4 size=5,5 alpha=60,0.3,0.4 color=4080FF blend=add
effect effects\town_portal_disappear.vek time=1 loops=0
  radial 13 burst=4 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=80B0FF spin=-720 blend=add
  radial 2 burst=24 life=0.3,0.7 speed=80,200 angle=-180,180 size=0.7,0.1 alpha=255,0,0.5 color=FFFFFF,4080FF blend=add
effect effects\erectus_glow.vek time=1 loops=-1
  radial 1 burst=1 every=0.33 life=0.8,1.2 speed=0,4 size=5,5 alpha=70,0.3,0.4 color=FF9040 blend=add
  radial 2 rate=6 life=0.8,1.4 speed=15,40 angle=-35,35 dist=0,40 scale=1.4,0.5 gravity=0,-50 size=0.8,0.2 alpha=230,0.2,0.5 color=FFD080,FF6000 blend=add
effect effects\erectus_portal_fx.vek time=1 loops=-1
  radial 13 rate=2 life=1.0,1.4 speed=0,4 size=3,3.5 alpha=160,0.2,0.5 color=FF9040 spin=240 blend=add
  radial 2 rate=16 life=0.5,0.9 speed=20,60 angle=-180,180 dist=10,50 size=0.6,0.1 alpha=255,0.1,0.5 color=FFE0A0,FF6000 blend=add
effect effects\erectus_portal_backdrop_fx.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.8,1.2 speed=0,4 size=7,7 alpha=50,0.3,0.4 color=FF6020 blend=add
effect effects\erectus_glow_back.vek time=1 loops=-1
  radial 1 burst=1 every=0.4 life=0.9,1.3 speed=0,4 size=9,9 alpha=45,0.3,0.4 color=FFB060 blend=add
  radial 10 rate=5 life=1.2,2.0 speed=10,30 angle=-60,60 dist=20,120 scale=1.6,0.6 gravity=0,-20 size=1,2 alpha=90,0.2,0.6 color=D0C0A0,807060 blend=alpha
effect effects\erectus_big_burn_fx.vek time=1 loops=-1
  radial 4 rate=60 life=0.5,0.9 speed=60,160 angle=-20,20 dist=0,90 scale=1.6,0.4 gravity=0,-120 size=2.2,0.6 alpha=240,0.1,0.5 color=FFE070,FF3000 spin=40 blend=add
  radial 1 burst=1 every=0.25 life=0.6,0.9 speed=0,4 size=8,8 alpha=90,0.2,0.4 color=FF8030 blend=add
  radial 3 rate=10 at=0,-160 life=1.2,2.0 speed=20,50 angle=-20,20 dist=0,60 size=1.5,4 alpha=70,0.2,0.6 color=403020,101010 spin=30 blend=alpha

# Level-up: the column of light round the hero, the floor ring and the new rank's burst.
effect effects\levelup_player_basic.vek time=1 loops=-1
  radial 12 rate=26 life=0.6,1.0 speed=80,160 angle=-6,6 dist=0,36 scale=1.5,0.4 size=1.2,0.3 alpha=230,0.1,0.5 color=FFF0C0,FFB040 blend=add
  radial 7 rate=6 life=0.5,0.9 speed=20,60 angle=-40,40 dist=10,40 size=0.8,0.1 alpha=255,0.1,0.5 color=FFFFFF,FFD060 spin=180 blend=add
effect effects\levelup_floor_fx.vek time=1 loops=-1
  radial 8 burst=1 every=0.33 life=0.8,0.8 speed=0,0 scale=1,0.5 size=1,6 alpha=200,0.1,0.6 color=FFD060,FF8000 blend=add
  radial 2 rate=30 life=0.4,0.8 speed=10,30 angle=-180,180 dist=40,90 scale=1,0.5 gravity=0,-50 size=0.6,0.1 alpha=255,0.1,0.5 color=FFF0C0,FFB040 blend=add
effect effects\levelup_new_rank_fx.vek time=1.2 loops=0
  radial 1 burst=1 life=0.4,0.5 speed=0,0 size=4,7 alpha=230,0,0.8 color=FFF0C0 blend=add
  radial 2 burst=40 life=0.4,0.9 speed=200,480 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFFFFF,FFC040 blend=add
  radial 7 burst=10 life=0.5,1.0 speed=60,180 angle=-180,180 size=1.2,0.2 alpha=255,0,0.5 color=FFFFFF,FFD060 spin=360 blend=add

# The volumetric light that glows on a monster given a bone shield or turned
# poisonous (the light tints it): motes rising over a soft glow, and the
# inverted one's sinking.
effect effects\dung_volumetric.vek time=1 loops=-1
  radial 1 rate=3 life=0.8,1.2 speed=0,4 size=2.5,3 alpha=60,0.3,0.4 color=FFF0D0 at=0,-30 blend=add
  radial 7 rate=6 life=0.6,1.0 speed=30,60 angle=-10,10 dist=0,20 gravity=0,-40 size=0.4,0.1 alpha=200,0.2,0.5 color=FFFFFF,FFE8A0 blend=add
effect effects\dung_volumetric_inv.vek time=1 loops=-1
  radial 1 rate=3 life=0.8,1.2 speed=0,4 size=2.5,3 alpha=60,0.3,0.4 color=FFF0D0 at=0,-30 blend=add
  radial 7 rate=6 life=0.6,1.0 speed=30,60 angle=170,190 dist=0,20 gravity=0,40 size=0.4,0.1 alpha=200,0.2,0.5 color=FFFFFF,FFE8A0 at=0,-60 blend=add

# The hero's heal, cast, dispels and shields.
effect effects\dung_char_heal_small_fx.vek time=1 loops=0
  radial 1 burst=14 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=FF8080,FF2020 blend=add
  radial 7 burst=5 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=FFFFFF,FF6060 spin=180 blend=add
# Potions drunk, by level: rising hearts of red (health), blue (mana) or both (rejuvenation).
effect effects\dung_char_heal_1_fx.vek time=1.2 loops=0
  radial 1 burst=18 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=FF8080,FF2020 blend=add
  radial 1 burst=1 life=0.5,0.6 speed=0,0 size=3,4 alpha=120,0.1,0.6 color=FF6060 blend=add
effect effects\dung_char_heal_2_fx.vek time=1.2 loops=0
  radial 1 burst=26 life=0.6,1.2 speed=40,110 angle=-60,60 dist=0,35 scale=1.4,0.6 gravity=0,-60 size=1,0.2 alpha=255,0.1,0.5 color=FF8080,FF2020 blend=add
  radial 7 burst=6 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=FFFFFF,FF6060 spin=180 blend=add
  radial 1 burst=1 life=0.5,0.6 speed=0,0 size=3.5,4.5 alpha=140,0.1,0.6 color=FF6060 blend=add
effect effects\dung_char_heal_3_fx.vek time=1.4 loops=0
  radial 1 burst=36 life=0.7,1.3 speed=50,130 angle=-70,70 dist=0,40 scale=1.4,0.6 gravity=0,-60 size=1.1,0.2 alpha=255,0.1,0.5 color=FFA0A0,FF2020 blend=add
  radial 7 burst=10 life=0.6,1.2 speed=30,100 angle=-70,70 dist=0,35 scale=1.4,0.6 gravity=0,-60 size=1,0.2 alpha=255,0.1,0.5 color=FFFFFF,FF6060 spin=180 blend=add
  radial 8 burst=1 life=0.5,0.5 speed=0,0 size=1,4 alpha=200,0,0.7 color=FF8080 blend=add
effect effects\dung_char_mana_small_fx.vek time=1 loops=0
  radial 1 burst=14 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=80A0FF,2040FF blend=add
  radial 7 burst=5 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=FFFFFF,6080FF spin=180 blend=add
effect effects\dung_char_mana_1_fx.vek time=1.2 loops=0
  radial 1 burst=18 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=80A0FF,2040FF blend=add
  radial 1 burst=1 life=0.5,0.6 speed=0,0 size=3,4 alpha=120,0.1,0.6 color=6080FF blend=add
effect effects\dung_char_mana_2_fx.vek time=1.2 loops=0
  radial 1 burst=26 life=0.6,1.2 speed=40,110 angle=-60,60 dist=0,35 scale=1.4,0.6 gravity=0,-60 size=1,0.2 alpha=255,0.1,0.5 color=80A0FF,2040FF blend=add
  radial 7 burst=6 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=FFFFFF,6080FF spin=180 blend=add
  radial 1 burst=1 life=0.5,0.6 speed=0,0 size=3.5,4.5 alpha=140,0.1,0.6 color=6080FF blend=add
effect effects\dung_char_mana_3_fx.vek time=1.4 loops=0
  radial 1 burst=36 life=0.7,1.3 speed=50,130 angle=-70,70 dist=0,40 scale=1.4,0.6 gravity=0,-60 size=1.1,0.2 alpha=255,0.1,0.5 color=A0C0FF,2040FF blend=add
  radial 7 burst=10 life=0.6,1.2 speed=30,100 angle=-70,70 dist=0,35 scale=1.4,0.6 gravity=0,-60 size=1,0.2 alpha=255,0.1,0.5 color=FFFFFF,6080FF spin=180 blend=add
  radial 8 burst=1 life=0.5,0.5 speed=0,0 size=1,4 alpha=200,0,0.7 color=80A0FF blend=add
effect effects\dung_char_rejuv_1_fx.vek time=1.2 loops=0
  radial 1 burst=10 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=FF8080,FF2020 blend=add
  radial 1 burst=10 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=80A0FF,2040FF blend=add
effect effects\dung_char_rejuv_2_fx.vek time=1.2 loops=0
  radial 1 burst=14 life=0.6,1.2 speed=40,110 angle=-60,60 dist=0,35 scale=1.4,0.6 gravity=0,-60 size=1,0.2 alpha=255,0.1,0.5 color=FF8080,FF2020 blend=add
  radial 1 burst=14 life=0.6,1.2 speed=40,110 angle=-60,60 dist=0,35 scale=1.4,0.6 gravity=0,-60 size=1,0.2 alpha=255,0.1,0.5 color=80A0FF,2040FF blend=add
  radial 7 burst=6 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=FFFFFF,C080FF spin=180 blend=add
effect effects\dung_char_rejuv_3_fx.vek time=1.4 loops=0
  radial 1 burst=20 life=0.7,1.3 speed=50,130 angle=-70,70 dist=0,40 scale=1.4,0.6 gravity=0,-60 size=1.1,0.2 alpha=255,0.1,0.5 color=FFA0A0,FF2020 blend=add
  radial 1 burst=20 life=0.7,1.3 speed=50,130 angle=-70,70 dist=0,40 scale=1.4,0.6 gravity=0,-60 size=1.1,0.2 alpha=255,0.1,0.5 color=A0C0FF,2040FF blend=add
  radial 8 burst=1 life=0.5,0.5 speed=0,0 size=1,4 alpha=200,0,0.7 color=E0A0FF blend=add
effect effects\dung_char_cast_fx.vek time=0.9 loops=0
  radial 2 burst=18 life=0.6,1.1 speed=60,140 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=E0C0FF,6040FF blend=add
  radial 13 burst=2 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=A080FF spin=540 blend=add
effect effects\skill_dispell.vek time=0.8 loops=0
  radial 8 burst=1 life=0.4,0.4 speed=0,0 size=1,4 alpha=220,0,0.7 color=C080FF blend=add
  radial 2 burst=20 life=0.3,0.6 speed=100,240 angle=-180,180 size=0.7,0.1 alpha=255,0,0.5 color=FFFFFF,A040FF blend=add
# Summoning sparks by the colour of the monster they bring ("spark" of the
# monsters table; 1 also for bosses): the flying spark, and the burst on the
# floor where the monster comes out.
effect effects\summon_spark_1.vek time=1 loops=-1
  radial 1 rate=12 life=0.25,0.35 speed=0,6 size=1.6,0.8 alpha=230,0.1,0.5 color=FFE0FF,C040FF blend=add
  radial 2 rate=40 life=0.3,0.6 speed=10,50 angle=-180,180 gravity=0,40 size=0.7,0.1 alpha=255,0,0.5 color=FFFFFF,A040FF blend=add
  radial 7 rate=4 life=0.3,0.5 speed=0,10 size=0.9,0.2 alpha=255,0.1,0.5 color=FFFFFF,E080FF spin=360 blend=add
effect effects\summon_spark_exp_1.vek time=1 loops=0
  radial 8 burst=1 life=0.6,0.6 speed=0,0 scale=1,0.5 size=1,7 alpha=230,0,0.7 color=C040FF blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=3,5 alpha=220,0,0.8 color=FFE0FF blend=add
  radial 2 burst=24 life=0.4,0.8 speed=60,200 angle=-180,180 scale=1,0.5 gravity=0,-40 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,A040FF blend=add
  radial 3 burst=6 life=0.8,1.2 speed=10,40 angle=-180,180 dist=5,25 scale=1,0.5 gravity=0,-20 size=1.5,3 alpha=90,0.1,0.6 color=A040FF,202020 spin=30 blend=alpha
effect effects\summon_spark_2.vek time=1 loops=-1
  radial 1 rate=12 life=0.25,0.35 speed=0,6 size=1.6,0.8 alpha=230,0.1,0.5 color=FFF0C0,FF6020 blend=add
  radial 2 rate=40 life=0.3,0.6 speed=10,50 angle=-180,180 gravity=0,40 size=0.7,0.1 alpha=255,0,0.5 color=FFFFFF,FF3000 blend=add
  radial 7 rate=4 life=0.3,0.5 speed=0,10 size=0.9,0.2 alpha=255,0.1,0.5 color=FFFFFF,FFB040 spin=360 blend=add
effect effects\summon_spark_exp_2.vek time=1 loops=0
  radial 8 burst=1 life=0.6,0.6 speed=0,0 scale=1,0.5 size=1,7 alpha=230,0,0.7 color=FF6020 blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=3,5 alpha=220,0,0.8 color=FFF0C0 blend=add
  radial 2 burst=24 life=0.4,0.8 speed=60,200 angle=-180,180 scale=1,0.5 gravity=0,-40 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FF3000 blend=add
  radial 3 burst=6 life=0.8,1.2 speed=10,40 angle=-180,180 dist=5,25 scale=1,0.5 gravity=0,-20 size=1.5,3 alpha=90,0.1,0.6 color=FF3000,202020 spin=30 blend=alpha
effect effects\summon_spark_3.vek time=1 loops=-1
  radial 1 rate=12 life=0.25,0.35 speed=0,6 size=1.6,0.8 alpha=230,0.1,0.5 color=F0FFC0,80C020 blend=add
  radial 2 rate=40 life=0.3,0.6 speed=10,50 angle=-180,180 gravity=0,40 size=0.7,0.1 alpha=255,0,0.5 color=FFFFFF,409010 blend=add
  radial 7 rate=4 life=0.3,0.5 speed=0,10 size=0.9,0.2 alpha=255,0.1,0.5 color=FFFFFF,C0F060 spin=360 blend=add
effect effects\summon_spark_exp_3.vek time=1 loops=0
  radial 8 burst=1 life=0.6,0.6 speed=0,0 scale=1,0.5 size=1,7 alpha=230,0,0.7 color=80C020 blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=3,5 alpha=220,0,0.8 color=F0FFC0 blend=add
  radial 2 burst=24 life=0.4,0.8 speed=60,200 angle=-180,180 scale=1,0.5 gravity=0,-40 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,409010 blend=add
  radial 3 burst=6 life=0.8,1.2 speed=10,40 angle=-180,180 dist=5,25 scale=1,0.5 gravity=0,-20 size=1.5,3 alpha=90,0.1,0.6 color=409010,202020 spin=30 blend=alpha
effect effects\skill_appear.vek time=0.5 loops=0
  radial 2 burst=12 life=0.2,0.4 speed=40,110 angle=-180,180 size=0.6,0.1 alpha=230,0,0.5 color=FFFFFF,FF8060 blend=add
effect effects\skill_complete.vek time=0.6 loops=0
  radial 8 burst=1 life=0.3,0.3 speed=0,0 size=1,3 alpha=220,0,0.7 color=FF6040 blend=add
  radial 2 burst=18 life=0.3,0.5 speed=90,200 angle=-180,180 size=0.7,0.1 alpha=255,0,0.5 color=FFFFFF,FF4020 blend=add
effect effects\skill_dispell_lightning.vek time=0.8 loops=0
  radial 8 burst=1 life=0.4,0.4 speed=0,0 size=1,4 alpha=220,0,0.7 color=80C0FF blend=add
  radial 2 burst=20 life=0.3,0.6 speed=100,240 angle=-180,180 size=0.7,0.1 alpha=255,0,0.5 color=FFFFFF,4080FF blend=add
effect effects\skill_dispell_during.vek time=1 loops=-1
  radial 13 rate=3 life=0.6,0.8 speed=0,4 size=1.5,2.5 alpha=200,0.2,0.5 color=C080FF spin=540 blend=add
  radial 2 rate=14 life=0.6,1.2 speed=15,40 angle=-35,35 dist=0,25 scale=1.4,0.5 gravity=0,-50 size=0.8,0.2 alpha=230,0.2,0.5 color=E0C0FF,8040FF blend=add
effect effects\mana_burn_fx.vek time=1 loops=0
  radial 13 burst=3 life=0.5,0.8 speed=0,5 size=2,1 alpha=220,0.1,0.5 color=4060FF spin=-540 blend=add
  radial 2 burst=20 life=0.4,0.8 speed=20,80 angle=-180,180 dist=10,40 gravity=0,80 size=0.7,0.1 alpha=255,0,0.5 color=C0D0FF,2040FF blend=add
effect effects\dung_mshield_aura.vek time=1 loops=-1
  radial 8 burst=1 every=0.5 life=0.9,0.9 speed=0,0 size=3,3.6 alpha=120,0.3,0.5 color=80B0FF blend=add
  radial 7 rate=4 life=0.6,1.2 speed=15,40 angle=-35,35 dist=20,40 scale=1.4,0.5 gravity=0,-50 size=0.8,0.2 alpha=230,0.2,0.5 color=E0F0FF,4080FF spin=120 blend=add
effect effects\dung_mshield_appear.vek time=0.8 loops=0
  radial 8 burst=1 life=0.4,0.4 speed=0,0 size=4,2 alpha=220,0,0.7 color=80B0FF blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=3,4 alpha=200,0,0.8 color=A0C8FF blend=add
effect effects\dung_mshield_break.vek time=0.9 loops=0
  radial 6 burst=16 life=0.3,0.6 speed=120,300 angle=-180,180 dist=0,8 scale=1,0.6 gravity=0,300 size=1.1,0.6 alpha=255,0,0.4 color=E0F0FF,4080FF spin=360 blend=add
  radial 8 burst=1 life=0.4,0.4 speed=0,0 size=3,6 alpha=220,0,0.7 color=80B0FF blend=add
effect effects\disarmor_shield_fx.vek time=0.8 loops=0
  radial 2 burst=16 life=0.15,0.35 speed=150,350 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFFFFF,FFC040 blend=add
  radial 8 burst=1 life=0.4,0.4 speed=0,0 size=1,4 alpha=220,0,0.7 color=FFC060 blend=add
effect effects\give_bone_shield_mechanic.vek time=1 loops=0
  radial 11 burst=12 life=0.6,1.0 speed=30,80 angle=-180,180 dist=20,40 gravity=0,-20 size=1,0.8 alpha=255,0.1,0.3 color=F0E8D8,C8B898 spin=540 blend=alpha
  radial 13 burst=2 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=220,0.1,0.5 color=F0E8D8 spin=540 blend=add
effect effects\give_bone_shield_mechanic_sparkles.vek time=1 loops=0
  radial 7 burst=8 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=FFFFFF,E0D0B0 spin=240 blend=add
effect effects\invisibility_front.vek time=1 loops=-1
  radial 1 rate=6 life=0.6,1.2 speed=15,40 angle=-35,35 dist=0,35 scale=1.4,0.5 gravity=0,-50 size=0.8,0.2 alpha=120,0.2,0.5 color=C0E0FF,6090C0 blend=add
effect effects\invisibility_back.vek time=1 loops=-1
  radial 1 burst=1 every=0.5 life=0.8,1.2 speed=0,4 size=3,4 alpha=50,0.3,0.4 color=6090C0 blend=add
effect effects\state_archer_viper_floor.vek time=1 loops=-1
  radial 2 rate=18 life=0.4,0.8 speed=5,20 angle=-180,180 dist=20,70 scale=1,0.45 size=0.6,0.1 alpha=255,0.1,0.5 color=A0FF60,30A020 blend=add
  radial 8 burst=1 every=0.7 life=1,1 speed=0,0 scale=1,0.45 size=4,4.4 alpha=120,0.3,0.4 color=60E030 blend=add
effect effects\antidote_appear_fx.vek time=0.9 loops=0
  radial 9 burst=12 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=C0FFA0,40C020 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2,3 alpha=200,0,0.8 color=A0FF80 blend=add
effect effects\arch_heal_urn_fx.vek time=1 loops=0
  radial 1 burst=16 life=0.6,1.1 speed=30,90 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-60 size=0.9,0.2 alpha=255,0.1,0.5 color=FF8080,FF2020 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2,4 alpha=200,0,0.8 color=FF8080 blend=add
effect effects\cluster_fx.vek time=0.8 loops=0
  radial 2 burst=24 life=0.15,0.35 speed=160,380 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFE080,FF6000 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=3,4 alpha=200,0,0.8 color=FFD080 blend=add
  radial 3 burst=6 life=0.5,1.0 speed=20,60 angle=-180,180 dist=0,10 scale=1,0.6 gravity=0,-20 size=0.5,1.4 alpha=110,0.1,0.6 color=C8C0B8,706860 spin=40 blend=alpha
effect effects\card_boss_disable_end.vek time=0.8 loops=0
  radial 2 burst=20 life=0.15,0.35 speed=150,350 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFFFFF,FFD060 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2.5,3.5 alpha=200,0,0.8 color=FFFFFF blend=add

# Props, prizes and drops.
effect effects\chest_glow.vek time=1 loops=-1
  radial 1 burst=1 every=0.33 life=0.8,1.2 speed=0,4 size=3,3 alpha=60,0.3,0.4 color=FFD060 blend=add
  radial 7 rate=3 life=0.6,1.2 speed=15,40 angle=-35,35 dist=10,30 scale=1.4,0.5 gravity=0,-50 size=0.8,0.2 alpha=230,0.2,0.5 color=FFFFFF,FFD060 spin=180 blend=add
# The cursed chest: its glow while closed, the glow and the ring on the floor
# during its trap, the chain's travelling light and the chest's landing.
effect effects\chest_cursed_glow.vek time=1 loops=-1
  radial 1 burst=1 every=0.33 life=0.8,1.2 speed=0,4 size=3,3 alpha=60,0.3,0.4 color=C060FF blend=add
  radial 7 rate=3 life=0.6,1.2 speed=15,40 angle=-35,35 dist=10,30 scale=1.4,0.5 gravity=0,-50 size=0.8,0.2 alpha=230,0.2,0.5 color=FFFFFF,C060FF spin=180 blend=add
effect effects\chest_cursed_active.vek time=1 loops=-1
  radial 13 rate=6 life=0.6,1.0 speed=20,60 angle=-180,180 dist=10,40 gravity=0,-40 size=0.8,1.6 alpha=200,0.2,0.5 color=E080FF,8020C0 spin=200 blend=add
effect effects\chest_cursed_floor.vek time=1 loops=-1
  radial 8 burst=1 every=0.5 life=1.0,1.2 speed=0,0 size=4,6 alpha=120,0.3,0.5 color=C040FF blend=add
effect effects\stomp_heavy_f.vek time=0.8 loops=0
  radial 3 burst=12 life=0.5,0.9 speed=60,160 angle=-180,180 dist=10,30 scale=1,0.5 size=0.8,1.8 alpha=160,0.1,0.6 color=C0B0A0,806050 spin=40 blend=alpha
  radial 8 burst=1 life=0.4,0.4 speed=0,0 size=2,6 alpha=160,0,0.8 color=FFFFFF blend=add
effect effects\linking.vek time=1 loops=-1
  radial 2 rate=30 life=0.3,0.5 speed=5,20 angle=-180,180 size=0.6,0.2 alpha=255,0.1,0.6 color=FFFFFF,FF6060 blend=add
effect effects\linking_break.vek time=1 loops=-1
  radial 2 rate=30 life=0.3,0.5 speed=5,20 angle=-180,180 size=0.6,0.2 alpha=255,0.1,0.6 color=FF8080,FF2020 blend=add
effect effects\linking_done.vek time=0.5 loops=0
  radial 7 burst=6 life=0.4,0.7 speed=30,90 angle=-180,180 size=0.8,0.2 alpha=255,0,0.5 color=FFFFFF,FF6060 spin=240 blend=add
effect effects\stairs_padlock_fx.vek time=1 loops=-1
  radial 2 rate=5 life=0.5,0.9 speed=15,40 angle=-35,35 dist=0,20 scale=1.4,0.5 gravity=0,-50 size=0.8,0.2 alpha=230,0.2,0.5 color=FFF0C0,FFB040 blend=add
effect effects\prize_discovered_fx.vek time=1 loops=0
  radial 7 burst=8 life=0.5,0.9 speed=40,120 angle=-180,180 size=1,0.2 alpha=255,0,0.5 color=FFFFFF,FFD060 spin=240 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2,4 alpha=200,0,0.8 color=FFE080 blend=add
effect effects\prize_consumed_fx.vek time=0.9 loops=0
  radial 3 burst=8 life=0.5,1.0 speed=20,60 angle=-180,180 dist=0,10 scale=1,0.6 gravity=0,-20 size=0.5,1.4 alpha=110,0.1,0.6 color=FFFFFF,C0C0C0 spin=40 blend=alpha
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2.5,3.5 alpha=200,0,0.8 color=FFFFFF blend=add
effect effects\item_blick.vek time=0.6 loops=0
  radial 26 burst=1 life=0.5,0.5 speed=0,0 size=0.3,1.2 alpha=255,0.3,0.5 color=FFFFFF spin=120 blend=add
effect effects\drop_prize_glow.vek time=1 loops=-1
  radial 1 burst=1 every=0.33 life=0.8,1.2 speed=0,4 size=2.2,2.2 alpha=70,0.3,0.4 color=FFF0C0 blend=add
  radial 7 rate=2 life=0.6,1.2 speed=15,40 angle=-35,35 dist=0,15 scale=1.4,0.5 gravity=0,-50 size=0.8,0.2 alpha=230,0.2,0.5 color=FFFFFF,FFE0A0 spin=180 blend=add
effect effects\drop_prize_glow_b_legend.vek time=1 loops=-1
  radial 1 burst=1 every=0.33 life=0.8,1.2 speed=0,4 size=3,3 alpha=80,0.3,0.4 color=FF8020 blend=add
effect effects\drop_prize_glow_f_legend.vek time=1 loops=-1
  radial 2 rate=8 life=0.6,1.2 speed=15,40 angle=-35,35 dist=0,18 scale=1.4,0.5 gravity=0,-50 size=0.8,0.2 alpha=230,0.2,0.5 color=FFD080,FF6000 blend=add
effect effects\drop_prize_flare.vek time=0.6 loops=0
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2,4 alpha=200,0,0.8 color=FFFFFF blend=add
  radial 7 burst=1 life=0.4,0.4 speed=0,0 size=2,0.5 alpha=255,0,0.5 color=FFFFFF spin=180 blend=add
effect effects\drop_shit_flies.vek time=1 loops=-1
  radial 10 rate=6 life=0.8,1.2 speed=20,40 angle=-180,180 dist=5,20 scale=1,0.6 gravity=0,-10 size=0.4,0.4 alpha=255,0.1,0.3 color=202010,101008 blend=alpha
effect effects\gold_col1.vek time=0.8 loops=0
  radial 7 burst=8 life=0.4,0.8 speed=40,140 angle=-180,180 gravity=0,-30 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FFD040 spin=240 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=1.5,3 alpha=200,0,0.8 color=FFE080 blend=add
effect effects\gold_col2.vek time=0.8 loops=0
  radial 7 burst=12 life=0.4,0.8 speed=40,180 angle=-180,180 gravity=0,-30 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FFD040 spin=240 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=1.5,4 alpha=200,0,0.8 color=FFE080 blend=add
effect effects\gold_col3.vek time=0.8 loops=0
  radial 7 burst=16 life=0.4,0.8 speed=40,220 angle=-180,180 gravity=0,-30 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FFD040 spin=240 blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=1.5,5 alpha=200,0,0.8 color=FFE080 blend=add

# Traps on the floor: the armed glow of each kind, and the debris of the blast.
effect effects\electric_trap.vek time=1 loops=-1
  radial 12 rate=4 life=0.08,0.15 speed=0,10 angle=-180,180 dist=4,18 scale=1,1.4 size=0.5,0.3 alpha=230,0,0.5 color=E0F0FF,4080FF spin=720 blend=add
  radial 1 burst=1 every=0.5 life=0.6,0.9 speed=0,2 size=1.6,1.4 alpha=60,0.3,0.4 color=60A0FF blend=add
effect effects\elemental_trap.vek time=1 loops=-1
  radial 4 rate=5 life=0.3,0.5 speed=10,30 angle=-20,20 dist=0,10 scale=1.2,0.6 gravity=0,-40 size=0.6,0.2 alpha=220,0.1,0.5 color=FFE070,FF4010 blend=add
  radial 7 rate=3 life=0.4,0.7 speed=5,15 angle=-180,180 dist=4,16 size=0.4,0.1 alpha=230,0.3,0.5 color=E8F8FF,80C0FF spin=90 blend=add
effect effects\trap_debris.vek time=1 loops=0
  radial 6 burst=10 life=0.4,0.8 speed=80,220 angle=-150,150 gravity=0,500 size=0.9,0.7 alpha=255,0,0.3 color=A0A4A8,505458 spin=360 blend=alpha
  radial 3 burst=6 life=0.5,1.0 speed=30,90 angle=-180,180 dist=0,10 scale=1,0.6 gravity=0,-20 size=0.5,1.3 alpha=110,0.1,0.6 color=706860,303030 spin=40 blend=alpha

# Barrels, fountains, orbs, the stun's stars and the cursed coin.
effect effects\dung_barrel_fx.vek time=1 loops=0
  radial 11 burst=10 life=0.4,0.8 speed=80,220 angle=-70,70 dist=0,12 gravity=0,420 size=0.9,0.6 alpha=255,0,0.6 color=B08050,6A4020 spin=360 blend=alpha
  radial 10 burst=6 life=0.5,0.9 speed=20,60 angle=-180,180 dist=0,14 scale=1.4,0.6 gravity=0,-20 size=0.8,1.6 alpha=140,0.1,0.6 color=A89070,605040 spin=40 blend=alpha
effect effects\dung_barrel_exp_fx.vek time=1.2 loops=0
  radial 1 burst=1 life=0.2,0.25 speed=0,0 size=4,7 alpha=230,0,0.8 color=FFE0A0 blend=add
  radial 4 burst=18 life=0.3,0.6 speed=120,320 angle=-180,180 dist=0,10 scale=1.2,0.8 gravity=0,-80 size=1.4,0.3 alpha=255,0,0.5 color=FFE070,FF4010 spin=90 blend=add
  radial 11 burst=12 life=0.5,0.9 speed=150,320 angle=-80,80 gravity=0,500 size=0.9,0.6 alpha=255,0,0.6 color=8A6030,402010 spin=360 blend=alpha
  radial 3 burst=8 life=0.8,1.2 speed=20,70 angle=-180,180 dist=0,20 gravity=0,-40 size=1.0,2.4 alpha=120,0.1,0.6 color=504840,202020 spin=30 blend=alpha
effect effects\barrel_collect.vek time=0.8 loops=0
  radial 7 burst=10 life=0.4,0.8 speed=40,140 angle=-180,180 gravity=0,-30 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,A0E0FF spin=240 blend=add
effect effects\star_appear.vek time=0.8 loops=0
  radial 7 burst=12 life=0.4,0.8 speed=30,120 angle=-180,180 gravity=0,-20 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FFE060 spin=240 blend=add
  radial 1 burst=1 life=0.25,0.3 speed=0,0 size=1.5,3 alpha=200,0,0.8 color=FFE080 blend=add
effect effects\star_disappear.vek time=0.8 loops=0
  radial 2 burst=16 life=0.4,0.9 speed=20,80 angle=-180,180 gravity=0,30 size=0.7,0.1 alpha=220,0,0.5 color=FFD040,806020 blend=add
effect effects\star_collect.vek time=0.8 loops=0
  radial 7 burst=14 life=0.4,0.8 speed=60,160 angle=-180,180 gravity=0,-40 size=0.9,0.1 alpha=255,0,0.5 color=FFFFFF,FFE080 spin=240 blend=add
  radial 1 burst=1 life=0.2,0.25 speed=0,0 size=2,4 alpha=220,0,0.8 color=FFF0A0 blend=add
effect effects\key_collect.vek time=0.8 loops=0
  radial 7 burst=10 life=0.4,0.8 speed=40,140 angle=-180,180 gravity=0,-30 size=0.8,0.1 alpha=255,0,0.5 color=FFFFFF,FFE080 spin=240 blend=add
  radial 1 burst=1 life=0.2,0.25 speed=0,0 size=1.5,3 alpha=200,0,0.8 color=FFE080 blend=add
effect effects\dung_char_heal_fx.vek time=1.2 loops=0
  radial 9 burst=14 life=0.6,1.1 speed=20,60 angle=-30,30 dist=0,30 scale=1.4,0.5 gravity=0,-90 size=0.7,0.2 alpha=230,0.2,0.5 color=FF8080,FF2020 blend=add
  radial 1 burst=1 life=0.5,0.6 speed=0,0 size=3,4 alpha=120,0.2,0.6 color=FF6060 at=0,-40 blend=add
effect effects\dung_char_mana_fx.vek time=1.2 loops=0
  radial 9 burst=14 life=0.6,1.1 speed=20,60 angle=-30,30 dist=0,30 scale=1.4,0.5 gravity=0,-90 size=0.7,0.2 alpha=230,0.2,0.5 color=80C0FF,2060FF blend=add
  radial 1 burst=1 life=0.5,0.6 speed=0,0 size=3,4 alpha=120,0.2,0.6 color=6090FF at=0,-40 blend=add
effect effects\dung_char_rejuv_fx.vek time=1.2 loops=0
  radial 9 burst=10 life=0.6,1.1 speed=20,60 angle=-30,30 dist=0,30 scale=1.4,0.5 gravity=0,-90 size=0.7,0.2 alpha=230,0.2,0.5 color=FF8080,FF2020 blend=add
  radial 9 burst=10 life=0.6,1.1 speed=20,60 angle=-30,30 dist=0,30 scale=1.4,0.5 gravity=0,-90 size=0.7,0.2 alpha=230,0.2,0.5 color=80C0FF,2060FF blend=add
  radial 7 burst=6 life=0.6,1.0 speed=30,70 angle=-180,180 dist=0,30 size=0.8,0.2 alpha=255,0,0.5 color=FFFFFF,E080FF spin=240 at=0,-40 blend=add
effect effects\fountain_heal_idle_fx.vek time=1 loops=-1
  radial 9 rate=8 life=0.8,1.4 speed=5,18 angle=-40,40 dist=0,18 scale=1.6,0.5 gravity=0,-25 size=0.5,0.1 alpha=200,0.2,0.5 color=FF9090,FF3030 blend=add
effect effects\fountain_mana_idle_fx.vek time=1 loops=-1
  radial 9 rate=8 life=0.8,1.4 speed=5,18 angle=-40,40 dist=0,18 scale=1.6,0.5 gravity=0,-25 size=0.5,0.1 alpha=200,0.2,0.5 color=90C8FF,3070FF blend=add
effect effects\fountain_rejuv_idle_fx.vek time=1 loops=-1
  radial 9 rate=8 life=0.8,1.4 speed=5,18 angle=-40,40 dist=0,18 scale=1.6,0.5 gravity=0,-25 size=0.5,0.1 alpha=200,0.2,0.5 color=E0A0FF,9040FF blend=add
effect effects\fountain_heal_fill_fx.vek time=1.5 loops=0
  radial 5 burst=16 life=0.5,1.0 speed=40,120 angle=-25,25 gravity=0,260 size=0.6,0.3 alpha=230,0,0.6 color=FF9090,FF3030 blend=add
effect effects\fountain_mana_fill_fx.vek time=1.5 loops=0
  radial 5 burst=16 life=0.5,1.0 speed=40,120 angle=-25,25 gravity=0,260 size=0.6,0.3 alpha=230,0,0.6 color=90C8FF,3070FF blend=add
effect effects\fountain_rejuv_fill_fx.vek time=1.5 loops=0
  radial 5 burst=16 life=0.5,1.0 speed=40,120 angle=-25,25 gravity=0,260 size=0.6,0.3 alpha=230,0,0.6 color=E0A0FF,9040FF blend=add
effect effects\fountain_heal_drink_fx.vek time=1 loops=0
  radial 5 burst=12 life=0.3,0.7 speed=60,150 angle=-60,60 gravity=0,300 size=0.6,0.2 alpha=230,0,0.6 color=FF9090,FF3030 blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=2.5,3.5 alpha=160,0,0.7 color=FF6060 blend=add
effect effects\fountain_mana_drink_fx.vek time=1 loops=0
  radial 5 burst=12 life=0.3,0.7 speed=60,150 angle=-60,60 gravity=0,300 size=0.6,0.2 alpha=230,0,0.6 color=90C8FF,3070FF blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=2.5,3.5 alpha=160,0,0.7 color=6090FF blend=add
effect effects\fountain_rejuv_drink_fx.vek time=1 loops=0
  radial 5 burst=12 life=0.3,0.7 speed=60,150 angle=-60,60 gravity=0,300 size=0.6,0.2 alpha=230,0,0.6 color=E0A0FF,9040FF blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=2.5,3.5 alpha=160,0,0.7 color=D080FF blend=add
effect effects\dung_orb_hp.vek time=1 loops=-1
  radial 1 burst=1 every=0.25 life=0.4,0.5 speed=0,0 size=1.2,1.0 alpha=150,0.2,0.5 color=FF5050 blend=add
  radial 2 rate=8 life=0.2,0.4 speed=5,20 angle=-180,180 dist=0,6 size=0.4,0.1 alpha=255,0,0.5 color=FFC0C0,FF2020 blend=add
effect effects\dung_orb_mana.vek time=1 loops=-1
  radial 1 burst=1 every=0.25 life=0.4,0.5 speed=0,0 size=1.2,1.0 alpha=150,0.2,0.5 color=5090FF blend=add
  radial 2 rate=8 life=0.2,0.4 speed=5,20 angle=-180,180 dist=0,6 size=0.4,0.1 alpha=255,0,0.5 color=C0D8FF,2060FF blend=add
effect effects\stun_trails.vek time=1 loops=-1
  radial 7 rate=20 life=0.2,0.4 speed=0,10 angle=-180,180 dist=0,6 size=0.6,0.1 alpha=230,0,0.5 color=FFFFA0,FFA020 spin=360 blend=add
effect effects\stun_star_captured.vek time=0.8 loops=0
  radial 7 burst=12 life=0.3,0.7 speed=80,220 angle=-180,180 size=1.0,0.2 alpha=255,0,0.5 color=FFFFFF,FFD040 spin=360 blend=add
  radial 1 burst=1 life=0.2,0.3 speed=0,0 size=2,4 alpha=220,0,0.8 color=FFF0A0 blend=add
effect effects\sarcophagus_coin_disappear1.vek time=1 loops=0
  radial 7 burst=16 life=0.4,0.9 speed=60,180 angle=-180,180 size=1.0,0.2 alpha=255,0,0.5 color=FFFFFF,FFD040 spin=300 blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=3,5 alpha=220,0,0.8 color=FFE080 blend=add
effect effects\sarcophagus_coin_disappear2.vek time=1 loops=0
  radial 3 burst=12 life=0.6,1.0 speed=30,90 angle=-180,180 gravity=0,-30 size=0.8,2.0 alpha=160,0.1,0.6 color=803060,200818 spin=40 blend=alpha
  radial 7 burst=10 life=0.4,0.8 speed=60,160 angle=-180,180 size=0.8,0.2 alpha=255,0,0.5 color=FF80C0,A01040 spin=300 blend=add
effect effects\shadow_sword.vek time=0.3 loops=0
  radial 3 rate=60 life=0.15,0.3 speed=0,10 angle=-180,180 dist=0,6 size=0.9,0.3 alpha=220,0,0.5 color=6048A0,100818 blend=alpha
effect effects\mighty_blow_fx.vek time=0.8 loops=0
  radial 1 burst=1 life=0.2,0.25 speed=0,0 size=3,6 alpha=220,0,0.8 color=FFF0C0 blend=add
  radial 10 burst=12 life=0.4,0.8 speed=60,180 angle=-180,180 scale=1.6,0.5 size=0.8,1.4 alpha=160,0.1,0.6 color=C8B898,706050 spin=40 blend=alpha
effect effects\mighty_blow_2_fx.vek time=0.8 loops=0
  radial 2 burst=16 life=0.2,0.4 speed=180,400 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFFFFF,FFC060 blend=add
effect effects\stomp_f.vek time=1 loops=0
  radial 10 burst=14 life=0.5,0.9 speed=60,160 angle=-100,100 scale=1.8,0.5 size=0.9,1.8 alpha=170,0.1,0.6 color=A8967A,5A4A36 spin=40 blend=alpha
effect effects\stomp_b.vek time=1 loops=0
  radial 10 burst=10 life=0.5,0.9 speed=40,120 angle=80,280 scale=1.8,0.5 size=0.9,1.8 alpha=150,0.1,0.6 color=A8967A,5A4A36 spin=40 blend=alpha
effect effects\terminator_fire.vek time=1 loops=-1
  radial 4 rate=36 life=0.35,0.7 speed=20,60 angle=-20,20 dist=0,40 scale=1.6,0.4 gravity=0,-50 size=1.3,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
  radial 1 burst=1 every=0.25 life=0.6,1.0 speed=0,4 size=5,4 alpha=70,0.3,0.4 color=FF6020 blend=add
effect effects\terminator_fire_arm.vek time=3 loops=0
  radial 4 rate=40 life=0.3,0.6 speed=80,160 angle=-8,8 dist=0,8 scale=1.4,0.6 gravity=0,-120 size=1.4,0.3 alpha=240,0.1,0.5 color=FFE070,FF4010 spin=30 blend=add
  radial 3 rate=6 at=0,-60 life=1.0,1.6 speed=20,40 angle=-15,15 size=0.6,1.6 alpha=60,0.2,0.6 color=403830,202020 spin=30 blend=alpha
# Cards: a lost card bursting apart, and the glow of a legendary card.
effect effects\card_daredevil_dest.vek time=1 loops=0
  radial 1 burst=1 life=0.2,0.25 speed=0,0 size=4,6 alpha=230,0,0.8 color=FFD0A0 blend=add
  radial 6 burst=24 life=0.4,0.8 speed=150,380 angle=-180,180 dist=0,20 scale=1,0.6 gravity=0,400 size=1.2,0.6 alpha=255,0,0.4 color=FFE0B0,C06020 spin=540 blend=add
  radial 2 burst=30 life=0.2,0.5 speed=200,450 angle=-180,180 size=1,0.2 alpha=255,0,0.6 color=FFFFFF,FF8020 blend=add
  radial 3 burst=8 life=0.6,1.0 speed=20,60 angle=-180,180 dist=0,20 size=0.8,1.8 alpha=100,0.1,0.6 color=706050,302820 spin=40 blend=alpha
# A card a boss disables, trailing embers on its way to the bar.
effect effects\card_boss_disable_trail.vek time=1 loops=-1
  radial 1 rate=30 life=0.25,0.45 speed=0,10 angle=-180,180 dist=0,12 size=2.2,0.6 alpha=190,0.1,0.5 color=FF5030,A01010 blend=add
  radial 2 rate=45 life=0.25,0.55 speed=20,70 angle=-180,180 dist=0,30 size=0.9,0.1 alpha=255,0.1,0.5 color=FFD0A0,FF3010 blend=add
  radial 3 rate=12 life=0.5,0.9 speed=5,20 angle=-180,180 dist=0,25 gravity=0,-20 size=1.0,2.0 alpha=100,0.2,0.6 color=602030,200810 spin=40 blend=alpha
effect effects\legend_glow.vek time=1 loops=-1
  radial 1 rate=6 life=0.8,1.2 speed=0,10 angle=-180,180 dist=0,20 size=1.5,2.5 alpha=90,0.3,0.4 color=FFD060,C060FF blend=add
  radial 7 rate=3 life=0.5,0.9 speed=10,30 angle=-180,180 dist=5,30 size=0.6,0.1 alpha=255,0.2,0.5 color=FFFFFF,FFC040 spin=180 blend=add

# The spells' effects: the golem rising out of the floor and crumbling back
# into it; falling rocks (their smoke trail, hit chips, crumble and shrapnel
# smoke); the fear aura round the hero and its burst; the fire walker's
# flames; the hell and pope walls opening (to the left and to the right),
# the hell column's blast, the brimstone of the hell walls and the embers
# along the hell's gate while its door is not locked.
effect effects\golem_appear.vek time=1.2 loops=0
  radial 10 burst=18 life=0.5,1.0 speed=40,140 angle=-180,180 dist=0,30 scale=1.4,0.6 gravity=0,120 size=0.8,1.6 alpha=200,0.1,0.5 color=A09070,605040 spin=40 blend=alpha
  radial 11 burst=10 life=0.4,0.8 speed=120,260 angle=-140,140 gravity=0,600 size=1.0,0.8 alpha=255,0,0.2 color=B8A890,786858 spin=540 blend=alpha
  radial 3 rate=20 window=0,0.8 life=0.8,1.4 speed=10,40 angle=-180,180 dist=10,40 scale=1.4,0.6 gravity=0,-30 size=0.8,2.0 alpha=90,0.2,0.6 color=908878,504840 spin=30 blend=alpha
effect effects\golem_disappear.vek time=1.5 loops=0
  radial 11 burst=16 life=0.5,1.0 speed=60,200 angle=-160,160 gravity=0,500 size=1.1,0.8 alpha=255,0,0.3 color=A89880,685848 spin=540 blend=alpha
  radial 3 rate=16 window=0,1.0 life=0.8,1.5 speed=10,40 angle=-180,180 dist=5,40 scale=1.4,0.6 gravity=0,-25 size=1.0,2.2 alpha=100,0.2,0.6 color=807868,403830 spin=30 blend=alpha
  radial 10 burst=10 life=0.6,1.0 speed=20,80 angle=-180,180 dist=0,20 scale=1.4,0.6 size=1.0,1.8 alpha=160,0.1,0.5 color=A09070,605040 blend=alpha
effect effects\meteoric_smoke.vek time=1 loops=-1
  radial 3 rate=30 life=0.5,0.9 speed=10,40 angle=-180,180 dist=0,12 gravity=0,-40 size=0.8,1.8 alpha=140,0.1,0.6 color=605850,302820 spin=60 blend=alpha
  radial 4 rate=24 life=0.2,0.4 speed=20,60 angle=-180,180 dist=0,10 size=1.0,0.3 alpha=220,0,0.5 color=FFC060,FF4000 blend=add
effect effects\avalange_hit_fx.vek time=0.7 loops=0
  radial 11 burst=10 life=0.3,0.6 speed=120,280 angle=-150,150 gravity=0,600 size=0.9,0.6 alpha=255,0,0.3 color=B0A898,706860 spin=540 blend=alpha
  radial 10 burst=6 life=0.4,0.7 speed=20,60 angle=-180,180 dist=0,10 scale=1.4,0.6 size=0.6,1.4 alpha=150,0.1,0.5 color=A09888,605850 blend=alpha
effect effects\avalange_crumble_fx.vek time=1.2 loops=0
  radial 11 burst=22 life=0.5,0.9 speed=100,300 angle=-160,160 gravity=0,650 size=1.2,0.8 alpha=255,0,0.3 color=B0A898,686050 spin=540 blend=alpha
  radial 3 burst=12 life=0.8,1.2 speed=20,70 angle=-180,180 dist=0,25 scale=1.4,0.6 gravity=0,-20 size=0.8,2.0 alpha=120,0.1,0.6 color=908878,504840 spin=30 blend=alpha
effect effects\shrapnel_smoke.vek time=1.5 loops=0
  radial 3 burst=14 life=0.8,1.4 speed=30,110 angle=-180,180 dist=0,30 scale=1.4,0.6 gravity=0,-30 size=1.0,2.6 alpha=130,0.1,0.6 color=706860,383028 spin=40 blend=alpha
  radial 1 burst=1 life=0.2,0.3 speed=0,0 size=4,6 alpha=200,0,0.8 color=FFC070 blend=add
effect effects\fear_aura.vek time=1 loops=-1
  radial 13 rate=6 life=0.8,1.2 speed=0,10 angle=-180,180 dist=40,90 scale=1.4,0.6 size=1.0,1.6 alpha=120,0.3,0.6 color=9040C0,300050 spin=120 blend=add
  radial 3 rate=10 life=0.8,1.4 speed=5,20 angle=-180,180 dist=30,100 scale=1.4,0.6 gravity=0,-20 size=0.8,1.6 alpha=90,0.3,0.6 color=402050,100018 spin=40 blend=alpha
# The fan's aura round the hero, wider and denser by the card's level:
# pale gusts turning about him and a faint ring on the floor.
effect effects\fan_card_aura1.vek time=1 loops=-1
  radial 13 rate=5 life=0.8,1.2 speed=0,10 angle=-180,180 dist=60,160 scale=1.4,0.6 size=1.0,1.8 alpha=90,0.3,0.6 color=E0F4FF,80B0D0 spin=240 blend=add
  radial 10 rate=8 life=0.8,1.4 speed=20,50 angle=-180,180 dist=40,180 scale=1.4,0.6 size=0.8,1.4 alpha=70,0.3,0.6 color=D0E8F0,607888 spin=60 blend=alpha
effect effects\fan_card_aura2.vek time=1 loops=-1
  radial 13 rate=7 life=0.8,1.2 speed=0,10 angle=-180,180 dist=70,200 scale=1.4,0.6 size=1.1,2.0 alpha=100,0.3,0.6 color=E0F4FF,80B0D0 spin=300 blend=add
  radial 10 rate=11 life=0.8,1.4 speed=20,60 angle=-180,180 dist=50,220 scale=1.4,0.6 size=0.8,1.5 alpha=75,0.3,0.6 color=D0E8F0,607888 spin=70 blend=alpha
effect effects\fan_card_aura3.vek time=1 loops=-1
  radial 13 rate=9 life=0.8,1.2 speed=0,10 angle=-180,180 dist=80,240 scale=1.4,0.6 size=1.2,2.2 alpha=110,0.3,0.6 color=E8F8FF,90C0E0 spin=360 blend=add
  radial 10 rate=14 life=0.8,1.4 speed=20,70 angle=-180,180 dist=60,260 scale=1.4,0.6 size=0.9,1.6 alpha=80,0.3,0.6 color=D8ECF4,688090 spin=80 blend=alpha
  radial 7 rate=4 life=0.5,0.9 speed=10,30 angle=-180,180 dist=40,200 scale=1.4,0.6 size=0.6,0.1 alpha=200,0.2,0.5 color=FFFFFF,A0D0FF spin=180 blend=add
effect effects\fear_fx.vek time=1 loops=0
  radial 8 burst=1 life=0.6,0.6 speed=0,0 scale=1.4,0.6 size=1,8 alpha=220,0,0.7 color=C080FF,400060 blend=add
  radial 2 burst=24 life=0.3,0.6 speed=150,350 angle=-180,180 scale=1.4,0.6 size=1,0.2 alpha=255,0,0.6 color=E0C0FF,6020A0 blend=add
effect effects\firewalker.vek time=1 loops=-1
  radial 4 rate=30 life=0.3,0.6 speed=30,70 angle=-20,20 dist=0,14 scale=1.4,0.6 gravity=0,-80 size=1.2,0.3 alpha=230,0.1,0.5 color=FFE070,FF3000 spin=30 blend=add
  radial 2 rate=8 life=0.5,1.0 speed=40,100 angle=-30,30 gravity=0,-40 size=0.4,0.1 alpha=255,0,0.5 color=FFC040,FF4000 blend=add
  radial 1 burst=1 every=0.25 life=0.6,0.8 speed=0,4 size=3,2.5 alpha=70,0.3,0.4 color=FF8030 blend=add
effect effects\hell_wall_open.vek time=2 loops=0
  radial 4 rate=40 window=0,1.2 life=0.5,0.9 speed=40,120 angle=-80,-10 dist=0,60 gravity=0,-90 size=1.4,0.3 alpha=230,0.1,0.5 color=FFB040,C02000 spin=30 blend=add
  radial 3 rate=14 window=0,1.4 life=1.0,1.6 speed=20,60 angle=-80,-10 dist=0,60 gravity=0,-40 size=1.0,2.4 alpha=110,0.1,0.6 color=503028,201010 spin=30 blend=alpha
  radial 11 burst=14 life=0.5,0.9 speed=100,260 angle=-90,0 gravity=0,600 size=1.0,0.8 alpha=255,0,0.3 color=803020,401008 spin=540 blend=alpha
effect effects\hell_wall_open_r.vek time=2 loops=0
  radial 4 rate=40 window=0,1.2 life=0.5,0.9 speed=40,120 angle=10,80 dist=0,60 gravity=0,-90 size=1.4,0.3 alpha=230,0.1,0.5 color=FFB040,C02000 spin=30 blend=add
  radial 3 rate=14 window=0,1.4 life=1.0,1.6 speed=20,60 angle=10,80 dist=0,60 gravity=0,-40 size=1.0,2.4 alpha=110,0.1,0.6 color=503028,201010 spin=30 blend=alpha
  radial 11 burst=14 life=0.5,0.9 speed=100,260 angle=0,90 gravity=0,600 size=1.0,0.8 alpha=255,0,0.3 color=803020,401008 spin=540 blend=alpha
effect effects\pope_wall_open.vek time=2 loops=0
  radial 7 rate=30 window=0,1.2 life=0.5,0.9 speed=30,90 angle=-80,-10 dist=0,60 gravity=0,-60 size=0.8,0.2 alpha=255,0.1,0.5 color=FFFFE0,E0C060 spin=180 blend=add
  radial 10 rate=14 window=0,1.4 life=0.8,1.4 speed=20,60 angle=-80,-10 dist=0,60 gravity=0,-20 size=1.0,2.0 alpha=110,0.1,0.6 color=D0C8B0,807860 spin=30 blend=alpha
  radial 11 burst=12 life=0.5,0.9 speed=100,240 angle=-90,0 gravity=0,600 size=1.0,0.8 alpha=255,0,0.3 color=E0D8C0,908870 spin=540 blend=alpha
effect effects\pope_wall_open_r.vek time=2 loops=0
  radial 7 rate=30 window=0,1.2 life=0.5,0.9 speed=30,90 angle=10,80 dist=0,60 gravity=0,-60 size=0.8,0.2 alpha=255,0.1,0.5 color=FFFFE0,E0C060 spin=180 blend=add
  radial 10 rate=14 window=0,1.4 life=0.8,1.4 speed=20,60 angle=10,80 dist=0,60 gravity=0,-20 size=1.0,2.0 alpha=110,0.1,0.6 color=D0C8B0,807860 spin=30 blend=alpha
  radial 11 burst=12 life=0.5,0.9 speed=100,240 angle=0,90 gravity=0,600 size=1.0,0.8 alpha=255,0,0.3 color=E0D8C0,908870 spin=540 blend=alpha
effect effects\hell_column_boom.vek time=1.5 loops=0
  radial 1 burst=1 life=0.25,0.35 speed=0,0 size=5,8 alpha=230,0,0.8 color=FFC060 blend=add
  radial 4 burst=40 life=0.4,0.9 speed=120,380 angle=-180,180 dist=0,20 gravity=0,-120 size=1.6,0.3 alpha=240,0,0.5 color=FFD060,FF2000 spin=60 blend=add
  radial 3 burst=18 life=1.0,1.6 speed=30,120 angle=-180,180 dist=0,30 gravity=0,-50 size=1.2,3.0 alpha=130,0.1,0.6 color=402820,180808 spin=40 blend=alpha
effect effects\hell_door_fx.vek time=1 loops=-1
  rect 4 rate=12 rect=20,8 at=-64,32 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.0,0.3 alpha=220,0.1,0.5 color=FFC050,FF2000 spin=30 blend=add
  rect 4 rate=12 rect=20,8 at=0,0 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.0,0.3 alpha=220,0.1,0.5 color=FFC050,FF2000 spin=30 blend=add
  rect 4 rate=12 rect=20,8 at=64,-32 vel=0,-60 spread=10,20 life=0.4,0.8 size=1.0,0.3 alpha=220,0.1,0.5 color=FFC050,FF2000 spin=30 blend=add
  radial 1 burst=1 every=0.3 life=0.6,0.9 speed=0,2 size=3,3.4 alpha=50,0.3,0.4 color=FF6020 blend=add
effect effects\archdemon_brimstone.vek time=1 loops=-1
  radial 4 rate=16 life=0.4,0.8 speed=20,50 angle=-25,25 dist=0,30 gravity=0,-70 size=1.0,0.3 alpha=220,0.1,0.5 color=FFA030,C01800 spin=30 blend=add
  radial 3 rate=6 life=1.0,1.6 speed=10,30 angle=-20,20 dist=0,30 gravity=0,-30 size=0.8,2.0 alpha=90,0.2,0.6 color=402820,180808 spin=30 blend=alpha

# The mana shield: its orbs' shimmer, the bounce-in, a hit's burst and the last orb's end on the hero.
effect effects\mana_orb_fx.vek time=1 loops=-1
  radial 13 rate=3 life=0.8,1.2 speed=0,6 dist=0,20 size=1.2,1.8 alpha=120,0.2,0.5 color=80C0FF spin=180 blend=add
  radial 2 rate=14 life=0.4,0.8 speed=10,40 angle=-180,180 dist=20,50 size=0.5,0.1 alpha=220,0.1,0.5 color=C0E0FF,2060FF blend=add
effect effects\mana_orb_appear_fx_wrap.vek time=0.8 loops=0
  radial 2 burst=26 life=0.3,0.6 speed=120,260 angle=-180,180 size=0.9,0.2 alpha=255,0,0.6 color=C0E0FF,2060FF blend=add
  radial 1 burst=1 life=0.2,0.3 speed=0,0 size=3,5 alpha=200,0,0.8 color=80B0FF blend=add
effect effects\mana_orb_hit_fx.vek time=0.6 loops=0
  radial 2 burst=20 life=0.2,0.45 speed=140,300 angle=-180,180 size=0.8,0.2 alpha=255,0,0.6 color=FFFFFF,4080FF blend=add
  radial 1 burst=1 life=0.15,0.2 speed=0,0 size=2,4 alpha=220,0,0.8 color=A0C8FF blend=add
effect effects\mana_orb_disappear_fx_wrap.vek time=1 loops=0
  radial 12 burst=24 life=0.5,0.9 speed=60,160 angle=-8,8 dist=0,30 scale=1.4,0.4 size=1,0.3 alpha=230,0.1,0.5 color=C0E0FF,2060FF blend=add
  radial 13 burst=3 life=0.5,0.8 speed=0,5 size=1.5,2.5 alpha=200,0.1,0.5 color=80B0FF spin=-720 blend=add
# The meteor's call: embers before and behind the hero.
effect effects\meteor_front_fx.vek time=1 loops=0
  radial 4 burst=18 life=0.4,0.8 speed=40,120 angle=-60,60 dist=0,30 scale=1.4,0.6 gravity=0,-90 size=1.2,0.3 alpha=230,0.1,0.5 color=FFD060,FF3000 spin=30 blend=add
effect effects\meteor_back_fx.vek time=1 loops=0
  radial 3 burst=10 life=0.8,1.2 speed=10,40 angle=-180,180 dist=0,30 scale=1.4,0.6 gravity=0,-30 size=1.0,2.2 alpha=110,0.1,0.6 color=806050,302018 spin=30 blend=alpha
# Typed arrows' trails and where spears and rain arrows stick in the floor.
effect effects\arrow_fire.vek time=1 loops=-1
  radial 4 rate=40 life=0.15,0.3 speed=10,30 angle=-180,180 dist=0,4 gravity=0,-60 size=0.7,0.2 alpha=230,0.1,0.5 color=FFD060,FF4000 blend=add
effect effects\arrow_ice.vek time=1 loops=-1
  radial 2 rate=36 life=0.15,0.3 speed=10,30 angle=-180,180 dist=0,4 size=0.5,0.1 alpha=230,0.1,0.5 color=E0F0FF,2080FF blend=add
effect effects\arrow_poison.vek time=1 loops=-1
  radial 3 rate=30 life=0.2,0.4 speed=5,20 angle=-180,180 dist=0,4 gravity=0,-20 size=0.6,0.2 alpha=180,0.1,0.5 color=A0FF80,20A020 blend=add
effect effects\arrow_epic.vek time=1 loops=-1
  radial 2 rate=40 life=0.15,0.3 speed=10,30 angle=-180,180 dist=0,4 size=0.5,0.1 alpha=255,0.1,0.5 color=FFF0C0,FFB040 blend=add
effect effects\spear_floor_hit.vek time=0.6 loops=0
  radial 3 burst=6 life=0.3,0.6 speed=20,60 angle=-150,-30 dist=0,6 gravity=0,60 size=0.4,0.8 alpha=150,0.1,0.5 color=A09070,605040 blend=alpha
effect effects\spear_fire_floor_hit.vek time=0.6 loops=0
  radial 4 burst=12 life=0.2,0.5 speed=40,120 angle=-160,-20 dist=0,6 gravity=0,-40 size=0.8,0.2 alpha=230,0,0.5 color=FFD060,FF3000 blend=add
effect effects\spear_ice_floor_hit.vek time=0.6 loops=0
  radial 2 burst=14 life=0.2,0.5 speed=40,120 angle=-160,-20 dist=0,6 size=0.6,0.1 alpha=230,0,0.5 color=E0F0FF,2080FF blend=add
effect effects\spear_poison_floor_hit.vek time=0.6 loops=0
  radial 3 burst=10 life=0.3,0.6 speed=20,80 angle=-160,-20 dist=0,6 gravity=0,-20 size=0.6,0.2 alpha=190,0,0.5 color=A0FF80,20A020 blend=add
# The mage's missile: a violet spark with its trail, and its burst.
effect effects\missile_mage.vek time=1 loops=-1
  radial 1 rate=24 life=0.1,0.2 speed=0,6 size=1.4,0.6 alpha=230,0,0.5 color=E0C0FF,8040FF blend=add
  radial 2 rate=40 life=0.15,0.35 speed=10,40 angle=-180,180 dist=0,5 size=0.5,0.1 alpha=255,0.1,0.5 color=F0E0FF,A060FF blend=add
effect effects\missile_mage_exp.vek time=0.7 loops=0
  radial 2 burst=22 life=0.2,0.5 speed=80,220 angle=-180,180 dist=0,8 size=0.7,0.1 alpha=240,0,0.5 color=F0E0FF,8040FF blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=B080FF blend=add
# The hell obelisks' glow, one colour a variant: motes rising before it and a dim haze behind.
effect effects\obelisk_0_front_fx.vek time=1 loops=-1
  radial 2 rate=10 at=0,-60 life=0.8,1.6 speed=10,30 angle=-20,20 dist=0,30 gravity=0,-30 size=0.5,0.1 alpha=220,0.2,0.5 color=FFC0E0,FF4080 blend=add
effect effects\obelisk_0_back_fx.vek time=1 loops=-1
  radial 1 burst=1 every=0.4 at=0,-60 life=1.2,2.0 speed=0,8 dist=0,20 size=4,6 alpha=90,0.3,0.5 color=FF4080 blend=add
effect effects\obelisk_1_front_fx.vek time=1 loops=-1
  radial 2 rate=10 at=0,-60 life=0.8,1.6 speed=10,30 angle=-20,20 dist=0,30 gravity=0,-30 size=0.5,0.1 alpha=220,0.2,0.5 color=FFE0C0,FF8020 blend=add
effect effects\obelisk_1_back_fx.vek time=1 loops=-1
  radial 1 burst=1 every=0.4 at=0,-60 life=1.2,2.0 speed=0,8 dist=0,20 size=4,6 alpha=90,0.3,0.5 color=FF8020 blend=add
effect effects\obelisk_2_front_fx.vek time=1 loops=-1
  radial 2 rate=10 at=0,-60 life=0.8,1.6 speed=10,30 angle=-20,20 dist=0,30 gravity=0,-30 size=0.5,0.1 alpha=220,0.2,0.5 color=C0E0FF,4080FF blend=add
effect effects\obelisk_2_back_fx.vek time=1 loops=-1
  radial 1 burst=1 every=0.4 at=0,-60 life=1.2,2.0 speed=0,8 dist=0,20 size=4,6 alpha=90,0.3,0.5 color=4080FF blend=add
effect effects\obelisk_3_front_fx.vek time=1 loops=-1
  radial 2 rate=10 at=0,-60 life=0.8,1.6 speed=10,30 angle=-20,20 dist=0,30 gravity=0,-30 size=0.5,0.1 alpha=220,0.2,0.5 color=E0FFC0,60FF40 blend=add
effect effects\obelisk_3_back_fx.vek time=1 loops=-1
  radial 1 burst=1 every=0.4 at=0,-60 life=1.2,2.0 speed=0,8 dist=0,20 size=4,6 alpha=90,0.3,0.5 color=60FF40 blend=add
# Fire and ice bursts of bolts and robe orbs.
effect effects\missile_fire_bolt_exp.vek time=0.7 loops=0
  radial 4 burst=22 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 gravity=0,-60 size=1.0,0.3 alpha=240,0,0.5 color=FFD060,FF3000 spin=30 blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=FF9040 blend=add
effect effects\missile_ice_bolt_exp.vek time=0.7 loops=0
  radial 2 burst=24 life=0.25,0.55 speed=80,220 angle=-180,180 dist=0,8 size=0.8,0.1 alpha=240,0,0.5 color=E0F0FF,2080FF blend=add
  radial 1 burst=1 life=0.15,0.25 speed=0,0 size=3,5 alpha=220,0,0.8 color=80B0FF blend=add

# The angel: motes of light drifting up about its body while it is there; on
# landing, a shaft of light with a burst of feathers before it and a halo
# behind it, and a glow on the floor under it for as long as it stays.
effect effects\angelic_idle_fx.vek time=1 loops=-1
  radial 1 rate=10 at=0,-90 life=0.8,1.4 speed=10,30 angle=-180,180 dist=20,60 scale=1,1.4 gravity=0,-30 size=0.5,0.1 alpha=230,0.2,0.5 color=FFF4C0,FFC860 blend=add
  radial 7 rate=3 at=0,-100 life=0.6,1.0 speed=5,15 angle=-180,180 dist=10,50 scale=1,1.4 size=0.5,0.1 alpha=255,0.3,0.5 color=FFFFFF,FFE090 spin=90 blend=add
effect effects\angelic_landing_f.vek time=1.2 loops=0
  radial 12 burst=1 life=0.6,0.8 speed=0,0 at=0,-120 scale=1,6 size=3,1 alpha=220,0.1,0.6 color=FFFBE0,FFD880 blend=add
  radial 6 burst=18 life=0.7,1.2 speed=60,160 angle=-180,180 dist=10,40 at=0,-60 scale=1.2,0.8 gravity=0,70 size=0.8,0.3 alpha=240,0,0.6 color=FFFFFF,FFE8B0 spin=240 blend=add
  radial 2 burst=16 life=0.2,0.5 speed=150,320 angle=-180,180 at=0,-80 size=0.8,0.1 alpha=255,0,0.6 color=FFFFFF,FFD060 blend=add
effect effects\angelic_landing_b.vek time=1.2 loops=0
  radial 1 burst=1 life=0.8,1.0 speed=0,0 at=0,-90 size=6,9 alpha=180,0.1,0.7 color=FFF0C0,FFB040 blend=add
  radial 8 burst=1 life=0.7,0.9 speed=0,0 at=0,-90 size=1,4 alpha=200,0,0.8 color=FFFFFF,FFD070 blend=add
effect effects\angelic_idle_floor.vek time=1 loops=-1
  radial 1 burst=1 every=0.4 life=1.0,1.2 speed=0,0 scale=1,0.45 size=4,4.5 alpha=110,0.3,0.4 color=FFE8A0,FFB040 blend=add
  radial 10 rate=8 life=0.6,1.0 speed=5,20 angle=-180,180 dist=10,50 scale=1,0.45 gravity=0,-20 size=0.6,0.2 alpha=160,0.2,0.5 color=FFF4C0,FFC060 blend=add
# A gathering call seizing a monster: a ring of violet sparks bursting round it as it is thrown.
effect effects\magical_gangbang_fx.vek time=0.8 loops=0
  radial 2 burst=18 life=0.25,0.5 speed=60,180 angle=-180,180 dist=10,30 at=0,-40 size=0.7,0.1 alpha=240,0,0.5 color=F0E0FF,8040FF blend=add
  radial 1 burst=1 life=0.2,0.3 speed=0,0 at=0,-40 size=3,5 alpha=200,0,0.8 color=B080FF blend=add

# The crosscut: fog drifting over the pages (the screen lets it loop 5 to 8
# times), dirt trickling from the boundary between two layers, sparkles
# filling the chambers of a new game, and dust as a closed game's chambers
# (or its quest chamber) crumble. The chamber effects emit over the
# rectangle their instance gives.
effect effects\crosscut_fog.vek time=6 loops=0
  radial 3 rate=5 life=4,6 speed=3,10 angle=-180,180 dist=0,90 scale=3,0.6 size=2.5,4 alpha=90,0.05,0.4 color=C8C0B8,989088 spin=4 blend=alpha
effect effects\crosscut_dirt.vek time=1.5 loops=0
  radial 10 rate=30 window=0,0.8 life=0.9,1.7 speed=0,25 angle=-180,180 dist=0,14 scale=2,0.4 gravity=0,220 size=0.9,0.6 alpha=240,0,0.3 color=8A7A66,4A3A2A blend=alpha
  radial 11 burst=5 life=0.8,1.4 speed=0,20 angle=-180,180 dist=0,10 gravity=0,320 size=0.35,0.3 alpha=255,0,0.2 color=8A7A66,5A4A3A spin=180 blend=alpha
  radial 3 burst=3 life=1.0,1.6 speed=5,15 angle=-180,180 dist=0,20 scale=2,0.5 gravity=0,40 size=1.2,2.2 alpha=60,0.2,0.6 color=8A7A68,5A4A3A blend=alpha
effect effects\cc_new_level.vek time=1.8 loops=0
  poly 7 rate=70 window=0,0.9 life=0.6,1.2 vel=0,-30 spread=10,20 size=0.8,0.1 alpha=255,0.2,0.5 color=FFF0B0,FFA040 spin=90 blend=add
  poly 1 rate=6 window=0,0.6 life=0.8,1.1 vel=0,-5 spread=5,5 size=4,6 alpha=60,0.3,0.5 color=FFE0A0,FF9040 blend=add
  poly 2 outline=1 rate=50 window=0,0.5 life=0.4,0.8 vel=0,-20 spread=15,15 size=0.6,0.1 alpha=255,0,0.5 color=FFFFFF,FFC060 blend=add
effect effects\cc_game_closed.vek time=2.2 loops=0
  poly 10 rate=80 window=0,1 life=0.8,1.6 vel=0,40 spread=20,20 gravity=0,120 size=0.8,0.5 alpha=220,0.1,0.5 color=806850,403020 blend=alpha
  poly 3 outline=1 rate=25 window=0,0.8 life=1.2,2 vel=0,-10 spread=10,10 size=2,4 alpha=90,0.3,0.5 color=A09080,605040 blend=alpha
# A taken quest's button going in a puff of sparks and smoke.
effect effects\cc_button_disappear.vek time=1.2 loops=0
  radial 2 burst=40 life=0.3,0.7 speed=120,320 angle=-180,180 dist=0,40 scale=3,0.5 size=0.8,0.1 alpha=255,0,0.5 color=FFF0D0,FF60FF blend=add
  radial 3 burst=10 life=0.6,1.1 speed=20,60 angle=-180,180 dist=0,60 scale=3,0.5 gravity=0,-30 size=1.5,3 alpha=120,0.1,0.6 color=C0A8D0,605070 spin=40 blend=alpha
  radial 1 burst=1 life=0.25,0.3 speed=0,0 size=5,7 alpha=160,0,0.8 color=FF80FF blend=add
# The town: light and dust breathing out of the cathedral's door as it
# opens, and the swirling light in the portal's arch (in town units).
effect effects\cathedral_back.vek time=2.5 loops=0
  radial 1 burst=1 life=2.0,2.4 speed=0,0 size=20,28 alpha=200,0.2,0.6 color=FFF0C8,FFC070 blend=add
  radial 10 burst=40 life=1.2,2.2 speed=80,300 angle=-80,80 dist=0,120 scale=1.4,1 gravity=0,-60 size=9,16 alpha=130,0.1,0.6 color=E0D4B0,807058 spin=30 blend=alpha
  radial 7 burst=14 life=0.8,1.6 speed=120,400 angle=-180,180 dist=0,80 size=3.5,0.6 alpha=255,0,0.5 color=FFFFFF,FFD890 spin=180 blend=add
effect effects\town_portal_fx.vek time=1 loops=-1
  radial 13 rate=4 life=1.2,1.8 speed=0,8 dist=0,30 size=14,18 alpha=140,0.3,0.5 color=B0E8FF,4070FF spin=120 blend=add
  radial 1 rate=18 life=0.8,1.4 speed=30,90 angle=-180,180 dist=30,160 scale=1,1.5 gravity=0,-40 size=3.5,1 alpha=240,0.2,0.5 color=D0F4FF,6090FF blend=add
  radial 2 rate=8 life=0.3,0.6 speed=120,260 angle=-180,180 dist=10,60 size=2.5,0.3 alpha=255,0,0.5 color=FFFFFF,80C0FF blend=add
# The crosscut's hell bottom: the five fires the archdemon sits in, tall
# tongues over a broad glow.
effect effects\cc_hell_flame.vek time=1 loops=-1
  radial 4 rate=60 life=0.5,1.0 speed=60,140 angle=-18,18 dist=0,70 scale=1.6,0.5 gravity=0,-120 size=5,1.2 alpha=230,0.1,0.5 color=FFE070,FF3000 spin=30 blend=add
  radial 1 burst=1 every=0.2 life=0.8,1.2 speed=0,4 size=14,12 alpha=60,0.3,0.4 color=FF7020 at=0,-40 blend=add
  radial 2 rate=10 life=0.8,1.6 speed=60,160 angle=-30,30 gravity=0,-40 size=0.8,0.2 alpha=255,0,0.5 color=FFC040,FF4000 blend=add
# The glow of hell's last three obelisks (variants 4 to 6), as the others'.
effect effects\obelisk_4_front_fx.vek time=1 loops=-1
  radial 2 rate=10 at=0,-60 life=0.8,1.6 speed=10,30 angle=-20,20 dist=0,30 gravity=0,-30 size=0.5,0.1 alpha=220,0.2,0.5 color=E8C8FF,A040FF blend=add
effect effects\obelisk_4_back_fx.vek time=1 loops=-1
  radial 1 burst=1 every=0.4 at=0,-60 life=1.2,2.0 speed=0,8 dist=0,20 size=4,6 alpha=90,0.3,0.5 color=A040FF blend=add
effect effects\obelisk_5_front_fx.vek time=1 loops=-1
  radial 2 rate=10 at=0,-60 life=0.8,1.6 speed=10,30 angle=-20,20 dist=0,30 gravity=0,-30 size=0.5,0.1 alpha=220,0.2,0.5 color=FFF4C0,FFC020 blend=add
effect effects\obelisk_5_back_fx.vek time=1 loops=-1
  radial 1 burst=1 every=0.4 at=0,-60 life=1.2,2.0 speed=0,8 dist=0,20 size=4,6 alpha=90,0.3,0.5 color=FFC020 blend=add
effect effects\obelisk_6_front_fx.vek time=1 loops=-1
  radial 2 rate=10 at=0,-60 life=0.8,1.6 speed=10,30 angle=-20,20 dist=0,30 gravity=0,-30 size=0.5,0.1 alpha=220,0.2,0.5 color=C8FFF8,40E0D0 blend=add
effect effects\obelisk_6_back_fx.vek time=1 loops=-1
  radial 1 burst=1 every=0.4 at=0,-60 life=1.2,2.0 speed=0,8 dist=0,20 size=4,6 alpha=90,0.3,0.5 color=40E0D0 blend=add
# The healer's vials glowing on her counter.
effect effects\town_vial_glow_red.vek time=1 loops=-1
  radial 1 burst=1 every=0.4 life=0.8,1.0 speed=0,0 size=2.0,2.4 alpha=120,0.3,0.5 color=FF4040 blend=add
effect effects\town_vial_glow_blue.vek time=1 loops=-1
  radial 1 burst=1 every=0.4 life=0.8,1.0 speed=0,0 size=2.0,2.4 alpha=120,0.3,0.5 color=4070FF blend=add
# Smoke rising from hell's fires on the crosscut: broad dark puffs drifting up.
effect effects\hell_smoke.vek time=1 loops=-1
  radial 3 rate=6 life=2.0,3.2 speed=10,30 angle=-30,30 dist=0,200 scale=2,0.6 gravity=0,-25 size=6,12 alpha=90,0.3,0.6 color=504038,201818 spin=20 blend=alpha
  radial 10 rate=4 life=2.4,3.6 speed=5,20 angle=-40,40 dist=0,240 scale=2,0.5 gravity=0,-15 size=8,14 alpha=60,0.3,0.6 color=6A5A50,302826 spin=15 blend=alpha
# The crosscut's quest bosses: the dust of a boss landing on its chamber, thrown out
# to both sides along the floor, and the glow behind and embers before a boss standing there.
effect effects\cc_boss_dust.vek time=1.2 loops=0
  radial 3 burst=16 at=0,-10 life=0.8,1.4 speed=90,200 angle=-95,-65 dist=0,20 scale=1,0.3 gravity=0,20 size=0.8,2.4 alpha=230,0.05,0.6 color=D0BCA0,7A6650 spin=30 blend=alpha
  radial 3 burst=16 at=0,-10 life=0.8,1.4 speed=90,200 angle=65,95 dist=0,20 scale=1,0.3 gravity=0,20 size=0.8,2.4 alpha=230,0.05,0.6 color=D0BCA0,7A6650 spin=30 blend=alpha
  radial 10 burst=24 at=0,-10 life=0.4,0.9 speed=80,240 angle=-80,80 dist=0,30 gravity=0,300 size=0.6,0.3 alpha=255,0,0.5 color=E0CCA8,806C50 blend=alpha
effect effects\cc_boss_fx.vek time=1 loops=-1
  poly 2 rate=7 life=0.6,1.2 vel=0,-40 spread=12,20 size=0.5,0.1 alpha=220,0.2,0.5 color=FFE0A0,FF6020 blend=add
effect effects\cc_boss_fx_back.vek time=1 loops=-1
  poly 1 burst=1 every=0.33 life=1.2,1.8 vel=0,-6 spread=4,4 size=4,5 alpha=60,0.3,0.5 color=FF9050,A040C0 blend=add

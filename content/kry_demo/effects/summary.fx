# The run summary's particle effects (each "effects\NAME.vek"): the embers
# under the frame, their flare when the summary comes and their fading when
# it closes, the badges' glow and stamp, an achievement's stamp and the
# next avatar's ripe glow, its arrival and its successor's spark. Drawn with
# the particles of "textures\effects.tex" about the middle of the frame's
# foot (the frame is 702 x 880) or about the badge, the achievement or the
# avatar.

# ---- under the frame
effect effects\summary_back_fx.vek time=1 loops=-1
  rect 2 rate=60 at=0,20 rect=520,30 vel=0,-70 spread=20,30 life=2,4 size=0.9,0.2 alpha=220,0.1,0.6 color=FFB040,C02000 blend=add
  rect 1 rate=8 at=0,0 rect=480,10 vel=0,-20 spread=10,10 life=2,3 size=5,8 alpha=60,0.3,0.6 color=FF6020,801000 blend=add
effect effects\summary_back_init_fx.vek time=1 loops=0
  rect 2 burst=160 at=0,0 rect=520,20 vel=0,-180 spread=60,80 life=0.8,1.6 size=1.1,0.2 alpha=255,0,0.6 color=FFD060,FF3010 blend=add
  rect 4 burst=40 at=0,20 rect=360,10 vel=0,-90 spread=20,40 life=0.6,1.1 size=1.4,0.4 alpha=200,0.1,0.6 color=FF8040,C02000 blend=add
effect effects\summary_back_end_fx.vek time=1 loops=0
  rect 3 burst=40 at=0,-440 rect=340,420 vel=0,-30 spread=20,20 life=0.8,1.4 size=1.5,3 alpha=120,0.1,0.7 color=A08070,403020 blend=alpha
  rect 2 burst=80 at=0,0 rect=360,20 vel=0,-140 spread=40,60 life=0.6,1.2 size=1,0.2 alpha=255,0,0.6 color=FFB040,C02000 blend=add

# ---- the badges and achievements
effect effects\badge_glow.vek time=1 loops=-1
  radial 1 rate=5 life=0.9,1.3 speed=0,4 size=3.5,5 alpha=70,0.3,0.5 color=FFE0A0,FFB040 blend=add
  radial 2 rate=10 life=0.5,1 speed=10,30 angle=-180,180 dist=30,40 gravity=0,-30 size=0.7,0.1 alpha=255,0,0.6 color=FFFFFF,FFD060 blend=add
effect effects\element_stamped_summary_fx.vek time=1 loops=0
  radial 7 burst=16 life=0.4,0.8 speed=80,200 angle=-180,180 dist=10,30 size=1,0.2 alpha=255,0,0.5 color=FFFFFF,FFD060 spin=180 blend=add
  radial 3 burst=10 life=0.6,1 speed=20,60 angle=-180,180 dist=20,40 gravity=0,40 size=1.2,2 alpha=120,0.1,0.6 color=C0A080,605040 blend=alpha
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=3,7 alpha=200,0,0.8 color=FFE0A0 blend=add
effect effects\summary_achiev_stamp_fx.vek time=1 loops=0
  radial 7 burst=10 life=0.3,0.6 speed=60,140 angle=-180,180 dist=5,20 size=0.7,0.1 alpha=255,0,0.5 color=FFFFFF,FFD060 spin=180 blend=add
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=2,4 alpha=180,0,0.8 color=FFE0A0 blend=add

# ---- the avatars
effect effects\avatar_ripe_fx.vek time=1 loops=-1
  radial 1 rate=6 life=0.8,1.2 speed=0,5 size=4,6 alpha=80,0.3,0.5 color=FFE080,FFA020 blend=add
  radial 2 rate=24 life=0.5,1 speed=20,50 angle=-180,180 dist=40,50 gravity=0,-40 size=0.8,0.1 alpha=255,0,0.6 color=FFFFFF,FFC040 blend=add
effect effects\avatar_new_summary_fx.vek time=1 loops=0
  radial 7 burst=20 life=0.4,0.8 speed=60,160 angle=-180,180 dist=10,30 size=0.9,0.1 alpha=255,0,0.5 color=FFFFFF,FFE080 spin=180 blend=add
  radial 1 burst=1 life=0.4,0.5 speed=0,0 size=3,6 alpha=200,0,0.8 color=FFF0C0 blend=add

# The town's weather, drawn with the layers of "textures\town_weather.tex"
# (1 snow, 2 rain, 3 mist).

# The winter's snow, in the town's space (y up): sheets of flakes sinking
# before the middle of the town, emitting until the town stops them.
effect effects\town_snow.vek time=1 loops=-1 texture=textures\town_weather.tex
  rect 1 burst=1 every=1.0 rect=700,60 at=0,0 vel=0,-90 spread=20,15 life=8,10 size=1.2,1.4 alpha=200,0.15,0.3 color=FFFFFF spin=2 blend=alpha
# Rain over the screen (y down), falling at a slant.
effect effects\town_rain.vek time=1 loops=-1 texture=textures\town_weather.tex
  rect 2 rate=26 rect=1100,250 vel=-160,1100 spread=20,60 life=1.0,1.2 size=1.0,1.2 alpha=210,0.1,0.2 color=D8E4FF blend=alpha
# The night's mist along the bottom of the screen, drifting with the wind.
effect effects\town_fog.vek time=1 loops=-1 texture=textures\town_weather.tex
  rect 3 burst=1 every=2.0 rect=1100,120 at=0,-120 vel=25,0 spread=10,4 life=10,12 size=1.2,1.4 alpha=110,0.3,0.4 color=B8C4E0 blend=alpha

# The particle billboards of the town's space (y up), scaled by the
# billboard's size: a fog bank drifting before the trees; leaves that a gust
# blows across (they emit only on the town's cue); the fireworks of the
# town's cheer (likewise).
effect effects\town_fog_bank.vek time=1 loops=-1 texture=textures\town_weather.tex
  rect 3 burst=1 every=3.0 rect=500,20 vel=10,0 spread=4,2 life=12,14 size=1.0,1.2 alpha=80,0.3,0.4 color=C8D0E0 blend=alpha
effect effects\town_leaves.vek time=1 loops=-1
  rect 6 rate=60 rect=60,90 at=-260,0 vel=260,-20 spread=90,60 life=2.0,3.0 gravity=0,-60 size=0.9,0.7 alpha=255,0.05,0.3 color=9A7A30,5A4A18 spin=300 blend=alpha
  rect 10 rate=30 rect=60,90 at=-260,0 vel=300,10 spread=90,50 life=1.5,2.5 size=1.0,0.6 alpha=200,0.05,0.3 color=7A8A30,4A5A18 blend=alpha
effect effects\town_fireworks.vek time=0.8 loops=-1
  radial 2 burst=40 life=0.8,1.4 speed=80,160 angle=-180,180 gravity=0,-60 size=1.2,0.3 alpha=255,0,0.6 color=FFE080,FF4020 blend=add
  radial 7 burst=3 life=0.3,0.5 speed=0,20 angle=-180,180 size=2.5,1 alpha=230,0,0.5 color=FFFFFF,FFC040 blend=add

# A crow's rising notes when it sings (it stays silent until reset), and the
# feathers of a crow that bursts.
effect effects\town_crow_note.vek time=1 loops=0
  radial 7 burst=3 life=0.9,1.3 speed=10,30 angle=-40,40 gravity=0,-50 size=0.5,0.25 alpha=230,0.1,0.5 color=FFFFFF,FFE8A0 blend=add
effect effects\town_feathers.vek time=1 loops=0
  radial 6 burst=24 life=1.2,2.0 speed=60,140 angle=-180,180 gravity=0,60 size=0.6,0.5 alpha=255,0,0.4 color=202024,101014 spin=200 blend=alpha

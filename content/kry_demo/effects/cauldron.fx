# The prize cauldron's effects (each "effects\NAME.vek"): the steam over its
# brew, the stars over the gems, the splashes of a new gem and of what falls
# in, and the glow of a silver or gold gem as it opens. Drawn with the
# particles of "textures\effects.tex".
effect effects\cauldron_steam.vek time=1 loops=-1
  radial 3 rate=10 life=1.2,2.2 speed=15,35 angle=-20,20 dist=0,60 scale=1.6,0.3 gravity=0,-20 size=1.2,2.6 alpha=90,0.3,0.5 color=E8E0D0,A09888 spin=30 blend=alpha
effect effects\cauldron_stars.vek time=1 loops=-1
  radial 7 rate=6 life=0.6,1.2 speed=2,10 angle=-180,180 dist=10,85 size=0.5,0.1 alpha=220,0.3,0.5 color=FFFFFF,FFE8A0 spin=90 blend=add
effect effects\cauldron_new_prize_fx.vek time=1 loops=0
  radial 5 burst=12 life=0.4,0.7 speed=60,140 angle=-60,60 dist=0,6 gravity=0,320 size=0.7,0.3 alpha=230,0,0.5 color=FFE8A0,C08030 blend=alpha
  radial 8 burst=1 life=0.4,0.5 speed=0,0 size=0.5,2 alpha=200,0,0.8 color=FFF0C0 blend=add
effect effects\cauldron_splash_fx.vek time=1 loops=0
  radial 5 burst=18 life=0.5,0.8 speed=80,180 angle=-50,50 dist=0,20 gravity=0,360 size=0.8,0.3 alpha=230,0,0.5 color=FFD890,B07030 blend=alpha
  radial 1 burst=1 life=0.3,0.4 speed=0,0 size=3,5 alpha=160,0,0.8 color=FFC060 blend=add
effect effects\cauldron_gem_silver.vek time=1 loops=0
  radial 7 burst=14 life=0.4,0.8 speed=40,120 angle=-180,180 size=0.8,0.2 alpha=255,0,0.5 color=FFFFFF,C8D8FF spin=180 blend=add
  radial 1 burst=1 life=0.4,0.5 speed=0,0 size=3,5 alpha=180,0,0.8 color=E0E8FF blend=add
effect effects\cauldron_gem_gold.vek time=1 loops=0
  radial 7 burst=22 life=0.5,0.9 speed=50,160 angle=-180,180 size=1,0.2 alpha=255,0,0.5 color=FFFFFF,FFD040 spin=180 blend=add
  radial 1 burst=1 life=0.5,0.6 speed=0,0 size=4,6 alpha=200,0,0.8 color=FFE080 blend=add

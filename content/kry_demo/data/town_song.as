// The town song: a short night scene. The sky opens into rain and snow
// over the town, the camera rolls with the thunder, the crows sing, the
// people step back and return, and the town's music comes back at the end.
// Every scheduled function takes one int.

void TownSong()
{
    KryTownClassic::SetMusic("music\\caw_winter_seq.ogg", 0.5f);
    KryTownClassic::AddParticleScreenSpaceInstance("song_rain", "effects\\town_rain.vek", Point3D_f32(960, 0, 0));
    KryTownClassic::AddFunctionCall("void Thunder(int)", 0, 2.0f);
    KryTownClassic::AddFunctionCall("void Snow(int)", 0, 5.0f);
    KryTownClassic::AddFunctionCall("void Crows(int)", 0, 7.0f);
    KryTownClassic::AddFunctionCall("void Clear(int)", 0, 14.0f);
    KryTownClassic::AddFunctionCall("void Return(int)", 0, 18.0f);
    KryTownClassic::AddFunctionCall("END", 0, 19.0f);
}

void Thunder(int unused)
{
    KryTownClassic::RollCamera(1.5f);
    KryTownClassic::WindGust(0);
    KryTownClassic::ShowCharacter(1, false);
}

void Snow(int unused)
{
    KryTownClassic::KillParticleScreenSpaceInstance("song_rain");
    KryTownClassic::AddParticleInstance("song_snow", "effects\\town_snow.vek", Point3D_f32(1300, 250, -5200));
}

void Crows(int note)
{
    KryTownClassic::CawCrow(note);
    if (note < 4)
        KryTownClassic::AddFunctionCall("void Crows(int)", note + 1, 0.6f);
}

void Clear(int unused)
{
    KryTownClassic::KillParticleInstance("song_snow");
}

void Return(int unused)
{
    KryTownClassic::ShowCharacter(1, true);
    KryTownClassic::SetMusic("music\\town.ogg", 0.5f);
}

#pragma once
// A balance tileset: its weight in the sharing out of the campaign's mod
// scale, the tileset file the generator loads, and its balance paths.

#include "engine/core/root/color.h"
#include "game/app/levels/kry_balans_path.h"

class KryBalansTileset : public Vek::DynGroupHelper<Vek::Object>, public Vek::IDuplicatable {
    VEK_DECLARE_CLASS(KryBalansTileset)
    static constexpr VekGroup kPathsGroup = 0;
    static constexpr VekGroup kPathsBackupGroup = 1;

    explicit KryBalansTileset(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    // Where the mod lies in the tileset's range of the game root, 0..1.
    f32 GetProgress(f32 mod);
    // The tileset's share of the 115 mods by the game root's total weight.
    f32 GetModLength();

    Vek::StdVectorDynGroup<KryBalansPath> m_Paths;
    Vek::StdVectorDynGroup<KryBalansPath> m_PathsBackup;
    f32 m_ModWeight = 1.0f;
    VekString m_TilesetResource;
    f32 m_PathLengthMult = 0.0f;
    Vek::Color m_Color = Vek::Color(0xFF000000u);
};

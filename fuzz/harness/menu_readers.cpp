// The launcher menu's readers: the logo's gate files, loaded as the logo
// loads them, then played, stepped and drawn.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "launcher/menu/lum_logo_gate.h"

namespace VekFuzz {

namespace {

constexpr const char* kGateFile = "data\\lumlogo_gate.vek";

void FeedLogoGate(const uint8_t* data, size_t size) {
    Environment& env = Environment::Get();
    env.SetFile(kGateFile, data, size);
    {
        Vek::RefPtr<LumLogoGate> gate(LumLogoGate::Load(kGateFile));
        if (gate) {
            gate->Release();  // the loader's reference; the RefPtr holds its own
            Vek::RefPtr<Vek::Texture> texture(new Vek::Texture("gate"));
            texture->CreateEmpty(64, 64);
            const s32 sprite = texture->AddSprite(0, 0, 40, 40, 20, 20);
            gate->Setup(texture.Get(), sprite, 1, 100, 100, "", "", 1);
            gate->Play();
            DrawFrame drawing;
            for (VekTime dt : {0.0f, 0.3f, 1.0f, 5.0f}) {
                gate->Update(dt);
                gate->Render(dt);
            }
        }
    }
    env.ClearFiles();
}

// A gate of two strokes, as the content tool writes one.
std::vector<std::string> LogoGateSeeds() {
    Environment::Get();
    Vek::RefPtr<LumLogoGate> gate(new LumLogoGate("gate"));
    const f32 points[][3] = {{-20, 0, 10}, {20, 0, 14}, {0, -20, 8}, {0, 20, 8}, {5, 5, 3}};
    for (const auto& p : points) {
        Vek::RefPtr<LumGPoint> point(new LumGPoint("point"));
        point->m_Pos = Vek::Point2D_f32(p[0], p[1]);
        point->m_Width = p[2];
        gate->InsertObject(point.Get(), LumLogoGate::kNavPoints, 1);
    }
    Vek::RefPtr<LumGPoint> path(new LumGPoint("path"));
    gate->InsertObject(path.Get(), LumLogoGate::kParticlePath, 1);
    Vek::RefPtr<Vek::VectorFile> out(new Vek::VectorFile);
    Vek::BasicSerializator ser(out.Get(), false);
    ser.SaveHierarchy(gate.Get());
    return {std::string(out->m_Data.begin(), out->m_Data.end())};
}

}  // namespace

std::vector<Reader> MenuReaders() { return {{"logo_gate", &FeedLogoGate, &LogoGateSeeds}}; }

}  // namespace VekFuzz

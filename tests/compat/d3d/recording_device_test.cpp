#include "compat/d3d/recording_device.h"
#include "tests/compat/d3d/recording_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using RecordingLog = RecordingDeviceTest;

// Every kind of value a line holds reads as printf would write it.
TEST_F(RecordingLog, LinesReadAsFormatted) {
    GfxTexture* tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(32, 16, 1, 0, kGfxFmtA8R8G8B8, kGfxPoolManaged, &tex), kGfxOk);
    const std::string label = GfxRecordingDevice::Label(tex);
    GfxEffect* effect = nullptr;
    ASSERT_EQ(dev->CreateEffect(&effect, nullptr), kGfxOk);
    dev->ClearCalls();

    const float plane[4] = {0.5f, -1.0f, 1e-7f, 123456789.0f};
    const float map[4] = {0.25f, 2, -3.5f, 1.0f / 3};
    dev->Clear(3, 0x00ABCDEFu, 1.0f);
    dev->SetRenderState(kGfxRsSrcBlend, 5);
    dev->SetRenderState(GfxRenderState(9999), 4000000000u);
    dev->SetTextureStageState(1, kGfxTssConstant, 0x0102u);
    dev->SetTextureStageState(0, kGfxTssColorOp, 4);
    dev->SetClipPlane(2, plane);
    dev->SetTexture(0, tex);
    dev->SetTexture(1, nullptr);
    dev->SetSceneLight(tex, map, 0xFF00FF00u);
    dev->DrawIndexedPrimitive(kGfxTriangleList, -7, 2, 4, 0, 2);
    effect->SetTechnique("Glow 100%");
    effect->SetFloat("fade", -0.125f);
    const std::string name = "tint";
    effect->SetTexture(name.c_str(), nullptr);
    dev->FillWindowBlack(GfxRect{-1, 2, 30, 40});
    effect->Release();

    const std::vector<std::string> want = {
        "Clear 3 00abcdef 1",
        "SetRenderState SrcBlend 5",
        "SetRenderState ? 4000000000",
        "SetTextureStageState 1 Constant 00000102",
        "SetTextureStageState 0 ColorOp 4",
        "SetClipPlane 2 0.5 -1 1e-07 1.23457e+08",
        "SetTexture 0 " + label,
        "SetTexture 1 null",
        "SetSceneLight " + label + " 0.25 2 -3.5 0.333333 ff00ff00",
        "DrawIndexedPrimitive " + std::to_string(unsigned(kGfxTriangleList)) + " -7 2 4 0 2",
        "Effect.SetTechnique Glow 100%",
        "Effect.SetFloat fade -0.125",
        "Effect.SetTexture tint null",
        "FillWindowBlack -1,2,30,40",
    };
    EXPECT_EQ(dev->Calls(), want);
    tex->Release();
}

// Reading the log between calls, clearing it and counting by prefix keep the
// lines in the order of the calls, across the device and its textures.
TEST_F(RecordingLog, ReadingKeepsTheOrderOfTheCalls) {
    GfxTexture* tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(8, 8, 1, 0, kGfxFmtA8R8G8B8, kGfxPoolManaged, &tex), kGfxOk);
    const std::string label = GfxRecordingDevice::Label(tex);
    dev->SetFvf(1);
    EXPECT_EQ(dev->Calls().size(), 2u);
    dev->SetFvf(2);
    dev->Recording().m_FailLocks = true;
    GfxLockedRect locked;
    EXPECT_NE(tex->LockRect(0, &locked, nullptr, 0), kGfxOk);
    dev->Recording().m_FailLocks = false;
    EXPECT_EQ(dev->CountCalls("SetFvf"), 2);
    dev->SetFvf(3);
    const std::vector<std::string> want = {"CreateTexture 8 8 1 0 21 1 -> " + label, "SetFvf 1", "SetFvf 2",
                                           "LockRect " + label + " failed", "SetFvf 3"};
    EXPECT_EQ(dev->Calls(), want);
    EXPECT_EQ(dev->CallsStartingWith("SetFvf"), (std::vector<std::string>{"SetFvf 1", "SetFvf 2", "SetFvf 3"}));

    dev->SetFvf(4);
    dev->ClearCalls();
    EXPECT_TRUE(dev->Calls().empty()) << "lines not yet read go with the clear";
    dev->SetFvf(5);
    EXPECT_EQ(dev->Calls(), std::vector<std::string>{"SetFvf 5"});

    // A texture logs into the recording after its device has gone.
    dev->Release();
    dev = new GfxRecordingDevice(params, 0);
    tex->GenerateMips();
    tex->Release();
}

}  // namespace

#pragma once
// A recording device of 64 x 64 for each test.

#include "compat/d3d/recording_device.h"

#include <gtest/gtest.h>

struct RecordingDeviceTest : ::testing::Test {
    GfxPresentParams params;
    GfxRecordingDevice* dev = nullptr;
    void SetUp() override {
        params.m_BackBufferWidth = params.m_BackBufferHeight = 64;
        dev = new GfxRecordingDevice(params, 0);
    }
    void TearDown() override { dev->Release(); }
};

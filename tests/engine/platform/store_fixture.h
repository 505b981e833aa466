#pragma once
// A store wrapper over the store layer, with HOME and XDG_DATA_HOME in a temporary folder.

#include "engine/platform/online/steam_api.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace VekTest {

// Ends the wrapper and takes out the pad source its start put into the root.
void StopStore(std::unique_ptr<Vek::VekSteamAPI>& api);
// The score the store layer keeps for the signed-in user on the board, or nothing.
std::optional<s32> StoredScore(const VekString& board);

class StoreTest : public ::testing::Test {
protected:
    StoreTest();
    ~StoreTest() override;

    // The folder the store layer keeps its files in.
    std::string DataFolder() const { return (m_Temp.Path() / "data" / "Lumhaven_NOV47").string(); }
    // Writes a file of the store's folder before Start.
    void WriteStoreFile(const std::string& name, const std::string& text) const;
    // Starts (or restarts) the wrapper and the layer.
    void Start();
    void Stop();
    // Runs the per-frame update n times.
    void Pump(int frames = 1);
    // Runs the per-frame update until done() holds; false after 5 seconds.
    bool PumpUntil(const std::function<bool()>& done);

    store::Client& Layer() { return *store::Get(); }

    TempDir m_Temp;
    std::unique_ptr<Vek::VekSteamAPI> m_Api;

private:
    std::string m_OldHome, m_OldData;
    bool m_HadHome = false, m_HadData = false;
};

}  // namespace VekTest

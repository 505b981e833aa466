/*
 * Gives tests a store client whose data lives in a temporary directory. The constructor redirects
 * HOME and XDG_DATA_HOME, Start creates the API on that folder, the pump methods advance it, and
 * the destructor stops it and puts the environment back. Store files have to be written before the
 * code that reads them runs.
 */
#include "tests/engine/platform/store_fixture.h"

#include "compat/store/store_client.h"
#include "engine/core/root/root.h"
#include "engine/platform/input/steam_input_source.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace VekTest {

namespace {

void SaveEnv(const char* name, std::string& value, bool& had) {
    const char* v = std::getenv(name);
    // Remembers whether the variable existed, since an unset variable and an empty one must be
    // restored differently.
    had = v != nullptr;
    if (v) value = v;
}

void RestoreEnv(const char* name, const std::string& value, bool had) {
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

}  // namespace

StoreTest::StoreTest() {
    SaveEnv("HOME", m_OldHome, m_HadHome);
    SaveEnv("XDG_DATA_HOME", m_OldData, m_HadData);
    setenv("HOME", (m_Temp.Path() / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_Temp.Path() / "data").c_str(), 1);
}

StoreTest::~StoreTest() {
    // Stops the API while the variables still point to the temporary directory, so its shutdown
    // cannot touch the user's own data.
    Stop();
    RestoreEnv("HOME", m_OldHome, m_HadHome);
    RestoreEnv("XDG_DATA_HOME", m_OldData, m_HadData);
}

void StoreTest::WriteStoreFile(const std::string& name, const std::string& text) const {
    // The folder has to match the one that Start derives from its two names.
    m_Temp.Write("data/Lumhaven_NOV47/" + name, text);
}

void StoreTest::Start() {
    Stop();
    m_Api = std::make_unique<Vek::VekSteamAPI>(Vek::VekSteamAPI::GetDataFolder("Lumhaven", "NOV47"));
    ASSERT_TRUE(m_Api->Init());
}

void StopStore(std::unique_ptr<Vek::VekSteamAPI>& api) {
    api.reset();
    // Each start inserts its own pad source into the root.
    Vek::Root* root = Vek::Root::Get();
    // The sources are gathered first and removed afterwards, so the root's list does not change
    // while it is being enumerated.
    std::vector<Vek::Object*> sources;
    root->EnumObjects(Vek::kRootInputSources, sources);
    for (Vek::Object* o : sources)
        if (Vek::VekCast<Vek::SteamInputSource>(o)) root->RemoveObject(o, Vek::kRootInputSources);
}

std::optional<s32> StoredScore(const VekString& board) {
    store::Client* layer = store::Get();
    std::optional<s32> score;
    if (!layer) return score;
    store::Handle call = layer->FindLeaderboard(board.c_str());
    layer->OnResult<store::LeaderboardFound>(call, [&](const store::LeaderboardFound& r, bool) {
        store::Handle entries = layer->DownloadLeaderboardEntries(r.m_Board, store::RequestKind::Friends, 0, 0);
        layer->OnResult<store::ScoresDownloaded>(entries, [&](const store::ScoresDownloaded& d, bool) {
            store::Entry e;
            if (layer->GetDownloadedLeaderboardEntry(d.m_Entries, 0, e, nullptr, 0)) score = e.m_Score;
        });
    });
    // Two rounds are needed: the first delivers the board, whose handler requests the entries, and
    // the second delivers those. The result stays empty without a client, board or entry.
    store::RunCallbacks();
    store::RunCallbacks();
    return score;
}

void StoreTest::Stop() { StopStore(m_Api); }

void StoreTest::Pump(int frames) {
    for (int i = 0; i < frames; ++i) m_Api->Update(0.016f);
}

bool StoreTest::PumpUntil(const std::function<bool()>& done) {
    // The condition is tested before the first update, so one that already holds costs no frame.
    // After five seconds the wait gives up and returns false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        m_Api->Update(0.016f);
        std::this_thread::yield();
    }
    return true;
}

}  // namespace VekTest

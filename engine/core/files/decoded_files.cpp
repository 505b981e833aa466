#include "engine/core/files/decoded_files.h"

#include "engine/core/files/file.h"
#include "engine/core/root/root.h"
#include "engine/core/root/work_pool.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace Vek {

namespace {

struct Entry {
    // kTaken: the result went to the one who took it.
    enum State { kQueued, kRunning, kDone, kTaken };
    State m_State = kQueued;
    // The bytes while the entry waits for a worker.
    std::shared_ptr<const std::vector<u8>> m_Bytes;
    std::shared_ptr<const void> m_Result;
};

using EntryKey = std::pair<DecodedFiles::Decoder, FileKey>;

struct Cache {
    std::mutex m_Mutex;
    std::condition_variable m_Done;
    u32 m_Scopes = 0;
    std::map<EntryKey, std::shared_ptr<Entry>> m_Entries;
    std::set<std::pair<DecodedFiles::Decoder, VekString>> m_ClaimedPaths;
    std::unique_ptr<WorkPool> m_Pool;
    // The packages of the open scopes that name some, in opening order.
    std::mutex m_SourceMutex;
    std::vector<const std::vector<RefPtr<Package>>*> m_Sources;
    // Lets go of the workers and results of the last scope that closed, off
    // the thread that closed it (under m_ReaperMutex).
    std::mutex m_ReaperMutex;
    std::thread m_Reaper;

    ~Cache() { AwaitReaper(); }
    void AwaitReaper() {
        std::thread reaper;
        {
            std::lock_guard<std::mutex> lock(m_ReaperMutex);
            reaper = std::move(m_Reaper);
        }
        if (reaper.joinable()) reaper.join();
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Decodes a claimed entry and hands its result to whoever waits, or to
// the one who takes it alone.
std::shared_ptr<const void> Finish(Cache& c, Entry& e, DecodedFiles::Decoder decoder, const std::vector<u8>& bytes,
                                   bool take = false) {
    std::shared_ptr<const void> result = decoder(bytes);
    {
        std::lock_guard<std::mutex> lock(c.m_Mutex);
        if (!take) e.m_Result = result;
        e.m_State = take ? Entry::kTaken : Entry::kDone;
        e.m_Bytes.reset();
    }
    c.m_Done.notify_all();
    return result;
}

}  // namespace

DecodedFiles::Scope::Scope() {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.m_Mutex);
    if (c.m_Scopes++ == 0) c.m_Pool = std::make_unique<WorkPool>(WorkPool::DefaultThreadCount());
}

DecodedFiles::Scope::Scope(std::vector<RefPtr<Package>> packages) : Scope() {
    m_Packages = std::move(packages);
    if (m_Packages.empty()) return;
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.m_SourceMutex);
    c.m_Sources.push_back(&m_Packages);
}

DecodedFiles::Scope::~Scope() {
    Cache& c = TheCache();
    if (!m_Packages.empty()) {
        std::lock_guard<std::mutex> lock(c.m_SourceMutex);
        std::erase(c.m_Sources, &m_Packages);
    }
    std::unique_ptr<WorkPool> pool;
    std::map<EntryKey, std::shared_ptr<Entry>> entries;
    {
        std::lock_guard<std::mutex> lock(c.m_Mutex);
        if (--c.m_Scopes > 0) return;
        pool = std::move(c.m_Pool);
        entries.swap(c.m_Entries);
        c.m_ClaimedPaths.clear();
    }
    // Outside the lock and off this thread (a load that closes its scope goes
    // on at once): a running job stores its result before its thread ends,
    // then the results are freed. A reaper still at work is waited for first.
    std::lock_guard<std::mutex> lock(c.m_ReaperMutex);
    c.m_Reaper = std::thread([pool = std::move(pool), entries = std::move(entries),
                              previous = std::move(c.m_Reaper)]() mutable {
        if (previous.joinable()) previous.join();
        pool.reset();
        entries.clear();
#if defined(__GLIBC__)
        // The workers' allocator arenas give back what their decoding freed.
        malloc_trim(0);
#endif
    });
}

void DecodedFiles::AwaitRelease() { TheCache().AwaitReaper(); }

bool DecodedFiles::IsOpen() {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.m_Mutex);
    return c.m_Scopes > 0;
}

u32 DecodedFiles::GetFileCount() {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.m_Mutex);
    return u32(c.m_Entries.size());
}

u32 DecodedFiles::GetHeldCount() {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.m_Mutex);
    return u32(std::count_if(c.m_Entries.begin(), c.m_Entries.end(),
                             [](const auto& e) { return e.second->m_State == Entry::kDone; }));
}

File* DecodedFiles::OpenFile(const VekString& path) {
    Cache& c = TheCache();
    {
        std::lock_guard<std::mutex> lock(c.m_SourceMutex);
        for (auto scope = c.m_Sources.rbegin(); scope != c.m_Sources.rend(); ++scope)
            for (const RefPtr<Package>& package : **scope)
                if (File* file = package->OpenFile(path)) return file;
    }
    return Root::Get()->OpenFile(path, false);
}

bool DecodedFiles::ClaimPath(Decoder decoder, const VekString& path) {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.m_Mutex);
    return c.m_Scopes > 0 && c.m_ClaimedPaths.emplace(decoder, path).second;
}

void DecodedFiles::Prepare(Decoder decoder, const VekString& path) {
    if (!decoder || !ClaimPath(decoder, path)) return;
    File* file = OpenFile(path);
    if (!file) return;
    std::vector<u8> bytes = ReadWholeFile(file);
    file->Release();
    Prepare(decoder, std::move(bytes));
}

void DecodedFiles::Prepare(Decoder decoder, std::vector<u8> bytes) {
    const FileKey key = KeyOfBytes(bytes.data(), bytes.size());
    Prepare(decoder, key, std::move(bytes));
}

void DecodedFiles::Prepare(Decoder decoder, const FileKey& key, std::vector<u8> bytes) {
    if (!decoder || bytes.empty()) return;
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.m_Mutex);
    if (!c.m_Pool) return;
    auto [it, added] = c.m_Entries.try_emplace(EntryKey(decoder, key));
    if (!added) return;
    auto entry = std::make_shared<Entry>();
    entry->m_Bytes = std::make_shared<const std::vector<u8>>(std::move(bytes));
    it->second = entry;
    c.m_Pool->Add([entry, decoder, &c] {
        std::shared_ptr<const std::vector<u8>> claimed;
        {
            std::lock_guard<std::mutex> lock(c.m_Mutex);
            // A Load that came first decodes it itself.
            if (entry->m_State != Entry::kQueued) return;
            entry->m_State = Entry::kRunning;
            claimed = entry->m_Bytes;
        }
        Finish(c, *entry, decoder, *claimed);
    });
}

std::shared_ptr<const void> DecodedFiles::Get(Decoder decoder, const FileKey& key, const std::vector<u8>& bytes) {
    return Fetch(decoder, key, bytes, false);
}

std::shared_ptr<void> DecodedFiles::Take(Decoder decoder, const FileKey& key, const std::vector<u8>& bytes) {
    // The decoders make their results as objects of their own: the taker may change them.
    return std::const_pointer_cast<void>(Fetch(decoder, key, bytes, true));
}

std::shared_ptr<const void> DecodedFiles::Fetch(Decoder decoder, const FileKey& key, const std::vector<u8>& bytes,
                                                bool take) {
    if (!decoder) return nullptr;
    Cache& c = TheCache();
    std::shared_ptr<Entry> entry;
    {
        std::unique_lock<std::mutex> lock(c.m_Mutex);
        if (c.m_Scopes == 0) {
            lock.unlock();
            return decoder(bytes);
        }
        auto [it, added] = c.m_Entries.try_emplace(EntryKey(decoder, key));
        if (added) it->second = std::make_shared<Entry>();
        entry = it->second;
        if (entry->m_State == Entry::kRunning) {
            c.m_Done.wait(lock, [&] { return entry->m_State != Entry::kRunning; });
        }
        if (entry->m_State == Entry::kDone) {
            if (!take) return entry->m_Result;
            entry->m_State = Entry::kTaken;
            return std::move(entry->m_Result);
        }
        if (entry->m_State == Entry::kTaken) {
            lock.unlock();
            return decoder(bytes);
        }
        // Queued or new: decoded here, with the caller's bytes (the same by key).
        entry->m_State = Entry::kRunning;
        entry->m_Bytes.reset();
    }
    return Finish(c, *entry, decoder, bytes, take);
}

}  // namespace Vek

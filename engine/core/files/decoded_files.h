#pragma once
// Files decoded ahead on a few worker threads while something loads. A
// loader names the files it is about to load; workers decode them into a
// cache keyed by the files' bytes; the Load that meets such a file takes the
// result (waiting only while a worker is still on that file) instead of
// decoding it itself. The cache, its results and its workers live while a
// scope is open and go with the last one (on a thread of their own, so the
// load that closed it goes on at once).
//
// A decoder depends on the bytes alone and logs nothing, so a result is the
// same whichever thread made it and in whatever order; a file that does not
// decode gives whatever its decoder says of it, and its Load reports that as
// it always has.
//
// A scope may name packages that are not mounted yet (a start that reads
// ahead while the packages of the program's previous part are still the
// root's): the files named ahead come from them first, then from the root.
// A file read from the wrong package has other bytes, so its Load decodes
// it itself.

#include "engine/core/files/file_key.h"
#include "engine/core/files/package.h"
#include "engine/core/types.h"

#include <memory>
#include <vector>

namespace Vek {

class DecodedFiles {
public:
    using Decoder = std::shared_ptr<const void> (*)(const std::vector<u8>& bytes);

    // Open while a load runs; scopes may nest and may be opened on any thread.
    class Scope {
    public:
        Scope();
        // Files named ahead while it is open come from these packages (front
        // first) before the root's.
        explicit Scope(std::vector<RefPtr<Package>> packages);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::vector<RefPtr<Package>> m_Packages;
    };

    static bool IsOpen();
    // A file to name ahead (the caller releases it once): from the open
    // scopes' packages, the latest scope's first, else quietly from the
    // root's; null when none holds it.
    static File* OpenFile(const VekString& path);
    // Queues the file's decoding (read here, decoded on a worker); nothing
    // without an open scope, for a file that does not open or is empty, or
    // for one already known.
    static void Prepare(Decoder decoder, const VekString& path);
    // Whether the path is named ahead for the decoder for the first time
    // while the cache is open (false without an open scope): a file named
    // once is not read again to be named a second time.
    static bool ClaimPath(Decoder decoder, const VekString& path);
    static void Prepare(Decoder decoder, std::vector<u8> bytes);
    // The same, for a caller that has keyed the bytes already.
    static void Prepare(Decoder decoder, const FileKey& key, std::vector<u8> bytes);
    // What the bytes decode to: the cache's result, or decoded on this thread
    // (and kept for a second load while a scope is open).
    static std::shared_ptr<const void> Get(Decoder decoder, const FileKey& key, const std::vector<u8>& bytes);
    template <class T>
    static std::shared_ptr<const T> Get(Decoder decoder, const std::vector<u8>& bytes) {
        return std::static_pointer_cast<const T>(Get(decoder, KeyOfBytes(bytes.data(), bytes.size()), bytes));
    }
    // As Get, for a caller that consumes the result: it leaves the cache and
    // is the caller's alone; a later Get or Take of the same bytes decodes
    // them on its own thread.
    static std::shared_ptr<void> Take(Decoder decoder, const FileKey& key, const std::vector<u8>& bytes);
    template <class T>
    static std::shared_ptr<T> Take(Decoder decoder, const std::vector<u8>& bytes) {
        return std::static_pointer_cast<T>(Take(decoder, KeyOfBytes(bytes.data(), bytes.size()), bytes));
    }
    // Files queued or decoded in the open cache (0 without a scope).
    static u32 GetFileCount();
    // Results the open cache holds for a later Get or Take (0 without a scope).
    static u32 GetHeldCount();
    // The last scope to close lets go of its workers and results on a thread
    // of its own; this waits until they are gone.
    static void AwaitRelease();

private:
    static std::shared_ptr<const void> Fetch(Decoder decoder, const FileKey& key, const std::vector<u8>& bytes,
                                             bool take);
};

}  // namespace Vek

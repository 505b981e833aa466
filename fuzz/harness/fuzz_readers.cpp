/*
 * Joins the reader lists of the libraries into one table and finds entries in it by name. The
 * table is built on the first call of Readers and never changed, so a pointer from FindReader
 * stays valid until the process ends. Feed passes the bytes on without looking at them.
 */
#include "fuzz/harness/fuzz_readers.h"

namespace VekFuzz {

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = [] {
        std::vector<Reader> all = CoreReaders();
        for (auto list : {GraphicsReaders(), PlatformReaders(), ParticleReaders(), AnimationReaders(), GuiReaders(),
                          LauncherReaders(), MenuReaders(), LauncherMenuReaders(), DungeonReaders(), CreatureReaders(),
                          GenerationReaders(), GameReaders(), CharacterReaders(), UserFileReaders(),
                          TilesetSourceReaders(), GameLookReaders(), TownReaders()})
            all.insert(all.end(), list.begin(), list.end());
        return all;
    }();
    return readers;
}

const Reader* FindReader(const std::string& name) {
    for (const Reader& r : Readers())
        if (name == r.m_Name) return &r;
    return nullptr;
}

bool Feed(const std::string& name, const std::string& bytes) {
    const Reader* r = FindReader(name);
    if (!r) return false;
    r->m_Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace VekFuzz

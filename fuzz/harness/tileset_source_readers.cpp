// The content builder's theme sources of the dungeon's tilesets: read, laid
// out and checked (nothing baked, written or generated), over a small piece
// table of the art.

#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "tools/content/canvas.h"
#include "tools/content/content_context.h"
#include "tools/content/tileset_model.h"

#include <filesystem>
#include <fstream>

namespace VekFuzz {

namespace {

namespace fs = std::filesystem;

// Lays out a small content and art tree on disk, because the context takes folder paths, and reads
// the input as a theme from it. The theme and layouts are dropped afterwards.
void FeedTilesetSource(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    const fs::path folder = env.Folder();
    fs::create_directories(folder / "content");
    fs::create_directories(folder / "art" / "defs");
    fs::create_directories(folder / "art" / "images");
    // Each stream here is a temporary that closes at the end of its statement, so the files are
    // complete before ReadTheme opens them. The img entry names the picture written next.
    std::ofstream(folder / "art" / "defs" / "pieces.txt")
        << "img=images/pieces.png\ntile=1,0,0,16,8,8,4\ntile=2,16,0,16,24,8,20\ntile=3,32,0,8,16,4,12\n";
    const std::string png = VekContent::Canvas(64, 32, 0xFF808080u).Png();
    std::ofstream(folder / "art" / "images" / "pieces.png", std::ios::binary).write(png.data(), std::streamsize(png.size()));
    // The file is written in binary mode so the input's bytes arrive unchanged, under the name
    // that ReadTheme is given below.
    std::ofstream(folder / "content" / "fuzz.tileset", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    VekContent::Context ctx(folder / "content", folder / "art", folder / "stage");
    VekContent::Tileset::Theme theme;
    std::vector<VekContent::Tileset::TileLayout> layouts;
    VekContent::Tileset::ReadTheme(ctx, "fuzz.tileset", theme, layouts);
    env.Clean();
}

// The art line in the head names defs/pieces.txt, the table FeedTilesetSource writes, so the two
// must change together. The connectors come in pairs that name each other: a with b, and c with d.
std::vector<std::string> TilesetSourceSeeds() {
    const std::string head =
        "texture textures\\fuzz.tex\nart art:defs/pieces.txt\ncell 16 8\nscale 2\nfloor 1\nwall * 2\n"
        "light 3 glow 80FFFFFF 1\nlow 4 2 6 fade 2 clear 6\n"
        "connector a ne 2 b\nconnector b sw 2 a\nconnector c nw 2 d\nconnector d se 2 c\n"
        "rules default_1 end 200 functions 1 2\ncheck seeds 5 path 100-300\n";
    // Marks in a tile's grid are referred to by the lines under it: the "a" in closet is the place
    // of its element, and the "@" in start is the place of its sprite.
    const std::string tiles =
        "tile crossing weight 2 openings 2\n  #..#\n  ....\n  ....\n  #..#\n"
        "  element KryRefPointElement at ne \"Dir\" 3\nend\n"
        "tile closet openings 1\n  #..#\n  .a..\n  ....\n  #..#\n"
        "  element KryHellWall2Element at a 2,0 \"NodePos\" 0,8 outline \"a 8,0 0,-40\"\nend\n"
        "tile start functions 1 openings 1\n  #..#\n  .r..\n  ..@.\n  #..#\n  for 1 sprite 1 at @\nend\n"
        "tile exit function 2 openings 1 mirror\n  ##..##\n  #L...#\n  ......\n  ......\n  #...o#\n  ##..##\nend\n";
    // Both seeds share the head and four tiles; the second adds a tile whose header has nothing
    // but a name.
    return {head + tiles,
            head + tiles + "tile hall\n  ##..##\n  #....#\n  ..*...\n  ......\n  #....#\n  ##..##\n  sprite 4 at * standing\nend\n"};
}

}  // namespace

std::vector<Reader> TilesetSourceReaders() { return {{"tileset_source", &FeedTilesetSource, &TilesetSourceSeeds}}; }

}  // namespace VekFuzz

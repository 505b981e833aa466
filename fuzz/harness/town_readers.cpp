// The town's reader and the chat bot's: the town file ("data\town.vek", an
// object file whose root is the town) read into the town, which then flies
// its camera to every destination, shows its persons and draws; and the
// bot's command tables with the chat lines that call the commands.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "game/bot/kry_game_bot.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_billboards.h"
#include "game/town/kry_town_particles.h"
#include "tests/support/test_support.h"

#include <filesystem>

namespace VekFuzz {

using namespace Vek;

namespace {

namespace fs = std::filesystem;

// Reads the input into a town made here, then drives it through camera moves and persons. Nothing
// is updated or drawn if the load fails.
void FeedTown(const uint8_t* data, size_t size) {
    Environment::Get();
    RefPtr<File> file = Environment::MemoryFile(data, size, "data\\town.vek");
    RefPtr<KryTownClassic> town(new KryTownClassic("town"));
    BasicSerializator ser(file.Get(), false);
    if (!ser.LoadHierarchy(town.Get(), false, false)) return;
    // The town is switched on by hand for the whole run and off again at the end, where one more
    // update runs it in the inactive state.
    town->m_Active = true;
    DrawFrame drawing;
    // All 24 numbers are tried whatever frames the file has; the second seed of TownSeeds has
    // none, so moves are also asked for without a frame to go to.
    for (u8 destination = 0; destination < 24; ++destination) {
        town->MoveToCameraFrame(destination);
        for (VekTime dt : {0.0f, 0.05f, 3.0f}) {
            town->Update(dt);
            town->Render(dt);
        }
    }
    // The range starts at -1, so an index below the first person is tried as well. Each person is
    // shown, revealed and made to nod before the update and draw, and hidden before the next one's
    // turn.
    for (s32 person = -1; person < 6; ++person) {
        town->ShowCharacter(person, true, false);
        town->RevealNPC(true, person);
        town->PlayNod(person);
        town->Update(0.1f);
        town->Render(0.1f);
        town->ShowCharacter(person, false, true);
    }
    town->ResetCathedralPortal();
    town->m_Active = false;
    town->Update(0.1f);
}

// Makes a named camera frame and inserts it into the town. The local reference ends on return, so
// the returned pointer is valid only as long as the town keeps the frame.
KryTownCameraFrame* AddFrame(KryTown* town, const char* name, Point3D_f32 p) {
    RefPtr<KryTownCameraFrame> f(new KryTownCameraFrame(VekString(name)));
    f->m_Position = p;
    town->InsertObject(f.Get(), KryTown::kCameraFrames, 1);
    return f.Get();
}

using Frames = std::vector<KryTownCameraFrame*>;

// Sets up a billboard as a square of the given side and inserts it into the town. An empty frame
// list links it to no camera frame, and a null texture leaves its polygon texture unset.
void AddBillboard(KryTown* town, const Frames& frames, KrYTownBillboard* b, Point3D_f32 p, f32 side,
                  const char* texture) {
    // Takes hold of the newly made billboard for the length of this call; afterwards the town's
    // group is what keeps it.
    RefPtr<KrYTownBillboard> held(b);
    b->m_Pos = p;
    b->m_Width = b->m_Height = side;
    b->m_RefWidth = 128;
    b->m_Fog = 0.1f;
    if (texture) b->SetPolygonTexture(VekString(texture));
    for (KryTownCameraFrame* f : frames) b->AddFrameForCameraFrame(f);
    town->InsertObject(b, KryTown::kBillboards, 1);
}

// A town of the camera frames the moves name and one billboard of every
// kind; the second without frames or pictures.
std::vector<std::string> TownSeeds() {
    Environment::Get();
    std::vector<std::string> seeds;
    for (u32 variant = 0; variant < 2; ++variant) {
        RefPtr<KryTownClassic> town(new KryTownClassic("town"));
        Frames frames;
        if (variant == 0) {
            const char* names[] = {"Hero",         "PreHero",      "Forest",  "Town Mid", "Healer",
                                   "Barmaid",      "Sage",         "Gypsy",   "Portal",   "CathCloseup1",
                                   "CathCloseup2", "CathCloseup3", "CrossCut"};
            f32 x = -1300;
            // Braces are evaluated left to right, so x is raised before the third value uses it.
            // The first frame lies at (-1000, -200, -7500) and the thirteenth at (2600, -200,
            // -3900).
            for (const char* name : names) frames.push_back(AddFrame(town.Get(), name, {x += 300, -200, -6500 + x}));
        }
        // The sky, the moon and the fog are given no texture in either variant; the other
        // billboards get this one.
        const char* texture = variant == 0 ? "textures\\town_poly\\town2" : nullptr;
        AddBillboard(town.Get(), frames, new KrYTownSkyBillboard("sky"), {1300, 2500, 40000}, 44000, nullptr);
        AddBillboard(town.Get(), frames, new KrYTownMoonBillboard("Moon"), {5200, 6200, 30000}, 1600, nullptr);
        AddBillboard(town.Get(), frames, new KrYTownMountainsBillboard("cath_bill_4"), {1300, 1100, 15000}, 13000,
                     texture);
        AddBillboard(town.Get(), frames, new KrYTownBillboard("town_bill_2"), {-300, -346, 300}, 520, texture);
        AddBillboard(town.Get(), frames, new KrYTownCathedralBillboard("cath_bill_3"), {2700, 290, 500}, 900, texture);
        AddBillboard(town.Get(), frames, new KrYTownHealerBillboard("healer"), {400, -346, 0}, 520, texture);
        AddBillboard(town.Get(), frames, new KrYTownBarmaidBillboard("barmaid"), {900, -346, 0}, 520, texture);
        AddBillboard(town.Get(), frames, new KrYTownSageBillboard("sage"), {1300, -520, -100}, 3072, texture);
        AddBillboard(town.Get(), frames, new KrYTownGypsyBillboard("gypsy"), {2250, -346, 0}, 520, texture);
        AddBillboard(town.Get(), frames, new KrYTownPortalBillboard("portal"), {1800, -420, -200}, 420, texture);
        AddBillboard(town.Get(), frames, new KrYTownHeroBillboard("chsel_bill_8"), {-1500, -250, 800}, 4200, texture);
        AddBillboard(town.Get(), frames, new KrYTownParticleBillboard("fog_town_0"), {1300, -250, 1200}, 5, nullptr);
        RefPtr<VectorFile> out(new VectorFile);
        BasicSerializator writer(out.Get(), false);
        // A town that fails to save adds no seed, so the list can be shorter than two.
        if (writer.SaveHierarchy(town.Get())) seeds.emplace_back(out->m_Data.begin(), out->m_Data.end());
    }
    return seeds;
}

// The bot over the fuzzed tables, in a dungeon that every effect reaches.
class FuzzBot : public KryGameBot {
public:
    using KryGameBot::KryGameBot;
    bool IsBossTrigger() const override { return false; }
    bool IsCinematic() const override { return false; }
    bool IsWindowOpen() const override { return false; }
    bool DungeonExists() const override { return true; }
    // The effect's name is ignored and the effect just reports success, so any name in a fuzzed
    // table is accepted and no game object is touched.
    KryGameBotEffect MakeEffect(const VekString&) override {
        return [](const VekString&) { return true; };
    }
    // Gives null for a table that was absent or did not load, since its pointer was then never
    // set.
    DataMatrix* GetCommandTable(bool special) const override { return m_Tables[special ? 1 : 0].Get(); }

    RefPtr<DataMatrix> m_Tables[2];
};

// The options' flags and the viewers' influence (two bytes), the table of
// the basic commands, a zero byte, the special commands' table, a zero byte
// and the chat lines, one message each ("name: text" gives the sender).
void FeedBotCommands(const uint8_t* data, size_t size) {
    Environment::Get();
    if (size < 2) return;
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<std::string> parts;
    // Cuts off at most two tables at zero bytes. "AB", zero, "C", zero, "hi" gives the parts "AB"
    // and "C". Without a further zero byte the rest becomes the last part and the loop stops.
    for (size_t at = 0; parts.size() < 2;) {
        const size_t end = bytes.find('\0', at);
        parts.push_back(bytes.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // The chat lines start after both tables and their two zero bytes: in the example above at 2 +
    // 1 + 2 = 5, which leaves "hi". If the second zero byte is absent the sum exceeds the size,
    // and the check keeps substr from throwing.
    const std::string lines = parts.size() == 2 && parts[0].size() + parts[1].size() + 2 <= bytes.size()
                                  ? bytes.substr(parts[0].size() + parts[1].size() + 2)
                                  : std::string();
    RefPtr<Object> dungeon(new Object("dungeon"));
    FuzzBot bot("bot");
    for (size_t i = 0; i < parts.size(); ++i) {
        RefPtr<File> file = Environment::MemoryFile(reinterpret_cast<const uint8_t*>(parts[i].data()), parts[i].size(),
                                                    i ? "special.csv" : "basic.csv");
        RefPtr<DataMatrix> table(new DataMatrix(i ? "special.csv" : "basic.csv"));
        // Index 0 is the basic table and 1 the special one, matching GetCommandTable. A table that
        // fails to load leaves its slot null, and the bot runs on without it.
        if (table->Load(file.Get())) bot.m_Tables[i] = table;
    }
    KryGameBotOptions options;
    // The mask drops bits outside the defined flags, while the influence byte is taken as it is,
    // from 0 to 255.
    options.m_Flags = u8(data[0] & KryGameBotOptions::kAllBits);
    options.m_ViewerInfluence = data[1];
    bot.SetOptions(options);
    bot.EnterDungeon(dungeon.Get());
    size_t at = 0;
    // At most 256 messages are sent, which bounds the time one input takes. A newline at the very
    // end adds no empty message.
    for (u32 n = 0; n < 256 && at < lines.size(); ++n) {
        size_t end = lines.find('\n', at);
        if (end == std::string::npos) end = lines.size();
        const std::string line = lines.substr(at, end - at);
        at = end + 1;
        ChatMessage message;
        // The first colon followed by a space splits the line: "ann: +hit" is "+hit" from "ann". A
        // line without one, such as "bob:hi", is sent whole by "viewer".
        const size_t colon = line.find(": ");
        message.m_Sender = colon == std::string::npos ? VekString("viewer") : VekString(line.substr(0, colon));
        message.m_Text = colon == std::string::npos ? VekString(line) : VekString(line.substr(colon + 2));
        // Every second message, starting with the second, comes from a subscriber.
        message.m_Subscriber = u8(n & 1);
        bot.OnMessage(message);
        // Three short steps are followed by one of 30, so messages arrive both close together and
        // after a long pause.
        bot.Update(n % 4 == 3 ? 30.0f : 0.25f);
    }
    // The same dungeon is entered again without leaving it first, and the mode is left last, while
    // the dungeon object still exists.
    bot.EnterDungeon(dungeon.Get());
    bot.Update(0.1f);
    bot.LeaveMode();
}

// The game's command tables with chat lines calling every command.
std::vector<std::string> BotCommandSeeds() {
    const fs::path data = fs::path(VEK_CONTENT_DIR) / "kry_demo" / "data";
    const std::string basic = VekTest::ReadFileBytes(data / "network_basic_commands.csv");
    const std::string special = VekTest::ReadFileBytes(data / "network_bot_commands.csv");
    // Without both tables there are no seeds at all, rather than seeds with an empty table.
    if (basic.empty() || special.empty()) return {};
    const std::string calls =
        "+heal\nann: +hit\n+drop\n-spawn\nbob: -card\n-steal\nspecial0\nspecial1\n+stun\n+HEAL\nann: +heal\n";
    // The zero bytes are built as one-character strings because appending the literal "\0" would
    // add nothing.
    const std::string tables = basic + std::string(1, '\0') + special + std::string(1, '\0') + calls;
    // The length of 2 is given because the first pair contains a zero byte, which would otherwise
    // end the string early and shift the table into the influence byte. The influences are 0, 2
    // and 255.
    return {std::string("\x7e\x00", 2) + tables, std::string("\x1c\x02", 2) + tables,
            std::string("\x7f\xff", 2) + tables};
}

}  // namespace

std::vector<Reader> TownReaders() {
    return {{"town", &FeedTown, &TownSeeds}, {"bot_commands", &FeedBotCommands, &BotCommandSeeds}};
}

}  // namespace VekFuzz

// Damaged files that once crashed or stalled the race, each raced on its own
// copy of the demo disc: the race's sound description with a client word set
// (it crashed at the intro's end), the race's HUD emptied (the race waited at
// the grid for ever: now the data error naming it), the front end's sound
// description missing (an assertion), the intro's scene emptied
// (the intro loaded for ever: now it is skipped and the race is run), the
// global bundle emptied (an assertion on the first package it lacked), the
// car header image damaged (an assertion on its magic word; a moved copy
// blamed on the pack it copies), the save library's English texts emptied
// (every save dialog showed no words), the shared car textures emptied (an
// assertion on the skin a car is painted on) and a car's own (one on its
// gradient), the wheels' models emptied or cut (their header read from the
// header image though the file could not give them, with no word said), a
// sound patch removed (an assertion), the global textures' header renamed
// (an assertion on the first texture the race lacked) a splice bank's
// tag damaged (an assertion in the splicer) and the race's scene directory
// naming a scene or file the disc lacks (the intro left out unsaid).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/DamageRun.h"
#include "lib/DemoDisc.h"

namespace fs = std::filesystem;

namespace {

// Where the first chunk of this id starts, at the top of a chunk file or
// one level down.
long ChunkAt(const std::vector<char>& bytes, unsigned id)
{
    auto word = [&](size_t at) {
        unsigned w = 0;
        for (int i = 3; i >= 0; --i) w = w << 8 | static_cast<unsigned char>(bytes[at + i]);
        return w;
    };
    for (size_t at = 0; at + 8 <= bytes.size(); at += 8 + word(at + 4)) {
        if (word(at) == id) return static_cast<long>(at);
        if (word(at) & 0x80000000u)
            for (size_t in = at + 8; in + 8 <= at + 8 + word(at + 4); in += 8 + word(in + 4))
                if (word(in) == id) return static_cast<long>(in);
    }
    return -1;
}

void Patch(const fs::path& file, long at, unsigned char value, unsigned inChunk)
{
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (inChunk != 0) {
        const long chunk = ChunkAt(bytes, inChunk);
        ASSERT_GE(chunk, 0) << file << " has no chunk " << std::hex << inChunk;
        at += chunk;
    }
    ASSERT_LT(at, static_cast<long>(bytes.size())) << file;
    bytes[static_cast<size_t>(at)] = static_cast<char>(value);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(DamagedFilesRace, EachStopsNamingItsFileOrRacesToTheEnd)
{
    const fs::path root = fs::path(testing::TempDir()) / ("damaged_files_" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path good = root / "good-disc";
    ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, good.string()));
    // This test program is build/tests/test_damage.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    RaceCommand command;
    command.run32 = (build / "run32").string();
    command.zyl = (build / "zyl").string();
    command.input = std::string(ZYL_DEMO_DATA_DIR) + "/input/demo-race.txt";
    command.timeLimit = 600;  // room for an instrumented or emulated run on a busy machine

    struct Case {
        const char* file;
        long at;  // -1: the file emptied, -2: removed, -3: cut to `value` bytes
        unsigned char value;
        int status;               // 2: the data error; 0: the race run to its result
        const char* errorNames;   // what standard error must name, or null
        unsigned inChunk = 0;     // the offset counts from this chunk's start
    };
    const Case cases[] = {
        // The first class entry's client list, in the race's sound description.
        {"SOUND/evt_sys/MAIN_QUMS.sys", 66, 0x5A, 0, nullptr},
        // The front end's sound description missing: an assertion on its data.
        {"SOUND/evt_sys/FE_QUMS.sys", -2, 0, 0, "FE_QUMS.sys: the sound system description is missing"},
        {"GLOBAL/InGameHUD1P.bun", -1, 0, 2, "Global\\InGameHUD1P.bun"},
        {"GLOBAL/GLOBALB.BUN", -1, 0, 2, "GLOBAL\\GLOBALB.BUN"},
        {"NIS/NIS_INTRODEMO_ANIM.BUN", -1, 0, 0, nullptr},
        // The car header image's copy of the wheels' pack, moved by its
        // offset word: the image is named, not the pack it copies.
        {"GLOBAL/CarHeadersMemoryFile.bin", 20, 0x1A, 2, "data error in Global\\CarHeadersMemoryFile.bin"},
        // Its magic word damaged: the image is refused and the pack read itself.
        {"GLOBAL/CarHeadersMemoryFile.bin", 9, 0x00, 0, "is no memory image"},
        // The save library's English texts, which every language falls back
        // on: the save's questions would show no words.
        {"memcard/LOCALE_ENGLISH.loc", -1, 0, 2, "data error in memcard/LOCALE_ENGLISH.loc"},
        // The shared car textures, which hold the skins the cars are painted on.
        {"CARS/TEXTURES.BIN", -1, 0, 2, "data error in CARS\\TEXTURES.BIN"},
        // A car's own textures, which hold its gradient.
        {"CARS/mkestrel8/TEXTURES.BIN", -1, 0, 2, "data error in CARS\\MKESTREL8\\TEXTURES.BIN"},
        // A sound patch, without which no voice plays: an assertion, named or not.
        {"SOUND/VoiceBuilder/Global.ptc", -2, 0, 2, "data error in Sound\\VoiceBuilder\\Global.ptc"},
        // The global textures' header chunk renamed: the pack would name no
        // texture, and the race drew from ones it lacked.
        {"GLOBAL/GLOBALB.BUN", 3, 0x8B, 2, "data error in GLOBAL\\GLOBALB.BUN, chunk 0xB3300000", 0xB3310000u},
        // A car's models emptied: said, and the race goes on without them.
        {"CARS/mkestrel8/GEOMETRY.BIN", -1, 0, 0, "CARS\\mkestrel8\\GEOMETRY.BIN: the stream pack is 0 bytes"},
        // The wheels' models, whose header the car header image copies: the
        // image stood in for the file, and the wheels went missing unsaid.
        // The mismatch is said, and the file then answers for itself.
        {"CARS/WHEELS/GEOMETRY.BIN", -3, 8, 0, "CARS\\WHEELS\\GEOMETRY.BIN: the file is 8 bytes"},
        {"CARS/WHEELS/GEOMETRY.BIN", -1, 0, 0, "CARS\\WHEELS\\GEOMETRY.BIN: the stream pack is 0 bytes"},
        // The race's scene directory: a scene's name hash or one of its file
        // names damaged. The intro went missing without a word; now each is
        // said, naming the directory's file, and the race goes on without it.
        {"GLOBAL/InGameA.bun", 12, 0x5A, 0, "Global\\InGameA.bun: the race-start scene", 0x00037060u},
        {"GLOBAL/InGameA.bun", 3096, 'X', 0, "Global\\InGameA.bun: the scene file NIS\\NIS_XHARED_ROOT.BUN", 0x00037060u},
        // A splice bank that is not one: refused, its splices unheard.
        {"SOUND/Splicer/WHOOSH.SPL", 3, 'X', 0, "WHOOSH.SPL: the splice bank is refused"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path disc = root / ("disc" + std::to_string(n));
        fs::copy(good, disc, fs::copy_options::recursive);
        if (c.at == -2) fs::remove(disc / c.file);
        else if (c.at == -3) fs::resize_file(disc / c.file, c.value);
        else if (c.at < 0) std::ofstream(disc / c.file, std::ios::binary | std::ios::trunc);
        else Patch(disc / c.file, c.at, c.value, c.inChunk);
        const RaceRunResult run = RunDamageRace(command, disc.string(), (root / ("run" + std::to_string(n))).string());
        EXPECT_FALSE(run.hung) << c.file;
        EXPECT_EQ(run.signal, 0) << c.file << "\n" << run.err;
        EXPECT_EQ(run.status, c.status) << c.file << "\n" << run.out << run.err;
        if (c.errorNames) {
            EXPECT_NE(run.err.find(c.errorNames), std::string::npos) << run.err;
        }
        // A race that goes on is raced to its result: the player is classed.
        if (c.status == 0) {
            EXPECT_NE(run.result.find("Driver human"), std::string::npos) << c.file << "\n" << run.out;
        }
        ++n;
    }
    fs::remove_all(root);
}

}  // namespace

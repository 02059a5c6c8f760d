// The demo disc's challenge series: bins 50 and 51 of its gameplay source,
// read through the challenge and statistics ids with a saved score table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "attrib/gen/AttribGen.h"
#include "database/DALManager.h"
#include "gameplay/GRaceDatabase.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"

namespace {

// The demo's resident gameplay vault, loaded as the attribute database with
// the race database over it while this lives.
class DemoGameplay {
public:
    // Reads the JSON source, keeps its first vault, builds a pack from that in memory, loads the
    // pack as the attribute database and then starts the race database over it. The order matters,
    // since each step works on the result of the one before.
    DemoGameplay()
    {
        std::ifstream source(std::string(ZYL_DEMO_DATA_DIR) + "/gameplay/GAMEPLAY.json");
        std::stringstream text;
        text << source.rdbuf();
        // With exceptions turned off, malformed text gives a discarded value, which the next line
        // checks.
        nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
        EXPECT_FALSE(root.is_discarded());
        nlohmann::json core = root["vaults"][0];
        EXPECT_EQ(core["name"], "gpcore");
        core["database"] = true;
        // Only the resident vault is loaded: bins whose races live in a vault
        // of their own are left out.
        nlohmann::json kept = nlohmann::json::array();
        for (const nlohmann::json& c : core["collections"]) {
            const nlohmann::json fields = c.value("fields", nlohmann::json::object());
            // A collection without fields, or without a gameplayvault among them, reads as empty
            // here and is kept.
            if (fields.value("gameplayvault", std::string()).empty()) kept.push_back(c);
        }
        core["collections"] = kept;
        nlohmann::json one;
        one["vaults"] = nlohmann::json::array({core});
        std::vector<VaultWriter::VaultBuilder> vaults;
        std::string error;
        EXPECT_TRUE(VaultWriter::VaultsFromJson(one.dump(), vaults, error)) << error;
        // The fatal assertions of googletest return from the function and cannot be used in a
        // constructor, so the empty case leaves by hand before vaults[0] is touched.
        if (vaults.empty()) return;
        mPack = VaultWriter::BuildVaultPack({&vaults[0]});
        // The database in place is set aside so the demo's can be loaded as the current one. The
        // destructor puts it back.
        mOther = Attrib::Database::sThis;
        Attrib::Database::sThis = nullptr;
        mVault = LoadAttributeVaultFromPack("DEMOCORE.BIN", "gpcore", mPack.data(), static_cast<unsigned int>(mPack.size()));
        EXPECT_NE(mVault, nullptr);
        // Restarted only after the vault is loaded, so that the races are taken from the demo's
        // collections.
        GRaceDatabase::Shutdown();
        GRaceDatabase::Init();
    }
    ~DemoGameplay()
    {
        // Taken down in the reverse order of the constructor: the race database first, then the
        // vault it was started over, and the earlier attribute database back last.
        GRaceDatabase::Shutdown();
        if (mVault != nullptr) VaultTest::UnloadVault("gpcore", mVault, true);
        Attrib::Database::sThis = mOther;
    }
    // A copy would unload the same vault a second time, so copying is ruled out.
    DemoGameplay(const DemoGameplay&) = delete;
    DemoGameplay& operator=(const DemoGameplay&) = delete;

private:
    // The bytes mVault was loaded from. As a member they outlive the unloading done in the
    // destructor body.
    std::vector<uint8_t> mPack;
    Attrib::Vault* mVault = nullptr;
    Attrib::Database* mOther = nullptr;
};

// Asks the program-wide manager for an integer and gives -99 when it does not answer, so a refusal
// fails any comparison with a real value.
int DemoSeriesInt(int id, int p1 = -1, int p2 = -1)
{
    int v = -99;
    return gTheDALManager.GetInt(id, v, p1, p2) ? v : -99;
}

TEST(DemoChallengeSeries, TwoSeriesOfRacesAndTheirCompletionFromSavedScores)
{
    gTheDALManager.Reset();
    DemoGameplay demo;
    ASSERT_TRUE(GRaceDatabase::Exists());
    // Three races and two make the five that the completion below is measured against.
    EXPECT_EQ(DemoSeriesInt(14000, 0), 3);
    EXPECT_EQ(DemoSeriesInt(14000, 1), 2);
    // The answer is the hash of the race's name. It serves as the key for the three questions that
    // follow.
    const int circuit = DemoSeriesInt(14001, 1, 0);
    EXPECT_EQ(circuit, static_cast<int>(Attrib::StringHash32("cs1.02")));
    EXPECT_EQ(DemoSeriesInt(14002, circuit), 1);
    EXPECT_EQ(DemoSeriesInt(14003, circuit, 0), 1);
    EXPECT_EQ(DemoSeriesInt(14010, circuit, 0), 1);

    // The saved score table marks three of the five series races completed.
    std::vector<unsigned char> table(4 + 3 * GRaceDatabase::kScoreEntryBytes);
    // The table is a four-byte count followed by the entries. The vector starts zeroed, so setting
    // the last of the four bytes gives 00 00 00 03, which is 3 with the high byte first.
    table[3] = 3;
    const char* done[] = {"cs1.01", "cs1.03", "cs2.02"};
    for (int i = 0; i < 3; ++i) {
        GRaceSaveInfo info{};
        info.mRaceHash = Attrib::StringHash32(done[i]);
        info.mFlags = GRaceDatabase::kCompleted_ContextQuickRace;
        // Gives the three races the times 60, 61 and 62, so that each can be told apart when read
        // back.
        info.mHighScores.mBestTime = 60.0f + static_cast<float>(i);
        // Entry i starts after the count and the i entries before it, so the first lies at offset
        // 4.
        GRaceDatabase::WriteScoreEntry(info, table.data() + 4 + i * GRaceDatabase::kScoreEntryBytes);
    }
    // The load returns how many bytes it used. Equality with the whole table means the count and
    // the entry size agree with the layout built above.
    ASSERT_EQ(GRaceDatabase::Get().LoadScoreTable(table.data(), static_cast<unsigned int>(table.size())), table.size());
    float completion = 0.0f;
    EXPECT_TRUE(gTheDALManager.GetFloat(14015, completion));
    // Three completed races of five: 3 / 5 * 100 = 60. Id 13002 gives the same figure as a whole
    // number.
    EXPECT_FLOAT_EQ(completion, 60.0f);
    EXPECT_EQ(DemoSeriesInt(13002), 60);
    EXPECT_EQ(DemoSeriesInt(14005, static_cast<int>(Attrib::StringHash32("cs2.02"))), 1);
    float best = 0.0f;
    EXPECT_TRUE(gTheDALManager.GetFloat(14016, best, static_cast<int>(Attrib::StringHash32("cs1.03"))));
    // cs1.03 is the second name in the list, so its time is 60 + 1.
    EXPECT_EQ(best, 61.0f);
}

}  // namespace

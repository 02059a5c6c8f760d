// The game's own profiles and car stable saved through the save library into
// a scratch folder and loaded back; and entries damaged on the storage, which
// are refused with a report naming them and leave the game as it was.
#include <filesystem>
#include <fstream>

#include "core/hash/bStringHash.h"
#include "frontend/localization/Languages.h"
#include "database/MemcardLibraryFixture.h"
#include "lib/SaveEntryFile.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "support/ScopedFEProfiles.h"

namespace memcard_test {

// Runs complete saves and loads of the profiles entry GBP_ZYLP, with the front end's profiles and
// car stable as the data. SetGame puts recognisable values in the global profile, in one user's
// profile and in the stable, and ExpectGame looks for them. A test saves one set, overwrites it
// with another and loads: after a success the saved set is back, after a refusal the other one is
// still there. Rewrite alters an entry on the storage and signs it again, which lets a test get
// past the signature to the checks behind it.
class MemcardEndToEndTest : public MemcardLibraryTest {
protected:
    void SetUp() override
    {
        // The base comes first because it provides lib, which the lines below use.
        MemcardLibraryTest::SetUp();
        LocalizationHostSetLanguage(eLANGUAGE_ENGLISH);  // the console's language, as at start-up
        lib->fixedProfiles = false;
        fe = std::make_unique<ScopedFEProfiles>();
        stable = fe->Global().GetCarStable();
    }
    void TearDown() override
    {
        // The profiles go before the base fixture, the reverse of SetUp. The stable pointer is not
        // valid after this.
        fe.reset();
        MemcardLibraryTest::TearDown();
    }
    void SetGame(unsigned int eggs, const char* name, unsigned char preset)
    {
        fe->Global().mEasterEggs = eggs;
        // snprintf cuts a name that is too long to the size of the field and still terminates it.
        std::snprintf(fe->User(2).mName, sizeof fe->User(2).mName, "%s", name);
        stable->Customizations[3].Preset = preset;
    }
    void ExpectGame(unsigned int eggs, const char* name, unsigned char preset, const char* what)
    {
        EXPECT_EQ(fe->Global().mEasterEggs, eggs) << what;
        EXPECT_STREQ(fe->User(2).mName, name) << what;
        EXPECT_EQ(stable->Customizations[3].Preset, preset) << what;
    }
    // The saved profiles entry read with the writers, changed, and written back signed.
    void Rewrite(const std::function<void(writer::SaveEntry&)>& change)
    {
        // The whole file is kept, because the changed parts are put back into it rather than a new
        // file being built.
        const std::vector<char> file = folder.Bytes("GBP_ZYLP");
        writer::SaveEntryFileParts parts;
        writer::SaveEntry entry;
        std::string error;
        ASSERT_TRUE(writer::ReadSaveEntryFile(file, parts, error)) << error;
        ASSERT_TRUE(writer::ParseSaveBody(parts.headerPart, parts.bodyPart, entry, error)) << error;
        change(entry);
        const std::vector<char> out = writer::ReplaceSaveEntryParts(file, entry);
        // A change may alter values but not lengths. On a mismatch the assertion returns before
        // the file is overwritten.
        ASSERT_EQ(out.size(), file.size());
        std::ofstream(folder.Path("GBP_ZYLP"), std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
    }
    // The entry file: the driver's 8 bytes, the library's 12, then the game's parts.
    static constexpr size_t kBodyInFile = 8 + 12 + 84;

    // Held by pointer so that its life can start after the base SetUp and end before the base
    // TearDown.
    std::unique_ptr<ScopedFEProfiles> fe;
    // Borrowed from the global profile in fe, not owned.
    FEPlayerCarDB* stable = nullptr;
};

TEST_F(MemcardEndToEndTest, EntrySizes)
{
    EXPECT_EQ(lib->GetSaveSize(SAVETYPE_PAINT), 2097424u);
    EXPECT_EQ(lib->GetSaveSize(SAVETYPE_PAINTGLOBAL), 2097424u);
    EXPECT_EQ(lib->GetSaveSize(SAVETYPE_PREVIEW), 65680u);
    EXPECT_EQ(lib->GetSaveSize(SAVETYPE_PREVIEWGLOBAL), 65680u);
    EXPECT_EQ(stable->GetSizeOfSaveData(), 277696u);
    const unsigned int vinyls = stable->mVinylSavable.GetSizeOfSaveData();
    EXPECT_EQ(lib->GetSaveSize(SAVETYPE_PROFILES),
              fe->Global().GetSizeOfSaveData() + 277696u + fe->mFE.GetSizeOfSaveData() + 16 + vinyls);
    // Each playlist track takes 6 bytes of the save, so dividing gives the number of tracks.
    const unsigned int tracks = fe->Global().mPlaylist.GetSizeOfSaveData() / 6;
    // The full figure is for 30 tracks. With 28 the expected size would be 357156 - 6 * 2 =
    // 357144. The vinyl part is taken out because it is measured separately.
    EXPECT_EQ(lib->GetSaveSize(SAVETYPE_PROFILES) - vinyls, 357156u - 6 * (30 - tracks));
}

TEST_F(MemcardEndToEndTest, ASaveLoadsBackTheProfilesAndTheStable)
{
    SetGame(77, "Rider", 42);
    SaveProfiles();
    ASSERT_EQ(LastNotice(), "OnSaveDone 4");
    // Overwrites the saved values in memory, so that finding them again proves they came from the
    // storage.
    SetGame(1, "Other", 9);
    LoadProfiles();
    ASSERT_EQ(LastNotice(), "OnLoadDone 0") << lib->GetLoadError();
    ExpectGame(77, "Rider", 42, "loaded");
    EXPECT_TRUE(lib->mProfileLoaded);

    // The second half reads the same file with the writer library, which makes the game and the
    // writers check each other's idea of the format.
    writer::SaveEntryFileParts parts;
    std::string error;
    ASSERT_TRUE(writer::ReadSaveEntryFile(folder.Bytes("GBP_ZYLP"), parts, error)) << error;
    EXPECT_EQ(parts.headerSize, 84u);
    EXPECT_EQ(parts.bodySize, lib->GetSaveSize(SAVETYPE_PROFILES));
    writer::SaveEntry entry;
    ASSERT_TRUE(writer::ParseSaveBody(parts.headerPart, parts.bodyPart, entry, error)) << error;
    EXPECT_EQ(entry.header.mVersion, 23);
    EXPECT_EQ(entry.contentName, "GData");
    ASSERT_EQ(entry.records.size(), 2u);
    EXPECT_EQ(entry.records[0].key, stable->mNameHash);
    // The parsed data leaves out the 16-byte frame, which the stable's own size counts.
    EXPECT_EQ(entry.records[0].data.size() + 16, 277696u);
    EXPECT_EQ(entry.records[1].key, stable->mVinylSavable.mNameHash);
    // One line for the global profile and 6 * 3 for the users make 19.
    ASSERT_EQ(entry.lines.size(), 19u) << "the global profile and three savables of each of the six users";
    EXPECT_EQ(entry.lines[0].key, fe->Global().mNameHash);
    // Rebuilding from the parsed entry must give the same bytes, so parsing has lost nothing.
    EXPECT_EQ(writer::BuildSaveBody(entry), parts.bodyPart) << "the writer builds the entry as the game does";
}

// A profile named after the word the script reader splices files on is
// only a name: the save loads back whole.
TEST_F(MemcardEndToEndTest, AProfileNamedLikeTheIncludeCommandLoadsBack)
{
    // The first name is the bare word and the second has it inside a longer name, so a match on
    // the whole name and a search within it are both covered.
    for (const char* name : {"INCLUDESCRIPT", "XINCLUDESCRIPTX"}) {
        SetGame(77, name, 42);
        SaveProfiles();
        ASSERT_EQ(LastNotice(), "OnSaveDone 4") << name;
        SetGame(1, "Other", 9);
        LoadProfiles();
        ASSERT_EQ(LastNotice(), "OnLoadDone 0") << name << ": " << lib->GetLoadError();
        ExpectGame(77, name, 42, name);
    }
}

TEST_F(MemcardEndToEndTest, DamagedEntriesAreRefusedWhole)
{
    const std::string path = folder.Path("GBP_ZYLP").string();
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"a byte flipped in the body",
         [&] {
             // Opening for both reading and writing keeps the existing contents, so only one byte
             // of the file changes.
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(kBodyInFile + 300));
             char c = 0;
             f.seekg(static_cast<std::streamoff>(kBodyInFile + 300));
             f.get(c);
             // Reading moved the position on by one, and a file stream needs a seek between a read
             // and a write.
             f.seekp(static_cast<std::streamoff>(kBodyInFile + 300));
             // Exclusive-or with a nonzero mask always changes the byte: 0x41 would become 0x45.
             f.put(static_cast<char>(c ^ 0x04));
         }},
        {"signed with another key",
         [&] {
             u8 modulus[64];
             std::memcpy(modulus, SIGKEY_MOD, sizeof modulus);
             // One altered byte is enough to make this a different key. The game itself then signs
             // the entry with it, so everything but the key is in order.
             modulus[5] ^= 0x5A;
             ASSERT_TRUE(SaveSignatureSetKey(modulus, SIGKEY_EXP));
             lib->Delete(SAVETYPE_NONE, 0, false);  // forget the remembered entry: write again
             lib->mOperationWriting = false;
             SetGame(78, "Rider", 42);
             SaveProfiles();
             // The key is switched back before the load, so the entry is checked with another key
             // than the one that signed it.
             SaveSignatureSetKey(nullptr, nullptr);
             ASSERT_EQ(LastNotice(), "OnSaveDone 4");
         }},
        {"cut short", [&] { std::filesystem::resize_file(path, kBodyInFile + 5000); }},
        {"stale version, signed", [&] { Rewrite([](writer::SaveEntry& e) { e.header.mVersion = 22; }); }},
        {"another car stable's entry, signed",
         [&] { Rewrite([](writer::SaveEntry& e) { e.records[0].data[0] ^= 0x7F; e.header.mCarStableVersion ^= 1; }); }},
    };
    for (const auto& c : cases) {
        // Each case needs a good entry to damage. The delete makes the library forget the entry it
        // remembers, otherwise saving the same values again could be skipped as unchanged and the
        // previous case's damaged file would stay.
        lib->Delete(SAVETYPE_NONE, 0, false);
        lib->mOperationWriting = false;
        SetGame(77, "Rider", 42);
        SaveProfiles();
        ASSERT_EQ(LastNotice(), "OnSaveDone 4") << c.name;
        c.damage();
        SetGame(1, "Other", 9);
        // Without this a notice left over from the save could pass for the outcome of the load.
        flow.mNotices.clear();
        LoadProfiles();
        // Anything but the success notice will do; which failure is reported is left open.
        EXPECT_NE(LastNotice(), "OnLoadDone 0") << c.name;
        EXPECT_NE(std::string(lib->GetLoadError()).find("GBP_ZYLP"), std::string::npos) << c.name;
        // The values set just before the load must all survive, so a refused entry may not be
        // applied in part.
        ExpectGame(1, "Other", 9, c.name);
        EXPECT_FALSE(lib->mProfileLoaded) << c.name;
        EXPECT_EQ(lib->mOperationSaveType, SAVETYPE_NONE) << c.name << ": the operation is over";
    }
}

}  // namespace memcard_test

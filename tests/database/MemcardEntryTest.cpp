// Save entries: their names, the header and body layout, the signature, the
// skipped write of an unchanged entry, and the checks a loaded entry passes
// before anything of it reaches the savables.
#include <functional>

#include "core/hash/bStringHash.h"
#include "database/MemcardFixture.h"
#include "database/memcard/MemcardEntryFormat.h"
#include "frontend/localization/Languages.h"
#include "platform/MainServices.h"
#include "support/ThrowingAsserts.h"

namespace memcard_test {

// Tests the save entry below the level of whole operations, on buffers in memory. Build writes the
// registered savables into a header and a signed body, and Load checks such a pair and hands the
// contents back to the savables. Number savables such as alpha and beta become text lines, while
// byte savables such as block become binary records ahead of the text. Between the two calls a
// test may damage the buffers or register other savables. This first test covers the names the
// entries are stored under.
TEST_F(MemcardEntryTest, TheFifteenEntryNames)
{
    const std::vector<std::string> expected = {
        "GPR_ZYLP",  "UPR_ZYLP0", "UPR_ZYLP1", "UPR_ZYLP2", "UPR_ZYLP3", "UPR_ZYLP4", "UPR_ZYLP5", "GPA_ZYLP",
        "UPA_ZYLP0", "UPA_ZYLP1", "UPA_ZYLP2", "UPA_ZYLP3", "UPA_ZYLP4", "UPA_ZYLP5", "GBP_ZYLP"};
    std::vector<std::string> names;
    for (int t = 0; t < NUM_TOTAL_SAVE_TYPES; ++t) {
        const eSaveType type = static_cast<eSaveType>(t);
        for (unsigned int slot = 0; slot < GetNumSavesPerType(type); ++slot) {
            // Has to be set before InitFilename, which takes the slot digit of a per-user name
            // from it: slot 3 of the paint type gives UPA_ZYLP3.
            card.mCurSaveIdx = slot;
            card.InitFilename("content", type, false);
            names.push_back(card.mpFilename);
            char shared[16];
            // The writers' function gets type and slot directly and fills a buffer of the
            // caller's, so it needs no card state.
            ASSERT_TRUE(MemcardEntryName(type, slot, shared, sizeof shared));
            EXPECT_EQ(names.back(), shared) << "the writers name entries as the game does";
        }
    }
    // Types run in the outer loop and slots in the inner one, so the order is part of the check: 1
    // + 6 + 1 + 6 + 1 names make 15.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(card.GetTotalNbOfFiles(), 15u);
    card.mCurSaveIdx = 3;
    card.InitFilename("content", SAVETYPE_PAINT, false);
    EXPECT_STREQ(card.GetNonPrefixFilename(SAVETYPE_PAINT), "ZYLP3");
    EXPECT_STREQ(card.mpLastName, "content");
    // For all types the pattern stays as given. A search by one type puts that type's prefix in
    // front and the current slot behind.
    card.InitFilename("*", SAVETYPE_ALL, false);
    EXPECT_STREQ(card.mpFilename, "*");
    card.InitFilename("*", SAVETYPE_PAINT, true);
    EXPECT_STREQ(card.mpFilename, "UPA_*3") << "a search by type";
}

// The library's message table is the language's own, named as the front end
// names the language; the largest-text and label languages read the English one.
TEST_F(MemcardEntryTest, TheMessageTableIsNamedAfterTheLanguage)
{
    const struct {
        eLanguages language;
        const char* name;
    } cases[] = {
        {eLANGUAGE_ENGLISH_EUROPE, "ENGLISH"}, {eLANGUAGE_FRENCH_EUROPE, "FRENCH"}, {eLANGUAGE_DUTCH, "DUTCH"},
        {eLANGUAGE_JAPANESE, "JAPANESE"},      {eLANGUAGE_LARGEST, "ENGLISH"},      {eLANGUAGE_LABELS, "ENGLISH"},
    };
    for (const auto& c : cases) EXPECT_STREQ(card.GetPlenkmcMsgFilename(c.language), c.name) << c.language;
}

TEST_F(MemcardEntryTest, HeaderPartAndSignedBody)
{
    Register();
    SetValues(7, -3, 'k');
    Build();
    const char* h = card.mpHeaderBuffer;
    // The signature, the frame of the one record and its 24 data bytes: 56, which is also where
    // the text begins.
    const unsigned int binary = 16 + 16 + 24;
    EXPECT_EQ(MemcardGetBig32(h), 0u) << "the text is not compressed";
    EXPECT_EQ(MemcardGetBig32(h + 4), binary);
    EXPECT_EQ(MemcardGetBig32(h + 8), 23u);
    // This word and the next hold the versions of the car stable and of the race database. The
    // refusal test below damages them at these same offsets.
    EXPECT_EQ(MemcardGetBig32(h + 12), 0x11223344u);
    EXPECT_EQ(MemcardGetBig32(h + 16), 0x55667788u);
    EXPECT_STREQ(h + 20, "GData");
    // The record's frame follows the 16 signature bytes and opens with the hash of the savable's
    // name, then the size: 16 + 24 = 40.
    EXPECT_EQ(MemcardGetBig32(Body() + 16), bStringHash("Block"));
    EXPECT_EQ(MemcardGetBig32(Body() + 20), 40u) << "the declared size counts the frame";
    // Read as a C string, so this relies on the terminator that follows the text in the body.
    const std::string text(Body() + binary);
    EXPECT_EQ(text, "\n" + std::to_string(bStringHash("Alpha")) + ":\t7\n" + std::to_string(bStringHash("Beta")) +
                        ":\t-3");
    DigitalSig sig;
    // The signature leaves out its own 16 bytes and runs to the end of the fixed-size body, so the
    // unused space behind the text is signed as well.
    sig.Calculate(Body() + 16, TestCard::kProfilesBody - 16);
    EXPECT_EQ(std::memcmp(sig.mBytes, Body(), 16), 0);
    EXPECT_EQ(card.CheckLoadedBody(Body()), 0);
    // Changes a single bit of the last byte. The result goes from 0 for a match to 1.
    Body()[TestCard::kProfilesBody - 1] ^= 1;
    EXPECT_EQ(card.CheckLoadedBody(Body()), 1) << "the signature covers the body to its last byte";
}

TEST_F(MemcardEntryTest, AnUnchangedEntryIsIdenticalUntilADeleteRequest)
{
    Register();
    SetValues(1, 2, 'a');
    Build();
    // The first build has no earlier entry to compare with, so it cannot be identical.
    EXPECT_FALSE(card.mbSaveDataIdentical);
    Build();
    EXPECT_TRUE(card.mbSaveDataIdentical);
    alpha.value = 5;
    Build();
    EXPECT_FALSE(card.mbSaveDataIdentical);
    // Nothing has changed since the build before, so the false result below comes from the delete
    // alone.
    card.Delete(SAVETYPE_NONE, 0, false);
    Build();
    EXPECT_FALSE(card.mbSaveDataIdentical) << "a delete forgets every remembered entry";
}

TEST_F(MemcardEntryTest, RefusedEntriesLoadNothing)
{
    Register();
    const struct {
        const char* name;
        // Body offsets used by the cases: 0 to 15 signature, 16 to 31 the record's frame with its
        // size at 20, 32 to 55 the data, text from 56. So b[60] hits the text and b[40] the
        // record. A size of 41 ends at 16 + 41 = 57, one byte past the binary part, and a binary
        // part of 64 leaves only 8 bytes for a second 16-byte frame.
        std::function<void(char* header, char* body)> damage;
        // True signs the damaged body again, so the refusal must come from a check other than the
        // signature. The two cases with false are there to fail the signature.
        bool resign;
        // When both version words are wrong the stable's result is expected, which fixes the order
        // of the two checks.
        eVersionCheckState expected;
    } cases[] = {
        {"version 22, signed", [](char* h, char*) { MemcardPutBig32(h + 8, 22); }, true, VERSION_CHECK_STATE_ALL_INVALID},
        {"car stable version", [](char* h, char*) { MemcardPutBig32(h + 12, 1); }, true,
         VERSION_CHECK_STATE_CARSTABLE_INVALID},
        {"race database version", [](char* h, char*) { MemcardPutBig32(h + 16, 1); }, true,
         VERSION_CHECK_STATE_RACEDB_INVALID},
        {"stable before race database", [](char* h, char*) { MemcardPutBig32(h + 12, 1); MemcardPutBig32(h + 16, 1); },
         true, VERSION_CHECK_STATE_CARSTABLE_INVALID},
        {"byte flipped in the text", [](char*, char* b) { b[60] ^= 0x20; }, false, VERSION_CHECK_STATE_ALL_INVALID},
        {"byte flipped in a record", [](char*, char* b) { b[40] ^= 1; }, false, VERSION_CHECK_STATE_ALL_INVALID},
        {"binary part past the body", [](char* h, char*) { MemcardPutBig32(h + 4, 5000); }, true,
         VERSION_CHECK_STATE_ALL_INVALID},
        {"binary part inside the signature", [](char* h, char*) { MemcardPutBig32(h + 4, 8); }, true,
         VERSION_CHECK_STATE_ALL_INVALID},
        {"compressed text", [](char* h, char*) { MemcardPutBig32(h, 10); }, true, VERSION_CHECK_STATE_ALL_INVALID},
        {"record declared empty", [](char*, char* b) { MemcardPutBig32(b + 20, 0); }, true,
         VERSION_CHECK_STATE_ALL_INVALID},
        {"record smaller than its frame", [](char*, char* b) { MemcardPutBig32(b + 20, 8); }, true,
         VERSION_CHECK_STATE_ALL_INVALID},
        {"record past the binary part", [](char*, char* b) { MemcardPutBig32(b + 20, 41); }, true,
         VERSION_CHECK_STATE_ALL_INVALID},
        {"frame cut by the binary end", [](char* h, char*) { MemcardPutBig32(h + 4, 16 + 40 + 8); }, true,
         VERSION_CHECK_STATE_ALL_INVALID},
        {"text asks for another file", [](char*, char* b) { std::strcpy(b + 56 + std::strlen(b + 56), "\nINCLUDESCRIPT: x"); }, true,
         VERSION_CHECK_STATE_ALL_INVALID},
    };
    for (const auto& c : cases) {
        SetValues(10, 20, 'o');
        Build();
        c.damage(card.mpHeaderBuffer, Body());
        if (c.resign) Resign(Body(), TestCard::kProfilesBody);
        // Clears the savables after the build, so anything taken from the refused entry would show
        // up as 10, 20 or 'o'.
        SetValues(0, 0, 'x');
        EXPECT_EQ(Load(), c.expected) << c.name;
        EXPECT_EQ(alpha.value, 0) << c.name;
        EXPECT_EQ(beta.value, 0) << c.name;
        EXPECT_EQ(block.bytes[0], 'x') << c.name << ": no record read before the refusal";
        EXPECT_FALSE(card.mProfileLoaded) << c.name;
        EXPECT_NE(std::string(card.GetLoadError()).find("GBP_ZYLP"), std::string::npos) << c.name;
    }
    // An undamaged entry built in the same way loads, so the refusals above were due to the
    // damage. It also shows that earlier failures leave no error text behind.
    SetValues(10, 20, 'o');
    Build();
    SetValues(0, 0, 'x');
    EXPECT_EQ(Load(), VERSION_CHECK_STATE_OK);
    EXPECT_EQ(alpha.value, 10);
    EXPECT_EQ(beta.value, 20);
    EXPECT_EQ(block.bytes[0], 'o');
    EXPECT_TRUE(card.mProfileLoaded && card.mProfileSaved);
    EXPECT_STREQ(card.GetLoadError(), "");
}

// An entry of an older build: a record and a line no savable owns now,
// and a savable added since.
TEST_F(MemcardEntryTest, UnknownRecordsAndLinesAreSkippedAndEachLineFindsItsOwner)
{
    // Its size differs from Block's 24 bytes, so skipping it by any length but its own would miss
    // the start of the next record.
    BytesSavable ghostBlock(36);
    NumberSavable ghost, zulu, extra;
    ghostBlock.RegisterForSave("GhostBlock", SAVETYPE_PROFILES, 0);
    block.RegisterForSave("Block", SAVETYPE_PROFILES, 0);
    zulu.RegisterForSave("Zulu", SAVETYPE_PROFILES, 0);
    ghost.RegisterForSave("Ghost", SAVETYPE_PROFILES, 0);
    alpha.RegisterForSave("Alpha", SAVETYPE_PROFILES, 0);
    ghostBlock.Fill('g');
    block.Fill('b');
    zulu.value = 26;
    ghost.value = 99;
    alpha.value = 1;
    Build();

    // Drops the whole first registration. The two ghost objects still exist but are not registered
    // again, which leaves their parts of the entry without an owner.
    MemcardManager::ClearSavables();
    alpha.RegisterForSave("Alpha", SAVETYPE_PROFILES, 0);  // now before Zulu
    zulu.RegisterForSave("Zulu", SAVETYPE_PROFILES, 0);
    extra.RegisterForSave("Extra", SAVETYPE_PROFILES, 0);
    block.RegisterForSave("Block", SAVETYPE_PROFILES, 0);
    // Zulu's line was written before Alpha's and the registration order is now the other way
    // round. Were lines matched by position, the two values would come back swapped.
    alpha.value = zulu.value = 0;
    extra.value = 42;
    block.Fill('x');
    // Parts without an owner are no reason to refuse the entry, unlike the damage in the test
    // above.
    ASSERT_EQ(Load(), VERSION_CHECK_STATE_OK);
    EXPECT_EQ(block.bytes, std::vector<char>(24, 'b')) << "the record after an unknown one is read from its start";
    EXPECT_EQ(alpha.value, 1);
    EXPECT_EQ(zulu.value, 26);
    EXPECT_EQ(extra.value, 42) << "a savable without a line keeps its data";
}

TEST_F(MemcardEntryTest, PictureEntriesCannotBeBuiltInARace)
{
    BytesSavable paint(64);
    paint.RegisterForSave("Paint", SAVETYPE_PAINT, 0);
    Register();
    // The hook belongs to a service table shared by the program, so the old function is kept and
    // put back further down.
    bool (*const saved)() = gMainServices.IsRacing;
    gMainServices.IsRacing = [] { return true; };
    // Whether the in-game buffer is used is decided here, so the hook has to be replaced first and
    // the call repeated once it is restored.
    card.CreateSaveBuffers();
    EXPECT_TRUE(card.mUsingIngameBuffer);
    EXPECT_EQ(card.mSaveBufferSize, TestCard::kProfilesBody);
    EXPECT_NE(FailureOf([&] { card.InitSaveData(SAVETYPE_PAINT, 0); }).find("Save buffer overflow in memcard\n"), std::string::npos);
    // Loading is refused like building, with the same report.
    EXPECT_NE(FailureOf([&] { card.LoadSaveData(SAVETYPE_PAINT, 0); }).find("Save buffer overflow in memcard\n"), std::string::npos);
    EXPECT_EQ(FailureOf([&] { Build(); }), "") << "the profiles are saved in a race";
    gMainServices.IsRacing = saved;
    card.CreateSaveBuffers();
    EXPECT_FALSE(card.mUsingIngameBuffer);
    EXPECT_EQ(card.mSaveBufferSize, TestCard::kProfilesBody);
    // 64 bytes of data, 16 for the record's frame and 16 for the signature: 96.
    EXPECT_EQ(card.GetSaveSize(SAVETYPE_PAINT), 64u + 16 + 16);
}

}  // namespace memcard_test

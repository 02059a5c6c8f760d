// Save-file records: text lines of tab-separated fields, binary record
// frames, the field writers and the registration lists.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <string>

#include "core/hash/bStringHash.h"
#include "core/script/VeldScript.h"
#include "database/BinarySavableHelpers.h"
#include "database/memcard/MemcardManager.h"
#include "database/MemcardSavable.h"
#include "support/ThrowingAsserts.h"

namespace {

// Writes what it was told to and reads its fields back in the same order.
struct LineSavable : IMemcardSavable {
    int number = 0;
    float amount = 0.0f;
    std::string text;
    // When false, SaveData returns the buffer untouched and the record is its header alone.
    bool writeFields = true;
    char* SaveData(char* buffer, char* end) override
    {
        if (!writeFields) return buffer;
        // Each writer returns the position after its field, which is where the next one starts.
        buffer = WriteIntToBuffer(number, buffer, end);
        buffer = WriteFloatToBuffer(amount, buffer, end);
        buffer = WriteStringToBuffer(text.c_str(), buffer, end);
        // A known value placed after the string. If the string were split or cut short, the reader
        // would find something other than number + 1 here.
        return WriteIntToBuffer(number + 1, buffer, end);
    }
    int after = 0;
    void LoadData(VeldScript* script) override
    {
        // The fields carry no names in the text, so the reading order is all that matches a value
        // to its member.
        number = script->GetNextArgumentInt();
        amount = script->GetNextArgumentFloat();
        text = script->GetNextArgumentString();
        after = script->GetNextArgumentInt();
    }
};

// The declared size and the number of bytes written are set separately, so a test can make them
// disagree.
struct BlockSavable : IBinaryMemcardSavable {
    unsigned int declared = 0;
    int written = 0;
    char fill = 0;
    unsigned int GetSizeOfSaveData() override { return declared; }
    char* SaveData(char* buffer, char* end) override
    {
        EXPECT_LE(buffer + written, end);
        std::memset(buffer, fill, static_cast<size_t>(written));
        return buffer + written;
    }
    // Consumes nothing, since these tests only save the block. An override hides any other
    // LoadData overloads of the base class, which is why the using line follows.
    char* LoadData(char* buffer, char*) override { return buffer; }
    using IBinaryMemcardSavable::LoadData;
};

unsigned int BigEndian32(const char* p)
{
    // The cast to unsigned char matters for bytes from 0x80 up: a signed 0x88, the last byte of
    // one hash below, would be sign-extended and set all the higher bits.
    unsigned int v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

TEST(SavableRecords, AnEmptySavableStillWritesItsHeader)
{
    LineSavable savable;
    savable.SetNameHash("Options0");
    savable.writeFields = false;
    char buffer[64] = {};
    char* end = savable.SaveToBuffer(buffer, buffer + sizeof buffer);
    // The header is a newline, the hash of the name in decimal and a colon; the colon makes it a
    // command to the script reader.
    EXPECT_EQ(std::string(buffer, end), "\n" + std::to_string(bStringHash("Options0")) + ":");
}

TEST(SavableRecords, FieldWritersKeepTheirFormatsWhateverTheLocale)
{
    // A decimal comma locale must not leak into the save text.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // If the system lacks this locale, setlocale changes nothing and the checks run under the
    // current one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    char buffer[128] = {};
    char* end = buffer + sizeof buffer;
    char* p = IMemcardSavable::WriteIntToBuffer(-12, buffer, end);
    p = IMemcardSavable::WriteBoolToBuffer(true, p, end);
    p = IMemcardSavable::WriteFloatToBuffer(1.5f, p, end);
    // 64-bit values are written unsigned and padded to 20 digits, so -1 comes out as 2^64 - 1.
    p = IMemcardSavable::WriteS64ToBuffer(0, p, end);
    p = IMemcardSavable::WriteS64ToBuffer(-1, p, end);
    // The quote and the tab are both dropped, as either would end the field early for the reader.
    p = IMemcardSavable::WriteStringToBuffer("a\"b\tc", p, end);
    // The locale belongs to the whole process, so it is put back before anything is checked.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(std::string(buffer, p),
              "\t-12\t1\t1.500000\t00000000000000000000\t18446744073709551615\t\"abc\"");
}

TEST(SavableRecords, ALineReadsBackWhateverItsStringHolds)
{
    // A quote would cut the string short, a colon at its end make it read as
    // a command; a word the reader splices files on is data inside a string.
    const struct {
        const char* text;
        const char* loaded;
    } cases[] = {
        {"Jo \"Fast\" Lee", "Jo Fast Lee"},
        {"Ace:", "Ace"},
        {"Ace::\"", "Ace"},
        {"a:b", "a:b"},
        {"INCLUDESCRIPT", "INCLUDESCRIPT"},
        {"INCLUDESCRIPT:", "INCLUDESCRIPT"},
        {"", ""},
    };
    for (const auto& c : cases) {
        LineSavable saved;
        saved.SetNameHash("UserProfile0");
        saved.number = 42;
        saved.amount = -3.25f;
        saved.text = c.text;
        // Zero filled, so the text is terminated wherever the record stops; strlen and the script
        // reader both depend on that.
        char buffer[256] = {};
        saved.SaveToBuffer(buffer, buffer + sizeof buffer);
        EXPECT_FALSE(VeldScript::SplicesAFile(buffer, int(std::strlen(buffer)))) << c.text;

        VeldScript script("save", buffer, 0);
        const char* command = script.GetNextCommand();
        // An assertion that ends the test, because the command is used right after it.
        ASSERT_NE(command, nullptr) << c.text;
        LineSavable loaded;
        // The hash is copied, not made from the name, since CanLoadData matches it against the
        // decimal key in the header.
        loaded.mNameHash = saved.mNameHash;
        ASSERT_TRUE(loaded.CanLoadData(command)) << c.text;
        loaded.LoadData(&script);
        EXPECT_EQ(loaded.number, 42) << c.text;
        EXPECT_FLOAT_EQ(loaded.amount, -3.25f) << c.text;
        EXPECT_EQ(loaded.text, c.loaded) << c.text;
        EXPECT_EQ(loaded.after, 43) << c.text << ": the fields after the string keep their places";
        // No second command means that nothing inside the string was taken for the start of
        // another record.
        EXPECT_EQ(script.GetNextCommand(), nullptr) << c.text;
    }
}

// The key is compared in full: for 123, a prefix (12:), a longer number (1234:) and a bare colon
// are all refused.
TEST(SavableRecords, OnlyTheWholeKeyLoads)
{
    LineSavable savable;
    savable.mNameHash = 123;
    const struct { const char* command; bool loads; } cases[] = {
        {"123:", true}, {"12:", false}, {"1234:", false}, {"124:", false}, {":", false}};
    for (const auto& c : cases) EXPECT_EQ(savable.CanLoadData(c.command), c.loads) << c.command;
}

TEST(SavableRecords, AFieldThatDoesNotFitStopsWithoutWritingPastTheEnd)
{
    ThrowingAsserts asserts;
    struct { const char* name; std::function<void(char*, char*)> write; } cases[] = {
        {"int", [](char* b, char* e) { IMemcardSavable::WriteIntToBuffer(-1234567, b, e); }},
        {"float", [](char* b, char* e) { IMemcardSavable::WriteFloatToBuffer(12345.0f, b, e); }},
        {"string", [](char* b, char* e) { IMemcardSavable::WriteStringToBuffer("a long name", b, e); }},
        {"s64", [](char* b, char* e) { IMemcardSavable::WriteS64ToBuffer(7, b, e); }},
    };
    for (auto& c : cases) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        // The writer is told that the buffer ends after 6 bytes, while 16 exist. The 10 beyond are
        // guard bytes whose '#' must survive.
        EXPECT_THROW(c.write(buffer, buffer + 6), AssertionThrown) << c.name;
        for (int i = 6; i < 16; ++i) EXPECT_EQ(buffer[i], '#') << c.name << " wrote at " << i;
    }
    // A field that leaves exactly one byte fits.
    char buffer[8];
    // The tab and three digits take 4 of the 5 bytes, and the returned position is just past them.
    EXPECT_EQ(IMemcardSavable::WriteIntToBuffer(123, buffer, buffer + 5), buffer + 4);
}

// A frame is 16 bytes: the hash and the declared size, both big-endian, then 8 zero bytes. The
// data follows at once.
TEST(SavableRecords, BinaryRecordsAreFramedAndFollowTheLastByteWritten)
{
    BlockSavable shortOne;
    shortOne.mNameHash = 0x11223344;
    // More than the whole buffer holds, yet the save succeeds, because the next position comes
    // from what SaveData returns and not from this size.
    shortOne.declared = 100;
    shortOne.written = 3;
    shortOne.fill = 'a';
    BlockSavable next;
    next.mNameHash = 0x55667788;
    next.declared = 2;
    next.written = 2;
    next.fill = 'b';
    char buffer[64];
    // Filled with '#' so that the zeros found in the header must have been written there.
    std::memset(buffer, '#', sizeof buffer);
    char* p = shortOne.SaveToBuffer(buffer, buffer + sizeof buffer);
    EXPECT_EQ(p, buffer + 16 + 3);
    p = next.SaveToBuffer(p, buffer + sizeof buffer);
    // The second frame starts at 16 + 3 = 19 with no padding, so its size is at 23 and its data at
    // 35.
    EXPECT_EQ(p, buffer + 2 * 16 + 3 + 2);
    EXPECT_EQ(BigEndian32(buffer), 0x11223344u);
    EXPECT_EQ(BigEndian32(buffer + 4), 100u) << "the declared size stays";
    for (int i = 8; i < 16; ++i) EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(std::string(buffer + 16, 3), "aaa");
    EXPECT_EQ(BigEndian32(buffer + 19), 0x55667788u);
    EXPECT_EQ(BigEndian32(buffer + 23), 2u);
    EXPECT_EQ(std::string(buffer + 35, 2), "bb");
}

// The declared size is written into each record's frame, so changing either number changes the
// save data.
TEST(SavableRecords, TheHelpersDeclareTheirSizes)
{
    RaceDataBinarySavableHelper raceData;
    GameplayBinarySavableHelper gameplay;
    EXPECT_EQ(raceData.GetSizeOfSaveData(), 4804u);
    EXPECT_EQ(gameplay.GetSizeOfSaveData(), 65536u);
}

TEST(SavableRecords, RegistrationKeepsOrderAndRefusesBadSlotsAndA20th)
{
    // The lists are shared by the whole program, so whatever earlier tests registered has to go
    // first.
    MemcardManager::ClearSavables();
    ThrowingAsserts asserts;
    LineSavable savables[20];
    for (int i = 0; i < 19; ++i) savables[i].RegisterForSave(("Rec" + std::to_string(i)).c_str(), SAVETYPE_PROFILES, 0);
    const auto& list = MemcardManager::GetSavables(SAVETYPE_PROFILES, 0);
    // 19 is the full list; the next registration is refused by an assertion.
    ASSERT_EQ(list.mCount, 19);
    EXPECT_EQ(list.mItems[0], &savables[0]);
    EXPECT_EQ(list.mItems[18], &savables[18]);
    // Registering also derives the record's hash from the name it is given.
    EXPECT_EQ(savables[3].mNameHash, bStringHash("Rec3"));
    EXPECT_THROW(savables[19].RegisterForSave("Rec19", SAVETYPE_PROFILES, 0), AssertionThrown);

    BlockSavable block;
    EXPECT_THROW(block.RegisterForSave("GCarPaint0", SAVETYPE_PAINTGLOBAL, 1), AssertionThrown) << "one slot";
    EXPECT_THROW(block.RegisterForSave("X", static_cast<eSaveType>(5), 0), AssertionThrown);
    EXPECT_THROW(MemcardManager::AddSavable(nullptr, SAVETYPE_PROFILES, 0), AssertionThrown);
    // The block that was refused above can still be registered, and slot 5 has its own list that
    // starts at index 0.
    block.RegisterForSave("CarPaint0_5", SAVETYPE_PAINT, 5);
    EXPECT_EQ(MemcardManager::GetBinarySavables(SAVETYPE_PAINT, 5).mItems[0], &block);
    // The lists hold the addresses of `savables` and `block`, which end with this test, so they
    // must be emptied before it returns.
    MemcardManager::ClearSavables();
}

}  // namespace

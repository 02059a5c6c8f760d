// The flash storage driver and the block calculator over a scratch save folder.
#include "database/SaveLibFixture.h"

// Inside the library's namespace its own names come first, before the
// game-facing ones other test files bring in.
namespace Plenkmc {
using namespace savelib_test;

namespace {

// Forces a failure on the call after a number of calls of its kind.
NANDHostCall sFailCall;
// Calls of the chosen kind still to let through. FailLater lowers it on each matching call and
// forces the failure when it finds 0; with 1 the first call passes and the second fails. After
// that it is negative, so one setting fails one call.
int sFailAfter;
s32 sFailWith;
void FailLater(NANDHostCall call)
{
    // The kind is compared first, so calls of other kinds do not use up the count.
    if (call == sFailCall && sFailAfter-- == 0) NANDHostForceResult(sFailCall, sFailWith);
}

class SaveDriverTest : public ::testing::Test {
protected:
    SaveDriverTest()
    {
        // The allocator is in place before the driver is built, because the driver's transfer
        // buffer is counted by it. The destructor goes the other way round: the driver gives its
        // memory back while the allocator is still set.
        SetMemAllocator(&allocator);
        driver = new REVDriver(nullptr);
    }
    ~SaveDriverTest() override
    {
        delete driver;
        SetMemAllocator(nullptr);
    }

    // Saves `size` user bytes (byte i is i * 7) under `name` in one write.
    ICardResult Save(const char* name, int size, unsigned char salt = 0)
    {
        FileInfo info = SaveInfo(name, size);
        OpenFileDescriptor* h = nullptr;
        // A failed open returns at once, with nothing to close.
        ICardResult r = driver->OpenFile(0, &info, static_cast<FileOpenMode>(FOM_CREATE | FOM_WRITE), &h);
        if (r != CR_SUCCESS) return r;
        std::vector<unsigned char> data(size);
        // The pattern repeats after 256 bytes, and the salt shifts it, so an old and a new save
        // under the same name can be told apart byte by byte.
        for (int i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 7 + salt);
        int written = 0;
        r = driver->WriteFile(h, data.data(), size, &written);
        // The close runs even after a failed write. It can fail by itself, since the last block is
        // written there, but an error from the write comes first in the result.
        const ICardResult closed = driver->CloseFile(h);
        return r != CR_SUCCESS ? r : closed;
    }
    OpenFileDescriptor* OpenForReading(const char* name)
    {
        FileInfo info = SaveInfo(name, 0);
        OpenFileDescriptor* h = nullptr;
        // A failed open marks the test as failed but does not stop it, since a fatal assertion
        // cannot be used in a function that returns a value.
        EXPECT_EQ(driver->OpenFile(0, &info, FOM_READ, &h), CR_SUCCESS) << name;
        return h;
    }
    std::vector<std::string> FindAll(const char* dir)
    {
        std::vector<std::string> names;
        FindInfoStruct find;
        // FindNext takes no argument: the search goes on filling the struct given to FindFirst, so
        // that struct must live until the loop ends.
        for (ICardResult r = driver->FindFirst(dir, &find); r == CR_SUCCESS; r = driver->FindNext()) {
            names.push_back(find.fileName);
        }
        return names;
    }

    SaveFolder folder;
    CountingAllocator allocator;
    REVDriver* driver = nullptr;
};

TEST_F(SaveDriverTest, ASaveIsWholeBlocksBehindABigEndianHeader)
{
    ASSERT_EQ(Save("GPR_ZYLP", 70000), CR_SUCCESS);
    const std::vector<char> bytes = folder.Bytes("GPR_ZYLP");
    // 70000 user bytes and the 8 byte header make 70008, which is more than four blocks (65536)
    // and so takes five (81920).
    ASSERT_EQ(bytes.size(), 5u * 16384);
    const unsigned char header[8] = {0x00, 0x01, 0x11, 0x78, 0x00, 0x01, 0x11, 0x70};  // 70008, 70000
    EXPECT_EQ(std::memcmp(bytes.data(), header, 8), 0);
    // The last user byte lies at file offset 70007. Both sides are cast because the folder's bytes
    // are plain char, which may be signed.
    EXPECT_EQ(static_cast<unsigned char>(bytes[8 + 69999]), static_cast<unsigned char>(69999 * 7));
    for (size_t i = 70008; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "filler at " << i;

    OpenFileDescriptor* h = OpenForReading("GPR_ZYLP");
    ASSERT_NE(h, nullptr);
    std::vector<unsigned char> back(70000);
    int got = 0;
    EXPECT_EQ(driver->ReadFile(h, back.data(), 70000, &got), CR_SUCCESS);
    EXPECT_EQ(got, 70000);
    EXPECT_EQ(back[12345], static_cast<unsigned char>(12345 * 7));
    EXPECT_EQ(driver->CloseFile(h), CR_SUCCESS);
}

TEST_F(SaveDriverTest, ASeekCountsFromTheFirstUserByte)
{
    ASSERT_EQ(Save("GPR_ZYLP", 40000), CR_SUCCESS);
    OpenFileDescriptor* h = OpenForReading("GPR_ZYLP");
    unsigned char b[4];
    // Moves the position off the start, so that the first case proves a real seek back to 0.
    ASSERT_EQ(driver->ReadFile(h, b, 4, nullptr), CR_SUCCESS);
    // The cases depend on their order, since each one byte read moves the position on. After byte
    // 20000 it is 20001, so 100 from there is 20101; that read leaves 20102, and -1 returns to
    // 20101. From the end the offset counts backwards: 1 is the last byte, 39999.
    const struct { int offset; SeekFrom from; int userByte; } cases[] = {
        {0, SF_SET, 0}, {20000, SF_SET, 20000}, {100, SF_CUR, 20101}, {-1, SF_CUR, 20101}, {1, SF_END, 39999}};
    for (const auto& c : cases) {
        ASSERT_EQ(driver->Seek(h, c.offset, c.from), CR_SUCCESS) << c.offset;
        ASSERT_EQ(driver->ReadFile(h, b, 1, nullptr), CR_SUCCESS);
        EXPECT_EQ(b[0], static_cast<unsigned char>(c.userByte * 7)) << c.offset << " from " << c.from;
    }
    // With the header in front, user offset -9 is file offset -1. The next seek is past the other
    // end, as 40008 bytes fill exactly three blocks. A refused seek leaves the file open, so the
    // close below still succeeds.
    EXPECT_EQ(driver->Seek(h, -9, SF_SET), CR_RANGE_ERROR);
    EXPECT_EQ(driver->Seek(h, 3 * 16384, SF_SET), CR_RANGE_ERROR);
    EXPECT_EQ(driver->CloseFile(h), CR_SUCCESS);
}

TEST_F(SaveDriverTest, AReadPastTheEndFailsAndClosesTheFile)
{
    ASSERT_EQ(Save("GPR_ZYLP", 100), CR_SUCCESS);
    OpenFileDescriptor* h = OpenForReading("GPR_ZYLP");
    std::vector<char> buf(16384);
    int got = 0;
    EXPECT_EQ(driver->ReadFile(h, buf.data(), 16384, &got), CR_RANGE_ERROR);
    // The limit is the end of the block and not the 100 bytes saved: 16376 bytes follow the
    // header, and the count reports them although the read fails.
    EXPECT_EQ(got, 16384 - 8);
    EXPECT_EQ(driver->ReadFile(h, buf.data(), 1, nullptr), CR_ERROR);  // the handle is closed
    EXPECT_NE(driver->FindFreeFileDescriptor(), nullptr);
}

TEST_F(SaveDriverTest, OpeningAnswersTheStoragesFailures)
{
    ASSERT_EQ(Save("GPR_ZYLP", 10), CR_SUCCESS);
    // Opening for reading already reads from the file, so read failures come back from OpenFile
    // too. Opening to create asks for the status, and a failure there ends the open.
    const struct { NANDHostCall call; s32 forced; FileOpenMode mode; ICardResult want; } cases[] = {
        {NAND_CALL_OPEN, NAND_RESULT_NOEXISTS, FOM_READ, CR_NOFILE},
        {NAND_CALL_OPEN, NAND_RESULT_CORRUPT, FOM_READ, CR_DAMAGED},
        {NAND_CALL_OPEN, NAND_RESULT_ECC_CRIT, FOM_READ, CR_CORRUPT},
        {NAND_CALL_OPEN, NAND_RESULT_AUTHENTICATION, FOM_READ, CR_CORRUPT},
        {NAND_CALL_OPEN, NAND_RESULT_MAXFD, FOM_READ, CR_ERROR},
        {NAND_CALL_READ, NAND_HOST_SHORT_TRANSFER, FOM_READ, CR_ERROR},
        {NAND_CALL_READ, NAND_RESULT_ECC_CRIT, FOM_READ, CR_CORRUPT},
        {NAND_CALL_READ, NAND_RESULT_CORRUPT, FOM_READ, CR_DAMAGED},
        {NAND_CALL_GET_STATUS, NAND_RESULT_CORRUPT, FOM_CREATE, CR_DAMAGED},
        {NAND_CALL_GET_STATUS, NAND_RESULT_UNKNOWN, FOM_CREATE, CR_ERROR},
    };
    for (const auto& c : cases) {
        NANDHostForceResult(c.call, c.forced);
        FileInfo info = SaveInfo("GPR_ZYLP", 10);
        // The handle starts as a non-null pointer that is never followed, so the null check below
        // proves that a failed OpenFile clears it.
        OpenFileDescriptor* h = reinterpret_cast<OpenFileDescriptor*>(&info);
        EXPECT_EQ(driver->OpenFile(0, &info, c.mode, &h), c.want) << c.call << " " << c.forced;
        EXPECT_EQ(h, nullptr);
        // Drops the forced result, so that it cannot reach the next case.
        NANDHostForceResult(c.call, 0, 0);
    }
    // Ten failed opens must not use up descriptors, as the table of them has a fixed size.
    for (int i = 0; i < REVDriver::kNumDescriptors; ++i) EXPECT_FALSE(driver->mFileDescriptors[i].mOpen);
    const std::string longName(70, 'a');
    FileInfo info = SaveInfo(longName.c_str(), 10);
    OpenFileDescriptor* h = nullptr;
    EXPECT_EQ(driver->OpenFile(0, &info, FOM_CREATE, &h), CR_NAMETOOLONG);
    info = SaveInfo("GPR_ZYLP_LONG", 10);  // a component over 12 characters
    EXPECT_EQ(driver->OpenFile(0, &info, FOM_CREATE, &h), CR_ERROR);
}

TEST_F(SaveDriverTest, ASaveThatFailsHalfWayLeavesTheOldSaveWhole)
{
    ASSERT_EQ(Save("GPR_ZYLP", 70000, 1), CR_SUCCESS);
    const std::vector<char> old = folder.Bytes("GPR_ZYLP");
    const struct { NANDHostCall call; s32 forced; int after; ICardResult want; } cases[] = {
        // The save's two blocks: the first written on the way, the last at the close.
        {NAND_CALL_WRITE, NAND_HOST_SHORT_TRANSFER, 0, CR_ERROR},
        {NAND_CALL_WRITE, NAND_RESULT_CORRUPT, 1, CR_DAMAGED},
        {NAND_CALL_SEEK, NAND_RESULT_UNKNOWN, 1, CR_ERROR},
    };
    for (const auto& c : cases) {
        // The second block of the new save is written by CloseFile, so a write failure after one
        // good call shows up in the close's result.
        sFailCall = c.call, sFailAfter = c.after, sFailWith = c.forced;
        NANDHostSetCallHook(FailLater);
        EXPECT_EQ(Save("GPR_ZYLP", 30000, 2), c.want) << c.call;
        NANDHostSetCallHook(nullptr);
        // The old save has five blocks and the new one two, with another salt, so a single block
        // replaced too early would show here.
        EXPECT_EQ(folder.Bytes("GPR_ZYLP"), old) << c.call;
    }
    // A shorter save that succeeds leaves exactly its own blocks.
    ASSERT_EQ(Save("GPR_ZYLP", 30000, 2), CR_SUCCESS);
    EXPECT_EQ(folder.Bytes("GPR_ZYLP").size(), 2u * 16384);
    // Writes stay inside the declared data, and seeks are for reading.
    FileInfo info = SaveInfo("GPR_ZYLP", 10);
    OpenFileDescriptor* h = nullptr;
    ASSERT_EQ(driver->OpenFile(0, &info, FOM_CREATE, &h), CR_SUCCESS);
    char data[11] = {};
    // One byte over the declared 10 is refused as a whole: the handle stays open and the full 10
    // bytes can still be written two lines on.
    EXPECT_EQ(driver->WriteFile(h, data, 11, nullptr), CR_RANGE_ERROR);
    EXPECT_EQ(driver->Seek(h, 0, SF_SET), CR_ERROR);
    EXPECT_EQ(driver->WriteFile(h, data, 10, nullptr), CR_SUCCESS);
    EXPECT_EQ(driver->CloseFile(h), CR_SUCCESS);
    EXPECT_EQ(folder.Bytes("GPR_ZYLP").size(), 16384u);
}

TEST_F(SaveDriverTest, SearchesNeverReportTheBanner)
{
    // The name banner.bin2 is left out of the results as well, so a name that merely begins like
    // the banner's is hidden too.
    for (const char* name : {"banner.bin", "banner.bin2", "GPR_ZYLP", "UPR_1", "sub/GPR_ZYLP"}) folder.Put(name, 16384);
    EXPECT_EQ(FindAll(nullptr), (std::vector<std::string>{"GPR_ZYLP", "UPR_1"}));
    // Names from a subfolder carry its path, while a search of the top folder neither enters it
    // nor lists it.
    EXPECT_EQ(FindAll("sub"), (std::vector<std::string>{"sub/GPR_ZYLP"}));
    EXPECT_EQ(FindAll("none"), std::vector<std::string>{});
    FindInfoStruct find;
    ASSERT_EQ(driver->FindFirst("", &find), CR_SUCCESS);
    EXPECT_EQ(find.fileSize, 16384);
    EXPECT_EQ(allocator.live, 2);  // the transfer buffer and the listing until the search ends
    // The listing is freed when FindNext runs out of files, so a search has to be followed to its
    // end to release it. The transfer buffer stays with the driver.
    while (driver->FindNext() == CR_SUCCESS) {}
    EXPECT_EQ(allocator.live, 1);
}

TEST_F(SaveDriverTest, DeletingTheLastSaveTakesTheBannerWithIt)
{
    for (const char* name : {"banner.bin", "GPR_ZYLP", "UPR_1"}) folder.Put(name, 100);
    FileInfo info = SaveInfo("GPR_ZYLP", 0);
    EXPECT_EQ(driver->DeleteFile(0, &info), CR_SUCCESS);
    // UPR_1 is still there, so the banner stays. The second delete leaves the banner alone in the
    // folder, and it goes too.
    EXPECT_TRUE(std::filesystem::exists(folder.Path("banner.bin")));
    info.fileName = const_cast<char*>("UPR_1");
    EXPECT_EQ(driver->DeleteFile(0, &info), CR_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("banner.bin")));
    EXPECT_EQ(driver->DeleteFile(0, &info), CR_NOFILE);
}

TEST_F(SaveDriverTest, SpaceAnswersClearTheFlagOfEachShortage)
{
    // Asking for nothing succeeds without a call to the storage and leaves the flags as the caller
    // set them, hence the mixed start values.
    bool flags[4] = {false, true, false, true};
    EXPECT_TRUE(driver->IsSufficientSpace(0, 0, &flags[0], &flags[1], &flags[2], &flags[3]));
    EXPECT_EQ(NANDHostCallCount(NAND_CALL_CHECK), 0u);
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[1]);
    // Quotas that make each shortage alone: home blocks 0x1, home files 0x2,
    // storage blocks 0x4, storage files 0x8.
    const u64 big = 1000;
    // A true flag means enough room. The flags come in the order storage blocks, storage files,
    // home blocks, home files, while the quotas name home first: 4 home blocks for the 5 asked
    // clear flag 2.
    const struct { NANDHostQuotas quotas; int cleared; } cases[] = {
        {{4, big, big, big}, 2}, {{big, 1, big, big}, 3}, {{big, big, 4, big}, 0}, {{big, big, big, 1}, 1}};
    for (const auto& c : cases) {
        NANDHostSetQuotas(c.quotas);
        bool f[4];
        EXPECT_FALSE(driver->IsSufficientSpace(5, 2, &f[0], &f[1], &f[2], &f[3]));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f[i], i != c.cleared) << "case " << c.cleared << " flag " << i;
    }
    NANDHostSetQuotas({big, big, big, big});
    EXPECT_TRUE(driver->IsSufficientSpace(5, 2, &flags[0], &flags[1], &flags[2], &flags[3]));
    // When the check itself fails the answer is no with all four flags true, so a caller can tell
    // a failure from a shortage.
    NANDHostForceResult(NAND_CALL_CHECK, NAND_RESULT_UNKNOWN);
    EXPECT_FALSE(driver->IsSufficientSpace(5, 2, &flags[0], &flags[1], &flags[2], &flags[3]));
    EXPECT_TRUE(flags[0] && flags[1] && flags[2] && flags[3]);
}

TEST_F(SaveDriverTest, BlocksCountTheHeaderAndWholeBlocks)
{
    BlockCalculatorImp calc;
    calc.mDriver = driver;
    // The 8 byte header is added before rounding up: 16376 bytes fill one block exactly and 16377
    // need two. The largest int shows that adding the header must not overflow.
    const struct { int bytes; unsigned blocks; } cases[] = {
        {0, 1}, {16376, 1}, {16377, 2}, {70000, 5}, {0x7FFFFFFF, 131073}};
    for (const auto& c : cases) {
        calc.Clear();
        EXPECT_EQ(calc.GetResult(), 0u);
        const FileInfo info = SaveInfo("f", c.bytes);
        // The return value counts the files given since Clear, not their blocks: it is 1 here even
        // for the five block file.
        EXPECT_EQ(calc.SetFileInfo(0, info), 1u);
        EXPECT_EQ(calc.GetResult(), c.blocks) << c.bytes;
    }
    calc.Clear();
    calc.SetFileInfo(0, SaveInfo("a", 16376));
    EXPECT_EQ(calc.SetFileInfo(0, SaveInfo("b", 16377)), 2u);
    // Each file is rounded up with its own header, giving 1 + 2. Adding the sizes first would give
    // 32761 bytes with one header, and only 2 blocks.
    EXPECT_EQ(calc.GetResult(), 3u);
    EXPECT_TRUE(calc.mFileInfoSet);
}

TEST_F(SaveDriverTest, AttributesAndFreeSpaceComeFromTheStorage)
{
    folder.Put("GPR_ZYLP", 100);
    char name[] = "GPR_ZYLP";
    EXPECT_EQ(driver->SetAttributes(0, name, FA_COPY_PROTECTED), CR_SUCCESS);
    NANDStatus status;
    ASSERT_EQ(NANDGetStatus("GPR_ZYLP", &status), NAND_RESULT_OK);
    EXPECT_EQ(status.attribute, FA_COPY_PROTECTED);
    char missing[] = "NONE";
    EXPECT_EQ(driver->SetAttributes(0, missing, FA_PUBLIC), CR_ERROR);
    NANDHostSetQuotas({100, 100, 0x200000000ull, 10});
    int blocks = 0, files = 0;
    EXPECT_EQ(driver->GetFreeCardSpace(0, &blocks, &files), CR_SUCCESS);
    // The storage counts in 64 bits, and a number too large for the int result is held at the
    // largest int instead of being cut to its low bits.
    EXPECT_EQ(blocks, 0x7FFFFFFF);
    EXPECT_EQ(files, 9);
    NANDHostSetStorageMissing(true);
    EXPECT_EQ(driver->GetFreeCardSpace(0, &blocks, &files), CR_ERROR);
}

}  // namespace

}  // namespace Plenkmc

// The game file layer: opens, clamped reads, shared cached handles, memory files, deferred closes, writes and seeks.
#include "platform/gamefile/bFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "GameFileFixture.h"
#include "core/Korb.hpp"
#include "core/hash/bFileNameHash.h"
#include "host/dvd/DVD.h"
#include "host/os/OSTime.h"
#include "support/ThrowingAsserts.h"

namespace {

// Exercises the file layer against a test device whose files are byte vectors in mDrv.files,
// filled by DeviceByte so that a byte's value tells which offset it came from. A short name such
// as "k" reaches the device as "tst:/k". Opening a file for reading asks only for its length; the
// first read opens a device handle, which enters a shared cache and stays open there after the
// file is closed. Registered memory images serve the bytes they hold ahead of the device.
// Callbacks of reads that need the device run when the game services the file system, and tests
// that depend on timing hold the device back with CloseGate until OpenGate.
class bFileTest : public GameFileFixture {};


// A size of -1 means missing and 0 means empty, so the two cases stay distinct for callers.
TEST_F(bFileTest, MissingFilesAndEmptyFiles)
{
    mDrv.AddFile("tst:/empty", 0);
    EXPECT_EQ(bOpen("missing", BOPEN_MODE_READONLY), nullptr);
    EXPECT_EQ(bFileExists("missing"), 0);
    EXPECT_EQ(bFileSize("missing"), -1);
    EXPECT_EQ(bFileExists("empty"), 1);
    EXPECT_EQ(bFileSize("empty"), 0);
    // Starts at a wrong value to show that a failed bGetFile still writes the size.
    int size = 99;
    EXPECT_EQ(bGetFile("missing", &size, 0, _kCategoryIndex_BE, 128, 0), nullptr);
    EXPECT_EQ(size, 0);
    bAppendToFile("missing", "x", 1);  // nothing happens
    // Appending does not create a file. The check uses count because indexing the map would add
    // the entry itself.
    EXPECT_EQ(mDrv.files.count("tst:/missing"), 0u);
}

TEST_F(bFileTest, ReadsAreClampedToTheFileAndAdvanceThePosition)
{
    mDrv.AddFile("tst:/k", 1000);
    bFile* f = bOpen("k", BOPEN_MODE_READONLY);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FileHandle, 0u) << "a read-only open only asks for the length";
    EXPECT_EQ(bFileSize(f), 1000);
    std::vector<unsigned char> buf(100, 0xEE);
    bSeek(f, 950, 0);
    // At position 950 of 1000 only 50 bytes remain, so the request for 100 is cut to 50 and the
    // position stops at 1000. The read after that has nothing left and returns 0.
    EXPECT_EQ(bRead(f, buf.data(), 100), 50);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(buf[i], DeviceByte(950 + i)) << i;
    EXPECT_EQ(buf[50], 0xEE) << "nothing past the end of the file is written";
    EXPECT_EQ(f->Position, 1000);
    EXPECT_EQ(bRead(f, buf.data(), 10), 0);
    bClose(f);
}

TEST_F(bFileTest, WholeFileIntoNewMemory)
{
    mDrv.AddFile("tst:/whole", 3000);
    int size = 0;
    unsigned char* data = static_cast<unsigned char*>(bGetFile("whole", &size, 0, _kCategoryIndex_BE, 128, 0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 3000);
    // 128 is the alignment passed to bGetFile above.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 128, 0u);
    for (int i = 0; i < size; ++i) ASSERT_EQ(data[i], DeviceByte(i)) << i;
    // The memory belongs to the caller, who frees it with delete[].
    delete[] data;
}

TEST_F(bFileTest, ASecondReaderSharesTheCachedHandleWhichOutlivesBoth)
{
    mDrv.AddFile("tst:/a", 500);
    unsigned char buf[16];
    bFile* a = bOpen("a", BOPEN_MODE_READONLY);
    // The read matters here: until it has opened the device handle there is nothing in the cache
    // for a second file to share.
    ASSERT_EQ(bRead(a, buf, 16), 16);
    ASSERT_NE(a->pCachedPlenkFileHandle, nullptr);
    EXPECT_EQ(a->pCachedPlenkFileHandle->NumReferences, 1);

    const size_t opensBefore = mDrv.opens.size();
    bFile* b = bOpen("a", BOPEN_MODE_READONLY);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pCachedPlenkFileHandle, a->pCachedPlenkFileHandle);
    EXPECT_EQ(b->FileHandle, a->FileHandle);
    EXPECT_EQ(b->FileSize, 500);
    EXPECT_EQ(a->pCachedPlenkFileHandle->NumReferences, 2);
    // The position belongs to each bFile and not to the shared handle, so b reads from 100
    // although a's read ended at 16.
    bSeek(b, 100, 0);
    ASSERT_EQ(bRead(b, buf, 16), 16);
    EXPECT_EQ(buf[0], DeviceByte(100));
    EXPECT_EQ(mDrv.opens.size(), opensBefore) << "neither the open nor the read touched the device's opens";

    // Copied out first, because the files are closed next and can no longer be asked. The cache
    // entry itself stays valid with no references left.
    CachedPlenkFileHandle* cached = a->pCachedPlenkFileHandle;
    bClose(a);
    bClose(b);
    EXPECT_EQ(cached->NumReferences, 0);
    Drain();
    EXPECT_EQ(OpenHandles("tst:/a"), 1) << "the handle stays open in the cache";
    bFile* c = bOpen("a", BOPEN_MODE_READONLY);
    EXPECT_EQ(c->pCachedPlenkFileHandle, cached);
    bClose(c);
}

// The order of last use decides which handle goes, not the order of opening. After the second
// touch of f1 the order is f2, f3, f4, f1, so f5 takes the place of f2 although f1 was opened
// first.
TEST_F(bFileTest, AFifthCachedFileClosesTheLeastRecentlyUsedIdleHandle)
{
    unsigned char byte;
    // Reads a byte because opening alone would not put a new file's handle in the cache, and
    // closes the file so that the handle is left idle and may be evicted.
    auto touch = [&](const char* name) {
        bFile* f = bOpen(name, BOPEN_MODE_READONLY);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(bRead(f, &byte, 1), 1);
        bClose(f);
    };
    for (const char* name : {"f1", "f2", "f3", "f4", "f5"}) mDrv.AddFile(std::string("tst:/") + name, 10);
    for (const char* name : {"f1", "f2", "f3", "f4"}) touch(name);
    touch("f1");  // f1 becomes the most recently used; f2 is now the oldest
    Drain();
    for (const char* name : {"f1", "f2", "f3", "f4"}) EXPECT_EQ(OpenHandles(std::string("tst:/") + name), 1) << name;
    touch("f5");
    Drain();
    EXPECT_EQ(OpenHandles("tst:/f2"), 0);
    for (const char* name : {"f1", "f3", "f4", "f5"}) EXPECT_EQ(OpenHandles(std::string("tst:/") + name), 1) << name;

    // While every cached handle is in use, the cache grows instead.
    std::vector<bFile*> held;
    for (const char* name : {"f1", "f3", "f4", "f5"}) {
        // Opening a cached file takes a reference at once, without a read, so after this loop none
        // of the four handles is idle.
        held.push_back(bOpen(name, BOPEN_MODE_READONLY));
        ASSERT_NE(held.back()->pCachedPlenkFileHandle, nullptr) << name;
    }
    touch("f2");
    Drain();
    // f2 has become a fifth entry. Evicting any of the other four would have closed a handle that
    // an open file still uses.
    for (const char* name : {"f1", "f2", "f3", "f4", "f5"}) EXPECT_EQ(OpenHandles(std::string("tst:/") + name), 1) << name;
    for (bFile* f : held) bClose(f);
}

// A memory image of one file "Mem/A.bin": file size 1000, of which the
// image holds the first 600 bytes (all 0x55).
struct MemoryImage {
    // A 16-byte header, one 20-byte table entry and 600 bytes of data, so the data starts at 36,
    // the Offset given below. The alignment lets the header and entry structures be laid over the
    // raw bytes.
    alignas(4) unsigned char bytes[16 + 20 + 600];

    MemoryImage()
    {
        std::memset(bytes, 0, sizeof(bytes));
        MemoryFile* image = Image();
        image->Magic = MEMORY_FILE_MAGIC;
        image->NumFileEntries = 1;
        MemoryFileEntry& e = image->GetEntries()[0];
        // Lookups use "mem/a.bin", so this also shows that neither letter case nor the direction
        // of the slash changes the hash.
        e.Hash = bFileGetFilenameHash("MEM\\A.BIN");
        e.Offset = 36;
        e.FileSize = 1000;
        e.MemorySize = 600;
        std::memset(bytes + 36, 0x55, 600);
    }
    MemoryFile* Image() { return reinterpret_cast<MemoryFile*>(bytes); }
};

void CountCall(void* counter) { ++*static_cast<int*>(counter); }

TEST_F(bFileTest, MemoryFilesServeTheirBytesAndTheDiscTheRest)
{
    mDrv.AddFile("tst:/mem/a.bin", 1000);
    MemoryImage m;
    // Registration keeps using the image in place: the entry found next lies inside m. The image
    // must therefore stay alive until RemoveMemoryFile.
    ASSERT_TRUE(AddMemoryFile(m.Image(), sizeof(m.bytes)));
    EXPECT_EQ(FindMemoryFileEntry("mem/a.bin"), &m.Image()->GetEntries()[0]);
    // Registering turns the entry's Offset into a pointer, here the start of the image plus 36.
    EXPECT_EQ(m.Image()->GetEntries()[0].Data, m.bytes + 36);

    bFile* f = bOpen("mem/a.bin", BOPEN_MODE_READONLY);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(bFileSize(f), 1000);

    // Wholly in memory: copied at once, callback called on the spot.
    unsigned char buf[100];
    int calls = 0;
    const size_t opensBefore = mDrv.opens.size();
    // Bytes 0 to 99 lie within the 600 in memory, so neither the device nor a later servicing call
    // is needed.
    bReadAsync(f, buf, 100, CountCall, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f->GetNumPendingCallbacks(), 0);
    EXPECT_EQ(buf[99], 0x55);
    EXPECT_EQ(mDrv.opens.size(), opensBefore);

    // Straddling the end of the image: the tail comes from the file itself.
    std::memset(buf, 0, sizeof(buf));
    // The read covers 550 to 649: 50 bytes from the image and 50 from the device. The two parts
    // still make one request, so the callback must come once, after both.
    bSeek(f, 550, 0);
    calls = 0;
    bReadAsync(f, buf, 100, CountCall, &calls);
    // The position moves on when the read is issued, not when it completes.
    EXPECT_EQ(f->Position, 650);
    bWaitUntilAsyncDone(f);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(buf[i], 0x55) << i;
    for (int i = 50; i < 100; ++i) ASSERT_EQ(buf[i], DeviceByte(550 + i)) << i;

    // Past the image: from the file.
    bSeek(f, 700, 0);
    EXPECT_EQ(bRead(f, buf, 100), 100);
    EXPECT_EQ(buf[0], DeviceByte(700));
    bClose(f);

    RemoveMemoryFile(m.Image());
    EXPECT_EQ(FindMemoryFileEntry("mem/a.bin"), nullptr);
}

// Each block spoils one thing in an otherwise valid image, so a refusal can only come from the
// check for that thing.
TEST_F(bFileTest, MemoryImagesAreCheckedAgainstTheirSize)
{
    {
        MemoryImage m;
        EXPECT_FALSE(AddMemoryFile(m.Image(), 12)) << "no room for the header";
    }
    {
        MemoryImage m;
        m.Image()->NumFileEntries = 2;
        // The 36 bytes hold the header and exactly one entry, while two entries need 16 + 2 * 20 =
        // 56.
        EXPECT_FALSE(AddMemoryFile(m.Image(), 16 + 20)) << "the table runs past the image";
    }
    {
        MemoryImage m;
        // A negative count needs a check of its own: in signed arithmetic 16 - 20 gives a table
        // end of -4, which any upper limit would let through.
        m.Image()->NumFileEntries = -1;
        EXPECT_FALSE(AddMemoryFile(m.Image(), sizeof(m.bytes)));
    }
    {
        MemoryImage m;
        // 100 + 600 = 700, past the image's 636 bytes.
        m.Image()->GetEntries()[0].Offset = 100;
        EXPECT_FALSE(AddMemoryFile(m.Image(), sizeof(m.bytes))) << "the data runs past the image";
    }
    {
        MemoryImage m;
        m.Image()->GetEntries()[0].MemorySize = 600;
        m.Image()->GetEntries()[0].FileSize = 500;
        EXPECT_FALSE(AddMemoryFile(m.Image(), sizeof(m.bytes))) << "more in memory than in the file";
    }
    {
        // The image is outside data: a damaged magic word refuses it.
        MemoryImage m;
        m.Image()->Magic = 0x12345678;
        EXPECT_FALSE(AddMemoryFile(m.Image(), sizeof(m.bytes), "GLOBAL/IMAGE.BIN"));
    }
    // The images above have gone out of scope, so an entry registered in spite of the refusal
    // would now point at dead memory.
    EXPECT_EQ(FindMemoryFileEntry("mem/a.bin"), nullptr) << "nothing rejected was registered";

    // Makes a failed assertion throw, so that the test can catch it.
    ThrowingAsserts asserts;
    MemoryImage m;
    EXPECT_THROW(RemoveMemoryFile(m.Image()), AssertionThrown) << "not registered";
}

// What is wrong in a file an image holds whole is the image's to answer for;
// of a file it holds in part, the file's own.
TEST_F(bFileTest, AnImageHoldingAFileWholeIsNamedForIt)
{
    MemoryImage m;
    ASSERT_TRUE(AddMemoryFile(m.Image(), sizeof(m.bytes), "GLOBAL/IMAGE.BIN"));
    EXPECT_EQ(MemoryFileImageName("mem/a.bin"), nullptr) << "held in part";
    // Edits the registered entry in place, and the lookup sees the change. With 600 of 600 bytes
    // in memory the file now counts as held whole.
    m.Image()->GetEntries()[0].FileSize = m.Image()->GetEntries()[0].MemorySize;
    EXPECT_STREQ(MemoryFileImageName("mem/a.bin"), "GLOBAL/IMAGE.BIN");
    EXPECT_EQ(MemoryFileImageName("mem/b.bin"), nullptr);
    RemoveMemoryFile(m.Image());
    EXPECT_EQ(MemoryFileImageName("mem/a.bin"), nullptr);

    // An image registered without a name has none to give, even for a file it holds whole.
    MemoryImage unnamed;
    unnamed.Image()->GetEntries()[0].FileSize = unnamed.Image()->GetEntries()[0].MemorySize;
    ASSERT_TRUE(AddMemoryFile(unnamed.Image(), sizeof(unnamed.bytes)));
    EXPECT_EQ(MemoryFileImageName("mem/a.bin"), nullptr);
    RemoveMemoryFile(unnamed.Image());
}

// Keeps what the callback saw, because the bFile is destroyed after its callback and cannot be
// examined later.
struct DeferredCloseProbe {
    bFile* file;
    int calls = 0;
    u32 closeAfter = 0;
    std::thread::id thread;
    CachedPlenkFileHandle* cached = nullptr;
};

void ProbeDeferredClose(void* param)
{
    DeferredCloseProbe* p = static_cast<DeferredCloseProbe*>(param);
    ++p->calls;
    p->closeAfter = p->file->CloseAfterCallbacks;
    p->thread = std::this_thread::get_id();
    p->cached = p->file->pCachedPlenkFileHandle;
}

TEST_F(bFileTest, CloseRightAfterAnAsyncReadWaitsForTheCallback)
{
    mDrv.AddFile("tst:/d", 100);
    unsigned char buf[10];
    DeferredCloseProbe probe;
    probe.file = bOpen("d", BOPEN_MODE_READONLY);
    // Closed before the read is issued, so the read cannot finish before bClose and the close is
    // sure to find it pending.
    mDrv.CloseGate();
    bReadAsync(probe.file, buf, 10, ProbeDeferredClose, &probe);
    bClose(probe.file);
    // The file may still be read here only because the gate holds its callback back; after the
    // wait below the pointer is dead.
    EXPECT_EQ(probe.file->CloseAfterCallbacks, 1u) << "the file lives on";
    EXPECT_FALSE(bIsAsyncDone(nullptr));
    mDrv.OpenGate();
    // Null waits without naming a file, which is needed because probe.file goes away during the
    // wait.
    bWaitUntilAsyncDone(nullptr);
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(probe.closeAfter, 1u);
    EXPECT_EQ(probe.thread, std::this_thread::get_id()) << "callbacks run on the servicing thread";
    ASSERT_NE(probe.cached, nullptr);
    EXPECT_EQ(probe.cached->NumReferences, 0) << "the file was destroyed after its callback";
    EXPECT_EQ(buf[9], DeviceByte(9));
}

TEST_F(bFileTest, WritesGoThroughTheBufferUnlessTheyAreLarge)
{
    mDrv.AddFile("tst:/w", 0);
    bFile* f = bOpen("w", BOPEN_MODE_WRITE);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->WriteBufferSize, 8192);
    bWrite(f, "0123456789", 10);
    EXPECT_TRUE(mDrv.files["tst:/w"].empty()) << "buffered";
    bSeek(f, 5, 0);
    // The first ten bytes reach the device before these three are buffered for offset 5. Closing
    // then writes "abc" over "567".
    bWrite(f, "abc", 3);
    EXPECT_EQ(std::string(mDrv.files["tst:/w"].begin(), mDrv.files["tst:/w"].end()), "0123456789")
        << "the first ten were flushed before the three were buffered";
    EXPECT_EQ(f->WriteBufferNumBytes, 3);
    EXPECT_EQ(f->WriteBufferPos, 5);
    // The three bytes end at 8, inside the ten already there, so the size does not grow.
    EXPECT_EQ(f->FileSize, 10);
    bClose(f);
    EXPECT_EQ(std::string(mDrv.files["tst:/w"].begin(), mDrv.files["tst:/w"].end()), "01234abc89");

    mDrv.AddFile("tst:/big", 0);
    f = bOpen("big", BOPEN_MODE_WRITE);
    std::vector<char> big(10000, 'z');
    // 10000 bytes exceed the 8192-byte buffer, so they bypass it and are on the device before the
    // close.
    bWrite(f, big.data(), 10000);
    EXPECT_EQ(f->WriteBufferNumBytes, 0);
    EXPECT_EQ(mDrv.files["tst:/big"].size(), 10000u) << "written straight to the file";
    EXPECT_EQ(f->FileSize, 10000);
    bClose(f);
}

TEST_F(bFileTest, AppendAndPrintfWriteAtTheEnd)
{
    mDrv.AddFile("tst:/log", 4);
    bAppendToFile("log", "hello", 5);
    ASSERT_EQ(mDrv.files["tst:/log"].size(), 9u);
    // The comparison skips the four bytes the file began with; "hello" must follow them, not
    // replace them.
    EXPECT_EQ(std::string(mDrv.files["tst:/log"].begin() + 4, mDrv.files["tst:/log"].end()), "hello");

    bFile* f = bOpen("log", BOPEN_MODE_APPEND);
    ASSERT_NE(f, nullptr);
    // An append open starts at the end: 4 + 5 = 9.
    EXPECT_EQ(f->Position, 9);
    EXPECT_EQ(bFPrintf(f, "%d-%s", 12, "x"), 4);
    bClose(f);
    EXPECT_EQ(std::string(mDrv.files["tst:/log"].begin() + 9, mDrv.files["tst:/log"].end()), "12-x");
}

TEST_F(bFileTest, SeekModes)
{
    mDrv.AddFile("tst:/s", 100);
    bFile* f = bOpen("s", BOPEN_MODE_READONLY);
    struct Case {
        int offset, mode, expected;
    };
    // Mode 0 counts from the start, 1 back from the end (100 - 4 = 96) and 2 from the current
    // position. The cases share one file and build on each other: 96 - 6 = 90, then 90 + 5 = 95.
    // Mode 7 is unknown and leaves the position alone.
    for (const Case& c : {Case{10, 0, 10}, Case{4, 1, 96}, Case{-6, 2, 90}, Case{5, 2, 95}, Case{50, 7, 95}}) {
        bSeek(f, c.offset, c.mode);
        EXPECT_EQ(f->Position, c.expected) << c.offset << " mode " << c.mode;
    }
    bSeek(nullptr, 1, 0);  // ignored
    bClose(f);
}

TEST_F(bFileTest, AShortReadFromTheDeviceIsReportedAsAReadError)
{
    mDrv.AddFile("tst:/short", 100);
    bFile* f = bOpen("short", BOPEN_MODE_READONLY);
    // The file learned its length of 100 when it was opened, so clamping lets the whole request
    // through and the device falls short.
    mDrv.files["tst:/short"].resize(40);  // the medium now fails past byte 40
    unsigned char buf[100];
    EXPECT_EQ(bRead(f, buf, 100), 40);
    EXPECT_EQ(DVDGetDriveStatus(), DVD_STATE_FATAL_ERROR);
    // The drive status is global and would otherwise carry the error into what follows.
    DVDHostSetDriveStatus(DVD_STATE_END);
    bClose(f);

    // bGetFile hands out no partial file: its open shares a cached handle
    // that still knows the file as 100 bytes.
    int size = 0;
    mDrv.AddFile("tst:/short2", 100);
    bFile* keep = bOpen("short2", BOPEN_MODE_READONLY);
    ASSERT_EQ(bRead(keep, buf, 1), 1);
    mDrv.files["tst:/short2"].resize(10);
    EXPECT_EQ(bGetFile("short2", &size, 0, _kCategoryIndex_BE, 32, 0), nullptr) << "no partial file";
    EXPECT_EQ(size, 0);
    DVDHostSetDriveStatus(DVD_STATE_END);
    bClose(keep);
}

// On the virtual clock how fast the drive goes does not decide the frame a
// read completes on: the read is done when the game next looks for finished
// reads, even when the device is still holding it then.
TEST_F(bFileTest, OnTheVirtualClockAReadIsDoneWhenTheGameNextLooks)
{
    mDrv.AddFile("tst:/v", 100);
    bFile* f = bOpen("v", BOPEN_MODE_READONLY);
    unsigned char buf[10] = {};
    int calls = 0;
    OSHostUseVirtualClock(true);
    mDrv.CloseGate();
    bReadAsync(f, buf, 10, [](void* n) { ++*static_cast<int*>(n); }, &calls);
    // bServiceFileSystem blocks this thread until the read is done, so the gate has to be opened
    // from another one. The delay makes sure servicing starts while the read is still held.
    std::thread slowDevice([this] {
        mDrv.WaitUntilHeld();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        mDrv.OpenGate();
    });
    bServiceFileSystem();
    // Saved before the join, so it shows what that single servicing call achieved.
    const int callsAtOnce = calls;
    slowDevice.join();
    OSHostUseVirtualClock(false);
    EXPECT_EQ(callsAtOnce, 1);
    EXPECT_EQ(buf[9], DeviceByte(9));
    bClose(f);
}

}  // namespace

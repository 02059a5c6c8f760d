// Tests of streaming packs over a scripted file service: reads complete only
// when a test says so, in the order they were queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "TexturePackTestSupport.h"
#include "core/hash/bStringHash.h"
#include "render/StreamPackLoader.h"
#include "support/ThrowingAsserts.h"

namespace {

// A read as the loader asked for it. Nothing reaches Buffer until CompleteRead handles it, which
// lets a test act while the read is under way.
struct QueuedRead {
    void* Buffer;
    std::string File;
    int Position;
    int Bytes;
    void (*Done)(void*, int, void*);
    void* Param;
    void* Param2;
};

std::map<std::string, std::vector<unsigned char>> gFiles;
std::vector<QueuedRead> gReads;
// Callbacks the loader wants run later. CompleteRead and CompleteAllReads never run them; a test
// has to call them itself.
std::vector<std::pair<void (*)(void*), void*>> gDelayed;

// Returns -1 for a name that is not in gFiles, unlike an empty file's 0.
int ScriptedSize(const char* name)
{
    auto it = gFiles.find(name);
    return it == gFiles.end() ? -1 : static_cast<int>(it->second.size());
}

void ScriptedRead(void* buf, const char* name, int position, int bytes, void (*done)(void*, int, void*), void* param,
                  void* param2)
{
    gReads.push_back({buf, name, position, bytes, done, param, param2});
}

void ScriptedDelay(void (*callback)(void*), void* param) { gDelayed.push_back({callback, param}); }

// Completes the oldest queued read; a failed one leaves its buffer untouched.
void CompleteRead(int status = 0)
{
    ASSERT_FALSE(gReads.empty());
    // Copied and removed before the callback runs, since the callback may queue further reads and
    // so change the vector.
    QueuedRead read = gReads.front();
    gReads.erase(gReads.begin());
    if (status == 0) std::memcpy(read.Buffer, gFiles[read.File].data() + read.Position, static_cast<size_t>(read.Bytes));
    // The callback runs for a failed read too; the status is how the loader learns of it.
    read.Done(read.Param, status, read.Param2);
}

void CompleteAllReads()
{
    while (!gReads.empty()) CompleteRead();
}

int gLoadedCalls = 0;
int gUnloadedCalls = 0;
// Counts the delivery, then passes it on to the real texture callback, so textures truly come and
// go while the tests count.
void CountLoaded(bChunk* data, eStreamingEntry* entry, eStreamingPack* pack)
{
    ++gLoadedCalls;
    TextureLoadedStreamingEntryCallback(data, entry, pack);
}
void CountUnloaded(bChunk* data, eStreamingEntry* entry, eStreamingPack* pack)
{
    ++gUnloadedCalls;
    TextureUnloadedStreamingEntryCallback(data, entry, pack);
}

// Shared by the tests of this file, so every test has to leave it without packs; TearDown sees to
// that.
eStreamPackLoader gLoader(128, CountLoaded, CountUnloaded, TextureLoadingStreamingPackPhase1,
                          TextureLoadingStreamingPackPhase2, TextureUnloadingStreamingPack);

int gCallbackRuns = 0;
void CountCallback(void*) { ++gCallbackRuns; }

const unsigned int kRoad = bStringHash("ROAD");
const unsigned int kSign = bStringHash("SIGN");
const unsigned int kSky = bStringHash("SKY");

class StreamPacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the scripted service replaces it, and restored in TearDown.
        mSaved = gStreamPackFiles;
        gStreamPackFiles = {ScriptedSize, ScriptedRead, ScriptedDelay};
        gFiles.clear();
        gReads.clear();
        gDelayed.clear();
        gLoadedCalls = gUnloadedCalls = gCallbackRuns = 0;
        // Of A's three entries only SIGN is stored compressed. The differing fill bytes let a test
        // tell whose data it received.
        gFiles["A.BIN"] = WriteStreamingTexturePack("A.BIN", {SmallTexture("ROAD", 8, 8, 0x31), PalettedTexture("SIGN"),
                                                              SmallTexture("SKY", 16, 16, 0x33)},
                                                    {"SIGN"});
        gFiles["B.BIN"] = WriteStreamingTexturePack("B.BIN", {SmallTexture("B_ONE"), SmallTexture("B_TWO"),
                                                              SmallTexture("B_THREE")});
    }
    void TearDown() override
    {
        // Reads under way are finished first, because their callbacks still refer to the packs
        // deleted below.
        CompleteAllReads();
        while (!gLoader.LoadedStreamingPackList.IsEmpty()) {
            eStreamingPack* pack = gLoader.LoadedStreamingPackList.GetHead();
            // A test may leave a pack open several times over. With the count set to 1, one delete
            // is enough to remove it and let the loop move on.
            pack->RefCount = 1;
            gLoader.DeleteStreamingPack(pack->Filename);
        }
        gStreamPackFiles = mSaved;
    }
    // Completes every waiting read, not just this pack's, so the pack comes back with its header
    // in.
    eStreamingPack* Open(const char* name)
    {
        eStreamingPack* pack = gLoader.CreateStreamingPack(name, nullptr, nullptr, _kCategoryIndex_Streamer, 0);
        CompleteAllReads();
        return pack;
    }
    void Request(unsigned int name, void (*callback)(void*) = nullptr)
    {
        // The loader is given the address of a parameter, so the name can be read there only
        // during this call.
        gLoader.LoadStreamingEntry(&name, 1, callback, nullptr, _kCategoryIndex_Streamer, 0);
    }
    StreamPackFileService mSaved;
    TextureLookupScope mScope;
};

// The second open returns the same pack and queues no read, but it does add a user. So the first
// delete leaves the pack listed, the second removes it, and a third returns 0.
TEST_F(StreamPacks, OpenTwiceNeedsTwoDeletes)
{
    eStreamingPack* pack = Open("A.BIN");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->HeaderLoaded, 1);
    EXPECT_EQ(gLoader.CreateStreamingPack("A.BIN", nullptr, nullptr, _kCategoryIndex_Streamer, 0), pack);
    EXPECT_TRUE(gReads.empty());
    EXPECT_EQ(gLoader.DeleteStreamingPack("A.BIN"), 1);
    EXPECT_EQ(gLoader.GetLoadedStreamingPack("A.BIN"), pack);
    EXPECT_EQ(gLoader.DeleteStreamingPack("A.BIN"), 1);
    EXPECT_EQ(gLoader.GetLoadedStreamingPack("A.BIN"), nullptr);
    EXPECT_EQ(gLoader.DeleteStreamingPack("A.BIN"), 0);
}

TEST_F(StreamPacks, MissingOrTinyFilesAreNotPacks)
{
    // 64 bytes are too few for a pack, and the file is turned down by its size alone: no read is
    // queued for it.
    gFiles["TINY.BIN"] = std::vector<unsigned char>(64, 0);
    EXPECT_EQ(gLoader.CreateStreamingPack("TINY.BIN", nullptr, nullptr, _kCategoryIndex_Streamer, 0), nullptr);
    EXPECT_EQ(gLoader.CreateStreamingPack("NONE.BIN", nullptr, nullptr, _kCategoryIndex_Streamer, 0), nullptr);
    EXPECT_TRUE(gReads.empty());
}

TEST_F(StreamPacks, OpenersCallbackRunsOnceTheHeaderIsIn)
{
    gLoader.CreateStreamingPack("A.BIN", CountCallback, nullptr, _kCategoryIndex_Streamer, 0);
    EXPECT_EQ(gReads.size(), 1u);  // the header fits the first read
    // The header's read is queued but not completed, so the pack counts as loading until the next
    // line lets it finish.
    EXPECT_EQ(gLoader.IsLoading("A.BIN"), 1);
    CompleteAllReads();
    EXPECT_EQ(gCallbackRuns, 1);
    EXPECT_EQ(gLoader.IsLoading(nullptr), 0);
}

// Two requests before the data is in share one read but hold two references. The first unload
// therefore leaves the texture in place and the second frees it.
TEST_F(StreamPacks, SharedEntriesAreReadOnceAndFreedByTheLastUser)
{
    Open("A.BIN");
    Request(kRoad);
    Request(kRoad);
    ASSERT_EQ(gReads.size(), 1u);
    CompleteAllReads();
    TextureInfo* road = GetTextureInfo(kRoad, 0, 0);
    ASSERT_NE(road, nullptr);
    // The fill byte given to ROAD shows that the right part of the file was read.
    EXPECT_EQ(static_cast<const u8*>(road->ImageData)[0], 0x31);
    gLoader.UnloadStreamingEntry(kRoad, nullptr);
    EXPECT_NE(GetTextureInfo(kRoad, 0, 0), nullptr);
    gLoader.UnloadStreamingEntry(kRoad, nullptr);
    EXPECT_EQ(GetTextureInfo(kRoad, 0, 0), nullptr);
    EXPECT_EQ(gUnloadedCalls, 1);
    EXPECT_EQ(gLoader.NumLoadedStreamingEntries, 0);
    char expected[96];
    std::snprintf(expected, sizeof(expected), "Tried to unload a streaming entry 0x%08x too many times!", kRoad);
    // With no reference left, a third unload is an error that names the entry by its hash.
    EXPECT_NE(FailureOf([&] { gLoader.UnloadStreamingEntry(kRoad, nullptr); }).find(expected), std::string::npos);
}

// The count goes from 1 to 0 and back to 1 while one read is under way. The new request has to
// take over that read, not queue a second, and the data is delivered once.
TEST_F(StreamPacks, ReleaseDuringTheReadIsUndoneByANewRequest)
{
    Open("A.BIN");
    Request(kRoad);
    gLoader.UnloadStreamingEntry(kRoad, nullptr);
    Request(kRoad);
    ASSERT_EQ(gReads.size(), 1u);
    CompleteAllReads();
    EXPECT_EQ(gLoadedCalls, 1);
    EXPECT_NE(GetTextureInfo(kRoad, 0, 0), nullptr);
}

// The file service still holds the buffer's address, so the buffer can go only once the read ends.
// The texture was never delivered, so neither the loaded nor the unloaded callback may run.
TEST_F(StreamPacks, ReleaseDuringTheReadFreesItWhenTheReadCompletes)
{
    Open("A.BIN");
    Request(kRoad);
    gLoader.UnloadStreamingEntry(kRoad, nullptr);
    CompleteAllReads();
    EXPECT_EQ(gLoadedCalls, 0);
    EXPECT_EQ(gUnloadedCalls, 0);
    EXPECT_EQ(gLoader.GetStreamingEntry(kRoad)->ChunkData, nullptr);
    EXPECT_EQ(gLoader.GetLoadedStreamingPack("A.BIN")->NumLoadedStreamingEntries, 0);
}

// A request of an entry another request is still reading, or has let go of
// while its read is under way, ends with that read: its callback finds the
// data there, and the entry is counted in its pack once.
int gCallbacksWithData = 0;
int gCallbacksWithoutData = 0;
void CountSignCallback(void*)
{
    // The conditional picks one of the two counters itself, and that counter is incremented.
    ++(GetTextureInfo(kSign, 0, 0) != nullptr ? gCallbacksWithData : gCallbacksWithoutData);
}

TEST_F(StreamPacks, ARequestSharingAReadCallsBackWhenTheDataIsIn)
{
    struct Case {
        const char* what;
        bool releasedFirst;
        int status;
    };
    const Case cases[] = {{"still read for another", false, 0},
                          {"released during its read", true, 0},
                          {"a read that fails", false, 1}};
    eStreamingPack* pack = Open("A.BIN");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCallbacksWithData = gCallbacksWithoutData = 0;
        // Each case makes three requests before the read completes. In the released case the count
        // runs 1, 0, 1, 2, yet all three callbacks are still owed.
        Request(kSign, CountSignCallback);
        if (c.releasedFirst) gLoader.UnloadStreamingEntry(kSign, nullptr);
        Request(kSign, CountSignCallback);
        Request(kSign, CountSignCallback);
        // No callback may be put off to a later pass or run at once, since the data the three wait
        // for is not in yet.
        EXPECT_TRUE(gDelayed.empty());
        EXPECT_EQ(gCallbacksWithData + gCallbacksWithoutData, 0);
        ASSERT_EQ(gReads.size(), 1u);
        CompleteRead(c.status);
        // Releasing takes back a reference but not a callback, so the released case ends with two
        // references and three callbacks.
        const int requests = c.releasedFirst ? 2 : 3;
        EXPECT_EQ(gCallbacksWithData, c.status == 0 ? 3 : 0);
        EXPECT_EQ(gCallbacksWithoutData, c.status == 0 ? 0 : 3);
        EXPECT_EQ(gLoader.GetStreamingEntry(kSign)->RefCount, requests);
        // One unload for each reference left brings the counts and the byte total back to zero,
        // after a failed read as well.
        for (int i = 0; i < requests; ++i) gLoader.UnloadStreamingEntry(kSign, nullptr);
        EXPECT_EQ(gLoader.GetStreamingEntry(kSign)->ChunkData, nullptr);
        EXPECT_EQ(pack->NumLoadedStreamingEntries, 0);
        EXPECT_EQ(pack->NumLoadedBytes, 0);
        EXPECT_EQ(gLoader.NumLoadedStreamingEntries, 0);
    }
    // Every load table is free again.
    for (const eStreamingPackLoadTable& table : QueuedLoadingTables) EXPECT_EQ(table.Locked, 0);
}

// When the data is already in there is no read to wait for. The callback then goes through the
// delay service, so it does not run inside the request itself.
TEST_F(StreamPacks, ARequestOfLoadedEntriesCallsBackOnALaterPass)
{
    Open("A.BIN");
    Request(kRoad, CountCallback);
    CompleteAllReads();
    EXPECT_EQ(gCallbackRuns, 1);
    EXPECT_TRUE(gDelayed.empty());
    Request(kRoad, CountCallback);
    EXPECT_EQ(gCallbackRuns, 1);
    ASSERT_EQ(gDelayed.size(), 1u);
    // Stands in for the later pass: the test runs the queued callback by hand.
    gDelayed[0].first(gDelayed[0].second);
    EXPECT_EQ(gCallbackRuns, 2);
    gLoader.UnloadStreamingEntry(kRoad, nullptr);
}

TEST_F(StreamPacks, EachPackIsReadFrontToBackInTurn)
{
    Open("A.BIN");
    Open("B.BIN");
    // The names alternate between the packs and are out of file order, so the order checked below
    // has to come from the loader.
    unsigned int names[] = {kSky, bStringHash("B_TWO"), kRoad, bStringHash("B_THREE"), kSign, bStringHash("B_ONE")};
    gLoader.LoadStreamingEntry(names, 6, nullptr, nullptr, _kCategoryIndex_Streamer, 0);
    ASSERT_EQ(gReads.size(), 6u);
    // B was the last pack a name was found in: it is at the front, read first.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(gReads[i].File, i < 3 ? "B.BIN" : "A.BIN");
    // Positions are compared only between neighbours from the same file; the step from B to A at
    // index 3 is left out.
    for (size_t i = 1; i < 6; ++i) {
        if (gReads[i].File == gReads[i - 1].File) {
            EXPECT_GT(gReads[i].Position, gReads[i - 1].Position);
        }
    }
    CompleteAllReads();
    gLoader.UnloadStreamingEntry(names, 6);
    EXPECT_EQ(gLoader.NumLoadedStreamingEntries, 0);
}

TEST_F(StreamPacks, AFailedReadIsReportedAndReadAgainByTheNextRequest)
{
    Open("A.BIN");
    Request(kRoad, CountCallback);
    // A failed read ends the request and runs its callback, but no texture is delivered. The entry
    // keeps its buffer and its reference.
    CompleteRead(1);
    EXPECT_EQ(gCallbackRuns, 1);  // the request still ends
    EXPECT_EQ(gLoadedCalls, 0);
    EXPECT_EQ(GetTextureInfo(kRoad, 0, 0), nullptr);
    eStreamingEntry* entry = gLoader.GetStreamingEntry(kRoad);
    // Remembered to show that the second read goes into the same buffer.
    void* buffer = entry->ChunkData;
    EXPECT_EQ(entry->RefCount, 1);
    Request(kRoad);
    ASSERT_EQ(gReads.size(), 1u);
    CompleteAllReads();
    EXPECT_EQ(entry->ChunkData, buffer);
    // The request whose read failed still counts, so two unloads are needed before the buffer is
    // freed.
    EXPECT_EQ(entry->RefCount, 2);
    EXPECT_NE(GetTextureInfo(kRoad, 0, 0), nullptr);
    gLoader.UnloadStreamingEntry(kRoad, nullptr);
    gLoader.UnloadStreamingEntry(kRoad, nullptr);
    EXPECT_EQ(entry->ChunkData, nullptr);
    // Only the second read delivered a texture, so there is one to take back.
    EXPECT_EQ(gUnloadedCalls, 1);
}

// The loaded callback never ran for this entry, so freeing it must not run the unloaded one
// either.
TEST_F(StreamPacks, AFailedReadReleasedByAllUsersIsFreedQuietly)
{
    Open("A.BIN");
    Request(kRoad);
    CompleteRead(1);
    gLoader.UnloadStreamingEntry(kRoad, nullptr);
    EXPECT_EQ(gLoader.GetStreamingEntry(kRoad)->ChunkData, nullptr);
    EXPECT_EQ(gUnloadedCalls, 0);
    EXPECT_EQ(gLoader.NumLoadedStreamingEntries, 0);
}

TEST_F(StreamPacks, CompressedEntriesUnpackToTheirTexture)
{
    Open("A.BIN");
    eStreamingEntry* entry = gLoader.GetStreamingEntry(kSign);
    // Makes sure that the entry really is stored compressed; otherwise the test would pass without
    // unpacking anything.
    ASSERT_EQ(entry->Flags & ESTREAMENTRY_COMPRESSED, ESTREAMENTRY_COMPRESSED);
    Request(kSign);
    CompleteAllReads();
    TextureInfo* sign = GetTextureInfo(kSign, 0, 0);
    ASSERT_NE(sign, nullptr);
    // Byte 511 lies well into the palette, so data unpacked only at its start would not pass.
    EXPECT_EQ(static_cast<const u8*>(sign->PaletteData)[511], 0x22);
    gLoader.UnloadStreamingEntry(kSign, nullptr);
}

// Loading changes the texture record in place. Unloading has to undo that exactly, or a second
// load of the same bytes would start from a changed record. The callbacks are called directly, so
// the loader's counts stay out of it.
TEST_F(StreamPacks, AnUnloadedRecordIsBackInFileOrder)
{
    eStreamingPack* pack = Open("A.BIN");
    eStreamingEntry* entry = gLoader.GetStreamingEntry(kSky);
    const std::vector<unsigned char>& file = gFiles["A.BIN"];
    // The entry's bytes as they lie in the file, kept unchanged for comparison; the callbacks work
    // on the copy made next.
    const std::vector<unsigned char> stored(file.begin() + entry->ChunkByteOffset,
                                            file.begin() + entry->ChunkByteOffset + entry->ChunkByteSize);
    AlignedBytes data(stored);
    TextureLoadedStreamingEntryCallback(data.Chunk(), entry, pack);
    TextureInfo* sky = GetTextureInfo(kSky, 0, 0);
    // The record starts 228 bytes before the end of the entry's data, and the image lies at the
    // front. For an entry of 1000 bytes that puts the record at 772.
    ASSERT_EQ(sky, reinterpret_cast<TextureInfo*>(data.Data() + entry->UncompressedSize - 228));
    EXPECT_EQ(sky->ImageData, data.Data());
    TextureUnloadedStreamingEntryCallback(data.Chunk(), entry, pack);
    // The record's bytes are the file's again, but for the mark the look-up left.
    const size_t record = entry->UncompressedSize - 228;
    std::vector<unsigned char> now(data.Data() + record, data.Data() + record + sizeof(TextureInfo));
    std::vector<unsigned char> was(stored.begin() + record, stored.begin() + record + sizeof(TextureInfo));
    EXPECT_EQ(now[offsetof(TextureInfo, UsedFlag)], 1);
    // The look-up has set this one byte, so it is evened out before the whole records are
    // compared.
    now[offsetof(TextureInfo, UsedFlag)] = was[offsetof(TextureInfo, UsedFlag)];
    EXPECT_EQ(now, was);
    // Loading the same memory again shows that the restored record is good for another round.
    TextureLoadedStreamingEntryCallback(data.Chunk(), entry, pack);
    EXPECT_EQ(GetTextureInfo(kSky, 0, 0), sky);
    EXPECT_EQ(sky->ImageData, data.Data());
    TextureUnloadedStreamingEntryCallback(data.Chunk(), entry, pack);
}

// Needs no pack files, so it does without the fixture. The zero alignment is refused in the
// constructor itself.
TEST(StreamPackLoaderSetUp, RefusesAZeroAlignmentAndNamesBuffers)
{
    const std::string failure = FailureOf([] {
        eStreamPackLoader loader(0, CountLoaded, CountUnloaded, TextureLoadingStreamingPackPhase1,
                                 TextureLoadingStreamingPackPhase2, TextureUnloadingStreamingPack);
    });
    EXPECT_NE(failure.find("[StreamingPack] ERROR: 'RequiredChunkAlignment' must *NOT* be 0!"), std::string::npos);
    eStreamingEntry entry = {};
    entry.NameHash = 0xAB0E817Du;
    char name[96];
    eStreamingEntryBufferName(name, sizeof(name), "GLOBAL\\DYNTEX.BIN", &entry);
    // The hash is printed as uppercase hexadecimal after the file name; the compressed flag adds a
    // word before it.
    EXPECT_STREQ(name, "GLOBAL\\DYNTEX.BIN Hash AB0E817D");
    entry.Flags = ESTREAMENTRY_COMPRESSED;
    eStreamingEntryBufferName(name, sizeof(name), "GLOBAL\\DYNTEX.BIN", &entry);
    EXPECT_STREQ(name, "GLOBAL\\DYNTEX.BIN - Compressed Hash AB0E817D");
}

// Damaged pack files are refused with a message naming the file.
TEST_F(StreamPacks, DamagedFilesAreRefusedNamingTheFile)
{
    // Each case damages one entry of an otherwise good file and names a piece of the message
    // expected for it.
    struct Case {
        const char* what;
        bool compressed;
        void (*edit)(eStreamingEntry& first);
        const char* message;
    };
    // The offset 0x7FFFFFF0 is near the top of the signed range: adding 16 gives 0x80000000, so a
    // signed sum of offset and size would overflow. In the third case 100 bytes cannot hold a
    // record that starts 228 bytes from the end.
    const Case cases[] = {
        {"an entry past the file's end", false, [](eStreamingEntry& e) { e.ChunkByteOffset = 0x7FFFFFF0u; },
         "lies outside"},
        {"a negative size", false, [](eStreamingEntry& e) { e.ChunkByteSize = -4; }, "lies outside"},
        {"an entry too small for its record", false,
         [](eStreamingEntry& e) { e.UncompressedSize = e.ChunkByteSize = 100; }, "too few"},
        {"an unpacked size beyond what is read", false, [](eStreamingEntry& e) { e.UncompressedSize += 4096; },
         "unpacked size"},
        {"an LZ container of another size", true, [](eStreamingEntry& e) { e.UncompressedSize += 32; }, "unpacks to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is written anew for each case, so no damage carries over.
        std::vector<unsigned char> bytes = WriteStreamingTexturePack(
            "BAD.BIN", {PalettedTexture("SIGN")}, c.compressed ? std::vector<std::string>{"SIGN"} : std::vector<std::string>{});
        // The list container, its empty filler and the header container's
        // children: pack information, index, then the entry table.
        size_t at = 24;
        unsigned int id = 0, size = 0;
        // A chunk is an 8-byte head of id and size, then its data, so one at 24 with 16 bytes of
        // data is followed by the next at 48. The walk has no other end than the entry table,
        // which has to be in the file.
        for (;; at += 8 + size) {
            std::memcpy(&id, &bytes[at], 4);
            std::memcpy(&size, &bytes[at + 4], 4);
            if (id == BCHUNK_VELD_TEXTURE_PACK_STREAM_ENTRIES) break;
        }
        eStreamingEntry entry;
        // The pack holds one texture, so the entry right after the table's head is the one to
        // damage. Copying it out and back avoids relying on the alignment of the byte vector.
        std::memcpy(&entry, &bytes[at + 8], sizeof(entry));
        c.edit(entry);
        std::memcpy(&bytes[at + 8], &entry, sizeof(entry));
        gFiles["BAD.BIN"] = bytes;
        // Opening, requesting and completing the reads are all inside, so the message is caught
        // whichever of the steps refuses the file.
        const std::string failure = FailureOf([&] {
            Open("BAD.BIN");
            Request(kSign);
            CompleteAllReads();
        });
        EXPECT_NE(failure.find("BAD.BIN"), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
        // Leave nothing half-open behind for the next case.
        gReads.clear();
        // The next case uses the same file name, so a pack left over here would be found in place
        // of the new file.
        DropRefusedStreamingPack(gLoader, "BAD.BIN");
    }
}

}  // namespace

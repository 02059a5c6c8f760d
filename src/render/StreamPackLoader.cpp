// Streaming packs: opening, entry requests, reads, releases and closing.
#include "render/StreamPackLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "main/ResourceFile.h"
#include "platform/compress/CompressInPlace.h"
#include "platform/compress/LZCompress.h"
#include "platform/gamefile/QueuedFile.h"
#include "platform/gamefile/bFile.h"
#include "render/LoadedTable.h"
#include "render/eRenderSync.h"

// Opens stream packs and hands out their entries by reference count, with reads that end in
// callbacks. Opening goes through two header phases and an optional resident part before the
// opener is told. A load request takes a table slot, queues its reads in file order and calls back
// once none is pending. The slots and the list of shared reads serve all loaders, while each
// loader keeps its own list of open packs, which look-ups reorder. An entry released during its
// read is only marked, and is freed when that read ends.
eStreamingPackLoadTable QueuedLoadingTables[NUM_STREAMING_LOAD_TABLES];

namespace {
// A request that asked for an entry another request was already reading: it
// ends when that read does, not before the entry's data is there.
struct SharedRead {
    eStreamingEntry* Entry;
    eStreamingPackLoadTable* Table;
};
std::vector<SharedRead>& SharedReads()
{
    static std::vector<SharedRead> reads;
    return reads;
}

// A request has at most 255 reads pending.
void AddRead(eStreamingPackLoadTable* table)
{
    bAssert(table->NumLoadsPending < 255);
    ++table->NumLoadsPending;
}

// Counts someone else's read as pending on this table too. LoadedStreamingEntry takes the count
// off again when the read ends, whether it worked or failed.
void WaitForRead(eStreamingPackLoadTable* table, eStreamingEntry* entry)
{
    AddRead(table);
    SharedReads().push_back({entry, table});
}

// One read of the request is over; its callback runs once the last one is.
void EndRead(eStreamingPackLoadTable* table)
{
    bAssert(table->NumLoadsPending > 0);
    // With two reads pending, the first call takes the count from 2 to 1 and returns; the second
    // reaches 0 and goes on to the callback.
    if (--table->NumLoadsPending != 0) return;
    // The callback is copied out and the slot cleared before it is called, because it may start a
    // new request that takes this very slot.
    void (*callback)(void*) = table->Callback;
    void* param = table->Param;
    *table = {};
    if (callback != nullptr) callback(param);
}
}  // namespace

// Drops requests without running their callbacks. A read still under way would come back to a slot
// with no loader, so this has to run while none is.
void eClearStreamingLoadTables()
{
    for (eStreamingPackLoadTable& table : QueuedLoadingTables) table = {};
    SharedReads().clear();
}

namespace {
constexpr int kMinPackFileSize = 65;
// A header that ends within this first read is copied out of it; one that reaches further costs a
// second read.
constexpr int kFirstReadSize = 32768;

void QueuedRead(void* buf, const char* filename, int position, int bytes,
                void (*done)(void* param, int error_status, void* param2), void* param, void* param2)
{
    AddQueuedFile2(buf, filename, position, bytes, done, param, param2, nullptr);
}

void DelayedResourceCallback(void (*callback)(void*), void* param) { SetDelayedResourceCallback(callback, param, false); }

unsigned char* AllocBlock(int bytes, eMemCategoryIndex category, const char* name, unsigned int flags)
{
    // Sizes of zero or less are raised to 1, so there is always a block to return and to free
    // later.
    void* block = operator new[](static_cast<size_t>(bytes > 0 ? bytes : 1), xcore::MemCategoryID{u32(category)}, name,
                                 flags, 128, 0);
    bAssert(block != nullptr);
    return static_cast<unsigned char*>(block);
}

// Frees raw bytes and runs no destructor, so an object built in such a block has to be destroyed
// by hand first, as DeleteStreamingPack does.
void FreeBlock(void* block) { operator delete[](static_cast<unsigned char*>(block)); }

char* CopyString(const char* text)
{
    // The length leaves out the closing zero byte, hence the + 1. The copy belongs to the pack and
    // is freed with it.
    const size_t length = std::strlen(text);
    char* copy = reinterpret_cast<char*>(AllocBlock(static_cast<int>(length + 1), _kCategoryIndex_System,
                                                    "eStreamingPack Name", 0));
    std::memcpy(copy, text, length + 1);
    return copy;
}

// Refuses an entry table whose entries do not lie within the pack file, and
// clears the run-time state the file has no say in.
void PrepareEntryTable(const eStreamingPack* pack, int alignment)
{
    for (int i = 0; i < pack->StreamingEntryNumEntries; ++i) {
        eStreamingEntry& e = pack->StreamingEntryTable[i];
        // Only the two compression bits are kept from the file. A stray loading or failed bit
        // would send the entry's first request down the wrong branch.
        e.Flags &= ESTREAMENTRY_COMPRESSED | ESTREAMENTRY_COMPRESSED_IN_PLACE;
        e.RefCount = 0;
        e.ChunkData = nullptr;
        // Added in 64 bits so the sum can't wrap: offset 4294967280 plus 32 bytes gives
        // 4294967312, which in 32 bits would be 16 and pass the test.
        const long long end = static_cast<long long>(e.ChunkByteOffset) + e.ChunkByteSize;
        if (e.ChunkByteSize <= 0 || end > pack->FileSize)
            bDataError(pack->Filename, nullptr, "stream entry 0x%08X (%d bytes at %u) lies outside the file's %d bytes",
                       e.NameHash, e.ChunkByteSize, e.ChunkByteOffset, pack->FileSize);
        const bool compressed = (e.Flags & (ESTREAMENTRY_COMPRESSED | ESTREAMENTRY_COMPRESSED_IN_PLACE)) != 0;
        // The upper limit leaves room to add the alignment in an int later; with an alignment of
        // 128 it is 2147483519. An entry that isn't compressed must have equal stored and unpacked
        // sizes.
        if (e.UncompressedSize <= 0 || e.UncompressedSize > 0x7FFFFFFF - alignment ||
            (!compressed && e.UncompressedSize != e.ChunkByteSize))
            bDataError(pack->Filename, nullptr, "stream entry 0x%08X has an unpacked size of %d", e.NameHash,
                       e.UncompressedSize);
        // Hashes must not fall from one entry to the next; equal neighbours are let through.
        if (i > 0 && pack->StreamingEntryTable[i - 1].NameHash > e.NameHash)
            bDataError(pack->Filename, nullptr, "stream entries are not sorted by name at entry %d", i);
    }
}
}  // namespace

void eStreamingEntryBufferName(char* out, int size, const char* filename, const eStreamingEntry* entry)
{
    // Gives for example "A.BIN - Compressed Hash 0012ABCD". Entries that unpack in place don't get
    // the mark, and a name too long for the buffer is cut short.
    std::snprintf(out, static_cast<size_t>(size), "%s%s Hash %8.8X", filename,
                  (entry->Flags & ESTREAMENTRY_COMPRESSED) != 0 ? " - Compressed" : "", entry->NameHash);
}

// The constant keeps the normal services, so the variable below can be pointed elsewhere and put
// back. Sizes, header and entry reads and delayed callbacks go through that variable; a pack's
// resident part goes through CreateResourceFile instead.
const StreamPackFileService kQueuedStreamPackFiles = {bFileSize, QueuedRead, DelayedResourceCallback};
StreamPackFileService gStreamPackFiles = kQueuedStreamPackFiles;

eStreamPackLoader::eStreamPackLoader(int required_chunk_alignment, StreamingEntryCallback loaded,
                                     StreamingEntryCallback unloaded, eHeaderPhase1Function phase1,
                                     eHeaderPhase2Function phase2, eUnloadingHeaderFunction unloading)
    : RequiredChunkAlignment(required_chunk_alignment), LoadedStreamingEntryCallback(loaded),
      UnloadedStreamingEntryCallback(unloaded), LoadingHeaderPhase1Callback(phase1), LoadingHeaderPhase2Callback(phase2),
      UnloadingHeaderCallback(unloading), PrintLoading(1), PrintInventory(0), DebugGetNameFunc(nullptr),
      NumLoadedStreamingPacks(0), NumLoadedStreamingEntries(0), NumLoadedBytes(0)
{
    // GetAlignedChunkDataPtr builds a bit mask from this value, so it has to be a power of two as
    // well as not 0.
    bAssertMsg(required_chunk_alignment != 0, "[StreamingPack] ERROR: 'RequiredChunkAlignment' must *NOT* be 0!\n");
    // The callbacks are later called without a null test, which is why each one is required here.
    bAssertMsg(loaded != nullptr, "[StreamingPack] ERROR: 'LoadedStreamingEntryCallback' must *NOT* be NULL!\n");
    bAssertMsg(unloaded != nullptr, "[StreamingPack] ERROR: 'UnloadedStreamingEntryCallback' must *NOT* be NULL!\n");
    bAssertMsg(phase1 != nullptr, "[StreamingPack] ERROR: 'LoadingHeaderPhase1Callback' must *NOT* be NULL!\n");
    bAssertMsg(phase2 != nullptr, "[StreamingPack] ERROR: 'LoadingHeaderPhase2Callback' must *NOT* be NULL!\n");
    bAssertMsg(unloading != nullptr, "[StreamingPack] ERROR: 'UnloadingHeaderCallback' must *NOT* be NULL!\n");
}

// Runs at program exit. The game keeps its global packs open to the end, and
// the process gives their memory back, so packs still open are only reported.
eStreamPackLoader::~eStreamPackLoader()
{
    if (!LoadedStreamingPackList.IsEmpty())
        bReleasePrintf("[StreamingPack] ERROR: Not all streaming packs have been unloaded from this Stream Pack Loader!\n");
}

eStreamingPack* eStreamPackLoader::GetLoadedStreamingPack(const char* filename)
{
    for (eStreamingPack* pack = LoadedStreamingPackList.GetHead(); pack != LoadedStreamingPackList.EndOfList();
         pack = pack->GetNext()) {
        if (bStrCmp(pack->Filename, filename) != 0) continue;
        // Moves the pack to the front so the next search for it is short. Relinking in mid-walk
        // works only because the loop returns at once; a caller walking the list itself must not
        // call this on the way.
        LoadedStreamingPackList.Remove(pack);
        LoadedStreamingPackList.AddHead(pack);
        return pack;
    }
    return nullptr;
}

eStreamingPack* eStreamPackLoader::GetLoadedStreamingPack(unsigned int name_hash)
{
    for (eStreamingPack* pack = LoadedStreamingPackList.GetHead(); pack != LoadedStreamingPackList.EndOfList();
         pack = pack->GetNext()) {
        // If several packs hold the hash, the one nearest the front wins, so the answer can change
        // as look-ups reorder the list.
        if (GetStreamingEntry(name_hash, pack) == nullptr) continue;
        LoadedStreamingPackList.Remove(pack);
        LoadedStreamingPackList.AddHead(pack);
        return pack;
    }
    return nullptr;
}

eStreamingEntry* eStreamPackLoader::GetStreamingEntry(unsigned int name_hash, eStreamingPack* pack)
{
    // The table stays null until the second header phase has stored it, so a pack that is still
    // opening has no entries to offer. A disabled pack is passed over in the same way.
    if (pack == nullptr || pack->DisabledFlag != 0 || pack->StreamingEntryTable == nullptr) return nullptr;
    return static_cast<eStreamingEntry*>(ScanHashTableKey32(name_hash, pack->StreamingEntryTable,
                                                            pack->StreamingEntryNumEntries, 0,
                                                            sizeof(eStreamingEntry)));
}

// Unlike the pack look-ups, this leaves the list order alone.
eStreamingEntry* eStreamPackLoader::GetStreamingEntry(unsigned int name_hash)
{
    for (eStreamingPack* pack = LoadedStreamingPackList.GetHead(); pack != LoadedStreamingPackList.EndOfList();
         pack = pack->GetNext())
        if (eStreamingEntry* entry = GetStreamingEntry(name_hash, pack)) return entry;
    return nullptr;
}

unsigned char* eStreamPackLoader::GetAlignedChunkDataPtr(unsigned char* p)
{
    // Rounds up to the next multiple: with an alignment of 128, 0x1001 becomes 0x1080 and 0x1080
    // stays. The pointer can move by up to 127 bytes, so entry buffers are allocated with the
    // alignment added to their size.
    const uintptr_t mask = static_cast<uintptr_t>(RequiredChunkAlignment) - 1;
    return reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(p) + mask) & ~mask);
}

eStreamingPackLoadTable* eStreamPackLoader::GetStreamPackLoadingTable()
{
    for (eStreamingPackLoadTable& table : QueuedLoadingTables) {
        if (table.Locked != 0) continue;
        // The lock holds until the slot is cleared, either by the request's last read or at once
        // when there is nothing to read.
        table.Locked = 1;
        table.StreamPackLoader = this;
        return &table;
    }
    return nullptr;
}

eStreamingPack* eStreamPackLoader::CreateStreamingPack(const char* filename, void (*callback_function)(void*),
                                                       void* callback_param, eMemCategoryIndex memcat,
                                                       unsigned long memflags)
{
    // A pack already open gains a reference and isn't read again. While its header is still
    // loading, the new callback must be the first opener's, and it runs once, with the first
    // opener's parameter. After that, a callback passed here isn't called.
    if (eStreamingPack* open = GetLoadedStreamingPack(filename)) {
        bAssert(open->RefCount >= 0);
        ++open->RefCount;
        if (callback_function != nullptr && open->LoadingInfo != nullptr)
            bAssert(callback_function == open->LoadingInfo->LoadingDoneCallback);
        return open;
    }
    const int fileSize = gStreamPackFiles.GetFileSize(filename);
    // A negative size means no pack can be opened. The caller gets null and its callback never
    // runs.
    if (fileSize < 0) return nullptr;
    // A pack file that is there but cannot hold a header is no pack; said, as
    // every model or texture it should give goes missing.
    if (fileSize < kMinPackFileSize) {
        OSReport("%s: the stream pack is %d bytes, too short for its header, and is left out\n", filename, fileSize);
        return nullptr;
    }

    auto* info = reinterpret_cast<eStreamingPackHeaderLoadingInfo*>(
        AllocBlock(sizeof(eStreamingPackHeaderLoadingInfo), _kCategoryIndex_Streamer, "eStreamingPackLoadingInfo", 0));
    *info = {};
    info->LoadingDoneCallback = callback_function;
    info->LoadingDoneCallbackParam = callback_param;
    void* packMemory = AllocBlock(sizeof(eStreamingPack), _kCategoryIndex_System, "eStreamingPack", 0);
    std::memset(packMemory, 0, sizeof(eStreamingPack));
    eStreamingPack* pack = new (packMemory) eStreamingPack();
    pack->Filename = CopyString(filename);
    pack->MemCategory = memcat;
    pack->MemFlags = static_cast<unsigned int>(memflags);
    // Not null for as long as the pack is opening; IsLoading and DeleteStreamingPack go by this.
    pack->LoadingInfo = info;
    pack->RefCount = 1;
    pack->FileSize = fileSize;
    // The read callbacks are static and receive only the pack, so this is how they find the
    // loader.
    pack->Loader = this;
    // Listed before its header is read, so a second open of the same name finds this pack and
    // doesn't start another.
    LoadedStreamingPackList.AddTail(pack);
    ++NumLoadedStreamingPacks;

    // A file of 20000 bytes is read whole, a larger one only up to 32768.
    const int n = std::min(fileSize, kFirstReadSize);
    pack->HeaderChunks = AllocBlock(n, _kCategoryIndex_Streamer, "eStreamingPack_TempMem", 0);
    info->HeaderChunksSize = n;
    // Queued last, when the pack and its loading info are filled in, as the callback uses both.
    gStreamPackFiles.Read(pack->HeaderChunks, pack->Filename, 0, n, HeaderPhase1Done, pack, nullptr);
    return pack;
}

void eStreamPackLoader::HeaderPhase1Done(void* param, int error_status, void*)
{
    eStreamingPack* pack = static_cast<eStreamingPack*>(param);
    eStreamPackLoader* loader = pack->Loader;
    if (error_status != 0) bDataError(pack->Filename, nullptr, "the stream pack's header could not be read");
    eStreamingPackHeaderLoadingInfo* info = pack->LoadingInfo;
    eStreamingPackHeaderLoadingInfoPhase1 phase1 = {pack->Filename, pack->HeaderChunks, info->HeaderChunksSize, 0, 0};
    // The callback looks at the first bytes and sets where the full header lies. Both values start
    // at 0, so a callback that sets nothing fails the test below.
    loader->LoadingHeaderPhase1Callback(&phase1);
    const long long end = static_cast<long long>(phase1.NextLoadPosition) + phase1.NextLoadAmount;
    if (phase1.NextLoadPosition < 0 || phase1.NextLoadAmount <= 0 || end > pack->FileSize)
        bDataError(pack->Filename, nullptr, "the stream pack's header (%d bytes at %d) lies outside the file's %d bytes",
                   phase1.NextLoadAmount, phase1.NextLoadPosition, pack->FileSize);
    pack->HeaderSize = phase1.NextLoadAmount;
    char name[160];
    std::snprintf(name, sizeof(name), "%s: StrmHdrChks", pack->Filename);
    unsigned char* header = AllocBlock(pack->HeaderSize, pack->MemCategory, name, 1);
    // A header of 4096 bytes at 128 ends at 4224 and is copied out of a first read of 32768. One
    // that ends at 40000 isn't all there and is read again from the file.
    if (end <= info->HeaderChunksSize) {
        std::memcpy(header, pack->HeaderChunks + phase1.NextLoadPosition, static_cast<size_t>(pack->HeaderSize));
        info->HeaderChunksMemCopied = 1;
    }
    // The header has been copied out by now if it was there, so the temporary block can go. From
    // here on HeaderChunks is the block the pack keeps until it closes.
    FreeBlock(pack->HeaderChunks);
    pack->HeaderChunks = header;
    // A copied header goes straight on to the second phase; otherwise that phase waits for the
    // read.
    if (info->HeaderChunksMemCopied != 0)
        loader->HeaderPhase2(pack);
    else
        gStreamPackFiles.Read(header, pack->Filename, phase1.NextLoadPosition, pack->HeaderSize, HeaderPhase2Done,
                              pack, nullptr);
}

void eStreamPackLoader::HeaderPhase2Done(void* param, int error_status, void*)
{
    eStreamingPack* pack = static_cast<eStreamingPack*>(param);
    if (error_status != 0) bDataError(pack->Filename, nullptr, "the stream pack's header could not be read");
    pack->Loader->HeaderPhase2(pack);
}

void eStreamPackLoader::HeaderPhase2(eStreamingPack* pack)
{
    eStreamingPackHeaderLoadingInfoPhase2 phase2 = {};
    phase2.Filename = pack->Filename;
    phase2.HeaderChunks = pack->HeaderChunks;
    phase2.HeaderChunksSize = pack->HeaderSize;
    phase2.HeaderChunksMemCopied = pack->LoadingInfo->HeaderChunksMemCopied;
    phase2.pStreamingPack = pack;
    // The callback finds the entry table and the solid or texture header in the loaded bytes. At
    // least one of the two headers has to come back, as the assertion below requires.
    LoadingHeaderPhase2Callback(&phase2);
    pack->StreamingEntryTable = phase2.StreamingEntryTable;
    pack->StreamingEntryNumEntries = phase2.StreamingEntryNumEntries;
    pack->SolidListHeader = phase2.SolidListHeader;
    pack->pTexturePackHeader = phase2.pTexturePackHeader;
    bAssert(pack->StreamingEntryTable);
    bAssert(pack->SolidListHeader || pack->pTexturePackHeader);
    // The table still holds whatever the file says, so it is checked and its run-time fields are
    // reset before the opener is told.
    PrepareEntryTable(pack, RequiredChunkAlignment);
    // The resident part is optional. With an amount of 0 the last phase is called directly, so
    // both ways end in HeaderPhase3Done.
    if (phase2.LoadResourceFileAmount != 0) {
        const long long residentEnd =
            static_cast<long long>(phase2.LoadResourceFilePosition) + phase2.LoadResourceFileAmount;
        if (phase2.LoadResourceFilePosition < 0 || phase2.LoadResourceFileAmount < 0 || residentEnd > pack->FileSize)
            bDataError(pack->Filename, nullptr,
                       "the stream pack's resident part (%d bytes at %d) lies outside the file's %d bytes",
                       phase2.LoadResourceFileAmount, phase2.LoadResourceFilePosition, pack->FileSize);
        pack->pResourceFile = CreateResourceFile(pack->Filename, RESOURCE_FILE_CAR, 0, _kCategoryIndex_FE, 128, 0,
                                                 phase2.LoadResourceFilePosition, phase2.LoadResourceFileAmount);
        pack->pResourceFile->BeginLoading(HeaderPhase3Done, pack);
    } else {
        HeaderPhase3Done(pack);
    }
}

void eStreamPackLoader::HeaderPhase3Done(void* param)
{
    eStreamingPack* pack = static_cast<eStreamingPack*>(param);
    pack->HeaderLoaded = 1;
    eStreamingPackHeaderLoadingInfo* info = pack->LoadingInfo;
    // Detached and freed before the callback, so the pack no longer counts as loading when the
    // opener is told. The opener may then even delete it, which asserts that this pointer is null.
    pack->LoadingInfo = nullptr;
    void (*callback)(void*) = info->LoadingDoneCallback;
    void* callbackParam = info->LoadingDoneCallbackParam;
    FreeBlock(info);
    if (callback != nullptr) callback(callbackParam);
}

int eStreamPackLoader::DeleteStreamingPack(const char* filename)
{
    eStreamingPack* pack = GetLoadedStreamingPack(filename);
    if (pack == nullptr) return 0;
    --pack->RefCount;
    bAssert(pack->RefCount >= 0);
    // Each open needs its own delete: after two opens the first delete only lowers the count, and
    // the second closes the pack. Both return 1; 0 means no such pack is open.
    if (pack->RefCount > 0) return 1;
    // Reads under way write into the entries' buffers and come back with a pointer into the entry
    // table, so a pack can't be closed before they end.
    bAssert(pack->NumLoadsPending == 0 && pack->LoadingInfo == nullptr);
    // Look-ups answer null for a disabled pack, so with the flag set the entries below would not
    // be found and freed.
    pack->DisabledFlag = 0;
    UnloadAllStreamingEntries(filename);
    // Runs after the entries are gone but before the header block is freed, so the callback can
    // still read the header.
    UnloadingHeaderCallback(pack);
    LoadedStreamingPackList.Remove(pack);
    FreeBlock(pack->HeaderChunks);
    if (pack->pResourceFile != nullptr) UnloadResourceFile(pack->pResourceFile);
    // The name passed in may be this very string, as in DeleteAllStreamingPacks, so it isn't used
    // after this point.
    FreeBlock(pack->Filename);
    // The pack was built with placement new, so its destructor is called by hand before the memory
    // goes back.
    pack->~eStreamingPack();
    FreeBlock(pack);
    --NumLoadedStreamingPacks;
    return 1;
}

void eStreamPackLoader::DeleteAllStreamingPacks()
{
    while (!LoadedStreamingPackList.IsEmpty()) {
        eStreamingPack* pack = LoadedStreamingPackList.GetHead();
        // Forces the count to 1 so that a single delete closes the pack, however many openers it
        // had. Each pass removes the head, which ends the loop.
        pack->RefCount = 1;
        DeleteStreamingPack(pack->Filename);
    }
}

namespace {
struct LoadEntryInfo {
    eStreamingPack* StreamingPack;
    eStreamingEntry* StreamingEntry;
    unsigned int FileOffset;
    int PackPlace;  // place of the pack in the open-pack list
    int Order;      // place in the request
};
}  // namespace

void eStreamPackLoader::LoadStreamingEntry(unsigned int* name_hash_table, int num_hashes, void (*callback)(void*),
                                           void* param0, eMemCategoryIndex memcat, unsigned long flags)
{
    // One slot serves the whole request, however many entries it names.
    eStreamingPackLoadTable* table = GetStreamPackLoadingTable();
    bAssert(table != nullptr);
    table->MemCategory = memcat;
    table->Flags = static_cast<unsigned int>(flags);
    table->Callback = callback;
    table->Param = param0;

    std::vector<LoadEntryInfo> infos;
    for (int i = 0; i < num_hashes; ++i) {
        const unsigned int name = name_hash_table[i];
        // Zero marks an empty place in the caller's table. A hash that no open pack holds is left
        // out too, so the callback running doesn't prove that every entry was found.
        if (name == 0) continue;
        eStreamingPack* pack = GetLoadedStreamingPack(name);
        eStreamingEntry* entry = pack != nullptr ? GetStreamingEntry(name, pack) : nullptr;
        if (entry == nullptr) continue;
        infos.push_back({pack, entry, entry->ChunkByteOffset, 0, static_cast<int>(infos.size())});
    }
    // Each pack is read front to back; packs keep the order of the open-pack list.
    for (LoadEntryInfo& info : infos) {
        // Worked out only after all the look-ups, because each one moves its pack to the front and
        // would make earlier places wrong.
        int place = 0;
        for (eStreamingPack* p = LoadedStreamingPackList.GetHead(); p != info.StreamingPack; p = p->GetNext()) ++place;
        info.PackPlace = place;
    }
    std::sort(infos.begin(), infos.end(), [](const LoadEntryInfo& a, const LoadEntryInfo& b) {
        if (a.PackPlace != b.PackPlace) return a.PackPlace < b.PackPlace;
        if (a.FileOffset != b.FileOffset) return a.FileOffset < b.FileOffset;
        // Settles ties, as std::sort may otherwise swap equal items. They arise when a request
        // names the same entry twice.
        return a.Order < b.Order;
    });
    // An entry named twice is read once: the first pass queues the read and the second waits for
    // it. The table then counts 2, and both counts come off when that read ends.
    for (const LoadEntryInfo& info : infos) InternalLoadStreamingEntry(table, info.StreamingPack, info.StreamingEntry);

    // Nothing had to be read, so no read will end this request. The slot is cleared here, and the
    // callback is handed to the delay service so that it doesn't run inside this call.
    if (table->NumLoadsPending == 0) {
        *table = {};
        if (callback != nullptr) gStreamPackFiles.DelayCallback(callback, param0);
    }
}

void eStreamPackLoader::InternalLoadStreamingEntry(eStreamingPackLoadTable* table, eStreamingPack* pack,
                                                   eStreamingEntry* entry)
{
    if (table == nullptr || pack == nullptr || entry == nullptr) return;
    const bool failed = (entry->Flags & ESTREAMENTRY_FAILED) != 0;
    // The entry is in memory or on its way, so it only gains a reference; the request waits just
    // when the read is still running.
    if (entry->RefCount != 0 && !failed) {
        bAssert(entry->ChunkData != nullptr);
        ++entry->RefCount;
        if ((entry->Flags & ESTREAMENTRY_LOADING) != 0) WaitForRead(table, entry);
        return;
    }
    if (entry->RefCount == 0 && (entry->Flags & ESTREAMENTRY_LOADING) != 0) {
        // Released while its read is under way, and still counted in the pack
        // until that read completes: taken back as it stands.
        bAssert(entry->ChunkData != nullptr);
        // Without this the finished read would free an entry that has a user again.
        entry->Flags &= ~ESTREAMENTRY_QUEUED_UNLOAD;
        ++entry->RefCount;
        WaitForRead(table, entry);
        return;
    }
    if (failed) {
        // The last read of this entry failed: read it again into its buffer.
        bAssert(entry->ChunkData != nullptr);
        // Cleared before the new read, so further requests treat the entry as loading. The buffer
        // and the pack's counts from the first try are kept.
        entry->Flags &= ~ESTREAMENTRY_FAILED;
    } else {
        bAssert(entry->ChunkData == nullptr && (entry->Flags & (ESTREAMENTRY_LOADING | ESTREAMENTRY_QUEUED_UNLOAD)) == 0);
        // Unpacking in place needs room for the larger form. With 3000 bytes stored, 8000 unpacked
        // and an alignment of 128 that is 8128 bytes; any other entry gets 3128, and a second
        // buffer later if it is compressed.
        const int bytes = (entry->Flags & ESTREAMENTRY_COMPRESSED_IN_PLACE) != 0
                              ? std::max(entry->UncompressedSize, entry->ChunkByteSize) + RequiredChunkAlignment
                              : entry->ChunkByteSize + RequiredChunkAlignment;
        char name[160];
        eStreamingEntryBufferName(name, sizeof(name), pack->Filename, entry);
        entry->ChunkData = AllocBlock(bytes, table->MemCategory, name, table->Flags);
        // The pack's counts rise when the buffer is made, the loader's totals only when a read
        // succeeds. InternalUnloadStreamingEntry undoes them by the same split.
        ++pack->NumLoadedStreamingEntries;
        pack->NumLoadedBytes += entry->ChunkByteSize;
    }
    ++entry->RefCount;
    ++pack->NumLoadsPending;
    AddRead(table);
    // Set before the read is queued, so its callback finds the flag and both pending counts in
    // place.
    entry->Flags |= ESTREAMENTRY_LOADING;
    gStreamPackFiles.Read(GetAlignedChunkDataPtr(static_cast<unsigned char*>(entry->ChunkData)), pack->Filename,
                          static_cast<int>(entry->ChunkByteOffset), entry->ChunkByteSize, EntryLoaded, entry, table);
}

eStreamingPack* eStreamPackLoader::FindPackOfEntry(eStreamingEntry* entry)
{
    for (eStreamingPack* pack = LoadedStreamingPackList.GetHead(); pack != LoadedStreamingPackList.EndOfList();
         pack = pack->GetNext()) {
        // Goes by address: the entry belongs to the pack whose table spans it. This stays exact
        // even when two packs hold the same hash.
        if (entry >= pack->StreamingEntryTable && entry < pack->StreamingEntryTable + pack->StreamingEntryNumEntries) {
            LoadedStreamingPackList.Remove(pack);
            LoadedStreamingPackList.AddHead(pack);
            return pack;
        }
    }
    return nullptr;
}

void eStreamPackLoader::EntryLoaded(void* entry, int error_status, void* table)
{
    auto* loadTable = static_cast<eStreamingPackLoadTable*>(table);
    // The loader is taken from the table, which is why a slot has to stay locked until its last
    // read has ended.
    loadTable->StreamPackLoader->LoadedStreamingEntry(static_cast<eStreamingEntry*>(entry), error_status, loadTable);
}

void eStreamPackLoader::LoadedStreamingEntry(eStreamingEntry* entry, int error_status, eStreamingPackLoadTable* table)
{
    eStreamingPack* pack = FindPackOfEntry(entry);
    bAssert(entry && pack);
    // Cleared whatever the result, as the buffer is no longer being written to and may be freed
    // below.
    entry->Flags &= ~ESTREAMENTRY_LOADING;
    if (error_status != 0) {
        // Its users keep their count and release it as usual; the next
        // request reads it again.
        bReleasePrintf("[StreamPack] Reading entry 0x%08X of %s failed\n", entry->NameHash, pack->Filename);
        entry->Flags |= ESTREAMENTRY_FAILED;
        if ((entry->Flags & ESTREAMENTRY_QUEUED_UNLOAD) != 0) {
            // The queued mark is cleared only after this call, which reads it to skip the unloaded
            // callback: the entry was never announced as loaded.
            InternalUnloadStreamingEntry(pack, entry);
            entry->Flags &= ~ESTREAMENTRY_QUEUED_UNLOAD;
        }
    } else {
        // Counted even when the entry is freed just below, because the unload takes a successful
        // read off these totals again.
        ++NumLoadedStreamingEntries;
        NumLoadedBytes += entry->ChunkByteSize;
        if ((entry->Flags & ESTREAMENTRY_QUEUED_UNLOAD) != 0) {
            InternalUnloadStreamingEntry(pack, entry);
            entry->Flags &= ~ESTREAMENTRY_QUEUED_UNLOAD;
        } else {
            unsigned char* data = GetAlignedChunkDataPtr(static_cast<unsigned char*>(entry->ChunkData));
            if ((entry->Flags & ESTREAMENTRY_COMPRESSED_IN_PLACE) != 0) {
                // Stored and unpacked bytes share one buffer, so the data pointer stays the same.
                if (!DecompressInPlace(data, entry->UncompressedSize, entry->ChunkByteSize, true))
                    bDataError(pack->Filename, nullptr, "stream entry 0x%08X does not decompress", entry->NameHash);
            } else if ((entry->Flags & ESTREAMENTRY_COMPRESSED) != 0) {
                LZHeader header;
                if (entry->ChunkByteSize < static_cast<int>(sizeof(LZHeader)))
                    bDataError(pack->Filename, nullptr, "stream entry 0x%08X is too small to be compressed",
                               entry->NameHash);
                // The header is swapped in a copy, so the stored bytes reach LZDecompress as they
                // were read.
                std::memcpy(&header, data, sizeof(header));
                LZByteSwapHeader(&header);
                // The output buffer is sized from the entry table, so the size in the data has to
                // agree with it before unpacking starts.
                if (static_cast<int>(header.UncompressedSize) != entry->UncompressedSize)
                    bDataError(pack->Filename, nullptr, "stream entry 0x%08X unpacks to %u bytes, not %d",
                               entry->NameHash, header.UncompressedSize, entry->UncompressedSize);
                char name[160];
                std::snprintf(name, sizeof(name), "%s", pack->Filename);
                unsigned char* unpacked =
                    AllocBlock(entry->UncompressedSize + RequiredChunkAlignment, _kCategoryIndex_Streamer, name, 0);
                unsigned char* out = GetAlignedChunkDataPtr(unpacked);
                const int got = LZDecompress(data, static_cast<unsigned>(entry->ChunkByteSize), out,
                                             static_cast<unsigned>(entry->UncompressedSize));
                if (got != entry->UncompressedSize)
                    bDataError(pack->Filename, nullptr, "stream entry 0x%08X does not decompress", entry->NameHash);
                // The stored form is freed only once it has been unpacked. The entry then owns the
                // new block, and its content starts at the aligned address inside it.
                FreeBlock(entry->ChunkData);
                entry->ChunkData = unpacked;
                data = out;
            }
            // Runs before any request is told, so the content is set up by the time a requester's
            // callback looks for it.
            LoadedStreamingEntryCallback(reinterpret_cast<bChunk*>(data), entry, pack);
        }
    }
    bAssert(pack->NumLoadsPending > 0);
    // Lowered before the callbacks, since one of them may close the pack, which asserts that no
    // read is pending.
    --pack->NumLoadsPending;
    // The requests that shared this read are taken out before any callback
    // runs, as a callback may ask for the entry again.
    std::vector<eStreamingPackLoadTable*> sharing;
    std::vector<SharedRead>& shared = SharedReads();
    for (auto it = shared.begin(); it != shared.end();) {
        if (it->Entry != entry) {
            ++it;
            continue;
        }
        sharing.push_back(it->Table);
        it = shared.erase(it);
    }
    // The request that started the read ends first, then those that shared it. A callback may
    // release the entry or its pack, so only the tables are used from here on.
    EndRead(table);
    for (eStreamingPackLoadTable* other : sharing) EndRead(other);
}

void eStreamPackLoader::UnloadStreamingEntry(unsigned int name_hash, eStreamingPack* streaming_pack)
{
    if (name_hash == 0) return;
    // Without a pack, the first open one that holds the hash is taken.
    if (streaming_pack == nullptr) streaming_pack = GetLoadedStreamingPack(name_hash);
    eStreamingEntry* entry = GetStreamingEntry(name_hash, streaming_pack);
    if (entry == nullptr) return;
    bAssertMsg(entry->RefCount != 0, "[StreamPack] Tried to unload a streaming entry 0x%08x too many times!\n",
               name_hash);
    bAssertMsg(entry->ChunkData != nullptr, "[StreamPack] Mismatch between ChunkData and RefCount!\n");
    // Only the last user's release goes further; earlier ones just lower the count.
    if (--entry->RefCount != 0) return;
    // Frames under way may still use the data, so the wait comes before anything is freed.
    eWaitUntilRenderingDone();
    // The read is still writing into the buffer, so freeing is left to LoadedStreamingEntry. A new
    // request before then can cancel it.
    if ((entry->Flags & ESTREAMENTRY_LOADING) != 0)
        entry->Flags |= ESTREAMENTRY_QUEUED_UNLOAD;
    else
        InternalUnloadStreamingEntry(streaming_pack, entry);
}

void eStreamPackLoader::UnloadStreamingEntry(unsigned int* name_hash_table, int num_hashes)
{
    for (int i = 0; i < num_hashes; ++i) UnloadStreamingEntry(name_hash_table[i], nullptr);
}

void eStreamPackLoader::InternalUnloadStreamingEntry(eStreamingPack* pack, eStreamingEntry* entry)
{
    // An entry whose read failed never reached its content.
    const bool failed = (entry->Flags & ESTREAMENTRY_FAILED) != 0;
    // The callback gets the content while its buffer still exists. It is skipped for entries that
    // were never announced as loaded.
    if ((entry->Flags & ESTREAMENTRY_QUEUED_UNLOAD) == 0 && !failed)
        UnloadedStreamingEntryCallback(
            reinterpret_cast<bChunk*>(GetAlignedChunkDataPtr(static_cast<unsigned char*>(entry->ChunkData))), entry,
            pack);
    FreeBlock(entry->ChunkData);
    entry->ChunkData = nullptr;
    entry->Flags &= ~ESTREAMENTRY_FAILED;
    bAssert(pack->NumLoadedStreamingEntries > 0);
    --pack->NumLoadedStreamingEntries;
    pack->NumLoadedBytes -= entry->ChunkByteSize;
    // A failed read was never added to the loader's totals, so only the pack's counts are lowered
    // for it.
    if (!failed) {
        --NumLoadedStreamingEntries;
        NumLoadedBytes -= entry->ChunkByteSize;
    }
}

void eStreamPackLoader::UnloadAllStreamingEntries(const char* filename)
{
    eStreamingPack* pack = GetLoadedStreamingPack(filename);
    if (pack == nullptr) return;
    for (int i = 0; i < pack->StreamingEntryNumEntries; ++i) {
        eStreamingEntry* entry = &pack->StreamingEntryTable[i];
        // No buffer means the entry isn't loaded, and releasing it would trip the assertion on its
        // count.
        if (entry->ChunkData == nullptr) continue;
        // One release now frees the entry, whatever its users still hold. No read may be running,
        // or the release would only be queued and the assertion below would fail.
        entry->RefCount = 1;
        UnloadStreamingEntry(entry->NameHash, pack);
        bAssertMsg(entry->ChunkData == nullptr, "[StreamPack] ERROR: Unable to free stream entry\n");
    }
}

int eStreamPackLoader::IsLoading(const char* filename)
{
    for (eStreamingPack* pack = LoadedStreamingPackList.GetHead(); pack != LoadedStreamingPackList.EndOfList();
         pack = pack->GetNext()) {
        // A null name asks about every open pack. A name that isn't open gives 0, the same answer
        // as a pack that has finished.
        if (filename != nullptr && bStrCmp(pack->Filename, filename) != 0) continue;
        // Busy means that either the pack is still opening or one of its entries is being read.
        if (pack->LoadingInfo != nullptr || pack->NumLoadsPending != 0) return 1;
    }
    return 0;
}

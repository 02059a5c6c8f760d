// Resource files: queued reads, optional LZ decompression, header byte order
// and in-place chunk loading, finished one file per service in creation order.
#include "main/ResourceFile.h"

#include <cstring>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "main/BlockingTask.h"
#include "main/ChunkLoaders.h"
#include "main/GameFlowManager.h"
#include "platform/compress/LZCompress.h"
#include "platform/gamefile/QueuedFile.h"
#include "platform/gamefile/bFile.h"
#include "world/TrackStreamer.h"

// Loads resource files from disc into memory and hands their chunks to the chunk loaders.
// BeginLoading allocates a buffer and queues the read, FileTransferCallback marks its arrival, and
// a later ServiceResourceLoading decompresses and loads the chunks before running the file's
// callback. Loading moves forward only when that service is called, either directly or through the
// waiting and unloading functions. The file list, the count of files still loading and the delayed
// callback queues are shared by these functions without any locking here.
ResourceFileListType ResourceFileList;
int NumResourcesBeingLoaded = 0;

namespace {
// A function and its argument, held until a service pass runs them.
struct DelayedResourceCallback {
    ResourceCallback Function;
    void* Param;
};
}  // namespace

// Works on true arrays only; given a pointer it would divide the pointer's size instead.
#define NUM_ELEMENTS(a) (sizeof(a) / sizeof((a)[0]))

static DelayedResourceCallback DelayedResourceCallbacks[8];
// Holds the nonRecursive entries made while delayed callbacks run, so that the running pass does
// not pick them up.
static DelayedResourceCallback DelayedResourceCallbacksNonRecursive[8];
static int NumDelayedResourceCallbacks = 0;
static int NumDelayedResourceCallbacksNonRecursive = 0;
static bool CallingDelayedResourceCallbacks = false;
static int CurrentlyHotChunking = 0;
// Starts at a value that is neither 0 nor 1, so the first service pass applies the zone switching
// setting whatever the game state is.
static int ZoneSwitchingCurrentStatus = 3;

ResourceFile::ResourceFile(const char* filename, ResourceFileType type, unsigned int flags,
                           eMemCategoryIndex memCategory, unsigned int alignment, int compressionFlags,
                           int fileOffset, int fileSize)
    : Type(type), Flags(flags), CompressionFlags(compressionFlags), FileOffset(fileOffset), FileSize(fileSize),
      Filename(filename), DiscFilename(filename), MemCategory(memCategory), Alignment(alignment)
{
    const int size = bFileSize(filename);
    if (size < 0) {
        OSReport("WARNING: resource file \"%s\" is missing; loading it as an empty resource\n", filename);
        SizeofChunks = 0;
    } else if (size < 8) {
        // The limit is exclusive: 7 bytes count as empty, 8 bytes are loaded.
        OSReport("WARNING: resource file \"%s\" holds %d bytes; loading it as an empty resource\n", filename, size);
        SizeofChunks = 0;
    } else {
        SizeofChunks = size;
    }
    // A FileSize of 0 asks for the whole file. Otherwise the block must lie inside it: in a file
    // of 6144 bytes, 2048 bytes at 4096 just fit. The sum is made in 64 bits because an offset of
    // 2147483000 plus 1000 would overflow an int. An empty resource skips the check.
    if (SizeofChunks != 0 && FileSize != 0) {
        if (FileOffset < 0 || FileSize <= 0 || static_cast<long long>(FileOffset) + FileSize > SizeofChunks)
            bDataError(filename, nullptr, "the part asked for (%d bytes at %d) lies outside its %d bytes", FileSize,
                       FileOffset, SizeofChunks);
        bAssertMsg(!(Flags & RESOURCE_FILE_FLAG_HOTCHUNKABLE), "!(Flags & RESOURCE_FILE_FLAG_HOTCHUNKABLE) (%s)",
                   filename);
        SizeofChunks = FileSize;
    }
}

ResourceFile::~ResourceFile()
{
    // A queued read holds a pointer to this object and to its buffer, so destroying the file
    // earlier would leave the read writing into freed memory.
    bAssertMsg(FileTransfersInProgress == 0 && LoadingFinishedFlag == 1,
               "resource file %s destroyed while it is still loading", GetFilename());
    // Null for an empty resource and for one freed after loading, so there is nothing to unload.
    // With mEnableFreeMemory off the chunks are unloaded but the buffer is left allocated.
    if (pFirstChunk) {
        UnloadChunks(pFirstChunk, SizeofChunks, GetDiscFilename());
        if (mEnableFreeMemory) FreeBuffer(pFirstChunk, SizeofChunks);
        pFirstChunk = nullptr;
    }
}

void* ResourceFile::AllocateBuffer(int size, unsigned int allocFlags)
{
    Qx::Allocator::ICoreAllocator* allocator =
        xcore::XAllocator::Get().GetCoreAllocator(xcore::MemCategoryID{static_cast<u32>(MemCategory)});
    // A size read from a damaged file may be more than any heap holds: the
    // request may fail, so the message below names the file.
    void* buffer = allocator->Alloc(static_cast<size_t>(size), GetFilename(), allocFlags | kMB_ALLOW_FAIL, Alignment, 0);
    if (buffer == nullptr) bDataError(GetDiscFilename(), nullptr, "no memory for its %d bytes", size);
    return buffer;
}

void ResourceFile::FreeBuffer(void* buffer, int size)
{
    // The category and size must be those the buffer was allocated with, so callers keep the old
    // size until the buffer is gone.
    xcore::XAllocator::Get()
        .GetCoreAllocator(xcore::MemCategoryID{static_cast<u32>(MemCategory)})
        ->Free(buffer, static_cast<size_t>(size));
}

void ResourceFile::BeginLoading(ResourceCallback callback, void* param)
{
    Callback = callback;
    CallbackParam = param;
    // Empty resources are counted too: they queue no read, so a service pass can finish them at
    // once and still run the callback.
    NumResourcesBeingLoaded++;
    if (!pFirstChunk && SizeofChunks != 0) {
        // For a compressed file this buffer holds only the packed data and is replaced later, so
        // the caller's flags are kept for the decompressed buffer.
        const unsigned int allocFlags = (CompressionFlags & RESOURCE_FILE_COMPRESSION_LZ) ? 0u : Flags;
        pFirstChunk = static_cast<bChunk*>(AllocateBuffer(SizeofChunks, allocFlags));
    }
    if (SizeofChunks != 0) {
        // Counted before the read is queued, so the count is already right whenever the transfer
        // callback runs.
        FileTransfersInProgress++;
        QueuedFileParams params;
        params.MemFlags = Flags;
        // The comparison covers seven characters, the backslash being one, and is case sensitive:
        // "GLOBAL\X" matches, "Global\X" does not.
        if (std::strncmp(GetFilename(), "GLOBAL\\", 7) == 0) params.ReadPriority = 0;
        AddQueuedFile(pFirstChunk, GetFilename(), FileOffset, SizeofChunks, FileTransferCallback, this, &params);
    }
}

void ResourceFile::FileTransferCallback(void* param, int error_status)
{
    ResourceFile* file = static_cast<ResourceFile*>(param);
    if (error_status != 0) bDataError(file->GetDiscFilename(), nullptr, "the file cannot be read (status %d)", error_status);
    // Only the count changes here; decompression and chunk loading wait for the service pass,
    // which keeps files finishing in list order.
    file->FileTransfersInProgress--;
}

void ResourceFile::CallCallback()
{
    if (Callback) Callback(CallbackParam);
}

bool ResourceFile::LoadResourceIfFileTransferFinished()
{
    // Returns false both for a file already finished and for one still being read, so the chunks
    // are loaded once.
    if (LoadingFinishedFlag || FileTransfersInProgress != 0) return false;
    if ((CompressionFlags & RESOURCE_FILE_COMPRESSION_LZ) && pFirstChunk && SizeofChunks >= LZ_HEADER_SIZE) {
        LZHeader* header = reinterpret_cast<LZHeader*>(pFirstChunk);
        LZByteSwapHeader(header);
        // The LZ flag alone does not force decompression: a file without a valid header skips this
        // block and goes on to the chunk loader.
        if (LZValidHeader(header)) {
            const u32 containerSize = LZContainerSize(header);
            const u32 uncompressed = header->UncompressedSize;
            // The container may be shorter than the data read but not longer. The uncompressed
            // size must fit an int, since SizeofChunks and the allocation size are ints.
            if (containerSize == 0 || containerSize > static_cast<u32>(SizeofChunks) || uncompressed > 0x7FFFFFFFu)
                bDataError(GetDiscFilename(), nullptr, "its LZ container does not fit the %d bytes read", SizeofChunks);
            unsigned char* packed = reinterpret_cast<unsigned char*>(pFirstChunk);
            const int packedSize = SizeofChunks;
            bChunk* chunks = nullptr;
            // An empty container gets no buffer: the file goes on with a null chunk pointer and
            // size 0.
            if (uncompressed != 0) {
                chunks = static_cast<bChunk*>(AllocateBuffer(static_cast<int>(uncompressed), Flags));
                const int result = LZDecompress(packed, containerSize, reinterpret_cast<unsigned char*>(chunks),
                                                uncompressed);
                if (static_cast<u32>(result) != uncompressed)
                    bDataError(GetDiscFilename(), nullptr, "its LZ container is corrupt");
            }
            // The packed buffer goes only after decompression has read from it, and with its own
            // size, because SizeofChunks is about to take the uncompressed one.
            FreeBuffer(packed, packedSize);
            pFirstChunk = chunks;
            SizeofChunks = static_cast<int>(uncompressed);
        }
    }
    // The off-line tools write chunk headers in the platform's order, so the
    // unconditional header swap of the file format is nothing here; the
    // byte-order check below puts right a bundle written the other way.
    if (Flags & RESOURCE_FILE_FLAG_HOTCHUNKABLE)
        bAssertMsg(!(Flags & RESOURCE_FILE_FLAG_FREE_AFTER_LOADING),
                   "!(Flags & RESOURCE_FILE_FLAG_FREE_AFTER_LOADING) (%s)", GetFilename());
    // Pointer and size are passed by address, so the loader can change both; the code below and
    // the destructor use whatever it leaves there.
    LoadTempPermChunks(&pFirstChunk, &SizeofChunks, Alignment, GetDiscFilename());
    if ((Flags & RESOURCE_FILE_FLAG_FREE_AFTER_LOADING) && pFirstChunk) {
        FreeBuffer(pFirstChunk, SizeofChunks);
        // Clearing pointer and size keeps the destructor from unloading and freeing the buffer a
        // second time.
        pFirstChunk = nullptr;
        SizeofChunks = 0;
    }
    // Set before the service runs the callback, so the callback finds a finished file and may even
    // unload it.
    LoadingFinishedFlag = 1;
    return true;
}

ResourceFile* CreateResourceFile(const char* filename, ResourceFileType type, unsigned int flags,
                                 eMemCategoryIndex memCategory, unsigned int alignment, int compressionFlags,
                                 int fileOffset, int fileSize)
{
    ResourceFile* file = new (xcore::MemCategoryID{static_cast<u32>(memCategory)}, filename, flags, alignment, 0)
        ResourceFile(filename, type, flags, memCategory, alignment, compressionFlags, fileOffset, fileSize);
    bAssertMsg(file != nullptr, "no memory for resource file %s", filename);
    // Adding at the tail makes the list order the loading order, and lets FindResourceFile meet
    // the newest file first.
    ResourceFileList.AddTail(file);
    return file;
}

ResourceFile* LoadResourceFile(const char* filename, ResourceFileType type, unsigned int flags,
                               eMemCategoryIndex memCategory, unsigned int alignment, int compressionFlags,
                               ResourceCallback callback, void* callbackParam, int fileOffset, int fileSize)
{
    ResourceFile* file =
        CreateResourceFile(filename, type, flags, memCategory, alignment, compressionFlags, fileOffset, fileSize);
    file->BeginLoading(callback, callbackParam);
    return file;
}

// Waiting here runs full service passes, so files ahead in the list finish first and their
// callbacks run, as does this file's own, before it is destroyed.
void UnloadResourceFile(ResourceFile* file)
{
    if (!file) return;
    while (!file->LoadingFinishedFlag) ServiceResourceLoading();
    // Unlinked before it is deleted, so the list never points at a destroyed file.
    ResourceFileList.Remove(file);
    delete file;
}

static void UpdateZoneSwitchingStatus()
{
    const int status = TheGameFlowManager.CurrentGameFlowState != GAMEFLOW_STATE_RACING ? 1 : 0;
    // The streamer is told only when the status changes, not on every service pass.
    if (status == ZoneSwitchingCurrentStatus) return;
    ZoneSwitchingCurrentStatus = status;
    if (status)
        TheTrackStreamer.EnableZoneSwitching();
    else
        TheTrackStreamer.DisableZoneSwitching("");
}

static void CallDelayedResourceCallbacks()
{
    CallingDelayedResourceCallbacks = true;
    while (NumDelayedResourceCallbacks > 0) {
        // The entry is copied and removed before its function runs, so the function can queue more
        // callbacks without disturbing it. Those join the end of the same queue and run in this
        // same loop; a callback that keeps queuing itself this way would never let the loop end.
        const DelayedResourceCallback entry = DelayedResourceCallbacks[0];
        NumDelayedResourceCallbacks--;
        std::memmove(&DelayedResourceCallbacks[0], &DelayedResourceCallbacks[1],
                     sizeof(DelayedResourceCallbacks[0]) * NumDelayedResourceCallbacks);
        entry.Function(entry.Param);
    }
    CallingDelayedResourceCallbacks = false;
    // The main queue is empty once the loop ends, so all 8 waiting entries fit. They run in the
    // next pass, and WaitForResourceLoadingComplete counts them as pending.
    for (int i = 0; i < NumDelayedResourceCallbacksNonRecursive; i++)
        DelayedResourceCallbacks[NumDelayedResourceCallbacks++] = DelayedResourceCallbacksNonRecursive[i];
    NumDelayedResourceCallbacksNonRecursive = 0;
}

int ServiceResourceLoading()
{
    UpdateZoneSwitchingStatus();
    // Delayed callbacks run before files are finished, so one queued by a file's own callback
    // below waits for the next service call.
    CallDelayedResourceCallbacks();
    ServiceQueuedFiles();
    if (NumResourcesBeingLoaded > 0) {
        for (ResourceFile* file = ResourceFileList.GetHead(); file != ResourceFileList.EndOfList();
             file = file->GetNext()) {
            // Only the oldest unfinished file is tried, and the loop then stops. If A is still
            // being read and B behind it has arrived, B waits for A, so callbacks come in creation
            // order and one call finishes at most one file.
            if (file->LoadingFinishedFlag) continue;
            if (file->LoadResourceIfFileTransferFinished()) {
                // The count drops before the callback runs, so a callback that starts another load
                // or reads the count sees this file as done. The file is not touched afterwards,
                // as the callback may have unloaded it.
                NumResourcesBeingLoaded--;
                file->CallCallback();
            }
            break;
        }
    }
    return NumResourcesBeingLoaded;
}

void WaitForResourceLoadingComplete()
{
    ServiceResourceLoading();
    // Delayed callbacks are waited for as well, since one of them may start further loads.
    while (NumResourcesBeingLoaded > 0 || NumDelayedResourceCallbacks > 0) {
        UpdateCoreLoopFromBlockingTask();
        ServiceResourceLoading();
    }
}

void SetDelayedResourceCallback(ResourceCallback fn, void* param, bool nonRecursive)
{
    // Outside a running pass nonRecursive makes no difference: the entry joins the main queue and
    // runs in the next service.
    if (nonRecursive && CallingDelayedResourceCallbacks) {
        bAssertMsg(NumDelayedResourceCallbacksNonRecursive < static_cast<int>(NUM_ELEMENTS(DelayedResourceCallbacksNonRecursive)),
                   "NumDelayedResourceCallbacksNonRecursive < NUM_ELEMENTS(DelayedResourceCallbacksNonRecursive)");
        DelayedResourceCallbacksNonRecursive[NumDelayedResourceCallbacksNonRecursive++] = {fn, param};
    } else {
        bAssertMsg(NumDelayedResourceCallbacks < static_cast<int>(NUM_ELEMENTS(DelayedResourceCallbacks)),
                   "NumDelayedResourceCallbacks < NUM_ELEMENTS(DelayedResourceCallbacks)");
        DelayedResourceCallbacks[NumDelayedResourceCallbacks++] = {fn, param};
    }
}

int GetNumDelayedResourceCallbacks() { return NumDelayedResourceCallbacks; }

ResourceFile* FindResourceFile(ResourceFileType type)
{
    // Searching from the tail gives the newest match when several files share a type; the file
    // found may still be loading.
    for (ResourceFile* file = ResourceFileList.GetTail(); file != ResourceFileList.EndOfList(); file = file->GetPrev())
        if (file->Type == type) return file;
    return nullptr;
}

bool IsCurrentlyHotChunking() { return CurrentlyHotChunking != 0; }

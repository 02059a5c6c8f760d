// Bundles: one ResourceFile per disc file (or block of one) read through the
// queued-file service, its chunks loaded in place, and the loading service
// the main loop runs every frame.
#pragma once

#include "core/chunk/bChunk.h"
#include "core/containers/PooledString.h"
#include "core/list/bList.hpp"
#include "core/memory/MemCategory.h"

enum ResourceFileType {
    RESOURCE_FILE_NONE = 0,
    RESOURCE_FILE_GLOBAL = 1,
    RESOURCE_FILE_FRONTEND = 2,
    RESOURCE_FILE_INGAME = 3,
    RESOURCE_FILE_TRACK = 4,
    RESOURCE_FILE_NIS = 5,
    RESOURCE_FILE_CAR = 6,
    RESOURCE_FILE_LANGUAGE = 7,
    RESOURCE_FILE_REPLAY = 8,
};

constexpr unsigned int RESOURCE_FILE_FLAG_HOTCHUNKABLE = 1u << 0;
constexpr unsigned int RESOURCE_FILE_FLAG_FREE_AFTER_LOADING = 1u << 2;
// Compression flag: the file is an LZ container.
constexpr int RESOURCE_FILE_COMPRESSION_LZ = 1 << 3;

typedef void (*ResourceCallback)(void* param);

class ResourceFile : public bTNode<ResourceFile> {
public:
    // A file that cannot be opened, or holds fewer than 8 bytes, becomes an
    // empty resource: nothing is read or loaded, the callback still runs.
    ResourceFile(const char* filename, ResourceFileType type, unsigned int flags, eMemCategoryIndex memCategory,
                 unsigned int alignment, int compressionFlags, int fileOffset, int fileSize);
    // Unloads the chunks and frees the buffer; the file must have finished loading.
    ~ResourceFile();

    // Allocates the buffer (unless one was given) and queues the read.
    void BeginLoading(ResourceCallback callback, void* param);
    void ChangeFilenameForHotChunking(const char* filename) { Filename = filename; }
    void CallCallback();
    // Decompresses, fixes the byte order and loads the chunks once the read
    // has arrived; true when the file finished now.
    bool LoadResourceIfFileTransferFinished();
    const char* GetFilename() const { return Filename.c_str(); }
    // The file read from the disc, whatever the hot-chunking name: messages
    // about its data name this one.
    const char* GetDiscFilename() const { return DiscFilename.c_str(); }

    static void FileTransferCallback(void* param, int error_status);

    bool mEnableFreeMemory = true;
    ResourceFileType Type;
    unsigned int Flags;
    int CompressionFlags;
    int FileOffset;
    int FileSize;
    Util::PooledString Filename;
    Util::PooledString HotFilename;
    Util::PooledString DiscFilename;
    Util::PooledString AllocationName;
    eMemCategoryIndex MemCategory;
    unsigned int Alignment;
    int FileTransfersInProgress = 0;
    int LoadingFinishedFlag = 0;
    ResourceCallback Callback = nullptr;
    void* CallbackParam = nullptr;
    bChunk* pFirstChunk = nullptr;
    int SizeofChunks = 0;
    void* pLoadedHotFileEntries = nullptr;
    int NumLoadedHotFileEntries = 0;
    int HotFileNumber = 0;

private:
    void* AllocateBuffer(int size, unsigned int allocFlags);
    void FreeBuffer(void* buffer, int size);
};

// Every file made by CreateResourceFile, in creation order. Leaving the
// program leaves the files alone: the drive may still be filling them.
struct ResourceFileListType : public bTList<ResourceFile> {
    ~ResourceFileListType() { InitList(); }
};
extern ResourceFileListType ResourceFileList;
extern int NumResourcesBeingLoaded;

ResourceFile* CreateResourceFile(const char* filename, ResourceFileType type, unsigned int flags,
                                 eMemCategoryIndex memCategory, unsigned int alignment, int compressionFlags,
                                 int fileOffset = 0, int fileSize = 0);
ResourceFile* LoadResourceFile(const char* filename, ResourceFileType type, unsigned int flags,
                               eMemCategoryIndex memCategory, unsigned int alignment, int compressionFlags,
                               ResourceCallback callback, void* callbackParam, int fileOffset = 0, int fileSize = 0);
// Finishes loading the file if needed, then unloads and destroys it; null is ignored.
void UnloadResourceFile(ResourceFile* file);
// One service pass; the number of files still loading afterwards.
int ServiceResourceLoading();
// Blocks (keeping the core loop alive) until nothing loads and no delayed callback waits.
void WaitForResourceLoadingComplete();
// Runs fn(param) from the next service; queued with nonRecursive from inside
// a running delayed callback, it waits for the service after that. At most 8
// of each kind.
void SetDelayedResourceCallback(ResourceCallback fn, void* param, bool nonRecursive);
int GetNumDelayedResourceCallbacks();
// The most recently created file of the type, or null.
ResourceFile* FindResourceFile(ResourceFileType type);
bool IsCurrentlyHotChunking();

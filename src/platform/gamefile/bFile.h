// The game file layer: bFile objects with positions, lazy opens, shared read handles, memory files and a write buffer.
#pragma once

#include "core/CoreTypes.h"
#include "core/containers/PooledString.h"
#include "core/list/bList.hpp"
#include "core/memory/MemCategory.h"

enum bFileOpenMode {
    BOPEN_MODE_READONLY = 1,
    BOPEN_MODE_APPEND = 2,
    BOPEN_MODE_WRITE = 6,
};

typedef void (*bFileCallback)(void* param);

struct CachedPlenkFileHandle;

// One open file. Read-only files ask only for their length at open; the
// platform open happens with the first read.
class bFile : public bTNode<bFile> {
public:
    bFile(const char* filename, bFileOpenMode mode);
    ~bFile();

    // Starts a read at Position and advances Position; the callback (if any)
    // gets param on the main thread once the data is in the buffer.
    void ReadAsync(void* buf, int numBytes, bFileCallback callback, void* param, int priority);
    void Write(const void* data, int numBytes);
    void Flush();
    int GetNumPendingCallbacks() const { return NumPendingCallbacks; }

    // Completion functions of the platform operations (device worker thread).
    static void CallbackFunctionOpen(int id, int status, void* entry);
    static void CallbackFunctionRead(int id, int status, void* entry);
    // Delivers finished reads (main thread).
    static void HandleCompletedCallbacks();

    bFileOpenMode OpenMode;
    s32 FileSize;  // -1 until the file is found
    s32 Position;
    u32 FileHandle;  // platform handle, 0 while not opened
    CachedPlenkFileHandle* pCachedPlenkFileHandle;
    u32 CloseAfterCallbacks;
    s32 NumPendingCallbacks;
    Util::PooledString Filename;
    s32 WriteBufferPos;
    s32 WriteBufferNumBytes;
    s32 WriteBufferSize;
    char* WriteBuffer;
    // Bytes the device failed to deliver over every read of this file (a
    // read error); bRead's result is its request less the growth of this.
    s32 NumBytesShort;

private:
    void RegisterCachedHandle();
    void QueueRead(u32 handle, struct bFileCallbackEntry* entry);
};

// One pending read.
struct bFileCallbackEntry : public bTNode<bFileCallbackEntry> {
    bFile* File;
    void* Buf;
    s32 Position;
    s32 NumBytes;
    s32 Priority;
    bFileCallback Callback;
    void* CallbackParam;
    u32 FileHandleToClose;  // a second platform handle to close after the read, or 0
    s32 NumBytesRead;       // what the device delivered
};

// A platform read handle kept open for later bFile objects of the same name.
struct CachedPlenkFileHandle : public bTNode<CachedPlenkFileHandle> {
    s32 NumReferences;
    u32 FileHandle;
    s32 FileSize;
    Util::PooledString Filename;
};

constexpr u32 MEMORY_FILE_MAGIC = 0x53219999;
constexpr int MEMORY_FILE_MAX_ENTRIES = 8192;

// One file of a memory image.
struct MemoryFileEntry {
    u32 Hash;        // bFileGetFilenameHash of the name
    s32 Offset;      // from the start of the image to the data
    s32 FileSize;    // size the file reports
    s32 MemorySize;  // bytes of it the image holds
    u8* Data;        // filled at registration
};
static_assert(sizeof(MemoryFileEntry) == 20, "memory-file entry record");

// A file image held whole in memory; NumFileEntries entries follow it.
struct MemoryFile : public bTNode<MemoryFile> {
    u32 Magic;
    s32 NumFileEntries;

    MemoryFileEntry* GetEntries() { return reinterpret_cast<MemoryFileEntry*>(this + 1); }
};
static_assert(sizeof(MemoryFile) == 16, "memory-file image header");

void bInitFileSystem();
// A new bFile, or null when the file cannot be found or opened.
bFile* bOpen(const char* filename, int mode, int unused = 0);
// Destroys the file, or, with reads pending, once their callbacks have run.
void bClose(bFile* file);
void bReadAsync(bFile* file, void* buf, int numBytes, bFileCallback callback, void* param, int priority = 100);
// Reads and waits; the bytes read (a device that delivers fewer than asked
// is a read error, reported by the layer).
int bRead(bFile* file, void* buf, int numBytes);
bool bIsAsyncDone(bFile* file);
void bWaitUntilAsyncDone(bFile* file);
// mode 0: from the start; 1: back from the end; 2: relative.
void bSeek(bFile* file, int offset, int mode);
void bWrite(bFile* file, const void* data, int numBytes);
int bFileSize(bFile* file);
int bFileSize(const char* filename);
// The file's size plus one when it exists, else 0.
int bFileExists(const char* filename);
// The whole file in new memory of the category (freed with delete[]); null
// when it is missing. size (if given) receives its size.
void* bGetFile(const char* filename, int* size, unsigned int allocFlags, eMemCategoryIndex category,
               unsigned int alignment, unsigned int alignmentOffset);
void bAppendToFile(const char* filename, const void* data, int numBytes);
int bFPrintf(bFile* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Runs on the main thread: delivers finished reads to their callbacks.
void bServiceFileSystem();

// Registers an image of imageSize bytes; false (with a report) when its
// entry table or an entry's data lies outside the image.
// A damaged image (wrong magic word) is refused the same way. imageName is
// the image's own file, named when what it holds of a file is found bad.
bool AddMemoryFile(MemoryFile* image, int imageSize, const char* imageName = nullptr);
void RemoveMemoryFile(MemoryFile* image);
MemoryFileEntry* FindMemoryFileEntry(const char* filename);
// The file of the registered image that holds all of filename, whose reads
// it serves, or null (no image holds it whole, or it was registered without
// a name).
const char* MemoryFileImageName(const char* filename);

void bFileFlushCachedFiles();
void bFileFlushCacheFile(const char* filename);
void ServiceFileStats();

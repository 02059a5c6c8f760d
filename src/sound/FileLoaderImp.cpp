/*
 * Turns a directory index and an attribute name into a checked path and loads that sound file,
 * either at once or through the queued file reads. A queued load is tracked by an operation object
 * that the caller and the pending read share through a reference count. Data the caller has not
 * taken is given back to the loader when the last reference goes. Loads that cannot start still
 * yield an operation, already marked failed, so failure is read from its status; null comes back
 * only when the operation itself cannot be allocated.
 */
#include "sound/FileLoaderImp.h"

#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "core/qx/QxAllocator.h"
#include "platform/gamefile/QueuedFile.h"
#include "platform/gamefile/bFile.h"
#include "sound/music/SFXCTL_DynMusic.h"

namespace zyl { namespace Audio { namespace AssetManagement {

namespace {
Qx::Allocator::ICoreAllocator* CoreAllocator(xcore::MemCategoryID category)
{
    return xcore::XAllocator::Get().GetCoreAllocator(category);
}

// Indexed by eAssetDataPath, so the order must follow the enum. Each entry ends in a separator
// because the file name is appended directly; the last one is only a base to which GetDataPath
// adds the current track's folder.
const char* const kDataPaths[eAssetDataPath_Max] = {
    "sound\\Engine\\",  "sound\\Engine\\SLK\\", "sound\\evt_sys\\", "sound\\FE\\",       "sound\\Global\\",
    "sound\\IG_Global\\", "sound\\NOS\\",       "sound\\Skids\\",   "sound\\Splicer\\",  "sound\\Turbo\\",
    "sound\\Shifting\\", "sound\\PFData\\",     "sound\\PFData\\",
};
}  // namespace

const char* GetDataPath(eAssetDataPath pathIdx)
{
    bAssertMsg(pathIdx >= 0 && pathIdx < eAssetDataPath_Max, "%s", "pathIdx < eAssetDataPath_Max");
    if (pathIdx != eAssetDataPath_PathCurrentTrack) return kDataPaths[pathIdx];
    // Shared by all calls for the current track: the returned pointer keeps its text only until
    // the next such call, so copy it, as BuildAssetFileName does.
    static char sPath[kMaxFilenameSize];
    const char* pPath = kDataPaths[pathIdx];
    const char* pSubFolder = SFXCTL_DynMusic::GetCurrentTrackSubDir();
    // The two parts may total 253 characters at most; the added separator and the terminator then
    // make 255 bytes, within the 256 of sPath.
    bAssertMsg(std::strlen(pPath) + std::strlen(pSubFolder) < size_t(kMaxFilenameSize - 2), "%s",
               "bStrLen(pPath) + bStrLen(pSubFolder) < (kMaxFilenameSize - 2)");
    std::snprintf(sPath, sizeof sPath, "%s%s\\", pPath, pSubFolder);
    return sPath;
}

bool BuildAssetFileName(int dataPathIdx, const char* name, char* out)
{
    const char* dataPath = GetDataPath(eAssetDataPath(dataPathIdx));
    // Names come from the attribute data: they stay file names in their directory.
    if (!name || std::strpbrk(name, "\\/:") || std::strstr(name, "..") ||
        std::strlen(dataPath) + std::strlen(name) >= size_t(kMaxFilenameSize)) {
        bReleasePrintf("AUDIO ASSETS: refused file name \"%.64s\" in \"%s\"\n", name ? name : "", dataPath);
        return false;
    }
    // The check above caps directory plus name at 255 characters, so with the terminator the path
    // just fills an `out` of kMaxFilenameSize bytes.
    const size_t n = std::strlen(dataPath);
    std::memcpy(out, dataPath, n);
    std::memcpy(out + n, name, std::strlen(name) + 1);
    return true;
}

ASyncLoadOpImp* ASyncLoadOpImp::Create(FileLoader* loader, const char* filename, void* buffer, int size)
{
    // Memory and construction are separate steps so that a failed allocation can return null.
    // DropRef has to undo both with the same category and name.
    void* mem = operator new(sizeof(ASyncLoadOpImp), kMemCategory_AudioTemp, "ASyncLoadOpImp", 0);
    if (!mem) return nullptr;
    auto* op = new (mem) ASyncLoadOpImp();
    op->mpData = buffer;
    op->mDataSize = size;
    op->mpLoader = loader;
    op->mRefCount = 1;
    bAssertMsg(std::strlen(filename) < size_t(kMaxFilenameSize), "%s", "strlen(filename) < kMaxFilenameSize");
    std::snprintf(op->mFileName, sizeof op->mFileName, "%s", filename);
    // Nothing is queued, so the caller's reference is the only one and its Release destroys the
    // operation.
    if (!buffer) {
        op->mStatus = kASyncLoadStatus_Failed;
        return op;
    }
    op->mStatus = kASyncLoadStatus_Busy;
    // The second reference belongs to the read. It and the Busy status are set before queueing, so
    // both are in place whenever ReadDone runs.
    op->mRefCount = 2;
    // Passes the operation's own copy of the name, since the callers build their paths in local
    // arrays that end with the call.
    AddQueuedFile(buffer, op->mFileName, 0, size, &ASyncLoadOpImp::ReadDone, op, nullptr);
    return op;
}

void ASyncLoadOpImp::ReadDone(void* param, int errorStatus)
{
    auto* op = static_cast<ASyncLoadOpImp*>(param);
    // A cancelled operation stays cancelled even when its read succeeds.
    if (op->mStatus != kASyncLoadStatus_Canceled)
        op->mStatus = errorStatus ? kASyncLoadStatus_Failed : kASyncLoadStatus_Complete;
    op->DropRef();
}

// Only marks the operation: the queued read still runs, and its reference keeps the operation
// alive until ReadDone. A completed load can still become cancelled, a failed one stays failed.
void ASyncLoadOpImp::Cancel()
{
    if (mStatus != kASyncLoadStatus_Failed) mStatus = kASyncLoadStatus_Canceled;
}

void ASyncLoadOpImp::Release(void** data, int* size)
{
    bAssertMsg(data != nullptr, "%s", "data");
    *data = mpData;
    if (size) *size = mDataSize;
    // Ownership has passed to the caller; without this, DropRef would free the buffer just handed
    // out.
    mpData = nullptr;
    DropRef();
}

void ASyncLoadOpImp::Release() { DropRef(); }

void ASyncLoadOpImp::DropRef()
{
    if (--mRefCount > 0) return;
    // Reached with data only if nobody took it through Release(data, size). It has to precede the
    // destructor call, as it reads members.
    if (mpData) mpLoader->ReleaseData(mpData);
    this->~ASyncLoadOpImp();
    operator delete(this, kMemCategory_AudioTemp, "ASyncLoadOpImp", 0);
}

FileLoaderImp* FileLoaderImp::Instance()
{
    static FileLoaderImp sInstance;
    return &sInstance;
}

// Any failure returns null and leaves *size unwritten.
void* FileLoaderImp::SyncLoad(int dataPathIdx, const Attrib::StringKey& name, int* size, unsigned long flags,
                              unsigned long alignment)
{
    char path[kMaxFilenameSize];
    if (!BuildAssetFileName(dataPathIdx, name.GetString(), path) || !bFileExists(path)) return nullptr;
    const int n = bFileSize(path);
    if (n <= 0) return nullptr;
    void* buf = CoreAllocator(kMemCategory_Audio)->Alloc(size_t(n), path, unsigned(flags), unsigned(alignment), 0);
    if (!buf) return nullptr;
    bFile* f = bOpen(path, 1, 1);
    // A file that fails to open counts as 0 bytes read, so it shares the short-read path that
    // frees the buffer.
    const int got = f ? bRead(f, buf, n) : 0;
    if (f) bClose(f);
    if (got != n) {
        ReleaseData(buf);
        return nullptr;
    }
    if (size) *size = n;
    return buf;
}

ASyncLoadOp* FileLoaderImp::ASyncLoad(int dataPathIdx, const Attrib::StringKey& name, unsigned long flags,
                                      unsigned long alignment)
{
    char path[kMaxFilenameSize];
    if (!BuildAssetFileName(dataPathIdx, name.GetString(), path)) return ASyncLoadOpImp::Create(this, "", nullptr, 0);
    const int n = bFileSize(path);
    if (n < 0) return ASyncLoadOpImp::Create(this, path, nullptr, 0);
    Qx::Allocator::ICoreAllocator* a = CoreAllocator(flags == 1 ? kMemCategory_Audio : kMemCategory_AudioTemp);
    // An empty file still gets one byte, because Create takes a null buffer for a failure; the
    // size passed on stays 0.
    void* buf = a->Alloc(size_t(n > 0 ? n : 1), path, unsigned(flags), unsigned(alignment), 0);
    bAssertMsg(buf != nullptr, "%s", "pBuf");
    return ASyncLoadOpImp::Create(this, path, buf, n);
}

ASyncLoadOp* FileLoaderImp::ASyncLoadAt(int dataPathIdx, const Attrib::StringKey& name, void* buffer,
                                        unsigned long size)
{
    char path[kMaxFilenameSize];
    if (!BuildAssetFileName(dataPathIdx, name.GetString(), path)) return ASyncLoadOpImp::Create(this, "", nullptr, 0);
    const int n = bFileSize(path);
    if (n < 0) return ASyncLoadOpImp::Create(this, path, nullptr, 0);
    // Reads the smaller of file and buffer: a 10000-byte file into 4096 bytes is cut to its first
    // 4096.
    return ASyncLoadOpImp::Create(this, path, buffer, int(size) < n ? int(size) : n);
}

void FileLoaderImp::ReleaseData(void* data)
{
    if (data) CoreAllocator(kMemCategory_Audio)->Free(data, 0);
}

}}}  // namespace zyl::Audio::AssetManagement

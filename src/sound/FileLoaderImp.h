// The game's file loader for sound data: files under per-kind data
// directories, read through the queued file loads.
#pragma once

#include "audio/assets/AudioAssetInterfaces.h"

namespace zyl { namespace Audio { namespace AssetManagement {

constexpr int kMaxFilenameSize = 256;

enum eAssetDataPath {
    eAssetDataPath_Engine = 0,
    eAssetDataPath_Slicko = 1,
    eAssetDataPath_EventSys = 2,
    eAssetDataPath_FE = 3,
    eAssetDataPath_Global = 4,
    eAssetDataPath_InGame = 5,
    eAssetDataPath_NOS = 6,
    eAssetDataPath_Skids = 7,
    eAssetDataPath_Splicer = 8,
    eAssetDataPath_Turbo = 9,
    eAssetDataPath_Shift = 10,
    eAssetDataPath_Pathfinder = 11,
    eAssetDataPath_PathCurrentTrack = 12,
    eAssetDataPath_Max = 13,
};

const char* GetDataPath(eAssetDataPath pathIdx);
// Directory plus name into `out`; false (with a message) for a name that
// holds a path separator, ":" or "..", or a path of 256 characters or more.
bool BuildAssetFileName(int dataPathIdx, const char* name, char* out);

class FileLoaderImp;

class ASyncLoadOpImp : public ASyncLoadOp {
public:
    // A failed operation when `buffer` is null, else a read posted at once.
    static ASyncLoadOpImp* Create(FileLoader* loader, const char* filename, void* buffer, int size);
    eASyncLoadStatus GetStatus() override { return mStatus; }
    const char* GetFileName() override { return mFileName; }
    void Cancel() override;
    void Release(void** data, int* size) override;
    void Release() override;
    static void ReadDone(void* param, int errorStatus);

    void* mpData;
    int mDataSize;
    FileLoader* mpLoader;
    int mRefCount;
    char mFileName[kMaxFilenameSize];
    eASyncLoadStatus mStatus;

private:
    void DropRef();
};

class FileLoaderImp : public FileLoader {
public:
    static FileLoaderImp* Instance();
    void* SyncLoad(int dataPathIdx, const Attrib::StringKey& name, int* size, unsigned long flags,
                   unsigned long alignment) override;
    ASyncLoadOp* ASyncLoad(int dataPathIdx, const Attrib::StringKey& name, unsigned long flags,
                           unsigned long alignment) override;
    ASyncLoadOp* ASyncLoadAt(int dataPathIdx, const Attrib::StringKey& name, void* buffer,
                             unsigned long size) override;
    bool IsSerializedAsync() override { return true; }
    void ReleaseData(void* data) override;
};

}}}  // namespace zyl::Audio::AssetManagement

// Loading a scene's files, one after another: its shared files, then its own,
// each a resource file of the cinematic kind started from the completion of
// the one before.
#include "anim/AnimChunkLoaders.h"
#include "anim/AnimPlayer.h"
#include "host/os/OSReport.h"
#include "core/memory/MemoryOperators.h"
#include "main/ResourceFile.h"
#include "platform/gamefile/bFile.h"

AnimSceneLoadInfo gAnimLoader_Info;
bool gAnimLoader_InProgress = false;
int gAnimLoader_CurSharedFilePosition = 0;
int gAnimLoader_CurSceneFilePosition = 0;
bTList<CAnimResourceFileProxy> gAnimLoader_ResourceFileList;

namespace {

void AnimLoader_FileLoaded(void*) { AnimLoader_NextStep(gAnimLoader_Info.mAnimSceneHash); }

const char* FileName(int index) { return TheAnimDirectory->mAnimFileLoadInfo.mAnimFileNameTable[index]; }

// Every file is kept under the scene's hash, so that unloading the scene
// releases each of them.
void LoadFile(int index, unsigned int sceneHash)
{
    const char* name = FileName(index);
    const int size = bFileSize(name);
    // Good data names only files on the disc: a name that is not there is a
    // damaged directory, and the scene plays without the file.
    if (size <= 0)
        OSReport("%s: the scene file %s it names is not on the disc; the scene plays without it\n",
                 AnimDirectoryFileName(), name);
    ResourceFile* file = CreateResourceFile(name, RESOURCE_FILE_NIS, 0, _kCategoryIndex_Anim, 128, 0, 0,
                                            size > 0 ? size : 0);
    gAnimLoader_InProgress = true;
    CAnimResourceFileProxy* proxy = new (kMemCategory_Anim, "CAnimResourceFileProxy", 0) CAnimResourceFileProxy;
    proxy->mResourceFile = file;
    proxy->mAnimID = sceneHash;
    gAnimLoader_ResourceFileList.AddTail(proxy);
    file->BeginLoading(AnimLoader_FileLoaded, nullptr);
}

}  // namespace

void AnimLoader_NextStep(unsigned int sceneHash)
{
    if (!gAnimLoader_InProgress) return;
    // The directory went while the scene loaded: nothing more can be named.
    if (TheAnimDirectory == nullptr) {
        gAnimLoader_InProgress = false;
        return;
    }
    const AnimSceneLoadInfo& info = gAnimLoader_Info;
    if (gAnimLoader_CurSharedFilePosition < info.mSharedFileCount) {
        LoadFile(info.mSharedFileStartIndex + gAnimLoader_CurSharedFilePosition++, sceneHash);
    } else if (gAnimLoader_CurSceneFilePosition < info.mSceneFileCount) {
        LoadFile(info.mSceneFileStartIndex + gAnimLoader_CurSceneFilePosition++, sceneHash);
    } else {
        gAnimLoader_InProgress = false;
    }
}

const char* AnimLoader_SceneFileName()
{
    const AnimSceneLoadInfo& info = gAnimLoader_Info;
    if (TheAnimDirectory == nullptr) return "the scene's files";
    if (info.mSceneFileCount > 0) return FileName(info.mSceneFileStartIndex);
    return info.mSharedFileCount > 0 ? FileName(info.mSharedFileStartIndex) : "the scene's files";
}

int AnimLoader_IncrementAndAlignUp(int size, int bytes) { return size + ((bytes + 15) & ~15); }

int AnimLoader_SizeNeeded()
{
    int size = 0;
    const AnimSceneLoadInfo& info = gAnimLoader_Info;
    for (int i = 0; i < info.mSharedFileCount; ++i)
        size = AnimLoader_IncrementAndAlignUp(size, bFileSize(FileName(info.mSharedFileStartIndex + i)));
    for (int i = 0; i < info.mSceneFileCount; ++i)
        size = AnimLoader_IncrementAndAlignUp(size, bFileSize(FileName(info.mSceneFileStartIndex + i)));
    return size;
}

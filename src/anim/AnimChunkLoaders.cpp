// Chunk loaders of the animation system: skeleton and animation bank images
// load through the bank loader into the game's lists; the animation directory
// with the cinematic candidates, and the scenes' data, are used in place.
#include "anim/AnimChunkLoaders.h"

#include <cstdio>

#include "anim/AnimBanks.h"
#include "anim/AnimCandidateData.h"
#include "anim/AnimChunkIds.h"
#include "anim/AnimDirectory.h"
#include "anim/AnimSceneData.h"
#include "anim/AnimSkeleton.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"

namespace {
// Images start at the payload rounded up to 16 bytes.
constexpr int kImageAlignment = 16;
}  // namespace

// Returns 0 for a chunk of another type and 1 once its own is dealt with, as the other loaders and
// unloaders here do. One chunk becomes one list entry.
int LoaderQxGLSkeletons(bChunk* chunk)
{
    if (chunk->GetID() != kSkeletonChunkId) return 0;
    // A payload shorter than its alignment holds an empty image, which the
    // bank loader refuses.
    const int size = chunk->GetAlignedSize(kImageAlignment);
    CAnimSkeleton* skeleton = new (kMemCategory_Anim, "ZYL CAnimSkeleton", 0) CAnimSkeleton();
    skeleton->Initialize(chunk->GetAlignedData(kImageAlignment), size > 0 ? size : 0);
    // The unloader finds the skeleton by this pointer alone; without it the entry would stay
    // listed after its chunk is gone.
    skeleton->mAssocChunk = chunk;
    g_loadedSkeletonList.AddTail(skeleton);
    return 1;
}

int UnloaderQxGLSkeletons(bChunk* chunk)
{
    if (chunk->GetID() != kSkeletonChunkId) return 0;
    CAnimSkeleton* skeleton = g_loadedSkeletonList.GetHead();
    while (skeleton != g_loadedSkeletonList.EndOfList()) {
        // Read before the delete below, because the link is part of the skeleton being freed.
        CAnimSkeleton* next = skeleton->GetNext();
        if (skeleton->mAssocChunk == chunk) {
            g_loadedSkeletonList.Remove(skeleton);
            skeleton->Cleanup();
            delete skeleton;
        }
        skeleton = next;
    }
    return 1;
}

int LoaderQxGLAnimations(bChunk* chunk)
{
    if (chunk->GetID() != kAnimationChunkId) return 0;
    const int size = chunk->GetAlignedSize(kImageAlignment);
    // Unlike an empty skeleton image, an empty animation image counts as handled and makes no
    // bank; the unloader then finds no match and still returns 1.
    if (size < 1) return 1;
    CZYLAnimBank* bank = new (kMemCategory_Anim, "ZYL CZYLAnimBank", 0) CZYLAnimBank(chunk);
    bank->Initialize(chunk->GetAlignedData(kImageAlignment), size);
    g_loadedAnimBankList.AddTail(bank);
    return 1;
}

// Undoes one load: the loader adds a single bank per chunk, so the search ends at the first match.
int UnloaderQxGLAnimations(bChunk* chunk)
{
    if (chunk->GetID() != kAnimationChunkId) return 0;
    for (CAnimBank* bank = g_loadedAnimBankList.GetHead(); bank != g_loadedAnimBankList.EndOfList();
         bank = bank->GetNext()) {
        // The cast relies on the list holding CZYLAnimBank objects, which is what the loader above
        // adds.
        if (static_cast<CZYLAnimBank*>(bank)->mChunk != chunk) continue;
        bank->Cleanup();
        g_loadedAnimBankList.Remove(bank);
        delete bank;
        // Leaving here also keeps the loop step from calling GetNext on the bank just deleted.
        break;
    }
    return 1;
}

bTList<CAnimSceneData> g_loadedAnimSceneDataList;

// Walks the list from its head, so of two loaded scenes with the same hash the one loaded first is
// found. Null means that no loaded scene has the hash.
CAnimSceneData* CAnimSceneData::FindAnimSceneData(unsigned int sceneHash)
{
    for (CAnimSceneData* data = g_loadedAnimSceneDataList.GetHead(); data != g_loadedAnimSceneDataList.EndOfList();
         data = data->GetNext())
        if (data->mNisScene->mSceneNameHash == sceneHash) return data;
    return nullptr;
}

char* AnimChunkRecord(bChunk* chunk, int bytes)
{
    // Only a minimum is checked. A longer payload passes, which scene chunks need: their
    // description text follows the record.
    if (chunk->GetAlignedSize(kImageAlignment) < bytes)
        bDataErrorInChunk(nullptr, chunk->GetID(), "%d bytes, too short for its %d-byte record",
                          chunk->GetAlignedSize(kImageAlignment), bytes);
    return chunk->GetAlignedData(kImageAlignment);
}

namespace {

// A name of a fixed field ends inside it.
bool NameEnds(const char* name, int size)
{
    // With a size of 0 or less the loop does not run and the answer is false, so an absent text
    // counts as one that does not end.
    for (int i = 0; i < size; ++i)
        if (name[i] == '\0') return true;
    return false;
}

// The directory's counts, file ranges and the names they use.
void CheckAnimDirectory(bChunk* chunk, const AnimDirectory& directory)
{
    const u32 scenes = directory.mAnimSceneCount, files = directory.mAnimFileLoadInfo.mAnimFileCount;
    // The counts come first because the loops below use them to index the directory's tables.
    if (scenes > kAnimDirectoryMaxScenes || files > kAnimDirectoryMaxFiles)
        bDataErrorInChunk(nullptr, chunk->GetID(), "%u scenes and %u files; at most %d of each", scenes, files,
                          kAnimDirectoryMaxScenes);
    for (u32 f = 0; f < files; ++f)
        if (!NameEnds(directory.mAnimFileLoadInfo.mAnimFileNameTable[f], kAnimFileNameSize))
            bDataErrorInChunk(nullptr, chunk->GetID(), "file name %u runs past its %d characters", f,
                              kAnimFileNameSize);
    for (u32 i = 0; i < scenes; ++i) {
        const AnimSceneLoadInfo& info = directory.mAnimSceneLoadInfo[i];
        // With 10 files, a range starting at 8 may hold 2 (8 + 2 = 10) but not 3. An empty shared
        // range may start at 10, but a scene's own range must start below the file count even when
        // it is empty, so a directory without files can list no scenes.
        if (info.mSharedFileStartIndex + info.mSharedFileCount > files ||
            info.mSceneFileStartIndex + info.mSceneFileCount > files || info.mSceneFileStartIndex >= files)
            bDataErrorInChunk(nullptr, chunk->GetID(), "scene %u names files beyond the %u listed", i, files);
    }
}

// Counts above their limits stop the game, each with its own expression.
void CheckAnimCandidates(bChunk* chunk, const CAnimCandidateData& data)
{
    // These counts later bound the loops over the candidate tables, so they are checked before the
    // data is published. A count equal to its limit passes.
    const struct {
        u32 count;
        u32 limit;
        const char* expression;
    } limits[] = {
        {data.mRaceStartAnimCandidateCount, ANIM_CANDIDATES_MAX_RACE_STARTS,
         "ANIM_CANDIDATES_MAX_RACE_STARTS >= mRaceStartAnimCandidateCount"},
        {data.mRaceEndAnimCandidateCount, ANIM_CANDIDATES_MAX_RACE_ENDS,
         "ANIM_CANDIDATES_MAX_RACE_ENDS >= mRaceEndAnimCandidateCount"},
        {data.mOnlineRaceStartAnimCandidateCount, ANIM_CANDIDATES_MAX_ONLINE_RACE_STARTS,
         "ANIM_CANDIDATES_MAX_ONLINE_RACE_STARTS >= mOnlineRaceStartAnimCandidateCount"},
        {data.mForwardTrackRaceAnimEnableMaskCount, ANIM_CANDIDATES_MAX_TRACK_RACE_ANIM_ENABLE_MASKS,
         "ANIM_CANDIDATES_MAX_TRACK_RACE_ANIM_ENABLE_MASKS >= mForwardTrackRaceAnimEnableMaskCount"},
        {data.mReverseTrackRaceAnimEnableMaskCount, ANIM_CANDIDATES_MAX_TRACK_RACE_ANIM_ENABLE_MASKS,
         "ANIM_CANDIDATES_MAX_TRACK_RACE_ANIM_ENABLE_MASKS >= mReverseTrackRaceAnimEnableMaskCount"},
        {data.mMomentAnimCount, ANIM_CANDIDATES_MAX_MOMENTS, "ANIM_CANDIDATES_MAX_MOMENTS >= mMomentAnimCount"},
    };
    for (const auto& limit : limits)
        if (limit.count > limit.limit) bDataErrorInChunk(nullptr, chunk->GetID(), "%s", limit.expression);
}

// Sub-chunks of a container whose loader has already checked that they tile it.
template <typename Visit>
void ForEachSubChunk(bChunk* container, Visit visit)
{
    // GetLastChunk serves as the end mark: the loop stops on reaching it and does not visit it.
    for (bChunk* sub = container->GetFirstChunk(); sub != container->GetLastChunk(); sub = sub->GetNext()) visit(sub);
}
}  // namespace

namespace {
// This text stands in reports until a directory is loaded under a known file name. Unloading does
// not reset it.
char sAnimDirectoryFile[128] = "the animation directory's file";

// A candidate whose scene the directory does not list is never played. Good
// data lists every scene it offers, so such a name is a damaged table: said
// once, and the race goes on without the scene.
void ReportScenesOutsideDirectory()
{
    // The check compares two tables, so it has nothing to do until both are loaded.
    if (TheAnimDirectory == nullptr || TheAnimCandidateData == nullptr) return;
    const CAnimCandidateData& data = *TheAnimCandidateData;
    auto check = [](u32 hash, const char* kind) {
        if (TheAnimDirectory->FindScene(hash) == nullptr)
            OSReport("%s: the %s scene 0x%08X is not in the animation directory; it is left out\n",
                     AnimDirectoryFileName(), kind, hash);
    };
    for (u32 i = 0; i < data.mRaceStartAnimCandidateCount; ++i) check(data.mRaceStartAnimCandidates[i].mSceneHash, "race-start");
    for (u32 i = 0; i < data.mRaceEndAnimCandidateCount; ++i) check(data.mRaceEndAnimCandidates[i].mSceneHash, "race-end");
    for (u32 i = 0; i < data.mOnlineRaceStartAnimCandidateCount; ++i)
        check(data.mOnlineRaceStartAnimCandidates[i].mStart.mSceneHash, "online race-start");
    for (u32 i = 0; i < data.mMomentAnimCount; ++i) check(data.mMomentAnim[i].mSceneHash, "moment");
}
}  // namespace

// Checks each table before its global pointer is set. The pointers lead into the chunk's own
// memory, so the chunk must stay in place until the unloader has cleared them. If a second
// container is loaded, its tables replace the first one's.
int LoaderAnimDirectoryData(bChunk* chunk)
{
    if (chunk->GetID() != kAnimDirectoryContainerId) return 0;
    // Copied, not just pointed to, so that reports made after the load can still name the file; a
    // name over 127 characters is cut. It is set first because the report at the end of this
    // function uses it.
    if (const char* file = bDataFileBeingLoaded()) std::snprintf(sAnimDirectoryFile, sizeof(sAnimDirectoryFile), "%s", file);
    // Both tables are little-endian, as this platform is: nothing to turn.
    ForEachSubChunk(chunk, [](bChunk* sub) {
        if (sub->GetID() == kAnimDirectoryChunkId) {
            AnimDirectory* directory = reinterpret_cast<AnimDirectory*>(AnimChunkRecord(sub, sizeof(AnimDirectory)));
            CheckAnimDirectory(sub, *directory);
            TheAnimDirectory = directory;
        } else if (sub->GetID() == kAnimCandidateChunkId) {
            CAnimCandidateData* data =
                reinterpret_cast<CAnimCandidateData*>(AnimChunkRecord(sub, sizeof(CAnimCandidateData)));
            CheckAnimCandidates(sub, *data);
            TheAnimCandidateData = data;
        }
    });
    // Runs after the whole walk, since the directory and the candidates may come in either order
    // within the container.
    ReportScenesOutsideDirectory();
    return 1;
}

const char* AnimDirectoryFileName() { return sAnimDirectoryFile; }

int UnloaderAnimDirectoryData(bChunk* chunk)
{
    if (chunk->GetID() != kAnimDirectoryContainerId) return 0;
    ForEachSubChunk(chunk, [](bChunk* sub) {
        const char* data = sub->GetAlignedData(kImageAlignment);
        // Clears the pointer only if it still leads into this sub-chunk. When a later container
        // has replaced the table, unloading the older one leaves the newer table in use.
        if (sub->GetID() == kAnimDirectoryChunkId && data == reinterpret_cast<const char*>(TheAnimDirectory))
            TheAnimDirectory = nullptr;
        if (sub->GetID() == kAnimCandidateChunkId && data == reinterpret_cast<const char*>(TheAnimCandidateData))
            TheAnimCandidateData = nullptr;
    });
    return 1;
}

// Makes one list entry for each scene sub-chunk, while the scene record itself stays in the chunk.
// Sub-chunks of other types are skipped.
int LoaderAnimSceneData(bChunk* chunk)
{
    if (chunk->GetID() != kAnimSceneContainerId) return 0;
    ForEachSubChunk(chunk, [chunk](bChunk* sub) {
        if (sub->GetID() != kAnimSceneChunkId) return;
        NisScene* scene = reinterpret_cast<NisScene*>(AnimChunkRecord(sub, sizeof(NisScene)));
        // The bytes left after the record hold the description. A chunk with only the record gives
        // 0 here and is refused below, so even an empty description needs its end character.
        const int textBytes = sub->GetAlignedSize(kImageAlignment) - static_cast<int>(sizeof(NisScene));
        if (!NameEnds(scene->mSceneName, sizeof(scene->mSceneName)) ||
            !NameEnds(scene->PlombitorOverlayName, sizeof(scene->PlombitorOverlayName)) ||
            !NameEnds(reinterpret_cast<const char*>(scene + 1), textBytes))
            bDataErrorInChunk(nullptr, sub->GetID(), "a scene name, overlay or description runs past its chunk");
        // The type picks which cars a scene takes; a type outside the known
        // kinds would take none the game can name.
        if (scene->SceneType < 0 || scene->SceneType >= kNumNisSceneTypes)
            bDataErrorInChunk(nullptr, sub->GetID(), "scene %s has type %d", scene->mSceneName, scene->SceneType);
        // Zero frames is accepted; only a negative length is refused.
        if (scene->VanishFrame < 0)
            bDataErrorInChunk(nullptr, sub->GetID(), "scene %s lasts %d frames", scene->mSceneName, scene->VanishFrame);
        // Points the record's field at the text right behind it, writing into the chunk's memory.
        // The check above has already made sure that this text ends inside the chunk.
        scene->Description = reinterpret_cast<const char*>(scene + 1);
        CAnimSceneData* data = new (kMemCategory_Anim, "CAnimSceneData", 0) CAnimSceneData();
        bAssertMsg(data != nullptr, "\"Anim: Failed to create CAnimSceneData\\n\"");
        data->mChunk = sub;
        // Unloading is asked for by container, not by sub-chunk, so each entry keeps its container
        // to be matched there.
        data->mContainer = chunk;
        data->mNisScene = scene;
        g_loadedAnimSceneDataList.AddTail(data);
    });
    return 1;
}

// Goes through the whole list without stopping at a match, because one container may have added
// many scenes. Only the entries are deleted; the records they point to belong to the chunk.
int UnloaderAnimSceneData(bChunk* chunk)
{
    if (chunk->GetID() != kAnimSceneContainerId) return 0;
    CAnimSceneData* data = g_loadedAnimSceneDataList.GetHead();
    while (data != g_loadedAnimSceneDataList.EndOfList()) {
        // Taken before the entry can be deleted, so that the walk can go on.
        CAnimSceneData* next = data->GetNext();
        if (data->mContainer == chunk) {
            g_loadedAnimSceneDataList.Remove(data);
            delete data;
        }
        data = next;
    }
    return 1;
}

// Fuzz target: animation data in place: a track section's world-animation
// chunks loaded into trees and played for a few frames, the animation
// directory with its candidates and the scenes' data looked up; then all
// unloaded.
#include "FuzzSupport.h"
#include "anim/AnimCandidateData.h"
#include "anim/AnimDirectory.h"
#include "anim/AnimSceneData.h"
#include "anim/WorldAnimLoader.h"
#include "anim/WorldAnims.h"
#include "main/ChunkLoaders.h"
#include "world/SpaceNode.h"

// Input: a chunk stream; loaded whole when its chunks tile it.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    bChunk* chunks = reinterpret_cast<bChunk*>(block.Data());
    if (size > 0 && ChunksFit(reinterpret_cast<const char*>(block.Data()), static_cast<int>(size))) {
        try {
            LoadChunks(chunks, static_cast<int>(size), "FUZZ.BUN");
            for (int frame = 0; frame < 8; ++frame) UpdateWorldAnims(0.25f);
            char name[kAnimFileNameSize];
            if (TheAnimDirectory)
                for (u32 i = 0; i < TheAnimDirectory->mAnimSceneCount; ++i)
                    TheAnimDirectory->GetNameOfSceneHash(TheAnimDirectory->mAnimSceneLoadInfo[i].mAnimSceneHash, name);
            if (TheAnimCandidateData)
                for (u32 i = 0; i < TheAnimCandidateData->mMomentAnimCount; ++i)
                    TheAnimCandidateData->GetMomentMarkerName(
                        TheAnimCandidateData->GetSceneMomentMarkerType(TheAnimCandidateData->mMomentAnim[i].mSceneHash));
            UnloadChunks(chunks, static_cast<int>(size), "FUZZ.BUN");
        } catch (const FuzzRejected& rejected) {
            FuzzReport(rejected);
        }
    }
    // Trees, the library, the directory and the scenes point into the block, which goes now.
    TheAnimDirectory = nullptr;
    TheAnimCandidateData = nullptr;
    while (!g_loadedAnimSceneDataList.IsEmpty()) {
        CAnimSceneData* data = g_loadedAnimSceneDataList.GetHead();
        g_loadedAnimSceneDataList.Remove(data);
        delete data;
    }
    g_WorldAnimTrees.Reset();
    delete[] g_LibAnimTreeArray;
    g_LibAnimTreeArray = nullptr;
    ServiceSpaceNodes();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}

// Chunk loaders of the animation system: skeleton and animation bank images
// load through the bank loader into the game's lists.
#include "anim/AnimChunkLoaders.h"

#include "anim/AnimBanks.h"
#include "anim/AnimChunkIds.h"
#include "anim/AnimSkeleton.h"
#include "core/memory/MemoryOperators.h"

namespace {
// Images start at the payload rounded up to 16 bytes.
constexpr int kImageAlignment = 16;
}  // namespace

int LoaderQxGLSkeletons(bChunk* chunk)
{
    if (chunk->GetID() != kSkeletonChunkId) return 0;
    // A payload shorter than its alignment holds an empty image, which the
    // bank loader refuses.
    const int size = chunk->GetAlignedSize(kImageAlignment);
    CAnimSkeleton* skeleton = new (kMemCategory_Anim, "ZYL CAnimSkeleton", 0) CAnimSkeleton();
    skeleton->Initialize(chunk->GetAlignedData(kImageAlignment), size > 0 ? size : 0);
    skeleton->mAssocChunk = chunk;
    g_loadedSkeletonList.AddTail(skeleton);
    return 1;
}

int UnloaderQxGLSkeletons(bChunk* chunk)
{
    if (chunk->GetID() != kSkeletonChunkId) return 0;
    CAnimSkeleton* skeleton = g_loadedSkeletonList.GetHead();
    while (skeleton != g_loadedSkeletonList.EndOfList()) {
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
    if (size < 1) return 1;
    CZYLAnimBank* bank = new (kMemCategory_Anim, "ZYL CZYLAnimBank", 0) CZYLAnimBank(chunk);
    bank->Initialize(chunk->GetAlignedData(kImageAlignment), size);
    g_loadedAnimBankList.AddTail(bank);
    return 1;
}

int UnloaderQxGLAnimations(bChunk* chunk)
{
    if (chunk->GetID() != kAnimationChunkId) return 0;
    for (CAnimBank* bank = g_loadedAnimBankList.GetHead(); bank != g_loadedAnimBankList.EndOfList();
         bank = bank->GetNext()) {
        if (static_cast<CZYLAnimBank*>(bank)->mChunk != chunk) continue;
        bank->Cleanup();
        g_loadedAnimBankList.Remove(bank);
        delete bank;
        break;
    }
    return 1;
}

int LoaderAnimSceneData(bChunk* chunk) { return chunk->GetID() == 0x80037020u; }
int UnloaderAnimSceneData(bChunk* chunk) { return chunk->GetID() == 0x80037020u; }
int LoaderAnimDirectoryData(bChunk* chunk) { return chunk->GetID() == 0x80037050u; }
int UnloaderAnimDirectoryData(bChunk* chunk) { return chunk->GetID() == 0x80037050u; }

// Texture animations: loading, validating, animating and unloading.
#include "render/TextureAnim.h"

#include "core/ConsoleArith.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "render/TexturePack.h"
#include "world/TrackChunkWalk.h"

namespace {

// Binds animation records to their pack's textures and plays them by rotating image data among
// those textures. Loading leaves the records in their chunk and links them, not yet valid, into
// the shared TextureAnimList. Initialising looks up a texture for each frame and sets Valid once
// all are found, and updating acts on valid animations only. Unloading walks the same chunk again
// to release the frame data and unlink the records, so it has to run while the chunk is still in
// memory.
struct AnimChildren {
    TextureAnim* anim = nullptr;
    TextureAnimEntry* frames = nullptr;
};

// The animation record and frames of one animation container, checked against their chunks.
AnimChildren ReadAnimChildren(bChunk* container)
{
    bChunk* end = container->GetLastChunk();
    bChunk* record = container->GetFirstChunk();
    bAssertMsg(record != end && record->GetID() == BCHUNK_VELD_TEXTURE_ANIM,
               "chunk->GetID() == BCHUNK_VELD_TEXTURE_ANIM");
    bChunk* frames = record->GetNext();
    bAssertMsg(frames != end && frames->GetID() == BCHUNK_VELD_TEXTURE_ANIM_FRAMES,
               "chunk->GetID() == BCHUNK_VELD_TEXTURE_ANIM_FRAMES");
    AnimChildren c;
    // The size is tested before any field is read through the cast pointer.
    if (record->GetSize() < static_cast<int>(sizeof(TextureAnim)))
        bDataErrorInChunk(nullptr, record->GetID(), "texture animation record cut short");
    c.anim = reinterpret_cast<TextureAnim*>(record->GetData());
    c.frames = reinterpret_cast<TextureAnimEntry*>(frames->GetData());
    // The division drops a partial frame: 40 bytes hold 3 frames of 12, so a count of 4 is
    // reported.
    const int held = frames->GetSize() / static_cast<int>(sizeof(TextureAnimEntry));
    if (c.anim->NumFrames > held)
        bDataErrorInChunk(nullptr, frames->GetID(), "texture animation frame count runs past its frames");
    return c;
}

// Calls `fn` on each animation container of the list chunk.
template <typename Fn>
void ForEachAnimation(bChunk* chunk, Fn fn)
{
    bAssertMsg(chunk->GetID() == BCHUNK_VELD_TEXTURE_ANIM_LIST_CHUNKS,
               "chunk->GetID() == BCHUNK_VELD_TEXTURE_ANIM_LIST_CHUNKS");
    // The loop below stops only on meeting the end exactly, so a child that overran it would carry
    // the walk past the list.
    if (!TrackSubChunksFit(chunk, "Texture animations"))
        bDataErrorInChunk(nullptr, chunk->GetID(), "a sub-chunk runs past the texture animations");
    for (bChunk* child = chunk->GetFirstChunk(); child != chunk->GetLastChunk(); child = child->GetNext()) {
        // Other kinds of sub-chunk are passed over without an error.
        if (child->GetID() != BCHUNK_VELD_TEXTURE_ANIM_CHUNKS) continue;
        if (!TrackSubChunksFit(child, "Texture animation"))
            bDataErrorInChunk(nullptr, child->GetID(), "a sub-chunk runs past the texture animation");
        fn(ReadAnimChildren(child));
    }
}

}  // namespace

void LoadTextureAnimationChunks(bChunk* chunk, TexturePack* pack)
{
    bAssert(pack != nullptr);
    ForEachAnimation(chunk, [pack](AnimChildren c) {
        TextureAnim* anim = c.anim;
        // Zero keeps UpdateTextureAnimations away and lets InitTextureAnimations pick the
        // animation up.
        anim->Valid = 0;
        anim->CurrentFrame = 0;
        anim->ParentTexturePack = pack;
        anim->TextureAnimTable = c.frames;
        // Numbers are in this platform's order already; the frames' run-time slots start empty.
        for (int i = 0; i < anim->NumFrames; ++i) c.frames[i].pTextureInfo = nullptr, c.frames[i].pPlatAnimData = nullptr;
        anim->EndianSwapped = 1;
        TextureAnimList.AddTail(anim);
    });
}

void InitTextureAnimations(TexturePack* pack)
{
    for (TextureAnim* anim = TextureAnimList.GetHead(); anim != TextureAnimList.EndOfList(); anim = anim->GetNext()) {
        // Animations already valid are skipped, so a repeated call retries only those that still
        // lacked a frame.
        if (anim->ParentTexturePack != pack || anim->Valid != 0) continue;
        // An animation of no frames has nothing to cycle (and would divide by 0).
        anim->Valid = anim->NumFrames > 0 ? 1 : 0;
        for (int i = 0; i < anim->NumFrames; ++i) {
            TextureAnimEntry& frame = anim->TextureAnimTable[i];
            // Data left by an earlier attempt goes back through the texture that made it, before
            // that pointer is replaced.
            if (frame.pPlatAnimData != nullptr) frame.pTextureInfo->ReleaseAnimData(frame.pPlatAnimData);
            frame.pTextureInfo = pack->GetLoadedTexture(frame.NameHash);
            frame.pPlatAnimData = frame.pTextureInfo != nullptr ? frame.pTextureInfo->CreateAnimData() : nullptr;
            // One missing frame stops the whole animation, because the update uses every frame's
            // texture without a null test.
            if (frame.pPlatAnimData == nullptr) anim->Valid = 0;
        }
    }
}

void UpdateTextureAnimations(float game_seconds, float wall_seconds)
{
    for (TextureAnim* anim = TextureAnimList.GetHead(); anim != TextureAnimList.EndOfList(); anim = anim->GetNext()) {
        if (anim->Valid == 0) continue;
        const float t = anim->TimeBase != 0 ? wall_seconds : game_seconds;
        // At 10 frames a second, 2.5 seconds gives 25, and with 8 frames 25 % 8 shows frame 1.
        int frame = FloatToInt32Sat(anim->FramesPerSecond * t) % anim->NumFrames;
        if (frame < 0) frame += anim->NumFrames;  // a clock or rate below 0 still names a frame
        if (frame == anim->CurrentFrame) continue;
        anim->CurrentFrame = static_cast<s8>(frame);
        // Each texture takes the data `frame` places further on: with 4 frames and frame 1,
        // texture 0 shows data 1 and texture 3 shows data 0. The table itself never rotates, so
        // each change counts from the original order.
        for (int i = 0; i < anim->NumFrames; ++i)
            anim->TextureAnimTable[i].pTextureInfo->SetAnimData(
                anim->TextureAnimTable[(frame + i) % anim->NumFrames].pPlatAnimData);
    }
}

void UpdateTextureAnimations()
{
    const float wall = TimeManager::RealTimer.GetSeconds();
    // In the front end game-time animations follow the real timer too.
    const bool front_end = TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND;
    UpdateTextureAnimations(front_end ? wall : TimeManager::WorldTimer.GetSeconds(), wall);
}

void UnloadTextureAnimationChunks(bChunk* chunk)
{
    ForEachAnimation(chunk, [](AnimChildren c) {
        TextureAnim* anim = c.anim;
        for (int i = 0; i < anim->NumFrames; ++i) {
            TextureAnimEntry& frame = c.frames[i];
            if (frame.pPlatAnimData == nullptr) continue;
            bAssert(frame.pTextureInfo != nullptr);
            frame.pTextureInfo->ReleaseAnimData(frame.pPlatAnimData);
            // Cleared so that the data cannot be released twice.
            frame.pPlatAnimData = nullptr;
        }
        anim->Valid = 0;
        // Only the link is undone; the record's memory belongs to the chunk.
        anim->Remove();
    });
}

// Interim solid side of the rendering module (see SolidsInterim.h).
#include "render/SolidsInterim.h"

#include "core/DataError.h"
#include "render/StreamPackLoader.h"

// Answers the solid side's loader calls without reading a solid: a list chunk is accepted by its
// id, a stream pack is refused, and the other callbacks do nothing.
int LoaderSolidList(bChunk* chunk) { return chunk->GetID() == BCHUNK_VELD_ESOLID_LIST_CHUNKS ? 1 : 0; }
int UnloaderSolidList(bChunk* chunk) { return chunk->GetID() == BCHUNK_VELD_ESOLID_LIST_CHUNKS ? 1 : 0; }

void SolidLoadingStreamingPackPhase1(eStreamingPackHeaderLoadingInfoPhase1* info)
{
    // The next load position and amount are left as they came, at 0, and the pack loader refuses
    // an amount of 0 as well.
    bDataError(info->Filename, nullptr, "solid stream packs are not read yet");
}
// These empty functions are still needed, because the stream pack loader asserts that none of its
// callbacks is null.
void SolidLoadingStreamingPackPhase2(eStreamingPackHeaderLoadingInfoPhase2*) {}
void SolidLoadedStreamingEntryCallback(bChunk*, eStreamingEntry*, eStreamingPack*) {}
void SolidUnloadedStreamingEntryCallback(bChunk*, eStreamingEntry*, eStreamingPack*) {}
void SolidUnloadingStreamingPack(eStreamingPack*) {}

void eSolidNotifyTextureLoading(TexturePack*, TextureInfo*, bool) {}
void eInitSolids() { eClearStreamingLoadTables(); }

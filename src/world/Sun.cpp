// The sun table's loader, the selection of the sun and the world light direction.
#include "world/Sun.h"

#include "core/hash/bStringHash.h"
#include "world/TimeOfDay.h"
#include "world/TrackChunkByteOrder.h"
#include "world/WorldChunkLoaders.h"
#include "world/WorldFlow.h"

// Keeps a pointer to the sun records inside their loaded chunk and picks one of them by name hash.
// LoaderSun has to run before SunTrackLoader, which selects the sun for the current time of day,
// since an empty table yields no sun. The selection fills the shared sun pointer and position, and
// the light direction is the normalised position.
SunChunkInfo* SunInfoTable;
int NumSunInfo;
SunChunkInfo* SunInfo;
bVector3 SunPosition(0.0f, 0.0f, 0.0f);
bVector4 WorldLightDirectionVector(1.0f, 0.0f, 0.0f, 0.0f);
void* SunTextures[SUNTEX_NUM];

namespace {

// The name and the layer colours are single bytes, so they have no order to change and are left
// out.
void SwapSun(SunChunkInfo* s)
{
    TrackChunkSwap32(&s->Version);
    TrackChunkSwap32(&s->NameHash);
    TrackChunkSwap32(&s->PositionX);
    TrackChunkSwap32(&s->PositionY);
    TrackChunkSwap32(&s->PositionZ);
    TrackChunkSwap32(&s->CarShadowPositionX);
    TrackChunkSwap32(&s->CarShadowPositionY);
    TrackChunkSwap32(&s->CarShadowPositionZ);
    for (SunLayer& l : s->SunLayers) {
        TrackChunkSwap32(&l.Texture);
        TrackChunkSwap32(&l.AlphaType);
        TrackChunkSwap32(&l.IntensityScale);
        TrackChunkSwap32(&l.Size);
        TrackChunkSwap32(&l.OffsetX);
        TrackChunkSwap32(&l.OffsetY);
        TrackChunkSwap32(&l.Angle);
        TrackChunkSwap32(&l.SweepAngleAmount);
    }
}

}  // namespace

int LoaderSun(bChunk* chunk)
{
    if (chunk->GetID() != kSunChunk) return 0;
    // The count is what the chunk holds, so no record reaches past it.
    const int bytes = chunk->GetAlignedSize(16);
    SunInfoTable = reinterpret_cast<SunChunkInfo*>(chunk->GetAlignedData(16));
    // Division drops a partial record at the end: 600 bytes give 2 records of 272, and the last 56
    // are ignored.
    NumSunInfo = bytes > 0 ? bytes / static_cast<int>(sizeof(SunChunkInfo)) : 0;
    for (int i = 0; i < NumSunInfo; ++i) SwapSun(&SunInfoTable[i]);
    return 1;
}

int UnloaderSun(bChunk* chunk)
{
    if (chunk->GetID() != kSunChunk) return 0;
    SunInfoTable = nullptr;
    NumSunInfo = 0;
    return 1;
}

// The scan doesn't stop at a match, so the last duplicate wins. A zero hash or one without a match
// clears the sun and its position but returns before the light direction is touched, which keeps
// its former value.
void SetCurrentSunInfo(unsigned int name_hash)
{
    SunChunkInfo* found = nullptr;
    if (name_hash != 0)
        for (int i = 0; i < NumSunInfo; ++i)
            if (SunInfoTable[i].NameHash == name_hash) found = &SunInfoTable[i];
    SunInfo = found;
    SunPosition = bVector3(0.0f, 0.0f, 0.0f);
    if (found == nullptr) return;
    if (found->Version != SunChunkInfo::kVersion)
        SunInfo = nullptr;  // an old record: no sun, and the light along the x axis
    else
        SunPosition = bVector3(found->PositionX, found->PositionY, found->PositionZ);
    // A zero position normalises to the x axis.
    bVector3 direction;
    bNormalize(&direction, &SunPosition);
    WorldLightDirectionVector = bVector4(direction.x, direction.y, direction.z, 0.0f);
}

void SetCurrentSunInfo()
{
    // Any time of day other than sunset selects the midday sun.
    SetCurrentSunInfo(bStringHash(GetCurrentTimeOfDay() == eTOD_SUNSET ? "SUNSET" : "MIDDAY"));
}

void SunTrackLoader()
{
    SetCurrentSunInfo();
    for (void*& texture : SunTextures) texture = nullptr;
}

void SunTrackUnloader()
{
    for (void*& texture : SunTextures) texture = nullptr;
}

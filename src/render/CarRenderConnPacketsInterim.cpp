// The car render service packet's setters (interim; see CarRenderConnPacketsInterim.h).
#include "render/CarRenderConnPacketsInterim.h"

#include "cars/CarPartIDs.h"
#include "core/Korb.hpp"

namespace RenderConn {

void Pkt_Car_Service::SetSteering(eTireIdx idx, float angle)
{
    if (idx >= TIRE_MAX_FRONT) {
        bWarningFail("idx<TIRE_MAX_FRONT", "RenderConn", __LINE__);
        return;
    }
    // The angle is stored with its sign turned.
    mSteering[idx] = -angle;
}

void Pkt_Car_Service::HidePart(UCrc32 name)
{
    const int id = GetCarPartIDFromCrc(name);
    // Each word holds 32 parts: id 37 sets bit 5 of word 1. Ids below 1 or past the last part bit
    // are ignored.
    if (id >= 1 && id < kNumPartBits) mPartState[id >> 5] |= 1u << (id & 31);
}

}  // namespace RenderConn

// The car service packet's setters and the render services of each frame.
#include "render/RenderConnPackets.h"

#include "anim/AnimPlayer.h"
#include "cars/CarPartIDs.h"
#include "cars/CarRenderGlobals.h"
#include "cars/SmackableRenderConn.h"
#include "cars/VehicleRenderConn.h"
#include "core/CallLog.h"
#include "core/Korb.hpp"
#include "render/EmitterSystem.h"
#include "world/DynamicSurface.h"

namespace RenderConn {

void Pkt_Car_Service::SetSteering(eTireIdx idx, float angle)
{
    // Only front tyres steer; any other index is reported and then ignored, which keeps the write
    // inside the front entries.
    if (idx < 0 || idx >= TIRE_MAX_FRONT) {
        bAssertFail("idx<TIRE_MAX_FRONT", KORB_FILE, __LINE__);
        return;
    }
    // The packet holds the angle with its sign reversed.
    mSteering[idx] = -angle;
}

void Pkt_Car_Service::HidePart(UCrc32 name)
{
    const int id = GetCarPartIDFromCrc(name);
    // One bit a part, 32 to a word: id 37 sets bit 5 of word 1. Ids below 1 or past the last bit
    // are ignored, and hiding a part twice changes nothing.
    if (id >= 1 && id < kNumPartBits) mPartState[id >> 5] |= 1u << (id & 31);
}

}  // namespace RenderConn

void RenderConn::InitServices()
{
    CallLog::Record("RenderConn::InitServices");
    SmackableRender_Init();
}

void RenderConn::RestoreServices()
{
    CallLog::Record("RenderConn::RestoreServices");
    SmackableRender_Shutdown();
}

void RenderConn::UpdateLoading() { VehicleRenderConn::UpdateLoading(); }

void RenderConn::UpdateServices(float dt)
{
    // Every service gets the same time step in this fixed order, with the cars last.
    DynamicSurface::Update(dt);
    SmackableRender_Service(dt);
    TheAnimPlayer.UpdateTime(dt);
    gEmitterSystem.Update(dt);
    CarRender_Service(dt);
}

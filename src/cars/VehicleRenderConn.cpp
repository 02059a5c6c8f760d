// Car render connections (interim; see VehicleRenderConn.h).
#include "cars/VehicleRenderConn.h"

#include "core/CallLog.h"
#include "render/eMath.h"
#include "render/eModel.h"

namespace {
VehicleRenderConn* sConns[VehicleRenderConn::kMaxConns] = {};
}

VehicleRenderConn::VehicleRenderConn(unsigned int worldID) : mWorldID(worldID)
{
    eIdentity(&mRenderMatrix);
    for (VehicleRenderConn*& slot : sConns) {
        if (slot == nullptr) {
            slot = this;
            break;
        }
    }
}

VehicleRenderConn::~VehicleRenderConn()
{
    for (VehicleRenderConn*& slot : sConns) {
        if (slot == this) slot = nullptr;
    }
}

VehicleRenderConn* VehicleRenderConn::Find(unsigned int worldID)
{
    for (VehicleRenderConn* c : sConns) {
        if (c != nullptr && c->mWorldID == worldID) return c;
    }
    return nullptr;
}

VehicleRenderConn* VehicleRenderConn::GetConn(int index)
{
    return index >= 0 && index < kMaxConns ? sConns[index] : nullptr;
}

void VehicleRenderConn::FetchData(float dt)
{
    CallLog::Record("VehicleRenderConn::FetchData");
    for (VehicleRenderConn* c : sConns)
        if (c != nullptr) c->OnFetch(dt);
}

void VehicleRenderConn::GetCarBBox(unsigned int worldID, bVector3& min, bVector3& max, bMatrix4& renderMatrix)
{
    const VehicleRenderConn* conn = Find(worldID);
    if (conn == nullptr || conn->mModel == nullptr) return;
    bVector3 lo, hi;
    if (!conn->mModel->GetBoundingBox(&lo, &hi)) return;
    min = lo;
    max = hi;
    renderMatrix = conn->mRenderMatrix;
}

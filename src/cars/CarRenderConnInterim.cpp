// The render side of a simulated car.
// Interim: until the car models are built, the connection makes a model of
// the open packet's model name, services its packet each frame (the car's
// body placement; hidden when the car no longer answers) and
// is drawn by the view's car passes.
#include "cars/CarDrawInterim.h"
#include "cars/VehicleRenderConn.h"
#include "core/memory/MemoryOperators.h"
#include "render/DisplayFrame.h"
#include "render/View.h"
#include "render/eModel.h"
#include "render/layers/WorldPackets.h"
#include "sim/SimConnection.h"
#include "world/WorldConn.h"

namespace {

class CarRenderConn : public Sim::Connection, public VehicleRenderConn {
public:
    CarRenderConn(const Sim::ConnectionData& data, const RenderConn::Pkt_Car_Open& open)
        : Sim::Connection(data), VehicleRenderConn(open.mWorldID), mCarModel(open.mModelHash, false)
    {
        mUsage = open.mUsage;
        mModel = &mCarModel;
        mState = S_Loaded;
        mBodyID = open.mWorldID;
    }
    ~CarRenderConn() override { mModel = nullptr; }

    void OnClose() override { delete this; }
    int OnStatusCheck() override { return 1; }  // ready

    void OnFetch(float dt) override
    {
        VehicleRenderConn::OnFetch(dt);
        if (IsClosed()) return;
        RenderConn::Pkt_Car_Service packet(true, 0.0f);
        if (!Service(&packet)) {
            mHide = true;
            return;
        }
        mHide = false;
        // The body's record lives with the world's server, when there is one.
        if (!mBody.IsLocked() && WorldConn::_Server != nullptr) mBody.Set(mBodyID);
        if (mBody.IsLocked()) {
            mRenderMatrix = *mBody.mMatrix;  // kept in render axes
            mState = S_Updated;
        }
    }

    static Sim::Connection* Construct(const Sim::ConnectionData& data)
    {
        const auto* open = Sim::Packet::Cast<RenderConn::Pkt_Car_Open>(data.pkt);
        return new (kMemCategory_Render, "CarRenderConn", 0) CarRenderConn(data, *open);
    }

private:
    eModel mCarModel;
    unsigned int mBodyID;
    WorldConn::Reference mBody;
};

Sim::Connection::Prototype gCarRenderConn(UCrc32("CarRenderConn"), CarRenderConn::Construct);

// Each connected, shown car's model with its body's matrix and its draw parameters.
void SubmitCars(eView* view)
{
    for (int i = 0; i < VehicleRenderConn::kMaxConns; ++i) {
        VehicleRenderConn* conn = VehicleRenderConn::GetConn(i);
        if (conn == nullptr || conn->mModel == nullptr || conn->mHide || conn->mState != VehicleRenderConn::S_Updated)
            continue;
        Rendering::CarRenderParams params;
        params.worldid = conn->mWorldID;
        view->Render(conn->mModel, &conn->mRenderMatrix, 0, nullptr, nullptr, nullptr, nullptr, 0, 1.0f, &params);
    }
}

}  // namespace

void DrawTestCars(eView* view, int, int)
{
    ++CarDrawInterim::sDrawTestCars;
    SubmitCars(view);
}

void DrawTestCars_NoFade(eView* view, int)
{
    ++CarDrawInterim::sDrawTestCarsNoFade;
    SubmitCars(view);
}

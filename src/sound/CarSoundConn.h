// Game audio's end of a car's sound connection: it owns the car's sound
// state, waits for the car's audio data to be committed and loaded, then asks
// the car for its service packet every frame and copies it into the state.
#pragma once

#include "core/utl/UListable.h"
#include "sim/SimConnection.h"
#include "world/WorldConn.h"

class Zub_CarState;
namespace SoundConn { class Pkt_Car_Service; }

class CarSoundConn : public Sim::Connection, public UTL::Collections::Listable<CarSoundConn, 16> {
public:
    // `data` carries the car's open packet.
    explicit CarSoundConn(const Sim::ConnectionData& data);
    ~CarSoundConn() override;
    static Sim::Connection* Construct(const Sim::ConnectionData& data);

    void OnReceive(Sim::Packet*) {}
    void OnClose() override { delete this; }
    // Ready once committed and the car's audio data is loaded.
    int OnStatusCheck() override;
    // A committed connection with a car state marks the state's data loaded.
    static void SetAssetsLoaded(CarSoundConn* conn);
    // This frame's service of the car.
    void UpdateState(float dt);

    bool mConnected;  // the car's audio assets are committed
    Zub_CarState* mState;
    WorldConn::Reference mTarget;
    float mRPMPct_1;  // the engine fraction of the previous service
    float mRPMPct_2;  // and of the one before

private:
    void SmoothEngineFraction(float rpm, float dt);
    void CopyService(const SoundConn::Pkt_Car_Service& svc);
};

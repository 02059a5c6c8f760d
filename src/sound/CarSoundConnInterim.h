// Game audio's side of a car's audio connection.
// Interim: the connection accepts at once, so a car's sounds count as loaded
// and the race does not wait on them; no engine, skid or siren sound plays,
// the car is never asked for its service packet and no car state is made.
// The connections are listed so that the sound system can commit them and
// mark their car states' data loaded.
#pragma once

#include "core/utl/UListable.h"
#include "sim/SimConnection.h"

class Zub_CarState;

class CarSoundConn : public Sim::Connection, public UTL::Collections::Listable<CarSoundConn, 16> {
public:
    explicit CarSoundConn(const Sim::ConnectionData& data) : Sim::Connection(data) {}
    void OnClose() override { delete this; }
    int OnStatusCheck() override { return 1; }  // ready
    // A committed connection with a car state marks the state's data loaded.
    static void SetAssetsLoaded(CarSoundConn* conn);
    static Sim::Connection* Construct(const Sim::ConnectionData& data);

    bool mConnected = false;
    Zub_CarState* mState = nullptr;
};

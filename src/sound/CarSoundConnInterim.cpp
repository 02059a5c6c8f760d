// Game audio's side of a car's audio connection.
// Interim: the connection accepts at once, so a car's sounds count as loaded
// and the race does not wait on them; no engine, skid or siren sound plays
// and the car is never asked for its service packet.
#include "core/memory/MemoryOperators.h"
#include "sim/SimConnection.h"

namespace {

class CarSoundConn : public Sim::Connection {
public:
    explicit CarSoundConn(const Sim::ConnectionData& data) : Sim::Connection(data) {}
    void OnClose() override { delete this; }
    int OnStatusCheck() override { return 1; }  // ready

    static Sim::Connection* Construct(const Sim::ConnectionData& data)
    {
        return new (kMemCategory_Audio, "CarSoundConn", 0) CarSoundConn(data);
    }
};

Sim::Connection::Prototype gCarSoundConn(UCrc32("CarSoundConn"), CarSoundConn::Construct);

}  // namespace

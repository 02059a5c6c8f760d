// Test stand-ins for the servers that simulated objects talk to: a recording
// connection class registered under chosen class keys, a recording one-shot
// server, and an assertion sink that throws.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Korb.hpp"
#include "sim/SimConnection.h"
#include "sim/SimPacket.h"
#include "sim/SimServer.h"
#include "world/WorldConnPackets.h"

namespace SimTest {

struct AssertFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void ThrowingSink(const char* text) { throw AssertFailure(text); }

// Runs f with the throwing sink and returns the assertion text ("" for none).
template <class F>
std::string AssertText(F&& f)
{
    bAssertFailFunctionType saved = bAssertFailFunction;
    bAssertFailFunction = ThrowingSink;
    std::string text;
    try {
        f();
    } catch (const AssertFailure& failure) {
        text = failure.what();
    }
    bAssertFailFunction = saved;
    return text;
}

// A connection that records what it was made with and how often it closed.
// It never deletes itself: Reset() deletes every one made so far.
class RecordingConnection : public Sim::Connection {
public:
    explicit RecordingConnection(const Sim::ConnectionData& data)
        : Sim::Connection(data), mServer(data.server), mOpenType(data.pkt->Type()), mCloses(0), mStatus(7)
    {
        if (data.pkt->Type() == WorldConn::Pkt_Effect_Open::SType())
            mEffectOpen = *Sim::Packet::Cast<WorldConn::Pkt_Effect_Open>(data.pkt);
        Made().push_back(this);
    }
    void OnClose() override { ++mCloses; }
    int OnStatusCheck() override { return mStatus; }

    static Sim::Connection* Make(const Sim::ConnectionData& data) { return new RecordingConnection(data); }
    static std::vector<RecordingConnection*>& Made()
    {
        static std::vector<RecordingConnection*> made;
        return made;
    }
    static void Reset()
    {
        for (RecordingConnection* c : Made()) delete c;
        Made().clear();
    }

    UCrc32 mServer;
    UCrc32 mOpenType;
    int mCloses;
    int mStatus;
    std::optional<WorldConn::Pkt_Effect_Open> mEffectOpen;  // a copy of an effect's opening packet
};

// What the one-shot server under "World_OneShotEffect" received.
struct OneShotLog {
    std::vector<std::vector<unsigned char>> packets;  // bytes of each packet received
    int answer = 5;

    static OneShotLog& Get()
    {
        static OneShotLog log;
        return log;
    }
    static int Receive(Sim::Packet* packet)
    {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(packet);
        Get().packets.emplace_back(bytes, bytes + packet->Size());
        return Get().answer;
    }
};

// The recording connection under "WorldEffectConn" and the test class
// "TestConn", and the recording one-shot server under "World_OneShotEffect",
// registered after every static registration, so these are the newest
// prototypes while they live; the game's own are again once they go.
struct TestServers {
    Sim::Connection::Prototype effectConn{UCrc32("WorldEffectConn"), RecordingConnection::Make};
    Sim::Connection::Prototype testConn{UCrc32("TestConn"), RecordingConnection::Make};
    Sim::OneShot::Prototype oneShot{UCrc32("World_OneShotEffect"), OneShotLog::Receive};
};

// A packet handled by the test connection class.
class Pkt_Test_Open : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Test_Open, "TestConn")
    int mValue = 0;
};

// A packet whose connection class nobody registers.
class Pkt_Orphan_Open : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Orphan_Open, "NoSuchConn")
};

// Each test starts with no recorded connection or one-shot packet, and
// deletes the connections it made.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        mServers.emplace();
        RecordingConnection::Reset();
        OneShotLog::Get() = OneShotLog();
    }
    void TearDown() override
    {
        RecordingConnection::Reset();
        mServers.reset();
    }
    std::optional<TestServers> mServers;
};

}  // namespace SimTest

// The game's link instance connected to the fake tool, and a reader of the
// link's little-endian fields.
#pragma once

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "host/so/SO.h"

struct Fields {
    const std::vector<unsigned char>& bytes;
    size_t at = 0;
    unsigned int Word()
    {
        unsigned int v;
        std::memcpy(&v, &bytes[at], 4);
        at += 4;
        return v;
    }
    std::string Text()
    {
        const unsigned int n = Word();
        std::string s(reinterpret_cast<const char*>(&bytes[at]));
        at += n;
        return s;
    }
    unsigned char Byte() { return bytes[at++]; }
    float Float()
    {
        const unsigned int bits = Word();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
};

// A telemetry event message as the tool reads it.
struct TelemetryEvent {
    bool logged = false;
    std::string category, name;
    unsigned int sessionTime = 0;
    float time = 0.0f;
    int intResult = 0;
    float floatResult = 0.0f;
    std::string text[4];
    float coord1[3] = {}, coord2[3] = {};

    static TelemetryEvent Read(const LinkMessage& m)
    {
        Fields f{m.payload};
        TelemetryEvent e;
        e.logged = f.Byte() != 0;
        e.category = f.Text();
        e.name = f.Text();
        e.sessionTime = f.Word();
        e.time = f.Float();
        e.intResult = static_cast<int>(f.Word());
        e.floatResult = f.Float();
        for (std::string& t : e.text) t = f.Text();
        for (float& c : e.coord1) c = f.Float();
        for (float& c : e.coord2) c = f.Float();
        EXPECT_EQ(f.at, m.payload.size()) << "the event's fields fill its message";
        return e;
    }
};

// The game's link instance connected to the fake tool over loopback, for a
// test of any fixture: `Connect` in its set-up, `Disconnect` in its tear-down.
class ConnectedLink {
public:
    ~ConnectedLink()
    {
        if (owner) Disconnect();
    }
    void Connect()
    {
        SOHostReset();
        Mosk::MoskMutex::Enable();
        ForceMoskConnect = 1;
        ForceMoskConnectIP = "127.0.0.1";
        ForceMoskConnectPort = server.Port();
        Mosk::MoskInterface::CreateInstance();
        owner.reset(Mosk::MoskInterface::mInstance);
        ASSERT_TRUE(Mosk::MoskInterface::StartMosk());
        ASSERT_TRUE(Mosk::MoskInterface::IsConnected());
        // Start-up ends with the procedures' registration: once its last
        // message is in, everything start-up sent is.
        owner->mCore.NotifyFlush();
        const unsigned int rpc = owner->mRpcPlugin.mServerPluginId;
        for (int i = 0; i < 1000 && server.ReceivedFor(rpc, 4).empty(); ++i) ::usleep(5000);
        ASSERT_FALSE(server.ReceivedFor(rpc, 4).empty());
    }
    void Disconnect()
    {
        Mosk::ZYLWiiTelemetry::mPlugin = nullptr;
        if (owner) owner->mCore.Disconnect();
        owner.reset();
        Mosk::MoskInterface::mInstance = nullptr;
        Mosk::Network::mInstance = nullptr;
        ForceMoskConnect = 0;
        ForceMoskConnectIP = nullptr;
        ForceMoskConnectPort = 0;
        SOHostReset();
    }
    // What the plug-in sent under the command so far (after a flush).
    std::vector<LinkMessage> Sent(Mosk::Plugin* plugin, int command)
    {
        owner->mCore.NotifyFlush();
        // The flush's bytes are in the server's queue: wait until the server
        // has read them all, however late its thread runs, then until nothing
        // more arrives for 100 ms (answers to what the server sent).
        for (int i = 0; i < 10000 && !server.Drained(); ++i) ::usleep(1000);
        for (size_t seen = server.Received().size(), i = 0; i < 100; ++i) {
            ::usleep(100000);
            const size_t now = server.Received().size();
            if (now == seen && server.Drained()) break;
            seen = now;
        }
        return server.ReceivedFor(plugin->mServerPluginId, command);
    }

    FakeLinkServer server;
    std::unique_ptr<Mosk::MoskInterface> owner;
};

class GameLink : public ::testing::Test, protected ConnectedLink {
protected:
    void SetUp() override { Connect(); }
    void TearDown() override { Disconnect(); }
};

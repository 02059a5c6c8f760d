// The link core and its transport against a fake PC tool on a loopback port.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LinkTestSupport.h"
#include "devlink/link/MoskCore.h"
#include "host/so/SO.h"

namespace {

using namespace Mosk;

// A plug-in that records what the server sends it and in which update.
struct Probe : Plugin {
    // The name and version are kept as the caller's pointers, not copied, so they must outlive the
    // probe. The tests pass string literals.
    explicit Probe(const char* name, const char* version = "2.0.0") : mName(name), mVersion(version) {}
    const char* GetName() override { return mName; }
    const char* GetVersion() override { return mVersion; }
    // Every payload is read as one Int32 whatever the command, so messages sent to a probe need at
    // least four payload bytes. The three vectors grow together: the same index in each describes
    // the same message.
    void OnMessage(int command, int, MoskMsgReader* reader) override
    {
        commands.push_back(command);
        values.push_back(reader->GetInt32());
        updates.push_back(sUpdate);
    }
    void OnUpdate() override {}
    const char* mName;
    const char* mVersion;
    std::vector<int> commands, values, updates;
    // One counter shared by all probes, advanced by the callback that UpdateUntil passes to
    // PumpUntil. It is not reset between tests, so its values mean something only when compared
    // with one another.
    static inline int sUpdate = 0;
};

using Link = TestLink;

// Time as the link sees it, moved by hand, so tests about long silences need no real waiting.
unsigned int sClock = 0;
unsigned int TestClock() { return sClock; }
// Each reading moves time on by 100, so a loop that polls the clock reaches its limit by itself.
// Under TestClock such a loop would see time stand still.
unsigned int RunningClock() { return sClock += 100; }

class LinkCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test body builds its own Link after this, so the socket host is already reset when
        // the link starts using it.
        SOHostReset();
        MoskMutex::Enable();
        // A static flag, which a previous test could have left set.
        MoskCore::sIsCrashed = false;
        sClock = 1000;
        Util::sHostClock = TestClock;
    }
    void TearDown() override
    {
        // The locals of the test body, Link and server among them, are already destroyed here.
        // What is cleared is static state that would otherwise carry over into the next test.
        Util::sHostClock = nullptr;
        Network::mInstance = nullptr;
        SOHostReset();
    }
    template <typename Done>
    static bool UpdateUntil(Link& link, Done done)
    {
        return PumpUntil(link.core, done, [] { ++Probe::sUpdate; });
    }
    // The identifier a message from the server must carry to reach this plug-in. What the plug-in
    // sends is looked up under mServerPluginId instead.
    static unsigned int Id(Plugin& p) { return p.mConsolePluginId; }
    static std::vector<unsigned char> IntPayload(int v)
    {
        std::vector<unsigned char> p;
        FakeLinkServer::Word(p, static_cast<unsigned int>(v));
        return p;
    }
};

TEST_F(LinkCore, IdentifiersComeFromNameMajorAndMinor)
{
    // The second argument seeds the hash, so one text gives different values under 0 and 1. The
    // fixed results pin the algorithm: a change to it would change the identifier of every
    // plug-in.
    EXPECT_EQ(Util::CalculateHash("abc", 0), 0xC361024Cu);
    EXPECT_EQ(Util::CalculateHash("abc", 1), 0xEBF596DFu);
    EXPECT_EQ(Util::CalculateHash("", 0), 0u);
    Link link;
    // 2.0.1 and 2.0.7 differ only in the last part and share their identifiers, while 2.1.0 gets
    // its own. All three are accepted, so registration does not reject a plug-in whose identifiers
    // are already in use.
    Probe a("Same", "2.0.1"), b("Same", "2.0.7"), c("Same", "2.1.0");
    for (Probe* p : {&a, &b, &c}) ASSERT_TRUE(link.core.RegisterPlugin(p));
    EXPECT_EQ(a.mConsolePluginId, b.mConsolePluginId);
    EXPECT_EQ(a.mServerPluginId, b.mServerPluginId);
    EXPECT_NE(a.mConsolePluginId, c.mConsolePluginId);
    // The server identifier is the hash of "SER" seeded with the console identifier, so plug-ins
    // that agree on one agree on the other.
    EXPECT_EQ(a.mServerPluginId, Util::CalculateHash("SER", a.mConsolePluginId));
}

TEST_F(LinkCore, TheHandshakeSendsTheConsoleAndEnablesEveryPlugin)
{
    FakeLinkServer server;
    Link link;
    Probe probe("Probe");
    ASSERT_TRUE(link.core.RegisterPlugin(&probe));
    ASSERT_TRUE(link.core.Connect("127.0.0.1", server.Port()));
    EXPECT_TRUE(link.core.IsConnected());
    // The test itself never sets 77; the number has to come from the fake server's side of the
    // handshake.
    EXPECT_EQ(link.core.GetSessionID(), 77);
    EXPECT_TRUE(probe.mServerEnabled);
    EXPECT_TRUE(link.core.mAdminPlugin.mServerEnabled);

    const unsigned int adminServer = AdminServerId();
    // ReceivedFor picks messages by server plug-in identifier and command. Command 1 of the
    // administrative plug-in carries the console information.
    const std::vector<LinkMessage> info = server.ReceivedFor(adminServer, 1);
    ASSERT_EQ(info.size(), 1u);
    const std::vector<unsigned char>& p = info[0].payload;
    // A text is a four-byte count, its characters and a terminator. "2.0.2" has its count at 0 to
    // 3 and its six bytes at 4 to 9; a four-byte field fills 10 to 13 and the next count 14 to 17,
    // which puts the MAC text at 18.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[4])), "2.0.2");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[18])), "025a594c0001");  // the made-up MAC, never the machine's
    EXPECT_EQ(p.back(), 1);                                                         // no cached data lost
    EXPECT_EQ(server.ReceivedFor(adminServer, 0).size(), 2u);  // admin and probe
    EXPECT_EQ(server.ReceivedFor(adminServer, 2).size(), 1u);
}

TEST_F(LinkCore, AServerThatIsNotReadyGetsEveryPluginDisabledAndTheLinkDropped)
{
    FakeLinkServer server;
    server.ready = false;
    Link link;
    Probe probe("Probe");
    link.core.RegisterPlugin(&probe);
    // The result of Connect is not checked here; the test judges the state it leaves behind.
    link.core.Connect("127.0.0.1", server.Port());
    EXPECT_FALSE(link.core.IsConnected());
    EXPECT_FALSE(probe.mServerEnabled);
    EXPECT_FALSE(link.core.mMoskCom.mOkToSendBufferedData);
}

TEST_F(LinkCore, ThreeMessagesOfOnePacketAreHandledInOrderInOneUpdate)
{
    FakeLinkServer server;
    Link link;
    Probe a("A"), b("B");
    link.core.RegisterPlugin(&a);
    link.core.RegisterPlugin(&b);
    ASSERT_TRUE(link.core.Connect("127.0.0.1", server.Port()));
    // The three messages are joined into one buffer first, because Send wraps what it is given in
    // a single packet. The order is a, b, a, so handling them grouped by plug-in would show up in
    // the results.
    std::vector<unsigned char> messages = FakeLinkServer::Message(Id(a), 5, IntPayload(1));
    for (const auto& m : {FakeLinkServer::Message(Id(b), 6, IntPayload(2)), FakeLinkServer::Message(Id(a), 7, IntPayload(3))})
        messages.insert(messages.end(), m.begin(), m.end());
    server.Send(messages);
    // The wait ends as soon as `a` has its first message. Finding both of its messages right
    // afterwards already shows that the packet was not spread over several updates.
    ASSERT_TRUE(UpdateUntil(link, [&] { return !a.commands.empty(); }));
    EXPECT_EQ(a.commands, (std::vector<int>{5, 7}));
    EXPECT_EQ(a.values, (std::vector<int>{1, 3}));
    EXPECT_EQ(b.commands, (std::vector<int>{6}));
    // Equal counter values mean the same update. Together the two checks tie all three messages to
    // one.
    EXPECT_EQ(a.updates[0], b.updates[0]);
    EXPECT_EQ(a.updates[1], b.updates[0]);
}

TEST_F(LinkCore, TwentySecondsOfSilenceDropTheLinkAndAPacketEveryFewSecondsKeepsIt)
{
    FakeLinkServer server;
    Link link;
    Probe probe("Probe");
    link.core.RegisterPlugin(&probe);
    ASSERT_TRUE(link.core.Connect("127.0.0.1", server.Port()));
    // Four steps of 15 seconds make a minute, three times the limit, so the link survives only if
    // a received packet restarts the count. The clock goes from 1000 to 61000 and stands still
    // while the link is pumped.
    for (int i = 1; i <= 4; ++i) {
        sClock += 15000;
        server.Send(FakeLinkServer::Message(Id(probe), 1, IntPayload(i)));
        ASSERT_TRUE(UpdateUntil(link, [&] { return probe.values.size() == static_cast<size_t>(i); }));
        EXPECT_TRUE(link.core.IsConnected());
    }
    // One millisecond past twenty seconds since the last packet, which was handled at 61000. A
    // single update must notice it.
    sClock += 20001;
    link.core.NotifyUpdate();
    EXPECT_FALSE(link.core.IsConnected());
}

TEST_F(LinkCore, ReconnectingAfterASessionWasAssignedIsRefused)
{
    FakeLinkServer server;
    Link link;
    ASSERT_TRUE(link.core.Connect("127.0.0.1", server.Port()));
    std::vector<unsigned char> payload;
    // The address and port name this same server, so a reconnection would succeed and show up as a
    // second accepted connection. Pointing elsewhere would leave nothing to count.
    FakeLinkServer::Text(payload, "127.0.0.1");
    FakeLinkServer::Word(payload, static_cast<unsigned int>(server.Port()));
    server.Send(FakeLinkServer::Message(FakeLinkServer::AdminId(), 4, payload));
    EXPECT_TRUE(UpdateUntil(link, [&] { return !link.core.IsConnected(); }));
    // Still one: the link was dropped and no new connection was made.
    EXPECT_EQ(server.Accepted(), 1);
    // The link is already down at this point, so it is the assigned session, not an open
    // connection, that blocks late registration.
    Probe late("Late");
    EXPECT_FALSE(link.core.RegisterPlugin(&late));  // a session exists
}

TEST_F(LinkCore, AThirtyThirdPluginIsRefused)
{
    Link link;
    std::vector<std::unique_ptr<Probe>> probes;
    // All the probes share one name and version, and so one identifier; the refusal below can only
    // come from the count. The core receives raw pointers, and this vector keeps the probes alive.
    for (int i = 0; i < 32; ++i) probes.push_back(std::make_unique<Probe>("P"));
    // Only 31 fit because the core's own administrative plug-in takes one of the 32 places.
    for (int i = 0; i < 31; ++i) EXPECT_TRUE(link.core.RegisterPlugin(probes[static_cast<size_t>(i)].get()));
    EXPECT_FALSE(link.core.RegisterPlugin(probes[31].get()));
}

TEST_F(LinkCore, DataLostFromTheCacheIsReportedInTheNextConsoleInformation)
{
    FakeLinkServer server;
    Link link;
    std::vector<char> big(4000, 'x');
    for (int i = 0; i < 5; ++i) {  // four segments hold one message each; the fifth is lost
        // The qualified name selects the base class's NewMsg and bypasses any version that MoskCom
        // has of its own. Nothing is connected yet, so what is sent here ends up in the cache.
        link.core.mMoskCom.MoskMsgWriter::NewMsg(1, 1);
        link.core.mMoskCom.PutBytes(big.data(), 0, 4000);
        link.core.mMoskCom.EndMsg();
        link.core.mMoskCom.Send();
    }
    EXPECT_TRUE(link.core.mMoskCom.mMsgCache.HasLostData());
    // The loss happens before there is a connection, so the handshake is the first chance to
    // report it.
    ASSERT_TRUE(link.core.Connect("127.0.0.1", server.Port()));
    const unsigned int adminServer = AdminServerId();
    const std::vector<LinkMessage> info = server.ReceivedFor(adminServer, 1);
    ASSERT_EQ(info.size(), 1u);
    // The last byte of the console information is 1 when nothing was lost, as in the handshake
    // test, and 0 here.
    EXPECT_EQ(info[0].payload.back(), 0);
}

// The loss stays reported for the rest of the session, while the messages
// after it (the handshake's among them) are still cached: a message the cache
// refused is dropped, not left to block the writer.
TEST_F(LinkCore, AfterALossTheLossStaysReportedAndLaterMessagesStillGoOut)
{
    Link link;
    MoskCom& com = link.core.mMoskCom;
    std::vector<char> big(4000, 'x');
    // Returns what Send reports, so the caller can require the first four to succeed and leave the
    // fifth unchecked.
    auto message = [&](int bytes) {
        com.MoskMsgWriter::NewMsg(1, 1);
        com.PutBytes(big.data(), 0, bytes);
        com.EndMsg();
        return com.Send();
    };
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(message(4000));  // four segments hold one message each
    message(4000);  // the fifth is lost
    EXPECT_TRUE(com.mMsgCache.HasLostData());
    // The refused message has left the writer. If it stayed, the handshake's messages would be
    // queued behind it.
    EXPECT_EQ(com.WriteBufferConsumed(), 0);
    // Taken after the loss and before Connect, so any growth comes from the handshake alone.
    const int cached = com.mMsgCache.mNumBytesCached;
    FakeLinkServer server;
    ASSERT_TRUE(link.core.Connect("127.0.0.1", server.Port()));
    EXPECT_GT(com.mMsgCache.mNumBytesCached, cached) << "the handshake's messages were refused";
    EXPECT_TRUE(com.mMsgCache.HasLostData()) << "the loss was forgotten";
}

TEST_F(LinkCore, DamagedTrafficDropsTheLink)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> raw;
    };
    // Builds a packet header with no body: eight zero bytes, then the total with its high byte
    // first. For 12 + 4097 = 4109 the last four bytes are 0, 0, 0x10 and 0x0D. Both headers have
    // to be rejected on the total alone.
    auto header = [](unsigned int total) {
        std::vector<unsigned char> h(8, 0);
        for (int i = 0; i < 4; ++i) h.push_back(static_cast<unsigned char>(total >> (24 - 8 * i)));
        return h;
    };
    // Only the message's own length is false. Packet wraps the bytes that are really there, so the
    // fault lies inside a well-formed packet.
    std::vector<unsigned char> longMessage = FakeLinkServer::Message(FakeLinkServer::AdminId(), 2, {});
    longMessage[0] = 40;  // claims 40 payload bytes, none follow
    std::vector<unsigned char> openText;
    // The text claims nine bytes, but three follow and none of them is a terminator.
    FakeLinkServer::Word(openText, 9);
    openText.insert(openText.end(), {'b', 'y', 'e'});
    const Case cases[] = {
        {"a total shorter than the header", header(8)},
        {"a packet larger than the receive buffer", header(12 + 4097)},
        {"a message longer than its packet", FakeLinkServer::Packet(longMessage)},
        {"a text without its end", FakeLinkServer::Packet(FakeLinkServer::Message(FakeLinkServer::AdminId(), 3, openText))},
    };
    // A dropped link cannot be used again, so each case gets its own server and link.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLinkServer server;
        Link link;
        ASSERT_TRUE(link.core.Connect("127.0.0.1", server.Port()));
        // SendRaw sends the bytes as they are, whereas Send would put a correct packet header in
        // front.
        server.SendRaw(c.raw);
        EXPECT_TRUE(UpdateUntil(link, [&] { return !link.core.IsConnected(); }));
    }
}

TEST_F(LinkCore, AServerThatNeverAnswersCannotHoldTheHandshake)
{
    FakeLinkServer server;
    server.answerInfo = false;
    // The handshake runs inside Connect, where the test cannot move the clock by hand. With the
    // fixed clock, a time limit measured on it would never expire.
    Util::sHostClock = RunningClock;
    Link link;
    link.core.Connect("127.0.0.1", server.Port());
    EXPECT_FALSE(link.core.IsConnected());
}

TEST_F(LinkCore, PacketsLeaveWithTheirBigEndianLength)
{
    FakeLinkServer server;
    MoskWiiNet net;
    ASSERT_TRUE(net.Initialize());
    ASSERT_TRUE(net.Connect("127.0.0.1", server.Port()));
    // The writer works in this memory directly, and its first 12 bytes are kept for the packet
    // header. That is why the header can be inspected here after sending.
    std::vector<char> memory(512);
    MoskMsgWriter writer;
    writer.InitWriter(memory.data(), 512, 512);
    writer.NewMsg(3, 4);
    std::vector<char> payload(88, 'p');
    writer.PutBytes(payload.data(), 0, 88);
    writer.EndMsg();
    // A 12-byte message header and 88 bytes of payload; the space kept for the packet header is
    // not counted.
    ASSERT_EQ(writer.WriteBufferConsumed(), 100);
    ASSERT_TRUE(net.Send(&writer));
    // Send can return before the fake server has recorded the message, so its records are read
    // only after this wait.
    ASSERT_TRUE(server.WaitFor(1));
    // The total includes the packet's own header: 12 + 100 = 112, which is 0x70 in the last byte
    // below.
    EXPECT_EQ(server.LastPacketTotal(), 112);
    const unsigned char* header = reinterpret_cast<const unsigned char*>(memory.data());
    EXPECT_EQ(std::vector<unsigned char>(header, header + 12),
              (std::vector<unsigned char>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x70}));
    EXPECT_EQ(server.Received()[0].payload.size(), 88u);
    net.Disconnect();
}

TEST_F(LinkCore, ReceivingNeverWaitsForNothingAndGivesUpOnAStalledPacket)
{
    FakeLinkServer server;
    MoskWiiNet net;
    ASSERT_TRUE(net.Initialize());
    ASSERT_TRUE(net.Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(server.WaitFor(0));
    std::vector<char> memory(4096);
    MoskMsgReader reader;
    reader.InitReader(memory.data(), 4096, 0);
    EXPECT_TRUE(net.Recv(&reader));  // nothing pending: no wait
    EXPECT_FALSE(reader.HasUnprocessedMsg());

    // A connection can be complete on this side before the server has accepted it, and sending
    // needs the accepted one. The loop gives up after about two seconds.
    for (int i = 0; i < 2000 && server.Accepted() == 0; ++i) ::usleep(1000);
    server.Send({});  // a packet of 12 bytes: nothing to load
    // Recv returns at once when nothing is pending, so calling it too early would succeed without
    // having read the packet. The loop waits until the socket reports data.
    for (int i = 0; i < 2000; ++i) {
        SOPollFD poll = {net.mSocket, SO_POLLRDNORM, 0};
        if (SOPoll(&poll, 1, 0) > 0) break;
        ::usleep(1000);
    }
    EXPECT_TRUE(net.Recv(&reader));
    EXPECT_FALSE(reader.HasUnprocessedMsg());

    // The packet is 12 + 40 = 52 bytes and says so in its header. Only 30 are sent, so Recv gets
    // the header and 18 bytes of the body and waits for 22 that never come.
    std::vector<unsigned char> partial = FakeLinkServer::Packet(std::vector<unsigned char>(40, 1));
    partial.resize(30);  // the peer stops in the middle
    server.SendRaw(partial);
    for (int i = 0; i < 2000; ++i) {
        SOPollFD poll = {net.mSocket, SO_POLLRDNORM, 0};
        if (SOPoll(&poll, 1, 0) > 0) break;
        ::usleep(1000);
    }
    // Real time is measured here, because the fixture's clock does not move during the call.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(net.Recv(&reader));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Only a lower bound is checked: Recv must allow a slow peer nearly three seconds before it
    // gives up.
    EXPECT_GE(waited.count(), 2900);
    net.Disconnect();
}

TEST_F(LinkCore, OnlyADottedLoopbackAddressIsConnectedTo)
{
    MoskWiiNet net;
    ASSERT_TRUE(net.Initialize());
    // Names are not resolved, not even one that would mean this machine.
    EXPECT_FALSE(net.Connect("localhost", 31001));
    EXPECT_EQ(net.mSocket, -8);  // no socket was opened
    // Well formed, but outside the loopback range, so the dotted form alone is not enough.
    EXPECT_FALSE(net.Connect("10.0.0.1", 31001));
    EXPECT_FALSE(net.IsConnected());
}

}  // namespace

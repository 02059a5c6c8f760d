// The network core and the socket layer over the loopback-only socket library.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstring>
#include <vector>

#include "devlink/NetworkCore.h"
#include "devlink/sockets/QxSockets.h"
#include "host/so/SO.h"

namespace {

using ZYL::NetworkCore;
namespace QS = Qx::Sockets;

// Tests the start-up of the network core and the stream and datagram sockets above it, on a host
// socket library whose state a test can preset. Reset runs before and after the tests, because the
// library, its started flag and its memory hooks are process-wide and would carry over. The
// start-up tests choose a failure or a host address first and then build the core, whose
// constructor does the work. The socket tests use a derived fixture that builds the core
// beforehand and deletes it before the reset.
class NetworkCoreTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        SOHostReset();
        // The flag and the two hooks are globals of the socket layer, so they are cleared by hand
        // next to the library's own reset.
        QS::gSocketSystemInitialized = false;
        QS::gSOConfig = {nullptr, nullptr};
    }
};

TEST_F(NetworkCoreTest, StartsTheLibraryAndFindsTheAddress)
{
    NetworkCore::Implementation core;
    EXPECT_TRUE(core.mInited);
    EXPECT_STREQ(core.mIP, "127.0.0.1");
    EXPECT_EQ(QS::gSOConfig.alloc != nullptr && QS::gSOConfig.free != nullptr, true);
    EXPECT_TRUE(QS::gSocketSystemInitialized);
}

TEST_F(NetworkCoreTest, ALibraryThatDoesNotStartLeavesItUnavailable)
{
    // Must come before the core is built, since the constructor is what starts the library.
    SOHostSetInitResult(SO_ENOMEM);
    NetworkCore::Implementation core;
    EXPECT_FALSE(core.mInited);
    EXPECT_STREQ(core.mIP, "Unavailable!");
}

TEST_F(NetworkCoreTest, AMachineWithoutAnAddressDoesNotHangStartUp)
{
    // The library itself starts here and just has host id 0 to offer, so mInited stays true while
    // the text falls back to the placeholder. A caller has to look at both.
    SOHostOverrideHostID(true, 0);
    NetworkCore::Implementation core;
    EXPECT_TRUE(core.mInited);
    EXPECT_STREQ(core.mIP, "Unavailable!");
}

TEST_F(NetworkCoreTest, AddressHelpers)
{
    QS::Address address = {8, 2, 0, 0};
    EXPECT_FALSE(QS::IPAddress::GetCurrentMachineAddress(address, 500, 2));
    EXPECT_EQ(address.sin_addr, 0u);
    EXPECT_TRUE(QS::IPAddress::GetCurrentMachineAddress(address, 0, 2));
    EXPECT_EQ(address.sin_addr, 0x7F000001u);
    SOHostOverrideHostID(true, 0xFFFFFFFFu);
    EXPECT_FALSE(QS::IPAddress::GetCurrentMachineAddress(address, 0xFFFFFFFFul, 2));

    char text[32];
    // The last argument picks the form: false writes the address as one decimal number, true as
    // dotted octets. The result is the length without the terminator, 10 for 2130706433 and 11 for
    // 192.168.1.2.
    EXPECT_EQ(QS::IPAddress::ConvertAddressToString(0x7F000001ul, text, false), 10);
    EXPECT_STREQ(text, "2130706433");
    EXPECT_EQ(QS::IPAddress::ConvertAddressToString(0xC0A80102ul, text, true), 11);
    EXPECT_STREQ(text, "192.168.1.2");

    QS::Error error;
    error.mErrorType = QS::kETNoProtocolOption;
    EXPECT_STREQ(error.GetString(), "(-51) Socket error.");
    // The message has 19 characters and needs 20 bytes with its terminator. The 16 bytes here
    // cannot hold it, and no shortened text is written either.
    char small[16] = "untouched";
    error.GetString(small, sizeof(small));  // too small: left as it was
    EXPECT_STREQ(small, "untouched");
}

// Records what the socket library's memory hook asks of the allocator.
class RecordingAllocator : public Qx::Allocator::ICoreAllocator {
public:
    // Forwards with alignment 0, so a hook that used this shorter form would show up in the record
    // and fail the check for 32.
    void* Alloc(size_t size, const char* name, unsigned int flags) override { return Alloc(size, name, flags, 0, 0); }
    void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int align, unsigned int) override
    {
        // Recorded before the failure branch, so a refused request is in the list too.
        calls.push_back({flags, align, std::strcmp(name, "NetworkCore_Alloc") == 0});
        if (fail) return nullptr;
        blocks.emplace_back(size + 32);
        return blocks.back().data();
    }
    // Counts the call and nothing more: the memory stays in `blocks` until the recorder is
    // destroyed.
    void Free(void*, size_t) override { ++frees; }
    struct Call {
        unsigned int flags, align;
        bool tagged;
    };
    std::vector<Call> calls;
    // Growing the outer list moves the inner vectors, which keep their storage, so pointers handed
    // out earlier stay valid.
    std::vector<std::vector<char>> blocks;
    int frees = 0;
    bool fail = false;
};

TEST_F(NetworkCoreTest, OnlyTheFirstAllocationOfTheRunPassesFlagOne)
{
    RecordingAllocator allocator;
    {
        NetworkCore::Implementation::spAllocator = &allocator;
        // The flag is static and an earlier test in the same process may have used it up, so it is
        // set again. The first request then passes flag 1 and the second 0.
        NetworkCore::Implementation::sFirstAllocation = true;
        void* a = NetworkCore::Implementation::MEM2HeapAlloc(1, 64);
        void* b = NetworkCore::Implementation::MEM2HeapAlloc(2, 64);
        NetworkCore::Implementation::FreeFromMEM2(1, a, 64);
        NetworkCore::Implementation::FreeFromMEM2(2, b, 64);
    }
    // Cleared before the assertions, because a fatal one returns at once and would leave the
    // static pointer aimed at a destroyed recorder.
    NetworkCore::Implementation::spAllocator = nullptr;
    ASSERT_EQ(allocator.calls.size(), 2u);
    EXPECT_EQ(allocator.calls[0].flags, 1u);
    EXPECT_EQ(allocator.calls[1].flags, 0u);
    EXPECT_EQ(allocator.calls[0].align, 32u);
    EXPECT_TRUE(allocator.calls[0].tagged);
    EXPECT_EQ(allocator.frees, 2);

    // The block runs in a child process, so the pointer and the failure flag set inside it do not
    // reach the parent and need no undoing.
    EXPECT_DEATH(
        {
            allocator.fail = true;
            NetworkCore::Implementation::spAllocator = &allocator;
            NetworkCore::Implementation::MEM2HeapAlloc(1, 64);
        },
        "MEM2HeapAlloc: Memory allocation failed!");
}

class SocketTest : public NetworkCoreTest {
protected:
    void SetUp() override
    {
        NetworkCoreTest::SetUp();
        mCore = new NetworkCore::Implementation();
        // After a fatal failure here gtest skips the test body but still runs TearDown, so the
        // core is deleted in either case.
        ASSERT_TRUE(mCore->mInited);
    }
    void TearDown() override
    {
        // The core goes before the base class resets the library it was started on. Sockets that
        // are locals of a test body are already destroyed by then.
        delete mCore;
        NetworkCoreTest::TearDown();
    }
    NetworkCore::Implementation* mCore = nullptr;
};

TEST_F(SocketTest, AStreamConnectsWritesAndReadsOverLoopback)
{
    QS::Manager manager;
    EXPECT_TRUE(manager.Init());
    EXPECT_TRUE(manager.IsNetworkConnected(nullptr, false));
    EXPECT_EQ(manager.CreateSocket(QS::kSocketTypeRaw), nullptr);
    // The test holds one reference to both created sockets and gives it back with Release at the
    // end. `served` below is a plain local that Accept fills in.
    auto* listener = static_cast<QS::StreamSocket*>(manager.CreateSocket(QS::kSocketTypeStream));
    auto* client = static_cast<QS::StreamSocket*>(manager.CreateSocket(QS::kSocketTypeStream));
    ASSERT_NE(listener, nullptr);
    ASSERT_NE(client, nullptr);

    // Port 0 lets the system pick a free port, so runs side by side do not collide. GetAddress
    // then reads back the port the client has to use.
    ASSERT_TRUE(listener->Bind(QS::Address{8, 2, 0, 0x7F000001u}));
    ASSERT_TRUE(listener->StartListen(1));
    EXPECT_EQ(listener->mConnectStatus, QS::kCSListening);
    QS::Address bound;
    ASSERT_TRUE(listener->GetAddress(bound));
    EXPECT_EQ(bound.sin_addr, 0x7F000001u);
    ASSERT_NE(bound.sin_port, 0);

    // The system completes the connection in the listen queue, so this returns before Accept is
    // called and one thread can play both ends.
    ASSERT_TRUE(client->Connect(bound));
    EXPECT_EQ(client->mConnectStatus, QS::kCSConnected);
    EXPECT_TRUE(listener->IsConnectionAvailable(1000));
    QS::StreamSocket served;
    ASSERT_GE(listener->Accept(&served), 0);
    EXPECT_EQ(served.mConnectStatus, QS::kCSConnected);
    EXPECT_TRUE(client->IsConnected());

    EXPECT_EQ(client->Write("ping", 4), 4);
    EXPECT_EQ(client->Write("ping", 0), 0);
    ASSERT_TRUE(served.IsWaitingDataAvailable(1000));
    // Still 4: the write of zero bytes succeeded but added nothing.
    EXPECT_EQ(served.GetWaitingDataSize(0), 4);
    char in[8] = {};
    // Read returns the 4 bytes that have arrived and does not wait to fill all 8. The zeroes left
    // in the buffer end the string.
    EXPECT_EQ(served.Read(in, sizeof(in)), 4);
    EXPECT_STREQ(in, "ping");
    EXPECT_EQ(served.Write("pong", 4), 4);
    ASSERT_TRUE(client->IsWaitingDataAvailable(1000));
    EXPECT_EQ(client->Read(in, 4), 4);
    EXPECT_EQ(std::memcmp(in, "pong", 4), 0);

    // Writing to a closed peer fails without a broken-pipe signal.
    served.Close();
    int result = 0;
    // The first write after the close can still succeed, because the peer's refusal comes back
    // later. The loop repeats until the error shows, up to 50 times.
    for (int i = 0; i < 50 && result >= 0; ++i) result = client->Write("x", 1);
    EXPECT_LT(result, 0);

    client->Release();
    listener->Release();
}

TEST_F(SocketTest, OnlyLoopbackAddressesAreTaken)
{
    QS::StreamSocket socket;
    EXPECT_FALSE(socket.Bind(QS::Address{8, 2, 0, 0x0A000001u}));
    EXPECT_FALSE(socket.mbBound);
    EXPECT_EQ(socket.GetLastError().mErrorType, SO_EADDRNOTAVAIL);
    EXPECT_FALSE(socket.Connect(QS::Address{8, 2, 80, 0xC0A80001u}));
    EXPECT_EQ(socket.GetLastError().mErrorType, SO_EADDRNOTAVAIL);

    QS::DatagramSocket datagram;
    // A datagram can name its target in the write itself, with no connect step before it, so the
    // loopback rule has to hold here as well.
    EXPECT_LT(datagram.Write("x", 1, QS::Address{8, 2, 9, 0x08080808u}), 0);

    // "Any" binds to loopback alone.
    QS::StreamSocket any;
    ASSERT_TRUE(any.Bind(QS::Address{8, 2, 0, 0}));
    SOSockAddr bound{};
    ASSERT_EQ(SOGetSockName(any.GetSocketId(), &bound), 0);
    EXPECT_EQ(bound.addr, 0x7F000001u);

    // An address this machine really has is refused all the same.
    ifaddrs* list = nullptr;
    ASSERT_EQ(getifaddrs(&list), 0);
    u32 own = 0;
    for (const ifaddrs* i = list; i != nullptr && own == 0; i = i->ifa_next) {
        // getifaddrs may list an interface without an address, so the null check has to come
        // before the family is read.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
        // Turned into host order so that the top byte is the first octet, which is 127 for
        // loopback.
        const u32 address = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        if ((address >> 24) != 127) own = address;
    }
    freeifaddrs(list);
    // A machine with nothing but loopback leaves `own` at 0, and this part is then skipped.
    if (own != 0) {
        QS::StreamSocket outside;
        EXPECT_FALSE(outside.Bind(QS::Address{8, 2, 0, own}));
        EXPECT_EQ(outside.GetLastError().mErrorType, SO_EADDRNOTAVAIL);
    }
}

TEST_F(SocketTest, SocketsAnswerTheirInterfaceIds)
{
    QS::Manager manager;
    auto* stream = static_cast<QS::StreamSocket*>(manager.CreateSocket(QS::kSocketTypeStream));
    auto* datagram = static_cast<QS::DatagramSocket*>(manager.CreateSocket(QS::kSocketTypeDatagram));
    ASSERT_TRUE(stream != nullptr && datagram != nullptr);
    // A socket has more than one base, and a cast to another base may change the address. The
    // pointers are therefore fixed as void* per base and compared exactly.
    void* const streamBase = static_cast<QS::ISocket*>(stream);
    void* const datagramBase = static_cast<QS::ISocket*>(datagram);
    const struct {
        QS::Socket* socket;
        unsigned int id;
        void* expected;
    } cases[] = {
        {stream, 0x23E12220, streamBase},
        {stream, 0x23E12230, streamBase},
        {stream, 0x23E12222, static_cast<QS::IStreamSocket*>(stream)},  // the secondary part
        {stream, 0x23E12232, streamBase},
        {stream, 0x23E12221, nullptr},
        {stream, 0x23E12231, nullptr},
        {datagram, 0x23E12220, datagramBase},
        {datagram, 0x23E12221, static_cast<QS::IDatagramSocket*>(datagram)},
        {datagram, 0x23E12231, datagramBase},
        {datagram, 0x23E12222, nullptr},
        {datagram, 0x12345678, nullptr},
    };
    // An id of the other kind of socket, or an unknown one, gives null.
    for (const auto& c : cases) EXPECT_EQ(c.socket->AsInterface(c.id), c.expected) << std::hex << c.id;
    // Shows that the secondary base really lies at another address, so the table can tell the two
    // apart.
    EXPECT_NE(static_cast<void*>(static_cast<QS::IStreamSocket*>(stream)), streamBase);

    // Creation counts as one reference, so this gives 2. The successful lookups above have added
    // none.
    EXPECT_EQ(stream->AddRef(), 2);
    EXPECT_EQ(stream->Release(), 1);
    EXPECT_EQ(stream->Release(), 0);  // freed through the package allocator
    EXPECT_EQ(datagram->Release(), 0);
}

TEST_F(SocketTest, OptionsReachTheSocket)
{
    QS::StreamSocket socket;
    bool on = false;
    EXPECT_TRUE(socket.SetReuseAddress(true));
    EXPECT_TRUE(socket.GetReuseAddress(on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(socket.SetSendDelay(true));
    EXPECT_TRUE(socket.GetSendDelay(on));
    EXPECT_TRUE(on);
    int seconds = 0;
    EXPECT_TRUE(socket.SetLinger(true, 3));
    EXPECT_TRUE(socket.GetLinger(on, seconds));
    EXPECT_TRUE(on);
    EXPECT_EQ(seconds, 3);
    int bytes = 0;
    EXPECT_TRUE(socket.SetReceiveBufferSize(8192));
    EXPECT_TRUE(socket.GetReceiveBufferSize(bytes));
    // At least the size asked for, since the system may grant a larger buffer.
    EXPECT_GE(bytes, 8192);

    // Starts as true so that the check after the failed call shows the getter wrote false.
    on = true;
    EXPECT_FALSE(socket.GetKeepAlive(on));
    EXPECT_FALSE(on);
    EXPECT_FALSE(socket.SetBroadcast(true));
    EXPECT_EQ(socket.GetLastError().mErrorType, QS::kETNoProtocolOption);
    // All ones is the read timeout of a socket on which none was set.
    EXPECT_EQ(socket.GetReadTimeout(), 0xFFFFFFFFu);
    socket.SetReadTimeout(250);
    EXPECT_EQ(socket.GetReadTimeout(), 250u);
}

TEST_F(SocketTest, DatagramsGoBetweenTwoLoopbackSockets)
{
    QS::DatagramSocket a, b;
    ASSERT_TRUE(a.Bind(QS::Address{8, 2, 0, 0x7F000001u}));
    ASSERT_TRUE(b.Bind(QS::Address{8, 2, 0, 0x7F000001u}));
    QS::Address at;
    ASSERT_TRUE(b.GetAddress(at));
    // The stored peer is the target for writes that give no address, as in the next line.
    a.SetPeerAddress(at);
    EXPECT_EQ(a.Write("hello", 5), 5);
    ASSERT_TRUE(b.IsWaitingDataAvailable(1000));
    char in[8] = {};
    QS::Address from;
    // Read also reports the sender, which is `a` on loopback.
    EXPECT_EQ(b.Read(in, sizeof(in), &from), 5);
    EXPECT_STREQ(in, "hello");
    EXPECT_EQ(from.sin_addr, 0x7F000001u);
    EXPECT_TRUE(a.SetNonBlocking(true));
    EXPECT_TRUE(a.GetNonBlocking());
}

}  // namespace

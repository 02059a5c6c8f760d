/*
 * Carries packets over one TCP socket of the console's SO library, connecting only to the local
 * machine. Initialize has to succeed before Connect, and Send and Recv then use the socket Connect
 * left in mSocket. Each packet is a 12-byte big-endian header, whose last word is the total size,
 * followed by the little-endian messages of MoskMsg. Receiving polls first, so a call with nothing
 * waiting returns at once, while a packet that has begun is waited for under a time limit.
 */
#include "devlink/link/MoskNet.h"

#include <cstdio>

#include "devlink/link/LinkClock.h"
#include "devlink/link/MoskCore.h"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "host/so/SO.h"

namespace Mosk {

namespace {

// An answer of "already" counts as success, so starting a library that is running is no error.
bool Succeeded(s32 result) { return result == SO_SUCCESS || result == SO_EALREADY; }

// The link's clock: a peer's time limits pass on the virtual clock too.
unsigned int Milliseconds() { return LinkMilliseconds(); }

// Highest byte first, the reverse of the message fields: 300 becomes 00 00 01 2C.
void BigEndian(unsigned char* out, unsigned int v)
{
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

unsigned int FromBigEndian(const unsigned char* in)
{
    // Each byte is made unsigned before the shift; as an int, a byte of 0x80 or more moved up by
    // 24 would not fit.
    return (unsigned(in[0]) << 24) | (unsigned(in[1]) << 16) | (unsigned(in[2]) << 8) | unsigned(in[3]);
}

}  // namespace

void* MoskNetAlloc(u32, s32 size)
{
    if (size < 1) return nullptr;
    return operator new(static_cast<size_t>(size), kMemCategory_Mosk, "MoskWiiNet", 0, 32, 0);
}

void MoskNetFree(u32, void* memory, s32 size)
{
    // The arguments after the pointer must match those in MoskNetAlloc, and the size test mirrors
    // its null answer for sizes below 1.
    if (memory != nullptr && size >= 1) operator delete(memory, kMemCategory_Mosk, "MoskWiiNet", 0, 32, 0);
}

bool MoskWiiNet::Initialize()
{
    if (!mInitialized) {
        const SOLibraryConfig config = {MoskNetAlloc, MoskNetFree};
        const s32 r = SOInit(&config);
        if (!Succeeded(r)) {
            OSReport("[Mosk] SOInit failed (%d)\n", r);
            return false;
        }
        mInitialized = true;
    }
    // A separate flag for this stage lets a retry after a failed SOStartup carry on here without
    // calling SOInit again.
    if (!mNetworkReady) {
        const s32 r = SOStartup();
        if (!Succeeded(r)) {
            OSReport("[Mosk] SOStartup failed (%d)\n", r);
            return false;
        }
        mNetworkReady = true;
    }
    // Opening a socket tests that the network can be used, on each call and not just the first. It
    // is closed at once so that none is lost.
    const s32 probe = SOSocket(SO_PF_INET, SO_SOCK_STREAM, 0);
    if (probe < 0) return false;
    SOClose(probe);
    return true;
}

void MoskWiiNet::UnInitialize()
{
    OSReport("[Mosk] Unloading SO library\n");
    s32 r = SOCleanup();
    if (!Succeeded(r)) OSReport("[Mosk] SOCleanup failed (%d)\n", r);
    r = SOFinish();
    if (!Succeeded(r)) OSReport("[Mosk] SOFinish failed (%d)\n", r);
    // Both flags are cleared even if a step failed, so the next Initialize goes through both
    // stages again.
    mInitialized = false;
    mNetworkReady = false;
}

bool MoskWiiNet::Connect(const char* address, int port)
{
    u32 host = 0;
    if (address == nullptr || SOInetAtoN(address, &host) == 0) {
        OSReport("[Mosk] Remote host IP address %s is invalid\n", address != nullptr ? address : "(null)");
        mConnected = false;
        return false;
    }
    // The tool runs on this machine: no other peer is ever connected to.
    if ((host >> 24) != 127) {
        // The first octet sits in the top byte of host, so the whole loopback range passes.
        // Refusing before SOSocket leaves nothing to close.
        OSReport("[Mosk] Remote host %s is not on this machine: refused\n", address);
        mConnected = false;
        return false;
    }
    OSReport("[Mosk] Connecting to remote host...\n");
    mSocket = SOSocket(SO_PF_INET, SO_SOCK_STREAM, 0);
    if (mSocket < 0) {
        OSReport("[Mosk] Socket error (%d)\n", mSocket);
        // Any negative value means no socket; Disconnect tests for that before closing.
        mSocket = -8;
        mConnected = false;
        return false;
    }
    // The port is cut to 16 bits, so 65537 would become 1; callers must pass a value that fits.
    SOSockAddrIn to = {sizeof(SOSockAddrIn), SO_AF_INET, static_cast<u16>(port), host};
    const s32 r = SOConnect(mSocket, &to);
    // Stricter than Succeeded: here "already" does not count as a connection.
    if (r != SO_SUCCESS) {
        OSReport("[Mosk] ERROR(%d): Connect failed\n", r);
        SOClose(mSocket);
        mSocket = -8;
        mConnected = false;
        return false;
    }
    OSReport("[Mosk] Connected\n");
    mConnected = true;
    return true;
}

bool MoskWiiNet::Disconnect()
{
    mConnected = false;
    OSReport("[Mosk] Disconnecting...");
    bool ok = true;
    s32 r = SOShutdown(mSocket, SO_SHUT_RDWR);
    // A failed shutdown is logged but does not change the answer, which depends on the close
    // alone.
    if (!Succeeded(r)) OSReport("[Mosk] SOShutdown failed (%d)\n", r);
    if (mSocket >= 0) {
        r = SOClose(mSocket);
        if (!Succeeded(r)) {
            OSReport("[Mosk] SOClose failed (%d)\n", r);
            ok = false;
        }
        // Forgotten even if the close failed, so a later call cannot close the same number twice.
        mSocket = -8;
    }
    OSReport(ok ? " Done\n" : "[Mosk] Can't gracefully close connection\n");
    return ok;
}

bool MoskWiiNet::Send(MoskMsgWriter* writer)
{
    // Uses the bytes InitWriter kept free, so header and data go out as one block. With 100 bytes
    // of messages, total is 112. The writer is not emptied here; that is left to the caller.
    unsigned char* packet = reinterpret_cast<unsigned char*>(writer->GetDataWriteBuffer()) - kPacketHeaderSize;
    const int total = writer->WriteBufferConsumed() + kPacketHeaderSize;
    BigEndian(packet, 0);
    BigEndian(packet + 4, 0);
    BigEndian(packet + 8, static_cast<unsigned int>(total));
    int sent = 0;
    while (sent < total) {
        // The socket may take fewer bytes than offered, so the loop continues from where it
        // stopped.
        const s32 r = SOSend(mSocket, packet + sent, total - sent, 0);
        // After a crash the server is given time to take the last messages.
        if (MoskCore::IsCrashed()) {
            const unsigned int start = Milliseconds();
            // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 5 is 21
            // ms.
            while (Milliseconds() - start < 20) {
            }
        }
        if (r < 0) {
            OSReport("\n[Mosk] Send error %d\n", r);
            return false;
        }
        sent += r;
    }
    return true;
}

// Answers 0 when nothing is waiting, `count` when all bytes came and -1 on failure, never a
// partial number.
int MoskWiiNet::Read(void* buffer, int count)
{
    SOPollFD poll = {mSocket, SO_POLLRDNORM, 0};
    if (SOPoll(&poll, 1, 0) <= 0) return 0;
    const unsigned int start = Milliseconds();
    int got = 0;
    while (got < count) {
        // A peer that stops mid-packet: wait for the rest no longer than the limit.
        const unsigned int spent = Milliseconds() - start;
        // Tested before the subtraction below, which would wrap to a huge wait if spent were above
        // the limit.
        if (spent > static_cast<unsigned int>(kReadTimeLimitMs)) return -1;
        poll.revents = 0;
        // A timeout or a poll error goes round again, and the test above ends the loop once the
        // limit has passed.
        if (SOPoll(&poll, 1, OSMillisecondsToTicks(kReadTimeLimitMs - spent)) <= 0) continue;
        const s32 r = SORecv(mSocket, static_cast<char*>(buffer) + got, count - got, 0);
        if (r <= 0) return -1;  // an error, or the server closed the connection
        got += r;
    }
    return count;
}

int MoskWiiNet::ReadTovrelHeader()
{
    unsigned char bytes[kPacketHeaderSize];
    const int r = Read(bytes, kPacketHeaderSize);
    if (r != kPacketHeaderSize) return r < 0 ? -1 : 0;
    // Only the last word is used. A size above 0x7FFFFFFF turns negative, and Recv then fails.
    return static_cast<int>(FromBigEndian(bytes + 8));
}

bool MoskWiiNet::Recv(MoskMsgReader* reader)
{
    const int total = ReadTovrelHeader();
    // No packet is a normal result: the reader keeps its state, so true does not mean new data.
    if (total == 0) return true;
    if (total < 0) return false;
    // A packet must hold its header and fit the receive buffer.
    if (total < kPacketHeaderSize || total - kPacketHeaderSize > reader->GetReadBufferSize()) {
        // With a read buffer of 1024 bytes, totals from 12 to 1036 are accepted. The check must
        // come before the body is read, since the size comes from the other end.
        OSReport("[Mosk] Packet of %d bytes refused\n", total);
        return false;
    }
    const int count = total - kPacketHeaderSize;
    if (count == 0) return true;
    if (Read(reader->GetReadBuffer(), count) != count) return false;
    reader->LoadData(count);
    return true;
}

const char* MoskWiiNet::GetMac()
{
    u8 mac[6] = {};
    s32 r = NETGetWirelessMacAddress(mac);
    // Up to four attempts in all. The text is twelve hex digits without separators, kept in a
    // member that the next call overwrites.
    for (int retry = 0; r != SO_SUCCESS && retry < 3; ++retry) r = NETGetWirelessMacAddress(mac);
    std::snprintf(mMacStr, sizeof(mMacStr), "%02x%02x%02x%02x%02x%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    OSReport("[Mosk] My MAC is %s\n", mMacStr);
    return mMacStr;
}

const char* MoskWiiNet::GetLocalIpAddress()
{
    // Emptied first, so a host id of 0 gives an empty string and not the address from an earlier
    // call.
    mIpAddress[0] = 0;
    const u32 address = SOGetHostID();
    if (address != 0) {
        std::snprintf(mIpAddress, sizeof(mIpAddress), "%s", SOInetNtoA(address));
        OSReport("[Mosk] My IP is %s\n", mIpAddress);
    }
    return mIpAddress;
}

}  // namespace Mosk

// The socket layer over the console's socket library.
#include "devlink/sockets/QxSockets.h"

#include <cstdio>
#include <new>
#include "core/memory/MemoryOperators.h"

#include "core/Korb.hpp"
#include "host/os/OSInterrupt.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"

namespace Qx {
namespace Sockets {

SOLibraryConfig gSOConfig = {nullptr, nullptr};
bool gSocketSystemInitialized = false;

namespace {

// Retries a call until `done` or the OS time (and a count of tries, should
// the clock stand still) runs out; false when it ran out.
template <typename Try>
bool RetryFor(int ms, int tries, Try attempt)
{
    const OSTime deadline = OSGetTime() + OSMillisecondsToTicks(ms);
    for (int i = 0; i < tries; ++i) {
        if (attempt()) return true;
        if (OSGetTime() >= deadline) return false;
        OSYieldThread();
    }
    return false;
}

Address MakeAddress(unsigned int ip, unsigned short port)
{
    Address a;
    a.len = sizeof(Address);
    a.sa_family = SO_AF_INET;
    a.sin_port = port;
    a.sin_addr = ip;
    return a;
}

const SOSockAddr* AsSO(const Address& a) { return reinterpret_cast<const SOSockAddr*>(&a); }
SOSockAddr* AsSO(Address& a) { return reinterpret_cast<SOSockAddr*>(&a); }

// Starts the library at program start (nothing yet: no allocation pair is
// installed) and stops it at program end.
struct AutoSocketSystemInit {
    AutoSocketSystemInit() { SocketSystemInit(); }
    ~AutoSocketSystemInit() { SocketSystemShutdown(); }
} gAutoSocketSystemInit;

}  // namespace

void SocketSystemInit()
{
    if (gSocketSystemInitialized || gSOConfig.alloc == nullptr) return;
    s32 result = SO_EINVAL;
    RetryFor(1000, IPAddress::kAddressTries, [&] {
        result = SOInit(&gSOConfig);
        return result == 0 || result == kETAlready;
    });
    if (result == 0 && SOStartup() == 0) gSocketSystemInitialized = true;
}

void SocketSystemShutdown()
{
    if (!gSocketSystemInitialized) return;
    gSocketSystemInitialized = false;
    SOCleanup();
}

bool IPAddress::GetCurrentMachineAddress(Address& address, unsigned long timeout, int)
{
    if (timeout == 0xFFFFFFFFul) timeout = 0;
    if (timeout != 0) return false;
    unsigned int id = 0;
    // A machine without an address answers false rather than wait for ever.
    if (!RetryFor(kAddressWaitMs, kAddressTries, [&] { return (id = SOGetHostID()) != 0; })) return false;
    address.sin_addr = id;
    return id != 0xFFFFFFFFu;
}

int IPAddress::ConvertAddressToString(unsigned long ip, char* text, bool dotted)
{
    if (text == nullptr) return 0;
    if (dotted) return bSPrintf(text, "%s", SOInetNtoA(static_cast<u32>(ip)));
    return bSPrintf(text, "%u", static_cast<unsigned int>(ip));
}

const char* Error::GetString(char* buffer, unsigned int size)
{
    if (buffer == nullptr) {
        buffer = mErrorString;
        size = sizeof(mErrorString);
    }
    if (size > 31) bSNPrintf(buffer, static_cast<int>(size), "(%d) Socket error.", static_cast<int>(mErrorType));
    return buffer;
}

bool Manager::Init()
{
    if (!mbInitialized) mbInitialized = gSocketSystemInitialized;
    return mbInitialized;
}

bool Manager::Shutdown()
{
    mbInitialized = false;
    return true;
}

bool Manager::IsNetworkConnected(const char*, bool)
{
    const s32 status = NCDGetLinkStatus();
    return status == NCD_LINKSTATUS_WORKING || status == NCD_LINKSTATUS_WIRED;
}

void* CoreAllocatorDefault::Alloc(size_t size, const char* name, unsigned int flags)
{
    return Alloc(size, name, flags, 0, 0);
}

void* CoreAllocatorDefault::Alloc(size_t size, const char* name, unsigned int, unsigned int, unsigned int)
{
    return operator new[](size, kMemCategory_Debug, name != nullptr ? name : "Qx::Sockets", 0);
}

void CoreAllocatorDefault::Free(void* block, size_t) { operator delete[](block); }

Qx::Allocator::ICoreAllocator* GetAllocator()
{
    static CoreAllocatorDefault allocator;
    return &allocator;
}

namespace {
template <typename T>
Socket* MakeSocket(const char* name)
{
    void* memory = GetAllocator()->Alloc(sizeof(T), name, 0);
    return memory != nullptr ? new (memory) T() : nullptr;
}
}  // namespace

Socket* Manager::CreateSocket(SocketType type)
{
    Socket* socket = nullptr;
    if (type == kSocketTypeDatagram) socket = MakeSocket<DatagramSocket>("Qx::Sockets::DatagramSocket");
    else if (type == kSocketTypeStream) socket = MakeSocket<StreamSocket>("Qx::Sockets::StreamSocket");
    if (socket != nullptr) socket->AddRef();
    return socket;
}

Socket::Socket(int type) : mAddress(MakeAddress(0, 0)), mPeerAddress(MakeAddress(0, 0)), mnType(type) {}

Socket::~Socket()
{
    if (!mbSaveSocket) Socket::Close();
}

int Socket::AddRef()
{
    const BOOL level = OSDisableInterrupts();
    const int count = ++mRefCount;
    OSRestoreInterrupts(level);
    return count;
}

int Socket::Release()
{
    const BOOL level = OSDisableInterrupts();
    const int count = --mRefCount;
    OSRestoreInterrupts(level);
    if (count == 0) {
        // Made through the package allocator by the manager.
        this->~Socket();
        GetAllocator()->Free(this, 0);
    }
    return count;
}

void* Socket::AsInterface(unsigned int id)
{
    return id == kIIDSocket || id == kIIDSocketAlt ? static_cast<ISocket*>(this) : nullptr;
}

void* StreamSocket::AsInterface(unsigned int id)
{
    if (id == kIIDStreamSocket) return static_cast<IStreamSocket*>(this);
    if (id == kIIDStreamSocketAlt) return static_cast<ISocket*>(this);
    return Socket::AsInterface(id);
}

void* DatagramSocket::AsInterface(unsigned int id)
{
    if (id == kIIDDatagramSocket) return static_cast<IDatagramSocket*>(this);
    if (id == kIIDDatagramSocketAlt) return static_cast<ISocket*>(this);
    return Socket::AsInterface(id);
}

void Socket::DoError(int code, const char* context)
{
    mLastError.mErrorType = static_cast<ErrorType>(code);
    if (context != nullptr && code != kETWouldBlock && code != kETInProgress)
        OSReport("Socket: %s: %s\n", context, mLastError.GetString());
}

bool Socket::Create()
{
    if (mSocketId >= 0) return true;
    const s32 id = SOSocket(mnAddressFamily, mnType, mnProtocol);
    if (id < 0) {
        DoError(id, "Create");
        return false;
    }
    mSocketId = id;
    mbInitialized = true;
    return true;
}

bool Socket::Bind(const Address& address)
{
    mAddress = address;
    const s32 r = Create() ? SOBind(mSocketId, AsSO(mAddress)) : SO_EBADF;
    mbBound = r == 0;
    if (r != 0) DoError(r, "Bind");
    return mbBound;
}

bool Socket::Shutdown(int mode)
{
    if (mSocketId < 0) return false;
    const s32 r = SOShutdown(mSocketId, mode);
    if (r != 0) DoError(r, "Shutdown");
    return r == 0;
}

bool Socket::Close()
{
    mbBound = false;
    if (mSocketId < 0) return true;
    const s32 r = SOClose(mSocketId);
    mSocketId = -1;
    if (r != 0) DoError(r, "Close");
    return r == 0;
}

void Socket::SetStyle(int family, int type, int protocol)
{
    mnAddressFamily = family;
    mnType = type;
    mnProtocol = protocol;
}

bool Socket::GetAddress(Address& address)
{
    const s32 r = mSocketId >= 0 ? SOGetSockName(mSocketId, AsSO(address)) : SO_EBADF;
    if (r != 0) {
        DoError(r, "GetAddress");
        return false;
    }
    if (address.sin_addr == 0) {
        // The machine's own address, found once.
        static Address own = MakeAddress(0, 0);
        if (own.sin_addr == 0) IPAddress::GetCurrentMachineAddress(own, 0, SO_AF_INET);
        address.sin_addr = own.sin_addr;
    }
    return true;
}

bool Socket::SetAddress(const Address& address)
{
    if (mbBound) return false;
    mAddress = address;
    return true;
}

bool Socket::GetPeerAddress(Address& address)
{
    const s32 r = mSocketId >= 0 ? SOGetPeerName(mSocketId, AsSO(address)) : SO_EBADF;
    if (r != 0) DoError(r, nullptr);
    return r == 0;
}

bool Socket::IsConnected()
{
    Address peer;
    return mSocketId >= 0 && SOGetPeerName(mSocketId, AsSO(peer)) == 0;
}

int Socket::Poll(short events, unsigned int ms)
{
    if (mSocketId < 0) return 0;
    SOPollFD fd = {mSocketId, events, 0};
    const s32 r = SOPoll(&fd, 1, OSMillisecondsToTicks(static_cast<s64>(ms)));
    if (r < 0) {
        DoError(r, "Poll");
        return 0;
    }
    return r == 0 ? 0 : fd.revents;
}

bool Socket::IsWaitingDataAvailable(unsigned int ms) { return (Poll(SO_POLLRDNORM, ms) & SO_POLLRDNORM) != 0; }
bool Socket::IsWritable(unsigned int ms) { return (Poll(SO_POLLWRNORM, ms) & SO_POLLWRNORM) != 0; }

int Socket::IsReadableAndOrWritable(int type, unsigned int ms)
{
    const short events = static_cast<short>(((type & 1) ? SO_POLLRDNORM : 0) | ((type & 2) ? SO_POLLWRNORM : 0));
    const int ready = Poll(events, ms);
    return ((ready & SO_POLLRDNORM) ? 1 : 0) | ((ready & SO_POLLWRNORM) ? 2 : 0);
}

bool Socket::GetNonBlocking()
{
    if (mSocketId < 0) return mbNonBlocking;
    const s32 flags = SOFcntl(mSocketId, SO_F_GETFL, 0);
    return flags >= 0 && (flags & SO_O_NONBLOCK) != 0;
}

bool Socket::SetNonBlocking(bool on)
{
    if (!Create()) return false;
    const s32 r = SOFcntl(mSocketId, SO_F_SETFL, on ? SO_O_NONBLOCK : 0);
    if (r < 0) {
        DoError(r, "SetNonBlocking");
        return false;
    }
    mbNonBlocking = on;
    return true;
}

int Socket::GetWaitingDataSize(unsigned int ms)
{
    if (!IsWaitingDataAvailable(ms)) return 0;
    char peek[1024];
    const s32 n = SORecv(mSocketId, peek, sizeof(peek), SO_MSG_PEEK | SO_MSG_DONTWAIT);
    return n > 0 ? n : 0;
}

bool Socket::GetIntOption(int level, int option, int& value)
{
    s32 length = sizeof(value);
    const s32 r = Create() ? SOGetSockOpt(mSocketId, level, option, &value, &length) : SO_EBADF;
    if (r != 0) DoError(r, "GetOption");
    return r == 0;
}

bool Socket::GetFlagOption(int level, int option, bool& on)
{
    int value = 0;
    const bool ok = GetIntOption(level, option, value);
    on = ok && value != 0;
    return ok;
}

bool Socket::SetIntOption(int level, int option, int value)
{
    const s32 r = Create() ? SOSetSockOpt(mSocketId, level, option, &value, sizeof(value)) : SO_EBADF;
    if (r != 0) DoError(r, "SetOption");
    return r == 0;
}

namespace {
// The library's linger record.
struct SOLinger {
    s32 onoff;
    s32 seconds;
};
}  // namespace

bool Socket::GetLinger(bool& on, int& seconds)
{
    SOLinger linger = {0, 0};
    s32 length = sizeof(linger);
    const s32 r = Create() ? SOGetSockOpt(mSocketId, SO_SOL_SOCKET, SO_SO_LINGER, &linger, &length) : SO_EBADF;
    if (r != 0) DoError(r, "GetLinger");
    on = r == 0 && linger.onoff != 0;
    seconds = linger.seconds;
    return r == 0;
}

bool Socket::SetLinger(bool on, int seconds)
{
    const SOLinger linger = {on ? 1 : 0, seconds};
    const s32 r = Create() ? SOSetSockOpt(mSocketId, SO_SOL_SOCKET, SO_SO_LINGER, &linger, sizeof(linger)) : SO_EBADF;
    if (r != 0) DoError(r, "SetLinger");
    return r == 0;
}

int StreamSocket::Read(void* buffer, int length, int flags)
{
    if (length <= 0) return 0;
    const s32 n = SORecv(mSocketId, buffer, length, flags);
    if (n < 0) DoError(n, "Read");
    return n;
}

int StreamSocket::Write(const void* buffer, int length, int flags)
{
    if (length <= 0) return 0;
    const s32 n = SOSend(mSocketId, buffer, length, flags);
    if (n < 0) DoError(n, "Write");
    return n;
}

bool StreamSocket::StartListen(int backlog)
{
    const s32 r = Create() ? SOListen(mSocketId, backlog) : SO_EBADF;
    if (r != 0) {
        DoError(r, "StartListen");
        Close();
        return false;
    }
    mConnectStatus = kCSListening;
    return true;
}

bool StreamSocket::StopListen() { return mSocketId < 0 || Close(); }

bool StreamSocket::Connect(const Address& peer)
{
    mPeerAddress = peer;
    return Connect();
}

bool StreamSocket::Connect()
{
    const s32 r = Create() ? SOConnect(mSocketId, AsSO(mPeerAddress)) : SO_EBADF;
    if (r != 0) {
        DoError(r, "Connect");
        return false;
    }
    mConnectStatus = kCSConnected;
    return true;
}

ConnectStatus StreamSocket::GetConnectStatus()
{
    if (mSocketId < 0) return kCSNotConnected;
    SOPollFD fd = {mSocketId, static_cast<s16>(SO_POLLRDNORM | SO_POLLWRNORM), 0};
    const s32 r = SOPoll(&fd, 1, 0);
    return r < 0 || (fd.revents & (SO_POLLERR | SO_POLLNVAL)) != 0 ? kCSNotConnected : kCSConnected;
}

int StreamSocket::Accept(StreamSocket* accepted)
{
    Address peer = MakeAddress(0, 0);
    const s32 id = SOAccept(mSocketId, AsSO(peer));
    if (id < 0) {
        DoError(id, "Accept");
        return id;
    }
    if (accepted != nullptr) {
        accepted->Close();
        accepted->mSocketId = id;
        accepted->mPeerAddress = peer;
        accepted->mConnectStatus = kCSConnected;
        accepted->SetStyle(mnAddressFamily, mnType, mnProtocol);
        accepted->mbInitialized = true;
    }
    return id;
}

bool StreamSocket::Close()
{
    mConnectStatus = kCSNotConnected;
    return Socket::Close();
}

int DatagramSocket::Read(void* buffer, int length, Address* from)
{
    Address peer = MakeAddress(0, 0);
    const s32 n = SORecvFrom(mSocketId, buffer, length, 0, AsSO(peer));
    if (n < 0) DoError(n, "Read");
    if (n >= 0 && from != nullptr) *from = peer;
    return n;
}

int DatagramSocket::Write(const void* buffer, int length, const Address& to)
{
    const s32 r = Create() ? SOSendTo(mSocketId, buffer, length, 0, AsSO(to)) : SO_EBADF;
    if (r < 0) DoError(r, "Write");
    return r;
}

}  // namespace Sockets
}  // namespace Qx

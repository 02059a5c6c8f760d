// The socket layer over the console's socket library: shared configuration,
// addresses, errors, a manager and reference-counted stream and datagram
// sockets. The game uses the manager, the address helpers and the shared
// configuration; the rest serves tools.
#pragma once

#include <cstddef>

#include "core/qx/QxAllocator.h"
#include "host/so/SO.h"

namespace Qx {
namespace Sockets {

// The socket library's configuration; its allocation pair is installed by
// the network core before the library starts.
extern SOLibraryConfig gSOConfig;
extern bool gSocketSystemInitialized;

// Starts the library when an allocation pair is installed: SOInit is retried
// until it answers 0 or "already", for at most one second, then SOStartup.
void SocketSystemInit();
void SocketSystemShutdown();

struct Address {
    unsigned char len;        // 8
    unsigned char sa_family;  // 2 for IPv4
    unsigned short sin_port;
    unsigned int sin_addr;
};
static_assert(sizeof(Address) == 8);

class IPAddress : public Address {
public:
    // Only a timeout of 0 (or 0xFFFFFFFF, taken as 0) asks the library; the
    // wait for an address is bounded, after which the answer is false.
    static bool GetCurrentMachineAddress(Address& address, unsigned long timeout, int family);
    // Dotted decimal, or the number in decimal; the text's length.
    static int ConvertAddressToString(unsigned long ip, char* text, bool dotted);
    // The tries and OS time the address is waited for.
    static constexpr int kAddressTries = 100000;
    static constexpr int kAddressWaitMs = 1000;
};

enum ErrorType {
    kETNone = 0,
    kETWouldBlock = -6,
    kETAlready = -7,
    kETInProgress = -26,
    kETNoProtocolOption = -51,
};

class Error {
public:
    // "(%d) Socket error." into the buffer, or into mErrorString without one.
    const char* GetString(char* buffer = nullptr, unsigned int size = 0);
    ErrorType mErrorType = kETNone;
    char mErrorString[32] = {};
};

enum SocketType { kSocketTypeUnknown = 0, kSocketTypeRaw = 1, kSocketTypeDatagram = 2, kSocketTypeStream = 3 };
enum ConnectStatus {
    kCSNotConnected = 0,
    kCSConnectPending = 1,
    kCSConnected = 2,
    kCSListening = 3,
    kCSShuttingDown = 4,
};

class Socket;

// The package's own allocator: sockets are made and freed through it.
class CoreAllocatorDefault : public Qx::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char* name, unsigned int flags) override;
    void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int align, unsigned int alignOffset) override;
    void Free(void* block, size_t size) override;
};
Qx::Allocator::ICoreAllocator* GetAllocator();

// Interface ids a socket answers: any socket, datagram and stream sockets.
enum : unsigned int {
    kIIDSocket = 0x23E12220,
    kIIDSocketAlt = 0x23E12230,
    kIIDDatagramSocket = 0x23E12221,
    kIIDDatagramSocketAlt = 0x23E12231,
    kIIDStreamSocket = 0x23E12222,
    kIIDStreamSocketAlt = 0x23E12232,
};

class ISocket {
public:
    virtual int AddRef() = 0;
    // Destroys the socket at the last reference.
    virtual int Release() = 0;
    // The socket as the interface of that id; null when it offers none.
    virtual void* AsInterface(unsigned int id) = 0;

protected:
    ~ISocket() = default;
};

class IStreamSocket {
public:
    // Bytes moved, 0 for a length of 0 or less, negative on failure.
    virtual int Read(void* buffer, int length, int flags) = 0;
    virtual int Write(const void* buffer, int length, int flags) = 0;

protected:
    ~IStreamSocket() = default;
};

class IDatagramSocket {
public:
    virtual int Read(void* buffer, int length, Address* from) = 0;
    virtual int Write(const void* buffer, int length, const Address& to) = 0;

protected:
    ~IDatagramSocket() = default;
};

class Manager {
public:
    Manager() = default;
    virtual ~Manager() { Shutdown(); }
    virtual bool Init();
    virtual bool Shutdown();
    virtual int GetMaxSockets() { return 64; }
    virtual int GetLastError() { return mnLastError; }
    // True when the link status is working or wired.
    virtual bool IsNetworkConnected(const char* name, bool wait);
    // A new datagram or stream socket holding one reference; null for other types.
    virtual Socket* CreateSocket(SocketType type);

    unsigned int mnRefCount = 0;
    int mnLastError = 0;
    bool mbInitialized = false;
};

class Socket : public ISocket {
public:
    Socket(int type);
    virtual ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int AddRef() override;
    int Release() override;
    void* AsInterface(unsigned int id) override;

    bool Create();
    bool Bind(const Address& address);
    bool Bind() { return Bind(mAddress); }
    bool Shutdown(int mode);
    virtual bool Close();
    void SetStyle(int family, int type, int protocol);
    // A zero address reads as the machine's own.
    bool GetAddress(Address& address);
    bool SetAddress(const Address& address);
    bool GetPeerAddress(Address& address);
    void SetPeerAddress(const Address& address) { mPeerAddress = address; }
    bool IsConnected();
    bool IsWaitingDataAvailable(unsigned int ms);
    bool IsWritable(unsigned int ms);
    // Bit 1 readable, bit 2 writable.
    int IsReadableAndOrWritable(int type, unsigned int ms);
    bool GetNonBlocking();
    bool SetNonBlocking(bool on);
    // Bytes waiting to be read once data arrives within `ms`; 0 when none.
    int GetWaitingDataSize(unsigned int ms);

    // Options of the socket level and the send delay of the stream protocol.
    bool GetLinger(bool& on, int& seconds);
    bool SetLinger(bool on, int seconds);
    bool GetReceiveBufferSize(int& bytes) { return GetIntOption(SO_SOL_SOCKET, SO_SO_RCVBUF, bytes); }
    bool SetReceiveBufferSize(int bytes) { return SetIntOption(SO_SOL_SOCKET, SO_SO_RCVBUF, bytes); }
    bool GetSendBufferSize(int& bytes) { return GetIntOption(SO_SOL_SOCKET, SO_SO_SNDBUF, bytes); }
    bool SetSendBufferSize(int bytes) { return SetIntOption(SO_SOL_SOCKET, SO_SO_SNDBUF, bytes); }
    bool GetReuseAddress(bool& on) { return GetFlagOption(SO_SOL_SOCKET, SO_SO_REUSEADDR, on); }
    bool SetReuseAddress(bool on) { return SetIntOption(SO_SOL_SOCKET, SO_SO_REUSEADDR, on ? 1 : 0); }
    bool GetOutOfBandInline(bool& on) { return GetFlagOption(SO_SOL_SOCKET, SO_SO_OOBINLINE, on); }
    bool SetOutOfBandInline(bool on) { return SetIntOption(SO_SOL_SOCKET, SO_SO_OOBINLINE, on ? 1 : 0); }
    bool GetSendDelay(bool& noDelay) { return GetFlagOption(SO_IPPROTO_TCP, SO_TCP_NODELAY, noDelay); }
    bool SetSendDelay(bool noDelay) { return SetIntOption(SO_IPPROTO_TCP, SO_TCP_NODELAY, noDelay ? 1 : 0); }
    // Not offered by the library: reads as off, and setting it is an error.
    bool GetBroadcast(bool& on) { return NotOffered(on); }
    bool SetBroadcast(bool) { return RefuseOption(); }
    bool GetDebug(bool& on) { return NotOffered(on); }
    bool SetDebug(bool) { return RefuseOption(); }
    bool GetDontRoute(bool& on) { return NotOffered(on); }
    bool SetDontRoute(bool) { return RefuseOption(); }
    bool GetKeepAlive(bool& on) { return NotOffered(on); }
    bool SetKeepAlive(bool) { return RefuseOption(); }
    // Kept only.
    void SetReadTimeout(unsigned int ms) { mnReadTimeoutMS = ms; }
    void SetWriteTimeout(unsigned int ms) { mnWriteTimeoutMS = ms; }
    unsigned int GetReadTimeout() const { return mnReadTimeoutMS; }
    unsigned int GetWriteTimeout() const { return mnWriteTimeoutMS; }
    const Error& GetLastError() const { return mLastError; }
    int GetSocketId() const { return mSocketId; }
    void SetSaveSocket(bool save) { mbSaveSocket = save; }
    void* GetUserData() const { return mpUserData; }
    void SetUserData(void* data) { mpUserData = data; }
    // Records the code; reports it with the context unless it only means "not yet".
    void DoError(int code, const char* context);

    int mRefCount = 0;
    int mSocketId = -1;
    Address mAddress;
    Address mPeerAddress;
    int mnAddressFamily = SO_AF_INET;
    int mnType;
    int mnProtocol = 0;
    Error mLastError;
    void* mpUserData = nullptr;
    bool mbInitialized = false;
    bool mbBound = false;
    bool mbSaveSocket = false;
    bool mbNonBlocking = false;
    unsigned int mnReadTimeoutMS = 0xFFFFFFFFu;
    unsigned int mnWriteTimeoutMS = 0xFFFFFFFFu;

protected:
    int Poll(short events, unsigned int ms);
    bool GetIntOption(int level, int option, int& value);
    bool GetFlagOption(int level, int option, bool& on);
    bool SetIntOption(int level, int option, int value);
    static bool NotOffered(bool& on)
    {
        on = false;
        return false;
    }
    bool RefuseOption()
    {
        DoError(kETNoProtocolOption, nullptr);
        return false;
    }
};

class StreamSocket : public Socket, public IStreamSocket {
public:
    StreamSocket() : Socket(SO_SOCK_STREAM) {}
    // Bytes moved, 0 for a length of 0 or less, negative on failure.
    int Read(void* buffer, int length, int flags = 0) override;
    int Write(const void* buffer, int length, int flags = 0) override;
    void* AsInterface(unsigned int id) override;
    bool StartListen(int backlog);
    bool StopListen();
    bool Connect();
    bool Connect(const Address& peer);
    ConnectStatus GetConnectStatus();
    bool IsConnectionAvailable(unsigned int ms) { return IsWaitingDataAvailable(ms); }
    // The new connection's id; with a socket given, that socket takes it over.
    int Accept(StreamSocket* accepted);
    bool Close() override;

    ConnectStatus mConnectStatus = kCSNotConnected;
};

class DatagramSocket : public Socket, public IDatagramSocket {
public:
    DatagramSocket() : Socket(SO_SOCK_DGRAM) {}
    int Read(void* buffer, int length, Address* from) override;
    int Write(const void* buffer, int length, const Address& to) override;
    void* AsInterface(unsigned int id) override;
    int Write(const void* buffer, int length) { return Write(buffer, length, mPeerAddress); }
};

}  // namespace Sockets
}  // namespace Qx

// The console's socket library over BSD sockets, loopback only.
#include "host/so/SO.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Setup climbs two steps and comes down in reverse: SOInit sets gInited, SOStartup then sets
// gStarted, SOCleanup clears gStarted and SOFinish clears gInited. Each step uses exchange, so of
// two threads making the same call at once only one sees the flag change and gets SO_SUCCESS.
std::atomic<bool> gInited{false};
std::atomic<bool> gStarted{false};
std::atomic<s32> gInitResult{0};
std::atomic<bool> gHostIDOverride{false};
std::atomic<u32> gHostID{0};

s32 FromErrno(int error)
{
    // Host error numbers differ from the console's, so they are mapped by name; one without a case
    // comes back as SO_EINVAL. EAGAIN gives SO_EWOULDBLOCK, the same value as SO_EAGAIN (-6).
    switch (error) {
    case EACCES: case EPERM: return SO_EACCES;
    case EADDRINUSE: return SO_EADDRINUSE;
    case EADDRNOTAVAIL: return SO_EADDRNOTAVAIL;
    case EAFNOSUPPORT: case EPROTONOSUPPORT: return SO_EAFNOSUPPORT;
    case EAGAIN: return SO_EWOULDBLOCK;
    case EALREADY: return SO_EALREADY;
    case EBADF: case ENOTSOCK: return SO_EBADF;
    case ECONNREFUSED: return SO_ECONNREFUSED;
    case ECONNRESET: return SO_ECONNRESET;
    case EINPROGRESS: return SO_EINPROGRESS;
    case EISCONN: return SO_EISCONN;
    case ENOBUFS: return SO_ENOBUFS;
    case ENOMEM: return SO_ENOMEM;
    case ENOPROTOOPT: return SO_ENOPROTOOPT;
    case ENOTCONN: return SO_ENOTCONN;
    case EPIPE: return SO_EPIPE;
    case ETIMEDOUT: return SO_ETIMEDOUT;
    default: return SO_EINVAL;
    }
}

// errno holds the right error only if nothing else runs between the failing call and this one, so
// callers pass the host result straight in or do further work only on success.
s32 Result(long r) { return r < 0 ? FromErrno(errno) : static_cast<s32>(r); }

// Expects the address as a plain number, before htonl: 0x7F000001 >> 24 is 127, so all of
// 127.x.x.x passes.
bool IsLoopback(u32 address) { return (address >> 24) == 127; }

// The host address of a console address; false for a malformed one.
bool ToHost(const SOSockAddr* in, sockaddr_in& out)
{
    // Callers rely on the null check here: they read address->addr only after ToHost has returned
    // true. The len field is not looked at.
    if (in == nullptr || in->family != SO_AF_INET) return false;
    std::memset(&out, 0, sizeof(out));
    out.sin_family = AF_INET;
    out.sin_port = htons(in->port);
    out.sin_addr.s_addr = htonl(in->addr);
    return true;
}

void FromHost(const sockaddr_in& in, SOSockAddr* out)
{
    // A caller that does not want the address may pass null.
    if (out == nullptr) return;
    out->len = sizeof(SOSockAddrIn);
    out->family = SO_AF_INET;
    out->port = ntohs(in.sin_port);
    out->addr = ntohl(in.sin_addr.s_addr);
}

bool Ready() { return gStarted.load(); }

}  // namespace

s32 SOInit(const SOLibraryConfig* config)
{
    if (config == nullptr || config->alloc == nullptr || config->free == nullptr) return SO_EINVAL;
    // Tested before gInited is touched, so a forced failure leaves the library as it was and a
    // later SOInit can still succeed.
    if (gInitResult.load() != 0) return gInitResult.load();
    if (gInited.exchange(true)) return SO_EALREADY;
    return SO_SUCCESS;
}

s32 SOStartup()
{
    if (!gInited.load()) return SO_ENOTINIT;
    if (gStarted.exchange(true)) return SO_EALREADY;
    return SO_SUCCESS;
}

s32 SOCleanup()
{
    // gInited stays set, so SOStartup can follow again without another SOInit.
    if (!gStarted.exchange(false)) return SO_ENOTINIT;
    return SO_SUCCESS;
}

s32 SOFinish()
{
    if (gStarted.load()) return SO_EALREADY;  // still running: clean up first
    if (!gInited.exchange(false)) return SO_ENOTINIT;
    return SO_SUCCESS;
}

u32 SOGetHostID()
{
    if (gHostIDOverride.load()) return gHostID.load();
    return SO_INADDR_LOOPBACK;
}

s32 SOSocket(s32 family, s32 type, s32 protocol)
{
    // SOInit alone is not enough: a socket can be made only after SOStartup and before SOCleanup.
    if (!Ready()) return SO_ENOTINIT;
    if (family != SO_PF_INET) return SO_EAFNOSUPPORT;
    const int hostType = type == SO_SOCK_STREAM ? SOCK_STREAM : type == SO_SOCK_DGRAM ? SOCK_DGRAM : -1;
    if (hostType < 0) return SO_EINVAL;
    // The host's descriptor itself serves as the console socket number, which is why the other
    // calls hand it on unchanged. SOCK_CLOEXEC keeps it from passing to a program started with
    // exec.
    return Result(::socket(AF_INET, hostType | SOCK_CLOEXEC, protocol));
}

s32 SOClose(s32 socket) { return Result(::close(socket)); }

s32 SOShutdown(s32 socket, s32 how)
{
    const int hostHow = how == SO_SHUT_RD ? SHUT_RD : how == SO_SHUT_WR ? SHUT_WR : SHUT_RDWR;
    return Result(::shutdown(socket, hostHow));
}

s32 SOBind(s32 socket, const SOSockAddr* address)
{
    sockaddr_in host;
    if (!ToHost(address, host)) return SO_EINVAL;
    // "Any" binds to loopback alone: nothing here is reachable from outside.
    if (address->addr == SO_INADDR_ANY) host.sin_addr.s_addr = htonl(SO_INADDR_LOOPBACK);
    else if (!IsLoopback(address->addr)) return SO_EADDRNOTAVAIL;
    return Result(::bind(socket, reinterpret_cast<const sockaddr*>(&host), sizeof(host)));
}

s32 SOConnect(s32 socket, const SOSockAddr* address)
{
    sockaddr_in host;
    if (!ToHost(address, host)) return SO_EINVAL;
    if (!IsLoopback(address->addr)) return SO_EADDRNOTAVAIL;
    return Result(::connect(socket, reinterpret_cast<const sockaddr*>(&host), sizeof(host)));
}

s32 SOListen(s32 socket, s32 backlog) { return Result(::listen(socket, backlog)); }

s32 SOAccept(s32 socket, SOSockAddr* address)
{
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    const int fd = ::accept4(socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (fd >= 0) FromHost(peer, address);
    // FromHost ran only if accept4 succeeded, so errno is still that of the failed call here, and
    // a failure leaves the caller's address untouched.
    return Result(fd);
}

namespace {
int HostFlags(s32 flags)
{
    // Without MSG_NOSIGNAL, sending on a stream whose peer has gone would raise SIGPIPE, which by
    // default ends the process; with it the send fails and SO_EPIPE is returned. Console flags
    // other than the two below are dropped.
    int host = MSG_NOSIGNAL;
    if (flags & SO_MSG_PEEK) host |= MSG_PEEK;
    if (flags & SO_MSG_DONTWAIT) host |= MSG_DONTWAIT;
    return host;
}
}  // namespace

s32 SORecv(s32 socket, void* buffer, s32 length, s32 flags)
{
    // A negative length would turn into a huge size_t in the cast below. A null buffer is accepted
    // only with length 0.
    if (length < 0 || (length > 0 && buffer == nullptr)) return SO_EINVAL;
    return Result(::recv(socket, buffer, static_cast<size_t>(length), HostFlags(flags)));
}

s32 SORecvFrom(s32 socket, void* buffer, s32 length, s32 flags, SOSockAddr* from)
{
    if (length < 0 || (length > 0 && buffer == nullptr)) return SO_EINVAL;
    // Zeroed first, so a sender the host does not report reads as address 0 and port 0.
    sockaddr_in peer{};
    socklen_t size = sizeof(peer);
    const ssize_t n =
        ::recvfrom(socket, buffer, static_cast<size_t>(length), HostFlags(flags), reinterpret_cast<sockaddr*>(&peer), &size);
    if (n >= 0) FromHost(peer, from);
    return Result(n);
}

s32 SOSend(s32 socket, const void* buffer, s32 length, s32 flags)
{
    if (length < 0 || (length > 0 && buffer == nullptr)) return SO_EINVAL;
    return Result(::send(socket, buffer, static_cast<size_t>(length), HostFlags(flags)));
}

s32 SOSendTo(s32 socket, const void* buffer, s32 length, s32 flags, const SOSockAddr* to)
{
    if (length < 0 || (length > 0 && buffer == nullptr)) return SO_EINVAL;
    sockaddr_in host;
    if (!ToHost(to, host)) return SO_EINVAL;
    if (!IsLoopback(to->addr)) return SO_EADDRNOTAVAIL;
    return Result(::sendto(socket, buffer, static_cast<size_t>(length), HostFlags(flags),
                           reinterpret_cast<const sockaddr*>(&host), sizeof(host)));
}

s32 SOPoll(SOPollFD* fds, u32 count, OSTime timeout)
{
    constexpr u32 kMaxPoll = 64;
    // The host array has a fixed size, so a larger count is refused before anything is written to
    // it. With count 0, fds may be null and the call only waits.
    if (count > kMaxPoll || (count > 0 && fds == nullptr)) return SO_EINVAL;
    pollfd host[kMaxPoll];
    for (u32 i = 0; i < count; ++i) {
        host[i].fd = fds[i].fd;
        host[i].events = static_cast<short>(((fds[i].events & SO_POLLRDNORM) ? POLLIN : 0) |
                                            ((fds[i].events & SO_POLLWRNORM) ? POLLOUT : 0));
        host[i].revents = 0;
    }
    // 60,750 ticks make 1 ms and the remainder is dropped: 91,125 ticks wait 1 ms. Zero and
    // negative timeouts return at once, since poll would take a negative number as a wait without
    // end.
    const s64 ms = timeout <= 0 ? 0 : OSTicksToMilliseconds(timeout);
    // The cap keeps a very long timeout from turning negative when narrowed to int.
    const int r = ::poll(host, count, ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms));
    if (r < 0) return FromErrno(errno);
    for (u32 i = 0; i < count; ++i) {
        const short e = host[i].revents;
        // Errors, hang-ups and bad descriptors are reported even if not asked for, as poll does. A
        // readable socket whose peer hung up gives 0x0001 | 0x0040 = 0x0041.
        fds[i].revents = static_cast<s16>(((e & POLLIN) ? SO_POLLRDNORM : 0) | ((e & POLLOUT) ? SO_POLLWRNORM : 0) |
                                          ((e & POLLERR) ? SO_POLLERR : 0) | ((e & POLLHUP) ? SO_POLLHUP : 0) |
                                          ((e & POLLNVAL) ? SO_POLLNVAL : 0));
    }
    return r;
}

namespace {
// The host level and option of a console option; false when unknown.
bool HostOption(s32 level, s32 option, int& hostLevel, int& hostOption)
{
    if (level == SO_SOL_SOCKET) {
        hostLevel = SOL_SOCKET;
        switch (option) {
        case SO_SO_REUSEADDR: hostOption = SO_REUSEADDR; return true;
        case SO_SO_LINGER: hostOption = SO_LINGER; return true;
        case SO_SO_OOBINLINE: hostOption = SO_OOBINLINE; return true;
        case SO_SO_SNDBUF: hostOption = SO_SNDBUF; return true;
        case SO_SO_RCVBUF: hostOption = SO_RCVBUF; return true;
        default: return false;
        }
    }
    if (level == SO_IPPROTO_TCP && option == SO_TCP_NODELAY) {
        hostLevel = IPPROTO_TCP;
        hostOption = TCP_NODELAY;
        return true;
    }
    return false;
}
}  // namespace

s32 SOGetSockOpt(s32 socket, s32 level, s32 option, void* value, s32* length)
{
    int hostLevel, hostOption;
    // Comes before the pointer checks, so an unknown option gives SO_ENOPROTOOPT even with a null
    // value.
    if (!HostOption(level, option, hostLevel, hostOption)) return SO_ENOPROTOOPT;
    if (value == nullptr || length == nullptr || *length < 0) return SO_EINVAL;
    socklen_t size = static_cast<socklen_t>(*length);
    const int r = ::getsockopt(socket, hostLevel, hostOption, value, &size);
    // *length goes in as the room in value and comes out as the bytes the host wrote; a failure
    // leaves it alone.
    if (r == 0) *length = static_cast<s32>(size);
    return Result(r);
}

s32 SOSetSockOpt(s32 socket, s32 level, s32 option, const void* value, s32 length)
{
    int hostLevel, hostOption;
    if (!HostOption(level, option, hostLevel, hostOption)) return SO_ENOPROTOOPT;
    if (value == nullptr || length < 0) return SO_EINVAL;
    return Result(::setsockopt(socket, hostLevel, hostOption, value, static_cast<socklen_t>(length)));
}

s32 SOFcntl(s32 socket, s32 command, s32 value)
{
    // Both commands need the current flags: reading reports one bit of them, and setting must keep
    // the rest. A bad socket therefore fails here, before the command is looked at.
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0) return FromErrno(errno);
    if (command == SO_F_GETFL) return (flags & O_NONBLOCK) ? SO_O_NONBLOCK : 0;
    if (command != SO_F_SETFL) return SO_EINVAL;
    // Only the non-blocking bit changes: a value of 0x04 turns it on, 0 turns it off, and other
    // bits in value are ignored.
    const int updated = (value & SO_O_NONBLOCK) ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return Result(::fcntl(socket, F_SETFL, updated));
}

namespace {
// getsockname or getpeername into a console address.
s32 AddressOf(int (*query)(int, sockaddr*, socklen_t*), s32 socket, SOSockAddr* address)
{
    sockaddr_in host{};
    socklen_t length = sizeof(host);
    const int r = query(socket, reinterpret_cast<sockaddr*>(&host), &length);
    if (r == 0) FromHost(host, address);
    return Result(r);
}
}  // namespace

s32 SOGetSockName(s32 socket, SOSockAddr* address) { return AddressOf(::getsockname, socket, address); }
s32 SOGetPeerName(s32 socket, SOSockAddr* address) { return AddressOf(::getpeername, socket, address); }

char* SOInetNtoA(u32 address)
{
    static thread_local char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                  address & 0xFF);
    return text;
}

s32 SOInetAtoN(const char* text, u32* address)
{
    in_addr host{};
    // inet_pton takes only four decimal parts, so "127.1" is refused. On a 0 result *address is
    // not written.
    if (text == nullptr || address == nullptr || ::inet_pton(AF_INET, text, &host) != 1) return 0;
    *address = ntohl(host.s_addr);
    return 1;
}

s32 NCDGetLinkStatus() { return NCD_LINKSTATUS_WIRED; }

void SOHostSetInitResult(s32 result) { gInitResult = result; }

void SOHostOverrideHostID(bool on, u32 id)
{
    // The id is stored before the flag, so a thread that sees the override come on in SOGetHostID
    // does not then read the id from before it.
    gHostID = id;
    gHostIDOverride = on;
}

void SOHostReset()
{
    // Only these variables go back; sockets still open are not closed.
    gInited = false;
    gStarted = false;
    gInitResult = 0;
    gHostIDOverride = false;
    gHostID = 0;
}

s32 NETGetWirelessMacAddress(u8* mac)
{
    if (mac == nullptr) return SO_EINVAL;
    static const u8 kMadeUp[6] = {0x02, 0x5A, 0x59, 0x4C, 0x00, 0x01};
    // Writes exactly six bytes, so mac must have room for them.
    for (int i = 0; i < 6; ++i) mac[i] = kMadeUp[i];
    return SO_SUCCESS;
}

// The console's socket library over the host's BSD sockets, loopback only:
// addresses other than 127.x.x.x are refused, the machine's own address is
// 127.0.0.1 and the link is always up. Ports and addresses are taken and
// given as plain numbers (127.0.0.1 is 0x7F000001), as the console holds
// them; the byte order of the wire is this layer's business.
#pragma once

#include "host/os/OSTime.h"
#include "host/os/OSTypes.h"

// Error results (negative); 0 is success.
enum : s32 {
    SO_SUCCESS = 0,
    SO_EACCES = -1,
    SO_EADDRINUSE = -2,
    SO_EADDRNOTAVAIL = -3,
    SO_EAFNOSUPPORT = -4,
    SO_EAGAIN = -6,
    SO_EWOULDBLOCK = -6,
    SO_EALREADY = -7,
    SO_EBADF = -8,
    SO_ECONNREFUSED = -13,
    SO_ECONNRESET = -15,
    SO_EINVAL = -28,
    SO_EINPROGRESS = -26,
    SO_EISCONN = -30,
    SO_ENOBUFS = -42,
    SO_ENOMEM = -49,
    SO_ENOPROTOOPT = -51,
    SO_ENOTCONN = -56,
    SO_EPIPE = -62,
    SO_ETIMEDOUT = -76,
    SO_ENETRESET = -39,
    SO_ENOTINIT = -100,  // the library is not started
};

enum : s32 {
    SO_PF_INET = 2,
    SO_AF_INET = 2,
    SO_SOCK_STREAM = 1,
    SO_SOCK_DGRAM = 2,
    SO_SOL_SOCKET = 0xFFFF,
    SO_IPPROTO_TCP = 6,
    SO_SO_REUSEADDR = 4,
    SO_SO_LINGER = 0x80,
    SO_SO_OOBINLINE = 0x100,
    SO_SO_SNDBUF = 0x1001,
    SO_SO_RCVBUF = 0x1002,
    SO_TCP_NODELAY = 0x2001,
    SO_F_GETFL = 3,
    SO_F_SETFL = 4,
    SO_O_NONBLOCK = 0x04,
    SO_SHUT_RD = 0,
    SO_SHUT_WR = 1,
    SO_SHUT_RDWR = 2,
    SO_MSG_PEEK = 0x02,
    SO_MSG_DONTWAIT = 0x04,
};

// Poll events.
enum : s16 {
    SO_POLLRDNORM = 0x0001,
    SO_POLLWRNORM = 0x0008,
    SO_POLLERR = 0x0020,
    SO_POLLHUP = 0x0040,
    SO_POLLNVAL = 0x0080,
};

constexpr u32 SO_INADDR_ANY = 0;
constexpr u32 SO_INADDR_LOOPBACK = 0x7F000001;

// An IPv4 socket address.
struct SOSockAddrIn {
    u8 len;      // 8
    u8 family;   // SO_AF_INET
    u16 port;
    u32 addr;
};
static_assert(sizeof(SOSockAddrIn) == 8);
typedef SOSockAddrIn SOSockAddr;

struct SOPollFD {
    s32 fd;
    s16 events;
    s16 revents;
};

// The library's memory comes from these (name is the caller's tag).
typedef void* (*SOAlloc)(u32 name, s32 size);
typedef void (*SOFree)(u32 name, void* block, s32 size);

struct SOLibraryConfig {
    SOAlloc alloc;
    SOFree free;
};

// SO_EINVAL without an allocation pair; SO_EALREADY when already set up.
s32 SOInit(const SOLibraryConfig* config);
s32 SOStartup();
s32 SOCleanup();
s32 SOFinish();

// The machine's address: 127.0.0.1.
u32 SOGetHostID();

s32 SOSocket(s32 family, s32 type, s32 protocol);
s32 SOClose(s32 socket);
s32 SOShutdown(s32 socket, s32 how);
// Only loopback (or any, for a bind) addresses; others give SO_EADDRNOTAVAIL.
s32 SOBind(s32 socket, const SOSockAddr* address);
s32 SOConnect(s32 socket, const SOSockAddr* address);
s32 SOListen(s32 socket, s32 backlog);
s32 SOAccept(s32 socket, SOSockAddr* address);
// Bytes moved, or an error; sends never raise a broken-pipe signal.
s32 SORecv(s32 socket, void* buffer, s32 length, s32 flags);
s32 SORecvFrom(s32 socket, void* buffer, s32 length, s32 flags, SOSockAddr* from);
s32 SOSend(s32 socket, const void* buffer, s32 length, s32 flags);
s32 SOSendTo(s32 socket, const void* buffer, s32 length, s32 flags, const SOSockAddr* to);
// The number of ready sockets, 0 at the timeout (OS ticks), or an error.
s32 SOPoll(SOPollFD* fds, u32 count, OSTime timeout);
s32 SOGetSockOpt(s32 socket, s32 level, s32 option, void* value, s32* length);
s32 SOSetSockOpt(s32 socket, s32 level, s32 option, const void* value, s32 length);
s32 SOFcntl(s32 socket, s32 command, s32 value);
s32 SOGetSockName(s32 socket, SOSockAddr* address);
s32 SOGetPeerName(s32 socket, SOSockAddr* address);

// Dotted decimal of an address; the text lives until the next call.
char* SOInetNtoA(u32 address);
// 1 and the address for a valid dotted text, else 0.
s32 SOInetAtoN(const char* text, u32* address);

// The network link's state.
enum : s32 { NCD_LINKSTATUS_WORKING = 3, NCD_LINKSTATUS_WIRED = 5 };
s32 NCDGetLinkStatus();

// The wireless adapter's MAC address. This host answers a fixed, locally
// administered made-up address (02:5A:59:4C:00:01): the machine's own is never read.
s32 NETGetWirelessMacAddress(u8* mac);

// ---- Host controls -------------------------------------------------------------

// Makes SOInit fail with this result (0 restores success).
void SOHostSetInitResult(s32 result);
// With `on`, SOGetHostID answers `id` instead of the loopback address.
void SOHostOverrideHostID(bool on, u32 id);
// Puts the library back to its state at program start.
void SOHostReset();

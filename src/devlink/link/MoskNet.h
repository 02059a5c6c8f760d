// The link's transport: one TCP connection to the PC tool through the
// console's socket library, packets framed by a 12-byte big-endian header.
#pragma once

#include "devlink/link/MoskMsg.h"
#include "host/os/OSTypes.h"

namespace Mosk {

class INetwork {
public:
    virtual bool Connect(const char* address, int port) = 0;
    virtual bool IsConnected() = 0;
    virtual bool Recv(MoskMsgReader* reader) = 0;
    virtual bool Send(MoskMsgWriter* writer) = 0;
    virtual bool Initialize() = 0;
    virtual bool Disconnect() = 0;
    virtual void UnInitialize() = 0;
    virtual const char* GetMac() = 0;
    virtual const char* GetLocalIpAddress() = 0;
    virtual ~INetwork() = default;
};

// The socket library's memory, from the link's category, 32-byte aligned.
void* MoskNetAlloc(u32 name, s32 size);
void MoskNetFree(u32 name, void* memory, s32 size);

struct Network {
    static inline INetwork* mInstance = nullptr;
};

// The packet header: two reserved words, then the total length with the header.
struct TovrelHeader {
    unsigned int reserved0 = 0;
    unsigned int reserved1 = 0;
    unsigned int length = 0;
};

class MoskWiiNet : public INetwork {
public:
    static constexpr int kReadTimeLimitMs = 3000;

    bool Connect(const char* address, int port) override;
    bool IsConnected() override { return mConnected; }
    bool Recv(MoskMsgReader* reader) override;
    bool Send(MoskMsgWriter* writer) override;
    bool Initialize() override;
    bool Disconnect() override;
    void UnInitialize() override;
    const char* GetMac() override;
    const char* GetLocalIpAddress() override;

    // Bytes received into `buffer`: 0 when nothing is pending, `count` once
    // they all arrived, -1 on a receive error, a closed connection or more
    // than three seconds spent.
    int Read(void* buffer, int count);
    // The header's total length: 0 for nothing pending, -1 for a failed read.
    int ReadTovrelHeader();

    bool mInitialized = false;
    bool mNetworkReady = false;
    bool mConnected = false;
    int mSocket = -8;
    char mMacStr[13] = {};
    char mIpAddress[16] = {};
};

}  // namespace Mosk

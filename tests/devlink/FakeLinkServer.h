// A small stand-in for the PC tool: it listens on an ephemeral loopback port,
// answers the handshake as the link's catalogue says, records what the
// console sends and sends whatever bytes a test gives it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devlink/link/MoskCore.h"

struct LinkMessage {
    unsigned int plugin;
    int command;
    std::vector<unsigned char> payload;
};

class FakeLinkServer {
public:
    bool ready = true;         // the answer to the console information
    bool answerInfo = true;    // answer the console information at all
    bool enablePlugins = true; // answer enable requests with "enabled"
    int session = 77;

    FakeLinkServer()
    {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(mListen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        socklen_t size = sizeof(a);
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&a), &size);
        mPort = ntohs(a.sin_port);
        ::listen(mListen, 4);
        mThread = std::thread([this] { Serve(); });
    }
    ~FakeLinkServer()
    {
        mStop = true;
        ::shutdown(mListen, SHUT_RDWR);
        ::close(mListen);
        const int peer = mPeer.exchange(-1);
        if (peer >= 0) ::shutdown(peer, SHUT_RDWR);
        mThread.join();
        if (peer >= 0) ::close(peer);
    }
    int Port() const { return mPort; }

    // The console identifier of a plug-in, as the core computes it.
    static unsigned int ConsoleId(const char* name, const char* major, const char* minor)
    {
        using Mosk::Util;
        return Util::CalculateHash(minor, Util::CalculateHash(major, Util::CalculateHash(name, 0)));
    }
    static unsigned int AdminId() { return ConsoleId("CoreAdmin", "2", "0"); }

    // One message, header and payload, in the link's little-endian layout.
    static std::vector<unsigned char> Message(unsigned int plugin, int command, const std::vector<unsigned char>& payload)
    {
        std::vector<unsigned char> m;
        Word(m, static_cast<unsigned int>(payload.size()));
        Word(m, plugin);
        Word(m, static_cast<unsigned int>(command));
        m.insert(m.end(), payload.begin(), payload.end());
        return m;
    }
    static void Word(std::vector<unsigned char>& out, unsigned int v)
    {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    static void Text(std::vector<unsigned char>& out, const char* text)
    {
        Word(out, static_cast<unsigned int>(std::strlen(text) + 1));
        out.insert(out.end(), text, text + std::strlen(text) + 1);
    }
    // A packet of messages: the big-endian header, then the messages.
    static std::vector<unsigned char> Packet(const std::vector<unsigned char>& messages)
    {
        const unsigned int total = static_cast<unsigned int>(messages.size() + 12);
        std::vector<unsigned char> p(8, 0);
        for (int i = 0; i < 4; ++i) p.push_back(static_cast<unsigned char>(total >> (24 - 8 * i)));
        p.insert(p.end(), messages.begin(), messages.end());
        return p;
    }

    void SendRaw(const std::vector<unsigned char>& bytes)
    {
        const int peer = mPeer.load();
        if (peer >= 0) ::send(peer, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    void Send(const std::vector<unsigned char>& messages) { SendRaw(Packet(messages)); }

    std::vector<LinkMessage> Received()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mReceived;
    }
    std::vector<LinkMessage> ReceivedFor(unsigned int plugin, int command)
    {
        std::vector<LinkMessage> found;
        for (const LinkMessage& m : Received())
            if (m.plugin == plugin && m.command == command) found.push_back(m);
        return found;
    }
    // Everything that reached the server's socket has been read and stored:
    // no packet being read, none waiting in the queue, and none begun while
    // looking. Bytes the console sent are in that queue once its send returned
    // (the loopback delivers them on the way), however late this thread runs.
    bool Drained()
    {
        const int peer = mPeer.load();
        if (peer < 0) return true;
        const int readings = mReadings.load();
        if (mReading) return false;
        int waiting = 0;
        if (::ioctl(peer, FIONREAD, &waiting) != 0) return true;
        return waiting == 0 && !mReading && mReadings.load() == readings;
    }
    int Accepted() const { return mAccepted.load(); }
    int LastPacketTotal() const { return mLastPacketTotal.load(); }
    int Packets() const { return mPackets.load(); }
    // Waits (up to two seconds) until `count` messages arrived.
    bool WaitFor(size_t count)
    {
        for (int i = 0; i < 2000; ++i) {
            if (Received().size() >= count) return true;
            ::usleep(1000);
        }
        return false;
    }

private:
    static bool ReadAll(int fd, unsigned char* out, size_t n)
    {
        size_t got = 0;
        while (got < n) {
            const ssize_t r = ::recv(fd, out + got, n - got, 0);
            if (r <= 0) return false;
            got += static_cast<size_t>(r);
        }
        return true;
    }
    void Serve()
    {
        while (!mStop) {
            const int peer = ::accept(mListen, nullptr, nullptr);
            if (peer < 0) return;
            ++mAccepted;
            mPeer = peer;
            unsigned char header[12];
            while (AwaitPacket(peer) && ReadAll(peer, header, 12)) {
                const unsigned int total = (unsigned(header[8]) << 24) | (unsigned(header[9]) << 16) |
                                           (unsigned(header[10]) << 8) | unsigned(header[11]);
                mLastPacketTotal = static_cast<int>(total);
                mPackets++;
                std::vector<unsigned char> data(total - 12);
                if (!ReadAll(peer, data.data(), data.size())) break;
                for (size_t at = 0; at + 12 <= data.size();) {
                    LinkMessage m;
                    unsigned int length;
                    std::memcpy(&length, &data[at], 4);
                    std::memcpy(&m.plugin, &data[at + 4], 4);
                    std::memcpy(&m.command, &data[at + 8], 4);
                    m.payload.assign(data.begin() + static_cast<long>(at + 12), data.begin() + static_cast<long>(at + 12 + length));
                    at += 12 + length;
                    Answer(m);
                    std::lock_guard<std::mutex> lock(mMutex);
                    mReceived.push_back(m);
                }
                mReading = false;
            }
            mReading = false;
            const int was = mPeer.exchange(-1);
            if (was >= 0) ::close(was);
        }
    }
    // Waits for the next packet's first byte without taking it, then marks
    // the packet as being read before a byte leaves the socket's queue.
    bool AwaitPacket(int peer)
    {
        pollfd p{peer, POLLIN, 0};
        if (::poll(&p, 1, -1) <= 0) return false;
        ++mReadings;
        mReading = true;
        return true;
    }
    void Answer(const LinkMessage& m)
    {
        const unsigned int adminServer = Mosk::Util::CalculateHash("SER", AdminId());
        if (m.plugin != adminServer) return;
        std::vector<unsigned char> payload;
        if (m.command == 1 && answerInfo) {
            payload.push_back(ready ? 1 : 0);
            Word(payload, 1000);
            Word(payload, static_cast<unsigned int>(session));
            Send(Message(AdminId(), 1, payload));
        } else if (m.command == 0) {
            unsigned int consoleId;
            std::memcpy(&consoleId, m.payload.data(), 4);
            Word(payload, consoleId);
            payload.push_back(enablePlugins ? 1 : 0);
            Send(Message(AdminId(), 0, payload));
        }
    }

    int mListen = -1;
    int mPort = 0;
    std::atomic<int> mPeer{-1};
    std::atomic<int> mAccepted{0};
    std::atomic<int> mLastPacketTotal{0};
    std::atomic<int> mPackets{0};
    std::atomic<bool> mStop{false};
    std::atomic<bool> mReading{false};
    std::atomic<int> mReadings{0};
    std::thread mThread;
    std::mutex mMutex;
    std::vector<LinkMessage> mReceived;
};

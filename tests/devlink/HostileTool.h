// A hostile tool on a loopback port: it accepts the game's link, then keeps
// the connection open saying nothing, or sends only the front of a packet,
// while it swallows whatever the game sends.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

class HostileTool {
public:
    explicit HostileTool(std::vector<unsigned char> opening = {}) : mOpening(std::move(opening))
    {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mListen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        socklen_t size = sizeof(a);
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&a), &size);
        mPort = ntohs(a.sin_port);
        ::listen(mListen, 1);
        mThread = std::thread([this] { Serve(); });
    }
    ~HostileTool()
    {
        mStop = true;
        ::shutdown(mListen, SHUT_RDWR);
        mThread.join();
        ::close(mListen);
    }
    HostileTool(const HostileTool&) = delete;
    HostileTool& operator=(const HostileTool&) = delete;

    int Port() const { return mPort; }
    // The opening bytes have gone out.
    bool Opened() const { return mOpened; }

private:
    void Serve()
    {
        const int peer = ::accept(mListen, nullptr, nullptr);
        if (peer < 0) return;
        if (!mOpening.empty()) ::send(peer, mOpening.data(), mOpening.size(), MSG_NOSIGNAL);
        mOpened = true;
        unsigned char sink[4096];
        while (!mStop) {
            pollfd p{peer, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0 && ::recv(peer, sink, sizeof(sink), 0) <= 0) break;
        }
        ::close(peer);
    }

    std::vector<unsigned char> mOpening;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mOpened{false};
    std::thread mThread;
};

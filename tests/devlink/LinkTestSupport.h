// A link as the game builds it (the transport and the game's buffer sizes),
// and a pump that updates it while the fake tool answers from its thread.
#pragma once

#include <unistd.h>

#include <vector>

#include "FakeLinkServer.h"
#include "devlink/link/MoskCore.h"

struct TestLink {
    Mosk::MoskWiiNet net;
    std::vector<char> read = std::vector<char>(4096), send = std::vector<char>(4096), cache = std::vector<char>(16384);
    Mosk::MoskCore core{&net, read.data(), 4096, send.data(), 4096, 2048, cache.data(), 16384, 4096, Mosk::BuildInfo{}};
};

// Updates the link until `done` or about two seconds pass; `onUpdate` runs before each update.
template <typename Done, typename OnUpdate>
bool PumpUntil(Mosk::MoskCore& core, Done done, OnUpdate onUpdate)
{
    for (int i = 0; i < 20000 && !done(); ++i) {
        onUpdate();
        core.NotifyUpdate();
        if (!done()) ::usleep(100);
    }
    return done();
}

template <typename Done>
bool PumpUntil(Mosk::MoskCore& core, Done done)
{
    return PumpUntil(core, done, [] {});
}

inline unsigned int AdminServerId() { return Mosk::Util::CalculateHash("SER", FakeLinkServer::AdminId()); }

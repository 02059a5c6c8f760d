// The front end's draw switch and packet record (interim; see FEngDrawInterim.h).
#include "render/FEngDrawInterim.h"

#include <cstring>

#include "host/os/OSReport.h"

// Hands out zeroed packets from two fixed arrays, one for front-end geometry and text and one for
// movies. Callers fill the returned packet in place, and readers walk indices from 0 up to the
// count. A purge must come between frames, or the next frame's packets join the last one's.
bool DrawFEng = true;

namespace Rendering {
namespace {
// The FEng and movie layers' capacities.
constexpr unsigned int kFEngPackets = 2000;
constexpr unsigned int kMoviePackets = 10;
PacketFEngInterim gFEngPackets[kFEngPackets];
unsigned int gFEngCount = 0;
PacketMovieInterim gMoviePackets[kMoviePackets];
unsigned int gMovieCount = 0;

template <typename T, unsigned int N>
T* TakePacket(T (&packets)[N], unsigned int& count)
{
    if (count >= N) {
        OSReport("Rendering::Layer overflow ! You need to increase capacity (%u packets)\n", N);
        // With 10 movie packets taken, another request steps the count back to 9, reuses slot 9
        // and leaves the count at 10.
        --count;
    }
    T* packet = &packets[count++];
    std::memset(static_cast<void*>(packet), 0, sizeof(T));
    return packet;
}
}  // namespace

PacketFEngInterim* CreateFEngPacketInterim() { return TakePacket(gFEngPackets, gFEngCount); }
PacketMovieInterim* CreateMoviePacketInterim() { return TakePacket(gMoviePackets, gMovieCount); }
unsigned int FEngPacketCountInterim() { return gFEngCount; }
const PacketFEngInterim& FEngPacketInterim(unsigned int i) { return gFEngPackets[i]; }
unsigned int MoviePacketCountInterim() { return gMovieCount; }
const PacketMovieInterim& MoviePacketInterim(unsigned int i) { return gMoviePackets[i]; }

void PurgeFEngPacketsInterim()
{
    // Only the counts are reset; each slot is cleared when it is next taken.
    gFEngCount = 0;
    gMovieCount = 0;
}

}  // namespace Rendering

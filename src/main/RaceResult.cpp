// The result of a race run to its end by zyl.
#include "main/RaceResult.h"

#include <algorithm>
#include <cstring>

#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "sim/SimInternal.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// Notes when the race enters its post-race flow, and prints the final standings with a digest of
// the cars' motion. RaceResultListen clears the flag and installs a handler, the handler sets the
// flag, and RaceResultPostRaceFlowEntered reads it. Printing does not depend on the listener: it
// reads the race status and the vehicle list as they are when it is called.
bool sPostRaceFlowEntered = false;
Dudaza::HHANDLER sListener = nullptr;

void OnEnterPostRaceFlow(const MEnterPostRaceFlow&) { sPostRaceFlowEntered = true; }

// FNV-1a over the bytes of each float, so that the bits count, not the value.
struct Digest {
    // This start value is also the result when nothing is added, so a run without any car body
    // prints 811c9dc5.
    unsigned int hash = 2166136261u;
    void Add(float value)
    {
        unsigned int bits;
        std::memcpy(&bits, &value, sizeof(bits));
        for (int i = 0; i < 4; ++i) {
            // Shifting takes the low byte first whatever the host's byte order: 1.0f is 3f800000
            // and goes in as 00, 00, 80, 3f. 0.0f and -0.0f compare equal but hash differently.
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 16777619u;
        }
    }
    void Add(const UMath::Vector3& v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

}  // namespace

void RaceResultListen()
{
    sPostRaceFlowEntered = false;
    // A second call clears the flag again but keeps the existing handler, so the event is not
    // handled twice.
    if (sListener == nullptr) sListener = Dudaza::Handler::Create(&OnEnterPostRaceFlow, EventSys::Hash32("Gameplay"), 0);
}

void RaceResultStopListening()
{
    if (sListener != nullptr) Dudaza::Handler::Destroy(sListener);
    sListener = nullptr;
}

bool RaceResultPostRaceFlowEntered() { return sPostRaceFlowEntered; }

unsigned int RaceResultDigest()
{
    Digest digest;
    for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_ALL)) {
        IRigidBody* body = nullptr;
        // A vehicle without a rigid body adds nothing to the hash.
        if (!vehicle->QueryInterface(&body) || body == nullptr) continue;
        digest.Add(body->GetPosition());
        digest.Add(body->GetLinearVelocity());
    }
    return digest.hash;
}

void PrintRaceResult(std::FILE* out, long frames)
{
    std::fprintf(out, "race: %d simulation ticks in %ld frames\n", Sim::Internal::mTick, frames);
    GRaceStatus* race = GRaceStatus::fObj;
    // Without a race status the count is 0, and only the tick line and the digest are printed.
    const int count = race != nullptr ? race->GetNumRacers() : 0;
    const GRacerInfo* order[GRaceStatus::kMaxRacers];
    // Pointers are sorted, so the racer table itself keeps its order. Rankings 2, 1, 2 in the
    // table print as entries 1, 0, 2.
    for (int i = 0; i < count; ++i) order[i] = &race->mRacerInfo[i];
    // Finishing order is the ranking; the racer table's order breaks ties.
    std::stable_sort(order, order + count,
                     [](const GRacerInfo* a, const GRacerInfo* b) { return a->GetRanking() < b->GetRanking(); });
    for (int i = 0; i < count; ++i) {
        const GRacerInfo& r = *order[i];
        // A racer without a name (a player whose profile has none) shows "-".
        std::fprintf(out, "%d. %s %s %s %.3f s %.3f %.3f\n", r.GetRanking(), r.GetName()[0] ? r.GetName() : "-",
                     r.GetIsHuman() ? "human" : "AI", FinishReasonWord(r.GetFinishReason()),
                     r.mRaceTimer.GetTime(), r.mTopSpeed, r.mDistanceDriven);
    }
    std::fprintf(out, "digest %08x\n", RaceResultDigest());
}

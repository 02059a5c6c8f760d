// One-shot pick-up sounds played for a car.
// Interim: the sounds asked for are remembered (the newest 16, with the car)
// until game audio plays them; nothing makes a held event, and dropping the
// pick-up state's reference to one only counts.
#pragma once

class ISimable;

namespace zyl { namespace Audio {
class PickupEvent {
public:
    static constexpr int kLogSize = 16;
    struct Played {
        unsigned long key;  // collection key of the audio_pickup sound
        ISimable* car;
    };

    static void PlaySingleShotPickup(const unsigned long& soundHash, ISimable* at);
    // Drops one reference to a held event.
    void ReleaseRef() { ++mReleases; }
    int mReleases = 0;

    // The i-th newest sound played (0 = the last one); valid while i < Count().
    static const Played& Newest(int i) { return sLog[(sNumPlayed - 1 - i) % kLogSize]; }
    static int Count() { return sNumPlayed < kLogSize ? sNumPlayed : kLogSize; }
    static void ClearLog() { sNumPlayed = 0; sLastSound = 0; }

    static inline unsigned long sLastSound = 0;
    static inline Played sLog[kLogSize] = {};
    static inline int sNumPlayed = 0;
};
}}  // namespace zyl::Audio

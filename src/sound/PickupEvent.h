// One-shot pick-up sounds played at an object.
// Interim: the last sound asked for is remembered.
#pragma once

class ISimable;

namespace zyl { namespace Audio {
class PickupEvent {
public:
    static void PlaySingleShotPickup(const unsigned long& soundHash, ISimable* at);
    static inline unsigned long sLastSound = 0;
};
}}  // namespace zyl::Audio

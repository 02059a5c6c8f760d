// The pick-up sounds game code asks for, heard where they are handed to the
// sound system: while a listener lives it stands first in the audio-event
// factory's chain for the audio_pickup class and notes each request (its
// collection and owner). It plays nothing itself; a test that wants the
// request served gives a maker.
#pragma once

#include <vector>

#include "attrib/gen/AttribGen.h"
#include "sound/PickupAudioEvent.h"

class PickupSounds {
public:
    using Event = zyl::Audio::AudioEvent;
    using Params = zyl::Audio::AudioEventParams;
    using Maker = Event* (*)(const Params&);
    struct Heard {
        unsigned long key;  // collection of class audio_pickup
        ISimable* car;
    };
    // What a request becomes after it is noted.
    static Event* Nothing(const Params&) { return nullptr; }

    explicit PickupSounds(Maker maker = Nothing)
        : mMaker(maker), mPrevious(sActive), mPrototype(Attrib::Gen::audio_pickup::ClassKey(), &Hear)
    {
        sActive = this;
    }
    ~PickupSounds()
    {
        Prototype*& head = Prototype::mHead();
        for (Prototype** p = &head; *p != nullptr; p = &(*p)->mTail)
            if (*p == &mPrototype) {
                *p = mPrototype.mTail;
                break;
            }
        sActive = mPrevious;
    }
    PickupSounds(const PickupSounds&) = delete;
    PickupSounds& operator=(const PickupSounds&) = delete;

    // The sounds asked for since the listener came or was cleared.
    int Count() const { return static_cast<int>(mHeard.size()); }
    // The i-th newest (0 = the last one); valid while i < Count().
    const Heard& Newest(int i) const { return mHeard[mHeard.size() - 1 - static_cast<size_t>(i)]; }
    // The i-th oldest.
    const Heard& Oldest(int i) const { return mHeard[static_cast<size_t>(i)]; }
    unsigned long LastKey() const { return mHeard.empty() ? 0 : mHeard.back().key; }
    // How many asked for that collection.
    int CountOf(unsigned long key) const
    {
        int n = 0;
        for (const Heard& h : mHeard) n += h.key == key ? 1 : 0;
        return n;
    }
    bool Played(unsigned long key, const ISimable* car) const
    {
        for (const Heard& h : mHeard)
            if (h.key == key && h.car == car) return true;
        return false;
    }
    void Clear() { mHeard.clear(); }

private:
    using Prototype = Event::Prototype;
    static Event* Hear(const Params& params)
    {
        sActive->mHeard.push_back(Heard{params.attribKey, params.pPickupOwner});
        return sActive->mMaker(params);
    }

    std::vector<Heard> mHeard;
    Maker mMaker;
    PickupSounds* mPrevious;
    Prototype mPrototype;
    static inline PickupSounds* sActive = nullptr;
};

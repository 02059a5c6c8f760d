// The world markers the race data places for the game audio: tunnel tags,
// whoosh triggers and audio world objects, each kept by its own registry.
// Interim: each registry lists the gameplay objects it was given (up to its
// capacity) until the tags' own records and the audio's queries are built.
#pragma once

#include "core/Korb.hpp"

class GMarker;
class GTrigger;

template <typename Object, int Capacity>
class GWorldSoundTagList {
public:
    static constexpr int kCapacity = Capacity;
    void Init() { ReleaseAll(); }
    void ReleaseAll() { mCount = 0; }
    int GetCount() const { return mCount; }
    Object* GetObject(int index) const { return index >= 0 && index < mCount ? mObjects[index] : nullptr; }

protected:
    void Add(Object* object, const char* full)
    {
        bAssertMsg(mCount < Capacity, full);
        if (object != nullptr && mCount < Capacity) mObjects[mCount++] = object;
    }

private:
    Object* mObjects[Capacity] = {};
    int mCount = 0;
};

class GTunnelTagManager : public GWorldSoundTagList<GTrigger, 10> {
public:
    static GTunnelTagManager& Get()
    {
        static GTunnelTagManager instance;
        return instance;
    }
    void AddTunnelTag(GTrigger* trigger) { Add(trigger, "mTagList.size() <= twkMaxTunnelTags"); }
};

class GWooshTriggerManager : public GWorldSoundTagList<GTrigger, 100> {
public:
    static GWooshTriggerManager& Get()
    {
        static GWooshTriggerManager instance;
        return instance;
    }
    void AddWhooshTrigger(GTrigger* trigger) { Add(trigger, "mWooshTriggerList.size() <= twkMaxWooshTrigger"); }
};

class GAudioObjectManager : public GWorldSoundTagList<GMarker, 20> {
public:
    static GAudioObjectManager& Get()
    {
        static GAudioObjectManager instance;
        return instance;
    }
    void AddAudioObject(GMarker* marker) { Add(marker, "mAudioObjList.size() <= twkMaxAudioObjects"); }
};

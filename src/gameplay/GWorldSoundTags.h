// The world markers the race data places for the game audio: tunnel tags
// (is the listener's car in a tunnel?), whoosh triggers (spheres by roadside
// objects where a passing car whooshes) and audio world objects (where the
// environment sounds come from), each kept by a registry of its own.
#pragma once

#include "core/math/bVector.h"
#include "core/umath/UMathTypes.h"
#include "gameplay/GMarker.h"
#include "gameplay/GOwnedList.h"
#include "gameplay/eTagTypes.h"

class GTrigger;

struct TunnelTag {
    UMath::Vector3 mPos;  // simulation coordinates
    UMath::Vector3 mDir;
    eTunnelTagType mType;
    float mSize;  // radius (m) within which the tag decides
};

struct WooshTrigger {
    bVector3 mPos;  // render coordinates
    float mRadius;  // m
};

struct AudioWorldObject {
    bVector3 mPos;  // render coordinates
    eAudioObjectType mType;
};

constexpr unsigned int twkMaxTunnelTags = 10;
constexpr unsigned int twkMaxWooshTrigger = 100;
constexpr unsigned int twkMaxAudioObjects = 20;

class GTunnelTagManager {
public:
    static GTunnelTagManager* Get();
    static void DeleteTunnelTag(TunnelTag* tag) { delete tag; }

    void Init() { ReleaseAll(); }
    void ReleaseAll() { mTagList.ReleaseAll(); }
    void AddTunnelTag(GTrigger* trigger);
    // Sets `inside` by the tag nearest the position among those whose size
    // reaches it: inside after passing a start tag, before reaching a stop
    // tag. Without such a tag `inside` keeps its value.
    void IsInZone(UMath::Vector3 position, bool& inside) const;

    GOwnedList<TunnelTag, twkMaxTunnelTags> mTagList;
};

class GWooshTriggerManager {
public:
    static GWooshTriggerManager* Get();
    static void DeleteWooshTrigger(WooshTrigger* trigger) { delete trigger; }

    void Init() { ReleaseAll(); }
    void ReleaseAll() { mWooshTriggerList.ReleaseAll(); }
    void AddWhooshTrigger(GTrigger* trigger);
    // The first trigger in list order whose sphere holds the position
    // (strictly inside); null when none does.
    WooshTrigger* GetClosestTrigger(bVector3 position) const;

    GOwnedList<WooshTrigger, twkMaxWooshTrigger> mWooshTriggerList;
};

class GAudioObjectManager {
public:
    static GAudioObjectManager* Get();
    static void DeleteAudioWorldObject(AudioWorldObject* object) { delete object; }

    void Init() { ReleaseAll(); }
    void ReleaseAll() { mAudioObjList.ReleaseAll(); }
    void AddAudioObject(GMarker* marker);
    // Null outside the list.
    AudioWorldObject* GetAudioObject(int index) const;

    GOwnedList<AudioWorldObject, twkMaxAudioObjects> mAudioObjList;
};

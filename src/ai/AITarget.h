// AI targets: what AI drivers aim at, and the table of objects that can be targeted.
// Interim: the registry (at most 16 objects) and the targets that point at them.
#pragma once

#include "core/umath/UMathTypes.h"

class ISimable;

class AITarget {
public:
    static constexpr int kMaxRegistered = 16;
    static constexpr int kMaxTargets = 32;

    AITarget();
    ~AITarget();

    // Adds the object to the targetable table (asserts non-null, not yet registered).
    static void Register(ISimable* simable);
    // Removes it (asserts it was registered) and clears every target pointing at it.
    static void UnRegister(ISimable* simable);
    static bool IsRegistered(const ISimable* simable);
    // Every target pointing at the object re-tracks it (after a teleport).
    static void Track(const ISimable* simable);
    // Updates every target after the rigid-body step.
    static void TrackAll();

    void Aquire(ISimable* simable);
    // A place and heading to drive to, with no object behind it.
    void Aquire(const UMath::Vector3& position, const UMath::Vector3& direction);
    void Clear();

    bool mValid = false;
    ISimable* mTargetSimable = nullptr;
    UMath::Vector3 mPosition = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mDirection = {0.0f, 0.0f, 0.0f};
    int mTrackCount = 0;
};

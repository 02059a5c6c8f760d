// AI targets: what AI drivers aim at, and the table of objects that can be targeted.
// Interim: the registry (at most 16 objects) and the targets that point at them.
#pragma once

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
    void Clear();

    bool mValid = false;
    ISimable* mTargetSimable = nullptr;
    int mTrackCount = 0;
};

// Solids with morph targets, as body morphing poses them.
// Interim: until the renderer's solids are built, a solid is a name, its
// flags and its morph table; posing counts the poses and reshapes nothing.
#pragma once

class eSolid;

struct eMorphTarget {
    unsigned int mNameHash;
    eSolid* mTarget;  // resolved by InitMorph
    float mBlendAmnt;
};

class eSolid {
public:
    static constexpr unsigned int kMorphResolved = 0x1000;
    static constexpr int kNumMorphEntries = 11;  // the base, then ten targets

    unsigned int NameHash = 0;
    unsigned int Flags = 0;
    eMorphTarget* mMorphTargetList = nullptr;
    int mNumMorphPoses = 0;     // PoseMorph calls
    int mNumMarkerPoses = 0;    // PosePositionMarkers calls

    // Resolves the morph table's solids; sets kMorphResolved when one is found.
    void InitMorph();
    void PoseMorph() { ++mNumMorphPoses; }
    void PosePositionMarkers() { ++mNumMarkerPoses; }
};

// A loaded solid by name hash, or null.
eSolid* eFindSolid(unsigned int nameHash, void* list = nullptr);
// Interim: makes a solid known to eFindSolid until solid packs load.
void eAddSolidInterim(eSolid* solid);
void eRemoveSolidInterim(eSolid* solid);

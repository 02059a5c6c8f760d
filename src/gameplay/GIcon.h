// A world icon of a race start, speed trap or checkpoint: an effect (and
// perhaps a model) shown at a place, attached to a track section.
// Interim: the record, its spawned and shown bits and the heading; models,
// effects and sections come with the icons' own behaviour.
#pragma once

#include "core/umath/UMathTypes.h"

class WorldModel;
class AcidEffect;

class GIcon {
public:
    enum Type : unsigned char {
        kType_Invalid = 0,
        kType_RaceSprint = 1,
        kType_RaceCircuit = 2,
        kType_RaceDrag = 3,
        kType_RaceSpeedtrap = 4,
        kType_TimedCircuit = 5,
        kType_SpeedTrap = 6,
        kType_SpeedTrapInRace = 7,
        kType_Checkpoint = 8,
        kType_TimeBonusCheckPoint = 9,
        kType_Count = 10,
    };
    static constexpr unsigned char kFlag_Spawned = 0x04;
    static constexpr unsigned char kFlag_Shown = 0x08;

    // The heading is given in degrees and kept in 16-bit angle units.
    GIcon(Type type, const UMath::Vector3& position, float rotationDegrees);
    void Spawn() { mFlags |= kFlag_Spawned; }
    void Unspawn();
    void Enable() { mFlags |= kFlag_Shown; }
    void Disable() { mFlags &= static_cast<unsigned char>(~kFlag_Shown); }
    bool IsEnabled() const { return (mFlags & kFlag_Shown) != 0; }
    // Interim: no drivable sections to look up; the icon stays unplaced (-1).
    void FindSection() {}
    // Interim: no effects to rebuild.
    void RefreshEffects() {}

    unsigned char mType;
    unsigned char mFlags;
    short mSectionID;
    short mCombSectionID;
    unsigned short mRotation;
    WorldModel* mModel;
    AcidEffect* mEmitter;
    UMath::Vector3 mPosition;
    unsigned int mRaceHash;
    unsigned int mColour;
    unsigned int mTexHash;
};
static_assert(sizeof(GIcon) == 40, "icons are packed 40 bytes apiece");

// A world icon of a race start, speed trap or checkpoint: a particle effect
// (and perhaps a model) shown at a place, attached to a track section so it
// can come and go as the track streams.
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
    // The owner's wish to show the icon; the manager's visibility pass only
    // ever shows icons that carry it.
    static constexpr unsigned char kFlag_Show = 0x01;
    // Goes with kFlag_Show: the icon also stands on the map.
    static constexpr unsigned char kFlag_ShowOnMap = 0x02;
    static constexpr unsigned char kFlag_Spawned = 0x04;
    // Shown in the world: the effect runs (and the model is placed).
    static constexpr unsigned char kFlag_Enabled = 0x08;
    // The manager may unspawn it at a session's end; a disposable icon's model
    // also stays visible when it is placed.
    static constexpr unsigned char kFlag_Disposable = 0x10;
    static constexpr unsigned char kFlag_Snapped = 0x20;
    // Becomes kFlag_Show at the next spawn (icons of race speed traps).
    static constexpr unsigned char kFlag_ShowWhenSpawned = 0x40;

    struct EffectInfo {
        Type mType;
        unsigned int mModelKey;
        unsigned int mEffectKey;
    };
    static const EffectInfo kEffectInfo[kType_Count];
    static int sNumSpawned;  // icons spawned now

    // The heading is given in degrees and kept in 16-bit angle units.
    GIcon(Type type, const UMath::Vector3& position, float rotationDegrees);
    ~GIcon();
    GIcon(const GIcon&) = delete;
    GIcon& operator=(const GIcon&) = delete;

    void Spawn();
    void Unspawn();
    void Enable();
    void Disable();
    bool IsEnabled() const { return (mFlags & kFlag_Enabled) != 0; }
    bool IsSpawned() const { return (mFlags & kFlag_Spawned) != 0; }
    // Drops the effect and makes it again at the next spawn.
    void RefreshEffects();
    void SnapToGround();
    void SetPosition();
    void FindSection();
    void CreateGeometry(unsigned int modelKey);
    void ReleaseGeometry();
    void CreateParticleEffect(unsigned int effectKey);
    void ReleaseParticleEffect();
    // The particle system deletes an effect it owns: forget it.
    static void NotifyAcidEffectDelete(void* owner, AcidEffect* effect);

    unsigned char mType;
    unsigned char mFlags;
    short mSectionID;
    short mCombSectionID;
    unsigned short mRotation;
    WorldModel* mModel;
    AcidEffect* mEmitter;
    UMath::Vector3 mPosition;  // render axes: x, y, height
    unsigned int mRaceHash;
    unsigned int mColour;
    unsigned int mTexHash;
};
static_assert(sizeof(GIcon) == 40, "icons are packed 40 bytes apiece");
